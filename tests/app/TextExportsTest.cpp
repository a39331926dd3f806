// The text exports of the command target against the simulated unit: the
// preset list, the preset and scene names read afresh from the unit, and the
// cab lists, byte for byte; the chosen folder remembered; a failed write that
// keeps the old file and says so.
#include "ConnectedUnitFixture.h"

#include "sim/SimCabinetStore.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace textexportstest
{
using apptest::ConnectedUnitFixture;

namespace
{
class TextExportsTest : public ConnectedUnitFixture
{
protected:
    juce::File outputFolder() { return root().getChildFile ("exports"); }

    juce::File answerWith (const juce::String& name)
    {
        outputFolder().createDirectory();
        auto file = outputFolder().getChildFile (name);
        prompts.answerFile (file);
        return file;
    }

    static juce::String readBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString();
    }

    // The preset list as the unit's names make it.
    juce::String expectedPresetList (int offset)
    {
        const int count = onUnit ([] (SimUnitState& s) { return s.getPresetCount(); });
        const int digits = count >= 1000 ? 4 : 3;
        juce::String text;
        for (int i = 0; i < count; ++i)
        {
            auto name = onUnit ([i] (SimUnitState& s) { return s.getStoredPresetName (i); }).trim();
            if (name.isEmpty())
                name = "<EMPTY>";
            text << juce::String (i + offset).paddedLeft ('0', digits) << "  \t" << name << "\n";
        }
        return text;
    }

    const ScriptedUserPrompts::Shown* lastShown (ScriptedUserPrompts::Kind kind)
    {
        shownCopy = prompts.getShown();
        for (auto it = shownCopy.rbegin(); it != shownCopy.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }

    std::vector<ScriptedUserPrompts::Shown> shownCopy;
};
}

//==============================================================================
// The preset list.

TEST_F (TextExportsTest, ThePresetListHasOneNumberedLinePerSlotAndRemembersTheFolder)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimPreset preset = s.getStoredPreset (3);
        preset.name = "";
        s.putStoredPreset (3, preset);
        preset.name = "  Padded Name";
        s.putStoredPreset (4, preset);
        return 0;
    });
    connectIdleWithDisplayOffset (1);
    refreshNames();

    const auto file = answerWith ("presets.txt");
    prompts.clearShown();
    target().performFromMenu (1304);

    const auto* chooser = lastShown (ScriptedUserPrompts::Kind::saveFile);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->title, "Export Preset List");

    const auto text = readBytes (file);
    EXPECT_EQ (text, expectedPresetList (1));
    EXPECT_TRUE (text.startsWith ("001  \t"));
    EXPECT_TRUE (text.contains ("\n004  \t<EMPTY>\n005  \tPadded Name\n"));
    const auto lines = juce::StringArray::fromLines (text.trimEnd());
    ASSERT_EQ (lines.size(), 512);
    EXPECT_TRUE (lines[511].startsWith ("512  \t"));
    EXPECT_FALSE (text.contains ("\r"));
    EXPECT_EQ (settings()->mruDirectory, outputFolder().getFullPathName());
}

TEST_F (TextExportsTest, PresetListRightAfterConnectingReadsTheNamesFirst)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    connectIdle();
    // As on a unit whose names have not been read yet.
    manager()->clearPresetNames();
    unit->setReplyDelay (2);

    const auto file = answerWith ("mk2 presets.txt");
    prompts.clearShown();
    target().performFromMenu (1304);
    EXPECT_TRUE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    EXPECT_EQ (lastShown (ScriptedUserPrompts::Kind::saveFile), nullptr);
    unit->setReplyDelay (0);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return file.existsAsFile(); }, 60000));
    const auto text = readBytes (file);
    EXPECT_EQ (text, expectedPresetList (0));
    EXPECT_TRUE (text.startsWith ("0000  \t"));
    EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), 1024);
}

TEST_F (TextExportsTest, CancellingTheChooserWritesNothingAndKeepsTheFolder)
{
    connectIdle();
    refreshNames();
    settings()->mruDirectory = root().getFullPathName();
    target().performFromMenu (1304);
    EXPECT_EQ (settings()->mruDirectory, root().getFullPathName());
    EXPECT_FALSE (outputFolder().exists());
}

