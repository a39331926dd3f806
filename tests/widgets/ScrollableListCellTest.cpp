#include <gtest/gtest.h>

#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/ScrollableListFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace scrollablelistcelltest
{
using listtest::makeDarkList;
using listtest::makeItems;
using listtest::setItems;
namespace colours = listtest::colours;

namespace
{
const juce::Colour listBackground { 0xff2a2b30 };

// Pixels of the area brighter than half way: the text drawn in it.
int litPixels (const testsupport::Snapshot& shot, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shot.pixelAt (x, y).getBrightness() > 0.5f)
                ++count;
    return count;
}

// The most lit pixels in any one row of the area.
int widestLitRow (const testsupport::Snapshot& shot, juce::Rectangle<int> area)
{
    int widest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        widest = juce::jmax (widest, litPixels (shot, { area.getX(), y, area.getWidth(), 1 }));
    return widest;
}

juce::Rectangle<int> inList (const ScrollableListCell& cell, juce::Rectangle<int> area)
{
    return area + cell.getPosition();
}

// The cell's own painting, without its children (the in-place editor).
testsupport::Snapshot paintCellAlone (ScrollableListCell& cell)
{
    testsupport::Snapshot shot;
    shot.image = juce::Image (juce::Image::ARGB, cell.getWidth(), cell.getHeight(), true);
    juce::Graphics g (shot.image);
    cell.paint (g);
    return shot;
}

// The editor posts its Return and Escape to itself: the key takes effect
// when the message loop runs.
void pressAndSettle (testsupport::WidgetWindow& window, int key, const std::function<bool()>& done)
{
    window.pressKey (juce::KeyPress (key));
    EXPECT_TRUE (testsupport::pumpUntil (done));
}

struct RenameFixture
{
    RenameFixture()
    {
        items[2].renamable = true;
        setItems (*list, items);
        window = std::make_unique<testsupport::WidgetWindow> (*list);
        log = std::make_unique<listtest::EventLog> (*list);
    }

    ScrollableListCell& cell() { return *list->getCell (2); }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts installed { prompts };
    std::vector<SLC_ITEM> items = makeItems (6);
    std::unique_ptr<QvlScrollableListCtrl> list = makeDarkList ({ 10, 10, 300, 160 });
    std::unique_ptr<testsupport::WidgetWindow> window;
    std::unique_ptr<listtest::EventLog> log;
};
}

//==============================================================================
// Rename in place

TEST (ScrollableListRename, AReservedNameInAnotherCaseIsRefusedAndTheEditorReopens)
{
    RenameFixture f;
    f.list->addReservedName ("User 1");
    ASSERT_TRUE (f.cell().beginRename());
    ASSERT_TRUE (f.cell().isEditorOpen());
    EXPECT_EQ (f.cell().getEditorLabel().getCurrentTextEditor()->getText(), "Preset 3");

    f.window->typeText ("USER 1");
    pressAndSettle (*f.window, juce::KeyPress::returnKey, [&] { return ! f.prompts.getShown().empty(); });

    const auto shown = f.prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[0].title, "Warning");
    EXPECT_EQ (shown[0].text, "This name is reserved.\nPlease enter a different name.");

    // The editor is open again with the refused text; the item keeps its name.
    ASSERT_TRUE (f.cell().isEditorOpen());
    EXPECT_EQ (f.cell().getEditorLabel().getCurrentTextEditor()->getText(), "USER 1");
    EXPECT_EQ (f.cell().getItemRecord().name, "Preset 3");
    EXPECT_TRUE (f.log->settle().isEmpty());

    // The user types another name: it is taken.
    f.window->typeText ("Lead 2");
    pressAndSettle (*f.window, juce::KeyPress::returnKey, [&] { return ! f.cell().isEditorOpen(); });
    EXPECT_FALSE (f.cell().isEditorOpen());
    EXPECT_EQ (f.cell().getItemRecord().name, "Lead 2");
    EXPECT_EQ (f.log->settle(), juce::Array<int> ({ 9 }));
    EXPECT_EQ (f.prompts.getShown().size(), 1u);
}

// The unit keeps names blank-padded and hands them back trimmed: a reserved
// name with blanks around it is the reserved name, in any case.
class ScrollableListPaddedReservedName : public ::testing::TestWithParam<const char*>
{
};

