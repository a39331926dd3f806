#include "perform/PerformCtrlsPanel.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/K3ControlManager.h"
#include "controls/ParamValueBubble.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/K3EffectEditorContent.h"
#include "library/BlockData.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "model/QVLEffectParam.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

#include <cstdlib>

namespace
{
const juce::Rectangle<int> performPanelBounds { 0, 147, 1280, 375 };
const juce::Colour performPanelColour (0xff2a2a2a);
const juce::String performProductTitle { "Tarqon-Edit III" };
const juce::String overwriteDefaultText { "The name you provided is already in use for this block type.\n"
                                          "Do you want to overwrite the existing block entry?" };

constexpr int blockPasteEndEvent = 80;
constexpr int32_t eventClick = 2;
constexpr int32_t eventSelect = 1;
constexpr int valueIntervalIndex = 2;    // r x 100 ms
constexpr int modifierIntervalIndex = 5; // r x 600 ms
constexpr uint16_t performanceEffect = 201;
constexpr uint16_t globalEffect = 1;

uint32_t absoluteDifference (uint32_t a, uint32_t b)
{
    return (uint32_t) std::llabs ((int64_t) a - (int64_t) b);
}
} // namespace

//==============================================================================
PerformCtrlsPanel::PerformCtrlsPanel (PanelHost* ownerIn) : K3ComponentComm ("the performance view"), owner (ownerIn)
{
    setName ("PerformCtrlsPanel");
    if (auto* services = ServiceRegistry::getInstance())
    {
        device = services->getDeviceManager();
        configuration = services->getConfiguration();
        skin = services->getSkinManager();
        library = services->getBlockLibrary();
        commands = services->getPanelCommands();
        textStore = services->getTextStore();
        controlFactory = services->getControlManager();
    }

    setBounds (performPanelBounds);
    setSkinBounds (performPanelBounds.getX(), performPanelBounds.getY(), performPanelBounds.getWidth(),
                   performPanelBounds.getHeight());
    buildFromSkin();
    watchedBlocks.addObject ((int16_t) performanceEffect);
    watchedBlocks.addObject ((int16_t) globalEffect);
    if (device != nullptr)
        device->addChangeListener (this);
}

PerformCtrlsPanel::~PerformCtrlsPanel()
{
    if (device != nullptr)
        device->removeChangeListener (this);
    if (waitCursorShown)
        juce::MouseCursor::hideWaitCursor();
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            if (c != nullptr)
                c->clearListener();
    pendingBlock.reset();
    bubble.reset();
    for (auto* button : { &btnReset, &btnResetAll, &btnCopy, &btnPaste, &btnCopyToGlobal, &btnCopyToPP, &btnClearPPs,
                          &btnClearGlobals })
        button->reset();
    for (auto* label : { &labelTitle1, &labelTitle2, &labelTitleArrow, &labelPresetArrow, &labelPreset, &labelGlobal })
        label->reset();
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            c.reset();
    cancelPendingRequests();
}

//==============================================================================
// Skin.

