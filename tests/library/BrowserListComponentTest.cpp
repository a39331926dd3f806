// The browser pane on its own (shipped skin, no application): the filter
// with its numbering and NAM gear types, favourites, the sorts, removal and
// keys, row moves and drags from elsewhere, saving the list as a bank, files
// dropped on the list, and the pane's skin and layout on small test sections.

#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/BrowserChooserDlg.h"
#include "library/BrowserListComponent.h"
#include "library/BrowserTestFiles.h"
#include "library/BrowserListComponent.h"
#include "platform/EmbeddedArchives.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "skin/SkinManager.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetSkinFixture.h"

namespace juce
{
// Failure messages show the texts.
static void PrintTo (const StringArray& texts, std::ostream* os)
{
    *os << "{" << texts.joinIntoString ("|") << "}";
}
}

namespace browserlistcomponenttest
{
namespace
{
std::unique_ptr<BROWSER_DATA> makeItem (int id, const juce::String& name, int kind = BROWSER_DATA::preset,
                                        const juce::String& path = {})
{
    auto item = std::make_unique<BROWSER_DATA>();
    item->id = id;
    item->name = name;
    item->kind = kind;
    item->path = path;
    item->data = juce::MemoryBlock (name.toRawUTF8(), (size_t) name.getNumBytesAsUTF8());
    return item;
}

// A .nam model converted as the scan converts it, with its name and gear type.
juce::MemoryBlock namRecordBytes (const std::string& name, const std::string& gearType)
{
    auto file = namtest::typicalFile();
    (*file.metadata)["name"] = namtest::quoted (name);
    (*file.metadata)["gear_type"] = namtest::quoted (gearType);
    auto record = std::make_unique<NamModelRecord>();
    EXPECT_TRUE (convertNamModel (juce::String (namtest::toJson (file)), *record, nullptr));
    return juce::MemoryBlock (record.get(), sizeof (NamModelRecord));
}

// A skin of one "BrowserList" section, with the editor's own images.
std::unique_ptr<SkinManager> skinWith (const juce::String& widgets)
{
    const auto text = "<SKIN skinEngineVersion=\"2.0\" skin=\"resources.zip\"><BrowserList>" + widgets
                      + "</BrowserList></SKIN>";
    auto skin = std::make_unique<SkinManager>();
    const auto loaded = skin->loadFromXmlText (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), 2.0);
    EXPECT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    if (auto archive = EmbeddedArchives::openAppArchive())
    {
        EXPECT_TRUE (skin->loadSkinResources (*archive).wasOk());
    }
    return skin;
}

// Hands the chooser's items to the pane when the chooser reports OK, as the
// pane's owner does.
struct Owner final : juce::ChangeListener
{
    explicit Owner (BrowserListComponent& p) : pane (p) {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        if (pane.getChooser()->getState() == BrowserChooserDlg::okPressed)
            pane.takeScanResults();
    }
    BrowserListComponent& pane;
};
}

class BrowserListTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        texts = std::make_unique<TextStore>();
        texts->setTables (textStoreKeyNames, textStoreDefaultTexts);
        settings = std::make_unique<K3GlobalConfiguration>();
        pane = std::make_unique<K3BrowserList> (texts.get(), settings.get(), &widgettest::shippedSkin());
        pane->setBounds (0, 0, 300, 600);
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        window.reset();
        if (chooser != nullptr)
        {
            testsupport::pumpUntil ([&] { return ! chooser->isScanning(); }, 10000);
            chooser->removeChangeListener (owner.get());
        }
        pane.reset();
        chooser.reset();
        settings.reset();
        texts.reset();
        TempHomeTest::TearDown();
    }

    QvlScrollableListCtrl& list() { return *pane->getListControl(); }

    void addItems (std::vector<std::unique_ptr<BROWSER_DATA>> items)
    {
        juce::OwnedArray<BROWSER_DATA> array;
        for (auto& item : items)
            array.add (item.release());
        pane->appendItems (array);
        pane->applyFilter (pane->getSearchText());
    }

    void addPresets (int count)
    {
        std::vector<std::unique_ptr<BROWSER_DATA>> items;
        for (int i = 0; i < count; ++i)
            items.push_back (makeItem (i, "Preset " + juce::String (i)));
        addItems (std::move (items));
    }

    void makeChooser()
    {
        chooser = std::make_unique<K3BrowserChooserDlg> (texts.get(), settings.get(), &widgettest::shippedSkin());
        owner = std::make_unique<Owner> (*pane);
        chooser->addChangeListener (owner.get());
        pane->setChooser (chooser.get());
    }

    // The scan has ended and the chooser has taken its items.
    bool scanCollected() { return ! chooser->isScanning() && ! chooser->isTimerRunning(); }

    void show()
    {
        window = std::make_unique<testsupport::WidgetWindow> (*pane);
    }

    juce::StringArray rowTexts (bool numbers)
    {
        juce::StringArray texts;
        for (int i = 0; i < list().getNumCells(); ++i)
            if (auto* cell = list().getCell (i); cell != nullptr && cell->hasText())
                texts.add (numbers ? cell->getItemRecord().number : cell->getItemRecord().name);
        return texts;
    }

    juce::StringArray itemNames()
    {
        juce::StringArray names;
        for (int i = 0; i < pane->getNumItems(); ++i)
            names.add (pane->getItemAt (i)->name);
        return names;
    }

    int rowOf (const juce::String& name)
    {
        for (int i = 0; i < list().getNumCells(); ++i)
            if (auto* cell = list().getCell (i); cell != nullptr && cell->getItemRecord().name == name)
                return i;
        return -1;
    }

    ScrollableListCell* cellOf (const juce::String& name) { return list().getCell (rowOf (name)); }

    // Presses on the source row, moves far enough for the drag to start, then
    // over the target row at that fraction of its height, and releases.
    void dragCells (ScrollableListCell& source, ScrollableListCell& target, float fraction)
    {
        // The last drag has ended (its drag image goes asynchronously).
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! list().isDragAndDropActive(); }));
        window->advanceTime (1000);
        window->moveTo (source, { 40.0f, 6.0f });
        window->press (source, { 40.0f, 6.0f });
        window->moveTo (source, { 46.0f, 12.0f });
        const juce::Point<float> at (40.0f, (float) target.getHeight() * fraction);
        window->moveTo (target, at);
        window->moveTo (target, at + juce::Point<float> (1.0f, 0.0f));
        window->release (target, at + juce::Point<float> (1.0f, 0.0f));
        testsupport::pumpUntil ([&] { return ! list().isDragAndDropActive(); });
        testsupport::pumpPending();
    }

    void select (std::initializer_list<const char*> names)
    {
        bool first = true;
        for (auto* name : names)
        {
            ASSERT_GE (rowOf (name), 0) << name;
            list().selectCell (rowOf (name), true, first, false);
            first = false;
        }
    }

    juce::StringArray warnings()
    {
        juce::StringArray found;
        for (const auto& shown : prompts.getShown())
            if (shown.kind == ScriptedUserPrompts::Kind::messageAsync)
            {
                EXPECT_EQ (shown.title, "Tarqon-Edit III");
                found.add (shown.text);
            }
        return found;
    }

    std::unique_ptr<TextStore> texts;
    std::unique_ptr<K3GlobalConfiguration> settings;
    std::unique_ptr<K3BrowserList> pane;
    std::unique_ptr<K3BrowserChooserDlg> chooser;
    std::unique_ptr<Owner> owner;
    std::unique_ptr<testsupport::WidgetWindow> window;
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
};

