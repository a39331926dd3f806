#pragma once

#include "device/engine/DeviceManagerThread.h"
#include "perform/SongSetListData.h"

#include <atomic>

// Runs one song or set-list job against the unit on a worker thread: import,
// export and clearing of all songs, reading, writing and clearing one song,
// section operations, and import, export, clearing and slot deletion of set
// lists. Every step is one parameter round trip on the Global block that the
// thread sends and waits for before the next (DeviceManagerThread's blocking
// requests).
//
// The songs dialog makes one object per job with its copy of the unit's
// firmware record, starts it, polls getStatusText while it runs (empty once
// it has ended), reads the results after it has ended and deletes it. The
// start operations and result readers refuse while the thread runs, so the
// record lists are never touched from both threads at once.
//
// A read that fails or times out leaves its field unread: a job that moves,
// copies or swaps values writes nothing once a read it depends on failed.
// Writes go through the worker's counting write round trip: a refusal or no
// answer is a value not written. The job counts every failed request
// (getFailedRequestCount), and one that could not do its work fails with its
// own reason (hasFailed, getFailureText): what the unit now holds. Once the
// thread is asked to exit, the remaining requests fail without being sent.
class SongSetListThread : public DeviceManagerThread
{
public:
    // Job codes.
    static constexpr int32_t deleteSetListSlotJob = 1;
    static constexpr int32_t clearSetListJob = 2;
    static constexpr int32_t exportSetListsJob = 3;
    static constexpr int32_t importSetListsJob = 4;
    static constexpr int32_t clearSectionJob = 5;
    static constexpr int32_t copySectionJob = 6;
    static constexpr int32_t swapSectionsJob = 7;
    static constexpr int32_t setAllSectionPresetsJob = 8;
    static constexpr int32_t clearSongJob = 9;
    static constexpr int32_t readSongJob = 10;
    static constexpr int32_t writeSongJob = 11;
    static constexpr int32_t clearSongsJob = 12;
    static constexpr int32_t exportSongsJob = 13;
    static constexpr int32_t importSongsJob = 14;

    // With the unit's firmware record (its model byte goes into every
    // message) and the base class's default thread name.
    explicit SongSetListThread (const FirmwareVersion& device);

    // Longer than the request in flight, which a job told to exit still
    // waits out (SysExRequest::defaultTimeoutMs); queued ones are withdrawn.
    static constexpr int stopWaitMs = 5000;
    // Stops a running job first.
    ~SongSetListThread() override;

    // Runs the job stored by the last start operation; any other code does
    // nothing.
    void run() override;

    // A song job reads no parameter definitions and no cabinet names.
    bool shouldReadParameter (int blockType, int paramId) override;
    void readAllCabNames (bool userBanks, bool scratchpad) override;
    void readCabNames (int bank) override;

    //==============================================================================
    // Start operations (message thread): false, changing nothing, while a
    // job runs; otherwise they store their arguments and the job code and
    // start the thread. A set list of -1 means all four.
    bool startDeleteSetListSlot (int32_t setList, int32_t slot);
    bool startClearSetList (int32_t setList);
    bool startExportSetLists (int32_t setList);
    bool startImportSetLists (int32_t setList, const juce::Array<SetListData>& records);
    bool startClearSection (int32_t song, int32_t section);
    bool startCopySection (int32_t song, int32_t fromSection, int32_t toSection);
    bool startSwapSections (int32_t song, int32_t section, int32_t otherSection);
    bool startSetAllSectionPresets (int32_t song, int32_t preset);
    bool startClearSong (int32_t song);
    bool startReadSong (int32_t song);
    bool startWriteSong (int32_t song, const SongData& record);
    bool startClearSongs();
    bool startExportSongs();
    bool startImportSongs (const juce::Array<SongData>& records);

    //==============================================================================
    // Results (message thread): each copies nothing while the job runs.
    void getSongs (juce::Array<SongData>& out) const;      // appends the songs of job 13
    void getSetLists (juce::Array<SetListData>& out) const; // appends the set lists of job 3
    void getSong (SongData& out) const;                     // the song of job 10

    // The requests of the last job that failed, timed out or were refused
    // by the unit (its steps were left undone); read once the job ended.
    int getFailedRequestCount() const noexcept { return failedRequests.load(); }
    // The songs (of jobs 10 and 13) or set lists (of job 3), numbered from
    // 0, that could not be read whole: such a job gives no result.
    juce::Array<int> getUnreadItems() const;
    // The code of the job last started (0 before any).
    int32_t getJob() const noexcept { return job; }

    //==============================================================================
    // Steps shared by the jobs (worker thread).

    // Sets the five name parameters from the first on to the packed name
    // (packNameParameters: trimmed, ten characters, two per parameter).
    void writeName (int firstParamId, const juce::String& text);
    // The song's name, then each section's name, preset and scene.
    void writeSong (int song, const SongData& record);
    // A fresh record with the song's id, each field read from the unit;
    // false when a request failed (that field then keeps its default, and
    // the record is no reading of the unit).
    bool readSong (int song, SongData& record);
    // Resets the section's name parameters, then sets preset and scene to 0.
    void clearSection (int song, int section);
    // Clears sections 5 to 0, then resets the song's name parameters.
    void clearSong (int song);

protected:
    // The jobs, in code order.
    void deleteSetListSlot();
    void clearSetList();
    void exportSetLists();
    void importSetLists();
    void copySection();
    void swapSections();
    void setAllSectionPresets();
    void clearAllSongs();
    void exportAllSongs();
    void importAllSongs();

    // One round trip each on the Global block; false (and counted as
    // failed) when the request failed, was refused, or the thread is asked
    // to exit (then nothing is sent).
    bool setValue (int paramId, int32_t value);
    bool resetValue (int paramId);
    bool readValue (int paramId, int32_t& value);
    bool readText (int paramId, juce::String& text);

    // The end of a job that writes: one whose writes the unit did not all
    // take fails with their number and the outcome (what the unit now
    // holds), unless the job set its own reason.
    void endJob (const juce::String& outcome);

    // A section's seven values: its five name parameters, preset and scene.
    static constexpr int sectionValueCount = nameParameterCount + 2;
    static std::array<int, sectionValueCount> sectionParameters (int song, int section);
    // Reads the section of song whole; false at the first read that failed.
    bool readSection (int section, std::array<int32_t, sectionValueCount>& values);

    // Stores the job and starts the thread; false while one runs.
    bool startJob (int32_t code);
    // The set lists a set-list job works on: all four for -1, the one
    // named for 0 to 3, none otherwise.
    juce::Array<int> setListTargets() const;

    int32_t job = 0;
    int32_t setList = 0;
    int32_t slot = 0;
    int32_t song = 0;
    int32_t sectionA = 0;
    int32_t sectionB = 0;
    int32_t presetValue = 0;
    SongData songRecord;
    juce::Array<SongData> songs;
    juce::Array<SetListData> setLists;

    std::atomic<int> failedRequests { 0 };
    juce::Array<int> unreadItems; // written by the job, read once it ended

private:
    JUCE_DECLARE_NON_COPYABLE (SongSetListThread)
};
