// The block library in the block editor's header, in the running application
// against the simulated unit, with the library in a temporary workspace:
// Save and Save As through the name dialog, overwriting, Rename, Delete,
// Show Folder, Save All Blocks, the logged-errors bubble after Library Load,
// when the drop-down shows, and the name dialog itself.
#include "../grid/GridUnitFixture.h"

#include "device/link/BlockDumpMessages.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "editor/K3EffectEditorContent.h"
#include "controls/K3DropDownCtrl.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "model/ModelBlockTypes.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimHandlers.h"
#include "support/HeldLibraryLoad.h"
#include "support/Snapshot.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"


// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace editorblocklibrarytest
{
using namespace gridtest;

namespace
{
const auto amp1 = (uint16_t) getFirstEffectIdOfType (BlockType::amp);
const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);

const juce::String overwriteText ("The name you provided is already in use for this block type.\n"
                                  "Do you want to overwrite the existing block entry?");
const juce::String takenText ("The name you provided is already in use for this block type.\n"
                              "Please enter a new name.");

// Records what the dialog reports.
struct CountingListener : BlockLibrarySaveDlg::Listener
{
    int requested = 0;
    int cancelled = 0;
    void saveRequested() override { ++requested; }
    void saveCancelled() override { ++cancelled; }
};

class EditorBlockLibraryTest : public GridUnitFixture
{
protected:
    static juce::File libraryFolder() { return Folders::get().getWorkspaceFolder().getChildFile ("blocks"); }

    K3BlockLibraryManager& library() { return *app->get().getBlockLibrary(); }
    MainContentComponent& content() { return *window().getContent(); }
    K3EffectEditorContent& editor() { return *content().getEffectEditor(); }
    BlockLibrarySaveDlg& dialog() { return *content().getBlockLibrarySaveDlg(); }
    K3DropDownCtrl& dropDown() { return *editor().getLibraryDropDown(); }

    // A preset "Lead" with Amp 1 and Cab 1; Amp 1 shown in the editor.
    void startLead()
    {
        start ([] (SimulatedUnit& u) {
            loadEmptyPreset (u);
            u.placeBlock (pos (2, 3), amp1);
            u.placeBlock (pos (2, 4), cab1);
            u.withState ([] (SimUnitState& s) {
                s.setPresetName ("Lead");
                return 0;
            });
        });
        ASSERT_TRUE (tickUntil ([&] {
            juce::String name;
            return manager()->getCurrentPresetName (name) && name.trim() == "Lead";
        }));
        showBlock (2, 3, amp1);
    }

    void showBlock (int row, int column, uint16_t fxId)
    {
        grid().selectCell (row, column);
        testsupport::pumpPending();
        ASSERT_TRUE (tickUntil ([&] { return editor().getEffectId() == fxId; }));
    }

    // The command, then the engine until idle and the dialog open.
    void commandOpensDialog (int command)
    {
        target().performFromMenu (command);
        runUntilIdle();
        ASSERT_TRUE (tickUntil ([&] { return dialog().isVisible(); }));
    }

    void typeName (const juce::String& name)
    {
        auto* field = dialog().getNameEditor();
        ASSERT_NE (field, nullptr);
        field->setText (name, false);
    }

    juce::String shownText() { return dropDown().getValueLabel()->getText(); }
    juce::Colour shownColour() { return dropDown().getValueLabel()->findColour (juce::Label::textColourId); }

    juce::Array<juce::File> blockFiles (const juce::String& folder)
    {
        return libraryFolder().getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*.blk");
    }

    // The unit's words of the block, as the simulated unit holds them.
    std::vector<uint16_t> unitWords (uint16_t fxId)
    {
        return onUnit ([fxId] (SimUnitState& s) {
            std::vector<uint16_t> words;
            s.getBlockWords (fxId, words);
            return words;
        });
    }

    // The words of the dump a block file holds, as the simulated unit keeps them.
    static std::vector<uint16_t> fileWords (const juce::File& file, uint16_t fxId)
    {
        BlockData block;
        EXPECT_EQ (block.readFromFile (file.getFullPathName()), 0);
        if (block.messages.isEmpty())
            return {};
        BlockDump dump;
        EXPECT_TRUE (parseBlockDumpFile (*block.messages[0], dump));
        std::vector<uint16_t> words (dump.words.begin(), dump.words.end());
        if (const auto* type = SimBlockCatalogue::get().findTypeOfEffect (fxId))
            simWordsFromDump (*type, words);
        return words;
    }

    // The first entry's name saved as the current channel of Amp 1.
    void saveFirstEntry (const juce::String& name)
    {
        commandOpensDialog (1700);
        typeName (name);
        dialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_FALSE (dialog().isVisible());
    }
};
}

