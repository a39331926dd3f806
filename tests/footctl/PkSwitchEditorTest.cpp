// The foot-controller layout page on the application connected to the
// simulated unit: opening and closing it (command 2406, the strip's button,
// selecting effect 199), what it reads from the unit and when, choosing
// layouts, show-as modes and views, the controllers that follow the editor,
// EZ mode driven by a player at the unit, renaming a layout, and its look.

#include "../app/ConnectedUnitFixture.h"
#include "support/PortPassForTests.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/NamedOperations.h"
#include "device/link/MidiProcessing.h"
#include "editor/K3EffectEditorContent.h"
#include "footctl/PkSwitchEditor.h"
#include "grid/ControlUnitContent.h"
#include "sim/SimFootController.h"
#include "sim/SimPkGlobals.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TarqonReadout.h"

#include <array>
#include <set>

namespace apptest::pkswitcheditortest
{
namespace
{
// A request as the unit received it: command, effect, parameter.
struct Asked
{
    uint32_t command;
    uint32_t effect;
    uint32_t param;

    bool operator== (const Asked& o) const { return command == o.command && effect == o.effect && param == o.param; }
};

std::ostream& operator<< (std::ostream& os, const Asked& a)
{
    return os << a.command << ":" << a.effect << ":" << a.param;
}

const std::set<uint32_t> pageGlobals { 67, 7499, 6105, 6106, 6107, 6108, 6109, 6110, 6111, 7502, 14645, 14646, 14647 };

class PkSwitchEditorTest : public ConnectedUnitFixture
{
protected:
    PkSwitchEditor& page() { return *window().getContent()->getPkSwitchEditor(); }

    // The page's reads and writes the unit received since its log was
    // cleared: values of effects 199 and 200 and the page's Global values.
    std::vector<Asked> pageTraffic (bool withCounters = false)
    {
        std::vector<Asked> out;
        for (const auto& e : testsupport::envelopesReceived (*unit, [] (const SimEnvelope&) { return true; }))
        {
            const bool ours = e.firstArg == 199 || e.firstArg == 200 || (e.firstArg == 1 && pageGlobals.count (e.secondArg) > 0);
            const bool value = e.command == 26 || e.command == 27 || e.command == 28 || testsupport::isParameterSet (e);
            if ((ours && value) || (withCounters && e.command == 132 && (e.firstArg == 199 || e.firstArg == 200)))
                out.push_back ({ e.command, e.firstArg, e.secondArg });
        }
        return out;
    }

    int countAsked (uint32_t command, uint32_t effect, uint32_t param)
    {
        const auto all = pageTraffic (true);
        return (int) std::count (all.begin(), all.end(), Asked { command, effect, param });
    }

    // The sets of effect 199 (parameter, value) the unit received, but for
    // the layout the refresh selects for the switch texts (5602).
    std::vector<std::pair<uint32_t, int>> footSets()
    {
        std::vector<std::pair<uint32_t, int>> out;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            if (e.firstArg == 199 && e.command == 9 && e.secondArg != PkSwitchEditor::paramSelectedLayout)
                out.emplace_back (e.secondArg, (int) std::lround (e.valueAsFloat()));
        return out;
    }

    int footValue (int param)
    {
        return onUnit ([param] (SimUnitState& s) { return SimFootController::getValue (s, 199, param); });
    }

    void setLayoutNameOnUnit (int layout, const juce::String& name, bool bump = false)
    {
        onUnit ([&] (SimUnitState& s) {
            SimFootController::setText (s, 199, 1944 + 32 * layout, 32, name);
            if (bump)
                s.bumpChangeCount (199);
            return 0;
        });
    }

    // Connected, with every layout of the unit named (so that a page that
    // has read the unit shows nine names).
    void connectWithInput (SimIdentity identity = {}, bool countersMoved = true)
    {
        if (unit == nullptr)
            makeUnit (identity);
        if (onUnit ([] (SimUnitState& s) { return SimFootController::getText (s, 199, 1944 + 32 * 8, 32); }).isEmpty())
            nameAllLayouts();
        // A unit that has been in use: its change counters have moved. A
        // fresh unit's counters stay at 0.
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
        target().performFromMenu (2406);
        ASSERT_TRUE (page().isVisible());
    }

