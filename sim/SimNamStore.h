#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct SimIdentity;

// The unit's NAM model slots: bank 0, slots 0 to the slot count minus 1
// (128, or 256 on a Mark II, from firmware 33; none before), and the
// scratch slot at bank 127, slot 0 that plays an auditioned model (on every
// unit with NAM slots). A model is an image of 16,384 32-bit words: seven
// 32-byte texts (name, author, gear make, gear model, gear type, tone type,
// trainer) in words 0-55, little-endian, with the format marker 0x60 in the
// top byte of word 7 when the slot holds a model; a 32-byte hash in words
// 56-63; four floats in words 64-67; then the networks' weights. A slot never
// written reads as 16,384 zero words (no marker: empty).
class SimNamStore
{
public:
    static constexpr int imageWords = 16384;
    static constexpr int scratchBank = 127;
    static constexpr uint32_t formatMarker = 0x60000000u;
    static constexpr int infoSize = 272;

    static bool exists (int bank, int slot, const SimIdentity& identity) noexcept;

    // The slot's image; false for a slot the unit does not have.
    bool read (int bank, int slot, const SimIdentity& identity, std::vector<uint32_t>& words) const;
    // False for a slot the unit does not have, or an image of another size.
    bool write (int bank, int slot, const SimIdentity& identity, const std::vector<uint32_t>& words);

    // The 272-byte information record that command 136 answers: the texts
    // (the marker cleared), the hash and the four floats as the image holds
    // them; for a slot without a model 256 zero bytes and four NaN floats.
    static std::vector<uint8_t> infoOf (const std::vector<uint32_t>& words);

private:
    static int key (int bank, int slot) noexcept { return bank * 16384 + slot; }

    std::map<int, std::vector<uint32_t>> images;
};
