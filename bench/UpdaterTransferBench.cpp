#include "BenchApplication.h"
#include "../tests/support/PortPassForTests.h"

#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "sim/SimFirmwareImage.h"
#include "skin/SkinManager.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/panels/UpdaterHost.h"

#include <memory>
#include <vector>

// The updater dialog's transfers against the simulated unit through the
// application's transport: a firmware image sent message by message (each
// acknowledged), and a backup of a whole user cab bank (1024 requests).
// Targets: at least 300 firmware messages per second; a cab bank backup in
// under 15 s.

namespace
{
struct UpdaterRig
{
    explicit UpdaterRig (benchmark::State& state) : app (true)
    {
        if (! app.loadResources (state))
            return;
        if (! loadEmbeddedUpdaterSkin (skin).wasOk())
        {
            state.SkipWithError ("the updater skin did not load");
            return;
        }
        device.createPanels (skin);
        auto* transport = app.get().getDeviceManager()->getTransport();
        dialog = std::make_unique<QuorvelBotDialog> (transport, &skin, &PortPassForTests::pass());
        // Results go to the scripted prompts rather than modal sheets.
        unregisterUpdaterHost (dialog.get());
        dialog->addDevice (&device);
        const auto port = app.getUnit()->getPortName();
        if (! dialog->selectDefaultModel (port, port)
            || ! BenchApplication::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, 10000))
        {
            state.SkipWithError ("the unit was not identified");
            dialog.reset();
        }
    }

    ~UpdaterRig()
    {
        dialog.reset();
    }

    bool ok() const { return dialog != nullptr; }

    BenchApplication app;
    SkinManager skin;
    TarqonIIIDevice device;
    std::unique_ptr<QuorvelBotDialog> dialog;
};

void BM_UpdaterFirmwareSend (benchmark::State& state)
{
    UpdaterRig rig (state);
    if (! rig.ok())
        return;
    std::vector<uint32_t> words (static_cast<size_t> (SimFirmware::wordsPerMessage) * 2000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t> (i * 2654435761u);
    const auto frames = SimFirmware::buildImage (16, SimFirmware::firmwareHeader, words, 34, 0, 16);
    const auto image = SimFirmware::joinFrames (frames);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("bench-fw", ".syx");
    file.replaceWithData (image.getData(), image.getSize());
    rig.dialog->openFileToSend (file.getFullPathName());

    int64_t messages = 0;
    for (auto _ : state)
    {
        // The unit runs another version each round, so that it takes the image.
        rig.app.getUnit()->setFirmwareVersion (33, 0, false);
        const auto results = rig.dialog->getShownResults().size();
        rig.dialog->beginTransfer();
        if (! BenchApplication::pumpUntil ([&] { return rig.dialog->getShownResults().size() > results; }, 120000)
            || ! rig.dialog->sentFirmware)
        {
            state.SkipWithError ("the firmware was not sent");
            break;
        }
        messages += static_cast<int64_t> (frames.size());
        rig.dialog->sentFirmware = false;
    }
    file.deleteFile();
    state.counters["messages_per_s"] = benchmark::Counter (static_cast<double> (messages), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_UpdaterFirmwareSend)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_UpdaterCabBankBackup (benchmark::State& state)
{
    UpdaterRig rig (state);
    if (! rig.ok())
        return;
    rig.dialog->setSendMode (false);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("bench-backup", "");
    folder.createDirectory();
    rig.dialog->setFolder (false, folder.getFullPathName());

    for (auto _ : state)
    {
        rig.dialog->beginTransfer();
        auto* panel = rig.device.getBackupPanel();
        if (panel == nullptr)
        {
            state.SkipWithError ("no backup panel");
            break;
        }
        panel->setAllItems (0);
        panel->getToggle ("CabBank1Toggle")->setToggleState (true, juce::sendNotificationSync);
        const auto results = rig.dialog->getShownResults().size();
        rig.dialog->panelAccepted();
        if (! BenchApplication::pumpUntil ([&] { return rig.dialog->getShownResults().size() > results; }, 120000)
            || rig.dialog->getShownResults()[results] != "Backup complete.")
        {
            state.SkipWithError ("the backup did not complete");
            break;
        }
    }
    folder.deleteRecursively();
}
BENCHMARK (BM_UpdaterCabBankBackup)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (2);
}