    // Until the page has read the unit once: every layout name arrived.
    bool pageLoaded()
    {
        const int passes = page().getRefreshPassCount();
        return pollUntil ([&] { return page().getRefreshPassCount() > passes && ! page().getLayoutName (8).isEmpty(); });
    }

    // Until a few passes have run and their replies are in: the reads that
    // follow the first replies (the PK-6 order arranges the switches and
    // reads them again) are over.
    bool settle()
    {
        const int passes = page().getRefreshPassCount();
        return pollUntil ([&] { return page().getRefreshPassCount() >= passes + 3; });
    }

    void clickWidget (juce::Component* c)
    {
        ASSERT_NE (c, nullptr);
        input->click (*c, c->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
    }

    bool pollsSecondaryPaused()
    {
        auto* thread = manager()->getPollingThread();
        return thread != nullptr && thread->isSecondaryPollPaused();
    }

    void nameAllLayouts()
    {
        const char* names[] = { "Main Rig", "Ambient", "Lead Boost", "Looper", "Scenes", "Clean Verb", "Live Set",
                                "Practice", "Master Menu" };
        for (int i = 0; i < 9; ++i)
            setLayoutNameOnUnit (i, names[i]);
    }
};
} // namespace

//==============================================================================
TEST_F (PkSwitchEditorTest, CommandOpensThePageAndClosesItAgain)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setText (s, 199, 1944, 32, "Main Rig");
        return 0;
    });
    connectWithInput();
    auto* editor = window().getContent()->getEffectEditor();
    const auto blockBefore = editor->getEffectId();
    ASSERT_FALSE (pollsSecondaryPaused());

    openPage();
    EXPECT_TRUE (prompts.getShown().empty()); // no "Coming soon." box
    EXPECT_TRUE (pollsSecondaryPaused());
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 147, 1280, 789));
    auto* tapCategory = page().getDropDown ("ddTapCategory");
    ASSERT_NE (tapCategory, nullptr);
    EXPECT_TRUE (tapCategory->hasKeyboardFocus (true));
    auto* strip = window().getContent()->getControlStrip();
    auto* footButton = dynamic_cast<QVLPaintedButton*> (strip->findWidget ("btnFootControl"));
    ASSERT_NE (footButton, nullptr);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return footButton->getToggleState(); }));
    ASSERT_TRUE (pageLoaded());
    EXPECT_EQ (page().getLayoutNameField()->getDisplayText(), "Main Rig");

    // The second time closes it, and the grid's block is in the editor again.
    target().performFromMenu (2406);
    EXPECT_FALSE (page().isVisible());
    EXPECT_FALSE (pollsSecondaryPaused());
    EXPECT_EQ (editor->getEffectId(), blockBefore);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! footButton->getToggleState(); }));

    // The strip's button and selecting effect 199 toggle the page too.
    clickWidget (footButton);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().isVisible(); }));
    clickWidget (footButton);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! page().isVisible(); }));
    EXPECT_TRUE (target().invokeSelectEffect (199));
    EXPECT_TRUE (page().isVisible());
    EXPECT_TRUE (target().invokeSelectEffect (199));
    EXPECT_FALSE (page().isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PkSwitchEditorTest, ShortPresetNameCacheQueuesOneRefresh)
{
    connectWithInput();
    ASSERT_LT (cachedNameCount(), 512);
    auto& refresh = manager()->getOperation (OperationId::refreshPresetNames);
    ASSERT_FALSE (refresh.isRunning());

    openPage();
    EXPECT_TRUE (refresh.isRunning());
    const auto queued = [&] {
        const auto& queue = manager()->getRunQueue();
        return (int) std::count (queue.begin(), queue.end(), &refresh);
    };
    EXPECT_EQ (queued(), 1);

    // Closed and opened again while it runs: not queued twice.
    target().performFromMenu (2406);
    openPage();
    EXPECT_EQ (queued(), 1);
    waitIdle();
    EXPECT_EQ (cachedNameCount(), 512);

    // With every name cached nothing is queued.
    target().performFromMenu (2406);
    openPage();
    EXPECT_EQ (queued(), 0);
}

