// Performance controls against the simulated unit: the slot's reads and how
// the replies build the device-bound control, assignments and labels written
// to the unit, the user's changes sent for the assigned parameter, keys,
// drags between slots and from the block editor, and the look.

#include "PerformCtrlFixture.h"

#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"

#include "controls/K3DropDownCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/ParamDefinition.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLRotaryKnob.h"

#include <cmath>
#include <limits>

namespace apptest::performtest
{
namespace
{
constexpr uint16_t ampDrive = 1;  // 0..10, display kind 5
constexpr uint16_t ampLevel = 21; // dB, display kind 6

class PerformCtrlTest : public PerformCtrlFixture
{
protected:
    // The slot shows a control of the parameter, read from the unit.
    PerformCtrl& assigned (bool isGlobal, int s, int type, int effect, int param, const juce::String& l1 = "Slot",
                           const juce::String& l2 = "Param")
    {
        putSlot (isGlobal, s, { type, effect, param, l1, l2 });
        readSlot (isGlobal, s);
        return slot (isGlobal, s);
    }

    // The parameter sets of one effect the unit received after the call:
    // those that arrive until none has followed for 300 ms (waiting first,
    // on a loaded machine, for the first one). When none is expected, 300 ms
    // in which a wrong set would show.
    template <typename Action>
    std::vector<SimEnvelope> setsAfter (int effect, Action&& action, bool noneExpected = false)
    {
        unit->clearLog();
        action();
        if (noneExpected)
        {
            pumpSlots ([] { return false; }, 300);
            return setsTo (effect);
        }
        size_t seen = 0;
        auto lastChange = juce::Time::getMillisecondCounter();
        pumpSlots ([&] {
            const auto count = setsTo (effect).size();
            const auto now = juce::Time::getMillisecondCounter();
            if (count != seen)
            {
                seen = count;
                lastChange = now;
            }
            return seen > 0 && now - lastChange >= 300;
        }, 10000);
        return setsTo (effect);
    }
};

//==============================================================================
// Reads.

TEST_F (PerformCtrlTest, ASlotReadsItsFiveParametersAtItsAddresses)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());

    struct Case { bool global; uint16_t effect; std::vector<uint32_t> integers; std::vector<uint32_t> texts; };
    for (const auto& c : { Case { true, 1, { 7151, 7161, 7171 }, { 7226, 7386 } },
                           Case { false, 201, { 3, 13, 23 }, { 78, 238 } } })
    {
        unit->clearLog();
        readSlot (c.global, 3);
        std::vector<uint32_t> integers, texts;
        // The control strip polls Global 67 and 72 on its own ticks: only
        // the performance parameters (Global 7000 and up) are the slot's.
        const auto theSlots = [&c] (const SimEnvelope& e) { return ! c.global || e.secondArg >= 7000; };
        for (auto& e : requestsTo (27, c.effect))
            if (theSlots (e))
                integers.push_back (e.secondArg);
        for (auto& e : requestsTo (26, c.effect))
            if (theSlots (e))
                texts.push_back (e.secondArg);
        EXPECT_EQ (integers, c.integers) << c.effect;
        EXPECT_EQ (texts, c.texts) << c.effect;
    }
}

TEST_F (PerformCtrlTest, RepliesBuildTheControlOfTheSlotsTypeWithItsLabels)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    const auto listParam = ampParamOfKind (SimParamKind::list);
    ASSERT_NE (listParam, 0xffff);

    auto& knob = assigned (false, 0, 1, amp1, ampDrive, "Drive", "Amp 1");
    auto& list = assigned (false, 1, 2, amp1, listParam);
    auto& toggle = assigned (true, 2, 7, amp1, bypassOf (BlockType::amp));

    EXPECT_NE (dynamic_cast<QVLRotaryKnob*> (knob.getControl()), nullptr);
    EXPECT_NE (dynamic_cast<K3DropDownCtrl*> (list.getControl()), nullptr);
    EXPECT_NE (dynamic_cast<K3ToggleCtrl*> (toggle.getControl()), nullptr);
    EXPECT_EQ (knob.getLabel1()->getText(), "Drive");
    EXPECT_EQ (knob.getLabel2()->getText(), "Amp 1");
    EXPECT_EQ (knob.getAssignedEffectId(), amp1);

    // Placed as the skin says.
    EXPECT_EQ (knob.getControlComponent()->getPosition(), juce::Point<int> (13, 8));
    EXPECT_EQ (list.getControlComponent()->getPosition(), juce::Point<int> (3, 19));
    EXPECT_EQ (toggle.getControlComponent()->getPosition(), juce::Point<int> (8, 0));

    // The owner heard of each, and each was announced to the unit with a
    // kind-0 parameter message, which the unit acknowledged.
    EXPECT_EQ (listener.added.size(), 3u);
    pumpSlots ([&] { return requestsTo (0, amp1).size() >= 1; }, 2000);
    EXPECT_TRUE (knob.getRecord (0).hold.updateCount > 0);
}

