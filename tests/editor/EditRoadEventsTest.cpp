// The road from a control's gesture on the block editor page to the unit,
// end to end on the connected application: what each event code sends, the
// page's undo history behind Ctrl+Z and Ctrl+Y, the header's channel
// buttons and scene labels, the global-block link and the actions that
// become commands.

#include "EditRoadFixture.h"

#include "app/PreferencesDialog.h"
#include "base/TextStore.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "sim/SimGlobalLinks.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"


namespace apptest::editroadeventstest
{
namespace
{
class EditRoadEventsTest : public EditRoadFixture
{
protected:
    void connectWithInputAndShow (uint16_t fxId)
    {
        startConnectedWithInput();
        show (fxId);
    }

    template <typename Control>
    Control* firstControlOf()
    {
        for (auto* control : editor().getControls())
            if (auto* c = dynamic_cast<Control*> (control); c != nullptr && control->getParamId() != 0xFFFF
                && dynamic_cast<juce::Component*> (control)->isVisible())
                return c;
        return nullptr;
    }

    // The last set of the parameter the unit received.
    SimEnvelope lastSet (uint16_t fxId, uint16_t paramId)
    {
        auto sets = setsOf (fxId, paramId);
        return sets.empty() ? SimEnvelope {} : sets.back();
    }

    // Sends the event as the control would and waits for the unit to see a
    // set of the parameter.
    SimEnvelope eventSends (QVLEffectParam& control, int code, uint16_t fxId)
    {
        const auto before = setsOf (fxId, control.getParamId()).size();
        control.notifyChange (code, false, 0);
        EXPECT_TRUE (waitForSets (fxId, control.getParamId(), before + 1)) << code;
        return lastSet (fxId, control.getParamId());
    }

    bool promptTitled (const juce::String& title)
    {
        for (const auto& shown : prompts.getShown())
            if (shown.title == title)
                return true;
        return false;
    }

    bool pressCommandKey (juce::juce_wchar key)
    {
        return input->pressKey (juce::KeyPress (key, juce::ModifierKeys::ctrlModifier, 0));
    }
};
} // namespace

TEST_F (EditRoadEventsTest, KnobDragSendsItsPositionAndCtrlZAndCtrlYStepTheUnitBackAndForth)
{
    connectWithInputAndShow (amp1);
    auto* knob = firstControlOf<QVLRotaryKnob>();
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();
    const float before = unitPosition (amp1, paramId);
    // The value the undo step goes back to: the page's reads bring it.
    ASSERT_TRUE (waitForUnitValueRead (amp1, paramId));

    // A drag upwards: every step is a position (82); the unit ends where
    // the knob stands.
    // Its text cleared: the unit's reply to the drag writes it again.
    knob->setValueText ({});
    const auto centre = knob->getLocalBounds().toFloat().getCentre();
    input->drag (*knob, centre, centre.translated (0.0f, before > 0.5f ? 60.0f : -60.0f), 6);
    // Where the drag ended (a reply of the page's own reads may still move
    // the knob afterwards).
    const float after = knob->getValueProportion();
    ASSERT_TRUE (waitForSets (amp1, paramId));
    ASSERT_GT (std::abs (after - before), 0.05f);
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, paramId) - after) < 0.01f; }));
    for (const auto& set : setsOf (amp1, paramId))
        EXPECT_EQ (set.command, 82u);
    EXPECT_EQ (editor().getLastTouchedControl(), knob);
    ASSERT_TRUE (pumpEditor ([&] {
        const auto text = fromUnit (amp1, paramId).displayText;
        return text.isNotEmpty() && knob->getValueText() == text && std::abs (unitPosition (amp1, paramId) - after) < 0.01f;
    })) << knob->getValueText();

    // The drag's steps came within 100 ms of each other: one undo step.
    ASSERT_TRUE (editor().getUndoManager().canUndo());
    knob->grabKeyboardFocus();
    ASSERT_TRUE (knob->hasKeyboardFocus (false));
    ASSERT_TRUE (pressCommandKey ('z'));
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, paramId) - before) < 0.01f; }));
    EXPECT_FALSE (editor().getUndoManager().canUndo());

    ASSERT_TRUE (pressCommandKey ('y'));
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, paramId) - after) < 0.01f; }));
    EXPECT_FALSE (editor().getUndoManager().canRedo());
}