//==============================================================================
// Filter, numbering and favourites

TEST_F (BrowserListTest, TheFilterIgnoresCaseAndFindsNamModelsByGearType)
{
    pane->setListKind (BrowserListComponent::namList);
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    auto lead = makeItem (0, "Stack Lead", BROWSER_DATA::namFile, "/models/Stack Lead.nam");
    lead->data = namRecordBytes ("Stack Lead", "amp");
    auto fuzz = makeItem (1, "Fuzz Fiend", BROWSER_DATA::namFile, "/models/Fuzz Fiend.nam");
    fuzz->data = namRecordBytes ("Fuzz Fiend", "pedal");
    auto dump = makeItem (2, "Vintage Stack", BROWSER_DATA::namSysEx, "/models/bank.syx");
    dump->data = browsertest::namDump ("Vintage Stack", 4);   // its gear type is "amp"
    dump->fromBank = 1;
    auto other = makeItem (3, "Studio Clean", BROWSER_DATA::namFile, "/models/Clean Camp.nam");
    other->data = namRecordBytes ("Studio Clean", "pedal");
    items.push_back (std::move (lead));
    items.push_back (std::move (fuzz));
    items.push_back (std::move (dump));
    items.push_back (std::move (other));
    addItems (std::move (items));

    // NAM rows show the file name without extension, bank items their name.
    EXPECT_EQ (rowTexts (false), juce::StringArray ({ "Stack Lead", "Fuzz Fiend", "Vintage Stack", "Clean Camp" }));

    const struct
    {
        const char* search;
        juce::StringArray rows;
    } cases[] = {
        { "", { "Stack Lead", "Fuzz Fiend", "Vintage Stack", "Clean Camp" } },
        { "lead", { "Stack Lead" } },
        { "FIEND", { "Fuzz Fiend" } },
        { "amp", { "Stack Lead", "Vintage Stack", "Clean Camp" } },   // gear type, and "Camp" by its name
        { "PEDAL", { "Fuzz Fiend", "Clean Camp" } },
        { "nothing", {} },
    };
    for (const auto& c : cases)
    {
        pane->applyFilter (c.search);
        EXPECT_EQ (rowTexts (false), c.rows) << "search \"" << c.search << "\"";
    }

    bool valid = false;
    EXPECT_EQ (pane->getNamGearType (*pane->getItem (2), valid), "amp");
    EXPECT_TRUE (valid);
    // Items of other kinds have none.
    auto preset = makeItem (9, "x");
    EXPECT_EQ (pane->getNamGearType (*preset, valid), "");
    EXPECT_FALSE (valid);
}

TEST_F (BrowserListTest, NumbersStartAtTheBaseArePaddedToTheLargestAndStayWithTheirItems)
{
    pane->setNumberBase (0);
    addPresets (150);
    auto numbers = rowTexts (true);
    ASSERT_EQ (numbers.size(), 150);
    EXPECT_EQ (numbers[0], "000  ");
    EXPECT_EQ (numbers[149], "149  ");

    // Filtering keeps each row's number; the width follows the largest shown.
    pane->applyFilter ("Preset 7");   // 7 and 70 to 79
    numbers = rowTexts (true);
    ASSERT_EQ (numbers.size(), 11);
    EXPECT_EQ (numbers[0], "07  ");
    EXPECT_EQ (numbers[10], "79  ");
    pane->applyFilter ("Preset 14");
    EXPECT_EQ (rowTexts (true), juce::StringArray ({ "014  ", "140  ", "141  ", "142  ", "143  ", "144  ", "145  ",
                                                   "146  ", "147  ", "148  ", "149  " }));

    // Lists other than presets count from 1 whatever the base.
    pane->setListKind (BrowserListComponent::userCabList);
    addPresets (2);
    EXPECT_EQ (rowTexts (true), juce::StringArray ({ "1  ", "2  " }));
}

TEST_F (BrowserListTest, ASingleRowNumberedZeroAndAFilterThatHidesAllStillNumber)
{
    // The digit count is the length of the largest number shown, one at
    // least: a lone row 0 reads "0", and nothing visible is no fault.
    pane->setNumberBase (0);
    addPresets (1);
    EXPECT_EQ (rowTexts (true), juce::StringArray ({ "0  " }));
    pane->applyFilter ("absent");
    EXPECT_TRUE (rowTexts (true).isEmpty());
}

TEST_F (BrowserListTest, FavouritesModeShowsMarkedRowsAndDropsAnUnmarkedOneKeepingTheScroll)
{
    show();
    addPresets (120);
    pane->setFilterMode (BrowserListComponent::showFavourites);
    EXPECT_TRUE (rowTexts (false).isEmpty());

    pane->setFilterMode (BrowserListComponent::showAll);
    for (int i = 0; i < 120; i += 2)
        pane->getItem (i)->favorite = 1;
    pane->setFilterMode (BrowserListComponent::showFavourites);
    ASSERT_EQ (rowTexts (false).size(), 60);
    EXPECT_TRUE (cellOf ("Preset 20")->getItemRecord().showIcon);

    list().setViewPosition ({ 0, 200 });
    const auto position = list().getViewPosition();
    ASSERT_GT (position.y, 0);
    select ({ "Preset 40" });
    pane->markSelectedAsFavorite (BrowserListComponent::toggleFavourite);
    EXPECT_EQ (rowOf ("Preset 40"), -1);
    EXPECT_EQ (rowTexts (false).size(), 59);
    EXPECT_EQ (list().getViewPosition(), position);
    EXPECT_EQ (pane->getItem (40)->favorite, 0);

    // Clearing every mark ends favourites mode.
    pane->clearFavorites();
    EXPECT_EQ (pane->getFilterMode(), BrowserListComponent::showAll);
    EXPECT_EQ (rowTexts (false).size(), 120);
    EXPECT_EQ (pane->getItem (20)->favorite, 0);
}

