// The block library over a temporary library folder: loading files as the
// engine's Library Load does, unique names and uuids, the log, listing by
// name, selections, saving new and existing entries, deleting, and the
// refusal of changes while a load runs on another thread.
#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "library/K3BlockLibraryManager.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blocklibrarymanagertest
{
namespace
{
class BlockLibraryManagerTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        settings = std::make_unique<Tier3GlobalConfiguration> ("in", "out", "");
        settings->blocksDefsDir = folder().getFullPathName() + juce::File::getSeparatorString();
        library = std::make_unique<K3BlockLibraryManager>();
        library->setSettings (settings.get());
        library->setAcceptedModels (K3BlockLibraryManager::ownModelRows);
        library->setAcceptedModels (K3BlockLibraryManager::siblingModelRows);
        library->setDevice (16, 31, 4);
        library->checkLibraryDirectory();
    }

    void TearDown() override
    {
        library.reset();
        settings.reset();
        TempHomeTest::TearDown();
    }

    juce::File folder() const { return root().getChildFile ("Library"); }
    juce::File logFile() const { return folder().getChildFile ("block_library.log"); }

    // A model-16 block file of the type, from firmware 31.04.
    juce::File writeBlock (const juce::String& relativePath, int32_t type, const juce::String& name,
                           const juce::Uuid& uuid = {})
    {
        BlockData block (type);
        block.deviceId = 16;
        block.firmwareMajor = 31;
        block.firmwareMinor = 4;
        block.name = name;
        if (! uuid.isNull())
            block.uuid = uuid;
        const auto file = folder().getChildFile (relativePath);
        EXPECT_TRUE (block.writeToFile (file.getFullPathName()));
        return file;
    }

    // What the engine's Library Load does.
    void load()
    {
        library->deleteAllBlocks();
        library->setEntryCounter (1);
        library->clearSelections();
        library->startFolderWalk();
        while (library->readNextBlockFile())
        {
        }
        library->endFolderWalk();
    }

    juce::StringArray namesOfType (int32_t type)
    {
        juce::Array<BlockData*> entries;
        library->getEntriesForType (type, entries);
        juce::StringArray names;
        for (auto* e : entries)
            names.add (e->name);
        return names;
    }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    std::unique_ptr<Tier3GlobalConfiguration> settings;
    std::unique_ptr<K3BlockLibraryManager> library;
};

int countOccurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
        ++count;
    return count;
}
}

//==============================================================================
TEST_F (BlockLibraryManagerTest, TwoBlocksOfOneNameLoadAsCleanAndCleanOneAndKeepTheirFiles)
{
    writeBlock ("Amplifier/a.blk", 10, "Clean");
    writeBlock ("Amplifier/deeper/b.blk", 10, "Clean");
    writeBlock ("Reverb/c.blk", 12, "Clean");
    load();

    ASSERT_EQ (library->getNumEntries(), 3);
    EXPECT_EQ (namesOfType (10), juce::StringArray ({ "Clean", "Clean(1)" }));
    EXPECT_EQ (namesOfType (12), juce::StringArray ({ "Clean" }));
    auto* renamed = library->findByName (10, "Clean(1)");
    ASSERT_NE (renamed, nullptr);
    EXPECT_FALSE (renamed->modified);   // its file keeps the name it had
    EXPECT_TRUE (library->saveBlockToLibrary());
    BlockData onDisk;
    ASSERT_EQ (onDisk.readFromFile (renamed->filePath), 0);
    EXPECT_EQ (onDisk.name, "Clean");

    // Entry ids count from 1 in every load.
    juce::Array<uint16_t> ids;
    library->forEachEntry ([&] (BlockData& e) { ids.add (e.entryId); return true; });
    EXPECT_EQ (ids, juce::Array<uint16_t> ({ 1, 2, 3 }));
    load();
    ids.clear();
    library->forEachEntry ([&] (BlockData& e) { ids.add (e.entryId); return true; });
    EXPECT_EQ (ids, juce::Array<uint16_t> ({ 1, 2, 3 }));
    EXPECT_FALSE (library->hasLoggedErrors());
    EXPECT_FALSE (logFile().exists());   // nothing failed: no log at all
}

