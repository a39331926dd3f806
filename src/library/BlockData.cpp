#include "library/BlockData.h"

BlockData::BlockData() = default;

BlockData::BlockData (int32_t type) : blockType (type) {}

BlockData::~BlockData()
{
    messages.clear();
    chunks.clear();
}

BlockData::BlockData (const BlockData& other)
{
    *this = other;
}

BlockData& BlockData::operator= (const BlockData& other)
{
    if (this == &other)
        return *this;

    deviceId = other.deviceId;
    firmwareMajor = other.firmwareMajor;
    firmwareMinor = other.firmwareMinor;
    uuid = other.uuid;
    entryId = other.entryId;
    appendTimestamp = other.appendTimestamp;
    filePath = other.filePath;
    blockType = other.blockType;
    effectId = other.effectId;
    values = other.values;
    currentChannelOnly = other.currentChannelOnly;
    channel = other.channel;
    name = other.name;
    extraText = other.extraText;
    folderName = other.folderName;

    messages.clear();
    for (const auto* message : other.messages)
        messages.add (new juce::MemoryBlock (*message));

    chunks.clear();
    for (const auto* chunk : other.chunks)
        chunks.add (new BlockChunk (*chunk));

    modified = true;
    return *this;
}
