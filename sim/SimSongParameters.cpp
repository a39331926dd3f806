#include "sim/SimSongParameters.h"

#include <cmath>

const SimTextRun simTextRuns[] = {
    { 1, 8470, 128, 5, 2 },  // song names
    { 1, 9110, 768, 5, 2 },  // section names, six per song
    { 1, 14617, 4, 5, 2 },   // set-list names
    { 201, 30, 10, 16, 1 },  // performance labels 1, per preset
    { 201, 190, 10, 16, 1 }, // performance labels 2, per preset
    { 1, 7178, 10, 16, 1 },  // performance labels 1, global
    { 1, 7338, 10, 16, 1 },  // performance labels 2, global
    { -1, 0, 0, 0, 0 },
};

const SimTextRun* findSimTextRun (int effectId, int paramId, int& textIndex, int& part) noexcept
{
    for (const auto* run = simTextRuns; run->effectId != -1; ++run)
    {
        const int length = run->count * run->parametersPerText;
        if (run->effectId != effectId || paramId < run->firstId || paramId >= run->firstId + length)
            continue;
        textIndex = (paramId - run->firstId) / run->parametersPerText;
        part = (paramId - run->firstId) % run->parametersPerText;
        return run;
    }
    return nullptr;
}

namespace
{
// The unit's song and set-list values, kept beside its state.
struct SimSongStore
{
    std::vector<uint16_t> words = std::vector<uint16_t> (static_cast<size_t> (SimSongParameters::lastId - SimSongParameters::firstId + 1), 0);
};

struct SimSongRange
{
    int first;
    int last;
    int maximum;
};

constexpr SimSongRange simSongRanges[] = {
    { 8470, 12949, 65535 },  // song and section names
    { 12950, 13717, 1024 },  // section presets
    { 13719, 14486, 8 },     // section scenes
    { 14488, 14615, 128 },   // set-list slots
    { 14617, 14636, 65535 }, // set-list names
    { 14637, 14637, 3 },     // current set list
};

uint16_t& simSongWord (SimUnitState& state, int paramId)
{
    return state.extension<SimSongStore>().words[static_cast<size_t> (paramId - SimSongParameters::firstId)];
}

uint16_t simSongWordFrom (double value, int maximum) noexcept
{
    if (! std::isfinite (value))
        return 0;
    return static_cast<uint16_t> (juce::jlimit (0.0, static_cast<double> (maximum), std::round (value)));
}
}

namespace SimSongParameters
{
int maximumOf (int paramId) noexcept
{
    for (const auto& range : simSongRanges)
        if (paramId >= range.first && paramId <= range.last)
            return range.maximum;
    return -1;
}

bool handles (int effect, int paramId) noexcept
{
    return effect == effectId && maximumOf (paramId) >= 0;
}

uint8_t read (SimUnitState& state, int paramId, uint16_t& word)
{
    if (maximumOf (paramId) < 0)
        return SimStatus::notAvailable;
    word = simSongWord (state, paramId);
    return SimStatus::ok;
}

uint8_t set (SimUnitState& state, int paramId, int command, float value, uint16_t& word)
{
    const int maximum = maximumOf (paramId);
    if (maximum < 0)
        return SimStatus::notAvailable;

    auto& stored = simSongWord (state, paramId);
    const double current = stored;
    uint16_t next = stored;
    switch (command)
    {
        case 9: next = simSongWordFrom (value, maximum); break;
        case 10: next = simSongWordFrom (current + 1.0, maximum); break;
        case 11: next = simSongWordFrom (current - 1.0, maximum); break;
        case 12: next = simSongWordFrom (current + 10.0, maximum); break;
        case 13: next = simSongWordFrom (current - 10.0, maximum); break;
        case 15: next = 0; break;
        case 82: next = simSongWordFrom (std::isfinite (value) ? static_cast<double> (value) * maximum : 0.0, maximum); break;
        default: break; // 14 and 16 report the value as it is
    }

    if (next != stored)
    {
        stored = next;
        state.bumpChangeCount (effectId);
    }
    word = stored;
    return SimStatus::ok;
}

std::vector<uint8_t> displayBytes (SimUnitState& state, int effect, int paramId)
{
    std::vector<uint8_t> bytes;
    int textIndex = 0, part = 0;
    const auto* run = findSimTextRun (effect, paramId, textIndex, part);
    if (run != nullptr && part == 0)
    {
        const int first = run->firstId + textIndex * run->parametersPerText;
        for (int k = 0; k < run->parametersPerText; ++k)
        {
            uint16_t word = 0;
            if (effect == effectId && handles (effect, first + k))
                read (state, first + k, word);
            bool ended = false;
            for (int c = 0; c < run->charactersPerParameter && ! ended; ++c)
            {
                const auto byte = static_cast<uint8_t> ((word >> (8 * c)) & 0xFF);
                ended = byte == 0;
                if (! ended)
                    bytes.push_back (byte);
            }
            if (ended)
                break;
        }
    }
    else
    {
        uint16_t word = 0;
        if (effect == effectId)
            read (state, paramId, word);
        const auto text = juce::String (static_cast<int> (word));
        for (int i = 0; i < text.length(); ++i)
            bytes.push_back (static_cast<uint8_t> (text[i]));
    }

    // A 32-byte field at most, ended by a zero byte when there is room.
    if (bytes.size() > 32)
        bytes.resize (32);
    if (bytes.size() < 32)
        bytes.push_back (0);
    return bytes;
}

std::vector<uint16_t> snapshot (SimUnitState& state)
{
    return state.extension<SimSongStore>().words;
}

void putName (SimUnitState& state, int firstParamId, const juce::String& name)
{
    const auto trimmed = name.trim();
    for (int k = 0; k < 5; ++k)
    {
        const auto low = 2 * k < trimmed.length() ? static_cast<uint8_t> (trimmed[2 * k] & 0xFF) : 0;
        const auto high = 2 * k + 1 < trimmed.length() ? static_cast<uint8_t> (trimmed[2 * k + 1] & 0xFF) : 0;
        uint16_t word = 0;
        set (state, firstParamId + k, 9, static_cast<float> (low + 256 * high), word);
    }
}
}
