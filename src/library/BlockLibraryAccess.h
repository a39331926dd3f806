#pragma once

#include "library/BlockData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

// What the grid, the control strip and the block editor use of the block
// library. The block library implements it beside BlockLibraryLoader; the
// application hands it out (Tier3Application::getBlockLibraryAccess), null
// while there is no library, and every user then does without.
//
// Message thread only, but for clearSelection, which the device engine's
// paste step also calls; the library guards its selection records itself.
class BlockLibraryAccess
{
public:
    virtual ~BlockLibraryAccess() = default;

    // The library's entry with that id, or nullptr. The entry stays the
    // library's.
    virtual BlockData* findByEntryId (uint16_t entryId) = 0;
    // The entry with that UUID, or nullptr.
    virtual BlockData* findByUuid (const juce::Uuid& uuid) = 0;
    // Appends the entries of the block type to the list, ordered by name.
    virtual void getEntriesForType (int32_t blockType, juce::Array<BlockData*>& out) = 0;
    // Calls the visitor for every entry in library order; the visitor stops
    // the walk by returning false.
    virtual void forEachEntry (const std::function<bool (BlockData&)>& visitor) = 0;

    // Reads one block file into the library and returns the new entry's id.
    // A non-zero result code means the file could not be used; the text
    // then says why.
    virtual uint16_t readBlockFile (const juce::File& file, int& resultCode, juce::String& text) = 0;

    // The entry recorded as chosen for the block and channel (-1: for the
    // block as a whole); -1 when none is.
    virtual int getSelection (uint16_t effectId, int channel) = 0;
    // Records the entry as chosen for the block and channel, replacing the
    // block's records of that channel and of -1 (all of them for -1).
    virtual void setSelection (uint16_t effectId, int channel, uint16_t entryId) = 0;
    // Forgets every choice recorded for the block.
    virtual void clearSelection (uint16_t effectId) = 0;
    // Forgets every choice of every block.
    virtual void clearSelections() = 0;

    // Whether reading the library folder in the last Library Load logged
    // errors to "block_library.log".
    virtual bool hasLoggedErrors() const = 0;

    // The connected unit the library is to be loaded for: its model and
    // firmware bytes (bit 0x40 of the major marks a beta). Set before a
    // library load is queued; the load checks and translates for it.
    virtual void setDevice (uint16_t model, uint8_t firmwareMajor, uint8_t firmwareMinor) = 0;

    // The device the library's entries are for.
    struct DeviceIdentification
    {
        uint8_t model = 0;
        uint8_t firmwareMajor = 0;
        uint8_t firmwareMinor = 0;
    };
    virtual DeviceIdentification getDeviceIdentification() const = 0;
};
