#include "perform/SequencerDialog.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "controls/ChoicePlaces.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/MenuCommandGuard.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/ModifierDialog.h"
#include "model/EditorControl.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/PageLayout.h"
#include "model/ParamUnits.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/MenuTable.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/ResizableChildren.h"

#include <cmath>

namespace
{
constexpr int titleHeight = 28;
constexpr int editModifierItem = -1;
// The settings' refresh record: values every r x 100 ms, modifier states
// every r x 600 ms.
constexpr size_t valueInterval = 2;
constexpr size_t modifierInterval = 5;

#define SEQ_CMD(id, name) { id, name, "", "Perform", true, false }
#define SEQ_SEPARATOR { kMenuSeparator, "", "", "", false, false }
#define SEQ_SUBMENU(title) { kSubMenuBegin, title, "", "Perform", false, false }
#define SEQ_SUBMENU_END { kSubMenuEnd, "", "", "", false, false }

// The performance-control commands of a control's context menu.
const MenuRecord controlMenu[] = {
    SEQ_SUBMENU ("Add Performance Controls: Per-Preset"),
    SEQ_CMD (2516, "Top A"), SEQ_CMD (2517, "Top B"), SEQ_CMD (2518, "Top C"), SEQ_CMD (2519, "Top D"), SEQ_CMD (2520, "Top E"),
    SEQ_SEPARATOR,
    SEQ_CMD (2521, "Bottom A"), SEQ_CMD (2522, "Bottom B"), SEQ_CMD (2523, "Bottom C"), SEQ_CMD (2524, "Bottom D"), SEQ_CMD (2525, "Bottom E"),
    SEQ_SUBMENU_END,
    SEQ_SUBMENU ("Add Performance Controls: Global"),
    SEQ_CMD (2526, "Top A"), SEQ_CMD (2527, "Top B"), SEQ_CMD (2528, "Top C"), SEQ_CMD (2529, "Top D"), SEQ_CMD (2530, "Top E"),
    SEQ_SEPARATOR,
    SEQ_CMD (2531, "Bottom A"), SEQ_CMD (2532, "Bottom B"), SEQ_CMD (2533, "Bottom C"), SEQ_CMD (2534, "Bottom D"), SEQ_CMD (2535, "Bottom E"),
    SEQ_SUBMENU_END,
    { kTableEnd, "", "", "", false, false }
};

#undef SEQ_CMD
#undef SEQ_SEPARATOR
#undef SEQ_SUBMENU
#undef SEQ_SUBMENU_END

juce::Component* componentOf (QVLEffectParam* binding)
{
    return dynamic_cast<juce::Component*> (binding);
}

bool intervalPassed (int interval, uint32_t last, uint32_t now) noexcept
{
    return interval > 0 && (int64_t) ProgramClock::elapsed (last, now) > interval;
}

juce::ApplicationCommandManager* applicationCommandManager()
{
    auto* services = ServiceRegistry::getInstance();
    auto* commands = services != nullptr ? services->getPanelCommands() : nullptr;
    return commands != nullptr ? commands->getCommandManager() : nullptr;
}
} // namespace

SequencerDialog::SequencerDialog()
    : K3ComponentComm ("the sequencer dialog")
{
    setName ("SequencerDialog");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        controlManager = services->getControlManager();
        k3DeviceManager = services->getDeviceManager();
        layoutManager = services->getLayoutManager();
    }
    setBounds (0, 0, contentWidth, contentHeight);
    rememberSkinBounds (getBounds());
    buildFromSkin();
    setVisible (false);
}

SequencerDialog::~SequencerDialog()
{
    removeControls();
    if (closeButton != nullptr)
        closeButton->removeListener (this);
    closeButton.reset();
    titleLabel.reset();
}

