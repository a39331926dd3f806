#include "updater/device/qbDevice.h"

#include "device/link/SysExRequest.h"
#include "updater/panels/UpdaterTexts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

qbDevice::qbDevice() = default;

qbDevice::~qbDevice() = default;

void qbDevice::createPanels (SkinManager& skin)
{
    juce::ignoreUnused (skin);
}

void qbDevice::buildParam114Message (bool on, juce::MidiMessage& out)
{
    juce::ignoreUnused (on);
    const uint8_t empty[] = { 0xF0, 0xF7 };
    // Copy-assigned: JUCE's move assignment of a MidiMessage leaks a large
    // message the target already holds.
    const juce::MidiMessage frame (empty, 2);
    out = frame;
}

void qbDevice::buildNumberingOffsetRequest (juce::MidiMessage& out)
{
    const uint8_t empty[] = { 0xF0, 0xF7 };
    // Copy-assigned: JUCE's move assignment of a MidiMessage leaks a large
    // message the target already holds.
    const juce::MidiMessage frame (empty, 2);
    out = frame;
}

void qbDevice::replyReceived (SysExRequest* request)
{
    juce::ignoreUnused (request);
}

void qbDevice::setDeviceInfo (uint8_t model, const FirmwareVersion& version, const DeviceInfo& info)
{
    connectedModel = model;
    versionInfo = version;
    deviceInfo = info;
}

qbPanel* qbDevice::getMultiFirmwarePanel()
{
    return nullptr;
}

//==============================================================================
bool qbDevice::supportsModel (uint8_t model) const
{
    return std::any_of (models.begin(), models.end(), [model] (const ModelDescriptor& d) { return d.id == model; });
}

void qbDevice::addModelDescriptor (const ModelDescriptor& descriptor)
{
    if (! supportsModel (descriptor.id))
        models.push_back (descriptor);
}

void qbDevice::copyModelDescriptors (std::vector<ModelDescriptor>& list) const
{
    list.insert (list.end(), models.begin(), models.end());
}

juce::String qbDevice::familyName() const
{
    const auto* name = findDeviceModelName (connectedModel);
    return updaterFamilyName (connectedModel, name != nullptr ? juce::String (name) : juce::String());
}

//==============================================================================
void qbDevice::registerFunctionForCounting (uint8_t function)
{
    if (functionCount (function) < 0)
        counts.push_back ({ function, 0 });
}

int32_t qbDevice::functionCount (uint8_t function) const
{
    for (const auto& c : counts)
        if (c.function == function)
            return c.count;
    return -1;
}

void qbDevice::resetFunctionCounts()
{
    for (auto& c : counts)
        c.count = 0;
}

namespace qbdevicecounting
{
constexpr size_t markerSize = sizeof (qbDevice::messageStartMarker);

// The first start marker at or after from, or size when there is none.
size_t findMarker (const uint8_t* data, size_t size, size_t from)
{
    const auto* m = qbDevice::messageStartMarker;
    while (from + markerSize <= size)
    {
        const void* hit = std::memchr (data + from, m[0], size - from);
        if (hit == nullptr)
            return size;
        const auto at = static_cast<size_t> (static_cast<const uint8_t*> (hit) - data);
        if (at + markerSize <= size && std::memcmp (data + at, m, markerSize) == 0)
            return at;
        from = at + 1;
    }
    return size;
}
}

void qbDevice::countFunctions (const uint8_t* data, size_t size)
{
    using namespace qbdevicecounting;
    resetFunctionCounts();
    if (data == nullptr)
        return;

    size_t position = 0;
    for (;;)
    {
        const size_t start = findMarker (data, size, position);
        if (start >= size)
            break;
        // A marker with nothing behind it ends the splitting.
        if (start + markerSize >= size)
            break;

        // The message ends at the first F7 that a whole marker follows, or at
        // the last byte of the data. The search for that marker starts right
        // behind this message's own marker, so every byte is looked at a
        // bounded number of times.
        size_t end = size - 1;
        size_t next = start + markerSize;
        for (;;)
        {
            const size_t marker = findMarker (data, size, next);
            if (marker >= size)
                break;
            if (data[marker - 1] == 0xF7 && marker - 1 >= start + markerSize)
            {
                end = marker - 1;
                break;
            }
            next = marker + 1;
        }

        const size_t length = end - start + 1;
        if (length >= 6)
        {
            const uint8_t function = data[start + 5];
            for (auto& c : counts)
                if (c.function == function)
                    ++c.count;
        }

        if (end + 1 >= size)
            break;
        position = end + 1;
    }
}

//==============================================================================
void qbDevice::resultCodeText (juce::String& out, int code)
{
    static const char* const texts[] = {
        "Success",
        "Bad checksum",
        "Wrong SysEx ID",
        "Wrong Model Number",
        "Bad Argument",
        "Message not recognized",
        "Invalid effect id",
        "Invalid parameter id",
        "Effect not in use",
        "No Modifiers left",
        "Wrong count",
        "Effect not routable",
        "Bad grid position",
        "DSP Overload",
        "Function failed",
        "Invalid patch number",
        "Illegal message",
        "Bad message length",
        "Image size incorrect",
        "Bad image checksum",
        "Not ready for firmware update",
        "Buffer overrun",
        "Invalid cab number",
        "Invalid modifier id",
        "Invalid bank number",
        "Firmware already current",
        "Command not supported",
        "Null data",
        "Flash write failed",
        "IR Capture busy",
        "This firmware is not compatible with your unit. It was not installed.",
    };
    if (juce::isPositiveAndBelow (code, static_cast<int> (std::size (texts))))
        out = texts[code];
    else
        out = juce::String::formatted ("Unkown error %d", code);
}

