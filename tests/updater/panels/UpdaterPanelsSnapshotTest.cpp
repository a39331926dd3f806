#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbSheet.h"
#include "updater/panels/qbTextPanel.h"
#include "widgets/RectTextButton.h"

namespace updaterpanelssnapshottest
{
namespace
{
bool matches (juce::Colour a, juce::Colour b, int tolerance = 10)
{
    return testsupport::coloursMatch (a, b, tolerance);
}
}

TEST (UpdaterPanelsSnapshotTest, ASheetWithEveryKindOfBlock)
{
    updaterpanelstest::ScopedHost host;

    juce::ToggleButton overwrite ("Overwrite");
    overwrite.setButtonText ("Overwrite");
    overwrite.setToggleState (true, juce::dontSendNotification);
    overwrite.setColour (juce::ToggleButton::textColourId, juce::Colour (0xffd2d2d2));
    overwrite.setSize (104, 22);
    juce::ComboBox bank;
    bank.addItem ("Bank A", 1);
    bank.addItem ("Bank B", 2);
    bank.setSelectedId (2, juce::dontSendNotification);
    bank.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    bank.setSize (120, 26);

    qbSheet sheet;
    sheet.addHeading ("Send Bank");
    sheet.addSubjectLine ("Clean Lead and 127 more presets");
    sheet.addDetailLine ("bank-b.syx");
    sheet.addBullet ("Every preset of the bank is replaced.");
    sheet.addBullet ("The cabinets and models stay as they are.");
    sheet.setMessage ("", "Warning\n\nThe unit restarts when the transfer ends. Keep it **switched on**.\n\n"
                          "[[action]]Press **Send** to begin.");
    sheet.addControlRow ("Send to", { &overwrite, &bank });
    sheet.setButtons ("Send", "Cancel");
    ASSERT_TRUE (qbSheet::show (sheet));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return sheet.isShowing(); }));

    const auto shot = testsupport::takeSnapshot (host.host, "updater-sheet");
    const auto card = sheet.getCardBounds();
    const auto& blocks = sheet.getBlocks();
    ASSERT_EQ (blocks.size(), 8u);

    // The host darkened by black at 0x8c; the card, its outline.
    EXPECT_TRUE (matches (shot.pixelAt (10, 10), updaterpanelstest::hostColour.interpolatedWith (juce::Colours::black, 0x8c / 255.0f)));
    EXPECT_TRUE (matches (shot.pixelAt (card.getX() + 8, card.getBottom() - 40), juce::Colour (0xff262626), 4));
    EXPECT_TRUE (matches (shot.pixelAt (card.getCentreX(), card.getY()), juce::Colour (0xff3a3a3a), 12));
    EXPECT_FALSE (matches (shot.pixelAt (card.getCentreX(), card.getBottom() + 12), shot.pixelAt (10, 10), 3)) << "shadow below the card";

    const auto blockArea = [&] (const SheetBlock& block) {
        return juce::Rectangle<int> (card.getX() + 24, card.getY() + block.y, 352, block.height);
    };
    EXPECT_GT (shot.countPixels (blockArea (blocks[0]), juce::Colour (0xffd2d2d2), 30), 40) << "heading";
    EXPECT_GT (shot.countPixels (blockArea (blocks[1]), juce::Colour (0xff7e90f9), 30), 20) << "subject";
    EXPECT_GT (shot.countPixels (blockArea (blocks[2]), juce::Colour (0xffaaaaaa), 30), 10) << "detail";
    EXPECT_TRUE (matches (shot.pixelAt (card.getX() + 24 + 5, card.getY() + blocks[3].y + 10), juce::Colour (0xff8c8c8c), 40)) << "bullet dot";
    EXPECT_EQ (blocks[5].text.substring (0, 13), "**Warning:** ");
    EXPECT_GT (shot.countPixels (blockArea (blocks[5]), juce::Colour (0xfff47125), 30), 20) << "emphasis";
    EXPECT_GT (shot.countPixels (blockArea (blocks[5]), juce::Colour (0xffaaaaaa), 30), 40) << "paragraph";
    EXPECT_GT (shot.countPixels (blockArea (blocks[6]), juce::Colour (0xfff47125), 30), 40) << "action";
    EXPECT_EQ (shot.countPixels (blockArea (blocks[6]), juce::Colour (0xffaaaaaa), 20), 0) << "action only in the accent";
    EXPECT_GT (shot.countPixels ({ card.getX() + 24, card.getY() + blocks[7].y, 60, 26 }, juce::Colour (0xffd2d2d2), 30), 10) << "row label";

    // The controls and buttons are drawn where the layout put them.
    const auto comboPoint = bank.getBounds().getTopLeft() + juce::Point<int> (5, 20);
    EXPECT_TRUE (matches (shot.pixelAt (comboPoint.x, comboPoint.y), juce::Colour (0xff0c0c0c)));
    const auto tickPoint = overwrite.getBounds().getTopLeft() + juce::Point<int> (2, 6);
    EXPECT_TRUE (matches (shot.pixelAt (tickPoint.x, tickPoint.y), juce::Colour (0xff444444)));
    const auto sendFace = sheet.getPrimaryButton()->getBounds().getTopLeft() + juce::Point<int> (7, 16);
    EXPECT_TRUE (matches (shot.pixelAt (sendFace.x, sendFace.y), juce::Colour (0xff28614c)));
    const auto cancelFace = sheet.getCancelButton()->getBounds().getTopLeft() + juce::Point<int> (7, 16);
    EXPECT_TRUE (matches (shot.pixelAt (cancelFace.x, cancelFace.y), juce::Colour (0xff444444)));

    // Nothing is drawn right of the text area.
    EXPECT_EQ (shot.countPixels ({ card.getX() + 378, card.getY() + 10, 20, blocks[6].y + 20 }, juce::Colour (0xffaaaaaa), 40), 0);
    host.host.removeChildComponent (&sheet);
}

