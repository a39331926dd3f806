#pragma once

#include "library/BlockLibraryManager.h"

// The generation layer of the block library: a block saved by the connected
// unit's own model fits unless its firmware is newer than the unit's (the
// beta bit of the majors not counted); blocks of other models go to the
// accepted-model rows.
class Tier3BlockLibraryManager : public BlockLibraryManager
{
public:
    int checkCompatibility (const int32_t* device, int32_t blockType, bool& needsTranslation) override;

protected:
    // A firmware as one comparable number: the major without the beta bit,
    // then the minor.
    static int32_t firmwareKey (int32_t major, int32_t minor) noexcept
    {
        return ((major & ~0x40) << 8) | (minor & 0xFF);
    }
};
