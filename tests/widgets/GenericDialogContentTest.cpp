// The generic dialog's body with the shipped skin's look: how it sizes
// itself to its text, link and logo, how it closes, and where its link goes.
#include <gtest/gtest.h>

#include "platform/Launcher.h"
#include "widgets/GenericDialogContent.h"
#include "widgets/QvlLookAndFeel.h"
#include "skin/SkinManager.h"
#include "skin/SkinTestSupport.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLToggleButton.h"

#include <functional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace genericdialogcontenttest
{
namespace
{
// The look-and-feel's generic-dialog settings from the editor's own skin.
class GenericDialogContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (skintest::loadShippedSkin (skin));
        lookAndFeel.applySkin (&skin);
        ASSERT_TRUE (look().loaded);
    }

    const GenericDialogProperties& look() const { return lookAndFeel.getGenericDialogProperties(); }

    // Shows the content in a modal dialog window and runs the action once
    // the window shows; true when the window then closed by itself (after a
    // deadline the test closes it, and the answer is false).
    bool closesAfter (GenericDialogContent& content, const std::function<void (juce::DialogWindow&)>& action)
    {
        bool closedByItself = false;
        juce::MessageManager::callAsync ([&] {
            // The window deletes itself once closed: it is held by a safe
            // pointer, which goes null then.
            juce::Component::SafePointer<juce::DialogWindow> dialog (content.findParentComponentOfClass<juce::DialogWindow>());
            if (dialog == nullptr)
                return;
            testsupport::pumpUntil ([&] { return dialog == nullptr || dialog->isShowing(); });
            if (dialog == nullptr)
                return;
            dialog->getPeer()->grabFocus();
            testsupport::pumpPending();
            action (*dialog);
            closedByItself = testsupport::pumpUntil ([&] { return dialog == nullptr || ! dialog->isVisible(); }, 3000);
            if (! closedByItself && dialog != nullptr)
                dialog->setVisible (false);
        });
        content.runModalDialog ("Tarqon-Edit III", nullptr);
        return closedByItself;
    }

    SkinManager skin;
    QvlLookAndFeel lookAndFeel;
};
}

TEST_F (GenericDialogContentTest, TheSkinGivesEveryPictureAndTheButtonsLabel)
{
    const auto placeholder = skin.getImage (SkinManager::hashName ("missing_image_release.png"));
    EXPECT_EQ (look().logoBounds, juce::Rectangle<int> (0, 0, 320, 76));
    for (const auto* image : { &look().logo, &look().stop, &look().question, &look().warning })
        EXPECT_TRUE (image->isValid() && *image != placeholder && image->getWidth() >= 48);
    for (const auto* image : { &look().stopSmall, &look().questionSmall, &look().warningSmall })
        EXPECT_TRUE (image->isValid() && *image != placeholder && image->getWidth() == 24);
    EXPECT_EQ (look().button.bounds, juce::Rectangle<int> (0, 0, 110, 30));
    EXPECT_TRUE (look().button.downImage.isValid() && look().button.downImage != placeholder);

    GenericDialogContent content (look());
    auto* button = content.getButton();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getTextRecord (0).text, "Close");
    EXPECT_EQ (button->getTextRecord (0).rectangle, juce::Rectangle<int> (0, 0, 110, 30));
    EXPECT_EQ (button->getTextColour(), juce::Colour (0xffe4e4e4));
    content.setButtonText ("OK");
    EXPECT_EQ (button->getTextRecord (0).text, "OK");
    EXPECT_EQ (content.getButtonText(), "OK");
}

TEST_F (GenericDialogContentTest, TheTextTakesTwoLinesMoreThanItHas)
{
    ASSERT_FLOAT_EQ (look().textFontSize, 14.0f);
    const std::pair<const char*, int> rows[] = { { "", 28 }, { "One line", 42 }, { "One\nTwo\nThree", 70 }, { "\n", 56 } };
    for (const auto& [message, height] : rows)
    {
        GenericDialogContent content (look());
        content.setMessage (message);
        EXPECT_EQ (content.getTextArea().getHeight(), height) << message;
        EXPECT_EQ (content.getTextArea().getY(), look().imageOffset) << message;
    }
}

