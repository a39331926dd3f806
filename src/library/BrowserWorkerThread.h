#pragma once

#include "library/BrowserData.h"
#include "platform/BoundedFileRead.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The folder scan of the browser pane: walks the folders and files it is
// given, reads each file that can hold items of the list being filled, and
// keeps one BROWSER_DATA per item found. The chooser dialog owns one worker,
// sets it up while it is stopped, starts it, polls its count and current
// file, and takes its items once it has ended.
//
// List kinds: 0 presets, 1 user cabs, 2 Plenara IRs, 3 NAM models.
//
// Locks: each group of state has its own critical section (items, target
// unit, list kind, scan request, current file, WAV format). run holds the
// scan-request lock for the whole scan, takes the target-unit lock and then
// the list-kind lock while deciding on a file, and the current-file lock
// inside the items lock when it adds an item. Callers on the message thread
// take one lock at a time. The exit flag is tested before each path, each
// folder entry and each chunk of a bank file: a stop request ends the scan
// after the chunk or file in hand, and the items found so far stay.
class BrowserWorkerThread : public juce::Thread
{
public:
    enum ListKind : int32_t
    {
        presetList = 0,
        userCabList = 1,
        plenaraList = 2,
        namList = 3
    };

    // Longer than the reading of one file or chunk.
    static constexpr int stopWaitMs = 10000;

    BrowserWorkerThread();
    // Asks a running scan to stop and waits for it (never kills it), then
    // deletes the items still held.
    ~BrowserWorkerThread() override;

    // Set-up, while the thread is stopped.
    void setListKind (int32_t kind);
    void setTargetUnit (const TargetUnitInfo& unit);
    // 1 left, 2 right, 3 both channels of a stereo WAV.
    void setWavImportFormat (int32_t format);
    // Replaces the paths and both flags.
    void setScanRequest (const juce::StringArray& paths, bool recursive, bool bankFiles);

    int getNumItems() const;
    juce::String getCurrentFile() const;

    // Appends every item found to the destination, which takes ownership,
    // and empties the worker's list; then clears the current file.
    void takeItems (juce::OwnedArray<BROWSER_DATA>& destination);
    // The texts of the files the scan refused unread for their size (far
    // larger than any file of their kind), and empties that list.
    juce::StringArray takeRefusals();

    // The scan: every path of the request in order.
    void run() override;

    // Reads one file by its extension for the current list kind, adding an
    // item per thing found. Called by run; tests and the fuzz target call it
    // directly.
    void readFile (const juce::File& file);

    // Whether a .syx file of the type (SyxFileKind) made for the model
    // belongs in the current list for the target unit. The cab tests look at
    // the file's bytes to tell a full-resolution file.
    bool acceptsFile (int32_t fileType, uint8_t fileModel, const juce::MemoryBlock& fileData);

    // Whether a preset made for the file model may go to a unit of the unit
    // model.
    static bool isPresetModelAccepted (uint32_t unitModel, uint8_t fileModel) noexcept;

    // Whether the bytes hold a full-resolution IR: a SysEx dump whose
    // function is 0x5A, or raw data longer than 16 bytes whose 32-bit
    // little-endian word at byte 64 is 0x10000.
    static bool isPlenaraData (const juce::MemoryBlock& data) noexcept;

    //==========================================================================
    // Comparators of the browser list's sorts: negative when a goes before b,
    // zero when either is missing. Every order is ascending.
    // Natural order of the names, without regard to case.
    static int32_t compareByName (const BROWSER_DATA* a, const BROWSER_DATA* b);
    // Natural order of the display names (getDisplayName).
    static int32_t compareByDisplayName (const BROWSER_DATA* a, const BROWSER_DATA* b);
    // The order in which the worker found the items.
    static int32_t compareById (const BROWSER_DATA* a, const BROWSER_DATA* b);
    // Natural order of the file names. An item whose file no longer exists
    // sorts after every item whose file does; two such items compare equal.
    static int32_t compareByFileName (const BROWSER_DATA* a, const BROWSER_DATA* b);
    // Last-modification times, older first; missing files as for
    // compareByFileName.
    static int32_t compareByModificationTime (const BROWSER_DATA* a, const BROWSER_DATA* b);

    // The name when the item is out of a bank or has no path; otherwise the
    // file name of the path without its extension.
    static juce::String getDisplayName (const BROWSER_DATA& item);

private:
    int32_t getListKind() const;
    int32_t getWavImportFormat() const;
    bool isBankFilesOn() const;

    void scanFolder (const juce::File& folder, const juce::String& pattern, bool recursive);
    void readSyxFile (const juce::File& file, int32_t listKind);
    void readPresetChunk (const juce::File& file, const juce::MemoryBlock& chunk, uint8_t model,
                          const juce::String& progressText);

    void readCab (const juce::File& file, const juce::MemoryBlock& chunk, const juce::String& progressText);
    void readIrFile (const juce::File& file, const juce::MemoryBlock& data);
    void readWavFile (const juce::File& file);
    void readNamFile (const juce::File& file);
    // True (and the text kept) when the file is larger than the limit.
    // The file read whole within the limit (a read the thread's exit ends);
    // false when it was not read, with the refusal kept when it was larger
    // than the limit.
    bool readWithin (const juce::File& file, const FileLimit& limit, juce::MemoryBlock& data);
    void addRefusal (const juce::String& text);
    void readNamSysEx (const juce::File& file, const juce::MemoryBlock& chunk, bool fromBank);

    void addItem (const juce::String& path, const juce::String& progressText, const juce::String& name, int32_t kind,
                  const juce::MemoryBlock& data, int32_t fromBank);

    mutable juce::CriticalSection itemsLock;
    juce::OwnedArray<BROWSER_DATA> items;
    juce::StringArray refusals;
    int32_t nextId = 0;

    mutable juce::CriticalSection targetLock;
    TargetUnitInfo target;

    mutable juce::CriticalSection listKindLock;
    int32_t listKind = presetList;

    mutable juce::CriticalSection requestLock;
    juce::StringArray requestPaths;
    bool requestRecursive = true;
    bool requestBankFiles = true;

    mutable juce::CriticalSection currentFileLock;
    juce::String currentFile;

    mutable juce::CriticalSection wavFormatLock;
    int32_t wavImportFormat = 3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserWorkerThread)
};
