#include "library/PresetBundle.h"

PresetBundle::PresetBundle (const PresetBundle& other)
{
    *this = other;
}

PresetBundle& PresetBundle::operator= (const PresetBundle& other)
{
    if (this == &other)
        return *this;

    clear();
    version = other.version;
    deviceId = other.deviceId;
    deviceMajor = other.deviceMajor;
    deviceMinor = other.deviceMinor;
    preset = other.preset;
    importPreset = other.importPreset;

    for (const auto* item : other.cabItems)
        if (item != nullptr)
            cabItems.add (new BundleItem (*item));
    for (const auto* item : other.namItems)
        if (item != nullptr)
            namItems.add (new BundleNamItem (*item));
    return *this;
}

void PresetBundle::clear()
{
    cabItems.clear();
    namItems.clear();
}
