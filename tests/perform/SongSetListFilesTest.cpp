#include "perform/SongSetListFixture.h"
#include "support/PortPassForTests.h"

#include "base/GlobalConfiguration.h"
#include "base/XmlText.h"
#include "perform/SongSetListDlg.h"

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace songsetlistfilestest
{
namespace
{
using songsetlistfixture::songUnitFirmware;
using Kind = ScriptedUserPrompts::Kind;
using Icon = UserPrompts::Icon;

const juce::String productTitle { "Tarqon-Edit III" };

class SongSetListFilesTest : public songsetlistfixture::SongSetListFixture
{
protected:
    void SetUp() override
    {
        SongSetListFixture::SetUp();
        dialog = std::make_unique<SongSetListDlg>();
        dialog->deviceInfo = songUnitFirmware();
        folder = root().getChildFile ("files");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        dialog.reset();
        SongSetListFixture::TearDown();
    }

    K3GlobalConfiguration& settings() { return *app->get().getConfiguration(); }

    // Waits for the dialog's job to end and deletes it, as its refresh does;
    // false when there was no job or it did not end in time.
    bool finishJob (int deadlineMs = 120000)
    {
        if (dialog->jobThread == nullptr)
            return false;
        const bool ended = testsupport::pumpUntil ([&] { return ! dialog->jobThread->isThreadRunning(); }, deadlineMs);
        if (ended)
            dialog->jobThread.reset();
        return ended;
    }

    // Runs a job of the dialog's own thread to its end.
    bool runDialogJob (const std::function<bool (SongSetListThread&)>& start)
    {
        dialog->jobThread = std::make_unique<SongSetListThread> (dialog->deviceInfo);
        return start (*dialog->jobThread) && testsupport::pumpUntil ([&] { return ! dialog->jobThread->isThreadRunning(); }, 120000);
    }

    juce::File writeFile (const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    std::vector<ScriptedUserPrompts::Shown> shownOf (Kind kind) const
    {
        std::vector<ScriptedUserPrompts::Shown> out;
        for (const auto& s : prompts.getShown())
            if (s.kind == kind)
                out.push_back (s);
        return out;
    }

    // Every value of the map except those the predicate names is as before.
    void expectUnchangedExcept (const std::vector<uint16_t>& before, const std::function<bool (int)>& changed)
    {
        const auto after = snapshot();
        for (size_t i = 0; i < after.size(); ++i)
        {
            const int id = SimSongParameters::firstId + (int) i;
            if (! changed (id))
            {
                EXPECT_EQ (after[i], before[i]) << "parameter " << id;
            }
        }
    }

    static bool isOfSong (int id, int song)
    {
        return (id >= songNameParameter (song) && id < songNameParameter (song + 1))
               || (id >= sectionNameParameter (song, 0) && id < sectionNameParameter (song + 1, 0))
               || (id >= sectionPresetParameter (song, 0) && id < sectionPresetParameter (song + 1, 0))
               || (id >= sectionSceneParameter (song, 0) && id < sectionSceneParameter (song + 1, 0));
    }

    static bool isOfSetList (int id, int list)
    {
        return (id >= setListSlotParameter (list, 0) && id < setListSlotParameter (list + 1, 0))
               || (id >= setListNameParameter (list) && id < setListNameParameter (list + 1));
    }

    // Songs and set lists of every kind of name and value on the unit.
    void fillUnit()
    {
        const juce::String letters ("Qwertyuiop");
        for (int song = 0; song < songCount; ++song)
        {
            // Names of 1 to 10 characters, some with blanks inside.
            auto name = letters.substring (song % 10, 10) + letters.substring (0, song % 10);
            name = name.substring (0, 1 + song % 10);
            if (song % 3 == 0 && name.length() > 2)
                name = name.replaceSection (1, 1, " ");
            putName (songNameParameter (song), name);
            for (int s = 0; s < songSectionCount; ++s)
            {
                putName (sectionNameParameter (song, s), juce::String::formatted ("Sec %d-%d", song, s).substring (0, 10));
                put (sectionPresetParameter (song, s), (song * 7 + s * 131) % 1025);
                put (sectionSceneParameter (song, s), (song + s) % 9);
            }
        }
        for (int list = 0; list < setListCount; ++list)
        {
            putName (setListNameParameter (list), juce::String ("Gig &<") + juce::String (list) + "\">");
            for (int j = 0; j < setListSlotCount; ++j)
                put (setListSlotParameter (list, j), (list * 32 + j * 5) % 129);
        }
        put (currentSetListParameter(), 2);
    }

    static juce::String stampOf (int64_t wallMs) { return juce::Time (wallMs).formatted ("_%Y%m%d_%H%M%S"); }

    std::unique_ptr<SongSetListDlg> dialog;
    juce::File folder;
};

TEST_F (SongSetListFilesTest, SongsAndSetListsTravelThroughFilesIntoASecondUnit)
{
    auto& clock = useManualClock();
    clock.setWallClock (1765700000000); // 2025-12-14, the local time of the machine decides the text
    const auto stamp = stampOf (1765700000000);

    fillUnit();
    // One song written through the thread with blanks around its names.
    {
        SongData song;
        song.id = 17;
        song.name = "  Verse  ";
        song.sections[0].name = " Intro ";
        song.sections[0].preset = 1024;
        song.sections[0].scene = 8;
        ASSERT_TRUE (runDialogJob ([&] (SongSetListThread& t) { return t.startWriteSong (17, song); }));
        dialog->jobThread.reset();
    }

    // Export: job 13, then the save dialog with a name without extension.
    ASSERT_TRUE (runDialogJob ([] (SongSetListThread& t) { return t.startExportSongs(); }));
    dialog->jobThread->getSongs (dialog->songList);
    EXPECT_EQ (dialog->jobThread->getFailedRequestCount(), 0);
    dialog->jobThread.reset();
    ASSERT_EQ (dialog->songList.size(), songCount);
    EXPECT_EQ (dialog->songList[17].name, "Verse");

    prompts.answerFile (folder.getChildFile ("my songs"));
    dialog->saveExportedSongs();
    const auto songsFile = folder.getChildFile ("my songs.qvl-songs");
    ASSERT_TRUE (songsFile.existsAsFile());
    auto saves = shownOf (Kind::saveFile);
    ASSERT_EQ (saves.size(), 1u);
    EXPECT_EQ (saves[0].title, "Export Songs");
    EXPECT_EQ (saves[0].text, "*.qvl-songs");
    EXPECT_EQ (saves[0].initial.getFileName(), "all-songs" + stamp + ".qvl-songs");
    EXPECT_EQ (juce::File (settings().mruDirectory), folder);

    // Set lists: job 3 for all four, saved under a name that has the
    // extension already (letter case aside).
    ASSERT_TRUE (runDialogJob ([] (SongSetListThread& t) { return t.startExportSetLists (-1); }));
    dialog->jobThread->getSetLists (dialog->setListList);
    dialog->jobThread.reset();
    ASSERT_EQ (dialog->setListList.size(), setListCount);
    prompts.clearShown();
    prompts.answerFile (folder.getChildFile ("Lists.QVL-SETLIST"));
    dialog->saveExportedSetLists();
    const auto listsFile = folder.getChildFile ("Lists.QVL-SETLIST");
    ASSERT_TRUE (listsFile.existsAsFile());
    saves = shownOf (Kind::saveFile);
    ASSERT_EQ (saves.size(), 1u);
    EXPECT_EQ (saves[0].title, "Export Setlists");
    EXPECT_EQ (saves[0].text, "*.qvl-setlist");
    EXPECT_EQ (saves[0].initial.getFileName(), "setlist-all" + stamp + ".qvl-setlist");
    EXPECT_TRUE (shownOf (Kind::messageAsync).empty());

    // The files: UTF-8 declaration and CR LF line ends.
    for (const auto& file : { songsFile, listsFile })
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
        EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n", 0), 0u);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n')
            {
                ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "line end at " << i;
            }
    }
    const auto songsRoot = parseXmlFile (songsFile, SongSetListDlg::fileLimit);
    ASSERT_NE (songsRoot, nullptr);
    EXPECT_EQ (songsRoot->getTagName(), "All-Songs");
    EXPECT_EQ (songsRoot->getStringAttribute ("version"), "1");
    EXPECT_EQ (songsRoot->getStringAttribute ("deviceId"), "16");
    EXPECT_EQ (songsRoot->getStringAttribute ("deviceMajor"), "33");
    EXPECT_EQ (songsRoot->getStringAttribute ("deviceMinor"), "2");
    EXPECT_EQ (songsRoot->getNumChildElements(), songCount);
    EXPECT_EQ (songsRoot->getChildElement (17)->getNumChildElements(), songSectionCount);
    const auto listsRoot = parseXmlFile (listsFile, SongSetListDlg::fileLimit);
    ASSERT_NE (listsRoot, nullptr);
    EXPECT_EQ (listsRoot->getTagName(), "Setlists");
    EXPECT_EQ (listsRoot->getChildElement (3)->getNumChildElements(), setListSlotCount);

    // A second, fresh unit takes both files back.
    const auto expected = snapshot();
    SimulatedUnit::Options options;
    options.portName = portName + " B";
    auto second = std::make_unique<SimulatedUnit> (devices, options);
    auto* transport = manager->getTransport();
    transport->closePorts (PortPassForTests::pass());
    transport->refreshDeviceListsNow();
    ASSERT_TRUE (transport->openPortsByName (options.portName, options.portName, true, PortPassForTests::pass()));

    prompts.clearShown();
    prompts.answerFile (songsFile);
    prompts.answerOkCancel (true);
    dialog->importSongs();
    ASSERT_TRUE (finishJob());
    prompts.answerFile (listsFile);
    prompts.answerOkCancel (true);
    dialog->importSetLists();
    ASSERT_TRUE (finishJob());

    const auto questions = shownOf (Kind::okCancel);
    ASSERT_EQ (questions.size(), 2u);
    EXPECT_EQ (questions[0].text, "You are about to overwrite 128 songs.\nDo you want to continue?");
    EXPECT_EQ (questions[1].text, "You are about to overwrite 4 setlists.\nDo you want to continue?");
    const auto opens = shownOf (Kind::openFile);
    ASSERT_EQ (opens.size(), 2u);
    EXPECT_EQ (opens[0].title, "Import Songs");
    EXPECT_EQ (opens[0].text, "*.qvl-songs");
    EXPECT_EQ (opens[1].title, "Import Setlists");
    EXPECT_EQ (opens[1].text, "*.qvl-setlist");
    EXPECT_EQ (juce::File (settings().mruDirImport), folder);

    // Every song and set-list parameter equals the first unit's; the current
    // set list is no part of the files.
    auto imported = snapshotOf (*second);
    ASSERT_EQ (imported.size(), expected.size());
    imported.pop_back();
    auto original = expected;
    original.pop_back();
    EXPECT_TRUE (imported == original);
    for (size_t i = 0; i < imported.size() && i < original.size(); ++i)
        if (imported[i] != original[i])
        {
            ADD_FAILURE() << "first difference at parameter " << SimSongParameters::firstId + (int) i;
            break;
        }

    transport->closePorts (PortPassForTests::pass());
    second.reset();
}

TEST_F (SongSetListFilesTest, ASongsFileWritesTheSongsItsIdsNameAndAsksWithTheirNumber)
{
    for (int song = 0; song < songCount; ++song)
        putName (songNameParameter (song), "Keep");
    const auto before = snapshot();

    const auto file = writeFile ("two.qvl-songs",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<All-Songs version=\"1\" deviceId=\"17\" deviceMajor=\"9\" deviceMinor=\"1\">\n"
        "  <Song id=\"5\" name=\"Sixth\"><Section name=\"A\" preset=\"3\" scene=\"2\"/></Song>\n"
        "  <Note/>\n"
        "  <Song id=\"7\" name=\"Eighth\"/>\n"
        "</All-Songs>\n");
    prompts.answerFile (file);
    prompts.answerOkCancel (true);
    dialog->importSongs();
    ASSERT_TRUE (finishJob());

    const auto questions = shownOf (Kind::okCancel);
    ASSERT_EQ (questions.size(), 1u);
    EXPECT_EQ (questions[0].icon, Icon::info);
    EXPECT_EQ (questions[0].title, productTitle);
    EXPECT_EQ (questions[0].text, "You are about to overwrite 2 songs.\nDo you want to continue?");

    EXPECT_EQ (nameWords (songNameParameter (5))[0], 'S' + 256 * 'i');
    EXPECT_EQ (word (sectionPresetParameter (5, 0)), 3);
    EXPECT_EQ (word (sectionSceneParameter (5, 0)), 2);
    EXPECT_EQ (nameWords (songNameParameter (7))[0], 'E' + 256 * 'i');
    expectUnchangedExcept (before, [] (int id) { return isOfSong (id, 5) || isOfSong (id, 7); });
}

TEST_F (SongSetListFilesTest, SetListFilesGoToTheCurrentSetListOrToAllFour)
{
    for (int list = 0; list < setListCount; ++list)
        for (int j = 0; j < setListSlotCount; ++j)
            put (setListSlotParameter (list, j), 1);
    const auto before = snapshot();

    auto setListXml = [] (int count) {
        juce::String text ("<Setlists version=\"1\" deviceId=\"16\" deviceMajor=\"33\" deviceMinor=\"0\">");
        for (int i = 0; i < count; ++i)
        {
            text << "<Setlist id=\"2\" name=\"L" << i << "\">";
            for (int j = 0; j < 33; ++j)
                text << "<SongId id=\"" << (10 * i + j % 10) << "\"/>";
            text << "</Setlist>";
        }
        return text + "</Setlists>";
    };

    // One set list, whatever its id, goes into the current set list.
    dialog->setCurrentSetList (1);
    prompts.answerFile (writeFile ("one.qvl-setlist", setListXml (1)));
    prompts.answerOkCancel (true);
    dialog->importSetLists();
    ASSERT_TRUE (finishJob());
    auto questions = shownOf (Kind::okCancel);
    ASSERT_EQ (questions.size(), 1u);
    EXPECT_EQ (questions[0].text, "You are about to overwrite the current setlist.\nDo you want to continue?");
    EXPECT_EQ (questions[0].title, productTitle);
    EXPECT_EQ (questions[0].icon, Icon::info);
    EXPECT_EQ (word (setListSlotParameter (1, 3)), 3);
    EXPECT_EQ (word (setListSlotParameter (1, 31)), 1);
    expectUnchangedExcept (before, [] (int id) { return isOfSetList (id, 1); });

    // Five: the first four into set lists 1 to 4, the fifth ignored.
    prompts.clearShown();
    prompts.answerFile (writeFile ("five.qvl-setlist", setListXml (5)));
    prompts.answerOkCancel (true);
    dialog->importSetLists();
    ASSERT_TRUE (finishJob());
    questions = shownOf (Kind::okCancel);
    ASSERT_EQ (questions.size(), 1u);
    EXPECT_EQ (questions[0].text, "You are about to overwrite 5 setlists.\nDo you want to continue?");
    for (int list = 0; list < setListCount; ++list)
        EXPECT_EQ (word (setListSlotParameter (list, 4)), 10 * list + 4) << list;
    EXPECT_EQ (nameWords (setListNameParameter (3))[0], 'L' + 256 * '3');
}

TEST_F (SongSetListFilesTest, NothingIsWrittenWithoutAnAnswerOrSetLists)
{
    const auto songs = writeFile ("some.qvl-songs", "<All-Songs><Song id=\"1\" name=\"X\"/></All-Songs>");
    const auto empty = writeFile ("none.qvl-setlist", "<Setlists version=\"1\"><Other/></Setlists>");
    const auto before = snapshot();
    const auto importFolder = settings().mruDirImport;

    struct Case
    {
        const char* what;
        std::function<void()> script;
        bool setLists;
        int questions;
    };
    const Case cases[] = {
        { "open dialog cancelled", [] {}, false, 0 },
        { "question cancelled", [&] { prompts.answerFile (songs); prompts.answerOkCancel (false); }, false, 1 },
        { "set-list file without set lists", [&] { prompts.answerFile (empty); }, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prompts.clearShown();
        c.script();
        if (c.setLists)
            dialog->importSetLists();
        else
            dialog->importSongs();
        EXPECT_TRUE (dialog->jobThread == nullptr);
        EXPECT_EQ ((int) shownOf (Kind::okCancel).size(), c.questions);
        EXPECT_TRUE (shownOf (Kind::message).empty());
        EXPECT_EQ (prompts.getNumPendingAnswers(), 0);
    }
    EXPECT_TRUE (songRequests().empty());
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (settings().mruDirImport, empty.getParentDirectory().getFullPathName());
    EXPECT_NE (settings().mruDirImport, importFolder);
}

TEST_F (SongSetListFilesTest, UnreadableFilesAreReportedAsBadFiles)
{
    const auto missing = folder.getChildFile ("missing.qvl-songs");
    const auto notXml = writeFile ("broken.qvl-songs", "All-Songs version=1 <Song");
    const auto folderItself = folder;

    for (const auto& file : { missing, notXml, folderItself })
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        SongSetListDlg::FileDevice device;
        dialog->songList.add (SongData());
        EXPECT_EQ (dialog->readSongsFile (file, device), "Bad file.");
        EXPECT_TRUE (dialog->songList.isEmpty());
        dialog->setListList.add (SetListData());
        EXPECT_EQ (dialog->readSetListFile (file, device), "Bad file.");
        EXPECT_TRUE (dialog->setListList.isEmpty());

        for (const bool setLists : { false, true })
        {
            prompts.clearShown();
            prompts.answerFile (file);
            if (setLists)
                dialog->importSetLists();
            else
                dialog->importSongs();
            const auto boxes = shownOf (Kind::message);
            ASSERT_EQ (boxes.size(), 1u);
            EXPECT_EQ (boxes[0].text, "Bad file.");
            EXPECT_EQ (boxes[0].title, productTitle);
            EXPECT_EQ (boxes[0].icon, Icon::warning);
            EXPECT_TRUE (shownOf (Kind::okCancel).empty());
            EXPECT_TRUE (dialog->jobThread == nullptr);
        }
    }
    EXPECT_TRUE (songRequests().empty());
}

TEST_F (SongSetListFilesTest, AFileThatCannotBeCreatedIsReportedInAWarningBox)
{
    // A regular file where the folder should be: nothing can be created in it.
    const auto notAFolder = writeFile ("plain", "x");
    dialog->songList.add (SongData());
    dialog->setListList.add (SetListData());

    for (const bool setLists : { false, true })
    {
        prompts.clearShown();
        prompts.answerFile (notAFolder.getChildFile ("out"));
        if (setLists)
            dialog->saveExportedSetLists();
        else
            dialog->saveExportedSongs();
        const auto boxes = shownOf (Kind::messageAsync);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].text, "Unable to create file.");
        EXPECT_EQ (boxes[0].title, productTitle);
        EXPECT_EQ (boxes[0].icon, Icon::warning);
    }
    EXPECT_EQ (dialog->writeSongsFile (folder), "Unable to create file.");
    EXPECT_EQ (notAFolder.loadFileAsString(), "x");

    // One set list proposes "setlist" with the date; a cancelled save
    // writes nothing and keeps the list.
    prompts.clearShown();
    dialog->saveExportedSetLists();
    const auto saves = shownOf (Kind::saveFile);
    ASSERT_EQ (saves.size(), 1u);
    EXPECT_TRUE (saves[0].initial.getFileName().startsWith ("setlist_"));
    EXPECT_TRUE (saves[0].initial.getFileName().endsWith (".qvl-setlist"));
    EXPECT_FALSE (saves[0].initial.exists());
    EXPECT_EQ (dialog->setListList.size(), 1);
}