void PerformCtrlsPanel::buildFromSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    if (root == nullptr)
        return;

    // 1. The value bubble, hidden until a knob is entered.
    if (const auto* element = root->getChildByName ("ParamValueBubble"))
    {
        BubbleProperties record;
        readBubbleProperties (skin, element, record);
        bubble = createParamValueBubble (record);
        if (bubble != nullptr)
        {
            bubble->setVisible (false);
            addChildComponent (*bubble);
        }
    }

    // 2. The controls' own record.
    if (const auto* element = root->getChildByName ("PerformCtrl"))
        readPerformCtrlProperties (skin, *element, ctrlLook);

    // 3. The panel.
    const auto* section = root->getChildByName ("PerformCtrlsPanel");
    if (section == nullptr)
        return;

    struct ButtonSlot { const char* name; std::unique_ptr<QVLPaintedButton>* button; };
    const ButtonSlot buttons[] = { { "btnCopy", &btnCopy }, { "btnPaste", &btnPaste },
                                   { "btnCopyToGlobal", &btnCopyToGlobal }, { "btnCopyToPP", &btnCopyToPP },
                                   { "btnClearPPs", &btnClearPPs }, { "btnClearGlobals", &btnClearGlobals },
                                   { "btnReset", &btnReset }, { "btnResetAll", &btnResetAll } };

    const auto makeLabel = [this] (const juce::XmlElement* widget, const juce::String& name) {
        LabelProperties record;
        readLabelProperties (skin, widget, record);
        auto label = createQVLLabel (record);
        label->setName (name);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
        return label;
    };
    const auto centre = [this] (QVLLabelComponent& label) {
        label.setTopLeftPosition (getWidth() / 2 - label.getWidth() / 2, label.getY());
    };

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "fieldGrid")
            readBoxProperties (widget, fieldGrid);
        else if (name == "fieldPreset")
            readBoxProperties (widget, fieldPreset);
        else if (name == "fieldGlobal")
            readBoxProperties (widget, fieldGlobal);
        else if (name == "labelTitle1")
        {
            labelTitle1 = makeLabel (widget, name);
            centre (*labelTitle1);
        }
        else if (name == "labelTitle2")
        {
            labelTitle2 = makeLabel (widget, name);
            centre (*labelTitle2);
        }
        else if (name == "labelTitleArrow")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            labelTitleArrow = createGlyphLabel (controlFactory, &record);
            labelTitleArrow->setName (name);
            labelTitleArrow->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*labelTitleArrow);
        }
        else if (name == "labelPreset")
            labelPreset = makeLabel (widget, name);
        else if (name == "labelGlobal")
            labelGlobal = makeLabel (widget, name);
        else if (name == "labelPresetArrow")
        {
            labelPresetArrow = createGlyphLabel (controlFactory, nullptr);
            labelPresetArrow->setName (name);
            labelPresetArrow->setTopLeftPosition (getSkinInt (*widget, "positionX", 0), getSkinInt (*widget, "positionY", 0));
            labelPresetArrow->setTooltip (widget->getStringAttribute ("tooltip"));
            labelPresetArrow->addChangeListener (this);
            addAndMakeVisible (*labelPresetArrow);
        }
        else if (name == "ctrlPlacement")
        {
            const int x = getSkinInt (*widget, "x", 0), y = getSkinInt (*widget, "y", 0);
            const int xSpacing = getSkinInt (*widget, "xSpacing", 0), ySpacing = getSkinInt (*widget, "ySpacing", 0);
            buildCtrlSet (false, x, y, xSpacing, ySpacing);
            buildCtrlSet (true, x, y, xSpacing, ySpacing);
        }
        else
        {
            for (const auto& slot : buttons)
                if (name == slot.name)
                {
                    PaintedButtonProperties record;
                    readPaintedButtonProperties (skin, widget, record);
                    auto button = createQVLPaintedButton (record);
                    if (button == nullptr)
                        break;
                    button->setName (name);
                    button->setWantsKeyboardFocus (true);
                    button->addChangeListener (this);
                    addAndMakeVisible (*button);
                    *slot.button = std::move (button);
                    break;
                }
        }
    }

    // The bubble stays above the controls.
    if (bubble != nullptr)
        bubble->toFront (false);
}

void PerformCtrlsPanel::buildCtrlSet (bool global, int x, int y, int xSpacing, int ySpacing)
{
    const auto& box = global ? fieldGlobal : fieldPreset;
    const int originX = x + (int) box.bounds.getX();
    const int originY = y + (int) box.bounds.getY();
    auto& set = global ? globalCtrls : presetCtrls;

    for (int s = 0; s < numSlots; ++s)
    {
        const int column = s % 5, row = s / 5;
        auto c = std::make_unique<PerformCtrl>();
        c->applyProperties (ctrlLook);
        c->setSlot (s, global);
        c->setClickingTogglesState (true);
        c->setRadioGroupId (PerformCtrl::radioGroup);
        c->setTriggeredOnMouseDown (true);
        c->setBounds (ctrlLook.bounds);
        c->setTopLeftPosition (originX + column * xSpacing, originY + row * ySpacing);
        c->setListener (this);
        c->setPickerSource ([this] { return owner != nullptr ? owner->getPicker() : nullptr; });
        c->addMouseListener (this, true);
        addAndMakeVisible (*c);
        if (set[(size_t) s] != nullptr)
            removeChildComponent (set[(size_t) s].get());
        set[(size_t) s] = std::move (c);
    }
}

//==============================================================================
// Showing and closing.