//==============================================================================
void SequencerDialog::buildFromSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("SequencerDialog") : nullptr;
    if (section == nullptr)
        return;

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose" && closeButton == nullptr)
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            record.bounds.translate (frameRect.getX(), frameRect.getY());
            closeButton = createQVLDrawableButton (record);
            closeButton->setName (name);
            closeButton->setWantsKeyboardFocus (false);
            closeButton->addListener (this);
            addAndMakeVisible (*closeButton);
        }
        else if (name == "labelTitle" && titleLabel == nullptr)
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds = { frameRect.getX(), frameRect.getY(), frameRect.getWidth(), titleHeight };
            titleLabel = createQVLLabel (record);
            if (titleLabel != nullptr)
            {
                titleLabel->setName (name);
                titleLabel->setWantsKeyboardFocus (false);
                addAndMakeVisible (*titleLabel);
            }
        }
    }
}

//==============================================================================
void SequencerDialog::showDialog (uint16_t newEffectId, const EffectPage* page, const PageLayout* pageLayout)
{
    descriptor = {};
    if (deviceManager != nullptr && deviceManager->getFirmwareInfo (descriptor, false))
        codec.setModel (descriptor.model);
    effectId = newEffectId;
    lastValueRequest = 0;
    lastModifierRequest = 0;

    toFront (false);
    setVisible (true);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();

    buildControls (page, pageLayout);
}

bool SequencerDialog::firmwareAtLeast (uint32_t major, uint32_t minor) const
{
    const auto own = descriptor.major & ~0x40u;
    return own != major ? own > major : descriptor.minor >= minor;
}

void SequencerDialog::buildControls (const EffectPage* page, const PageLayout* pageLayout)
{
    // Opened again while open: the controls start anew.
    removeControls();
    watchedBlocks.clear();
    if (page == nullptr || controlManager == nullptr)
        return;

    PickerWindow* picker = nullptr;
    if (auto* host = findParentComponentOfClass<PanelHost>())
        picker = host->getPicker();

    const auto major = descriptor.major & ~0x40u;
    const auto minor = descriptor.minor;
    for (const auto* list : { &page->pageControls, &page->parameterControls })
        for (const auto* entry : *list)
        {
            if (entry == nullptr || ! entry->appliesTo (major, minor))
                continue;
            auto* binding = controlManager->createControl (effectId, entry, pageLayout, false, picker);
            auto* component = componentOf (binding);
            if (component == nullptr)
                continue;

            watchedBlocks.addObject ((int16_t) effectId);
            binding->addChangeListener (this);
            controls.add (binding);
            ownedControls.add (component);

            if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
                resizable->setScaleFactor (scaleFactor, false);
            component->setExplicitFocusOrder (controls.size());
            component->setHasFocusOutline (true);
            component->setTopLeftPosition (component->getX() + controlOffsetX, component->getY() + controlOffsetY);
            addAndMakeVisible (component);
            component->addMouseListener (this, true);
        }

    // The steps' own colours, which the grid highlight returns to.
    stepColours.clearQuick();
    for (int step = 1; step <= numSteps; ++step)
    {
        auto* slider = dynamic_cast<QVLSliderComponent*> (findStepSlider (step));
        stepColours.add (slider != nullptr ? slider->getIndicatorColour() : juce::Colour());
    }

    focusFirstControl();
}

void SequencerDialog::focusFirstControl()
{
    for (int i = 0; i < controls.size(); ++i)
        if (auto* component = componentOf (controls[i]))
            component->setExplicitFocusOrder (i + 1);

    for (auto* control : controls)
    {
        if (dynamic_cast<QVLLabelComponent*> (control) != nullptr)
            continue;
        if (auto* component = componentOf (control); component != nullptr && component->isShowing())
            component->grabKeyboardFocus();
        break;
    }
}

void SequencerDialog::removeControls()
{
    menuControl = nullptr;
    for (auto* control : controls)
    {
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
        control->removeChangeListener (this);
    }
    for (auto* component : ownedControls)
    {
        component->removeMouseListener (this);
        removeChildComponent (component);
    }
    controls.clear();
    ownedControls.clear();
    stepColours.clear();
}