TEST_F (SongSetListFilesTest, AnExportNamedWithoutItsExtensionAsksBeforeReplacingTheFileOfThatName)
{
    dialog->songList.add (SongData());
    dialog->setListList.add (SetListData());

    for (const bool setLists : { false, true })
    {
        SCOPED_TRACE (setLists ? "set lists" : "songs");
        const juce::String extension (setLists ? ".qvl-setlist" : ".qvl-songs");
        const auto existing = writeFile ("kept" + extension, "earlier export");

        // Named without the extension; the file with it exists: Cancel keeps it.
        prompts.clearShown();
        prompts.answerFile (folder.getChildFile ("kept"));
        prompts.answerOkCancel (false);
        if (setLists)
            dialog->saveExportedSetLists();
        else
            dialog->saveExportedSongs();
        auto questions = shownOf (Kind::okCancel);
        ASSERT_EQ (questions.size(), 1u);
        EXPECT_TRUE (questions[0].text.contains ("kept" + extension)) << questions[0].text;
        EXPECT_EQ (existing.loadFileAsString(), "earlier export");
        EXPECT_FALSE (folder.getChildFile ("kept").exists());

        // Replace writes the export over it.
        prompts.clearShown();
        prompts.answerFile (folder.getChildFile ("kept"));
        prompts.answerOkCancel (true);
        if (setLists)
            dialog->saveExportedSetLists();
        else
            dialog->saveExportedSongs();
        EXPECT_EQ (shownOf (Kind::okCancel).size(), 1u);
        EXPECT_TRUE (existing.loadFileAsString().startsWith ("<?xml"));
        EXPECT_TRUE (shownOf (Kind::messageAsync).empty());
    }
}

