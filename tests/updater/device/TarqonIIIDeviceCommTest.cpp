// The Tarqon III device object against the simulated unit, through the real
// transport: its identity from the unit's replies, the numbering offset
// through the updater's communication mixin, and the backup requests.

#include "device/engine/EngineFixture.h"
#include "support/TransportCheck.h"

#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "updater/ComponentComm.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/panels/UpdaterPanelsFixture.h"

#include <memory>
#include <vector>

namespace tarqoniiidevicecommtest
{
namespace
{
// The updater's mixin as the dialog uses it: identity records and every
// other completed request go to the device object.
class DeviceComm : public ComponentComm
{
public:
    explicit DeviceComm (TarqonIIIDevice& d) : device (d) {}

    void firmwareVersionReceived (const FirmwareVersion& v, bool parsed) override
    {
        if (parsed)
            version = v;
    }
    void deviceInfoReceived (const DeviceInfo& i, bool parsed) override
    {
        if (parsed)
            info = i;
    }
    void replyReceived (SysExRequest* request, int) override
    {
        ++replies;
        device.replyReceived (request);
    }

    size_t numPending() const { return pending.size(); }

    TarqonIIIDevice& device;
    FirmwareVersion version {};
    DeviceInfo info {};
    int replies = 0;
};

class TarqonIIIDeviceCommTest : public enginetest::EngineFixture
{
protected:
    bool settle (DeviceComm& comm, int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] {
            comm.processReplies();
            return comm.numPending() == 0;
        }, deadlineMs);
    }

    void identify (DeviceComm& comm)
    {
        comm.sendFirmwareVersionRequest();
        comm.sendDeviceInfoRequest();
        ASSERT_TRUE (settle (comm));
        device.setDeviceInfo (getCurrentModelByte(), comm.version, comm.info);
    }

    void askForOffset (DeviceComm& comm)
    {
        juce::MidiMessage m;
        device.buildNumberingOffsetRequest (m);
        ASSERT_NE (comm.sendRequest (m), nullptr);
        ASSERT_TRUE (settle (comm));
    }

    // The updater's device choice.
    ScopedCurrentModelByte modelByte { 16 };
    TarqonIIIDevice device;
};
}

TEST_F (TarqonIIIDeviceCommTest, TheUnitsRepliesGiveTheCapabilities)
{
    unit->setMarkII (true);
    unit->setFirmwareVersion (33, 2, true);
    DeviceComm comm (device);
    identify (comm);
    const auto& caps = device.getCapabilities();
    EXPECT_TRUE (caps.markII);
    EXPECT_TRUE (caps.nam);
    EXPECT_EQ (caps.namCapacity, 256);
    EXPECT_EQ (device.connectedUnitName(), "Tarqon III Mark II");
    EXPECT_EQ (device.backupFilePrefix(), "IIIMk2-");
}

TEST_F (TarqonIIIDeviceCommTest, TheNumberingOffsetIsReadFromTheUnit)
{
    ASSERT_TRUE (unit->setNumberingOffset (1));
    DeviceComm comm (device);
    askForOffset (comm);
    EXPECT_EQ (comm.replies, 1);
    EXPECT_EQ (device.getNumberingOffset(), 1);
    EXPECT_EQ (unit->countEnvelopeRequests (27), 1);

    // A refusal keeps the value read before.
    ASSERT_TRUE (unit->setNumberingOffset (0));
    unit->setForcedCommandStatus (27, 5);
    askForOffset (comm);
    EXPECT_EQ (comm.replies, 2);
    EXPECT_EQ (device.getNumberingOffset(), 1);
    unit->setForcedCommandStatus (27, -1);

    // Replies of other commands, and command 27 for another parameter, are
    // not the offset.
    DeviceMessageCodec codec;
    for (auto build : { +[] (DeviceMessageCodec& c, juce::MidiMessage& m) { c.buildGetParameterValue (m, 1, 72); },
                        +[] (DeviceMessageCodec& c, juce::MidiMessage& m) { c.buildGetParameter (m, 1, 5); },
                        +[] (DeviceMessageCodec& c, juce::MidiMessage& m) { c.buildGetParameter (m, 2, 72); } })
    {
        juce::MidiMessage m;
        build (codec, m);
        ASSERT_NE (comm.sendRequest (m), nullptr);
    }
    ASSERT_TRUE (settle (comm));
    EXPECT_EQ (comm.replies, 5);
    EXPECT_EQ (device.getNumberingOffset(), 1);

    // The unit's own answer of 0 is taken.
    askForOffset (comm);
    EXPECT_EQ (device.getNumberingOffset(), 0);
}

