#pragma once

#include <cstdint>

// The table of every job that talks to the unit outside the operation
// engine's own table (NamedOperations.h, whose operations carry the same two
// columns): the memory manager's operations, the song worker's jobs, the
// songs dialog's writes, the bundle thread's items, the pages' clipboard
// copies. Each row says whether the job changes what the unit holds, whether
// it fills a file, the library or a clipboard with what it read, which
// requests it reads that its result depends on, and which requests write.
//
// The tests are built from this table: each read refused and left
// unanswered in turn (nothing written after it, the job fails or names what
// it left out, the user reads the job's own reason), each write refused in
// turn (the job fails and counts it). Every job names its row to its
// UnitRoundTrip (beginJob) before its first request; one that does not is
// found by its worker's name.
//
// Adding a job: give it an id below (before `count`), a row in UnitJobs.cpp
// in the same order, send its requests through a UnitRoundTrip and name the
// row to it when the job starts (beginJob), then walk the row in a test
// (testsupport::unitJobFaults gives its cases) and register the walk
// (testsupport::UnitJobWalk, tests/support/UnitJobStarters.h): a row that no
// test walks fails EveryUnitJob.IsWalkedByATest by the job's name.
enum class UnitJobId : int
{
    // The engine's operations: their rows are those of the engine's table.
    engineOperation = 0,

    // The memory manager's worker, one row per operation code (1 to 9).
    managerWritePresets,
    managerWriteCabs,
    managerWriteNamModels,
    managerExportPresets,
    managerExportCabs,
    managerExportNamModels,
    managerUpdateAmpChannels,
    managerSoftResetAmps,
    managerExportPresetBlocks,

    // The song worker, one row per job code (1 to 14).
    songDeleteSetListSlot,
    songClearSetList,
    songExportSetLists,
    songImportSetLists,
    songClearSection,
    songCopySection,
    songSwapSections,
    songSetAllSectionPresets,
    songClearSong,
    songReadSong,
    songWriteSong,
    songClearSongs,
    songExportSongs,
    songImportSongs,

    // The songs dialog's own edits of the set list shown, from its cache.
    songsDialogCopySetList,
    songsDialogPasteSetList,
    songsDialogInsertSong,
    songsDialogMoveSlot,

    // The performance view's copies of its slots.
    performCopyControl,
    performCopyControlSet,
    performMoveControl,

    // The bundle export's items.
    bundleExportCab,
    bundleExportNamModel,

    count
};

constexpr int numUnitJobs = static_cast<int> (UnitJobId::count);

// One request of the unit: an envelope command (by its model-16 number) or
// a raw function (the function byte of the request or of the dump sent).
struct UnitRequest
{
    bool envelope;
    uint32_t number;
};

constexpr UnitRequest envelopeCommand (uint32_t number) { return { true, number }; }
constexpr UnitRequest rawFunction (uint32_t function) { return { false, function }; }

struct UnitJob
{
    static constexpr int maxRequests = 8;

    UnitJobId id;
    const char* name;        // the job as the user reads it in its failure text
    bool writesToUnit;       // changes the unit's presets, blocks, songs, layouts, cabinets, models or names
    bool writesElsewhere;    // fills a file, the block library or a clipboard with what it read from the unit
    int numReads;
    UnitRequest reads[maxRequests];   // the reads its writes or its result depend on
    int numWrites;
    UnitRequest writes[maxRequests];  // the requests that change the unit
};

// The rows in id order.
const UnitJob* getUnitJobs() noexcept;
const UnitJob& getUnitJob (UnitJobId id) noexcept;
