#include "widgets/RectTextButton.h"

#include <cmath>
#include <cstdlib>

namespace
{
const juce::DropShadow initialShadow { juce::Colour (0x90000000), 4, {} };

juce::Colour withOpacity (juce::Colour colour, float opacity)
{
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt (colour.getAlpha() * opacity));
    return colour.withAlpha (static_cast<juce::uint8> (alpha));
}

// A copy of the label whose font takes the label's font size.
RectButtonLabelProperties sizedLabel (const RectButtonLabelProperties& record)
{
    auto copy = record;
    copy.font.setHeight (copy.fontSize);
    return copy;
}

bool hasShapes (const RectButtonStateLook& look) { return ! look.shapes.empty(); }
bool hasImages (const RectButtonStateLook& look) { return ! look.images.empty(); }
bool hasLabel (const RectButtonStateLook& look) { return look.label.text.isNotEmpty(); }
}

RectButtonStateLook::RectButtonStateLook()
{
    shadowEffect.setShadowProperties (initialShadow);
}

//==============================================================================
void paintRectButtonShape (juce::Graphics& g, const RectButtonShapeProperties& shape)
{
    if (shape.color.getARGB() == 0)
        return;

    if (shape.useGradient)
    {
        auto gradient = shape.gradient.toColourGradient();
        for (int i = 0; i < gradient.getNumColours(); ++i)
            gradient.setColour (i, withOpacity (gradient.getColour (i), shape.opacity));
        g.setGradientFill (gradient);
    }
    else
    {
        g.setColour (withOpacity (shape.color, shape.opacity));
    }

    const auto r = shape.bounds;
    switch (shape.type)
    {
        case RectButtonShapeProperties::rectangleOutline:
            if (shape.radius != 0.0f)
                g.drawRoundedRectangle (r, shape.radius, shape.lineThickness);
            else
                g.drawRect (r, shape.lineThickness);
            break;

        case RectButtonShapeProperties::roundedCornerPath:
        {
            juce::Path path;
            path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), shape.cornerSizeX,
                                      shape.cornerSizeY, shape.curveTopLeft, shape.curveTopRight,
                                      shape.curveBottomLeft, shape.curveBottomRight);
            g.fillPath (path);
            break;
        }

        case RectButtonShapeProperties::ellipseFill:
            g.fillEllipse (r);
            break;

        case RectButtonShapeProperties::ellipseOutline:
            g.drawEllipse (r, shape.lineThickness);
            break;

        case RectButtonShapeProperties::downArrow:
        {
            juce::Path arrow;
            arrow.addTriangle (r.getX(), r.getY(), r.getRight(), r.getY(), r.getCentreX(), r.getBottom());
            g.fillPath (arrow);
            break;
        }

        case RectButtonShapeProperties::freePath:
            g.strokePath (shape.path,
                          juce::PathStrokeType (shape.lineThickness, juce::PathStrokeType::mitered,
                                                juce::PathStrokeType::butt),
                          shape.transform);
            break;

        case RectButtonShapeProperties::rectangleFill:
        default:
            if (shape.radius != 0.0f)
                g.fillRoundedRectangle (r, shape.radius);
            else
                g.fillRect (r);
            break;
    }
}

//==============================================================================
RectTextButton::RectTextButton (const juce::String& name)
    : juce::Button (name)
{
    captionShadow.setShadowProperties (initialShadow);
}

RectTextButton::~RectTextButton()
{
    // The pictures go before the looks that list them.
    for (auto& look : looks)
        look.images.clear();
}

RectButtonStateLook* RectTextButton::lookFor (int state, bool hover)
{
    switch (state)
    {
        case 0: return &looks[hover ? normalHoverLook : normalLook];
        case 1: return &looks[overLook];
        case 2: return &looks[hover ? downHoverLook : downLook];
        default: return nullptr;
    }
}

void RectTextButton::setCaptionText (const juce::String& text)
{
    if (caption.text == text)
        return;
    caption.text = text;
    repaint();
}

void RectTextButton::setCaption (const RectButtonLabelProperties& record)
{
    caption = sizedLabel (record);
}

