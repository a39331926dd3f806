// The Controllers block's sequencer dialog in the main window against the
// simulated unit: opening it from the block's "Sequencer" tab, the controls
// the firmware gets, the stage count and grid highlight on the steps, what
// each control event sends, Set All, one undo step per gesture, Escape with
// an open value editor, the context menu and its performance commands, and
// its look.

#include "../editor/EditRoadFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "editor/ModifierDialog.h"
#include "model/EffectPage.h"
#include "perform/SequencerDialog.h"
#include "sim/SimModifiers.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/TarqonReadout.h"

#include <cmath>
#include <cstring>
#include <map>

namespace apptest::sequencerdialogtest
{
namespace
{
constexpr uint16_t controllers = 2;
constexpr uint16_t rateParam = 34, tempoParam = 35, stagesParam = 36, runParam = 37;
constexpr uint16_t stepModeParam = 175, dampingParam = 159;
constexpr uint16_t firstStep = 38;

class SequencerDialogTest : public EditRoadFixture
{
protected:
    SequencerDialog& dialog() { return *window().getContent()->getSequencerDialog(); }

    void connect (int major = 33, int minor = 0)
    {
        SimIdentity identity;
        identity.firmwareMajor = major;
        identity.firmwareMinor = minor;
        makeUnit (identity);
        // A steady processor load: the unit's state record stays the same,
        // and the grid does not show its own block again over this one.
        unit->setFixedCpuLoad (20);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
        // The grid's first look at the unit selects a block in the editor:
        // done before the test shows its own.
        ASSERT_TRUE (pollUntil ([&] { return window().getContent()->getGrid()->isInSyncWithDevice(); }));
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        show (controllers);
    }

    // The Controllers block's "Sequencer" tab, clicked.
    void openFromTab()
    {
        QVLLabelComponent* tab = nullptr;
        for (int i = 0; i < 10; ++i)
            if (auto* t = editor().getPageTab (i); t != nullptr && t->isVisible() && t->getText() == "Sequencer")
                tab = t;
        ASSERT_NE (tab, nullptr);
        editor().openPage (tab);
        ASSERT_TRUE (dialog().isVisible());
        // The first reads answered: every step shows the unit's value.
        ASSERT_TRUE (pollEditor ([&] { return stepSlider (32) != nullptr && stepSlider (32)->getReadout()->getDisplayText().isNotEmpty(); }));
    }

    QVLSliderComponent* stepSlider (int step) { return dynamic_cast<QVLSliderComponent*> (dialog().findStepSlider (step)); }

    template <typename Control>
    Control* control (uint16_t paramId) { return dynamic_cast<Control*> (dialog().findControl (paramId)); }

    void setOnUnit (uint16_t fxId, uint16_t paramId, float plain)
    {
        onUnit ([=] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (fxId, paramId, 9, bits, reading);
        });
    }

    int unitIndex (uint16_t fxId, uint16_t paramId)
    {
        return onUnit ([=] (SimUnitState& s) {
            uint32_t v = 0;
            s.readParameterIndex (fxId, paramId, v);
            return (int) v;
        });
    }

    // Sends the event as the control would; the set the unit then receives.
    SimEnvelope eventSends (QVLEffectParam& c, int code)
    {
        const auto before = setsOf (controllers, c.getParamId()).size();
        c.notifyChange (code, true, 0);
        EXPECT_TRUE (waitForSets (controllers, c.getParamId(), before + 1)) << code;
        const auto sets = setsOf (controllers, c.getParamId());
        return sets.empty() ? SimEnvelope {} : sets.back();
    }

    // The item chosen as a person chooses it.
    static void choose (K3DropDownCtrl& dropDown, int id)
    {
        for (int i = 0; i < dropDown.getItemCount(); ++i)
            if (dropDown.getItem (i)->id == id)
            {
                dropDown.setPendingIndex (i);
                return;
            }
        ADD_FAILURE() << "no item " << id;
    }

    static float asFloat (uint32_t bits)
    {
        float f = 0.0f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }

    // The ids of the menu's items with their enabled state, and the titles
    // of its submenus.
    static void collectItems (const juce::PopupMenu& menu, std::map<int, juce::PopupMenu::Item>& out,
                              std::vector<juce::String>& submenus)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                submenus.push_back (item.text);
                collectItems (*item.subMenu, out, submenus);
            }
            else if (item.itemID != 0)
                out[item.itemID] = item;
        }
    }

    // The centre of the part of a step's bar that shows its value, in the
    // dialog's coordinates.
    juce::Point<int> barPoint (int step)
    {
        auto* slider = stepSlider (step);
        const auto area = slider->getIndicatorArea (slider->getValueProportion());
        return area.getCentre().toInt() + slider->getPosition();
    }
};
} // namespace

//==============================================================================
TEST_F (SequencerDialogTest, OpensFromTheControllersTabWithItsControlsStagesDimTheRestAndGridHighlightShadesGroups)
{
    connect();
    setOnUnit (controllers, stagesParam, 8.0f);
    // The steps stand at 100 %, so that every bar shows its colour.
    for (int i = 0; i < 32; ++i)
        setOnUnit (controllers, (uint16_t) (firstStep + i), 1.0f);
    EXPECT_FALSE (dialog().isVisible());
    openFromTab();

    // The editor makes no controls of the page: the dialog does, over the
    // whole window, with its title and close button.
    EXPECT_TRUE (editor().getControls().isEmpty());
    EXPECT_EQ (dialog().getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());
    ASSERT_NE (dialog().getTitleLabel(), nullptr);
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Sequencer");
    ASSERT_NE (dialog().getCloseButton(), nullptr);
    for (int step = 1; step <= 32; ++step)
    {
        auto* slider = stepSlider (step);
        ASSERT_NE (slider, nullptr) << step;
        EXPECT_TRUE (juce::Rectangle<int> (39, 256, 1202, 447).contains (slider->getBounds())) << step;
    }
    // The layout places step n at 10 + 37 (n - 1), moved into the frame.
    EXPECT_EQ (stepSlider (1)->getPosition(), juce::Point<int> (48, 267));
    EXPECT_EQ (stepSlider (2)->getPosition(), juce::Point<int> (85, 267));
    for (auto id : { rateParam, tempoParam, stagesParam, runParam, stepModeParam, dampingParam,
                     SequencerDialog::setAllParam, SequencerDialog::setAllValueParam, SequencerDialog::gridHighlightParam })
        EXPECT_NE (dialog().findControl (id), nullptr) << id;
    // The keyboard focus is on the first control.
    EXPECT_TRUE (dynamic_cast<juce::Component*> (dialog().getControls().getFirst())->hasKeyboardFocus (true));

    // Stages 8: steps 9 to 32 dimmed.
    ASSERT_TRUE (pumpEditor ([&] { return stepSlider (9)->getAlpha() < 1.0f; }));
    for (int step = 1; step <= 32; ++step)
        EXPECT_FLOAT_EQ (stepSlider (step)->getAlpha(), step <= 8 ? 1.0f : 168.0f / 255.0f) << step;

    // Grid Highlight 4: steps 1, 5, ... 29 shaded.
    auto* highlight = control<K3DropDownCtrl> (SequencerDialog::gridHighlightParam);
    ASSERT_NE (highlight, nullptr);
    choose (*highlight, 4);
    highlight->notifyChange (4, true, 0);
    const auto shade = juce::Colour (0xff393939);
    for (int step = 1; step <= 32; ++step)
        EXPECT_EQ (stepSlider (step)->getIndicatorColour() == shade, (step - 1) % 4 == 0) << step;

    auto shot = testsupport::takeSnapshot (dialog(), "sequencer-dialog", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (barPoint (1).x, barPoint (1).y, shade, 10));
    EXPECT_TRUE (shot.lacksColourAt (barPoint (2).x, barPoint (2).y, shade, 10));
    EXPECT_TRUE (shot.hasColourAt (barPoint (5).x, barPoint (5).y, shade, 10));
    // The dimmed steps are drawn darker than the steps played: a step
    // beyond the stages is the played step's picture at alpha 168/255 over
    // the dialog's field (the even steps are all "B" sliders at 100 %, and
    // none of those sampled is shaded).
    EXPECT_LT (shot.pixelAt (barPoint (10).x, barPoint (10).y).getPerceivedBrightness(),
               shot.pixelAt (barPoint (2).x, barPoint (2).y).getPerceivedBrightness() - 0.05f);
    const auto played = shot.pixelAt (barPoint (2).x, barPoint (2).y);
    for (int step : { 10, 16, 32 })
    {
        const auto dimmed = juce::Colour (0xff191919).interpolatedWith (played, 168.0f / 255.0f);
        EXPECT_TRUE (shot.hasColourAt (barPoint (step).x, barPoint (step).y, dimmed, 4)) << step;
    }
    // The frame and its inner field.
    EXPECT_TRUE (shot.hasColourAt (40, 240, juce::Colour (0xff444444).interpolatedWith (testsupport::darkBackground, 0.0f), 12));
    EXPECT_TRUE (shot.hasColourAt (60, 700, juce::Colour (0xff191919), 6));

    // Off (reset): the steps' own colour again.
    highlight->notifyChange (9, true, 0);
    EXPECT_NE (stepSlider (1)->getIndicatorColour(), shade);
    EXPECT_EQ (stepSlider (1)->getIndicatorColour(), stepSlider (2)->getIndicatorColour());

    // The close button closes it and removes its controls.
    dialog().getCloseButton()->triggerClick();
    ASSERT_TRUE (pumpEditor ([&] { return ! dialog().isVisible(); }));
    EXPECT_TRUE (dialog().getControls().isEmpty());
}