TEST (PresetListFormatTest, DigitsFollowTheNumberOfNamesAndNoNamesGiveAnEmptyFile)
{
    juce::StringArray thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.add (" Name " + juce::String (i) + " ");
    const auto text = Tier3CommandTarget::formatPresetList (thousand, 0);
    EXPECT_TRUE (text.startsWith ("0000  \tName 0\n0001  \tName 1\n"));
    EXPECT_TRUE (text.endsWith ("0999  \tName 999\n"));

    juce::StringArray nine;
    for (int i = 0; i < 9; ++i)
        nine.add ("N");
    EXPECT_TRUE (Tier3CommandTarget::formatPresetList (nine, 1).endsWith ("9  \tN\n"));
    EXPECT_EQ (Tier3CommandTarget::formatPresetList ({}, 1), "");
}

//==============================================================================
// Failed writes.

TEST_F (TextExportsTest, AFileThatCannotBeWrittenKeepsTheOldOneAndSaysSo)
{
    connectIdle();
    refreshNames();

    struct Case
    {
        juce::File typed, target;
        bool existed;
    };
    // A folder where nothing can be created beside the old file (the name
    // typed gets the list's extension), and a file whose folder is a file.
    const auto blocker = root().getChildFile ("not a folder");
    ASSERT_TRUE (blocker.replaceWithText ("plain file"));
    const Case cases[] = {
        { juce::File ("/proc/version"), juce::File ("/proc/version.txt"), false },
        { blocker.getChildFile ("presets.txt"), blocker.getChildFile ("presets.txt"), false },
    };
    const auto procVersion = readBytes (juce::File ("/proc/version"));

    for (const auto& c : cases)
    {
        const auto before = c.existed ? readBytes (c.target) : juce::String();
        prompts.clearShown();
        prompts.answerFile (c.typed);
        target().performFromMenu (1304);

        const auto* box = lastShown (ScriptedUserPrompts::Kind::message);
        ASSERT_NE (box, nullptr) << c.target.getFullPathName();
        EXPECT_EQ (box->icon, UserPrompts::Icon::warning);
        EXPECT_EQ (box->title, "Export Preset List");
        EXPECT_EQ (box->text, "Unable to write the file:\n" + c.target.getFullPathName());
        if (c.existed)
            EXPECT_EQ (readBytes (c.target), before);
        else
            EXPECT_FALSE (c.target.exists());
    }
    EXPECT_EQ (readBytes (blocker), "plain file");
    EXPECT_EQ (readBytes (juce::File ("/proc/version")), procVersion);
}

