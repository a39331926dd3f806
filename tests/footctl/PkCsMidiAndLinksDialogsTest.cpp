// The control-switch MIDI and layout links dialogs on the application
// connected to the simulated unit: opened from the layout and per-preset
// pages, the table bound to the control switch the unit reports, the
// unit's values on the cells, the typed values and their limits, the reset,
// the links of a layout switch and of a per-preset switch with and without
// view links, how often they ask, how they close, and their look.

#include "../app/ConnectedUnitFixture.h"
#include "support/PortPassForTests.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "footctl/PkSwitchEditor.h"
#include "model/ParamAddressFamilies.h"
#include "model/QVLEffectParam.h"
#include "sim/SimFootController.h"
#include "sim/SimPkGlobals.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <functional>
#include <set>

namespace apptest::pkcsmidiandlinksdialogstest
{
namespace
{
constexpr uint16_t global = 1;
constexpr uint16_t foot = 199;
constexpr uint16_t presetPk = 200;

// The parameter of a cell of control switch cs (0 to 5).
int csParam (int cs, int row, int column)
{
    return PkCsMidiDlg::cellParam (cs, row, column);
}

class PkCsMidiAndLinksDialogsTest : public ConnectedUnitFixture
{
protected:
    MainContentComponent& content() { return *window().getContent(); }
    PkCsMidiDlg& csMidi() { return *content().getPkCsMidiDlg(); }
    PkLayoutLinksDlg& links() { return *content().getPkLayoutLinksDlg(); }
    PkSwitchEditor& page() { return *content().getPkSwitchEditor(); }
    PPSwitchEditor& ppPage() { return *content().getPPSwitchEditor(); }

    void connectWithInput (SimIdentity identity = {})
    {
        connectIdle (identity);
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    void clickWidget (juce::Component* c)
    {
        ASSERT_NE (c, nullptr);
        input->click (*c, c->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
    }

    void openCsMidi()
    {
        if (! page().isVisible())
            target().performFromMenu (2406);
        ASSERT_TRUE (page().isVisible());
        clickWidget (page().getButton ("btnCsMidi"));
        ASSERT_TRUE (csMidi().isVisible());
    }

    int csValue (int param)
    {
        return onUnit ([param] (SimUnitState& s) {
            uint16_t word = 0;
            SimPkGlobals::read (s, param, word);
            return (int) word;
        });
    }

    void putCs (int param, int value)
    {
        onUnit ([param, value] (SimUnitState& s) {
            SimPkGlobals::put (s, param, value);
            return 0;
        });
    }

    int footValue (int effect, int param)
    {
        return onUnit ([effect, param] (SimUnitState& s) { return SimFootController::getValue (s, effect, param); });
    }

    void setFootValue (int effect, int param, int value)
    {
        onUnit ([effect, param, value] (SimUnitState& s) {
            SimFootController::setValue (s, effect, param, value);
            s.bumpChangeCount (effect);
            return 0;
        });
    }

    int countAsked (uint32_t command, uint32_t effect, uint32_t param)
    {
        return (int) testsupport::envelopesReceived (*unit, [&] (const SimEnvelope& e) {
                   return e.command == command && e.firstArg == effect && e.secondArg == param;
               }).size();
    }

    std::vector<SimEnvelope> setsOf (uint32_t effect, uint32_t param)
    {
        return testsupport::envelopesReceived (*unit, [&] (const SimEnvelope& e) {
            return testsupport::isParameterSet (e) && e.firstArg == effect && e.secondArg == param;
        });
    }

    // Until every control of the dialog has been asked and answered.
    bool settled (PkDialogFrame& dialog)
    {
        return pollUntil ([&] {
            for (auto* control : dialog.getControls())
                if (control->requestHold.isActive())
                    return false;
            return dialog.getLastRefreshTime() != 0 && ! dialog.hasRequestsOnTheirWay();
        });
    }

    // Until the dialog is settled and a refresh has passed since without
    // reading a control again. The answer to the dialog's first look at the
    // unit's change counters arrives with its first reads, and the refresh
    // after it reads the controls once more: a log cleared before that
    // refresh would see those reads.
    bool readsStopped (PkDialogFrame& dialog)
    {
        const auto controlReads = [&] {
            int reads = 0;
            for (auto* control : dialog.getControls())
                for (const uint32_t command : { 26u, 27u })
                    reads += countAsked (command, control->getEffectId(), control->getParamId());
            return reads;
        };

        for (int round = 0; round < 10; ++round)
        {
            if (! settled (dialog))
                return false;
            const auto reads = controlReads();
            const auto refreshed = dialog.getLastRefreshTime();
            if (! pollUntil ([&] { return dialog.getLastRefreshTime() != refreshed; }) || ! settled (dialog))
                return false;
            if (controlReads() == reads)
                return true;
        }
        return false;
    }

    static juce::String shownText (K3DropDownCtrl* dropDown)
    {
        return dropDown != nullptr && dropDown->getValueLabel() != nullptr ? dropDown->getValueLabel()->getText()
                                                                          : juce::String ("<none>");
    }

    // Types the text into the cell's value editor as a person would, then
    // commits it with Return; with dispatch, the messages that posts are
    // handled before it returns.
    static juce::String typeInto (K3DropDownCtrl& cell, const juce::String& text, bool dispatch = true)
    {
        cell.openEditorOrPopup();
        auto* label = cell.getValueLabel();
        auto* editor = label != nullptr ? label->getCurrentTextEditor() : nullptr;
        if (editor == nullptr)
            return "<no editor>";
        editor->selectAll();
        editor->insertTextAtCaret (text);
        const auto entered = editor->getText();
        label->hideEditor (false);
        if (dispatch)
            testsupport::pumpPending();
        return entered;
    }

    // Takes the replies that reach the dialog as the main window's tick
    // does, without dispatching any message, until the condition holds or
    // the deadline passes: what the tick does when its timer message was
    // queued before a message still waiting.
    bool takeRepliesUntil (PkDialogFrame& dialog, const std::function<bool()>& condition, int deadlineMs = 5000)
    {
        const auto deadline = juce::Time::getMillisecondCounter()
                              + static_cast<juce::uint32> (deadlineMs) * static_cast<juce::uint32> (testpaths::waitScale);
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return condition();
            dialog.refresh();
            juce::Thread::yield();
        }
        return true;
    }
};

//==============================================================================
TEST_F (PkCsMidiAndLinksDialogsTest, TheTableFollowsTheControlSwitchTheUnitReports)
{
    makeUnit();
    putCs (6985, 3); // CS4
    putCs (6982, 1);
    putCs (csParam (3, 0, 0), 0);   // command 1: none
    putCs (csParam (3, 1, 0), 2);   // command 2: a type without a number
    putCs (csParam (3, 2, 0), 1);
    putCs (csParam (3, 3, 0), 1);
    putCs (csParam (3, 2, 3), 127);
    putCs (csParam (3, 3, 3), 128); // off
    putCs (csParam (3, 2, 2), 64);
    putCs (csParam (3, 1, 1), 10);
    connectWithInput();

    openCsMidi();
    EXPECT_EQ (content().getOpenDialog(), &csMidi());
    EXPECT_EQ (csMidi().getPanelBounds(), juce::Rectangle<int> (365, 316, 550, 300));
    EXPECT_EQ (csMidi().getInnerBounds(), juce::Rectangle<int> (366, 343, 548, 272));
    ASSERT_NE (csMidi().getTitleLabel(), nullptr);
    EXPECT_EQ (csMidi().getTitleLabel()->getBounds(), juce::Rectangle<int> (365, 316, 550, 28));
    ASSERT_NE (csMidi().getSelector(), nullptr);
    ASSERT_NE (csMidi().getEnable(), nullptr);
    EXPECT_EQ (csMidi().getSelector()->getBounds().getPosition(), juce::Point<int> (378, 353));
    EXPECT_EQ (csMidi().getEnable()->getBounds().getPosition(), juce::Point<int> (378, 393));
    ASSERT_NE (csMidi().getResetButton(), nullptr);
    EXPECT_EQ (csMidi().getResetButton()->getBounds(), juce::Rectangle<int> (804, 355, 100, 22));
    EXPECT_EQ (csMidi().getTableLabels().size(), 9);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), csMidi().getSelector());