// A long list: the rows in view are right after a search, a sort and a
// favourite dropped far down, and only they have components.
TEST_F (BrowserListTest, ALongListShowsTheRightRowsAfterSearchSortAndFavouritesWithComponentsOnlyForThem)
{
    show();
    addPresets (3000);
    const auto madeAtMost = 600 / list().getCellHeight() + 2;
    EXPECT_EQ (list().getNumCellsWithText(), 3000);
    EXPECT_LE (list().getNumMadeCells(), madeAtMost);

    // "Preset 29", "Preset 290" .. "Preset 299", "Preset 2900" .. "Preset 2999".
    pane->applyFilter ("preset 29");
    EXPECT_EQ (list().getNumCellsWithText(), 111);
    EXPECT_EQ (list().getItemAt (0)->name, "Preset 29");
    EXPECT_EQ (list().getItemAt (0)->number, "0030  ");

    // Sorted by name, natural order, in reverse of what was found.
    pane->applyFilter ({});
    for (int i = 0; i < pane->getNumItems(); ++i)
        pane->getItemAt (i)->name = "Preset " + juce::String (2999 - i);
    pane->sortItems (BrowserListComponent::sortByName);
    EXPECT_EQ (list().getItemAt (0)->name, "Preset 0");
    EXPECT_EQ (list().getItemAt (2999)->name, "Preset 2999");

    // Favourites: every third row; the one at the top of a view far down is
    // unmarked, its row goes, and the view stays where it was.
    for (int i = 0; i < pane->getNumItems(); i += 3)
        pane->getItemAt (i)->favorite = 1;
    pane->setFilterMode (BrowserListComponent::showFavourites);
    ASSERT_EQ (list().getNumCellsWithText(), 1000);
    const juce::Point<int> far (0, 900 * list().getCellHeight() + 1);
    list().setViewPosition (far);
    ASSERT_EQ (list().getViewPosition(), far);
    list().selectCell (900, true, true, false);
    const auto unmarked = list().getItemAt (900)->name;
    pane->markSelectedAsFavorite (BrowserListComponent::toggleFavourite);
    EXPECT_EQ (list().getNumCellsWithText(), 999);
    EXPECT_EQ (list().getViewPosition(), far);
    EXPECT_NE (list().getItemAt (900)->name, unmarked);
    auto* top = list().getCell (900);
    EXPECT_EQ (top->getY(), list().getViewport().getViewArea().getY());
    EXPECT_TRUE (top->getItemRecord().showIcon);
    // The rows at the top, made by the rebuild, and those in view.
    EXPECT_LE (list().getNumMadeCells(), 2 * madeAtMost);

    // Clearing the marks reaches rows that never had components.
    pane->clearFavorites();
    EXPECT_EQ (list().getNumCellsWithText(), 3000);
    pane->setFilterMode (BrowserListComponent::showFavourites);
    EXPECT_EQ (list().getNumCellsWithText(), 0);
}

TEST_F (BrowserListTest, MarkingSetsClearsAndTogglesEachSelectedRow)
{
    addPresets (4);
    pane->getItem (1)->favorite = 1;
    pane->applyFilter ({});
    select ({ "Preset 0", "Preset 1" });

    pane->markSelectedAsFavorite (BrowserListComponent::toggleFavourite);
    EXPECT_EQ (pane->getItem (0)->favorite, 1);
    EXPECT_EQ (pane->getItem (1)->favorite, 0);
    EXPECT_TRUE (cellOf ("Preset 0")->getItemRecord().showIcon);
    EXPECT_FALSE (cellOf ("Preset 1")->getItemRecord().showIcon);

    pane->markSelectedAsFavorite (BrowserListComponent::markFavourite);
    EXPECT_EQ (pane->getItem (1)->favorite, 1);
    pane->markSelectedAsFavorite (BrowserListComponent::unmarkFavourite);
    EXPECT_EQ (pane->getItem (0)->favorite, 0);
    EXPECT_EQ (pane->getItem (1)->favorite, 0);
    EXPECT_EQ (pane->getItem (2)->favorite, 0);
}

//==============================================================================
// Sorting, removal and keys

TEST_F (BrowserListTest, TheFourSortsOrderTheListAndOneItemIsLeftAlone)
{
    const auto folder = root().getChildFile ("sorts");
    // Files named against the order of their names and of their times.
    const struct
    {
        int id;
        const char* name;
        const char* file;
        int ageHours;
    } files[] = { { 2, "preset 10", "b.syx", 1 }, { 0, "Preset 9", "c.syx", 3 }, { 1, "preset 1", "a10.syx", 2 },
                  { 3, "Preset 2", "a9.syx", 4 } };
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    for (const auto& f : files)
    {
        const auto file = folder.getChildFile (f.file);
        ASSERT_TRUE (browsertest::write (file, std::string ("x")));
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (f.ageHours));
        items.push_back (makeItem (f.id, f.name, BROWSER_DATA::preset, file.getFullPathName()));
    }
    addItems (std::move (items));

    const struct
    {
        int key;
        juce::StringArray order;
    } cases[] = {
        { BrowserListComponent::sortByName, { "preset 1", "Preset 2", "Preset 9", "preset 10" } },
        { BrowserListComponent::sortByOrderFound, { "Preset 9", "preset 1", "preset 10", "Preset 2" } },
        { BrowserListComponent::sortByModificationTime, { "Preset 2", "Preset 9", "preset 1", "preset 10" } },
        { BrowserListComponent::sortByFileName, { "Preset 2", "preset 1", "preset 10", "Preset 9" } },
    };
    for (const auto& c : cases)
    {
        pane->sortItems (c.key);
        EXPECT_EQ (itemNames(), c.order) << "sort " << c.key;
        EXPECT_EQ (rowTexts (false), c.order) << "sort " << c.key;
    }

    pane->setListKind (BrowserListComponent::plenaraList);
    addItems ({});
    std::vector<std::unique_ptr<BROWSER_DATA>> one;
    one.push_back (makeItem (7, "Only"));
    addItems (std::move (one));
    for (int key = 1; key <= 4; ++key)
    {
        pane->sortItems (key);
        EXPECT_EQ (itemNames(), juce::StringArray ({ "Only" }));
    }
}