TEST_F (SequencerDialogTest, EachControlEventSendsItsKindToTheUnit)
{
    connect();
    openFromTab();
    auto* step = dialog().findControl (firstStep + 4);
    ASSERT_NE (step, nullptr);

    // Steps up and down, fine and coarse, and the reset.
    const std::pair<int, uint32_t> steps[] = { { 5, 10 }, { 6, 12 }, { 7, 11 }, { 8, 13 }, { 9, 15 } };
    for (const auto& [code, kind] : steps)
        EXPECT_EQ (eventSends (*step, code).command, kind) << code;

    // A value change by kind of control: a knob's and a slider's position,
    // a toggle's 1 or 0, a drop-down's item id.
    auto* rate = control<QVLRotaryKnob> (rateParam);
    ASSERT_NE (rate, nullptr);
    rate->setValueProportion (0.25f);
    auto set = eventSends (*rate, 4);
    EXPECT_EQ (set.command, 82u);
    EXPECT_NEAR (asFloat (set.value), 0.25f, 0.01f);

    auto* slider = stepSlider (5);
    slider->setThumbPosition (0.75f);
    // Where the thumb went (in whole pixels) is what the event sends; the
    // dialog's refresh may show the unit's earlier value again before the
    // set has reached the unit.
    const auto placed = slider->getValueProportion();
    set = eventSends (*slider, 4);
    EXPECT_EQ (set.command, 82u);
    EXPECT_NEAR (asFloat (set.value), placed, 0.001f);
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (controllers, firstStep + 4) - placed) < 0.01f; }));

    auto* stepMode = control<K3ToggleCtrl> (stepModeParam);
    ASSERT_NE (stepMode, nullptr);
    stepMode->setToggleState (true);
    set = eventSends (*stepMode, 2);
    EXPECT_EQ (set.command, 82u);
    EXPECT_EQ (asFloat (set.value), 1.0f);
    ASSERT_TRUE (waitForSetAnswered (controllers, stepModeParam));
    stepMode->setToggleState (false);
    EXPECT_EQ (asFloat (eventSends (*stepMode, 2).value), 0.0f);

    auto* tempo = control<K3DropDownCtrl> (tempoParam);
    ASSERT_NE (tempo, nullptr);
    choose (*tempo, 3);
    set = eventSends (*tempo, 4);
    EXPECT_EQ (set.command, 9u);
    EXPECT_EQ (asFloat (set.value), 3.0f);
    ASSERT_TRUE (pumpEditor ([&] { return unitIndex (controllers, tempoParam) == 3; }));
}

