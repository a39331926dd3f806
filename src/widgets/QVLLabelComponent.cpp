#include "widgets/QVLLabelComponent.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>
#include <utility>

namespace
{
const juce::DropShadow initialShadow { juce::Colour (0x90000000), 4, {} };

float clampedFontHeight (float height)
{
    return juce::jlimit (0.1f, 10000.0f, height);
}

// "none", "up" and "down" in any letter case, else the attribute as an integer.
int parseGroupLinesStyle (const juce::XmlElement& element)
{
    const auto text = element.getStringAttribute ("groupLinesStyle");
    if (text.equalsIgnoreCase ("none"))
        return QVLLabelComponent::groupLinesNone;
    if (text.equalsIgnoreCase ("up"))
        return QVLLabelComponent::groupLinesUp;
    if (text.equalsIgnoreCase ("down"))
        return QVLLabelComponent::groupLinesDown;
    return getSkinInt (element, "groupLinesStyle", 0);
}
}

//==============================================================================
QVLLabelComponent::QVLLabelComponent()
{
    shadowEffect.setShadowProperties (initialShadow);
    normalTextColour = juce::Colour (0xff000000);
    normalBackgroundColour = juce::Colour (0x00000000);
    selectedTextColour = mouseOverTextColour = normalTextColour;
    selectedBackgroundColour = mouseOverBackgroundColour = normalBackgroundColour;
    recordAsChoice();
}

QVLLabelComponent::QVLLabelComponent (int x, int y, int width, int height, const juce::String& componentName,
                                      const juce::String& text, const juce::Font& font, float fontHeight,
                                      juce::Colour textColour, juce::Justification justification)
    : juce::Label (componentName, text)
{
    shadowEffect.setShadowProperties (initialShadow);

    setColour (juce::Label::textColourId, textColour);
    normalTextColour = findColour (juce::Label::textColourId);
    normalBackgroundColour = findColour (juce::Label::backgroundColourId);
    selectedTextColour = mouseOverTextColour = normalTextColour;
    selectedBackgroundColour = mouseOverBackgroundColour = normalBackgroundColour;

    setParamName (text);
    setFontClamped (font.withHeight (fontHeight));
    setJustificationType (justification);
    setSize (width, height);
    setTopLeftPosition (x, y);
    recordAsChoice();
}

void QVLLabelComponent::recordAsChoice()
{
    // Recorded while it lives, for the check that finds typed labels
    // without an owner: asked while it can be typed into.
    choiceplace::record (
        *this, "typed label", [this] { return choiceplace::hasOwner (*this, placeOwner); },
        [this] { return isEditableOnSingleClick() || isEditableOnDoubleClick(); });
}

QVLLabelComponent::~QVLLabelComponent()
{
    choiceplace::forget (*this);
    if (getComponentEffect() != nullptr)
        setComponentEffect (nullptr);
}

void QVLLabelComponent::setFontClamped (const juce::Font& font)
{
    // juce::Label repaints only when the font differs.
    setFont (font.withHeight (clampedFontHeight (font.getHeight())));
}