    // The selector reports 3: CS4's enable and commands.
    ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == 3; }));
    EXPECT_EQ (csMidi().getEnable()->getParamId(), 6982);
    EXPECT_EQ (csMidi().getCell (1, 0)->getParamId(), 6999);
    EXPECT_EQ (csMidi().getCell (3, 4)->getParamId(), 7082 + 12 + 3);
    EXPECT_EQ (csMidi().getSelector()->getParamId(), 6985);
    ASSERT_TRUE (settled (csMidi()));
    ASSERT_TRUE (pollUntil ([&] { return shownText (csMidi().getCell (3, 3)) == "--"; }));

    // Values are read as integers.
    EXPECT_GT (countAsked (27, global, 6999), 0);
    EXPECT_EQ (countAsked (26, global, 6999), 0);
    EXPECT_EQ (csMidi().getSelector()->getSelectedItemValue(), 3);
    EXPECT_EQ (csMidi().getEnable()->getSelectedItemValue(), 1);

    // TYPE 0: the row's other cells are off; 2: NUMBER only.
    for (int column = 1; column < 5; ++column)
        EXPECT_FALSE (csMidi().getCell (0, column)->isEnabled()) << column;
    EXPECT_TRUE (csMidi().getCell (1, 1)->isEnabled());
    EXPECT_FALSE (csMidi().getCell (1, 2)->isEnabled());
    EXPECT_TRUE (csMidi().getCell (1, 3)->isEnabled());
    EXPECT_TRUE (csMidi().getCell (1, 4)->isEnabled());
    for (int column = 1; column < 5; ++column)
        EXPECT_TRUE (csMidi().getCell (2, column)->isEnabled()) << column;

    // 127 is a value, 128 is off.
    EXPECT_EQ (shownText (csMidi().getCell (2, 3)), "127");
    EXPECT_EQ (shownText (csMidi().getCell (3, 3)), "--");
    EXPECT_EQ (shownText (csMidi().getCell (2, 2)), "64");
    EXPECT_EQ (csMidi().getCell (1, 1)->getSelectedItemValue(), 10);
    EXPECT_EQ (csMidi().getCell (1, 1)->getItemCount(), 16);
    // A channel of 128 and above is off too, though the list has no "--".
    ParamValue channelOff;
    channelOff.effectId = global;
    channelOff.paramId = (uint16_t) csParam (3, 2, 1);
    channelOff.valueIndex = 200;
    csMidi().parameterReceived (channelOff);
    EXPECT_EQ (shownText (csMidi().getCell (2, 1)), "--");
    EXPECT_LT (csMidi().getCell (2, 1)->getSelectedIndex(), 0);

    // The same control switch reported again does not re-bind: nothing is
    // read again while the unit's counter stands. The first binding's reads
    // are all done before the log is cleared (on a busy machine one can
    // still be on its way, or still to come).
    ASSERT_TRUE (readsStopped (csMidi()));
    unit->clearLog();
    ParamValue same;
    same.effectId = global;
    same.paramId = 6985;
    same.valueIndex = 3;
    csMidi().parameterReceived (same);
    for (int i = 0; i < 4; ++i)
    {
        clock.advance (400);
        runTicks (2);
    }
    EXPECT_EQ (countAsked (27, global, 6999), 0);
    EXPECT_EQ (countAsked (27, global, 6982), 0);

    // Choosing CS2 sends the selector; its set's reply does not re-bind
    // (no refresh passes while the application is busy) ...
    settings()->changeBusyCount (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! csMidi().hasRequestsOnTheirWay(); }));
    auto* selector = csMidi().getSelector();
    int cs2 = -1;
    for (int i = 0; i < selector->getItemCount(); ++i)
        if (selector->getItem (i)->id == 1)
            cs2 = i;
    ASSERT_GE (cs2, 0);
    ASSERT_TRUE (selector->setSelectedItemIndex (cs2, true));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return csValue (6985) == 1 && ! csMidi().hasRequestsOnTheirWay(); }));
    EXPECT_EQ (setsOf (global, 6985).size(), 1u);
    EXPECT_EQ (csMidi().getBoundControlSwitch(), 3);
    EXPECT_EQ (csMidi().getEnable()->getParamId(), 6982);
    // ... the next read does.
    settings()->changeBusyCount (true);
    ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == 1; }));
    EXPECT_EQ (csMidi().getEnable()->getParamId(), 6980);
    EXPECT_EQ (csMidi().getCell (0, 0)->getParamId(), 6986 + 4);
    EXPECT_TRUE (pollUntil ([&] { return countAsked (27, global, 6990) > 0; }));

    // A selector value outside 0 to 5 leaves the table as it is.
    ParamValue outside = same;
    outside.valueIndex = 6;
    csMidi().parameterReceived (outside);
    EXPECT_EQ (csMidi().getBoundControlSwitch(), 1);

    // Escape goes to the focused control and up to the dialog. The X
    // server's own focus-in for the main window, sent when the fixture
    // focused it, can arrive this late on a loaded machine; JUCE then hands
    // the keyboard focus to the window itself or to the control that had it
    // last (a cell of the table, the reset button), not back to the
    // selector (seen once in some fifty runs beside other tests). So the
    // key goes out once the table has settled on its binding (no read on
    // its way), and the selector takes the focus back first wherever it
    // went, as the person's click on it would; nothing runs between that
    // and the key.
    ASSERT_TRUE (settled (csMidi()));
    csMidi().getSelector()->grabKeyboardFocus();
    ASSERT_TRUE (csMidi().getSelector()->hasKeyboardFocus (true))
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                ? juce::Component::getCurrentlyFocusedComponent()->getName()
                : juce::String ("no focused component"));
    ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (csMidi().isVisible());
    EXPECT_EQ (content().getOpenDialog(), nullptr);
    // The widgets stay.
    EXPECT_EQ (csMidi().getControls().size(), 22);
}

