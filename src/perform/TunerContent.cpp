#include "perform/TunerContent.h"
#include "model/FirmwarePageLookup.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/ChoicePlaces.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/ObjectSetCnt.h"
#include "model/PageLayout.h"
#include "model/ParamUnits.h"
#include "platform/ProgramClock.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"

#include <cmath>
#include <limits>

namespace tunercontent
{
// The refresh record's interval of the settings values: r x 100 ms.
constexpr size_t valuesInterval = 2;
const juce::Rectangle<int> settingsFieldBounds (272, 266, 736, 446);
const juce::Colour settingsFieldColour (0xff2d2d2d);

// Note names by index from A, per display mode; the last table is for a
// unit that reports no display mode.
const char* const noteNames[4][12] = {
    { "A ", "Bb", "B ", "C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "Ab" },
    { "A ", "Bb", "B ", "C ", "Db", "D ", "Eb", "E ", "F ", "Gb", "G ", "Ab" },
    { "A ", "A#", "B ", "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#" },
    { "A", "Bb", "B", "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab" },
};

// A reading truncated to an int; false for values that are not finite or
// lie beyond the int range (the unit's float can carry any bits).
bool truncatedReading (float value, int& out) noexcept
{
    if (! std::isfinite (value))
        return false;
    const double truncated = std::trunc ((double) value);
    if (truncated < (double) std::numeric_limits<int>::min() || truncated > (double) std::numeric_limits<int>::max())
        return false;
    out = (int) truncated;
    return true;
}

juce::Component* componentOfBinding (QVLEffectParam* binding)
{
    return dynamic_cast<juce::Component*> (binding);
}
} // namespace tunercontent

TunerContent::TunerContent()
    : K3ComponentComm ("the tuner")
{
    setName ("TunerContent");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        controlManager = services->getControlManager();
        layoutManager = services->getLayoutManager();
    }
    for (auto& hold : holds)
        hold = HoldTimer (readingHoldMs);

    setBounds (0, 0, contentWidth, contentHeight);
    readSkin();

    settingsField = std::make_unique<QVLControlField>();
    ControlFieldProperties field;
    field.bounds = tunercontent::settingsFieldBounds;
    field.fieldControl.fillColor = tunercontent::settingsFieldColour;
    settingsField->applyProperties (field);
    settingsField->setName ("settingsField");
    addChildComponent (*settingsField);

    if (closeButton != nullptr)
        closeButton->toFront (false);
}

TunerContent::~TunerContent()
{
    clearSettingControls();
    settingsField.reset();
    if (closeButton != nullptr)
        closeButton->removeListener (this);
    if (settingsButton != nullptr)
        settingsButton->removeListener (this);
    noteLabel.reset();
    stringLabel.reset();
    frequencyLabel.reset();
    offsetsLabel.reset();
    centsLabel.reset();
    titleLabel.reset();
    settingsButton.reset();
    closeButton.reset();
}

//==============================================================================
void TunerContent::readSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("TunerDialog") : nullptr;
    if (section == nullptr)
        return;

    const auto origin = getDialogBounds().getPosition();
    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose" && closeButton == nullptr)
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            record.bounds.translate (origin.x, origin.y);
            closeButton = createQVLDrawableButton (record);
            if (closeButton != nullptr)
            {
                closeButton->setName (name);
                closeButton->setWantsKeyboardFocus (false);
                closeButton->addListener (this);
                addAndMakeVisible (*closeButton);
            }
        }
        else if (name == "labelTitle" && titleLabel == nullptr)
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds = { 268, 216, 744, 46 };
            titleLabel = createQVLLabel (record);
            if (titleLabel != nullptr)
            {
                titleLabel->setName (name);
                titleLabel->setWantsKeyboardFocus (false);
                titleLabel->setInterceptsMouseClicks (false, false);
                addAndMakeVisible (*titleLabel);
            }
        }
        else if (name == "btnSettings" && settingsButton == nullptr)
        {
            PaintedButtonProperties record;
            readPaintedButtonProperties (skin, widget, record);
            record.bounds.translate (origin.x, origin.y);
            settingsButton = createQVLPaintedButton (record);
            if (settingsButton != nullptr)
            {
                settingsButton->setName (name);
                settingsButton->setWantsKeyboardFocus (false);
                settingsButton->addListener (this);
                addAndMakeVisible (*settingsButton);
            }
        }
        else if (name == "fieldTuner")
        {
            readBoxProperties (widget, tunerField);
            tunerField.bounds.translate ((float) origin.x, (float) origin.y);
        }
        else if (name == "tunerMarkers")
        {
            readMarkers (*widget);
        }
        else if (name == "arrowFlat")
        {
            readArrow (*widget, flatArrow);
        }
        else if (name == "arrowSharp")
        {
            readArrow (*widget, sharpArrow);
        }
        else if (name == "labelNote" && noteLabel == nullptr)
        {
            noteLabel = makeLabel (*widget, true);
        }
        else if (name == "labelString" && stringLabel == nullptr)
        {
            stringLabel = makeLabel (*widget, true);
        }
        else if (name == "labelFNot" && frequencyLabel == nullptr)
        {
            frequencyLabel = makeLabel (*widget, true);
        }
        else if (name == "labelCentValue" && centsLabel == nullptr)
        {
            centsLabel = makeLabel (*widget, true);
        }
        else if (name == "labelUseOffsets" && offsetsLabel == nullptr)
        {
            offsetsLabel = makeLabel (*widget, false);
        }
    }
}