TEST_F (BlockLibraryManagerTest, ARepeatedUuidGetsAFreshOneAndOnePathReadTwiceLeavesOneEntry)
{
    const juce::Uuid shared;
    writeBlock ("Drive/one.blk", 25, "One", shared);
    writeBlock ("Drive/two.blk", 25, "Two", shared);
    load();
    ASSERT_EQ (library->getNumEntries(), 2);
    auto* one = library->findByName (25, "One");
    auto* two = library->findByName (25, "Two");
    ASSERT_NE (one, nullptr);
    ASSERT_NE (two, nullptr);
    EXPECT_NE (one->uuid, two->uuid);
    EXPECT_TRUE (one->uuid == shared || two->uuid == shared);

    // The same path again replaces its entry, with a new entry id.
    const auto path = folder().getChildFile ("Drive/one.blk").getFullPathName();
    const auto oldId = library->findByPath (path)->entryId;
    int code = -1;
    juce::String text;
    const auto newId = library->readBlockFile (path, code, text);
    EXPECT_EQ (code, 0);
    EXPECT_NE (newId, oldId);
    EXPECT_EQ (library->getNumEntries(), 2);
    EXPECT_EQ (library->findByEntryId (oldId), nullptr);

    // When the second read fails, the first entry is gone all the same.
    ASSERT_TRUE (juce::File (path).replaceWithText ("broken"));
    EXPECT_EQ (library->readBlockFile (path, code, text), 0);
    EXPECT_EQ (code, 4);
    EXPECT_EQ (text, path + ": Not a valid block file (bad checksum)");
    EXPECT_EQ (library->getNumEntries(), 1);
    EXPECT_EQ (library->findByPath (path), nullptr);
}

TEST_F (BlockLibraryManagerTest, RefusedFilesAreLoggedOnceEachUnderOneBannerPerRun)
{
    writeBlock ("unnamed/loop.blk", 27, "Loop");          // no instance of type 27
    writeBlock ("Amplifier/Crunch.blk", 10, "Crunch");
    const auto broken = folder().getChildFile ("Amplifier/Broken.blk");
    ASSERT_TRUE (broken.replaceWithText ("not a block"));
    load();

    EXPECT_EQ (library->getNumEntries(), 1);
    EXPECT_TRUE (library->hasLoggedErrors());
    const auto log = logFile().loadFileAsString();
    EXPECT_EQ (countOccurrences (log, "Log started: "), 1);
    EXPECT_EQ (countOccurrences (log, juce::String::repeatedString ("*", 58)), 1);
    EXPECT_EQ (countOccurrences (log, folder().getChildFile ("unnamed/loop.blk").getFullPathName()
                                          + ": Effect type is incompatible with the connected device."), 1);
    EXPECT_EQ (countOccurrences (log, broken.getFullPathName() + ": Not a valid block file (bad checksum)"), 1);

    // A second load of the same run adds its lines under the same banner.
    load();
    const auto again = logFile().loadFileAsString();
    EXPECT_EQ (countOccurrences (again, "Log started: "), 1);
    EXPECT_EQ (countOccurrences (again, "Effect type is incompatible"), 2);

    // A library moved elsewhere gets its own log.
    const auto moved = root().getChildFile ("Moved");
    ASSERT_TRUE (folder().getChildFile ("unnamed").copyDirectoryTo (moved.getChildFile ("unnamed")));
    settings->blocksDefsDir = moved.getFullPathName();
    load();
    const auto movedLog = moved.getChildFile ("block_library.log").loadFileAsString();
    EXPECT_EQ (countOccurrences (movedLog, "Log started: "), 1);
    EXPECT_EQ (countOccurrences (movedLog, "Effect type is incompatible"), 1);
    EXPECT_EQ (countOccurrences (logFile().loadFileAsString(), "Effect type is incompatible"), 2);
    settings->blocksDefsDir = folder().getFullPathName();

    // A load without failures clears the flag.
    ASSERT_TRUE (broken.deleteFile());
    ASSERT_TRUE (folder().getChildFile ("unnamed/loop.blk").deleteFile());
    load();
    EXPECT_FALSE (library->hasLoggedErrors());
}

