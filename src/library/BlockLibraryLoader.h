#pragma once

#include <cstdint>

// What the engine's library-load job needs of the block library: empty it,
// then read the block files of its folder one by one. The block library
// implements it; the worker calls it on its own thread, so the library
// guards what it changes here with its own locks.
class BlockLibraryLoader
{
public:
    virtual ~BlockLibraryLoader() = default;

    // Deletes every block the library holds.
    virtual void deleteAllBlocks() = 0;
    // The number the next library entry gets.
    virtual void setEntryCounter (uint16_t next) = 0;
    // Deletes every selection record (the entries chosen for effect instances).
    virtual void clearSelections() = 0;
    // Starts walking the library folder for files ending ".blk".
    virtual void startFolderWalk() = 0;
    // Reads the next block file of the walk into the library; false when no
    // file is left or the walk was not started.
    virtual bool readNextBlockFile() = 0;
    // The load is over (every file read, or the job stopped early).
    virtual void endFolderWalk() {}
};
