#include "sim/SimNamStore.h"
#include "sim/SimUnitState.h"

#include <cstring>
#include <limits>

bool SimNamStore::exists (int bank, int slot, const SimIdentity& identity) noexcept
{
    const int count = identity.namSlotCount();
    if (count <= 0)
        return false;
    if (bank == 0)
        return slot >= 0 && slot < count;
    return bank == scratchBank && slot == 0;
}

bool SimNamStore::read (int bank, int slot, const SimIdentity& identity, std::vector<uint32_t>& words) const
{
    if (! exists (bank, slot, identity))
        return false;
    const auto it = images.find (key (bank, slot));
    if (it != images.end())
        words = it->second;
    else
        words.assign (imageWords, 0);
    return true;
}

bool SimNamStore::write (int bank, int slot, const SimIdentity& identity, const std::vector<uint32_t>& words)
{
    if (! exists (bank, slot, identity) || words.size() != static_cast<size_t> (imageWords))
        return false;
    images[key (bank, slot)] = words;
    return true;
}

std::vector<uint8_t> SimNamStore::infoOf (const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> info (infoSize, 0);
    if (words.size() < static_cast<size_t> (imageWords) || (words[7] & 0xFF000000u) != formatMarker)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < 4; ++i)
            std::memcpy (info.data() + 256 + 4 * i, &nan, sizeof nan);
        return info;
    }
    for (size_t w = 0; w < infoSize / 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            info[4 * w + b] = static_cast<uint8_t> (words[w] >> (8 * b));
    info[31] = 0; // the marker
    return info;
}
