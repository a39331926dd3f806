// The performance view in the main window against the simulated unit: how it
// is reached, where its slots sit, what its ticks read, its eight buttons and
// their busy period, the value bubble, a parameter dragged from the block
// editor, the block-library menu and save, and its look.
#include "../grid/GridUnitFixture.h"

#include "app/Tier3CommandTarget.h"
#include "controls/K3ToggleCtrl.h"
#include "controls/ParamValueBubble.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/ControlUnitContent.h"
#include "library/BlockData.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "perform/PerformCtrl.h"
#include "perform/PerformCtrlsPanel.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "support/ActingPrompts.h"
#include "support/HeldLibraryLoad.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "support/UnitJobStarters.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

#include <cstring>
#include <set>

namespace performctrlspaneltest
{
using namespace gridtest;

namespace
{
const auto amp1 = (uint16_t) getFirstEffectIdOfType (BlockType::amp);
constexpr uint16_t ampDrive = 1;

class PerformCtrlsPanelTest : public GridUnitFixture
{
protected:
    PerformCtrlsPanel& panel() { return *window().getContent()->getPerformCtrlsPanel(); }
    PerformCtrl& ctrl (bool global, int s) { return *panel().getCtrl (global, s); }
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }

    void startWithAmps()
    {
        start ([] (SimulatedUnit& u) {
            loadEmptyPreset (u);
            u.placeBlock (pos (2, 3), amp1);
            u.placeBlock (pos (3, 4), (uint16_t) (amp1 + 1));
            // Counters that have moved since the unit started, as they have
            // on a unit in use (a count of 0 reads as "never seen").
            u.withState ([] (SimUnitState& s) {
                s.bumpChangeCount (1);
                s.bumpChangeCount (201);
                return 0;
            });
        });
    }

    void open()
    {
        target().performFromMenu (PerformCtrlsPanel::commandPerformView);
        ASSERT_TRUE (panel().isVisible());
    }

    void putParam (int effect, int param, float value)
    {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (effect, param, 9, bits, reading);
        });
    }

    int unitValue (int effect, int param)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effect, param, reading);
            return (int) std::lround (reading.plain);
        });
    }

    void putSlot (bool global, int s, int type, int effect, int param, const juce::String& label1 = "L1")
    {
        const int e = global ? 1 : 201, b = global ? 7148 : 0;
        putParam (e, b + s, (float) type);
        putParam (e, b + 10 + s, (float) effect);
        putParam (e, b + 20 + s, (float) param);
        for (int i = 0; i < 16; ++i)
            putParam (e, b + 30 + 16 * s + i, i < label1.length() ? (float) label1[i] : 0.0f);
    }

    struct Slot { int type, effect, param; };
    Slot unitSlot (bool global, int s)
    {
        const int e = global ? 1 : 201, b = global ? 7148 : 0;
        return { unitValue (e, b + s), unitValue (e, b + 10 + s), unitValue (e, b + 20 + s) };
    }

    juce::String unitLabel (bool global, int s, int which)
    {
        const int e = global ? 1 : 201, first = (global ? 7148 : 0) + (which == 1 ? 30 : 190) + 16 * s;
        juce::String text;
        for (int i = 0; i < 16; ++i)
        {
            const int code = unitValue (e, first + i);
            if (code == 0)
                break;
            text += juce::String::charToString ((juce::juce_wchar) code);
        }
        return text;
    }

    std::vector<SimEnvelope> received (uint32_t command, int effect)
    {
        return testsupport::envelopesReceived (*unit, [=] (const SimEnvelope& e) {
            return e.command == command && (int) e.firstArg == effect;
        });
    }

    // Reads (26, 27) of the performance slots' parameters of either set.
    std::vector<SimEnvelope> slotReads()
    {
        return testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
            return (e.command == 26 || e.command == 27)
                   && ((e.firstArg == 201 && e.secondArg < 350) || (e.firstArg == 1 && e.secondArg >= 7148 && e.secondArg < 7498));
        });
    }

    std::vector<SimEnvelope> setsTo (int effect)
    {
        return testsupport::envelopesReceived (*unit, [=] (const SimEnvelope& e) {
            return testsupport::isParameterSet (e) && (int) e.firstArg == effect;
        });
    }

    // The control-type parameters of one set that were read.
    std::set<uint32_t> typeReads (bool global)
    {
        std::set<uint32_t> out;
        const uint32_t base = global ? 7148 : 0;
        for (auto& e : received (27, global ? 1 : 201))
            if (e.secondArg >= base && e.secondArg < base + 10)
                out.insert (e.secondArg);
        return out;
    }

    static std::set<uint32_t> allTypes (bool global)
    {
        std::set<uint32_t> out;
        for (uint32_t s = 0; s < 10; ++s)
            out.insert ((global ? 7148u : 0u) + s);
        return out;
    }

    // Ticks until every slot of both sets has had its reads answered.
    bool tickUntilRead()
    {
        return tickUntil ([&] {
            for (bool global : { false, true })
                for (int s = 0; s < 10; ++s)
                    for (int i = 0; i < 5; ++i)
                        if (ctrl (global, s).getRecord (i).hold.held || ctrl (global, s).getRecord (i).hold.updateCount == 0)
                            return false;
            return true;
        });
    }

    void click (QVLPaintedButton& button)
    {
        input->click (button, button.getLocalBounds().toFloat().getCentre());
        testsupport::pumpPending();
        tick();
    }

    // Open with the slots given assigned and everything read.
    void openWith (std::initializer_list<std::tuple<bool, int, int, int, int>> slots)
    {
        for (const auto& [global, s, type, effect, param] : slots)
            putSlot (global, s, type, effect, param);
        open();
        ASSERT_TRUE (tickUntilRead());
        ASSERT_TRUE (tickUntil ([&] {
            for (const auto& [global, s, type, effect, param] : slots)
                if (ctrl (global, s).getControl() == nullptr)
                    return false;
            return true;
        }));
    }
};