TEST_F (PerformCtrlTest, TheFirstReplyCountsAsAChangeAndEqualRepliesRebuildNothing)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    // A fresh control (records at 0) on parameter 0: the parameter-id reply
    // of 0 is its first and rebuilds the control once more.
    PerformCtrl fresh;
    fresh.setSlot (4, false);
    fresh.applyProperties (look);
    fresh.setListener (&listener);
    host->addAndMakeVisible (fresh);
    putSlot (false, 4, { 1, amp1, 0, "A", "B" });

    fresh.requestAll();
    ASSERT_TRUE (pumpSlots ([&] { fresh.processReplies(); return fresh.getRecord (4).hold.updateCount == 1 && ! fresh.getRecord (2).hold.held; }));
    // Built for the effect-id reply (parameter 0 still as constructed),
    // then released and built again for the parameter-id reply.
    EXPECT_EQ (listener.added.size(), 2u);
    EXPECT_EQ (listener.released.size(), 1u);
    ASSERT_NE (fresh.getControl(), nullptr);

    for (int round = 0; round < 2; ++round)
    {
        fresh.requestAll();
        ASSERT_TRUE (pumpSlots ([&] { fresh.processReplies(); return fresh.getRecord (4).hold.updateCount == (uint32_t) round + 2; }));
    }
    EXPECT_EQ (listener.added.size(), 2u);
    EXPECT_EQ (listener.released.size(), 1u);
    host->removeChildComponent (&fresh);
}

TEST_F (PerformCtrlTest, NoParameterShowsNoControlAndBlankLabels)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto& c = assigned (false, 5, 2, amp1, 65535, "Left", "Over");
    EXPECT_EQ (c.getControl(), nullptr);
    EXPECT_EQ (c.getLabel1()->getText(), "");
    EXPECT_EQ (c.getLabel2()->getText(), "");
    EXPECT_TRUE (listener.added.empty());
}

//==============================================================================
// Writing assignments and labels.

TEST_F (PerformCtrlTest, AnEditedLabelIsWrittenAsSixteenCharactersAndStaysShown)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto& c = assigned (false, 2, 1, amp1, ampDrive, "Old", "Two");
    auto* label = c.getLabel1();

    const auto sets = setsAfter (201, [&] {
        slotsWindow->doubleClick (*label, label->getLocalBounds().toFloat().getCentre());
        ASSERT_TRUE (label->isBeingEdited());
        label->getCurrentTextEditor()->selectAll();
        slotsWindow->typeText ("Gain");
        slotsWindow->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    });
    ASSERT_EQ (sets.size(), 16u);
    const juce::String expected = "Gain";
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (sets[(size_t) i].command, 9u);
        EXPECT_EQ (sets[(size_t) i].secondArg, (uint32_t) (30 + 16 * 2 + i));
        EXPECT_FLOAT_EQ (sets[(size_t) i].valueAsFloat(), i < 4 ? (float) expected[i] : 0.0f) << i;
    }
    EXPECT_EQ (unitSlot (false, 2).label1, "Gain");
    // The acknowledgements of the sets do not overwrite the label.
    EXPECT_EQ (label->getText(), "Gain");
    readSlot (false, 2);
    EXPECT_EQ (label->getText(), "Gain");
}

