// The picker's visible list: which items a bank, a search, the caller's
// filter and the colour filter leave, in which order, the foot-controller
// bank columns, and the runs of cells a click selects.
#include "widgets/PickerFixture.h"

#include "widgets/DropDownCtrl.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"

using pickertest::PickerFixture;

namespace
{
juce::Array<int> range (int first, int end)
{
    juce::Array<int> ids;
    for (int i = first; i < end; ++i)
        ids.add (i);
    return ids;
}

PickerItemList namedItems (const juce::StringArray& names)
{
    PickerItemList list;
    for (int i = 0; i < names.size(); ++i)
    {
        auto* item = list.items.add (new SLC_ITEM());
        item->id = i;
        item->number = juce::String (i + 1).paddedLeft ('0', 3);
        item->name = names[i];
    }
    return list;
}

SLC_ITEM named (const juce::String& name)
{
    SLC_ITEM item;
    item.name = name;
    return item;
}
}

//==============================================================================
TEST (PickerBankRange, ABankIdStandsForItsRunOfItems)
{
    const juce::Array<PickerBank> banks { PickerBank { "A", 128 }, PickerBank { "B", 128 }, PickerBank { "C", 44 } };
    struct Case
    {
        int bankId;
        juce::Range<int> expected;
    };
    const Case cases[] = {
        { 0, { 0, 128 } },   { 1, { 128, 256 } }, { 2, { 256, 300 } },
        { PickerWindow::allBanksId, { 0, 300 } },
        { 3, {} },   // one past the banks
        { -1, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PickerWindow::getBankRange (banks, c.bankId, 300), c.expected) << c.bankId;

    // No banks: every item, whatever the id; banks longer than the items end with them.
    EXPECT_EQ (PickerWindow::getBankRange ({}, 5, 300), juce::Range<int> (0, 300));
    EXPECT_EQ (PickerWindow::getBankRange (banks, 2, 260), juce::Range<int> (256, 260));
    EXPECT_EQ (PickerWindow::getBankRange (banks, 2, 100), juce::Range<int> (100, 100));
}

TEST_F (PickerFixture, OpensOnTheBankOfTheCurrentItemAndTheBankDropDownChangesIt)
{
    settings().defaultAllBanks = false;
    auto items = pickertest::numberedItems (300);
    items.banks = pickertest::banksOf (300, 128);
    openAndWait (items, 140);
    EXPECT_EQ (picker->findBankOfItem (140), 1);
    EXPECT_EQ (picker->findBankOfItem (299), 2);
    EXPECT_EQ (picker->findBankOfItem (5000), 0);
    EXPECT_EQ (shownIds(), range (128, 256));

    auto& bank = *picker->getBankDropDown();
    ASSERT_EQ (bank.getItemCount(), 4);
    EXPECT_EQ (bank.getItem (3)->name, "<All Banks>");
    EXPECT_EQ (bank.getItem (3)->id, PickerWindow::allBanksId);

    // The user picks "<All Banks>", then bank C, from its menu.
    for (const auto& [entry, expected] : { std::pair<int, juce::Array<int>> { 4, range (0, 300) },
                                           std::pair<int, juce::Array<int>> { 3, range (256, 300) } })
    {
        prompts.answerMenu (entry);
        window->click (*bank.getValueLabel(), { 20.0f, 10.0f });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getNumPendingAnswers() == 0; }));
        settleList();
        EXPECT_EQ (bank.getSelectedIndex(), entry - 1);
        EXPECT_EQ (shownIds(), expected);
    }

    // Without banks the drop-down hides and every item shows.
    picker->openPicker (&results, pickertest::numberedItems (20), 3, true);
    EXPECT_FALSE (bank.isVisible());
    EXPECT_EQ (shownIds(), range (0, 20));
}

TEST_F (PickerFixture, OpensOnAllBanksWhenTheSettingsSaySo)
{
    settings().defaultAllBanks = true;
    auto items = pickertest::numberedItems (300);
    items.banks = pickertest::banksOf (300, 128);
    openAndWait (items, 140);
    EXPECT_EQ (picker->getBankDropDown()->getSelectedItemValue(), PickerWindow::allBanksId);
    EXPECT_EQ (shownIds().size(), 300);
}