TEST_F (PkSwitchEditorTest, QuittingClosesThePageFirst)
{
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    EXPECT_TRUE (window().canQuit());
    EXPECT_FALSE (page().isVisible());
    EXPECT_FALSE (pollsSecondaryPaused());
}

//==============================================================================
TEST_F (PkSwitchEditorTest, FirstPassAsksTheValuesInOrder)
{
    connectWithInput();
    unit->clearLog();
    openPage();
    ASSERT_TRUE (pageLoaded());

    std::vector<Asked> expected;
    auto add = [&expected] (uint32_t c, uint32_t e, uint32_t p) { expected.push_back ({ c, e, p }); };
    add (27, 1, 67);
    add (27, 1, 7499);
    for (uint32_t id : { 6105u, 6106u, 6107u, 6108u, 6109u, 6110u, 6111u, 7502u, 14645u, 14646u, 14647u })
        add (27, 1, id);
    // Layout 0, switch 0: tap then hold column.
    add (27, 199, 0);
    add (27, 199, 108);
    add (27, 199, 216);
    add (26, 199, 2241);
    add (27, 199, 972);
    add (27, 199, 1080);
    add (27, 199, 1188);
    add (26, 199, 3429);
    for (uint32_t k = 0; k < 9; ++k)
        add (26, 199, 1944 + 32 * k);
    add (9, 199, 5602);
    for (uint32_t k = 0; k < 12; ++k)
        add (26, 199, 5603 + k);
    for (uint32_t k = 0; k < 12; ++k)
    {
        add (27, 199, 4618 + k);
        add (27, 200, 960 + k);
        add (26, 199, k);
        add (26, 199, 108 + k);
        add (26, 199, 972 + k);
        add (26, 199, 1080 + k);
    }
    add (27, 199, 2232);

    // The control strip reads Global 67 too: the pass starts where 67 is
    // followed by the PK-6 order. The page counts as loaded before the last
    // of its requests has reached the unit: wait for the whole pass.
    const auto passTraffic = [&] {
        auto traffic = pageTraffic();
        for (size_t i = 0; i + 1 < traffic.size(); ++i)
            if (traffic[i] == expected[0] && traffic[i + 1] == expected[1])
            {
                traffic.erase (traffic.begin(), traffic.begin() + (std::ptrdiff_t) i);
                break;
            }
        return traffic;
    };
    std::vector<Asked> traffic;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        traffic = passTraffic();
        return traffic.size() >= expected.size();
    }, 20000)) << traffic.size() << " of " << expected.size();
    traffic.resize (expected.size());
    EXPECT_EQ (traffic, expected);
    // No switch has an override: no per-preset switch is asked for.
    for (const auto& a : pageTraffic())
        EXPECT_FALSE (a.effect == 200 && a.command == 26) << a;
}

TEST_F (PkSwitchEditorTest, QuietUnitGetsOnlyCounterPollsAndChangesAreReadAgain)
{
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    ASSERT_TRUE (settle());
    unit->clearLog();

    // Quiet: the counters are polled, nothing else.
    const int passes = page().getRefreshPassCount();
    ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() >= passes + 4; }));
    for (const auto& a : pageTraffic (true))
        EXPECT_EQ (a.command, 132u) << a;
    EXPECT_GT (countAsked (132, 199, 0), 0);

    // A change at the unit re-reads the Foot Controller's values only.
    unit->clearLog();
    setLayoutNameOnUnit (2, "Lead Boost 2", true);
    ASSERT_TRUE (pollUntil ([&] { return page().getLayoutName (2) == "Lead Boost 2"; }));
    EXPECT_GT (countAsked (26, 199, 1944), 0);
    EXPECT_EQ (countAsked (27, 200, 960), 0);
    EXPECT_EQ (countAsked (27, 1, 67), 0);

    // A preset change at the unit re-reads everything.
    ASSERT_TRUE (settle());
    unit->clearLog();
    ASSERT_EQ (onUnit ([] (SimUnitState& s) { return s.changePreset (7); }), SimStatus::ok);
    ASSERT_TRUE (pollUntil ([&] { return countAsked (27, 200, 971) > 0; }));
    EXPECT_GT (countAsked (27, 1, 67), 0);
    EXPECT_GT (countAsked (26, 199, 1944), 0);
}

