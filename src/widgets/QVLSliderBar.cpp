#include "widgets/QVLSliderBar.h"

#include "widgets/ModifierGlyph.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/WidgetInput.h"

namespace
{
// What the bar's editor accepts, and what it keeps of a shown text that
// carries a unit.
const char* const editorCharacters = ".-0123456789";
const char* const numberCharacters = "0123456789.-";
constexpr int editorMaximumLength = 8;

// The row's device values run from 0 to this.
constexpr double deviceValueTop = 65534.0;

bool isHorizontalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
        || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

// A colour of 0 means the skin gave none: the editor keeps what it has.
void setColourIfGiven (juce::Component& component, int colourId, juce::Colour colour)
{
    if (colour.getARGB() != 0)
        component.setColour (colourId, colour);
}

// The rectangle of the attribute, or the whole area when it is absent or has
// no width or height.
juce::Rectangle<int> areaOrWhole (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<int> whole)
{
    const auto area = parseSkinRectangleInt (element.getStringAttribute (name));
    return (area.getWidth() <= 0 || area.getHeight() <= 0) ? whole : area;
}

void readBarProperties (const SkinManager& skin, const juce::XmlElement& e, SliderBarProperties& bar)
{
    readSkinRectangleIfSet (e, "bounds", bar.bounds);
    const juce::Rectangle<int> whole (0, 0, bar.bounds.getWidth(), bar.bounds.getHeight());
    bar.boundsSlider = areaOrWhole (e, "boundsSlider", whole);
    bar.boundsTextBox = areaOrWhole (e, "boundsTextBox", whole);

    bar.backgroundColour = getSkinColour (e, "backgroundColour");
    bar.trackColour = getSkinColour (e, "trackColour");
    bar.borderColour = getSkinColour (e, "borderColour");
    bar.borderLineThickness = getSkinFloat (e, "borderLineThickness", 1.0f);
    bar.textBackgroundColour = getSkinColour (e, "textBackgroundColour");
    bar.textColour = getSkinColour (e, "textColour");
    bar.textOutlineColour = getSkinColour (e, "textOutlineColour");
    bar.textEditBackgroundColour = getSkinColour (e, "textEditBackgroundColour");
    bar.textEditColour = getSkinColour (e, "textEditColour");
    bar.textEditHighlightColour = getSkinColour (e, "textEditHighlightColour");
    bar.textEditHighlightedTextColour = getSkinColour (e, "textEditHighlightedTextColour");
    bar.textEditOutlineColour = getSkinColour (e, "textEditOutlineColour");

    if (e.hasAttribute ("textJustify"))
        bar.textJustify = parseSkinJustification (e.getStringAttribute ("textJustify"));

    const auto fontName = e.getStringAttribute ("font");
    if (fontName.isNotEmpty())
        if (auto typeface = skin.getTypeface (fontName))
            bar.font = juce::Font (typeface).withHeight (14.0f).withHorizontalScale (1.0f);

    bar.fontSize = getSkinFloat (e, "fontSize", 0.0f);
}
}

//==============================================================================
juce::String QVLSlider::getTextFromValue (double)
{
    return displayText;
}

double QVLSlider::getValueFromText (const juce::String& text)
{
    enteredValue = parseSkinFloat (text);
    barListeners.call ([this] (BarListener& l) { l.sliderValueEntered (*this); });
    return getValue();
}

//==============================================================================
QVLSliderBar::LnF::LnF()
{
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    setColour (juce::TextEditor::textColourId, juce::Colours::black);
    setColour (juce::TextEditor::highlightColourId, juce::Colours::black);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::white);
    setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
}

juce::Rectangle<float> QVLSliderBar::LnF::getFillArea (float x, float y, float width, float height, float p,
                                                       bool horizontal) const
{
    // Along the bar: start and length of the bar, the thumb's place on it.
    const auto start = horizontal ? x : y;
    const auto length = horizontal ? width : height;
    if (length <= 0.0f)
        return {};

    float from = 0.0f, to = 0.0f;
    switch (properties.fillMode)
    {
        case 1:
            // From the thumb to the right edge, or from the top to the thumb.
            from = horizontal ? p : start;
            to = horizontal ? start + length : p;
            break;

        case 2:
        {
            const auto centre = start + length / 2.0f;
            const auto t = (p - start) / length;
            if (std::abs (t - 0.5f) <= 0.01f)
            {
                from = centre;
                to = centre + 1.0f;
            }
            else if (t < 0.5f)
            {
                from = centre - (0.5f - t) * length;
                to = centre;
            }
            else
            {
                from = centre;
                to = centre + (t - 0.5f) * length;
            }
            break;
        }

        default:
            // From the left edge to the thumb, or from the thumb to the bottom.
            from = horizontal ? start : p;
            to = horizontal ? p : start + length;
            break;
    }

    const auto span = juce::jmax (0.0f, to - from);
    return horizontal ? juce::Rectangle<float> (from, y, span, height) : juce::Rectangle<float> (x, from, width, span);
}