//==============================================================================
TEST_F (EditorBlockLibraryTest, SaveOpensTheDialogWithThePresetNameAndWritesTheEntryUnderItsType)
{
    startLead();
    ASSERT_TRUE (dropDown().isVisible());
    EXPECT_EQ (dropDown().getItemCount(), 0);
    EXPECT_FALSE (editor().hasLibraryText());

    commandOpensDialog (1700);
    EXPECT_EQ (dialog().getMode(), 1);
    EXPECT_EQ (dialog().getName(), "Lead");
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Library: Save");
    EXPECT_TRUE (dialog().getUuid().isNull());
    EXPECT_EQ (content().getOpenDialog(), &dialog());
    EXPECT_EQ (editor().getPendingLibraryMode(), 1);

    // A name of blanks alone saves nothing: the dialog waits for a name.
    typeName ("   ");
    dialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (library().getNumEntries(), 0);
    EXPECT_TRUE (prompts.getShown().empty());
    typeName ("Lead");

    // Saved whole: the entire block chosen.
    dialog().getEntireBlockCheckBox()->setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (dialog().isCurrentChannelChosen());
    dialog().buttonClicked (dialog().getSaveButton());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (editor().getPendingLibraryMode(), 0);
    EXPECT_EQ (editor().getPendingLibraryBlock(), nullptr);

    auto* entry = library().findByName (BlockType::amp, "Lead");
    ASSERT_NE (entry, nullptr);
    EXPECT_FALSE (entry->currentChannelOnly);
    EXPECT_FALSE (entry->modified);
    const auto files = blockFiles ("Amplifier");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (entry->filePath, files[0].getFullPathName());
    EXPECT_TRUE (files[0].getFileName().startsWith ("Lead_"));
    EXPECT_EQ (fileWords (files[0], amp1), unitWords (amp1));

    // Numbered, selected and in the match colour.
    ASSERT_EQ (dropDown().getItemCount(), 1);
    EXPECT_EQ (dropDown().getItem (0)->text, "1  ");
    EXPECT_EQ (dropDown().getItem (0)->name, "Lead");
    EXPECT_EQ (dropDown().getItem (0)->id, (int) entry->entryId);
    EXPECT_EQ (dropDown().getSelectedIndex(), 0);
    EXPECT_EQ (shownText(), "Lead");
    EXPECT_EQ (shownColour(), editor().getLibraryMatchColour());
    EXPECT_TRUE (editor().hasLibraryText());
    EXPECT_EQ (library().getSelection (amp1, -1), (int) entry->entryId);

    // An edit of the block (Reset Block, event 74) turns it to the change colour.
    ASSERT_TRUE (manager()->queueResetBlock (amp1));
    runUntilIdle();
    EXPECT_EQ (shownColour(), editor().getLibraryChangeColour());
    EXPECT_FALSE (library().isSelectionOfEntryMarked (entry->entryId));
}

