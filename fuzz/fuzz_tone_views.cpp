// A tone with its models from arbitrary JSON, as the demonstration screens
// show it: the tone through the reply reader into a tone card (both kinds)
// and the tone detail view, laid out at widths taken from the input and
// painted; every model through the model row's suggested file, which must
// be one legal name inside the Documents folder. The first two bytes choose
// the widths; the rest is one JSON object holding the tone's fields and its
// models under "data", as a page of models.
#include "modelsvc/client/ServiceReplies.h"
#include "modelsvc/demo/ModelRow.h"
#include "modelsvc/demo/ToneCard.h"
#include "modelsvc/demo/ToneDetailView.h"
#include "platform/Folders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Fonts and components need JUCE's GUI side; it stays up until the
    // process ends.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = (int) (data[0] | ((data[1] & 0x07) << 8)) - 40;   // -40 to 2007
    const int cardWidth = (int) data[1] * 3 - 20;
    data += 2;
    size -= 2;

    const auto tone = t3k::replies::readTone (data, size);
    if (! tone)
        return 0;
    t3k::ToneWithModels withModels;
    withModels.tone = *tone;
    if (const auto page = t3k::replies::readModelPage (data, size))
        withModels.models = page->data;
    if (withModels.models.size() > 40)
        withModels.models.resize (40);

    juce::Image canvas (juce::Image::ARGB, 256, 256, true);
    juce::Graphics g (canvas);

    for (const bool interactive : { true, false })
    {
        ui::ToneCard card (*tone, interactive);
        const int h = card.preferredHeight (cardWidth);
        if (h < 144)
            std::abort();
        card.setSize (juce::jmax (cardWidth, 0), juce::jlimit (0, 4000, h));
        card.paintEntireComponent (g, false);
    }

    ui::ToneDetailView view;
    ui::ToneDetailOptions options;
    options.allowDownloads = (data[0] & 1) != 0;
    options.notice = (data[0] & 2) != 0 ? juce::String ("Notice") : juce::String();
    view.setTone (withModels, options);
    const int height = view.layoutForWidth (width, false);
    if (height < 0 || view.getChipBlockHeight() < 0)
        std::abort();
    view.setSize (juce::jmax (width, 0), juce::jlimit (0, 20000, height));
    if (view.layoutForWidth (width, true) != height)
        std::abort();
    view.paintEntireComponent (g, false);

    const auto documents = Folders::get().getDocumentsFolder();
    for (const auto& row : view.modelList.getRows())
    {
        const auto file = row->suggestedFile();
        const auto name = file.getFileName();
        if (name.isEmpty() || name == "." || name == ".." || name.length() > 200 || name.trim() != name
            || name.containsAnyOf ("/\\:*?\"<>|") || juce::File::createLegalFileName (name) != name)
            std::abort();
        if (documents != juce::File() && file.getParentDirectory() != documents)
            std::abort();
    }
    return 0;
}
