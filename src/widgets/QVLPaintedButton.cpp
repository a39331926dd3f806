#include "widgets/QVLPaintedButton.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/WidgetInput.h"

namespace
{
using Set = PaintedButtonColourSet;

PaintedButtonLook uniform (Set set, float opacity = 1.0f)
{
    return { set, set, set, opacity };
}

}

PaintedButtonLook choosePaintedButtonLook (const PaintedButtonLookInput& in) noexcept
{
    const bool overApplies = in.highlighted && in.overColoursOn;

    if (in.toggleable)
    {
        if (in.useOpacity)
            return uniform (Set::normal, in.on ? in.opacityDown : in.opacityNormal);
        if (in.down && in.pressedColoursOn)
            return uniform (Set::pressed);
        if (in.on && overApplies && in.overWhenToggledOn)
            return in.mouseOverChangesLabelOnly ? PaintedButtonLook { Set::down, Set::down, Set::over, 1.0f }
                                                : uniform (Set::over);
        if (in.on)
            return uniform (Set::down);
    }
    else
    {
        if (in.useOpacity)
            return uniform (Set::normal, in.down          ? in.opacityDown
                                         : in.highlighted ? in.opacityOver
                                                          : in.opacityNormal);
        if (in.down)
            return uniform (Set::down);
    }

    if (overApplies)
        return in.mouseOverChangesLabelOnly ? PaintedButtonLook { Set::normal, Set::normal, Set::over, 1.0f }
                                            : uniform (Set::over);
    return uniform (Set::normal);
}

//==============================================================================
QVLPaintedButton::QVLPaintedButton (int x, int y, int width, int height)
    : juce::Button (juce::String())
{
    setParamName ("<No Label>");
    setWantsKeyboardFocus (true);
    setBounds (x, y, width, height);
}

QVLPaintedButton::~QVLPaintedButton() = default;

void QVLPaintedButton::applyProperties (const PaintedButtonProperties& record)
{
    if (! record.loaded)
        return;

    setToggleable (record.toggleMode);
    setOpacity (record.useOpacity, record.opacityNormal, record.opacityDown, record.opacityOver);
    setAlphaSettings (record.useAlpha, record.alphaEnabled, record.alphaDisabled);
    setCornerRadius (record.radius);
    setBorderThickness (record.borderThickness);
    setBorderColours (record.borderNormalColor, record.borderDownColor);
    setFillColours (record.fillNormalColor1, record.fillDownColor1);
    setLabelColours (record.labelNormalColor, record.labelDownColor);
    setLabelFont (&record.labelFont, record.labelFontSize, record.labelJustify);
    setParamName (record.labelText);
    setIcons (record.imageNormal, record.imageDown, record.imageOver, record.imageBounds);

    if (record.labelBounds.getWidth() > 0 && record.labelBounds.getHeight() > 0)
        setLabelBounds (record.labelBounds);

    if (record.hasOverColours)
        setOverColours (record.borderOverColor, record.fillOverColor1, record.labelOverColor);

    if (record.fillNormalGradient)
        setNormalGradient (record.fillNormalColor1, record.fillNormalColor2);
    if (record.fillDownGradient)
        setDownGradient (record.fillDownColor1, record.fillDownColor2);
    if (record.fillOverGradient)
        setOverGradient (record.fillOverColor1, record.fillOverColor2);

    setUseFocusRect (record.useFocusRect);
    setMouseOverChangesLabelOnly (record.mouseOverChangesLabelOnly);
    if (record.hasPressedColours)
        setPressedColours (record.borderPressedColor, record.fillPressedColor, record.labelPressedColor);
    setOverWhenToggledOn (record.overWhenToggledOn);

    setTooltip (record.toolTip);
    setAccessibilityLabel (record.accessibilityLabel);
    labelLineCount = record.labelLineCount;
}

