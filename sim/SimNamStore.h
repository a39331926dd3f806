#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

struct SimIdentity;

// The descriptive part of a model the simulated unit is given: texts of up
// to 31 ASCII characters, the four numbers (NaN: not given).
struct SimNamModel
{
    juce::String name, modeledBy, gearMake, gearModel, gearType, toneType, trainer;
    float loudness = std::numeric_limits<float>::quiet_NaN();
    float gain = std::numeric_limits<float>::quiet_NaN();
    float inputLevelDbu = std::numeric_limits<float>::quiet_NaN();
    float outputLevelDbu = std::numeric_limits<float>::quiet_NaN();
    // Seeds the weights, so that two models differ.
    int seed = 1;
};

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
    // them; for a slot without a model the name "<EMPTY>", zero bytes to
    // byte 256 and four NaN floats.
    static std::vector<uint8_t> infoOf (const std::vector<uint32_t>& words);

    // The image of a model with the given description (format marker set)
    // and weights made from its seed.
    static std::vector<uint32_t> makeImage (const SimNamModel& model);

    // A fault switch: a dump written to the slot is refused with the status
    // on its footer (the slot keeps what it held); status 0 lifts it.
    void setRefusal (int bank, int slot, uint8_t status);
    // The status a dump to the slot is refused with; 0 when it is taken.
    uint8_t getRefusal (int bank, int slot) const;

    // The models of the demonstration unit, in slots 0 to 8 (slots 9 and
    // later stay empty): one per kind of gear type ("amp", "amp-cab",
    // "Amp_Pedal_Cab", "full rig", "pedal", "preamp", an unknown type), one
    // calibrated at 0 dBu and one without any gear type.
    static std::vector<SimNamModel> demoModels();
    // Writes the demonstration models into the unit's slots; false when the
    // unit has no NAM slots.
    bool seedDemoModels (const SimIdentity& identity);

private:
    static int key (int bank, int slot) noexcept { return bank * 16384 + slot; }

    std::map<int, std::vector<uint32_t>> images;
    std::map<int, uint8_t> refusals;
};
