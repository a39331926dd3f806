#include "sim/SimUnitState.h"

#include "sim/SimGlobalLinks.h"

#include "sim/SimCpuModel.h"
#include "sim/SimParamRules.h"

#include "model/EffectIdentifiers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
void putLe32 (std::vector<uint8_t>& out, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<size_t> (i)] = static_cast<uint8_t> (v >> (8 * i));
}

void putLe16 (std::vector<uint8_t>& out, size_t offset, uint16_t v)
{
    out[offset] = static_cast<uint8_t> (v & 0xFF);
    out[offset + 1] = static_cast<uint8_t> (v >> 8);
}

void putText (std::vector<uint8_t>& out, size_t offset, const juce::String& text, int maxChars)
{
    for (int i = 0; i < std::min (text.length(), maxChars); ++i)
        out[offset + static_cast<size_t> (i)] = static_cast<uint8_t> (text[i] & 0xFF);
}

float bitsToFloat (uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

int cellColumn (int cell) { return cell / SimGrid::rows; }
int cellRow (int cell) { return cell % SimGrid::rows; }
}

SimUnitState::SimUnitState()
{
    editBuffer = generator.make (0);
    global = SimBlock::make (EffectId::global);
}

//==============================================================================
void SimUnitState::setPresetMemory (uint32_t seed)
{
    generator = SimPresetGenerator (seed);
    stored.clear();
    editBuffer = generator.make (0);
    currentPreset = 0;
    edited = false;
    currentScene = 0;
    selectedCell = 0;
    bumpAllChangeCounts();
}

const SimPreset& SimUnitState::getStoredPreset (int n)
{
    const auto it = stored.find (n);
    if (it != stored.end())
        return it->second;
    generated = generator.make (n);
    return generated;
}

juce::String SimUnitState::getStoredPresetName (int n) const
{
    auto it = stored.find (n);
    return it != stored.end() ? it->second.name : generator.nameOf (n);
}

void SimUnitState::putStoredPreset (int n, const SimPreset& preset)
{
    stored[n] = preset;
}

uint8_t SimUnitState::changePreset (int n)
{
    if (! isPresetNumber (n))
        return SimStatus::outOfRange;
    editBuffer = getStoredPreset (n);
    currentPreset = n;
    edited = false;
    currentScene = 0;
    selectedCell = 0;
    bumpAllChangeCounts();
    return SimStatus::ok;
}

uint8_t SimUnitState::storePreset (int n)
{
    if (! isPresetNumber (n))
        return SimStatus::outOfRange;
    stored[n] = editBuffer;
    currentPreset = n;
    edited = false;
    return SimStatus::ok;
}

uint8_t SimUnitState::changeScene (int scene)
{
    if (! juce::isPositiveAndBelow (scene, SimGrid::scenes))
        return SimStatus::outOfRange;
    currentScene = scene;
    bumpAllChangeCounts();
    return SimStatus::ok;
}

void SimUnitState::setPresetName (const juce::String& name)
{
    editBuffer.name = name.trimEnd().substring (0, SimGrid::nameLength);
    editBuffer.touch();
    markEdited();
}

uint8_t SimUnitState::setSceneName (int scene, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (scene, SimGrid::scenes))
        return SimStatus::outOfRange;
    editBuffer.sceneNames[static_cast<size_t> (scene)] = name.trimEnd().substring (0, SimGrid::nameLength);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

void SimUnitState::loadEditBufferImage (const std::vector<uint16_t>& words)
{
    editBuffer.setImage (words);
    selectedCell = 0;
    markEdited();
    bumpAllChangeCounts();
}

uint8_t SimUnitState::storePresetImage (int n, const std::vector<uint16_t>& words)
{
    if (! isPresetNumber (n))
        return SimStatus::outOfRange;
    SimPreset preset;
    preset.setImage (words);
    stored[n] = std::move (preset);
    return SimStatus::ok;
}

std::vector<uint8_t> SimUnitState::getPresetStateRecord() const
{
    std::vector<uint8_t> out (640, 0);
    putLe32 (out, 0, static_cast<uint32_t> (currentPreset));
    putLe32 (out, 4, edited ? 1u : 0u);
    putLe32 (out, 8, static_cast<uint32_t> (currentScene));
    const float load = static_cast<float> (getCpuLoad());
    uint32_t loadBits = 0;
    std::memcpy (&loadBits, &load, sizeof (loadBits));
    putLe32 (out, 12, loadBits);
    putText (out, 16, editBuffer.name, SimGrid::nameLength);
    for (size_t s = 0; s < editBuffer.sceneNames.size(); ++s)
        putText (out, 48 + 32 * s, editBuffer.sceneNames[s], SimGrid::nameLength);
    for (size_t i = 0; i < editBuffer.grid.size(); ++i)
    {
        putLe16 (out, 304 + 4 * i, editBuffer.grid[i].blockId);
        putLe16 (out, 306 + 4 * i, editBuffer.grid[i].inputMask);
    }
    return out;
}