void PerformCtrlsPanel::show()
{
    FirmwareVersion unitVersion;
    if (device != nullptr)
        device->getFirmwareInfo (unitVersion, false);

    juce::String reason;
    if (device == nullptr || ! device->supportsPerformanceView (reason))
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, "Perform View", reason);
        return;
    }

    codec.setModel (unitVersion.model);
    resetCounters();
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
        {
            c->resetForShow();
            c->setModel (unitVersion.model);
        }

    setVisible (true);
    setWantsKeyboardFocus (true);
    if (isShowing())
        grabKeyboardFocus();
}

void PerformCtrlsPanel::closePanel()
{
    // The busy period ends with the panel (also when the unit went away):
    // no refresh that would end it runs while the panel is gone.
    endBusy();
    if (bubble != nullptr)
        bubble->setVisible (false);
    setWantsKeyboardFocus (false);
    setVisible (false);
}

void PerformCtrlsPanel::endBusy()
{
    busy = false;
    if (waitCursorShown)
    {
        waitCursorShown = false;
        juce::MouseCursor::hideWaitCursor();
    }
}

void PerformCtrlsPanel::resetCounters()
{
    watchedBlocks.resetAll();
}

void PerformCtrlsPanel::startBusy()
{
    busy = true;
    busySince = ProgramClock::reading();
}

//==============================================================================
// The tick.

void PerformCtrlsPanel::refresh()
{
    const auto now = ProgramClock::reading();
    auto* modal = owner != nullptr ? owner->getOpenDialog() : nullptr;

    if (busy && absoluteDifference (now, busySince) >= busyPeriodMs)
        busy = false;
    if (busy != waitCursorShown)
    {
        waitCursorShown = busy;
        if (busy)
            juce::MouseCursor::showWaitCursor();
        else
            juce::MouseCursor::hideWaitCursor();
    }

    if (isShowing() && modal == nullptr && ! busy)
    {
        const int valueInterval = configuration != nullptr ? (int) configuration->refreshIntervals[valueIntervalIndex] : 0;
        if (valueInterval != 0 && absoluteDifference (now, lastValueRefresh) > (uint32_t) valueInterval)
        {
            lastValueRefresh = now;
            if (watchedBlocks.hasChanged ((int16_t) performanceEffect))
                for (auto& c : presetCtrls)
                    c->requestAll();
            if (watchedBlocks.hasChanged ((int16_t) globalEffect))
                for (auto& c : globalCtrls)
                    c->requestAll();
            for (auto* set : { &presetCtrls, &globalCtrls })
                for (auto& c : *set)
                    c->refreshValue (&watchedBlocks);
            watchedBlocks.markAllSeen();
            pollWatchedItems();
        }

        const int modifierInterval = configuration != nullptr ? (int) configuration->refreshIntervals[modifierIntervalIndex] : 0;
        if (modifierInterval != 0 && absoluteDifference (now, lastModifierRefresh) > (uint32_t) modifierInterval)
        {
            lastModifierRefresh = now;
            for (auto* set : { &presetCtrls, &globalCtrls })
                for (auto& c : *set)
                    c->refreshModifierState();
        }
    }

    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            c->processReplies();
    tellRefusedWrites();

    if (isVisible())
        updateButtons();

    K3ComponentComm::processReplies();
}

void PerformCtrlsPanel::tellRefusedWrites()
{
    // One message for what the slots' writes met this tick; their next
    // reads show what the unit holds.
    bool refused = false;
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            if (c != nullptr && c->takeRefusedWrite())
                refused = true;
    if (refused)
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, performProductTitle,
                                             "A performance control could not be written: the unit refused it, and the "
                                             "performance view shows what the unit holds.");
}

void PerformCtrlsPanel::processReplies()
{
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            if (c != nullptr)
                c->processReplies();
    K3ComponentComm::processReplies();
}

void PerformCtrlsPanel::updateButtons()
{
    auto* selected = findSelectedCtrl();
    if (btnReset != nullptr)
        btnReset->setEnabled (selected != nullptr);
    if (btnCopy != nullptr)
        btnCopy->setEnabled (selected != nullptr && selected->getControl() != nullptr);
    if (btnPaste != nullptr)
        btnPaste->setEnabled (selected != nullptr && clipboardValid);
}

PerformCtrl* PerformCtrlsPanel::findSelectedCtrl() const
{
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            if (c != nullptr && c->getToggleState())
                return c.get();
    return nullptr;
}

