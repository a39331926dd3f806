#include "footctl/PkDialogFrame.h"
#include "model/FirmwarePageLookup.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/ChoicePlaces.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/ObjectSetCnt.h"
#include "model/PageLayout.h"
#include "model/ParamUnits.h"
#include "platform/ProgramClock.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/QVLSliderComponent.h"

#include <cmath>

namespace pkdialogframe
{
// The Foot Controller block's layout in the layout documents.
constexpr int footControllerBlockType = 56;

const juce::Colour overlayColour { 0x7f000000 };
const juce::Colour panelColour { 0xff444444 };
const juce::Colour innerColour { 0xff191919 };
constexpr float cornerSize = 6.0f;

juce::Component* componentOf (QVLEffectParam* binding)
{
    return dynamic_cast<juce::Component*> (binding);
}
} // namespace pkdialogframe

using namespace pkdialogframe;

PkDialogFrame::PkDialogFrame (const juce::String& section, const juce::String& ownerWords, int defaultW, int defaultH)
    : K3ComponentComm (ownerWords), sectionName (section), defaultWidth (defaultW), defaultHeight (defaultH)
{
    setName (section);
    // A press on the dimmed content or the panel leaves the focus with the
    // control that has it: a value editor that is open stays open, and the
    // dialog with it.
    setMouseClickGrabsKeyboardFocus (false);
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        layoutManager = services->getLayoutManager();
        controlManager = services->getControlManager();
    }
    setBounds (0, 0, contentWidth, contentHeight);
}

PkDialogFrame::~PkDialogFrame()
{
    clearControls();
    if (closeButton != nullptr)
        closeButton->removeListener (this);
    closeButton.reset();
    titleLabel.reset();
}

//==============================================================================
const juce::XmlElement* PkDialogFrame::findSkinSection() const
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    return root != nullptr ? root->getChildByName (sectionName) : nullptr;
}

K3DropDownCtrl* PkDialogFrame::addSkinDropDown (const ParamControlProperties& properties, const juce::XmlElement& element)
{
    auto record = properties;
    const auto at = parseSkinRectangleInt (element.getStringAttribute ("bounds")).getPosition();
    record.bounds = { inner.getX() + at.x, inner.getY() + at.y, properties.bounds.getWidth(), properties.bounds.getHeight() };
    auto made = createK3DropDownCtrl (record);
    if (made == nullptr)
        return nullptr;
    auto* dropDown = made.release();
    dropDown->setParamName (element.getStringAttribute ("label"));
    dropDown->setScaleFactor (scaleFactor, false);
    dropDown->setHasFocusOutline (true);
    dropDown->addChangeListener (this);
    controls.add (dropDown);
    ownedControls.add (dropDown);
    addAndMakeVisible (dropDown);
    return dropDown;
}

void PkDialogFrame::removeSkinDropDown (K3DropDownCtrl* dropDown)
{
    if (dropDown == nullptr)
        return;
    removeChildComponent (dropDown);
    controls.removeFirstMatchingValue (static_cast<QVLEffectParam*> (dropDown));
    dropDown->removeChangeListener (this);
    ownedControls.removeObject (dropDown, true);
}

void PkDialogFrame::buildFromSkin()
{
    const auto* section = findSkinSection();

    int w = section != nullptr ? getSkinInt (*section, "width") : 0;
    int h = section != nullptr ? getSkinInt (*section, "height") : 0;
    if (w <= 0)
        w = defaultWidth;
    if (h <= 0)
        h = defaultHeight;

    panel = { contentWidth / 2 - w / 2, contentHeight / 2 - h / 2, w, h };
    inner = { panel.getX() + 1, (contentHeight + 54) / 2 - h / 2, juce::jmax (0, w - 2), juce::jmax (0, h - 28) };

    if (section == nullptr)
        return;

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose")
        {
            if (closeButton != nullptr)
                continue;
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            record.bounds.translate (panel.getX(), panel.getY());
            closeButton = createQVLDrawableButton (record);
            closeButton->setName (name);
            closeButton->setWantsKeyboardFocus (false);
            // A click on it leaves the focus where it is, so that a value
            // being typed stays in its editor and the dialog stays open.
            closeButton->setMouseClickGrabsKeyboardFocus (false);
            closeButton->setAlwaysOnTop (true);
            closeButton->addListener (this);
            addAndMakeVisible (*closeButton);
        }
        else if (name == "labelTitle")
        {
            if (titleLabel != nullptr)
                continue;
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds = { panel.getX(), panel.getY(), panel.getWidth(), titleHeight };
            titleLabel = createQVLLabel (record);
            if (titleLabel != nullptr)
            {
                titleLabel->setName (name);
                titleLabel->setWantsKeyboardFocus (false);
                titleLabel->setInterceptsMouseClicks (false, false);
                addAndMakeVisible (*titleLabel);
            }
        }
        else
        {
            buildSkinWidget (name, *widget);
        }
    }
}