TEST_F (PerformCtrlTest, AnAssignmentClearsTheTypeFirstAndSetsItLast)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    const auto sets = setsAfter (1, [&] {
        slot (true, 6).pasteAssignment ({ 0, false, 1, amp1, ampDrive, "Gain", "" });
    });
    ASSERT_FALSE (sets.empty());
    EXPECT_EQ (sets.front().secondArg, 7154u);
    EXPECT_FLOAT_EQ (sets.front().valueAsFloat(), 0.0f);
    EXPECT_EQ (sets.back().secondArg, 7154u);
    EXPECT_FLOAT_EQ (sets.back().valueAsFloat(), 1.0f);

    std::vector<float> label1;
    for (auto& e : sets)
        if (e.secondArg >= 7178 + 16 * 6 && e.secondArg < 7178 + 16 * 7)
            label1.push_back (e.valueAsFloat());
    EXPECT_EQ (label1, (std::vector<float> { 'G', 'a', 'i', 'n', 0 }));
    const auto held = unitSlot (true, 6);
    EXPECT_EQ (held.type, 1);
    EXPECT_EQ (held.effect, amp1);
    EXPECT_EQ (held.label1, "Gain");
    EXPECT_EQ (listener.changing, std::vector<int> { 0 });
}

TEST_F (PerformCtrlTest, DeleteOnAnEmptySlotWritesTheClearedAssignment)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    putSlot (false, 7, { 1, amp1, ampDrive, "Keep", "Me" }); // not read: the control has none
    auto& c = slot (false, 7);
    const auto sets = setsAfter (201, [&] {
        c.grabKeyboardFocus();
        EXPECT_TRUE (c.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    });
    ASSERT_FALSE (sets.empty());
    const auto held = unitSlot (false, 7);
    EXPECT_EQ (held.type, 0);
    EXPECT_EQ (held.effect, 0);
    EXPECT_EQ (held.param, 0);
    EXPECT_EQ (held.label1, "");
    EXPECT_EQ (held.label2, "");
}

TEST_F (PerformCtrlTest, TheLabelEditorTakesSixteenPrintableCharacters)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto& c = assigned (false, 0, 1, amp1, ampDrive);
    c.getLabel2()->showEditor();
    auto* editor = c.getLabel2()->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret ("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ (editor->getText(), "ABCDEFGHIJKLMNOP");
    editor->selectAll();
    editor->insertTextAtCaret (juce::String ("a\tb") + juce::String::charToString (0xe9) + "~");
    EXPECT_EQ (editor->getText(), "ab~");
    c.getLabel2()->hideEditor (true);
}

TEST_F (PerformCtrlTest, ResetLabelsUsesTheBlockNameWithItsInstanceAndTheParameterLabel)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (waitForRecord (amp1));
    auto& c = assigned (false, 1, 1, amp1, ampDrive, "x", "y");
    setsAfter (201, [&] { c.resetLabels(); });
    juce::String expectedParam;
    app->get().getEffectManager()->getParamLabel (amp1, ampDrive, true, app->get().getLayoutManager(), expectedParam);
    BlockStatus record;
    ASSERT_TRUE (manager()->getBlockInfo (amp1, record));
    juce::String name;
    const auto bytes = record.getShortName();
    for (size_t i = 0; i < bytes.size && bytes[i] >= 0x20 && bytes[i] < 0x7f; ++i)
        name += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    ASSERT_FALSE (name.trim().isEmpty());
    const auto held = unitSlot (false, 1);
    EXPECT_EQ (held.label1, (name.trim() + "1").substring (0, 16));
    EXPECT_EQ (held.label2, expectedParam.substring (0, 16));
    EXPECT_FALSE (expectedParam.isEmpty());
}

//==============================================================================
// Sending the user's changes.

