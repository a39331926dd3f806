// The memory manager's dark popup look: its button and tick-box drawing,
// the "PopupColours" read into it with their defaults, its place on the
// main window while the manager shows, the rename editor's colours, and
// snapshots of the Browser menu and the save confirmation.

#include "ManageDialogFixture.h"

#include "app/Tier3CommandTarget.h"
#include "manager/ManagePopupLookAndFeel.h"
#include "platform/UserPrompts.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "widgets/QVLPaintedButton.h"

namespace apptest::managelooktest
{
namespace
{
using managedialogtest::ManageDialogFixture;

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return testsupport::coloursMatch (a, b, tolerance);
}
}

//==============================================================================
// The two drawings, on images.
TEST (ManagePopupLook, ButtonBackgroundsAreDarkerDownBrighterHighlightedAndHalfAlphaDisabled)
{
    const juce::Colour base (0xff604020);
    struct Case
    {
        const char* what;
        bool highlighted, down, disabled;
        juce::Colour expected;
    };
    for (const auto& c : { Case { "normal", false, false, false, base },
                           Case { "down", false, true, false, juce::Colour (0xff442e17) },
                           Case { "down wins over highlighted", true, true, false, juce::Colour (0xff442e17) },
                           Case { "highlighted", true, false, false, juce::Colour (0xff7b5f44) },
                           Case { "disabled", false, false, true, base.withAlpha ((juce::uint8) 0x80) } })
    {
        SCOPED_TRACE (c.what);
        const auto fill = ManagePopupLookAndFeel::buttonFill (base, c.highlighted, c.down, c.disabled);
        EXPECT_TRUE (near (fill, c.expected, 1)) << fill.toString() << " " << c.expected.toString();
    }

    // Drawn: the fill inside, the border colour on the edge; half alpha for
    // a disabled button and for an enabled one in a disabled parent.
    ManagePopupLookAndFeel look;
    look.buttonBorderColour = juce::Colour (0xff11ee22);
    juce::Component parent;
    juce::TextButton button ("B");
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 40, 20);
    const auto draw = [&] {
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, base, false, false);
        return image;
    };
    auto image = draw();
    EXPECT_TRUE (near (pixel (image, 20, 10), base));
    EXPECT_TRUE (near (pixel (image, 20, 0), look.buttonBorderColour, 40));
    button.setEnabled (false);
    EXPECT_EQ (pixel (draw(), 20, 10).getAlpha(), 0x80);
    button.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_EQ (pixel (draw(), 20, 10).getAlpha(), 0x80);
}

TEST (ManagePopupLook, TickBoxesAreFilledOutlinedAndTicked)
{
    ManagePopupLookAndFeel look;
    look.tickBoxFillColour = juce::Colour (0xff102030);
    juce::ToggleButton toggle ("T");
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (0xffff0000));
    toggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff00ff00));
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0x8000ff00));

    const auto draw = [&] (bool ticked, bool enabled) {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        look.drawTickBox (g, toggle, 0.0f, 0.0f, 40.0f, 40.0f, ticked, enabled, false, false);
        return image;
    };
    // The box spans 1..39: its outline in the toggle's text colour, its
    // fill inside; the tick runs through (0.42, 0.72) of the box.
    auto plain = draw (false, true);
    const auto edge = pixel (plain, 20, 1);
    EXPECT_GT ((int) edge.getRed(), (int) edge.getGreen() + 0x40) << edge.toString();
    EXPECT_TRUE (near (pixel (plain, 10, 10), look.tickBoxFillColour));
    const int tx = 1 + juce::roundToInt (0.42f * 38.0f), ty = 1 + juce::roundToInt (0.72f * 38.0f);
    EXPECT_TRUE (near (pixel (plain, tx, ty), look.tickBoxFillColour));
    auto ticked = draw (true, true);
    const auto onTick = pixel (ticked, tx, ty);
    EXPECT_GT ((int) onTick.getGreen(), (int) onTick.getRed() + 0x80) << onTick.toString();

    // Disabled: the fill at half alpha, the tick in the disabled colour.
    auto disabled = draw (true, false);
    EXPECT_EQ (pixel (disabled, 10, 10).getAlpha(), 0x80);
    EXPECT_LT (pixel (disabled, tx, ty).getAlpha(), 0xc0);
}

TEST (ManagePopupLook, AnEmptyColourAttributeTakesTheDefault)
{
    auto xml = juce::parseXML ("<PopupColours surface=\"\" text=\"ff102030\" border=\"qvlAqua\" bad=\"zz\"/>");
    const juce::Colour fallback (0xff123456);
    EXPECT_EQ (readColourAttribute (*xml, "surface", fallback), fallback);
    EXPECT_EQ (readColourAttribute (*xml, "missing", fallback), fallback);
    EXPECT_EQ (readColourAttribute (*xml, "text", fallback), juce::Colour (0xff102030));
    EXPECT_EQ (readColourAttribute (*xml, "border", fallback), juce::Colour (0xff00ffff));
    EXPECT_EQ (readColourAttribute (*xml, "Text", fallback), fallback);   // names match exactly
}