QVLEffectParam* SequencerDialog::findControl (uint16_t paramId) const
{
    for (auto* control : controls)
        if (control->getParamId() == paramId)
            return control;
    return nullptr;
}

juce::Component* SequencerDialog::findStepSlider (int step) const
{
    if (step < 1 || step > numSteps)
        return nullptr;
    return componentOf (findControl ((uint16_t) (firstStepParam + step - 1)));
}

bool SequencerDialog::hasOpenValueEditor() const
{
    for (auto* control : controls)
        if (control->isValueEditorOpen())
            return true;
    return false;
}

//==============================================================================
bool SequencerDialog::closeDialog()
{
    if (hasOpenValueEditor())
        return false;
    hideDialog();
    return true;
}

void SequencerDialog::hideDialog()
{
    setVisible (false);
    setWantsKeyboardFocus (false);
    removeControls();
    markPendingCancellable();
}

QVLEffectParam* SequencerDialog::takePerformTarget()
{
    auto* target = menuControl;
    menuControl = nullptr;
    if (target != nullptr && controls.contains (target))
        return target;
    for (auto* control : controls)
        if (auto* component = componentOf (control); component != nullptr && component->hasKeyboardFocus (true))
            return control;
    return nullptr;
}

//==============================================================================
void SequencerDialog::refresh()
{
    if (isVisible())
    {
        const auto now = ProgramClock::reading();
        const auto interval = [this] (size_t index) {
            return settings != nullptr ? (int) settings->refreshIntervals[index] : 0;
        };

        if (intervalPassed (interval (valueInterval), lastValueRequest, now))
        {
            for (auto* control : controls)
            {
                if (control->getParamId() == noParam || ! needsParamRefresh (&watchedBlocks, control))
                    continue;
                // The editor's own parameters live in no block of the unit.
                if (control->getParamId() >= setAllParam)
                    continue;
                requestParameterValue (effectId, control->getParamId());
                control->requestHold.begin();
            }
            watchedBlocks.markAllSeen();
            pollWatchedItems();
            lastValueRequest = now;
        }

        if (intervalPassed (interval (modifierInterval), lastModifierRequest, now))
        {
            for (auto* control : controls)
            {
                if (control->getParamId() == noParam || ! control->isModifiable() || control->modifierHold.isActive())
                    continue;
                sendCommand57 (effectId, control->getParamId());
                control->modifierHold.begin();
            }
            lastModifierRequest = now;
        }
    }

    processReplies();
}

int SequencerDialog::currentChannel() const
{
    int channel = 0;
    if (deviceManager == nullptr || ! deviceManager->getBlockChannel (effectId, channel))
        channel = 0;
    return juce::jlimit (0, 3, channel);
}

void SequencerDialog::parameterValueReceived (ParamValue& value)
{
    if (effectManager != nullptr)
    {
        int channel = 0;
        if (deviceManager == nullptr || ! deviceManager->getBlockChannel (value.effectId, channel))
            channel = 0;
        effectManager->storeParamValue (juce::jlimit (0, 3, channel), value);
    }
    applyParameterValue (value);
}

void SequencerDialog::applyParameterValue (const ParamValue& value)
{
    if (value.effectId != effectId)
        return;
    auto* control = findControl (value.paramId);
    if (control == nullptr)
        return;

    control->requestHold.end();
    control->setUnit (findUnitInText (value.displayText));
    const float proportion = std::isfinite (value.value) ? juce::jlimit (0.0f, 1.0f, value.value) : 0.0f;

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
        knob->setValueAndText (proportion, value.displayText);
    else if (auto* slider = dynamic_cast<QVLSliderComponent*> (control))
        slider->setValueAndText (proportion, value.displayText);
    else if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
        dropDown->setSelectedId (value.valueIndex, false);
    else if (dynamic_cast<K3ToggleCtrl*> (control) != nullptr)
        control->showDeviceValue ((uint16_t) value.valueIndex, 0, value.displayText);

    if (value.paramId == stagesParam)
        applyStages (value.valueIndex);
}

