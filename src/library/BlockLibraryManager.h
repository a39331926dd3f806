#pragma once

#include "library/BlockData.h"
#include "library/BlockLibraryAccess.h"
#include "library/BlockLibraryLoader.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>

class GlobalConfiguration;
struct FirmwareVersion;

// A unit model whose blocks the library accepts. Tables of them end with a
// record whose deviceId is -1.
struct AcceptedModel
{
    int32_t deviceId = -1;
    int32_t minimumMajor = 0;
    int32_t minimumMinor = 0;
    uint8_t translate = 0; // 1: blocks of the model are translated as they are added
};

// Which library entry was last applied to which effect and channel.
struct BlockSelection
{
    uint16_t effectId = 0;
    int32_t channel = -1; // -1: for every channel of the effect
    uint16_t entryId = 0;
    bool marked = false;
};

// The block library: one BlockData per ".blk" file of the library folder (the
// settings' block library folder and its sub-folders), held while the program
// runs. It loads the folder (checking that every block fits the connected
// unit and translating those that need it), keeps entry names unique per
// block type, lists the entries of a type in name order, writes changed
// entries back, deletes entries with their files, remembers which entry was
// last applied to which effect and channel, and logs the files that failed to
// load to "block_library.log" in the library folder.
//
// Threads: the library load runs on the operation engine's job thread
// (BlockLibraryLoader); everything else is called on the message thread.
// The entries, the selections and the unit's identity are guarded by the
// library's own lock. While a load runs, calls from any other thread that
// would change the entries are refused (their results say so). Entries that
// the load removes are deleted on the message thread afterwards, so that an
// entry found by a message-thread caller stays valid for the rest of that
// caller's message callback.
//
// The device layers (Tier3BlockLibraryManager, K3BlockLibraryManager)
// decide which blocks fit the unit and translate them.
class BlockLibraryManager : public BlockLibraryAccess,
                            public BlockLibraryLoader,
                            private juce::AsyncUpdater
{
public:
    // readBlockFile's code when a load runs on another thread.
    static constexpr int resultLibraryBusy = 10;
    static constexpr const char* libraryBusyText = "The block library is being loaded. Please try again when it has finished.";
    // What a save tells the user when saveBlockToLibrary could not write the
    // entry (no library folder, or the folder cannot take the file).
    static constexpr const char* writeFailedText = "The library entry could not be written to the library folder.";
    static constexpr const char* logFileName = "block_library.log";

    BlockLibraryManager();
    ~BlockLibraryManager() override;

    BlockLibraryManager (const BlockLibraryManager&) = delete;
    BlockLibraryManager& operator= (const BlockLibraryManager&) = delete;

    //==============================================================================
    // Set-up and state.
    void setSettings (GlobalConfiguration* settingsStore);
    GlobalConfiguration* getSettings() const noexcept { return settings; }
    // The connected unit: model and firmware bytes (bit 0x40 of the major
    // marks a beta).
    void setDevice (uint16_t model, uint8_t major, uint8_t minor) override;
    bool isDevice (uint16_t model, uint8_t major, uint8_t minor) const;
    // Appends copies of the records up to the one whose deviceId is -1.
    void setAcceptedModels (const AcceptedModel* table);
    void clearAcceptedModels();
    // Creates the library folder when it is missing; a "Library" box tells
    // of a failure. Nothing happens without settings.
    void checkLibraryDirectory();
    // The library folder of the settings; juce::File() without settings or
    // with a path that is not absolute.
    juce::File getLibraryFolder() const;
    // Whether a line was logged since the last folder scan began.
    bool hasLogged() const noexcept { return loggedSinceScan.load(); }
    // Whether a library load runs now.
    bool isLoading() const noexcept { return loadRunning.load(); }

    //==============================================================================
    // Entries. Pointers returned stay valid until the entry is removed or the
    // library is loaded again; callers change an entry through its pointer
    // only while no load runs (isLoading), as the load reads the names.

    // Takes the block (null is ignored) without checks and gives it the next
    // entry id; with stampDevice it takes the unit's model and firmware and
    // is marked modified, with markModified it is marked. Returns the entry
    // id; 0 when the block was null or refused (it is then deleted).
    uint16_t addEntry (BlockData* block, bool markModified, bool stampDevice);
    // Reads a block file into the library (an entry of the same path is
    // replaced). Returns the new entry id, or 0 with the code and the text
    // (which is also logged) when the file was not taken.
    uint16_t readBlockFile (const juce::String& path, int& resultCode, juce::String& message);
    // Takes a freshly read block after the checks (block type, unit, firmware,
    // translation, unique name and uuid). Returns the entry id, or 0 with
    // the code (the block is then deleted).
    uint16_t addBlock (BlockData* block, int& resultCode);
    // Writes every modified entry to its file (a new file under the block
    // type's folder for an entry without one). False when nothing could be
    // tried (no settings, or a load runs) or a write failed.
    bool saveBlockToLibrary();
    // Whether the entry of that id is in the library and has no change left
    // unwritten (its last save reached its file).
    bool isEntrySaved (uint16_t entryId) const;
    // Removes the entry of that uuid (and its file with deleteFile); false
    // when there is none, or a load runs.
    bool deleteBlockFile (const juce::Uuid& uuid, bool deleteFile);
    bool removeEntryById (uint16_t entryId);
    void clearEntries();
    void resetEntries();

    BlockData* findByName (int32_t blockType, const juce::String& name);
    BlockData* findByEntryId (uint16_t entryId) override;
    BlockData* findByUuid (const juce::Uuid& uuid) override;
    BlockData* findByPath (const juce::String& path);
    bool isNameFree (int32_t blockType, const juce::String& name);
    bool isUuidFree (const juce::Uuid& uuid);
    // The name followed by "(1)", "(2)" ... : the first that is free.
    bool makeUniqueName (int32_t blockType, const juce::String& name, juce::String& unique);
    // The uuids of the type's entries in natural name order (ignoring case).
    bool getEntriesForType (int32_t blockType, juce::Array<juce::Uuid>& uuids);
    bool collectBlockTypes (juce::Array<int32_t>& types);
    int getNumEntries();

    //==============================================================================
    // Selections.
    int getSelection (uint16_t effectId, int channel) override;
    void setSelection (uint16_t effectId, int channel, uint16_t entryId) override;
    bool removeSelection (uint16_t effectId, int channel);
    void clearSelectionsOfEffect (uint16_t effectId);
    void clearSelectionsOfEntry (uint16_t entryId);
    void clearSelections() override;
    bool markSelection (uint16_t effectId, int channel);
    bool unmarkSelectionOfEntry (uint16_t entryId);
    bool isSelectionOfEntryMarked (uint16_t entryId);

    //==============================================================================
    // Loading, translation and the log.
    bool beginFolderScan();
    // Reads the next file of the scan; its name goes to fileName when it was
    // taken. False when the scan has no further file.
    bool scanNextFile (juce::String& fileName, int& resultCode, juce::String& message);
    // Translates the first message block and each chunk; 0 or the first
    // non-zero code.
    int translateBlock (BlockData& block);
    void logMessage (const juce::String& line);

    // Whether the block of the model, firmware and type fits the unit, and
    // whether it is to be translated; device is {model, major, minor}, null
    // allowed. 0, 7 or 8.
    virtual int checkCompatibility (const int32_t* device, int32_t blockType, bool& needsTranslation);
    // Translates one block dump (or modifier chunk) of the source firmware
    // for the unit; 0 or an error code, the data unchanged on failure.
    virtual int translateBlockData (const FirmwareVersion& source, juce::MemoryBlock& data);

    // The library's folder name of a block type; empty when it has none.
    static juce::String getFolderNameOfType (int32_t blockType);

    //==============================================================================
    // BlockLibraryAccess.
    void getEntriesForType (int32_t blockType, juce::Array<BlockData*>& out) override;
    void forEachEntry (const std::function<bool (BlockData&)>& visitor) override;
    uint16_t readBlockFile (const juce::File& file, int& resultCode, juce::String& text) override;
    void clearSelection (uint16_t effectId) override { clearSelectionsOfEffect (effectId); }
    bool hasLoggedErrors() const override { return hasLogged(); }
    DeviceIdentification getDeviceIdentification() const override;

    // BlockLibraryLoader.
    void deleteAllBlocks() override;
    void setEntryCounter (uint16_t next) override;
    void startFolderWalk() override { beginFolderScan(); }
    bool readNextBlockFile() override;
    void endFolderWalk() override;

protected:
    // The connected unit as last set.
    struct UnitIdentity
    {
        uint16_t deviceId = 0;
        uint8_t firmwareMajor = 0;
        uint8_t firmwareMinor = 0;
    };
    UnitIdentity getUnit() const;

private:
    // Whether the calling thread may change the entries now.
    bool mayChangeEntries() const;
    // Removes the entry at the index; one removed off the message thread is
    // kept until the message thread deletes it.
    void removeEntryAt (int index);
    void handleAsyncUpdate() override;
    void openLog();
    bool isNameFreeLocked (int32_t blockType, const juce::String& name) const;

    mutable juce::CriticalSection lock;
    GlobalConfiguration* settings = nullptr;
    UnitIdentity unit;
    uint16_t nextEntryId = 1;
    juce::OwnedArray<BlockData> entries;
    juce::OwnedArray<BlockData> retiredEntries;
    juce::Array<BlockSelection> selections;
    juce::Array<AcceptedModel> acceptedModels;

    std::unique_ptr<juce::RangedDirectoryIterator> folderScan;
    juce::CriticalSection logLock;
    std::unique_ptr<juce::FileLogger> log;
    juce::File logFolder;
    std::atomic<bool> loggedSinceScan { false };

    std::atomic<bool> loadRunning { false };
    std::atomic<juce::Thread::ThreadID> loadThread { nullptr };
};