TEST_F (EditorBlockLibraryTest, SaveOverTheChosenEntryWritesTheUnitsNewValuesWithoutAsking)
{
    startLead();
    saveFirstEntry ("Crunch");
    auto* entry = library().findByName (BlockType::amp, "Crunch");
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (entry->currentChannelOnly);
    const auto file = juce::File (entry->filePath);
    const auto before = fileWords (file, amp1);

    // The unit's block changes, and Save writes it over the entry.
    auto words = unitWords (amp1);
    ASSERT_GT (words.size(), 3u);
    words[2] = (uint16_t) (words[2] == 0 ? 1000 : words[2] / 2);
    onUnit ([&] (SimUnitState& s) { return s.setBlockWords (amp1, words); });
    prompts.clearShown();

    target().performFromMenu (1700);
    EXPECT_EQ (editor().getPendingLibraryMode(), 1);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return editor().getPendingLibraryMode() == 0; }));
    EXPECT_EQ (shownColour(), editor().getLibraryMatchColour());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (library().getNumEntries(), 1);
    EXPECT_EQ (blockFiles ("Amplifier").size(), 1);
    const auto after = fileWords (file, amp1);
    EXPECT_NE (after, before);
    EXPECT_EQ (after, unitWords (amp1));
    EXPECT_EQ (shownText(), "Crunch");
}

TEST_F (EditorBlockLibraryTest, ABlockTheUnitDoesNotHandOverNeverReplacesTheSavedEntry)
{
    startLead();
    saveFirstEntry ("Crunch");
    auto* entry = library().findByName (BlockType::amp, "Crunch");
    ASSERT_NE (entry, nullptr);
    const juce::File file (entry->filePath);
    juce::MemoryBlock savedFile;
    ASSERT_TRUE (file.loadFileAsData (savedFile));
    ASSERT_FALSE (entry->messages.isEmpty());
    const juce::MemoryBlock savedDump (*entry->messages[0]);

    // The unit's block changes, but its block data requests go unanswered:
    // Save over the chosen entry fails instead of writing an empty block.
    auto words = unitWords (amp1);
    ASSERT_GT (words.size(), 3u);
    words[2] = (uint16_t) (words[2] == 0 ? 1000 : words[2] / 2);
    onUnit ([&] (SimUnitState& s) { return s.setBlockWords (amp1, words); });
    unit->setSilentFunction (BlockDumpMessage::requestFunction, true);
    prompts.clearShown();

    target().performFromMenu (1700);
    runUntilIdle();
    testsupport::pumpPending();

    EXPECT_TRUE (promptShownContaining ("Library Query")) << promptTexts().joinIntoString ("|");
    entry = library().findByName (BlockType::amp, "Crunch");
    ASSERT_NE (entry, nullptr);
    ASSERT_FALSE (entry->messages.isEmpty());
    EXPECT_EQ (*entry->messages[0], savedDump);
    juce::MemoryBlock fileNow;
    ASSERT_TRUE (file.loadFileAsData (fileNow));
    EXPECT_EQ (fileNow, savedFile);
    EXPECT_EQ (blockFiles ("Amplifier").size(), 1);

    // Answered again, the same command saves the unit's new values.
    unit->setSilentFunction (BlockDumpMessage::requestFunction, false);
    target().performFromMenu (1700);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return editor().getPendingLibraryMode() == 0; }));
    EXPECT_EQ (fileWords (file, amp1), unitWords (amp1));
}