//==============================================================================
SimBlock* SimUnitState::findBlock (int effectId)
{
    if (effectId == EffectId::global)
        return &global;
    if (effectId <= 0 || effectId > 0xFFFF)
        return nullptr;
    return editBuffer.findBlock (static_cast<uint16_t> (effectId));
}

int SimUnitState::channelOf (const SimBlock& block) const noexcept
{
    if (block.effectId == EffectId::global)
        return 0;
    return juce::jlimit (0, std::max (0, block.channelCount() - 1),
                         static_cast<int> (block.channelOfScene[static_cast<size_t> (currentScene)]));
}

void SimUnitState::markEdited() noexcept
{
    edited = true;
}

void SimUnitState::bumpChangeCount (int effectId)
{
    ++changeCounts[effectId];
}

void SimUnitState::bumpAllChangeCounts()
{
    for (const auto& entry : editBuffer.blocks)
        bumpChangeCount (entry.first);
}

uint32_t SimUnitState::getChangeCount (int effectId) const
{
    auto it = changeCounts.find (effectId);
    return it != changeCounts.end() ? it->second : 0;
}

const SimParamDef& SimUnitState::definitionOf (const SimBlock& block, int effectId, int paramId) const
{
    // The unit's firmware may describe the parameter as older firmware did.
    if (const auto* def = SimBlockCatalogue::get().findParam (effectId, paramId, identity.firmwareMajor, identity.firmwareMinor);
        def != nullptr && def->id == paramId && SimBlockCatalogue::get().findTypeOfEffect (effectId) == block.type)
        return *def;
    return block.type->params[static_cast<size_t> (paramId)];
}

uint8_t SimUnitState::readParameter (int effectId, int paramId, SimParamReading& out)
{
    auto* block = findBlock (effectId);
    if (block == nullptr || ! juce::isPositiveAndBelow (paramId, block->paramCount()))
        return SimStatus::notAvailable;
    const auto& def = definitionOf (*block, effectId, paramId);

    if (paramId == block->type->bypassParam)
        out.word = (block->bypassMask >> currentScene) & 1 ? 0xFFFF : 0;
    else
        out.word = block->getWord (channelOf (*block), paramId);

    out.normalised = def.normalisedFromWord (out.word);
    out.plain = def.plainFromWord (out.word);
    out.text = def.displayText (out.word);
    const int channel = channelOf (*block);
    const auto plainOf = [block, channel] (int other) {
        if (! juce::isPositiveAndBelow (other, block->paramCount()))
            return 0.0f;
        return block->type->params[static_cast<size_t> (other)].plainFromWord (block->getWord (channel, other));
    };
    out.text = SimParamRules::textOf (block->type->type, paramId, out.text, plainOf);
    if (effectId == EffectId::global && def.symbol != nullptr && std::strcmp (def.symbol, "GLOBAL_DEVICE_NAME_BEGIN") == 0)
        out.text = identity.deviceName;
    return SimStatus::ok;
}

uint8_t SimUnitState::readParameterIndex (int effectId, int paramId, uint32_t& out)
{
    SimParamReading reading;
    const auto status = readParameter (effectId, paramId, reading);
    if (status == SimStatus::ok)
        out = static_cast<uint32_t> (std::lround (std::max (0.0f, reading.plain)));
    return status;
}

