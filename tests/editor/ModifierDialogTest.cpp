// The modifier dialog on the application connected to the simulated unit:
// opened from a control of the block editor, it finds the Modifier block of
// its target on the unit, attaches one when a source is chosen and removes
// it with "None", shows the unit's curve and marker, and closes by Escape,
// its button or a press outside its panel.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "editor/ModifierDialog.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimFrame.h"
#include "sim/SimModifiers.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "support/SimDefinitions.h"
#include "support/Snapshot.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLGraphDisplay.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"

#include <algorithm>

namespace apptest::modifierdialogtest
{
namespace
{
constexpr uint16_t amp1 = 58;

class ModifierDialogTest : public ConnectedUnitFixture
{
protected:
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }
    ModifierDialog& dialog() { return *window().getContent()->getModifierDialog(); }

    // Connected, the Amp and Modifier definitions known, Amp 1 shown in the
    // editor.
    void showAmp()
    {
        connectIdle();
        ASSERT_TRUE (testsupport::loadSimDefinitionsOf (*app->get().getEffectManager(), BlockType::amp));
        ASSERT_TRUE (testsupport::loadSimDefinitionsOf (*app->get().getEffectManager(), BlockType::modifier));
        ASSERT_TRUE (pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (amp1, record)
                   && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) > 0;
        }));
        editor().selectBlock (amp1, true);
    }

    QVLEffectParam* modifiableKnob()
    {
        for (auto* control : editor().getControls())
            if (control->isModifiable() && dynamic_cast<QVLRotaryKnob*> (control) != nullptr)
                return control;
        return nullptr;
    }

    QVLEffectParam* unmodifiableControl()
    {
        for (auto* control : editor().getControls())
            if (! control->isModifiable() && control->getParamId() != QVLEffectParam::unboundParamId)
                return control;
        return nullptr;
    }

    // The modifier the unit has attached to the parameter (0: none).
    int attachedOnUnit (uint16_t effectId, uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& s) { return s.extension<SimModifiers>().findAttached (effectId, paramId); });
    }

    uint16_t wordOnUnit (int modifier, size_t param)
    {
        return onUnit ([&] (SimUnitState& s) -> uint16_t {
            const auto* slot = s.extension<SimModifiers>().slotOf (modifier);
            return slot != nullptr && param < slot->values.size() ? slot->values[param] : 0xFFFF;
        });
    }

    // The envelope command numbers the unit received since its log was
    // cleared, in order.
    std::vector<uint32_t> receivedCommands()
    {
        std::vector<uint32_t> commands;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            if (frame.isFrame() && frame.getFunction() == 0x01 && SimEnvelope::read (frame, envelope))
                commands.push_back (envelope.command);
        }
        return commands;
    }

    // Opens the dialog from the amp's modifiable knob, without Shift.
    QVLEffectParam* openFromKnob()
    {
        auto* knob = modifiableKnob();
        if (knob == nullptr)
            return nullptr;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        editor().showParamContextMenu (*knob);
        return knob;
    }

    K3DropDownCtrl* source() { return dynamic_cast<K3DropDownCtrl*> (dialog().findControl (ModifierDialog::sourceParam)); }
};
} // namespace

