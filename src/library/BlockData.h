#pragma once

#include <juce_core/juce_core.h>
#include "platform/BoundedFileRead.h"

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
//
// The ".blk" file: a little-endian payload and one checksum byte (the XOR of
// the payload bytes, masked with 0x7F). The payload starts with the version
// (1 to 5), the model, the firmware, the uuid, the block type and the channel
// state; the name, the second text, the message blocks, the modifier chunks
// and (version 5) the values follow. Versions 1 to 5 are read; blocks of the
// older models (3, 5 to 8, 10) are written as version 1, all others as 5.
class BlockData
{
public:
    // Results of reading a file, and of the library's checks.
    enum Result : int
    {
        resultOk = 0,
        resultCannotOpen = 1,
        resultInvalidFormat = 2,
        resultIncompatibleVersion = 3,
        resultBadChecksum = 4,
        resultInvalidEffectType = 5,
        resultInvalidXyState = 6,
        resultDeviceMismatch = 7,
        resultFirmwareMismatch = 8,
        resultIncompatibleEffectType = 9,
        // 10 is the library's (busy).
        resultTooLarge = 11     // larger than fileLimit: refused unread
    };

    // No block file comes near this size: a larger one is refused before
    // anything of it is read or checked.
    static constexpr FileLimit fileLimit { 1024 * 1024, "any block file" };

    // An empty block (block type 0) with a new random identity.
    BlockData();
    explicit BlockData (int32_t type);
    ~BlockData();

    // Copies every member, the messages and chunks one for one, and marks
    // the copy modified.
    BlockData (const BlockData& other);
    BlockData& operator= (const BlockData& other);

    // Replaces the messages and chunks with copies of the other block's (the
    // chunks with reserved 0); null does nothing. Does not mark the block.
    void copyMessagesFrom (const BlockData* other);

    //==============================================================================
    void clearMessages (bool markModified);
    void addMessage (const juce::MemoryBlock& message, bool markModified);
    void setMessage (const juce::MemoryBlock& message, bool markModified);
    // False (out left alone) for an index outside the list or an empty block.
    bool getMessage (int index, juce::MemoryBlock& out) const;
    bool getFirstMessage (juce::MemoryBlock& out) const { return getMessage (0, out); }
    int getNumMessages() const noexcept { return messages.size(); }

    // Appends {reserved 0, id, copy of the data}; does not mark the block.
    void addChunk (uint16_t id, const juce::MemoryBlock& data);
    void clearChunks();
    // Null for an index outside the list.
    BlockChunk* getChunk (int index) const noexcept { return chunks[index]; }
    int getNumChunks() const noexcept { return chunks.size(); }

    //==============================================================================
    // Setters that mark the block modified: setDevice, setChannelState, setName.
    void getDevice (uint16_t& model, uint8_t& major, uint8_t& minor) const noexcept;
    void setDevice (uint16_t model, uint8_t major, uint8_t minor) noexcept;
    // Whether only one channel is held; that channel's index goes to channelIndex.
    bool getChannelState (int32_t& channelIndex) const noexcept;
    void setChannelState (bool oneChannelOnly, int32_t channelIndex) noexcept;
    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName);

    const juce::Uuid& getUuid() const noexcept { return uuid; }
    void newUuid() { uuid = juce::Uuid(); }
    uint16_t getEntryId() const noexcept { return entryId; }
    void setEntryId (uint16_t id) noexcept { entryId = id; }
    bool isModified() const noexcept { return modified; }
    void setModified (bool isNowModified) noexcept { modified = isNowModified; }
    bool getAppendTimestamp() const noexcept { return appendTimestamp; }
    void clearAppendTimestamp() noexcept { appendTimestamp = false; }
    const juce::String& getFolderName() const noexcept { return folderName; }
    void setFolderName (const juce::String& folder) { folderName = folder; }
    int32_t getBlockType() const noexcept { return blockType; }
    void setBlockType (int32_t type) noexcept { blockType = type; }
    uint16_t getEffectId() const noexcept { return effectId; }
    void setEffectId (uint16_t id) noexcept { effectId = id; }
    const juce::String& getFilePath() const noexcept { return filePath; }

    //==============================================================================
    // Reads a ".blk" file into this (newly made) block; filePath becomes the
    // path whatever the outcome. A failed read leaves the block partly filled.
    // Read within fileLimit; a read on a worker ends when it is told to exit.
    int readFromFile (const juce::String& path);
    // The same checks and readers on an image in memory.
    int readFromData (const juce::MemoryBlock& image);

    // The file's image in the layout of the block's model, checksum included.
    void writeToData (juce::MemoryBlock& image) const;
    // Writes the image to a temporary sibling and moves it over the path, so
    // that a failed write leaves an existing file as it was. On failure shows
    // a "Library Write" box with the reason and answers false (filePath is
    // then unchanged); on success filePath becomes the path.
    bool writeToFile (const juce::String& path);

    // The text of a result code; code 8 names the block's model and firmware.
    juce::String getResultText (int code) const;

    // Whether blocks of the model are stored as version 1.
    static bool isOlderModel (uint16_t model) noexcept;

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
