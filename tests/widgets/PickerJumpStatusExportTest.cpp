// The picker's helpers: the quick-jump row (labels and targets by the number
// of filled cells, jumps past the end, the crosshair and its message), the
// status line (its texts and its place beside Sort A-Z and the
// foot-controller bank button), and the hidden export of every item.
#include "widgets/PickerFixture.h"

#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"

#include "widgets/QVLPaintedButton.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/ScrollableListCell.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pickerjumpstatusexporttest
{
using pickertest::PickerFixture;

namespace
{
const char* const notInViewText =
    "The selected value is not in the current view.\nPlease change the bank and/or search criteria.";

class PickerJumpTest : public PickerFixture
{
protected:
    juce::StringArray jumpLabels()
    {
        juce::StringArray labels;
        for (int i = 0; i < 5; ++i)
            labels.add (picker->getJumpButton (i)->getParamName());
        return labels;
    }

    juce::StringArray jumpTargets()
    {
        juce::StringArray targets;
        for (int i = 0; i < PickerWindow::numJumpButtons; ++i)
            targets.add (picker->getJumpButton (i)->getComponentID());
        return targets;
    }

    void clickJump (int index)
    {
        auto* button = picker->getJumpButton (index);
        ASSERT_NE (button, nullptr);
        window->click (*button, button->getLocalBounds().getCentre().toFloat());
        settleList();
    }

    int viewX() { return list().getViewPosition().x; }
};
}

//==============================================================================
TEST_F (PickerJumpTest, NumberButtonsAreLabelledByTheFilledCellsAndTheNumbering)
{
    struct Case
    {
        int items;
        bool numbered;
        int offset;
        juce::StringArray labels;
        juce::StringArray targets;
    };
    const juce::StringArray shortTargets { "000", "128", "256", "384", "511", "-1" };
    const juce::StringArray longTargets { "000", "255", "511", "767", "1023", "-1" };
    const Case cases[] = {
        { 1023, true, 0, { "000", "128", "256", "384", "511" }, shortTargets },
        { 1023, true, 1, { "001", "129", "257", "385", "512" }, shortTargets },
        { 1024, true, 0, { "000", "255", "511", "767", "1023" }, longTargets },
        { 1024, true, 1, { "001", "256", "512", "768", "1024" }, longTargets },
        // Not numbered: never zero-based.
        { 1024, false, 0, { "001", "256", "512", "768", "1024" }, longTargets },
        { 0, true, 0, { "000", "128", "256", "384", "511" }, shortTargets },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.items) + (c.numbered ? " numbered" : "") + " offset " + juce::String (c.offset));
        settings().presetNumberOffset = (juce::int16) c.offset;
        makePicker();
        open (pickertest::numberedItems (c.items), 0, c.numbered);
        ASSERT_EQ (list().getNumCellsWithText(), c.items);
        EXPECT_EQ (jumpLabels(), c.labels);
        EXPECT_EQ (jumpTargets(), c.targets);
        EXPECT_EQ (picker->getJumpButton (5)->getParamName(), "");
    }

    // A search that leaves fewer than 1024 cells relabels the row.
    settings().presetNumberOffset = 0;
    picker->openPicker (&results, pickertest::numberedItems (1100), 0, true);
    EXPECT_EQ (jumpLabels()[4], "1023");
    picker->rebuildList ("Preset 1", 0);
    EXPECT_LT (list().getNumCellsWithText(), 1024);
    EXPECT_EQ (jumpLabels()[4], "511");
}

TEST_F (PickerJumpTest, ANumberButtonSelectsItsCellAndPutsItsColumnAtTheLeftEdge)
{
    openAndWait (pickertest::numberedItems (1500), 0);
    clickJump (2);   // 511 in a list of 1024 cells or more
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 511 }));
    EXPECT_EQ (viewX(), cell (511)->getX());
    EXPECT_GT (viewX(), 0);
    EXPECT_EQ (picker->getStatusLine()->getMiddle(), "Preset 512");
    EXPECT_TRUE (list().hasKeyboardFocus (false));
    // A jump selects: nothing is picked.
    EXPECT_EQ (results.settle(), 0);
    EXPECT_EQ (resultOf(), PickerWindow::resultNone);

    clickJump (0);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 0 }));
    EXPECT_EQ (viewX(), 0);
}