// A unit whose change counters have never moved reports 0 for them: that is
// a count like any other, so after the first full read the page only polls
// the counters, until one moves.
TEST_F (PkSwitchEditorTest, CountersThatStayAtZeroAreNoChange)
{
    connectWithInput ({}, false);
    ASSERT_EQ (onUnit ([] (SimUnitState& s) { return s.getChangeCount (199) + s.getChangeCount (200); }), 0u);
    openPage();
    ASSERT_TRUE (pageLoaded());
    ASSERT_TRUE (settle());
    unit->clearLog();

    const int passes = page().getRefreshPassCount();
    ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() >= passes + 4; }));
    for (const auto& a : pageTraffic (true))
        EXPECT_EQ (a.command, 132u) << a;
    EXPECT_GT (countAsked (132, 199, 0), 0);
    EXPECT_EQ (countAsked (26, 199, 1944), 0);

    // The first move of a counter is read as a change.
    unit->clearLog();
    setLayoutNameOnUnit (2, "Lead Boost 2", true);
    ASSERT_TRUE (pollUntil ([&] { return page().getLayoutName (2) == "Lead Boost 2"; }));
}

TEST_F (PkSwitchEditorTest, PassWaitsForTheQueueAndForPausedCommunication)
{
    connectWithInput();
    refreshNames();
    // A unit that stops answering: the first pass's requests pile up.
    unit->setSilentFunction (SimWire::envelopeFunction, true);
    openPage();
    ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() == 1; }, 5000));
    ASSERT_GE (transport()->getNumQueuedRequests(), PkSwitchEditor::maxQueuedRequests);
    for (int i = 0; i < 10 && transport()->getNumQueuedRequests() >= PkSwitchEditor::maxQueuedRequests; ++i)
    {
        clock.advance (200);
        runTicks (1);
        EXPECT_EQ (page().getRefreshPassCount(), 1);
    }
    unit->setSilentFunction (SimWire::envelopeFunction, false);
    target().performFromMenu (2406);
    ASSERT_TRUE (pollUntil ([&] { return transport()->getNumQueuedRequests() < 5; }, 60000));

    // Paused: no pass at all; the values come once it resumes.
    setLayoutNameOnUnit (4, "Scenes Two", true);
    transport()->setCommunicationPaused (true, PortPassForTests::pass());
    // The window's tick clears the refresh intervals after its panels ran.
    runTicks (2);
    const int passes = page().getRefreshPassCount();
    openPage();
    for (int i = 0; i < 10; ++i)
    {
        clock.advance (600);
        runTicks (1);
    }
    EXPECT_EQ (page().getRefreshPassCount(), passes);
    transport()->setCommunicationPaused (false, PortPassForTests::pass());
    ASSERT_TRUE (pollUntil ([&] { return page().getLayoutName (4) == "Scenes Two"; }));
}

