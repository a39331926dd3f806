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

// The editor's own skin ("__components.xml" of its archive), loaded the
// same way and kept as long, and its widgets.
SkinManager& shippedSkin();
juce::XmlElement* shippedWidget (const juce::String& section, const juce::String& name);

// A free-standing element <Widget name="test" attributes.../> for reader
// tests; a failure is reported when it does not parse.
std::unique_ptr<juce::XmlElement> widgetElement (const juce::String& attributes);
}