std::unique_ptr<QVLLabelComponent> TunerContent::makeLabel (const juce::XmlElement& widget, bool visible)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    record.bounds.translate (getDialogBounds().getX(), getDialogBounds().getY());
    auto label = createQVLLabel (record);
    if (label == nullptr)
        return label;
    label->setName (widget.getStringAttribute ("name"));
    label->setWantsKeyboardFocus (false);
    label->setInterceptsMouseClicks (false, false);
    if (visible)
        addAndMakeVisible (*label);
    else
        addChildComponent (*label);
    return label;
}

void TunerContent::readMarkers (const juce::XmlElement& widget)
{
    centColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("centColor")));
    centWidth = getSkinFloat (widget, "centWidth", 0.0f);
    indicatorColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("indicatorColor")));
    // The attribute's name is spelt so in every skin.
    indicatorWidth = getSkinFloat (widget, "idicatorWidth", 0.0f);
}

void TunerContent::readArrow (const juce::XmlElement& widget, Arrow& arrow)
{
    const auto origin = getDialogBounds().getPosition().toFloat();
    const char* const attributes[3] = { "pt1", "pt2", "pt3" };
    for (size_t i = 0; i < 3; ++i)
    {
        // An empty attribute keeps the point.
        const auto text = widget.getStringAttribute (attributes[i]);
        if (text.isEmpty())
            continue;
        const auto numbers = juce::StringArray::fromTokens (text, ",", "");
        arrow.points[i] = { parseSkinFloat (numbers[0]) + origin.x, parseSkinFloat (numbers[1]) + origin.y };
    }
    arrow.on = juce::Colour (parseSkinColour (widget.getStringAttribute ("colorOn")));
    arrow.off = juce::Colour (parseSkinColour (widget.getStringAttribute ("colorOff")));
}

//==============================================================================
void TunerContent::showTuner (uint8_t model)
{
    modeOn = 30;
    modeOff = 8;
    codec.setModel (model);
    noteIndex = 0;
    frequency = 0.0f;
    stringNumber = 0;
    cents = 0.0f;
    displayModeKnown = false;
    displayModeEffect = displayModeParam = 0;
    displayMode = 0;
    useOffsets = 0;
    lastValuesTime = 0;
    for (auto& hold : holds)
        hold.end();

    if (deviceManager != nullptr)
    {
        uint16_t effectId = 0, paramId = 0;
        displayModeKnown = deviceManager->getParamAddressSince1000 (effectId, paramId);
        displayModeEffect = effectId;
        displayModeParam = paramId;
        deviceManager->setPollingEnabled (false);
        deviceManager->setSecondaryPollingEnabled (false);
    }

    sendModeSelect (modeOn);

    toFront (false);
    setVisible (true);
    if (offsetsLabel != nullptr)
        offsetsLabel->setVisible (useOffsets != 0);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
}

void TunerContent::closeTuner()
{
    if (! isVisible())
        return;
    clearSettingControls();
    if (settingsField != nullptr)
        settingsField->setVisible (false);
    if (settingsButton != nullptr)
        settingsButton->setToggleState (false, juce::dontSendNotification);
    setVisible (false);
    setWantsKeyboardFocus (false);

    sendModeSelect (modeOff);
    if (deviceManager != nullptr)
    {
        deviceManager->setPollingEnabled (true);
        deviceManager->setSecondaryPollingEnabled (true);
    }
}