PerformCtrl* PerformCtrlsPanel::getCtrl (bool global, int slot) const noexcept
{
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return nullptr;
    return (global ? globalCtrls : presetCtrls)[(size_t) slot].get();
}

QVLPaintedButton* PerformCtrlsPanel::getButton (const juce::String& name) const
{
    for (auto* button : { btnReset.get(), btnResetAll.get(), btnCopy.get(), btnPaste.get(), btnCopyToGlobal.get(),
                          btnCopyToPP.get(), btnClearPPs.get(), btnClearGlobals.get() })
        if (button != nullptr && button->getName() == name)
            return button;
    return nullptr;
}

//==============================================================================
// Change notifications.

void PerformCtrlsPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // 1. The end of a Block Paste (a library recall): read everything back.
    if (device != nullptr && source == static_cast<juce::ChangeBroadcaster*> (device))
    {
        if (device->getEvent (nullptr, nullptr) == blockPasteEndEvent)
        {
            device->sendCommand86ForEffect (performanceEffect);
            resetCounters();
        }
        return;
    }

    // 2. The buttons.
    for (auto* button : { btnReset.get(), btnResetAll.get(), btnCopy.get(), btnPaste.get(), btnCopyToGlobal.get(),
                          btnCopyToPP.get(), btnClearPPs.get(), btnClearGlobals.get() })
        if (button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button))
        {
            if (button->getValue() == eventClick)
                handleButton (button);
            return;
        }

    // 3. The library arrow.
    if (labelPresetArrow != nullptr && source == static_cast<juce::ChangeBroadcaster*> (labelPresetArrow.get()))
    {
        if (labelPresetArrow->getValue() == eventSelect)
            showLibraryMenu();
    }
}

void PerformCtrlsPanel::handleButton (QVLPaintedButton* button)
{
    auto* selected = findSelectedCtrl();

    if (button == btnReset.get())
    {
        if (selected != nullptr)
            selected->resetLabels();
        resetCounters();
    }
    else if (button == btnResetAll.get())
    {
        for (auto* set : { &presetCtrls, &globalCtrls })
            for (auto& c : *set)
                c->resetLabels();
        resetCounters();
    }
    else if (button == btnCopy.get())
    {
        if (selected != nullptr)
        {
            // What was not read is never copied.
            if (! selected->isAssignmentRead())
            {
                clipboardValid = false;
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, performProductTitle,
                                                     selected->unreadText ("nothing was copied."));
                return;
            }
            clipboardValid = selected->copyAssignment (clipboard);
        }
    }
    else if (button == btnPaste.get())
    {
        if (selected != nullptr && clipboardValid)
        {
            selected->pasteAssignment (clipboard);
            resetCounters();
        }
    }
    else if (button == btnCopyToGlobal.get() || button == btnCopyToPP.get())
    {
        copySet (button == btnCopyToGlobal.get());
    }
    else if (button == btnClearPPs.get() || button == btnClearGlobals.get())
    {
        clearSet (button == btnClearGlobals.get());
    }
}

void PerformCtrlsPanel::copySet (bool toGlobal)
{
    auto& from = toGlobal ? presetCtrls : globalCtrls;
    auto& to = toGlobal ? globalCtrls : presetCtrls;
    // A slot that was not read whole is left out and named: it may be
    // assigned, and its copy would write defaults and empty labels.
    juce::StringArray unread;
    for (int s = 0; s < numSlots; ++s)
    {
        auto* source = from[(size_t) s].get();
        auto* target = to[(size_t) s].get();
        if (source == nullptr || target == nullptr)
            continue;
        if (! source->isAssignmentRead())
        {
            unread.add (juce::String (s + 1));
            continue;
        }
        PerformControlSetting setting;
        if (source->copyAssignment (setting))
            target->pasteAssignment (setting);
    }
    resetCounters();
    startBusy();
    if (const int count = unread.size(); count > 0)
    {
        const auto list = joinWithAnd (unread);
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, performProductTitle,
                                             juce::String (toGlobal ? "Per-preset" : "Global")
                                                 + (count == 1 ? " performance control " : " performance controls ") + list
                                                 + " could not be read from the unit: "
                                                 + (count == 1 ? "it was not copied." : "they were not copied."));
    }
}

