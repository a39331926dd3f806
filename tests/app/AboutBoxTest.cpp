// The About box: its title, version and copyright line (ending in the year
// of the wall clock), and its link to the product page.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "platform/Launcher.h"
#include "widgets/GenericDialogContent.h"
#include "widgets/QVLToggleButton.h"
#include "support/ModalActs.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace aboutboxtest
{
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
        // A failed assertion below closes the box (support/ModalActs.h).
        testsupport::actInModal (*dialog, [&] {
            testsupport::pumpUntil ([&] { return dialog->isShowing(); });
            title = dialog->getName();
            message = content->getMessage();
            linkVisible = content->getLink()->isVisible();
            EXPECT_TRUE (content->isLogoShown());
            EXPECT_EQ (content->getButtonText(), "Close");

            // What the user must see: the title, the logo, the message, the
            // link and the Close button, on the panel colour.
            const auto shot = testsupport::takeSnapshot (*dialog, "about-box");
            const juce::Colour panel (0xff2a2b30), text (0xffe4e4e4);
            const auto inDialog = [&] (juce::Component& from, juce::Rectangle<int> area) {
                return dialog->getLocalArea (&from, area);
            };
            const auto unlike = [&] (juce::Rectangle<int> area, juce::Colour colour) {
                return area.getWidth() * area.getHeight() - shot.countPixels (area, colour, 12);
            };
            const auto body = inDialog (*content, content->getLocalBounds());
            EXPECT_TRUE (shot.hasColourAt (body.getX() + 4, body.getY() + 4, panel));
            EXPECT_TRUE (shot.hasColourAt (body.getRight() - 4, body.getBottom() - 4, panel));
            // The title text on the title bar, light on dark.
            const juce::Rectangle<int> titleBar (0, 0, dialog->getWidth(), body.getY());
            EXPECT_GT (shot.countPixels (titleBar.reduced (40, 4), juce::Colours::white, 60), 40);
            // The logo, a picture and not the plain panel.
            const auto logo = inDialog (*content, content->getLogoArea());
            ASSERT_FALSE (logo.isEmpty());
            EXPECT_GT (unlike (logo, panel), logo.getWidth() * logo.getHeight() / 10);
            // The version and copyright lines in the text colour.
            const auto message = inDialog (*content, content->getTextArea());
            EXPECT_GT (shot.countPixels (message, text, 40), 300);
            // The link's text.
            auto* link = content->getLink();
            EXPECT_GT (shot.countPixels (inDialog (*link->getParentComponent(), link->getBounds()), text, 40), 200);
            // The button's face and its label.
            auto* button = content->getButton();
            ASSERT_NE (button, nullptr);
            const auto face = inDialog (*button->getParentComponent(), button->getBounds());
            EXPECT_GT (unlike (face, panel), face.getWidth() * face.getHeight() / 2);
            EXPECT_GT (shot.countPixels (face, text, 40), 30);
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
} // namespace aboutboxtest
