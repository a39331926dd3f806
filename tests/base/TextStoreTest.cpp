#include <gtest/gtest.h>

#include "base/TextStore.h"
#include "support/TestSupport.h"

#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace textstoretest
{
namespace
{
class TextStoreTest : public testsupport::TempHomeTest
{
protected:
    juce::File languageFile (const juce::String& name) const
    {
        return Folders::get().getProgramFolder().getChildFile (name);
    }

    void writeLanguageFile (const juce::String& name, const std::vector<std::pair<juce::String, juce::String>>& texts) const
    {
        juce::XmlElement root ("PROPERTIES");
        for (auto& [key, value] : texts)
        {
            auto* e = root.createNewChildElement ("VALUE");
            e->setAttribute ("name", key);
            e->setAttribute ("val", value);
        }
        languageFile (name).getParentDirectory().createDirectory();
        ASSERT_TRUE (root.writeTo (languageFile (name)));
    }

    static juce::String textOf (const TextStore& store, int key)
    {
        juce::String text = "unchanged";
        store.getText (key, text);
        return text;
    }
};
}

TEST_F (TextStoreTest, BuiltInTextsWithoutALanguageFile)
{
    TextStore store;
    store.setTables (textStoreKeyNames, textStoreDefaultTexts);

    juce::String text;
    EXPECT_TRUE (store.getText (TextKeys::PROMPT_OK, text));
    EXPECT_EQ (text, "OK");

    struct Case { int key; const char* text; };
    const Case telling[] = {
        { 2, "The preset has been modified. Would you like to save your changes?" },
        { 5, "Are you sure you want to replace preset (<number>) \"<name>\" with \"<name2>\"?" },
        { 6, "Yes" },
        { 7, "No" },
        { 9, "Communication lost." },
        { 16, "Errors were encountered while reading the Library entries.\n\nPlease see the file \"block_library.log\" in the Library directory for a listing of errors." },
        { 31, "Unable to import.\nThe selected file contains data for the <QVLMODEL> and is not compatible with this firmware." },
        { 41, "Snapshot saved." },
        { 56, "Warning: your unsaved changes will be discarded.\n\nDo you want to close?" },
        { 66, "Unable to rename User Cab.\nThe cabinet data is either EMPTY or has been marked for deletion." },
        { 70, "Manage save operation in progress.\nCanceling now will not undo any operations that have already been completed.\n\nDo you want to stop operations and close now?" },
        { 102, "Communications paused.\nClick to resume..." },
        { 103, "The PAUSE function completely stops this editor from interacting with your connected Quorvel Audio product. This can be useful when troubleshooting, or to ensure the smoothest possible performance\nwhen testing a connected foot controller or MIDI device.\nAny changes you make remotely will be shown when you resume." },
        { 104, "Communications can only be paused from the Tarqon-Edit home screen." },
        { 115, "Banks can contain up to 128 entries. Please delete from the browser all entries except those to be included in your bank." },
        { 121, "CPU usage for this preset is approaching the limit of 90%. When CPU usage is high, your connected unit or this editor may become sluggish or even unpredictable. The CPU% meter itself may be slow to update until you reduce CPU levels.  See your owner's manual for more information on Preset CPU Limits." },
    };
    for (const auto& tc : telling)
        EXPECT_EQ (textOf (store, tc.key), tc.text) << "key " << tc.key;

    for (int key = 0; key < TextKeys::numKeys; ++key)
    {
        juce::String t;
        EXPECT_TRUE (store.getText (key, t)) << "key " << key;
    }
    EXPECT_FALSE (languageFile ("english.laxml").exists()) << "nothing writes the language file";
}

TEST_F (TextStoreTest, TablesHoldEachKeyOnce)
{
    for (auto* table : { textStoreKeyNames, textStoreDefaultTexts })
    {
        std::set<int> keys;
        int rows = 0;
        for (auto* row = table; row->key != -1; ++row, ++rows)
        {
            EXPECT_TRUE (keys.insert (row->key).second) << "key " << row->key;
            EXPECT_TRUE (row->text != nullptr && row->text[0] != 0) << "key " << row->key;
        }
        EXPECT_EQ (rows, 127);
        EXPECT_EQ (*keys.begin(), 0);
        EXPECT_EQ (*keys.rbegin(), 126);
    }
    // Keys 6 to 9 come before 4 and 5 in the key-name table.
    EXPECT_EQ (textStoreKeyNames[4].key, 6);
    EXPECT_EQ (textStoreKeyNames[8].key, 4);
    EXPECT_STREQ (textStoreKeyNames[8].text, "PROMPT_REPLACE_PRESET_TITLE");
}

TEST_F (TextStoreTest, LanguageFileReplacesTextsByKeyName)
{
    writeLanguageFile ("english.laxml", { { "PROMPT_OK", "Okay" },
                                          { "prompt_yes", "Ja" },          // case differs: not used
                                          { "PROMPT_NO", "" },             // an empty text
                                          { "NOT_A_KEY", "whatever" } });
    TextStore store;
    store.setTables (textStoreKeyNames, textStoreDefaultTexts);

    EXPECT_EQ (textOf (store, TextKeys::PROMPT_OK), "Okay");
    EXPECT_EQ (textOf (store, TextKeys::PROMPT_YES), "Yes");

    juce::String text = "unchanged";
    EXPECT_FALSE (store.getText (TextKeys::PROMPT_NO, text));
    EXPECT_EQ (text, "") << "an empty value replaces the default as it stands";
}

TEST_F (TextStoreTest, UnknownKeysAndMissingTablesGiveNothing)
{
    TextStore store;
    juce::String text = "unchanged";
    EXPECT_FALSE (store.getText (TextKeys::PROMPT_OK, text)) << "before the tables are set";
    EXPECT_EQ (text, "unchanged");

    store.setTables (textStoreKeyNames, textStoreDefaultTexts);
    for (int key : { 127, -1, 1000 })
    {
        EXPECT_FALSE (store.getText (key, text)) << key;
        EXPECT_EQ (text, "unchanged");
    }

    store.setTables (textStoreKeyNames, nullptr);
    EXPECT_FALSE (store.getText (TextKeys::PROMPT_OK, text));
}

TEST_F (TextStoreTest, LanguagesOpenTheirFiles)
{
    writeLanguageFile ("english.laxml", { { "PROMPT_OK", "Okay" } });
    writeLanguageFile ("default.laxml", { { "PROMPT_OK", "D'accord" } });

    TextStore store;
    store.setTables (textStoreKeyNames, textStoreDefaultTexts);
    EXPECT_EQ (store.getLanguage(), 1);
    EXPECT_EQ (store.getLanguageFile(), languageFile ("english.laxml"));
    EXPECT_EQ (textOf (store, TextKeys::PROMPT_OK), "Okay");

    store.setLanguage (2);
    EXPECT_EQ (store.getLanguageFile(), languageFile ("default.laxml"));
    EXPECT_EQ (textOf (store, TextKeys::PROMPT_OK), "D'accord");

    // Setting the current language again does not reopen the file.
    writeLanguageFile ("default.laxml", { { "PROMPT_OK", "Changed" } });
    store.setLanguage (2);
    EXPECT_EQ (textOf (store, TextKeys::PROMPT_OK), "D'accord");

    store.setLanguage (1);
    EXPECT_EQ (textOf (store, TextKeys::PROMPT_OK), "Okay");
}

TEST_F (TextStoreTest, LanguageFileIsNeverWritten)
{
    writeLanguageFile ("english.laxml", { { "PROMPT_OK", "Okay" } });
    const auto before = languageFile ("english.laxml").loadFileAsString();
    {
        TextStore store;
        store.setTables (textStoreKeyNames, textStoreDefaultTexts);
        store.setLanguage (3);
        store.setLanguage (1);
    }
    EXPECT_EQ (languageFile ("english.laxml").loadFileAsString(), before);
    EXPECT_FALSE (languageFile ("default.laxml").exists());
}
} // namespace textstoretest