void PerformCtrlsPanel::clearSet (bool global)
{
    const auto text = global ? juce::String ("Clear Global Performance Controls?")
                             : juce::String ("Clear Per-Preset Performance Controls?");
    // The per-preset controls are those of the preset shown when the
    // question opened; either set is cleared only while the unit that
    // showed it is still there.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeAtOpenBound (device, BoundPrompt::performClearQuestion, PlaceWidth::connection);
    const auto& placeAtOpen = placeAtOpenBound.getPlace();
    juce::Component::SafePointer<PerformCtrlsPanel> safeThis (this);
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, performProductTitle, text, "Yes", "Cancel"))
        return;
    if (safeThis == nullptr)
    {
        tellPlaceMoved (placeAtOpen.prompt);
        return;
    }
    const bool samePlace = global ? placeAtOpen.stillConnected (device) : placeAtOpen.stillShown (device, false);
    if (! samePlace)
    {
        tellPlaceMoved (device, placeAtOpen);
        return;
    }
    for (auto& c : global ? globalCtrls : presetCtrls)
        c->clearControl (true);
    resetCounters();
    startBusy();
}

//==============================================================================
// The controls' events.

void PerformCtrlsPanel::assignParameter (int slot, bool isGlobal, QVLEffectParam* control)
{
    auto* editor = owner != nullptr ? owner->getEffectEditor() : nullptr;
    if (editor == nullptr)
        return;
    if (control == nullptr)
    {
        editor->assignParamToPerformSlot (slot, isGlobal, -1, -1);
        return;
    }
    const int effectId = control->getEffectId() != 0 ? control->getEffectId() : editor->getEffectId();
    editor->assignParamToPerformSlot (slot, isGlobal, effectId, control->getParamId());
}

void PerformCtrlsPanel::valueReceived (const ParamValue& value)
{
    if (bubble != nullptr && bubble->effectId == value.effectId && bubble->paramId == value.paramId)
        bubble->setValueText (value.displayText);
}

void PerformCtrlsPanel::assignmentChanging (int effectId)
{
    if (effectId == 0)
        return;
    watchedBlocks.forget ((int16_t) effectId);
}

void PerformCtrlsPanel::effectReleased (int effectId, int)
{
    if (effectId == performanceEffect || effectId == globalEffect)
        return;
    for (auto* set : { &presetCtrls, &globalCtrls })
        for (auto& c : *set)
            if (c != nullptr && c->getControl() != nullptr && c->getAssignedEffectId() == effectId)
                return;
    watchedBlocks.removeObject ((int16_t) effectId);
}

void PerformCtrlsPanel::effectAdded (int effectId, int)
{
    watchedBlocks.addObject ((int16_t) effectId);
}

//==============================================================================
// The value bubble.

juce::Component* PerformCtrlsPanel::knobOf (juce::Component* component)
{
    // The knob itself or one of its parts.
    for (auto* c = component; c != nullptr && dynamic_cast<PerformCtrl*> (c) == nullptr; c = c->getParentComponent())
        if (auto* knob = dynamic_cast<QVLRotaryKnob*> (c))
            return knob;
    return nullptr;
}

PerformCtrl* PerformCtrlsPanel::performCtrlContaining (juce::Component* component) const
{
    for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
        if (auto* ctrl = dynamic_cast<PerformCtrl*> (c))
            return ctrl;
    return nullptr;
}

void PerformCtrlsPanel::mouseEnter (const juce::MouseEvent& e)
{
    auto* knob = knobOf (e.eventComponent);
    if (knob == nullptr)
        return;
    if (absoluteDifference (ProgramClock::reading(), lastKnobMouseUp) <= (uint32_t) bubbleAfterMouseUpMs)
        return;
    showValueBubble (true, knob);
}

void PerformCtrlsPanel::mouseExit (const juce::MouseEvent& e)
{
    if (auto* knob = knobOf (e.eventComponent))
        showValueBubble (false, knob);
}

void PerformCtrlsPanel::mouseUp (const juce::MouseEvent& e)
{
    lastKnobMouseUp = knobOf (e.eventComponent) != nullptr ? ProgramClock::reading() : 0;
}

