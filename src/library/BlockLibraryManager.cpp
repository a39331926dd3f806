#include "library/BlockLibraryManager.h"
#include "base/SharedUtilities.h"

#include "base/GlobalConfiguration.h"
#include "device/link/IdentificationMessages.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserMessages.h"

#include <algorithm>

namespace blocklibrarymanager
{
// The library's sub-folder of each block type that has one.
struct TypeFolder
{
    int32_t blockType;
    const char* folder;
};

constexpr TypeFolder typeFolders[] = {
    { 2, "Controllers" },       { 7, "Compressor" },         { 8, "Graphic EQ" },        { 9, "Parametric EQ" },
    { 10, "Amplifier" },        { 11, "Cabinet" },           { 12, "Reverb" },           { 13, "Delay" },
    { 14, "Multi Delay" },      { 15, "Plex Delay" },        { 16, "Chorus" },           { 17, "Flanger" },
    { 18, "Rotary" },           { 19, "Phaser" },            { 20, "Wahwah" },           { 21, "Formant" },
    { 22, "Tremolo-Panner" },   { 23, "Pitch Shifter" },     { 24, "Filter" },           { 25, "Drive" },
    { 26, "Enhancer" },         { 28, "Mixer" },             { 29, "Feedback Send" },    { 30, "Feedback Return" },
    { 31, "Synth" },            { 32, "Vocoder" },           { 33, "Megatap Delay" },    { 34, "Crossover" },
    { 35, "Gate-Expander" },    { 36, "Ring Modulator" },    { 37, "Multiband Compressor" },
    { 38, "Ten-Tap Delay" },    { 39, "Resonator" },         { 40, "Volume-Pan" },       { 41, "Input 1" },
    { 42, "Input 2" },          { 43, "Input 3" },           { 44, "Input 4" },          { 45, "Input USB" },
    { 46, "Output 1" },         { 47, "Output 2" },          { 48, "Output 3" },         { 49, "Output 4" },
    { 50, "Looper" },           { 51, "Sonalign" },          { 52, "Realtime Analyzer" }, { 53, "Scene MIDI" },
    { 54, "Multiplexer" },      { 55, "IR Player" },         { 56, "Foot Controller" },  { 57, "Preset PK" },
    { 58, "Performance" },      { 59, "Dynamic Distortion" }, { 60, "NAM Player" },
};

// JUCE's natural comparison of texts ignoring case (digit runs by value,
// runs of white space as one), over texts already decoded and upper-cased:
// sorting then decodes each name once instead of in every comparison.
using SortKey = std::vector<juce::juce_wchar>;

SortKey sortKeyOf (const juce::String& name)
{
    SortKey key;
    key.reserve ((size_t) name.length() + 1);
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        key.push_back (c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c < 128 ? c : juce::CharacterFunctions::toUpperCase (c));
    }
    key.push_back (0);
    return key;
}

// ASCII characters are classified here, the rest by JUCE (the C library).
bool isSpace (juce::juce_wchar c) noexcept
{
    return c < 128 ? (c == ' ' || (c >= 9 && c <= 13)) : juce::CharacterFunctions::isWhitespace (c);
}

bool isDigit (juce::juce_wchar c) noexcept
{
    return c < 128 ? (c >= '0' && c <= '9') : juce::CharacterFunctions::isDigit (c);
}

bool isLetterOrDigit (juce::juce_wchar c) noexcept
{
    return c < 128 ? ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                   : juce::CharacterFunctions::isLetterOrDigit (c);
}

int compareDigitsRight (const juce::juce_wchar* s1, const juce::juce_wchar* s2) noexcept
{
    for (int bias = 0;; ++s1, ++s2)
    {
        const bool d1 = isDigit (*s1), d2 = isDigit (*s2);
        if (! (d1 || d2)) return bias;
        if (! d1) return -1;
        if (! d2) return 1;
        if (*s1 != *s2 && bias == 0)
            bias = *s1 < *s2 ? -1 : 1;
    }
}

