#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// A text link of the updater drawn from an SVG picture of its text: the art
// is drawn in one colour, and the hover picture is a copy with that colour
// replaced by the hover colour. The clickable area reaches hitMargin pixels
// above and below the art, so that a thin line of text is easy to hit.
class qbLinkButton : public juce::Button
{
public:
    // The image may be null: the button then paints nothing but still takes
    // clicks.
    qbLinkButton (const juce::String& name, const juce::Drawable* image, juce::Colour colour,
                  juce::Colour hoverColour, int hitMargin);
    ~qbLinkButton() override;

    // The art's rectangle; the component reaches hitMargin beyond it above
    // and below.
    void setFaceBounds (juce::Rectangle<int> face);

    int getHitMargin() const noexcept { return hitMargin; }

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> normalImage, overImage;
    int hitMargin = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbLinkButton)
};

// A link from a skin "Widget" element: "image" (a drawable of the skin, may
// be missing), "color", "colorOver", "hitMargin", "name", "bounds" and
// "accessibilityLabel". Null when the skin or the element is null; the
// caller owns the button.
std::unique_ptr<qbLinkButton> createLinkButtonFromSkin (const SkinManager* skin, const juce::XmlElement* element);
