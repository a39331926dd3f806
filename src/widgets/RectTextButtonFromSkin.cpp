#include "widgets/RectTextButtonFromSkin.h"

#include "widgets/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/RectTextButton.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
using Look = RectTextButton::Look;

// The text, bounds (the whole button when they have no area), colour,
// justification, font and font size of a label or the caption.
RectButtonLabelProperties readLabelBasics (const SkinManager& skin, const juce::XmlElement& e,
                                           juce::Rectangle<int> buttonBounds)
{
    RectButtonLabelProperties label;
    label.text = e.getStringAttribute ("text");
    label.bounds = parseSkinRectangle (e.getStringAttribute ("bounds"));
    if (label.bounds.getWidth() <= 0.0f || label.bounds.getHeight() <= 0.0f)
        label.bounds = buttonBounds.withZeroOrigin().toFloat();
    label.color = getSkinColour (e, "color");
    label.textJustify = parseSkinJustification (e.getStringAttribute ("textJustify"));
    readSkinFont (skin, e, "font", label.font);
    if (e.getStringAttribute ("fontSize").isNotEmpty())
    {
        label.fontSize = getSkinFloat (e, "fontSize");
        label.font.setHeight (label.fontSize);
    }
    return label;
}

RectButtonShapeProperties readShape (const juce::XmlElement& e)
{
    static const char* const typeNames[] = { "rect_fill", "rect_line", "rect_path", "ellipse_fill", "ellipse_line",
                                             "down_arrow" };

    RectButtonShapeProperties shape;
    shape.bounds = parseSkinRectangle (e.getStringAttribute ("bounds"));
    shape.mouseOver = e.getBoolAttribute ("mouseOver", false);
    shape.color = getSkinColour (e, "color");
    shape.opacity = getSkinFloat (e, "opacity", 1.0f);
    shape.radius = getSkinFloat (e, "radius");
    shape.lineThickness = getSkinFloat (e, "lineThickness");
    shape.type = RectButtonShapeProperties::rectangleFill;
    const auto type = e.getStringAttribute ("type");
    for (int i = 0; i < static_cast<int> (std::size (typeNames)); ++i)
        if (type.equalsIgnoreCase (typeNames[i]))
            shape.type = i;
    return shape;
}

// The panel's state number (0 normal, 1 over, 2 down) of a look, and
// whether the look is a hover variant.
std::pair<int, bool> stateOfLook (int look)
{
    switch (look)
    {
        case Look::normalHoverLook: return { 0, true };
        case Look::overLook: return { 1, false };
        case Look::downLook: return { 2, false };
        case Look::downHoverLook: return { 2, true };
        default: return { 0, false };
    }
}
}

std::vector<int> rectButtonLooksFor (const juce::String& buttonState, bool mouseOver)
{
    const int normal = mouseOver ? Look::normalHoverLook : Look::normalLook;
    const int down = mouseOver ? Look::downHoverLook : Look::downLook;

    if (buttonState.equalsIgnoreCase ("buttonNormal"))
        return { normal };
    if (buttonState.equalsIgnoreCase ("buttonOver"))
        return { Look::overLook };
    if (buttonState.equalsIgnoreCase ("buttonDown"))
        return { down };
    return { normal, Look::overLook, down };
}

std::unique_ptr<RectTextButton> createRectTextButtonFromSkin (const SkinManager* skin,
                                                              const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return {};
    const auto& e = *element;

    auto button = std::make_unique<RectTextButton> (e.getStringAttribute ("name"));
    const auto bounds = parseSkinRectangle (e.getStringAttribute ("bounds"));
    button->setBounds (bounds.toNearestInt());

    const auto toolTip = e.getStringAttribute ("toolTip");
    button->setTooltip (toolTip);
    button->setDescription (toolTip);
    if (e.getStringAttribute ("accessibility_description").isNotEmpty())
        button->setDescription (e.getStringAttribute ("accessibility_description"));
    if (e.getStringAttribute ("accessibilityLabel").isNotEmpty())
        button->setAccessibilityLabel (e.getStringAttribute ("accessibilityLabel"));

    button->setToggleable (e.getBoolAttribute ("isToggle", false));

    for (auto* child : e.getChildIterator())
    {
        const auto tag = child->getTagName();
        const auto buttonState = child->getStringAttribute ("btnState");
        const auto mouseOver = child->getBoolAttribute ("mouseOver", false);

        if (tag.equalsIgnoreCase ("shape"))
        {
            const auto shape = readShape (*child);
            for (auto look : rectButtonLooksFor (buttonState, mouseOver))
                button->addShape (stateOfLook (look).first, shape);
        }
        else if (tag.equalsIgnoreCase ("label"))
        {
            auto label = readLabelBasics (*skin, *child, button->getBounds());
            label.mouseOver = mouseOver;
            label.useDropshadow = child->getBoolAttribute ("useDropshadow", false);
            label.dropshadowRadius = getSkinInt (*child, "dropshadowRadius");
            readSkinColourIfSet (*child, "dropshadowColor", label.dropshadowColor);
            juce::Rectangle<int> offset;
            if (readSkinRectangleIfSet (*child, "dropshadowOffset", offset))
                label.dropshadowOffset = offset.getPosition();

            // The label's own mouseOver picks the hover variant.
            for (auto look : rectButtonLooksFor (buttonState, mouseOver))
                button->setStateLabel (stateOfLook (look).first, label);
        }
        else if (tag.equalsIgnoreCase ("image"))
        {
            // An element without a picture adds none; one without bounds
            // covers the whole button.
            const auto imageName = child->getStringAttribute ("image");
            const auto* drawable = imageName.isNotEmpty() ? skin->getDrawable (imageName, false) : nullptr;
            auto imageBounds = button->getLocalBounds().toFloat();
            readSkinRectangleIfSet (*child, "imageBounds", imageBounds);
            const auto opacity = getSkinFloat (*child, "opacityNormal", 1.0f);

            for (auto look : rectButtonLooksFor (buttonState, mouseOver))
            {
                const auto [state, hover] = stateOfLook (look);
                button->addStateImage (state, drawable, imageBounds, opacity, hover);
            }
        }
    }

    for (auto* child : e.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("master_label"))
        {
            button->setCaption (readLabelBasics (*skin, *child, button->getBounds()));
            break;
        }
    }

    return button;
}