void SequencerDialog::applyStages (int stages)
{
    for (int i = 0; i < numSteps; ++i)
        if (auto* slider = findStepSlider (i + 1))
        {
            const float alpha = i < stages ? 1.0f : unusedStepAlpha;
            if (slider->getAlpha() != alpha)
            {
                slider->setAlpha (alpha);
                slider->repaint();
            }
        }
}

void SequencerDialog::command57Received (uint32_t, uint32_t secondArg, uint32_t value)
{
    if (auto* control = findControl ((uint16_t) secondArg))
    {
        const bool active = value != 0;
        const bool changed = control->isModifierEnabled() != active;
        control->applyModifierReply (active);
        if (changed)
            if (auto* component = componentOf (control))
                component->repaint();
    }
}

//==============================================================================
void SequencerDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    QVLEffectParam* control = nullptr;
    for (auto* candidate : controls)
        if (static_cast<juce::ChangeBroadcaster*> (candidate) == source)
            control = candidate;
    if (control == nullptr || control->getParamId() == noParam)
        return;

    const int code = control->getValue(); // the event code, read under the binding's lock
    const auto paramId = control->getParamId();

    if (paramId == gridHighlightParam)
    {
        if (code == 2 || code == 4 || (code >= 5 && code <= 8))
            if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
                applyGridHighlight (dropDown->getSelectedId());
        if (code == 9)
            applyGridHighlight (0);
        return;
    }
    if (paramId == setAllParam)
    {
        if (code == 2 || code == 4)
            setAllSteps();
        return;
    }
    if (paramId == setAllValueParam)
    {
        if (code == 10)
            storeSetAllValue (*control);
        return;
    }

    if (code == 3)
    {
        editModifier (*control);
        return;
    }
    if (code == 13)
    {
        showControlMenu (*control);
        return;
    }

    ParamAddress address;
    address.effectId = effectId;
    address.paramId = paramId;
    if (const auto set = controlEventSet (*control, code, address, effectManager))
        setStep (set->address, set->coalesce);
}

ChoicePlace SequencerDialog::takeChoicePlace (const juce::Component&)
{
    auto* unitManager = applicationDeviceManager();
    return blockChoicePlaceOf (UnitPlace::capture (BoundPrompt::sequencerValue, unitManager, effectId), unitManager);
}

void SequencerDialog::setStep (const ParamAddress& address, bool join)
{
    K3ComponentComm::setParameter (address, join, &getUndoManager());
}

void SequencerDialog::setAllSteps()
{
    if (effectManager == nullptr)
        return;
    ParamValue stored;
    // Nothing typed yet: there is no value to write into the steps.
    if (! effectManager->getParamValue (controllersEffectId, setAllValueParam, currentChannel(), stored))
        return;
    for (int i = 0; i < numSteps; ++i)
    {
        ParamAddress address;
        address.effectId = effectId;
        address.paramId = (uint16_t) (firstStepParam + i);
        address.command = 9;
        address.value = stored.value;
        setStep (address, false);
    }
}

void SequencerDialog::storeSetAllValue (QVLEffectParam& control)
{
    if (effectManager == nullptr)
        return;
    float value = control.getNumericValue();
    if (! std::isfinite (value))
        return;
    if (auto definition = effectManager->findParamDefinition (controllersEffectId, setAllValueParam))
        if (const auto scale = definition->getDisplayScale(); scale != 0.0f)
            value /= scale;
    value /= 100.0f;

    ParamValue record;
    record.effectId = controllersEffectId;
    record.paramId = setAllValueParam;
    record.value = value;
    record.valueIndex = juce::roundToInt (value);
    effectManager->storeParamValue (currentChannel(), record);
}