TEST_F (GenericDialogContentTest, AWideLineWidensTheContentAndShortTextKeepsItsWidth)
{
    GenericDialogContent shortText (look());
    shortText.setMessage ("Version 1.15.03");
    EXPECT_EQ (shortText.getWidth(), GenericDialogContent::defaultWidth);
    EXPECT_EQ (shortText.getTextArea().getWidth(), GenericDialogContent::defaultWidth);

    // A line about 600 pixels wide, under a short one.
    juce::String line;
    GenericDialogContent wide (look());
    while (wide.getWidestLineWidth() < 600)
    {
        line << "Tarqon ";
        wide.setMessage ("Short\n" + line);
    }
    const int widest = wide.getWidestLineWidth();
    EXPECT_EQ (widest, (int) std::ceil (look().textFont.getStringWidthFloat (line)));
    EXPECT_EQ (wide.getWidth(), widest + 10);
    EXPECT_EQ (wide.getTextArea(), juce::Rectangle<int> (0, look().imageOffset, widest + 10, 4 * 14));
    // The button stays centred.
    EXPECT_EQ (wide.getButton()->getBounds().getCentreX(), (widest + 10) / 2);
}

TEST_F (GenericDialogContentTest, AnEmptyLinkTakesNoRoomAndALinkSitsBetweenTextAndButton)
{
    GenericDialogContent content (look());
    content.setMessage ("First\nSecond");
    content.setHyperlink ({}, "https://quorvel.example.com/");
    auto* link = content.getLink();
    auto* button = content.getButton();
    ASSERT_NE (link, nullptr);
    ASSERT_NE (button, nullptr);
    EXPECT_FALSE (link->isVisible());
    EXPECT_EQ (button->getY(), content.getTextArea().getBottom());
    EXPECT_EQ (content.getHeight(), button->getBottom() + look().imageOffset);

    content.setHyperlink ("For updates please visit quorvel.example.com", "https://quorvel.example.com/");
    EXPECT_TRUE (link->isVisible());
    EXPECT_EQ (link->getY(), content.getTextArea().getBottom());
    EXPECT_EQ (link->getHeight(), (int) (14 * 1.25f));
    EXPECT_EQ (button->getY(), link->getBottom() + 14);
    EXPECT_EQ (link->getTooltip(), "https://quorvel.example.com/");
    EXPECT_GT (link->getWidth(), look().textFont.getStringWidth (link->getButtonText()));
    EXPECT_NEAR (link->getBounds().getCentreX(), content.getWidth() / 2, 1);

    content.setHyperlink ({}, {});
    EXPECT_FALSE (link->isVisible());
    EXPECT_TRUE (link->getURL().isEmpty());
    EXPECT_EQ (link->getTooltip(), "");
    EXPECT_EQ (button->getY(), content.getTextArea().getBottom());
}

TEST_F (GenericDialogContentTest, TheLogoSitsAboveTheTextCentred)
{
    GenericDialogContent content (look());
    content.setMessage ("Version 1.15.03");
    content.showLogo();
    content.clearIcon();
    const auto logo = look().logoBounds;
    ASSERT_FALSE (logo.isEmpty());
    EXPECT_EQ (content.getLogoArea(),
               juce::Rectangle<int> (390 / 2 - logo.getWidth() / 2, look().imageOffset, logo.getWidth(), logo.getHeight()));
    EXPECT_EQ (content.getTextArea().getY(), look().imageOffset + logo.getHeight());
    EXPECT_EQ (content.getTextArea().getX(), 0);
    EXPECT_EQ (content.getTextArea().getWidth(), content.getWidth());
    EXPECT_FALSE (content.getIconImage().isValid());
}

TEST_F (GenericDialogContentTest, WithoutALookOnlyTheMessageShowsInBlackOnGrey)
{
    GenericDialogProperties none;
    GenericDialogContent content (none);
    content.setMessage ("Unable to load application resources.");
    content.setHyperlink ("A link", "https://quorvel.example.com/");
    EXPECT_EQ (content.getButton(), nullptr);
    EXPECT_EQ (content.getLink(), nullptr);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 390, 245));
    EXPECT_EQ (content.getWidestLineWidth(), -1);

    auto shot = testsupport::takeSnapshot (content, "generic-dialog-unskinned");
    EXPECT_TRUE (shot.hasColourAt (4, 4, juce::Colour (GenericDialogContent::unskinnedBackground), 1));
    EXPECT_GT (shot.countPixels ({ 0, 100, 390, 45 }, juce::Colours::black, 40), 50);
}

