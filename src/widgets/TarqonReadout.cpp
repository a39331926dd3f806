#include "widgets/TarqonReadout.h"

#include "widgets/ChoicePlaceOwner.h"

#include "model/ParamUnits.h"
#include "base/SharedUtilities.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
// The unit whose name is removed from value texts instead of appended.
constexpr int32_t samplesUnitCode = 14;

const char* const numberCharacters = "0123456789.-";

// An alpha byte from a factor: round (factor x 255), 0 at or below 0, 255 at
// or above 1.
juce::uint8 alphaFromFactor (float factor) noexcept
{
    if (factor <= 0.0f)
        return 0;
    if (factor >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (factor * 255.0f));
}

juce::String keepNumberCharacters (const juce::String& text)
{
    const auto kept = text.retainCharacters (numberCharacters);
    return kept.isNotEmpty() ? kept : text;
}

// The value's text in the framework's default conversion (shortest form:
// 8 gives "8", 0.5 gives "0.5").
juce::String numberText (float value)
{
    return juce::String (value);
}
}

//==============================================================================
TarqonReadout::TarqonReadout (int x, int y, int width, int height, const juce::String& componentName,
                              const juce::Image& image, const juce::Font* textFont, float fontHeight,
                              juce::Colour colour, juce::Justification textJustification,
                              juce::Rectangle<int> area)
    : textColour (colour),
      hoverTextColour (colour),
      backgroundImage (image),
      backgroundImageArea (0, 0, image.getWidth(), image.getHeight()),
      justification (textJustification)
{
    if (width == 0)
        width = backgroundImageArea.getWidth();
    if (height == 0)
        height = backgroundImageArea.getHeight();
    if (area.getWidth() == 0)
        area.setWidth (width);
    if (area.getHeight() == 0)
        area.setHeight (height);
    textArea = area;
    editorArea = { 0, 0, width, height };

    setName (componentName);
    if (textFont != nullptr)
    {
        font = *textFont;
        font.setHeight (fontHeight);
    }

    editLabel = std::make_unique<juce::Label>();
    editLabel->setBounds (editorArea);
    editLabel->addListener (this);
    editLabel->setFont (font);
    addChildComponent (*editLabel);

    setBounds (x, y, width, height);
    // Recorded while it lives, for the check that finds typed fields
    // without an owner: asked while it can be typed into.
    choiceplace::record (
        *this, "typed field", [this] { return choiceplace::hasOwner (*this, placeOwner); },
        [this] { return editable && isEditAllowed(); });
}

TarqonReadout::~TarqonReadout()
{
    choiceplace::forget (*this);
    hideEditor();
    editLabel.reset();
}

void TarqonReadout::readEditorColours (const juce::XmlElement& element)
{
    setSkinColoursIfSet (*this, element,
                         { { "editBackgroundColor", juce::TextEditor::backgroundColourId },
                           { "editTextColor", juce::TextEditor::textColourId },
                           { "editHighlightColor", juce::TextEditor::highlightColourId },
                           { "editHighlightedTextColor", juce::TextEditor::highlightedTextColourId },
                           { "editCaretColor", juce::CaretComponent::caretColourId } });

    const auto placeholder = element.getStringAttribute ("placeholderText");
    if (placeholder.isNotEmpty())
    {
        placeholderText = placeholder;
        placeholderColour = element.hasAttribute ("placeholderColor") ? getSkinColour (element, "placeholderColor")
                                                                       : juce::Colour (0xff999999);
        repaint();
    }
}

//==============================================================================
void TarqonReadout::setDisplayText (const juce::String& text)
{
    // A refresh must never overwrite what the user is typing.
    if (isEditorOpen())
        return;

    auto shown = text;
    const auto& unit = getUnitText();
    if (shown.isNotEmpty() && unit.isNotEmpty())
    {
        if (getUnitCode() == samplesUnitCode)
            shown = shown.replace (unit, {}).trim();
        else if (! shown.endsWith (unit))
            shown << " " << unit;
    }
    setParamName (shown);
}

