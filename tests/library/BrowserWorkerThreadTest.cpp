#include <gtest/gtest.h>

#include "device/link/SyxFileInfo.h"
#include "library/BrowserTestFiles.h"
#include "library/BrowserWorkerThread.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace browserworkerthreadtest
{
// What one item says, for comparing a scan with its expectation; the data is
// compared as bytes.
struct Found
{
    juce::String file; // path relative to the tree
    juce::String name;
    int kind = 0;
    int fromBank = 0;
    juce::MemoryBlock data;

    bool operator< (const Found& o) const
    {
        return std::tie (file, name, kind, fromBank) < std::tie (o.file, o.name, o.kind, o.fromBank);
    }
};

std::ostream& operator<< (std::ostream& os, const Found& f)
{
    return os << f.file << " \"" << f.name << "\" kind " << f.kind << " bank " << f.fromBank << " data "
              << f.data.getSize() << " bytes";
}

// The tree every scan of this file reads; each file's bytes and each item's
// expected data are kept.
class Tree
{
public:
    explicit Tree (const juce::File& rootFolder) : root (rootFolder)
    {
        using namespace browsertest;
        put ("clean16.syx", presetDump (16, "Clean Sparkle"));
        put ("lead17.syx", presetDump (17, "Sibling Lead"));
        put ("old6.syx", presetDump (6, "Old Wide"));
        bankAlpha = presetDump (16, "Bank Alpha");
        bankBeta = presetDump (16, "Bank Beta");
        put ("presetbank.syx", join ({ bankAlpha, bankBeta }));
        bundlePreset = presetDump (16, "Bundle Tone");
        bundleCab = userCab ("Bundle Cab", 3);
        put ("bundle.syx", join ({ fileCheck(), bundlePreset, bundleCab }));
        put ("oakline.syx", userCab ("Oakline 2x12"));
        put ("fullres.syx", plenaraCab ("Vault Full"));
        cabA = userCab ("Bank Cab A", 1);
        cabB = userCab ("Bank Cab B", 2);
        put ("cabbank.syx", join ({ cabA, cabB }));
        put ("emptycab.syx", emptyUserCab());
        put ("roommic.ir", irFile ("Room Mic", 2040));
        put ("hall.ir", irFile ("Hall Full", 65536));
        put ("mono.wav", wav (1));
        put ("stereo.wav", wav (2));
        put ("quad.wav", wav (4));
        // From a writer that streams: its RIFF size was never filled in.
        auto streamed = wav (1);
        std::memset (static_cast<char*> (streamed.getData()) + 4, 0, 4);
        put ("streamed.wav", streamed);
        putText ("named.nam", namText ("Amber Crunch"));
        putText (longNamFile, namText (""));
        put ("sub/subpreset.syx", presetDump (16, "Sub Folder Tone"));
        put ("sub/subcab.syx", userCab ("Sub Cab"));
        put ("sub/namsingle.syx", namDump ("Deep Drive", 4));
        namA = namDump ("Bank Amp 1", 0);
        namB = namDump ("Bank Amp 2", 1);
        put ("sub/nambank.syx", join ({ namA, namB }));
        put ("notes.txt", juce::MemoryBlock ("nothing", 7));
    }

    juce::File file (const juce::String& relative) const { return root.getChildFile (relative); }
    const juce::MemoryBlock& bytes (const juce::String& relative) const { return files.at (relative); }

    static constexpr const char* longNamFile = "an unnamed model with a file name longer than thirty-one.nam";

    juce::File root;
    std::map<juce::String, juce::MemoryBlock> files;
    juce::MemoryBlock bankAlpha, bankBeta, bundlePreset, bundleCab, cabA, cabB, namA, namB;

private:
    void put (const juce::String& relative, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (browsertest::write (root.getChildFile (relative), bytes)) << relative;
        files[relative] = bytes;
    }

    void putText (const juce::String& relative, const std::string& text)
    {
        ASSERT_TRUE (browsertest::write (root.getChildFile (relative), text)) << relative;
        files[relative] = juce::MemoryBlock (text.data(), text.size());
    }
};

class BrowserScan : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        tree = std::make_unique<Tree> (root().getChildFile ("tree"));
    }

    // Runs one scan on the worker's own thread and takes its items.
    static juce::OwnedArray<BROWSER_DATA> scan (BrowserWorkerThread& worker, const juce::StringArray& paths,
                                                bool recursive, bool bankFiles)
    {
        worker.setScanRequest (paths, recursive, bankFiles);
        worker.startThread();
        EXPECT_TRUE (worker.waitForThreadToExit (60000));
        juce::OwnedArray<BROWSER_DATA> items;
        worker.takeItems (items);
        return items;
    }

    std::vector<Found> describe (const juce::OwnedArray<BROWSER_DATA>& items) const
    {
        std::vector<Found> found;
        for (auto* item : items)
            found.push_back ({ juce::File (item->path).getRelativePathFrom (tree->root), item->name, item->kind,
                               item->fromBank, item->data });
        std::sort (found.begin(), found.end());
        return found;
    }

    std::unique_ptr<Tree> tree;
};

