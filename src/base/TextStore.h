#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "base/SingletonHolder.h"
#include "base/XmlPropertiesFile.h"
#include "base/TextStoreTables.h"

#include <memory>

// The user interface's texts by integer key. Each key has a key name and a
// built-in default text (TextStoreTables); a language file next to the program
// ("english.laxml" for language 1, "default.laxml" for any other) may replace
// a text: its property named after the key name is used as it stands. Nothing
// in the program writes to the language file. Message thread only.
class TextStore
{
public:
    // Sets language 1 and opens its file; the tables stay unset until
    // setTables().
    TextStore();
    ~TextStore();

    void setTables (const TextStoreRecord* keyNameTable, const TextStoreRecord* defaultTextTable);

    // Opens the file of another language; the current one does nothing.
    void setLanguage (int newLanguage);
    int getLanguage() const noexcept { return language; }

    // Opens the file of the current language (a missing file gives no
    // replacements), replacing the one held.
    void open();
    juce::File getLanguageFile() const;

    // Writes the text of the key (the language file's value, else the
    // default) and returns true when it is not empty. Returns false with the
    // string left as it was when a table is unset, the key is not in the
    // tables, its name or default is empty, or no file is open.
    bool getText (int key, juce::String& text) const;

private:
    static const char* findInTable (const TextStoreRecord* table, int key) noexcept;

    int language = 1;
    std::unique_ptr<XmlPropertiesFile> file;
    juce::PropertiesFile::Options options;
    const TextStoreRecord* keyNames = nullptr;
    const TextStoreRecord* defaultTexts = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TextStore)
    TARQON_DECLARE_SINGLETON (TextStore)
};