TEST_F (PkSwitchEditorTest, OverriddenSwitchAsksItsPerPresetSwitch)
{
    makeUnit();
    // Switch 3 of layout 1 is overridden by per-preset switch 6 (index 5).
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 200, 960 + 3, 5);
        return 0;
    });
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    ASSERT_TRUE (pollUntil ([&] { return countAsked (27, 200, 1074) > 0; }));
    EXPECT_GT (countAsked (26, 200, 5), 0);
    EXPECT_GT (countAsked (26, 200, 29), 0);
    // Not those of per-preset switch 4, whose place the switch has.
    EXPECT_EQ (countAsked (26, 200, 3), 0);
    EXPECT_EQ (countAsked (26, 200, 27), 0);
    // No other switch asks for a per-preset switch.
    for (const auto& a : pageTraffic())
    {
        if (a.effect == 200 && a.command == 26)
        {
            EXPECT_TRUE (a.param == 5 || a.param == 29) << a;
        }
    }
    EXPECT_EQ (page().getFootswitch (3)->getLabel (FootswitchCtrl::Label::overrideText)->getText(), "Override: PP# 6");
}

//==============================================================================
TEST_F (PkSwitchEditorTest, LayoutButtonsMasterWarningAndTypedNumbers)
{
    makeUnit();
    nameAllLayouts();
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());

    clickWidget (page().getLayoutButton (2));
    ASSERT_TRUE (pollUntil ([&] { return page().getCurrentLayout() == 2; }));
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ (page().getLayoutButton (i)->getToggleState(), i == 2) << i;
    EXPECT_EQ (page().getLayoutNumberField()->getDisplayText(), "3");
    EXPECT_EQ (page().getLayoutNameField()->getDisplayText(), "Lead Boost");

    // "9/Master": the warning, Cancel keeps the layout, OK takes it.
    prompts.answerOkCancel (false);
    clickWidget (page().getLayoutButton (8));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getShown().size() == 1; }));
    EXPECT_TRUE (prompts.getShown().back().text.startsWith ("Layout 9 is the \"Master Layout Menu\""));
    EXPECT_EQ (page().getCurrentLayout(), 2);
    EXPECT_FALSE (page().getLayoutButton (8)->getToggleState());
    prompts.answerOkCancel (true);
    clickWidget (page().getLayoutButton (8));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().getCurrentLayout() == 8; }));

    // Down and up.
    clickWidget (page().getDrawableButton ("btnLayoutDown"));
    EXPECT_EQ (page().getCurrentLayout(), 7);
    clickWidget (page().getDrawableButton ("btnLayoutDown"));
    EXPECT_EQ (page().getCurrentLayout(), 6);
    clickWidget (page().getDrawableButton ("btnLayoutUp"));
    EXPECT_EQ (page().getCurrentLayout(), 7);

    // A typed number past 9 is layout 9, with its warning.
    const auto warnings = prompts.getShown().size();
    prompts.answerOkCancel (true);
    auto* number = page().getLayoutNumberField();
    number->showEditor();
    ASSERT_TRUE (number->isEditorOpen());
    input->typeText ("12");
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! number->isEditorOpen() && page().getCurrentLayout() == 8; }));
    EXPECT_EQ (prompts.getShown().size(), warnings + 1);
    EXPECT_EQ (number->getDisplayText(), "9");
    ASSERT_TRUE (pollUntil ([&] { return page().getLayoutNameField()->getDisplayText() == "Master Menu"; }));
}