TEST_P (ScrollableListPaddedReservedName, IsRefusedAndTheItemKeepsItsName)
{
    RenameFixture f;
    f.list->addReservedName ("<EMPTY>");
    ASSERT_TRUE (f.cell().beginRename());

    f.window->typeText (GetParam());
    pressAndSettle (*f.window, juce::KeyPress::returnKey, [&] { return ! f.prompts.getShown().empty(); });

    ASSERT_EQ (f.prompts.getShown().size(), 1u);
    EXPECT_EQ (f.prompts.getShown()[0].text, "This name is reserved.\nPlease enter a different name.");
    EXPECT_EQ (f.cell().getItemRecord().name, "Preset 3");
    EXPECT_TRUE (f.log->settle().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Names, ScrollableListPaddedReservedName,
                          ::testing::Values ("<EMPTY> ", " <empty>", "  <Empty>  "),
                          [] (const auto& info) { return "Case" + std::to_string (info.index); });

TEST (ScrollableListRename, AnAcceptedNameIsKeptWithoutItsOuterBlanks)
{
    RenameFixture f;
    ASSERT_TRUE (f.cell().beginRename());
    f.window->typeText ("  Lead 2 ");
    pressAndSettle (*f.window, juce::KeyPress::returnKey, [&] { return ! f.cell().isEditorOpen(); });
    EXPECT_EQ (f.cell().getItemRecord().name, "Lead 2");
    EXPECT_EQ (f.log->settle(), juce::Array<int> ({ 9 }));
}

TEST (ScrollableListRename, AnAcceptedNameReachesTheOwnerAtOnceAheadOfLaterEvents)
{
    RenameFixture f;
    juce::String nameSeen;
    f.log->onEvent = [&] (int code)
    {
        if (code == QvlScrollableListCtrl::eventNameEdited)
            nameSeen = f.list->getCell (2)->getItemRecord().name;
    };

    // Something raises another event in the same call that commits the name.
    f.cell().getEditorLabel().onTextChange = [&] { f.list->selectAll(); };
    ASSERT_TRUE (f.cell().beginRename());
    f.window->typeText ("Clean Verb");
    f.window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return f.log->codes.contains (11); }));

    // The rename was told at once, with the new name, and not overwritten.
    EXPECT_EQ (f.log->settle(), juce::Array<int> ({ 9, 11 }));
    EXPECT_EQ (nameSeen, "Clean Verb");
    EXPECT_TRUE (f.list->hasKeyboardFocus (false));
}

TEST (ScrollableListRename, AnOwnerMayRebuildTheListWhileToldOfTheRename)
{
    RenameFixture f;
    auto replacement = makeItems (3);
    f.log->onEvent = [&] (int code)
    {
        if (code == QvlScrollableListCtrl::eventNameEdited)
            setItems (*f.list, replacement);
    };

    ASSERT_TRUE (f.cell().beginRename());
    f.window->typeText ("Rebuilt");
    pressAndSettle (*f.window, juce::KeyPress::returnKey, [&] { return f.list->getNumCells() == 3; });

    EXPECT_EQ (f.list->getNumCells(), 3);
    EXPECT_EQ (f.list->getCell (2)->getItemRecord().name, "Preset 3");
    f.log->settle();

    // The list still works with its new cells.
    f.window->click (*f.list->getCell (1), { 40.0f, 8.0f });
    EXPECT_EQ (f.log->settle(), juce::Array<int> ({ 1 }));
}

TEST (ScrollableListRename, EscapeKeepsTheOldName)
{
    RenameFixture f;
    ASSERT_TRUE (f.cell().beginRename());
    f.window->typeText ("Nope");
    pressAndSettle (*f.window, juce::KeyPress::escapeKey, [&] { return ! f.cell().isEditorOpen(); });
    EXPECT_FALSE (f.cell().isEditorOpen());
    EXPECT_FALSE (f.cell().getEditorLabel().isVisible());
    EXPECT_EQ (f.cell().getItemRecord().name, "Preset 3");
    EXPECT_TRUE (f.log->settle().isEmpty());
    // The keyboard goes back to the list.
    EXPECT_TRUE (f.list->hasKeyboardFocus (false));
}

TEST (ScrollableListRename, OnlyARenamableItemOpensTheEditorAndOnlyOnce)
{
    RenameFixture f;
    EXPECT_FALSE (f.list->getCell (1)->beginRename());
    EXPECT_TRUE (f.cell().beginRename());
    EXPECT_FALSE (f.cell().beginRename());
}