//==============================================================================
namespace
{
// Stores the value and reports whether it changed.
template <typename Value>
bool store (Value& member, Value value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
}

void QVLPaintedButton::setCornerRadius (float radius)
{
    if (store (cornerRadius, radius))
        repaint();
}

void QVLPaintedButton::setBorderThickness (float thickness)
{
    if (store (borderThickness, thickness))
        repaint();
}

void QVLPaintedButton::setBorderColours (juce::Colour normal, juce::Colour down)
{
    const bool changed = store (normalColours.border, normal) | store (downColours.border, down);
    if (changed)
        repaint();
}

void QVLPaintedButton::setLabelColours (juce::Colour normal, juce::Colour down)
{
    const bool changed = store (normalColours.label, normal) | store (downColours.label, down);
    if (changed)
        repaint();
}

void QVLPaintedButton::setFillColours (juce::Colour normal, juce::Colour down)
{
    const bool changed = store (normalColours.gradient, false) | store (downColours.gradient, false)
                       | store (normalColours.fill1, normal) | store (downColours.fill1, down);
    if (changed)
        repaint();
}

void QVLPaintedButton::setOverColours (juce::Colour border, juce::Colour fill, juce::Colour label)
{
    const bool changed = store (overColours.gradient, false) | store (overColours.border, border)
                       | store (overColours.fill1, fill) | store (overColours.label, label)
                       | store (useOverColours, true);
    if (changed)
        repaint();
}

void QVLPaintedButton::setNormalGradient (juce::Colour colour1, juce::Colour colour2)
{
    normalColours.fill1 = colour1;
    normalColours.fill2 = colour2;
    normalColours.gradient = true;
    repaint();
}

void QVLPaintedButton::setDownGradient (juce::Colour colour1, juce::Colour colour2)
{
    downColours.fill1 = colour1;
    downColours.fill2 = colour2;
    downColours.gradient = true;
    repaint();
}

void QVLPaintedButton::setOverGradient (juce::Colour colour1, juce::Colour colour2)
{
    overColours.fill1 = colour1;
    overColours.fill2 = colour2;
    overColours.gradient = true;
    repaint();
}

void QVLPaintedButton::setUseOverColours (bool use)
{
    if (store (useOverColours, use))
        repaint();
}

void QVLPaintedButton::setPressedColours (juce::Colour border, juce::Colour fill, juce::Colour label)
{
    pressedBorder = border;
    pressedFill = fill;
    pressedLabel = label;
    pressedColoursOn = true;
    repaint();
}

void QVLPaintedButton::setOverWhenToggledOn (bool on)
{
    if (store (overWhenToggledOn, on))
        repaint();
}

void QVLPaintedButton::setMouseOverChangesLabelOnly (bool on)
{
    if (store (mouseOverChangesLabelOnly, on))
        repaint();
}

void QVLPaintedButton::setUseFocusRect (bool use)
{
    if (store (useFocusRect, use))
        repaint();
}

void QVLPaintedButton::setOpacity (bool use, float normal, float down, float over)
{
    const bool changed = store (useOpacity, use) | store (opacityNormal, juce::jlimit (0.0f, 1.0f, normal))
                       | store (opacityDown, juce::jlimit (0.0f, 1.0f, down))
                       | store (opacityOver, juce::jlimit (0.0f, 1.0f, over));
    if (changed)
        repaint();
}

void QVLPaintedButton::setAlphaSettings (bool use, float enabledAlpha, float disabledAlpha)
{
    useAlpha = use;
    alphaEnabled = enabledAlpha;
    alphaDisabled = disabledAlpha;
}

void QVLPaintedButton::setLabelFont (const juce::Font* font, float size, int justification)
{
    labelFont = font != nullptr ? *font : juce::Font();
    labelFontSize = size;
    labelJustification = justification;
    repaint();
}

void QVLPaintedButton::setPrimaryLabelFont (const juce::Font* font)
{
    alternativeFonts[0] = font != nullptr ? *font : juce::Font();
}

void QVLPaintedButton::setSecondaryLabelFont (const juce::Font* font)
{
    alternativeFonts[1] = font != nullptr ? *font : juce::Font();
}

void QVLPaintedButton::selectLabelFont (int index)
{
    if (index != 0 && index != 1)
        return;
    labelFont = alternativeFonts[index];
    repaint();
}

void QVLPaintedButton::setLabelBounds (juce::Rectangle<int> bounds)
{
    labelBounds = bounds;
    repaint();
}

void QVLPaintedButton::setIcons (const juce::Drawable* normal, const juce::Drawable* down,
                                 const juce::Drawable* over, juce::Rectangle<float> bounds)
{
    const auto copyOf = [] (const juce::Drawable* d) { return d != nullptr ? d->createCopy() : nullptr; };
    iconNormal = copyOf (normal);
    iconDown = copyOf (down);
    iconOver = copyOf (over);
    iconBounds = bounds;
    repaint();
}

//==============================================================================
PaintedButtonLook QVLPaintedButton::getCurrentLook (bool highlighted, bool down) const noexcept
{
    PaintedButtonLookInput in;
    in.toggleable = isToggleable();
    in.on = getToggleState();
    in.highlighted = highlighted;
    in.down = down;
    in.useOpacity = useOpacity;
    in.opacityNormal = opacityNormal;
    in.opacityDown = opacityDown;
    in.opacityOver = opacityOver;
    in.pressedColoursOn = pressedColoursOn;
    in.overColoursOn = useOverColours;
    in.overWhenToggledOn = overWhenToggledOn;
    in.mouseOverChangesLabelOnly = mouseOverChangesLabelOnly;
    return choosePaintedButtonLook (in);
}

void QVLPaintedButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto t = borderThickness;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::Rectangle<float> inner (t, t, juce::jmax (0.0f, w - 2.0f * t), juce::jmax (0.0f, h - 2.0f * t));