//==============================================================================
TEST_F (PkCsMidiAndLinksDialogsTest, TypedValuesTheirLimitsAndOff)
{
    makeUnit();
    putCs (csParam (0, 0, 0), 1);
    putCs (csParam (0, 0, 2), 20);
    putCs (csParam (0, 0, 3), 100);
    putCs (csParam (0, 0, 4), 5);
    connectWithInput();
    openCsMidi();
    ASSERT_TRUE (settled (csMidi()));
    auto* number = csMidi().getCell (0, 2);
    auto* on = csMidi().getCell (0, 3);
    auto* off = csMidi().getCell (0, 4);
    ASSERT_TRUE (number != nullptr && on != nullptr && off != nullptr);
    ASSERT_TRUE (pollUntil ([&] { return shownText (on) == "100" && shownText (off) == "5"; }));
    EXPECT_TRUE (number->isNumericMode());
    EXPECT_FALSE (csMidi().getCell (0, 0)->isNumericMode());
    EXPECT_EQ (number->getTooltip(), "Click to enter value.");
    EXPECT_EQ (on->getTooltip(), "Click to enter a value of 0-127 or \"--\" for OFF.");
    EXPECT_EQ (csMidi().getCell (0, 1)->getTooltip(), "Click to show menu.");
    unit->clearLog();

    // NUMBER: digits only, three at most.
    EXPECT_EQ (typeInto (*number, "1a-2345"), "123");
    // Until the unit's value is read back (the set moved the unit's counter).
    ASSERT_TRUE (pollUntil ([&] {
        return csValue (csParam (0, 0, 2)) == 123 && countAsked (27, global, csParam (0, 0, 2)) > 0
               && ! csMidi().hasRequestsOnTheirWay();
    }));
    EXPECT_EQ (shownText (number), "123");
    // The values take the minus sign: "--" is off, sent as -1.
    EXPECT_EQ (typeInto (*off, "--"), "--");
    ASSERT_TRUE (pollUntil ([&] { return csValue (csParam (0, 0, 4)) == 128; }));
    auto sets = setsOf (global, csParam (0, 0, 4));
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].command, 9u);
    EXPECT_EQ (sets[0].valueAsFloat(), -1.0f);
    ASSERT_TRUE (pollUntil ([&] { return shownText (off) == "--"; }));

    // Three digits above 127 pass the editor but are not sent: the cell
    // shows the unit's value again. Nor are they for NUMBER.
    unit->clearLog();
    for (const char* text : { "999", "128" })
    {
        EXPECT_EQ (typeInto (*on, text), text);
        EXPECT_EQ (shownText (on), "100") << text;
    }
    EXPECT_EQ (typeInto (*number, "200"), "200");
    EXPECT_EQ (shownText (number), "123");
    // 127 and 0 are.
    EXPECT_EQ (typeInto (*on, "127"), "127");
    ASSERT_TRUE (pollUntil ([&] { return csValue (csParam (0, 0, 3)) == 127; }));
    EXPECT_EQ (typeInto (*on, "0"), "0");
    ASSERT_TRUE (pollUntil ([&] { return csValue (csParam (0, 0, 3)) == 0; }));
    runTicks (3);
    std::vector<float> sent;
    for (const auto& set : setsOf (global, csParam (0, 0, 3)))
        sent.push_back (set.valueAsFloat());
    EXPECT_EQ (sent, (std::vector<float> { 127.0f, 0.0f }));
    EXPECT_TRUE (setsOf (global, csParam (0, 0, 2)).empty());

    // A menu cell sends its item's id.
    auto* type = csMidi().getCell (0, 0);
    int pc = -1;
    for (int i = 0; i < type->getItemCount(); ++i)
        if (type->getItem (i)->id == 2)
            pc = i;
    ASSERT_GE (pc, 0);
    ASSERT_TRUE (type->setSelectedItemIndex (pc, true));
    ASSERT_TRUE (pollUntil ([&] { return csValue (csParam (0, 0, 0)) == 2 && ! number->isEnabled(); }));
}