TEST_F (ModifierDialogTest, RightClickOnAModifiableKnobOpensTheDialogOverTheContent)
{
    showAmp();
    auto* other = unmodifiableControl();
    ASSERT_NE (other, nullptr);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    editor().showParamContextMenu (*other);
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (dialog().getState(), ModifierDialog::neverOpened);

    auto* knob = openFromKnob();
    ASSERT_NE (knob, nullptr);
    EXPECT_TRUE (prompts.getShown().empty()); // no menu without Shift
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getState(), ModifierDialog::open);
    EXPECT_EQ (dialog().getTargetEffectId(), amp1);
    EXPECT_EQ (dialog().getTargetParamId(), knob->getParamId());
    ASSERT_NE (dialog().getTitleLabel(), nullptr);
    EXPECT_EQ (dialog().getTitleLabel()->getText(),
               "Edit Modifier: Amp 1 - " + knob->getParamName().replaceCharacters ("\n\r", "  "));
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());

    // Geometry from the skin: a 750 x 575 panel centred on the content.
    EXPECT_EQ (dialog().getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    EXPECT_EQ (dialog().getPanelBounds(), juce::Rectangle<int> (265, 179, 750, 575));
    EXPECT_EQ (dialog().getInnerBounds(), juce::Rectangle<int> (266, 206, 748, 547));
    ASSERT_NE (dialog().getCloseButton(), nullptr);
    EXPECT_EQ (dialog().getCloseButton()->getPosition(), juce::Point<int> (985, 185));
    EXPECT_FALSE (dialog().getCloseButton()->getWantsKeyboardFocus());

    // The Modifier layout's page: the source first, then the curve and knobs,
    // all inside the panel below its title.
    ASSERT_NE (source(), nullptr);
    EXPECT_EQ (dialog().getControls().getFirst(), source());
    EXPECT_EQ (source()->getSelectedIndex(), 0);
    EXPECT_GT (source()->getItemCount(), 5);
    const juce::Rectangle<int> body (265, 179 + 28, 750, 575 - 28);
    for (auto* control : dialog().getControls())
    {
        auto* component = dynamic_cast<juce::Component*> (control);
        ASSERT_NE (component, nullptr);
        EXPECT_TRUE (body.contains (component->getBounds())) << component->getName();
        EXPECT_EQ (control->getEffectId(), 3) << component->getName();
    }
    ASSERT_NE (dialog().findCurveGraph (0), nullptr);

    // Min and Max take no typed value and say why.
    for (auto param : { ModifierDialog::minParam, ModifierDialog::maxParam })
    {
        auto* knobControl = dynamic_cast<QVLRotaryKnob*> (dialog().findControl (param));
        ASSERT_NE (knobControl, nullptr) << param;
        EXPECT_FALSE (knobControl->isValueEditingAllowed());
        EXPECT_FALSE (knobControl->openValueEditor());
    }
    auto* start = dynamic_cast<QVLRotaryKnob*> (dialog().findControl (3));
    ASSERT_NE (start, nullptr);
    EXPECT_TRUE (start->isValueEditingAllowed());

    // The Channel choice offers the amp's four channels (and "all").
    auto channel = app->get().getEffectManager()->findParamDefinition (3, ModifierDialog::channelParam);
    ASSERT_NE (channel, nullptr);
    EXPECT_EQ (channel->getMaximum(), 4.0f);

    // No modifier yet: everything but the source is disabled.
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (57) > 0; }));
    EXPECT_EQ (dialog().getModifierBlockId(), 0);
    EXPECT_TRUE (source()->isEnabled());
    EXPECT_FALSE (start->isEnabled());
}

TEST_F (ModifierDialogTest, TheTitleNamesTheBlockAndTheParameter)
{
    showAmp();
    auto* knob = modifiableKnob();
    ASSERT_NE (knob, nullptr);

    // Without a name the parameter's label from the layouts stands in.
    juce::String label;
    app->get().getEffectManager()->getParamLabel (amp1, knob->getParamId(), false, app->get().getLayoutManager(), label);
    ASSERT_TRUE (label.isNotEmpty());
    editor().openModifierDialog (amp1, knob->getParamId(), {});
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Edit Modifier: Amp 1 - " + label);

    // A block the instance-name table does not know: no ": " part. Opened
    // again while open, the dialog builds its controls anew.
    const int controls = dialog().getControls().size();
    editor().openModifierDialog (0x7FFF, 3, "Level");
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Edit Modifier - Level");
    EXPECT_EQ (dialog().getControls().size(), controls);
    EXPECT_EQ (dialog().getNumChildComponents(), controls + 2);
}

