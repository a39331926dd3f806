// Scale files and the number readers behind the scale import and the
// parameter script, on files in a temporary folder.

#include <gtest/gtest.h>

#include "editor/GlobalScaleFiles.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>
#include <string>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace globalscalefilestest
{
namespace
{
using namespace GlobalScaleFiles;

class GlobalScaleFilesTest : public ::testing::Test
{
protected:
    juce::File file (const juce::String& name) const { return folder.getFile().getChildFile (name); }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto f = file (name);
        EXPECT_TRUE (f.replaceWithText (text));
        return f;
    }

    juce::TemporaryFile folder;
    void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory()); }
    void TearDown() override { folder.getFile().deleteRecursively(); }
};
}

TEST_F (GlobalScaleFilesTest, WrittenFilesHaveTheRootAttributesInOrderAndReadBack)
{
    const juce::StringArray texts { "-3", "0", "12", "", "<&\">", "7" };
    const auto f = file ("scale.glblscale");
    ASSERT_EQ (writeFile (f, { 33, 4, 16 }, texts), "");

    const auto bytes = f.loadFileAsString();
    EXPECT_TRUE (bytes.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (bytes.contains ("<Global-Scale version=\"1\" deviceId=\"16\" deviceMajor=\"33\""));
    EXPECT_LT (bytes.indexOf ("deviceMajor"), bytes.indexOf ("deviceMinor=\"4\""));
    EXPECT_FALSE (bytes.replace ("\r\n", "").contains ("\n"));

    juce::StringArray read { "stale" };
    DeviceIdentification device;
    ASSERT_EQ (readFile (f, read, device), "");
    EXPECT_EQ (read, texts);
    EXPECT_EQ (device.deviceId, 16);
    EXPECT_EQ (device.deviceMajor, 33);
    EXPECT_EQ (device.deviceMinor, 4);
}

TEST_F (GlobalScaleFilesTest, ReplacingAFileLeavesNoTemporaryAndAFailedWriteKeepsTheOldOne)
{
    const auto f = write ("kept.glblscale", "old");
    ASSERT_EQ (writeFile (f, {}, { "1" }), "");
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // A folder where the file should go, and a path under a plain file.
    EXPECT_EQ (writeFile (folder.getFile(), {}, { "1" }), "Unable to create file.");
    EXPECT_EQ (writeFile (f.getChildFile ("inner.glblscale"), {}, { "1" }), "Unable to create file.");
    EXPECT_TRUE (f.loadFileAsString().contains ("Global-Scale"));
}

TEST_F (GlobalScaleFilesTest, ReadingReportsMissingUnreadableAndWrongVersionFiles)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file
        const char* error;
    };
    const Case cases[] = {
        { "missing.glblscale", nullptr, "Unable to open file." },
        { "empty.glblscale", "", "Unable to open file." },
        { "broken.glblscale", "<Global-Scale version=\"1\"><param value=\"1\"", "Unable to open file." },
        { "v2.glblscale", "<Global-Scale version=\"2\"><param value=\"1\"/></Global-Scale>", "Bad file version." },
        { "noversion.glblscale", "<Global-Scale><param value=\"1\"/></Global-Scale>", "Bad file version." },
        // The root's tag is not looked at; "param" matches in any case.
        { "other.glblscale", "<Other version=\"1\"><PARAM value=\"5\"/><x value=\"9\"/><Param/></Other>", "" },
    };
    for (const auto& c : cases)
    {
        const auto f = c.text != nullptr ? write (c.name, c.text) : file (c.name);
        juce::StringArray texts { "kept" };
        DeviceIdentification device;
        EXPECT_EQ (readFile (f, texts, device), c.error) << c.name;
        const auto expected = juce::String (c.error).isEmpty() ? juce::StringArray ({ "5", "" }) : juce::StringArray ({ "kept" });
        EXPECT_EQ (texts, expected) << c.name;
    }

    juce::StringArray texts;
    DeviceIdentification device;
    EXPECT_EQ (readFile (juce::File(), texts, device), "Unable to open file.");
    EXPECT_EQ (readFile (folder.getFile(), texts, device), "Unable to open file.");
}

TEST (GlobalScaleNumbers, ScaleValuesAreTheLeadingIntegerAndUnusableNumbersAreSkipped)
{
    struct Case
    {
        const char* text;
        bool usable;
        int32_t value;
    };
    const Case cases[] = {
        { "7", true, 7 },
        { "-12 dB", true, -12 },
        { "  +3st", true, 3 },
        { "-12.9", true, -12 },
        { ".5", true, 0 },
        { "abc", true, 0 },
        { "", true, 0 },
        { "-", true, 0 },
        { "2147483647", true, 2147483647 },
        { "-2147483647", true, -2147483647 },
        { "99999999999999999999", false, 0 },
        { "2147483648", false, 0 },
        { "1e999", false, 0 },
        { "-1e999", false, 0 },
        { "nan", false, 0 },
        { "-inf", false, 0 },
        { "INFINITY", false, 0 },
    };
    for (const auto& c : cases)
    {
        int32_t value = 12345;
        EXPECT_EQ (readScaleValue (c.text, value), c.usable) << c.text;
        if (c.usable)
        {
            EXPECT_EQ (value, c.value) << c.text;
        }
    }
}

TEST (GlobalScaleNumbers, ScriptValuesAreFiniteFloatsOrSkipped)
{
    struct Case
    {
        const char* text;
        bool usable;
        float value;
    };
    const Case cases[] = {
        { "0.25", true, 0.25f },
        { "-3.5 dB", true, -3.5f },
        { "1e3", true, 1000.0f },
        { "none", true, 0.0f },
        { "", true, 0.0f },
        { "3e38", true, 3e38f },
        { "1e39", false, 0.0f },
        { "1e999", false, 0.0f },
        { "NaN", false, 0.0f },
        { "inf", false, 0.0f },
    };
    for (const auto& c : cases)
    {
        float value = 99.0f;
        EXPECT_EQ (readScriptValue (c.text, value), c.usable) << c.text;
        if (c.usable)
        {
            EXPECT_TRUE (std::isfinite (value)) << c.text;
            EXPECT_FLOAT_EQ (value, c.value) << c.text;
        }
    }
}

// A text whose bytes are not well-formed UTF-8 (here an overlong zero, C0 80,
// in front of a long tail) is read where it stands: no copy of it is made
// that could run past its buffer (the address sanitiser build shows one).
TEST (GlobalScaleNumbers, TextsWithMalformedUtf8ReadAsNoNumber)
{
    for (const auto* lead : { "  \xc0\x80", "-\xc0\x80", "\xc0\x80" })
    {
        const auto bytes = std::string (lead) + std::string (200, 'B');
        const auto text = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        int32_t scale = 12345;
        EXPECT_TRUE (readScaleValue (text, scale));
        EXPECT_EQ (scale, 0);
        float script = 99.0f;
        EXPECT_TRUE (readScriptValue (text, script));
        EXPECT_EQ (script, 0.0f);
    }
}
} // namespace globalscalefilestest
