#pragma once

// A block library load run on a thread of its own and held half-way: the
// entries are emptied and the folder walk begun, then nothing more happens
// until letGo(). The library counts as loading meanwhile. The destructor lets
// the load go and joins its thread, however the test ends.

#include "library/BlockLibraryManager.h"

#include <juce_core/juce_core.h>

#include <thread>

namespace testsupport
{
class HeldLibraryLoad
{
public:
    explicit HeldLibraryLoad (BlockLibraryManager& libraryToLoad) : library (libraryToLoad) {}
    ~HeldLibraryLoad() { letGo(); }

    // Starts the load; true once it is held half-way.
    bool begin (int timeoutMs = 10000)
    {
        loader = std::thread ([this] {
            library.deleteAllBlocks();
            library.startFolderWalk();
            started.signal();
            finish.wait();
            while (library.readNextBlockFile())
            {
            }
            library.endFolderWalk();
        });
        return started.wait (timeoutMs);
    }

    // Lets the load read the folder to its end, and waits until it has.
    void letGo()
    {
        finish.signal();
        if (loader.joinable())
            loader.join();
    }

private:
    BlockLibraryManager& library;
    juce::WaitableEvent started, finish;
    std::thread loader;
};
} // namespace testsupport