//==============================================================================
void QVLLabelComponent::applyProperties (const LabelProperties& record)
{
    if (! record.loaded)
        return;

    // 1. Bounds; a missing size comes from the background image or the text.
    const auto imageValid = record.backgroundImage.isValid();
    auto width = record.bounds.getWidth();
    if (width == 0)
        width = imageValid ? record.backgroundImage.getWidth()
                           : static_cast<int> (std::ceil (record.font.getStringWidthFloat (record.text))) + 4;
    auto height = record.bounds.getHeight();
    if (height == 0)
        height = imageValid ? record.backgroundImage.getHeight() : juce::roundToInt (record.font.getHeight()) + 4;
    setBounds (record.bounds.getX(), record.bounds.getY(), width, height);

    // 2. - 8. Name, text, font, justification, colour, scale, lines, border.
    setName (record.text);
    setText (record.text, juce::dontSendNotification);
    setFontClamped (record.font);
    setJustificationType (juce::Justification (record.textJustify));
    setColour (juce::Label::textColourId, record.fontColor);
    setMinimumHorizontalScale (static_cast<float> (record.minHorzScale));
    setMaxLineCount (record.maxLineCount);
    if (record.borderSize >= 0)
        setBorderSize (juce::BorderSize<int> (record.borderSize));

    // 9. A drawable replaces an image of the same record.
    if (imageValid)
        setBackgroundImage (record.backgroundImage, record.placement);
    if (record.backgroundSvg != nullptr)
        setBackgroundDrawable (record.backgroundSvg, record.placement);

    // 10. - 14.
    if (record.hasBackgroundColour)
        setColour (juce::Label::backgroundColourId, record.backgroundColour);
    if (record.hasGroupLines)
        setGroupLines (true, record.groupLinesStyle, record.groupLinesColor, record.groupLinesWidth);
    if (record.useAlpha)
    {
        setUseAlpha (true);
        setAlphaValue (record.alpha);
    }
    if (record.useStateColours)
        setStateColours (record.normalTextColor, record.normalBgColor, record.selectedTextColor,
                         record.selectedBgColor, record.mouseOverTextColor, record.mouseOverBgColor);
    if (record.hasBgField)
        setBgField (record.bgField, record.bgFieldRadius);

    // 15. Drop shadow.
    if (record.useDropshadow)
    {
        shadowEffect.setShadowProperties (
            juce::DropShadow (record.dropshadowColor, record.dropshadowRadius, record.dropshadowOffset));
        if (getComponentEffect() != &shadowEffect)
            setComponentEffect (&shadowEffect);
    }
    else if (getComponentEffect() != nullptr)
    {
        setComponentEffect (nullptr);
    }

    // 16. - 18.
    setCharMask (record.useCharMask, record.charMaskIndex, record.charMaskAlpha);
    setEmptyText (record.emptyText, record.emptyTextAlpha);
    setTooltip (record.tooltip);
    setAccessibilityLabel (record.accessibilityLabel);
}

void QVLLabelComponent::fitWidthToText()
{
    const auto width = std::ceil (getFont().getStringWidthFloat (getText() + "   "));
    setSize (static_cast<int> (width), getHeight());
}

//==============================================================================
void QVLLabelComponent::setStateColours (juce::Colour normalText, juce::Colour normalBackground,
                                         juce::Colour selectedText, juce::Colour selectedBackground,
                                         juce::Colour mouseOverText, juce::Colour mouseOverBackground)
{
    stateColoursOn = true;

    const bool changed = normalText != normalTextColour || normalBackground != normalBackgroundColour
                      || selectedText != selectedTextColour || selectedBackground != selectedBackgroundColour
                      || mouseOverText != mouseOverTextColour || mouseOverBackground != mouseOverBackgroundColour;

    normalTextColour = normalText;
    normalBackgroundColour = normalBackground;
    selectedTextColour = selectedText;
    selectedBackgroundColour = selectedBackground;
    mouseOverTextColour = mouseOverText;
    mouseOverBackgroundColour = mouseOverBackground;

    if (changed)
        updateStateColours();
}

bool QVLLabelComponent::getStateColours (juce::Colour& normalText, juce::Colour& normalBackground,
                                         juce::Colour& selectedText, juce::Colour& selectedBackground,
                                         juce::Colour& mouseOverText, juce::Colour& mouseOverBackground) const
{
    normalText = normalTextColour;
    normalBackground = normalBackgroundColour;
    selectedText = selectedTextColour;
    selectedBackground = selectedBackgroundColour;
    mouseOverText = mouseOverTextColour;
    mouseOverBackground = mouseOverBackgroundColour;
    return stateColoursOn;
}

void QVLLabelComponent::updateStateColours()
{
    if (! stateColoursOn)
        return;

    if (selectedFlag)
    {
        setColour (juce::Label::textColourId, selectedTextColour);
        setColour (juce::Label::backgroundColourId, selectedBackgroundColour);
    }
    else if (mouseOverFlag)
    {
        setColour (juce::Label::textColourId, mouseOverTextColour);
        setColour (juce::Label::backgroundColourId, mouseOverBackgroundColour);
    }
    else
    {
        setColour (juce::Label::textColourId, normalTextColour);
        setColour (juce::Label::backgroundColourId, normalBackgroundColour);
    }
}