    const auto look = getCurrentLook (highlighted, down);
    const auto coloursOf = [this] (Set set) -> const StateColours& {
        return set == Set::over ? overColours : set == Set::down ? downColours : normalColours;
    };

    const auto borderColour = look.border == Set::pressed ? pressedBorder : coloursOf (look.border).border;
    const auto labelColour = look.label == Set::pressed ? pressedLabel : coloursOf (look.label).label;
    const auto solidFill = look.fill == Set::pressed ? pressedFill : coloursOf (look.fill).fill1;
    const bool gradientFill = look.fill != Set::pressed && coloursOf (look.fill).gradient;

    // Border: the whole bounds; the fill covers all but the ring.
    g.setColour (borderColour);
    if (cornerRadius >= 0.0f)
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerRadius);
    else
        g.fillRect (0.0f, 0.0f, w, h);

    if (gradientFill)
    {
        const auto& set = coloursOf (look.fill);
        g.setGradientFill (juce::ColourGradient (set.fill1, 0.0f, 0.0f, set.fill2, 0.0f, inner.getHeight(), false));
    }
    else
    {
        g.setColour (solidFill);
    }
    if (useOpacity)
        g.setOpacity (look.opacity);
    if (cornerRadius >= 0.0f)
        g.fillRoundedRectangle (inner, juce::jmax (0.0f, cornerRadius - t));
    else
        g.fillRect (inner);

    // Icon.
    const juce::Drawable* icon = nullptr;
    if (isToggleable())
        icon = getToggleState() ? iconDown.get() : iconNormal.get();
    else
        icon = down ? iconDown.get() : highlighted ? iconOver.get() : iconNormal.get();
    if (icon != nullptr)
        icon->drawWithin (g, iconBounds, juce::RectanglePlacement::stretchToFit, getAlpha());

    // Caption.
    g.setColour (labelColour);
    g.setFont (labelFont.withHeight (labelFontSize));
    const auto area = labelBounds.getWidth() >= 1 && labelBounds.getHeight() >= 1 ? labelBounds
                                                                                  : inner.toNearestInt();
    g.drawFittedText (getParamName(), area, juce::Justification (labelJustification), labelLineCount);

    // Focus rectangle.
    if (useFocusRect && hasKeyboardFocus (true))
    {
        const juce::Rectangle<float> focus (t + 1.0f, t + 1.0f, juce::jmax (0.0f, w - 2.0f * t - 2.0f),
                                            juce::jmax (0.0f, h - 2.0f * t - 2.0f));
        g.setColour (solidFill.contrasting (1.0f));
        if (cornerRadius >= 0.0f)
            g.drawRoundedRectangle (focus, cornerRadius, 0.75f);
        else
            g.drawRect (focus, 0.75f);
    }
}