TEST (ScrollableListRename, AClickOnTheOnlySelectedRenamableCellLetsTheOwnerRename)
{
    RenameFixture f;
    f.list->setMultipleSelection (true);
    f.log->onEvent = [&] (int code)
    {
        if (code == QvlScrollableListCtrl::eventRenameRequested)
            f.list->getCell (2)->beginRename();
    };

    f.window->click (f.cell(), { 40.0f, 8.0f });
    f.log->settle();
    EXPECT_FALSE (f.cell().isEditorOpen());

    f.window->click (f.cell(), { 40.0f, 8.0f });
    EXPECT_EQ (f.log->settle(), juce::Array<int> ({ 8 }));
    EXPECT_TRUE (f.cell().isEditorOpen());
}

TEST (ScrollableListRename, TheEditorTakesTheListsLimitsOrTheItemsOwn)
{
    RenameFixture f;
    f.list->setEditorLimits (4, "abc");
    f.items[3].renamable = true;
    f.items[3].hasEditorLimits = true;
    f.items[3].editorMaxLength = 2;
    f.items[3].editorAllowedChars = "xyz";
    f.items[2].renamable = true;
    setItems (*f.list, f.items);

    ASSERT_TRUE (f.list->getCell (2)->beginRename());
    f.window->typeText ("abcdabc");
    EXPECT_EQ (f.list->getCell (2)->getEditorLabel().getCurrentTextEditor()->getText(), "abca");
    pressAndSettle (*f.window, juce::KeyPress::escapeKey, [&] { return ! f.list->getCell (2)->isEditorOpen(); });

    ASSERT_TRUE (f.list->getCell (3)->beginRename());
    f.window->typeText ("xaxyz");
    EXPECT_EQ (f.list->getCell (3)->getEditorLabel().getCurrentTextEditor()->getText(), "xx");
}

TEST (ScrollableListRename, TheEditorCoversTheCellOrOnlyTheName)
{
    auto list = makeDarkList ({ 0, 0, 400, 160 });
    auto items = makeItems (3);
    for (auto& item : items)
        item.renamable = true;
    SlcColumn column;
    column.text = "Drive";
    items[1].columns.push_back (column);
    setItems (*list, items);

    auto& cell = *list->getCell (0);
    EXPECT_EQ (cell.getEditorLabel().getBounds(), cell.getLocalBounds());

    list->setEditorCoversNameOnly (true);
    setItems (*list, items);
    auto& named = *list->getCell (0);
    const auto name = named.getNameArea();
    // With columns the editor ends one pixel before the name area's end.
    EXPECT_EQ (named.getEditorLabel().getBounds(), juce::Rectangle<int> (name.getX(), 0, name.getWidth() - 1, named.getHeight()));

    items[1].columns.clear();
    setItems (*list, items);
    auto& plain = *list->getCell (0);
    EXPECT_EQ (plain.getEditorLabel().getBounds(),
               juce::Rectangle<int> (plain.getNameArea().getX(), 0, plain.getWidth() - 1 - plain.getNameArea().getX(),
                                     plain.getHeight()));
}

TEST (ScrollableListRename, WithTheEditorOpenTheCellPaintsNothingOrAllButTheName)
{
    auto list = makeDarkList ({ 0, 0, 300, 160 });
    auto items = makeItems (3);
    items[0].renamable = true;
    setItems (*list, items);
    testsupport::WidgetWindow window (*list);
    auto& cell = *list->getCell (0);
    list->selectCell (0, true, true, false);

    ASSERT_TRUE (cell.beginRename());
    EXPECT_EQ (paintCellAlone (cell).countPainted (cell.getLocalBounds()), 0);
    pressAndSettle (window, juce::KeyPress::escapeKey, [&] { return ! cell.isEditorOpen(); });

    list->setEditorCoversNameOnly (true);
    setItems (*list, items);
    auto& nameOnly = *list->getCell (0);
    list->selectCell (0, true, true, false);
    ASSERT_TRUE (nameOnly.beginRename());
    const auto shot = paintCellAlone (nameOnly);
    // The selection (hot too: the editor inside has the focus) and the
    // number are painted, the name is not.
    EXPECT_TRUE (shot.hasColourAt (nameOnly.getWidth() - 3, 2, colours::selectedHot));
    EXPECT_GT (shot.countPixels (nameOnly.getNumberArea(), colours::selectedHot, 8), 0);
    EXPECT_EQ (shot.countPixels (nameOnly.getNameArea(), colours::selectedText, 40), 0);
}