void TarqonReadout::showDeviceValue (uint16_t, uint16_t, const juce::String& text)
{
    setDisplayText (text);
}

void TarqonReadout::unitChanged()
{
    stripToNumberOnEdit = getUnitText().isNotEmpty();
}

//==============================================================================
void TarqonReadout::showEditor()
{
    if (editLabel == nullptr || editLabel->isVisible())
        return;

    auto text = paramName.trimEnd();
    if (stripToNumberOnEdit)
        text = keepNumberCharacters (text);

    editLabel->setText (text, juce::dontSendNotification);
    editLabel->setVisible (true);
    editLabel->showEditor();
}

void TarqonReadout::hideEditor()
{
    if (editLabel != nullptr)
    {
        editLabel->hideEditor (true);
        editLabel->setVisible (false);
    }
    if (hideOnEditorClose)
        setVisible (false);
    repaint();
}

bool TarqonReadout::closeIfPlaceGone()
{
    if (! isEditorOpen() || typedPlace == nullptr || typedPlace->holds())
        return false;
    const auto place = typedPlace;
    hideEditor();
    place->tellOnce();
    return true;
}

bool TarqonReadout::isEditorOpen() const
{
    return editLabel != nullptr && editLabel->isBeingEdited();
}

juce::TextEditor* TarqonReadout::getEditor() const
{
    return editLabel != nullptr ? editLabel->getCurrentTextEditor() : nullptr;
}

void TarqonReadout::setInputRestrictions (int maximum, const juce::String& characters)
{
    maximumLength = maximum;
    allowedCharacters = characters;
    if (auto* editor = getEditor())
        editor->setInputRestrictions (maximumLength, allowedCharacters);
}

void TarqonReadout::setNumericInput (bool decimalPoint, bool sign, bool clamp, float minimum, float maximum)
{
    numericInput = true;
    allowDecimalPoint = decimalPoint;
    allowSign = sign;
    clampValue = clamp;
    minimumValue = minimum;
    maximumValue = maximum;
}

void TarqonReadout::setPlaceholder (const juce::String& text, juce::Colour colour)
{
    placeholderText = text;
    placeholderColour = colour;
    repaint();
}

bool TarqonReadout::isShowingPlaceholder() const
{
    if (placeholderText.isEmpty())
        return false;
    if (auto* editor = getEditor())
        return editor->isEmpty();
    return paramName.isEmpty();
}

//==============================================================================
float TarqonReadout::getEnteredValue() const
{
    return static_cast<float> (parseSkinDouble (numberPart (enteredText.trimEnd())));
}

juce::String TarqonReadout::numberPart (const juce::String& text) const
{
    return stripToNumberOnEdit ? keepNumberCharacters (text) : text;
}

bool TarqonReadout::isNumericEntry (const juce::String& text, bool signAllowed) const
{
    return isNumericText (text, signAllowed, allowDecimalPoint);
}

bool TarqonReadout::validateNumericText (juce::String& text) const
{
    if (! numericInput)
        return true;
    if (! isNumericEntry (text, allowSign))
        return false;

    if (clampValue)
    {
        const auto value = parseSkinFloat (text);
        text = numberText (value < minimumValue ? minimumValue : juce::jmin (value, maximumValue));
    }
    return true;
}

//==============================================================================
void TarqonReadout::labelTextChanged (juce::Label*)
{
    auto text = editLabel->getText();
    // An entry that fails the numeric rules is dropped: nothing is stored,
    // shown or sent, and the previous text stays.
    if (! validateNumericText (text))
        return;
    // Typed for a place that no longer holds: dropped, told once.
    if (! choiceplace::deliver (typedPlace))
        return;

    enteredText = text;
    setDisplayText (text);
    notifyChange (10, false, 0);
}

