#include "base/XmlPropertiesFile.h"
#include "base/ProductPropertiesOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// The settings and language files: read through the program's own XML and
// number readers, written so that every value reads back as it was set.
namespace
{
class XmlPropertiesFileTest : public testsupport::TempHomeTest
{
protected:
    juce::File file() const { return root().getChildFile ("folder/test.settings"); }

    void writeFile (const juce::String& text) const
    {
        ASSERT_TRUE (file().getParentDirectory().createDirectory());
        ASSERT_TRUE (file().replaceWithText (text));
    }

    static juce::PropertiesFile::Options savedAtOnce()
    {
        auto options = makeProductPropertiesOptions (".settings");
        options.millisecondsBeforeSaving = -1;
        return options;
    }
};
}

TEST_F (XmlPropertiesFileTest, ValuesReadBackExactlyAsTheyWereSet)
{
    // Texts the framework's parser hung on or read past the end of, texts
    // that look like XML, control characters and text outside ASCII.
    const juce::String values[] = {
        "<a><?b?>c",
        "<a>&#x",
        "<a><b/></a>",
        "line one\nline two\ttab\r",
        juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x82\xac"),
        "",
        "  blanks  ",
    };

    {
        XmlPropertiesFile out (file(), savedAtOnce());
        for (int i = 0; i < (int) std::size (values); ++i)
            out.setValue ("KEY_" + juce::String (i), values[i]);
        ASSERT_TRUE (out.needsToBeSaved());
        ASSERT_TRUE (out.save());
        EXPECT_FALSE (out.needsToBeSaved());
    }

    XmlPropertiesFile in (file(), savedAtOnce());
    ASSERT_TRUE (in.isValidFile());
    for (int i = 0; i < (int) std::size (values); ++i)
        EXPECT_EQ (in.getValue ("KEY_" + juce::String (i)), values[i]) << i;
}

TEST_F (XmlPropertiesFileTest, NumbersAreReadWithRangeChecks)
{
    writeFile ("<PROPERTIES>"
               "<VALUE name=\"INT\" val=\"42\"/>"
               "<VALUE name=\"HUGE\" val=\"99999999999999999999\"/>"
               "<VALUE name=\"MIN\" val=\"-2147483648\"/>"
               "<VALUE name=\"EXP\" val=\"1e9999999999\"/>"
               "<VALUE name=\"REAL\" val=\"0.35\"/>"
               "<VALUE name=\"TEXT\" val=\"abc\"/>"
               "<VALUE name=\"ON\" val=\"1\"/>"
               "<VALUE name=\"OFF\" val=\"0\"/>"
               "</PROPERTIES>");
    XmlPropertiesFile f (file(), savedAtOnce());
    ASSERT_TRUE (f.isValidFile());
    EXPECT_EQ (f.getIntValue ("INT", 7), 42);
    EXPECT_EQ (f.getIntValue ("HUGE", 7), 2147483647);
    EXPECT_EQ (f.getIntValue ("MIN", 7), -2147483647 - 1);
    EXPECT_EQ (f.getIntValue ("EXP", 7), 0);
    EXPECT_EQ (f.getIntValue ("TEXT", 7), 0);
    EXPECT_EQ (f.getIntValue ("ABSENT", 7), 7);
    EXPECT_DOUBLE_EQ (f.getDoubleValue ("REAL", 7.0), 0.35);
    EXPECT_DOUBLE_EQ (f.getDoubleValue ("EXP", 7.0), 0.0);
    EXPECT_DOUBLE_EQ (f.getDoubleValue ("ABSENT", 7.0), 7.0);
    EXPECT_TRUE (f.getBoolValue ("ON", false));
    EXPECT_FALSE (f.getBoolValue ("OFF", true));
    EXPECT_FALSE (f.getBoolValue ("TEXT", true));
    EXPECT_TRUE (f.getBoolValue ("ABSENT", true));
}

TEST_F (XmlPropertiesFileTest, ValuesStoredAsElementsByEarlierVersionsAreRead)
{
    writeFile ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"STATE\"><WINDOW x=\"1\"/></VALUE>\n"
               "  <VALUE name=\"\" val=\"no name\"/>\n"
               "  <OTHER name=\"X\" val=\"not a value\"/>\n"
               "</PROPERTIES>\n");
    XmlPropertiesFile f (file(), savedAtOnce());
    ASSERT_TRUE (f.isValidFile());
    EXPECT_EQ (f.getValue ("STATE"), "<WINDOW x=\"1\"/>");
    EXPECT_FALSE (f.containsKey ("X"));
    EXPECT_EQ (f.getAllProperties().size(), 1);
}

TEST_F (XmlPropertiesFileTest, AFileThatIsNoPropertiesFileIsInvalidAndUntouched)
{
    for (auto* text : { "<a><?b?>c", "<OTHER/>", "not xml" })
    {
        writeFile (text);
        {
            XmlPropertiesFile f (file(), savedAtOnce());
            EXPECT_FALSE (f.isValidFile()) << text;
            EXPECT_FALSE (f.needsToBeSaved());
        }
        EXPECT_EQ (file().loadFileAsString(), text);
    }

    // A file that does not exist yet is a valid, empty file.
    XmlPropertiesFile fresh (root().getChildFile ("new/fresh.settings"), savedAtOnce());
    EXPECT_TRUE (fresh.isValidFile());
    EXPECT_EQ (fresh.getAllProperties().size(), 0);
}

TEST_F (XmlPropertiesFileTest, ChangesAreSavedWhenTheFileGoes)
{
    {
        XmlPropertiesFile f (file(), savedAtOnce());
        f.setValue ("A", 12);
        f.setValue ("B", true);
    }
    XmlPropertiesFile again (file(), savedAtOnce());
    EXPECT_EQ (again.getIntValue ("A"), 12);
    EXPECT_TRUE (again.getBoolValue ("B"));

    // With doNotSave nothing is written.
    auto options = savedAtOnce();
    options.doNotSave = true;
    const auto other = root().getChildFile ("folder/unsaved.settings");
    {
        XmlPropertiesFile f (other, options);
        f.setValue ("A", 1);
        EXPECT_FALSE (f.save());
    }
    EXPECT_FALSE (other.exists());
}