//==============================================================================
// A value typed while the unit's answer to a read of the cell is on its way
// reaches the unit and stays in the cell, though the answer (the value from
// before) is taken before the typing's own message is handled.
TEST_F (PkCsMidiAndLinksDialogsTest, AValueTypedWhileTheCellIsReadReachesTheUnit)
{
    const int onParam = csParam (0, 0, 3);
    makeUnit();
    putCs (csParam (0, 0, 0), 1);
    putCs (onParam, 127);
    connectWithInput();
    openCsMidi();
    auto* on = csMidi().getCell (0, 3);
    ASSERT_NE (on, nullptr);
    // The cell read, with the refreshes running (the application is not busy).
    ASSERT_TRUE (pollUntil ([&] { return shownText (on) == "127" && settings()->refreshIntervals[2] > 0; }));
    // No read of an earlier refresh may still be on its way: its answer
    // would end the hold of the read below before the race is set up.
    ASSERT_TRUE (settled (csMidi()));
    unit->clearLog();

    // From here no message is dispatched until the end of the race. The
    // unit's answers wait while a tick of the main window reads the table
    // again (as when the selector re-binds it): the cell is asked.
    unit->setHeldReplies (0x01, true);
    csMidi().bindToControlSwitch (0);
    clock.advance (1000);
    csMidi().refresh();
    ASSERT_TRUE (on->requestHold.isActive());

    // "0" is typed; then the unit answers (127, its value) and the next tick
    // takes the answers before the typing's message, as when its timer
    // message was queued first.
    EXPECT_EQ (typeInto (*on, "0", false), "0");
    unit->setHeldReplies (0x01, false);
    ASSERT_TRUE (takeRepliesUntil (csMidi(), [&] { return ! on->requestHold.isActive(); }));
    EXPECT_GT (countAsked (27, global, (uint32_t) onParam), 0);

    // "0" reached the unit, once, and the cell shows it (read back).
    ASSERT_TRUE (pollUntil ([&] { return csValue (onParam) == 0; }));
    ASSERT_TRUE (pollUntil ([&] { return shownText (on) == "0"; }));
    runTicks (3);
    std::vector<float> sent;
    for (const auto& set : setsOf (global, (uint32_t) onParam))
        sent.push_back (set.valueAsFloat());
    EXPECT_EQ (sent, (std::vector<float> { 0.0f }));
    EXPECT_EQ (shownText (on), "0");
    EXPECT_EQ (csValue (onParam), 0);
}