TEST_F (EditRoadEventsTest, ChangesOfOneParameterJoinOneUndoStepOnlyWithin100Ms)
{
    connectWithInputAndShow (amp1);
    auto* knob = firstControlOf<QVLRotaryKnob>();
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();

    auto turnTo = [&] (float position) {
        const auto sets = setsOf (amp1, paramId).size();
        // At once, as a drag step does: a value reply of the page's own
        // reads may not move the knob back before its event is handled.
        knob->setValueProportion (position);
        knob->notifyChange (4, true, 0);
        ASSERT_TRUE (waitForSets (amp1, paramId, sets + 1));
        ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, paramId) - position) < 0.01f; }));
        // The unit's answer to the set leaves the new value in the cache,
        // which the next step goes back to.
        ASSERT_TRUE (waitForSetAnswered (amp1, paramId));
    };
    ASSERT_TRUE (waitForUnitValueRead (amp1, paramId));
    const float original = unitPosition (amp1, paramId);
    const float base = original < 0.5f ? 0.7f : 0.1f;
    turnTo (base);
    clock.advance (60);
    turnTo (base + 0.1f);   // 60 ms later: the same step
    clock.advance (150);
    turnTo (base + 0.2f);   // 150 ms later: a step of its own

    // Ctrl+Z with the focus in the page: the last change alone, then the
    // two joined ones at once.
    auto& history = editor().getUndoManager();
    knob->grabKeyboardFocus();
    ASSERT_TRUE (knob->hasKeyboardFocus (false));
    ASSERT_TRUE (pressCommandKey ('z'));
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, paramId) - (base + 0.1f)) < 0.01f; }));
    ASSERT_TRUE (pressCommandKey ('z'));
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, paramId) - original) < 0.01f; }));
    EXPECT_FALSE (history.canUndo());
}

TEST_F (EditRoadEventsTest, CtrlZAfterTheBlockMovedToAnotherChannelSendsNothingThere)
{
    connectWithInputAndShow (amp1);
    auto* knob = firstControlOf<QVLRotaryKnob>();
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();
    ASSERT_TRUE (waitForUnitValueRead (amp1, paramId));
    const auto word = [&] (int channel) {
        return onUnit ([&] (SimUnitState& s) {
            auto* block = s.findBlock (amp1);
            return block != nullptr ? (int) block->getWord (channel, paramId) : -1;
        });
    };
    const auto unitChannel = [&] {
        return onUnit ([] (SimUnitState& s) {
            int channel = -1;
            s.getChannel (amp1, channel);
            return channel;
        });
    };
    ASSERT_EQ (unitChannel(), 0);

    // Turned on channel A: one undo step.
    const float target = unitPosition (amp1, paramId) < 0.5f ? 0.8f : 0.2f;
    knob->setValueProportion (target);
    knob->notifyChange (4, true, 0);
    ASSERT_TRUE (waitForSets (amp1, paramId, 1));
    ASSERT_TRUE (waitForSetAnswered (amp1, paramId));
    ASSERT_TRUE (editor().getUndoManager().canUndo());
    const int editedA = word (0);
    const int onB = word (1);

    // Channel B clicked in the header.
    // (The header shows the block's channel buttons once the page has
    // taken over the block's record, which may come after the set's answer.)
    decltype (editor().getChannelButton (1)) channelB = nullptr;
    ASSERT_TRUE (pollEditor ([&] {
        channelB = editor().getChannelButton (1);
        return channelB != nullptr && channelB->isShowing();
    }));
    clickOn (*channelB);
    ASSERT_TRUE (pollEditor ([&] {
        int known = -1;
        return unitChannel() == 1 && manager()->getBlockChannel (amp1, known) && known == 1;
    }));
    waitIdle();
    unit->clearLog();

    // Ctrl+Z in the page: channel B keeps its value, A its edit.
    knob = firstControlOf<QVLRotaryKnob>();
    ASSERT_NE (knob, nullptr);
    knob->grabKeyboardFocus();
    ASSERT_TRUE (knob->hasKeyboardFocus (false));
    pressCommandKey ('z');
    // Whatever the key queued has gone out (or nothing was queued).
    runTicks (5);
    waitIdle();
    ASSERT_TRUE (pollEditor ([&] { return transport()->getNumQueuedRequests() == 0; }));
    EXPECT_TRUE (setsOf (amp1, paramId).empty());
    EXPECT_EQ (word (1), onB);
    EXPECT_EQ (word (0), editedA);
    EXPECT_FALSE (editor().getUndoManager().canUndo());
}

