// The per-preset switch page on the application connected to the simulated
// unit: opening and closing it (command 2513, the strip's button, selecting
// effect 200, the layout page's buttons), its two views, the override rows
// and their commands, the switch menu's device operations, the function
// clipboard and ring colours, what it reads and when, and its look.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/PPFootSwitchCtrl.h"
#include "device/engine/NamedOperations.h"
#include "device/link/MidiProcessing.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "footctl/PkSwitchEditor.h"
#include "grid/ControlUnitContent.h"
#include "sim/SimEnvelopeWrap.h"
#include "sim/SimFootController.h"
#include "sim/SimHandlers.h"
#include "sim/SimPkGlobals.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <atomic>
#include <map>
#include <memory>

namespace apptest::ppswitcheditortest
{
namespace
{
constexpr int pk = 200;

// The parameters of one per-preset switch that a copy moves: tap and hold
// categories, functions, display functions, custom labels and values, and
// the ring colour (not the links).
std::vector<int> switchParams (int d)
{
    std::vector<int> out;
    for (int base : { 0, 24, 48, 216, 240, 264 })
        out.push_back (base + d);
    for (int i = 0; i < 6; ++i)
    {
        out.push_back (72 + 6 * d + i);
        out.push_back (288 + 6 * d + i);
    }
    for (int c = 0; c < 11; ++c)
    {
        out.push_back (432 + 11 * d + c);
        out.push_back (696 + 11 * d + c);
    }
    out.push_back (1069 + d);
    return out;
}

// A per-preset switch with its own values on the unit.
void fillSwitch (SimUnitState& s, int d, int seed, const juce::String& tapLabel)
{
    SimFootController::setValue (s, pk, d, 1 + seed % 7);
    SimFootController::setValue (s, pk, 24 + d, seed % 3);
    SimFootController::setValue (s, pk, 48 + d, 1);
    SimFootController::setValue (s, pk, 216 + d, 1 + (seed + 2) % 7);
    SimFootController::setValue (s, pk, 240 + d, (seed + 1) % 3);
    SimFootController::setValue (s, pk, 264 + d, 2);
    for (int i = 0; i < 6; ++i)
    {
        SimFootController::setValue (s, pk, 72 + 6 * d + i, seed + i);
        SimFootController::setValue (s, pk, 288 + 6 * d + i, seed + 10 + i);
    }
    SimFootController::setText (s, pk, 432 + 11 * d, 11, tapLabel);
    SimFootController::setText (s, pk, 696 + 11 * d, 11, "H" + juce::String (seed));
    SimFootController::setValue (s, pk, 1069 + d, 1 + seed % 11);
}

class PPSwitchEditorTest : public ConnectedUnitFixture
{
protected:
    PPSwitchEditor& page() { return *window().getContent()->getPPSwitchEditor(); }
    PkSwitchEditor& layoutPage() { return *window().getContent()->getPkSwitchEditor(); }

    int pkValue (int param)
    {
        return onUnit ([param] (SimUnitState& s) { return SimFootController::getValue (s, pk, param); });
    }
    std::vector<int> pkValues (const std::vector<int>& params)
    {
        return onUnit ([&params] (SimUnitState& s) {
            std::vector<int> out;
            for (int p : params)
                out.push_back (SimFootController::getValue (s, pk, p));
            return out;
        });
    }
    std::vector<int> overridesOnUnit() { return pkValues (rangeOf (960, 108)); }
    static std::vector<int> rangeOf (int first, int count)
    {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            out.push_back (first + i);
        return out;
    }

    // The unit's writes of effect 200 since the log was cleared.
    std::vector<std::pair<uint32_t, int>> sets (uint32_t command = 9)
    {
        std::vector<std::pair<uint32_t, int>> out;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            if (e.firstArg == (uint32_t) pk && e.command == command)
                out.emplace_back (e.secondArg, (int) std::lround (e.valueAsFloat()));
        return out;
    }

    int countAsked (uint32_t command, uint32_t effect, uint32_t param)
    {
        int n = 0;
        for (const auto& e : testsupport::envelopesReceived (*unit, [] (const SimEnvelope&) { return true; }))
            if (e.command == command && e.firstArg == effect && e.secondArg == param)
                ++n;
        return n;
    }