TEST_F (EditorBlockLibraryTest, SaveAllBlocksNamesTheBlocksTheUnitDidNotHandOverAndStoresNoEmptyEntry)
{
    startLead();
    // Cab 1's block data requests go unanswered; the others are answered.
    unit->addHandlers ([] (SimHandlerTable& table) {
        const auto* answered = table.findRaw (BlockDumpMessage::requestFunction);
        ASSERT_NE (answered, nullptr);
        table.setRawHandler (BlockDumpMessage::requestFunction,
                             [previous = *answered] (SimContext& ctx, const SimFrame& frame) {
                                 if (frame.field (0, 2) != cab1)
                                     previous (ctx, frame);
                             });
    });
    prompts.clearShown();

    target().performFromMenu (1102);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return promptShownContaining ("Save all Blocks"); }));

    juce::String told;
    for (const auto& text : promptTexts())
        if (text.contains ("Save all Blocks"))
            told = text;
    EXPECT_TRUE (told.contains ("Cab 1")) << told;
    EXPECT_FALSE (told.contains ("Amp 1")) << told;
    EXPECT_NE (content().getLastBubble().text, "Save all Blocks completed.");

    // The blocks that were read are stored; the unread one is not, in
    // memory or on disk.
    auto* amp = library().findByName (BlockType::amp, "Lead-Amp 1");
    ASSERT_NE (amp, nullptr);
    EXPECT_EQ (fileWords (juce::File (amp->filePath), amp1), unitWords (amp1));
    EXPECT_EQ (library().findByName (BlockType::cab, "Lead-Cab 1"), nullptr);
    EXPECT_TRUE (blockFiles (BlockLibraryManager::getFolderNameOfType (BlockType::cab)).isEmpty());
    library().forEachEntry ([] (BlockData& entry) {
        EXPECT_FALSE (entry.messages.isEmpty()) << entry.name;
        return true;
    });
}

TEST_F (EditorBlockLibraryTest, SavesWhileALibraryLoadRunsAreRefusedWithAMessageAndNothingIsClaimed)
{
    startLead();
    saveFirstEntry ("Crunch");
    const juce::File file (library().findByName (BlockType::amp, "Crunch")->filePath);
    juce::MemoryBlock savedFile;
    ASSERT_TRUE (file.loadFileAsData (savedFile));
    const int entriesBefore = library().getNumEntries();
    auto words = unitWords (amp1);
    words[2] = (uint16_t) (words[2] == 0 ? 1000 : words[2] / 2);
    onUnit ([&] (SimUnitState& s) { return s.setBlockWords (amp1, words); });

    // A load held half-way on a thread of its own.
    testsupport::HeldLibraryLoad load (library());
    ASSERT_TRUE (load.begin());
    ASSERT_TRUE (library().isLoading());
    prompts.clearShown();

    // Save over the chosen entry.
    target().performFromMenu (1700);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return editor().getPendingLibraryMode() == 0; }));
    testsupport::pumpPending();
    EXPECT_EQ (countPrompts (BlockLibraryManager::libraryBusyText), 1) << promptTexts().joinIntoString ("|");

    // Save All Blocks.
    prompts.clearShown();
    target().performFromMenu (1102);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return countPrompts (BlockLibraryManager::libraryBusyText) == 1; }));
    EXPECT_NE (content().getLastBubble().text, "Save all Blocks completed.");

    load.letGo();
    testsupport::pumpPending();

    // Nothing was written or added behind the user's back.
    juce::MemoryBlock fileNow;
    ASSERT_TRUE (file.loadFileAsData (fileNow));
    EXPECT_EQ (fileNow, savedFile);
    EXPECT_EQ (library().getNumEntries(), entriesBefore);
    EXPECT_EQ (library().findByName (BlockType::amp, "Lead-Amp 1"), nullptr);
}

TEST_F (EditorBlockLibraryTest, SaveAsAsksBeforeOverwritingATakenNameAndCancelKeepsTheDialog)
{
    startLead();
    saveFirstEntry ("Crunch");
    ASSERT_EQ (library().getNumEntries(), 1);
    auto* crunch = library().findByName (BlockType::amp, "Crunch");
    ASSERT_NE (crunch, nullptr);

    commandOpensDialog (1701);
    EXPECT_EQ (dialog().getMode(), 2);
    EXPECT_EQ (dialog().getName(), "Crunch");
    EXPECT_EQ (dialog().getUuid(), crunch->uuid);
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Library: Save As");
    typeName ("Clean");
    dialog().buttonClicked (dialog().getSaveButton());
    ASSERT_FALSE (dialog().isVisible());
    ASSERT_NE (library().findByName (BlockType::amp, "Clean"), nullptr);
    EXPECT_EQ (dropDown().getItemCount(), 2);
    EXPECT_EQ (shownText(), "Clean");
    EXPECT_EQ (dropDown().getItem (0)->text, "1  ");
    EXPECT_EQ (dropDown().getItem (1)->text, "2  ");

    // A taken name, answered Cancel: the dialog stays, caret after the name.
    commandOpensDialog (1701);
    typeName ("Crunch");
    prompts.clearShown();
    prompts.answerOkCancel (false);
    dialog().buttonClicked (dialog().getSaveButton());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].text, overwriteText);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getNameEditor()->getCaretPosition(), 6);
    EXPECT_TRUE (dialog().getNameEditor()->getHighlightedRegion().isEmpty());
    EXPECT_EQ (editor().getPendingLibraryMode(), 2);

    // OK overwrites the entry of that name.
    prompts.answerOkCancel (true);
    dialog().buttonClicked (dialog().getSaveButton());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (library().getNumEntries(), 2);
    EXPECT_EQ (library().getSelection (amp1, editor().getChannel() < 0 ? 0 : editor().getChannel()),
               (int) library().findByName (BlockType::amp, "Crunch")->entryId);
    EXPECT_EQ (shownText(), "Crunch");
}