TargetUnitInfo unitOfModel (uint32_t model)
{
    TargetUnitInfo unit;
    unit.unitName = "Tarqon III";
    unit.modelId = model;
    return unit;
}

// The record a .nam item carries.
NamModelRecord recordOf (const BROWSER_DATA& item)
{
    NamModelRecord record;
    EXPECT_EQ (item.data.getSize(), sizeof (NamModelRecord));
    if (item.data.getSize() == sizeof (NamModelRecord))
        std::memcpy (&record, item.data.getData(), sizeof (NamModelRecord));
    return record;
}

TEST_F (BrowserScan, EachListKindFindsItsItemsWithAndWithoutBanksAndSubFolders)
{
    const juce::MemoryBlock none;
    const auto& t = *tree;
    const auto whole = [&t] (const char* f) { return t.bytes (f); };
    const juce::String longBase = juce::String (Tree::longNamFile).upToLastOccurrenceOf (".", false, false);

    // Every item a scan can give, with the switches it needs.
    struct Expected
    {
        int listKind;
        bool needsBank;
        bool needsSubFolders;
        Found item;
    };
    const std::vector<Expected> all {
        // Presets: models 16 and 17 for a model-16 unit, not 6; no cabs, no NAM dumps.
        { 0, false, false, { "clean16.syx", "Clean Sparkle", 1, 0, whole ("clean16.syx") } },
        { 0, false, false, { "lead17.syx", "Sibling Lead", 1, 0, whole ("lead17.syx") } },
        { 0, true, false, { "presetbank.syx", "Bank Alpha", 1, 0, t.bankAlpha } },
        { 0, true, false, { "presetbank.syx", "Bank Beta", 1, 0, t.bankBeta } },
        { 0, false, false, { "bundle.syx", "Bundle Tone", 1, 0, t.bundlePreset } },
        { 0, false, true, { "sub/subpreset.syx", "Sub Folder Tone", 1, 0, whole ("sub/subpreset.syx") } },
        // User cabs: standard cabs, the bundle's cab, .ir and WAV files; no full-resolution cab.
        { 1, false, false, { "oakline.syx", "Oakline 2x12", 2, 0, whole ("oakline.syx") } },
        { 1, true, false, { "cabbank.syx", "Bank Cab A", 2, 0, t.cabA } },
        { 1, true, false, { "cabbank.syx", "Bank Cab B", 2, 0, t.cabB } },
        { 1, false, false, { "emptycab.syx", "EMPTY", 2, 0, whole ("emptycab.syx") } },
        { 1, false, false, { "bundle.syx", "Bundle Cab", 2, 0, t.bundleCab } },
        { 1, false, false, { "roommic.ir", "Room Mic", 4, 0, whole ("roommic.ir") } },
        { 1, false, false, { "hall.ir", "Hall Full", 5, 0, whole ("hall.ir") } },
        { 1, false, false, { "mono.wav", "mono", 6, 0, none } },
        { 1, false, false, { "streamed.wav", "streamed", 6, 0, none } },
        { 1, false, false, { "stereo.wav", "stereo (L)", 7, 0, none } },
        { 1, false, false, { "stereo.wav", "stereo (R)", 8, 0, none } },
        { 1, false, true, { "sub/subcab.syx", "Sub Cab", 2, 0, whole ("sub/subcab.syx") } },
        // Plenara IRs: the full-resolution cab, .ir and WAV files; nothing of the bundle.
        { 2, false, false, { "fullres.syx", "Vault Full", 3, 0, whole ("fullres.syx") } },
        { 2, false, false, { "roommic.ir", "Room Mic", 4, 0, whole ("roommic.ir") } },
        { 2, false, false, { "hall.ir", "Hall Full", 5, 0, whole ("hall.ir") } },
        { 2, false, false, { "mono.wav", "mono", 6, 0, none } },
        { 2, false, false, { "streamed.wav", "streamed", 6, 0, none } },
        { 2, false, false, { "stereo.wav", "stereo (L)", 7, 0, none } },
        { 2, false, false, { "stereo.wav", "stereo (R)", 8, 0, none } },
        // NAM models: .nam files (data checked below), single dumps and bank dumps.
        { 3, false, false, { "named.nam", "Amber Crunch", 9, 0, {} } },
        { 3, false, false, { Tree::longNamFile, longBase, 9, 0, {} } },
        { 3, false, true, { "sub/namsingle.syx", "Deep Drive", 10, 0, whole ("sub/namsingle.syx") } },
        { 3, true, true, { "sub/nambank.syx", "Bank Amp 1", 10, 1, t.namA } },
        { 3, true, true, { "sub/nambank.syx", "Bank Amp 2", 10, 1, t.namB } },
    };

    for (int listKind = 0; listKind < 4; ++listKind)
        for (const bool bankFiles : { true, false })
            for (const bool recursive : { true, false })
            {
                SCOPED_TRACE (testing::Message() << "list kind " << listKind << ", bank files " << bankFiles
                                                 << ", sub-folders " << recursive);
                BrowserWorkerThread worker;
                worker.setListKind (listKind);
                worker.setTargetUnit (unitOfModel (16));
                worker.setWavImportFormat (3);
                const auto items = scan (worker, { tree->root.getFullPathName() }, recursive, bankFiles);

                std::vector<Found> expected;
                for (auto& e : all)
                    if (e.listKind == listKind && (bankFiles || ! e.needsBank) && (recursive || ! e.needsSubFolders))
                        expected.push_back (e.item);
                std::sort (expected.begin(), expected.end());
                const auto found = describe (items);

                ASSERT_EQ (found.size(), expected.size()) << testing::PrintToString (found);
                for (size_t i = 0; i < found.size(); ++i)
                {
                    EXPECT_EQ (found[i].file, expected[i].file);
                    EXPECT_EQ (found[i].name, expected[i].name);
                    EXPECT_EQ (found[i].kind, expected[i].kind) << found[i];
                    EXPECT_EQ (found[i].fromBank, expected[i].fromBank) << found[i];
                    if (found[i].kind != BROWSER_DATA::namFile)
                    {
                        EXPECT_TRUE (found[i].data == expected[i].data) << found[i];
                    }
                }

                // Ids count from 0 in the order of finding; the items of one
                // file come in file order; every item starts unmarked and visible.
                for (int i = 0; i < items.size(); ++i)
                {
                    EXPECT_EQ (items[i]->id, i);
                    EXPECT_EQ (items[i]->favorite, 0);
                    EXPECT_EQ (items[i]->highlighted, 0);
                    EXPECT_EQ (items[i]->visible, 1);
                    if (i > 0 && items[i]->path == items[i - 1]->path && items[i]->kind != BROWSER_DATA::rightWav)
                    {
                        EXPECT_LT (items[i - 1]->name.compareNatural (items[i]->name), 0) << items[i]->name;
                    }
                }

                // A .nam item carries its converted record; an unnamed model
                // takes its file name, cut to 31 characters.
                for (auto* item : items)
                    if (item->kind == BROWSER_DATA::namFile)
                    {
                        const auto record = recordOf (*item);
                        const auto expectedName = item->name == "Amber Crunch" ? juce::String ("Amber Crunch")
                                                                               : longBase.substring (0, 31);
                        EXPECT_EQ (getNamText (record.info.name), expectedName);
                        EXPECT_EQ (namtest::text (record.info.gearType), "amp");
                    }
            }
}