void SequencerDialog::applyGridHighlight (int groupSize)
{
    groupSize = juce::jmax (0, groupSize);
    if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (findControl (gridHighlightParam)))
        dropDown->setSelectedId (groupSize, false);

    if (effectManager != nullptr)
    {
        ParamValue record;
        record.effectId = controllersEffectId;
        record.paramId = gridHighlightParam;
        record.valueIndex = groupSize;
        record.value = (float) groupSize;
        effectManager->storeParamValue (0, record);
    }

    for (int step = 1; step <= numSteps; ++step)
    {
        auto* slider = dynamic_cast<QVLSliderComponent*> (findStepSlider (step));
        if (slider == nullptr)
            continue;
        const bool first = groupSize != 0 && (step - 1) % groupSize == 0;
        const auto colour = first ? juce::Colour (highlightColour) : stepColours[step - 1];
        slider->setIndicatorColour (colour);
    }
}

void SequencerDialog::editModifier (QVLEffectParam& control)
{
    auto* host = findParentComponentOfClass<PanelHost>();
    auto* dialog = host != nullptr ? host->getModifierDialog() : nullptr;
    if (dialog == nullptr)
        return;

    juce::String blockName;
    if (! getEffectInstanceName (effectId, blockName))
        blockName = {};
    juce::String label;
    if (effectManager != nullptr)
        effectManager->getParamLabel (effectId, control.getParamId(), false, layoutManager, label);

    juce::String title ("Edit Modifier");
    if (blockName.isNotEmpty())
        title << ": " << blockName;
    if (label.isNotEmpty())
        title << " - " << label;
    dialog->showModifierDialog (codec.getModel(), effectId, control.getParamId(), title);
}

void SequencerDialog::showControlMenu (QVLEffectParam& control)
{
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, controlMenu, applicationCommandManager(), {});
    menu.addSeparator();
    menu.addItem (editModifierItem, "Edit Modifier...", control.isModifiable());

    // The performance commands the menu runs assign this control, not the
    // block editor's last touched one (takePerformTarget).
    menuControl = &control;
    juce::Component::SafePointer<SequencerDialog> safeThis (this);
    auto options = juce::PopupMenu::Options();
    if (auto* component = componentOf (&control))
        options = options.withTargetComponent (component);
    // The performance commands reach the command target once the menu has
    // closed: they assign the step only while the unit still shows the
    // preset the menu was opened on.
    auto* unitManager = applicationDeviceManager();
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (unitManager, BoundPrompt::sequencerStepMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    MenuCommandGuard::hold ([place, unitManager] { return place.stillShown (unitManager, false); },
                            BoundPrompt::sequencerStepMenu);
    const int result = UserPrompts::get().showMenu (menu, options);
    MenuCommandGuard::releaseAfterPostedCommands();
    if (result != 0 && ! place.stillShown (unitManager, false))
    {
        MenuCommandGuard::tellDropped();
        if (safeThis != nullptr)
            menuControl = nullptr;
        return;
    }
    if (safeThis == nullptr)
        return;
    if (result < 2516 || result > 2535)
        menuControl = nullptr;
    if (result == editModifierItem && control.isModifiable())
        editModifier (control);
}

//==============================================================================
void SequencerDialog::mouseUp (const juce::MouseEvent&)
{
    // One gesture, one undo step.
    getUndoManager().beginNewTransaction();
}

void SequencerDialog::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        closeDialog();
}

bool SequencerDialog::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        closeDialog();
        return true;
    }
    return false;
}

void SequencerDialog::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.fillAll (juce::Colour (0x7f000000));
    g.setColour (juce::Colour (0xff444444));
    g.fillRoundedRectangle (frameRect.toFloat(), 6.0f);
    g.setColour (juce::Colour (0xff191919));
    g.fillRoundedRectangle (innerRect.toFloat(), 6.0f);
    g.fillRect (innerRect.withHeight (100));
}

void SequencerDialog::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    passScaleToChild (*this, dynamic_cast<QVLResizableComponent*> (closeButton.get()));
}