TEST (UpdaterPanelsSnapshotTest, ALongWordIsCutWithAnEllipsis)
{
    updaterpanelstest::ScopedHost host;
    qbSheet sheet;
    sheet.addParagraph ("go " + juce::String::repeatedString ("W", 60));
    ASSERT_TRUE (qbSheet::show (sheet));
    const auto shot = testsupport::takeSnapshot (host.host, "updater-sheet-long-word");
    const auto card = sheet.getCardBounds();
    const auto& block = sheet.getBlocks()[0];
    ASSERT_EQ (block.lines.size(), 2u);
    const juce::Rectangle<int> line2 (card.getX() + 24, card.getY() + block.y + 20, 352, 20);
    EXPECT_GT (shot.countPixels (line2, juce::Colour (0xffaaaaaa), 30), 50);
    EXPECT_EQ (shot.countPixels ({ card.getX() + 377, line2.getY(), 23, 20 }, juce::Colour (0xffaaaaaa), 60), 0) << "cut at the text's right edge";
    host.host.removeChildComponent (&sheet);
}

TEST (UpdaterPanelsSnapshotTest, ATextPanelWithTitleLineBodyAndTwoButtons)
{
    updaterpanelstest::ScopedHost host;
    qbTextPanel panel;
    panel.setTitle ("Quorvel-Bot 2.1 is available");
    panel.addLine ("You have version 2.0. Release notes:", 0xffaaaaaa);
    juce::String notes;
    for (int i = 1; i <= 30; ++i)
        notes << "- Change " << i << ": sending a bank now shows its presets' names while it runs.\n";
    panel.setBodyText (notes, { 25, 94, 560, 346 });
    panel.setButtons ("Download", "Later", false);
    presentOnUpdaterHost (&panel, true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return panel.isShowing(); }));

    const auto shot = testsupport::takeSnapshot (host.host, "updater-text-panel");
    const auto at = [&] (int x, int y) { return shot.pixelAt (229 + x, 8 + y); };
    const auto countIn = [&] (juce::Rectangle<int> r, juce::Colour c, int tolerance) {
        return shot.countPixels (r.translated (229, 8), c, tolerance);
    };

    EXPECT_TRUE (matches (at (5, 5), updaterpanelstest::hostColour, 2)) << "the panel is transparent";
    EXPECT_GT (countIn ({ 25, 20, 560, 22 }, juce::Colour (0xffd2d2d2), 30), 60) << "title";
    EXPECT_GT (countIn ({ 25, 58, 560, 22 }, juce::Colour (0xffaaaaaa), 30), 30) << "subtitle";
    EXPECT_TRUE (matches (at (27, 430), juce::Colour (0xff0c0c0c), 4)) << "text box";
    EXPECT_TRUE (matches (at (25, 94), updaterpanelstest::hostColour, 12)) << "rounded corner";
    EXPECT_GT (countIn ({ 25 + 14, 94 + 10, 400, 36 }, juce::Colour (0xffd2d2d2), 40), 40) << "body text";
    EXPECT_GT (countIn ({ 25 + 550, 94, 10, 346 }, juce::Colour (0xff444444), 6), 50) << "scroll bar thumb";
    EXPECT_TRUE (matches (at (218 + 4, 456 + 13), juce::Colour (0xff444444))) << "Later";
    EXPECT_TRUE (matches (at (312 + 4, 456 + 13), juce::Colour (0xff28614c))) << "Download";
    EXPECT_GT (countIn ({ 312, 456, 80, 26 }, juce::Colours::white, 40), 10) << "caption";
    presentOnUpdaterHost (&panel, false);
}
}