TEST_F (BrowserListTest, NamNamesSortByDisplayNameKeepingTheOrderOfEqualOnes)
{
    pane->setListKind (BrowserListComponent::namList);
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    items.push_back (makeItem (0, "zeta", BROWSER_DATA::namFile, "/m/Same.nam"));
    items.push_back (makeItem (1, "alpha", BROWSER_DATA::namFile, "/m/Beta.nam"));
    items.push_back (makeItem (2, "mid", BROWSER_DATA::namFile, "/n/same.nam"));
    addItems (std::move (items));
    pane->sortItems (BrowserListComponent::sortByName);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "alpha", "zeta", "mid" }));
}

TEST_F (BrowserListTest, RemovalDeletesTheSelectedItemsAndKeysRemoveOnlyWithASelection)
{
    addPresets (5);
    select ({ "Preset 1", "Preset 3" });
    pane->removeSelected();
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 0", "Preset 2", "Preset 4" }));
    EXPECT_EQ (rowTexts (true), juce::StringArray ({ "1  ", "2  ", "3  " }));

    // Backspace without a selection is not the pane's: it passes on.
    ASSERT_EQ (list().getNumSelectedCells(), 0);
    EXPECT_FALSE (pane->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_FALSE (pane->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (pane->getNumItems(), 3);

    select ({ "Preset 2" });
    EXPECT_TRUE (pane->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 0", "Preset 4" }));
    select ({ "Preset 4" });
    EXPECT_TRUE (pane->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 0" }));

    EXPECT_FALSE (pane->keyPressed (juce::KeyPress ('a')));
}

TEST_F (BrowserListTest, ShiftF3OpensTheSearchAndTheClearButtonHidesWhileItIsEmpty)
{
    show();
    auto* clear = pane->getSearchClearButton();
    ASSERT_NE (clear, nullptr);
    EXPECT_TRUE (pane->getHideClearWhenEmpty());
    EXPECT_FALSE (clear->isVisible());

    EXPECT_TRUE (pane->keyPressed (juce::KeyPress (juce::KeyPress::F3Key, juce::ModifierKeys::shiftModifier, 0)));
    ASSERT_TRUE (pane->getSearchField()->isEditorOpen());
    EXPECT_FALSE (clear->isVisible());

    addPresets (3);
    auto* editor = pane->getSearchField()->getEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("preset 2");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rowTexts (false).size() == 1; }));
    EXPECT_EQ (rowTexts (false), juce::StringArray ({ "Preset 2" }));
    EXPECT_TRUE (clear->isVisible());

    window->click (*clear, { 8.0f, 8.0f });
    EXPECT_EQ (pane->getSearchText(), "");
    EXPECT_EQ (rowTexts (false).size(), 3);
    EXPECT_FALSE (clear->isVisible());
}

TEST_F (BrowserListTest, TheSearchFieldRefusesA32ndCharacterAndAnythingButPrintableAscii)
{
    show();
    pane->getSearchField()->showEditor();
    auto* editor = pane->getSearchField()->getEditor();
    ASSERT_NE (editor, nullptr);
    window->typeText ("0123456789012345678901234567890123");
    EXPECT_EQ (editor->getText(), "0123456789012345678901234567890");
    editor->setText ({});
    editor->insertTextAtCaret (juce::String::fromUTF8 ("a\xc3\xa9" "b\tc~"));
    EXPECT_EQ (editor->getText(), "abc~");
}

//==============================================================================
// Row moves and drags from elsewhere

TEST_F (BrowserListTest, RowsDroppedOnTheUpperOrLowerThirdLandBeforeOrAfterAndTheMiddleMovesNothing)
{
    show();
    addPresets (6);
    const auto dragTo = [&] (const char* from, const char* to, float fraction) {
        select ({ from });
        dragCells (*cellOf (from), *cellOf (to), fraction);
    };

    dragTo ("Preset 0", "Preset 3", 0.85f);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 1", "Preset 2", "Preset 3", "Preset 0", "Preset 4", "Preset 5" }));
    dragTo ("Preset 5", "Preset 1", 0.15f);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 5", "Preset 1", "Preset 2", "Preset 3", "Preset 0", "Preset 4" }))
        << itemNames().joinIntoString ("|");
    dragTo ("Preset 2", "Preset 4", 0.5f);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 5", "Preset 1", "Preset 2", "Preset 3", "Preset 0", "Preset 4" }));
    EXPECT_TRUE (warnings().isEmpty());
}

TEST_F (BrowserListTest, AMoveWhileTheSearchHidesRowsMapsRowsToItemsByTheirIds)
{
    show();
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    for (auto* name : { "Lead A", "Clean B", "Lead C", "Clean D", "Lead E" })
        items.push_back (makeItem ((int) items.size(), name));
    addItems (std::move (items));
    pane->getSearchField()->setDisplayText ("lead");
    pane->applyFilter ("lead");
    ASSERT_EQ (rowTexts (false), juce::StringArray ({ "Lead A", "Lead C", "Lead E" }));

    // Two rows dragged together onto the last one's lower third.
    select ({ "Lead A", "Lead C" });
    dragCells (*cellOf ("Lead A"), *cellOf ("Lead E"), 0.85f);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Clean B", "Clean D", "Lead E", "Lead A", "Lead C" }));
    EXPECT_EQ (rowTexts (false), juce::StringArray ({ "Lead E", "Lead A", "Lead C" }));

    // A drop on one of the dragged rows leaves the list as it was.
    select ({ "Lead A", "Lead C" });
    dragCells (*cellOf ("Lead A"), *cellOf ("Lead C"), 0.15f);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Clean B", "Clean D", "Lead E", "Lead A", "Lead C" }));
}

TEST_F (BrowserListTest, DragsFromTheMemoryLocationsAreAnsweredWithTheMessage)
{
    show();
    addPresets (3);
    pane->addAcceptedDragDescription ("Tarqon-Manage Cell");
    pane->addAcceptedDragDescription ("Tarqon-Manage Cell");
    EXPECT_EQ (pane->getAcceptedDragDescriptions().size(), 1);

    // A memory location dropped on a row.
    juce::Component memoryCell;
    list().itemDroppedOnCell (list().getCell (1), &memoryCell, 1, 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return warnings().size() == 1; }));
    EXPECT_EQ (warnings()[0], "Dragging from the memory locations to the Browser is not currently supported.");
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 0", "Preset 1", "Preset 2" }));

    // The same on the pane itself, for the descriptions it accepts.
    const juce::DragAndDropTarget::SourceDetails cellDrag ("Tarqon-Manage Cell", &memoryCell, {});
    const juce::DragAndDropTarget::SourceDetails otherDrag ("Something Else", &memoryCell, {});
    EXPECT_TRUE (pane->isInterestedInDragSource (cellDrag));
    EXPECT_FALSE (pane->isInterestedInDragSource (otherDrag));
    pane->itemDropped (cellDrag);
    EXPECT_EQ (warnings().size(), 2);
}

