// The browser pane in a test window at the size the memory manager gives it,
// beside the running program: a folder scanned through the program's
// chooser fills it, a search narrows it, a favourite shows its star, a
// right-click shows the context menu with the keys of the program's key
// table. Snapshots of each, sampled and written for a person to look at.

#include "../app/MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "library/BrowserChooserDlg.h"
#include "library/BrowserTestFiles.h"
#include "library/BrowserListComponent.h"
#include "skin/K3SkinManager.h"
#include "support/Snapshot.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"

namespace apptest::browserlistwindowtest
{
namespace
{
struct Owner final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (auto* dialog = dynamic_cast<BrowserChooserDlg*> (source))
            if (dialog->getState() == BrowserChooserDlg::okPressed && pane != nullptr)
                pane->takeScanResults();
    }
    BrowserListComponent* pane = nullptr;
};

const juce::Colour panelColour (0xff2a2b30);
const juce::Colour stripColour (0xff26272c);
const juce::Colour fieldColour (0xff34363c);
const juce::Colour starColour (0xfff0a030);
const juce::Colour selectionColour (0xff2d5f94);
}

class BrowserListWindowTest : public MainWindowFixture
{
protected:
    static constexpr int paneWidth = 380;
    static constexpr int paneHeight = 640;

    void TearDown() override
    {
        if (pane != nullptr)
        {
            testsupport::pumpUntil ([&] { return ! chooser().isScanning(); }, 10000);
            chooser().removeChangeListener (&owner);
        }
        paneWindow.reset();
        pane.reset();
        MainWindowFixture::TearDown();
    }

    void start()
    {
        startApplication();
        auto& application = app->get();
        pane = std::make_unique<K3BrowserList> (application.getTextStore(), application.getConfiguration(),
                                                application.getSkinManager());
        pane->setBounds (0, 0, paneWidth, paneHeight);
        pane->setChooser (&chooser());
        pane->setTargetUnit ({ "Tarqon III", 28, 0, 16 });
        owner.pane = pane.get();
        chooser().addChangeListener (&owner);
        paneWindow = std::make_unique<testsupport::WidgetWindow> (*pane);
    }

    BrowserChooserDlg& chooser() { return *window().getContent()->getBrowserChooser(); }
    QvlScrollableListCtrl& list() { return *pane->getListControl(); }

    ScrollableListCell* cellNamed (const juce::String& name)
    {
        for (int i = 0; i < list().getNumCells(); ++i)
            if (auto* cell = list().getCell (i); cell != nullptr && cell->getItemRecord().name == name)
                return cell;
        return nullptr;
    }

    int rowsShown() { return list().getNumCellsWithText(); }
    bool scanCollected() { return ! chooser().isScanning() && ! chooser().isTimerRunning(); }

    // A folder of presets for the unit, one of them a level down.
    juce::File makeFolder()
    {
        const auto folder = root().getChildFile ("Tones");
        const char* names[] = { "Clean Sparkle", "Crunch Rhythm", "Lead Solo", "Ambient Swell", "Lead Classic",
                                "Bass Boost", "Acoustic Sim", "Fuzz Wall" };
        int n = 0;
        for (auto* name : names)
        {
            const auto file = (n == 7 ? folder.getChildFile ("more") : folder)
                                  .getChildFile (juce::String (n) + " " + name + ".syx");
            EXPECT_TRUE (browsertest::write (file, browsertest::presetDump (16, name)));
            ++n;
        }
        return folder;
    }

    Owner owner;
    std::unique_ptr<K3BrowserList> pane;
    std::unique_ptr<testsupport::WidgetWindow> paneWindow;
};