bool PkDialogFrame::buildSkinWidget (const juce::String&, const juce::XmlElement&)
{
    return false;
}

//==============================================================================
void PkDialogFrame::buildControlsFromLayout (const juce::String& variantName, uint32_t major, uint32_t minor)
{
    clearControls();
    watchedBlocks.clear();

    const auto found = findFirmwarePage (layoutManager, footControllerBlockType, variantName, 0, major, minor);
    if (! found.isValid())
        return;
    const auto* page = found.page;
    const auto* pageLayout = found.layout;

    auto* picker = findSharedPicker();
    for (const auto* list : { &page->pageControls, &page->parameterControls })
        for (const auto* entry : *list)
            if (entry != nullptr && entry->appliesTo (major, minor))
                addControl (*entry, pageLayout, picker);

    focusFirstControl();
}

void PkDialogFrame::addControl (const EditorControl& entry, const PageLayout* pageLayout, PickerWindow* picker)
{
    if (controlManager == nullptr)
        return;
    auto* binding = controlManager->createControl (footControllerEffect, &entry, pageLayout, false, picker);
    if (binding == nullptr)
        return;
    auto* component = componentOf (binding);
    if (component == nullptr)
        return;

    watchedBlocks.addObject ((int16_t) binding->getEffectId());
    binding->addChangeListener (this);
    controls.add (binding);
    ownedControls.add (component);

    if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
        resizable->setScaleFactor (scaleFactor, false);
    component->setHasFocusOutline (true);
    component->setExplicitFocusOrder (controls.size());
    // The entry's exact position counts from the panel's top left, below
    // the title bar.
    component->setTopLeftPosition (panel.getX() + component->getX(), panel.getY() + titleHeight + component->getY());
    component->setVisible (true);
    addAndMakeVisible (component);
}

void PkDialogFrame::clearControls()
{
    for (auto* control : controls)
    {
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
        control->removeChangeListener (this);
    }
    for (auto* component : ownedControls)
        removeChildComponent (component);
    controls.clear();
    ownedControls.clear();
}

void PkDialogFrame::focusFirstControl()
{
    for (int i = 0; i < controls.size(); ++i)
        if (auto* component = componentOf (controls[i]))
            component->setExplicitFocusOrder (i + 1);

    if (! isShowing())
        return;
    for (auto* control : controls)
        if (dynamic_cast<QVLLabelComponent*> (control) == nullptr)
        {
            if (auto* component = componentOf (control))
                component->grabKeyboardFocus();
            return;
        }
}

void PkDialogFrame::showInFront()
{
    toFront (false);
    setVisible (true);
    setWantsKeyboardFocus (true);
    if (isShowing())
        grabKeyboardFocus();
}

PickerWindow* PkDialogFrame::findSharedPicker() const
{
    if (auto* host = findParentComponentOfClass<PanelHost>())
        return host->getPicker();
    return nullptr;
}

QVLEffectParam* PkDialogFrame::findControl (uint16_t effectId, uint16_t paramId) const
{
    for (auto* control : controls)
        if (control->getEffectId() == effectId && control->getParamId() == paramId)
            return control;
    return nullptr;
}

//==============================================================================
bool PkDialogFrame::hasBusyControl() const
{
    for (auto* control : controls)
        if (control->isValueEditorOpen())
            return true;
    return false;
}

void PkDialogFrame::close()
{
    setWantsKeyboardFocus (false);
    setVisible (false);
}

bool PkDialogFrame::requestClose()
{
    if (refusesClose())
        return false;
    close();
    return true;
}