TEST_F (SongSetListFilesTest, RecordsReadWithDefaultsForWhatIsMissingOrOutOfRange)
{
    const auto root = parseXmlText (
        "<x deviceId=\"16\" deviceMajor=\"33x\">"
        "<Song id=\"300\" name=\"Far\">"
        "  <Section name=\"One\" preset=\"1024\" scene=\"8\"/>"
        "  <Other preset=\"5\"/>"
        "  <Section preset=\"1025\" scene=\"9\"/>"
        "  <Section name=\"Three\" preset=\"-1\" scene=\"-2\"/>"
        "</Song>"
        "<Song><Section preset=\"12.7\" scene=\"abc\"/><Section/><Section/><Section/><Section/><Section/>"
        "<Section name=\"Seventh\" preset=\"7\"/></Song>"
        "</x>");
    ASSERT_NE (root, nullptr);
    juce::Array<SongData> songs;
    SongSetListDlg::FileDevice device;
    EXPECT_TRUE (SongSetListDlg::readSongsDocument (root.get(), songs, device).isEmpty());
    EXPECT_EQ (device.deviceId, 16);
    EXPECT_EQ (device.deviceMajor, 33);
    EXPECT_EQ (device.deviceMinor, 0);
    ASSERT_EQ (songs.size(), 2);

    // Ids are kept as read: the import skips those outside 0 to 127.
    EXPECT_EQ (songs[0].id, 300);
    EXPECT_EQ (songs[0].name, "Far");
    struct Expected
    {
        const char* name;
        int preset, scene;
    };
    const Expected first[] = { { "One", 1024, 8 }, { "", 0, 0 }, { "Three", 0, 0 }, { "", 0, 0 }, { "", 0, 0 }, { "", 0, 0 } };
    for (int s = 0; s < songSectionCount; ++s)
    {
        SCOPED_TRACE (s);
        EXPECT_EQ (songs[0].sections[(size_t) s].name, first[s].name);
        EXPECT_EQ (songs[0].sections[(size_t) s].preset, first[s].preset);
        EXPECT_EQ (songs[0].sections[(size_t) s].scene, first[s].scene);
    }
    EXPECT_EQ (songs[1].id, 0);
    EXPECT_EQ (songs[1].sections[0].preset, 12);
    EXPECT_EQ (songs[1].sections[0].scene, 0);
    EXPECT_EQ (songs[1].sections[5].name, "");

    const auto lists = parseXmlText (
        "<Setlists><Setlist id=\"9\" name=\"N\"><SongId id=\"128\"/><SongId id=\"129\"/><SongId/>"
        "<SongId id=\"-4\"/><SongId id=\"1\"/></Setlist><Setlist/></Setlists>");
    juce::Array<SetListData> setLists;
    EXPECT_TRUE (SongSetListDlg::readSetListDocument (lists.get(), setLists, device).isEmpty());
    ASSERT_EQ (setLists.size(), 2);
    EXPECT_EQ (setLists[0].id, 9);
    EXPECT_EQ (setLists[0].songs[0], 128);
    EXPECT_EQ (setLists[0].songs[1], 0);
    EXPECT_EQ (setLists[0].songs[3], 0);
    EXPECT_EQ (setLists[0].songs[4], 1);
    EXPECT_EQ (setLists[0].songs[31], 0);
    EXPECT_EQ (setLists[1].name, "");
}