    // Connected; countersMoved: the unit has been in use, its change
    // counters have moved (a fresh unit's stay at 0).
    void connect (SimIdentity identity = {}, bool countersMoved = true)
    {
        if (unit == nullptr)
            makeUnit (identity);
        if (countersMoved)
            onUnit ([] (SimUnitState& s) {
                for (int effect : { 1, 199, 200 })
                    s.bumpChangeCount (effect);
                return 0;
            });
        connectIdle (identity);
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    void openPage()
    {
        target().performFromMenu (2513);
        ASSERT_TRUE (page().isVisible());
    }

    // Until a few passes have run and their replies are in.
    bool settle (int passes = 3)
    {
        const int start = page().getRefreshPassCount();
        return pollUntil ([&] { return page().getRefreshPassCount() >= start + passes && transport()->getNumQueuedRequests() == 0; });
    }

    void clickWidget (juce::Component* c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        ASSERT_NE (c, nullptr);
        input->click (*c, c->getLocalBounds().getCentre().toFloat(), mods);
        testsupport::pumpPending();
    }

    void choose (K3DropDownCtrl* field, int id)
    {
        ASSERT_NE (field, nullptr);
        for (int i = 0; i < field->getItemCount(); ++i)
            if (field->getItem (i)->id == id)
            {
                field->setPendingIndex (i);
                testsupport::pumpPending();
                return;
            }
        FAIL() << "no item " << id << " in " << field->getName();
    }

    bool shows (K3DropDownCtrl* field, int id)
    {
        return field != nullptr && field->getSelectedIndex() >= 0 && field->getItem (field->getSelectedIndex())->id == id;
    }

    std::map<juce::String, bool> lastMenuEnabled()
    {
        std::map<juce::String, bool> out;
        const auto menu = prompts.getLastMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (! it.getItem().isSeparator)
                out[it.getItem().text] = it.getItem().isEnabled;
        return out;
    }

    // Runs the switch menu by a right-click on switch d's widget.
    void runSwitchMenu (int d, int item)
    {
        prompts.answerMenu (item);
        clickWidget (page().getFootswitch (d), juce::ModifierKeys::rightButtonModifier);
    }

    bool operationsDone() { return manager()->isIdle(); }

    // The page open on switch 5, which has functions and the tap label
    // "SOLO", with everything read.
    void openOnSwitchFive()
    {
        makeUnit();
        onUnit ([] (SimUnitState& s) {
            fillSwitch (s, 4, 2, "SOLO");
            return 0;
        });
        connect();
        refreshNames();
        openPage();
        page().clickPresetSwitch (4);
        ASSERT_TRUE (pollUntil ([&] { return shows (page().getDropDown ("ddTapCategory"), 3); }));
        ASSERT_TRUE (settle());
    }
};
} // namespace

//==============================================================================
TEST_F (PPSwitchEditorTest, CommandShowsTheDefinitionsAndHidesThePageAgain)
{
    connect();
    ASSERT_LT (cachedNameCount(), 512);
    auto& refresh = manager()->getOperation (OperationId::refreshPresetNames);
    const auto queuedRefreshes = [&] {
        const auto& queue = manager()->getRunQueue();
        return (int) std::count (queue.begin(), queue.end(), &refresh);
    };

    openPage();
    EXPECT_TRUE (prompts.getShown().empty()); // no "Coming soon." box
    EXPECT_EQ (queuedRefreshes(), 1);
    // Closed and opened again while the names are read: not queued twice.
    target().performFromMenu (2513);
    EXPECT_FALSE (page().isVisible());
    openPage();
    EXPECT_EQ (queuedRefreshes(), 1);
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 147, 1280, 789));
    EXPECT_EQ (page().getView(), 1);
    EXPECT_TRUE (page().getDefinitionsParent()->isVisible());
    EXPECT_FALSE (page().getOverridesParent()->isVisible());
    EXPECT_EQ (page().getSelected(), 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().getFootswitch (0)->getToggleState(); }));
    EXPECT_EQ (page().getFootswitch (0)->getTitleLabel()->getText(), "PP#1");
    auto* strip = window().getContent()->getControlStrip();
    auto* perPreset = dynamic_cast<QVLPaintedButton*> (strip->findWidget ("btnPerPresetPk"));
    ASSERT_NE (perPreset, nullptr);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return perPreset->getToggleState(); }));

    // Per-preset switch 8 stands in the second row, second column.
    EXPECT_EQ (page().getFootswitch (7)->getPosition(), page().getSwitchesOrigin() + juce::Point<int> (217, 87));

    // The page labels switch the views and move the tab's boxes.
    auto* overridesLabel = page().getPageLabel (0);
    auto* definitionsLabel = page().getPageLabel (1);
    ASSERT_NE (overridesLabel, nullptr);
    EXPECT_EQ ((int) page().getPageStrokeBox().bounds.getX(), definitionsLabel->getX());
    clickWidget (overridesLabel);
    EXPECT_EQ (page().getView(), 0);
    EXPECT_TRUE (page().getOverridesParent()->isVisible());
    EXPECT_FALSE (page().getDefinitionsParent()->isVisible());
    EXPECT_EQ ((int) page().getPageStrokeBox().bounds.getX(), overridesLabel->getX());
    EXPECT_EQ ((int) page().getPageFillBox().bounds.getX(), overridesLabel->getX() + 1);
    EXPECT_TRUE (overridesLabel->isSelected());
    EXPECT_FALSE (definitionsLabel->isSelected());
    clickWidget (definitionsLabel);
    EXPECT_EQ (page().getView(), 1);

    // The command again closes it; the strip's button goes dark.
    target().performFromMenu (2513);
    EXPECT_FALSE (page().isVisible());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! perPreset->getToggleState(); }));

    // The strip's button and selecting effect 200 toggle it too.
    // (The strip's buttons wait while the preset names are read.)
    waitIdle();
    ASSERT_TRUE (perPreset->isEnabled());
    clickWidget (perPreset);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().isVisible(); }));
    clickWidget (perPreset);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! page().isVisible(); }));
    EXPECT_TRUE (target().invokeSelectEffect (200));
    EXPECT_TRUE (page().isVisible());
    EXPECT_TRUE (target().invokeSelectEffect (200));
    EXPECT_FALSE (page().isVisible());

    // The layout page gives way to it, and it to the layout page.
    target().performFromMenu (2406);
    ASSERT_TRUE (layoutPage().isVisible());
    openPage();
    EXPECT_FALSE (layoutPage().isVisible());
    target().performFromMenu (2406);
    EXPECT_FALSE (page().isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
}