TEST_F (GenericDialogContentTest, ReturnEscapeSpaceAndTheButtonCloseTheDialog)
{
    testsupport::WidgetWindow input (1, 1);

    const std::pair<const char*, std::function<void (GenericDialogContent&)>> ways[] = {
        { "Return", [&] (GenericDialogContent&) { input.pressKey (juce::KeyPress (juce::KeyPress::returnKey)); } },
        { "Escape", [&] (GenericDialogContent&) { input.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "Space", [&] (GenericDialogContent&) { input.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)); } },
        { "click", [&] (GenericDialogContent& c) { input.click (*c.getButton(), { 20.0f, 10.0f }); } },
    };

    for (const auto& [name, way] : ways)
    {
        GenericDialogContent content (look());
        content.setMessage ("Close me");
        content.showLogo();
        const bool closed = closesAfter (content, [&] (juce::DialogWindow&) {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            EXPECT_TRUE (focused == &content || content.isParentOf (focused)) << name;
            way (content);
        });
        EXPECT_TRUE (closed) << name;
    }
}

TEST_F (GenericDialogContentTest, OtherKeysLeaveTheDialogOpen)
{
    testsupport::WidgetWindow input (1, 1);
    GenericDialogContent content (look());
    content.setMessage ("Stay");
    EXPECT_FALSE (closesAfter (content, [&] (juce::DialogWindow&) {
        input.pressKey (juce::KeyPress ('a', {}, 'a'));
        input.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    }));
}

TEST_F (GenericDialogContentTest, TheLinkOpensItsAddressThroughTheLauncherOnly)
{
    RecordingLauncher launcher;
    ScopedLauncher scoped (launcher);

    GenericDialogContent content (look());
    content.setMessage ("Version 1.15.03");
    content.setHyperlink ("For updates please visit quorvel.example.com/tarqon-edit-iii",
                          "https://quorvel.example.com/tarqon-edit-iii/");
    testsupport::WidgetWindow input (content);
    input.click (*content.getLink(), { 10.0f, 5.0f });

    // Another scheme reaches the launcher too, which refuses it.
    content.setHyperlink ("Open", "file:///etc/passwd");
    input.click (*content.getLink(), { 5.0f, 5.0f });

    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].target, "https://quorvel.example.com/tarqon-edit-iii/");
    EXPECT_TRUE (calls[0].accepted);
    EXPECT_FALSE (calls[1].accepted);
    input.getContent().removeChildComponent (&content);
}

TEST_F (GenericDialogContentTest, AnAboutLikeDialogShowsLogoTextLinkAndButton)
{
    GenericDialogContent content (look());
    content.setMessage ("Version 1.15.03\n\n" + juce::String::charToString (169) + " 2019-2031 Quorvel Audio. All rights reserved.");
    content.setHyperlink ("For updates please visit quorvel.example.com/tarqon-edit-iii",
                          "https://quorvel.example.com/tarqon-edit-iii/");
    content.showLogo();
    content.clearIcon();

    auto shot = testsupport::takeSnapshot (content, "generic-dialog-about");
    const auto background = juce::Colour (look().backgroundColour);
    EXPECT_TRUE (shot.hasColourAt (2, 2, background, 1));
    // The logo's accent ring, the light text, the button's face.
    EXPECT_GT (shot.countPixels (content.getLogoArea(), juce::Colour (0xff4fa3ff), 40), 50);
    EXPECT_GT (shot.countPixels (content.getTextArea(), juce::Colour (0xffe4e4e4), 40), 50);
    const auto buttonArea = content.getButton()->getBounds();
    EXPECT_TRUE (shot.lacksColourAt (buttonArea.getX() + 6, buttonArea.getCentreY(), background, 4));
    EXPECT_GT (shot.countPixels (buttonArea, juce::Colour (0xffe4e4e4), 40), 10);
    EXPECT_GT (shot.countPixels (content.getLink()->getBounds(), juce::Colour (0xffe4e4e4), 40), 20);
}
} // namespace genericdialogcontenttest
