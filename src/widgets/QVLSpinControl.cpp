#include "widgets/QVLSpinControl.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"

namespace
{
constexpr float editorFontHeight = 15.2f;
constexpr float buttonFontHeight = 17.6f;
constexpr float disabledAlpha = 0.35f;

const juce::Rectangle<int> decrementArea { 0, 0, 24, 26 };
const juce::Rectangle<int> editorArea { 24, 0, 44, 26 };
const juce::Rectangle<int> incrementArea { 68, 0, 24, 26 };

// Auto-repeat while a step button is held: first repeat after 300 ms, then
// every 100 ms, sped up toward 0 ms the longer it is held.
constexpr int repeatInitialDelay = 300;
constexpr int repeatDelay = 100;
constexpr int repeatMinimumDelay = 0;

const juce::Colour downFill { 0xff191919 };
const juce::Colour overFill { 0xff555555 };
const juce::Colour normalFill { 0xff444444 };
const juce::Colour downSign { 0xff09ad71 };
const juce::Colour normalSign { 0xffe6e6e6 };

// The typeface the "FontsSkin" section names under the attribute, when the
// skin has it; the default font otherwise.
juce::Font skinFont (const SkinManager* skin, const char* attribute)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    if (root == nullptr)
        return {};

    for (auto* section : root->getChildIterator())
    {
        if (! section->getTagName().equalsIgnoreCase ("FontsSkin"))
            continue;
        if (auto typeface = skin->findTypeface (section->getStringAttribute (attribute)))
            return juce::Font (typeface);
        return {};
    }
    return {};
}
}

//==============================================================================
QVLSpinButton::QVLSpinButton (const juce::String& name, const juce::String& labelText, bool isLeft,
                              const juce::Font& labelFont)
    : juce::Button (name),
      label (labelText),
      leftSide (isLeft),
      font (labelFont)
{
}

void QVLSpinButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    constexpr float radius = 3.0f;

    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, w, h, radius, radius, leftSide, ! leftSide, leftSide, ! leftSide);
    g.setColour (down ? downFill : highlighted ? overFill : normalFill);
    g.fillPath (shape);

    g.setFont (font);
    g.setColour (down ? downSign : normalSign);
    g.drawText (label, getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
QVLSpinControl::QVLSpinControl (const SkinManager* skin, int, int minimumValue, int maximumValue, int,
                                int initialValue, const juce::String& characters, int)
    : minimum (minimumValue),
      maximum (maximumValue),
      storedValue (initialValue),
      allowedCharacters (characters)
{
    // 1. Fonts.
    auto editorFont = skinFont (skin, "regular");
    auto buttonFont = skinFont (skin, "medium");
    editorFont.setHeight (editorFontHeight);
    buttonFont.setHeight (buttonFontHeight);

    // 2. Editor.
    editor = std::make_unique<juce::TextEditor> ("Spin Control Text Editor");
    addAndMakeVisible (*editor);
    editor->setBounds (editorArea);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0c0c0c));
    editor->setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    editor->setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff444444));
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffffffff));
    editor->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffffffff));
    editor->setFont (editorFont);
    editor->applyFontToAllText (editorFont);
    editor->setBorder (juce::BorderSize<int> (0));
    editor->setIndents (0, 0);
    editor->setJustification (juce::Justification::centred);
    editor->setSelectAllWhenFocused (true);
    editor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (0, allowedCharacters), true);
    editor->addListener (this);
    editor->addKeyListener (this);
    showValue (initialValue);

    // 3., 4. Step buttons.
    const auto makeButton = [this, &buttonFont] (std::unique_ptr<QVLSpinButton>& button, const char* name,
                                                 const juce::String& sign, bool left, juce::Rectangle<int> area) {
        button = std::make_unique<QVLSpinButton> (name, sign, left, buttonFont);
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*button);
        button->addListener (this);
        button->addKeyListener (this);
        button->setBounds (area);
        button->setRepeatSpeed (repeatInitialDelay, repeatDelay, repeatMinimumDelay);
    };
    makeButton (decrementButton, "Decrement Button", juce::String::charToString (0x2212), true, decrementArea);
    makeButton (incrementButton, "Increment Button", "+", false, incrementArea);

    // 5. Click catchers over the parts, shown while the control is disabled.
    const auto makeOverlay = [this] (std::unique_ptr<juce::Label>& overlay, const char* name,
                                     juce::Rectangle<int> area) {
        overlay = std::make_unique<juce::Label> (name, juce::String());
        overlay->setBounds (area);
        overlay->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
        overlay->addMouseListener (this, false);
        addAndMakeVisible (*overlay);
    };
    makeOverlay (editorOverlay, "Spin Control Text Editor Overlay", editorArea);
    makeOverlay (incrementOverlay, "Spin Control Increment Button Overlay", incrementArea);
    makeOverlay (decrementOverlay, "Spin Control Decrement Button Overlay", decrementArea);

    // 6., 7.
    setSize (controlWidth, controlHeight);
    setControlEnabled (false);
}