TEST_F (BlockLibraryManagerTest, EntriesOfATypeListInNaturalOrderIgnoringCase)
{
    for (const auto* name : { "Lead 10", "lead 9", "Lead 2" })
    {
        auto* block = new BlockData (10);
        block->name = name;
        library->addEntry (block, false, false);
    }
    auto* other = new BlockData (12);
    other->name = "Lead 1";
    library->addEntry (other, false, false);

    EXPECT_EQ (namesOfType (10), juce::StringArray ({ "Lead 2", "lead 9", "Lead 10" }));
    juce::Array<juce::Uuid> uuids;
    EXPECT_TRUE (library->getEntriesForType (10, uuids));
    ASSERT_EQ (uuids.size(), 3);
    EXPECT_EQ (library->findByUuid (uuids[0])->name, "Lead 2");
    EXPECT_FALSE (library->getEntriesForType (13, uuids));

    // The order is JUCE's natural comparison ignoring case, equal names in
    // the order they were added.
    const juce::StringArray tricky { "x10y", "x9y", "Lead 007", "lead 7", "Lead  7", " lead", "lead", "", "A-1", "a1",
                                     "a 01", "a 1", "b", "B", "Stage 2b", "stage 2a", "Ä", "é", "Zed", "0", "00" };
    for (const auto& name : tricky)
    {
        auto* block = new BlockData (20);
        block->name = name;
        library->addEntry (block, false, false);
    }
    auto expected = tricky;
    std::stable_sort (expected.begin(), expected.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b, false) < 0; });
    EXPECT_EQ (namesOfType (20), expected);

    juce::Array<int32_t> types;
    EXPECT_TRUE (library->collectBlockTypes (types));
    EXPECT_EQ (types, juce::Array<int32_t> ({ 10, 12, 20 }));
}

TEST_F (BlockLibraryManagerTest, SelectionsFollowTheirRules)
{
    struct Step
    {
        uint16_t effect;
        int channel;
        uint16_t entry;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> present; // (channel, entry) of effect 70 afterwards
    };
    const Case cases[] = {
        { "(e, 2) after (e, -1)", { { 70, -1, 1 }, { 70, 2, 2 } }, { { 2, 2 } } },
        { "(e, -1) after (e, 0) and (e, 2)", { { 70, 0, 1 }, { 70, 2, 2 }, { 70, -1, 3 } }, { { -1, 3 } } },
        { "(e, 1) after (e, 0)", { { 70, 0, 1 }, { 70, 1, 2 } }, { { 0, 1 }, { 1, 2 } } },
        { "other effects stay", { { 71, 0, 5 }, { 70, -1, 1 } }, { { -1, 1 } } },
    };
    for (const auto& c : cases)
    {
        library->clearSelections();
        for (const auto& s : c.steps)
            library->setSelection (s.effect, s.channel, s.entry);
        for (int channel = -1; channel < 4; ++channel)
        {
            int expected = -1;
            for (const auto& [ch, entry] : c.present)
                if (ch == channel)
                    expected = entry;
            EXPECT_EQ (library->getSelection (70, channel), expected) << c.name << " channel " << channel;
        }
    }
    EXPECT_EQ (library->getSelection (71, 0), 5);

    // Marks, and the removals by effect and by entry.
    EXPECT_TRUE (library->isSelectionOfEntryMarked (5));
    EXPECT_TRUE (library->unmarkSelectionOfEntry (5));
    EXPECT_FALSE (library->isSelectionOfEntryMarked (5));
    EXPECT_TRUE (library->markSelection (71, 0));
    EXPECT_TRUE (library->isSelectionOfEntryMarked (5));
    EXPECT_FALSE (library->markSelection (71, 3));
    library->clearSelectionsOfEntry (5);
    EXPECT_EQ (library->getSelection (71, 0), -1);
    library->clearSelection (70);
    EXPECT_EQ (library->getSelection (70, -1), -1);
    EXPECT_FALSE (library->removeSelection (70, -1));
}