TEST_F (ModifierDialogTest, ChoosingASourceAttachesAModifierAndNoneRemovesIt)
{
    showAmp();
    auto* knob = openFromKnob();
    ASSERT_NE (knob, nullptr);
    const auto target = knob->getParamId();
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (57) > 0; }));

    // Choosing a source asks the unit for a block and sends nothing else:
    // the source goes to the block the answer names.
    // The unit's answers wait while the dialog's state before the answer is
    // looked at (an answer at once could otherwise come in during the pump).
    unit->clearLog();
    unit->setHeldReplies (SimWire::envelopeFunction, true);
    source()->setPendingIndex (3);
    testsupport::pumpPending();
    EXPECT_EQ (dialog().getModifierBlockId(), 0);
    EXPECT_TRUE (dialog().hasPendingFirstSet());
    unit->setHeldReplies (SimWire::envelopeFunction, false);
    ASSERT_TRUE (pollUntil ([&] { return dialog().getModifierBlockId() != 0 && ! dialog().hasPendingFirstSet(); }));
    const int block = dialog().getModifierBlockId();
    EXPECT_EQ (attachedOnUnit (amp1, target), block);
    const auto sourceThree = SimBlockCatalogue::get().findType (BlockType::modifier)->params[0].wordFromPlain (3);
    ASSERT_TRUE (pollUntil ([&] { return wordOnUnit (block, 0) == sourceThree; }));
    ASSERT_TRUE (pollUntil ([&] { return source()->getSelectedIndex() == 3; }));
    const auto sent = receivedCommands();
    const auto at58 = std::find (sent.begin(), sent.end(), 58u);
    ASSERT_NE (at58, sent.end());
    EXPECT_EQ (std::count (sent.begin(), sent.end(), 58u), 1);
    for (uint32_t set : { 9u, 82u, 59u })
        EXPECT_EQ (std::find (sent.begin(), at58, set), at58) << set;
    EXPECT_NE (std::find (at58, sent.end(), 9u), sent.end());
    for (auto* control : dialog().getControls())
        EXPECT_EQ (control->getEffectId(), block);

    // With a block and a source the controls are enabled.
    auto* start = dynamic_cast<juce::Component*> (dialog().findControl (3));
    ASSERT_NE (start, nullptr);
    ASSERT_TRUE (pollUntil ([&] { return start->isEnabled(); }));

    // "None": the source 0, then the block is freed; the unit's next answer
    // to 57 reports no modifier and the controls go dark again.
    unit->clearLog();
    source()->setPendingIndex (0);
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (59) == 1; }));
    const auto removal = receivedCommands();
    const auto set = std::find (removal.begin(), removal.end(), 9u);
    const auto remove = std::find (removal.begin(), removal.end(), 59u);
    ASSERT_NE (set, removal.end());
    EXPECT_LT (set, remove);
    EXPECT_EQ (attachedOnUnit (amp1, target), 0);
    ASSERT_TRUE (pollUntil ([&] { return dialog().getModifierBlockId() == 0; }));
    ASSERT_TRUE (pollUntil ([&] { return ! start->isEnabled(); }));
    EXPECT_TRUE (source()->isEnabled());
}

TEST_F (ModifierDialogTest, TheCurveAndItsMarkerComeFromTheUnit)
{
    showAmp();
    auto* knob = modifiableKnob();
    ASSERT_NE (knob, nullptr);
    // A modifier attached on the unit: source 1, rising from 20 % to 80 %.
    const int block = onUnit ([&] (SimUnitState& s) {
        auto& modifiers = s.extension<SimModifiers>();
        const int id = modifiers.attach (amp1, knob->getParamId());
        const auto* type = SimBlockCatalogue::get().findType (BlockType::modifier);
        auto* slot = modifiers.slotOf (id);
        slot->values[0] = type->params[0].wordFromPlain (1);
        slot->values[3] = type->params[3].wordFromPlain (20);
        slot->values[5] = type->params[5].wordFromPlain (80);
        slot->values[18] = type->params[18].wordFromPlain (0.5f);
        return id;
    });
    ASSERT_NE (block, 0);
    openFromKnob();
    ASSERT_TRUE (dialog().isVisible());

    auto* graph = dialog().findCurveGraph (0);
    ASSERT_NE (graph, nullptr);
    ASSERT_NE (graph->getDisplay(), nullptr);
    ASSERT_TRUE (pollUntil ([&] {
        const auto* trace = graph->getDisplay()->getTrace (0);
        return dialog().getModifierBlockId() == block && trace != nullptr && trace->valueCount == 128
               && trace->markerIndex >= 0;
    }));
    const auto& trace = *graph->getDisplay()->getTrace (0);
    EXPECT_NEAR (trace.values[0], 0.0f, 0.01f);
    EXPECT_NEAR (trace.values[127], 1.0f, 0.01f);
    EXPECT_NEAR (trace.values[64], 0.5f, 0.05f);
    EXPECT_NEAR ((float) trace.markerIndex, 63.5f, 1.0f);
    EXPECT_TRUE (trace.markerEnabled);
    EXPECT_EQ (source()->getSelectedIndex(), 1);

    // The dialog over the window as the person sees it.
    auto& content = *window().getContent();
    const auto shot = testsupport::takeSnapshot (content, "modifier-dialog-open", testsupport::darkBackground);
    const auto alone = testsupport::takeSnapshot (dialog(), "modifier-dialog-alone");
    EXPECT_TRUE (alone.hasColourAt (20, 20, juce::Colour (0x7F000000), 2));
    EXPECT_TRUE (alone.hasColourAt (270, 900 - 100, juce::Colour (0x7F000000), 2));
    const auto panel = dialog().getPanelBounds();
    // The panel's grey shows in its title band and as a line at its left
    // edge, its darker inner area below; the curve is drawn in the skin's
    // line colour.
    EXPECT_TRUE (shot.hasColourAt (panel.getX() + 10, panel.getY() + 10, juce::Colour (0xff444444), 2));
    EXPECT_TRUE (shot.hasColourAt (panel.getRight() - 60, panel.getY() + 5, juce::Colour (0xff444444), 2));
    EXPECT_TRUE (shot.hasColourAt (panel.getX() + 10, panel.getBottom() - 20, juce::Colour (0xff2d2d2d), 2));
    EXPECT_GT (shot.countPixels (graph->getBoundsInParent(), juce::Colour (0xff4fa3ff), 24), 40);
}