TEST_F (EditRoadEventsTest, EachEventCodeSendsItsKind)
{
    connectWithInputAndShow (amp1);
    auto* knob = firstControlOf<QVLRotaryKnob>();
    ASSERT_NE (knob, nullptr);

    // Steps: 5 and 7 the normal step up and down, 6 and 8 the alternate one.
    const std::pair<int, uint32_t> steps[] = { { 5, 10 }, { 6, 12 }, { 7, 11 }, { 8, 13 } };
    for (auto [code, kind] : steps)
    {
        const auto sent = eventSends (*knob, code, amp1);
        EXPECT_EQ (sent.command, kind) << code;
        EXPECT_EQ (sent.valueAsFloat(), 0.0f) << code;
    }

    // An arrow key on the focused knob is a step as well.
    knob->grabKeyboardFocus();
    const auto beforeKey = setsOf (amp1, knob->getParamId()).size();
    input->pressKey (juce::KeyPress (juce::KeyPress::upKey));
    ASSERT_TRUE (waitForSets (amp1, knob->getParamId(), beforeKey + 1));
    EXPECT_GE (lastSet (amp1, knob->getParamId()).command, 10u);
    EXPECT_LE (lastSet (amp1, knob->getParamId()).command, 13u);

    // A double click resets to the default (15).
    const auto beforeReset = setsOf (amp1, knob->getParamId()).size();
    input->doubleClick (*knob, knob->getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (waitForSets (amp1, knob->getParamId(), beforeReset + 1));
    bool reset = false;
    for (const auto& set : setsOf (amp1, knob->getParamId()))
        reset = reset || set.command == 15u;
    EXPECT_TRUE (reset);

    // A knob whose sweep is empty sends position 0.
    knob->setAngleRange (0.0f);
    const auto empty = eventSends (*knob, 4, amp1);
    EXPECT_EQ (empty.command, 82u);
    EXPECT_EQ (empty.valueAsFloat(), 0.0f);

    // A control playing a MIDI controller sends the control change and
    // nothing else.
    knob->setControlChangeNumber (20);
    unit->clearLog();
    knob->notifyChange (4, false, 0);
    ASSERT_TRUE (pumpEditor ([&] { return ! controlChangesReceived().empty(); }));
    const auto controlChanges = controlChangesReceived();
    ASSERT_EQ (controlChanges.size(), 1u);
    EXPECT_EQ (controlChanges[0].getControllerNumber(), 20);
    EXPECT_EQ (controlChanges[0].getControllerValue(), 0);
    runTicks (5);
    EXPECT_TRUE (setsOf (amp1, knob->getParamId()).empty());
}

TEST_F (EditRoadEventsTest, ArrowKeysStepByTheNormalStepAndWithCtrlByTheAlternateOne)
{
    connectWithInputAndShow (amp1);
    auto* knob = firstControlOf<QVLRotaryKnob>();
    ASSERT_NE (knob, nullptr);
    knob->grabKeyboardFocus();
    ASSERT_TRUE (knob->hasKeyboardFocus (false));

    const struct { int key; juce::ModifierKeys mods; uint32_t kind; } cases[] = {
        { juce::KeyPress::upKey, {}, 10 },
        { juce::KeyPress::downKey, {}, 11 },
        { juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 12 },
        { juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 13 },
    };
    for (const auto& c : cases)
    {
        const auto before = setsOf (amp1, knob->getParamId()).size();
        ASSERT_TRUE (input->pressKey (juce::KeyPress (c.key, c.mods, 0))) << c.kind;
        ASSERT_TRUE (waitForSets (amp1, knob->getParamId(), before + 1)) << c.kind;
        const auto sent = lastSet (amp1, knob->getParamId());
        EXPECT_EQ (sent.command, c.kind);
        EXPECT_EQ (sent.valueAsFloat(), 0.0f) << c.kind;
    }
}

TEST_F (EditRoadEventsTest, SynthParameter14StepsByItsNormalStepUnderCtrlUpOnItsPage)
{
    const auto synth = firstIdOf (BlockType::synth);
    makeUnit();
    ASSERT_TRUE (putInPreset (synth));
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    waitIdle();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    show (synth);

    // The Synth's pages hold its parameters 14 and 15 as knobs.
    auto stepWithCtrlUp = [&] (uint16_t paramId) -> uint32_t {
        for (int tab = 0; tab < EffectEditorContent::numPageTabs && controlFor (paramId) == nullptr; ++tab)
            if (auto* label = editor().getPageTab (tab); label != nullptr && label->isVisible())
                editor().showPage (tab);
        auto* knob = dynamic_cast<QVLRotaryKnob*> (controlFor (paramId));
        if (knob == nullptr)
            return 0;
        knob->grabKeyboardFocus();
        const auto before = setsOf (synth, paramId).size();
        input->pressKey (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0));
        if (! waitForSets (synth, paramId, before + 1))
            return 0;
        return lastSet (synth, paramId).command;
    };
    EXPECT_EQ (stepWithCtrlUp (14), 10u);
    EXPECT_EQ (stepWithCtrlUp (15), 12u);
}

