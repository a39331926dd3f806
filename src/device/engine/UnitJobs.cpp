#include "device/engine/UnitJobs.h"

#include <iterator>

namespace
{
using Id = UnitJobId;

constexpr UnitRequest presetDumpRead = rawFunction (0x03);
constexpr UnitRequest presetDumpWrite = rawFunction (0x77);
constexpr UnitRequest cabRead = rawFunction (0x19);
// The high-resolution form (the Tarqon III from firmware 22 on); the older
// units' user-cab form (0x7A) comes from the same builder.
constexpr UnitRequest cabWrite = rawFunction (0x5A);
constexpr UnitRequest cabClear = rawFunction (0x1B);
constexpr UnitRequest namModelRead = rawFunction (0x1C);
constexpr UnitRequest namModelWrite = rawFunction (0x54);
constexpr UnitRequest blockDataRead = rawFunction (0x1F);

constexpr UnitRequest changePreset = envelopeCommand (39);
constexpr UnitRequest storePreset = envelopeCommand (38);
constexpr UnitRequest setPresetName = envelopeCommand (40);
constexpr UnitRequest getPresetName = envelopeCommand (42);
constexpr UnitRequest blockRecord = envelopeCommand (1);
constexpr UnitRequest setBlockChannel = envelopeCommand (22);
constexpr UnitRequest getParameterValue = envelopeCommand (26);
constexpr UnitRequest getParameter = envelopeCommand (27);
constexpr UnitRequest presetState = envelopeCommand (46);
constexpr UnitRequest resetBlock = envelopeCommand (52);
constexpr UnitRequest dataId = envelopeCommand (57);
constexpr UnitRequest getCabName = envelopeCommand (75);
constexpr UnitRequest setValue = envelopeCommand (9);
constexpr UnitRequest resetValue = envelopeCommand (15);
constexpr UnitRequest setValueWord = envelopeCommand (82);
constexpr UnitRequest softReset = envelopeCommand (135);
constexpr UnitRequest getNamModelInfo = envelopeCommand (136);

// Rows: id, name, writes to the unit, fills a file, the library or a
// clipboard; reads (count, requests); writes (count, requests).
constexpr UnitJob jobTable[] = {
    { Id::engineOperation, "An operation of the engine", false, false, 0, {}, 0, {} },

    // The memory manager. A save reads back the slot's name or record after
    // its store: the list shows what the unit now holds.
    { Id::managerWritePresets, "Saving presets in Manage Presets", true, false,
      1, { getPresetName }, 4, { changePreset, presetDumpWrite, setPresetName, storePreset } },
    { Id::managerWriteCabs, "Saving cabs in Manage Cabs", true, false,
      1, { getCabName }, 2, { cabWrite, cabClear } },
    { Id::managerWriteNamModels, "Saving NAM models in Manage NAM", true, false,
      1, { getNamModelInfo }, 1, { namModelWrite } },
    { Id::managerExportPresets, "Exporting presets in Manage Presets", false, true, 1, { presetDumpRead }, 0, {} },
    { Id::managerExportCabs, "Exporting cabs in Manage Cabs", false, true, 1, { cabRead }, 0, {} },
    { Id::managerExportNamModels, "Exporting NAM models in Manage NAM", false, true, 1, { namModelRead }, 0, {} },
    { Id::managerUpdateAmpChannels, "Updating amp channels in Manage Presets", true, false,
      3, { blockRecord, getParameter, getParameterValue },
      6, { changePreset, setBlockChannel, resetBlock, setValue, setValueWord, storePreset } },
    { Id::managerSoftResetAmps, "Resetting amp blocks in Manage Presets", true, false,
      1, { blockRecord }, 4, { changePreset, setBlockChannel, softReset, storePreset } },
    { Id::managerExportPresetBlocks, "Exporting preset blocks in Manage Presets", false, true,
      4, { presetState, blockRecord, blockDataRead, dataId }, 0, {} },

    // The song worker. Slots, presets and scenes are read as values, names
    // as texts; a job that moves, copies or swaps reads all it writes first.
    { Id::songDeleteSetListSlot, "Deleting a song from the set list", true, false, 1, { getParameter }, 1, { setValue } },
    { Id::songClearSetList, "Clearing the set list", true, false, 0, {}, 1, { setValue } },
    { Id::songExportSetLists, "Exporting set lists", false, true, 2, { getParameterValue, getParameter }, 0, {} },
    { Id::songImportSetLists, "Importing set lists", true, false, 0, {}, 1, { setValue } },
    { Id::songClearSection, "Clearing the section", true, false, 0, {}, 2, { resetValue, setValue } },
    { Id::songCopySection, "Copying the section", true, false, 1, { getParameter }, 1, { setValue } },
    { Id::songSwapSections, "Swapping the sections", true, false, 1, { getParameter }, 1, { setValue } },
    { Id::songSetAllSectionPresets, "Setting the preset of every section", true, false, 0, {}, 1, { setValue } },
    { Id::songClearSong, "Clearing the song", true, false, 0, {}, 2, { resetValue, setValue } },
    { Id::songReadSong, "Copying the song", false, true, 2, { getParameterValue, getParameter }, 0, {} },
    { Id::songWriteSong, "Writing the song", true, false, 0, {}, 1, { setValue } },
    { Id::songClearSongs, "Clearing all songs", true, false, 0, {}, 2, { resetValue, setValue } },
    { Id::songExportSongs, "Exporting songs", false, true, 2, { getParameterValue, getParameter }, 0, {} },
    { Id::songImportSongs, "Importing songs", true, false, 0, {}, 1, { setValue } },

    // The songs dialog writes the slots it read into its cache; a write the
    // unit refuses is told, and the read-back shows what the unit holds.
    { Id::songsDialogCopySetList, "Copy Setlist", false, true, 1, { getParameter }, 0, {} },
    { Id::songsDialogPasteSetList, "Paste Setlist", true, false, 0, {}, 1, { setValue } },
    { Id::songsDialogInsertSong, "Dropping a song between the set list's slots", true, false,
      1, { getParameter }, 1, { setValue } },
    { Id::songsDialogMoveSlot, "Moving a slot of the set list", true, false, 1, { getParameter }, 1, { setValue } },

    // The performance view's slots: type, block and parameter as values,
    // the two labels as texts; a refused write is told.
    { Id::performCopyControl, "Copying a performance control", false, true, 2, { getParameter, getParameterValue }, 0, {} },
    { Id::performCopyControlSet, "Copying the performance controls to the other set", true, false,
      2, { getParameter, getParameterValue }, 1, { setValue } },
    { Id::performMoveControl, "Moving a performance control", true, false,
      2, { getParameter, getParameterValue }, 1, { setValue } },

    // The bundle export reads each cabinet and model the preset uses.
    { Id::bundleExportCab, "Exporting the preset bundle's cabinets", false, true, 2, { getCabName, cabRead }, 0, {} },
    { Id::bundleExportNamModel, "Exporting the preset bundle's NAM models", false, true, 1, { namModelRead }, 0, {} },
};

static_assert (std::size (jobTable) == numUnitJobs, "one row per unit job");

constexpr bool rowsAreInIdOrder()
{
    for (int i = 0; i < numUnitJobs; ++i)
        if (static_cast<int> (jobTable[i].id) != i)
            return false;
    return true;
}

static_assert (rowsAreInIdOrder(), "rows in unit job id order");
}

const UnitJob* getUnitJobs() noexcept
{
    return jobTable;
}

const UnitJob& getUnitJob (UnitJobId id) noexcept
{
    return jobTable[static_cast<int> (id)];
}