TEST_F (BrowserListWindowTest, AScanFillsTheListASearchNarrowsItAndAFavouriteShowsItsStar)
{
    start();
    const auto folder = makeFolder();

    // Empty pane: the strip, the rounded field and the placeholder.
    auto empty = testsupport::takeSnapshot (*pane, "browser-list-empty", testsupport::darkBackground);
    EXPECT_TRUE (empty.hasColourAt (2, 2, stripColour));
    EXPECT_TRUE (empty.hasColourAt (paneWidth / 2, 300, panelColour));
    EXPECT_TRUE (empty.hasColourAt (paneWidth - 40, 30, fieldColour));   // the frame reaches the pane's right side
    EXPECT_TRUE (empty.hasColourAt (paneWidth - 4, 22, stripColour));    // and keeps its margin

    pane->scanPaths ({ folder.getFullPathName() }, false);
    ASSERT_TRUE (chooser().isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanCollected(); }, 20000));
    EXPECT_TRUE (chooser().getCloseButton()->isEnabled());
    chooser().finish (false);   // OK
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rowsShown() == 8; }));
    EXPECT_FALSE (chooser().isVisible());
    EXPECT_EQ (list().getCell (0)->getItemRecord().number, "1  ");

    pane->sortItems (BrowserListComponent::sortByName);
    EXPECT_EQ (list().getCell (0)->getItemRecord().name, "Acoustic Sim");

    auto filled = testsupport::takeSnapshot (*pane, "browser-list-filled", testsupport::darkBackground);
    // Eight rows of text below the strip; nothing painted below them but the panel.
    EXPECT_GT (filled.countPixels ({ 40, 44, 200, 24 }, juce::Colour (0xffe4e4e4), 60), 10);
    EXPECT_TRUE (filled.hasColourAt (paneWidth / 2, 500, panelColour));

    // A search narrows the list.
    pane->getSearchField()->showEditor();
    paneWindow->typeText ("LEAD");
    paneWindow->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rowsShown() == 2; }));
    EXPECT_NE (cellNamed ("Lead Classic"), nullptr);
    EXPECT_NE (cellNamed ("Lead Solo"), nullptr);
    EXPECT_TRUE (pane->getSearchClearButton()->isVisible());

    // A click on a row's icon place marks it as a favourite.
    auto* lead = cellNamed ("Lead Solo");
    ASSERT_NE (lead, nullptr);
    paneWindow->click (*lead, { 8.0f, lead->getHeight() / 2.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return pane->getItem (lead->getItemId())->favorite == 1; }));
    lead = cellNamed ("Lead Solo");
    EXPECT_TRUE (lead->getItemRecord().showIcon);
    paneWindow->moveAway();

    auto searched = testsupport::takeSnapshot (*pane, "browser-list-search-favourite", testsupport::darkBackground);
    const auto leadTop = pane->getLocalPoint (lead, juce::Point<int>()).y;
    EXPECT_GT (searched.countPixels ({ 0, leadTop, 24, lead->getHeight() }, starColour, 30), 20);
    EXPECT_GT (searched.countPixels ({ 40, leadTop, 200, lead->getHeight() }, selectionColour, 10), 100);
    auto* other = cellNamed ("Lead Classic");
    const auto otherTop = pane->getLocalPoint (other, juce::Point<int>()).y;
    EXPECT_EQ (searched.countPixels ({ 0, otherTop, 24, other->getHeight() }, starColour, 30), 0);
    // The typed text shows in the field; the clear button shows beside it.
    EXPECT_GT (searched.countPixels ({ 18, 8, 120, 28 }, juce::Colour (0xffe4e4e4), 60), 10);

    // Favourites mode shows the marked row only.
    pane->setFilterMode (BrowserListComponent::showFavourites);
    EXPECT_EQ (rowsShown(), 1);
}

TEST_F (BrowserListWindowTest, ARightClickShowsTheContextMenuWithTheKeysOfTheKeyTable)
{
    start();
    const auto folder = makeFolder();
    pane->scanPaths ({ folder.getFullPathName() }, false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanCollected(); }, 20000));
    chooser().finish (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rowsShown() == 8; }));

    auto* cell = list().getCell (2);
    paneWindow->click (*cell, { 60.0f, 8.0f });
    prompts.answerMenu (0);
    paneWindow->click (*cell, { 60.0f, 8.0f }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getNumPendingAnswers() == 0; }));

    juce::StringArray shown;
    const auto menu = prompts.getLastMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! item.isSeparator)
            shown.add (item.text + (item.shortcutKeyDescription.isNotEmpty() ? " [" + item.shortcutKeyDescription + "]" : "")
                       + (item.isEnabled ? "" : " (off)"));
    }
    const auto space = juce::KeyPress (juce::KeyPress::spaceKey).getTextDescription();
    const juce::StringArray expected { juce::String ("Mark Selected as Favorite(s) [F]"),
                                       juce::String ("Unmark Selected as Favorite(s) [U]"),
                                       "Toggle Mark/Unmark Favorites [" + space + "]", juce::String ("Audition"),
                                       juce::String ("Clear Selected Entries"), juce::String ("Show in Folder") };
    EXPECT_EQ (shown, expected) << shown.joinIntoString ("|");
}
}