RectButtonLabelProperties RectTextButton::getStateLabel (int state) const
{
    if (auto* look = const_cast<RectTextButton*> (this)->lookFor (state, false))
        return look->label;
    return {};
}

void RectTextButton::setStateLabelText (int state, const juce::String& text, bool hover)
{
    auto* look = lookFor (state, hover);
    if (look == nullptr || look->label.text == text)
        return;
    look->label.text = text;
    repaint();
}

void RectTextButton::setStateLabel (int state, const RectButtonLabelProperties& record)
{
    if (auto* look = lookFor (state, record.mouseOver))
        look->label = sizedLabel (record);
}

void RectTextButton::setText (const juce::String& text)
{
    for (auto index : { normalLook, overLook, downLook, normalHoverLook, downHoverLook })
    {
        auto& label = looks[static_cast<size_t> (index)].label;
        if (label.text != text)
        {
            label.text = text;
            repaint();
        }
    }
}

void RectTextButton::addStateImage (int state, const juce::Drawable* drawable, juce::Rectangle<float> bounds,
                                    float opacity, bool hover)
{
    auto* look = lookFor (state, hover);
    if (look == nullptr || drawable == nullptr)
        return;
    look->images.push_back ({ drawable->createCopy(), bounds, opacity });
}

void RectTextButton::addShape (int state, const RectButtonShapeProperties& shape)
{
    if (auto* look = lookFor (state, shape.mouseOver))
        look->shapes.push_back (shape);
}

void RectTextButton::clearShapes (int state)
{
    switch (state)
    {
        case 0: looks[normalLook].shapes.clear(); looks[normalHoverLook].shapes.clear(); break;
        case 1: looks[overLook].shapes.clear(); break;
        case 2: looks[downLook].shapes.clear(); looks[downHoverLook].shapes.clear(); break;
        default: break;
    }
}

bool RectTextButton::setFirstShapeColour (int state, juce::Colour colour)
{
    auto* look = lookFor (state, false);
    if (look == nullptr || look->shapes.empty())
        return false;
    look->shapes.front().color = colour;
    repaint();
    return true;
}

void RectTextButton::setPressedState (const RectButtonStateLook& look)
{
    auto& pressed = looks[pressedLook];
    pressed.shapes = look.shapes;
    pressed.label = look.label;
    pressed.images.clear();
    for (const auto& image : look.images)
        pressed.images.push_back ({ image.drawable != nullptr ? image.drawable->createCopy() : nullptr, image.bounds,
                                    image.opacity });
}

void RectTextButton::setPressedLabel (const RectButtonLabelProperties& label)
{
    looks[pressedLook].label = sizedLabel (label);
}

void RectTextButton::enablePressedState()
{
    usePressedLook = true;
    repaint();
}

void RectTextButton::disableDimming()
{
    dimWhenDisabled = false;
    repaint();
}

//==============================================================================
int RectTextButton::chooseLook (bool toggleable, bool on, bool pressedLookOn, juce::Button::ButtonState state,
                                const std::array<bool, 6>& hasContent) noexcept
{
    if (! toggleable)
        return state == buttonDown ? downLook : state == buttonOver ? overLook : normalLook;

    if (pressedLookOn && state == buttonDown)
        return hasContent[pressedLook] ? pressedLook : on ? downLook : normalLook;

    if (state == buttonNormal)
        return on ? downLook : normalLook;

    const auto hover = on ? downHoverLook : normalHoverLook;
    if (hasContent[static_cast<size_t> (hover)])
        return hover;
    if (hasContent[overLook])
        return overLook;
    return on ? downLook : normalLook;
}

int RectTextButton::chooseLookFor (const std::array<bool, 6>& hasContent) const noexcept
{
    return chooseLook (isToggleable(), getToggleState(), usePressedLook, getState(), hasContent);
}

void RectTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto contentOf = [this] (bool (*has) (const RectButtonStateLook&)) {
        std::array<bool, 6> content {};
        for (size_t i = 0; i < looks.size(); ++i)
            content[i] = has (looks[i]);
        return content;
    };

    for (const auto& shape : looks[static_cast<size_t> (chooseLookFor (contentOf (hasShapes)))].shapes)
        paintRectButtonShape (g, shape);

    for (const auto& image : looks[static_cast<size_t> (chooseLookFor (contentOf (hasImages)))].images)
        if (image.drawable != nullptr)
            image.drawable->drawWithin (g, image.bounds, juce::RectanglePlacement::stretchToFit, image.opacity);

    auto& labelLook = looks[static_cast<size_t> (chooseLookFor (contentOf (hasLabel)))];
    juce::String drawnText;
    if (labelLook.label.text.isNotEmpty())
    {
        drawLabel (g, labelLook.label, labelLook.shadowEffect);
        drawnText = labelLook.label.text;
    }
    if (caption.text.isNotEmpty())
    {
        drawLabel (g, caption, captionShadow);
        drawnText = caption.text;
    }

    // The drawn text names the button; a title the skin gave stays.
    if (drawnText.isNotEmpty())
    {
        setName (drawnText);
        if (getAccessibilityLabel().isEmpty() && getTitle() != drawnText)
            setTitle (drawnText);
    }
}

void RectTextButton::drawLabel (juce::Graphics& g, const RectButtonLabelProperties& label,
                                juce::DropShadowEffect& effect)
{
    const float alpha = ! isEnabled() && dimWhenDisabled ? 0.5f : 1.0f;

    const auto left = juce::roundToInt (label.bounds.getX());
    const auto top = juce::roundToInt (label.bounds.getY());
    const auto right = juce::roundToInt (label.bounds.getRight());
    const auto bottom = juce::roundToInt (label.bounds.getBottom());
    const juce::Rectangle<int> area (left + 5, top + 1, right - left - 10, bottom - top - 2);
    const auto fontHeight = label.font.getHeight();
    const auto lines = juce::jmax (1, static_cast<int> (static_cast<float> (area.getHeight()) / fontHeight));

    const auto drawText = [&] (juce::Graphics& target) {
        target.setFont (label.font);
        target.setColour (label.color.withMultipliedAlpha (alpha));
        target.drawFittedText (label.text, area, juce::Justification (label.textJustify), lines);
    };

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A shadow whose radius vanishes at this scale would hide the text too.
    if (! label.useDropshadow || juce::roundToInt (static_cast<float> (label.dropshadowRadius) * scale) <= 0)
    {
        drawText (g);
        return;
    }

    // The text goes into an image at the display's pixel scale, which the
    // effect then draws with its shadow. The image covers only what can be
    // seen of the text and its shadow, however large the button.
    const auto margin = label.dropshadowRadius + juce::jmax (std::abs (label.dropshadowOffset.x),
                                                              std::abs (label.dropshadowOffset.y));
    const auto region = area.expanded (margin).getIntersection (g.getClipBounds());
    if (region.isEmpty())
        return;

    // The shadow's blur works on three pixels at a time and runs past the
    // end of an image narrower or lower than that (a repaint of a thin strip
    // across the text): the image is never smaller. What it holds beyond the
    // region is clipped away when drawn.
    constexpr int smallestBlurredSize = 3;
    juce::Image image (juce::Image::ARGB,
                       juce::jmax (smallestBlurredSize, juce::roundToInt (static_cast<float> (region.getWidth()) * scale)),
                       juce::jmax (smallestBlurredSize, juce::roundToInt (static_cast<float> (region.getHeight()) * scale)), true);
    {
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::translation (static_cast<float> (-region.getX()),
                                                                        static_cast<float> (-region.getY()))
                                        .scaled (scale));
        drawText (imageGraphics);
    }

    effect.setShadowProperties (juce::DropShadow (label.dropshadowColor, label.dropshadowRadius, label.dropshadowOffset));
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale)
                        .translated (static_cast<float> (region.getX()), static_cast<float> (region.getY())));
    // The button's own alpha is already on the context (its paint runs in a
    // transparency layer): the text goes on at full alpha here, or a faded
    // button would fade its text twice.
    effect.applyEffect (image, g, scale, 1.0f);
}

//==============================================================================
void RectTextButton::clicked()
{
    if (clickEvent != 0)
        notifyChange (clickEvent, false, 0);
}

void RectTextButton::enablementChanged()
{
    setAlpha (isEnabled() ? getEnabledAlpha() : getDisabledAlpha());
    juce::Button::enablementChanged();
}