//==============================================================================
TEST_F (PerformCtrlsPanelTest, OpensFromTheToolsMenuTheStripAndThePerformanceBlock)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_FALSE (panel().isVisible());

    open();
    EXPECT_TRUE (target().takeStateSnapshot().performPanelVisible);
    EXPECT_EQ (editor().getPerformView(), &panel());
    target().performFromMenu (PerformCtrlsPanel::commandPerformView);
    EXPECT_FALSE (panel().isVisible());
    EXPECT_FALSE (target().takeStateSnapshot().performPanelVisible);
    EXPECT_TRUE (promptTexts().isEmpty()) << promptTexts().joinIntoString ("|");

    // The strip's button, which lights while the view is open.
    auto* strip = window().getContent()->getControlStrip();
    auto* button = dynamic_cast<juce::Button*> (strip->findWidget ("btnPerform"));
    ASSERT_NE (button, nullptr);
    input->click (*button, button->getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (tickUntil ([&] { return panel().isVisible(); }));
    strip->updateModeButtons();
    EXPECT_TRUE (button->getToggleState());
    target().performFromMenu (PerformCtrlsPanel::commandPerformView);
    ASSERT_FALSE (panel().isVisible());

    // Selecting the Performance block.
    target().selectEffect (EffectId::performance);
    EXPECT_TRUE (panel().isVisible());

    // Where the slots sit with the shipped skin.
    EXPECT_EQ (ctrl (false, 0).getBounds(), juce::Rectangle<int> (113, 112, 85, 112));
    EXPECT_EQ (ctrl (false, 9).getPosition(), juce::Point<int> (481, 236));
    EXPECT_EQ (ctrl (true, 0).getPosition(), juce::Point<int> (713, 112));
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 147, 1280, 375));
}

namespace
{
// Where a label draws characters start to start + count - 1 of its text, in
// its parent's coordinates: laid out as the label paints its text (one
// fitted line in the area inside its border).
juce::Rectangle<float> drawnSpan (const QVLLabelComponent& label, int start, int count)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (label.getFont(), label.getText(), (float) area.getX(), (float) area.getY(),
                          (float) area.getWidth(), (float) area.getHeight(), label.getJustificationType(), 1,
                          label.getMinimumHorizontalScale());
    return glyphs.getBoundingBox (start, count, true).translated ((float) label.getX(), (float) label.getY());
}
}

// The second title line leaves a gap in brackets for the blue arrow; the
// arrow, placed by the skin, is drawn inside that gap with this skin's
// typeface, so a change of typeface or text cannot move it out unseen.
TEST_F (PerformCtrlsPanelTest, TheTitleArrowIsDrawnInsideTheBracketsOfTheSecondTitle)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();
    auto* title = panel().getTitle (2);
    auto* arrow = panel().getTitleArrow();
    ASSERT_NE (title, nullptr);
    ASSERT_NE (arrow, nullptr);
    const auto text = title->getText();
    const int open = text.lastIndexOf ("(");
    const int close = text.lastIndexOf (")");
    ASSERT_GT (open, 0);
    ASSERT_GT (close, open + 1);
    ASSERT_TRUE (text.substring (open + 1, close).trim().isEmpty()) << "the gap holds only blanks";
    ASSERT_TRUE (arrow->getText().isNotEmpty());

    const auto gapStart = drawnSpan (*title, open, 1).getRight();
    const auto gapEnd = drawnSpan (*title, close, 1).getX();
    const auto glyph = drawnSpan (*arrow, 0, arrow->getText().length());
    EXPECT_EQ (arrow->getX(), 1028);
    EXPECT_GT (glyph.getWidth(), 0.0f);
    EXPECT_GE (glyph.getX(), gapStart) << "the arrow starts before the opening bracket ends";
    EXPECT_LE (glyph.getRight(), gapEnd) << "the arrow ends after the closing bracket begins";
    // On the title's line.
    EXPECT_TRUE (arrow->getBounds().toFloat().getVerticalRange().intersects (title->getBounds().toFloat().getVerticalRange()));
    testsupport::takeSnapshot (panel(), "perform-view-title-arrow");
}