TEST_F (BrowserScan, StereoWavItemsFollowTheImportFormat)
{
    struct Case { int format; const char* file; std::vector<std::pair<juce::String, int>> items; };
    const Case cases[] = {
        { 3, "stereo.wav", { { "stereo (L)", 7 }, { "stereo (R)", 8 } } },
        { 2, "stereo.wav", { { "stereo (R)", 8 } } },
        { 1, "stereo.wav", { { "stereo (L)", 7 } } },
        { 0, "stereo.wav", { { "stereo (L)", 7 } } },
        { 3, "mono.wav", { { "mono", 6 } } },
        { 2, "mono.wav", { { "mono", 6 } } },
        { 3, "quad.wav", {} },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.file << " format " << c.format);
        BrowserWorkerThread worker;
        worker.setListKind (BrowserWorkerThread::userCabList);
        worker.setTargetUnit (unitOfModel (16));
        worker.setWavImportFormat (c.format);
        worker.readFile (tree->file (c.file));
        juce::OwnedArray<BROWSER_DATA> items;
        worker.takeItems (items);
        ASSERT_EQ ((size_t) items.size(), c.items.size());
        for (int i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i]->name, c.items[(size_t) i].first);
            EXPECT_EQ (items[i]->kind, c.items[(size_t) i].second);
            EXPECT_EQ (items[i]->data.getSize(), 0u);
        }
    }
}