void QVLSliderBar::LnF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider&)
{
    const juce::Rectangle<float> area ((float) x, (float) y, (float) width, (float) height);

    g.setColour (properties.backgroundColour);
    g.fillRect (area);

    g.setColour (properties.trackColour);
    g.fillRect (getFillArea (area.getX(), area.getY(), area.getWidth(), area.getHeight(), sliderPos,
                             isHorizontalStyle (style)));

    g.setColour (properties.borderColour);
    g.drawRect (area, properties.borderLineThickness);
}

juce::Slider::SliderLayout QVLSliderBar::LnF::getSliderLayout (juce::Slider& slider)
{
    const auto whole = slider.getLocalBounds();
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = properties.boundsSlider.isEmpty() ? whole : properties.boundsSlider;
    layout.textBoxBounds = properties.boundsTextBox.isEmpty() ? whole : properties.boundsTextBox;
    return layout;
}

juce::Label* QVLSliderBar::LnF::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);

    const juce::Justification justification (properties.textJustify);
    if (label->getJustificationType() != justification)
        label->setJustificationType (justification);

    label->setColour (juce::Label::backgroundColourId, properties.textBackgroundColour);
    label->setColour (juce::Label::textColourId, properties.textColour);
    label->setColour (juce::Label::outlineColourId, properties.textOutlineColour);
    label->setFont (properties.font.withHeight (properties.fontSize));
    label->addListener (this);
    return label;
}

void QVLSliderBar::LnF::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setInputRestrictions (editorMaximumLength, editorCharacters);

    setColourIfGiven (editor, juce::TextEditor::backgroundColourId, properties.textEditBackgroundColour);
    if (properties.textEditColour.getARGB() != 0)
        editor.applyColourToAllText (properties.textEditColour, true);
    setColourIfGiven (editor, juce::TextEditor::highlightColourId, properties.textEditHighlightColour);
    setColourIfGiven (editor, juce::TextEditor::highlightedTextColourId, properties.textEditHighlightedTextColour);
    // The editor has the keyboard focus while it is open: the outline shows
    // in the focused colour.
    setColourIfGiven (editor, juce::TextEditor::outlineColourId, properties.textEditOutlineColour);
    setColourIfGiven (editor, juce::TextEditor::focusedOutlineColourId, properties.textEditOutlineColour);

    if (unitText.isNotEmpty())
    {
        const auto text = editor.getText();
        const auto number = text.retainCharacters (numberCharacters);
        if (number.isNotEmpty() && number != text)
        {
            editor.setText (number, false);
            editor.selectAll();
        }
    }
}

//==============================================================================
QVLSliderBar::QVLSliderBar()
{
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

QVLSliderBar::~QVLSliderBar()
{
    destroySlider();
    nameLabel.reset();
}

void QVLSliderBar::destroySlider()
{
    if (slider == nullptr)
        return;

    // The look-and-feel goes first: the slider's text box is still listened to.
    slider->setLookAndFeel (nullptr);
    slider->removeMouseListener (this);
    slider.reset();
}

void QVLSliderBar::setSliderProperties (const SliderBarProperties& newProperties)
{
    properties.slider = newProperties;
    destroySlider();

    slider = std::make_unique<QVLSlider>();
    addAndMakeVisible (*slider);
    slider->addListener (this);
    slider->addBarListener (this);
    slider->setBounds (newProperties.bounds);
    slider->setSliderStyle (juce::Slider::LinearBar);
    slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 60, 18);
    slider->updateText();
    slider->addMouseListener (this, true);

    lookAndFeel.setProperties (newProperties);
    slider->setLookAndFeel (&lookAndFeel);
}

void QVLSliderBar::applyProperties (const SliderCtrlProperties& record)
{
    properties.bounds = record.bounds;
    setBounds (record.bounds);
    setLabelProperties (record.label);
    setModifierGlyph (record.modifier);
    setSliderProperties (record.slider);
}

void QVLSliderBar::setLabelProperties (const LabelProperties& record)
{
    properties.label = record;
    nameLabel = std::make_unique<QVLLabelComponent>();
    nameLabel->applyProperties (record);
    nameLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*nameLabel);
}

void QVLSliderBar::setModifierGlyph (const ModifierGlyphProperties& glyph)
{
    properties.modifier = glyph;
    repaint();
}

void QVLSliderBar::setFillMode (int mode)
{
    if (properties.slider.fillMode == mode)
        return;
    properties.slider.fillMode = mode;
    lookAndFeel.setProperties (properties.slider);
    repaint();
    if (slider != nullptr)
        slider->repaint();
}

