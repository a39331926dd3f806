#pragma once

#include "sim/SimCabinetStore.h"
#include "sim/SimNamStore.h"
#include "sim/SimPreset.h"
#include "sim/SimPresetGenerator.h"

#include <juce_core/juce_core.h>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

// The status codes the simulated unit answers with (0 is success).
namespace SimStatus
{
constexpr uint8_t ok = 0;
constexpr uint8_t badRequest = 1;   // malformed or unknown request
constexpr uint8_t notAvailable = 2; // no such block, slot or instance; nothing free
constexpr uint8_t badChecksum = 3;  // a dump whose footer or word count does not match
constexpr uint8_t outOfRange = 4;   // a preset, scene or cell number out of range
constexpr uint8_t cpuLimit = 7;     // an insert that would take the processor load above its limit
}

// Who the unit is.
struct SimIdentity
{
    uint8_t model = 16;
    int firmwareMajor = 33;
    int firmwareMinor = 0;
    bool beta = false;
    bool markII = false; // 1024 presets and the larger memory
    // Older firmware leaves the preset count out of its device information.
    bool reportsPresetCount = true;
    juce::String deviceName { "Tarqon III" };
    juce::String firmwareText { "Tarqon III firmware" };

    int presetCount() const noexcept { return markII ? 1024 : 512; }
    // The 0x08 reply's major byte: bit 0x40 marks a beta firmware.
    uint8_t majorByte() const noexcept { return static_cast<uint8_t> ((firmwareMajor & 0x3F) | (beta ? 0x40 : 0)); }
    int namSlotCount() const noexcept { return firmwareMajor >= 33 ? (markII ? 256 : 128) : 0; }
};

// A parameter's value as the unit reports it.
struct SimParamReading
{
    uint16_t word = 0;
    float normalised = 0.0f;
    float plain = 0.0f;
    juce::String text;
};

// Everything the simulated unit holds: identity, stored presets, the edit
// buffer with the current preset number, edited flag, scene and selected
// grid cell, the Global block, block change counters, cabinet slots and NAM
// slots. Not locked itself: the unit holds its lock around every use.
//
// Every operation that the unit's messages or its front panel perform is a
// method here returning a SimStatus code.
class SimUnitState
{
public:
    SimUnitState();

    SimIdentity identity;
    SimCabinetStore cabinets;
    SimNamStore nam;

    //==========================================================================
    // Presets.

    int getPresetCount() const noexcept { return identity.presetCount(); }
    bool isPresetNumber (int n) const noexcept { return juce::isPositiveAndBelow (n, getPresetCount()); }

    // Replaces the whole preset memory with the one generated from the seed
    // (SimPresetGenerator) and loads its preset 0 into the edit buffer.
    void setPresetMemory (uint32_t seed);
    const SimPresetGenerator& getPresetMemory() const noexcept { return generator; }

    // Stored preset n: what was written to it, else what the memory
    // generates for it. A generated preset is not kept: the reference is
    // good until the next call. The caller checks the number.
    const SimPreset& getStoredPreset (int n);
    void putStoredPreset (int n, const SimPreset& preset);
    // The name of stored preset n, without making its content.
    juce::String getStoredPresetName (int n) const;

    SimPreset& getEditBuffer() noexcept { return editBuffer; }
    int getCurrentPreset() const noexcept { return currentPreset; }
    bool isEdited() const noexcept { return edited; }
    int getCurrentScene() const noexcept { return currentScene; }
    int getSelectedCell() const noexcept { return selectedCell; }

    uint8_t changePreset (int n);
    uint8_t storePreset (int n);
    uint8_t changeScene (int scene);
    void setPresetName (const juce::String& name);
    uint8_t setSceneName (int scene, const juce::String& name);
    // Replaces the edit buffer with a written preset image.
    void loadEditBufferImage (const std::vector<uint16_t>& words);
    uint8_t storePresetImage (int n, const std::vector<uint16_t>& words);

    // The 640-byte current-preset record: preset number, edited flag, scene,
    // the processor load in percent (a float at byte 12), the name, the eight scene names, the 84 grid cells.
    std::vector<uint8_t> getPresetStateRecord() const;

    //==========================================================================
    // Blocks and parameters of the edit buffer (and the Global block, id 1).

    SimBlock* findBlock (int effectId);
    // The definition of the block's parameter as this unit's firmware gives it.
    const SimParamDef& definitionOf (const SimBlock& block, int effectId, int paramId) const;
    // The channel the current scene uses (0 for the Global block).
    int channelOf (const SimBlock& block) const noexcept;

