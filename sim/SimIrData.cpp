#include "sim/SimIrData.h"

#include "base/GlobalConfiguration.h"
#include "sim/SimCabinetStore.h"

#include <cmath>

namespace
{
constexpr uint32_t delta = 0x9E3779B9u;

// The firmware's key: the editor's built-in default is the same value.
const std::array<uint32_t, 4>& firmwareKey()
{
    return GlobalConfiguration::builtInIrCipherKey;
}

void encipherPair (uint32_t& v0, uint32_t& v1, const uint32_t k[4])
{
    uint32_t sum = 0;
    for (int round = 0; round < 32; ++round)
    {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
}

void decipherPair (uint32_t& v0, uint32_t& v1, const uint32_t k[4])
{
    uint32_t sum = 0xC6EF3720u;
    for (int round = 0; round < 32; ++round)
    {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
        sum -= delta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
    }
}

template <typename PairOperation>
void overPairs (std::vector<uint32_t>& words, PairOperation operation)
{
    const auto& base = firmwareKey();
    for (size_t j = 0; j + 1 < words.size(); j += 2)
    {
        const auto add = static_cast<uint32_t> (j / 2);
        const uint32_t k[4] = { base[0] + add, base[1] + add, base[2] + add, base[3] + add };
        operation (words[j], words[j + 1], k);
    }
}
}

bool simCabNumberSlot (uint32_t number, int& bank, int& index) noexcept
{
    const auto perBank = static_cast<uint32_t> (SimCabinetStore::slotsPerBank);
    if (number >= SimCabinetStore::scratchpadCabBase && number < SimCabinetStore::scratchpadCabBase + 16)
    {
        bank = SimCabinetStore::scratchpad;
        index = static_cast<int> (number - SimCabinetStore::scratchpadCabBase);
        return true;
    }
    if (number < 2 * perBank)
    {
        bank = number < perBank ? SimCabinetStore::user1 : SimCabinetStore::user2;
        index = static_cast<int> (number % perBank);
        return true;
    }
    if (number >= static_cast<uint32_t> (SimCabinetStore::bankCount) * perBank)
        return false;
    bank = static_cast<int> (number / perBank);
    index = static_cast<int> (number % perBank);
    return true;
}

void simEncipherIrWords (std::vector<uint32_t>& words)
{
    overPairs (words, encipherPair);
}

void simDecipherIrWords (std::vector<uint32_t>& words)
{
    overPairs (words, decipherPair);
}

namespace
{
// A made-up cabinet response for run n: a short delay, a ringing body and a
// decaying tail; each run differs a little from the one before.
void fillCaptureSamples (std::vector<float>& samples, uint32_t run)
{
    const double delay = 24.0 + 6.0 * static_cast<double> (run % 5);
    const double ring = 1700.0 + 140.0 * static_cast<double> (run % 7);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = (static_cast<double> (i) - delay) / 48000.0;
        if (t < 0.0)
        {
            samples[i] = 0.0f;
            continue;
        }
        const double body = std::exp (-t * 420.0) * std::sin (2.0 * 3.14159265358979 * ring * t + 0.3);
        const double low = 0.6 * std::exp (-t * 180.0) * std::sin (2.0 * 3.14159265358979 * 140.0 * t);
        samples[i] = static_cast<float> (body + low);
    }
}
}

SimIrCapture::SimIrCapture() : samples (plenaraSamples)
{
    fillCaptureSamples (samples, 0);
}

void SimIrCapture::startRun()
{
    ++runs;
    ++traceVersion;
    remainingBusy = busyPolls;
    fillCaptureSamples (samples, runs);
}