TEST_F (PickerJumpTest, ATargetPastTheLastFilledCellJumpsToThatCell)
{
    openAndWait (pickertest::numberedItems (300), 0);
    clickJump (4);   // 511
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 299 }));
    EXPECT_TRUE (list().getViewport().getViewArea().contains (cell (299)->getBounds()));
    EXPECT_EQ (picker->getStatusLine()->getMiddle(), "Preset 300");
    EXPECT_TRUE (prompts.getShown().empty());

    // An empty list: the number buttons do nothing and say nothing.
    picker->openPicker (&results, PickerItemList(), 0, true);
    for (int i = 0; i < 5; ++i)
        clickJump (i);
    EXPECT_TRUE (selectedIndexes().isEmpty());
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PickerJumpTest, TheCrosshairFindsTheCurrentItemOrSaysItIsNotInView)
{
    auto items = pickertest::numberedItems (1500);
    items.banks = pickertest::banksOf (1500, 128);
    settings().defaultAllBanks = true;
    openAndWait (items, 1300);
    list().selectCell (0, true, true, false);
    list().setViewPosition ({ 0, 0 });

    clickJump (5);
    const int current = cellOf (1300);
    ASSERT_GE (current, 0);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { current }));
    EXPECT_TRUE (list().getViewport().getViewArea().contains (cell (current)->getBounds()));
    EXPECT_EQ (picker->getStatusLine()->getMiddle(), "Preset 1301");
    EXPECT_TRUE (prompts.getShown().empty());

    // Filtered out by the search: the message, and the list keeps the focus.
    picker->rebuildList ("Preset 2", 0);
    ASSERT_EQ (cellOf (1300), -1);
    clickJump (5);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::none);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, notInViewText);
    EXPECT_TRUE (list().hasKeyboardFocus (false));
    EXPECT_EQ (results.settle(), 0);
}