TEST_F (PerformCtrlsPanelTest, OpeningReadsAllTwentySlotsOnce)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    unit->clearLog();
    open();
    ASSERT_TRUE (tickUntil ([&] { return typeReads (false) == allTypes (false) && typeReads (true) == allTypes (true); }));
    ASSERT_TRUE (tickUntilRead());

    // The unit's first counter replies count as a change once more; after
    // that, without a change, nothing is read again.
    for (int i = 0; i < 20; ++i)
        tick();
    ASSERT_TRUE (tickUntilRead());
    unit->clearLog();
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_TRUE (typeReads (false).empty());
    EXPECT_TRUE (typeReads (true).empty());
}

TEST_F (PerformCtrlsPanelTest, CopyToGlobalCopiesOnlyTheAssignedSlotsAndIsBusy)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    openWith ({ { false, 0, 1, amp1, ampDrive }, { false, 4, 7, amp1, 2 } });

    unit->clearLog();
    click (*panel().getButton ("btnCopyToGlobal"));
    EXPECT_TRUE (panel().isBusy());
    EXPECT_TRUE (panel().isWaitCursorShown());
    const auto typeSets = [&] {
        int n = 0;
        for (auto& e : setsTo (1))
            n += e.secondArg >= 7148 && e.secondArg < 7158 ? 1 : 0;
        return n;
    };
    // Two slots, each with its type written first and last.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return typeSets() >= 4; }));
    testsupport::pumpUntil ([&] { return unitSlot (true, 4).type == 7; });
    std::set<uint32_t> slotsSet;
    for (auto& e : setsTo (1))
        if (e.secondArg >= 7148 && e.secondArg < 7158)
            slotsSet.insert (e.secondArg - 7148);
    EXPECT_EQ (slotsSet, (std::set<uint32_t> { 0, 4 }));
    EXPECT_EQ (unitSlot (true, 0).effect, amp1);
    EXPECT_EQ (unitSlot (true, 4).type, 7);
    EXPECT_EQ (unitSlot (true, 1).type, 0);

    // The busy period: 2000 ms with the wait cursor, no reads meanwhile
    // (the click's own tick was the first 100 ms).
    unit->clearLog();
    for (int i = 0; i < 18; ++i)
        tick();
    EXPECT_TRUE (panel().isBusy());
    EXPECT_TRUE (panel().isWaitCursorShown());
    EXPECT_TRUE (slotReads().empty());
    tick(); // 2000 ms
    EXPECT_FALSE (panel().isBusy());
    EXPECT_FALSE (panel().isWaitCursorShown());
}

// The busy period ends with the panel: closing it, or losing the unit (the
// ports released after a jump of the wall clock) within the period, takes
// the wait cursor away at once.
TEST_F (PerformCtrlsPanelTest, ClosingThePanelOrLosingTheUnitEndsTheBusyPeriod)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    openWith ({ { false, 0, 1, amp1, ampDrive } });

    click (*panel().getButton ("btnCopyToGlobal"));
    ASSERT_TRUE (panel().isWaitCursorShown());
    panel().closePanel();
    EXPECT_FALSE (panel().isBusy());
    EXPECT_FALSE (panel().isWaitCursorShown());

    open();
    click (*panel().getButton ("btnCopyToGlobal"));
    ASSERT_TRUE (panel().isWaitCursorShown());
    ASSERT_TRUE (window().isConnected());
    clock.advanceWallClock (60000);
    window().timerCallback();
    testsupport::pumpPending();
    ASSERT_FALSE (window().isConnected());
    EXPECT_FALSE (panel().isVisible());
    EXPECT_FALSE (panel().isBusy());
    EXPECT_FALSE (panel().isWaitCursorShown());
}

TEST_F (PerformCtrlsPanelTest, ClearGlobalAsksAndClearsOnYes)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    openWith ({ { true, 2, 1, amp1, ampDrive } });

    unit->clearLog();
    prompts.answerOkCancel (false);
    click (*panel().getButton ("btnClearGlobals"));
    EXPECT_TRUE (promptTexts().contains ("Clear Global Performance Controls?"));
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_TRUE (setsTo (1).empty());
    EXPECT_FALSE (panel().isBusy());

    prompts.answerOkCancel (true);
    click (*panel().getButton ("btnClearGlobals"));
    EXPECT_TRUE (panel().isBusy());
    EXPECT_TRUE (panel().isWaitCursorShown());
    // Ten cleared assignments: each slot's type written 0 twice (first and last).
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        int typeSets = 0;
        for (auto& e : setsTo (1))
            typeSets += e.secondArg >= 7148 && e.secondArg < 7158 ? 1 : 0;
        return typeSets == 20;
    }, 5000));
    testsupport::pumpUntil ([&] { return unitSlot (true, 2).effect == 0; });
    EXPECT_EQ (unitSlot (true, 2).type, 0);
    EXPECT_EQ (unitSlot (true, 2).effect, 0);
    EXPECT_TRUE (setsTo (201).empty());

    // While busy the wait cursor shows and nothing is read.
    unit->clearLog();
    for (int i = 0; i < 18; ++i)
        tick();
    EXPECT_TRUE (panel().isWaitCursorShown());
    EXPECT_TRUE (slotReads().empty());
    tick();
    EXPECT_FALSE (panel().isBusy());
    EXPECT_FALSE (panel().isWaitCursorShown());
}