TEST_F (EditRoadEventsTest, DropDownChoiceSendsTheItemId)
{
    connectWithInputAndShow (amp1);
    // A drop-down choice sends the item's id as a value (9), never a
    // position.
    auto* dropDown = firstControlOf<QVLPaintedDropDown>();
    ASSERT_NE (dropDown, nullptr);
    ASSERT_GT (dropDown->getItemCount(), 1);
    const int index = dropDown->getSelectedIndex() == 1 ? 0 : 1;
    const auto beforeChoice = setsOf (amp1, dropDown->getParamId()).size();
    dropDown->setSelectedItemIndex (index, true);
    ASSERT_TRUE (waitForSets (amp1, dropDown->getParamId(), beforeChoice + 1));
    int id = 0;
    ASSERT_TRUE (dropDown->getItemIdAt (index, id));
    EXPECT_EQ (lastSet (amp1, dropDown->getParamId()).command, 9u);
    EXPECT_FLOAT_EQ (lastSet (amp1, dropDown->getParamId()).valueAsFloat(), (float) id);

}

// A drop-down whose list is not read yet has nothing to choose: Up, Down
// and the wheel choose nothing, and the unit is sent no value (an empty
// list's choice would read as id 0).
TEST_F (EditRoadEventsTest, ADropDownWithoutItemsTakesNoStepAndSendsNothing)
{
    connectWithInputAndShow (amp1);
    auto* dropDown = firstControlOf<QVLPaintedDropDown>();
    ASSERT_NE (dropDown, nullptr);
    auto& component = *dynamic_cast<juce::Component*> (dropDown);
    const auto paramId = dropDown->getParamId();
    ASSERT_TRUE (dropDown->setItems ({}, {}, {}, {}, -1));
    ASSERT_EQ (dropDown->getItemCount(), 0);

    component.grabKeyboardFocus();
    ASSERT_TRUE (component.hasKeyboardFocus (true));
    const auto before = setsOf (amp1, paramId).size();
    const auto centre = component.getLocalBounds().toFloat().getCentre();
    input->pressKey (juce::KeyPress (juce::KeyPress::downKey));
    input->pressKey (juce::KeyPress (juce::KeyPress::upKey));
    input->wheel (component, centre, 0.25f);
    input->wheel (component, centre, -0.25f);
    EXPECT_EQ (dropDown->getPendingIndex(), -1);
    EXPECT_FALSE (dropDown->hasChoice());
    // The page's ticks fill the list again from the unit's definitions;
    // the keys and the wheel on the empty list sent nothing all the same.
    ASSERT_TRUE (pollEditor ([&] { return dropDown->getItemCount() > 0; }));
    waitIdle();
    EXPECT_EQ (setsOf (amp1, paramId).size(), before);

    // With its items back, Down chooses and sends again.
    ASSERT_TRUE (dropDown->setItems ({}, { "One", "Two" }, { 0, 1 }, {}, 0));
    component.grabKeyboardFocus();
    ASSERT_TRUE (component.hasKeyboardFocus (true));
    input->pressKey (juce::KeyPress (juce::KeyPress::downKey));
    ASSERT_TRUE (waitForSets (amp1, paramId, before + 1));
    EXPECT_FLOAT_EQ (lastSet (amp1, paramId).valueAsFloat(), 1.0f);
}

