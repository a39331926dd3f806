#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <map>
#include <vector>

struct SimIdentity;

// The unit's cabinet IR slots: seven banks, a slot's item id being bank x
// 1024 + index. An IR is an array of 32-bit words whose first eight words
// are its header: the name in bytes 0-30 (little-endian words), the format
// code in the top byte of word 7 (0x80 standard, 0xA0 Hyvona, 0xB0
// Plenara). An empty slot reads as 2048 words of 0xFFFFFFFF.
//
// The factory banks (Factory 1, Factory 2, Legacy) are read-only and made
// up from the slot number when read; only written slots are stored.
class SimCabinetStore
{
public:
    enum Bank
    {
        factory1 = 0,
        factory2 = 1,
        user1 = 2,
        user2 = 3,
        legacy = 4,
        scratchpad = 5,
        user3 = 6,
        bankCount = 7
    };

    static constexpr int slotsPerBank = 1024;

    // The second and third fields of the 0x47 reply; the editor adds them up
    // to the cab number of the first scratchpad in a 0x7A header.
    static constexpr uint32_t deviceInfoCabFirst = 3072;
    static constexpr uint32_t deviceInfoCabSecond = 1024;
    static constexpr uint32_t scratchpadCabBase = deviceInfoCabFirst + deviceInfoCabSecond;
    static constexpr int irWords = 2048;
    static constexpr int headerWords = 8;

    // The raw kinds reported with a name.
    static constexpr uint32_t kindStandard = 0, kindHyvona = 1, kindPlenara = 2, kindUnknown = 255;

    // Slots of the bank on a unit of this identity; 0 for a bank the unit
    // lacks ("User 2" from firmware 33 on without the Mark II hardware,
    // "User 3 (PN)" without the Mark II or before firmware 17).
    static int bankSize (int bank, const SimIdentity& identity) noexcept;
    static bool isWritable (int bank, const SimIdentity& identity) noexcept;
    bool exists (int bank, int index, const SimIdentity& identity) const noexcept;

    // The slot's words; false for a slot the unit does not have.
    bool read (int bank, int index, const SimIdentity& identity, std::vector<uint32_t>& words) const;
    // False for a slot that does not exist or is not writable, or for no words.
    bool write (int bank, int index, const SimIdentity& identity, const std::vector<uint32_t>& words);
    void clear (int bank, int index);
    bool isEmpty (int bank, int index) const;

    // The IR name of the slot ("" when empty) and its raw kind.
    bool getName (int bank, int index, const SimIdentity& identity, juce::String& name, uint32_t& rawKind) const;

    // An IR of the usual size with the name and format code in its header.
    static std::vector<uint32_t> makeIr (const juce::String& name, uint8_t formatCode, uint32_t seed);
    static juce::String readName (const std::vector<uint32_t>& words);
    static uint32_t readKind (const std::vector<uint32_t>& words);

private:
    std::map<int, std::vector<uint32_t>> written; // by item id
};
