#include "sim/SimCabinetStore.h"

#include "sim/SimUnitState.h"

namespace
{
bool isFactoryBank (int bank) noexcept
{
    return bank == SimCabinetStore::factory1 || bank == SimCabinetStore::factory2 || bank == SimCabinetStore::legacy;
}

juce::String factoryName (int bank, int index)
{
    static const char* const kinds[] = { "4x12 Brit", "2x12 Open", "1x12 Tweed", "4x10 Bass", "2x10 Black", "1x15 Jazz" };
    const auto kind = kinds[index % 6];
    if (bank == SimCabinetStore::legacy)
        return "Legacy " + juce::String (index + 1).paddedLeft ('0', 3);
    return juce::String (bank == SimCabinetStore::factory1 ? "F1 " : "F2 ") + juce::String (index + 1).paddedLeft ('0', 4)
           + " " + kind;
}
}

int SimCabinetStore::bankSize (int bank, const SimIdentity& identity) noexcept
{
    const int major = identity.firmwareMajor;
    switch (bank)
    {
        case factory1: case factory2: case user1: return slotsPerBank;
        case user2: return identity.markII || major < 33 ? slotsPerBank : 0;
        case legacy: return (major > 17 || (major == 17 && identity.firmwareMinor >= 1)) ? 199 : 189;
        case scratchpad: return 16;
        case user3: return identity.markII && major >= 17 ? 64 : 0;
        default: return 0;
    }
}

bool SimCabinetStore::isWritable (int bank, const SimIdentity& identity) noexcept
{
    return ! isFactoryBank (bank) && bankSize (bank, identity) > 0;
}

bool SimCabinetStore::exists (int bank, int index, const SimIdentity& identity) const noexcept
{
    return juce::isPositiveAndBelow (index, bankSize (bank, identity));
}

bool SimCabinetStore::read (int bank, int index, const SimIdentity& identity, std::vector<uint32_t>& words) const
{
    if (! exists (bank, index, identity))
        return false;
    auto it = written.find (bank * slotsPerBank + index);
    if (it != written.end())
        words = it->second;
    else if (isFactoryBank (bank))
        words = makeIr (factoryName (bank, index), 0x80, static_cast<uint32_t> (bank * slotsPerBank + index));
    else
        words.assign (irWords, 0xFFFFFFFFu);
    return true;
}

bool SimCabinetStore::write (int bank, int index, const SimIdentity& identity, const std::vector<uint32_t>& words)
{
    if (! isWritable (bank, identity) || ! exists (bank, index, identity) || words.empty())
        return false;
    written[bank * slotsPerBank + index] = words;
    return true;
}

void SimCabinetStore::clear (int bank, int index)
{
    written.erase (bank * slotsPerBank + index);
}

bool SimCabinetStore::isEmpty (int bank, int index) const
{
    if (isFactoryBank (bank))
        return false;
    auto it = written.find (bank * slotsPerBank + index);
    return it == written.end() || it->second.empty() || (it->second[0] & 0xFFFF) == 0xFFFF;
}

bool SimCabinetStore::getName (int bank, int index, const SimIdentity& identity, juce::String& name,
                               uint32_t& rawKind) const
{
    if (! exists (bank, index, identity))
        return false;
    if (isEmpty (bank, index))
    {
        name = {};
        rawKind = kindUnknown;
        return true;
    }
    std::vector<uint32_t> words;
    read (bank, index, identity, words);
    name = readName (words);
    rawKind = readKind (words);
    return true;
}

std::vector<uint32_t> SimCabinetStore::makeIr (const juce::String& name, uint8_t formatCode, uint32_t seed)
{
    std::vector<uint32_t> words (irWords, 0);
    uint8_t header[headerWords * 4] = {};
    for (int i = 0; i < std::min (name.length(), 31); ++i)
        header[i] = static_cast<uint8_t> (name[i] & 0x7F);
    header[31] = formatCode;
    for (int w = 0; w < headerWords; ++w)
        words[static_cast<size_t> (w)] = static_cast<uint32_t> (header[4 * w]) | (static_cast<uint32_t> (header[4 * w + 1]) << 8)
                                         | (static_cast<uint32_t> (header[4 * w + 2]) << 16)
                                         | (static_cast<uint32_t> (header[4 * w + 3]) << 24);

    // A decaying noise burst as 24-bit fixed-point samples.
    uint32_t state = seed * 2654435761u + 12345u;
    double envelope = 8388607.0;
    for (size_t i = headerWords; i < words.size(); ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double> (state >> 8) / 8388608.0) - 1.0;
        words[i] = static_cast<uint32_t> (static_cast<int32_t> (noise * envelope));
        envelope *= 0.995;
    }
    return words;
}

juce::String SimCabinetStore::readName (const std::vector<uint32_t>& words)
{
    if (words.size() < static_cast<size_t> (headerWords))
        return {};
    juce::String name;
    for (int i = 0; i < 31; ++i)
    {
        const auto b = static_cast<uint8_t> (words[static_cast<size_t> (i / 4)] >> (8 * (i % 4)));
        if (i == 0 && (b < 0x20 || b > 0x7E))
            return {};
        if (b == 0)
            break;
        name += juce::String::charToString (static_cast<juce::juce_wchar> (b < 0x80 ? b : ' '));
    }
    return name.trim();
}

uint32_t SimCabinetStore::readKind (const std::vector<uint32_t>& words)
{
    if (words.size() < static_cast<size_t> (headerWords))
        return kindUnknown;
    switch (words[7] >> 24)
    {
        case 0x80: return kindStandard;
        case 0xA0: return kindHyvona;
        case 0xB0: return kindPlenara;
        default: return kindUnknown;
    }
}
