#pragma once

// The fixture skin of the widget tests: tests/widgets/WidgetFixtureSkin.xml,
// loaded as the application loads its skin (engine version 2.0), with every
// resource of the editor's own archive (typefaces, images, drawables).
//
//     auto& skin = widgettest::fixtureSkin();
//     LabelProperties record;
//     readLabelProperties (&skin, widgettest::fixtureWidget ("Labels", "caption"), record);
//
// The skin is loaded once per test process and kept for its life.

#include "skin/SkinManager.h"

namespace widgettest
{
SkinManager& fixtureSkin();

// The "Widget" child with that "name" in the section of that tag, or null.
juce::XmlElement* fixtureWidget (const juce::String& section, const juce::String& name);

// A "Widget" element parsed from its attribute text, as a test writes one
// inline: parseWidget ("bounds=\"0,0,10,10\"").
std::unique_ptr<juce::XmlElement> parseWidget (const juce::String& attributes);
}