int compareDigitsLeft (const juce::juce_wchar* s1, const juce::juce_wchar* s2) noexcept
{
    for (;; ++s1, ++s2)
    {
        const bool d1 = isDigit (*s1), d2 = isDigit (*s2);
        if (! (d1 || d2)) return 0;
        if (! d1) return -1;
        if (! d2) return 1;
        if (*s1 != *s2) return *s1 < *s2 ? -1 : 1;
    }
}

int compareNaturally (const juce::juce_wchar* s1, const juce::juce_wchar* s2) noexcept
{
    for (bool firstLoop = true;; firstLoop = false)
    {
        const bool space1 = isSpace (*s1), space2 = isSpace (*s2);
        if (! firstLoop && (space1 != space2))
        {
            if (*s1 == 0) return -1;
            if (*s2 == 0) return 1;
            return space2 ? 1 : -1;
        }
        while (isSpace (*s1)) ++s1;
        while (isSpace (*s2)) ++s2;

        if (isDigit (*s1) && isDigit (*s2))
        {
            const int result = (*s1 == '0' || *s2 == '0') ? compareDigitsLeft (s1, s2) : compareDigitsRight (s1, s2);
            if (result != 0)
                return result;
        }

        const auto c1 = *s1++;
        const auto c2 = *s2++;
        if (c1 == c2)
        {
            if (c1 == 0)
                return 0;
            continue;
        }
        const bool alnum1 = isLetterOrDigit (c1);
        const bool alnum2 = isLetterOrDigit (c2);
        if (alnum2 && ! alnum1) return -1;
        if (alnum1 && ! alnum2) return 1;
        return c1 < c2 ? -1 : 1;
    }
}

