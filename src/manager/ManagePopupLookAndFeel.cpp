#include "manager/ManagePopupLookAndFeel.h"

#include "base/SkinValueParsers.h"

ManagePopupLookAndFeel::ManagePopupLookAndFeel() = default;
ManagePopupLookAndFeel::~ManagePopupLookAndFeel() = default;

juce::Colour ManagePopupLookAndFeel::buttonFill (juce::Colour background, bool highlighted, bool down, bool disabled)
{
    auto red = (float) background.getRed();
    auto green = (float) background.getGreen();
    auto blue = (float) background.getBlue();
    if (down)
    {
        constexpr float factor = 0.71428573f;
        red *= factor;
        green *= factor;
        blue *= factor;
    }
    else if (highlighted)
    {
        constexpr float factor = 0.8333333f;
        red = 255.0f - (255.0f - red) * factor;
        green = 255.0f - (255.0f - green) * factor;
        blue = 255.0f - (255.0f - blue) * factor;
    }

    int alpha = background.getAlpha();
    if (disabled)
        alpha = juce::jmin (255, juce::roundToInt ((float) alpha * 0.5f));

    const auto channel = [] (float value) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (value)); };
    return juce::Colour (channel (red), channel (green), channel (blue), (juce::uint8) alpha);
}

void ManagePopupLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    const auto* parent = button.getParentComponent();
    const bool disabled = ! button.isEnabled() || (parent != nullptr && ! parent->isEnabled());
    const auto fill = buttonFill (backgroundColour, highlighted, down, disabled);

    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                       juce::jmax (0.0f, (float) button.getHeight() - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (area, 4.0f);

    const bool focused = button.hasKeyboardFocus (true);
    g.setColour (focused ? buttonFocusColour : buttonBorderColour);
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
}

void ManagePopupLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float width,
                                          float height, bool ticked, bool enabled, bool highlighted, bool)
{
    const float factor = enabled ? 1.0f : 0.5f;
    const juce::Rectangle<float> box (x + 1.0f, y + 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - 2.0f));

    const auto fillAlpha = juce::jmin (255, juce::roundToInt ((float) tickBoxFillColour.getAlpha() * factor));
    g.setColour (tickBoxFillColour.withAlpha ((juce::uint8) fillAlpha));
    g.fillRoundedRectangle (box, 2.0f);

    // The component's own outline colour when it sets one, else the one in
    // effect for it.
    const auto outlineId = juce::ToggleButton::textColourId;
    auto outline = component.isColourSpecified (outlineId) ? component.findColour (outlineId)
                                                           : component.getLookAndFeel().findColour (outlineId);
    outline = outline.withMultipliedAlpha (factor);
    g.setColour (outline);
    g.drawRoundedRectangle (box, 2.0f, highlighted ? 1.5f : 1.0f);

    if (ticked)
    {
        juce::Path tick;
        tick.startNewSubPath (0.22f, 0.52f);
        tick.lineTo (0.42f, 0.72f);
        tick.lineTo (0.78f, 0.28f);
        tick.applyTransform (juce::AffineTransform::scale (box.getWidth(), box.getHeight()).translated (box.getX(), box.getY()));
        g.setColour (component.findColour (enabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId));
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

juce::Colour readColourAttribute (const juce::XmlElement& element, const juce::String& name, juce::Colour fallback)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        if (element.getAttributeName (i) != name)
            continue;
        const auto value = element.getAttributeValue (i);
        if (value.isEmpty())
            return fallback;
        return juce::Colour ((juce::uint32) parseSkinColour (value));
    }
    return fallback;
}
