#pragma once

#include "device/link/SysExMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// The raw messages by which the editor learns which unit is on a port and
// what it runs: the model probe (0x00), the firmware version (0x08), the
// device information (0x47) and the system dump request (0x43), with the
// rules derived from their replies: preset counts, version texts, model
// compatibility and cabinet capacities.
namespace IdentificationMessage
{
constexpr uint8_t queryModelFunction = 0x00;
constexpr uint8_t firmwareVersionFunction = 0x08;
constexpr uint8_t deviceInfoFunction = 0x47;
constexpr uint8_t systemDumpFunction = 0x43;
constexpr uint8_t statusFunction = 0x64;

// Bit of the firmware major number that marks a beta firmware (models 16 to 21).
constexpr uint32_t betaBit = 0x40;
}

// The reply to 0x08.
struct FirmwareVersion
{
    uint32_t major = 0; // bit 0x40 marks a beta firmware on models 16 to 21
    uint32_t minor = 0;
    uint32_t info1 = 0, info2 = 0, info3 = 0, info4 = 0, info5 = 0;
    uint8_t text[32] = {}; // carried by models 16 to 21; zero when absent
    float version = 0.0f;  // minor / 100 + major, beta bit included
    uint8_t model = 0;
};

// The reply to 0x47. presetCount is the unit's number of presets; 1024 on a
// Tarqon III marks the Mark II hardware.
struct DeviceInfo
{
    uint16_t value1 = 0; // low 8 bits kept
    uint16_t value2 = 0;
    uint16_t value3 = 0;
    uint16_t value4 = 0;
    uint16_t presetCount = 0;
};

// One entry of the model-name table.
struct DeviceModelName
{
    int id;
    const char* name;
};

// The model-name table, in table order, ended by an entry whose id is -1.
const DeviceModelName* getDeviceModelNames() noexcept;
// The name of a model byte, or nullptr when the table does not hold it.
const char* findDeviceModelName (int model) noexcept;

//==============================================================================
// Builders: no payload. The model probe goes to model 0x7F (any model).

bool buildQueryModelId (juce::MidiMessage& out);
bool buildGetFirmwareVersion (juce::MidiMessage& out, uint8_t model = getCurrentModelByte());
bool buildGetDeviceInfo (juce::MidiMessage& out, uint8_t model = getCurrentModelByte());
bool buildGetSystemDump (juce::MidiMessage& out, uint8_t model = getCurrentModelByte());

//==============================================================================
// Parsers.

// The answer to the model probe is a 0x64 status reply with status 0; its
// model byte is the unit's model.
bool readModelIdReply (const juce::MidiMessage& message, uint8_t& model);

// Stores the model byte of any message of F0 and more than 5 bytes, then
// reads the 0x08 fields in the layout of that model.
bool parseFirmwareVersion (const juce::MidiMessage& message, FirmwareVersion& version);

// Zeroes the record, then reads the 0x47 fields (presetCount only from a
// reply longer than 16 bytes). A 0x64 status reply (the unit refused) is read
// into answeredFunction and status and gives false.
bool parseDeviceInfo (const juce::MidiMessage& message, DeviceInfo& info, uint8_t& answeredFunction, uint8_t& status);

//==============================================================================
// Rules.

// The number of presets of the unit; 0xFFFFFFFF when unknown.
uint32_t presetCountForModel (const FirmwareVersion& version, const DeviceInfo* info) noexcept;

// The model's name (with " mk II" for a Mark II) and its version text. False
// for a model outside the name table, which still gets "Device Id %d" and
// the plain version.
bool formatDeviceVersion (const FirmwareVersion& version, juce::String& modelText, juce::String& versionText,
                          const DeviceInfo* info);

// Whether presets of the two models can be exchanged, and whether they then
// need converting.
bool isModelCompatible (uint8_t a, uint8_t b, bool& convert) noexcept;

// Whether a preset or bundle file of fileModel fits a unit of deviceModel.
bool isModelFamilyMatch (uint8_t deviceModel, uint8_t fileModel, bool& convert) noexcept;

// Cabinet capacities: the slots of the first cabinet bank, and the offset
// the IR tools add to slot numbers of the second bank.
uint16_t cabSlotCountForModel (const FirmwareVersion& version, const DeviceInfo* info) noexcept;
uint16_t cabSlotOffsetForModel (const FirmwareVersion& version, const DeviceInfo* info) noexcept;