// Natural order of names, ignoring case; equal names keep their order.
void sortByName (juce::Array<BlockData*>& found)
{
    std::vector<std::pair<SortKey, BlockData*>> keyed;
    keyed.reserve ((size_t) found.size());
    for (auto* entry : found)
        keyed.emplace_back (sortKeyOf (entry->name), entry);
    std::stable_sort (keyed.begin(), keyed.end(), [] (const auto& a, const auto& b) {
        return compareNaturally (a.first.data(), b.first.data()) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        found.set ((int) i, keyed[i].second);
}

// A folder text as a relative path of legal file names: each segment
// between separators (either kind) made one legal name, empty segments and
// "." and ".." left out, so that the path cannot leave the library folder.
juce::String legalRelativeFolder (const juce::String& folder)
{
    juce::StringArray segments;
    segments.addTokens (folder, "/\\", {});
    juce::StringArray kept;
    for (const auto& segment : segments)
    {
        const auto legal = makeLegalFileName (segment.trim());
        if (legal.isNotEmpty() && legal != "." && legal != "..")
            kept.add (legal);
    }
    return kept.joinIntoString ("/");
}
} // namespace blocklibrarymanager

//==============================================================================
BlockLibraryManager::BlockLibraryManager() = default;

BlockLibraryManager::~BlockLibraryManager()
{
    cancelPendingUpdate();
    folderScan.reset();
    log.reset();
    const juce::ScopedLock sl (lock);
    entries.clear();
    retiredEntries.clear();
    selections.clear();
    acceptedModels.clear();
}

//==============================================================================
void BlockLibraryManager::setSettings (GlobalConfiguration* settingsStore)
{
    settings = settingsStore;
}

void BlockLibraryManager::setDevice (uint16_t model, uint8_t major, uint8_t minor)
{
    const juce::ScopedLock sl (lock);
    unit = { model, major, minor };
}

bool BlockLibraryManager::isDevice (uint16_t model, uint8_t major, uint8_t minor) const
{
    const juce::ScopedLock sl (lock);
    return unit.deviceId == model && unit.firmwareMajor == major && unit.firmwareMinor == minor;
}

BlockLibraryManager::UnitIdentity BlockLibraryManager::getUnit() const
{
    const juce::ScopedLock sl (lock);
    return unit;
}

BlockLibraryAccess::DeviceIdentification BlockLibraryManager::getDeviceIdentification() const
{
    const auto u = getUnit();
    return { static_cast<uint8_t> (u.deviceId), u.firmwareMajor, u.firmwareMinor };
}

void BlockLibraryManager::setAcceptedModels (const AcceptedModel* table)
{
    if (table == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    for (auto* row = table; row->deviceId != -1; ++row)
        acceptedModels.add (*row);
}

void BlockLibraryManager::clearAcceptedModels()
{
    const juce::ScopedLock sl (lock);
    acceptedModels.clear();
}

juce::File BlockLibraryManager::getLibraryFolder() const
{
    if (settings == nullptr || ! juce::File::isAbsolutePath (settings->blocksDefsDir))
        return {};
    return juce::File (settings->blocksDefsDir);
}

void BlockLibraryManager::checkLibraryDirectory()
{
    if (settings == nullptr)
        return;
    const auto folder = getLibraryFolder();
    if (folder != juce::File() && folder.isDirectory())
        return;
    const auto result = folder != juce::File() ? folder.createDirectory()
                                               : juce::Result::fail ("The path \"" + settings->blocksDefsDir
                                                                     + "\" is not a full path.");
    if (result.failed())
        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Library",
                                              "Unable to create Library directory: " + result.getErrorMessage() + "\n"
                                                  + "Please correct the Library path in the Preferences::Workspace.");
}

//==============================================================================
bool BlockLibraryManager::mayChangeEntries() const
{
    return ! loadRunning.load() || juce::Thread::getCurrentThreadId() == loadThread.load();
}

void BlockLibraryManager::removeEntryAt (int index)
{
    const juce::ScopedLock sl (lock);
    auto* entry = entries.removeAndReturn (index);
    if (entry == nullptr)
        return;
    // Without a message thread, or on it, nobody else can be reading it.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr || juce::MessageManager::existsAndIsCurrentThread())
    {
        delete entry;
        return;
    }
    // A message-thread caller may be reading it right now.
    retiredEntries.add (entry);
    triggerAsyncUpdate();
}

void BlockLibraryManager::handleAsyncUpdate()
{
    const juce::ScopedLock sl (lock);
    retiredEntries.clear();
}

uint16_t BlockLibraryManager::addEntry (BlockData* block, bool markModified, bool stampDevice)
{
    std::unique_ptr<BlockData> owned (block);
    if (owned == nullptr || ! mayChangeEntries())
        return 0;

    const juce::ScopedLock sl (lock);
    if (stampDevice)
    {
        owned->deviceId = unit.deviceId;
        owned->firmwareMajor = unit.firmwareMajor;
        owned->firmwareMinor = unit.firmwareMinor;
        owned->modified = true;
    }
    if (markModified)
        owned->modified = true;
    owned->entryId = nextEntryId;
    // Entry id 0 means "not taken": the count skips it when it wraps.
    if (++nextEntryId == 0)
        nextEntryId = 1;
    return entries.add (owned.release())->entryId;
}

uint16_t BlockLibraryManager::addBlock (BlockData* block, int& resultCode)
{
    std::unique_ptr<BlockData> owned (block);
    resultCode = BlockData::resultInvalidFormat;
    if (owned == nullptr)
        return 0;
    if (! mayChangeEntries())
    {
        resultCode = resultLibraryBusy;
        return 0;
    }

    const juce::ScopedLock sl (lock);

    // A block type that no effect of the unit has.
    if (getFirstEffectIdOfType (owned->blockType) < 0)
    {
        resultCode = BlockData::resultIncompatibleEffectType;
        return 0;
    }

    const int32_t device[3] = { owned->deviceId, owned->firmwareMajor, owned->firmwareMinor };
    bool needsTranslation = false;
    resultCode = checkCompatibility (device, owned->blockType, needsTranslation);
    if (resultCode != 0)
        return 0;

    if (needsTranslation)
    {
        resultCode = translateBlock (*owned);
        if (resultCode != 0)
            return 0;
        // The data is now the connected unit's: the entry says so. Under
        // the model and firmware of its file, a later write (a rename, say)
        // would store translated data as untranslated, and the next load
        // would translate it a second time. The file itself is unchanged
        // until the entry is written for another reason.
        if (unit.deviceId != 0)
        {
            owned->deviceId = unit.deviceId;
            owned->firmwareMajor = unit.firmwareMajor;
            owned->firmwareMinor = unit.firmwareMinor;
        }
    }

    // A taken name: the entry shows a free one, the file keeps its own until
    // the entry is written again for another reason.
    juce::String unique;
    if (! isNameFreeLocked (owned->blockType, owned->name) && makeUniqueName (owned->blockType, owned->name, unique))
    {
        owned->name = unique;
        owned->modified = false;
    }

    if (! isUuidFree (owned->uuid))
        owned->newUuid();

    owned->entryId = nextEntryId;
    if (++nextEntryId == 0)
        nextEntryId = 1;
    resultCode = BlockData::resultOk;
    return entries.add (owned.release())->entryId;
}

uint16_t BlockLibraryManager::readBlockFile (const juce::String& path, int& resultCode, juce::String& message)
{
    resultCode = BlockData::resultCannotOpen;
    message.clear();
    if (! mayChangeEntries())
    {
        resultCode = resultLibraryBusy;
        message = libraryBusyText;
        return 0;
    }

    // A file is never loaded twice: its old entry goes first.
    {
        const juce::ScopedLock sl (lock);
        for (int i = 0; i < entries.size(); ++i)
            if (entries.getUnchecked (i)->filePath == path)
            {
                removeEntryAt (i);
                break;
            }
    }

    auto block = std::make_unique<BlockData>();
    resultCode = block->readFromFile (path);
    if (resultCode == BlockData::resultOk)
    {
        // addBlock deletes a block it refuses; the text of code 8 needs the
        // block's model and firmware, so a copy of them is kept.
        BlockData identity;
        identity.deviceId = block->deviceId;
        identity.firmwareMajor = block->firmwareMajor;
        identity.firmwareMinor = block->firmwareMinor;
        const auto id = addBlock (block.release(), resultCode);
        if (id != 0)
            return id;
        if (resultCode == resultLibraryBusy)
        {
            message = libraryBusyText;
            return 0;
        }
        message = path + ": " + identity.getResultText (resultCode);
    }
    else
    {
        message = path + ": " + block->getResultText (resultCode);
    }
    logMessage (message);
    return 0;
}

uint16_t BlockLibraryManager::readBlockFile (const juce::File& file, int& resultCode, juce::String& text)
{
    return readBlockFile (file.getFullPathName(), resultCode, text);
}

bool BlockLibraryManager::saveBlockToLibrary()
{
    if (settings == nullptr || ! mayChangeEntries())
        return false;
    const auto libraryFolder = getLibraryFolder();
    if (libraryFolder == juce::File())
        return false;

    const juce::String timeSuffix = juce::Time::getCurrentTime().formatted ("_%Y%m%d_%H%M%S");
    bool allWritten = true;

    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
    {
        if (! entry->modified)
            continue;

        juce::File target;
        if (entry->filePath.isNotEmpty() && juce::File::isAbsolutePath (entry->filePath)
            && juce::File (entry->filePath).existsAsFile())
        {
            target = juce::File (entry->filePath);
        }
        else
        {
            auto folder = blocklibrarymanager::legalRelativeFolder (
                entry->folderName.isNotEmpty() ? entry->folderName : getFolderNameOfType (entry->blockType));
            if (folder.isEmpty())
                folder = "unnamed";
            auto fileName = entry->name.trimEnd();
            if (fileName.isEmpty())
                fileName = "unnamed";
            fileName = makeLegalFileName (fileName);
            target = libraryFolder.getChildFile (folder).getChildFile (
                fileName + (entry->appendTimestamp ? timeSuffix : juce::String()) + ".blk");
            if (! target.isAChildOf (libraryFolder))
            {
                allWritten = false;
                continue;
            }
        }

        // An entry whose write failed stays modified, so that it is written
        // again later.
        if (entry->writeToFile (target.getFullPathName()))
            entry->modified = false;
        else
            allWritten = false;
    }
    return allWritten;
}

bool BlockLibraryManager::isEntrySaved (uint16_t entryId) const
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (entry->entryId == entryId)
            return ! entry->modified;
    return false;
}