    // Command 9 a plain value, 10/11 one step up/down, 12/13 ten steps,
    // 15 the default, 82 the normalised position; 14 and 16 change nothing.
    uint8_t setParameter (int effectId, int paramId, int command, uint32_t valueBits, SimParamReading& out);
    uint8_t readParameter (int effectId, int paramId, SimParamReading& out);
    // A whole value: the value string index or the rounded plain value.
    uint8_t readParameterIndex (int effectId, int paramId, uint32_t& out);

    // state 0 or 1 sets the current scene's bypass, anything else toggles it.
    uint8_t setBypass (int effectId, int state);
    uint8_t setChannel (int effectId, int channel);
    uint8_t getChannel (int effectId, int& channel);
    // The same in a given scene (0..7) of the edit buffer, whatever scene is
    // current: outOfRange for another scene, notAvailable for a block the
    // preset does not hold (or, setting the bypass, one that has none).
    uint8_t setBypassInScene (int effectId, int scene, int state);
    uint8_t setChannelInScene (int effectId, int scene, int channel);
    uint8_t getBypassInScene (int effectId, int scene, int& state);
    uint8_t getChannelInScene (int effectId, int scene, int& channel);
    uint8_t resetBlock (int effectId);

    // The 80-byte block record: id, type, bypass, channel, channel count,
    // parameter count, short name, global block, the block's record flags. An instance the unit offers but the
    // preset does not hold is described as a fresh one would be (which is
    // how the editor learns the parameter count of every block type); a
    // shunt id as a block of the shunt type without channels or parameters.
    uint8_t getBlockRecord (int effectId, std::vector<uint8_t>& out);

    // The values of a block as its dump carries them (channelCount runs of
    // paramCount words).
    uint8_t getBlockWords (int effectId, std::vector<uint16_t>& out);
    uint8_t setBlockWords (int effectId, const std::vector<uint16_t>& words);

    uint32_t getChangeCount (int effectId) const;

    //==========================================================================
    // The routing grid.

    uint8_t selectCell (int cell);
    // Replaces the cables into a cell (bit r: from row r of the previous
    // column), as the unit's own grid editor does.
    uint8_t setCellInputs (int cell, uint16_t inputMask);
    // The first instance of the type that the unit offers and the preset
    // does not hold; -1 when none is free.
    int findFreeInstance (int blockType) const;
    // Refused with cpuLimit when the block's cost would take the load
    // above SimCpuModel::limitPercent (a shunt costs nothing).
    uint8_t insertBlock (int effectId);

    // The processor load in percent: the fixed load when one is set, else
    // what the preset's blocks cost (SimCpuModel).
    int getCpuLoad() const noexcept;
    // A fixed load (0..100) that replaces the model's figure; -1 goes back
    // to the model.
    void setFixedCpuLoad (int percent) noexcept;
    int getFixedCpuLoad() const noexcept { return fixedCpuLoad; }
    uint8_t deleteSelectedBlock();
    // Kinds 0/1 the block left/right, 2/3 up/down, 4/5 the column
    // left/right, 6/7 the row up/down, one cell per call.
    uint8_t moveSelected (int kind);
    // Swap Blocks: the block (which must stand at cell a) goes to cell b.
    // moveFlag 0 exchanges the two cells' blocks, their cables staying in
    // place; 1 moves the block onto b with the cables of both cells
    // removed, leaving a empty (a block at b goes to a).
    uint8_t swapBlocks (int effectId, int a, int b, int moveFlag);

    //==========================================================================
    // State of handler groups that need their own (dumps being assembled,
    // and whatever later handlers keep): one object per type, made on first
    // use and kept for the unit's life.
    template <typename T>
    T& extension()
    {
        auto& slot = extensions[std::type_index (typeid (T))];
        if (slot == nullptr)
            slot = std::make_shared<T>();
        return *std::static_pointer_cast<T> (slot);
    }

    void markEdited() noexcept;
    void bumpChangeCount (int effectId);
    void bumpAllChangeCounts();

private:
    uint8_t clearCablesFrom (int cell);

    SimPresetGenerator generator;
    std::map<int, SimPreset> stored; // the presets written to the unit
    SimPreset generated;             // the last preset made by the generator
    SimPreset editBuffer;
    int currentPreset = 0;
    bool edited = false;
    int currentScene = 0;
    int selectedCell = 0;
    int fixedCpuLoad = -1;
    SimBlock global;
    std::map<int, uint32_t> changeCounts;
    std::map<std::type_index, std::shared_ptr<void>> extensions;
};
