// Arbitrary mark-up of an attributed label (layout documents can come from
// files): builds the attributed text and measures it at a fixed and at the
// natural width.
#include "controls/AttributedLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;

    const auto markup = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
    AttributedLabelProperties record;
    juce::AttributedString text;
    buildAttributedText (nullptr, record, markup, text);

    AttributedLabel label (nullptr, record);
    label.setMarkup (markup);
    label.measureText (200);
    label.measureText (0);
    return 0;
}