TEST_F (PerformCtrlsPanelTest, CopyPasteAndResetLabelFollowTheSelectedSlot)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    const auto amp2 = (uint16_t) (amp1 + 1);
    openWith ({ { false, 1, 1, amp2, ampDrive } });
    auto* copy = panel().getButton ("btnCopy");
    auto* paste = panel().getButton ("btnPaste");
    auto* reset = panel().getButton ("btnReset");

    // Nothing selected: Copy, Paste and Reset Label disabled.
    tick();
    EXPECT_FALSE (copy->isEnabled());
    EXPECT_FALSE (paste->isEnabled());
    EXPECT_FALSE (reset->isEnabled());

    // An empty slot selected: Copy stays disabled; its copy leaves the
    // clipboard invalid and Paste does nothing.
    ctrl (false, 3).triggerClick();
    testsupport::pumpPending();
    tick();
    EXPECT_EQ (panel().findSelectedCtrl(), &ctrl (false, 3));
    EXPECT_FALSE (copy->isEnabled());
    EXPECT_TRUE (reset->isEnabled());
    panel().changeListenerCallback (nullptr);
    unit->clearLog();
    copy->notifyChange (2, true, 0);
    EXPECT_FALSE (panel().isClipboardValid());
    paste->notifyChange (2, true, 0);
    tick();
    EXPECT_TRUE (setsTo (201).empty());

    // The Amp 2 knob: Copy enabled; Reset Label writes the block's name with
    // "2" and the parameter's label.
    ctrl (false, 1).triggerClick();
    testsupport::pumpPending();
    tick();
    EXPECT_TRUE (copy->isEnabled());
    click (*copy);
    EXPECT_TRUE (panel().isClipboardValid());
    tick();
    EXPECT_TRUE (paste->isEnabled());

    BlockStatus record;
    ASSERT_TRUE (manager()->getBlockInfo (amp2, record));
    juce::String name;
    const auto bytes = record.getShortName();
    for (size_t i = 0; i < bytes.size && bytes[i] >= 0x20 && bytes[i] < 0x7f; ++i)
        name += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    juce::String label2;
    app->get().getEffectManager()->getParamLabel (amp2, ampDrive, true, app->get().getLayoutManager(), label2);
    click (*reset);
    // Both labels are written character by character: wait for the whole of each.
    ASSERT_TRUE (tickUntil ([&] {
        return unitLabel (false, 1, 1) == (name.trim() + "2").substring (0, 16)
               && unitLabel (false, 1, 2) == label2.substring (0, 16);
    })) << unitLabel (false, 1, 1) << " / " << unitLabel (false, 1, 2);

    // Paste into another slot.
    ctrl (true, 7).triggerClick();
    testsupport::pumpPending();
    click (*paste);
    ASSERT_TRUE (tickUntil ([&] { return unitSlot (true, 7).effect == amp2 && unitSlot (true, 7).param == ampDrive; }))
        << unitSlot (true, 7).effect << " " << unitSlot (true, 7).param;
}

// The second label of an assigned per-preset slot is refused by the unit:
// Copy leaves the clipboard empty and Copy to Global leaves that slot out,
// each saying so; the slots that were read are copied.
TEST_F (PerformCtrlsPanelTest, CopiesLeaveOutASlotWhoseLabelWasNotRead)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    putSlot (false, 0, 1, amp1, ampDrive);
    putSlot (false, 4, 7, amp1, 2);
    testsupport::failEnvelopeRequest (*unit, 26, 201, 190 + 16 * 4, 2);
    open();
    // Everything but that label was read.
    ASSERT_TRUE (tickUntil ([&] {
        for (int i = 0; i < 5; ++i)
            if (ctrl (false, 0).getRecord (i).hold.updateCount == 0 || (i != 4 && ctrl (false, 4).getRecord (i).hold.updateCount == 0))
                return false;
        return ctrl (false, 4).getControl() != nullptr;
    }));
    EXPECT_EQ (ctrl (false, 4).getRecord (4).hold.updateCount, 0u);

    prompts.clearShown();
    ctrl (false, 4).triggerClick();
    testsupport::pumpPending();
    tick();
    click (*panel().getButton ("btnCopy"));
    EXPECT_FALSE (panel().isClipboardValid());
    EXPECT_TRUE (promptShownContaining ("Per-preset performance control 5 could not be read from the unit: nothing was copied."))
        << promptTexts().joinIntoString (" | ");

    unit->clearLog();
    click (*panel().getButton ("btnCopyToGlobal"));
    ASSERT_TRUE (tickUntil ([&] { return unitSlot (true, 0).effect == amp1; }));
    EXPECT_EQ (unitSlot (true, 4).type, 0);
    for (auto& e : setsTo (1))
        EXPECT_FALSE (e.secondArg == 7148 + 4 || e.secondArg == 7148 + 14 || e.secondArg == 7148 + 24) << e.secondArg;
    EXPECT_TRUE (promptShownContaining ("Per-preset performance control 5 could not be read from the unit: it was not copied."))
        << promptTexts().joinIntoString (" | ");
}