TEST_F (TextExportsTest, AnExistingExportIsReplacedWhole)
{
    connectIdle();
    refreshNames();
    const auto file = answerWith ("presets.txt");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old content\n", 10000)));
    // Replaced once the user has said so.
    prompts.answerOkCancel (true);
    target().performFromMenu (1304);
    const auto* question = lastShown (ScriptedUserPrompts::Kind::okCancel);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->text, "\"presets.txt\" already exists. Do you want to replace it?");
    EXPECT_EQ (readBytes (file), expectedPresetList (0));
    // No temporary sibling is left behind.
    EXPECT_EQ (outputFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

//==============================================================================
// Preset and scene names.

namespace
{
// A name as the listing cleans it: up to the first zero, high-bit bytes as
// blanks, trimmed.
juce::String cleaned (const juce::String& raw)
{
    juce::String name;
    for (int i = 0; i < juce::jmin (raw.length(), 31); ++i)
    {
        const auto c = raw[i];
        if (c == 0)
            break;
        name += juce::String::charToString ((c & 0xff) >= 0x80 ? ' ' : c);
    }
    return name.trim();
}
}

TEST_F (TextExportsTest, PresetAndSceneNamesListEveryNamedPresetWithItsNamedScenes)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimPreset preset = s.getStoredPreset (9);
        preset.name = "Caf" + juce::String::charToString (0xE9) + " Lead";
        for (auto& scene : preset.sceneNames)
            scene = {};
        preset.sceneNames[1] = "Verse";
        preset.sceneNames[4] = "Solo  ";
        s.putStoredPreset (9, preset);
        preset.name = "<EMPTY>";
        s.putStoredPreset (10, preset);
        return s.changePreset (2);
    });
    connectIdleWithDisplayOffset (1);

    // An edited preset: the question first; Cancel starts nothing.
    onUnit ([] (SimUnitState& s) {
        s.setPresetName ("Edited Two");
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return managerSeesEdited(); }));
    prompts.clearShown();
    prompts.answerOkCancel (false);
    target().performFromMenu (1314);
    const auto* question = lastShown (ScriptedUserPrompts::Kind::okCancel);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->icon, UserPrompts::Icon::info);
    EXPECT_EQ (question->title, "Create Preset-Scene List");
    EXPECT_EQ (question->text, "The current preset is edited.\n\nExecuting this command requires stepping through all "
                               "the presets of the connected device.\n\nDo you want to continue?");
    EXPECT_FALSE (manager()->getOperation (OperationId::listPresetSceneNames).isRunning());

    // Revert at the unit, then the listing.
    ASSERT_TRUE (unit->changePreset (2));
    ASSERT_TRUE (pollUntil ([&] { return managerSeesEdited (false); }));
    const auto file = answerWith ("scenes.txt");
    prompts.clearShown();
    target().performFromMenu (1314);
    EXPECT_EQ (lastShown (ScriptedUserPrompts::Kind::okCancel), nullptr);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return file.existsAsFile(); }, 120000));
    const auto* chooser = lastShown (ScriptedUserPrompts::Kind::saveFile);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->title, "Export Preset-Scene Names");

    juce::String expected;
    for (int n = 0; n < 512; ++n)
    {
        const auto preset = onUnit ([n] (SimUnitState& s) { return s.getStoredPreset (n); });
        const auto name = cleaned (preset.name);
        if (name == "<EMPTY>")
            continue;
        expected << juce::String::formatted ("%03d: ", n + 1) << name << "\n";
        for (int k = 1; k <= 8; ++k)
        {
            const auto scene = cleaned (preset.sceneNames[(size_t) k - 1]);
            if (scene.isNotEmpty())
                expected << juce::String::formatted ("\t%d: ", k) << scene << "\n";
        }
    }
    const auto text = readBytes (file);
    EXPECT_EQ (text, expected);
    EXPECT_TRUE (text.contains ("\n010: Caf  Lead\n\t2: Verse\n\t5: Solo\n"));
    EXPECT_FALSE (text.contains ("011: "));
    EXPECT_EQ (settings()->mruDirectory, outputFolder().getFullPathName());

    // The unit is back on the preset it started on.
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }), 2);
}

//==============================================================================
// Cab lists.

TEST (CabListFormatTest, LinesAreNumberedPerBankAndMarkOtherIrClasses)
{
    juce::StringArray names;
    juce::Array<int32_t> classes;
    for (int i = 0; i < 512; ++i)
    {
        names.add (i == 16 ? juce::String ("<EMPTY>") : (i == 3 ? juce::String ("  Room Hyvona  ") : "Cab " + juce::String (i + 1)));
        classes.add (i == 3 ? 1 : (i == 16 ? 255 : 0));
    }
    juce::String text;
    Tier3CommandTarget::appendCabBankLines (text, "U1.", names, classes);
    const auto lines = juce::StringArray::fromTokens (text, "\n", {});
    EXPECT_TRUE (text.startsWith ("U1.001  Cab 1\r\n"));
    EXPECT_TRUE (text.contains ("\r\nU1.004  Room Hyvona (*)\r\n"));
    EXPECT_TRUE (text.contains ("\r\nU1.017  <EMPTY>\r\n"));
    EXPECT_TRUE (text.endsWith ("U1.512  Cab 512\r\n"));

    // A bank of 1024 slots takes four digits.
    juce::StringArray factory;
    for (int i = 0; i < 1024; ++i)
        factory.add ("F");
    juce::String factoryText;
    Tier3CommandTarget::appendCabBankLines (factoryText, "F1.", factory, {});
    EXPECT_TRUE (factoryText.startsWith ("F1.0001  F\r\n"));
    EXPECT_TRUE (factoryText.endsWith ("\r\nF1.1024  F\r\n"));

    // User banks by their place: User 3 (PN) is U2 without the extended bank.
    EXPECT_EQ (Tier3CommandTarget::getCabBankPrefixes ({ 2, 6 }, false), juce::StringArray ({ "U1.", "U2." }));
    EXPECT_EQ (Tier3CommandTarget::getCabBankPrefixes ({ 2, 3, 6 }, false), juce::StringArray ({ "U1.", "U2.", "U3." }));
    EXPECT_EQ (Tier3CommandTarget::getCabBankPrefixes ({ 0, 1, 4 }, true), juce::StringArray ({ "F1.", "F2.", "L." }));
}

