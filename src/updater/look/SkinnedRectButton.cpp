#include "updater/look/SkinnedRectButton.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterFaces.h"
#include "widgets/RectTextButton.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"

#include <cmath>

namespace qbSkinnedRectButtonDetail
{
// The colours of every state, with the defaults of an element that names
// none of them.
struct ButtonColours
{
    juce::Colour font { 0xffbebebe };
    juce::Colour fontOver { 0xffffffff };
    juce::Colour fontDown { 0xff00ccff };
    juce::Colour fontDownOver { 0xffffffff };
    juce::Colour fontPressed;
    juce::Colour face { 0x00000000 };
    juce::Colour faceOver;
    juce::Colour faceDown { 0xff191919 };
    juce::Colour faceDownOver { 0xff191919 };
    juce::Colour facePressed { 0xff191919 };
    juce::Colour middle { 0xff000000 };
    juce::Colour middleOver { 0xff000000 };
    juce::Colour middleDown { 0xff00ccff };
    juce::Colour middleDownOver { 0xff00ccff };
    juce::Colour middlePressed;
};

ButtonColours readButtonColours (const juce::XmlElement* e)
{
    ButtonColours c;
    if (e != nullptr)
    {
        readSkinColourIfSet (*e, "fontColor", c.font);
        readSkinColourIfSet (*e, "fontColorOver", c.fontOver);
        readSkinColourIfSet (*e, "fontColorDown", c.fontDown);
        readSkinColourIfSet (*e, "fontColorDownOver", c.fontDownOver);
        readSkinColourIfSet (*e, "clrBtnFace", c.face);
        readSkinColourIfSet (*e, "clrBtnFaceDown", c.faceDown);
        readSkinColourIfSet (*e, "clrBtnFaceDownOver", c.faceDownOver);
        readSkinColourIfSet (*e, "clrBtnFacePressed", c.facePressed);
        readSkinColourIfSet (*e, "clrBtnMiddle", c.middle);
        readSkinColourIfSet (*e, "clrBtnMiddleOver", c.middleOver);
        readSkinColourIfSet (*e, "clrBtnMiddleDown", c.middleDown);
        readSkinColourIfSet (*e, "clrBtnMiddleDownOver", c.middleDownOver);
    }

    // Colours whose default is another state's colour.
    c.faceOver = c.face;
    c.fontPressed = c.fontDown;
    c.middlePressed = c.middleDown;
    if (e != nullptr)
    {
        readSkinColourIfSet (*e, "clrBtnFaceOver", c.faceOver);
        readSkinColourIfSet (*e, "fontColorPressed", c.fontPressed);
        readSkinColourIfSet (*e, "clrBtnMiddlePressed", c.middlePressed);
    }
    return c;
}

RectButtonShapeProperties shapeLayer (juce::Rectangle<float> bounds, juce::Colour colour, float opacity, float radius,
                                      bool outline = false)
{
    RectButtonShapeProperties shape;
    shape.bounds = bounds;
    shape.color = colour;
    shape.opacity = opacity;
    shape.radius = radius;
    shape.type = outline ? RectButtonShapeProperties::rectangleOutline : RectButtonShapeProperties::rectangleFill;
    shape.lineThickness = 1.0f;
    return shape;
}

// The named rectangles of a face of width w and height h, in component
// coordinates.
struct ButtonGeometry
{
    ButtonGeometry (float w, float h)
        : halo (0.0f, 0.0f, w + 6.0f, h + 6.0f),
          face (3.0f, 3.0f, w, h),
          ring (2.5f, 2.5f, w + 1.0f, h + 1.0f)
    {
        const auto strip = static_cast<float> (juce::roundToInt (h * 0.11f));
        topStrip = { 3.0f, 3.0f, w, strip };
        bottomStrip = { 3.0f, h + 3.0f - strip, w, strip };
    }

    juce::Rectangle<float> halo, face, topStrip, bottomStrip, ring;

    RectButtonShapeProperties haloLayer() const { return shapeLayer (halo, juce::Colours::black, 0.37f, 6.0f); }
    RectButtonShapeProperties outlineLayer (juce::Colour colour) const { return shapeLayer (ring, colour, 1.0f, 3.0f, true); }
    RectButtonShapeProperties ringFillLayer (juce::Colour colour) const { return shapeLayer (ring, colour, 1.0f, 3.0f); }