TEST_F (EditorBlockLibraryTest, RenameToATakenNameWarnsAndDeleteRemovesEntryAndFile)
{
    startLead();
    saveFirstEntry ("Crunch");
    commandOpensDialog (1701);
    typeName ("Clean");
    dialog().buttonClicked (dialog().getSaveButton());
    ASSERT_EQ (library().getNumEntries(), 2);

    // Rename "Clean" to "Crunch": warned, the dialog stays.
    target().performFromMenu (1702);
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getMode(), 3);
    EXPECT_EQ (dialog().getName(), "Clean");
    EXPECT_FALSE (dialog().getEntireBlockCheckBox()->isVisible());
    EXPECT_FALSE (dialog().getCurrentChannelCheckBox()->isVisible());
    EXPECT_FALSE (dialog().getChannelIcon()->isVisible());
    EXPECT_FALSE (dialog().getBlockIcon()->isVisible());
    typeName ("Crunch");
    prompts.clearShown();
    dialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].text, takenText);
    EXPECT_TRUE (dialog().isVisible());

    // A free name renames the entry and its file keeps the entry.
    typeName ("Glassy");
    dialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (dialog().isVisible());
    auto* glassy = library().findByName (BlockType::amp, "Glassy");
    ASSERT_NE (glassy, nullptr);
    EXPECT_EQ (library().findByName (BlockType::amp, "Clean"), nullptr);
    EXPECT_EQ (shownText(), "Glassy");
    BlockData reread;
    ASSERT_EQ (reread.readFromFile (glassy->filePath), 0);
    EXPECT_EQ (reread.name, "Glassy");

    // Show Folder reveals the entry's folder.
    RecordingLauncher launcher;
    {
        ScopedLauncher scoped (launcher);
        target().performFromMenu (1704);
    }
    ASSERT_EQ (launcher.getCalls().size(), 1u);
    EXPECT_EQ (launcher.getCalls()[0].kind, RecordingLauncher::Kind::folder);
    EXPECT_EQ (launcher.getCalls()[0].target, juce::File (glassy->filePath).getParentDirectory().getFullPathName());

    // Delete, answered No, keeps it; Yes removes entry and file.
    const juce::File file (glassy->filePath);
    prompts.clearShown();
    prompts.answerOkCancel (false);
    target().performFromMenu (1703);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getShown()[0].title, "Confirm Library Delete");
    EXPECT_EQ (prompts.getShown()[0].text, "Deleting the block entry from the library will also delete the library file "
                                           "from disk.\nDo you want to continue?");
    EXPECT_TRUE (file.existsAsFile());

    prompts.answerOkCancel (true);
    target().performFromMenu (1703);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (library().findByName (BlockType::amp, "Glassy"), nullptr);
    EXPECT_EQ (library().getNumEntries(), 1);
    EXPECT_EQ (dropDown().getItemCount(), 1);
    EXPECT_EQ (dropDown().getSelectedIndex(), -1);
    EXPECT_EQ (shownText(), "");
    EXPECT_FALSE (editor().hasLibraryText());

    // Without a selected entry Show Folder reveals the library folder, and
    // Rename and Delete are not offered.
    {
        ScopedLauncher scoped (launcher);
        launcher.clear();
        target().performFromMenu (1704);
    }
    ASSERT_EQ (launcher.getCalls().size(), 1u);
    EXPECT_EQ (launcher.getCalls()[0].target, libraryFolder().getFullPathName());
    juce::ApplicationCommandInfo info (1702);
    target().getCommandInfo (1702, info);
    EXPECT_FALSE ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0);
}

