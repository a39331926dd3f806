// A unit that refuses the device-information query (0x47) or the model probe
// (0x00) with a status is still identified and connects: a refused reply
// fails only the dump steps whose data is needed, and identification goes on
// without what the unit would not give.
#include "ConnectedUnitFixture.h"

#include "device/engine/K3DeviceManager.h"

namespace refusedidentificationtest
{
namespace
{
using apptest::ConnectedUnitFixture;

struct Refused
{
    const char* name;
    uint8_t function;
};

class RefusedIdentificationTest : public ConnectedUnitFixture, public ::testing::WithParamInterface<Refused>
{
};

TEST_P (RefusedIdentificationTest, TheUnitIsIdentifiedAndConnects)
{
    makeUnit();
    unit->setForcedFunctionStatus (GetParam().function, SimStatus::badRequest);
    connectIdle();

    EXPECT_TRUE (window().isConnected());
    EXPECT_TRUE (manager()->isFirmwareKnown());
    if (GetParam().function == 0x47)
    {
        EXPECT_FALSE (manager()->isDeviceInfoKnown());
    }
    EXPECT_GT (unit->countReceived (GetParam().function), 0);
}

INSTANTIATE_TEST_SUITE_P (Queries, RefusedIdentificationTest,
                          ::testing::Values (Refused { "DeviceInformation", 0x47 }, Refused { "ModelProbe", 0x00 }),
                          [] (const auto& info) { return std::string (info.param.name); });
}
}
