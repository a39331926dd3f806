#include "library/K3BlockLibraryManager.h"

#include "base/GlobalConfiguration.h"
#include "device/link/BlockDumpMessages.h"
#include "device/link/IdentificationMessages.h"
#include "library/PresetTranslatorTier3.h"
#include "model/EffectIdentifiers.h"

#include <vector>

TARQON_IMPLEMENT_SINGLETON (K3BlockLibraryManager)

namespace k3blocklibrary
{
constexpr uint8_t unitModel = 16;

struct FirmwareStep
{
    int32_t major, minor;
};

constexpr FirmwareStep ampSteps[] = { { 21, 0 }, { 31, 0 }, { 31, 4 } };
constexpr FirmwareStep cabSteps[] = { { 26, 0 } };
constexpr FirmwareStep pitchSteps[] = { { 31, 0 }, { 31, 3 } };
constexpr FirmwareStep gateAndInputSteps[] = { { 31, 0 }, { 31, 4 } };

template <size_t count>
bool anyStepBetween (const FirmwareStep (&steps)[count], int32_t from, int32_t to) noexcept
{
    for (const auto& step : steps)
    {
        const int32_t key = (step.major << 8) | step.minor;
        if (from < key && key <= to)
            return true;
    }
    return false;
}
} // namespace k3blocklibrary

const AcceptedModel K3BlockLibraryManager::ownModelRows[] = {
    { 16, 3, 2, 0 },
    { -1, 0, 0, 0 },
};

const AcceptedModel K3BlockLibraryManager::siblingModelRows[] = {
    { 17, 1, 0, 1 },
    { 18, 1, 0, 1 },
    { -1, 0, 0, 0 },
};

bool K3BlockLibraryManager::crossesFirmwareStep (int32_t blockType, int32_t blockMajor, int32_t blockMinor,
                                                 int32_t unitMajor, int32_t unitMinor) noexcept
{
    using namespace k3blocklibrary;
    const int32_t from = firmwareKey (blockMajor, blockMinor);
    const int32_t to = firmwareKey (unitMajor, unitMinor);
    switch (blockType)
    {
        case BlockType::amp: return anyStepBetween (ampSteps, from, to);
        case BlockType::cab: return anyStepBetween (cabSteps, from, to);
        case BlockType::pitch: return anyStepBetween (pitchSteps, from, to);
        default:
            if (blockType == BlockType::gateExpander
                || (blockType >= BlockType::firstInput && blockType <= BlockType::lastInput))
                return anyStepBetween (gateAndInputSteps, from, to);
            return false;
    }
}

int K3BlockLibraryManager::checkCompatibility (const int32_t* device, int32_t blockType, bool& needsTranslation)
{
    const int code = Tier3BlockLibraryManager::checkCompatibility (device, blockType, needsTranslation);
    if (code != 0 || device == nullptr)
        return code;

    // Blocks of other models were decided by their accepted-model row.
    const auto connected = getUnit();
    if (device[0] != static_cast<int32_t> (connected.deviceId))
        return code;

    if (crossesFirmwareStep (blockType, device[1], device[2], connected.firmwareMajor, connected.firmwareMinor))
        needsTranslation = true;
    return code;
}

int K3BlockLibraryManager::translateBlockData (const FirmwareVersion& source, juce::MemoryBlock& data)
{
    constexpr int refused = BlockData::resultIncompatibleEffectType;

    // A translator of this call's own, logging where the application's does.
    juce::File logFolder;
    if (auto* store = getSettings(); store != nullptr && juce::File::isAbsolutePath (store->workspaceFolder))
        logFolder = juce::File (store->workspaceFolder);
    PresetTranslatorTier3 translator (logFolder);

    // A block dump of the maker; its fifth byte is the source model.
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    if (data.getSize() < 6 || bytes[0] != 0xF0 || bytes[1] != SysEx::makerId[0] || bytes[2] != SysEx::makerId[1]
        || bytes[3] != SysEx::makerId[2])
        return refused;
    const uint8_t sourceModel = bytes[4];

    BlockDump dump;
    if (! parseBlockDumpFile (data, dump))
        return refused;
    const auto effectId = static_cast<uint16_t> (dump.id);

    // Whole channels of the source model.
    const int channels = getChannelCountOfEffect (sourceModel, effectId);
    const auto valueCount = dump.words.size();
    if (channels <= 0 || valueCount % static_cast<size_t> (channels) != 0)
        return refused;
    const int perChannel = static_cast<int> (valueCount / static_cast<size_t> (channels));

    // The unit's parameters of the effect; an effect the unit lacks has none.
    const int targetCount = getParamCountOfEffect (k3blocklibrary::unitModel, effectId);
    if (targetCount <= 0)
        return refused;

    std::vector<uint16_t> input (valueCount);
    for (size_t i = 0; i < valueCount; ++i)
        input[i] = static_cast<uint16_t> (dump.words[i] & 0xFFFF);
    std::vector<uint16_t> output (static_cast<size_t> (channels) * static_cast<size_t> (targetCount), 0);

    const auto connected = getUnit();
    const int targetVersion = getPresetFormatVersion (connected.firmwareMajor, connected.firmwareMinor,
                                                      static_cast<uint8_t> (connected.deviceId));
    const int sourceVersion = getPresetFormatVersion (source.major, source.minor, source.model);

    for (int c = 0; c < channels; ++c)
        translateChannelParams (&translator, k3blocklibrary::unitModel, sourceModel, targetVersion, sourceVersion, effectId, perChannel,
                                input.data() + static_cast<size_t> (c) * static_cast<size_t> (perChannel),
                                output.data() + static_cast<size_t> (c) * static_cast<size_t> (targetCount),
                                targetCount, nullptr);

    // The new dump for the unit: header, the values 256 to a data message, end.
    const uint8_t model = connected.deviceId != 0 ? static_cast<uint8_t> (connected.deviceId) : k3blocklibrary::unitModel;
    BlockDumpHeader header;
    header.id = effectId;
    const std::vector<int32_t> words (output.begin(), output.end());
    juce::Array<juce::MidiMessage> frames;
    if (! buildBlockDumpFrames (header, words, frames, model))
        return refused;

    juce::MemoryBlock translated;
    for (const auto& frame : frames)
        translated.append (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()));
    data.swapWith (translated);
    return BlockData::resultOk;
}