TEST_F (PkSwitchEditorTest, ShowAsModesViewsAndDisplayModes)
{
    makeUnit();
    makeApplication();
    settings()->pkDevice = 6;
    saveSettings();
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());

    struct Expect
    {
        int mode, view;
        std::array<int, 12> indexOf;
        std::array<bool, 12> shown;
        std::array<bool, 4> viewEnabled;
    };
    auto check = [&] (const Expect& e, const char* what) {
        EXPECT_EQ (page().getShowAsMode(), e.mode) << what;
        EXPECT_EQ (page().getView(), e.view) << what;
        for (int i = 0; i < 12; ++i)
        {
            EXPECT_EQ (page().getFootswitch (i)->getSwitchIndex(), e.indexOf[(size_t) i]) << what << " widget " << i;
            EXPECT_FLOAT_EQ (page().getFootswitch (i)->getAlpha(), e.shown[(size_t) i] ? 1.0f : PkSwitchEditor::dimmedAlpha)
                << what << " widget " << i;
        }
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_EQ (page().getViewButton (v)->isEnabled(), e.viewEnabled[(size_t) v]) << what << " view " << v;
            EXPECT_EQ (page().getViewButton (v)->getToggleState(), v == e.view) << what << " view " << v;
        }
    };
    const std::array<int, 12> pk6 { 0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11 };
    const std::array<int, 12> straight { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    const std::array<bool, 12> firstView { true, true, true, false, false, false, true, true, true, false, false, false };
    const std::array<bool, 12> secondView { false, false, false, true, true, true, false, false, false, true, true, true };
    const std::array<bool, 12> all { true, true, true, true, true, true, true, true, true, true, true, true };

    check ({ 1, 0, pk6, firstView, { true, true, false, false } }, "PK_DEVICE 6");
    int shownId = -1;
    page().getShowAsDropDown()->getItemIdAt (page().getShowAsDropDown()->getSelectedIndex(), shownId);
    EXPECT_EQ (shownId, 1);

    clickWidget (page().getViewButton (1));
    check ({ 1, 1, pk6, secondView, { true, true, false, false } }, "view 2");

    // The unit's PK-6 order puts every switch in its place.
    onUnit ([] (SimUnitState& s) {
        SimPkGlobals::put (s, 7499, 1);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return page().getFootswitch (3)->getSwitchIndex() == 3; }));
    check ({ 1, 0, straight, firstView, { true, true, false, false } }, "PK-6 order 1");

    // "PK-12" shows all twelve and no views.
    page().getShowAsDropDown()->setPendingIndex (1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return page().getShowAsMode() == 3; }));
    check ({ 3, 0, straight, all, { false, false, false, false } }, "PK-12");
    EXPECT_EQ (settings()->pkDevice, 12);

    // Functions or LCD texts on the switches.
    clickWidget (page().getButton ("btnFunctionFuncs"));
    EXPECT_EQ (page().getDisplayMode(), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE (page().getFootswitch (i)->isLcdLayout());
    EXPECT_TRUE (page().getButton ("btnFunctionFuncs")->getToggleState());
    clickWidget (page().getButton ("btnFunctionLcd"));
    EXPECT_EQ (page().getDisplayMode(), 0);
    EXPECT_TRUE (page().getFootswitch (5)->isLcdLayout());

    // The two help buttons.
    clickWidget (page().getDrawableButton ("btnShowAsHelp"));
    clickWidget (page().getDrawableButton ("btnShowEditsHelp"));
    const auto shown = prompts.getShownTexts();
    ASSERT_EQ (shown.size(), 2);
    EXPECT_TRUE (shown[0].startsWith ("Any layout can be used on any connected PK-6 or PK-12 controller(s)."));
    EXPECT_TRUE (shown[1].startsWith ("These options can be turned on"));
}

TEST_F (PkSwitchEditorTest, SwitchTextsComeFromTheUnitsLayout)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        // Layout 2, switch 4: a custom tap label and a hold function.
        SimFootController::setText (s, 199, 2241 + 132 * 1 + 11 * 4, 11, "SOLO");
        SimFootController::setValue (s, 199, 972 + 12 + 4, 3);
        SimFootController::setValue (s, 199, 1080 + 12 + 4, 1);
        return 0;
    });
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    clickWidget (page().getLayoutButton (1));
    auto* label = page().getFootswitch (4)->getLabel (FootswitchCtrl::Label::tapLcd);
    ASSERT_TRUE (pollUntil ([&] { return label->getText() == "SOLO"; }));
    EXPECT_EQ (page().getFootswitch (4)->getLabel (FootswitchCtrl::Label::holdLcd)->getText(), "Scene Tog");
    EXPECT_EQ (footValue (5602), 1);
}