// The performance view's copies, walked from their rows of the table of unit
// jobs: the type (a value) or the first label (a text) of per-preset slot 5
// refused or left unanswered, or the copy's first write refused. Nothing
// that was not read is copied, and the user is told; a refused write is
// told.
const std::vector<UnitJobId> performRows { UnitJobId::performCopyControl, UnitJobId::performCopyControlSet,
                                           UnitJobId::performMoveControl };
const testsupport::UnitJobWalk performWalk { "PerformUnitJobs", performRows };

class PerformUnitJobs : public PerformCtrlsPanelTest, public ::testing::WithParamInterface<testsupport::UnitJobFault>
{
protected:
    void copy (UnitJobId id)
    {
        switch (id)
        {
            case UnitJobId::performCopyControl:
                ctrl (false, 4).triggerClick();
                testsupport::pumpPending();
                tick();
                // A slot whose type was not read shows no control: its Copy
                // waits, disabled.
                copyWaits = ! panel().getButton ("btnCopy")->isEnabled();
                click (*panel().getButton ("btnCopy"));
                break;
            case UnitJobId::performCopyControlSet:
                click (*panel().getButton ("btnCopyToGlobal"));
                break;
            case UnitJobId::performMoveControl:
            {
                juce::DragAndDropTarget::SourceDetails from (PerformCtrl::performDragDescription, &ctrl (false, 4), {});
                ctrl (false, 4).setDragMode (PerformCtrl::dragMove);
                ctrl (false, 6).itemDropped (from);
                tick();
                break;
            }
            default:
                ADD_FAILURE() << "no starter for " << getUnitJob (id).name;
        }
    }

    bool copyWaits = false;
};

TEST_P (PerformUnitJobs, NothingUnreadIsCopiedAndARefusedWriteIsTold)
{
    const auto& fault = GetParam();
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    putSlot (false, 4, 7, amp1, 2, "Walked");
    const uint32_t faulted = fault.request.number == 27 ? 4u : 30u + 16u * 4u;
    if (fault.isRead)
        testsupport::failEnvelopeRequest (*unit, fault.request.number, 201, faulted, fault.silent ? -1 : (int) SimStatus::notAvailable);
    open();
    // Everything of the slot but the faulted read.
    ASSERT_TRUE (tickUntil ([&] {
        for (int i = 0; i < 5; ++i)
        {
            const auto& record = ctrl (false, 4).getRecord (i);
            if (record.paramId != faulted && record.hold.updateCount == 0)
                return false;
        }
        return true;
    }));
    if (! fault.isRead)
        unit->setCommandFaultOnNth (fault.request.number, 1, (int) SimStatus::notAvailable);

    unit->clearLog();
    prompts.clearShown();
    copy (fault.id);
    if (fault.isRead)
    {
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_TRUE (setsTo (201).empty());
        EXPECT_TRUE (setsTo (1).empty());
        EXPECT_FALSE (panel().isClipboardValid());
        // A copy of the whole set may also find later slots not read yet on
        // a loaded machine: the message names slot 5 first either way.
        EXPECT_TRUE (copyWaits || promptShownContaining ("Per-preset performance control 5 could not be read from the unit: ")
                     || promptShownContaining ("Per-preset performance controls 5, ")
                     || promptShownContaining ("Per-preset performance controls 5 and "))
            << promptTexts().joinIntoString (" | ");
    }
    else
    {
        EXPECT_TRUE (tickUntil ([&] { return promptShownContaining ("A performance control could not be written: the unit refused it"); }))
            << promptTexts().joinIntoString (" | ");
        unit->setCommandFaultOnNth (fault.request.number, 0, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, PerformUnitJobs, ::testing::ValuesIn (testsupport::unitJobFaults (performRows)),
                          [] (const auto& info) { return testsupport::unitJobFaultName (info.param); });

TEST_F (PerformCtrlsPanelTest, TheValueBubbleShowsAKnobsReadoutAboveItsSlot)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    openWith ({ { false, 6, 1, amp1, ampDrive } });
    auto* knob = dynamic_cast<QVLRotaryKnob*> (ctrl (false, 6).getControl());
    ASSERT_NE (knob, nullptr);
    auto* bubble = panel().getValueBubble();
    ASSERT_NE (bubble, nullptr);
    // The knob has shown the unit's value.
    ASSERT_TRUE (tickUntil ([&] { return knob->getValueReadout()->getDisplayText().isNotEmpty(); }));

    clock.advance (100);
    input->moveTo (*knob, knob->getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return bubble->isVisible(); })) << bubble->isChangePending();
    const auto& slot = ctrl (false, 6);
    EXPECT_EQ (bubble->getX(), slot.getX() + slot.getWidth() / 2 - bubble->getWidth() / 2);
    EXPECT_EQ (bubble->getBottom(), slot.getY());
    EXPECT_EQ (bubble->getValueText(), knob->getValueReadout()->getDisplayText());
    EXPECT_FALSE (bubble->getValueText().isEmpty());

    // Leaving starts the fade out.
    input->moveAway();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! bubble->isVisible(); }));

    // Entering again within 10 ms of a release on the knob: no bubble.
    const auto centre = knob->getLocalBounds().toFloat().getCentre();
    input->press (*knob, centre);
    input->release (*knob, centre);
    input->moveAway();
    testsupport::pumpUntil ([&] { return ! bubble->isVisible(); }, 1000);
    input->moveTo (*knob, centre);
    testsupport::pumpUntil ([] { return false; }, 300);
    EXPECT_FALSE (bubble->isVisible());
}