//==============================================================================
TEST_F (PickerFixture, SearchMatchesNamesInAnyCaseAndNumbersOnlyWhenTheSettingsSaySo)
{
    auto items = pickertest::numberedItems (130);
    items.items[41]->name = "Big LEAD tone";
    openAndWait (items);

    struct Case
    {
        const char* search;
        bool numberAndName;
        juce::Array<int> expected;
    };
    const Case cases[] = {
        { "lead", false, { 41 } },
        { "G lEa", false, { 41 } },
        { "preset 12", false, { 11, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128 } },
        { "042", false, {} },          // only in a number
        { "042", true, { 41 } },
        { "130", true, { 129 } },      // number and name alike
        { "", false, range (0, 130) },
    };
    for (const auto& c : cases)
    {
        settings().searchNumberAndName = c.numberAndName;
        picker->rebuildList (c.search, 0);
        EXPECT_EQ (shownIds(), c.expected) << "\"" << c.search << "\"";
    }
}

TEST_F (PickerFixture, ATextCommittedInTheSearchFieldNarrowsTheList)
{
    settings().searchNumberAndName = false;
    openAndWait (pickertest::numberedItems (60));
    auto& field = *picker->getSearchField();
    EXPECT_EQ (field.getPlaceholder(), "Search");
    EXPECT_EQ (field.getMaximumLength(), 31);

    window->click (field, { 10.0f, 10.0f });
    ASSERT_TRUE (field.isEditorOpen());
    window->typeText ("SET 5");
    window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    settleList();
    EXPECT_EQ (picker->getSearchText(), "SET 5");
    EXPECT_EQ (shownIds(), (juce::Array<int> { 4, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58 }));
    EXPECT_TRUE (picker->getSearchClearButton()->isVisible());
    EXPECT_TRUE (list().hasKeyboardFocus (false));

    // The clear button empties the field and shows everything again.
    window->click (*picker->getSearchClearButton(), { 8.0f, 8.0f });
    EXPECT_EQ (picker->getSearchText(), "");
    EXPECT_EQ (shownIds().size(), 60);
    EXPECT_FALSE (picker->getSearchClearButton()->isVisible());
}

TEST_F (PickerFixture, TheCallersFilterAndSortApplyAndItsCallbackHearsChoices)
{
    openAndWait (pickertest::numberedItems (12));
    juce::Array<std::pair<int, int>> heard;
    PickerSortFilter options;
    options.sortNames = { "Number", "Tens" };
    options.filterNames = { "All", "Even" };
    options.filterIndex = 1;
    // Sort 1 compares the tens only: items within ten keep their order.
    options.comparator = [] (const SLC_ITEM& a, const SLC_ITEM& b, int sort) {
        return sort == 0 ? b.id - a.id : a.id / 10 - b.id / 10;
    };
    options.filter = [] (const SLC_ITEM& item, int filter) { return filter == 0 || item.id % 2 == 0; };
    options.onChange = [&heard] (int sort, int filter) { heard.add ({ sort, filter }); };
    picker->setSortAndFilter (options);

    EXPECT_TRUE (picker->getSortDropDown()->isVisible());
    EXPECT_EQ (picker->getFilterDropDown()->getSelectedIndex(), 1);
    EXPECT_EQ (shownIds(), (juce::Array<int> { 10, 8, 6, 4, 2, 0 }));

    prompts.answerMenu (2);
    window->click (*picker->getSortDropDown()->getValueLabel(), { 20.0f, 10.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getNumPendingAnswers() == 0; }));
    settleList();
    ASSERT_EQ (heard.size(), 1);
    EXPECT_EQ (heard[0], std::make_pair (1, 1));
    EXPECT_EQ (shownIds(), (juce::Array<int> { 0, 2, 4, 6, 8, 10 }));

    // An index out of range starts at the first entry.
    options.sortIndex = 7;
    picker->setSortAndFilter (options);
    EXPECT_EQ (picker->getSortAndFilter().sortIndex, 0);
}

//==============================================================================
TEST (PickerSortAlpha, NamesCompareNaturallyWithEmptyOnesLast)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        { "Lead 2", "Lead 10", -1 }, { "lead 10", "Lead 2", 1 }, { "ambient", "Crunch", -1 },
        { "  Clean  ", "clean", 0 }, { "<EMPTY>", "Zed", 1 },     { "Zed", "   ", -1 },
        { "<EMPTY>", "", 0 },        { " <EMPTY> ", "A", 1 },
    };
    for (const auto& c : cases)
    {
        const auto a = named (c.a), b = named (c.b);
        const int result = compareItemNames (&a, &b);
        EXPECT_EQ ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
    const auto a = named ("x");
    EXPECT_EQ (compareItemNames (nullptr, &a), 0);
    EXPECT_EQ (compareItemNames (&a, nullptr), 0);
}