TEST_F (PerformCtrlTest, ValueChangesAreSentByTheControlsClass)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    const auto listParam = ampParamOfKind (SimParamKind::list);
    const auto onOffParam = ampParamOfKind (SimParamKind::onOff);
    ASSERT_NE (listParam, 0xffff);
    ASSERT_NE (onOffParam, 0xffff);
    putParam (amp1, ampDrive, 5.0f); // mid-way, so that the knob can move up
    auto& knob = assigned (false, 0, 1, amp1, ampDrive);
    auto& list = assigned (false, 1, 2, amp1, listParam);
    auto& bypass = assigned (false, 2, 7, amp1, bypassOf (BlockType::amp));
    auto& other = assigned (false, 3, 7, amp1, onOffParam);

    // The knob moved: its position.
    auto* k = dynamic_cast<QVLRotaryKnob*> (knob.getControl());
    ASSERT_NE (k, nullptr);
    auto sets = setsAfter (amp1, [&] {
        k->setValueAndText (0.7f, "7.0");
        k->notifyChange (4, true, 0);
    });
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets.back().command, 82u);
    EXPECT_EQ (sets.back().secondArg, ampDrive);
    EXPECT_NEAR (sets.back().valueAsFloat(), 0.7f, 1e-3);

    // Dragged to the right by the pointer: above the middle.
    auto* knobComponent = knob.getControlComponent();
    k->setValueAndText (0.5f, "5.0");
    sets = setsAfter (amp1, [&] {
        const auto centre = knobComponent->getLocalBounds().toFloat().getCentre();
        slotsWindow->drag (*knobComponent, centre.translated (0, -10), centre.translated (25, 0));
    });
    ASSERT_FALSE (sets.empty());
    EXPECT_EQ (sets.back().command, 82u);
    EXPECT_GT (sets.back().valueAsFloat(), 0.505f);
    EXPECT_NEAR (sets.back().valueAsFloat(), k->getValueProportion(), 0.02);

    // Toggles: the Bypass parameter as a value, any other as a position.
    for (auto [ctrl, kind] : { std::pair<PerformCtrl*, uint32_t> { &bypass, 9u }, { &other, 82u } })
    {
        auto* t = dynamic_cast<K3ToggleCtrl*> (ctrl->getControl());
        ASSERT_NE (t, nullptr);
        const bool was = t->getToggleState();
        sets = setsAfter (amp1, [&] { slotsWindow->click (*t->getButton(), t->getButton()->getLocalBounds().toFloat().getCentre()); });
        ASSERT_FALSE (sets.empty());
        EXPECT_EQ (sets.back().command, kind);
        EXPECT_FLOAT_EQ (sets.back().valueAsFloat(), was ? 0.0f : 1.0f);
    }

    // The drop-down: its selected id as a value.
    auto* dd = dynamic_cast<K3DropDownCtrl*> (list.getControl());
    ASSERT_NE (dd, nullptr);
    ASSERT_GT (dd->getItemCount(), 1);
    const int id = dd->getItem (1)->id;
    sets = setsAfter (amp1, [&] { dd->setSelectedId (id, true); });
    ASSERT_FALSE (sets.empty());
    EXPECT_EQ (sets.back().command, 9u);
    EXPECT_FLOAT_EQ (sets.back().valueAsFloat(), (float) id);
}

class PerformCtrlTypedTest : public PerformCtrlTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (PerformCtrlTypedTest, TypedValuesFollowTheDefinitionAndFirmware)
{
    const int major = GetParam();
    SimIdentity identity;
    identity.firmwareMajor = major;
    startSlots (identity);
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (readDefinitions (amp1, { ampDrive, ampLevel }));
    auto& drive = assigned (false, 0, 1, amp1, ampDrive);
    auto& level = assigned (false, 1, 1, amp1, ampLevel);
    ASSERT_NE (drive.getControl(), nullptr);
    ASSERT_NE (level.getControl(), nullptr);