//==============================================================================
TEST_F (PPSwitchEditorTest, OverrideRowsShowTheUnitsSwitchesAndWriteTheOverride)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        // Layout 1 switch 3: Scene, function 1; layout 5 switch 12 overridden by PP# 7.
        SimFootController::setValue (s, 199, 2, 3);
        SimFootController::setValue (s, 199, 108 + 2, 1);
        SimFootController::setValue (s, pk, 960 + 12 * 4 + 11, 6);
        SimFootController::setText (s, 199, 1944 + 32 * 4, 32, "  Scenes  ");
        return 0;
    });
    connect();
    openPage();
    clickWidget (page().getPageLabel (0));

    const auto categoryText = onUnit ([] (SimUnitState& s) { return SimFootController::displayText (s, 199, 2); });
    const auto functionText = onUnit ([] (SimUnitState& s) { return SimFootController::displayText (s, 199, 110); });
    ASSERT_TRUE (pollUntil ([&] {
        return page().getTypeLabel (0, 2)->getText() == categoryText.trim() + ", " + functionText.trim()
               && page().getHeader (4)->getText() == "LAYOUT 5: Scenes" && page().getOverride (4, 11) == 6;
    })) << page().getTypeLabel (0, 2)->getText() << " / " << page().getHeader (4)->getText();
    EXPECT_EQ (categoryText, "Scene");
    EXPECT_EQ (page().getNumberLabel (0, 2)->getText(), "3");
    EXPECT_TRUE (shows (page().getOverrideDropDown (4, 11), 6));
    EXPECT_TRUE (page().getEditLink (4, 11)->isVisible());
    EXPECT_FALSE (page().getEditLink (0, 2)->isVisible());
    EXPECT_TRUE (shows (page().getOverrideDropDown (0, 2), -1));

    // "PP# 12" writes 11; the row's link shows once the page reads it.
    unit->clearLog();
    choose (page().getOverrideDropDown (0, 2), 11);
    ASSERT_TRUE (pollUntil ([&] { return pkValue (960 + 2) == 11 && page().getEditLink (0, 2)->isVisible(); }));
    EXPECT_EQ (sets(), (std::vector<std::pair<uint32_t, int>> { { 962u, 11 } }));

    // The link opens PP#12 in the Definitions view.
    clickWidget (page().getEditLink (0, 2));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().getSelected() == 11; }));
    EXPECT_EQ (page().getView(), 1);
    EXPECT_TRUE (page().getFootswitch (11)->getToggleState());

    // "None" writes -1 and hides the link.
    clickWidget (page().getPageLabel (0));
    choose (page().getOverrideDropDown (0, 2), -1);
    ASSERT_TRUE (pollUntil ([&] { return pkValue (960 + 2) == -1 && ! page().getEditLink (0, 2)->isVisible(); }));
}

TEST_F (PPSwitchEditorTest, OverrideCommandsCopyPasteAndClearAllOverrides)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int row = 0; row < 108; row += 5)
            SimFootController::setValue (s, pk, 960 + row, row % 24);
        return 0;
    });
    connect();
    openPage();
    clickWidget (page().getPageLabel (0));
    const auto original = overridesOnUnit();
    ASSERT_TRUE (pollUntil ([&] { return page().getOverride (8, 4) == 100 % 24 && page().getOverride (0, 0) == 0; }));
    ASSERT_TRUE (settle());

    auto* paste = page().getButton ("btnPasteAll");
    ASSERT_NE (paste, nullptr);
    EXPECT_FALSE (paste->isEnabled());
    clickWidget (page().getButton ("btnCopyAll"));
    EXPECT_TRUE (page().isOverrideClipboardFilled());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return paste->isEnabled(); }));
    for (int row = 0; row < 108; ++row)
        EXPECT_EQ (page().getOverrideClipboard()[(size_t) row], original[(size_t) row]) << row;

    // Clear: Cancel writes nothing, OK writes -1 everywhere.
    unit->clearLog();
    prompts.answerOkCancel (false);
    clickWidget (page().getButton ("btnClearAll"));
    runTicks (4);
    EXPECT_TRUE (sets().empty());
    ASSERT_EQ (prompts.getShownTexts().size(), 1);
    EXPECT_EQ (prompts.getShownTexts()[0], "Are you sure you want to clear all the overrides?");
    prompts.answerOkCancel (true);
    clickWidget (page().getButton ("btnClearAll"));
    ASSERT_TRUE (pollUntil ([&] { return sets().size() == 108; }));
    ASSERT_TRUE (pollUntil ([&] { return overridesOnUnit() == std::vector<int> (108, -1); }));
    EXPECT_EQ (sets().front(), std::make_pair (960u, -1));
    EXPECT_EQ (sets().back(), std::make_pair (1067u, -1));

    // Paste: Cancel writes nothing, OK writes the 108 copied values in order.
    unit->clearLog();
    prompts.clearShown();
    prompts.answerOkCancel (false);
    clickWidget (paste);
    runTicks (4);
    EXPECT_TRUE (sets().empty());
    EXPECT_EQ (prompts.getShownTexts()[0], "Are you sure you want to overwrite all the overrides?");
    prompts.answerOkCancel (true);
    clickWidget (paste);
    // Until every write is in: the last rows may already hold their values.
    ASSERT_TRUE (pollUntil ([&] { return overridesOnUnit() == original && sets().size() >= 108; }));
    const auto written = sets();
    ASSERT_EQ (written.size(), 108u);
    for (int row = 0; row < 108; ++row)
        EXPECT_EQ (written[(size_t) row], std::make_pair ((uint32_t) (960 + row), original[(size_t) row])) << row;
}