//==============================================================================
TEST_F (PkCsMidiAndLinksDialogsTest, ResetAsksAndResetsTheCommandsOfTheControlSwitch)
{
    makeUnit();
    putCs (6985, 5); // CS6
    putCs (6984, 1);
    putCs (csParam (5, 2, 3), 12);
    putCs (csParam (0, 2, 3), 13); // CS1 keeps its own
    connectWithInput();
    openCsMidi();
    ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == 5; }));
    ASSERT_TRUE (settled (csMidi()));
    unit->clearLog();

    std::set<uint32_t> expected { 6984 };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            expected.insert ((uint32_t) csParam (5, row, column));
    auto resets = [&] {
        return testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) { return e.command == 15; });
    };

    // Cancel: nothing.
    prompts.clearShown();
    prompts.answerOkCancel (false);
    clickWidget (csMidi().getResetButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getShown().size() == 1; }));
    EXPECT_EQ (prompts.getShown()[0].text, "Reset all the commands for CS6 External MIDI?");
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    runTicks (5);
    EXPECT_TRUE (resets().empty());

    // OK: 21 resets, the enable first.
    prompts.answerOkCancel (true);
    clickWidget (csMidi().getResetButton());
    ASSERT_TRUE (pollUntil ([&] { return resets().size() == 21 && csValue (6984) == 0; }));
    std::set<uint32_t> reset;
    for (const auto& e : resets())
    {
        EXPECT_EQ (e.firstArg, global);
        reset.insert (e.secondArg);
    }
    EXPECT_EQ (reset, expected);
    EXPECT_EQ (resets().front().secondArg, 6984u);
    EXPECT_TRUE (pollUntil ([&] { return csValue (csParam (5, 2, 3)) == 127; })); // the default
    EXPECT_EQ (csValue (csParam (0, 2, 3)), 13);
    EXPECT_EQ (csValue (6985), 5); // the selector is not reset
}

//==============================================================================
// Reset all, with one of its 21 resets refused or left unanswered by the unit:
// the user is told once, in the action's own words, that it was not
// completed; without a fault nothing is told.
struct ResetFaultCase
{
    const char* name;
    int status;               // the third reset's answer: -1 none, 0 no fault
    const char* told;         // empty: nothing told
};

class PkCsMidiResetFaults : public PkCsMidiAndLinksDialogsTest,
                            public ::testing::WithParamInterface<ResetFaultCase>
{
};

TEST_P (PkCsMidiResetFaults, AResetValueTheUnitDidNotTakeIsToldOnce)
{
    const auto& fault = GetParam();
    makeUnit();
    putCs (6985, 5); // CS6
    putCs (csParam (5, 2, 3), 12);
    connectWithInput();
    openCsMidi();
    ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == 5; }));
    ASSERT_TRUE (settled (csMidi()));
    unit->clearLog();
    if (fault.status != 0)
        unit->setCommandFaultOnNth (15, 3, fault.status);

    prompts.clearShown();
    prompts.answerOkCancel (true);
    clickWidget (csMidi().getResetButton());
    auto resets = [&] {
        return testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) { return e.command == 15; });
    };
    ASSERT_TRUE (pollUntil ([&] {
        if (fault.status == -1)
            clock.advance (400);
        return resets().size() == 21 && ! csMidi().hasRequestsOnTheirWay();
    }));
    runTicks (5);
    unit->setCommandFaultOnNth (15, 0, 0);

    juce::StringArray told;
    for (const auto& shown : prompts.getShown())
        if (! shown.text.endsWithChar ('?'))
            told.add (shown.text);
    if (juce::String (fault.told).isEmpty())
    {
        EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
        return;
    }
    ASSERT_EQ (told.size(), 1) << told.joinIntoString ("\n");
    EXPECT_EQ (told[0], juce::String (fault.told));
    EXPECT_FALSE (told[0].containsIgnoreCase ("done"));
}