//==============================================================================
void QVLPaintedButton::updateAccessibilityTitle()
{
    const juce::String text = isToggleable() ? (getToggleState() ? "On" : "Off") : "";
    if (text != getValueText())
        setValueText (text);
    QVLEffectParam_Impl::updateAccessibilityTitle();
}

void QVLPaintedButton::setControlValue (int16_t value)
{
    setToggleState (value != 0, juce::dontSendNotification);
    updateAccessibilityTitle();
}

void QVLPaintedButton::paramNameChanged()
{
    updateAccessibilityTitle();
    repaint();
}

void QVLPaintedButton::clicked()
{
    if (isToggleable())
        requestedValue = ! getToggleState();
    notifyChange (2, false, requestedValue ? 1 : 0);
    updateAccessibilityTitle();
}

void QVLPaintedButton::sendModifierOrRightClick()
{
    notifyChange (isModifiable() && hasRightClickModifier() ? 3 : 13, false, 0);
}

void QVLPaintedButton::mouseDown (const juce::MouseEvent& e)
{
    if (isEnabled() && e.mods.isRightButtonDown())
    {
        sendModifierOrRightClick();
        // The focus taken by this press may have shown the button pressed.
        rightPressActive = true;
        setState (buttonOver);
        return;
    }
    juce::Button::mouseDown (e);
}

void QVLPaintedButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! rightPressActive)
        juce::Button::mouseDrag (e);
}

void QVLPaintedButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightPressActive)
    {
        rightPressActive = false;
        setState (isEnabled() && isMouseOver() ? buttonOver : buttonNormal);
        return;
    }
    juce::Button::mouseUp (e);
}

void QVLPaintedButton::enablementChanged()
{
    if (useAlpha)
        setAlpha (isEnabled() ? alphaEnabled : alphaDisabled);
    juce::Button::enablementChanged();
}

bool QVLPaintedButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        triggerClick();
        return true;
    }
    if (isModifierCommandKey (key) && isModifiable())
    {
        notifyChange (3, false, 0);
        return true;
    }
    return false;
}

void QVLPaintedButton::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyChange (1, false, 0);
    juce::Button::focusGained (cause);
}

