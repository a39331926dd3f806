#include "device/link/IdentificationMessages.h"
#include "device/link/SmallReplies.h"

namespace
{
constexpr DeviceModelName modelNames[] = {
    { 0, "Tarqon Alba" },
    { 1, "Tarqon Alba Plus" },
    { 2, "Stompix Rev A/B" },
    { 3, "Tarqon II Rev A/B" },
    { 4, "Stompix Rev C" },
    { 5, "Strato" },
    { 10, "Strato Rev B" },
    { 6, "Tarqon II Wide" },
    { 7, "Tarqon II Wide Plus" },
    { 8, "Stratino" },
    { 16, "Tarqon III" },
    { 17, "Nelvar" },
    { 18, "Nelmax" },
    { 20, "Pavrix" },
    { 21, "Brevan" },
    { -1, nullptr },
};

bool isStartOfFrame (const juce::MidiMessage& m) noexcept
{
    return m.getRawDataSize() > 5 && m.getRawData()[0] == SysEx::start;
}

uint32_t byteField (const juce::MidiMessage& m, int position) noexcept
{
    return decodeSeptets (&m, position, 1);
}

void copyText (const juce::MidiMessage& m, int first, FirmwareVersion& version) noexcept
{
    std::memcpy (version.text, m.getRawData() + first, sizeof (version.text));
}

bool build (juce::MidiMessage& out, uint8_t function, uint8_t model)
{
    buildSysExMessage (out, function, nullptr, 0, model);
    return true;
}

bool isNewFamily (uint32_t model) noexcept
{
    return model == 16 || model == 17 || model == 18 || model == 20 || model == 21;
}
}

const DeviceModelName* getDeviceModelNames() noexcept
{
    return modelNames;
}

const char* findDeviceModelName (int model) noexcept
{
    for (auto* entry = modelNames; entry->id != -1; ++entry)
        if (entry->id == model)
            return entry->name;
    return nullptr;
}

//==============================================================================
bool buildQueryModelId (juce::MidiMessage& out)
{
    return build (out, IdentificationMessage::queryModelFunction, SysEx::anyModel);
}

bool buildGetFirmwareVersion (juce::MidiMessage& out, uint8_t model)
{
    return build (out, IdentificationMessage::firmwareVersionFunction, model);
}

bool buildGetDeviceInfo (juce::MidiMessage& out, uint8_t model)
{
    return build (out, IdentificationMessage::deviceInfoFunction, model);
}

bool buildGetSystemDump (juce::MidiMessage& out, uint8_t model)
{
    return build (out, IdentificationMessage::systemDumpFunction, model);
}

//==============================================================================
bool readModelIdReply (const juce::MidiMessage& message, uint8_t& model)
{
    const auto* data = message.getRawData();
    if (message.getRawDataSize() <= 7 || data[0] != SysEx::start || data[5] != IdentificationMessage::statusFunction
        || data[7] != 0)
        return false;
    model = data[4];
    return true;
}

bool parseFirmwareVersion (const juce::MidiMessage& message, FirmwareVersion& version)
{
    if (! isStartOfFrame (message))
        return false;
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    version.model = data[4];
    if (data[5] != IdentificationMessage::firmwareVersionFunction)
        return false;

    // A reply that ends before its major and minor numbers (followed by the
    // checksum and F7) holds no version: reading on would take the frame's
    // end bytes for one and accept a unit whose version is unknown.
    if (size < 10)
        return false;

    version.major = byteField (message, 6);
    version.minor = byteField (message, 7);
    switch (version.model)
    {
        case 16: case 18: case 20: case 21:
            version.info1 = byteField (message, 8);
            version.info2 = byteField (message, 9);
            version.info3 = byteField (message, 10);
            version.info4 = byteField (message, 11);
            version.info5 = byteField (message, 12);
            if (size >= 46)
                copyText (message, 13, version);
            break;
        case 17:
            version.info4 = byteField (message, 8);
            version.info5 = byteField (message, 9);
            if (size >= 43)
                copyText (message, 10, version);
            break;
        default:
            version.info1 = byteField (message, 8);
            version.info2 = byteField (message, 9);
            version.info4 = byteField (message, 10);
            version.info5 = byteField (message, 11);
            break;
    }
    version.version = static_cast<float> (version.minor) / 100.0f + static_cast<float> (version.major);
    return true;
}

