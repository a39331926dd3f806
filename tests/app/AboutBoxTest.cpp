// The About box: its title, version and copyright line (ending in the year
// of the wall clock), and its link to the product page.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "platform/Launcher.h"
#include "widgets/GenericDialogContent.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"

using apptest::MainWindowFixture;

namespace
{
juce::int64 wallClockIn (int year)
{
    return juce::Time (year, 5, 15, 12, 0).toMilliseconds();
}
}

TEST (AboutBoxTest, TheMessageNamesTheVersionAndTheYearsUpToNow)
{
    const auto copyright = juce::String::charToString ((juce::juce_wchar) 169);
    EXPECT_EQ (MainAppWindow::getAboutTitle(), "About Tarqon-Edit III");
    EXPECT_EQ (MainAppWindow::getAboutMessage (wallClockIn (2031)),
               "Version 1.15.03\n\n" + copyright + " 2019-2031 Quorvel Audio. All rights reserved.");
    EXPECT_TRUE (MainAppWindow::getAboutMessage (wallClockIn (2026)).endsWith ("2019-2026 Quorvel Audio. All rights reserved."));
    EXPECT_EQ (MainAppWindow::getAboutLinkText(), "For updates please visit quorvel.example.com/tarqon-edit-iii");
    EXPECT_EQ (juce::String (MainAppWindow::productPageUrl), "https://quorvel.example.com/tarqon-edit-iii/");
}

TEST_F (MainWindowFixture, TheAboutBoxShowsItsTextAndItsLinkOpensTheProductPage)
{
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher (launcher);
    clock.setWallClock (wallClockIn (2031));
    startApplication();
    testsupport::WidgetWindow input (1, 1);

    juce::String title, message;
    bool linkVisible = false;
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
        testsupport::pumpUntil ([&] { return dialog->isShowing(); });
        title = dialog->getName();
        message = content->getMessage();
        linkVisible = content->getLink()->isVisible();
        EXPECT_TRUE (content->isLogoShown());
        EXPECT_EQ (content->getButtonText(), "Close");

        testsupport::takeSnapshot (*dialog, "about-box");
        input.click (*content->getLink(), { 10.0f, 5.0f });
        dialog->getPeer()->grabFocus();
        EXPECT_TRUE (content->hasKeyboardFocus (true));
        input.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        if (! testsupport::pumpUntil ([&] { return ! dialog->isVisible(); }, 3000))
        {
            ADD_FAILURE() << "the About box did not close";
            dialog->setVisible (false);
        }
    });
    window().showAboutBox();

    EXPECT_EQ (title, "About Tarqon-Edit III");
    EXPECT_TRUE (message.startsWith ("Version 1.15.03\n\n")) << message;
    EXPECT_TRUE (message.contains ("-2031 Quorvel Audio")) << message;
    EXPECT_TRUE (linkVisible);
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::url);
    EXPECT_EQ (calls[0].target, "https://quorvel.example.com/tarqon-edit-iii/");
}