bool BlockLibraryManager::deleteBlockFile (const juce::Uuid& uuid, bool deleteFile)
{
    if (! mayChangeEntries())
        return false;
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < entries.size(); ++i)
    {
        auto* entry = entries.getUnchecked (i);
        if (entry->uuid != uuid)
            continue;

        if (deleteFile && entry->filePath.isNotEmpty() && juce::File::isAbsolutePath (entry->filePath))
        {
            const juce::File file (entry->filePath);
            if (file.existsAsFile() && ! file.deleteFile())
                UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Library",
                                                      "Failed deleting file:" + entry->filePath
                                                          + juce::String::formatted ("\n\nwriteAccess(%d), hidden(%d).",
                                                                                     file.hasWriteAccess() ? 1 : 0,
                                                                                     file.isHidden() ? 1 : 0));
        }
        removeEntryAt (i);
        return true;
    }
    return false;
}

bool BlockLibraryManager::removeEntryById (uint16_t entryId)
{
    juce::Uuid uuid;
    {
        const juce::ScopedLock sl (lock);
        auto* entry = findByEntryId (entryId);
        if (entry == nullptr)
            return false;
        uuid = entry->uuid;
    }
    return deleteBlockFile (uuid, true);
}

void BlockLibraryManager::clearEntries()
{
    if (! mayChangeEntries())
        return;
    const juce::ScopedLock sl (lock);
    while (! entries.isEmpty())
        removeEntryAt (entries.size() - 1);
}