TEST_F (BrowserScan, PathsGivenDirectlyFollowTheExtensionRulesAndIdsContinue)
{
    BrowserWorkerThread worker;
    worker.setListKind (BrowserWorkerThread::presetList);
    worker.setTargetUnit (unitOfModel (16));

    // A .wav file, a missing path, a relative path and an empty one give
    // nothing to the preset list; the preset files given directly are read.
    auto first = scan (worker,
                       { tree->file ("stereo.wav").getFullPathName(), tree->file ("missing.syx").getFullPathName(),
                         "clean16.syx", "", tree->file ("presetbank.syx").getFullPathName(),
                         tree->file ("clean16.syx").getFullPathName() },
                       false, true);
    ASSERT_EQ (first.size(), 3);
    EXPECT_EQ (first[0]->name, "Bank Alpha");
    EXPECT_EQ (first[1]->name, "Bank Beta");
    EXPECT_EQ (first[2]->name, "Clean Sparkle");
    EXPECT_EQ (first[2]->id, 2);

    // The next scan of the same worker continues the ids.
    auto second = scan (worker, { tree->file ("sub/subpreset.syx").getFullPathName(),
                                  tree->file ("lead17.syx").getFullPathName() }, false, true);
    ASSERT_EQ (second.size(), 2);
    EXPECT_EQ (second[0]->id, 3);
    EXPECT_EQ (second[1]->id, 4);
    EXPECT_EQ (second[1]->name, "Sibling Lead");
    EXPECT_EQ (worker.getNumItems(), 0);
    EXPECT_TRUE (worker.getCurrentFile().isEmpty());

    // Sorting by id keeps the order of finding.
    for (auto* item : second)
        first.add (item);
    second.clear (false);
    std::mt19937 random (5);
    std::shuffle (first.begin(), first.end(), random);
    std::sort (first.begin(), first.end(), [] (auto* a, auto* b) { return BrowserWorkerThread::compareById (a, b) < 0; });
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ (first[i]->id, i);
}