//==============================================================================
// Painting

TEST (ScrollableListPaint, CellStatesInTheDarkTheme)
{
    auto list = makeDarkList ({ 0, 0, 260, 200 });
    list->setSelectionAccent (colours::accent, 4);
    const auto badgeFont = listtest::skinFont ("_fdn_bold.stf", 13.0f);
    list->setBadgeFont (&badgeFont, 13.0f, 18);
    auto items = makeItems (8);
    items[0].name = items[3].name = "Plexi";
    items[4].number = "128";
    items[4].numberBox = true;
    items[4].numberBoxColour = colours::lines;
    items[5].badge.shown = true;
    items[5].badge.text = "N";
    items[5].badge.colour = colours::warning.getARGB();
    items[6].hasBackground = true;
    items[6].background = juce::Colour (0xff3a2a2a);
    items[7].icon = listtest::squareIcon (colours::accent, 12.0f);
    items[7].showIcon = true;
    items[7].iconSize = 12;
    setItems (*list, items);
    testsupport::WidgetWindow window (*list);

    list->selectItemById (items[3].id, false);     // current
    list->selectCell (1, true, true, false);        // selected
    window.moveTo (*list->getCell (2), { 60.0f, 10.0f });   // hot
    const auto shot = testsupport::takeSnapshot (*list, "list-cell-states", testsupport::darkBackground);

    auto& plain = *list->getCell (0);
    auto& selected = *list->getCell (1);
    auto& hot = *list->getCell (2);
    auto& current = *list->getCell (3);
    auto& boxed = *list->getCell (4);
    auto& badged = *list->getCell (5);
    auto& coloured = *list->getCell (6);
    auto& withIcon = *list->getCell (7);

    // Backgrounds: none, selected with the accent bar at its left, hot, the item's own.
    EXPECT_TRUE (shot.hasColourAt (plain.getRight() - 3, plain.getY() + 2, listBackground));
    EXPECT_TRUE (shot.hasColourAt (selected.getRight() - 3, selected.getY() + 2, colours::selected));
    EXPECT_TRUE (shot.hasColourAt (selected.getX() + 2, selected.getY() + 10, colours::accent));
    EXPECT_TRUE (shot.hasColourAt (selected.getX() + 5, selected.getY() + 10, colours::selected));
    EXPECT_TRUE (shot.hasColourAt (hot.getRight() - 3, hot.getY() + 2, colours::hot));
    EXPECT_TRUE (shot.hasColourAt (coloured.getRight() - 3, coloured.getY() + 2, juce::Colour (0xff3a2a2a)));
    // The fill leaves the cell's first and last pixel column.
    EXPECT_TRUE (shot.hasColourAt (selected.getX(), selected.getY() + 2, listBackground));

    // Selected name text in the selected text colour.
    EXPECT_GT (shot.countPixels (inList (selected, selected.getNameArea()), colours::selectedText, 24), 5);

    // The current item: bold and underlined, against the same name plain.
    const auto plainName = inList (plain, plain.getNameArea());
    const auto currentName = inList (current, current.getNameArea());
    EXPECT_GT (litPixels (shot, currentName), litPixels (shot, plainName) + 10);
    const auto plainWidth = juce::roundToInt (listtest::skinFont ("_fdn_regular.stf", 14.0f).getStringWidthFloat ("Plexi"));
    EXPECT_GE (widestLitRow (shot, currentName), plainWidth - 2);
    EXPECT_LT (widestLitRow (shot, plainName), plainWidth - 2);

    // Number box: the box colour around the number.
    const auto numberBox = inList (boxed, boxed.getNumberArea());
    EXPECT_TRUE (shot.hasColourAt (numberBox.getCentreX(), numberBox.getY() + 2, colours::lines));

    // Badge: drawn from the badge area's left edge in its own colour.
    const auto badgeArea = inList (badged, badged.getBadgeArea());
    EXPECT_FALSE (badgeArea.isEmpty());
    EXPECT_GT (shot.countPixels (badgeArea, colours::warning, 40), 8);
    EXPECT_EQ (shot.countPixels (inList (plain, plain.getBadgeArea()), colours::warning, 40), 0);

    // Icon: centred in the leading area.
    const auto leading = inList (withIcon, withIcon.getLeadingArea());
    EXPECT_TRUE (shot.hasColourAt (leading.getCentreX(), leading.getCentreY(), colours::accent));
    EXPECT_TRUE (shot.lacksColourAt (leading.getX() + 2, leading.getCentreY(), colours::accent));
}

