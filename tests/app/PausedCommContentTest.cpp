// The paused-communication overlay: its skin, its input (a press anywhere
// or the space bar invoke "Pause Communications" through the command
// manager), and the pause it stands for in the running window.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/PausedCommContent.h"
#include "skin/SkinManager.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pausedcommcontenttest
{
using apptest::MainWindowFixture;

namespace
{
// A skin holding one section (or none).
struct SmallSkin
{
    explicit SmallSkin (const juce::String& section)
    {
        const auto text = "<?xml version=\"1.0\"?>\n<SKIN skinEngineVersion=\"2.0\" skin=\"resources.zip\">" + section
                          + "</SKIN>";
        EXPECT_TRUE (skin.loadFromXmlText (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), 2.0).wasOk());
    }

    SkinManager skin;
};

// Records the commands the command manager hands it.
class RecordingTarget final : public juce::ApplicationCommandTarget
{
public:
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.add (1404); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Pause Communications", {}, "View", 0);
        info.commandID = id;
    }
    bool perform (const InvocationInfo& info) override
    {
        invocations.push_back (info);
        return true;
    }

    std::vector<InvocationInfo> invocations;
};

struct Row
{
    const char* name;
    juce::String section;
    juce::Rectangle<int> background;
    juce::Rectangle<int> dialog;
    juce::uint32 backgroundColour, dialogColour, textColour;
    float large, small;
};
}

TEST (PausedCommContentTest, ReadsItsSectionWithItsDefaultsAndRules)
{
    const Row rows[] = {
        { "no section", "", {}, {}, 0xff000000, 0xff808080, 0xffffff00, 18.0f, 15.0f },
        { "centred, sizes from the panel's height",
          "<PauseCommunicationMode backgroudBounds=\"0,0,800,600\" dlgBounds=\"0,0,400,260\" backgroundColor=\"7F000000\" "
          "dlgColor=\"9E808080\" textFontColor=\"ffffffff\"/>",
          { 0, 0, 800, 600 }, { 200, 170, 400, 260 }, 0x7f000000, 0x9e808080, 0xffffffff, 52.0f, 52.0f / 3.0f },
        { "halves round to even", "<PauseCommunicationMode backgroudBounds=\"0,0,801,603\" dlgBounds=\"0,0,400,260\"/>",
          { 0, 0, 801, 603 }, { 200, 172, 400, 260 }, 0, 0, 0, 52.0f, 52.0f / 3.0f },
        { "a placed panel stays, the small size follows the large",
          "<PauseCommunicationMode backgroudBounds=\"0,0,800,600\" dlgBounds=\"10,20,400,100\" fontSizeLarge=\"30\" "
          "dlgColor=\"\"/>",
          { 0, 0, 800, 600 }, { 10, 20, 400, 100 }, 0, 0, 0, 30.0f, 10.0f },
        { "both sizes given", "<PauseCommunicationMode dlgBounds=\"0,0,300,100\" fontSizeLarge=\"40\" fontSizeSmall=\"12\"/>",
          {}, { -150, -50, 300, 100 }, 0, 0, 0, 40.0f, 12.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SmallSkin small (row.section);
        PausedCommContent panel (&small.skin, "Paused", "Why");
        EXPECT_EQ (panel.getBackgroundBounds(), row.background);
        EXPECT_EQ (panel.getBounds(), row.background);
        EXPECT_EQ (panel.getDialogBounds(), row.dialog);
        EXPECT_EQ (panel.getBackgroundColour().getARGB(), row.backgroundColour);
        EXPECT_EQ (panel.getDialogColour().getARGB(), row.dialogColour);
        EXPECT_EQ (panel.getTextColour().getARGB(), row.textColour);
        EXPECT_FLOAT_EQ (panel.getLargeFontSize(), row.large);
        EXPECT_FLOAT_EQ (panel.getSmallFontSize(), row.small);
        EXPECT_FALSE (panel.isVisible());
    }
}

TEST (PausedCommContentTest, APressAnywhereAndTheSpaceBarInvokeTheCommandAndReturnDoesNot)
{
    SmallSkin small ("<PauseCommunicationMode backgroudBounds=\"0,0,400,300\" dlgBounds=\"0,0,200,100\" "
                     "backgroundColor=\"7F000000\" dlgColor=\"9E808080\" textFontColor=\"ffffffff\"/>");
    PausedCommContent panel (&small.skin, "Communications paused.\nClick to resume...", "Why");
    juce::ApplicationCommandManager commands;
    RecordingTarget target;
    commands.setFirstCommandTarget (&target);
    panel.setCommandManager (&commands);

    testsupport::WidgetWindow window (panel);
    panel.showPanel (true);
    EXPECT_TRUE (panel.hasKeyboardFocus (false));

    // The panel has no children: the dimmed edge and the panel in the middle
    // both resume.
    window.click (panel, { 5.0f, 5.0f });
    window.click (panel, { 200.0f, 150.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.invocations.size() == 2; }));
    for (const auto& info : target.invocations)
    {
        EXPECT_EQ (info.commandID, 1404);
        EXPECT_EQ (info.invocationMethod, juce::ApplicationCommandTarget::InvocationInfo::direct);
    }

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.invocations.size() == 3; }));
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    testsupport::pumpPending();
    EXPECT_EQ (target.invocations.size(), 3u);

    // Without a command manager the space bar is still the panel's.
    panel.setCommandManager (nullptr);
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    window.click (panel, { 5.0f, 5.0f });
    testsupport::pumpPending();
    EXPECT_EQ (target.invocations.size(), 3u);

    panel.showPanel (false);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.getWantsKeyboardFocus());
    commands.setFirstCommandTarget (nullptr);
}