//==============================================================================
TEST_F (PkSwitchEditorTest, EzModeFollowsThePlayerAtTheUnit)
{
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    clickWidget (page().getButton ("btnEZMode"));
    ASSERT_TRUE (pollUntil ([&] { return footValue (2232) == 1 && page().isEzModeOn(); }));

    SimFootController::EzPlayer player;
    player.controller = 1;
    player.controllerCount = 2;
    player.switchCount = 6;
    player.layout = 4;
    player.view = 1;
    player.pressedSwitch = 3;
    onUnit ([&] (SimUnitState& s) {
        SimFootController::playerReport (s, player);
        return 0;
    });
    auto* status = page().getLabel ("labelEzMode");
    ASSERT_NE (status, nullptr);
    ASSERT_TRUE (pollUntil ([&] {
        return status->getText() == "(PK# 2 of 2)" && page().getCurrentLayout() == 4 && page().getView() == 1
               && page().getCurrentSwitch() == 3 && page().getShowAsMode() == 1;
    }));
    EXPECT_TRUE (status->isVisible());
    EXPECT_TRUE (page().getLabel ("labelEzModeHelp")->isVisible());
    EXPECT_EQ (page().getShowAsMode(), 1);
    EXPECT_TRUE (page().getButton ("btnEZMode")->getToggleState());
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE (page().getShowEditsButton (k)->isEnabled());
    EXPECT_FALSE (page().getShowAsDropDown()->isEnabled());
    int selected = -1;
    for (int i = 0; i < 12; ++i)
    {
        auto* footswitch = page().getFootswitch (i);
        EXPECT_FALSE (footswitch->isEnabled()) << i;
        EXPECT_TRUE (footswitch->isBlinking()) << i;
        if (footswitch->getToggleState())
            selected = footswitch->getSwitchIndex();
    }
    EXPECT_EQ (selected, 3);

    // A layout click only asks the unit for the layout.
    unit->clearLog();
    clickWidget (page().getLayoutButton (6));
    ASSERT_TRUE (pollUntil ([&] { return footValue (4617) == 6; }));
    for (const auto& set : footSets())
        EXPECT_EQ (set.first, 4617u);
    ASSERT_TRUE (pollUntil ([&] { return page().getCurrentLayout() == 6; }));

    // No switch pressed: none selected.
    player = {};
    player.pressedSwitch = 12;
    onUnit ([&] (SimUnitState& s) {
        SimFootController::playerReport (s, player);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] {
        for (int i = 0; i < 12; ++i)
            if (page().getFootswitch (i)->getToggleState())
                return false;
        return true;
    }));

    // Leaving the page ends EZ mode at the unit.
    unit->clearLog();
    target().performFromMenu (2406);
    ASSERT_TRUE (pollUntil ([&] { return footValue (2232) == 0; }));
    EXPECT_FALSE (page().getFootswitch (0)->isBlinking());

    // Leaving it with EZ mode off sends nothing.
    openPage();
    ASSERT_TRUE (pageLoaded());
    // The page's reads are over and answered before the log starts, and
    // they found EZ mode off.
    ASSERT_TRUE (settle());
    ASSERT_FALSE (page().isEzModeOn());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }));
    unit->clearLog();
    target().performFromMenu (2406);
    ASSERT_FALSE (page().isVisible());
    // What leaving sends is queued as the page goes: once the transport is
    // empty again it has reached the unit.
    runTicks (10);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }));
    EXPECT_TRUE (footSets().empty());
}