TEST_F (TarqonIIIDeviceCommTest, TheBackupPanelShowsTheOffsetTheUnitReports)
{
    device.createPanels (updaterpanelstest::KeptUpdaterSkin::get());
    auto* panel = device.getBackupPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getNumberingOffset(), 0);

    ASSERT_TRUE (unit->setNumberingOffset (1));
    DeviceComm comm (device);
    askForOffset (comm);
    EXPECT_EQ (panel->getNumberingOffset(), 1);
    EXPECT_TRUE (panel->getToggle ("PresetBankAToggle")->getButtonText().startsWith ("Preset Bank A (001"));

    // A panel made afterwards starts from the offset read.
    device.createPanels (updaterpanelstest::KeptUpdaterSkin::get());
    EXPECT_EQ (device.getBackupPanel()->getNumberingOffset(), 1);
}

TEST_F (TarqonIIIDeviceCommTest, TheUnitAnswersEachBackupRequestWithTheRepliesItExpects)
{
    unit->setMarkII (true);
    DeviceComm comm (device);
    identify (comm);
    ASSERT_TRUE (device.getCapabilities().pnBank);

    BackupSelection s;
    s.banks[1] = s.cabBank1 = s.cabBank2 = s.cabBankPN = s.namBank = s.editBuffer = true;
    device.setBackupSelection (s);
    device.buildReceiveList();

    // The first two and the last request of every item, and the single items
    // below: each goes to the unit and completes with exactly the replies it
    // then expects.
    std::vector<std::unique_ptr<SysExRequest>> chosen;
    auto collect = [&] {
        int indexInItem = 0;
        for (;;)
        {
            juce::String prefix, fileName, description;
            double progress = 0;
            bool done = false;
            std::unique_ptr<SysExRequest> r (device.buildReceiveRequests (prefix, fileName, description, progress, done));
            if (r == nullptr)
                break;
            if (indexInItem < 2 || done)
                chosen.push_back (std::move (r));
            indexInItem = done ? 0 : indexInItem + 1;
        }
    };
    collect();
    for (auto choose : { +[] (BackupSelection& b) { b.singlePreset = true; b.presetNumber = 700; },
                         +[] (BackupSelection& b) { b.singleCab = true; b.cabLocation = 2051; },
                         +[] (BackupSelection& b) { b.singleCab = true; b.cabLocation = 3074; },
                         +[] (BackupSelection& b) { b.singleCab = true; b.cabLocation = 6149; },
                         +[] (BackupSelection& b) { b.singleNam = true; b.namSlot = 256; } })
    {
        BackupSelection single;
        choose (single);
        device.setBackupSelection (single);
        device.buildReceiveList();
        collect();
    }
    ASSERT_EQ (chosen.size(), 1u + 5 * 3 + 5);

    auto* transport = manager->getTransport();
    for (auto& r : chosen)
        transport->enqueue (testsupport::sentByTheTest (r.get()));
    for (auto& r : chosen)
    {
        SCOPED_TRACE (juce::String::toHexString (r->message.getRawData(), r->message.getRawDataSize()).toStdString());
        if (! testsupport::pumpUntil ([&] { return ! r->isInTransport() && r->getState() != SysExRequest::pending; }, 20000))
        {
            ADD_FAILURE() << "still with the transport";
            r.release(); // the transport may still touch it
            continue;
        }
        EXPECT_EQ (r->getState(), SysExRequest::complete);
        EXPECT_EQ ((int) r->getNumReplies(), r->getExpectedReplyCount());
        EXPECT_GE (r->getNumReplies(), 3u);
    }
}
}