TEST_F (EditorBlockLibraryTest, SaveAllBlocksNamesEntriesAfterThePresetAndTellsWhenDone)
{
    startLead();
    // A single-channel entry chosen for Amp 1 first.
    saveFirstEntry ("Crunch");
    const int before = library().getNumEntries();

    target().performFromMenu (1102);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return content().getLastBubble().text == "Save all Blocks completed."; }));

    auto* amp = library().findByName (BlockType::amp, "Lead-Amp 1");
    auto* cab = library().findByName (BlockType::cab, "Lead-Cab 1");
    ASSERT_NE (amp, nullptr);
    ASSERT_NE (cab, nullptr);
    EXPECT_EQ (amp->extraText, "Lead");
    EXPECT_GT (library().getNumEntries(), before + 1);
    // Blocks saved whole are chosen for every channel, after the
    // single-channel entry of Amp 1 too.
    EXPECT_EQ (library().getSelection (amp1, -1), (int) amp->entryId);
    EXPECT_EQ (library().getSelection (cab1, -1), (int) cab->entryId);
    EXPECT_FALSE (amp->modified);
    EXPECT_TRUE (juce::File (cab->filePath).existsAsFile());
    EXPECT_EQ (shownText(), "Lead-Amp 1");

    // Again: the names stay unique per block type.
    target().performFromMenu (1102);
    runUntilIdle();
    EXPECT_NE (library().findByName (BlockType::amp, "Lead-Amp 1(1)"), nullptr);
}

TEST_F (EditorBlockLibraryTest, LibraryLoadWithLoggedErrorsShowsTheBubbleAndRefillsTheDropDown)
{
    startLead();
    saveFirstEntry ("Crunch");
    ASSERT_TRUE (libraryFolder().getChildFile ("Amplifier/Broken.blk").replaceWithText ("not a block"));
    BlockData other (BlockType::amp);
    other.deviceId = 16;
    other.firmwareMajor = library().getDeviceIdentification().firmwareMajor;
    other.firmwareMinor = library().getDeviceIdentification().firmwareMinor;
    other.name = "Another";
    ASSERT_TRUE (other.writeToFile (libraryFolder().getChildFile ("Amplifier/Another.blk").getFullPathName()));

    content().showBubbleMessage ("Something else", 500);
    target().performFromMenu (1705);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return content().getLastBubble().text != "Something else"; }));
    juce::String expected;
    ASSERT_TRUE (app->get().getTextStore()->getText (16, expected));
    EXPECT_EQ (content().getLastBubble().text, expected);
    EXPECT_EQ (content().getLastBubble().timeMs, 5000);
    ASSERT_EQ (dropDown().getItemCount(), 2);
    EXPECT_EQ (dropDown().getItem (0)->name, "Another");
    EXPECT_EQ (dropDown().getItem (1)->name, "Crunch");
}