// Until every row's override has been read, "Copy All" is disabled and
// copies nothing: a row not read yet would be copied as "none" and clear
// that override on the next paste.
TEST_F (PPSwitchEditorTest, CopyAllOverridesWaitsUntilEveryRowWasRead)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int row = 0; row < 108; ++row)
            SimFootController::setValue (s, pk, 960 + row, row % 24);
        return 0;
    });
    // The unit does not answer the read of row 51's override for a while.
    auto silent = std::make_shared<std::atomic<bool>> (true);
    unit->addHandlers ([silent] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (27);
        table.setEnvelopeHandler (27, [previous, silent] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == (uint32_t) pk && r.secondArg == 960 + 50 && silent->load())
                return;
            previous (ctx, f, r);
        });
    });
    connect();
    openPage();
    clickWidget (page().getPageLabel (0));
    ASSERT_TRUE (pollUntil ([&] { return page().getOverride (8, 11) == 107 % 24 && page().getOverride (0, 0) == 0; }));
    ASSERT_TRUE (settle());
    ASSERT_FALSE (page().allOverridesRead());

    auto* copy = page().getButton ("btnCopyAll");
    ASSERT_NE (copy, nullptr);
    EXPECT_FALSE (copy->isEnabled());
    page().copyAllOverrides();
    EXPECT_FALSE (page().isOverrideClipboardFilled());

    // Once the row is read (the unit answers again and its counter moves)
    // the copy holds every row as the unit has it.
    silent->store (false);
    onUnit ([] (SimUnitState& s) {
        s.bumpChangeCount (pk);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return page().allOverridesRead() && copy->isEnabled(); }, 60000));
    clickWidget (copy);
    ASSERT_TRUE (page().isOverrideClipboardFilled());
    const auto onUnitNow = overridesOnUnit();
    for (int row = 0; row < 108; ++row)
        EXPECT_EQ (page().getOverrideClipboard()[(size_t) row], onUnitNow[(size_t) row]) << row;
}

//==============================================================================
TEST_F (PPSwitchEditorTest, SwitchMenuCopiesPastesAndResetsSwitches)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int d = 0; d < 24; ++d)
            fillSwitch (s, d, d + 1, "PP" + juce::String (d + 1));
        // PP#7's first tap layout link.
        SimFootController::setValue (s, pk, 1093 + 6, 4);
        return 0;
    });
    connect();
    refreshNames();
    openPage();
    ASSERT_TRUE (settle());

    // The menu acts on the switch the right-click points at.
    runSwitchMenu (2, PPSwitchEditor::menuCopySwitch);
    EXPECT_EQ (page().getSelected(), 2);
    ASSERT_TRUE (pollUntil ([&] { return page().getSwitchClipboard().size() == 1 && operationsDone(); }));
    auto items = lastMenuEnabled();
    EXPECT_TRUE (items["Copy Switch"]);
    EXPECT_FALSE (items["Paste Switch"]);
    EXPECT_FALSE (items["Paste All Switches"]);

    const auto source = pkValues (switchParams (2));
    runSwitchMenu (6, PPSwitchEditor::menuPasteSwitch);
    EXPECT_EQ (page().getSelected(), 6);
    items = lastMenuEnabled();
    EXPECT_TRUE (items["Paste Switch"]);
    EXPECT_FALSE (items["Paste All Switches"]);
    ASSERT_TRUE (pollUntil ([&] { return pkValues (switchParams (6)) == source && operationsDone(); }));
    EXPECT_EQ (pkValue (1093 + 6), 4); // its links unchanged

    // Reset one: Cancel sends nothing; OK resets the switch to its defaults.
    prompts.clearShown();
    unit->clearLog();
    prompts.answerMenu (PPSwitchEditor::menuResetSwitch);
    prompts.answerOkCancel (false);
    clickWidget (page().getFootswitch (4), juce::ModifierKeys::rightButtonModifier);
    runTicks (4);
    EXPECT_TRUE (sets (15).empty());
    EXPECT_EQ (prompts.getShownTexts().strings.getLast(), "Are you sure you want to reset the tap and hold in the current switch?");
    prompts.answerMenu (PPSwitchEditor::menuResetSwitch);
    prompts.answerOkCancel (true);
    clickWidget (page().getFootswitch (4), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (pollUntil ([&] { return pkValues (switchParams (4)) == std::vector<int> (switchParams (4).size(), 0) && operationsDone(); }));
    EXPECT_NE (pkValues (switchParams (5)), std::vector<int> (switchParams (5).size(), 0));

    // All 24 copied in preset 1 and pasted in preset 2.
    runSwitchMenu (0, PPSwitchEditor::menuCopyAllSwitches);
    ASSERT_TRUE (pollUntil ([&] { return page().getSwitchClipboard().size() == 24 && operationsDone(); }, 60000));
    std::vector<int> all;
    for (int d = 0; d < 24; ++d)
        for (int p : switchParams (d))
            all.push_back (p);
    const auto preset1 = pkValues (all);
    manager()->changePreset (2);
    waitIdle();
    ASSERT_TRUE (pollUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }) == 2; }));
    ASSERT_NE (pkValues (all), preset1);
    runSwitchMenu (3, PPSwitchEditor::menuPasteAllSwitches);
    items = lastMenuEnabled();
    EXPECT_FALSE (items["Paste Switch"]);
    EXPECT_TRUE (items["Paste All Switches"]);
    ASSERT_TRUE (pollUntil ([&] { return pkValues (all) == preset1 && operationsDone(); }, 60000));

    // Reset all.
    prompts.answerMenu (PPSwitchEditor::menuResetAllSwitches);
    prompts.answerOkCancel (true);
    clickWidget (page().getFootswitch (0), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (pollUntil ([&] { return pkValues (all) == std::vector<int> (all.size(), 0) && operationsDone(); }, 60000));
    EXPECT_EQ (prompts.getShownTexts().strings.getLast(), "Are you sure you want to reset the tap and hold of all switches?");
}