namespace
{
// The cab list the unit's slots make, for the banks and prefixes given.
juce::String expectedCabList (SimulatedUnit& unit, const std::vector<std::pair<int, juce::String>>& banks)
{
    juce::String text;
    unit.withState ([&] (SimUnitState& s) {
        for (const auto& [bank, prefix] : banks)
        {
            const int size = SimCabinetStore::bankSize (bank, s.identity);
            const int digits = size >= 1000 ? 4 : (size >= 100 ? 3 : 2);
            for (int slot = 0; slot < size; ++slot)
            {
                juce::String name;
                uint32_t kind = 0;
                s.cabinets.getName (bank, slot, s.identity, name, kind);
                name = name.trim();
                text << prefix << juce::String (slot + 1).paddedLeft ('0', digits) << "  "
                     << (name.isEmpty() ? juce::String ("<EMPTY>") : name);
                if (name.isNotEmpty() && kind != 0)
                    text << " (*)";
                text << "\r\n";
            }
        }
        return 0;
    });
    return text;
}
}

TEST_F (TextExportsTest, CabListsWriteTheCachedNamesOfTheUserAndFactoryBanks)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    onUnit ([] (SimUnitState& s) {
        s.cabinets.write (SimCabinetStore::user1, 0, s.identity, SimCabinetStore::makeIr ("Crunch 4x12", 0x80, 1));
        s.cabinets.write (SimCabinetStore::user1, 3, s.identity, SimCabinetStore::makeIr ("Room Hyvona", 0xA0, 2));
        s.cabinets.write (SimCabinetStore::user2, 5, s.identity, SimCabinetStore::makeIr ("Second Bank", 0x80, 3));
        s.cabinets.write (SimCabinetStore::user3, 2, s.identity, SimCabinetStore::makeIr ("Plenara Hall", 0xB0, 4));
        return 0;
    });
    connectIdle();
    // The factory names come with the definitions, the user names with their
    // own refresh.
    ASSERT_TRUE (manager()->queueQueryAllParamDefinitions());
    waitIdle (240000);
    ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    waitIdle (240000);

    const auto user = answerWith ("user.txt");
    target().performFromMenu (1305);
    const auto userText = readBytes (user);
    EXPECT_EQ (userText, expectedCabList (*unit, { { 2, "U1." }, { 3, "U2." }, { 6, "U3." } }));
    EXPECT_TRUE (userText.startsWith ("U1.0001  Crunch 4x12\r\n"));
    EXPECT_TRUE (userText.contains ("\r\nU1.0004  Room Hyvona (*)\r\n"));
    EXPECT_TRUE (userText.contains ("\r\nU1.0017  <EMPTY>\r\n"));
    EXPECT_TRUE (userText.contains ("\r\nU3.03  Plenara Hall (*)\r\n"));

    const auto factory = answerWith ("factory.txt");
    prompts.clearShown();
    target().performFromMenu (1306);
    const auto* chooser = lastShown (ScriptedUserPrompts::Kind::saveFile);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->title, "Export Cab List");
    const auto factoryText = readBytes (factory);
    EXPECT_EQ (factoryText, expectedCabList (*unit, { { 0, "F1." }, { 1, "F2." }, { 4, "L." } }));
    EXPECT_TRUE (factoryText.startsWith ("F1.0001  "));
    EXPECT_TRUE (factoryText.contains ("\r\nF1.1024  "));
    EXPECT_TRUE (factoryText.contains ("\r\nL.001  "));
    EXPECT_EQ (settings()->mruDirectory, outputFolder().getFullPathName());
}

TEST_F (TextExportsTest, WithoutTheExtendedBankTheUserListHasUserOneOnly)
{
    connectIdle();
    if (! manager()->getOperation (OperationId::refreshCabinetNames).isRunning())
    {
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    }
    waitIdle (240000);

    const auto user = answerWith ("user.txt");
    target().performFromMenu (1305);
    const auto text = readBytes (user);
    EXPECT_EQ (text, expectedCabList (*unit, { { 2, "U1." } }));
    EXPECT_FALSE (text.contains ("U2."));
}
} // namespace textexportstest