void QVLLabelComponent::setSelected (bool selected)
{
    selectedFlag = selected;
    updateStateColours();
}

void QVLLabelComponent::setNormalTextColour (juce::Colour colour)
{
    if (colour == normalTextColour)
        return;
    normalTextColour = colour;
    setColour (juce::Label::textColourId, colour);
}

//==============================================================================
template <typename Value>
void QVLLabelComponent::storeAndRepaint (Value& member, Value value)
{
    if (member == value)
        return;
    member = value;
    repaint();
}

void QVLLabelComponent::setUseAlpha (bool use)
{
    storeAndRepaint (useAlphaFlag, use);
}

void QVLLabelComponent::setAlphaValue (float alpha)
{
    storeAndRepaint (alphaValue, alpha);
}

void QVLLabelComponent::setUseCharMask (bool use)
{
    storeAndRepaint (charMaskOn, use);
}

void QVLLabelComponent::setMaxLineCount (int count)
{
    storeAndRepaint (maxLineCount, count);
}

void QVLLabelComponent::setCharMask (bool use, int index, float alpha)
{
    charMaskOn = use;
    charMaskIndex = index;
    charMaskAlpha = alpha;
}

void QVLLabelComponent::setEmptyText (const juce::String& text, float alpha)
{
    if (text != emptyText || alpha != emptyTextAlpha)
    {
        emptyText = text;
        emptyTextAlpha = alpha;
    }
}

void QVLLabelComponent::setGroupLines (bool enabled, int style, juce::Colour colour, float width)
{
    groupLinesOn = enabled;
    groupLinesStyle = style;
    groupLinesColour = colour;
    groupLinesWidth = width;
    repaint();
}

void QVLLabelComponent::setBgField (juce::Rectangle<int> field, float radius)
{
    bgFieldPresent = field.getWidth() > 0 && field.getHeight() > 0;
    bgFieldRect = field;
    bgFieldRadius = radius;
    repaint();
}

void QVLLabelComponent::setBackgroundImage (const juce::Image& image, juce::Rectangle<int> placement)
{
    if (image.isValid())
    {
        backgroundDrawable = std::make_unique<juce::DrawableImage> (image);
        backgroundDrawable->setVisible (true);
    }

    if (placement.getWidth() == 0)
        placement.setWidth (image.getWidth());
    if (placement.getHeight() == 0)
        placement.setHeight (image.getHeight());
    backgroundPlacement = placement;
    repaint();
}

void QVLLabelComponent::setBackgroundDrawable (const juce::Drawable* drawable, juce::Rectangle<int> placement)
{
    backgroundDrawable.reset();
    if (drawable != nullptr)
    {
        backgroundDrawable = drawable->createCopy();
        backgroundDrawable->setVisible (true);
    }

    if (placement.getWidth() == 0)
        placement.setWidth (drawable != nullptr ? drawable->getWidth() : 0);
    if (placement.getHeight() == 0)
        placement.setHeight (drawable != nullptr ? drawable->getHeight() : 0);
    backgroundPlacement = placement;
    repaint();
}

void QVLLabelComponent::setInputRestrictions (int maximumLength, const juce::String& characters)
{
    if (maximumLength == 0)
    {
        inputRestricted = false;
        return;
    }
    inputRestricted = true;
    maxTextLength = maximumLength;
    allowedCharacters = characters;
}

void QVLLabelComponent::enableChangeNotification (bool synchronous)
{
    notifyOnClick = true;
    notifySynchronously = synchronous;
}

//==============================================================================
void QVLLabelComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
void QVLLabelComponent::updateMouseOver (bool over, bool buttonDown)
{
    const bool state = isEnabled() && isVisible() && ! isCurrentlyBlockedByAnotherModalComponent()
                    && (over || buttonDown);
    if (state == mouseOverFlag)
        return;
    mouseOverFlag = state;
    updateStateColours();
}