void PkDialogFrame::refresh()
{
    if (isVisible())
    {
        const auto now = ProgramClock::reading();
        const int interval = settings != nullptr ? (int) settings->refreshIntervals[refreshIntervalIndex] : 0;
        if (interval > 0 && ProgramClock::elapsed (lastRefreshTime, now) > (uint32_t) interval)
        {
            refreshWork();
            lastRefreshTime = now;
        }
    }
    processReplies();
}

void PkDialogFrame::requestControlValues()
{
    for (auto* control : controls)
    {
        if (control->getParamId() == noParam || ! needsParamRefresh (&watchedBlocks, control))
            continue;
        requestValue (*control);
        control->requestHold.begin();
    }
    watchedBlocks.markAllSeen();
    pollWatchedItems();
}

void PkDialogFrame::requestValue (QVLEffectParam& control)
{
    requestParameterValue (control.getEffectId(), control.getParamId());
}

//==============================================================================
int32_t PkDialogFrame::integerOf (const ParamValue& value)
{
    if (value.effectId == footControllerEffect || value.effectId == presetPkEffect)
    {
        if (! std::isfinite (value.value))
            return 0;
        return (int32_t) juce::jlimit (-32768.0f, 65535.0f, std::round (value.value));
    }
    return value.valueIndex;
}

void PkDialogFrame::parameterValueReceived (ParamValue& value)
{
    // The Foot Controller and the Global block number their parameters
    // each from 0: a reply is shown only on the control of its own effect.
    auto* control = findControl (value.effectId, value.paramId);
    if (control == nullptr)
        return;
    control->requestHold.end();
    control->setUnit (findUnitInText (value.displayText));

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
        knob->setValueAndText (value.value, value.displayText);
    else if (auto* slider = dynamic_cast<QVLSliderComponent*> (control))
        slider->setValueAndText (value.value, value.displayText);
    else if (auto* bar = dynamic_cast<QVLSliderBar*> (control))
        bar->setValueAndText (value.value, value.displayText);
    else if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
        dropDown->setSelectedId (integerOf (value), false);
    else if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (control))
        toggle->showDeviceValue ((uint16_t) integerOf (value), 0, value.displayText);
    else if (auto* readout = dynamic_cast<K3ReadoutCtrl*> (control))
        readout->showDeviceValue (0, 0, value.displayText);
}

void PkDialogFrame::command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value)
{
    if (firstArg > 0xFFFF || secondArg > 0xFFFF)
        return;
    if (auto* control = findControl ((uint16_t) firstArg, (uint16_t) secondArg))
        control->setModifierEnabled (value != 0);
}

//==============================================================================
void PkDialogFrame::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    QVLEffectParam* control = nullptr;
    for (auto* candidate : controls)
        if (static_cast<juce::ChangeBroadcaster*> (candidate) == source)
            control = candidate;
    if (control == nullptr || control->getParamId() == noParam)
        return;

    const int code = control->getValue(); // the event code, read under the binding's lock

    ParamAddress address;
    address.effectId = control->getEffectId();
    address.paramId = control->getParamId();
    if (const auto set = controlEventSet (*control, code, address, effectManager))
        K3ComponentComm::setParameter (set->address, set->coalesce, nullptr);
}

void PkDialogFrame::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == closeButton.get())
        requestClose();
}

bool PkDialogFrame::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        requestClose();
        return true;
    }
    return false;
}

void PkDialogFrame::mouseDown (const juce::MouseEvent& event)
{
    if (! panel.contains (event.getEventRelativeTo (this).getPosition()))
        requestClose();
}

void PkDialogFrame::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.fillAll (overlayColour);
    g.setColour (panelColour);
    g.fillRoundedRectangle (panel.toFloat(), cornerSize);
    g.setColour (innerColour);
    g.fillRoundedRectangle (inner.toFloat(), cornerSize);
    // Square top corners, rounded bottom ones.
    g.fillRect (inner.withHeight (juce::jmin (100, inner.getHeight())));
}

void PkDialogFrame::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    if (closeButton != nullptr)
        closeButton->setScaleFactor (scaleFactor, false);
}

ChoicePlace PkDialogFrame::takeChoicePlace (const juce::Component&)
{
    return connectionChoicePlace (juce::String ("the field"), applicationDeviceManager());
}