TEST_F (ModifierDialogTest, EscapeTheCloseButtonAndAPressOutsideCloseIt)
{
    showAmp();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();

    openFromKnob();
    ASSERT_TRUE (dialog().isVisible());
    ASSERT_NE (source(), nullptr);
    EXPECT_TRUE (source()->hasKeyboardFocus (true));
    // Another key is passed on; Escape closes.
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (dialog().getState(), ModifierDialog::closed);
    EXPECT_TRUE (dialog().getControls().isEmpty());
    EXPECT_EQ (window().getContent()->getOpenDialog(), nullptr);

    // A press inside the panel keeps it; one on the dimmed area closes it.
    openFromKnob();
    ASSERT_TRUE (dialog().isVisible());
    const auto panel = dialog().getPanelBounds();
    input->click (dialog(), { (float) panel.getX() + 10.0f, (float) panel.getBottom() - 10.0f });
    EXPECT_TRUE (dialog().isVisible());
    input->click (dialog(), { 40.0f, 40.0f });
    EXPECT_FALSE (dialog().isVisible());

    // The close button; an open value editor keeps the dialog.
    openFromKnob();
    auto* start = dynamic_cast<QVLRotaryKnob*> (dialog().findControl (3));
    ASSERT_NE (start, nullptr);
    ASSERT_TRUE (start->openValueEditor());
    EXPECT_FALSE (dialog().close());
    EXPECT_TRUE (dialog().isVisible());
    start->closeValueEditor();
    auto& button = *dialog().getCloseButton();
    input->click (button, button.getLocalBounds().getCentre().toFloat());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (dialog().getState(), ModifierDialog::closed);
}

TEST_F (ModifierDialogTest, ARefreshIntervalOfZeroStopsThePollsButNotTheReplies)
{
    showAmp();
    openFromKnob();
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (57) > 0; }));
    settings()->changeBusyCount (false); // busy: every interval is 0
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        const auto& intervals = settings()->refreshIntervals;
        return std::all_of (intervals.begin(), intervals.end(), [] (auto interval) { return interval == 0; });
    }));
    // A poll sent before the intervals fell to 0 may still be on its way to
    // the unit on a loaded machine: count once its reply is in.
    ASSERT_TRUE (pollUntil ([&] { return ! dialog().hasRequestsOnTheirWay(); }));
    const int asked = unit->countEnvelopeRequests (57);
    for (int i = 0; i < 10; ++i)
    {
        clock.advance (200);
        runTicks (1);
    }
    EXPECT_EQ (unit->countEnvelopeRequests (57), asked);
    settings()->changeBusyCount (true);
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (57) > asked; }));
}

