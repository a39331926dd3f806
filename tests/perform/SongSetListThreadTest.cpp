#include "perform/SongSetListFixture.h"

#include <algorithm>
#include <atomic>
#include <mutex>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace songsetlistthreadtest
{
namespace
{
using songsetlistfixture::songUnitFirmware;

class SongSetListThreadTest : public songsetlistfixture::SongSetListFixture
{
protected:
    // Slot j of the set list holds song j + 1 (value j + 1).
    void fillSetList (int list)
    {
        for (int j = 0; j < setListSlotCount; ++j)
            put (setListSlotParameter (list, j), j + 1);
    }

    std::vector<int> slotsOf (int list)
    {
        std::vector<int> out;
        for (int j = 0; j < setListSlotCount; ++j)
            out.push_back (word (setListSlotParameter (list, j)));
        return out;
    }

    // A song with a name and six distinct sections.
    static SongData makeSong (int id, const juce::String& name)
    {
        SongData song;
        song.id = id;
        song.name = name;
        for (int s = 0; s < songSectionCount; ++s)
        {
            auto& section = song.sections[(size_t) s];
            section.name = "Part " + juce::String (s + 1);
            section.preset = 100 + s;
            section.scene = s + 1;
        }
        return song;
    }

    // The section's name words, preset and scene as one row.
    std::vector<int> sectionRow (int song, int section)
    {
        auto row = nameWords (sectionNameParameter (song, section));
        row.push_back (word (sectionPresetParameter (song, section)));
        row.push_back (word (sectionSceneParameter (song, section)));
        return row;
    }

    void putSection (int song, int section, const juce::String& name, int preset, int scene)
    {
        putName (sectionNameParameter (song, section), name);
        put (sectionPresetParameter (song, section), preset);
        put (sectionSceneParameter (song, section), scene);
    }
};

TEST_F (SongSetListThreadTest, NamesArePackedTwoCharactersToAParameterLowByteFirst)
{
    struct Case
    {
        const char* what;
        juce::String name;
        std::vector<int> words;
    };
    const Case cases[] = {
        { "cut to ten characters", "ABCDEFGHIJKL", { 0x4241, 0x4443, 0x4645, 0x4847, 0x4A49 } },
        { "odd length", "ABC", { 0x4241, 0x0043, 0, 0, 0 } },
        { "blanks around", "  Verse  ", { 'V' + 256 * 'e', 'r' + 256 * 's', 'e', 0, 0 } },
        { "empty", "", { 0, 0, 0, 0, 0 } },
        { "outside printable ASCII as blanks", juce::CharPointer_UTF8 ("A\xc3\xa9" "B\x01" "C"),
          { 'A' + 256 * ' ', 'B' + 256 * ' ', 'C', 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        putName (songNameParameter (40), "XXXXXXXXXX");
        SongSetListThread thread (songUnitFirmware());
        SongData song;
        song.name = c.name;
        ASSERT_TRUE (runJob (thread, [&] { return thread.startWriteSong (40, song); }));
        EXPECT_EQ (nameWords (songNameParameter (40)), c.words);
        EXPECT_EQ (thread.getFailedRequestCount(), 0);
    }
}

TEST_F (SongSetListThreadTest, WritingAndReadingASongCoverEveryFieldAndReadTheNameAsOneText)
{
    SongSetListThread writer (songUnitFirmware());
    ASSERT_TRUE (runJob (writer, [&] { return writer.startWriteSong (77, makeSong (77, "Anthem")); }));

    // Song name, then each section's name, preset and scene, all with command 9.
    const auto sent = songRequests();
    ASSERT_EQ (sent.size(), 5u + 6u * 7u);
    EXPECT_EQ (sent[0].secondArg, (uint32_t) songNameParameter (77));
    EXPECT_EQ (sent[5].secondArg, (uint32_t) sectionNameParameter (77, 0));
    EXPECT_EQ (sent[10].secondArg, (uint32_t) sectionPresetParameter (77, 0));
    EXPECT_EQ (sent[11].secondArg, (uint32_t) sectionSceneParameter (77, 0));
    for (const auto& e : sent)
        EXPECT_EQ (e.command, 9u);

    // A byte from 0x80 up in a name reads as a blank.
    unit->withState ([] (SimUnitState& s) {
        uint16_t w = 0;
        SimSongParameters::set (s, sectionNameParameter (77, 5) + 1, 9, (float) (0xE9 + 256 * 'x'), w);
    });

    unit->clearLog();
    SongSetListThread reader (songUnitFirmware());
    ASSERT_TRUE (runJob (reader, [&] { return reader.startReadSong (77); }));
    SongData read;
    reader.getSong (read);
    EXPECT_EQ (read.id, 77);
    EXPECT_EQ (read.name, "Anthem");
    for (int s = 0; s < 5; ++s)
    {
        EXPECT_EQ (read.sections[(size_t) s].name, "Part " + juce::String (s + 1));
        EXPECT_EQ (read.sections[(size_t) s].preset, 100 + s);
        EXPECT_EQ (read.sections[(size_t) s].scene, s + 1);
    }
    EXPECT_EQ (read.sections[5].name, "Pa x 6");
    // 19 reads: the name texts with command 26, presets and scenes with 27.
    const auto reads = songRequests();
    ASSERT_EQ (reads.size(), 19u);
    EXPECT_EQ (reads[0].command, 26u);
    EXPECT_EQ (reads[1].command, 26u);
    EXPECT_EQ (reads[2].command, 27u);
    EXPECT_EQ (reads[3].command, 27u);
}

TEST_F (SongSetListThreadTest, ClearingASongResetsSectionsFromTheLastThenItsName)
{
    SongSetListThread writer (songUnitFirmware());
    ASSERT_TRUE (runJob (writer, [&] { return writer.startWriteSong (3, makeSong (3, "Gone")); }));
    ASSERT_TRUE (runJob (writer, [&] { return writer.startWriteSong (4, makeSong (4, "Stays")); }));
    const auto before = snapshot();

    unit->clearLog();
    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (runJob (thread, [&] { return thread.startClearSong (3); }));

    for (int s = 0; s < songSectionCount; ++s)
        EXPECT_EQ (sectionRow (3, s), std::vector<int> (7, 0));
    EXPECT_EQ (nameWords (songNameParameter (3)), std::vector<int> (5, 0));

    const auto sent = songRequests();
    ASSERT_EQ (sent.size(), 6u * 7u + 5u);
    // Section 5 first: five resets (15) of its name, then preset and scene set to 0.
    EXPECT_EQ (sent[0].command, 15u);
    EXPECT_EQ (sent[0].secondArg, (uint32_t) sectionNameParameter (3, 5));
    EXPECT_EQ (sent[5].command, 9u);
    EXPECT_EQ (sent[5].secondArg, (uint32_t) sectionPresetParameter (3, 5));
    EXPECT_EQ (sent[6].secondArg, (uint32_t) sectionSceneParameter (3, 5));
    EXPECT_EQ (sent[7].secondArg, (uint32_t) sectionNameParameter (3, 4));
    EXPECT_EQ (sent[42].command, 15u);
    EXPECT_EQ (sent[42].secondArg, (uint32_t) songNameParameter (3));

    // Song 4 is untouched.
    auto after = snapshot();
    for (size_t i = 0; i < after.size(); ++i)
    {
        const int id = SimSongParameters::firstId + (int) i;
        const bool ofSong3 = (id >= songNameParameter (3) && id < songNameParameter (4))
                             || (id >= sectionNameParameter (3, 0) && id < sectionNameParameter (4, 0))
                             || (id >= sectionPresetParameter (3, 0) && id < sectionPresetParameter (4, 0))
                             || (id >= sectionSceneParameter (3, 0) && id < sectionSceneParameter (4, 0));
        if (! ofSong3)
        {
            EXPECT_EQ (after[i], before[i]) << id;
        }
    }
}

TEST_F (SongSetListThreadTest, SectionJobsCopySwapClearAndSetPresets)
{
    const juce::String names[] = { "Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro" };
    for (int s = 0; s < songSectionCount; ++s)
        putSection (9, s, names[s], 10 + s, s + 2);
    const auto intro = sectionRow (9, 0), verse = sectionRow (9, 1), chorus = sectionRow (9, 2);

    SongSetListThread swap (songUnitFirmware());
    ASSERT_TRUE (runJob (swap, [&] { return swap.startSwapSections (9, 0, 2); }));
    EXPECT_EQ (sectionRow (9, 0), chorus);
    EXPECT_EQ (sectionRow (9, 2), intro);

    SongSetListThread copy (songUnitFirmware());
    ASSERT_TRUE (runJob (copy, [&] { return copy.startCopySection (9, 1, 4); }));
    EXPECT_EQ (sectionRow (9, 4), verse);
    EXPECT_EQ (sectionRow (9, 1), verse);

    SongSetListThread clear (songUnitFirmware());
    ASSERT_TRUE (runJob (clear, [&] { return clear.startClearSection (9, 1); }));
    EXPECT_EQ (sectionRow (9, 1), std::vector<int> (7, 0));

    SongSetListThread presets (songUnitFirmware());
    ASSERT_TRUE (runJob (presets, [&] { return presets.startSetAllSectionPresets (9, 513); }));
    for (int s = 0; s < songSectionCount; ++s)
        EXPECT_EQ (word (sectionPresetParameter (9, s)), 513);
    EXPECT_EQ (word (sectionSceneParameter (9, 3)), 5);

    // Song 10 saw none of it.
    for (int s = 0; s < songSectionCount; ++s)
        EXPECT_EQ (sectionRow (10, s), std::vector<int> (7, 0));
}

TEST_F (SongSetListThreadTest, SwapWithAReadThatFailedWritesNothing)
{
    putSection (2, 0, "Alpha", 11, 1);
    putSection (2, 3, "Omega", 22, 4);
    const auto before = snapshot();
    // The unit refuses to read the second name word of section 3.
    refuse ({ 27 }, { sectionNameParameter (2, 3) + 1 });

    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (runJob (thread, [&] { return thread.startSwapSections (2, 0, 3); }));

    EXPECT_EQ (snapshot(), before);
    EXPECT_TRUE (thread.hasFailed());
    EXPECT_EQ (thread.getFailureText(), "Nothing was swapped: section 4 of song 3 could not be read from the unit.");
    EXPECT_EQ (thread.getFailedRequestCount(), 1);
}

// A job that moves, copies or swaps values meets a read the unit refuses or
// a write it refuses: no song or section value is lost, nothing is written
// from a value that was not read, and the job fails with what the unit now
// holds.
struct FailedStep
{
    const char* label;
    uint32_t command; // refused: 27 a read, 9 a write
    int paramId;
    std::function<bool (SongSetListThread&)> start;
    const char* told;
};

class SongSetListFailedStepTest : public SongSetListThreadTest, public ::testing::WithParamInterface<FailedStep>
{
};

TEST_P (SongSetListFailedStepTest, NoValueIsLostAndTheJobSaysWhatTheUnitHolds)
{
    const auto& c = GetParam();
    // Set list 2 holds songs 1 to 32; song 3's sections are distinct.
    fillSetList (1);
    const juce::String names[] = { "Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro" };
    for (int s = 0; s < songSectionCount; ++s)
        putSection (2, s, names[s], 10 + s, s + 2);
    std::vector<std::vector<int>> sectionsBefore;
    for (int s = 0; s < songSectionCount; ++s)
        sectionsBefore.push_back (sectionRow (2, s));
    const auto before = snapshot();

    refuse ({ c.command }, { c.paramId });
    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (runJob (thread, [&] { return c.start (thread); }));

    EXPECT_TRUE (thread.hasFailed());
    EXPECT_EQ (thread.getFailureText(), c.told);

    // Every song but the one deleted is still in the set list.
    const auto list = slotsOf (1);
    const bool deleting = juce::String (c.label).startsWith ("Delete");
    for (int song = 1; song <= 32; ++song)
    {
        if (deleting && song == 2 && c.command == 9)
            continue;
        EXPECT_NE (std::find (list.begin(), list.end(), song), list.end()) << "song " << song;
    }
    // No section value is lost: each section holds its own row, or the one
    // copied into it.
    for (int s = 0; s < songSectionCount; ++s)
    {
        const auto row = sectionRow (2, s);
        if (juce::String (c.label).startsWith ("Copy") && s == 4 && c.command == 9)
            continue; // the target of a copy that failed half-way
        EXPECT_EQ (row, sectionsBefore[(size_t) s]) << "section " << s + 1;
    }
    if (c.command == 27)
    {
        EXPECT_EQ (snapshot(), before) << "nothing written after a failed read";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Steps, SongSetListFailedStepTest,
    ::testing::Values (
        FailedStep { "DeleteSlotReadRefused", 27, setListSlotParameter (1, 3),
                     [] (SongSetListThread& t) { return t.startDeleteSetListSlot (1, 1); },
                     "Nothing was deleted from set list 2: slot 4 could not be read from the unit." },
        FailedStep { "DeleteSlotWriteRefused", 9, setListSlotParameter (1, 3),
                     [] (SongSetListThread& t) { return t.startDeleteSetListSlot (1, 1); },
                     "Slot 4 of set list 2 could not be written: the song of slot 4 now stands in slots 3 and 4, "
                     "and the slots after it were not moved up." },
        FailedStep { "DeleteSlotFirstWriteRefused", 9, setListSlotParameter (1, 1),
                     [] (SongSetListThread& t) { return t.startDeleteSetListSlot (1, 1); },
                     "Slot 2 of set list 2 could not be written: nothing was deleted." },
        FailedStep { "SwapSecondWriteRefused", 9, sectionNameParameter (2, 0),
                     [] (SongSetListThread& t) { return t.startSwapSections (2, 0, 3); },
                     "Sections 1 and 4 of song 3 could not be swapped: the unit refused a write, "
                     "and both sections were put back as they were." },
        FailedStep { "SwapLastWriteRefused", 9, sectionSceneParameter (2, 0),
                     [] (SongSetListThread& t) { return t.startSwapSections (2, 0, 3); },
                     "Sections 1 and 4 of song 3 could not be swapped: the unit refused a write, "
                     "and both sections were put back as they were." },
        FailedStep { "CopyReadRefused", 27, sectionPresetParameter (2, 1),
                     [] (SongSetListThread& t) { return t.startCopySection (2, 1, 4); },
                     "Nothing was copied: section 2 of song 3 could not be read from the unit." },
        FailedStep { "CopyWriteRefused", 9, sectionNameParameter (2, 4) + 2,
                     [] (SongSetListThread& t) { return t.startCopySection (2, 1, 4); },
                     "Section 5 of song 3 could not be written: it holds only part of section 2." }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST_F (SongSetListThreadTest, WritingJobsWhoseWritesTheUnitRefusesFailWithWhatTheUnitNowHolds)
{
    struct Case
    {
        const char* what;
        uint32_t command;
        int paramId;
        std::function<bool (SongSetListThread&)> start;
        juce::String told;
    };
    const Case cases[] = {
        { "clear a song", 15, sectionNameParameter (5, 2), [] (SongSetListThread& t) { return t.startClearSong (5); },
          "1 value could not be written to the unit: song 6 is cleared only in part." },
        { "write a song", 9, sectionPresetParameter (7, 1),
          [] (SongSetListThread& t) { return t.startWriteSong (7, makeSong (7, "Pasted")); },
          "1 value could not be written to the unit: song 8 on the unit holds only part of what was written." },
        { "clear a set list", 9, setListSlotParameter (3, 9), [] (SongSetListThread& t) { return t.startClearSetList (3); },
          "1 value could not be written to the unit: set list 4 is cleared only in part." },
        { "presets of all sections", 9, sectionPresetParameter (1, 4),
          [] (SongSetListThread& t) { return t.startSetAllSectionPresets (1, 9); },
          "1 value could not be written to the unit: not every section of song 2 took the preset." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        refuse ({ c.command }, { c.paramId });
        SongSetListThread thread (songUnitFirmware());
        ASSERT_TRUE (runJob (thread, [&] { return c.start (thread); }));
        EXPECT_TRUE (thread.hasFailed());
        EXPECT_EQ (thread.getFailureText(), c.told);
    }
}

TEST_F (SongSetListThreadTest, DeletingASlotMovesTheLaterSlotsUp)
{
    fillSetList (1);
    fillSetList (2);
    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (runJob (thread, [&] { return thread.startDeleteSetListSlot (1, 5); }));

    std::vector<int> expected;
    for (int song = 1; song <= 32; ++song)
        if (song != 6)
            expected.push_back (song);
    expected.push_back (0);
    EXPECT_EQ (slotsOf (1), expected);
    EXPECT_EQ (slotsOf (2)[31], 32);

    // The last slot: one request, slot 32 (as users count) emptied.
    unit->clearLog();
    fillSetList (1);
    SongSetListThread last (songUnitFirmware());
    ASSERT_TRUE (runJob (last, [&] { return last.startDeleteSetListSlot (1, 31); }));
    const auto sent = songRequests();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].command, 9u);
    EXPECT_EQ (sent[0].secondArg, (uint32_t) setListSlotParameter (1, 31));
    EXPECT_EQ (slotsOf (1)[31], 0);
    EXPECT_EQ (slotsOf (1)[30], 31);
}

TEST_F (SongSetListThreadTest, ClearingASetListEmptiesItsSlotsOnly)
{
    fillSetList (0);
    fillSetList (3);
    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (runJob (thread, [&] { return thread.startClearSetList (3); }));
    EXPECT_EQ (slotsOf (3), std::vector<int> (32, 0));
    EXPECT_EQ (slotsOf (0)[0], 1);
}

TEST_F (SongSetListThreadTest, ASingleExportedSetListImportedIntoAllGoesToTheFirst)
{
    putName (setListNameParameter (1), "Friday");
    fillSetList (1);

    SongSetListThread exporter (songUnitFirmware());
    ASSERT_TRUE (runJob (exporter, [&] { return exporter.startExportSetLists (1); }));
    juce::Array<SetListData> lists;
    exporter.getSetLists (lists);
    ASSERT_EQ (lists.size(), 1);
    EXPECT_EQ (lists[0].id, 1);
    EXPECT_EQ (lists[0].name, "Friday");
    EXPECT_EQ (lists[0].songs[0], 1);
    EXPECT_EQ (lists[0].songs[31], 32);

    const auto before = snapshot();
    SongSetListThread importer (songUnitFirmware());
    ASSERT_TRUE (runJob (importer, [&] { return importer.startImportSetLists (-1, lists); }));
    EXPECT_EQ (slotsOf (0), slotsOf (1));
    EXPECT_EQ (nameWords (setListNameParameter (0)), nameWords (setListNameParameter (1)));
    EXPECT_EQ (slotsOf (2), std::vector<int> (32, 0));
    // Nothing but set list 1 (as users count) changed.
    const auto after = snapshot();
    for (size_t i = 0; i < after.size(); ++i)
    {
        const int id = SimSongParameters::firstId + (int) i;
        const bool ofList0 = (id >= setListSlotParameter (0, 0) && id < setListSlotParameter (1, 0))
                             || (id >= setListNameParameter (0) && id < setListNameParameter (1));
        if (! ofList0)
        {
            EXPECT_EQ (after[i], before[i]) << id;
        }
    }
}

TEST_F (SongSetListThreadTest, TwoSetListsImportedIntoAllFillTheFirstTwo)
{
    fillSetList (2);
    fillSetList (3);
    const auto third = slotsOf (2), fourth = slotsOf (3);

    juce::Array<SetListData> lists;
    for (int i = 0; i < 2; ++i)
    {
        SetListData list;
        list.id = 3; // not used: records go in order
        list.name = "List " + juce::String (i + 1);
        for (int j = 0; j < setListSlotCount; ++j)
            list.songs[(size_t) j] = 100 + i;
        lists.add (list);
    }

    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (runJob (thread, [&] { return thread.startImportSetLists (-1, lists); }));
    EXPECT_EQ (slotsOf (0), std::vector<int> (32, 100));
    EXPECT_EQ (slotsOf (1), std::vector<int> (32, 101));
    EXPECT_EQ (slotsOf (2), third);
    EXPECT_EQ (slotsOf (3), fourth);
    EXPECT_EQ (nameWords (setListNameParameter (1))[0], 'L' + 256 * 'i');
}

TEST_F (SongSetListThreadTest, SongImportWritesRecordsToTheSongTheirIdNamesAndSkipsOthers)
{
    juce::Array<SongData> records;
    records.add (makeSong (5, "Six"));
    records.add (makeSong (128, "Nowhere"));
    records.add (makeSong (-1, "Nowhere"));
    records.add (makeSong (7, "Eight"));

    std::mutex textLock;
    juce::StringArray texts;
    SongSetListThread thread (songUnitFirmware());
    onRequest (9, songNameParameter (7), [&] {
        juce::String text;
        thread.getStatusText (text);
        const std::lock_guard<std::mutex> g (textLock);
        texts.add (text);
    });

    ASSERT_TRUE (runJob (thread, [&] { return thread.startImportSongs (records); }));
    EXPECT_EQ (nameWords (songNameParameter (5))[0], 'S' + 256 * 'i');
    EXPECT_EQ (nameWords (songNameParameter (7))[0], 'E' + 256 * 'i');
    EXPECT_EQ (songRequests().size(), 2u * 47u);
    EXPECT_EQ (word (sectionPresetParameter (5, 2)), 102);
    EXPECT_EQ (word (sectionPresetParameter (6, 2)), 0);
    const std::lock_guard<std::mutex> g (textLock);
    EXPECT_EQ (texts, juce::StringArray ("Importing Song: 4 of 4"));
}

TEST_F (SongSetListThreadTest, JobsPublishTheirProgressWhileTheyRun)
{
    struct Case
    {
        const char* what;
        uint32_t command;
        int paramId;
        std::function<bool (SongSetListThread&)> start;
        juce::String expected;
    };
    const Case cases[] = {
        { "song export", 26, songNameParameter (4), [] (SongSetListThread& t) { return t.startExportSongs(); },
          "Exporting Song: 5 of 128" },
        { "clearing songs", 15, songNameParameter (127), [] (SongSetListThread& t) { return t.startClearSongs(); },
          "Clearing Song: 128 of 128" },
        { "set-list export", 27, setListSlotParameter (1, 2), [] (SongSetListThread& t) { return t.startExportSetLists (-1); },
          "Exporting Setlist 2: Song 3 of 32" },
        { "set-list clear", 9, setListSlotParameter (0, 6), [] (SongSetListThread& t) { return t.startClearSetList (0); },
          "Clearing SetList Song: 7 of 32" },
        { "set-list import", 9, setListSlotParameter (0, 31),
          [] (SongSetListThread& t) { return t.startImportSetLists (0, juce::Array<SetListData> { SetListData() }); },
          "Importing Setlist to 1: Song 32 of 32" },
        { "slot deletion", 9, setListSlotParameter (2, 31), [] (SongSetListThread& t) { return t.startDeleteSetListSlot (2, 31); },
          "SetList: deleting song from setlist" },
        { "section swap", 27, sectionSceneParameter (0, 1), [] (SongSetListThread& t) { return t.startSwapSections (0, 0, 1); },
          "Swapping song sections..." },
        { "section presets", 9, sectionPresetParameter (0, 5),
          [] (SongSetListThread& t) { return t.startSetAllSectionPresets (0, 3); }, "Setting song sections to preset..." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SongSetListThread thread (songUnitFirmware());
        std::mutex textLock;
        juce::String seen;
        onRequest (c.command, c.paramId, [&] {
            juce::String text;
            thread.getStatusText (text);
            const std::lock_guard<std::mutex> g (textLock);
            seen = text;
        });
        ASSERT_TRUE (runJob (thread, [&] { return c.start (thread); }));
        stopWatching();
        {
            const std::lock_guard<std::mutex> g (textLock);
            EXPECT_EQ (seen, c.expected);
        }
        // Once the job has ended the text is empty.
        juce::String after;
        thread.getStatusText (after);
        EXPECT_TRUE (after.isEmpty());
    }
}

TEST_F (SongSetListThreadTest, AStartWhileAJobRunsIsRefusedAndUnknownJobsSendNothing)
{
    fillSetList (0);
    SongSetListThread thread (songUnitFirmware());
    std::atomic<int> refusals { 0 };
    // While the clear runs, every other start is refused.
    onRequest (9, setListSlotParameter (0, 10), [&] {
        refusals += thread.startClearSetList (1) ? 0 : 1;
        refusals += thread.startImportSongs ({ SongData() }) ? 0 : 1;
        refusals += thread.startExportSongs() ? 0 : 1;
    });
    fillSetList (1);
    ASSERT_TRUE (runJob (thread, [&] { return thread.startClearSetList (0); }));
    EXPECT_EQ (refusals.load(), 3);
    EXPECT_EQ (slotsOf (0), std::vector<int> (32, 0));
    EXPECT_EQ (slotsOf (1)[0], 1);
    EXPECT_EQ ((int) songRequests().size(), 32);

    // A job code the thread does not know runs and ends without a request.
    struct UnknownJob : SongSetListThread
    {
        using SongSetListThread::SongSetListThread;
        bool startCode (int32_t code)
        {
            job = code;
            return startOperation (code, 0);
        }
    };
    unit->clearLog();
    UnknownJob unknown (songUnitFirmware());
    ASSERT_TRUE (runJob (unknown, [&] { return unknown.startCode (99); }));
    EXPECT_TRUE (unit->getLog().empty());
}

TEST_F (SongSetListThreadTest, FailedRequestsAreCountedAndLeaveTheirFieldsAtDefaults)
{
    SongSetListThread writer (songUnitFirmware());
    ASSERT_TRUE (runJob (writer, [&] { return writer.startWriteSong (0, makeSong (0, "First")); }));

    refuse ({ 26, 27 }, { songNameParameter (0), sectionPresetParameter (0, 2), sectionSceneParameter (0, 4) });
    SongSetListThread reader (songUnitFirmware());
    ASSERT_TRUE (runJob (reader, [&] { return reader.startReadSong (0); }));
    SongData read;
    reader.getSong (read);
    EXPECT_TRUE (read.name.isEmpty());
    EXPECT_EQ (read.sections[2].preset, 0);
    EXPECT_EQ (read.sections[4].scene, 0);
    EXPECT_EQ (read.sections[4].preset, 104);
    EXPECT_EQ (reader.getFailedRequestCount(), 3);

    // A write the unit refuses counts as well.
    refuse ({ 9 }, { sectionPresetParameter (1, 0) });
    SongSetListThread refused (songUnitFirmware());
    ASSERT_TRUE (runJob (refused, [&] { return refused.startWriteSong (1, makeSong (1, "Second")); }));
    EXPECT_EQ (refused.getFailedRequestCount(), 1);
    EXPECT_EQ (word (sectionPresetParameter (1, 0)), 0);
    EXPECT_EQ (word (sectionPresetParameter (1, 1)), 101);
}

TEST_F (SongSetListThreadTest, AnExitRequestEndsTheJobWithoutSendingTheRest)
{
    SongSetListThread thread (songUnitFirmware());
    onRequest (15, songNameParameter (2), [&] { thread.signalThreadShouldExit(); });
    ASSERT_TRUE (runJob (thread, [&] { return thread.startClearSongs(); }, 20000));

    // Songs 0 and 1 were cleared in full, song 2 up to the request that
    // asked the thread to stop; nothing was sent after it.
    const auto sent = songRequests();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.back().secondArg, (uint32_t) songNameParameter (2));
    EXPECT_EQ ((int) sent.size(), 3 * 47 - 4);
    // The request that was answered as the exit came may count either way.
    EXPECT_GE (thread.getFailedRequestCount(), 125 * 47 + 4);
    EXPECT_LE (thread.getFailedRequestCount(), 125 * 47 + 5);
}
}
}
