#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One piece of modifier data of a saved block: the parameter it belongs to
// and the modifier's bytes.
struct BlockChunk
{
    uint16_t reserved = 0;
    uint16_t id = 0;
    juce::MemoryBlock data;
};

// One saved effect block: the block dump as the unit sends it, the modifier
// data of its parameters, a name and the model and firmware that produced
// it. Copies are deep; the record owns its messages and chunks.
class BlockData
{
public:
    // An empty block (block type 0) with a new random identity.
    BlockData();
    explicit BlockData (int32_t type);
    ~BlockData();

    // Copies every member, the messages and chunks one for one, and marks
    // the copy modified.
    BlockData (const BlockData& other);
    BlockData& operator= (const BlockData& other);

    uint16_t deviceId = 0;
    uint8_t firmwareMajor = 0;
    uint8_t firmwareMinor = 0;
    juce::Uuid uuid;
    uint16_t entryId = 0;
    bool modified = false;
    bool appendTimestamp = true;
    juce::String filePath;
    int32_t blockType = 0;          // 0: the record is empty
    uint16_t effectId = 0;
    juce::Array<int32_t> values;
    bool currentChannelOnly = false;
    int32_t channel = 0;
    juce::String name;
    juce::String extraText;
    juce::String folderName;
    juce::OwnedArray<juce::MemoryBlock> messages;
    juce::OwnedArray<BlockChunk> chunks;
};
