#include "controls/K3ReadoutCtrl.h"

#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetInput.h"

namespace
{
template <typename Record>
void readReadoutChildren (const SkinManager* skin, const juce::XmlElement* element, Record& record)
{
    record = Record();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);
    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "readout")
            readTarqonReadoutProperties (skin, child, record.readout);
        else if (name == "label")
            readLabelProperties (skin, child, record.label);
    }
}

const juce::String digits ("0123456789");
}

void readReadoutCtrlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                ReadoutCtrlProperties& record)
{
    readReadoutChildren (skin, element, record);
}

void readCabNumReadoutProperties (const SkinManager* skin, const juce::XmlElement* element,
                                  CabNumReadoutProperties& record)
{
    readReadoutChildren (skin, element, record);
}

//==============================================================================
ReadoutControl::ReadoutControl()
{
    setWantsKeyboardFocus (true);
}

ReadoutControl::~ReadoutControl()
{
    if (readout != nullptr)
        readout->removeChangeListener (this);
    if (label != nullptr)
        label->removeMouseListener (this);
}

void ReadoutControl::makeReadout (const ReadoutProperties& record)
{
    readout = createTarqonReadout (record);
    if (readout == nullptr)
        return;
    readout->addChangeListener (this);
    addAndMakeVisible (*readout);
}

void ReadoutControl::makeLabel (const LabelProperties& record)
{
    label = std::make_unique<QVLLabelComponent>();
    label->applyProperties (record);
    label->addMouseListener (this, true);
    addAndMakeVisible (*label);
}

void ReadoutControl::notify (int code, int value)
{
    notifyChange (code, false, value);
}

bool ReadoutControl::isValueEditorOpen() const
{
    return readout != nullptr && readout->isEditorOpen();
}

bool ReadoutControl::acceptsSteps() const
{
    return true;
}

bool ReadoutControl::passReadoutEvent (int)
{
    return true;
}

void ReadoutControl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    for (auto* child : { static_cast<QVLResizableComponent*> (readout.get()),
                         static_cast<QVLResizableComponent*> (label.get()) })
    {
        if (child != nullptr)
        {
            child->scaleFactor = scaleFactor;
            child->applyScale (applyTransform);
        }
    }
}

void ReadoutControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isEnabled() && isWheelEnabled() && acceptsSteps())
        notify (getKnobDragStyle ((wheel.deltaY > 0.0f) != isWheelInverted()));

    juce::Component::mouseWheelMove (e, wheel);
}

bool ReadoutControl::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled() || ! acceptsSteps())
        return false;

    const bool ctrl = key.getModifiers().isCtrlDown();
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey)
    {
        if (readout != nullptr)
        {
            editorOpenedByKey();
            readout->showEditor();
        }
        return false;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
    {
        notify (ctrl ? 8 : 7);
        return true;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
    {
        notify (ctrl ? 6 : 5);
        return true;
    }
    return false;
}

void ReadoutControl::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notify (1);
}

void ReadoutControl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getValue();
    if ((code == 1 || code == 10) && passReadoutEvent (code))
        notify (code);
}

//==============================================================================
void K3ReadoutCtrl::closeValueEditor()
{
    if (readout == nullptr)
        return;
    // The readout hides itself when it is shown only while editing.
    readout->hideEditor();
}

void K3ReadoutCtrl::getEditorText (juce::String& out) const
{
    if (readout != nullptr)
        out = readout->getEnteredText();
}

float K3ReadoutCtrl::getNumericValue() const
{
    return readout != nullptr ? readout->getEnteredValue() : 0.0f;
}

void K3ReadoutCtrl::showDeviceValue (uint16_t, uint16_t, const juce::String& text)
{
    if (readout != nullptr)
        readout->setDisplayText (text);
}

void K3ReadoutCtrl::paramNameChanged()
{
    if (label != nullptr)
        label->setText (getParamName(), juce::dontSendNotification);
}

bool K3ReadoutCtrl::acceptsSteps() const
{
    return readout != nullptr && readout->isEditable();
}

void K3ReadoutCtrl::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || label == nullptr || e.eventComponent != label.get())
        return;
    notify (e.getNumberOfClicks() > 1 ? 9 : 1);
}

std::unique_ptr<K3ReadoutCtrl> createK3ReadoutCtrl (const ReadoutCtrlProperties& record)
{
    auto control = std::make_unique<K3ReadoutCtrl>();
    control->setBounds (record.bounds);
    control->makeReadout (record.readout);
    control->makeLabel (record.label);
    return control;
}

//==============================================================================
void CabNumReadout::setNumberText (const juce::String& text)
{
    currentText = text;
    if (readout != nullptr)
        readout->setDisplayText (text);
}

float CabNumReadout::getNumericValue() const
{
    if (readout == nullptr)
        return static_cast<float> (-numberBase);
    return static_cast<float> (parseSkinDouble (readout->getDisplayText().trim())) - static_cast<float> (numberBase);
}

uint16_t CabNumReadout::getEnteredInt() const
{
    const auto number = readout != nullptr ? parseSkinInt (readout->getDisplayText().trim()) : 0;
    return static_cast<uint16_t> (number - numberBase);
}

bool CabNumReadout::passReadoutEvent (int code)
{
    if (code == 1)
    {
        // A click opened the editor over the number shown until now.
        currentText = readout->getDisplayText();
        return true;
    }

    // 10: a committed number. Below 1 it names no cabinet (the parameter
    // would get -1, or 65535 as 16 bits): refused, the current number shows
    // again.
    if (parseSkinInt (readout->getDisplayText().trim()) < numberBase)
    {
        readout->setDisplayText (currentText);
        return false;
    }
    currentText = readout->getDisplayText();
    return true;
}

void CabNumReadout::editorOpenedByKey()
{
    currentText = readout->getDisplayText();
}

void CabNumReadout::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! e.mods.isRightButtonDown())
        return;
    notify (isModifiable() && hasRightClickModifier() ? 3 : 13);
}

std::unique_ptr<CabNumReadout> createCabNumReadout (const CabNumReadoutProperties& record)
{
    auto control = std::make_unique<CabNumReadout>();
    control->setBounds (record.bounds);
    control->makeReadout (record.readout);
    if (auto* readout = control->getReadout())
    {
        readout->setBufferedToImage (true);
        readout->setInputRestrictions (CabNumReadout::maximumDigits, digits);
    }
    control->makeLabel (record.label);
    return control;
}
