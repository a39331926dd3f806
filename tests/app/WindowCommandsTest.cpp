// The window's commands as a person reaches them, with keys and clicks
// through the window's peer: pause and resume, full screen and normal size,
// the title-bar buttons, the About box.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/PausedCommContent.h"
#include "app/PreferencesDialog.h"
#include "app/Tier3CommandTarget.h"
#include "widgets/GenericDialogContent.h"
#include "widgets/QvlLookAndFeel.h"
#include "support/WidgetWindow.h"

using apptest::MainWindowFixture;

namespace
{
class WindowCommandsTest : public MainWindowFixture
{
protected:
    void startConnected() { startConnectedWithInput(); }
    void focusWindow() { focusMainWindow(); }

    juce::Rectangle<int> displayArea()
    {
        return juce::Desktop::getInstance().getDisplays().getDisplayForRect (window().getScreenBounds())->userArea;
    }
};

const auto ctrl = juce::ModifierKeys::ctrlModifier;
const auto shift = juce::ModifierKeys::shiftModifier;
}

TEST_F (WindowCommandsTest, F8PausesAndResumes)
{
    startConnected();
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::F8Key)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 10000));
    EXPECT_TRUE (window().getContent()->getPausedPanel()->isVisible());

    // The paused panel holds the focus now; the key reaches the command
    // through it.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getContent()->getPausedPanel()->hasKeyboardFocus (true); }));
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::F8Key)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 10000));
    EXPECT_FALSE (window().getContent()->getPausedPanel()->isVisible());
}

TEST_F (WindowCommandsTest, CtrlShiftWFillsTheDisplayAndShiftWRestoresTheNominalSize)
{
    startConnected();
    ASSERT_NE (window().getBounds(), displayArea());

    ASSERT_TRUE (input->pressKey (juce::KeyPress ('W', juce::ModifierKeys (ctrl | shift), 0)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getBounds() == displayArea(); }));

    focusWindow();
    const auto position = window().getPosition();
    ASSERT_TRUE (input->pressKey (juce::KeyPress ('W', juce::ModifierKeys (shift), 0)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getWidth() == window().getNominalWidth(); }));
    EXPECT_EQ (window().getHeight(), window().getNominalHeight());
    EXPECT_EQ (window().getPosition(), position);
}

TEST_F (WindowCommandsTest, TheTitleBarButtonsPerformTheirCommands)
{
    startConnected();
    auto& lookAndFeel = app->get().getQvlLookAndFeel();
    const auto centreOf = [] (juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); };

    // Maximise: full screen.
    auto* maximise = window().getMaximiseButton();
    ASSERT_NE (maximise, nullptr);
    input->click (*maximise, centreOf (*maximise));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getBounds() == displayArea(); }));

    // Normal size.
    auto* netbook = lookAndFeel.getNetbookButton();
    input->click (*netbook, centreOf (*netbook));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getWidth() == window().getNominalWidth(); }));

    // Pause, and again to resume.
    auto* pause = lookAndFeel.getPauseButton();
    input->click (*pause, centreOf (*pause));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 10000));
    input->click (*pause, centreOf (*pause));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 10000));

    // Preferences: the dialog opens over the content.
    prompts.clearShown();
    auto* settingsButton = lookAndFeel.getSettingsButton();
    input->click (*settingsButton, centreOf (*settingsButton));
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_TRUE (window().getContent()->getPreferences()->isVisible());
}

TEST_F (WindowCommandsTest, AboutShowsTheAboutBox)
{
    startApplication();
    juce::String title, message;
    juce::MessageManager::callAsync ([&] {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* dialog = dynamic_cast<juce::DialogWindow*> (modal);
        auto* content = dialog != nullptr ? dynamic_cast<GenericDialogContent*> (dialog->getContentComponent()) : nullptr;
        if (content == nullptr)
        {
            ADD_FAILURE() << "no About box";
            if (modal != nullptr)
                modal->exitModalState (0);
            return;
        }
        title = dialog->getName();
        message = content->getMessage();
        dialog->exitModalState (0);
        dialog->setVisible (false);
    });
    app->get().getCommandTarget()->performFromMenu (2301);
    EXPECT_EQ (title, "About Tarqon-Edit III");
    EXPECT_TRUE (message.startsWith ("Version 1.15.03")) << message;
}