    // The five layers of a button at rest: halo, face, the two strips, ring.
    std::vector<RectButtonShapeProperties> restingLayers (juce::Colour faceColour, juce::Colour ringColour) const
    {
        return { haloLayer(), shapeLayer (face, faceColour, 1.0f, 0.0f),
                 shapeLayer (topStrip, juce::Colours::white, 0.06f, 0.0f),
                 shapeLayer (bottomStrip, juce::Colours::black, 0.16f, 0.0f), outlineLayer (ringColour) };
    }

    // A plain button held down, or a toggle's pressed look: the ring as a
    // filled rectangle, then its outline.
    std::vector<RectButtonShapeProperties> heldLayers (juce::Colour fillColour, juce::Colour ringColour) const
    {
        return { haloLayer(), ringFillLayer (fillColour), outlineLayer (ringColour) };
    }
};

void addLayers (RectTextButton& button, int state, bool hover, const std::vector<RectButtonShapeProperties>& layers)
{
    for (auto layer : layers)
    {
        layer.mouseOver = hover;
        button.addShape (state, layer);
    }
}
}

std::unique_ptr<RectTextButton> createSkinnedRectButton (const SkinManager* skin, const juce::XmlElement* element)
{
    using namespace qbSkinnedRectButtonDetail;

    const auto* e = skin != nullptr ? element : nullptr;
    const auto text = e != nullptr ? e->getStringAttribute ("text") : juce::String();
    auto button = std::make_unique<RectTextButton> (text);

    const auto colours = readButtonColours (e);
    const auto face = e != nullptr ? parseSkinRectangle (e->getStringAttribute ("bounds")) : juce::Rectangle<float>();
    const auto w = face.getWidth();
    const auto h = face.getHeight();

    if (e != nullptr)
    {
        button->setBounds (static_cast<int> (face.getX() - 3.0f), static_cast<int> (face.getY() - 3.0f),
                           juce::roundToInt (w + 6.0f), juce::roundToInt (h + 6.0f));
        button->setTooltip (e->getStringAttribute ("toolTip"));
        if (e->getStringAttribute ("toggleType").contains ("basic"))
            button->setClickingTogglesState (true);
    }

    // The whole button fades when disabled; its caption not on its own.
    button->setAlphas (1.0f, 0.35f);
    button->disableDimming();
    button->setAlpha (button->isEnabled() ? 1.0f : 0.35f);

    // One text record, the same in every state but its colour.
    RectButtonLabelProperties label;
    label.text = text;
    label.textJustify = juce::Justification::centred;
    label.fontSize = 17.6f;
    if (e != nullptr)
    {
        readSkinFont (*skin, *e, "font", label.font);
        if (e->getStringAttribute ("fontSize").isNotEmpty())
            label.fontSize = getSkinFloat (*e, "fontSize", 17.6f);
    }
    // A caption without a typeface of its own is drawn in the skin's.
    label.font = withUpdaterSkinFace (skin, label.font);
    label.bounds = { 3.0f, 3.0f, w, h };
    label.useDropshadow = true;
    label.dropshadowColor = juce::Colour (0x80000000);
    label.dropshadowRadius = 5;
    label.dropshadowOffset = {};

    const auto withColour = [&label] (juce::Colour colour, bool hover) {
        auto copy = label;
        copy.color = colour;
        copy.mouseOver = hover;
        return copy;
    };
    button->setStateLabel (0, withColour (colours.font, false));
    button->setStateLabel (0, withColour (colours.fontOver, true));
    button->setStateLabel (1, withColour (colours.fontOver, false));
    button->setStateLabel (2, withColour (colours.fontDown, false));
    button->setStateLabel (2, withColour (colours.fontDownOver, true));

    const bool toggle = button->getClickingTogglesState();
    if (toggle)
        button->setPressedLabel (withColour (colours.fontPressed, false));

    if (e == nullptr)
        return button;

    const ButtonGeometry geometry (w, h);
    addLayers (*button, 0, false, geometry.restingLayers (colours.face, colours.middle));
    addLayers (*button, 1, false, geometry.restingLayers (colours.faceOver, colours.middleOver));

    if (toggle)
    {
        addLayers (*button, 2, false, geometry.restingLayers (colours.faceDown, colours.middleDown));
        addLayers (*button, 2, true, geometry.restingLayers (colours.faceDownOver, colours.middleDownOver));

        RectButtonStateLook pressed;
        pressed.shapes = geometry.heldLayers (colours.facePressed, colours.middlePressed);
        pressed.label = withColour (colours.fontPressed, false);
        pressed.label.font.setHeight (pressed.label.fontSize);
        button->setPressedState (pressed);
        button->enablePressedState();
    }
    else
    {
        addLayers (*button, 2, false, geometry.heldLayers (colours.faceDown, colours.middleDown));
    }

    return button;
}