TEST_F (PkSwitchEditorTest, ShowEditsMoveOtherControllersAndFollowThem)
{
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    clickWidget (page().getShowEditsButton (0));
    clickWidget (page().getShowEditsButton (2));
    ASSERT_TRUE (page().isShowEditsActive());
    ASSERT_TRUE (pollUntil ([&] { return footValue (2237) == 1 && footValue (2239) == 1; }));

    unit->clearLog();
    clickWidget (page().getLayoutButton (3));
    // The layouts and the views are set one after the other: wait for all four.
    const std::array<std::pair<uint32_t, int>, 4> wantedSets { std::make_pair (2237u, 4), std::make_pair (2239u, 4),
                                                              std::make_pair (5648u, 1), std::make_pair (5650u, 1) };
    const auto allSent = [&] {
        const auto sets = footSets();
        for (const auto& wanted : wantedSets)
            if (std::find (sets.begin(), sets.end(), wanted) == sets.end())
                return false;
        return true;
    };
    ASSERT_TRUE (pollUntil ([&] { return footValue (2237) == 4 && footValue (2239) == 4 && allSent(); }));
    EXPECT_EQ (footValue (2238), 0);

    // The first controller's layout set at the unit is followed, once the
    // page has read back what it set.
    const int passes = page().getRefreshPassCount();
    ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() >= passes + 3; }));
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 2237, 7);
        s.bumpChangeCount (199);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return page().getCurrentLayout() == 6; }));
}

TEST_F (PkSwitchEditorTest, RenamingSendsThirtyOneCharactersAndAnEnd)
{
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    unit->clearLog();

    auto* name = page().getLayoutNameField();
    name->showEditor();
    ASSERT_TRUE (name->isEditorOpen());
    name->getEditor()->selectAll();
    input->typeText ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pollUntil ([&] { return footSets().size() >= 32; }));

    const auto sets = footSets();
    ASSERT_EQ (sets.size(), 32u);
    const juce::String expected ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (sets[(size_t) i].first, (uint32_t) (1944 + i));
        EXPECT_EQ (sets[(size_t) i].second, i < 31 ? (int) expected[i] : 0) << i;
    }
    ASSERT_TRUE (pollUntil ([&] { return page().getLayoutName (0) == expected; }));
}

//==============================================================================
TEST_F (PkSwitchEditorTest, SnapshotsWithTheUnitsLayouts)
{
    makeUnit();
    nameAllLayouts();
    onUnit ([] (SimUnitState& s) {
        for (int k = 0; k < 12; ++k)
        {
            SimFootController::setValue (s, 199, k, 1 + k % 8);
            SimFootController::setValue (s, 199, 108 + k, k % 3);
            SimFootController::setValue (s, 199, 972 + k, 3 + k % 4);
            SimFootController::setValue (s, 199, 1080 + k, 1);
        }
        SimFootController::setText (s, 199, 2241 + 11 * 5, 11, "SOLO");
        return 0;
    });
    connectWithInput();
    openPage();
    ASSERT_TRUE (pageLoaded());
    ASSERT_TRUE (pollUntil ([&] {
        return page().getFootswitch (5)->getLabel (FootswitchCtrl::Label::tapLcd)->getText() == "SOLO";
    }));
    runTicks (4);

    const auto shot = testsupport::takeSnapshot (page(), "pk-switch-editor", testsupport::darkBackground);
    // Area fills.
    EXPECT_TRUE (shot.hasColourAt (400, 20, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (205, 362, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (1000, 760, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (5, 400, juce::Colour (0xff2a2a2a)));
    // Layout button 1 lit in the accent.
    EXPECT_TRUE (shot.hasColourAt (28, 62, juce::Colour (0xff4fa3ff)));
    EXPECT_TRUE (shot.lacksColourAt (57, 62, juce::Colour (0xff4fa3ff)));
    // The frame of a switch that is not selected.
    const auto frame = page().getFootswitch (7)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (frame.getX(), frame.getCentreY(), juce::Colour (0xff4a4d55), 24));

    // At one and a half times the size, in the content.
    auto* content = window().getContent();
    content->setSize (1920, 1398);
    runTicks (2);
    EXPECT_NEAR (page().getTransform().mat00, 1.5f, 0.01f);
    const auto big = testsupport::takeSnapshot (*content, "pk-switch-editor-1_5", testsupport::darkBackground);
    EXPECT_TRUE (big.hasColourAt (42, (147 + 62) * 3 / 2, juce::Colour (0xff4fa3ff), 24));
    EXPECT_TRUE (big.hasColourAt (600, 30 + 147 * 3 / 2, juce::Colour (0xff2a2b30)));
}
} // namespace apptest::pkswitcheditortest