bool TunerContent::isAnySettingBusy() const
{
    for (auto* control : settingControls)
    {
        if (control->isValueEditorOpen())
            return true;
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control); dropDown != nullptr && dropDown->isPickerOpen())
            return true;
    }
    return false;
}

void TunerContent::closeUnlessBusy()
{
    if (! isAnySettingBusy())
        closeTuner();
}

bool TunerContent::isSettingsShown() const
{
    return settingsField != nullptr && settingsField->isVisible();
}

//==============================================================================
void TunerContent::setSettingsShown (bool shown)
{
    if (shown)
        buildSettingControls();
    else
        clearSettingControls();
    if (settingsField != nullptr)
        settingsField->setVisible (shown);
    if (settingsButton != nullptr)
        settingsButton->setToggleState (shown, juce::dontSendNotification);
}

PickerWindow* TunerContent::findSharedPicker() const
{
    if (auto* host = findParentComponentOfClass<PanelHost>())
        return host->getPicker();
    return nullptr;
}

void TunerContent::buildSettingControls()
{
    clearSettingControls();
    auto* picker = findSharedPicker();
    uint32_t major = 0, minor = 0;
    if (deviceManager != nullptr)
    {
        FirmwareVersion version;
        if (deviceManager->getFirmwareInfo (version, false))
        {
            major = version.major & ~0x40u;
            minor = version.minor;
        }
    }
    watchedBlocks.clear();

    const auto found = findFirmwarePage (layoutManager, tunerBlockType, {}, 0, major, minor);
    if (! found.isValid() || controlManager == nullptr || settingsField == nullptr)
        return;
    const auto* page = found.page;
    const auto* pageLayout = found.layout;

    for (const auto* list : { &page->parameterControls, &page->mixerControls })
    {
        for (const auto* entry : *list)
        {
            if (entry == nullptr || ! entry->appliesTo (major, minor))
                continue;
            auto* binding = controlManager->createControl (defaultEffectId, entry, pageLayout, false, picker);
            if (binding == nullptr)
                continue;
            auto* component = tunercontent::componentOfBinding (binding);
            if (component == nullptr)
                continue;

            watchedBlocks.addObject ((int16_t) binding->getEffectId());
            binding->addChangeListener (this);
            settingControls.add (binding);
            ownedSettingComponents.add (component);
            if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
                resizable->setScaleFactor (scaleFactor, true);
            component->setHasFocusOutline (true);
            component->setExplicitFocusOrder (settingControls.size());
            settingsField->addAndMakeVisible (component);
        }
    }
}

void TunerContent::clearSettingControls()
{
    for (auto* control : settingControls)
    {
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
        control->removeChangeListener (this);
    }
    if (settingsField != nullptr)
        for (auto* component : ownedSettingComponents)
            settingsField->removeChildComponent (component);
    settingControls.clear();
    ownedSettingComponents.clear();
}

QVLEffectParam* TunerContent::findSettingControl (uint16_t paramId) const
{
    for (auto* control : settingControls)
        if (control->getParamId() == paramId)
            return control;
    return nullptr;
}

//==============================================================================
void TunerContent::refresh()
{
    if (isVisible())
    {
        const auto now = ProgramClock::reading();
        if (isSettingsShown() || settingsField == nullptr)
            refreshSettings (now);
        else
            requestReadings();
    }
    processReplies();
}

void TunerContent::refreshSettings (uint32_t now)
{
    const int interval = settings != nullptr ? (int) settings->refreshIntervals[tunercontent::valuesInterval] : 0;
    if (interval == 0 || (uint32_t) (now - lastValuesTime) <= (uint32_t) interval)
        return;

    for (auto* control : settingControls)
    {
        if (control->getParamId() == noParam || ! needsParamRefresh (&watchedBlocks, control))
            continue;
        auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (control);
        if (dropDown != nullptr && dropDown->isNumericMode())
            requestParameter (control->getEffectId(), control->getParamId());
        else
            requestParameterValue (control->getEffectId(), control->getParamId());
        control->requestHold.begin();
    }
    watchedBlocks.markAllSeen();
    pollWatchedItems();
    lastValuesTime = now;
}