//==============================================================================
void readPaintedButtonProperties (const SkinManager* skin, const juce::XmlElement* element,
                                  PaintedButtonProperties& record)
{
    record = PaintedButtonProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;

    record.bounds = readSkinBounds (e);

    record.toggleMode = e.getBoolAttribute ("toggleMode", false);
    record.toolTip = e.getStringAttribute ("toolTip");
    record.accessibilityLabel = e.getStringAttribute ("accessibilityLabel");

    if (e.getStringAttribute ("radius").isNotEmpty())
        record.radius = getSkinFloat (e, "radius");
    else if (e.getStringAttribute ("buttonCornerSize").isNotEmpty())
        record.radius = getSkinFloat (e, "buttonCornerSize");
    record.borderThickness = getSkinFloat (e, "borderThickness");

    juce::Colour colour;
    if (readSkinColourIfSet (e, "borderNormalColor", colour))
        record.borderNormalColor = record.borderOverColor = record.borderDownColor = colour;
    if (readSkinColourIfSet (e, "borderOverColor", record.borderOverColor))
        record.hasOverColours = true;
    readSkinColourIfSet (e, "borderDownColor", record.borderDownColor);

    if (e.getStringAttribute ("fillNormalGradient").isNotEmpty())
        record.fillNormalGradient = record.fillDownGradient = record.fillOverGradient
            = e.getBoolAttribute ("fillNormalGradient");
    if (e.getStringAttribute ("fillDownGradient").isNotEmpty())
        record.fillDownGradient = e.getBoolAttribute ("fillDownGradient");
    if (e.getStringAttribute ("fillOverGradient").isNotEmpty())
        record.fillOverGradient = e.getBoolAttribute ("fillOverGradient");

    if (readSkinColourIfSet (e, "fillNormalColor1", colour))
        record.fillNormalColor1 = record.fillOverColor1 = record.fillDownColor1 = colour;
    if (readSkinColourIfSet (e, "fillOverColor1", record.fillOverColor1))
        record.hasOverColours = true;
    readSkinColourIfSet (e, "fillDownColor1", record.fillDownColor1);

    if (readSkinColourIfSet (e, "fillNormalColor2", colour))
        record.fillNormalColor2 = record.fillOverColor2 = record.fillDownColor2 = colour;
    if (readSkinColourIfSet (e, "fillOverColor2", record.fillOverColor2))
        record.hasOverColours = true;
    readSkinColourIfSet (e, "fillDownColor2", record.fillDownColor2);

    if (readSkinColourIfSet (e, "labelNormalColor", colour))
        record.labelNormalColor = record.labelOverColor = record.labelDownColor = colour;
    if (readSkinColourIfSet (e, "labelOverColor", record.labelOverColor))
        record.hasOverColours = true;
    readSkinColourIfSet (e, "labelDownColor", record.labelDownColor);

    record.labelText = e.getStringAttribute ("labelText");
    const auto fontName = e.getStringAttribute ("labelFont");
    if (fontName.isNotEmpty())
        if (auto typeface = skin->getTypeface (fontName))
            record.labelFont = juce::Font (typeface).withHeight (14.0f).withHorizontalScale (1.0f);
    if (e.getStringAttribute ("labelJustify").isNotEmpty())
        record.labelJustify = parseSkinJustification (e.getStringAttribute ("labelJustify"));
    record.labelFontSize = getSkinFloat (e, "labelFontSize");
    readSkinRectangleIfSet (e, "labelBounds", record.labelBounds);
    if (e.getStringAttribute ("labelLineCount").isNotEmpty())
        record.labelLineCount = getSkinInt (e, "labelLineCount");

    const auto drawable = [skin, &e] (const char* attribute, const juce::Drawable*& out) {
        const auto name = e.getStringAttribute (attribute);
        if (name.isNotEmpty())
            out = skin->getDrawable (name, false);
    };
    drawable ("imageNormal", record.imageNormal);
    drawable ("imageOver", record.imageOver);
    drawable ("imageDown", record.imageDown);
    readSkinRectangleIfSet (e, "imageBounds", record.imageBounds);

    record.useOpacity = e.getBoolAttribute ("useOpacity", false);
    record.opacityNormal = getSkinFloat (e, "opacityNormal", 1.0f);
    record.opacityDown = getSkinFloat (e, "opacityDown", 1.0f);
    record.opacityOver = getSkinFloat (e, "opacityOver", 1.0f);
    record.useAlpha = e.getBoolAttribute ("useAlpha", false);
    record.alphaEnabled = getSkinFloat (e, "alphaEnabled");
    record.alphaDisabled = getSkinFloat (e, "alphaDisabled");
    record.useFocusRect = e.getBoolAttribute ("useFocusRect", false);
    record.mouseOverChangesLabelOnly = e.getBoolAttribute ("mouseOverChangesLabelOnly", false);

    record.borderPressedColor = record.borderOverColor;
    record.fillPressedColor = record.fillOverColor1;
    record.labelPressedColor = record.labelOverColor;
    if (readSkinColourIfSet (e, "borderPressedColor", record.borderPressedColor))
        record.hasPressedColours = true;
    if (readSkinColourIfSet (e, "fillPressedColor", record.fillPressedColor))
        record.hasPressedColours = true;
    if (readSkinColourIfSet (e, "labelPressedColor", record.labelPressedColor))
        record.hasPressedColours = true;

    record.overWhenToggledOn = e.getBoolAttribute ("overWhenToggledOn", true);
    record.loaded = true;
}

std::unique_ptr<QVLPaintedButton> createQVLPaintedButton (const PaintedButtonProperties& record)
{
    if (! record.loaded)
        return {};

    auto button = std::make_unique<QVLPaintedButton> (record.bounds.getX(), record.bounds.getY(),
                                                      record.bounds.getWidth(), record.bounds.getHeight());
    button->applyProperties (record);
    button->updateAccessibilityTitle();
    return button;
}