TEST_F (BrowserScan, ProgressTextNamesTheFileOfBankAndWavItems)
{
    struct Case { int listKind; const char* file; const char* progress; };
    const Case cases[] = {
        { 0, "presetbank.syx", "presetbank.syx" },
        { 0, "clean16.syx", "" },
        { 0, "bundle.syx", "" },
        { 1, "cabbank.syx", "cabbank.syx" },
        { 1, "oakline.syx", "" },
        { 1, "roommic.ir", "" },
        { 1, "stereo.wav", "stereo.wav" },
        { 3, "named.nam", "named.nam" },
        { 3, "sub/namsingle.syx", "namsingle" },
        { 3, "sub/nambank.syx", "nambank" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        BrowserWorkerThread worker;
        worker.setListKind (c.listKind);
        worker.setTargetUnit (unitOfModel (16));
        worker.readFile (tree->file (c.file));
        EXPECT_GT (worker.getNumItems(), 0);
        EXPECT_EQ (worker.getCurrentFile(), c.progress);
    }
}

TEST (BrowserScanRules, PresetModelsAndCabListsFollowTheUnit)
{
    // Unit model, file model, accepted.
    const std::tuple<uint32_t, uint8_t, bool> presetCases[] = {
        { 16, 16, true }, { 16, 17, true }, { 16, 18, true }, { 16, 6, false }, { 16, 20, false },
        { 17, 16, true }, { 17, 18, true }, { 18, 16, true }, { 18, 17, true }, { 5, 10, true },
        { 10, 5, true },  { 6, 3, true },   { 6, 7, true },   { 7, 3, true },   { 7, 6, true },
        { 3, 6, false },  { 8, 8, true },   { 8, 3, false },  { 21, 20, false }, { 20, 20, true },
    };
    for (auto& [unit, file, accepted] : presetCases)
        EXPECT_EQ (BrowserWorkerThread::isPresetModelAccepted (unit, file), accepted) << unit << " " << (int) file;

    const auto user = browsertest::userCab ("Cab");
    const auto full = browsertest::plenaraCab ("Full");
    const auto presetBytes = browsertest::presetDump (16, "P");
    BrowserWorkerThread worker;
    worker.setTargetUnit (unitOfModel (16));
    struct Case { int listKind; int type; uint8_t model; const juce::MemoryBlock* data; bool accepted; };
    const Case cases[] = {
        { 1, syxCab, 16, &user, true },        { 2, syxCab, 16, &user, false },
        { 1, syxCab, 16, &full, false },       { 2, syxCab, 16, &full, true },
        { 1, syxCabBank, 7, &user, true },     { 1, syxCab, 5, &user, false },
        { 0, syxCab, 16, &user, false },       { 3, syxCab, 16, &user, false },
        { 0, syxPreset, 17, &presetBytes, true }, { 1, syxPreset, 16, &presetBytes, false },
        { 0, syxPresetBank, 6, &presetBytes, false },
        { 2, syxPresetBundle, 16, &presetBytes, true }, { 3, syxPresetBundleBank, 18, &presetBytes, true },
        { 0, syxPresetBundle, 6, &presetBytes, false },
        { 3, syxNamModel, 5, &presetBytes, true }, { 3, syxNamModelBank, 0, &presetBytes, true },
        { 0, syxNamModel, 16, &presetBytes, false }, { 1, syxSystem, 16, &presetBytes, false },
        { 0, syxFirmware, 16, &presetBytes, false }, { 0, syxUnknown, 16, &presetBytes, false },
    };
    for (auto& c : cases)
    {
        worker.setListKind (c.listKind);
        EXPECT_EQ (worker.acceptsFile (c.type, c.model, *c.data), c.accepted)
            << "list kind " << c.listKind << ", type " << c.type << ", model " << (int) c.model;
    }
}

//==============================================================================
// The comparators over random items, some of whose files are deleted: each is
// a strict weak order, and std::sort with it leaves a sorted list.
using Comparator = int32_t (*) (const BROWSER_DATA*, const BROWSER_DATA*);

juce::String randomName (std::mt19937& random)
{
    static const char* const pieces[] = { "a", "A", "b", "B", " ", "  ", "0", "00", "1", "01", "2", "10", "9", "19",
                                          "x", "_", "-", ".", "Z", "z", "\xc3\xa9", "Lead ", "lead", "7b" };
    juce::String s;
    const int n = (int) (random() % 5);
    for (int i = 0; i < n; ++i)
        s += juce::String::fromUTF8 (pieces[random() % (sizeof (pieces) / sizeof (pieces[0]))]);
    return s;
}

::testing::AssertionResult isStrictWeakOrder (const std::vector<BROWSER_DATA*>& items, Comparator compare)
{
    // Every pair compared once, both ways; the triples are checked on that table.
    const auto n = items.size();
    std::vector<std::vector<int32_t>> c (n, std::vector<int32_t> (n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            c[i][j] = compare (items[i], items[j]);
    const auto less = [&c] (size_t i, size_t j) { return c[i][j] < 0; };
    const auto equivalent = [&] (size_t i, size_t j) { return ! less (i, j) && ! less (j, i); };

    for (size_t i = 0; i < n; ++i)
    {
        if (less (i, i))
            return ::testing::AssertionFailure() << "irreflexivity fails for " << items[i]->path;
        for (size_t j = 0; j < n; ++j)
        {
            if ((c[i][j] < 0) != (c[j][i] > 0) || (c[i][j] == 0) != (c[j][i] == 0))
                return ::testing::AssertionFailure() << "antisymmetry fails for " << items[i]->path << " and " << items[j]->path;
            for (size_t k = 0; k < n; ++k)
            {
                if (less (i, j) && less (j, k) && ! less (i, k))
                    return ::testing::AssertionFailure() << "transitivity fails for " << items[i]->path << ", "
                                                         << items[j]->path << ", " << items[k]->path;
                if (equivalent (i, j) && equivalent (j, k) && ! equivalent (i, k))
                    return ::testing::AssertionFailure() << "equivalence is not transitive for " << items[i]->path
                                                         << ", " << items[j]->path << ", " << items[k]->path;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F (BrowserScan, EveryComparatorIsAStrictWeakOrderWithDeletedFiles)
{
    const std::pair<const char*, Comparator> comparators[] = {
        { "name", BrowserWorkerThread::compareByName },
        { "display name", BrowserWorkerThread::compareByDisplayName },
        { "id", BrowserWorkerThread::compareById },
        { "file name", BrowserWorkerThread::compareByFileName },
        { "modification time", BrowserWorkerThread::compareByModificationTime },
    };

    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE (testing::Message() << "seed " << seed);
        std::mt19937 random (seed);
        const auto folder = root().getChildFile ("sort" + juce::String (seed));
        ASSERT_TRUE (folder.createDirectory());

        juce::OwnedArray<BROWSER_DATA> owned;
        const auto base = juce::Time::getCurrentTime().toMilliseconds() - 1000000;
        for (int i = 0; i < 48; ++i)
        {
            auto* item = owned.add (new BROWSER_DATA());
            item->id = (int32_t) (random() % 20);
            item->name = randomName (random);
            item->fromBank = (int32_t) (random() % 3 == 0);
            // File names collide on purpose, in different sub-folders.
            const auto file = folder.getChildFile (juce::String (i % 4)).getChildFile (randomName (random) + "f"
                                                                                      + juce::String ((int) (random() % 12)) + ".syx");
            if (random() % 7 == 0)
                item->path = {};
            else
            {
                item->path = file.getFullPathName();
                browsertest::write (file, juce::MemoryBlock ("x", 1));
                file.setLastModificationTime (juce::Time (base + (juce::int64) (random() % 8) * 1000));
            }
        }
        // Some files go away after their items were made.
        for (auto* item : owned)
            if (item->path.isNotEmpty() && random() % 4 == 0)
                juce::File (item->path).deleteFile();

        const std::vector<BROWSER_DATA*> items (owned.begin(), owned.end());
        for (auto& [name, compare] : comparators)
        {
            SCOPED_TRACE (name);
            EXPECT_TRUE (isStrictWeakOrder (items, compare));

            auto sorted = items;
            std::sort (sorted.begin(), sorted.end(), [c = compare] (auto* a, auto* b) { return c (a, b) < 0; });
            for (size_t i = 1; i < sorted.size(); ++i)
                EXPECT_LE (compare (sorted[i - 1], sorted[i]), 0);
        }
    }
}

TEST_F (BrowserScan, DeletedFilesSortLastByFileNameAndTime)
{
    const auto make = [this] (const char* name, juce::int64 seconds, bool keep) {
        auto item = std::make_unique<BROWSER_DATA>();
        const auto file = root().getChildFile ("dated").getChildFile (name);
        browsertest::write (file, juce::MemoryBlock ("x", 1));
        file.setLastModificationTime (juce::Time (seconds * 1000));
        if (! keep)
            file.deleteFile();
        item->path = file.getFullPathName();
        item->name = name;
        return item;
    };
    juce::OwnedArray<BROWSER_DATA> items;
    items.add (make ("track 10.syx", 1600000300, true).release());
    items.add (make ("gone.syx", 1600000000, false).release());
    items.add (make ("track 9.syx", 1600000200, true).release());
    items.add (make ("Track 2.syx", 1600000400, true).release());

    auto byName = std::vector<BROWSER_DATA*> (items.begin(), items.end());
    std::stable_sort (byName.begin(), byName.end(),
                      [] (auto* a, auto* b) { return BrowserWorkerThread::compareByFileName (a, b) < 0; });
    EXPECT_EQ (byName[0]->name, "Track 2.syx");
    EXPECT_EQ (byName[1]->name, "track 9.syx");
    EXPECT_EQ (byName[2]->name, "track 10.syx");
    EXPECT_EQ (byName[3]->name, "gone.syx");

    auto byTime = std::vector<BROWSER_DATA*> (items.begin(), items.end());
    std::stable_sort (byTime.begin(), byTime.end(),
                      [] (auto* a, auto* b) { return BrowserWorkerThread::compareByModificationTime (a, b) < 0; });
    EXPECT_EQ (byTime[0]->name, "track 9.syx");
    EXPECT_EQ (byTime[1]->name, "track 10.syx");
    EXPECT_EQ (byTime[2]->name, "Track 2.syx");
    EXPECT_EQ (byTime[3]->name, "gone.syx");

    EXPECT_EQ (BrowserWorkerThread::compareByFileName (items[1], items[1]), 0);
    EXPECT_EQ (BrowserWorkerThread::compareByFileName (nullptr, items[0]), 0);
}

TEST (BrowserScanRules, DisplayNameIsTheFileNameUnlessTheItemComesFromABank)
{
    struct Case { const char* path; const char* name; int fromBank; const char* display; };
    const Case cases[] = {
        { "/music/amps/Lead Amp.nam", "Stored", 0, "Lead Amp" },
        { "C:\\models\\Crunch.v2.nam", "Stored", 0, "Crunch.v2" },
        { "/music/amps/Lead Amp.nam", "Stored", 1, "Stored" },
        { "", "Stored", 0, "Stored" },
        { "/music/amps/.nam", "Stored", 0, ".nam" },
        { "/music/a.b/noextension", "Stored", 0, "noextension" },
        { "plainname", "Stored", 0, "plainname" },
    };
    for (auto& c : cases)
    {
        BROWSER_DATA item;
        item.path = c.path;
        item.name = c.name;
        item.fromBank = c.fromBank;
        EXPECT_EQ (BrowserWorkerThread::getDisplayName (item), c.display) << c.path;
    }
}

namespace
{
// A 300-byte WAV (mono, 16-bit, 48 kHz) whose "bext" chunk, before its
// format, claims 4 GiB less a few bytes.
juce::MemoryBlock wavClaimingAHugeChunk()
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt (292);
    out.write ("WAVE", 4);
    out.write ("bext", 4);
    out.writeInt (static_cast<int> (0xFFFFFFF0u));
    while (out.getDataSize() < 300)
        out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

// Files far larger than any of their kind lying in a scanned folder are
// refused unread, each named with its limit, and the scan goes on; a few
// hundred bytes of WAV whose chunk claims 4 GiB are skipped, without that
// much memory being taken.
TEST_F (BrowserScan, OversizedFilesAreRefusedUnreadAndAHugeChunkClaimIsNeverTaken)
{
    const auto folder = root().getChildFile ("large");
    constexpr juce::int64 threeGiB = (juce::int64) 3 * 1024 * 1024 * 1024;
    for (const auto* name : { "huge.syx", "huge.ir", "huge.nam" })
        ASSERT_EQ (testsupport::makeSparseFile (folder.getChildFile (name), threeGiB).getSize(), threeGiB) << name;
    ASSERT_TRUE (browsertest::write (folder.getChildFile ("claims.wav"), wavClaimingAHugeChunk()));
    ASSERT_TRUE (browsertest::write (folder.getChildFile ("sub/mono.wav"), tree->bytes ("mono.wav")));
    ASSERT_TRUE (browsertest::write (folder.getChildFile ("sub/named.nam"), tree->bytes ("named.nam")));

    struct Case
    {
        int listKind;
        juce::StringArray refusals;
        const char* foundName;
    };
    const Case cases[] = {
        { BrowserWorkerThread::userCabList,
          { "The file huge.ir is larger than 16 MB, larger than any Cab IR file. It was not read.",
            "The file huge.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
          "mono" },
        { BrowserWorkerThread::namList,
          { "The file huge.nam is larger than 32 MB, larger than any NAM model. It was not read.",
            "The file huge.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
          "Amber Crunch" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.listKind);
        BrowserWorkerThread worker;
        worker.setListKind (c.listKind);
        worker.setTargetUnit (unitOfModel (16));
        const auto peakBefore = testsupport::peakAddressSpaceKiB();
        const auto items = scan (worker, { folder.getFullPathName() }, true, true);
        const auto peakAfter = testsupport::peakAddressSpaceKiB();

        auto refusals = worker.takeRefusals();
        refusals.sort (false);
        EXPECT_EQ (refusals, c.refusals);
        EXPECT_TRUE (worker.takeRefusals().isEmpty()) << "taken once";
        // The files beside them are found; the WAV whose chunk claims 4 GiB
        // is no WAV the scan can read.
        ASSERT_EQ (items.size(), 1);
        EXPECT_EQ (items[0]->name, c.foundName);
        ASSERT_GT (peakBefore, 0);
        EXPECT_LT (peakAfter - peakBefore, 512 * 1024) << "the scan took " << (peakAfter - peakBefore) << " KiB more";
    }
}
}