//==============================================================================
TEST_F (PickerFixture, TheStatusLineShowsTheSelectedItemTheCurrentOneOrACount)
{
    auto items = pickertest::numberedItems (20);
    items.items[5]->badge.shown = true;
    items.items[5]->badge.text = "F";
    items.items[5]->badge.extraText = "Factory preset";
    openAndWait (items, 3);
    auto& status = *picker->getStatusLine();

    // Nothing selected: the current item, number, name and no description.
    picker->clearSelection();
    picker->updateStatusText();
    EXPECT_EQ (status.getMessage(), "");
    EXPECT_EQ (status.getLeft(), "004");
    EXPECT_EQ (status.getMiddle(), "Preset 4");
    EXPECT_EQ (status.getRight(), "");

    // A selected cell with a tag: its description too.
    picker->setSaveCancelShown (true);
    clickCell (5);
    EXPECT_EQ (status.getLeft(), "006");
    EXPECT_EQ (status.getMiddle(), "Preset 6");
    EXPECT_EQ (status.getRight(), "Factory preset");

    // Several: none selected is the empty text, one is that item, more a count.
    picker->setMultipleSelection (true);
    picker->clearSelection();
    picker->updateStatusText();
    EXPECT_EQ (status.getMessage(), picker->getEmptyStatusText());
    EXPECT_EQ (status.getMessage(), "Nothing selected");
    EXPECT_EQ (status.getMiddle(), "");

    clickCell (8);
    EXPECT_EQ (status.getMessage(), "");
    EXPECT_EQ (status.getMiddle(), "Preset 9");
    clickCell (2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (status.getMessage(), "2 items selected");
    clickCell (12, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (status.getMessage(), "3 items selected");
    EXPECT_EQ (status.getMiddle(), "");
}

TEST_F (PickerFixture, TheStatusLineStartsSixteenPixelsPastTheVisibleFooterButtons)
{
    auto& picker = makePicker();
    open (pickertest::numberedItems (20));
    auto& status = *picker.getStatusLine();
    const auto skin = picker.getStatusLineSkinBounds();
    const int dialogX = picker.getDialogBounds().getX();
    ASSERT_EQ (skin.getX() - dialogX, 16);
    EXPECT_EQ (status.getBounds(), skin);

    // Sort A-Z at x 16, 88 wide: the line starts at 120, 104 narrower.
    picker.showSortAlphaButton (true, false);
    const auto sortAlpha = picker.getSortAlphaButton()->getBounds();
    ASSERT_EQ (sortAlpha.getX() - dialogX, 16);
    ASSERT_EQ (sortAlpha.getWidth(), 88);
    EXPECT_EQ (status.getX() - dialogX, 120);
    EXPECT_EQ (status.getWidth(), skin.getWidth() - 104);
    EXPECT_EQ (status.getY(), skin.getY());
    EXPECT_EQ (status.getHeight(), skin.getHeight());

    // The bank button beside it moves the line on past itself.
    picker.showPkBankButton (true, false);
    const int pkRight = picker.getPkBankButton()->getRight();
    EXPECT_EQ (status.getX(), pkRight + 16);
    EXPECT_EQ (status.getWidth(), skin.getWidth() - (pkRight + 16 - skin.getX()));
    EXPECT_FALSE (status.getBounds().intersects (picker.getPkBankButton()->getBounds()));

    picker.showSortAlphaButton (false, false);
    EXPECT_EQ (status.getX(), pkRight + 16);
    picker.showPkBankButton (false, false);
    EXPECT_EQ (status.getBounds(), skin);
}

//==============================================================================
namespace
{
class PickerExportTest : public PickerFixture
{
protected:
    // The hidden gesture: Shift, Control and Alt held on the title bar.
    void exportByGesture()
    {
        const auto dialog = picker->getDialogBounds();
        const juce::Point<float> titleBar ((float) dialog.getX() + 380.0f, (float) dialog.getY() + 4.0f);
        ASSERT_EQ (picker->getComponentAt (titleBar.toInt()), picker.get());
        window->click (*picker, titleBar,
                       juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier
                           | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
        settleList();
    }

    std::vector<ScriptedUserPrompts::Shown> warnings() const
    {
        std::vector<ScriptedUserPrompts::Shown> found;
        for (const auto& shown : prompts.getShown())
            if (shown.kind != ScriptedUserPrompts::Kind::saveFile && shown.kind != ScriptedUserPrompts::Kind::okCancel)
                found.push_back (shown);
        return found;
    }

    juce::File folder() const { return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("exports"); }
};

juce::String expectedLines (int count)
{
    juce::String text;
    for (int i = 0; i < count; ++i)
        text << juce::String (i + 1).paddedLeft ('0', 3) << ",Preset " << (i + 1) << "\n";
    return text;
}
}

TEST_F (PickerExportTest, WritesEveryItemWhateverTheBankSearchAndSortShow)
{
    settings().defaultAllBanks = false;
    auto items = pickertest::numberedItems (300);
    items.banks = pickertest::banksOf (300, 128);
    openAndWait (items, 140);
    picker->showSortAlphaButton (true, true);
    picker->rebuildList ("Preset 14", 0);
    ASSERT_LT (shownIds().size(), 20);

    ASSERT_TRUE (folder().createDirectory());
    const auto file = folder().getChildFile ("presets.txt");
    prompts.answerFile (file);
    exportByGesture();

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (shown[0].title, "Export List Items");
    EXPECT_EQ (shown[0].text, "*.txt");
    EXPECT_EQ (file.loadFileAsString(), expectedLines (300));
    // The export is not a pick, and the chosen folder is not remembered.
    EXPECT_EQ (results.settle(), 0);
    EXPECT_EQ (resultOf(), PickerWindow::resultNone);
    EXPECT_NE (settings().mruDirectory, folder().getFullPathName());
    // No file is left behind beside it.
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

// The list is taken when the chooser opens: the picker closed and opened
// again with another list (a refresh, another drop-down) while the chooser
// is open leaves the file with the list the user asked to save.
TEST_F (PickerExportTest, TheListShownWhenTheChooserOpensIsTheOneSaved)
{
    openAndWait (pickertest::numberedItems (300), 140);
    ASSERT_TRUE (folder().createDirectory());
    const auto file = folder().getChildFile ("presets.txt");
    prompts.answerFile (file);
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::saveFile, [&] {
            picker->closePicker();
            open (pickertest::numberedItems (5));
        });
        exportByGesture();
        ASSERT_TRUE (acting.hasActed());
    }
    EXPECT_EQ (file.loadFileAsString(), expectedLines (300));
    EXPECT_TRUE (warnings().empty()) << shownTexts().joinIntoString (" | ");
}

TEST_F (PickerExportTest, AFieldWithACommaAQuoteOrALineBreakIsQuoted)
{
    PickerItemList items;
    const char* const names[] = { "Clean", "Lead, Big", "The \"Wall\"", "Two\nLines", "  Spaced  " };
    for (int i = 0; i < 5; ++i)
    {
        auto* item = items.items.add (new SLC_ITEM());
        item->id = i;
        item->number = i == 4 ? juce::String ("4,5") : "  " + juce::String (i + 1) + "  ";
        item->name = names[i];
    }
    openAndWait (items);

    ASSERT_TRUE (folder().createDirectory());
    const auto file = folder().getChildFile ("quoted.txt");
    prompts.answerFile (file);
    exportByGesture();
    EXPECT_EQ (file.loadFileAsString(), "1,Clean\n"
                                        "2,\"Lead, Big\"\n"
                                        "3,\"The \"\"Wall\"\"\"\n"
                                        "4,\"Two\nLines\"\n"
                                        "\"4,5\",Spaced\n");
    EXPECT_TRUE (warnings().empty());
}

TEST_F (PickerExportTest, AnExistingFileIsReplacedWholeOrKeptWithAWarning)
{
    openAndWait (pickertest::numberedItems (12));
    ASSERT_TRUE (folder().createDirectory());

    // Replaced.
    const auto file = folder().getChildFile ("list.txt");
    ASSERT_TRUE (file.replaceWithText ("an older list, longer than the new one\n"
                                       "an older list, longer than the new one\n"
                                       "an older list, longer than the new one\n"
                                       "an older list, longer than the new one\n"));
    prompts.answerFile (file);
    prompts.answerOkCancel (true); // replace it
    exportByGesture();
    EXPECT_EQ (file.loadFileAsString(), expectedLines (12));
    EXPECT_TRUE (warnings().empty());

    // Files that cannot be written: an existing one whose temporary sibling's
    // name is too long for the file system, one inside a file.
    const auto longName = folder().getChildFile (juce::String::repeatedString ("n", 246) + ".txt");
    {
        juce::FileOutputStream out (longName);
        ASSERT_TRUE (out.openedOk());
        out << "kept\n";
    }
    const auto insideAFile = file.getChildFile ("list.txt");
    for (const auto& target : { longName, insideAFile })
    {
        SCOPED_TRACE (target.getFileName().substring (0, 20));
        prompts.clearShown();
        prompts.answerFile (target);
        if (target.exists())
            prompts.answerOkCancel (true); // replace it
        exportByGesture();
        const auto shown = warnings();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
        EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
        EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
        EXPECT_EQ (shown[0].text, "Unable to export the list to " + target.getFullPathName() + ".");
    }
    EXPECT_EQ (longName.loadFileAsString(), "kept\n");
    EXPECT_EQ (file.loadFileAsString(), expectedLines (12));
    EXPECT_EQ (folder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (PickerExportTest, ACancelledChooserWritesNothingAndAPlainTitleBarClickDoesNotExport)
{
    openAndWait (pickertest::numberedItems (12));
    exportByGesture();   // no answer queued: cancelled
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_FALSE (folder().exists());

    // Two of the three keys are not the gesture; nor is a press outside the title bar.
    prompts.clearShown();
    const auto dialog = picker->getDialogBounds();
    window->click (*picker, { (float) dialog.getX() + 380.0f, (float) dialog.getY() + 4.0f },
                   juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier
                       | juce::ModifierKeys::ctrlModifier);
    window->click (*picker, { (float) dialog.getX() + 4.0f, (float) dialog.getCentreY() },
                   juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier
                       | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    settleList();
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (results.settle(), 0);
}
} // namespace pickerjumpstatusexporttest

std::vector<testsupport::NamedPromptWalk> testsupport::pickerPromptWalks()
{
    return {
        { BoundPrompt::pickerExportChooser, std::nullopt, "PickerExportTest.TheListShownWhenTheChooserOpensIsTheOneSaved" },
    };
}