uint8_t SimUnitState::setParameter (int effectId, int paramId, int command, uint32_t valueBits, SimParamReading& out)
{
    SimParamReading current;
    const auto status = readParameter (effectId, paramId, current);
    if (status != SimStatus::ok)
        return status;

    auto* block = findBlock (effectId);
    const auto& def = definitionOf (*block, effectId, paramId);
    const float value = bitsToFloat (valueBits);
    const float step = def.stepSize();

    uint16_t word = current.word;
    switch (command)
    {
        case 9: word = def.wordFromPlain (std::isfinite (value) ? value : def.minimum); break;
        case 10: word = def.wordFromPlain (current.plain + step); break;
        case 11: word = def.wordFromPlain (current.plain - step); break;
        case 12: word = def.wordFromPlain (current.plain + 10.0f * step); break;
        case 13: word = def.wordFromPlain (current.plain - 10.0f * step); break;
        case 15: word = def.defaultWord(); break;
        case 82: word = def.wordFromNormalised (std::isfinite (value) ? value : 0.0f); break;
        default: break; // 14 and 16 report the value as it is
    }

    if (word != current.word)
    {
        if (paramId == block->type->bypassParam)
        {
            const auto bit = static_cast<uint8_t> (1u << currentScene);
            block->bypassMask = static_cast<uint8_t> (word >= 0x8000 ? (block->bypassMask | bit) : (block->bypassMask & ~bit));
        }
        else
        {
            block->setWord (channelOf (*block), paramId, word);
        }
        bumpChangeCount (effectId);
        if (effectId != EffectId::global)
        {
            editBuffer.touch();
            markEdited();
        }
    }
    return readParameter (effectId, paramId, out);
}

