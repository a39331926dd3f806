#pragma once

// Skin records of the parameter controls for tests, read by the controls'
// own readers:
//
//     auto knob = controltest::readShippedKind (readRotaryKnobProperties, "knob");
//     auto fader = controltest::readFromXml (readSliderCtrlProperties, "<Widget name=\"slider\" vertical=\"1\"/>");

#include "base/XmlText.h"
#include "widgets/WidgetSkinFixture.h"

#include <gtest/gtest.h>

namespace controltest
{
template <typename Record>
using SkinReader = void (*) (const SkinManager*, const juce::XmlElement*, Record&);

// The record after the reader read the element written in the text, with
// the shipped skin unless another is given; the record starts as given.
template <typename Record>
Record readFromXml (SkinReader<Record> reader, const juce::String& xml, Record record = {},
                    const SkinManager* skin = nullptr)
{
    auto element = parseXmlText (xml);
    EXPECT_NE (element, nullptr) << xml;
    reader (skin != nullptr ? skin : &widgettest::shippedSkin(), element.get(), record);
    return record;
}

// The record of a kind of the shipped skin's generic controls.
template <typename Record>
Record readShippedKind (SkinReader<Record> reader, const juce::String& kind)
{
    Record record;
    reader (&widgettest::shippedSkin(), widgettest::shippedWidget ("GenericControls", kind), record);
    return record;
}
}