    auto sets = setsAfter (amp1, [&] { drive.sendTypedValue (*drive.getControl(), 6.0f); });
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].command, 82u);
    EXPECT_NEAR (sets[0].valueAsFloat(), 0.6f, 1e-5);

    const auto definition = app->get().getEffectManager()->findParamDefinition (amp1, ampLevel);
    ASSERT_NE (definition, nullptr);
    sets = setsAfter (amp1, [&] { level.sendTypedValue (*level.getControl(), -6.0f); });
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].command, 9u);
    const float scale = definition->getDisplayScale();
    EXPECT_NEAR (sets[0].valueAsFloat(), major < 31 ? 0.50119f : (scale != 0.0f ? -6.0f / scale : -6.0f), 1e-4);

    // A level whose factor is not finite, or no number at all: nothing goes
    // out (from firmware 31 on, 1000 dB is a finite number and is sent).
    sets = setsAfter (amp1, [&] {
        level.sendTypedValue (*level.getControl(), 1000.0f);
        level.sendTypedValue (*level.getControl(), std::numeric_limits<float>::quiet_NaN());
        level.sendTypedValue (*level.getControl(), std::numeric_limits<float>::infinity());
    }, major < 31);
    EXPECT_EQ (sets.size(), major < 31 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P (Firmware, PerformCtrlTypedTest, ::testing::Values (30, 31));

TEST_F (PerformCtrlTest, CrossoverSynthStepsAndMidiTriggersHaveTheirOwnRules)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    const auto crossover = firstIdOf (BlockType::crossover);
    const auto synth = firstIdOf (BlockType::synth);

    auto& x = assigned (false, 0, 1, crossover, 7);
    ASSERT_NE (x.getControl(), nullptr);
    auto sets = setsAfter (crossover, [&] { x.sendTypedValue (*x.getControl(), 10.0f); });
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].command, 82u);
    EXPECT_NEAR (sets[0].valueAsFloat(), 0.6f, 1e-5);

    struct StepCase { uint16_t effect; uint16_t param; int32_t event; uint32_t kind; };
    for (const auto& c : { StepCase { synth, 3, 6, 10 }, StepCase { synth, 14, 8, 11 }, StepCase { synth, 32, 6, 10 },
                           StepCase { synth, 4, 6, 12 }, StepCase { synth, 4, 8, 13 }, StepCase { amp1, ampDrive, 5, 10 },
                           StepCase { amp1, ampDrive, 7, 11 }, StepCase { amp1, ampDrive, 9, 15 } })
    {
        auto& s = assigned (false, 1, 1, c.effect, c.param);
        ASSERT_NE (s.getControl(), nullptr) << c.param;
        sets = setsAfter (c.effect, [&] { s.getControl()->notifyChange (c.event, true, 0); });
        ASSERT_EQ (sets.size(), 1u) << c.param << " " << c.event;
        EXPECT_EQ (sets[0].command, c.kind) << c.param << " " << c.event;
        EXPECT_EQ (sets[0].secondArg, c.param);
        EXPECT_FLOAT_EQ (sets[0].valueAsFloat(), 0.0f);
    }

    // A binding that plays a MIDI controller sends only the control change.
    auto& knob = assigned (false, 2, 1, amp1, ampDrive);
    knob.getControl()->setControlChangeNumber (20);
    unit->clearLog();
    knob.getControl()->notifyChange (4, true, 0);
    ASSERT_TRUE (pumpSlots ([&] { return ! controlChangesReceived().empty(); }));
    EXPECT_EQ (controlChangesReceived().front().getControllerNumber(), 20);
    EXPECT_TRUE (setsTo (amp1).empty());
}

TEST_F (PerformCtrlTest, ModifierStateIsAskedOnceWhileItsHoldRuns)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    // The block editor polls the modifiers of the block it shows: it shows none.
    editor().selectBlock (0, false);
    auto& knob = assigned (false, 0, 1, amp1, ampDrive);
    ASSERT_NE (knob.getControl(), nullptr);
    knob.getControl()->setModifiable (true);
    unit->clearLog();
    knob.refreshModifierState();
    knob.refreshModifierState();
    ASSERT_TRUE (pumpSlots ([&] { return ! knob.getControl()->modifierHold.isActive(); }));
    EXPECT_EQ (requestsTo (57, amp1).size(), 1u);
    knob.refreshModifierState();
    pumpSlots ([&] { return requestsTo (57, amp1).size() == 2; }, 2000);
    EXPECT_EQ (requestsTo (57, amp1).size(), 2u);
}

//==============================================================================
// Drags.

