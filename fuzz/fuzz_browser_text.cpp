// Text from the model service as the browser shows it: arbitrary text through
// the link finder, a text block (random line limit, width and line height,
// links on or off) and the date reader; arbitrary bytes as a JSON record
// through the metadata readers. The first byte chooses: even bytes are text,
// odd bytes JSON.
#include "base/Utf8Text.h"
#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/TextBlock.h"
#include "modelsvc/client/ServiceReplies.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Fonts need JUCE's GUI side; it stays up until the process ends.
    juce::initialiseJuce_GUI();
    return 0;
}

namespace
{
void checkText (const uint8_t* data, size_t size)
{
    if (size < 6)
        return;
    const int lineLimit = (int8_t) data[0];
    const float maxWidth = (float) ((int) (data[1] | (data[2] << 8)) - 200);
    const float lineHeight = 1.0f + (float) data[3] / 4.0f;
    const float fontSize = 4.0f + (float) (data[4] % 40);
    const bool detectLinks = (data[5] & 1) != 0;
    const auto text = decodeUtf8Text (data + 6, size - 6);

    const auto links = t3b::findLinks (text);
    int previousEnd = 0;
    for (const auto& link : links)
    {
        if (link.getStart() < previousEnd || link.getEnd() <= link.getStart() || link.getEnd() > text.length())
            std::abort();
        const auto found = text.substring (link.getStart(), link.getEnd()).toLowerCase();
        if (! found.startsWith ("http://") && ! found.startsWith ("https://"))
            std::abort();
        previousEnd = link.getEnd();
    }

    t3b::TextBlock block;
    block.setText (text, t3b::theme::font (fontSize), juce::Colours::white, maxWidth, lineHeight, lineLimit, detectLinks);
    if (lineLimit > 0 && block.getLineCount() > lineLimit)
        std::abort();
    for (const auto& box : block.getLinkBoxes())
    {
        if (box.link < 0 || block.linkUrl (box.link).isEmpty())
            std::abort();
        if (box.width > 0 && block.linkAt ({ box.x, box.y }) < 0)
            std::abort();
    }
    juce::Image image (juce::Image::ARGB, 64, 32, true);
    juce::Graphics g (image);
    block.paint (g, { 0.0f, 0.0f }, block.getLinks().empty() ? -1 : 0);

    t3b::parseIsoDate (text);
    t3k::Tone tone;
    tone.published_at = text;
    t3b::ageText (tone);
    t3b::dateText (tone);
}

void checkJson (const uint8_t* data, size_t size)
{
    t3k::Model model;
    model.raw = t3k::replies::readAsVar (data, size);
    t3b::esrLite (model);
    t3b::esrFull (model);
    t3b::trainingLogUrl (model);
    t3b::isCalibrated (model);
    t3b::trainingEpochs (model);
    t3b::captureType (model);

    t3k::Tone tone;
    tone.raw = model.raw;
    t3b::videoUrl (tone);
    t3b::capturesCount (tone);
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 13)
        return 0;
    if ((data[0] & 1) == 0)
        checkText (data + 1, size - 1);
    else
        checkJson (data + 1, size - 1);
    return 0;
}