TEST_F (PickerFixture, SortAToZOrdersTheListAndTurnsTheFootControllerBanksOff)
{
    openAndWait (namedItems ({ "Lead 10", "<EMPTY>", "lead 2", "Crunch", "  ", "ambient" }));
    picker->showSortAlphaButton (true, false);
    picker->showPkBankButton (true, true);
    EXPECT_TRUE (picker->getPkBankButton()->isEnabled());

    window->click (*picker->getSortAlphaButton(), { 40.0f, 16.0f });
    settleList();
    EXPECT_TRUE (picker->isSortAlphaOn());
    EXPECT_FALSE (picker->isPkBanksOn());
    EXPECT_FALSE (picker->getPkBankButton()->isEnabled());
    const auto ids = shownIds();
    ASSERT_EQ (ids.size(), 6);
    EXPECT_EQ (ids.getFirst(), 5);
    EXPECT_EQ (ids[1], 3);
    EXPECT_EQ (ids[2], 2);
    EXPECT_EQ (ids[3], 0);
    EXPECT_TRUE ((ids[4] == 1 && ids[5] == 4) || (ids[4] == 4 && ids[5] == 1));

    window->click (*picker->getSortAlphaButton(), { 40.0f, 16.0f });
    settleList();
    EXPECT_EQ (shownIds(), range (0, 6));
    EXPECT_TRUE (picker->getPkBankButton()->isEnabled());
}

TEST_F (PickerFixture, HighlightModeKeepsEveryItemAndMarksTheMatches)
{
    openAndWait (pickertest::numberedItems (30));
    picker->setHighlightMode();
    picker->rebuildList ("preset 2", 0);
    EXPECT_EQ (shownIds().size(), 30);
    for (int i = 0; i < 30; ++i)
    {
        const auto& item = cell (i)->getItemRecord();
        const bool match = item.name.startsWith ("Preset 2");
        EXPECT_EQ (item.hasNameColour, match) << item.name;
        if (match)
        {
            EXPECT_EQ (item.nameColour, juce::Colour (0xffff0000));
        }
    }
    // The picker's own items keep no mark.
    EXPECT_FALSE (picker->getItem (1)->hasNameColour);
}

//==============================================================================
TEST_F (PickerFixture, FootControllerBanksFillWholeColumnsWhileTheListIsInOrder)
{
    settings().pkBankSize = 4;
    openAndWait (pickertest::numberedItems (100));
    list().setSize (list().getWidth(), 700);
    picker->showPkBankButton (true, true);

    EXPECT_EQ (picker->getPreviousBankSize(), 4);
    EXPECT_EQ (list().getNumRows(), 24);   // 26 rows fit, whole banks 24
    for (int i : { 0, 3, 8, 11, 24 })
        EXPECT_TRUE (cell (i)->getItemRecord().hasBackground) << i;
    for (int i : { 4, 7, 12, 28 })
        EXPECT_FALSE (cell (i)->getItemRecord().hasBackground) << i;
    EXPECT_EQ (cell (0)->getItemRecord().background, juce::Colour (0xff26272c));
    // 650 high: 25 rows fit, whole banks 24.
    list().setSize (list().getWidth(), 650);
    picker->refreshList();
    EXPECT_EQ (list().getNumRows(), 24);
    list().setSize (list().getWidth(), 700);
    picker->refreshList();

    // A search breaks the order: back to the plain layout; clearing it restores the banks.
    picker->rebuildList ("Preset 1", 0);
    EXPECT_EQ (picker->getPreviousBankSize(), 0);
    EXPECT_NE (list().getNumRows(), 24);
    EXPECT_FALSE (cell (0)->getItemRecord().hasBackground);
    picker->clearSearch (false);
    EXPECT_EQ (picker->getPreviousBankSize(), 4);
    EXPECT_EQ (list().getNumRows(), 24);

    // Three rows in view: columns of three, less than a bank.
    list().setSize (list().getWidth(), 3 * 26 + 10);
    picker->refreshList();
    EXPECT_EQ (list().getNumRows(), 3);

    // Unknown bank size: no presentation.
    settings().pkBankSize = 0;
    picker->refreshList();
    EXPECT_EQ (picker->getPreviousBankSize(), 0);
}

TEST_F (PickerFixture, AClickSelectsARunThatEndsAtTheLastFilledCell)
{
    openAndWait (pickertest::numberedItems (10));
    picker->setSaveCancelShown (true);
    picker->setRunLength (4);

    clickCell (8);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 6, 7, 8, 9 }));
    clickCell (1);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (results.settle(), 0);

    // A double click confirms the run.
    window->doubleClick (*cell (9), { 20.0f, 10.0f });
    ASSERT_TRUE (results.waitFor (1));
    juce::Array<int32_t> ids;
    EXPECT_EQ (resultOf (&ids), PickerWindow::resultPicked);
    EXPECT_EQ (ids, (juce::Array<int32_t> { 6, 7, 8, 9 }));

    picker->setRunLength (-3);
    EXPECT_EQ (picker->getRunLength(), 0);
}