TEST_F (PPSwitchEditorTest, ASwitchWhoseHoldCannotBeReadIsNotCopiedAndTheCopySaysWhy)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int d = 0; d < 24; ++d)
            fillSwitch (s, d, d + 1, "PP" + juce::String (d + 1));
        return 0;
    });
    // The unit refuses to read PP#3's hold category.
    unit->addHandlers ([] (SimHandlerTable& table) {
        SimEnvelopeWrap::wrap (table, 27, [] (int effectId) { return effectId == pk; },
                               [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
                                   if (r.secondArg == 216 + 2)
                                   {
                                       ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
                                       return;
                                   }
                                   uint16_t word = 0;
                                   const auto status = SimFootController::read (ctx.state, pk, (int) r.secondArg, word);
                                   ctx.replyEnvelope (r, r.firstArg, r.secondArg, status == SimStatus::ok ? word : 0u, status);
                               });
    });
    connect();
    refreshNames();
    openPage();
    ASSERT_TRUE (settle());

    // The copy of PP#3 fails and says why; the clipboard stays empty, so a
    // paste has nothing to write.
    const juce::String told = "Per-preset switch 3 could not be read whole from the unit: nothing was copied.";
    prompts.clearShown();
    runSwitchMenu (2, PPSwitchEditor::menuCopySwitch);
    ASSERT_TRUE (pollUntil ([&] { return prompts.getShownTexts().contains (told) && operationsDone(); }))
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_TRUE (page().getSwitchClipboard().isEmpty());
    prompts.clearShown();
    unit->clearLog();
    runSwitchMenu (9, PPSwitchEditor::menuPasteSwitch);
    runTicks (4);
    // The menu, then the box.
    ASSERT_EQ (prompts.getShown().size(), 2u);
    EXPECT_EQ (prompts.getShown()[1].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (prompts.getShown()[1].text, "Switch clipboard has no data.");
    EXPECT_TRUE (sets().empty());

    // Within all 24 the same: the copy names PP#3 and gives nothing.
    prompts.clearShown();
    runSwitchMenu (0, PPSwitchEditor::menuCopyAllSwitches);
    ASSERT_TRUE (pollUntil ([&] { return prompts.getShownTexts().contains (told) && operationsDone(); }, 60000))
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_TRUE (page().getSwitchClipboard().isEmpty());
}