void QVLSliderBar::setDisableOnPrefix (bool on, juce::juce_wchar prefix)
{
    disableOnPrefix = on;
    prefixCharacter = prefix;
}

//==============================================================================
void QVLSliderBar::setValueAndText (float proportion, const juce::String& text)
{
    // Not while the user holds the bar, nor before the page has read where
    // the user left it.
    if (slider != nullptr && slider->getThumbBeingDragged() < 0 && ! isValueEditorOpen() && ! isChangePending())
    {
        const auto p = juce::jlimit (0.0, 1.0, (double) proportion);
        slider->setValue (slider->getMinimum() + p * (slider->getMaximum() - slider->getMinimum()),
                          juce::dontSendNotification);
        updateAccessibilityTitle();
    }
    setValueText (text);
}

void QVLSliderBar::setValueText (const juce::String& text)
{
    if (disableOnPrefix)
    {
        const bool wasEnabled = isEnabled();
        setEnabled (! text.startsWithChar (prefixCharacter));

        if (isEnabled() != wasEnabled)
        {
            // A disabled row shows no tooltip; the saved one returns with the
            // next value that enables it.
            if (! isEnabled())
                savedTooltip = getTooltip();
            const auto tooltip = isEnabled() ? savedTooltip : juce::String();
            setTooltip (tooltip);
            if (slider != nullptr)
                slider->setTooltip (tooltip);
        }
    }

    if (slider != nullptr)
    {
        slider->setDisplayText (text);
        slider->updateText();
    }
}

//==============================================================================
float QVLSliderBar::proportionOfSlider() const
{
    if (slider == nullptr)
        return 0.0f;
    const auto range = slider->getMaximum() - slider->getMinimum();
    return range > 0.0 ? (float) ((slider->getValue() - slider->getMinimum()) / range) : 0.0f;
}

uint16_t QVLSliderBar::getDeviceValue() const
{
    if (slider == nullptr)
        return 0;
    const auto p = juce::jlimit (0.0, 1.0, (double) proportionOfSlider());
    return static_cast<uint16_t> (juce::roundToInt (p * deviceValueTop));
}

int16_t QVLSliderBar::getControlValue() const
{
    return static_cast<int16_t> (getDeviceValue());
}

float QVLSliderBar::getNumericValue() const
{
    return slider != nullptr ? slider->getEnteredValue() : 0.0f;
}

void QVLSliderBar::unitTextChanged()
{
    lookAndFeel.setUnitText (getUnitText());
}

void QVLSliderBar::paramNameChanged()
{
    if (nameLabel != nullptr)
        nameLabel->setText (getParamName(), juce::dontSendNotification);
}

void QVLSliderBar::sliderValueChanged (juce::Slider*)
{
    normalisedValue = proportionOfSlider();
    notifyChange (4, false, 0);
}

void QVLSliderBar::sliderValueEntered (QVLSlider&)
{
    notifyChange (10, false, 0);
}

//==============================================================================
void QVLSliderBar::paint (juce::Graphics& g)
{
    if (isModifiable())
        paintControlField (g, properties.modifier, isModifierEnabled());
}

bool QVLSliderBar::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // The editor takes the focus; the key itself stays unused.
        if (slider != nullptr && slider->getTextBoxPosition() != juce::Slider::NoTextBox)
            slider->showTextBox();
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::rightKey))
    {
        notifyChange (getKnobDragStyle (true), false, 0);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::leftKey))
    {
        notifyChange (getKnobDragStyle (false), false, 0);
        return true;
    }

    if (isModifierCommandKey (key) && isModifiable())
    {
        notifyChange (3, false, 0);
        return true;
    }

    return false;
}

void QVLSliderBar::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the slider and its text box arrive here too: the row
    // listens to them.
    if (! isEnabled())
        return;

    if (e.mods.isRightButtonDown())
        notifyChange (hasRightClickModifier() && isModifiable() ? 3 : 13, false, 0);
    else if (e.getNumberOfClicks() >= 2)
        notifyChange (9, false, 0);
    else
        notifyChange (1, false, 0);
}

void QVLSliderBar::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyChange (1, false, 0);
}

std::unique_ptr<juce::AccessibilityHandler> QVLSliderBar::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::slider);
}

//==============================================================================
void readSliderBarProperties (const SkinManager* skin, const juce::XmlElement* element,
                              SliderCtrlProperties& record)
{
    record = SliderCtrlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "label")
            readLabelProperties (skin, child, record.label);
        else if (name == "modifier")
            readModifierGlyphProperties (child, record.modifier);
        else if (name == "slider")
            readBarProperties (*skin, *child, record.slider);
    }
}

std::unique_ptr<QVLSliderBar> createSliderBar (const SliderCtrlProperties& record)
{
    auto bar = std::make_unique<QVLSliderBar>();
    bar->applyProperties (record);
    return bar;
}