void PerformCtrlsPanel::showValueBubble (bool show, juce::Component* component)
{
    if (bubble == nullptr)
        return;
    auto* knob = dynamic_cast<QVLRotaryKnob*> (component);
    auto* readout = knob != nullptr ? knob->getValueReadout() : nullptr;
    const bool shown = show && readout != nullptr && readout->getHideOnEditorClose() && ! readout->isEditorOpen();

    if (shown)
    {
        juce::Point<int> position;
        if (auto* ctrl = performCtrlContaining (knob))
            position = { ctrl->getX() + ctrl->getWidth() / 2 - bubble->getWidth() / 2, ctrl->getY() - bubble->getHeight() };
        bubble->setTopLeftPosition (position);
        bubble->toFront (false);
        bubble->setParamName ({});
        bubble->setValueText (readout->getDisplayText());
        bubble->effectId = knob->getEffectId();
        bubble->paramId = knob->getParamId();
    }
    bubble->startFade (shown);
}

//==============================================================================
// Painting and scaling.

void PerformCtrlsPanel::paint (juce::Graphics& g)
{
    g.fillAll (performPanelColour);
    paintBox (g, fieldGrid);
    paintBox (g, fieldPreset);
    paintBox (g, fieldGlobal);
}

void PerformCtrlsPanel::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
// The library.

juce::PopupMenu PerformCtrlsPanel::buildLibraryMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (itemSave, "Save to library...");

    juce::PopupMenu load;
    if (library != nullptr)
    {
        juce::Array<juce::Uuid> uuids;
        library->getEntriesForType (performanceBlockType, uuids);
        for (const auto& uuid : uuids)
            if (auto* entry = library->findByUuid (uuid))
                load.addItem ((int) entry->entryId * 65536 + itemRecall, entry->name);
    }
    menu.addSubMenu ("Load from library", load, true);
    menu.addSeparator();
    menu.addItem (itemRefresh, "Refresh library");
    menu.addSeparator();
    menu.addItem (itemShowFolder, "Show Folder");
    return menu;
}

void PerformCtrlsPanel::showLibraryMenu()
{
    const auto menu = buildLibraryMenu();
    auto options = juce::PopupMenu::Options();
    if (labelPresetArrow != nullptr)
        options = options.withTargetComponent (labelPresetArrow.get());
    // Saving reads, and loading writes, the Performance block of the preset
    // shown when the menu opened: not of another one.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeAtOpenBound (device, BoundPrompt::performLibraryMenu, PlaceWidth::connection);
    const auto& placeAtOpen = placeAtOpenBound.getPlace();
    juce::Component::SafePointer<PerformCtrlsPanel> safeThis (this);
    const int itemId = UserPrompts::get().showMenu (menu, options);
    const int item = itemId & 0xffff;
    const bool placeBound = item == itemSave || item == itemRecall;
    if (itemId != 0 && placeBound && (safeThis == nullptr || ! placeAtOpen.stillShown (device, false)))
    {
        if (safeThis != nullptr)
            tellPlaceMoved (device, placeAtOpen);
        else
            tellPlaceMoved (placeAtOpen.prompt);
        return;
    }
    if (safeThis != nullptr)
        handleLibraryItem (itemId);
}

void PerformCtrlsPanel::handleLibraryItem (int itemId)
{
    if (itemId == 0)
        return;
    switch (itemId & 0xffff)
    {
        case itemSave:
            requestBlockData (performanceEffect);
            break;
        case itemRefresh:
        case itemRecall:
            if (commands != nullptr)
                commands->performFromMenu (itemId);
            break;
        case itemShowFolder:
            // The command carries the block type whose folder it shows: the
            // performance controls', not the editor's chosen entry's.
            if (commands != nullptr)
                commands->performFromMenu ((performanceBlockType << 16) | itemShowFolder);
            break;
        default:
            break;
    }
}

void PerformCtrlsPanel::blockDataReceived (uint16_t blockId, const BlockDump&, const juce::MemoryBlock& bytes)
{
    if (blockId != performanceEffect)
        return;
    auto* dialog = owner != nullptr ? owner->getBlockLibrarySaveDlg() : nullptr;
    if (library == nullptr || dialog == nullptr)
        return;

    pendingBlock = std::make_unique<BlockData>();
    pendingBlock->setBlockType (performanceBlockType);
    pendingBlock->clearMessages (true);
    pendingBlock->addMessage (bytes, true);
    pendingBlock->setModified (true);

    juce::String name { "Performance" };
    if (const auto* info = getBlockTypeInfo (performanceBlockType); info != nullptr && info->displayName != nullptr)
        name = info->displayName;
    dialog->setup (this, BlockLibrarySaveDlg::modeSave, juce::Uuid::null(), name);
}