TEST_F (EditRoadEventsTest, SynthParameter14StepsByTheNormalStepAlways)
{
    connectIdle();
    const auto synth = (uint16_t) getFirstEffectIdOfType (BlockType::synth);
    QVLLabelComponent control;
    control.setEffectId (synth);
    for (uint16_t paramId : { (uint16_t) 14, (uint16_t) 15 })
    {
        control.setParamId (paramId);
        editor().stepParameter (control, true, true);
        ASSERT_TRUE (waitForSets (synth, paramId));
    }
    EXPECT_EQ (lastSet (synth, 14).command, 10u);
    EXPECT_EQ (lastSet (synth, 15).command, 12u);
}

TEST_F (EditRoadEventsTest, BypassUnderAModifierIsRefusedButStillResets)
{
    connectWithInputAndShow (amp1);
    const auto bypassId = (uint16_t) getBypassParamId (amp1);
    auto* bypass = controlFor (bypassId);
    ASSERT_NE (bypass, nullptr);

    auto* button = dynamic_cast<juce::Component*> (bypass);
    ASSERT_NE (button, nullptr);
    ASSERT_TRUE (button->isShowing());

    // The unit attaches a modifier to the bypass; the page learns it from
    // the unit's answers to its modifier polls.
    editor().sendCommand58 (amp1, bypassId);
    ASSERT_TRUE (pumpEditor ([&] { return unit->countEnvelopeRequests (58) > 0; }));
    ASSERT_TRUE (pollEditor ([&] { return bypass->isModifierEnabled(); }));

    juce::String warning;
    ASSERT_NE (app->get().getTextStore(), nullptr);
    ASSERT_TRUE (app->get().getTextStore()->getText (126, warning));
    unit->clearLog();
    prompts.clearShown();
    input->click (*button, button->getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (pumpEditor ([&] { return ! prompts.getShown().empty(); }));
    const auto shown = prompts.getShown().back();
    EXPECT_EQ (shown.title, "Tarqon-Edit III");
    EXPECT_EQ (shown.icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown.text, warning);
    EXPECT_TRUE (shown.text.startsWith ("This block's Bypass parameter is currently controlled by a modifier."));
    runTicks (5);
    EXPECT_TRUE (setsOf (amp1, bypassId).empty());

    // A reset still goes out: the double click a bypass toggle reports as
    // 9 (the painted bypass button reports none of its own).
    const auto sent = eventSends (*bypass, 9, amp1);
    EXPECT_EQ (sent.command, 15u);
    EXPECT_EQ (setsOf (amp1, bypassId).size(), 1u);
}

TEST_F (EditRoadEventsTest, ChannelButtonsAndSceneLabelsPerformTheirCommands)
{
    connectWithInputAndShow (amp1);
    auto* buttonC = editor().getChannelButton (2);
    ASSERT_NE (buttonC, nullptr);
    prompts.clearShown();
    // The amp selected as a person does, in the grid.
    ASSERT_TRUE (showThroughGrid (amp1));
    // The engine takes one operation at a time: the click comes when it is idle.
    waitIdle();
    // The channel buttons follow the block's record on the page's next tick.
    ASSERT_TRUE (pollEditor ([&] { return buttonC->isShowing() && buttonC->isEnabled(); }));
    input->click (*buttonC, buttonC->getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (pollEditor ([&] {
        int channel = -1;
        return onUnit ([&] (SimUnitState& s) { return s.getChannel (amp1, channel) == 0 && channel == 2; });
    }));
    EXPECT_FALSE (promptTitled ("Channel C"));

    // A click on scene label 4 of the no-block view selects scene 4 (index
    // 3) on the unit, and label 7 scene 7.
    editor().selectBlock (0, false);
    for (int i : { 3, 6 })
    {
        auto* label = editor().getSceneNumberLabel (i);
        ASSERT_NE (label, nullptr);
        ASSERT_TRUE (label->isShowing()) << i;
        // A person clicks once the engine is idle and the page takes clicks
        // again.
        waitIdle();
        ASSERT_TRUE (pollEditor ([&] { return label->isEnabled(); })) << i;
        input->click (*label, label->getLocalBounds().toFloat().getCentre());
        ASSERT_TRUE (pumpEditor ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); }) == i; })) << i;
    }
}