TEST_F (EditorBlockLibraryTest, TheDropDownShowsOnlyForBlocksThatCanBeSaved)
{
    startLead();
    EXPECT_TRUE (dropDown().isVisible());
    EXPECT_TRUE (editor().getLibraryArrow()->isVisible());

    struct Case
    {
        uint16_t fxId;
        const char* what;
    };
    const Case hidden[] = { { EffectId::global, "Global" }, { 199, "Foot Controller" }, { 200, "Preset PK" },
                            { (uint16_t) EffectId::firstShunt, "shunt" }, { 0, "no block" } };
    for (const auto& c : hidden)
    {
        editor().selectBlock (c.fxId, false);
        testsupport::pumpPending();
        EXPECT_FALSE (dropDown().isVisible()) << c.what;
        EXPECT_FALSE (editor().getLibraryArrow()->isVisible()) << c.what;
    }
    editor().selectBlock (cab1, false);
    testsupport::pumpPending();
    EXPECT_TRUE (dropDown().isVisible());

    // Save on a shunt does nothing.
    runUntilIdle();
    editor().selectBlock ((uint16_t) EffectId::firstShunt, false);
    editor().beginLibrarySave (false);
    EXPECT_EQ (editor().getPendingLibraryMode(), 0);
    EXPECT_FALSE (manager()->getRunQueue().contains (&operation (OperationId::libraryQuery)));
}

//==============================================================================
// The name dialog on its own.