void PerformCtrlsPanel::saveRequested()
{
    auto* dialog = owner != nullptr ? owner->getBlockLibrarySaveDlg() : nullptr;
    if (dialog == nullptr)
        return;
    if (library == nullptr || pendingBlock == nullptr)
    {
        saveCancelled();
        return;
    }
    // While a load runs the entries may not be touched.
    if (library->isLoading())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, performProductTitle, BlockLibraryManager::libraryBusyText);
        dialog->refocusName();
        return;
    }

    const auto name = dialog->getName().trim();
    if (library->isNameFree (performanceBlockType, name))
    {
        // The library takes a copy: the pending block stays for another
        // try when it refuses the entry.
        auto block = std::make_unique<BlockData> (*pendingBlock);
        block->setName (name);
        block->setModified (true);
        const auto id = library->addEntry (block.release(), true, true);
        if (id == 0)
        {
            // Refused (a load began meanwhile): the dialog stays with its name.
            UserPrompts::get().showMessage (UserPrompts::Icon::warning, performProductTitle, BlockLibraryManager::libraryBusyText);
            dialog->refocusName();
            return;
        }
        library->setSelection (performanceEffect, -1, id);
        dialog->hide();
        pendingBlock.reset();
        tellUnwrittenSave (library->saveBlockToLibrary());
        return;
    }

    juce::String question;
    if (textStore == nullptr || ! textStore->getText (TextKeys::PROMPT_BLOCKLIB_SAVE_OVERWRITE, question) || question.isEmpty())
        question = overwriteDefaultText;
    // The question runs a modal loop. The block read and the name asked
    // about are taken now: the answer writes that block over the entry of
    // that name, whatever the shared dialog shows by then (the block
    // editor's save may have taken it over, or a new read replaced the
    // pending block); the dialog is closed only while it is still this save's.
    const auto* askedBlock = pendingBlock.get();
    const BlockData asked (*pendingBlock);
    juce::Component::SafePointer<PerformCtrlsPanel> safeThis (this);
    // The entry is written to the library from the block read before: the
    // answer needs no unit.
    const auto bound = PromptPlace::unitIndependent();
    const bool confirmed = UserPrompts::get().askOkCancel (UserPrompts::Icon::info, performProductTitle, question);
    if (safeThis == nullptr)
        return;
    dialog = owner != nullptr ? owner->getBlockLibrarySaveDlg() : nullptr;
    const bool stillThisSave = dialog != nullptr && dialog->isVisible() && dialog->getListener() == this
                               && pendingBlock.get() == askedBlock;
    if (! confirmed)
    {
        if (stillThisSave)
            dialog->focusName();
        return;
    }
    // A load may have begun while the question was open: the entries are
    // not touched until it ends.
    if (library->isLoading())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, performProductTitle, BlockLibraryManager::libraryBusyText);
        if (stillThisSave)
            dialog->refocusName();
        return;
    }
    auto* entry = library->findByName (performanceBlockType, name);
    if (entry == nullptr)
    {
        // The entry asked about went while the question was open: nothing
        // is saved, and the dialog keeps the name, selected, and the block
        // for another try.
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, performProductTitle, entryGoneText());
        if (stillThisSave)
            dialog->focusName();
        return;
    }
    entry->copyMessagesFrom (&asked);
    entry->setModified (true);
    library->setSelection (performanceEffect, -1, entry->entryId);
    if (stillThisSave)
    {
        dialog->hide();
        pendingBlock.reset();
    }
    tellUnwrittenSave (library->saveBlockToLibrary());
}

juce::String PerformCtrlsPanel::entryGoneText()
{
    return juce::String ("The library entry was deleted while ") + entryOf (BoundPrompt::performSaveOverQuestion).shownAs
           + " was open: nothing was saved.";
}

void PerformCtrlsPanel::tellUnwrittenSave (bool written)
{
    if (written || library == nullptr)
        return;
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, performProductTitle,
                                    library->isLoading() ? BlockLibraryManager::libraryBusyText
                                                         : BlockLibraryManager::writeFailedText);
}

void PerformCtrlsPanel::saveCancelled()
{
    pendingBlock.reset();
    if (auto* dialog = owner != nullptr ? owner->getBlockLibrarySaveDlg() : nullptr)
        dialog->hide();
}