//==============================================================================
// Save As Bank

TEST_F (BrowserListTest, MoreThan128PresetsWarnUnlessShiftIsHeldThenAllAreSaved)
{
    addPresets (129);
    pane->saveListAsBank();
    EXPECT_EQ (warnings(), juce::StringArray ({ "Banks can contain up to 128 entries. Please delete from the browser all "
                                                "entries except those to be included in your bank." }));

    // The count is of every item, also those the search hides.
    pane->applyFilter ("Preset 12");
    prompts.clearShown();
    pane->saveListAsBank();
    EXPECT_EQ (warnings().size(), 1);

    prompts.clearShown();
    const auto target = root().getChildFile ("banks/All Presets");
    prompts.answerFile (target);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    pane->saveListAsBank();
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_TRUE (warnings().isEmpty());

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (shown[0].title, "Save As Bank");
    EXPECT_EQ (shown[0].text, "*.syx");

    // ".syx" is added; the bytes are the items' data in list order.
    const auto file = root().getChildFile ("banks/All Presets.syx");
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    juce::MemoryBlock expected;
    for (int i = 0; i < pane->getNumItems(); ++i)
        expected.append (pane->getItemAt (i)->data.getData(), pane->getItemAt (i)->data.getSize());
    EXPECT_EQ (written, expected);
    EXPECT_EQ (juce::File (settings->mruDirectory), root().getChildFile ("banks"));
}

TEST_F (BrowserListTest, ANamBankHoldsTheConvertibleModelsInSlotsFromZeroAndCountsTheRest)
{
    pane->setListKind (BrowserListComponent::namList);
    pane->setTargetUnit ({ "unit", 28, 0, 16 });
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    auto first = makeItem (0, "First", BROWSER_DATA::namFile, "/m/First.nam");
    first->data = namRecordBytes ("First", "amp");
    auto broken = makeItem (1, "Broken", BROWSER_DATA::namFile, "/m/Broken.nam");   // too short for a record
    auto third = makeItem (2, "Third", BROWSER_DATA::namSysEx, "/m/third.syx");
    third->data = browsertest::namDump ("Third", 9);
    items.push_back (std::move (first));
    items.push_back (std::move (broken));
    items.push_back (std::move (third));
    addItems (std::move (items));

    prompts.answerFile (root().getChildFile ("nam.SYX"));
    pane->saveListAsBank();
    EXPECT_EQ (warnings(), juce::StringArray ({ "1 item does not contain a valid NAM model and will not be saved: Broken." }));

    juce::MemoryBlock written;
    ASSERT_TRUE (root().getChildFile ("nam.SYX").loadFileAsData (written));
    ASSERT_EQ (written.getSize(), 2u * (size_t) NamSysEx::bytesPerModel);

    const struct
    {
        size_t offset;
        int16_t slot;
        const char* name;
    } models[] = { { 0, 0, "First" }, { (size_t) NamSysEx::bytesPerModel, 1, "Third" } };
    for (const auto& m : models)
    {
        const juce::MemoryBlock one (static_cast<const char*> (written.getData()) + m.offset,
                                     (size_t) NamSysEx::bytesPerModel);
        auto record = std::make_unique<NamModelRecord>();
        uint8_t bank = 99;
        int16_t slot = -1;
        ASSERT_TRUE (readNamSysEx (one, *record, &bank, &slot)) << m.name;
        EXPECT_EQ (bank, 0);
        EXPECT_EQ (slot, m.slot);
        EXPECT_EQ (getNamText (record->info.name), m.name);
    }

    // Two failures are counted in the plural.
    auto second = makeItem (5, "Wav", BROWSER_DATA::monoWav, "/m/x.wav");
    juce::OwnedArray<BROWSER_DATA> more;
    more.add (second.release());
    pane->appendItems (more);
    prompts.clearShown();
    prompts.answerFile (root().getChildFile ("nam2.syx"));
    pane->saveListAsBank();
    EXPECT_EQ (warnings(), juce::StringArray ({ "2 items do not contain a valid NAM model and will not be saved: Broken, Wav." }));
}

TEST_F (BrowserListTest, AWriteErrorIsShownAndANamBankWithNothingConvertibleReplacesNoFile)
{
    addPresets (2);
    // The folder cannot be made: a file stands where it would go.
    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    settings->mruDirectory = root().getFullPathName();
    prompts.answerFile (blocker.getChildFile ("bank.syx"));
    pane->saveListAsBank();
    ASSERT_EQ (warnings().size(), 1);
    EXPECT_TRUE (warnings()[0].isNotEmpty());
    EXPECT_EQ (settings->mruDirectory, root().getFullPathName());

    // Only unconvertible models: the user's chosen file stays as it was.
    pane->setListKind (BrowserListComponent::namList);
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    items.push_back (makeItem (0, "Short", BROWSER_DATA::namFile, "/m/Short.nam"));
    addItems (std::move (items));
    const auto existing = root().getChildFile ("existing.syx");
    ASSERT_TRUE (existing.replaceWithText ("the user's old bank"));
    prompts.clearShown();
    prompts.answerFile (existing);
    prompts.answerOkCancel (true); // replace it
    pane->saveListAsBank();
    EXPECT_EQ (warnings(), juce::StringArray ({ "1 item does not contain a valid NAM model and will not be saved: Short.\n"
                                                "Nothing was saved." }));
    EXPECT_EQ (existing.loadFileAsString(), "the user's old bank");
}

