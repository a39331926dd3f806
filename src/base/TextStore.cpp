#include "base/ProductPropertiesOptions.h"
#include "base/TextStore.h"

#include "platform/Folders.h"

TARQON_IMPLEMENT_SINGLETON (TextStore)

namespace
{
const char* const defaultLanguageFileStem = "default";
const char* const languageFileSuffix = ".laxml";
}

TextStore::TextStore()
{
    options = makeProductPropertiesOptions (languageFileSuffix);

    open();
}

TextStore::~TextStore()
{
    if (file != nullptr)
        file->saveIfNeeded();
}

void TextStore::setTables (const TextStoreRecord* keyNameTable, const TextStoreRecord* defaultTextTable)
{
    keyNames = keyNameTable;
    defaultTexts = defaultTextTable;
}

void TextStore::setLanguage (int newLanguage)
{
    if (newLanguage == language)
        return;

    language = newLanguage;
    if (file != nullptr)
        file->saveIfNeeded();
    file.reset();
    open();
}

juce::File TextStore::getLanguageFile() const
{
    juce::String fileName;
    if (auto* name = findInTable (textStoreLanguageFiles, language))
        fileName = name;
    if (fileName.isEmpty())
        fileName = juce::String (defaultLanguageFileStem) + languageFileSuffix;

    const auto folder = Folders::get().getProgramFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile (fileName);
}

void TextStore::open()
{
    const auto path = getLanguageFile();
    if (path == juce::File())
    {
        file.reset();
        return;
    }

    const auto folder = path.getParentDirectory();
    if (! folder.isDirectory())
        folder.createDirectory();

    file = std::make_unique<XmlPropertiesFile> (path, options);
}

const char* TextStore::findInTable (const TextStoreRecord* table, int key) noexcept
{
    if (table == nullptr)
        return nullptr;
    for (auto* row = table; row->key != -1; ++row)
        if (row->key == key)
            return row->text;
    return nullptr;
}

bool TextStore::getText (int key, juce::String& text) const
{
    if (keyNames == nullptr || defaultTexts == nullptr || file == nullptr)
        return false;

    const juce::String name (juce::CharPointer_UTF8 (findInTable (keyNames, key)));
    const juce::String defaultText (juce::CharPointer_UTF8 (findInTable (defaultTexts, key)));
    if (name.isEmpty() || defaultText.isEmpty())
        return false;

    // The file's value replaces the default as it stands, even when empty.
    text = file->getValue (name, defaultText);
    return text.isNotEmpty();
}