uint8_t SimUnitState::setBypass (int effectId, int state)
{
    // Only a block whose type has a bypass parameter can be bypassed.
    auto* block = findBlock (effectId);
    if (block == nullptr || block->type->bypassParam < 0 || ! block->type->placeable())
        return SimStatus::notAvailable;
    const auto bit = static_cast<uint8_t> (1u << currentScene);
    const bool bypassed = state == 0 || state == 1 ? state == 1 : (block->bypassMask & bit) == 0;
    block->bypassMask = static_cast<uint8_t> (bypassed ? (block->bypassMask | bit) : (block->bypassMask & ~bit));
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

uint8_t SimUnitState::setChannel (int effectId, int channel)
{
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    if (! juce::isPositiveAndBelow (channel, block->channelCount()))
        return SimStatus::outOfRange;
    block->channelOfScene[static_cast<size_t> (currentScene)] = static_cast<uint8_t> (channel);
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

uint8_t SimUnitState::getChannel (int effectId, int& channel)
{
    auto* block = findBlock (effectId);
    if (block == nullptr)
        return SimStatus::notAvailable;
    channel = channelOf (*block);
    return SimStatus::ok;
}

namespace
{
bool isSceneNumber (int scene) noexcept
{
    return juce::isPositiveAndBelow (scene, SimGrid::scenes);
}
}

uint8_t SimUnitState::setBypassInScene (int effectId, int scene, int state)
{
    if (! isSceneNumber (scene) || (state != 0 && state != 1))
        return SimStatus::outOfRange;
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global || block->type->bypassParam < 0 || ! block->type->placeable())
        return SimStatus::notAvailable;
    const auto bit = static_cast<uint8_t> (1u << scene);
    block->bypassMask = static_cast<uint8_t> (state == 1 ? (block->bypassMask | bit) : (block->bypassMask & ~bit));
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

uint8_t SimUnitState::setChannelInScene (int effectId, int scene, int channel)
{
    if (! isSceneNumber (scene))
        return SimStatus::outOfRange;
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    if (! juce::isPositiveAndBelow (channel, block->channelCount()))
        return SimStatus::outOfRange;
    block->channelOfScene[static_cast<size_t> (scene)] = static_cast<uint8_t> (channel);
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

uint8_t SimUnitState::getBypassInScene (int effectId, int scene, int& state)
{
    if (! isSceneNumber (scene))
        return SimStatus::outOfRange;
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    state = (block->bypassMask >> scene) & 1;
    return SimStatus::ok;
}

uint8_t SimUnitState::getChannelInScene (int effectId, int scene, int& channel)
{
    if (! isSceneNumber (scene))
        return SimStatus::outOfRange;
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    channel = juce::jlimit (0, std::max (0, block->channelCount() - 1),
                            static_cast<int> (block->channelOfScene[static_cast<size_t> (scene)]));
    return SimStatus::ok;
}

uint8_t SimUnitState::resetBlock (int effectId)
{
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    block->resetToDefaults();
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

uint8_t SimUnitState::getBlockRecord (int effectId, std::vector<uint8_t>& out)
{
    int type = 0, bypassed = 0, channel = 0, channels = 0, params = 0;
    if (auto* block = findBlock (effectId))
    {
        type = block->type->type;
        bypassed = (block->bypassMask >> currentScene) & 1;
        channel = channelOf (*block);
        channels = block->channelCount();
        params = block->paramCount();
    }
    else if (const auto* offered = SimBlockCatalogue::get().findTypeOfEffect (effectId))
    {
        type = offered->type;
        channels = offered->channelCount;
        params = offered->paramCount;
    }
    else if (effectId >= 0 && isShuntId (static_cast<uint16_t> (effectId)))
    {
        type = BlockType::shunt;
    }
    else
    {
        return SimStatus::notAvailable;
    }

    // Effect id, type, instance index, channel, bypassed, channel count,
    // parameter count, information flag, short name, global block number.
    const int firstOfType = type > 0 && type != BlockType::shunt ? getFirstEffectIdOfType (type) : 0;
    out.assign (80, 0);
    putLe32 (out, 0, static_cast<uint32_t> (effectId));
    putLe32 (out, 4, static_cast<uint32_t> (type));
    putLe32 (out, 8, static_cast<uint32_t> (firstOfType > 0 && effectId >= firstOfType ? effectId - firstOfType : 0));
    putLe32 (out, 16, static_cast<uint32_t> (channel));
    putLe32 (out, 20, static_cast<uint32_t> (bypassed));
    out[32] = 1;
    putLe32 (out, 24, static_cast<uint32_t> (channels));
    putLe32 (out, 28, static_cast<uint32_t> (params));
    juce::String shortName;
    getEffectInstanceName (static_cast<uint16_t> (effectId), shortName);
    // The type's short name: the instance number is the record's own field.
    if (getBlockTypeMaxInstances (type) > 1)
        shortName = shortName.trimCharactersAtEnd ("0123456789").trimEnd();
    putText (out, 64, shortName.toUpperCase().removeCharacters (" "), 7);
    // The global block the block is linked to (1 .. 8, 0 when unlinked); -1
    // for a block that is not in the preset, which cannot be linked.
    const bool placed = findBlock (effectId) != nullptr;
    putLe32 (out, 72, placed ? static_cast<uint32_t> (extension<SimGlobalLinks>().get (effectId) + 1) : 0xFFFFFFFFu);
    if (auto* block = placed ? findBlock (effectId) : nullptr)
        putLe32 (out, 76, block->recordFlags);
    return SimStatus::ok;
}

uint8_t SimUnitState::getBlockWords (int effectId, std::vector<uint16_t>& out)
{
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    out = block->values;
    return SimStatus::ok;
}

uint8_t SimUnitState::setBlockWords (int effectId, const std::vector<uint16_t>& words)
{
    auto* block = findBlock (effectId);
    if (block == nullptr || effectId == EffectId::global)
        return SimStatus::notAvailable;
    if (words.size() != block->values.size())
        return SimStatus::badChecksum;
    block->values = words;
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

//==============================================================================
uint8_t SimUnitState::selectCell (int cell)
{
    if (! juce::isPositiveAndBelow (cell, SimGrid::cells))
        return SimStatus::outOfRange;
    selectedCell = cell;
    return SimStatus::ok;
}

uint8_t SimUnitState::setCellInputs (int cell, uint16_t inputMask)
{
    if (! juce::isPositiveAndBelow (cell, SimGrid::cells))
        return SimStatus::outOfRange;
    editBuffer.grid[static_cast<size_t> (cell)].inputMask = inputMask;
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

int SimUnitState::findFreeInstance (int blockType) const
{
    if (blockType == BlockType::shunt)
    {
        for (int id = EffectId::firstShunt; id <= EffectId::lastShunt; ++id)
            if (editBuffer.findCellOf (static_cast<uint16_t> (id)) < 0)
                return id;
        return -1;
    }
    const auto* type = SimBlockCatalogue::get().findType (blockType);
    if (type == nullptr || ! type->placeable())
        return -1;
    for (auto id : type->effectIds)
        if (editBuffer.findBlock (id) == nullptr)
            return id;
    return -1;
}

uint8_t SimUnitState::insertBlock (int effectId)
{
    const bool shunt = effectId >= 0 && isShuntId (static_cast<uint16_t> (effectId));
    const auto* type = SimBlockCatalogue::get().findTypeOfEffect (effectId);
    auto& cell = editBuffer.grid[static_cast<size_t> (selectedCell)];
    if ((! shunt && (type == nullptr || ! type->placeable())) || cell.blockId != 0
        || editBuffer.findCellOf (static_cast<uint16_t> (effectId)) >= 0)
        return SimStatus::notAvailable;
    // A block that costs processor time does not fit above the limit; a
    // shunt costs none and always fits.
    const int cost = SimCpuModel::costOfEffect (effectId);
    if (cost > 0 && getCpuLoad() + cost > SimCpuModel::limitPercent)
        return SimStatus::cpuLimit;

    cell.blockId = static_cast<uint16_t> (effectId);
    cell.inputMask = 0;
    if (! shunt)
        editBuffer.blocks.emplace (static_cast<uint16_t> (effectId), SimBlock::make (static_cast<uint16_t> (effectId)));
    bumpChangeCount (effectId);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

int SimUnitState::getCpuLoad() const noexcept
{
    return fixedCpuLoad >= 0 ? fixedCpuLoad : SimCpuModel::loadOf (editBuffer);
}

void SimUnitState::setFixedCpuLoad (int percent) noexcept
{
    fixedCpuLoad = percent < 0 ? -1 : juce::jmin (100, percent);
}

// Removes the cables into the cell and out of it.
uint8_t SimUnitState::clearCablesFrom (int cell)
{
    editBuffer.grid[static_cast<size_t> (cell)].inputMask = 0;
    const int column = cellColumn (cell);
    if (column + 1 < SimGrid::columns)
        for (int r = 0; r < SimGrid::rows; ++r)
            editBuffer.grid[static_cast<size_t> ((column + 1) * SimGrid::rows + r)].inputMask &=
                static_cast<uint16_t> (~(1u << cellRow (cell)));
    return SimStatus::ok;
}

uint8_t SimUnitState::deleteSelectedBlock()
{
    auto& cell = editBuffer.grid[static_cast<size_t> (selectedCell)];
    if (cell.blockId == 0)
        return SimStatus::notAvailable;
    const int id = cell.blockId;
    clearCablesFrom (selectedCell);
    cell.blockId = 0;
    editBuffer.blocks.erase (static_cast<uint16_t> (id));
    bumpChangeCount (id);
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}

uint8_t SimUnitState::moveSelected (int kind)
{
    const int column = cellColumn (selectedCell), row = cellRow (selectedCell);
    auto swapCells = [this] (int a, int b)
    {
        clearCablesFrom (a);
        clearCablesFrom (b);
        std::swap (editBuffer.grid[static_cast<size_t> (a)], editBuffer.grid[static_cast<size_t> (b)]);
    };

    switch (kind)
    {
        case 0: case 1: case 2: case 3:
        {
            const int dc = kind == 0 ? -1 : (kind == 1 ? 1 : 0);
            const int dr = kind == 2 ? -1 : (kind == 3 ? 1 : 0);
            const int c = column + dc, r = row + dr;
            if (! juce::isPositiveAndBelow (c, SimGrid::columns) || ! juce::isPositiveAndBelow (r, SimGrid::rows))
                return SimStatus::outOfRange;
            const int target = c * SimGrid::rows + r;
            if (editBuffer.grid[static_cast<size_t> (selectedCell)].blockId == 0
                || editBuffer.grid[static_cast<size_t> (target)].blockId != 0)
                return SimStatus::notAvailable;
            swapCells (selectedCell, target);
            selectedCell = target;
            break;
        }
        case 4: case 5:
        {
            const int c = column + (kind == 4 ? -1 : 1);
            if (! juce::isPositiveAndBelow (c, SimGrid::columns))
                return SimStatus::outOfRange;
            for (int r = 0; r < SimGrid::rows; ++r)
                swapCells (column * SimGrid::rows + r, c * SimGrid::rows + r);
            selectedCell = c * SimGrid::rows + row;
            break;
        }
        case 6: case 7:
        {
            const int r = row + (kind == 6 ? -1 : 1);
            if (! juce::isPositiveAndBelow (r, SimGrid::rows))
                return SimStatus::outOfRange;
            for (int c = 0; c < SimGrid::columns; ++c)
                swapCells (c * SimGrid::rows + row, c * SimGrid::rows + r);
            selectedCell = column * SimGrid::rows + r;
            break;
        }
        default:
            return SimStatus::badRequest;
    }
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}


uint8_t SimUnitState::swapBlocks (int effectId, int a, int b, int moveFlag)
{
    if (! juce::isPositiveAndBelow (a, SimGrid::cells) || ! juce::isPositiveAndBelow (b, SimGrid::cells) || a == b
        || moveFlag < 0 || moveFlag > 1)
        return SimStatus::outOfRange;
    auto& source = editBuffer.grid[static_cast<size_t> (a)];
    auto& target = editBuffer.grid[static_cast<size_t> (b)];
    if (source.blockId == 0 || source.blockId != static_cast<uint16_t> (effectId))
        return SimStatus::notAvailable;

    if (moveFlag == 0)
    {
        std::swap (source.blockId, target.blockId);
    }
    else
    {
        clearCablesFrom (a);
        clearCablesFrom (b);
        std::swap (source, target);
    }
    selectedCell = b;
    editBuffer.touch();
    markEdited();
    return SimStatus::ok;
}