// A cab bank holds the cab dumps of the list; WAV items (no data) and .ir
// files (bytes that are no dump) are counted and named, and a list with no
// dump at all writes nothing and says so.
TEST_F (BrowserListTest, ACabBankNamesTheItemsItLeavesOutAndSaysWhenNothingWasSaved)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int>> items;
        const char* warning;
        std::vector<const char*> saved;
    };
    const Case cases[] = {
        { "mixed",
          { { "Room", BROWSER_DATA::userCab }, { "Hall", BROWSER_DATA::userIrFile }, { "Mic", BROWSER_DATA::monoWav },
            { "Full", BROWSER_DATA::plenaraCab } },
          "2 items do not contain a SysEx dump and will not be saved: Hall, Mic.", { "Room", "Full" } },
        { "only WAV and .ir",
          { { "Left", BROWSER_DATA::leftWav }, { "Plate", BROWSER_DATA::plenaraIrFile } },
          "2 items do not contain a SysEx dump and will not be saved: Left, Plate.\nNothing was saved.", {} },
    };

    pane->setListKind (BrowserListComponent::userCabList);
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pane->clearItems();
        std::vector<std::unique_ptr<BROWSER_DATA>> items;
        for (const auto& [name, kind] : c.items)
        {
            auto item = makeItem (n++, name, kind, juce::String ("/c/") + name);
            if (kind == BROWSER_DATA::monoWav || kind == BROWSER_DATA::leftWav)
                item->data.reset();
            items.push_back (std::move (item));
        }
        addItems (std::move (items));

        const auto target = root().getChildFile (juce::String ("cabs ") + juce::String (n) + ".syx");
        prompts.clearShown();
        prompts.answerFile (target);
        pane->saveListAsBank();
        EXPECT_EQ (warnings(), juce::StringArray ({ c.warning }));

        if (c.saved.empty())
        {
            EXPECT_FALSE (target.exists());
            continue;
        }
        juce::MemoryBlock expected;
        for (const auto* name : c.saved)
            expected.append (name, strlen (name));
        juce::MemoryBlock written;
        ASSERT_TRUE (target.loadFileAsData (written));
        EXPECT_EQ (written, expected);
    }
}

TEST_F (BrowserListTest, ConvertNamItemRetargetsDumpsAndPacksRecordsForTheSlotAndModel)
{
    auto record = makeItem (0, "Rec", BROWSER_DATA::namFile);
    record->data = namRecordBytes ("Rec", "amp");
    auto dump = makeItem (1, "Dump", BROWSER_DATA::namSysEx);
    dump->data = browsertest::namDump ("Dump", 3);
    auto preset = makeItem (2, "Preset");

    juce::MemoryBlock out ("stale", 5);
    EXPECT_FALSE (BrowserListComponent::convertNamItem (*preset, 0, 16, out));
    EXPECT_EQ (out.getSize(), 0u);

    for (auto* item : { record.get(), dump.get() })
    {
        ASSERT_TRUE (BrowserListComponent::convertNamItem (*item, 7, 17, out)) << item->name;
        auto parsed = std::make_unique<NamModelRecord>();
        uint8_t bank = 99;
        int16_t slot = -1;
        ASSERT_TRUE (readNamSysEx (out, *parsed, &bank, &slot));
        EXPECT_EQ (slot, 7);
        EXPECT_EQ (bank, 0);
        EXPECT_EQ (static_cast<const uint8_t*> (out.getData())[4], 17);
        EXPECT_EQ (getNamText (parsed->info.name), item->name);
    }
}

//==============================================================================
// Files dropped, scans and the chooser

TEST_F (BrowserListTest, ANamFileOfAnotherKindDroppedAloneShowsTheMessageAndOpensNoChooser)
{
    makeChooser();
    show();
    pane->setListKind (BrowserListComponent::namList);
    auto file = namtest::typicalFile();
    file.architecture = "WaveNet";
    const auto path = root().getChildFile ("Other Kind.NAM");
    ASSERT_TRUE (browsertest::write (path, namtest::toJson (file)));

    window->dropFiles (list(), { 50.0f, 100.0f }, { path.getFullPathName() });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return warnings().size() == 1; }));
    EXPECT_EQ (warnings()[0], notNamA2Message (path.getFullPathName()));
    EXPECT_FALSE (chooser->isVisible());
}

// A NAM model file far larger than any model, dropped alone on the NAM list,
// is refused before anything of it is read, with the limit named.
TEST_F (BrowserListTest, ANamFileFarLargerThanAnyModelDroppedAloneIsRefusedUnread)
{
    makeChooser();
    show();
    pane->setListKind (BrowserListComponent::namList);
    const auto path = testsupport::makeSparseFile (root().getChildFile ("Huge.nam"),
                                                   (juce::int64) 4 * 1024 * 1024 * 1024);

    window->dropFiles (list(), { 50.0f, 100.0f }, { path.getFullPathName() });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return warnings().size() == 1; }));
    EXPECT_EQ (warnings()[0], "The file Huge.nam is larger than 32 MB, larger than any NAM model. It was not read.");
    EXPECT_FALSE (chooser->isVisible());
}

TEST_F (BrowserListTest, FilesDroppedWithShiftAreAddedAfterOkAndWithoutShiftReplaceTheList)
{
    makeChooser();
    show();
    const auto folder = root().getChildFile ("drops");
    ASSERT_TRUE (browsertest::write (folder.getChildFile ("one.syx"), browsertest::presetDump (16, "Dropped One")));
    ASSERT_TRUE (browsertest::write (folder.getChildFile ("two.syx"), browsertest::presetDump (16, "Dropped Two")));
    pane->setTargetUnit ({ "unit", 28, 0, 16 });
    addPresets (2);

    const auto dropAndConfirm = [&] (const juce::StringArray& files, bool shift) {
        window->dropFiles (list(), { 50.0f, 300.0f }, files);
        // The drop reaches the pane when the loop runs: Shift is read then.
        juce::ModifierKeys::currentModifiers = shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier)
                                                     : juce::ModifierKeys();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return chooser->isVisible() && scanCollected(); }, 10000));
        juce::ModifierKeys::currentModifiers = {};
        EXPECT_EQ (chooser->isAppend(), shift);
        chooser->finish (false);
        testsupport::pumpPending();
    };

    dropAndConfirm ({ folder.getChildFile ("one.syx").getFullPathName() }, true);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 0", "Preset 1", "Dropped One" }));
    EXPECT_EQ (rowTexts (false).size(), 3);

    dropAndConfirm ({ folder.getChildFile ("two.syx").getFullPathName(), folder.getChildFile ("one.syx").getFullPathName() },
                    false);
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Dropped One", "Dropped Two" }));
}