//==============================================================================
class ManagePopupLookAppTest : public ManageDialogFixture
{
protected:
    std::unique_ptr<juce::XmlElement> section (const juce::String& popupColours)
    {
        return juce::parseXML ("<Tarqon-Manage-Dialog>" + popupColours + "</Tarqon-Manage-Dialog>");
    }
};

TEST_F (ManagePopupLookAppTest, ThePopupColoursAndTheirDefaults)
{
    makeApplication();
    startApplication();
    K3TarqonManageDialog probe;

    // Every attribute missing: the built-in colours, defaults following
    // the colours they name.
    auto xml = section ("<PopupColours/>");
    probe.buildFromSkin (xml.get());
    auto* look = probe.getPopupLookAndFeel();
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff2c2c2c));
    EXPECT_EQ (look->findColour (juce::TooltipWindow::outlineColourId), juce::Colour (0xff5a5a5a));
    EXPECT_EQ (juce::Colour (look->getPopupBorderColour()), juce::Colour (0xff5a5a5a));
    EXPECT_EQ (look->findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xff2c2c2c));
    EXPECT_EQ (look->buttonBorderColour, juce::Colour (0xff5a5a5a));
    EXPECT_EQ (look->tickBoxFillColour, juce::Colour (0xff1f1f1f));
    EXPECT_EQ (probe.getPrimaryButtonFill(), juce::Colour (0xff593b3d));
    EXPECT_EQ (probe.getPrimaryButtonText(), juce::Colour (0xfff0f0f0));
    EXPECT_TRUE (probe.hasEditorColours());
    EXPECT_EQ (probe.getEditorColours().border, juce::Colour (0xff00ffff));

    // "tooltipBorder" missing: the border given; the text colour flows into
    // the tooltip, alert, button and check texts.
    xml = section ("<PopupColours border=\"ff101010\" text=\"ff202020\" checkText=\"ff303030\" tooltipPaddingX=\"4\""
                   " tooltipPaddingY=\"3\" tooltipOffsetY=\"8\" highlightedText=\"white\"/>");
    probe.buildFromSkin (xml.get());
    look = probe.getPopupLookAndFeel();
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->findColour (juce::TooltipWindow::outlineColourId), juce::Colour (0xff101010));
    EXPECT_EQ (look->findColour (juce::AlertWindow::outlineColourId), juce::Colour (0xff101010));
    EXPECT_EQ (look->buttonBorderColour, juce::Colour (0xff101010));
    EXPECT_EQ (look->findColour (juce::TooltipWindow::textColourId), juce::Colour (0xff202020));
    EXPECT_EQ (look->findColour (juce::TextButton::textColourOffId), juce::Colour (0xff202020));
    EXPECT_EQ (look->findColour (juce::ToggleButton::textColourId), juce::Colour (0xff303030));
    EXPECT_EQ (look->findColour (juce::ToggleButton::tickColourId), juce::Colour (0xff303030));
    EXPECT_EQ (look->findColour (juce::ToggleButton::tickDisabledColourId), juce::Colour (0x80303030));
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId), juce::Colours::white);
    EXPECT_EQ (look->getTooltipPadding(), juce::Point<int> (4, 3));
    EXPECT_EQ (look->getTooltipOffsetY(), 8);
    EXPECT_EQ (probe.getEditorColours().text, juce::Colour (0xff202020));

    // No "PopupColours": no look, no editor colours; alert windows stay as
    // they are.
    xml = section ({});
    probe.buildFromSkin (xml.get());
    EXPECT_EQ (probe.getPopupLookAndFeel(), nullptr);
    EXPECT_FALSE (probe.hasEditorColours());
    juce::AlertWindow alert ("t", "m", juce::MessageBoxIconType::NoIcon);
    auto* before = &alert.getLookAndFeel();
    probe.styleAlertWindow (alert, "OK");
    EXPECT_EQ (&alert.getLookAndFeel(), before);
}

TEST_F (ManagePopupLookAppTest, TheLookIsOnTheMainWindowWhileTheManagerShows)
{
    start();
    setCachedNames (numberedNames (512));
    auto* look = dialog().getPopupLookAndFeel();
    ASSERT_NE (look, nullptr);   // the shipped skin has the colours
    auto* own = &window().getLookAndFeel();
    ASSERT_NE (own, look);

    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    EXPECT_EQ (&window().getLookAndFeel(), look);
    // Told again while shown: it stays, once.
    dialog().visibilityChanged();
    EXPECT_EQ (&window().getLookAndFeel(), look);
    // The rename editor and the pane's menus take the colours.
    EXPECT_TRUE (dialog().hasEditorColours());
    EXPECT_EQ (dialog().getEditorColours().border, juce::Colour (0xff00ffff));

    ASSERT_TRUE (dialog().requestClose());
    EXPECT_EQ (&window().getLookAndFeel(), own);

    // Hidden while the main window has another look of its own: that stays.
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    juce::LookAndFeel_V4 other;
    window().setLookAndFeel (&other);
    ASSERT_TRUE (dialog().requestClose());
    EXPECT_EQ (&window().getLookAndFeel(), &other);
    window().setLookAndFeel (nullptr);
}

