#include "updater/device/TarqonIIIDevice.h"

#include <cstring>

// What a ".syx" file is for the connected Tarqon III, decided by the number
// of messages of each registered function byte.
namespace tarqoniiiclassify
{
constexpr uint8_t presetHeader = 0x77;
constexpr uint8_t standardIrHeader = 0x7A;
constexpr uint8_t plenaraIrHeader = 0x5A;
constexpr uint8_t firmware = 0x7D;
constexpr uint8_t systemBackup = 0x51;
constexpr uint8_t appliedAfterReboot = 0x6D;
constexpr uint8_t footController = 0x04;
constexpr uint8_t editorOnly = 0x46;
constexpr uint8_t cabPack = 0x5D;
constexpr uint8_t namHeader = 0x54;

constexpr int32_t maxStandardIrs = 1024;
constexpr int32_t maxPlenaraIrs = 64;
}

SyxFileType TarqonIIIDevice::classifyFile (const juce::MemoryBlock& data, juce::String& message)
{
    return classifyBytes (static_cast<const uint8_t*> (data.getData()), data.getSize(), message);
}

SyxFileType TarqonIIIDevice::classifyBytes (const uint8_t* data, size_t size, juce::String& message)
{
    using namespace tarqoniiiclassify;
    message.clear();

    const auto finish = [this] (SyxFileType type) {
        fileType = type;
        return type;
    };

    if (data == nullptr || size < 6 || std::memcmp (data, messageStartMarker, sizeof (messageStartMarker)) != 0)
        return finish (syxUnrecognised);

    countFunctions (data, size);
    const auto conn = connectedUnitName();

    if (functionCount (editorOnly) >= 1)
    {
        message = "The selected file is not supported by Quorvel-Bot. Please use Tarqon-Edit to transfer this file.";
        return finish (syxRefused);
    }

    // Cab IRs are converted for the connected unit whatever model they were
    // saved from, so they skip the model check.
    const auto s = functionCount (standardIrHeader);
    const auto p = functionCount (plenaraIrHeader);
    if (s >= 1 && p >= 1)
    {
        message = "The seleted Cab Bank file contains both standard and Plenara IRs. This file can not be imported.";
        return finish (syxRefused);
    }
    if (s == 1)
        return finish (syxSingleCab);
    if (s >= 2 && s <= maxStandardIrs)
        return finish (syxCabBank);
    if (s > maxStandardIrs)
    {
        message = "The " + conn + " does not support Cab bank files with more than " + juce::String (maxStandardIrs) + " IRs.";
        return finish (syxRefused);
    }
    if (p == 1)
    {
        if (caps.pnBank || caps.pnSingle)
            return finish (syxSingleCab);
        message = "The " + conn + " does not support Plenara(tm) IR files. Please install firmware 17.00 or greater.";
        return finish (syxRefused);
    }
    if (p >= 2 && p <= maxPlenaraIrs)
    {
        if (caps.pnBank)
            return finish (syxCabBank);
        message = "The " + conn + " does not support Plenara(tm) Bank files.";
        return finish (syxRefused);
    }
    if (p > maxPlenaraIrs)
    {
        message = "The " + conn + " does not support Plenara(tm) IR bank files with more than "
                  + juce::String (maxPlenaraIrs) + " IRs.";
        return finish (syxRefused);
    }

    SyxFileType result = syxUnrecognised;
    const auto presets = functionCount (presetHeader);
    const auto namModels = functionCount (namHeader);
    if (functionCount (cabPack) >= 1)
    {
        if (! caps.orvane)
        {
            message = "The connected " + conn
                      + " version does not support Orvane(tm) files. Please install firmware 22.00 or greater.";
            return finish (syxRefused);
        }
        result = syxCabPack;
    }
    else if (functionCount (systemBackup) >= 1)
        result = syxSystemBackup;
    else if (functionCount (firmware) >= 1)
        result = syxFirmware;
    else if (functionCount (appliedAfterReboot) >= 1)
        result = syxAppliedAfterReboot;
    else if (functionCount (footController) >= 1)
        result = syxFootControllerUpdate;
    else if (presets >= 1)
        result = presets == 1 ? syxSinglePreset : (presets <= presetsPerBank ? syxPresetBank : syxAllPresetBanks);
    else if (namModels >= 1)
    {
        if (! caps.nam)
        {
            message = "The connected " + conn
                      + " version does not support NAM files. Please install firmware 33.00 or greater.";
            return finish (syxRefused);
        }
        if (namModels == 1)
            result = syxSingleNamModel;
        else if (namModels <= caps.namCapacity)
            result = syxNamBank;
        else
        {
            message = "The " + conn + " does not support NAM bank files with more than " + juce::String (caps.namCapacity)
                      + " models.";
            return finish (syxRefused);
        }
    }

    const auto fileModel = data[4];
    if (! supportsModel (fileModel))
    {
        const auto* name = findDeviceModelName (fileModel);
        message = "The selected file is for the " + juce::String (name != nullptr ? name : "") + " and is not valid for the "
                  + conn + ".";
        return finish (syxOtherModel);
    }
    return finish (result);
}