TEST_F (PerformCtrlsPanelTest, AKnobDraggedFromTheBlockEditorIsAssignedOnTheUnit)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();
    ASSERT_TRUE (tickUntilRead());
    ASSERT_TRUE (tickUntil ([&] {
        if (editor().getEffectId() != amp1 && grid().isInSyncWithDevice())
            grid().selectBlock (amp1, false);
        return editor().getEffectId() == amp1;
    }));
    QVLRotaryKnob* knob = nullptr;
    ASSERT_TRUE (tickUntil ([&] {
        for (auto* control : editor().getControls())
            if (auto* k = dynamic_cast<QVLRotaryKnob*> (control); k != nullptr && k->isShowing() && k->getParamId() != 0xffff)
            {
                knob = k;
                return ! k->isEditAllowed();
            }
        return false;
    }));
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();

    auto& target = ctrl (false, 8);
    const auto from = knob->getLocalBounds().toFloat().getCentre();
    const auto to = knob->getLocalPoint (&target, target.getLocalBounds().toFloat().getCentre());
    input->drag (*knob, from, to, 10);
    ASSERT_TRUE (tickUntil ([&] { return unitSlot (false, 8).type == 1 && unitSlot (false, 8).effect == amp1; }));
    EXPECT_EQ (unitSlot (false, 8).param, paramId);
}

//==============================================================================
// The block library.

class PerformLibraryTest : public PerformCtrlsPanelTest
{
protected:
    K3BlockLibraryManager& library() { return *app->get().getBlockLibrary(); }
    BlockLibrarySaveDlg& dialog() { return *window().getContent()->getBlockLibrarySaveDlg(); }

    juce::Array<BlockData*> performanceEntries()
    {
        juce::Array<BlockData*> out;
        library().getEntriesForType (58, out);
        return out;
    }

    // "Save to library..." through the arrow's menu, until the dialog shows.
    void startSave()
    {
        prompts.answerMenu (PerformCtrlsPanel::itemSave);
        panel().showLibraryMenu();
        ASSERT_TRUE (tickUntil ([&] { return dialog().isVisible(); }));
        ASSERT_NE (panel().getPendingBlock(), nullptr);
    }

    void saveAs (const juce::String& name)
    {
        if (auto* field = dialog().getNameEditor())
            field->setText (name, false);
        panel().saveRequested();
    }
};

TEST_F (PerformLibraryTest, TheLoadSubmenuIsPresentAndEmptyWithoutEntries)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();
    prompts.answerMenu (0);
    panel().showLibraryMenu();
    const auto menu = prompts.getLastMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    bool found = false;
    juce::StringArray texts;
    while (it.next())
    {
        texts.add (it.getItem().text);
        if (it.getItem().text == "Load from library")
        {
            found = true;
            ASSERT_NE (it.getItem().subMenu, nullptr);
            EXPECT_EQ (it.getItem().subMenu->getNumItems(), 0);
        }
    }
    EXPECT_TRUE (found);
    EXPECT_EQ (texts, juce::StringArray ({ "Save to library...", "Load from library", "", "Refresh library", "", "Show Folder" }));
}

TEST_F (PerformLibraryTest, SavingANewNameWritesAPerformanceFileAndSelectsIt)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();
    startSave();
    saveAs ("  Live Set ");
    EXPECT_FALSE (dialog().isVisible());
    const auto entries = performanceEntries();
    ASSERT_EQ (entries.size(), 1);
    const auto file = juce::File (entries[0]->getFilePath());
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Performance");
    EXPECT_TRUE (file.getFileName().startsWith ("Live Set_")) << file.getFileName();
    EXPECT_TRUE (file.hasFileExtension ("blk"));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (library().getSelection (201, -1), (int) entries[0]->getEntryId());
    EXPECT_EQ (panel().getPendingBlock(), nullptr);

    // The menu lists it; its item recalls it through the command target.
    prompts.answerMenu (0);
    panel().showLibraryMenu();
    const auto menu = prompts.getLastMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    int recallId = 0;
    while (it.next())
        if (it.getItem().subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                if (sub.getItem().text == "Live Set")
                    recallId = sub.getItem().itemID;
    EXPECT_EQ (recallId, (int) entries[0]->getEntryId() * 65536 + 2002);

    // Recalling it pastes it into the unit; the paste's end makes the view
    // send command 86 for the Performance block and read every slot again.
    ASSERT_TRUE (tickUntilRead());
    unit->clearLog();
    prompts.answerMenu (recallId);
    panel().showLibraryMenu();
    ASSERT_TRUE (tickUntil ([&] { return ! received (86, 201).empty(); }));
    ASSERT_TRUE (tickUntil ([&] { return typeReads (false) == allTypes (false) && typeReads (true) == allTypes (true); }));
}

