// Quitting the connected application: the panels that tell the unit
// something as they close (the tuner's mode, the foot-controller page's EZ
// mode) are closed while the transport still sends, so the unit is left as
// the user found it; and what may refuse the quit (an operation writing to
// the unit) is asked before anything is paused.

#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"
#include "footctl/PkSwitchEditor.h"
#include "model/CabBankKind.h"
#include "perform/TunerContent.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimFootController.h"
#include "sim/SimTuner.h"
#include "widgets/QVLPaintedButton.h"

namespace apptest::quittest
{
namespace
{
using Kind = ScriptedUserPrompts::Kind;

juce::MemoryBlock bytesOf (const std::vector<uint32_t>& words)
{
    juce::MemoryBlock block (words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            static_cast<uint8_t*> (block.getData())[4 * i + b] = (uint8_t) (words[i] >> (8 * b));
    return block;
}

class QuitTest : public ConnectedUnitFixture
{
protected:
    void connectWithInput()
    {
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    TunerContent& tuner() { return *window().getContent()->getTuner(); }
    PkSwitchEditor& footPage() { return *window().getContent()->getPkSwitchEditor(); }

    uint8_t tunerModeOnUnit()
    {
        return onUnit ([] (SimUnitState& s) { return s.extension<SimTuner>().mode; });
    }

    int ezModeOnUnit()
    {
        return onUnit ([] (SimUnitState& s) {
            return SimFootController::getValue (s, 199, SimFootController::ezModeParam);
        });
    }

    void openTuner()
    {
        target().performFromMenu (1301);
        ASSERT_TRUE (tuner().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return tunerModeOnUnit() == SimTuner::modeOn; }));
    }

    // The foot-controller page, loaded, with EZ mode switched on by its button.
    void openFootPageInEzMode()
    {
        target().performFromMenu (2406);
        ASSERT_TRUE (footPage().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return footPage().getRefreshPassCount() >= 2; }));
        auto* button = footPage().getButton ("btnEZMode");
        ASSERT_NE (button, nullptr);
        input->click (*button, button->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
        ASSERT_TRUE (pollUntil ([&] { return ezModeOnUnit() == 1 && footPage().isEzModeOn(); }));
    }

    // The program's quit as the desktop asks for it, then its shut-down.
    void quitAndShutDown()
    {
        app->get().systemRequestedQuit();
        ASSERT_EQ (quitRequests, 1);
        input.reset();
        app->get().shutdown();
        app.reset();
    }
};
} // namespace

//==============================================================================
TEST_F (QuitTest, EveryPanelThatTellsTheUnitSomethingOnClosingHasToldItBeforeTheProgramEnds)
{
    struct Case
    {
        const char* name;
        bool tuner;
        bool footPage;
        // The unit takes this long for each answer.
        int replyDelayMs;
    };
    const Case cases[] = {
        { "the tuner", true, false, 0 },
        { "the foot-controller page in EZ mode", false, true, 0 },
        { "both, with a slow unit", true, true, 150 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        unit.reset();
        makeUnit();
        connectWithInput();
        if (c.footPage)
            openFootPageInEzMode();
        if (c.tuner)
            openTuner();
        ASSERT_FALSE (HasFatalFailure());
        if (c.footPage)
        {
            ASSERT_TRUE (footPage().isVisible());
        }

        unit->setReplyDelay (c.replyDelayMs);
        quitAndShutDown();

        EXPECT_EQ (tunerModeOnUnit(), SimTuner::modeOff);
        EXPECT_EQ (ezModeOnUnit(), 0);
        quitRequests = 0;
    }
}

TEST_F (QuitTest, AQuitDuringAnImportAsksFirstAndKeepRunningChangesNothing)
{
    connectWithInput();
    const auto ir = SimCabinetStore::makeIr ("Quit Cab", 0x80, 5);
    ASSERT_TRUE (manager()->queueImportUserCab (cabBankUser1, 6, bytesOf (ir)));
    const auto& import = manager()->getOperation (OperationId::importUserCab);
    ASSERT_TRUE (import.isRunning());

    // Keep running: nothing paused, nothing closed, the import goes on to
    // its end on the unit.
    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().canQuit());
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, Kind::okCancel);
    EXPECT_TRUE (shown[0].text.startsWith ("Import User Cab is still writing to the unit.")) << shown[0].text;
    EXPECT_FALSE (transport()->isCommunicationPaused());
    EXPECT_TRUE (import.isRunning());
    waitIdle();
    const auto onTheUnit = onUnit ([] (SimUnitState& s) {
        juce::String name;
        uint32_t kind = 0;
        s.cabinets.getName (SimCabinetStore::user1, 6, s.identity, name, kind);
        return name;
    });
    EXPECT_EQ (onTheUnit, "Quit Cab");
    EXPECT_EQ (quitRequests, 0);

    // Stop and quit: the quit goes on.
    ASSERT_TRUE (manager()->queueImportUserCab (cabBankUser1, 7, bytesOf (ir)));
    prompts.clearShown();
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    EXPECT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (quitRequests, 1);
    EXPECT_TRUE (transport()->isCommunicationPaused());
}
} // namespace apptest::quittest