TEST_F (PerformCtrlTest, SlotDropsMoveWithCtrlAndSwapWithout)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto& a = assigned (false, 0, 1, amp1, ampDrive, "A1", "A2");
    auto& b = assigned (false, 1, 1, amp1, ampLevel, "B1", "B2");

    juce::DragAndDropTarget::SourceDetails fromA (PerformCtrl::performDragDescription, &a, {});
    EXPECT_FALSE (a.isInterestedInDragSource (fromA));
    EXPECT_TRUE (b.isInterestedInDragSource (fromA));
    EXPECT_FALSE (b.isInterestedInDragSource ({ "SomethingElse", &a, {} }));

    // Swap.
    a.setDragMode (PerformCtrl::dragSwap);
    setsAfter (201, [&] { b.itemDropped (fromA); });
    EXPECT_EQ (unitSlot (false, 0).param, ampLevel);
    EXPECT_EQ (unitSlot (false, 0).label1, "B1");
    EXPECT_EQ (unitSlot (false, 1).param, ampDrive);
    EXPECT_EQ (unitSlot (false, 1).label2, "A2");
    EXPECT_TRUE (b.getToggleState());

    // Move: the source slot becomes empty.
    ASSERT_TRUE (pumpSlots ([&] {
        for (int i = 0; i < 5; ++i)
            if (a.getRecord (i).hold.held || b.getRecord (i).hold.held)
                return false;
        return a.getLabel1()->getText() == "B1";
    }));
    a.setDragMode (PerformCtrl::dragMove);
    setsAfter (201, [&] { b.itemDropped (fromA); });
    EXPECT_EQ (unitSlot (false, 1).param, ampLevel);
    EXPECT_EQ (unitSlot (false, 1).label1, "B1");
    EXPECT_EQ (unitSlot (false, 0).type, 0);
    EXPECT_EQ (unitSlot (false, 0).effect, 0);

    // No mode: nothing.
    a.setDragMode (PerformCtrl::dragNone);
    EXPECT_TRUE (setsAfter (201, [&] { b.itemDropped (fromA); }, true).empty());
}

// A slot whose first label the unit would not read: a move or a swap from
// it writes nothing (it would write an empty label and clear the source),
// and says which slot could not be read.
TEST_F (PerformCtrlTest, AMoveOrSwapOfASlotWithAnUnreadLabelWritesNothing)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto& b = assigned (false, 1, 1, amp1, ampLevel, "B1", "B2");
    putSlot (false, 0, { 1, amp1, ampDrive, "A1", "A2" });
    testsupport::failEnvelopeRequest (*unit, 26, 201, (uint32_t) slotBase (false) + 30, 2);
    auto& a = slot (false, 0);
    a.requestAll();
    ASSERT_TRUE (pumpSlots ([&] {
        for (int i : { 0, 1, 2, 4 })
            if (a.getRecord (i).hold.updateCount == 0)
                return false;
        return a.getControl() != nullptr;
    }));
    EXPECT_EQ (a.getRecord (3).hold.updateCount, 0u);
    const auto before0 = unitSlot (false, 0), before1 = unitSlot (false, 1);

    juce::DragAndDropTarget::SourceDetails fromA (PerformCtrl::performDragDescription, &a, {});
    for (const int mode : { (int) PerformCtrl::dragMove, (int) PerformCtrl::dragSwap })
    {
        SCOPED_TRACE (mode);
        prompts.clearShown();
        a.setDragMode (mode);
        EXPECT_TRUE (setsAfter (201, [&] { b.itemDropped (fromA); }, true).empty());
        EXPECT_EQ (unitSlot (false, 0).label1, before0.label1);
        EXPECT_EQ (unitSlot (false, 0).type, before0.type);
        EXPECT_EQ (unitSlot (false, 1).label1, before1.label1);
        EXPECT_TRUE (promptShownContaining (juce::String ("Per-preset performance control 1 could not be read from the unit: ")
                                            + (mode == PerformCtrl::dragMove ? "nothing was moved." : "nothing was swapped.")))
            << promptTexts().joinIntoString (" | ");
    }
}