TEST_F (PerformLibraryTest, ATakenNameIsReplacedOnOkAndKeptOpenOnCancel)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();
    startSave();
    saveAs ("Gig");
    ASSERT_EQ (performanceEntries().size(), 1);
    const auto entryId = performanceEntries()[0]->getEntryId();
    const auto path = performanceEntries()[0]->getFilePath();

    // The unit's slots change; saving under the same name and Cancel keeps
    // the dialog open with the name selected.
    putSlot (false, 0, 1, amp1, ampDrive, "Changed");
    startSave();
    prompts.answerOkCancel (false);
    saveAs ("Gig");
    EXPECT_TRUE (dialog().isVisible());
    ASSERT_NE (dialog().getNameEditor(), nullptr);
    EXPECT_EQ (dialog().getName(), "Gig");
    EXPECT_EQ (dialog().getNameEditor()->getCaretPosition(), 3);
    EXPECT_EQ (dialog().getNameEditor()->getHighlightedRegion(), juce::Range<int> (0, 3));
    EXPECT_NE (panel().getPendingBlock(), nullptr);

    // OK replaces the entry's data, keeping its file and id.
    juce::MemoryBlock newMessage;
    ASSERT_TRUE (panel().getPendingBlock()->getFirstMessage (newMessage));
    prompts.answerOkCancel (true);
    saveAs ("Gig");
    EXPECT_FALSE (dialog().isVisible());
    ASSERT_EQ (performanceEntries().size(), 1);
    EXPECT_EQ (performanceEntries()[0]->getEntryId(), entryId);
    EXPECT_EQ (performanceEntries()[0]->getFilePath(), path);
    juce::MemoryBlock held;
    ASSERT_TRUE (performanceEntries()[0]->getFirstMessage (held));
    EXPECT_EQ (held, newMessage);
    EXPECT_EQ (panel().getPendingBlock(), nullptr);

    // Cancel in the dialog drops the pending block.
    startSave();
    panel().saveCancelled();
    EXPECT_EQ (panel().getPendingBlock(), nullptr);
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (performanceEntries().size(), 1);
}

// "Show Folder" in the arrow's menu shows the performance controls' folder
// of the library, whatever the block editor has chosen; before any
// performance entry was saved, the library folder itself.
TEST_F (PerformLibraryTest, ShowFolderShowsThePerformanceFolder)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();
    const auto root = library().getLibraryFolder();
    ASSERT_TRUE (root.isDirectory());

    RecordingLauncher launcher;
    const auto shownFolder = [&] {
        ScopedLauncher scoped (launcher);
        launcher.clear();
        prompts.answerMenu (PerformCtrlsPanel::itemShowFolder);
        panel().showLibraryMenu();
        return launcher.getCalls().size() == 1 && launcher.getCalls()[0].kind == RecordingLauncher::Kind::folder
                   ? launcher.getCalls()[0].target
                   : juce::String ("(" + juce::String ((int) launcher.getCalls().size()) + " calls)");
    };
    EXPECT_EQ (shownFolder(), root.getFullPathName());

    startSave();
    saveAs ("Gig");
    ASSERT_EQ (performanceEntries().size(), 1);
    const auto folder = juce::File (performanceEntries()[0]->getFilePath()).getParentDirectory();
    ASSERT_EQ (folder.getFileName(), "Performance");
    EXPECT_EQ (shownFolder(), folder.getFullPathName());
}

// A save the library cannot take is told, and no entry passes for saved:
// the library folder's path taken by a file (the tests run as root, so a
// read-only folder would still take it), for a new name and over a taken
// one; no library folder set; and a library load that begins while the
// overwrite question is open.
namespace
{
enum class Obstacle
{
    folderIsAFile,
    noFolderSet,
    loadDuringTheQuestion
};

struct UnsavedCase
{
    const char* label;
    bool overATakenName;
    Obstacle obstacle;
    const char* told;
};

class PerformLibraryUnsavedTest : public PerformLibraryTest, public ::testing::WithParamInterface<UnsavedCase>
{
protected:
    int countShown (const juce::String& text) const
    {
        int count = 0;
        for (const auto& shown : prompts.getShownTexts())
            count += shown == text ? 1 : 0;
        return count;
    }
};
}