void QVLLabelComponent::refreshMouseOver()
{
    updateMouseOver (isMouseOver (true), isMouseButtonDown (false));
}

void QVLLabelComponent::mouseEnter (const juce::MouseEvent&)
{
    updateMouseOver (true, false);
}

void QVLLabelComponent::mouseExit (const juce::MouseEvent&)
{
    updateMouseOver (false, false);
}

void QVLLabelComponent::mouseDown (const juce::MouseEvent&)
{
    updateMouseOver (true, false);
    if (isEnabled() && notifyOnClick)
        notifyChange (1, notifySynchronously, 0);
}

void QVLLabelComponent::mouseUp (const juce::MouseEvent& e)
{
    updateMouseOver (isMouseOver (false), false);
    juce::Label::mouseUp (e);
}

void QVLLabelComponent::focusGained (FocusChangeType cause)
{
    refreshMouseOver();
    juce::Label::focusGained (cause);
}

void QVLLabelComponent::focusLost (FocusChangeType)
{
    refreshMouseOver();
}

void QVLLabelComponent::visibilityChanged()
{
    refreshMouseOver();
}

void QVLLabelComponent::enablementChanged()
{
    refreshMouseOver();
    repaint();
}

//==============================================================================
juce::TextEditor* QVLLabelComponent::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    if (editor != nullptr && inputRestricted)
        editor->setInputRestrictions (maxTextLength, allowedCharacters);
    return editor;
}

void QVLLabelComponent::textWasEdited()
{
    setParamName (getText());
    if (notifyOnClick)
        notifyChange (10, notifySynchronously, 0);
}

void QVLLabelComponent::textWasChanged()
{
    setParamName (getText());
}

void QVLLabelComponent::editorShown (juce::TextEditor* editor)
{
    // A label typed into while a unit is connected names the place its text
    // acts on; one that names none is reported, as a prompt opened without a
    // place is, and takes nothing.
    auto* parent = getParentComponent();
    const auto prompt = getName().isNotEmpty() || parent == nullptr ? "typed label " + getName()
                                                                    : "typed label in \"" + parent->getName() + "\"";
    typedPlace = choiceplace::takeFor (*this, placeOwner, prompt);
    choiceplace::checkTaken (typedPlace, prompt);
    juce::Label::editorShown (editor);
}

bool QVLLabelComponent::placeTakesTyped (juce::TextEditor& editor)
{
    const auto place = std::exchange (typedPlace, nullptr);
    if (editor.getText() == getText() || choiceplace::deliver (place))
        return true;
    editor.setText (getText(), false);
    return false;
}

void QVLLabelComponent::editorAboutToBeHidden (juce::TextEditor* editor)
{
    // Every way the editor closes with its text kept (focus loss, a click
    // elsewhere, hideEditor (false)) passes here before the text is taken.
    if (editor != nullptr)
        placeTakesTyped (*editor);
    juce::Label::editorAboutToBeHidden (editor);
}

void QVLLabelComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return takes the text before the editor closes: the place is checked
    // first.
    placeTakesTyped (editor);
    juce::Label::textEditorReturnKeyPressed (editor);
}

bool QVLLabelComponent::closeIfPlaceGone()
{
    if (! isBeingEdited() || typedPlace == nullptr || typedPlace->holds())
        return false;
    const auto place = std::exchange (typedPlace, nullptr);
    hideEditor (true);
    place->tellOnce();
    return true;
}