void TarqonReadout::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);

    // The editor takes the colours set on the readout itself; black text on
    // white otherwise.
    editor.applyColourToAllText (isColourSpecified (juce::TextEditor::textColourId)
                                     ? findColour (juce::TextEditor::textColourId)
                                     : juce::Colour (0xff000000),
                                 true);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      isColourSpecified (juce::TextEditor::backgroundColourId)
                          ? findColour (juce::TextEditor::backgroundColourId)
                          : juce::Colour (0xffffffff));
    for (auto colourId : { (int) juce::TextEditor::highlightColourId, (int) juce::TextEditor::highlightedTextColourId,
                           (int) juce::CaretComponent::caretColourId })
        if (isColourSpecified (colourId))
            editor.setColour (colourId, findColour (colourId));

    // The readout paints the placeholder behind the editor.
    if (placeholderText.isNotEmpty())
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    editor.setBorder (juce::BorderSize<int> (0));
    editor.setJustification (justification);
    editor.setInputRestrictions (maximumLength, allowedCharacters);
    if (listenedEditor != &editor)
    {
        editor.addListener (this);
        listenedEditor = &editor;
    }

    textAtOpen = editor.getText();
    cancelled = false;
    typedPlace = choiceplace::takeFor (*this, placeOwner, "typed field " + getName());
    // A field typed into while a unit is connected names the place its value
    // acts on (its owner's, or the one open around it); one that names none
    // is reported, as a prompt opened without a place is.
    choiceplace::checkTaken (typedPlace, "typed field " + getName());
}

void TarqonReadout::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    const auto text = editor.getText();
    editor.removeListener (this);
    listenedEditor = nullptr;
    editLabel->setVisible (false);

    if (hideOnEditorClose)
        setVisible (false);

    if (cancelled)
        notifyChange (0, false, 0);
    else if (commitUnchanged && text == textAtOpen)
        labelTextChanged (editLabel.get());   // the label reports changed texts only

    if (placeholderText.isNotEmpty())
        repaint();
}

void TarqonReadout::textEditorTextChanged (juce::TextEditor&)
{
    if (placeholderText.isNotEmpty())
        repaint();
}

void TarqonReadout::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Runs before the label's own handler (JUCE calls the listener added
    // last first), which then restores the text and closes the editor.
    cancelled = true;
}

//==============================================================================
void TarqonReadout::mouseEnter (const juce::MouseEvent&)
{
    if (! mouseOver)
    {
        mouseOver = true;
        repaint();
    }
}

void TarqonReadout::mouseExit (const juce::MouseEvent&)
{
    if (mouseOver)
    {
        mouseOver = false;
        repaint();
    }
}

void TarqonReadout::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != this || ! isEnabled() || ! editable || ! isEditAllowed())
        return;

    showEditor();
    notifyChange (1, false, 0);
}

void TarqonReadout::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel events over the open editor reach the readout through the edit
    // label, as events of the readout.
    auto* editor = getEditor();
    if (wheelStepping && isWheelEnabled() && e.eventComponent == this && editable && editor != nullptr)
    {
        const auto text = editor->getText();
        if (isNumericEntry (text, ! numericInput || allowSign))
        {
            auto step = wheel.deltaY > 0.0f ? 1.0f : -1.0f;
            if (isWheelInverted())
                step = -step;

            auto value = parseSkinFloat (text) + step;
            if (numericInput && clampValue)
                value = value < minimumValue ? minimumValue : juce::jmin (value, maximumValue);

            editor->setText (numberText (value), true);
        }
    }

    juce::Component::mouseWheelMove (e, wheel);
}

void TarqonReadout::enablementChanged()
{
    repaint();
}

//==============================================================================
template <typename Value>
void TarqonReadout::storeAndRepaint (Value& member, Value value)
{
    if (member == value)
        return;
    member = value;
    repaint();
}

void TarqonReadout::setBackgroundColour (juce::Colour colour)
{
    storeAndRepaint (backgroundColour, colour);
}

void TarqonReadout::setTextColours (juce::Colour normal, juce::Colour hover)
{
    if (normal == textColour && hover == hoverTextColour)
        return;
    textColour = normal;
    hoverTextColour = hover;
    repaint();
}

void TarqonReadout::setStroke (float width, juce::Colour colour, juce::Colour hoverColour)
{
    if (width == strokeWidth && colour == strokeColour && hoverColour == strokeHoverColour)
        return;
    strokeWidth = width;
    strokeColour = colour;
    strokeHoverColour = hoverColour;
    repaint();
}