//==============================================================================
namespace qbdevicetexts
{
const char* const heading = "[[heading]]";
const char* const action = "[[action]]";
}

juce::String qbDevice::sentSuccessfullyText() const
{
    juce::String text ("{{The file was sent successfully}}");
    if (sendFileName.isNotEmpty())
        text << "\n" << sendFileName;
    return text;
}

juce::String qbDevice::completedText (int type) const
{
    using namespace qbdevicetexts;
    const auto family = familyName();
    juce::String actionText;
    switch (type)
    {
        case syxSinglePreset: actionText = "Save the preset on your " + family + " if you want to keep it."; break;
        case syxSystemBackup: actionText = "Reboot your " + family + " to apply the restored settings."; break;
        case syxAppliedAfterReboot: actionText = "Reboot your " + family + " to apply the changes."; break;
        case syxFootControllerUpdate: actionText = "Reboot the connected foot controller."; break;
        default: break;
    }

    juce::String text;
    text << heading << "TRANSFER COMPLETE" << "\n\n" << sentSuccessfullyText();
    if (actionText.isNotEmpty())
        text << "\n\n" << action << actionText;
    return text;
}

juce::String qbDevice::cancelledText (int type) const
{
    using namespace qbdevicetexts;
    const auto family = familyName();
    juce::String actionText;
    switch (type)
    {
        case syxPresetBank:
        case syxAllPresetBanks:
            actionText = "Some presets on your " + family + " have already been overwritten.";
            break;
        case syxCabBank: actionText = "Some cabs on your " + family + " have already been overwritten."; break;
        case syxNamBank: actionText = "Some NAM models on your " + family + " have already been overwritten."; break;
        case syxSystemBackup: actionText = "Reboot your " + family + " before restoring the system file again."; break;
        case syxFirmware:
        case syxAppliedAfterReboot:
        case syxCabPack:
            actionText = "Reboot your " + family + " before trying the update again.";
            break;
        case syxFootControllerUpdate:
            actionText = "Reboot the connected foot controller before trying the update again.";
            break;
        default: break;
    }

    juce::String text;
    text << heading << "TRANSFER CANCELLED";
    if (actionText.isNotEmpty())
        text << "\n\n" << action << actionText;
    return text;
}

juce::String qbDevice::installingText() const
{
    using namespace qbdevicetexts;
    const auto family = familyName();
    juce::String text;
    text << heading << "TRANSFER COMPLETE" << "\n\n" << sentSuccessfullyText() << "\n\nYour " << family
         << " will continue the installation." << "\n\n" << action << "When your " << family
         << " shows UPDATE COMPLETE,\n"
         << (connectedModel == 2 || connectedModel == 4 ? "reboot the device." : "follow the on-screen instructions.");
    return text;
}

juce::String qbDevice::rebootText() const
{
    using namespace qbdevicetexts;
    juce::String text;
    text << heading << "TRANSFER COMPLETE" << "\n\n" << sentSuccessfullyText() << "\n\n" << action
         << juce::String (juce::CharPointer_UTF8 ("When Programming\xe2\x80\xa6 disappears from its screen, reboot your "))
         << familyName() << ".";
    return text;
}

namespace qbdevicetexts
{
bool isSendableType (int type)
{
    switch (type)
    {
        case syxSinglePreset:
        case syxPresetBank:
        case syxAllPresetBanks:
        case syxSingleCab:
        case syxCabBank:
        case syxSystemBackup:
        case syxFirmware:
        case syxAppliedAfterReboot:
        case syxFootControllerUpdate:
        case syxCabPack:
        case syxSingleNamModel:
        case syxNamBank:
            return true;
        default:
            return false;
    }
}
}

bool qbDevice::completionText (juce::String& out)
{
    switch (fileType)
    {
        case syxSinglePreset:
        case syxPresetBank:
        case syxAllPresetBanks:
        case syxSingleCab:
        case syxCabBank:
        case syxSystemBackup:
        case syxAppliedAfterReboot:
        case syxFootControllerUpdate:
        case syxSingleNamModel:
        case syxNamBank:
            out = completedText (fileType);
            return true;
        default:
            out.clear();
            return false;
    }
}

bool qbDevice::cancellationText (juce::String& out)
{
    if (! qbdevicetexts::isSendableType (fileType))
    {
        out.clear();
        return false;
    }
    out = cancelledText (fileType);
    return true;
}

void qbDevice::postTransferText (juce::String& out)
{
    switch (fileType)
    {
        case syxFirmware:
        case syxCabPack:
        case 15:
        case 16:
            out = installingText();
            break;
        default:
            out = rebootText();
            break;
    }
}