TEST_F (PerformCtrlTest, AParameterFromTheBlockEditorGoesToTheListener)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto* source = controlFor (ampDrive);
    ASSERT_NE (source, nullptr);
    auto* component = dynamic_cast<juce::Component*> (source);
    juce::DragAndDropTarget::SourceDetails details (PerformCtrl::effectDragDescription, component, {});
    EXPECT_TRUE (slot (true, 4).isInterestedInDragSource (details));
    slot (true, 4).itemDropped (details);
    ASSERT_EQ (listener.assigned.size(), 1u);
    EXPECT_EQ (listener.assigned[0].slot, 4);
    EXPECT_TRUE (listener.assigned[0].global);
    EXPECT_EQ (listener.assigned[0].control, source);
}

TEST_F (PerformCtrlTest, ARealDragFromALabelSwapsTwoSlotsAndOthersStartNone)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    auto& a = assigned (false, 0, 1, amp1, ampDrive, "A1", "A2");
    auto& b = assigned (false, 1, 1, amp1, ampLevel, "B1", "B2");

    // From the knob or the border: no slot drag.
    auto* knob = a.getControlComponent();
    slotsWindow->drag (*knob, knob->getLocalBounds().toFloat().getCentre(), { 120.0f, 40.0f });
    EXPECT_FALSE (a.isDraggingSlot());
    slotsWindow->drag (a, { 2.0f, 40.0f }, { 120.0f, 40.0f });
    EXPECT_FALSE (a.isDraggingSlot());
    pumpSlots ([] { return false; }, 200);
    EXPECT_EQ (unitSlot (false, 0).param, ampDrive);

    // From label 1 onto the other slot.
    unit->clearLog();
    auto* label = a.getLabel1();
    const auto start = label->getLocalBounds().toFloat().getCentre();
    const auto end = label->getLocalPoint (&b, b.getLocalBounds().toFloat().getCentre());
    slotsWindow->drag (*label, start, end, 8);
    // The labels are written after the parameters: wait for them too.
    ASSERT_TRUE (pumpSlots ([&] {
        return unitSlot (false, 0).param == ampLevel && unitSlot (false, 1).param == ampDrive
               && unitSlot (false, 1).label1 == "A1";
    })) << unitSlot (false, 1).label1;
    EXPECT_FALSE (a.isDraggingSlot());
}

//==============================================================================
// Look.

TEST_F (PerformCtrlTest, SnapshotOfTheThreeKindsAndTheirBorders)
{
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    const auto listParam = ampParamOfKind (SimParamKind::list);
    auto& knob = assigned (false, 0, 1, amp1, ampDrive, "Drive", "Amp 1");
    auto& list = assigned (false, 1, 2, amp1, listParam, "Voice", "Amp 1");
    auto& toggle = assigned (false, 2, 7, amp1, bypassOf (BlockType::amp), "Bypass", "Amp 1");
    ASSERT_NE (knob.getControl(), nullptr);
    ASSERT_NE (list.getControl(), nullptr);
    ASSERT_NE (toggle.getControl(), nullptr);

    toggle.setToggleState (true, juce::dontSendNotification);        // down
    slotsWindow->moveTo (list, { 42.0f, 60.0f });                     // over
    ASSERT_TRUE (list.isOver());

    const auto shot = testsupport::takeSnapshot (*host, "perform-controls", testsupport::darkBackground);
    const auto at = [&] (PerformCtrl& c, int x, int y) { return c.getPosition() + juce::Point<int> (x, y); };
    const auto p0 = at (knob, 42, 0), p1 = at (list, 42, 0), p2 = at (toggle, 42, 0);
    EXPECT_TRUE (shot.hasColourAt (p0.x, p0.y, juce::Colour (0xff444444), 24));
    EXPECT_TRUE (shot.hasColourAt (p1.x, p1.y, juce::Colours::white, 24));
    EXPECT_TRUE (shot.hasColourAt (p2.x, p2.y, juce::Colour (0xffffbc00), 24));
    const auto fill = at (knob, 4, 66);
    EXPECT_TRUE (shot.hasColourAt (fill.x, fill.y, juce::Colour (0xff141414), 4));
    // The labels' text is drawn in its grey.
    EXPECT_GT (shot.countPixels ({ knob.getX(), knob.getY() + 70, 85, 40 }, juce::Colour (0xff888888), 30), 10);
}

