#include "editor/DebugSetParamDlg.h"

#include "base/GlobalConfiguration.h"
#include "editor/GlobalScaleFiles.h"
#include "base/SkinValueParsers.h"
#include "platform/TickMark.h"

namespace
{
// The dark theme's colours.
const juce::Colour panelColour { 0xFF2A2B30 };
const juce::Colour fieldColour { 0xFF34363C };
const juce::Colour lineColour { 0xFF4A4D55 };
const juce::Colour textColour { 0xFFE4E4E4 };
const juce::Colour secondaryColour { 0xFF8C8C8C };
const juce::Colour accentColour { 0xFF4FA3FF };

constexpr int margin = 12;
constexpr int rowHeight = 26;
constexpr int captionWidth = 90;
constexpr int fieldWidth = 140;
constexpr int gap = 8;
}

DebugSetParamDlg::DebugSetParamDlg()
    : K3ComponentComm ("the parameter debug dialog")
{
    setName ("DebugSetParamDlg");

    effectCaption = makeCaption ("Effect id");
    paramCaption = makeCaption ("Parameter id");
    kindCaption = makeCaption ("Kind");
    valueCaption = makeCaption ("Value");
    resultCaption = makeCaption ("Reply");

    effectField = makeField ("effect");
    paramField = makeField ("parameter");
    kindField = makeField ("kind");
    valueField = makeField ("value");

    resultField = makeField ("result");
    resultField->setMultiLine (true, false);
    resultField->setReadOnly (true);
    resultField->setCaretVisible (false);
    resultField->setColour (juce::TextEditor::textColourId, secondaryColour);

    setButton = std::make_unique<juce::TextButton> ("set");
    setButton->setColour (juce::TextButton::buttonColourId, fieldColour);
    setButton->setColour (juce::TextButton::textColourOffId, textColour);
    setButton->addListener (this);
    addAndMakeVisible (*setButton);

    refreshToggle = std::make_unique<juce::ToggleButton> ("Page refresh");
    refreshToggle->setToggleState (true, juce::dontSendNotification);
    refreshToggle->setColour (juce::ToggleButton::textColourId, textColour);
    refreshToggle->setColour (juce::ToggleButton::tickColourId, accentColour);
    refreshToggle->setColour (juce::ToggleButton::tickDisabledColourId, secondaryColour);
    refreshToggle->addListener (this);
    addAndMakeVisible (*refreshToggle);

    setSize (margin * 2 + captionWidth + gap + fieldWidth, margin * 2 + 8 * (rowHeight + gap) + 2 * rowHeight);
    startTimer (replyPollMs);
}

DebugSetParamDlg::~DebugSetParamDlg()
{
    stopTimer();
    setButton->removeListener (this);
    refreshToggle->removeListener (this);
    if (holdingBusy && settings != nullptr)
        settings->changeBusyCount (true);
    holdingBusy = false;
    cancelPendingRequests();
}

std::unique_ptr<juce::Label> DebugSetParamDlg::makeCaption (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (text, text);
    label->setColour (juce::Label::textColourId, secondaryColour);
    label->setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<juce::TextEditor> DebugSetParamDlg::makeField (const juce::String& name)
{
    auto field = std::make_unique<juce::TextEditor> (name);
    field->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    field->setColour (juce::TextEditor::outlineColourId, lineColour);
    field->setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    field->setColour (juce::TextEditor::textColourId, textColour);
    field->setTitle (name);
    addAndMakeVisible (*field);
    return field;
}

void DebugSetParamDlg::resized()
{
    auto area = getLocalBounds().reduced (margin);
    auto row = [&] (juce::Label* caption, juce::Component& field, int height)
    {
        auto line = area.removeFromTop (height);
        area.removeFromTop (gap);
        if (caption != nullptr)
            caption->setBounds (line.removeFromLeft (captionWidth));
        line.removeFromLeft (gap);
        field.setBounds (line);
    };
    row (effectCaption.get(), *effectField, rowHeight);
    row (paramCaption.get(), *paramField, rowHeight);
    row (kindCaption.get(), *kindField, rowHeight);
    row (valueCaption.get(), *valueField, rowHeight);
    row (nullptr, *setButton, rowHeight);
    row (resultCaption.get(), *resultField, rowHeight * 3);
    row (nullptr, *refreshToggle, rowHeight);
}

void DebugSetParamDlg::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setColour (lineColour);
    g.drawRect (getLocalBounds(), 1);
}

void DebugSetParamDlg::buttonClicked (juce::Button* button)
{
    if (button == setButton.get())
        sendTypedAddress();
    else if (button == refreshToggle.get())
        updateBusyHold();
}

void DebugSetParamDlg::sendTypedAddress()
{
    // Ids and kind: the integer at the start of the field, 0 without one.
    ParamAddress address;
    address.effectId = (uint16_t) juce::jlimit (0, 0xFFFF, parseSkinInt (effectField->getText()));
    address.paramId = (uint16_t) juce::jlimit (0, 0xFFFF, parseSkinInt (paramField->getText()));
    address.command = parseSkinInt (kindField->getText());

    float value = 0.0f;
    if (! GlobalScaleFiles::readScriptValue (valueField->getText(), value))
    {
        resultField->setText ("The value is no finite number.", juce::dontSendNotification);
        return;
    }
    address.value = value;

    setParameter (address, false, nullptr);
    resultField->setText ({}, juce::dontSendNotification);
}

void DebugSetParamDlg::updateBusyHold()
{
    // Off holds the application busy; on gives back only what this dialog
    // raised.
    const bool refreshOn = refreshToggle->getToggleState();
    if (settings == nullptr)
        return;
    if (! refreshOn && ! holdingBusy)
    {
        settings->changeBusyCount (false);
        holdingBusy = true;
    }
    else if (refreshOn && holdingBusy)
    {
        settings->changeBusyCount (true);
        holdingBusy = false;
    }
}

void DebugSetParamDlg::timerCallback()
{
    const tickmark::Scope marked ("parameter debug dialog");
    processReplies();
}

void DebugSetParamDlg::parameterValueReceived (ParamValue& value)
{
    resultField->setText (juce::String::formatted ("f: %0.4f", (double) value.value) + "\n"
                              + juce::String::formatted ("n: %d", (int) value.valueIndex) + "\n" + value.displayText,
                          juce::dontSendNotification);
}

void DebugSetParamDlg::command25Received (ParamValue& value)
{
    parameterValueReceived (value);
}

void DebugSetParamDlg::parameterReceived (ParamValue& value)
{
    parameterValueReceived (value);
}
