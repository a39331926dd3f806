#include "widgets/SkinButtonFactories.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLToggleButton.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
// The attribute's colour, or the fallback when it is empty or absent.
juce::Colour colourOr (const juce::XmlElement& element, juce::StringRef attribute, juce::Colour fallback)
{
    readSkinColourIfSet (element, attribute, fallback);
    return fallback;
}

bool isSet (const juce::XmlElement& element, juce::StringRef attribute)
{
    return element.getStringAttribute (attribute).isNotEmpty();
}

int justificationOr (const juce::XmlElement& element, juce::StringRef attribute, int fallback)
{
    const auto text = element.getStringAttribute (attribute);
    return text.isNotEmpty() ? parseSkinJustification (text) : fallback;
}

juce::Image skinImage (const SkinManager& skin, const juce::String& name)
{
    return skin.getImage (SkinManager::hashName (name));
}
}

bool readSkinFont (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                   juce::Font& font)
{
    const auto name = element.getStringAttribute (attribute);
    if (name.isEmpty())
        return false;
    auto typeface = skin.getTypeface (name);
    if (typeface == nullptr)
        return false;
    font = juce::Font (typeface);
    return true;
}

//==============================================================================
std::unique_ptr<QVLDrawableButton> createDrawableButtonFromSkin (const SkinManager* skin,
                                                                 const juce::XmlElement* element,
                                                                 const juce::String& name,
                                                                 juce::Button::Listener* listener,
                                                                 bool anyMouseButton)
{
    if (skin == nullptr || element == nullptr)
        return {};
    const auto& e = *element;

    // Each named image, as a drawable of the image's size at the origin.
    const auto image = [skin, &e] (const char* attribute) -> std::unique_ptr<juce::Drawable> {
        const auto imageName = e.getStringAttribute (attribute);
        if (imageName.isEmpty())
            return {};
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (skinImage (*skin, imageName));
        return drawable;
    };
    const auto up = image ("upImage");
    const auto over = image ("overImage");
    const auto down = image ("downImage");
    const auto disabled = image ("disabledImage");
    const auto upOn = image ("upImageOn");
    const auto overOn = image ("overImageOn");
    const auto downOn = image ("downImageOn");
    const auto disabledOn = image ("disabledImageOn");

    const auto toolTip = e.getStringAttribute ("toolTip");
    auto bounds = readSkinBounds (e);
    const auto style = parseDrawableButtonStyle (e.getStringAttribute ("style"), juce::DrawableButton::ImageStretched);

    const auto orElse = [] (const std::unique_ptr<juce::Drawable>& first, const std::unique_ptr<juce::Drawable>& second) {
        return first != nullptr ? first.get() : second.get();
    };

    auto button = std::make_unique<QVLDrawableButton> (name, static_cast<juce::DrawableButton::ButtonStyle> (style));
    button->setImages (up.get(), over.get(), down.get(), orElse (disabled, down), orElse (upOn, up),
                       orElse (overOn, over), orElse (downOn, down), disabledOn.get());

    if (toolTip.isNotEmpty())
        button->setTooltip (toolTip);

    const auto upSize = up != nullptr ? up->getDrawableBounds() : juce::Rectangle<float>();
    if (bounds.getWidth() == 0)
        bounds.setWidth (juce::roundToInt (upSize.getWidth()));
    if (bounds.getHeight() == 0)
        bounds.setHeight (juce::roundToInt (upSize.getHeight()));
    button->setBounds (bounds);

    if (listener != nullptr)
        button->addListener (listener);

    juce::Rectangle<int> captionRect;
    if (readSkinRectangleIfSet (e, "labelTextRect", captionRect))
    {
        juce::Font font;
        const bool named = readSkinFont (*skin, e, "labelFont", font);
        const auto colour = getSkinColour (e, "labelFontColor");
        button->setLabel (captionRect, justificationOr (e, "labelTextJustify", 0), named ? &font : nullptr, colour,
                          getSkinFloat (e, "labelFontSize"));
        button->setLabelColours (colour, colourOr (e, "labelFontColorOver", colour),
                                 colourOr (e, "labelFontColorDown", colour));
    }

    button->setAcceptedMouseButtons (true, anyMouseButton);
    return button;
}

