// A tone with its models from arbitrary JSON, as the demonstration screens
// show it: the tone through the reply reader into a tone card (both kinds)
// and the tone detail view, laid out at widths taken from the input and
// painted; every model through the model row's suggested file, which must
// be one legal name inside the Documents folder. The same object is read as
// the signed-in account, shown by the demonstration screen's profile section,
// and as a page of creators (under "data"), shown as creator rows. The first
// two bytes choose the widths; the rest is one JSON object holding the tone's
// fields and its models under "data", as a page of models.
#include "modelsvc/client/ServiceReplies.h"
#include "modelsvc/demo/CreatorList.h"
#include "modelsvc/demo/FullApiDemoScreen.h"
#include "modelsvc/demo/FullApiDemoSections.h"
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

    juce::Image canvas (juce::Image::ARGB, 256, 256, true);
    juce::Graphics g (canvas);

    if (const auto user = t3k::replies::readUser (data, size))
    {
        // A screen without a client stays signed out and sends nothing; the
        // section only needs it as its owner.
        static ui::FullApiDemoScreen screen (nullptr, "Tarqon-Edit III", "Fuzz");
        ui::FullApiDemoScreen::ProfileSection profile (screen);
        profile.setSize (juce::jmax (width, 0), 2000);
        profile.showUser (t3k::Result<t3k::User>::success (*user));
        const int column = juce::jlimit (0, 480, juce::jmax (width, 0));
        if (profile.nameLabel.getWidth() != column || profile.linkButtons.size() != static_cast<size_t> (user->links.size())
            || profile.viewButton.isVisible() != user->url.isNotEmpty() || profile.memberSinceLabel.getY() < profile.bioLabel.getBottom())
            std::abort();
        profile.paintEntireComponent (g, false);
    }

    if (const auto creators = t3k::replies::readPublicUserPage (data, size))
    {
        ui::CreatorList list;
        list.setSize (juce::jmax (width, 0), 400);
        list.setCreators (creators->data);
        if (list.rows.size() != creators->data.size())
            std::abort();
        list.paintEntireComponent (g, false);
        for (const auto& row : list.rows)
            row->paintEntireComponent (g, false);
    }

    const auto tone = t3k::replies::readTone (data, size);
    if (! tone)
        return 0;
    t3k::ToneWithModels withModels;
    withModels.tone = *tone;
    if (const auto page = t3k::replies::readModelPage (data, size))
        withModels.models = page->data;
    if (withModels.models.size() > 40)
        withModels.models.resize (40);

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