//==============================================================================
// A slot's value chosen from its drop-down's menu while the unit moves on
// (to another preset holding the same blocks, to another scene that puts
// the block on another channel, away): the choice took the block's channel
// in the preset shown, on the unit there, when the menu opened. Nothing is
// sent for the slot's parameter, and the user is told once.
struct SlotMoveCase
{
    const char* name;
    testsupport::Move move;
    bool global;
    const char* told;
};

class PerformSlotWhileTheUnitMoves : public PerformCtrlTest, public ::testing::WithParamInterface<SlotMoveCase>
{
};

TEST_P (PerformSlotWhileTheUnitMoves, AValueChosenAfterTheMoveIsNotSent)
{
    const auto& c = GetParam();
    startSlots();
    ASSERT_FALSE (HasFatalFailure());
    const auto listParam = ampParamOfKind (SimParamKind::list);
    ASSERT_NE (listParam, 0xffff);
    auto& list = assigned (c.global, 1, 2, amp1, listParam);
    auto* dropDown = dynamic_cast<K3DropDownCtrl*> (list.getControl());
    ASSERT_TRUE (dropDown != nullptr && dropDown->getItemCount() > 1);
    dropDown->pickerThreshold = 100000;
    // The engine knows the channel the amp plays (its poll, on the program's
    // clock, read the preset and its grid): a menu opened before that could
    // bind only the preset.
    ASSERT_TRUE (pumpSlots ([&] {
        clock.advance (static_cast<uint32_t> (100 / testpaths::waitScale));
        int channel = -1;
        return manager()->getBlockChannel (amp1, channel);
    }));
    prompts.clearShown();

    testsupport::ActingPrompts acting (prompts);
    acting.actDuringNext (ScriptedUserPrompts::Kind::menu, [&] {
        unitMakes (c.move, amp1);
        runTicks (3);
        unit->clearLog();
    });
    prompts.answerMenu ((dropDown->getSelectedIndex() + 1) % dropDown->getItemCount() + 1);
    dropDown->showPopup();
    ASSERT_TRUE (acting.hasActed());
    testsupport::pumpPending();
    pumpSlots ([] { return false; }, 300);

    for (const auto& e : setsTo (amp1))
        EXPECT_NE (e.secondArg, (uint32_t) listParam) << c.name;
    EXPECT_EQ (promptsShownContaining (c.told), 1) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
}

const SlotMoveCase slotMoveCases[] = {
    { "PerPresetPresetCopy", testsupport::Move::presetCopy, false, "while the slot's value field was open: nothing was changed." },
    { "PerPresetScene", testsupport::Move::scene, false, "while the slot's value field was open: nothing was changed." },
    { "GlobalPresetCopy", testsupport::Move::presetCopy, true, "while the slot's value field was open: nothing was changed." },
    { "PerPresetUnplug", testsupport::Move::unplug, false, "The unit went offline while the slot's value field was open" },
    { "PerPresetPreset", testsupport::Move::preset, false, "while the slot's value field was open: nothing was changed." },
    { "PerPresetChannel", testsupport::Move::channel, false, "while the slot's value field was open: nothing was changed." },
    { "PerPresetReplug", testsupport::Move::replug, false, "The unit was unplugged and connected again while the slot's value field was open" },
    { "GlobalScene", testsupport::Move::scene, true, "while the slot's value field was open: nothing was changed." },
};

INSTANTIATE_TEST_SUITE_P (EveryMove, PerformSlotWhileTheUnitMoves, ::testing::ValuesIn (slotMoveCases),
                          [] (const ::testing::TestParamInfo<SlotMoveCase>& info) { return std::string (info.param.name); });
} // namespace
}

// The performance slots' walks, as cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::performSlotPromptWalks()
{
    std::vector<NamedPromptWalk> walks;
    for (const auto& c : apptest::performtest::slotMoveCases)
        walks.push_back ({ BoundPrompt::performSlotValue, c.move,
                           caseName ("EveryMove/PerformSlotWhileTheUnitMoves.AValueChosenAfterTheMoveIsNotSent/", c.name) });
    return walks;
}