TEST_F (SequencerDialogTest, StepsRepeatedWhileOneIsOnItsWayAreJoinedAndResetsAreNot)
{
    connect();
    openFromTab();
    // Three events in a row, before the unit's reply to the first can be
    // taken in: a joinable step waits behind the set on its way and the last
    // one replaces it, so two sets reach the unit; every reset goes out.
    struct Case
    {
        int code;
        uint32_t kind;
        size_t sets;
    };
    const Case cases[] = { { 5, 10, 2 }, { 6, 12, 2 }, { 7, 11, 2 }, { 8, 13, 2 }, { 9, 15, 3 } };
    // The steps stand half way: every step moves the value, so the editor
    // holds the unit's final value only once the last set's reply is in.
    for (int i = 0; i < 5; ++i)
        setOnUnit (controllers, (uint16_t) (firstStep + 8 + i), 0.5f);
    uint16_t paramId = firstStep + 8;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        auto* step = dialog().findControl (paramId);
        ASSERT_NE (step, nullptr);
        const auto before = setsOf (controllers, paramId).size();
        for (int i = 0; i < 3; ++i)
            step->notifyChange (c.code, true, 0);
        // Until the unit has every set and the dialog has taken in the reply
        // to the last one it follows (the next case's first set is then the
        // one on its way).
        ASSERT_TRUE (pumpEditor ([&] {
            dialog().processReplies();
            return setsOf (controllers, paramId).size() >= before + c.sets && transport()->getNumQueuedRequests() == 0
                   && cachesUnitValue (controllers, paramId);
        }));
        dialog().processReplies();
        const auto sets = setsOf (controllers, paramId);
        ASSERT_EQ (sets.size(), before + c.sets);
        for (auto i = before; i < sets.size(); ++i)
            EXPECT_EQ (sets[i].command, c.kind);
        ++paramId;
    }
}

TEST_F (SequencerDialogTest, ATypedStepValueIsSentOverTheDisplayScale)
{
    connect();
    openFromTab();
    auto* slider = stepSlider (3);
    ASSERT_NE (slider->getReadout(), nullptr);
    const auto before = setsOf (controllers, firstStep + 2).size();
    slider->getReadout()->showEditor();
    if (auto* field = slider->getReadout()->getEditor())
        field->selectAll();
    input->typeText ("40");
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (waitForSets (controllers, firstStep + 2, before + 1));
    const auto set = setsOf (controllers, firstStep + 2).back();
    EXPECT_EQ (set.command, 9u);
    // 40 % on a 0..1 step shown times 100.
    EXPECT_NEAR (asFloat (set.value), 0.4f, 0.0001f);
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPlain (controllers, firstStep + 2) - 0.4f) < 0.001f; }));
}

TEST_F (SequencerDialogTest, SetAllWritesTheTypedValueIntoEveryStepInOrder)
{
    connect();
    openFromTab();
    auto* button = control<QVLPaintedButton> (SequencerDialog::setAllParam);
    auto* readout = control<TarqonReadout> (SequencerDialog::setAllValueParam);
    ASSERT_NE (button, nullptr);
    ASSERT_NE (readout, nullptr);

    // Nothing typed yet: nothing to write.
    button->triggerClick();
    runTicks (5);
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE (setsOf (controllers, (uint16_t) (firstStep + i)).empty());

    // The typed value is kept by the editor, not sent.
    readout->showEditor();
    if (auto* field = readout->getEditor())
        field->selectAll();
    input->typeText ("25");
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    runTicks (5);
    EXPECT_FALSE (readout->isValueEditorOpen());
    for (const auto& e : received())
        EXPECT_NE (e.secondArg, SequencerDialog::setAllValueParam);

    unit->clearLog();
    button->triggerClick();
    ASSERT_TRUE (pumpEditor ([&] {
        int n = 0;
        for (const auto& e : received())
            n += e.command == 9 && e.firstArg == controllers;
        return n == 32;
    }));
    std::vector<uint32_t> order;
    for (const auto& e : received())
        if (e.command == 9 && e.firstArg == controllers)
        {
            order.push_back (e.secondArg);
            EXPECT_NEAR (asFloat (e.value), 0.25f, 0.0001f);
        }
    ASSERT_EQ (order.size(), 32u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (order[(size_t) i], (uint32_t) (firstStep + i));
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPlain (controllers, firstStep + 31) - 0.25f) < 0.001f; }));
}