void BlockLibraryManager::resetEntries()
{
    if (! mayChangeEntries())
        return;
    const juce::ScopedLock sl (lock);
    clearEntries();
    nextEntryId = 1;
}

//==============================================================================
BlockData* BlockLibraryManager::findByName (int32_t blockType, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (entry->blockType == blockType && entry->name == name)
            return entry;
    return nullptr;
}

BlockData* BlockLibraryManager::findByEntryId (uint16_t entryId)
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (entry->entryId == entryId)
            return entry;
    return nullptr;
}

BlockData* BlockLibraryManager::findByUuid (const juce::Uuid& uuid)
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (entry->uuid == uuid)
            return entry;
    return nullptr;
}

BlockData* BlockLibraryManager::findByPath (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (entry->filePath == path)
            return entry;
    return nullptr;
}

bool BlockLibraryManager::isNameFreeLocked (int32_t blockType, const juce::String& name) const
{
    for (auto* entry : entries)
        if (entry->blockType == blockType && entry->name == name)
            return false;
    return true;
}

bool BlockLibraryManager::isNameFree (int32_t blockType, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    return isNameFreeLocked (blockType, name);
}

bool BlockLibraryManager::isUuidFree (const juce::Uuid& uuid)
{
    return findByUuid (uuid) == nullptr;
}

bool BlockLibraryManager::makeUniqueName (int32_t blockType, const juce::String& name, juce::String& unique)
{
    const juce::ScopedLock sl (lock);
    // One more number than there are entries is always enough.
    for (int number = 1; number <= entries.size() + 1; ++number)
    {
        const auto candidate = name + "(" + juce::String (number) + ")";
        if (isNameFreeLocked (blockType, candidate))
        {
            unique = candidate;
            return true;
        }
    }
    return false;
}