void TarqonReadout::setUseDisabledAlpha (bool use)
{
    storeAndRepaint (useDisabledAlpha, use);
}

void TarqonReadout::setDisabledAlpha (float alpha)
{
    storeAndRepaint (disabledAlpha, alpha);
}

void TarqonReadout::setUseCharMask (bool use)
{
    storeAndRepaint (useCharMask, use);
}

void TarqonReadout::setCharMask (bool use, int index, float alpha)
{
    useCharMask = use;
    charMaskIndex = index;
    charMaskAlpha = alpha;
}

void TarqonReadout::setMinimumHorizontalScale (float scale)
{
    storeAndRepaint (minimumHorizontalScale, scale);
}

void TarqonReadout::setTextRect (juce::Rectangle<int> area)
{
    storeAndRepaint (textArea, area);
}

void TarqonReadout::setEditorBounds (juce::Rectangle<int> area)
{
    editorArea = area;
    if (editLabel != nullptr)
        editLabel->setBounds (area);
}

void TarqonReadout::setOverlayImage (const juce::Image& image, juce::Rectangle<int> area)
{
    overlayImage = image;
    overlayArea = area;
    repaint();
}

//==============================================================================
void TarqonReadout::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    // The edit label lies inside the readout, so the readout's transform
    // already scales it: it keeps the editor area of design size. Scaling its
    // bounds as well would draw the editor at the square of the factor,
    // partly cut off by the readout's edges.
    if (applyTransform && editLabel != nullptr)
        editLabel->setBounds (editorArea);
}

void TarqonReadout::updateAccessibilityTitle()
{
    juce::String title;
    if (accessibilityLabel.isNotEmpty())
        title << accessibilityLabel << ": ";
    title << paramName.trim().replaceCharacters ("\r\n", "  ");
    if (isModifiable())
        title << ", " << (isModifierEnabled() ? "Modifier Enabled" : "Modifier Disabled");
    setTitle (title);
}

std::unique_ptr<juce::AccessibilityHandler> TarqonReadout::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::editableText);
}