TEST_F (SequencerDialogTest, OneSliderDragIsOneUndoStepOnTheUnit)
{
    connect();
    openFromTab();
    auto* slider = stepSlider (7);
    const uint16_t paramId = firstStep + 6;
    ASSERT_TRUE (waitForUnitValueRead (controllers, paramId));
    const float before = unitPosition (controllers, paramId);

    auto* thumb = slider->getThumb();
    ASSERT_NE (thumb, nullptr);
    const auto centre = thumb->getLocalBounds().toFloat().getCentre();
    input->drag (*thumb, centre, centre.translated (0.0f, before > 0.5f ? 80.0f : -80.0f), 6);
    const float after = slider->getValueProportion();
    ASSERT_GT (std::abs (after - before), 0.1f);
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (controllers, paramId) - after) < 0.01f; }));
    EXPECT_FALSE (setsOf (controllers, paramId).empty());

    // Ctrl+Z over the dialog steps its own history: the whole drag goes.
    ASSERT_TRUE (dialog().getUndoManager().canUndo());
    EXPECT_EQ (window().getContent()->getFocusedUndoClient(), &dialog());
    ASSERT_TRUE (input->pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (controllers, paramId) - before) < 0.01f; }));
    EXPECT_FALSE (dialog().getUndoManager().canUndo());
}

TEST_F (SequencerDialogTest, EscapeKeepsTheDialogWhileAReadoutEditorIsOpen)
{
    connect();
    openFromTab();
    auto* readout = control<TarqonReadout> (SequencerDialog::setAllValueParam);
    ASSERT_NE (readout, nullptr);
    readout->showEditor();
    ASSERT_TRUE (readout->isValueEditorOpen());
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_FALSE (dialog().getControls().isEmpty());

    readout->hideEditor();
    ASSERT_FALSE (readout->isValueEditorOpen());
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (dialog().getControls().isEmpty());
    // Other keys are not the dialog's.
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('a')));
}

struct FirmwareCase
{
    int major, minor;
    bool runIsToggle;
    bool hasStep;
};

class SequencerFirmwareTest : public SequencerDialogTest, public ::testing::WithParamInterface<FirmwareCase>
{
};

