// Arbitrary ".syx" bytes through the updater's send preparation, for every
// file type: the first bytes choose the unit's identity, the type the file
// is taken for and how the confirmation sheets are answered; the rest is the
// file. Preset and NAM readdressing, the cab bank conversion and the single
// cab and NAM retargeting all run on it.
//
// The sheets run modally over a host component; a timer of the message loop
// answers each one: it picks drop-down items or types a slot from the input,
// then ends the sheet with Send or Cancel.
#include "skin/SkinManager.h"
#include "updater/device/SendPlan.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/panels/qbSheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
class SheetAnswerer final : public juce::Timer
{
public:
    void timerCallback() override
    {
        auto* sheet = dynamic_cast<qbSheet*> (juce::Component::getCurrentlyModalComponent());
        if (sheet == nullptr)
            return;
        const uint8_t answer = next();
        for (auto* child : sheet->getChildren())
            if (auto* combo = dynamic_cast<juce::ComboBox*> (child); combo != nullptr && combo->getNumItems() > 0)
            {
                if ((answer & 2) != 0)
                    combo->setText (juce::String (static_cast<int> (next()) * 5 - 10), juce::dontSendNotification);
                else
                    combo->setSelectedItemIndex (next() % combo->getNumItems(), juce::sendNotificationSync);
            }
        if ((answer & 4) != 0)
            for (auto* child : sheet->getChildren())
                if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child); toggle != nullptr && toggle->isEnabled())
                    toggle->setToggleState (true, juce::sendNotificationSync);
        // A sheet that keeps asking (a bad slot) is cancelled in the end.
        sheet->exitModalState ((answer & 1) != 0 && ++sent < 8 ? 1 : 0);
    }

    uint8_t next() noexcept { return answers.getSize() > 0 ? static_cast<const uint8_t*> (answers.getData())[at++ % answers.getSize()] : 1; }

    juce::MemoryBlock answers;
    size_t at = 0;
    int sent = 0;
};

SheetAnswerer* answerer = nullptr;

const SyxFileType types[] = { syxUnrecognised, syxRefused,     syxOtherModel,       syxSinglePreset,
                              syxPresetBank,   syxAllPresetBanks, syxSingleCab,      syxCabBank,
                              syxSystemBackup, syxFirmware,    syxAppliedAfterReboot, syxFootControllerUpdate,
                              syxCabPack,      syxSingleNamModel, syxNamBank };

// A device object that takes the file for the given type.
class FuzzDevice final : public TarqonIIIDevice
{
public:
    void takeAs (SyxFileType type) { fileType = type; }
};
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    auto* skin = new SkinManager();
    loadEmbeddedUpdaterSkin (*skin);
    auto* host = new juce::Component();
    host->setSize (850, 538);
    registerUpdaterHost (host, skin, [host] (juce::Component* c, bool show) {
        if (c != nullptr && show)
            host->addAndMakeVisible (c);
        else if (c != nullptr)
            host->removeChildComponent (c);
    });
    answerer = new SheetAnswerer();
    answerer->startTimer (1);
    // The answerer's timer keeps JUCE's timer thread running: it is ended
    // before the process's statics go (the thread's lock is one of them).
    std::atexit ([] {
        answerer->stopTimer();
        juce::shutdownJuce_GUI();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 8 || size > (1u << 20))
        return 0;

    FirmwareVersion version;
    version.major = data[0];
    version.minor = data[1] & 0x7F;
    version.model = (data[2] & 1) != 0 ? 16 : data[2];
    DeviceInfo info;
    const uint16_t words[] = { 0, 512, 1024, static_cast<uint16_t> (data[3] << 3) };
    info.presetCount = words[data[3] & 3];
    const auto type = types[(data[4] & 0x0F) % (sizeof (types) / sizeof (types[0]))];
    const uint8_t flags = data[4] >> 4;
    answerer->answers = juce::MemoryBlock (data + 5, 3);
    answerer->at = 0;
    answerer->sent = 0;
    data += 8;
    size -= 8;

    FuzzDevice device;
    device.setDeviceInfo (16, version, info);
    const juce::MemoryBlock file (data, size);
    juce::String message;
    device.classifyFile (file, message);
    // Half the runs take the file for the type the input names, whatever it
    // holds, as a type set for an earlier file or unit would.
    if ((flags & 1) != 0)
        device.takeAs (type);

    SendPlan plan;
    device.prepareSend ("fuzz.syx", file, plan);

    SendPlan direct;
    TarqonIIIDevice::readdressPresets (file, version.minor * 9, 16, direct);
    TarqonIIIDevice::readdressNamBank (file, 16, static_cast<int32_t> ((flags >> 1) % 3) * 128, direct);
    return 0;
}