TEST (ScrollableListPaint, BoldAndUnderlineFollowTheirSwitches)
{
    struct Case { bool boldCurrent; bool underline; bool itemBold; bool expectBold; bool expectUnderline; };
    const Case cases[] = {
        { true, true, false, true, true },
        { false, true, false, false, true },
        { true, false, false, true, false },
        { false, false, true, true, false },
    };

    for (const auto& c : cases)
    {
        auto list = makeDarkList ({ 0, 0, 200, 80 });
        list->setBoldCurrentItem (c.boldCurrent);
        list->setUnderlineCurrentItem (c.underline);
        auto items = makeItems (2);
        items[0].name = items[1].name = "Plexi";
        items[1].bold = c.itemBold;
        setItems (*list, items);
        list->selectItemById (items[1].id, false);
        list->selectCell (-1, false, false, false);

        const auto shot = testsupport::takeSnapshot (*list, "list-current-item", testsupport::darkBackground);
        auto& plain = *list->getCell (0);
        auto& current = *list->getCell (1);
        const auto plainName = inList (plain, plain.getNameArea());
        const auto currentName = inList (current, current.getNameArea());
        const auto plainWidth = juce::roundToInt (listtest::skinFont ("_fdn_regular.stf", 14.0f).getStringWidthFloat ("Plexi"));

        const auto underlined = widestLitRow (shot, currentName) >= plainWidth - 2;
        EXPECT_EQ (underlined, c.expectUnderline) << c.boldCurrent << c.underline << c.itemBold;
        if (! c.expectUnderline)
        {
            const auto bold = litPixels (shot, currentName) > litPixels (shot, plainName) + 10;
            EXPECT_EQ (bold, c.expectBold) << c.boldCurrent << c.underline << c.itemBold;
        }
    }
}

TEST (ScrollableListPaint, HoverOverlayPaintsTheHotColourOverTheSelection)
{
    auto list = makeDarkList ({ 0, 0, 200, 80 });
    list->setHoverOverlay (true);
    list->setCellBackgroundColours (juce::Colour (0x40ffffff), colours::selected, colours::selectedHot);
    const auto items = makeItems (2);
    setItems (*list, items);
    testsupport::WidgetWindow window (*list);
    list->selectCell (0, true, true, false);
    window.moveTo (*list->getCell (0), { 60.0f, 10.0f });

    const auto shot = testsupport::takeSnapshot (*list, "list-hover-overlay", testsupport::darkBackground);
    const auto expected = colours::selected.overlaidWith (juce::Colour (0x40ffffff));
    auto& cell = *list->getCell (0);
    EXPECT_TRUE (shot.hasColourAt (cell.getRight() - 3, cell.getY() + 2, expected));
}

TEST (ScrollableListPaint, AnUnfocusedListShowsItsUnfocusedSelectionColour)
{
    auto list = makeDarkList ({ 0, 0, 200, 80 });
    list->setUnfocusedSelectionColour (colours::lines);
    list->enableFocusDependentSelection (true);
    const auto items = makeItems (2);
    setItems (*list, items);
    testsupport::WidgetWindow window (*list);
    list->selectCell (0, true, true, false);
    auto& cell = *list->getCell (0);

    list->grabKeyboardFocus();
    EXPECT_TRUE (list->isSelectionActive());
    EXPECT_TRUE (testsupport::takeSnapshot (*list, "list-focused").hasColourAt (cell.getRight() - 3, 2 + cell.getY(), colours::selected));

    juce::Component other;
    other.setWantsKeyboardFocus (true);
    other.setBounds (0, 0, 5, 5);
    window.add (other);
    other.grabKeyboardFocus();
    EXPECT_FALSE (list->isSelectionActive());
    EXPECT_EQ (list->getSelectionColour(), colours::lines);
    EXPECT_TRUE (testsupport::takeSnapshot (*list, "list-unfocused").hasColourAt (cell.getRight() - 3, 2 + cell.getY(), colours::lines));
}