INSTANTIATE_TEST_SUITE_P (
    Faults, PkCsMidiResetFaults,
    ::testing::Values (
        ResetFaultCase { "NoFault", 0, "" },
        ResetFaultCase { "Refused", 5,
                         "Reset all the commands for CS6 External MIDI was not completed: 1 value could not be written "
                         "to the unit (the unit refused)." },
        ResetFaultCase { "Unanswered", -1,
                         "Reset all the commands for CS6 External MIDI was not completed: 1 value could not be written "
                         "to the unit (the unit did not answer)." }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct LinksCase
{
    int layout, layoutSwitch;
    uint16_t effect;
    uint16_t tapLayoutPk2, tapLayoutPk1, holdViewPk4;
    const char* title;
};

class PkLayoutLinksTableTest : public PkCsMidiAndLinksDialogsTest,
                               public ::testing::WithParamInterface<LinksCase>
{
};

TEST_P (PkLayoutLinksTableTest, AddressesTitleAndTheUnitsValues)
{
    const auto& c = GetParam();
    makeUnit();
    setFootValue (c.effect, c.tapLayoutPk2, 7);
    setFootValue (c.effect, c.holdViewPk4, 2);
    setFootValue (c.effect, c.tapLayoutPk1, 0);
    connectWithInput (); // firmware newer than 12.06: view links

    links().setup (16, c.layout, c.layoutSwitch);
    ASSERT_TRUE (links().isVisible());
    EXPECT_EQ (content().getOpenDialog(), &links());
    EXPECT_EQ (links().getPanelBounds(), juce::Rectangle<int> (353, 259, 575, 415));
    EXPECT_EQ (links().getTitleLabel()->getText(), c.title);
    EXPECT_TRUE (links().viewLinksSupported());

    auto* tapPk2 = links().getDropDown (PkLayoutLinksDlg::tapLayout, 1);
    auto* tapPk1 = links().getDropDown (PkLayoutLinksDlg::tapLayout, 0);
    auto* holdViewPk4 = links().getDropDown (PkLayoutLinksDlg::holdView, 3);
    ASSERT_TRUE (tapPk2 != nullptr && tapPk1 != nullptr && holdViewPk4 != nullptr);
    EXPECT_EQ (tapPk2->getEffectId(), c.effect);
    EXPECT_EQ (tapPk2->getParamId(), c.tapLayoutPk2);
    EXPECT_EQ (tapPk1->getParamId(), c.tapLayoutPk1);
    EXPECT_EQ (holdViewPk4->getEffectId(), c.effect);
    EXPECT_EQ (holdViewPk4->getParamId(), c.holdViewPk4);
    EXPECT_TRUE (holdViewPk4->isEnabled());
    EXPECT_EQ (holdViewPk4->getTooltip(), "Click to show menu.");
    EXPECT_EQ (tapPk2->getParamName(), "PK #2");
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), tapPk1);

    ASSERT_TRUE (settled (links()));
    ASSERT_TRUE (pollUntil ([&] { return tapPk2->getSelectedItemValue() == 7 && holdViewPk4->getSelectedItemValue() == 2; }));
    EXPECT_EQ (shownText (tapPk2), "Layout 7");
    EXPECT_EQ (shownText (holdViewPk4), "View 2");
    EXPECT_EQ (shownText (tapPk1), "--");
    EXPECT_GT (countAsked (27, c.effect, c.holdViewPk4), 0);
    EXPECT_EQ (countAsked (26, c.effect, c.holdViewPk4), 0);

    // "--" sends 0, "Layout 3" 3, "View 2" 2.
    unit->clearLog();
    ASSERT_TRUE (tapPk2->setSelectedItemIndex (0, true));
    ASSERT_TRUE (pollUntil ([&] { return footValue (c.effect, c.tapLayoutPk2) == 0; }));
    ASSERT_TRUE (tapPk1->setSelectedItemIndex (3, true));
    ASSERT_TRUE (pollUntil ([&] { return footValue (c.effect, c.tapLayoutPk1) == 3; }));
    setFootValue (c.effect, c.holdViewPk4, 1);
    ASSERT_TRUE (pollUntil ([&] { return holdViewPk4->getSelectedItemValue() == 1; }));
    ASSERT_TRUE (holdViewPk4->setSelectedItemIndex (1, true));
    ASSERT_TRUE (pollUntil ([&] { return footValue (c.effect, c.holdViewPk4) == 2; }));
    for (auto [param, value] : { std::pair<uint16_t, float> { c.tapLayoutPk2, 0.0f }, { c.tapLayoutPk1, 3.0f },
                                 { c.holdViewPk4, 2.0f } })
    {
        const auto sets = setsOf (c.effect, param);
        ASSERT_EQ (sets.size(), 1u) << param;
        EXPECT_EQ (sets[0].command, 9u);
        EXPECT_EQ (sets[0].valueAsFloat(), value);
    }
    // The unit's values come back on the drop-downs.
    EXPECT_TRUE (pollUntil ([&] { return shownText (tapPk1) == "Layout 3" && shownText (holdViewPk4) == "View 2"; }));
}

INSTANTIATE_TEST_SUITE_P (Switches, PkLayoutLinksTableTest,
                          ::testing::Values (LinksCase { 2, 4, foot, 4866, 4730 + 24 + 4, 6437,
                                                         "Layout Links : Layout 3 Switch 5" },
                                             LinksCase { -1, 0, presetPk, 1117, 1093, 1501,
                                                         "Layout Links : Per-Preset Switch 1" }),
                          [] (const auto& info) { return info.param.layout < 0 ? "PerPresetSwitch" : "LayoutSwitch"; });

//==============================================================================
class PkLayoutLinksFirmwareTest : public PkCsMidiAndLinksDialogsTest,
                                  public ::testing::WithParamInterface<int>
{
};

TEST_P (PkLayoutLinksFirmwareTest, ViewLinksOnlyFromFirmware1206)
{
    const bool views = GetParam() >= 6;
    SimIdentity identity;
    identity.firmwareMajor = 12;
    identity.firmwareMinor = GetParam();
    makeUnit (identity);
    setFootValue (foot, 5653, 2); // tap view PK #1 of layout 1 switch 1
    connectWithInput (identity);

    links().setup (16, 0, 0);
    auto* view = links().getDropDown (PkLayoutLinksDlg::tapView, 0);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (links().viewLinksSupported(), views);
    ASSERT_TRUE (settled (links()));
    runTicks (3);
    if (views)
    {
        EXPECT_TRUE (view->isEnabled());
        EXPECT_EQ (view->getTooltip(), "Click to show menu.");
        EXPECT_TRUE (pollUntil ([&] { return shownText (view) == "View 2"; }));
        EXPECT_GT (countAsked (27, foot, 5653), 0);
        return;
    }
    EXPECT_FALSE (view->isEnabled());
    EXPECT_EQ (shownText (view), "--");
    EXPECT_EQ (view->getTooltip(), "Please install Tarqon III firmware 12.06 or greater for Layout Link View support.");
    EXPECT_EQ (view->getParamId(), PkDialogFrame::noParam);
    // Never read, never written.
    view->setSelectedItemIndex (1, true);
    for (int i = 0; i < 3; ++i)
    {
        clock.advance (400);
        runTicks (2);
    }
    for (const bool tap : { true, false })
        for (int k = 0; k < 4; ++k)
        {
            uint16_t effect = 0, param = 0;
            getPkSwitchParamId (tap, 0, 0, k + 1, effect, param);
            EXPECT_EQ (countAsked (27, foot, param), 0) << param;
            EXPECT_TRUE (setsOf (foot, param).empty()) << param;
        }
    EXPECT_EQ (footValue (foot, 5653), 2);
    // The layouts work as usual.
    EXPECT_GT (countAsked (27, foot, 4730), 0);
}