TEST_F (BrowserListTest, ScanResultsStoreTheRecursiveChoiceAndClearTheSearch)
{
    makeChooser();
    show();
    const auto folder = root().getChildFile ("scan");
    ASSERT_TRUE (browsertest::write (folder.getChildFile ("deep/one.syx"), browsertest::presetDump (16, "Deep One")));
    pane->setTargetUnit ({ "unit", 28, 0, 16 });
    addPresets (1);
    pane->applyFilter ("Preset");
    pane->getSearchField()->setDisplayText ("Preset");

    settings->browserRecurseDirectories = true;
    pane->scanPaths ({ folder.getFullPathName() }, true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanCollected(); }, 10000));
    EXPECT_TRUE (chooser->isRecursive());
    chooser->getRecursiveCheckBox()->setToggleState (false, juce::dontSendNotification);
    chooser->buttonClicked (chooser->getRecursiveCheckBox());
    chooser->finish (false);
    testsupport::pumpPending();

    EXPECT_FALSE (settings->browserRecurseDirectories);
    EXPECT_EQ (pane->getSearchText(), "");
    EXPECT_EQ (rowTexts (false), juce::StringArray ({ "Preset 0", "Deep One" }));
}

TEST_F (BrowserListTest, BrowseForFilesStartsInTheImportFolderAndScansTheChosenFile)
{
    makeChooser();
    const auto file = root().getChildFile ("import/tone.syx");
    ASSERT_TRUE (browsertest::write (file, browsertest::presetDump (16, "Imported Tone")));
    settings->mruDirImport = file.getParentDirectory().getFullPathName();
    pane->setTargetUnit ({ "unit", 28, 0, 16 });
    addPresets (1);

    prompts.answerFile (file);
    pane->browseForFiles();
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::openFile);
    EXPECT_EQ (shown[0].title, "Import Preset");
    EXPECT_EQ (shown[0].text, "*.syx");
    EXPECT_EQ (shown[0].initial, file.getParentDirectory());

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return chooser->isVisible() && scanCollected(); }, 10000));
    EXPECT_FALSE (chooser->isAppend());
    chooser->finish (false);
    testsupport::pumpPending();
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Imported Tone" }));
}

//==============================================================================
// Audition, reveal and the context menu

namespace
{
struct AuditionListener final : BrowserListComponent::Listener
{
    void auditionRequested (BrowserListComponent*) override { ++requests; }
    int requests = 0;
};
}

TEST_F (BrowserListTest, AuditionNeedsAnExistingFileAndNamAuditionsMustBeEnabled)
{
    AuditionListener listener;
    pane->setListener (&listener);
    const auto file = root().getChildFile ("a.syx");
    ASSERT_TRUE (file.replaceWithText ("x"));
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    items.push_back (makeItem (0, "Here", BROWSER_DATA::preset, file.getFullPathName()));
    items.push_back (makeItem (1, "Gone", BROWSER_DATA::preset, root().getChildFile ("gone.syx").getFullPathName()));
    items.push_back (makeItem (2, "Folder", BROWSER_DATA::preset, root().getFullPathName()));
    addItems (std::move (items));

    pane->auditionSelected();
    EXPECT_EQ (listener.requests, 0);
    for (auto* name : { "Gone", "Folder" })
    {
        list().selectCell (rowOf (name), true, true, false);
        pane->auditionSelected();
    }
    EXPECT_EQ (listener.requests, 0);
    select ({ "Here", "Gone" });
    pane->auditionSelected();
    EXPECT_EQ (listener.requests, 1);
    EXPECT_EQ (list().getNumSelectedCells(), 1);

    pane->setListKind (BrowserListComponent::namList);
    std::vector<std::unique_ptr<BROWSER_DATA>> models;
    models.push_back (makeItem (5, "Model", BROWSER_DATA::namFile, file.getFullPathName()));
    addItems (std::move (models));
    list().selectCell (0, true, true, false);
    pane->auditionSelected();
    EXPECT_EQ (listener.requests, 1);
    pane->setNamAuditionEnabled (true);
    pane->auditionSelected();
    EXPECT_EQ (listener.requests, 2);
}

TEST_F (BrowserListTest, ShowInFolderOpensEachSelectedFilesFolder)
{
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher (launcher);
    const auto file = root().getChildFile ("sub/a.syx");
    ASSERT_TRUE (browsertest::write (file, std::string ("x")));
    std::vector<std::unique_ptr<BROWSER_DATA>> items;
    items.push_back (makeItem (0, "A", BROWSER_DATA::preset, file.getFullPathName()));
    addItems (std::move (items));
    select ({ "A" });
    pane->performMenuCommand (BrowserListComponent::commandShowInFolder);
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::folder);
    EXPECT_EQ (juce::File (calls[0].target), file.getParentDirectory());
}

TEST_F (BrowserListTest, TheContextMenuEnablesItsItemsByTheSelectionAndLeavesAuditionOutForNam)
{
    addPresets (3);
    const auto itemsOf = [] (const juce::PopupMenu& menu) {
        juce::StringArray found;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            found.add (item.isSeparator ? juce::String ("-")
                                        : juce::String (item.itemID) + (item.isEnabled ? " on" : " off"));
        }
        return found;
    };

    EXPECT_EQ (itemsOf (pane->buildContextMenu()),
               juce::StringArray ({ "2207 off", "2208 off", "2209 off", "-", "2213 off", "-", "2215 off", "-", "2224 off" }));
    select ({ "Preset 0" });
    EXPECT_EQ (itemsOf (pane->buildContextMenu()),
               juce::StringArray ({ "2207 on", "2208 on", "2209 on", "-", "2213 on", "-", "2215 on", "-", "2224 on" }));
    select ({ "Preset 0", "Preset 1" });
    EXPECT_EQ (itemsOf (pane->buildContextMenu()),
               juce::StringArray ({ "2207 on", "2208 on", "2209 on", "-", "2213 off", "-", "2215 on", "-", "2224 off" }));

    pane->setListKind (BrowserListComponent::namList);
    EXPECT_EQ (itemsOf (pane->buildContextMenu()).size(), 7);
    pane->setNamAuditionEnabled (true);
    EXPECT_EQ (itemsOf (pane->buildContextMenu()).size(), 9);

    // The choice runs its operation.
    pane->setListKind (BrowserListComponent::presetList);
    pane->applyFilter ({});
    select ({ "Preset 1" });
    prompts.answerMenu (BrowserListComponent::commandClearSelected);
    pane->showContextMenu();
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Preset 0", "Preset 2" }));
    select ({ "Preset 2" });
    prompts.answerMenu (BrowserListComponent::commandMarkFavourite);
    pane->showContextMenu();
    EXPECT_EQ (pane->getItem (2)->favorite, 1);
}

//==============================================================================
// Skin and layout