TEST_F (SongSetListFilesTest, NamesOfAnyCharactersComeBackAsWritten)
{
    SongData song;
    song.id = 3;
    song.name = juce::CharPointer_UTF8 ("<&\"'> \xc3\xa9");
    song.sections[2].name = "  blanks  ";
    // A long name: the writer wraps the attributes after it onto a new line.
    song.sections[1].name = juce::String::repeatedString ("long ", 14);
    song.sections[2].preset = 1024;
    dialog->songList.add (song);
    SetListData list;
    list.name = "a\"b<c";
    list.songs[31] = 128;
    dialog->setListList.add (list);

    const auto songsFile = folder.getChildFile ("names.qvl-songs");
    const auto listsFile = folder.getChildFile ("names.qvl-setlist");
    ASSERT_TRUE (dialog->writeSongsFile (songsFile).isEmpty());
    ASSERT_TRUE (dialog->writeSetListFile (listsFile).isEmpty());

    const auto text = songsFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n" + juce::String::repeatedString (" ", 13) + "preset=\"0\""));

    SongSetListDlg::FileDevice device;
    ASSERT_TRUE (dialog->readSongsFile (songsFile, device).isEmpty());
    ASSERT_EQ (dialog->songList.size(), 1);
    EXPECT_EQ (dialog->songList[0].sections[1].name, song.sections[1].name);
    EXPECT_EQ (dialog->songList[0].name, song.name);
    EXPECT_EQ (dialog->songList[0].sections[2].name, "  blanks  ");
    EXPECT_EQ (dialog->songList[0].sections[2].preset, 1024);
    EXPECT_EQ (device.deviceId, 16);
    ASSERT_TRUE (dialog->readSetListFile (listsFile, device).isEmpty());
    ASSERT_EQ (dialog->setListList.size(), 1);
    EXPECT_EQ (dialog->setListList[0].name, list.name);
    EXPECT_EQ (dialog->setListList[0].songs, list.songs);
}
}
}