bool parseDeviceInfo (const juce::MidiMessage& message, DeviceInfo& info, uint8_t& answeredFunction, uint8_t& status)
{
    info = {};
    if (! isStartOfFrame (message))
        return false;
    const auto* data = message.getRawData();
    if (data[5] == IdentificationMessage::statusFunction)
    {
        // The unit refused the request.
        StatusReply reply;
        if (parseStatusReply (message, reply))
        {
            answeredFunction = reply.answeredFunction;
            status = reply.status;
        }
        return false;
    }
    if (data[5] != IdentificationMessage::deviceInfoFunction)
        return false;

    info.value1 = static_cast<uint16_t> (decodeSeptets (&message, 6, 2) & 0xFF);
    info.value2 = static_cast<uint16_t> (decodeSeptets (&message, 8, 2));
    info.value3 = static_cast<uint16_t> (decodeSeptets (&message, 10, 2));
    info.value4 = static_cast<uint16_t> (decodeSeptets (&message, 12, 2));
    if (message.getRawDataSize() > 16)
        info.presetCount = static_cast<uint16_t> (decodeSeptets (&message, 14, 2));
    return true;
}

//==============================================================================
uint32_t presetCountForModel (const FirmwareVersion& version, const DeviceInfo* info) noexcept
{
    switch (version.model)
    {
        case 3: return 384;
        case 5: case 10: return 128;
        case 6: case 7:
            return version.major > 15 || (version.major == 15 && version.minor >= 4) ? 768 : 512;
        case 8: case 17: case 18: return 512;
        case 16: return info != nullptr && info->presetCount != 0 ? info->presetCount : 512;
        default: return info != nullptr ? info->presetCount : 0xFFFFFFFFu;
    }
}

bool formatDeviceVersion (const FirmwareVersion& version, juce::String& modelText, juce::String& versionText,
                          const DeviceInfo* info)
{
    const char* name = findDeviceModelName (version.model);
    if (name == nullptr)
    {
        modelText = juce::String::formatted ("Device Id %d", static_cast<int> (version.model));
        versionText = juce::String::formatted ("%.2f", static_cast<double> (version.version));
        return false;
    }

    modelText = name;
    if (version.model == 16 && info != nullptr && info->presetCount == 1024)
        modelText << " mk II";

    const uint32_t model = version.model;
    const double minor = static_cast<double> (version.minor) / 100.0;
    if ((model == 3 || model == 6 || model == 7) && version.major > 30)
        versionText = "Meridon" + juce::String::formatted (" %.2f", static_cast<double> (version.major - 30) + minor);
    else if ((model == 3 || model == 6 || model == 7) && version.major >= 21)
        versionText = "Solvane" + juce::String::formatted (" %.2f", static_cast<double> (version.major - 20) + minor);
    else if (isNewFamily (model))
    {
        versionText = juce::String::formatted ("%d.%02d", static_cast<int> (version.major & ~IdentificationMessage::betaBit),
                                               static_cast<int> (version.minor));
        if ((version.major & IdentificationMessage::betaBit) != 0)
            versionText << " - beta";
    }
    else
        versionText = juce::String::formatted ("%.2f", static_cast<double> (version.version));
    return true;
}

bool isModelCompatible (uint8_t a, uint8_t b, bool& convert) noexcept
{
    convert = false;
    if (a == b)
        return true;
    auto isMember = [] (uint8_t m) { return m == 3 || m == 6 || m == 7 || m == 8 || (m >= 16 && m <= 18) || m == 20 || m == 21; };
    if (isMember (a) && isMember (b))
    {
        convert = true;
        return true;
    }
    return false;
}

bool isModelFamilyMatch (uint8_t deviceModel, uint8_t fileModel, bool& convert) noexcept
{
    convert = false;
    if (deviceModel == fileModel)
        return true;

    bool match = false;
    switch (deviceModel)
    {
        case 5: match = fileModel == 10; break;
        case 10: match = fileModel == 5; break;
        case 6: match = fileModel == 3 || fileModel == 7; break;
        case 7: match = fileModel == 3 || fileModel == 6; break;
        case 16: match = fileModel == 17 || fileModel == 18; break;
        case 17: match = fileModel == 16 || fileModel == 18; break;
        case 18: match = fileModel == 16 || fileModel == 17; break;
        default: break;
    }
    convert = match;
    return match;
}

uint16_t cabSlotCountForModel (const FirmwareVersion& version, const DeviceInfo* info) noexcept
{
    const uint16_t value3 = info != nullptr ? info->value3 : 0;
    switch (version.model)
    {
        case 3: return version.major < 20 ? 100 : value3;
        case 6: case 7: return version.major < 20 ? 512 : value3;
        case 8: return info != nullptr ? info->value3 : 512;
        case 16: case 17: case 18: return value3;
        default: return 0;
    }
}

uint16_t cabSlotOffsetForModel (const FirmwareVersion& version, const DeviceInfo* info) noexcept
{
    const uint16_t value3 = info != nullptr ? info->value3 : 0;
    const uint16_t sum = info != nullptr ? static_cast<uint16_t> (info->value2 + info->value3) : 4096;
    switch (version.model)
    {
        case 3: return version.major < 20 ? 100 : value3;
        case 6: case 7: return version.major < 20 ? 512 : value3;
        case 8: return info != nullptr ? info->value3 : 512;
        default: return version.model >= 16 ? sum : 0;
    }
}