void TunerContent::requestReadings()
{
    struct Request
    {
        Reading reading;
        uint16_t effectId;
        uint16_t paramId;
    };
    const Request requests[] = { { note, tunerBlock, noteParam },
                                 { frequencyReading, tunerBlock, frequencyParam },
                                 { centsReading, tunerBlock, centsParam },
                                 { stringReading, tunerBlock, stringParam },
                                 { useOffsetsReading, globalBlock, useOffsetsParam },
                                 { displayModeReading, displayModeEffect, displayModeParam } };
    for (const auto& request : requests)
    {
        if (request.reading == displayModeReading && ! displayModeKnown)
            continue;
        auto& hold = holds[(size_t) request.reading];
        if (hold.isActive())
            continue;
        hold.begin();
        ++readingRequests[(size_t) request.reading];
        sendCommand25 (request.effectId, request.paramId);
    }
}

//==============================================================================
int TunerContent::wholeCents (float value) noexcept
{
    int whole = 0;
    return tunercontent::truncatedReading (value, whole) ? whole : -50;
}

int TunerContent::indicatorCents (float value) noexcept
{
    return juce::jlimit (-50, 50, wholeCents (value));
}

juce::String TunerContent::noteName (float value, int mode)
{
    int whole = 0;
    if (! tunercontent::truncatedReading (value, whole))
        return {};
    const int index = whole % 12;
    if (index < 0)
        return {};
    if (mode < 0)
        return tunercontent::noteNames[3][index];
    if (mode > 2)
        return {};
    return tunercontent::noteNames[mode][index];
}

void TunerContent::setLabelText (QVLLabelComponent* label, const juce::String& text)
{
    if (label != nullptr)
        label->setText (text, juce::dontSendNotification);
}

void TunerContent::command25Received (ParamValue& value)
{
    if (value.effectId == tunerBlock)
    {
        switch (value.paramId)
        {
            case noteParam:
            {
                holds[note].end();
                int whole = 0;
                noteIndex = tunercontent::truncatedReading (value.value, whole) ? whole % 12 : 0;
                setLabelText (noteLabel.get(), noteName (value.value, displayModeKnown ? displayMode : -1));
                break;
            }
            case frequencyParam:
                holds[frequencyReading].end();
                frequency = value.value;
                setLabelText (frequencyLabel.get(), juce::String::formatted ("%0.1f Hz", (double) frequency));
                break;
            case centsParam:
            {
                holds[centsReading].end();
                const auto old = cents;
                cents = value.value;
                updateCentsDisplay (wholeCents (old) != wholeCents (cents));
                break;
            }
            case stringParam:
            {
                holds[stringReading].end();
                int whole = 0;
                // The string's number is shown from 1; a value without one
                // leaves the label empty.
                if (tunercontent::truncatedReading (value.value, whole) && whole < std::numeric_limits<int>::max())
                {
                    stringNumber = whole;
                    setLabelText (stringLabel.get(), juce::String::formatted ("%d String", stringNumber + 1));
                }
                else
                {
                    stringNumber = 0;
                    setLabelText (stringLabel.get(), {});
                }
                break;
            }
            default:
                break;
        }
    }
    else if (value.effectId == globalBlock && value.paramId == useOffsetsParam)
    {
        holds[useOffsetsReading].end();
        // The reply carries the switch as the unit's float reading.
        int whole = 0;
        useOffsets = tunercontent::truncatedReading (value.value, whole) ? whole : 0;
        if (offsetsLabel != nullptr)
            offsetsLabel->setVisible (useOffsets != 0);
    }

    if (displayModeKnown && value.effectId == displayModeEffect && value.paramId == displayModeParam)
    {
        holds[displayModeReading].end();
        int whole = 0;
        displayMode = tunercontent::truncatedReading (value.value, whole) ? whole : 0;
    }
}

void TunerContent::updateCentsDisplay (bool repaintArea)
{
    setLabelText (centsLabel.get(), juce::String::formatted ("%0.1f C", (double) cents));
    if (! repaintArea)
        return;
    lastCentsRepaintArea = getCentsRepaintArea();
    ++centsRepaints;
    repaint (lastCentsRepaintArea);
}

juce::Rectangle<int> TunerContent::getCentsRepaintArea() const
{
    auto arrows = juce::Rectangle<float>::findAreaContainingPoints (flatArrow.points.data(), 3)
                      .getUnion (juce::Rectangle<float>::findAreaContainingPoints (sharpArrow.points.data(), 3))
                      .expanded (2.0f);
    const float margin = juce::jmax (centWidth, indicatorWidth) + 2.0f;
    const auto field = tunerField.bounds.expanded (margin, 6.0f);
    return arrows.getUnion (field).getSmallestIntegerContainer();
}