//==============================================================================
void TarqonReadout::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    const bool hover = mouseOver && enabled;
    const auto bounds = getLocalBounds().toFloat();

    // 1. What to show, and the alpha of its text.
    auto text = paramName;
    if (! enabled && getSecondName().isNotEmpty())
        text = getSecondName();
    const auto alphaFactor = (! enabled && useDisabledAlpha) ? disabledAlpha : 1.0f;

    // 2. - 4. Background colour, background image, outline.
    if (backgroundColour.getAlpha() != 0)
    {
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (bounds, 1.0f);
    }
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, bounds, juce::RectanglePlacement::stretchToFit);
    if (strokeWidth != 0.0f)
    {
        g.setColour (hover ? strokeHoverColour : strokeColour);
        g.drawRoundedRectangle (bounds, 1.0f, strokeWidth);
    }

    // 5. Font and text colour.
    g.setFont (font);
    const auto colour = hover ? hoverTextColour : textColour;

    // 6. - 8. The placeholder, the masked text or the plain text.
    auto* editor = getEditor();
    if (placeholderText.isNotEmpty() && editor != nullptr)
        text.clear();

    const bool showPlaceholder = placeholderText.isNotEmpty()
                              && (editor != nullptr ? editor->isEmpty() : paramName.isEmpty());
    if (showPlaceholder)
    {
        g.setColour (placeholderColour.withMultipliedAlpha (juce::jmin (1.0f, alphaFactor)));
        g.drawFittedText (placeholderText, textArea, justification, 1, minimumHorizontalScale);
    }
    else if (useCharMask)
    {
        const auto head = charMaskIndex > 0 ? text.substring (0, charMaskIndex) : juce::String();
        const auto tail = text.substring (head.length());
        const auto area = textArea.toFloat();

        g.setColour (colour.withAlpha (alphaFromFactor (alphaFactor)));
        g.drawText (head, area, justification, false);
        g.setColour (colour.withAlpha (alphaFromFactor (charMaskAlpha)));
        g.drawText (tail, area.translated (font.getStringWidthFloat (head), 0.0f), justification, false);
    }
    else
    {
        g.setColour (colour.withAlpha (alphaFromFactor (alphaFactor)));
        g.drawFittedText (text, textArea, justification, 1, minimumHorizontalScale);
    }

    // 9. Overlay.
    if (overlayImage.isValid())
        g.drawImage (overlayImage, overlayArea.toFloat(), juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
void readTarqonReadoutProperties (const SkinManager* skin, const juce::XmlElement* element, ReadoutProperties& record)
{
    record = ReadoutProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;
    readSkinRectangleIfSet (e, "bounds", record.bounds);
    record.backgroundColor = getSkinColour (e, "backgroundColor");
    record.strokeWidth = getSkinFloat (e, "strokeWidth", 0.0f);
    record.strokeColor = getSkinColour (e, "strokeColor");
    record.strokeColorFocus = record.strokeColor;
    readSkinColourIfSet (e, "strokeColorFocus", record.strokeColorFocus);
    readSkinRectangleIfSet (e, "textRect", record.textRect);

    const auto fontName = e.getStringAttribute ("font");
    if (fontName.isNotEmpty())
        if (auto typeface = skin->getTypeface (fontName))
            record.font = juce::Font (typeface);

    record.fontSize = getSkinFloat (e, "fontSize", 0.0f);
    record.fontColor = getSkinColour (e, "fontColor");
    record.textJustify = parseSkinJustification (e.getStringAttribute ("textJustify"));
    record.minHorzScaling = getSkinFloat (e, "minHorzScaling", 1.0f);
    record.toolTip = e.getStringAttribute ("toolTip");
    record.accessibilityLabel = e.getStringAttribute ("accessibilityLabel");
    record.useAlpha = e.getBoolAttribute ("useAlpha", false);
    record.alpha = getSkinFloat (e, "alpha", 1.0f);
    record.useCharMask = e.getBoolAttribute ("useCharMask", false);
    record.charMaskIndex = getSkinInt (e, "charMaskIndex", 0);
    record.charMaskAlpha = getSkinFloat (e, "charMaskAlpha", 1.0f);
    record.editable = e.getBoolAttribute ("editable", true);
    if (e.hasAttribute ("input_restrictions_length"))
    {
        record.inputRestrictionsLength = getSkinInt (e, "input_restrictions_length", 0);
        record.hasInputLength = true;
    }
}

std::unique_ptr<TarqonReadout> createTarqonReadout (const ReadoutProperties& record)
{
    const auto& b = record.bounds;
    auto readout = std::make_unique<TarqonReadout> (b.getX(), b.getY(), b.getWidth(), b.getHeight(), juce::String(),
                                                    juce::Image(), &record.font, record.fontSize, record.fontColor,
                                                    juce::Justification (record.textJustify), record.textRect);
    readout->setBackgroundColour (record.backgroundColor);
    readout->setTextColours (record.fontColor, record.fontColor);
    readout->setStroke (record.strokeWidth, record.strokeColor, record.strokeColorFocus);
    readout->setMinimumHorizontalScale (record.minHorzScaling);
    if (record.useAlpha)
    {
        readout->setUseDisabledAlpha (true);
        readout->setDisabledAlpha (record.alpha);
    }
    readout->setCharMask (record.useCharMask, record.charMaskIndex, record.charMaskAlpha);
    if (record.toolTip.isNotEmpty())
        readout->setTooltip (record.toolTip);
    readout->setEditable (record.editable);
    if (record.hasInputLength)
        readout->setInputRestrictions (record.inputRestrictionsLength, record.allowedCharacters);
    readout->setAccessibilityLabel (record.accessibilityLabel);
    readout->repaint();
    return readout;
}

void setUnitByName (QVLEffectParam& binding, const juce::String& text)
{
    const auto code = findIdByName (unitNameTable, text.toRawUTF8());
    if (code >= 0)
    {
        binding.setUnitText ({});
        binding.setUnit (code);
    }
    else
    {
        binding.setUnitText (text);
    }
}