TEST_F (ManagePopupLookAppTest, WithoutPopupColoursTheMainWindowKeepsItsLook)
{
    start();
    setCachedNames (numberedNames (512));
    auto xml = section ({});
    dialog().buildFromSkin (xml.get());
    ASSERT_EQ (dialog().getPopupLookAndFeel(), nullptr);
    auto* own = &window().getLookAndFeel();
    target().performFromMenu (1302);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isVisible(); }));
    EXPECT_EQ (&window().getLookAndFeel(), own);
    ASSERT_TRUE (dialog().requestClose());
}

//==============================================================================
TEST_F (ManagePopupLookAppTest, SnapshotsOfTheBrowserMenuAndTheSaveConfirmation)
{
    start();
    setCachedNames (numberedNames (512));
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    auto* look = dialog().getPopupLookAndFeel();
    ASSERT_NE (look, nullptr);

    // The Browser menu at its button, its first item highlighted.
    auto menu = target().buildBrowserMenu (false);
    ASSERT_NE (menu, nullptr);
    dialog().applyPopupLookAndFeel (*menu);
    menu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (dialog().getBrowserMenuButton()));
    ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() != nullptr; }));
    auto* menuWindow = testsupport::findOpenMenuWindow();
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        auto shot = testsupport::takeSnapshot (*menuWindow, "manage-browser-menu-probe");
        return shot.countPixels (shot.image.getBounds(), juce::Colour (0xff4a4a4a), 2) > 100;
    }));
    auto menuShot = testsupport::takeSnapshot (*menuWindow, "manage-browser-menu");
    const auto area = menuShot.image.getBounds();
    EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xff2c2c2c), 2), area.getWidth() * area.getHeight() / 3);   // surface
    EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xff4a4a4a), 2), 100);                                      // highlight
    EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xfff0f0f0), 60), 50);                                      // text
    // One picture of the dialog with the menu over it.
    auto dialogShot = testsupport::takeSnapshot (window(), "manage-browser-menu-window");
    {
        juce::Image combined (dialogShot.image.createCopy());
        juce::Graphics g (combined);
        const auto at = menuWindow->getScreenPosition() - window().getScreenPosition();
        g.drawImageAt (menuShot.image, at.x, at.y);
        const auto file = dialogShot.file.getSiblingFile ("manage-browser-menu-over-dialog.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (combined, out);
    }
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() == nullptr; }));

    // The save confirmation as the desktop shows it, dressed by the dialog.
    std::unique_ptr<juce::ToggleButton> checkBox;
    auto alert = UserPrompts::makeCheckBoxQuestion (UserPrompts::Icon::warning, "Manage Presets",
                                                    "Are you sure you want to save the changes?\n\nWARNING!\nTo avoid "
                                                    "data loss, do not operate the Tarqon III front panel.",
                                                    "Don't show this message again", checkBox);
    dialog().styleAlertWindow (*alert, "OK");
    checkBox->changeWidthToFitText();
    checkBox->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (&alert->getLookAndFeel(), look);
    EXPECT_GT (checkBox->getWidth(), 100);
    auto alertShot = testsupport::takeSnapshot (*alert, "manage-save-confirmation");
    const auto alertArea = alertShot.image.getBounds();
    EXPECT_GT (alertShot.countPixels (alertArea, juce::Colour (0xff2c2c2c), 2), alertArea.getWidth() * alertArea.getHeight() / 3);

    juce::TextButton* ok = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "OK")
            ok = button;
    ASSERT_NE (ok, nullptr);
    EXPECT_EQ (ok->findColour (juce::TextButton::buttonColourId), dialog().getPrimaryButtonFill());
    const auto okArea = alert->getLocalArea (ok, ok->getLocalBounds().reduced (3));
    EXPECT_GT (alertShot.countPixels (okArea, dialog().getPrimaryButtonFill(), 2), okArea.getWidth() * okArea.getHeight() / 3);
    // The tick box: its fill and the tick.
    const auto boxArea = alert->getLocalArea (checkBox.get(), checkBox->getLocalBounds().withWidth (checkBox->getHeight()));
    EXPECT_GT (alertShot.countPixels (boxArea, look->tickBoxFillColour, 2), 10);
    EXPECT_GT (alertShot.countPixels (boxArea, juce::Colour (0xfff0f0f0), 40), 5);
    alert->removeCustomComponent (0);
}
}
