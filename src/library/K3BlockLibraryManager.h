#pragma once

#include "base/SingletonHolder.h"
#include "library/Tier3BlockLibraryManager.h"

// The device layer of the block library, the one the application makes. A
// block of the unit's own model is translated when a firmware step of its
// block type lies after the block's firmware and at or before the unit's:
//
//     Amplifier                          21.00, 31.00, 31.04
//     Cabinet                            26.00
//     Pitch Shifter                      31.00, 31.03
//     Gate-Expander, Input 1-4, USB      31.00, 31.04
//
// Blocks of the sibling models are translated whenever their accepted-model
// row says so. Translating rebuilds a block dump for the unit: its values
// per channel go through the preset translator's parameter maps and value
// fix-ups from the block's format version to the unit's.
class K3BlockLibraryManager : public Tier3BlockLibraryManager
{
public:
    K3BlockLibraryManager() = default;

    int checkCompatibility (const int32_t* device, int32_t blockType, bool& needsTranslation) override;
    // 0, or 9 (data left as it was) for data that is not a block dump of the
    // maker, whose values do not fill whole channels of the source model, or
    // whose translation has more values than one dump can count.
    int translateBlockData (const FirmwareVersion& source, juce::MemoryBlock& data) override;

    // Whether a block of the type saved with firmware B.b is translated for a
    // unit with firmware A.a (majors without the beta bit).
    static bool crossesFirmwareStep (int32_t blockType, int32_t blockMajor, int32_t blockMinor,
                                     int32_t unitMajor, int32_t unitMinor) noexcept;

    // The accepted-model rows the application gives the library at start-up:
    // the unit's own model, then its siblings.
    static const AcceptedModel ownModelRows[];
    static const AcceptedModel siblingModelRows[];

    TARQON_DECLARE_SINGLETON (K3BlockLibraryManager)
};