TEST (BrowserListSkinTest, TheSideMarginStretchesTheFrameAndTheClearButtonKeepsItsDistance)
{
    auto skin = skinWith (
        "<Widget name=\"fieldSearch\" bounds=\"8,6,184,30\" radius=\"4\" fillColor=\"FF34363C\" sideMargin=\"8\"/>"
        "<Widget name=\"searchField\" bounds=\"20,6,150,30\"/>"
        "<Widget name=\"btnSearchClear\" positionX=\"170\" positionY=\"12\" imageNormal=\"picker/clear.svg\"/>"
        "<Widget name=\"list\" viewportRect=\"0,40,200,300\" cellHeight=\"20\" fullWidthCells=\"1\"/>");
    K3BrowserList pane (nullptr, nullptr, skin.get());
    EXPECT_EQ (pane.getSideMargin(), 8);

    pane.setBounds (0, 0, 300, 500);
    const auto frame = pane.getSearchFrame().bounds;
    EXPECT_EQ (frame.getX(), 8.0f);
    EXPECT_EQ (frame.getRight(), 292.0f);
    // The field keeps its offsets from the frame's edges (12 and 22).
    EXPECT_EQ (pane.getSearchField()->getX(), 20);
    EXPECT_EQ (pane.getSearchField()->getRight(), 270);
    EXPECT_EQ (pane.getSearchField()->getEditorBounds().getWidth(), 250);
    // The clear button stays 22 left of the frame's right edge.
    EXPECT_EQ (pane.getSearchClearButton()->getX(), 270);
    // The list takes the width and the height below its top.
    EXPECT_EQ (pane.getListControl()->getBounds(), juce::Rectangle<int> (0, 40, 300, 460));

    // Narrower than twice the margin: no negative frame.
    pane.setBounds (0, 0, 12, 30);
    EXPECT_EQ (pane.getSearchFrame().bounds.getX(), 8.0f);
    EXPECT_EQ (pane.getSearchFrame().bounds.getWidth(), 0.0f);
    EXPECT_GE (pane.getSearchField()->getWidth(), 0);
    EXPECT_EQ (pane.getListControl()->getHeight(), 0);
}

TEST (BrowserListSkinTest, WithoutAMarginTheStripKeepsItsSkinPlaces)
{
    auto skin = skinWith ("<Widget name=\"fieldSearch\" bounds=\"8,6,184,30\"/>"
                          "<Widget name=\"searchField\" bounds=\"20,6,150,30\"/>"
                          "<Widget name=\"list\" viewportRect=\"0,40,200,300\"/>");
    K3BrowserList pane (nullptr, nullptr, skin.get());
    pane.setBounds (0, 0, 300, 500);
    EXPECT_EQ (pane.getSearchFrame().bounds, juce::Rectangle<float> (8.0f, 6.0f, 184.0f, 30.0f));
    EXPECT_EQ (pane.getSearchField()->getBounds(), juce::Rectangle<int> (20, 6, 150, 30));
}

TEST (BrowserListSkinTest, TheFavouriteIsTheStarWithALikeColourElseTheImage)
{
    const struct
    {
        const char* attributes;
        bool star;
        bool image;
    } cases[] = {
        { "imageLike=\"library/favourite.png\"", false, true },
        { "imageLike=\"library/favourite.png\" likeColor=\"FFF0A030\"", true, false },
        { "likeColor=\"FFF0A030\"", true, false },
        { "", false, false },
    };
    for (const auto& c : cases)
    {
        auto skin = skinWith (juce::String ("<Widget name=\"list\" viewportRect=\"0,0,200,300\" ") + c.attributes + "/>");
        BrowserListComponent pane (nullptr, nullptr, skin.get());
        auto* icon = pane.getFavouriteIcon();
        EXPECT_EQ (pane.isFavouriteIconStar(), c.star) << c.attributes;
        EXPECT_EQ (dynamic_cast<const juce::DrawablePath*> (icon) != nullptr, c.star) << c.attributes;
        EXPECT_EQ (dynamic_cast<const juce::DrawableImage*> (icon) != nullptr, c.image) << c.attributes;
        if (c.star)
        {
            const auto bounds = icon->getDrawableBounds();
            EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f);             // the first point straight up
            EXPECT_NEAR (bounds.getCentreX(), 5.5f, 0.01f);
            EXPECT_LE (bounds.getRight(), 11.0f);
        }
        if (c.image)
        {
            EXPECT_EQ (dynamic_cast<const juce::DrawableImage*> (icon)->getImage().getWidth(), 11);
        }
    }
}

TEST (BrowserListSkinTest, TheBaseReadsItsColoursAndTheClearButtonShowsAlwaysWithoutHideWhenEmpty)
{
    {
        BrowserListComponent pane (nullptr, nullptr, nullptr);
        EXPECT_EQ (pane.getBackgroundColour(), juce::Colour (0xff555555));
        EXPECT_EQ (pane.getSearchStripColour(), juce::Colour (0xffd3d3d3));
        EXPECT_EQ (pane.getSearchStripHeight(), 30);
        EXPECT_EQ (pane.getListControl(), nullptr);
        pane.applyFilter ("x");   // no list: nothing to do
    }
    auto skin = skinWith ("<Widget name=\"backgroundFill\" color=\"FF101010\"/>"
                          "<Widget name=\"searchBackground\" color=\"FF202020\"/>"
                          "<Widget name=\"searchField\" bounds=\"20,6,150,30\"/>"
                          "<Widget name=\"searchClear\" bounds=\"170,12,16,16\" upImage=\"library/search_clear_up.png\"/>"
                          "<Widget name=\"btnSearchClear\" positionX=\"170\" positionY=\"12\" imageNormal=\"picker/clear.svg\"/>");
    K3BrowserList pane (nullptr, nullptr, skin.get());
    EXPECT_EQ (pane.getBackgroundColour(), juce::Colour (0xff101010));
    EXPECT_EQ (pane.getSearchStripColour(), juce::Colour (0xff202020));
    EXPECT_EQ (pane.getSearchStripHeight(), 0);
    EXPECT_FALSE (pane.getHideClearWhenEmpty());
    ASSERT_NE (pane.getSearchClearButton(), nullptr);
    EXPECT_EQ (pane.getSearchClearButton()->getName(), "btnSearchClear");
    EXPECT_TRUE (pane.getSearchClearButton()->isVisible());
    // Only the image button remains a child.
    int buttons = 0;
    for (auto* child : pane.getChildren())
        buttons += dynamic_cast<QVLDrawableButton*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (buttons, 1);
    EXPECT_EQ (pane.getSearchField()->getMaximumLength(), 31);
    EXPECT_EQ (pane.getSearchField()->getAllowedCharacters().length(), 95);
}
}
