#include <gtest/gtest.h>

#include "base/SharedUtilities.h"
#include "model/EffectIdentifiers.h"
#include "support/TestSupport.h"

#include <csignal>
#include <sys/resource.h>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace sharedutilitiestest
{
namespace
{
struct IdName
{
    int id;
    const char* name;
};

struct Pair
{
    int a;
    int b;
};

struct KeyPair
{
    int key;
    int a;
    int b;
};

const IdName names[] = { { 3, "Amp 1" }, { 4, nullptr }, { 5, "Amp 10" }, { 6, "amp 2" }, { 7, "Amp 1" }, { -1, "" } };
const Pair pairs[] = { { 1, 10 }, { 2, 20 }, { 3, 10 }, { -1, -1 } };
const KeyPair keyed[] = { { 9, 90, 900 }, { 8, 80, 800 }, { 9, 91, 901 }, { -1, 0, 0 } };

std::string field (const juce::String& name)
{
    uint8_t bytes[32];
    EXPECT_TRUE (copyNameToPaddedField (name, bytes));
    return std::string (reinterpret_cast<const char*> (bytes), 32);
}
}

TEST (SharedStrings, PaddedNameFields)
{
    EXPECT_EQ (field ("Clean Rhythm"), "Clean Rhythm" + std::string (20, ' '));
    EXPECT_EQ (field (juce::String::repeatedString ("x", 40)), std::string (32, 'x'));
    EXPECT_EQ (field ("Lead\t"), "Lead" + std::string (28, ' '));
    // Characters outside 7-bit ASCII go out as '?', never as another letter.
    EXPECT_EQ (field (juce::String::charToString (233) + "t"), "?t" + std::string (30, ' '));
    EXPECT_EQ (field (juce::CharPointer_UTF8 ("Amp \xe4\xb8\xad\xf0\x9f\x8e\xb8~")), "Amp ??~" + std::string (25, ' '));
    EXPECT_EQ (field (juce::String::charToString (0x7F)), std::string (1, char (0x7F)) + std::string (31, ' '));
    EXPECT_EQ (field (""), std::string (32, ' '));
    EXPECT_FALSE (copyNameToPaddedField ("x", nullptr));
}

TEST (SharedStrings, NumberedNameLists)
{
    struct Case { int start; int count; const char* prefix; const char* suffix; const char* first; const char* last; int size; };
    const Case cases[] = {
        { 1, 128, "Bank ", "", "Bank 001", "Bank 128", 128 },
        { 0, 10, "", "", "00", "09", 10 },
        { 1, 9, "", "", "1", "9", 9 },
        { 0, 1000, "", " ", "0000 ", "0999 ", 1000 }, // 1000 has four digits
        { 5, 0, "", "", nullptr, nullptr, 0 },
        { 5, -3, "", "", nullptr, nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        juce::StringArray list { "kept" };
        buildNumberedNameList (c.start, c.count, c.prefix, c.suffix, list);
        ASSERT_EQ (list.size(), c.size + 1) << c.count;
        EXPECT_EQ (list[0], "kept");
        if (c.size > 0)
        {
            EXPECT_EQ (list[1], c.first);
            EXPECT_EQ (list[c.size], c.last);
        }
    }
}

TEST (SharedStrings, NumericTexts)
{
    struct Case { const char* text; bool sign; bool point; bool numeric; };
    const Case cases[] = {
        { "-12.5", true, true, true },  { "-12.5", false, true, false }, { "1.2.3", true, true, false },
        { "+5", true, false, true },    { "5+", true, false, false },    { "", true, true, false },
        { "12.5", true, false, false }, { ".5", false, true, true },     { "0042", false, false, true },
        { "1e3", true, true, false },   { " 1", true, true, false },     { "--1", true, true, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isNumericText (c.text, c.sign, c.point), c.numeric) << c.text << " " << c.sign << c.point;
}

TEST (SharedStrings, SevenBitTextAndTempo)
{
    const uint8_t source[] = { 'a', 0x80, 'b', 0xFF, 0 };
    uint8_t destination[6] = { 9, 9, 9, 9, 9, 9 };
    copyTo7BitText (source, 5, destination);
    EXPECT_EQ (std::memcmp (destination, "a b \0", 5), 0);
    EXPECT_EQ (destination[5], 9); // no terminator added
    copyTo7BitText (nullptr, 5, destination);
    copyTo7BitText (source, 5, nullptr);

    struct Case { double tempo; int ms; };
    const Case cases[] = { { 120, 500 }, { 0.5, 65535 }, { -120, 0 }, { 0, 0 }, { 24000, 2 }, { 40000, 2 },
                           { 90, 667 }, { 1e9, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (bpmToMilliseconds (c.tempo), c.ms) << c.tempo;
}

TEST (SharedStrings, TextWidths)
{
    const juce::Font font (14.0f);
    EXPECT_EQ (measureTextWidth (font, {}), 0.0f);
    EXPECT_EQ (measureTextWidthCeil (font, {}), 0);
    const float width = measureTextWidth (font, "Tarqon");
    EXPECT_GT (width, 0.0f);
    EXPECT_EQ (measureTextWidthCeil (font, "Tarqon"), static_cast<int> (std::ceil (width)));
}

TEST (SharedTables, LookupsTakeTheFirstMatch)
{
    EXPECT_EQ (findTableIdByName (names, "Amp 1"), 3);
    EXPECT_EQ (findTableIdByName (names, "amp 1"), -1); // case-sensitive
    EXPECT_EQ (findTableIdByName (names, "amp 2"), 6);
    EXPECT_EQ (findTableIdByName (names, ""), -1);      // the end row is not searched
    EXPECT_EQ (findTableIdByName (static_cast<const IdName*> (nullptr), "Amp 1"), -1);

    EXPECT_EQ (findTableNameById (names, 5), "Amp 10");
    EXPECT_EQ (findTableNameById (names, 4), "");
    EXPECT_EQ (findTableNameById (names, 99), "");
    EXPECT_EQ (findTableNameById (static_cast<const IdName*> (nullptr), 5), "");

    EXPECT_EQ (findTableFirstBySecond (pairs, 10), 1);
    EXPECT_EQ (findTableFirstBySecond (pairs, 30), -1);
    EXPECT_EQ (findTableSecondByFirst (pairs, 3), 10);
    EXPECT_EQ (findTableSecondByFirst (pairs, 4), -1);
    EXPECT_EQ (findTableSecondByFirst (static_cast<const Pair*> (nullptr), 1), -1);

    int a = -5, b = -6;
    EXPECT_TRUE (findTablePairByKey (keyed, 9, a, b));
    EXPECT_EQ (a, 90);
    EXPECT_EQ (b, 900);
    a = b = -5;
    EXPECT_FALSE (findTablePairByKey (keyed, 7, a, b));
    EXPECT_EQ (a, -5);
    EXPECT_FALSE (findTablePairByKey (static_cast<const KeyPair*> (nullptr), 9, a, b));
}

TEST (SharedTables, NamesSortNaturallyIgnoringCase)
{
    const juce::String x ("Delay 10"), y ("delay 9");
    EXPECT_GT (compareStringsNaturally (&x, &y), 0);
    EXPECT_EQ (compareStringsNaturally (&x, nullptr), 0);
    EXPECT_EQ (compareStringsNaturally (nullptr, &y), 0);

    const IdName effects[] = { { 1, "Reverb 2" }, { 2, "amp 10" }, { 3, "Amp 2" }, { 4, "Reverb 10" }, { 5, "Chorus 1" }, { -1, "" } };
    juce::StringArray list { "first" };
    buildSortedEffectNameList (effects, list);
    EXPECT_EQ (list, juce::StringArray ({ "first", "Amp 2", "amp 10", "Chorus 1", "Reverb 2", "Reverb 10" }));
}

//==============================================================================
class SharedFiles : public testsupport::TempHomeTest
{
protected:
    juce::File folder() const { return root().getChildFile ("files"); }

    juce::StringArray namesIn (const juce::File& dir) const
    {
        juce::StringArray result;
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            result.add (f.getFileName());
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            result.addIfNotAlreadyThere (f.getFileName());
        result.sort (false);
        return result;
    }
};

TEST_F (SharedFiles, TimestampedNamesAndNumberedDuplicates)
{
    folder().createDirectory();
    juce::File file;
    ASSERT_TRUE (makeTimestampedFile (folder(), "all-layouts", ".pklayout", true, file));
    EXPECT_EQ (file.getParentDirectory(), folder());
    const auto name = file.getFileName();
    EXPECT_TRUE (name.matchesWildcard ("all-layouts_????????_??????.pklayout", false)) << name;
    EXPECT_TRUE (name.substring (12, 20).containsOnly ("0123456789")) << name;
    EXPECT_TRUE (name.substring (21, 27).containsOnly ("0123456789")) << name;
    EXPECT_FALSE (file.exists());

    // Taken names get " (2)", " (3)" before the extension.
    ASSERT_TRUE (makeTimestampedFile (folder(), "backup", ".syx", false, file));
    EXPECT_EQ (file.getFileName(), "backup.syx");
    ASSERT_TRUE (file.create());
    ASSERT_TRUE (makeTimestampedFile (folder(), "backup", ".syx", false, file));
    EXPECT_EQ (file.getFileName(), "backup (2).syx");
    ASSERT_TRUE (file.create());
    ASSERT_TRUE (makeTimestampedFile (folder(), "backup", ".syx", false, file));
    EXPECT_EQ (file.getFileName(), "backup (3).syx");

    ASSERT_TRUE (makeTimestampedFile (folder(), "", ".syx", true, file));
    EXPECT_TRUE (file.getFileName().startsWith ("_")) << file.getFileName();

    // Characters that are not allowed in a file name are removed.
    ASSERT_TRUE (makeTimestampedFile (folder(), "a/b:c*?", ".txt", false, file));
    EXPECT_EQ (file.getParentDirectory(), folder());
    EXPECT_EQ (file.getFileName(), "abc.txt");
}

// Names of 128 characters outside ASCII (a model or preset named in another
// script) take up to 512 bytes in UTF-8; the file systems take 255. The
// legal name is cut by whole characters, so that the file can be created,
// with a time stamp and a numbered duplicate appended.
TEST_F (SharedFiles, LongNamesInOtherScriptsStillMakeAFile)
{
    folder().createDirectory();
    const juce::String han = juce::String::charToString (static_cast<juce::juce_wchar> (0x97f3)); // 3 bytes
    const juce::String emoji = juce::String::charToString (static_cast<juce::juce_wchar> (0x1f3b8)); // 4 bytes
    struct Case
    {
        juce::String text;
        juce::String extension;
    };
    const Case cases[] = { { juce::String::repeatedString (han, 200), ".nam" },
                           { juce::String::repeatedString (emoji, 200), "" },
                           { juce::String::repeatedString (han, 100) + ".syx", "" } };
    for (const auto& c : cases)
    {
        const auto legal = makeLegalFileName (c.text);
        EXPECT_LE (legal.getNumBytesAsUTF8(), static_cast<size_t> (maxLegalFileNameBytes));
        EXPECT_TRUE (c.text.startsWith (legal.upToLastOccurrenceOf (".", false, false))) << legal;
        if (c.text.endsWith (".syx"))
        {
            EXPECT_TRUE (legal.endsWith (".syx")) << legal;
        }

        for (int copy = 0; copy < 2; ++copy)
        {
            juce::File file;
            ASSERT_TRUE (makeTimestampedFile (folder(), c.text, c.extension, true, file));
            EXPECT_TRUE (file.create().wasOk()) << file.getFileName().getNumBytesAsUTF8() << " bytes";
            EXPECT_TRUE (file.existsAsFile());
        }
    }
    // An ASCII name is cut by JUCE alone, as before.
    EXPECT_EQ (makeLegalFileName (juce::String::repeatedString ("a", 100)), juce::String::repeatedString ("a", 100));
}

TEST_F (SharedFiles, TimestampedFileRefusals)
{
    folder().createDirectory();
    juce::File file ("/kept");
    EXPECT_FALSE (makeTimestampedFile (folder(), "", "", true, file));
    EXPECT_FALSE (makeTimestampedFile (folder(), "..", "", false, file));
    EXPECT_FALSE (makeTimestampedFile (folder(), "x", "/../../y", false, file));
    EXPECT_EQ (file, juce::File ("/kept"));
}

TEST_F (SharedFiles, WritingCreatesTheFolderAndReplacesTheFile)
{
    const auto file = folder().getChildFile ("deeper").getChildFile ("preset.syx");
    juce::MemoryBlock first ("first contents", 14);
    EXPECT_EQ (writeMemoryBlockToFile (file, first), "");
    juce::MemoryBlock read;
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_EQ (read, first);

    // A shorter block replaces the file wholly; no temporary file is left.
    juce::MemoryBlock second ("2nd", 3);
    EXPECT_EQ (writeMemoryBlockToFile (file, second), "");
    read.reset();
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_EQ (read, second);
    EXPECT_EQ (namesIn (file.getParentDirectory()), juce::StringArray ("preset.syx"));

    EXPECT_EQ (writeMemoryBlockToFile (file, juce::MemoryBlock()), "");
    EXPECT_EQ (file.getSize(), 0);
}

TEST_F (SharedFiles, WritingToAFolderReportsTheOpenError)
{
    folder().createDirectory();
    folder().getChildFile ("inside").create();
    const auto error = writeMemoryBlockToFile (folder(), juce::MemoryBlock ("x", 1));
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_TRUE (folder().isDirectory());
    EXPECT_TRUE (folder().getChildFile ("inside").existsAsFile());
}

TEST_F (SharedFiles, AFailedWriteKeepsTheOldFile)
{
    const auto file = folder().getChildFile ("library.blk");
    juce::MemoryBlock old ("old contents that must survive", 30);
    ASSERT_EQ (writeMemoryBlockToFile (file, old), "");

    // Let the next write run out of room: files may not grow past 4 KiB.
    juce::MemoryBlock big (64 * 1024, true);
    juce::String error;
    {
        struct rlimit previous {};
        ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
        auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        struct rlimit limited = previous;
        limited.rlim_cur = 4096;
        ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
        error = writeMemoryBlockToFile (file, big);
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    EXPECT_TRUE (error.isNotEmpty());
    juce::MemoryBlock read;
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_EQ (read, old);
    EXPECT_EQ (namesIn (folder()), juce::StringArray ("library.blk"));
}

TEST (SharedProgramFolder, IsTheFoldersProgramFolder)
{
    testsupport::TempHome home;
    EXPECT_EQ (getProgramFolderPath(), home.getFolders().getProgramFolder().getFullPathName());
}

TEST (SharedTables, TheEffectNameListHoldsEveryEffectSorted)
{
    juce::StringArray list;
    buildSortedEffectNameList (list);
    ASSERT_EQ (list.size(), 211);
    EXPECT_TRUE (list.contains ("Amp 1"));
    EXPECT_TRUE (list.contains ("Shunt"));
    EXPECT_LT (list.indexOf ("Modifier 2"), list.indexOf ("Modifier 10"));
    for (int i = 1; i < list.size(); ++i)
        EXPECT_LE (list[i - 1].compareNatural (list[i], false), 0) << list[i - 1] << " / " << list[i];
}
} // namespace sharedutilitiestest