TEST (ScrollableListPaint, ColumnsIconsAndDividers)
{
    auto list = makeDarkList ({ 0, 0, 420, 90 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 2);
    list->setColumnDivider (colours::lines, 2);
    list->setCellFillGeometry (0, 0.0f, 6);
    list->setBankOutline (1, colours::accent, 4.0f);
    auto items = makeItems (4);
    SlcColumn column;
    column.text = "48k";
    column.icons.push_back (listtest::squareIcon (colours::warning, 10.0f));
    column.icons.push_back (nullptr);
    column.iconSpans = { 2 };
    column.iconSize = 10;
    column.hasColour = true;
    column.colour = colours::accent;
    items[0].columns.push_back (column);
    setItems (*list, items);

    const auto shot = testsupport::takeSnapshot (*list, "list-columns", testsupport::darkBackground);
    auto& cell = *list->getCell (0);
    ASSERT_EQ (cell.getColumnAreas().size(), 1u);
    const auto area = inList (cell, cell.getColumnAreas()[0]);
    // Icon spanning two slots (10 + 2 + 10), a gap, an empty slot, a gap, the text.
    EXPECT_EQ (area.getWidth(), 22 + 2 + 10 + 2 + juce::roundToInt (std::ceil (listtest::skinFont ("_fdn_regular.stf", 14.0f).getStringWidthFloat ("48k"))));
    EXPECT_GT (shot.countPixels (area.withWidth (22), colours::warning, 8), 60);
    EXPECT_GT (shot.countPixels (area.withTrimmedLeft (36), colours::accent, 60), 3);

    // The divider left of the second grid column; the bank outline round the first.
    auto& second = *list->getCell (2);
    EXPECT_TRUE (shot.hasColourAt (second.getX() - 1, 40, colours::lines));
    EXPECT_TRUE (shot.hasColourAt (second.getX(), 40, colours::lines));
    EXPECT_GT (shot.countPixels ({ cell.getX(), cell.getY(), cell.getWidth(), 2 }, colours::accent, 60), 20);
}

TEST (ScrollableListPaint, TheEmptyListShowsItsMessageWithKeywordsInTheirColour)
{
    const auto font = listtest::skinFont ("_fdn_regular.stf", 16.0f);
    auto paintMessage = [&] (const juce::String& message, const juce::StringArray& keywords, const juce::String& name,
                             juce::Justification justification = juce::Justification::centred)
    {
        auto list = makeDarkList ({ 0, 0, 320, 120 });
        list->setEmptyMessage (message, font, colours::number, justification, { 10, 10, 300, 100 });
        list->setMessageKeywords (keywords, colours::accent);
        setItems (*list, {});
        return testsupport::takeSnapshot (*list, name, testsupport::darkBackground);
    };

    const auto withKeyword = paintMessage ("No presets yet. Drop files here or press Import.", { "Import", "files" },
                                           "list-empty-message");
    const auto keywordPixels = withKeyword.countPixels ({ 0, 0, 320, 120 }, colours::accent, 24);
    EXPECT_GT (keywordPixels, 30);
    EXPECT_GT (withKeyword.countPixels ({ 0, 0, 320, 120 }, colours::number, 24), keywordPixels);

    // Trailing punctuation is painted with its keyword (left-justified, so
    // that the words stand in the same places).
    const auto withFullStop = paintMessage ("No presets yet. Drop files here or press Import.", { "Import", "files" },
                                            "list-empty-message-left", juce::Justification::topLeft);
    const auto withoutFullStop = paintMessage ("No presets yet. Drop files here or press Import", { "Import", "files" },
                                               "list-empty-message-no-stop", juce::Justification::topLeft);
    EXPECT_GT (withFullStop.countPixels ({ 0, 0, 320, 120 }, colours::accent, 24),
               withoutFullStop.countPixels ({ 0, 0, 320, 120 }, colours::accent, 24));

    // A keyword is compared exactly.
    const auto noMatch = paintMessage ("No presets yet. Drop files here or press Import.", { "import", "Files" },
                                       "list-empty-message-no-match");
    EXPECT_EQ (noMatch.countPixels ({ 0, 0, 320, 120 }, colours::accent, 24), 0);
    EXPECT_GT (noMatch.countPixels ({ 0, 0, 320, 120 }, colours::number, 24), 30);

    // Without keywords the message is fitted into its area.
    const auto plainMessage = paintMessage ("Nothing here", {}, "list-empty-message-plain");
    EXPECT_GT (plainMessage.countPixels ({ 10, 10, 300, 100 }, colours::number, 24), 10);
}
} // namespace scrollablelistcelltest