TEST_F (EditRoadEventsTest, ASceneNameBeingTypedWhenTheUnitChangesPresetIsDropped)
{
    startConnectedWithInput();
    editor().selectBlock (0, false);
    auto* label = editor().getSceneNameLabel (2);
    ASSERT_TRUE (label != nullptr && label->isShowing());
    waitIdle();
    ASSERT_TRUE (pollEditor ([&] { return label->isEnabled(); }));
    label->showEditor();
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    input->typeText ("Typed Away");

    const int preset = onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); });
    ASSERT_TRUE (unit->changePreset (preset + 1));
    ASSERT_TRUE (pollEditor ([&] {
        PresetState state;
        return manager()->getCurrentPresetState (state) && state.getPresetNumber() == preset + 1;
    }));
    runTicks (5);
    waitIdle();
    EXPECT_FALSE (label->isBeingEdited());
    const auto sceneName = onUnit ([] (SimUnitState& s) { return s.getEditBuffer().sceneNames[2]; }).trimEnd();
    EXPECT_NE (sceneName, "Typed Away");
}

TEST_F (EditRoadEventsTest, ChannelButtonDoesNothingWithoutALoadedPreset)
{
    startApplication();
    runTicks (3);
    auto* buttonC = editor().getChannelButton (2);
    ASSERT_NE (buttonC, nullptr);
    buttonC->notifyChange (2, false, 0);
    runTicks (5);
    EXPECT_FALSE (promptTitled ("Channel C"));
}

TEST_F (EditRoadEventsTest, GlobalBlockCommandsLinkTheBlockOnTheUnit)
{
    connectWithInputAndShow (amp1);
    auto* link = editor().getGlobalBlockCtrl();
    ASSERT_NE (link, nullptr);
    auto linkOnUnit = [&] { return onUnit ([] (SimUnitState& s) { return s.extension<SimGlobalLinks>().get (amp1); }); };

    struct Case
    {
        int code, argument;
        uint32_t value, mode;
        int linked;
    };
    const Case cases[] = { { 1, 2, 3, 0, 2 }, { 2, 4, 5, 1, 4 }, { 3, 0, 1, 2, 0 }, { 4, 1, 0, 0, -1 } };
    for (const auto& c : cases)
    {
        const auto before = received (114).size();
        link->postCommand (c.code, c.argument);
        ASSERT_TRUE (pumpEditor ([&] { return received (114).size() > before; })) << c.code;
        const auto sent = received (114).back();
        EXPECT_EQ (sent.firstArg, amp1);
        EXPECT_EQ (sent.value, c.value) << c.code;
        EXPECT_EQ (sent.secondArg, c.mode) << c.code;
        ASSERT_TRUE (pumpEditor ([&] { return linkOnUnit() == c.linked; })) << c.code;
    }
}