TEST_P (PerformLibraryUnsavedTest, IsToldAndNoEntryPassesForSaved)
{
    const auto& c = GetParam();
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    open();

    juce::File takenFile;
    juce::MemoryBlock takenBytes;
    if (c.overATakenName)
    {
        startSave();
        saveAs ("Gig");
        ASSERT_EQ (performanceEntries().size(), 1);
        takenFile = juce::File (performanceEntries()[0]->getFilePath());
        ASSERT_TRUE (takenFile.loadFileAsData (takenBytes));
        putSlot (false, 0, 1, amp1, ampDrive, "Changed");
    }

    const bool loadDuringTheQuestion = c.obstacle == Obstacle::loadDuringTheQuestion;
    const juce::File folder (settings()->blocksDefsDir);
    if (c.obstacle == Obstacle::folderIsAFile)
    {
        ASSERT_TRUE (folder.deleteRecursively());
        ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    }
    else if (c.obstacle == Obstacle::noFolderSet)
    {
        settings()->blocksDefsDir = {};
    }

    // A load held half-way on a thread of its own, begun while the question
    // is open.
    testsupport::HeldLibraryLoad load (library());
    testsupport::ActingPrompts acting (prompts);
    if (loadDuringTheQuestion)
        acting.actDuringNext (testsupport::ActingPrompts::Kind::okCancel, [&] { load.begin(); });

    startSave();
    prompts.clearShown();
    prompts.answerOkCancel (true);
    saveAs (c.overATakenName ? "Gig" : "Live Set");
    testsupport::pumpPending();
    EXPECT_EQ (countShown (c.told), 1) << prompts.getShownTexts().joinIntoString ("|");

    if (loadDuringTheQuestion)
    {
        // Refused before anything changed: the dialog keeps the name and
        // the block for another try.
        EXPECT_TRUE (dialog().isVisible());
        EXPECT_NE (panel().getPendingBlock(), nullptr);
        panel().saveCancelled();
        load.letGo();
        testsupport::pumpPending();
    }

    if (loadDuringTheQuestion)
    {
        // The entry's file is as it was, and the load read it back.
        juce::MemoryBlock bytesNow;
        ASSERT_TRUE (takenFile.loadFileAsData (bytesNow));
        EXPECT_EQ (bytesNow, takenBytes);
        EXPECT_EQ (performanceEntries().size(), 1);
    }
    else
    {
        EXPECT_FALSE (dialog().isVisible());
        ASSERT_EQ (performanceEntries().size(), 1);
        EXPECT_FALSE (library().isEntrySaved (performanceEntries()[0]->getEntryId()));
        if (c.obstacle == Obstacle::folderIsAFile)
        {
            EXPECT_TRUE (folder.existsAsFile());
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Failures, PerformLibraryUnsavedTest,
                          ::testing::Values (UnsavedCase { "FolderIsAFileNewName", false, Obstacle::folderIsAFile,
                                                           BlockLibraryManager::writeFailedText },
                                             UnsavedCase { "FolderIsAFileTakenName", true, Obstacle::folderIsAFile,
                                                           BlockLibraryManager::writeFailedText },
                                             UnsavedCase { "NoFolderSetNewName", false, Obstacle::noFolderSet,
                                                           BlockLibraryManager::writeFailedText },
                                             UnsavedCase { "LoadBeginsDuringTheOverwriteQuestion", true, Obstacle::loadDuringTheQuestion,
                                                           BlockLibraryManager::libraryBusyText }),
                          [] (const auto& info) { return std::string (info.param.label); });

//==============================================================================
TEST_F (PerformCtrlsPanelTest, SnapshotOfTheViewWithAssignedSlots)
{
    startWithAmps();
    ASSERT_FALSE (HasFatalFailure());
    openWith ({ { false, 0, 1, amp1, ampDrive }, { false, 1, 2, amp1, 0 }, { false, 2, 7, amp1, 2 },
                { true, 0, 1, amp1, 3 } });
    ctrl (false, 1).triggerClick();
    testsupport::pumpPending();
    tick();

    const auto shot = testsupport::takeSnapshot (panel(), "perform-view", testsupport::darkBackground);
    // The boxes' strokes.
    EXPECT_GT (shot.countPixels ({ 200, 69, 200, 2 }, juce::Colour (0xff6c6c6c), 30), 150);
    EXPECT_GT (shot.countPixels ({ 800, 69, 200, 2 }, juce::Colour (0xff6c6c6c), 30), 150);
    EXPECT_GT (shot.countPixels ({ 107, 150, 2, 150 }, juce::Colour (0xff6c6c6c), 30), 100);
    // The selected slot's yellow border.
    const auto& selected = ctrl (false, 1);
    EXPECT_TRUE (shot.hasColourAt (selected.getX() + 42, selected.getY() + 1, juce::Colour (0xffffbc00), 30));
    // Button labels drawn in their grey.
    auto* copy = panel().getButton ("btnCopyToGlobal");
    EXPECT_GT (shot.countPixels (copy->getBounds().reduced (20, 4), juce::Colour (0xff868686), 40), 5);
}
} // namespace
}