//==============================================================================
void QVLLabelComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto enabled = isEnabled();

    // 1. Background: the rounded field, or the whole label.
    g.setColour (findColour (juce::Label::backgroundColourId));
    if (bgFieldPresent)
        g.fillRoundedRectangle (bgFieldRect.toFloat(), bgFieldRadius);
    else
        g.fillAll();

    // 2. Background image or drawable, at the label's own opacity.
    if (backgroundDrawable != nullptr && backgroundDrawable->isVisible())
        backgroundDrawable->drawWithin (g, backgroundPlacement.toFloat(), juce::RectanglePlacement::stretchToFit,
                                        getAlpha());

    if (! isBeingEdited())
    {
        auto alphaFactor = (! enabled && useAlphaFlag) ? alphaValue : 1.0f;
        const auto textArea = getBorderSize().subtractedFrom (getLocalBounds());
        const auto font = getFont();
        const auto lineCount = maxLineCount >= 0
                                 ? maxLineCount
                                 : juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight())
                                                                    / font.getHeight()));

        auto text = getText();
        if (text.isEmpty() && emptyText.isNotEmpty())
        {
            text = emptyText;
            alphaFactor = emptyTextAlpha;
        }

        const auto textColour = findColour (juce::Label::textColourId);
        g.setFont (font);
        g.setColour (textColour.withMultipliedAlpha (alphaFactor));

        if (charMaskOn && lineCount == 1)
        {
            // The first characters normally; the rest from the end of their
            // width on, in the text colour at the mask's alpha alone.
            const auto head = charMaskIndex > 0 ? text.substring (0, charMaskIndex) : juce::String();
            const auto tail = charMaskIndex > 0 ? text.substring (charMaskIndex) : text;
            g.drawText (head, textArea, getJustificationType(), false);

            auto tailArea = textArea;
            tailArea.setX (textArea.getX() + juce::roundToInt (font.getStringWidthFloat (head)));
            tailArea.setWidth (textArea.getWidth());
            g.setColour (textColour.withMultipliedAlpha (charMaskAlpha));
            g.drawText (tail, tailArea, getJustificationType(), false);
        }
        else
        {
            g.drawFittedText (text, textArea, getJustificationType(), lineCount, getMinimumHorizontalScale());
        }

        g.setColour (findColour (juce::Label::outlineColourId).withMultipliedAlpha (alphaFactor));
    }
    else if (enabled)
    {
        g.setColour (findColour (juce::Label::outlineColourId));
    }

    g.drawRect (0, 0, w, h, 1);

    if (groupLinesOn)
        drawGroupLines (g);
}

void QVLLabelComponent::drawGroupLines (juce::Graphics& g)
{
    const auto text = getText();
    const auto t = text.isEmpty() ? 0.0f
                                  : static_cast<float> (static_cast<int> (
                                        std::ceil (getFont().getStringWidthFloat (text + "  "))));
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto mid = h * 0.5f;
    const auto y0 = groupLinesStyle == groupLinesUp ? 0.0f : h;
    const auto withTicks = groupLinesStyle != groupLinesNone;

    g.setColour (groupLinesColour);

    const auto drawLeftPart = [&] (float a) {
        if (withTicks)
            g.drawLine (0.0f, y0, 0.0f, mid, groupLinesWidth);
        g.drawLine (0.0f, mid, a, mid, groupLinesWidth);
    };
    const auto drawRightPart = [&] (float b) {
        g.drawLine (b, mid, w, mid, groupLinesWidth);
        if (withTicks)
            g.drawLine (w, y0, w, mid, groupLinesWidth);
    };

    const auto justification = getJustificationType();
    if (justification.testFlags (juce::Justification::horizontallyCentred))
    {
        drawLeftPart (w / 2.0f - t / 2.0f);
        drawRightPart (w / 2.0f + t / 2.0f);
    }
    else if (justification.testFlags (juce::Justification::right))
    {
        drawLeftPart (w - t);
    }
    else if (justification.testFlags (juce::Justification::left))
    {
        drawRightPart (t);
    }
}