// The dialog edits the modifier of the preset it was opened on. The unit
// moves to another preset (or goes away, or comes back) while the source's
// menu is open, or before a later change: nothing reaches the unit's
// modifiers, the dialog does not follow the poll to the modifier of the
// preset shown now, and the user is told once.
struct ModifierMoveCase
{
    const char* name;
    testsupport::Move move;
    bool menu;  // during the source's menu; else before a later change
    // The one message; none where the move leaves the dialog's preset as it
    // was (a scene or a channel changed in it): the choice reaches the
    // modifier it was made for, and nothing is said.
    const char* told;
};

class ModifierDialogWhileTheUnitMoves : public ModifierDialogTest, public ::testing::WithParamInterface<ModifierMoveCase>
{
protected:
    void moveUnit (testsupport::Move move)
    {
        unitMakes (move, amp1);
        ASSERT_FALSE (HasFatalFailure());
        if (move == testsupport::Move::replug)
            waitIdle();
        unit->clearLog();
    }
};

TEST_P (ModifierDialogWhileTheUnitMoves, NothingReachesTheModifiersAndTheUserIsToldOnce)
{
    const auto& c = GetParam();
    showAmp();
    auto* knob = openFromKnob();
    ASSERT_NE (knob, nullptr);
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (57) > 0; }));
    waitIdle();
    prompts.clearShown();
    auto* dropDown = source();
    ASSERT_TRUE (dropDown != nullptr && dropDown->getItemCount() > 3);

    if (c.menu)
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::menu, [&] { moveUnit (c.move); });
        dropDown->pickerThreshold = 100000;
        prompts.answerMenu (4);
        dropDown->showPopup();
        ASSERT_TRUE (acting.hasActed());
    }
    else
    {
        moveUnit (c.move);
        ASSERT_FALSE (HasFatalFailure());
        dropDown->setPendingIndex (3);
        dropDown->setPendingIndex (2);
    }
    testsupport::pumpPending();
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (200);
        runTicks (1);
    }
    if (c.move != testsupport::Move::unplug)
        waitIdle();

    const auto sent = receivedCommands();
    if (c.told == nullptr)
    {
        int writes = 0;
        for (uint32_t write : { 9u, 82u, 58u, 59u })
            writes += (int) std::count (sent.begin(), sent.end(), write);
        EXPECT_GT (writes, 0) << c.name << ": the choice did not reach the modifier";
        EXPECT_FALSE (promptShownContaining ("nothing was changed")) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
        return;
    }
    for (uint32_t write : { 9u, 82u, 58u, 59u })
        EXPECT_EQ (std::count (sent.begin(), sent.end(), write), 0) << c.name << ": command " << write;
    EXPECT_EQ (dialog().getModifierBlockId(), 0) << c.name;
    EXPECT_EQ (promptsShownContaining (c.told), 1) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
}

constexpr const char* modifierMoved = "The unit moved to another preset, scene or channel while the modifier's value field was open";

const ModifierMoveCase modifierMoveCases[] = {
    { "SourceMenuPreset", testsupport::Move::preset, true, modifierMoved },
    { "SourceMenuPresetCopy", testsupport::Move::presetCopy, true, modifierMoved },
    { "SourceMenuUnplug", testsupport::Move::unplug, true, "The unit went offline while the modifier's value field was open" },
    { "SourceMenuReplug", testsupport::Move::replug, true, "The unit was unplugged and connected again while the modifier's value field was open" },
    { "LaterChangePreset", testsupport::Move::preset, false, modifierMoved },
    { "SourceMenuScene", testsupport::Move::scene, true, nullptr },
    { "SourceMenuChannel", testsupport::Move::channel, true, nullptr },
};

INSTANTIATE_TEST_SUITE_P (EveryMove, ModifierDialogWhileTheUnitMoves, ::testing::ValuesIn (modifierMoveCases),
                          [] (const ::testing::TestParamInfo<ModifierMoveCase>& info) { return std::string (info.param.name); });
}

// The modifier dialog's walks, as cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::modifierPromptWalks()
{
    std::vector<NamedPromptWalk> walks;
    for (const auto& c : apptest::modifierdialogtest::modifierMoveCases)
        walks.push_back ({ BoundPrompt::modifierValue, c.move,
                           caseName ("EveryMove/ModifierDialogWhileTheUnitMoves.NothingReachesTheModifiersAndTheUserIsToldOnce/", c.name) });
    return walks;
}