//==============================================================================
TEST_F (PPSwitchEditorTest, FunctionClipboardResetAndRingColours)
{
    openOnSwitchFive();
    ASSERT_FALSE (HasFatalFailure());

    // Paste before any copy.
    prompts.clearShown();
    clickWidget (page().getButton ("btnHoldPaste"));
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("Function clipboard has no data."));

    // The tap function copied into the hold column.
    clickWidget (page().getButton ("btnTapCopy"));
    ASSERT_TRUE (page().hasFunctionClipboard());
    unit->clearLog();
    clickWidget (page().getButton ("btnHoldPaste"));
    // The values the column shows are what it holds (the function has
    // four); the two it does not show were never read, and are not written.
    // Until all of the column's writes are in (its last values are written last).
    ASSERT_TRUE (pollUntil ([&] {
        return pkValue (216 + 4) == 3 && pkValues (rangeOf (288 + 24, 6)) == std::vector<int> { 2, 3, 4, 5, 16, 17 }
               && sets().size() >= 3u + 11u + 4u;
    }));
    EXPECT_EQ (pkValues (rangeOf (288 + 24, 6)), (std::vector<int> { 2, 3, 4, 5, 16, 17 }));
    EXPECT_EQ (pkValue (240 + 4), pkValue (24 + 4));
    EXPECT_EQ (pkValue (264 + 4), 1);
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return SimFootController::getText (s, pk, 696 + 44, 11); }), "SOLO");
    const auto written = sets();
    ASSERT_EQ (written.size(), 3u + 11u + 4u);
    EXPECT_EQ (written.back().first, (uint32_t) (288 + 6 * 4 + 3));
    // Once its last write is answered the page reads everything again.
    ASSERT_TRUE (pollUntil ([&] { return shows (page().getDropDown ("ddHoldCategory"), 3); }));

    // Reset of the tap function: the custom label stays on the unit.
    prompts.clearShown();
    unit->clearLog();
    prompts.answerOkCancel (true);
    clickWidget (page().getButton ("btnTapClear"));
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("Reset tap function for switch 5?"));
    ASSERT_TRUE (pollUntil ([&] { return sets (15).size() == 9u; }));
    ASSERT_TRUE (pollUntil ([&] { return pkValue (4) == 0 && pkValue (72 + 24 + 5) == 0; }));
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return SimFootController::getText (s, pk, 432 + 44, 11); }), "SOLO");

    // Swatches write 1069 + s each time, without coalescing.
    unit->clearLog();
    clickWidget (page().getSwatch (4));
    clickWidget (page().getSwatch (6));
    clickWidget (page().getButton ("btnColorOff"));
    clickWidget (page().getButton ("btnColorDefault"));
    ASSERT_TRUE (pollUntil ([&] { return sets().size() == 4u; }));
    EXPECT_EQ (sets(), (std::vector<std::pair<uint32_t, int>> { { 1073u, 5 }, { 1073u, 7 }, { 1073u, 12 }, { 1073u, 0 } }));
    ASSERT_TRUE (pollUntil ([&] { return page().getRingColour (4) == 0 && page().getButton ("btnColorDefault")->getToggleState(); }));
    EXPECT_FALSE (page().getSwatch (4)->getToggleState());

    // The layout links dialog of the selected switch.
    prompts.clearShown();
    clickWidget (page().getButton ("btnLayoutLinks"));
    EXPECT_TRUE (prompts.getShownTexts().isEmpty());
    ASSERT_NE (window().getContent()->getPkLayoutLinksDlg(), nullptr);
    EXPECT_TRUE (window().getContent()->getPkLayoutLinksDlg()->isVisible());
}

// Another switch chosen: the columns' values are the previous switch's until
// its own replies come, and a function Copy takes nothing of them.
TEST_F (PPSwitchEditorTest, AnotherSwitchChosenForgetsTheReadsOfTheLast)
{
    openOnSwitchFive();
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (page().getButton ("btnTapCopy")->isEnabled());

    // Switch 7's tap category is never answered.
    testsupport::failEnvelopeRequest (*unit, 27, (uint32_t) pk, 6, -1);
    page().clickPresetSwitch (6);
    // The page's passes over switch 7 (its unanswered read is asked again on
    // each, so the transport's queue need not be empty at any one moment).
    const int start = page().getRefreshPassCount();
    ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() >= start + 3; }));
    clickWidget (page().getButton ("btnTapCopy"));
    EXPECT_FALSE (page().hasFunctionClipboard()) << "switch 5's tap function taken for switch 7's";
}

TEST_F (PPSwitchEditorTest, DefaultRingColourFollowsTheTapCategory)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimPkGlobals::put (s, 6107, 6);
        SimFootController::setValue (s, pk, 0, 3);            // PP#1: category 3
        SimFootController::setValue (s, pk, 1, 8);            // PP#2: looper, function 3
        SimFootController::setValue (s, pk, 24 + 1, 3);
        SimFootController::setValue (s, pk, 3, 9);            // PP#4: per-preset
        SimFootController::setValue (s, pk, 1069 + 4, 7);     // PP#5: purple
        return 0;
    });
    connect();
    openPage();
    ASSERT_TRUE (pollUntil ([&] {
        return page().getShownRing (0) == 6 && page().getShownRing (1) == 5 && page().getShownRing (2) == 12
               && page().getShownRing (3) == 0 && page().getShownRing (4) == 7;
    })) << page().getShownRing (0) << page().getShownRing (1) << page().getShownRing (2) << page().getShownRing (3);
    EXPECT_EQ (page().getFootswitch (4)->getRingImageName(), "footswitch/ring_purple.svg");
    EXPECT_EQ (page().getFootswitch (0)->getTapLabel()->getText(),
               "TAP: Scene, " + onUnit ([] (SimUnitState& s) { return SimFootController::displayText (s, pk, 24); }));
}