TEST_F (BlockLibraryManagerTest, SavingNamesNewFilesAndRewritesExistingOnesInPlace)
{
    // An existing Lead.blk is replaced.
    const auto lead = folder().getChildFile ("Amplifier/Lead.blk");
    ASSERT_TRUE (lead.getParentDirectory().createDirectory());
    ASSERT_TRUE (lead.replaceWithText ("old"));

    auto* blank = new BlockData (1);
    blank->name = "   ";
    library->addEntry (blank, true, true);
    auto* amp = new BlockData (10);
    amp->name = "Lead";
    amp->clearAppendTimestamp();
    library->addEntry (amp, true, true);
    const auto existing = writeBlock ("Reverb/Hall.blk", 12, "Hall");
    int code = 0;
    juce::String text;
    const auto hallId = library->readBlockFile (existing.getFullPathName(), code, text);
    ASSERT_NE (hallId, 0);
    library->findByEntryId (hallId)->setName ("Big Hall");

    ASSERT_TRUE (library->saveBlockToLibrary());

    // Type 1 has no folder: "unnamed", named with the date and time.
    const auto unnamed = folder().getChildFile ("unnamed").findChildFiles (juce::File::findFiles, false, "*.blk");
    ASSERT_EQ (unnamed.size(), 1);
    const auto fileName = unnamed[0].getFileName();
    EXPECT_TRUE (fileName.startsWith ("unnamed_")) << fileName;
    EXPECT_EQ (fileName.length(), juce::String ("unnamed_20261214_155200.blk").length()) << fileName;
    EXPECT_TRUE (fileName.substring (8, 16).containsOnly ("0123456789")) << fileName;
    EXPECT_EQ (fileName[16], '_');

    BlockData back;
    ASSERT_EQ (back.readFromFile (lead.getFullPathName()), 0);
    EXPECT_EQ (back.name, "Lead");
    EXPECT_EQ (back.deviceId, 16);   // stamped with the unit
    EXPECT_EQ (back.firmwareMinor, 4);
    EXPECT_EQ (library->findByName (10, "Lead")->filePath, lead.getFullPathName());

    // The entry with a file is written to that file.
    BlockData hall;
    ASSERT_EQ (hall.readFromFile (existing.getFullPathName()), 0);
    EXPECT_EQ (hall.name, "Big Hall");
    EXPECT_EQ (folder().getChildFile ("Reverb").getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    library->forEachEntry ([] (BlockData& e) {
        EXPECT_FALSE (e.modified) << e.name;
        return true;
    });
}

TEST_F (BlockLibraryManagerTest, AFailedWriteKeepsTheEntryModifiedAndFoldersStayInsideTheLibrary)
{
    // A file where the Amplifier folder would be: the write cannot happen.
    ASSERT_TRUE (folder().getChildFile ("Amplifier").replaceWithText ("in the way"));
    auto* amp = new BlockData (10);
    amp->name = "Lead";
    const auto ampId = library->addEntry (amp, true, true);
    EXPECT_FALSE (library->saveBlockToLibrary());
    EXPECT_TRUE (library->findByEntryId (ampId)->modified);
    ASSERT_FALSE (prompts.getShown().empty());
    EXPECT_EQ (prompts.getShown()[0].title, "Library Write");

    // Once the way is clear, the next save writes it.
    ASSERT_TRUE (folder().getChildFile ("Amplifier").deleteFile());
    EXPECT_TRUE (library->saveBlockToLibrary());
    EXPECT_FALSE (library->findByEntryId (ampId)->modified);

    // Folder names from callers: each part one legal name, "." and ".."
    // left out, so the file stays inside the library folder.
    struct Case
    {
        const char* folderName;
        const char* expectedFolder;
    };
    const Case cases[] = {
        { "../../outside", "outside" },
        { "Set/./Songs", "Set/Songs" },
        { "..", "unnamed" },
        { "a\\..\\b", "a/b" },
        { "Lead: live?", "Lead live" },
    };
    for (const auto& c : cases)
    {
        auto* block = new BlockData (12);
        block->name = "Plate";
        block->setFolderName (c.folderName);
        block->clearAppendTimestamp();
        const auto id = library->addEntry (block, true, true);
        EXPECT_TRUE (library->saveBlockToLibrary()) << c.folderName;
        const auto* entry = library->findByEntryId (id);
        EXPECT_EQ (entry->filePath, folder().getChildFile (c.expectedFolder).getChildFile ("Plate.blk").getFullPathName())
            << c.folderName;
        EXPECT_TRUE (juce::File (entry->filePath).isAChildOf (folder())) << c.folderName;
        library->deleteBlockFile (entry->uuid, true);
    }
    EXPECT_FALSE (root().getChildFile ("outside").exists());
}

TEST_F (BlockLibraryManagerTest, DeletingRemovesTheEntryAndItsFile)
{
    const auto file = writeBlock ("Delay/Echo.blk", 13, "Echo");
    int code = 0;
    juce::String text;
    const auto id = library->readBlockFile (file.getFullPathName(), code, text);
    ASSERT_NE (id, 0);
    const auto uuid = library->findByEntryId (id)->uuid;

    EXPECT_FALSE (library->deleteBlockFile (juce::Uuid(), true));
    EXPECT_FALSE (library->removeEntryById (999));
    EXPECT_TRUE (library->deleteBlockFile (uuid, false));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (library->getNumEntries(), 0);

    const auto again = library->readBlockFile (file.getFullPathName(), code, text);
    EXPECT_TRUE (library->removeEntryById (again));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (library->findByEntryId (again), nullptr);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (BlockLibraryManagerTest, EntryIdsSkipZeroWhenTheyWrap)
{
    // 0 means "not taken" to the callers.
    library->setEntryCounter (65535);
    EXPECT_EQ (library->addEntry (new BlockData (10), false, false), 65535);
    EXPECT_EQ (library->addEntry (new BlockData (10), false, false), 1);
    EXPECT_EQ (library->addEntry (nullptr, false, false), 0);
}

TEST_F (BlockLibraryManagerTest, ALinkBackToTheLibraryFolderDoesNotMakeTheScanEndless)
{
#if ! JUCE_WINDOWS
    writeBlock ("Drive/Fuzz.blk", 25, "Fuzz");
    ASSERT_TRUE (folder().createSymbolicLink (folder().getChildFile ("Drive/loop"), true));
    load();
    EXPECT_EQ (library->getNumEntries(), 1);
    EXPECT_FALSE (library->hasLoggedErrors());
#endif
}

TEST_F (BlockLibraryManagerTest, WithoutSettingsNothingIsScannedOrSaved)
{
    K3BlockLibraryManager bare;
    EXPECT_FALSE (bare.beginFolderScan());
    juce::String name, text;
    int code = 0;
    EXPECT_FALSE (bare.scanNextFile (name, code, text));
    auto* block = new BlockData (10);
    bare.addEntry (block, true, false);
    EXPECT_FALSE (bare.saveBlockToLibrary());
    bare.checkLibraryDirectory();
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (BlockLibraryManagerTest, AFolderThatCannotBeMadeIsReported)
{
    const auto blocker = root().getChildFile ("file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    settings->blocksDefsDir = blocker.getChildFile ("Library").getFullPathName();
    library->checkLibraryDirectory();
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Library");
    EXPECT_TRUE (shown[0].text.startsWith ("Unable to create Library directory: ")) << shown[0].text;
    EXPECT_TRUE (shown[0].text.endsWith ("\nPlease correct the Library path in the Preferences::Workspace.")) << shown[0].text;
}

//==============================================================================
// A load on another thread: readers go on, changes are refused, and entries
// the load drops stay readable until the message loop runs.
TEST_F (BlockLibraryManagerTest, WhileALoadRunsOnAnotherThreadChangesAreRefused)
{
    const auto file = writeBlock ("Chorus/Wide.blk", 16, "Wide");
    int code = 0;
    juce::String text;
    const auto id = library->readBlockFile (file.getFullPathName(), code, text);
    auto* before = library->findByEntryId (id);
    ASSERT_NE (before, nullptr);
    library->setDevice (16, 31, 4);

    juce::WaitableEvent started, finish, finished;
    std::thread loader ([&] {
        library->deleteAllBlocks();
        library->setEntryCounter (1);
        library->startFolderWalk();
        started.signal();
        finish.wait();
        while (library->readNextBlockFile())
        {
        }
        library->endFolderWalk();
        finished.signal();
    });
    ASSERT_TRUE (started.wait (10000));

    EXPECT_TRUE (library->isLoading());
    EXPECT_EQ (before->name, "Wide");   // dropped by the load, not yet deleted
    EXPECT_EQ (library->getNumEntries(), 0);
    EXPECT_EQ (library->addEntry (new BlockData (10), true, true), 0);
    EXPECT_EQ (library->readBlockFile (file.getFullPathName(), code, text), 0);
    EXPECT_EQ (code, BlockLibraryManager::resultLibraryBusy);
    EXPECT_EQ (text, BlockLibraryManager::libraryBusyText);
    EXPECT_FALSE (library->saveBlockToLibrary());
    library->setSelection (16, -1, 1);   // selections are only guarded
    EXPECT_EQ (library->getSelection (16, -1), 1);

    finish.signal();
    ASSERT_TRUE (finished.wait (10000));
    loader.join();
    testsupport::pumpPending();

    EXPECT_FALSE (library->isLoading());
    EXPECT_EQ (library->getNumEntries(), 1);
    EXPECT_NE (library->addEntry (new BlockData (10), true, true), 0);
    EXPECT_FALSE (logFile().exists());
}
} // namespace blocklibrarymanagertest