TEST_P (SequencerFirmwareTest, RunAndStepFollowTheFirmware)
{
    const auto c = GetParam();
    connect (c.major, c.minor);
    openFromTab();
    auto* run = dialog().findControl (runParam);
    ASSERT_NE (run, nullptr);
    EXPECT_EQ (dynamic_cast<K3ToggleCtrl*> (run) != nullptr, c.runIsToggle);
    EXPECT_EQ (dynamic_cast<K3DropDownCtrl*> (run) != nullptr, ! c.runIsToggle);
    EXPECT_EQ (dialog().findControl (stepModeParam) != nullptr, c.hasStep);
    int runs = 0;
    for (auto* control : dialog().getControls())
        runs += control->getParamId() == runParam;
    EXPECT_EQ (runs, 1);
    if (! c.runIsToggle)
    {
        EXPECT_EQ (dynamic_cast<K3DropDownCtrl*> (run)->getItemCount(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P (Versions, SequencerFirmwareTest,
                          ::testing::Values (FirmwareCase { 16, 3, true, false }, FirmwareCase { 16, 4, false, true },
                                             FirmwareCase { 33, 0, false, true }));

TEST_F (SequencerDialogTest, AStepsMenuOffersThePerformanceCommandsAndTopAAssignsThatStep)
{
    connect();
    // The editor had a control touched last under the dialog: the command
    // must not assign that one.
    openFromTab();
    auto* step = dialog().findControl (firstStep + 4);
    ASSERT_NE (step, nullptr);

    prompts.answerMenu (2516);
    step->notifyChange (13, true, 0);
    std::map<int, juce::PopupMenu::Item> items;
    std::vector<juce::String> submenus;
    collectItems (prompts.getLastMenu(), items, submenus);
    EXPECT_EQ (submenus, (std::vector<juce::String> { "Add Performance Controls: Per-Preset", "Add Performance Controls: Global" }));
    for (int id = 2516; id <= 2535; ++id)
        EXPECT_EQ (items.count (id), 1u) << id;
    ASSERT_EQ (items.count (-1), 1u);
    EXPECT_EQ (items[-1].text, "Edit Modifier...");
    EXPECT_TRUE (items[-1].isEnabled); // the steps can carry a modifier
    // The command is enabled over the dialog.
    juce::ApplicationCommandInfo info (2516);
    target().getCommandInfo (2516, info);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    // The menu runs the chosen command through the command manager, as a
    // shown menu does once it closes.
    ASSERT_NE (items[2516].commandManager, nullptr);
    items[2516].commandManager->invokeDirectly (2516, false);
    ASSERT_TRUE (pumpEditor ([&] { return unitIndex (201, 10) == controllers && unitIndex (201, 20) == firstStep + 4
                                          && unitIndex (201, 0) == 1; })); // a slider
    // Label 2 is the step's name.
    EXPECT_EQ (unitIndex (201, 190), (int) '5');
}

TEST_F (SequencerDialogTest, EditModifierOpensTheModifierDialogAndAnAttachedModifierShows)
{
    connect();
    openFromTab();
    // A modifier on step 2.
    onUnit ([] (SimUnitState& s) { return s.extension<SimModifiers>().attach (controllers, firstStep + 1); });
    auto* step = dialog().findControl (firstStep + 1);
    ASSERT_TRUE (pollEditor ([&] { return step->isModifierEnabled(); }));
    EXPECT_FALSE (dialog().findControl (firstStep)->isModifierEnabled());

    prompts.answerMenu (-1);
    step->notifyChange (13, true, 0);
    auto* modifiers = window().getContent()->getModifierDialog();
    ASSERT_TRUE (modifiers->isVisible());
    EXPECT_EQ (modifiers->getTargetEffectId(), controllers);
    EXPECT_EQ (modifiers->getTargetParamId(), firstStep + 1);
    EXPECT_TRUE (modifiers->getTitleLabel()->getText().endsWith (" - Sequencer 2")) << modifiers->getTitleLabel()->getText();
}

//==============================================================================
// A step's menu left open while the unit moves on, to another preset or
// away: the performance command chosen in it assigns nothing anywhere (not
// the step in the preset shown now, not the editor's control under the
// dialog), and the user is told once. Another scene or channel in the same
// preset leaves the command acting.
struct MovedCase
{
    const char* name;
    testsupport::Move move;
    // The one message; none where the move leaves the preset as it was (the
    // performance commands assign the step in the preset, whatever its
    // scene): the command assigns the step, and nothing is said.
    const char* told;
};

class SequencerMenuWhileTheUnitMoves : public SequencerDialogTest, public ::testing::WithParamInterface<MovedCase>
{
};

TEST_P (SequencerMenuWhileTheUnitMoves, ACommandChosenAfterTheMoveAssignsNothing)
{
    const auto& c = GetParam();
    connect();
    openFromTab();
    ASSERT_FALSE (HasFatalFailure());
    auto* step = dialog().findControl (firstStep + 4);
    ASSERT_NE (step, nullptr);
    waitIdle();
    prompts.clearShown();

    testsupport::ActingPrompts acting (prompts);
    acting.actDuringNext (ScriptedUserPrompts::Kind::menu, [&] {
        unitMakes (c.move, controllers);
        if (c.move == testsupport::Move::replug)
            waitIdle();
        unit->clearLog();
    });
    prompts.answerMenu (2516);
    step->notifyChange (13, true, 0);
    ASSERT_TRUE (acting.hasActed());
    // The menu posts its command before it returns; it runs now.
    std::map<int, juce::PopupMenu::Item> items;
    std::vector<juce::String> submenus;
    collectItems (prompts.getLastMenu(), items, submenus);
    ASSERT_NE (items[2516].commandManager, nullptr);
    items[2516].commandManager->invokeDirectly (2516, false);
    testsupport::pumpPending();
    runTicks (5);
    if (c.move != testsupport::Move::unplug)
        waitIdle();
    testsupport::pumpPending();

    if (c.told == nullptr)
    {
        EXPECT_FALSE (testsupport::envelopesReceived (*unit, testsupport::isParameterSet).empty())
            << c.name << ": the step was not assigned";
        EXPECT_FALSE (promptShownContaining ("nothing was changed")) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
        return;
    }
    EXPECT_TRUE (testsupport::envelopesReceived (*unit, testsupport::isParameterSet).empty()) << c.name;
    int told = 0;
    for (const auto& text : prompts.getShownTexts())
        told += text.contains (c.told) ? 1 : 0;
    EXPECT_EQ (told, 1) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
}

constexpr const char* stepMenuMoved = "The unit moved to another preset, scene or channel while the step's menu was open";

const MovedCase movedCases[] = {
    { "Preset", testsupport::Move::preset, stepMenuMoved },
    { "PresetCopy", testsupport::Move::presetCopy, stepMenuMoved },
    { "Scene", testsupport::Move::scene, nullptr },
    { "Channel", testsupport::Move::channel, nullptr },
    { "Unplug", testsupport::Move::unplug, "The unit went offline while the step's menu was open" },
    { "Replug", testsupport::Move::replug, "The unit was unplugged and connected again while the step's menu was open" },
};

INSTANTIATE_TEST_SUITE_P (EveryMove, SequencerMenuWhileTheUnitMoves, ::testing::ValuesIn (movedCases),
                          [] (const ::testing::TestParamInfo<MovedCase>& info) { return std::string (info.param.name); });

// A step value typed into its field while the unit moves on (another
// preset, the unit gone, the unit gone and back): the field took the
// Controllers block's channel in the preset it opened on, and Return after
// the move sends nothing, told once.
struct TypedMoveCase
{
    const char* name;
    testsupport::Move move;
    const char* told;
};

class SequencerValueWhileTheUnitMoves : public SequencerDialogTest, public ::testing::WithParamInterface<TypedMoveCase>
{
};

TEST_P (SequencerValueWhileTheUnitMoves, AValueTypedBeforeTheMoveReachesNoStep)
{
    const auto& c = GetParam();
    connect();
    openFromTab();
    ASSERT_FALSE (HasFatalFailure());
    auto* step = stepSlider (5);
    ASSERT_TRUE (step != nullptr && step->getReadout() != nullptr);
    waitIdle();
    prompts.clearShown();

    // The move may rebuild the dialog's controls, the field with them.
    juce::Component::SafePointer<TarqonReadout> field (step->getReadout());
    field->showEditor();
    ASSERT_NE (field->getEditor(), nullptr);
    field->getEditor()->setText ("5");
    const bool unitGoes = c.move == testsupport::Move::unplug || c.move == testsupport::Move::replug;
    unitMakes (c.move, controllers);
    ASSERT_FALSE (HasFatalFailure());
    if (c.move == testsupport::Move::replug)
        waitIdle();
    unit->clearLog();
    // Return in the field, if the move left it open (the unit's going
    // closes the dialog, and its field with what was typed).
    juce::Component::SafePointer<juce::TextEditor> editorBox (field != nullptr ? field->getEditor() : nullptr);
    const bool stillOpen = editorBox != nullptr && dialog().isVisible();
    if (! unitGoes)
    {
        EXPECT_TRUE (stillOpen);
    }
    if (stillOpen)
        editorBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    testsupport::pumpPending();
    runTicks (5);
    if (c.move != testsupport::Move::unplug)
        waitIdle();

    EXPECT_TRUE (testsupport::envelopesReceived (*unit, testsupport::isParameterSet).empty()) << c.name;
    EXPECT_EQ (promptsShownContaining (c.told), stillOpen ? 1 : 0) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
}

constexpr const char* valueFieldMoved = "The unit moved to another preset, scene or channel while the sequencer's value field was open";

const TypedMoveCase typedMoveCases[] = {
    { "Preset", testsupport::Move::preset, valueFieldMoved },
    { "PresetCopy", testsupport::Move::presetCopy, valueFieldMoved },
    { "Scene", testsupport::Move::scene, valueFieldMoved },
    { "Channel", testsupport::Move::channel, valueFieldMoved },
    { "Unplug", testsupport::Move::unplug, "The unit went offline while the sequencer's value field was open" },
    { "Replug", testsupport::Move::replug, "The unit was unplugged and connected again while the sequencer's value field was open" },
};

INSTANTIATE_TEST_SUITE_P (EveryMove, SequencerValueWhileTheUnitMoves, ::testing::ValuesIn (typedMoveCases),
                          [] (const ::testing::TestParamInfo<TypedMoveCase>& info) { return std::string (info.param.name); });
}

// The prompts this file walks in cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::sequencerPromptWalks()
{
    std::vector<NamedPromptWalk> walks;
    for (const auto& c : apptest::sequencerdialogtest::movedCases)
        walks.push_back ({ BoundPrompt::sequencerStepMenu, c.move,
                           caseName ("EveryMove/SequencerMenuWhileTheUnitMoves.ACommandChosenAfterTheMoveAssignsNothing/", c.name) });
    for (const auto& c : apptest::sequencerdialogtest::typedMoveCases)
        walks.push_back ({ BoundPrompt::sequencerValue, c.move,
                           caseName ("EveryMove/SequencerValueWhileTheUnitMoves.AValueTypedBeforeTheMoveReachesNoStep/", c.name) });
    return walks;
}