TEST_F (PPSwitchEditorTest, LayoutPageButtonsOpenThePageOnTheirSwitch)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        // Layout 1 switch 1 taps per-preset switch 5; switch 2 is overridden by PP# 9.
        SimFootController::setValue (s, 199, 0, 9);
        SimFootController::setValue (s, 199, 324, 5);
        SimFootController::setValue (s, pk, 960 + 1, 8);
        return 0;
    });
    connect();
    target().performFromMenu (2406);
    ASSERT_TRUE (pollUntil ([&] { return layoutPage().getButton ("btnTapPPEdit")->isVisible(); }));
    const int layoutPasses = layoutPage().getRefreshPassCount();
    ASSERT_TRUE (pollUntil ([&] { return layoutPage().getRefreshPassCount() >= layoutPasses + 3; }));
    clickWidget (layoutPage().getButton ("btnTapPPEdit"));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().isVisible() && page().getSelected() == 4; }));
    EXPECT_FALSE (layoutPage().isVisible());
    EXPECT_EQ (page().getView(), 1);
    EXPECT_TRUE (page().getFootswitch (4)->getToggleState());

    // The override's Edit button: PP# 9.
    target().performFromMenu (2406);
    ASSERT_TRUE (layoutPage().isVisible());
    layoutPage().getFootswitch (1)->setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (pollUntil ([&] { return layoutPage().getOverride (1) == 8 && layoutPage().getButton ("btnOverrideEdit")->isEnabled(); }));
    if (layoutPage().isOverlayShown())
        clickWidget (layoutPage().getButton ("btnPPOverlayDismiss"));
    clickWidget (layoutPage().getButton ("btnOverrideEdit"));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().isVisible() && page().getSelected() == 8; }));
    EXPECT_TRUE (prompts.getShown().empty());
}

//==============================================================================
TEST_F (PPSwitchEditorTest, IntegerRepliesOfAnotherSwitchAreIgnored)
{
    connect();
    openPage();
    ASSERT_TRUE (settle());
    page().clickPresetSwitch (3);
    // A reply still on its way for PP#1 arrives after PP#4 was selected.
    ParamValue stale;
    stale.effectId = pk;
    stale.paramId = 0;
    stale.valueIndex = 5;
    page().parameterReceived (stale);
    EXPECT_FALSE (shows (page().getDropDown ("ddTapCategory"), 5));
    ParamValue own = stale;
    own.paramId = 3;
    page().parameterReceived (own);
    EXPECT_TRUE (shows (page().getDropDown ("ddTapCategory"), 5));
}

TEST_F (PPSwitchEditorTest, ReadingFollowsTheCountersThePresetAndTheQueue)
{
    connect();
    refreshNames();
    openPage();
    ASSERT_TRUE (settle());

    // Quiet: only the counters are polled.
    unit->clearLog();
    ASSERT_TRUE (settle (4));
    EXPECT_EQ (countAsked (26, pk, 0), 0);
    EXPECT_GT (countAsked (132, pk, 0), 0);

    // A change of 200 reads the Definitions again; a tap category that
    // becomes 8 asks the definition of its function once.
    unit->clearLog();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, pk, 5, 8);
        s.bumpChangeCount (pk);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return countAsked (28, pk, 24 + 5) == 1; }));
    EXPECT_GT (countAsked (26, pk, 5), 0);
    onUnit ([] (SimUnitState& s) {
        s.bumpChangeCount (pk);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return countAsked (26, pk, 5) > 1; }));
    ASSERT_TRUE (settle());
    EXPECT_EQ (countAsked (28, pk, 24 + 5), 1);

    // A preset change at the unit: the watch of 200.
    unit->clearLog();
    ASSERT_EQ (onUnit ([] (SimUnitState& s) { return s.changePreset (7); }), SimStatus::ok);
    ASSERT_TRUE (pollUntil ([&] { return countAsked (86, pk, 16301) == 1; }));

    // Twenty queued requests hold the pass; a switch selected meanwhile is
    // read afresh by the next pass that runs.
    unit->setSilentFunction (SimWire::envelopeFunction, true);
    clickWidget (page().getPageLabel (0));
    ASSERT_TRUE (pollUntil ([&] { return transport()->getNumQueuedRequests() >= PPSwitchEditor::maxQueuedRequests; }, 5000));
    clickWidget (page().getPageLabel (1));
    page().clickPresetSwitch (9);
    const int passes = page().getRefreshPassCount();
    for (int i = 0; i < 5 && transport()->getNumQueuedRequests() >= PPSwitchEditor::maxQueuedRequests; ++i)
    {
        clock.advance (600);
        runTicks (1);
        EXPECT_EQ (page().getRefreshPassCount(), passes);
    }
    EXPECT_TRUE (page().isRereadPending());
    // The unit answers again; closing and opening the page lets the
    // transport drop the unanswered reads.
    unit->setSilentFunction (SimWire::envelopeFunction, false);
    target().performFromMenu (2513);
    ASSERT_TRUE (pollUntil ([&] { return transport()->getNumQueuedRequests() < 5; }, 60000));
    unit->clearLog();
    openPage();
    ASSERT_TRUE (pollUntil ([&] { return countAsked (27, pk, 9) > 0 && countAsked (27, pk, 216 + 9) > 0; }, 60000));
    EXPECT_GT (page().getRefreshPassCount(), passes);
    EXPECT_EQ (page().getSelected(), 9);
}