INSTANTIATE_TEST_SUITE_P (Firmware, PkLayoutLinksFirmwareTest, ::testing::Values (5, 6),
                          [] (const auto& info) { return "Firmware12_0" + std::to_string (info.param); });

//==============================================================================
TEST_F (PkCsMidiAndLinksDialogsTest, LinksAreNotAskedWhilePausedAndCloseAtOnce)
{
    connectWithInput();
    settings()->refreshRate = 2;
    runTicks (2);
    links().setup (16, 0, 3);
    ASSERT_TRUE (settled (links()));

    // The refreshes ask again once the previous answers are in (a pass
    // may find the application busy for a moment: its interval is 0 then).
    unit->clearLog();
    EXPECT_TRUE (pollUntil ([&] { return countAsked (27, foot, 4730 + 3) >= 2 && countAsked (27, foot, 6085 + 3) >= 2; }));

    transport()->setCommunicationPaused (true, PortPassForTests::pass());
    runTicks (2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! links().hasRequestsOnTheirWay(); }));
    unit->clearLog();
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (300);
        runTicks (1);
    }
    EXPECT_TRUE (testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
                     return e.firstArg == 199 && (e.command == 26 || e.command == 27);
                 }).empty());
    transport()->setCommunicationPaused (false, PortPassForTests::pass());

    // Escape closes it; so does a press outside the panel.
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (links().isVisible());
    links().setup (16, 0, 3);
    const auto panel = links().getPanelBounds();
    input->click (links(), juce::Point<int> (panel.getX() + 10, panel.getY() + 10).toFloat());
    testsupport::pumpPending();
    EXPECT_TRUE (links().isVisible());
    input->click (links(), juce::Point<int> (panel.getX() - 1, panel.getCentreY()).toFloat());
    testsupport::pumpPending();
    EXPECT_FALSE (links().isVisible());
    // And the content's closing of its dialogs.
    links().setup (16, 0, 3);
    csMidi().open (16);
    EXPECT_TRUE (content().closeDialogs (false, false));
    EXPECT_FALSE (links().isVisible() || csMidi().isVisible());
}

//==============================================================================
TEST_F (PkCsMidiAndLinksDialogsTest, ThePagesButtonsOpenTheDialogsForTheirSwitch)
{
    connectWithInput();
    target().performFromMenu (2406);
    ASSERT_TRUE (page().isVisible());
    page().selectLayout (2, true);
    // The user's pick: the page's refreshes follow the switch whose button
    // is down.
    clickWidget (page().getFootswitch (4));
    ASSERT_EQ (page().getCurrentLayout(), 2);
    ASSERT_EQ (page().getCurrentSwitch(), 4);
    prompts.clearShown();
    clickWidget (page().getButton ("btnLayoutLinks"));
    ASSERT_TRUE (links().isVisible());
    EXPECT_EQ (links().getTitleLabel()->getText(), "Layout Links : Layout 3 Switch 5");
    EXPECT_EQ (links().getDropDown (PkLayoutLinksDlg::tapLayout, 1)->getParamId(), 4866);
    EXPECT_TRUE (prompts.getShown().empty()); // no "Coming soon." box
    links().requestClose();

    clickWidget (page().getButton ("btnCsMidi"));
    EXPECT_TRUE (csMidi().isVisible());
    EXPECT_EQ (csMidi().getModelByte(), 16);
    csMidi().requestClose();
    EXPECT_TRUE (prompts.getShown().empty());

    target().performFromMenu (2513);
    ASSERT_TRUE (ppPage().isVisible());
    ppPage().clickPresetSwitch (6);
    clickWidget (ppPage().getButton ("btnLayoutLinks"));
    ASSERT_TRUE (links().isVisible());
    EXPECT_EQ (links().getTitleLabel()->getText(), "Layout Links : Per-Preset Switch 7");
    EXPECT_EQ (links().getDropDown (PkLayoutLinksDlg::tapLayout, 0)->getEffectId(), presetPk);
    EXPECT_EQ (links().getDropDown (PkLayoutLinksDlg::tapLayout, 0)->getParamId(), 1093 + 6);
    EXPECT_TRUE (prompts.getShown().empty());
}