QVLSpinControl::~QVLSpinControl()
{
    for (auto* overlay : { editorOverlay.get(), incrementOverlay.get(), decrementOverlay.get() })
        overlay->removeMouseListener (this);
    editor->removeListener (this);
    editor->removeKeyListener (this);
    for (auto* button : { incrementButton.get(), decrementButton.get() })
    {
        button->removeListener (this);
        button->removeKeyListener (this);
    }
}

//==============================================================================
void QVLSpinControl::setNumDigits (int digits)
{
    digitCount = digits;
    if (! editor->isEmpty())
        showValue (getValue());
}

void QVLSpinControl::showValue (int value)
{
    auto text = juce::String (value);
    const auto width = digitCount == -1 ? juce::String (maximum).length() : digitCount;
    if (width > 0 && value >= 0)
        text = text.paddedLeft ('0', width);
    editor->setText (text, false);
}

int QVLSpinControl::getValue() const
{
    if (editor->isEmpty())
        return -1;
    return parseSkinInt (editor->getText());
}

void QVLSpinControl::setControlEnabled (bool enabled)
{
    const auto text = editor->getText();

    editor->setEnabled (enabled);
    incrementButton->setEnabled (enabled);
    decrementButton->setEnabled (enabled);
    for (auto* overlay : { editorOverlay.get(), incrementOverlay.get(), decrementOverlay.get() })
        overlay->setVisible (! enabled);
    setAlpha (enabled ? 1.0f : disabledAlpha);

    if (enabled)
        return;

    if (text.isEmpty())
    {
        if (storedValue > maximum)
            storedValue = maximum;
        else if (storedValue < minimum)
            storedValue = minimum;
        showValue (storedValue);
    }
    else
    {
        storedValue = parseSkinInt (text);
    }
}

bool QVLSpinControl::isControlEnabled() const
{
    return editor->isEnabled();
}

void QVLSpinControl::increment()
{
    const auto number = editor->isEmpty() ? minimum - 1 : parseSkinInt (editor->getText());
    if (number < maximum)
        showValue (number + 1);
}

void QVLSpinControl::decrement()
{
    const auto number = editor->isEmpty() ? minimum + 1 : parseSkinInt (editor->getText());
    if (number > minimum)
        showValue (number - 1);
}

void QVLSpinControl::reportChange (int reason)
{
    changeReason = reason;
    sendChangeMessage();
}

//==============================================================================
void QVLSpinControl::mouseDown (const juce::MouseEvent& e)
{
    auto* source = e.eventComponent;
    if (source != editorOverlay.get() && source != incrementOverlay.get() && source != decrementOverlay.get())
        return;

    setControlEnabled (true);
    if (source == editorOverlay.get())
    {
        editor->setWantsKeyboardFocus (true);
        editor->grabKeyboardFocus();
    }
    else if (source == incrementOverlay.get())
    {
        increment();
    }
    else
    {
        decrement();
    }
    reportChange (0);
}

bool QVLSpinControl::keyPressed (const juce::KeyPress& key)
{
    const auto character = key.getTextCharacter();
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::numberPadAdd) || character == '+')
    {
        increment();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::numberPadSubtract)
        || character == '-')
    {
        decrement();
        return true;
    }
    return false;
}

bool QVLSpinControl::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return keyPressed (key);
}

void QVLSpinControl::textEditorReturnKeyPressed (juce::TextEditor&)
{
    reportChange (1);
}

void QVLSpinControl::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    reportChange (1);
}

void QVLSpinControl::buttonClicked (juce::Button* button)
{
    if (button == incrementButton.get())
        increment();
    else if (button == decrementButton.get())
        decrement();
}
