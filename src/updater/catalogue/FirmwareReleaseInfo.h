#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One file inside a ZIP firmware release.
struct ZipAsset
{
    juce::String filename;
    juce::String name;
    juce::String description;
    juce::String releaseNotes;
};

// The firmware file of a release.
struct FirmwareFile
{
    juce::String url;
    bool isZip = false;
    // In feed order.
    juce::Array<ZipAsset> zipAssets;
};

// One release of one device model, as the firmware feed lists it.
struct FirmwareReleaseInfo
{
    // A firmware number: major and the two digits after the point. The beta
    // flag is never read from the feed; only the installed version has it.
    struct FirmwareVersion
    {
        uint32_t major = 0;
        uint32_t revision = 0;
        bool beta = false;
    };

    struct FactoryPresetsInfo
    {
        // True when url is not empty.
        bool available = false;
        juce::String url;
        // Always the release's own major and revision.
        FirmwareVersion version;
    };

    uint16_t modelId = 0;
    juce::String productName;
    FirmwareVersion version;
    // The release is the model's final firmware.
    bool eol = false;
    // The release can be installed by the updater; when false it is installed
    // by hand.
    bool compatibility = false;
    bool encrypted = false;
    FirmwareFile firmware;
    FactoryPresetsInfo factoryPresets;
    // The fetched notes, or a placeholder text.
    juce::String releaseNotes;
    juce::String eolNotes;
};

using FactoryPresetsInfo = FirmwareReleaseInfo::FactoryPresetsInfo;
