#pragma once

// The device layer of the manager against the simulated unit: the unit's
// own answers to the firmware version (0x08) and device information (0x47)
// requests are parsed by the manager, so every answer of the layer follows
// from what a unit of that identity reports.

#include "device/engine/EngineFixture.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/SysExRequest.h"
#include "sim/SimFrame.h"
#include "support/UnitEnvelopes.h"

#include <vector>

namespace enginetest
{
class DeviceLayerFixture : public EngineFixture
{
public:
    struct Identity
    {
        int major = 33;
        int minor = 0;
        bool beta = false;
        bool markII = false;
        uint8_t model = 16;
    };

protected:

    // Gives the unit the identity and lets the manager parse its answers:
    // the firmware version, then (unless left out) the device information.
    // What the manager knew before is forgotten first.
    void identify (Tier3DeviceManager& target, const Identity& identity, bool withDeviceInfo = true)
    {
        unit->setFirmwareVersion (identity.major, identity.minor, identity.beta);
        unit->setMarkII (identity.markII);
        unit->withState ([&] (SimUnitState& s) { s.identity.model = identity.model; });
        target.resetDeviceState();

        juce::MidiMessage query;
        ASSERT_TRUE (buildGetFirmwareVersion (query, identity.model));
        auto version = answered (query);
        ASSERT_TRUE (target.storeFirmwareVersion (version.get()));

        if (withDeviceInfo)
        {
            ASSERT_TRUE (buildGetDeviceInfo (query, identity.model));
            auto info = answered (query);
            ASSERT_TRUE (target.deviceInfoReceived (info.get()));
        }
    }

    void identify (const Identity& identity, bool withDeviceInfo = true) { identify (*manager, identity, withDeviceInfo); }

    // A request holding the unit's replies to the message.
    std::unique_ptr<SysExRequest> answered (const juce::MidiMessage& message)
    {
        auto request = std::make_unique<SysExRequest> (message);
        for (const auto& reply : unit->respondTo (message))
            request->addReply (reply);
        return request;
    }

    // The envelope requests of the command that the unit received, in order.
    std::vector<SimEnvelope> receivedEnvelopes (uint32_t command) const
    {
        return testsupport::envelopesReceived (*unit, [command] (const SimEnvelope& e) { return e.command == command; });
    }
};
}