TEST (PausedCommContentTest, ALostConnectionWhileShownEndsThePause)
{
    SmallSkin small ("<PauseCommunicationMode backgroudBounds=\"0,0,400,300\" dlgBounds=\"0,0,200,100\"/>");
    PausedCommContent panel (&small.skin, "Paused", "Why");
    juce::ApplicationCommandManager commands;
    RecordingTarget target;
    commands.setFirstCommandTarget (&target);
    panel.setCommandManager (&commands);

    // Hidden: nothing to end.
    panel.connectionChanged (false);
    panel.setVisible (true);
    panel.connectionChanged (true);
    testsupport::pumpPending();
    EXPECT_TRUE (target.invocations.empty());

    panel.connectionChanged (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.invocations.size() == 1; }));

    panel.resumeOnDisconnect = false;
    panel.connectionChanged (false);
    testsupport::pumpPending();
    EXPECT_EQ (target.invocations.size(), 1u);
    commands.setFirstCommandTarget (nullptr);
}

//==============================================================================
namespace
{
// The application's window with the test's virtual pointer and focus, the
// unit connected and idle.
class PausedWindowTest : public MainWindowFixture
{
protected:
    void startConnected()
    {
        makeUnit();
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        window().getPeer()->grabFocus();
        testsupport::pumpPending();
    }

    void pause()
    {
        window().requestPauseToggle();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return panel().isVisible(); }, 10000));
        ASSERT_TRUE (transport()->isCommunicationPaused());
    }

    void TearDown() override
    {
        input.reset();
        MainWindowFixture::TearDown();
    }

    PausedCommContent& panel() { return *window().getContent()->getPausedPanel(); }

    std::unique_ptr<testsupport::WidgetWindow> input;
};
}

TEST_F (PausedWindowTest, APauseShowsTheOverlayWithTheKeyboardFocus)
{
    startConnected();
    EXPECT_EQ (panel().getHeadline(), "Communications paused.\nClick to resume...");
    EXPECT_EQ (panel().getDialogBounds(), juce::Rectangle<int> (268, 336, 744, 260));
    EXPECT_FLOAT_EQ (panel().getLargeFontSize(), 48.0f);
    EXPECT_FLOAT_EQ (panel().getSmallFontSize(), 16.0f);

    pause();
    EXPECT_TRUE (panel().hasKeyboardFocus (false));

    auto& content = *window().getContent();
    auto shot = testsupport::takeSnapshot (content, "paused-overlay");
    // The page dimmed by half.
    EXPECT_TRUE (shot.hasColourAt (40, 40, juce::Colour (0xff151515), 3));
    EXPECT_TRUE (shot.hasColourAt (1200, 880, juce::Colour (0xff151515), 3));
    // The translucent grey panel over it, and the white headline in its
    // upper half, above its shadow.
    EXPECT_TRUE (shot.hasColourAt (290, 350, juce::Colour (0xff575757), 4));
    const juce::Rectangle<int> upperHalf (270, 340, 735, 125);
    EXPECT_GT (shot.countPixels (upperHalf, juce::Colours::white, 20), 400);
    EXPECT_GT (shot.countPixels (upperHalf, juce::Colours::black, 20), 100);
    EXPECT_GT (shot.countPixels ({ 270, 470, 735, 120 }, juce::Colours::white, 40), 100);
}

TEST_F (PausedWindowTest, AClickOrTheSpaceBarGoThroughTheCommandManagerAndReturnDoesNot)
{
    startConnected();
    pause();

    auto& commands = app->get().getCommandManager();
    auto* previous = commands.getFirstCommandTarget (0);
    RecordingTarget target;
    commands.setFirstCommandTarget (&target);

    input->click (panel(), { 640.0f, 450.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.invocations.size() == 1; }));
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    input->pressKey (juce::KeyPress (juce::KeyPress::spaceKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.invocations.size() == 2; }));
    runTicks (3);
    EXPECT_EQ (target.invocations.size(), 2u);
    EXPECT_EQ (target.invocations[0].commandID, 1404);
    // The recording target carried nothing out: still paused.
    EXPECT_TRUE (panel().isVisible());

    commands.setFirstCommandTarget (previous);
}

TEST_F (PausedWindowTest, AClickOnTheOverlayResumes)
{
    startConnected();
    pause();

    input->click (panel(), { 20.0f, 20.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 10000));
    EXPECT_FALSE (panel().isVisible());
    EXPECT_TRUE (app->get().getDeviceLock()->isHeld());
    EXPECT_FALSE (app->get().getQvlLookAndFeel().getPauseButton()->getToggleState());
}

TEST_F (PausedWindowTest, AWallClockGapWhilePausedEndsThePause)
{
    startConnected();
    pause();

    clock.advanceWallClock (10001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! panel().isVisible(); }, 10000));
    EXPECT_FALSE (transport()->isCommunicationPaused());
    EXPECT_FALSE (app->get().getQvlLookAndFeel().getPauseButton()->getToggleState());
    EXPECT_EQ (window().getBroadcastState(), 1);
}
} // namespace pausedcommcontenttest
