#pragma once

#include <cstdint>
#include <initializer_list>

class PresetStateMachine;

// The device operations that the editor runs against the unit, by their
// index in the operation engine. The device manager owns one state machine
// per operation.
enum class OperationId : int
{
    queryDeviceVersion = 0,
    initialization,
    queryDeviceName,
    libraryLoad,
    queryAllParamDefinitions,
    queryParamDefinition,
    refreshPresetNames,
    refreshCabinetNames,
    refreshNamModels,
    changePreset,
    revertPreset,              // 10
    clearPreset,
    setPresetName,
    savePreset,
    fileSnapshot,
    fileExportToSysex,
    getPresetData,
    fileExportToTemplates,
    exportPresetBundle,
    importPresetBundle,
    pastePreset,               // 20
    changeScene,
    setSceneName,
    copyScene,
    swapScenes,
    setTempo,
    deleteBlock,
    insertBlock,
    bypassBlock,
    setBypassInAllScenes,
    bypassAllBlocksInScene,    // 30
    resetBlock,
    setChannel,
    setChannelInAllScenes,
    copyChannel,
    blockConnect,
    moveBlock,
    swapBlocks,
    blockCopy,
    blockPaste,
    libraryQuery,              // 40: one block
    libraryQueryAll,           // block id 0
    importUserCab,
    exportUserCab,
    channelCopy,
    channelPaste,
    channelCopyToAll,
    clearLayout,
    copyLayout,
    pasteLayout,
    clearSwitch,               // 50
    copySwitch,
    pasteSwitch,
    swapSwitch,
    clearPresetSwitch,
    copyPresetSwitch,
    pastePresetSwitch,
    download,
    unlinkAllGlobalBlocks,
    batchSetBlockParameter,
    listPresetSceneNames,      // 60
    exportBlockXml
};

constexpr int numNamedOperations = 62;

constexpr int toIndex (OperationId id) noexcept { return static_cast<int> (id); }

// How one operation is set up: its display name, its event pair (0: none),
// its step codes, which step (if any) is optional, the changes it makes
// to the default progress behaviour, whether it changes what the unit
// holds (the quit asks before it cuts such an operation, queued or running),
// and whether it writes what it read from the unit somewhere else (a file,
// the block library, a clipboard), where nothing it could not read may go.
struct NamedOperation
{
    static constexpr int maxSteps = 8;

    OperationId id;
    const char* name;
    int32_t beginEvent;
    int32_t endEvent;
    int numSteps;
    int32_t steps[maxSteps];
    int optionalStepIndex;   // -1: every step is mandatory
    bool silent;             // no progress bar and no wait cursor
    bool immediateStatus;    // the progress bar shows at once (no status delay)
    bool writesToUnit;       // changes the unit's presets, blocks, scenes, layouts, cabinets or names
    bool writesElsewhere;    // fills a file, the block library or a clipboard with what it read from the unit
};

// The 62 operations in set-up order (which is index order).
const NamedOperation* getNamedOperations() noexcept;

// Events that the engine posts by itself, outside any operation.
namespace EngineEvent
{
constexpr int32_t operationsAborted = 1; // parameters (0, 0)
constexpr int32_t deviceInUse = 2;       // parameters (1, 0)
}

// Gives a machine its steps, events, progress behaviour and name, as the
// manager does once for each of its operations.
void configureNamedOperation (PresetStateMachine& machine, const NamedOperation& operation);