bool BlockLibraryManager::getEntriesForType (int32_t blockType, juce::Array<juce::Uuid>& uuids)
{
    juce::Array<BlockData*> found;
    getEntriesForType (blockType, found);
    for (auto* entry : found)
        uuids.add (entry->uuid);
    return ! found.isEmpty();
}

void BlockLibraryManager::getEntriesForType (int32_t blockType, juce::Array<BlockData*>& out)
{
    juce::Array<BlockData*> found;
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (entry->blockType == blockType)
            found.add (entry);
    blocklibrarymanager::sortByName (found);
    out.addArray (found);
}

bool BlockLibraryManager::collectBlockTypes (juce::Array<int32_t>& types)
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        types.addIfNotAlreadyThere (entry->blockType);
    return ! entries.isEmpty();
}

int BlockLibraryManager::getNumEntries()
{
    const juce::ScopedLock sl (lock);
    return entries.size();
}

void BlockLibraryManager::forEachEntry (const std::function<bool (BlockData&)>& visitor)
{
    const juce::ScopedLock sl (lock);
    for (auto* entry : entries)
        if (! visitor (*entry))
            return;
}

//==============================================================================
int BlockLibraryManager::getSelection (uint16_t effectId, int channel)
{
    const juce::ScopedLock sl (lock);
    for (const auto& s : selections)
        if (s.effectId == effectId && s.channel == channel)
            return s.entryId;
    return -1;
}

void BlockLibraryManager::setSelection (uint16_t effectId, int channel, uint16_t entryId)
{
    const juce::ScopedLock sl (lock);
    if (channel < 0)
    {
        clearSelectionsOfEffect (effectId);
    }
    else
    {
        removeSelection (effectId, channel);
        removeSelection (effectId, -1);
    }
    selections.add ({ effectId, channel, entryId, true });
}

bool BlockLibraryManager::removeSelection (uint16_t effectId, int channel)
{
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < selections.size(); ++i)
        if (selections.getReference (i).effectId == effectId && selections.getReference (i).channel == channel)
        {
            selections.remove (i);
            return true;
        }
    return false;
}

void BlockLibraryManager::clearSelectionsOfEffect (uint16_t effectId)
{
    const juce::ScopedLock sl (lock);
    selections.removeIf ([effectId] (const BlockSelection& s) { return s.effectId == effectId; });
}

void BlockLibraryManager::clearSelectionsOfEntry (uint16_t entryId)
{
    const juce::ScopedLock sl (lock);
    selections.removeIf ([entryId] (const BlockSelection& s) { return s.entryId == entryId; });
}

void BlockLibraryManager::clearSelections()
{
    const juce::ScopedLock sl (lock);
    selections.clear();
}

bool BlockLibraryManager::markSelection (uint16_t effectId, int channel)
{
    const juce::ScopedLock sl (lock);
    for (auto& s : selections)
        if (s.effectId == effectId && s.channel == channel)
        {
            s.marked = true;
            return true;
        }
    return false;
}

bool BlockLibraryManager::unmarkSelectionOfEntry (uint16_t entryId)
{
    const juce::ScopedLock sl (lock);
    for (auto& s : selections)
        if (s.entryId == entryId)
        {
            s.marked = false;
            return true;
        }
    return false;
}

bool BlockLibraryManager::isSelectionOfEntryMarked (uint16_t entryId)
{
    const juce::ScopedLock sl (lock);
    for (const auto& s : selections)
        if (s.entryId == entryId)
            return s.marked;
    return false;
}

//==============================================================================
bool BlockLibraryManager::beginFolderScan()
{
    folderScan.reset();
    if (settings == nullptr)
        return false;
    const auto folder = getLibraryFolder();
    // Symbolic links are followed, but not into a cycle.
    if (folder.isDirectory())
        folderScan = std::make_unique<juce::RangedDirectoryIterator> (folder, true, "*.blk", juce::File::findFiles,
                                                                      juce::File::FollowSymlinks::noCycles);
    loggedSinceScan = false;
    return true;
}

