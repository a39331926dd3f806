#include <gtest/gtest.h>

#include "device/engine/DeviceEnumeratorThread.h"

// The line the device list shows for a unit the scan found.
namespace
{
struct DescribeCase
{
    const char* name;
    uint8_t model;
    uint32_t major, minor;
    const char* expected;
};

FoundDevice makeFound (const DescribeCase& c)
{
    FoundDevice found;
    found.version.model = c.model;
    found.version.major = c.major;
    found.version.minor = c.minor;
    found.version.version = (float) c.minor / 100.0f + (float) c.major;
    found.name = c.name;
    found.inputName = "Tarqon III In";
    found.inputIndex = 2;
    found.outputName = "Tarqon III Out";
    found.outputIndex = 3;
    return found;
}
}

TEST (FoundDeviceDescribe, NamedAndUnnamedUnitsOfKnownAndUnknownModels)
{
    const DescribeCase cases[] = {
        { "Front Stage", 16, 33, 5, "Front Stage - Tarqon III (33.05) Ports[ Tarqon III In, Tarqon III Out ]" },
        { "", 16, 33, 5, "Tarqon III (33.05) Ports[ Tarqon III In, Tarqon III Out ]" },
        { "", 16, 33 | 0x40, 1, "Tarqon III (33.01 - beta) Ports[ Tarqon III In, Tarqon III Out ]" },
        { "Spare", 99, 2, 50, "Spare - Device Id 99 (2.50) Ports[ Tarqon III In, Tarqon III Out ]" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (makeFound (c).describe(), juce::String (c.expected)) << c.name << " model " << (int) c.model;
}