juce::Rectangle<float> TunerContent::getIndicatorRect() const
{
    const auto& field = tunerField.bounds;
    const float half = field.getWidth() / 2.0f;
    const float centre = field.getX() + half;
    const auto c = (float) indicatorCents (cents);
    return { centre + half / 50.0f * c - indicatorWidth / 2.0f, field.getY(), indicatorWidth, field.getHeight() };
}

//==============================================================================
void TunerContent::parameterValueReceived (ParamValue& value)
{
    updateControlFromReply (value);
}

void TunerContent::parameterReceived (ParamValue& value)
{
    updateControlFromReply (value);
}

void TunerContent::updateControlFromReply (const ParamValue& value)
{
    auto* control = findSettingControl (value.paramId);
    if (control == nullptr)
        return;
    control->requestHold.end();
    control->setUnit (findUnitInText (value.displayText));
    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
        knob->setValueAndText (value.value, value.displayText);
    else if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (control))
        dropDown->setSelectedId (value.valueIndex, false);
    else if (dynamic_cast<K3ToggleCtrl*> (control) != nullptr)
        control->setControlValue ((int16_t) juce::jlimit (-32768, 32767, value.valueIndex));
}

void TunerContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    QVLEffectParam* control = nullptr;
    for (auto* candidate : settingControls)
        if (static_cast<juce::ChangeBroadcaster*> (candidate) == source)
            control = candidate;
    if (control == nullptr || control->getParamId() == noParam)
        return;

    const int code = control->getValue(); // the change kind, read under the binding's lock
    if (control->getParamId() == 0)
        watchedBlocks.resetAll();

    ParamAddress address;
    address.effectId = control->getEffectId();
    address.paramId = control->getParamId();
    if (const auto set = controlEventSet (*control, code, address, effectManager))
        setParameter (set->address, set->coalesce, nullptr);
}

//==============================================================================
void TunerContent::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        closeUnlessBusy();
    else if (button == settingsButton.get())
        // The button does not flip its own state: it asks for the other one.
        setSettingsShown (settingsButton->isToggleable() ? settingsButton->getRequestedValue()
                                                         : ! settingsButton->getToggleState());
}

bool TunerContent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    closeUnlessBusy();
    return true;
}

void TunerContent::mouseDown (const juce::MouseEvent& event)
{
    if (! getDialogBounds().contains (event.getEventRelativeTo (this).getPosition()))
        closeUnlessBusy();
}

void TunerContent::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.fillAll (juce::Colour (0x7f000000));
    g.setColour (juce::Colour (0xff444444));
    g.fillRoundedRectangle (getDialogBounds().toFloat(), 6.0f);
    const auto inner = getInnerBounds();
    g.setColour (juce::Colour (0xff2d2d2d));
    g.fillRoundedRectangle (inner.toFloat(), 6.0f);
    g.fillRect (inner.withHeight (100));

    paintBox (g, tunerField);

    const auto& field = tunerField.bounds;
    const float half = field.getWidth() / 2.0f;
    const float centre = field.getX() + half;
    g.setColour (centColour);
    for (int i = 1; i <= 5; ++i)
    {
        const float offset = half / 5.0f * (float) i;
        g.fillRect (juce::Rectangle<float> (centre + offset - centWidth / 2.0f, field.getY(), centWidth, field.getHeight()));
        g.fillRect (juce::Rectangle<float> (centre - offset - centWidth / 2.0f, field.getY(), centWidth, field.getHeight()));
    }
    g.fillRect (juce::Rectangle<float> (centre - centWidth / 2.0f, field.getY() - 4.0f, centWidth, field.getHeight() + 8.0f));
    g.setColour (indicatorColour);
    g.fillRect (getIndicatorRect());

    const auto fillArrow = [&g] (const Arrow& arrow, bool lit) {
        juce::Path path;
        path.addTriangle (arrow.points[0], arrow.points[1], arrow.points[2]);
        g.setColour (lit ? arrow.on : arrow.off);
        g.fillPath (path);
    };
    fillArrow (flatArrow, isFlatLit (cents));
    fillArrow (sharpArrow, isSharpLit (cents));
}

void TunerContent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

ChoicePlace TunerContent::takeChoicePlace (const juce::Component&)
{
    return connectionChoicePlace (juce::String ("the tuner's setting"));
}