bool BlockLibraryManager::scanNextFile (juce::String& fileName, int& resultCode, juce::String& message)
{
    if (settings == nullptr || folderScan == nullptr)
        return false;
    if (*folderScan == juce::RangedDirectoryIterator())
    {
        folderScan.reset();
        return false;
    }
    const auto file = (*folderScan)->getFile();
    ++(*folderScan);
    if (readBlockFile (file.getFullPathName(), resultCode, message) != 0)
        fileName = file.getFileName();
    return true;
}

void BlockLibraryManager::deleteAllBlocks()
{
    // The first step of a load: from here until its end, other threads may
    // read the library but not change its entries.
    loadThread = juce::Thread::getCurrentThreadId();
    loadRunning = true;
    clearEntries();
}

void BlockLibraryManager::setEntryCounter (uint16_t next)
{
    const juce::ScopedLock sl (lock);
    nextEntryId = next == 0 ? 1 : next;
}

bool BlockLibraryManager::readNextBlockFile()
{
    juce::String fileName, message;
    int code = 0;
    if (scanNextFile (fileName, code, message))
        return true;
    endFolderWalk();
    return false;
}

void BlockLibraryManager::endFolderWalk()
{
    if (mayChangeEntries())
    {
        folderScan.reset();
        loadRunning = false;
        loadThread = nullptr;
    }
}

int BlockLibraryManager::translateBlock (BlockData& block)
{
    FirmwareVersion source;
    source.major = block.firmwareMajor;
    source.minor = block.firmwareMinor;
    source.model = static_cast<uint8_t> (block.deviceId);
    source.version = static_cast<float> (block.firmwareMajor) + static_cast<float> (block.firmwareMinor) / 100.0f;

    juce::MemoryBlock first;
    if (! block.messages.isEmpty())
        first = *block.messages.getFirst();
    int code = translateBlockData (source, first);
    if (code != 0)
        return code;
    block.messages.clear();
    block.messages.add (new juce::MemoryBlock (std::move (first)));

    for (auto* chunk : block.chunks)
    {
        code = translateBlockData (source, chunk->data);
        if (code != 0)
            return code;
    }
    return 0;
}

void BlockLibraryManager::openLog()
{
    log.reset();
    logFolder = getLibraryFolder();
    if (logFolder == juce::File())
        return;
    // Opening cuts the file to its last 128 KiB and writes the start lines.
    log = std::make_unique<juce::FileLogger> (logFolder.getChildFile (logFileName), juce::String());
}

void BlockLibraryManager::logMessage (const juce::String& line)
{
    {
        const juce::ScopedLock sl (logLock);
        // The log lives in the library folder, which the settings may move.
        if (log == nullptr || logFolder != getLibraryFolder())
            openLog();
        if (log != nullptr)
            log->logMessage (line);
    }
    loggedSinceScan = true;
}

int BlockLibraryManager::checkCompatibility (const int32_t* device, int32_t, bool& needsTranslation)
{
    if (device == nullptr)
        return BlockData::resultDeviceMismatch;
    const juce::ScopedLock sl (lock);
    for (const auto& row : acceptedModels)
    {
        if (row.deviceId != device[0])
            continue;
        needsTranslation = row.translate != 0;
        // The major as stored: the beta bit is not masked here.
        const bool older = device[1] < row.minimumMajor || (device[1] == row.minimumMajor && device[2] < row.minimumMinor);
        return older ? BlockData::resultFirmwareMismatch : BlockData::resultOk;
    }
    return BlockData::resultDeviceMismatch;
}

int BlockLibraryManager::translateBlockData (const FirmwareVersion&, juce::MemoryBlock&)
{
    return 0;
}

juce::String BlockLibraryManager::getFolderNameOfType (int32_t blockType)
{
    for (const auto& row : blocklibrarymanager::typeFolders)
        if (row.blockType == blockType)
            return row.folder;
    return {};
}