// Counters that stay at 0 are counts like any other: after the first full
// read a quiet unit gets only counter polls.
TEST_F (PPSwitchEditorTest, CountersThatStayAtZeroAreNoChange)
{
    connect ({}, false);
    ASSERT_EQ (onUnit ([] (SimUnitState& s) { return s.getChangeCount (199) + s.getChangeCount (200); }), 0u);
    refreshNames();
    openPage();
    ASSERT_TRUE (settle());

    unit->clearLog();
    ASSERT_TRUE (settle (4));
    EXPECT_EQ (countAsked (26, pk, 0), 0);
    EXPECT_EQ (countAsked (27, pk, 0), 0);
    EXPECT_GT (countAsked (132, pk, 0), 0);

    // The first move of the counter is a change.
    onUnit ([] (SimUnitState& s) {
        s.bumpChangeCount (pk);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return countAsked (26, pk, 0) > 0; }));
}

TEST_F (PPSwitchEditorTest, WithoutCountersValuesAreReadAgainEachPass)
{
    SimIdentity old;
    old.firmwareMajor = 14;
    old.firmwareMinor = 0;
    connect (old);
    openPage();
    clickWidget (page().getPageLabel (0));
    ASSERT_TRUE (settle());
    unit->clearLog();
    ASSERT_TRUE (settle (2));
    EXPECT_GT (countAsked (27, pk, 960 + 50), 0);
    EXPECT_GT (countAsked (26, 199, 50), 0);
    EXPECT_EQ (countAsked (132, pk, 0), 0);
}

//==============================================================================
TEST_F (PPSwitchEditorTest, SnapshotsOfBothViews)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        const char* names[] = { "Main Rig", "Ambient", "Lead Boost", "Looper", "Scenes", "Clean Verb", "Live Set",
                                "Practice", "Master Menu" };
        for (int l = 0; l < 9; ++l)
            SimFootController::setText (s, 199, 1944 + 32 * l, 32, names[l]);
        for (int row = 0; row < 108; ++row)
        {
            SimFootController::setValue (s, 199, row, 1 + row % 8);
            SimFootController::setValue (s, 199, 108 + row, row % 3);
        }
        for (int row = 3; row < 108; row += 7)
            SimFootController::setValue (s, pk, 960 + row, row % 24);
        for (int d = 0; d < 24; ++d)
            fillSwitch (s, d, d, "");
        return 0;
    });
    connect();
    refreshNames();
    openPage();
    ASSERT_TRUE (pollUntil ([&] { return page().getShownRing (23) > 0 && page().getFootswitch (23)->getHoldLabel()->getText().length() > 10; }));
    ASSERT_TRUE (settle());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().getFootswitch (0)->getToggleState(); }));

    const auto definitions = testsupport::takeSnapshot (page(), "pp-switch-editor-definitions", testsupport::darkBackground);
    EXPECT_TRUE (definitions.hasColourAt (5, 400, juce::Colour (0xff2a2a2a)));
    EXPECT_TRUE (definitions.hasColourAt (600, 48, juce::Colour (0xff2a2b30)));       // switches field
    EXPECT_TRUE (definitions.hasColourAt (222, 200, juce::Colour (0xff2a2b30)));      // between two switches
    EXPECT_TRUE (definitions.hasColourAt (639, 700, juce::Colour (0xff2a2b30)));      // functions field
    EXPECT_TRUE (definitions.hasColourAt (9, 200, juce::Colour (0xff4a4d55), 24));    // switches border
    // The selected switch's frame in the accent.
    const auto frame = page().getFootswitch (0)->getBoundsInParent() + page().getDefinitionsParent()->getPosition();
    EXPECT_TRUE (definitions.hasColourAt (frame.getX() + 1, frame.getCentreY(), juce::Colour (0xff4fa3ff), 24));

    clickWidget (page().getPageLabel (0));
    ASSERT_TRUE (pollUntil ([&] { return page().getHeader (8)->getText() == "LAYOUT 9: Master Menu" && page().getOverride (8, 5) == 101 % 24; }));
    ASSERT_TRUE (settle());
    const auto overrides = testsupport::takeSnapshot (page(), "pp-switch-editor-overrides", testsupport::darkBackground);
    EXPECT_TRUE (overrides.hasColourAt (600, 760, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (overrides.hasColourAt (5, 400, juce::Colour (0xff2a2a2a)));
    // The tab joins the field: no border under the Overrides label.
    const auto tab = page().getPageLabel (0)->getBounds();
    EXPECT_TRUE (overrides.hasColourAt (tab.getCentreX(), 44, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (overrides.hasColourAt (page().getPageLabel (1)->getBounds().getCentreX(), 44, juce::Colour (0xff4a4d55), 24));

    // At one and a half times the size, in the content.
    auto* content = window().getContent();
    content->setSize (1920, 1398);
    runTicks (2);
    EXPECT_NEAR (page().getTransform().mat00, 1.5f, 0.01f);
    testsupport::takeSnapshot (*content, "pp-switch-editor-1_5", testsupport::darkBackground);
}
} // namespace apptest::ppswitcheditortest