//==============================================================================
TEST_F (PkCsMidiAndLinksDialogsTest, SnapshotsWithTheUnitsValues)
{
    makeUnit();
    putCs (6985, 1); // CS2
    putCs (6980, 1);
    const int types[] = { 1, 2, 3, 0 };
    for (int row = 0; row < 4; ++row)
    {
        putCs (csParam (1, row, 0), types[row]);
        putCs (csParam (1, row, 1), row + 1);
        putCs (csParam (1, row, 2), 10 + row);
        putCs (csParam (1, row, 3), row == 1 ? 128 : 127);
        putCs (csParam (1, row, 4), row == 0 ? 128 : 0);
    }
    for (int k = 0; k < 4; ++k)
    {
        uint16_t effect = 0, param = 0;
        getPkSwitchParamId2 (true, 0, 2, k + 1, effect, param);
        setFootValue (foot, param, k * 2);
        getPkSwitchParamId2 (false, 0, 2, k + 1, effect, param);
        setFootValue (foot, param, 9 - k);
        getPkSwitchParamId (true, 0, 2, k + 1, effect, param);
        setFootValue (foot, param, 1 + k % 2);
        getPkSwitchParamId (false, 0, 2, k + 1, effect, param);
        setFootValue (foot, param, 2 - k % 2);
    }
    connectWithInput();

    openCsMidi();
    ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == 1; }));
    ASSERT_TRUE (settled (csMidi()));
    ASSERT_TRUE (pollUntil ([&] {
        return shownText (csMidi().getCell (1, 3)) == "--" && shownText (csMidi().getCell (3, 2)) == "13"
               && ! csMidi().getCell (3, 1)->isEnabled() && csMidi().getEnable()->getSelectedItemValue() == 1;
    }));
    runTicks (3);
    // Every widget lies inside the panel's inner area.
    for (auto* control : csMidi().getControls())
        EXPECT_TRUE (csMidi().getInnerBounds().contains (dynamic_cast<juce::Component*> (control)->getBounds()))
            << control->getParamName();
    for (auto* label : csMidi().getTableLabels())
        EXPECT_TRUE (csMidi().getInnerBounds().contains (label->getBounds())) << label->getText();
    auto shot = testsupport::takeSnapshot (csMidi(), "pk-cs-midi-dialog");
    const auto inner = csMidi().getInnerBounds();
    EXPECT_TRUE (shot.hasColourAt (20, 20, juce::Colour (0x7f000000), 2));
    EXPECT_TRUE (shot.hasColourAt (csMidi().getPanelBounds().getX() + 40, csMidi().getPanelBounds().getY() + 5,
                                   juce::Colour (0xff444444), 2));
    EXPECT_TRUE (shot.hasColourAt (inner.getX() + 4, inner.getBottom() - 8, juce::Colour (0xff191919), 2));
    // An enabled cell's field and a disabled one's.
    const auto enabledCell = csMidi().getCell (0, 1)->getBounds();
    const auto disabledCell = csMidi().getCell (3, 1)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (enabledCell.getX() + 3, enabledCell.getBottom() - 3, juce::Colour (0xff34363c), 6));
    EXPECT_TRUE (shot.lacksColourAt (disabledCell.getX() + 3, disabledCell.getBottom() - 3, juce::Colour (0xff34363c), 2));
    testsupport::takeSnapshot (content(), "pk-cs-midi-dialog-in-content", testsupport::darkBackground);
    csMidi().requestClose();

    links().setup (16, 0, 2);
    ASSERT_TRUE (settled (links()));
    ASSERT_TRUE (pollUntil ([&] {
        return shownText (links().getDropDown (PkLayoutLinksDlg::holdLayout, 0)) == "Layout 9"
               && shownText (links().getDropDown (PkLayoutLinksDlg::holdView, 3)) == "View 1";
    }));
    runTicks (3);
    for (auto* control : links().getControls())
        EXPECT_TRUE (links().getInnerBounds().contains (dynamic_cast<juce::Component*> (control)->getBounds()))
            << control->getParamName();
    auto linksShot = testsupport::takeSnapshot (links(), "pk-layout-links-dialog");
    const auto linksInner = links().getInnerBounds();
    EXPECT_TRUE (linksShot.hasColourAt (linksInner.getX() + 2, linksInner.getY() + 2, juce::Colour (0xff191919), 2));
    const auto field = links().getDropDown (PkLayoutLinksDlg::tapLayout, 0)->getBounds();
    EXPECT_TRUE (linksShot.hasColourAt (field.getRight() - 3, field.getY() + 3, juce::Colour (0xff34363c), 6));
    // The headings in the accent colour.
    auto* heading = links().getLabel ("labelTap");
    ASSERT_NE (heading, nullptr);
    EXPECT_GT (linksShot.countPixels (heading->getBounds(), juce::Colour (0xff4fa3ff), 40), 10);
    testsupport::takeSnapshot (content(), "pk-layout-links-dialog-in-content", testsupport::darkBackground);

    // At one and a half times the size.
    content().setSize (1920, 1398);
    runTicks (2);
    EXPECT_NEAR (links().getTransform().mat00, 1.5f, 0.01f);
    testsupport::takeSnapshot (content(), "pk-layout-links-dialog-1_5", testsupport::darkBackground);
}
} // namespace
} // namespace apptest::pkcsmidiandlinksdialogstest