TEST_F (EditRoadEventsTest, ActionOfANamPlayersFirstParameterOpensManageNam)
{
    connectIdle();
    const auto nam = (uint16_t) EffectId::firstNamPlayer;
    editor().selectBlock (nam, true);
    waitIdle();
    QVLLabelComponent control;
    control.setParamId (0);
    control.addChangeListener (&editor());
    prompts.clearShown();

    control.notifyChange (12, false, 0);
    runTicks (5);
    control.notifyChange (12, false, 1);
    ASSERT_TRUE (pumpEditor ([&] { return ! prompts.getShown().empty(); }));
    EXPECT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown().front().title, "Manage NAM");
    control.removeChangeListener (&editor());
}

TEST_F (EditRoadEventsTest, APickedCabinetSetsTheWatchedBankAndSlot)
{
    constexpr uint16_t cab1 = 62;
    makeUnit();
    ASSERT_TRUE (putInPreset (cab1));
    connectAndShow (cab1);
    // Cab 1's picker watches its bank (0) and slot (4).
    editor().openCabPicker (65280);
    ASSERT_TRUE (editor().isCabPickerOpen());

    window().getContent()->getPicker()->setResultPicked ({ 0x0C05 });
    ASSERT_TRUE (waitForSets (cab1, 0));
    ASSERT_TRUE (waitForSets (cab1, 4));
    EXPECT_EQ (lastSet (cab1, 0).command, 9u);
    EXPECT_FLOAT_EQ (lastSet (cab1, 0).valueAsFloat(), 3.0f);
    EXPECT_EQ (lastSet (cab1, 4).command, 9u);
    EXPECT_FLOAT_EQ (lastSet (cab1, 4).valueAsFloat(), 5.0f);
    ASSERT_TRUE (pumpEditor ([&] { return unitPlain (cab1, 0) == 3.0f && unitPlain (cab1, 4) == 5.0f; }));
    // Not pinned: the pick closes it, and nothing of it enters the undo history.
    EXPECT_FALSE (editor().isCabPickerOpen());
    EXPECT_FALSE (editor().getUndoManager().canUndo());
}

TEST_F (EditRoadEventsTest, PreferencesChangesReachTheKnobsAndWheelsOfTheShownPage)
{
    connectAndShow (amp1);
    auto* preferences = window().getContent()->getPreferences();
    ASSERT_NE (preferences, nullptr);
    auto* knob = firstControlOf<K3RotaryKnob>();
    ASSERT_NE (knob, nullptr);

    // 2: the knob ring's contrast.
    for (auto [setting, alpha] : { std::pair<int, float> { 1, 0.5f }, { 2, 0.75f }, { 3, 1.0f } })
    {
        settings()->knobContrast = setting;
        preferences->setChangeCode (PreferencesDialog::knobRingBrightness);
        ASSERT_TRUE (pumpEditor ([&] { return knob->getArcAlpha() == alpha; })) << setting;
    }

    // 3: the mouse wheel of every control: on, reversed, off.
    auto everyWheel = [&] (bool enabled, bool inverted) {
        for (auto* control : editor().getControls())
            if (control->isWheelEnabled() != enabled || (enabled && control->isWheelInverted() != inverted))
                return false;
        return true;
    };
    const struct { int setting; bool enabled, inverted; } wheels[] = { { 2, true, true }, { 3, false, false }, { 1, true, false } };
    for (const auto& w : wheels)
    {
        settings()->mouseScrolling = w.setting;
        preferences->setChangeCode (PreferencesDialog::mouseWheelMode);
        ASSERT_TRUE (pumpEditor ([&] { return everyWheel (w.enabled, w.inverted); })) << w.setting;
    }

    // 1: the knobs' drag mode.
    settings()->knobTracking = 2;
    preferences->setChangeCode (PreferencesDialog::knobMode);
    ASSERT_TRUE (pumpEditor ([&] { return static_cast<QVLRotaryKnob*> (knob)->getDragMode() == 1; }));
}
}