//==============================================================================
std::unique_ptr<QVLPaintedButton> createPaintedButtonFromSkin (const SkinManager* skin,
                                                               const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return {};
    const auto& e = *element;

    const auto toolTip = e.getStringAttribute ("toolTip");
    const auto bounds = readSkinBounds (e);

    const auto borderNormal = colourOr (e, "borderNormalColor", {});
    const auto fillNormal1 = colourOr (e, "fillNormalColor1", {});
    const auto fillNormal2 = colourOr (e, "fillNormalColor2", {});
    const auto labelNormal = colourOr (e, "labelNormalColor", {});
    const bool overGiven = isSet (e, "borderOverColor") || isSet (e, "fillOverColor1") || isSet (e, "fillOverColor2")
                        || isSet (e, "labelOverColor");

    juce::Font labelFont, secondaryFont;
    const bool hasLabelFont = readSkinFont (*skin, e, "labelFont", labelFont);
    const bool hasSecondaryFont = readSkinFont (*skin, e, "labelFontSecondary", secondaryFont);

    auto button = std::make_unique<QVLPaintedButton> (bounds.getX(), bounds.getY(), bounds.getWidth(),
                                                      bounds.getHeight());
    button->setToggleable (e.getBoolAttribute ("toggleMode", false));
    button->setOpacity (e.getBoolAttribute ("useOpacity", false), getSkinFloat (e, "opacityNormal", 1.0f),
                        getSkinFloat (e, "opacityDown", 1.0f), getSkinFloat (e, "opacityOver", 1.0f));
    button->setAlphaSettings (e.getBoolAttribute ("useAlpha", false), getSkinFloat (e, "alphaEnabled"),
                              getSkinFloat (e, "alphaDisabled"));
    button->setCornerRadius (getSkinFloat (e, "buttonCornerSize"));
    button->setBorderThickness (getSkinFloat (e, "borderThickness"));
    button->setBorderColours (borderNormal, colourOr (e, "borderDownColor", borderNormal));
    button->setFillColours (fillNormal1, colourOr (e, "fillDownColor1", fillNormal1));
    button->setLabelColours (labelNormal, colourOr (e, "labelDownColor", labelNormal));
    button->setLabelFont (&labelFont, getSkinFloat (e, "labelFontSize"), justificationOr (e, "labelJustify", 36));
    button->setPrimaryLabelFont (hasLabelFont ? &labelFont : nullptr);
    button->setSecondaryLabelFont (hasSecondaryFont ? &secondaryFont : nullptr);
    button->setParamName (e.getStringAttribute ("labelText"));

    if (overGiven)
        button->setOverColours (colourOr (e, "borderOverColor", borderNormal), colourOr (e, "fillOverColor1", fillNormal1),
                                colourOr (e, "labelOverColor", labelNormal));
    if (e.getBoolAttribute ("fillNormalGradient", false))
        button->setNormalGradient (fillNormal1, fillNormal2);
    if (e.getBoolAttribute ("fillDownGradient", false))
        button->setDownGradient (colourOr (e, "fillDownColor1", fillNormal1), colourOr (e, "fillDownColor2", fillNormal2));
    if (e.getBoolAttribute ("fillOverGradient", false))
        button->setOverGradient (colourOr (e, "fillOverColor1", fillNormal1), colourOr (e, "fillOverColor2", fillNormal2));

    button->setUseFocusRect (e.getBoolAttribute ("useFocusRect", false));
    if (toolTip.isNotEmpty())
        button->setTooltip (toolTip);
    button->setWantsKeyboardFocus (true);
    return button;
}

//==============================================================================
std::unique_ptr<QVLToggleButton> createImageToggleFromSkin (const SkinManager* skin, const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return {};
    const auto& e = *element;

    juce::Rectangle<int> controlBounds;
    readSkinRectangleIfSet (e, "ctrlBounds", controlBounds);
    const auto imageOrNone = [skin, &e] (const char* attribute) {
        const auto imageName = e.getStringAttribute (attribute);
        return imageName.isNotEmpty() ? skinImage (*skin, imageName) : juce::Image();
    };

    auto toggle = std::make_unique<QVLToggleButton> (controlBounds, getSkinInt (e, "positionBtnX"),
                                                     getSkinInt (e, "positionBtnY"), imageOrNone ("imageOff"),
                                                     imageOrNone ("imageOn"));

    if (isSet (e, "labelFont"))
    {
        juce::Font font;
        const bool found = readSkinFont (*skin, e, "labelFont", font);
        juce::Rectangle<int> textRect;
        readSkinRectangleIfSet (e, "labelTextRect", textRect);
        toggle->setLabel (textRect, justificationOr (e, "labelTextJustify", 36), found ? &font : nullptr,
                          getSkinColour (e, "labelFontColor"), getSkinFloat (e, "labelFontSize"),
                          e.getStringAttribute ("text"));
    }

    if (isSet (e, "labelFontColorOn") || isSet (e, "labelFontColorOff") || isSet (e, "labelFontColorOver")
        || isSet (e, "labelFontColorDown"))
    {
        const auto on = getSkinColour (e, "labelFontColorOn");
        toggle->setColours (colourOr (e, "labelFontColorOff", on), colourOr (e, "labelFontColorOver", on),
                            colourOr (e, "labelFontColorDown", on), on);
    }

    toggle->setWantsKeyboardFocus (true);
    return toggle;
}