TEST_F (EditorBlockLibraryTest, TheNameDialogKeepsToItsCharacterSetAndLengthAndReportsKeys)
{
    startLead();
    CountingListener listener;
    auto& dlg = dialog();
    auto* field = dlg.getNameEditor();
    ASSERT_NE (field, nullptr);

    // Modes 1 and 2 tick "current channel" every time.
    for (const int mode : { 1, 2 })
    {
        dlg.setup (&listener, mode, juce::Uuid::null(), "Name");
        dlg.getEntireBlockCheckBox()->setToggleState (true, juce::sendNotificationSync);
        EXPECT_FALSE (dlg.isCurrentChannelChosen());
        dlg.setup (&listener, mode, juce::Uuid::null(), "Name");
        EXPECT_TRUE (dlg.isCurrentChannelChosen()) << mode;
        EXPECT_FALSE (dlg.getEntireBlockCheckBox()->getToggleState()) << mode;
        EXPECT_TRUE (dlg.getCurrentChannelCheckBox()->isVisible()) << mode;
        EXPECT_TRUE (dlg.getChannelIcon()->isVisible()) << mode;
        EXPECT_EQ (field->getCaretPosition(), 4);
        EXPECT_TRUE (field->getHighlightedRegion().isEmpty());
    }

    // Typed characters: only the set, at most 31.
    dlg.setup (&listener, 1, juce::Uuid::null(), "");
    field->insertTextAtCaret ("Ab 9~!@#$%^&*()_+-=`{}|[]\\\";:<>?./',");
    EXPECT_EQ (field->getText(), "Ab 9~!@#$%^&*()_+-=`{}|[]\\\";:<>");
    dlg.setup (&listener, 1, juce::Uuid::null(), "");
    field->insertTextAtCaret ("?./',");
    EXPECT_EQ (field->getText(), "?./',");
    dlg.setup (&listener, 1, juce::Uuid::null(), "");
    field->insertTextAtCaret (juce::String ("a\tb") + juce::String::charToString ((juce::juce_wchar) 0xe9) + "c"
                              + juce::String::charToString ((juce::juce_wchar) 0xa3) + "\n");
    EXPECT_EQ (field->getText(), "abc");
    dlg.setup (&listener, 1, juce::Uuid::null(), juce::String::repeatedString ("x", 31));
    field->insertTextAtCaret ("y");
    EXPECT_EQ (field->getText().length(), 31);
    EXPECT_FALSE (field->getText().containsChar ('y'));

    // Return with an empty name is still a request; Escape cancels.
    dlg.setup (&listener, 1, juce::Uuid::null(), "");
    EXPECT_TRUE (dlg.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (listener.requested, 1);
    EXPECT_TRUE (dlg.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (listener.cancelled, 1);
    dlg.buttonClicked (dlg.getCloseButton());
    dlg.buttonClicked (dlg.getCancelButton());
    EXPECT_EQ (listener.cancelled, 3);
    EXPECT_FALSE (dlg.keyPressed (juce::KeyPress ('a')));

    // Hidden, it forgets the listener and reports nothing.
    dlg.hide();
    EXPECT_FALSE (dlg.isVisible());
    EXPECT_EQ (dlg.getListener(), nullptr);
    dlg.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (listener.requested, 1);

    // A uuid with an empty name shows that entry's name; an unknown uuid
    // shows nothing.
    auto* block = new BlockData (BlockType::amp);
    block->name = "Stored";
    const auto uuid = block->uuid;
    ASSERT_NE (library().addEntry (block, false, true), 0);
    dlg.setup (&listener, 3, uuid, "");
    EXPECT_EQ (dlg.getName(), "Stored");
    EXPECT_EQ (dlg.getTitleLabel()->getText(), "Library: Rename");
    dlg.setup (&listener, 2, juce::Uuid(), "");
    EXPECT_EQ (dlg.getName(), "");
    dlg.setup (&listener, 2, uuid, "Given");
    EXPECT_EQ (dlg.getName(), "Given");

    // closeDialogs hides it and forgets its listener.
    EXPECT_TRUE (content().closeDialogs (false, false));
    EXPECT_FALSE (dlg.isVisible());
    EXPECT_EQ (dlg.getListener(), nullptr);
}

//==============================================================================
// Snapshots.

TEST_F (EditorBlockLibraryTest, SnapshotsOfTheNameDialogOverTheEditorAndOfTheFilledDropDown)
{
    startLead();
    saveFirstEntry ("Crunch");
    commandOpensDialog (1701);
    typeName ("Clean");
    dialog().buttonClicked (dialog().getSaveButton());
    ASSERT_EQ (dropDown().getItemCount(), 2);

    // The header with a filled drop-down.
    auto header = testsupport::takeSnapshot (editor(), "editor-header-library-dropdown", testsupport::darkBackground);
    const auto ddBounds = dropDown().getBounds();
    // The drop-down's well and its text in the match colour.
    EXPECT_GT (header.countPixels (ddBounds.withTrimmedTop (22), juce::Colour (0xff34363c), 4), 200);
    EXPECT_GT (header.countPixels (ddBounds.withTrimmedTop (22), juce::Colour (0xffe4e4e4), 60), 5);

    // The dialog in Save mode over the editor (no entry chosen for the
    // block): the content drawn whole.
    library().clearSelections();
    editor().fillLibraryDropdown();
    commandOpensDialog (1700);
    EXPECT_EQ (dialog().getMode(), 1);
    auto shot = testsupport::takeSnapshot (content(), "block-library-name-dialog", testsupport::darkBackground);
    // Inner area, panel edge, dimmed editor outside, the name well, the
    // Save button's accent and the slot behind it.
    EXPECT_TRUE (shot.hasColourAt (630, 500, juce::Colour (0xff2d2d2d)));
    EXPECT_TRUE (shot.hasColourAt (420, 352, juce::Colour (0xff444444)));
    EXPECT_TRUE (shot.hasColourAt (640, 578, juce::Colour (0xff2d2d2d)));
    EXPECT_LT (shot.pixelAt (640, 594).getBrightness(), 0.2f);
    EXPECT_LT (shot.pixelAt (200, 880).getBrightness(), 0.25f);
    EXPECT_TRUE (shot.hasColourAt (850, 425, juce::Colour (0xff34363c), 12));
    EXPECT_GT (shot.countPixels ({ 402 + 241, 347 + 188, 104, 32 }, juce::Colour (0xff2d5f94), 12), 500);
    EXPECT_TRUE (shot.hasColourAt (641, 550, juce::Colour (0xff1e1f23), 10));
    // "current channel" ticked, "entire block" not.
    const auto tickOf = [&] (const QVLCheckBox& box) { return box.getBounds().withWidth (22); };
    EXPECT_GT (shot.countPixels (tickOf (*dialog().getCurrentChannelCheckBox()), juce::Colour (0xff4fa3ff), 40), 3);
    EXPECT_EQ (shot.countPixels (tickOf (*dialog().getEntireBlockCheckBox()), juce::Colour (0xff4fa3ff), 40), 0);
}
} // namespace editorblocklibrarytest