//==============================================================================
void readLabelProperties (const SkinManager* skin, const juce::XmlElement* element, LabelProperties& record)
{
    record = LabelProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;

    record.bounds = readSkinBounds (e);

    record.text = e.getStringAttribute ("text");
    record.tooltip = e.getStringAttribute ("tooltip");
    record.accessibilityLabel = e.getStringAttribute ("accessibilityLabel");

    const auto fontName = e.getStringAttribute ("font");
    if (fontName.isNotEmpty())
        if (auto typeface = skin->getTypeface (fontName))
            record.font = juce::Font (typeface);

    const auto fontSize = e.getStringAttribute ("fontSize");
    if (fontSize.isNotEmpty())
    {
        record.fontSize = parseSkinFloat (fontSize);
        record.font.setHeight (record.fontSize);
    }

    if (readSkinColourIfSet (e, "fontColor", record.fontColor))
        record.normalTextColor = record.selectedTextColor = record.mouseOverTextColor = record.fontColor;

    record.textJustify = parseSkinJustification (e.getStringAttribute ("textJustify"));
    record.minHorzScale = getSkinDouble (e, "minHorzScale", 0.7);

    if (readSkinColourIfSet (e, "groupLinesColor", record.groupLinesColor))
    {
        record.hasGroupLines = true;
        record.groupLinesWidth = getSkinFloat (e, "groupLinesWidth", 0.0f);
        record.groupLinesStyle = parseGroupLinesStyle (e);
    }

    record.maxLineCount = getSkinInt (e, "maxLineCount", -1);
    record.borderSize = getSkinInt (e, "borderSize", -1);

    if (readSkinColourIfSet (e, "normalTextColor", record.normalTextColor))
    {
        record.fontColor = record.selectedTextColor = record.mouseOverTextColor = record.normalTextColor;
        record.useStateColours = true;
    }
    if (readSkinColourIfSet (e, "selectedTextColor", record.selectedTextColor))
        record.useStateColours = true;
    if (readSkinColourIfSet (e, "mouseOverTextColor", record.mouseOverTextColor))
        record.useStateColours = true;

    if (readSkinColourIfSet (e, "backgroundColor", record.backgroundColour))
        record.hasBackgroundColour = true;

    if (readSkinColourIfSet (e, "normalBgColor", record.normalBgColor))
    {
        record.selectedBgColor = record.mouseOverBgColor = record.normalBgColor;
        record.useStateColours = true;
    }
    if (readSkinColourIfSet (e, "selectedBgColor", record.selectedBgColor))
        record.useStateColours = true;
    if (readSkinColourIfSet (e, "mouseOverBgColor", record.mouseOverBgColor))
        record.useStateColours = true;

    if (readSkinRectangleIfSet (e, "bgField", record.bgField))
        record.hasBgField = true;
    record.bgFieldRadius = getSkinFloat (e, "bgFieldRadius", 0.0f);

    record.useAlpha = e.getBoolAttribute ("useAlpha", false);
    record.alpha = getSkinFloat (e, "alpha", 1.0f);
    record.useCharMask = e.getBoolAttribute ("useCharMask", false);
    record.charMaskIndex = getSkinInt (e, "charMaskIndex", 0);
    record.charMaskAlpha = getSkinFloat (e, "charMaskAlpha", 1.0f);
    record.emptyText = e.getStringAttribute ("emptyText");
    record.emptyTextAlpha = getSkinFloat (e, "emptyTextAlpha", 1.0f);

    const auto svgName = e.getStringAttribute ("backgroundSvg");
    if (svgName.isNotEmpty())
        record.backgroundSvg = skin->getDrawable (svgName, false);
    readSkinRectangleIfSet (e, "backgroundSvgPlacement", record.placement);

    const auto imageName = e.getStringAttribute ("backgroundImage");
    if (imageName.isNotEmpty())
        record.backgroundImage = skin->getImage (SkinManager::hashName (imageName));
    readSkinRectangleIfSet (e, "backgroundImagePlacement", record.placement);

    record.useDropshadow = e.getBoolAttribute ("useDropshadow", false);
    record.dropshadowRadius = getSkinInt (e, "dropshadowRadius", 0);
    readSkinColourIfSet (e, "dropshadowColor", record.dropshadowColor);
    juce::Rectangle<int> offset;
    if (readSkinRectangleIfSet (e, "dropshadowOffset", offset))
        record.dropshadowOffset = offset.getPosition();

    record.loaded = true;
}

std::unique_ptr<QVLLabelComponent> createQVLLabel (const LabelProperties& record)
{
    auto label = std::make_unique<QVLLabelComponent>();
    label->applyProperties (record);
    return label;
}
