#pragma once

// The updater dialog as the editor opens it, against the simulated unit
// through the real transport: the dialog on the application's transport,
// one Tarqon III device object, the editor's ports (portsSelectable false),
// shown in a test window with the updater's look. The sheets it lays over
// itself are answered by a SheetAnswerer: scripted steps first, then any
// other sheet is dismissed with its first button, as a person reading the
// result would.

#include "device/engine/EngineFixture.h"
#include "support/PortPassForTests.h"

#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "platform/Launcher.h"
#include "platform/WebAccess.h"
#include "sim/SimFirmwareImage.h"
#include "support/WidgetWindow.h"
#include "updater/device/SendSheets.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/dialog/SheetAnswerer.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbSheet.h"
#include "widgets/RectTextButton.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace updaterdialogtest
{
class UpdaterDialogFixture : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        look = std::make_unique<QuorvelBotLookAndFeel> (&skin());
        look->readSkinSections();
        device.createPanels (skin());
        answerer = std::make_unique<SheetAnswerer>();
    }

    void TearDown() override
    {
        closeDialog();
        answerer.reset();
        EngineFixture::TearDown();
    }

    static SkinManager& skin() { return updaterpanelstest::KeptUpdaterSkin::get(); }

    // As the editor opens it: the device, the editor's ports, model 16.
    void openDialog (bool select = true)
    {
        dialog = std::make_unique<QuorvelBotDialog> (manager->getTransport(), &skin(), &PortPassForTests::pass());
        dialog->setLookAndFeel (look.get());
        dialog->addDevice (&device);
        dialog->portsSelectable = false;
        dialog->setUpdaterVersion();
        if (select)
        {
            ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
        }
        window = std::make_unique<testsupport::WidgetWindow> (*dialog);
    }

    void closeDialog()
    {
        window.reset();
        if (dialog != nullptr)
            dialog->setLookAndFeel (nullptr);
        dialog.reset();
    }

    bool waitIdentified (int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, deadlineMs);
    }

    // Waits until the dialog has shown n result texts.
    bool waitResults (int n, int deadlineMs = 30000)
    {
        return testsupport::pumpUntil ([&] { return dialog->getShownResults().size() >= n; }, deadlineMs);
    }

    juce::String lastResult() const { return dialog->getShownResults()[dialog->getShownResults().size() - 1]; }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& data)
    {
        auto f = root().getChildFile ("files").getChildFile (name);
        f.getParentDirectory().createDirectory();
        EXPECT_TRUE (f.replaceWithData (data.getData(), data.getSize()));
        return f;
    }

    SysExMultiMsgTimer& sender() { return manager->getTransport()->getMultiMsgTimer(); }

    // The frames the unit answers one request with, as the dialog receives
    // them, joined.
    juce::MemoryBlock unitAnswer (const juce::MidiMessage& request)
    {
        juce::MemoryBlock out;
        for (const auto& reply : unit->respondTo (request))
            out.append (reply.getRawData(), static_cast<size_t> (reply.getRawDataSize()));
        return out;
    }

    ScopedCurrentModelByte modelByte { 16 };
    // The dialog reads the firmware feed on every identification; here
    // nothing answers it unless a test scripts it.
    ScriptedWebAccess quietWeb;
    ScopedWebAccess scopedQuietWeb { quietWeb };
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher { launcher };
    std::unique_ptr<QuorvelBotLookAndFeel> look;
    TarqonIIIDevice device;
    std::unique_ptr<SheetAnswerer> answerer;
    std::unique_ptr<QuorvelBotDialog> dialog;
    std::unique_ptr<testsupport::WidgetWindow> window;
};
}
