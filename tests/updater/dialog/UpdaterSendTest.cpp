// Sending files from the updater dialog to the simulated unit through the
// real transport and its multi-message sender: what reaches the unit, the
// result texts, the close report, and the bulk mode switched around NAM
// banks.

#include "updater/dialog/UpdaterDialogFixture.h"
#include "support/PortPassForTests.h"
#include "support/TransportCheck.h"

#include "device/link/SysExRequest.h"
#include "irnam/nam/NamSysExMessages.h"
#include "sim/SimHandlers.h"
#include "updater/device/SendPlan.h"

#include <memory>
#include <vector>

namespace updatersendtest
{
namespace
{
using updaterdialogtest::SheetAnswerer;

constexpr const char* errorStatus = "The connected device returned the following error status:\n";

std::vector<uint32_t> imageWords (int count)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < count; ++i)
        words.push_back (static_cast<uint32_t> (i) * 2654435761u);
    return words;
}

void clickPrimary (qbSheet& sheet)
{
    sheet.getPrimaryButton()->triggerClick();
}

// The function bytes of the frames the unit received, in order.
std::vector<uint8_t> receivedFunctions (SimulatedUnit& unit)
{
    std::vector<uint8_t> out;
    for (const auto& entry : unit.getLog())
        if (entry.frame.getRawDataSize() > 5)
            out.push_back (entry.frame.getRawData()[5]);
    return out;
}

// The frames the unit received, as hexadecimal text, one a line.
juce::String describeLog (SimulatedUnit& unit)
{
    juce::String out;
    for (const auto& entry : unit.getLog())
        out << juce::String::toHexString (entry.frame.getRawData(), juce::jmin (14, entry.frame.getRawDataSize())) << "\n";
    return out;
}

class UpdaterSendTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    void SetUp() override
    {
        UpdaterDialogFixture::SetUp();
        openDialog();
        ASSERT_TRUE (waitIdentified());
        // The numbering offset is asked once after the identification.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (27) >= 1; }));
        testsupport::pumpUntil ([] { return false; }, 150);
    }

    // Chooses the file as the Browse button does and presses Begin.
    void sendFile (const juce::String& name, const juce::MemoryBlock& data)
    {
        dialog->openFileToSend (writeFile (name, data).getFullPathName());
        ASSERT_EQ (dialog->getFileDisplayName(), name);
        dialog->beginTransfer();
    }

    // The unit's presets of bank A, as a bank file of the unit.
    juce::MemoryBlock bankAFile()
    {
        juce::MemoryBlock file;
        for (int slot = 0; slot < 128; ++slot)
        {
            SysExRequest request (3000);
            buildGetPresetDump (request, { 0, slot, 0 }, 16);
            auto answer = unitAnswer (request.message);
            file.append (answer.getData(), answer.getSize());
        }
        unit->clearLog();
        return file;
    }

    std::vector<uint16_t> storedImage (int n)
    {
        return unit->withState ([n] (SimUnitState& s) { return s.getStoredPreset (n).getImage(); });
    }

    void setFirmwareSwitches (int programmingMs, bool onReplug)
    {
        unit->withState ([&] (SimUnitState& s) {
            auto& fw = s.extension<SimFirmware::State>();
            fw.programmingDelayMs = programmingMs;
            fw.appliesOnReplug = onReplug;
            return 0;
        });
    }
};
}

TEST_F (UpdaterSendTest, FirmwareGoesOutWithRisingProgressAndTheUnitInstallsIt)
{
    setFirmwareSwitches (150, false);
    const auto file = SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (64 * 1500), 34, 1, 16));
    sendFile ("tarqon3-34.01.syx", file);

    std::vector<double> progress;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (progress.empty() || progress.back() != dialog->getProgressValue())
            progress.push_back (dialog->getProgressValue());
        return dialog->getShownResults().size() >= 1;
    }, 60000));

    // Several readings between none and all, never falling.
    int between = 0;
    for (size_t i = 0; i < progress.size(); ++i)
    {
        if (progress[i] > 0.0 && progress[i] < 1.0)
            ++between;
        if (i > 0)
        {
            EXPECT_GE (progress[i], progress[i - 1]);
        }
    }
    EXPECT_GE (between, 2);
    EXPECT_EQ (lastResult(), device.installingText());
    EXPECT_TRUE (dialog->sentFirmware);
    EXPECT_FALSE (dialog->refreshPresetNames);
    EXPECT_FALSE (dialog->isBusy());
    EXPECT_FALSE (dialog->isPostTransferWaiting());
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.identity.firmwareMajor * 100 + s.identity.firmwareMinor; }),
               3401);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 1);
}

TEST_F (UpdaterSendTest, TheUnitsRefusalsAndSilenceEndTheSendWithTheirTexts)
{
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> frames;
        const char* expected;
    };
    const auto words = imageWords (500);
    const std::vector<Case> cases {
        { "bad checksum", SimFirmware::buildImage (16, 0x7D, words, 34, 0, 16, true), "Bad image checksum" },
        { "wrong size", SimFirmware::buildImage (16, 0x7D, words, 34, 0, 16, false, 3), "Image size incorrect" },
        { "already current", SimFirmware::buildImage (16, 0x7D, words, 33, 0, 16), "Firmware already current" },
        { "other model", SimFirmware::buildImage (16, 0x7D, words, 34, 0, 17),
          "This firmware is not compatible with your unit. It was not installed." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = dialog->getShownResults().size();
        sendFile ("image.syx", SimFirmware::joinFrames (c.frames));
        ASSERT_TRUE (waitResults (before + 1));
        EXPECT_EQ (lastResult(), juce::String (errorStatus) + c.expected);
        EXPECT_FALSE (dialog->isBusy());
        EXPECT_EQ (sender().getState(), SysExMultiMsgTimer::idle);
    }
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.identity.firmwareMajor; }), 33);

    // A status on the tenth data message stops the transfer there.
    unit->clearLog();
    unit->setForcedStatusOnNth (0x7E, 10, 21);
    const auto before = dialog->getShownResults().size();
    sendFile ("image.syx", SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (2000), 34, 0, 16)));
    ASSERT_TRUE (waitResults (before + 1));
    EXPECT_EQ (lastResult(), juce::String (errorStatus) + "Buffer overrun");
    EXPECT_EQ (unit->countReceived (0x7E), 10);
    EXPECT_EQ (unit->countReceived (0x7F), 0);
}

TEST_F (UpdaterSendTest, ASilentUnitEndsTheSendWithNoResponseAndCancelsTheSender)
{
    auto& clock = useManualClock();
    unit->setSilentFunction (0x7E, true);
    sendFile ("image.syx", SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (500), 34, 0, 16)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (25);
        return dialog->getShownResults().size() >= 1;
    }, 30000));
    EXPECT_EQ (lastResult(),
               "No response received.\nPlease ensure the device is connected and powered on, then try again.");
    EXPECT_EQ (sender().getState(), SysExMultiMsgTimer::idle);
    EXPECT_FALSE (dialog->isBusy());
    EXPECT_FALSE (dialog->sentFirmware);
    // Nothing went out after the unanswered message.
    EXPECT_EQ (unit->countReceived (0x7E), 1);
    EXPECT_EQ (unit->countReceived (0x7F), 0);
}

TEST_F (UpdaterSendTest, AnUnplugMidTransferEndsItWithAFailureAndForgetsTheFile)
{
    unit->setUnplugAfterNth (0x7E, 5);
    sendFile ("image.syx", SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (2000), 34, 0, 16)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog->isConnected() && ! dialog->isBusy(); }, 20000));
    // The send says it did not finish and is to be repeated.
    ASSERT_TRUE (waitResults (1));
    EXPECT_EQ (lastResult(), "[[heading]]TRANSFER FAILED\n\nThe transfer did not finish: the connection to the Tarqon III was "
                             "lost.\n\n[[action]]Send the file again once the Tarqon III is back.");
    EXPECT_FALSE (lastResult().contains ("COMPLETE"));
    EXPECT_FALSE (dialog->sentFirmware);
    EXPECT_TRUE (dialog->getFileData().isEmpty());
    EXPECT_FALSE (dialog->isVersionValid());
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 0);
    EXPECT_EQ (unit->countReceived (0x7F), 0);
}

TEST_F (UpdaterSendTest, APresetBankGoesToTheChosenBank)
{
    const auto file = bankAFile();
    answerer->then ([] (qbSheet& s) {
        auto* bank = dynamic_cast<juce::ComboBox*> (s.findChildWithID (sendsheets::sendToComboId));
        EXPECT_NE (bank, nullptr);
        if (bank == nullptr)
            return s.exitModalState (0);
        bank->setSelectedId (3, juce::sendNotificationSync); // bank C
        clickPrimary (s);
    });
    sendFile ("bank-a.syx", file);
    ASSERT_TRUE (waitResults (1, 60000));
    EXPECT_EQ (lastResult(), device.completedText (syxPresetBank));
    EXPECT_TRUE (lastResult().contains ("TRANSFER COMPLETE"));
    EXPECT_TRUE (dialog->refreshPresetNames);
    EXPECT_FALSE (dialog->sentFirmware);
    for (int slot : { 0, 1, 64, 127 })
        EXPECT_EQ (storedImage (256 + slot), storedImage (slot)) << slot;
    EXPECT_EQ (unit->countReceived (0x79), 128);
}

TEST_F (UpdaterSendTest, CancelMidBankEndsWithTheCancelledText)
{
    const auto file = bankAFile();
    unit->setReplyDelay (3);
    answerer->then ([] (qbSheet& s) {
        if (auto* bank = dynamic_cast<juce::ComboBox*> (s.findChildWithID (sendsheets::sendToComboId)))
            bank->setSelectedId (1, juce::sendNotificationSync);
        clickPrimary (s);
    });
    sendFile ("bank-a.syx", file);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return sender().getSentCount() > 20; }, 20000));
    EXPECT_TRUE (dialog->isBusy());
    dialog->cancelTransfer();
    ASSERT_TRUE (waitResults (1));
    EXPECT_EQ (lastResult(), device.cancelledText (syxPresetBank));
    EXPECT_TRUE (lastResult().contains ("TRANSFER CANCELLED"));
    EXPECT_TRUE (lastResult().contains ("Some presets on your Tarqon III have already been overwritten."));
    EXPECT_FALSE (dialog->refreshPresetNames);
    EXPECT_LT (unit->countReceived (0x79), 128);
}

TEST_F (UpdaterSendTest, ANamBankSwitchesBulkModeOnBeforeAndOffAfter)
{
    NamModelRecord record;
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (record, 0, 5, 16, messages);
    juce::MemoryBlock one, file;
    for (auto* m : messages)
        one.append (m->getRawData(), (size_t) m->getRawDataSize());
    for (int k = 0; k < 3; ++k)
        file.append (one.getData(), one.getSize());

    unit->clearLog();
    answerer->then ([] (qbSheet& s) {
        if (auto* bank = dynamic_cast<juce::ComboBox*> (s.findChildWithID (sendsheets::sendToComboId)))
            bank->setSelectedId (1, juce::sendNotificationSync);
        clickPrimary (s);
    });
    sendFile ("nam-bank.syx", file);
    ASSERT_TRUE (waitResults (1, 30000));
    EXPECT_EQ (lastResult(), device.completedText (syxNamBank));
    EXPECT_TRUE (dialog->refreshNamModels);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (9) >= 2; }));

    // On, the models, then off.
    const auto functions = receivedFunctions (*unit);
    std::vector<size_t> sets, namFrames;
    for (size_t i = 0; i < functions.size(); ++i)
    {
        if (functions[i] == 0x01)
            sets.push_back (i);
        if (functions[i] >= 0x54 && functions[i] <= 0x56)
            namFrames.push_back (i);
    }
    ASSERT_EQ (sets.size(), 2u) << describeLog (*unit);
    ASSERT_FALSE (namFrames.empty());
    EXPECT_LT (sets[0], namFrames.front());
    EXPECT_GT (sets[1], namFrames.back());
    EXPECT_EQ (unit->countReceived (0x56), 3);

    // The two sets are Global 114, 1 then 0.
    juce::MidiMessage on, off;
    device.buildParam114Message (true, on);
    device.buildParam114Message (false, off);
    const auto log = unit->getLog();
    const auto& first = log[sets[0]].frame;
    const auto& second = log[sets[1]].frame;
    EXPECT_EQ (juce::MemoryBlock (first.getRawData(), (size_t) first.getRawDataSize()),
               juce::MemoryBlock (on.getRawData(), (size_t) on.getRawDataSize()));
    EXPECT_EQ (juce::MemoryBlock (second.getRawData(), (size_t) second.getRawDataSize()),
               juce::MemoryBlock (off.getRawData(), (size_t) off.getRawDataSize()));
}

TEST_F (UpdaterSendTest, AFootControllerUpdateSendsItsLeadMessageFirstAndPauses)
{
    juce::MemoryBlock file;
    for (int k = 0; k < 4; ++k)
    {
        const uint8_t payload[] = { 0x10, static_cast<uint8_t> (k), 0x22, 0x33 };
        juce::MidiMessage m;
        buildSysExMessage (m, 0x04, payload, sizeof (payload), 16);
        file.append (m.getRawData(), (size_t) m.getRawDataSize());
    }
    unit->clearLog();
    sendFile ("pk-update.syx", file);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getShownResults().size() >= 1; }, 20000));
    EXPECT_EQ (lastResult(), device.completedText (syxFootControllerUpdate));
    EXPECT_TRUE (dialog->sentFirmware);

    const auto log = unit->getLog();
    ASSERT_EQ (log.size(), 5u) << describeLog (*unit);
    const auto* lead = log[0].frame.getRawData();
    EXPECT_EQ (lead[5], 0x04);
    EXPECT_EQ (lead[6], 0x04);
    EXPECT_EQ (lead[7], 0x04);
    // The data waited for the lead's pause (3000 ms, the sender's timer),
    // timed by when the unit took each frame in.
    EXPECT_GE (log[1].receivedAtMs - log[0].receivedAtMs, 2900.0);
}

TEST_F (UpdaterSendTest, AnEmptyPlanSendsItsPreRequestAndStartsNoTransfer)
{
    // A device object whose plan carries only the bulk mode switch.
    struct PreRequestOnly final : TarqonIIIDevice
    {
        bool prepareSend (const juce::String&, const juce::MemoryBlock&, SendPlan& plan) override
        {
            plan.reset();
            buildParam114Message (true, plan.preRequest);
            return true;
        }
    };
    closeDialog();
    PreRequestOnly other;
    dialog = std::make_unique<QuorvelBotDialog> (manager->getTransport(), &skin(), &PortPassForTests::pass());
    dialog->addDevice (&other);
    ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
    ASSERT_TRUE (waitIdentified());

    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 0, 0 }, 16);
    const auto preset = unitAnswer (request.message);
    dialog->openFileToSend (writeFile ("one.syx", preset).getFullPathName());
    ASSERT_EQ (dialog->getFileType(), syxSinglePreset);
    unit->clearLog();
    dialog->beginTransfer();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (9) >= 1; }));
    EXPECT_EQ (sender().getState(), SysExMultiMsgTimer::idle);
    EXPECT_EQ (unit->countReceived (0x77), 0);
    EXPECT_TRUE (dialog->getShownResults().isEmpty());
    closeDialog();
}
}

namespace updatersendtest
{
// Another owner of the transport's sender (the editor's own transfers) runs
// a transfer while the updater is open with a bank chosen: the updater
// neither follows it nor reports it as its own, and leaves its final state
// for that owner to read.
TEST_F (UpdaterSendTest, AnotherOwnersTransferIsNeitherTakenNorReset)
{
    const auto bank = bankAFile();
    dialog->openFileToSend (writeFile ("bank-a.syx", bank).getFullPathName());
    ASSERT_EQ (dialog->getFileType(), syxPresetBank);

    auto& shared = sender();
    ASSERT_TRUE (shared.loadMessages (bank.getData(), bank.getSize(), 16, testsupport::testTransfer()));
    ASSERT_TRUE (shared.startTransfer (1));
    bool seenBusy = false;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        seenBusy = seenBusy || dialog->isBusy();
        return shared.getState() != SysExMultiMsgTimer::running;
    }, 60000));
    // Several updater ticks pass with the final state there to read.
    testsupport::pumpUntil ([&] {
        seenBusy = seenBusy || dialog->isBusy();
        return false;
    }, 400);
    EXPECT_EQ (shared.getState(), SysExMultiMsgTimer::done) << "the owner's outcome is kept for it";
    EXPECT_FALSE (seenBusy) << "the updater took the transfer as its own";
    EXPECT_TRUE (dialog->getShownResults().isEmpty()) << dialog->getShownResults().joinIntoString ("|");
    EXPECT_FALSE (dialog->refreshPresetNames);
    shared.resetState();
}
}

namespace updatersendtest
{
// Begin while another owner's transfer holds the transport's sender, or
// after one began while the bank sheet was open: nothing is sent, and the
// updater says why; the other owner's transfer runs on.
TEST_F (UpdaterSendTest, BeginWhileAnotherOwnersTransferRunsSaysWhyAndSendsNothing)
{
    const auto bank = bankAFile();
    const juce::String why ("Another transfer to the unit is running, so nothing was sent.\n"
                            "Please try again when it has finished.");
    unit->setReplyDelay (3);
    auto& shared = sender();
    const auto startOthers = [&] {
        shared.loadMessages (bank.getData(), bank.getSize(), 16, testsupport::testTransfer());
        return shared.startTransfer (1);
    };
    struct Case
    {
        const char* what;
        bool whileSheetOpen;
    };
    for (const auto& c : { Case { "running before Begin", false }, Case { "begun while the sheet is open", true } })
    {
        SCOPED_TRACE (c.what);
        answerer = std::make_unique<SheetAnswerer>();
        if (c.whileSheetOpen)
        {
            answerer->then ([&] (qbSheet& s) {
                if (auto* choice = dynamic_cast<juce::ComboBox*> (s.findChildWithID (sendsheets::sendToComboId)))
                    choice->setSelectedId (2, juce::sendNotificationSync);
                EXPECT_TRUE (startOthers());
                clickPrimary (s);
            });
        }
        else
        {
            ASSERT_TRUE (startOthers());
        }
        dialog->openFileToSend (writeFile ("bank-a.syx", bank).getFullPathName());
        ASSERT_EQ (dialog->getFileType(), syxPresetBank);
        unit->clearLog();
        dialog->beginTransfer();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().contains (why); }, 5000))
            << answerer->getTexts().joinIntoString (" | ");
        // The bank sheet only when the other transfer began while it was open.
        bool sheetShown = false;
        for (const auto& text : answerer->getTexts())
            sheetShown = sheetShown || text.contains ("SEND BANK FILE");
        EXPECT_EQ (sheetShown, c.whileSheetOpen);
        EXPECT_FALSE (dialog->isBusy());
        EXPECT_EQ (shared.getState(), SysExMultiMsgTimer::running) << "the other owner's transfer runs on";
        shared.cancel();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return shared.getState() != SysExMultiMsgTimer::running; }, 20000));
        EXPECT_TRUE (dialog->getShownResults().isEmpty()) << dialog->getShownResults().joinIntoString ("|");
        shared.resetState();
    }
}
}

namespace updatersendtest
{
namespace
{
// A firmware image sent as a single file, to a unit identified as the case
// sets it up. Firmware 33 turns a Mark I's second user cab bank into NAM
// storage: before such a send the user is warned and may stop it.
class UpdaterFirmwareNoticeTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    // The unit as given, the dialog opened on it and its identity and
    // device information read.
    void identifyUnit (bool markII, int major, bool beta)
    {
        closeDialog();
        unit->withState ([&] (SimUnitState& s) {
            s.identity.markII = markII;
            s.identity.firmwareMajor = major;
            s.identity.firmwareMinor = 0;
            s.identity.beta = beta;
            s.extension<SimFirmware::State>() = SimFirmware::State {};
            return 0;
        });
        unit->clearLog();
        openDialog();
        ASSERT_TRUE (waitIdentified());
        const uint16_t presets = markII ? 1024 : 512;
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return device.getDeviceInfo().presetCount == presets; }));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (27) >= 1; }));
    }

    int imagesTaken()
    {
        return unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; });
    }
};

// The sheet shows its title in capitals.
const char* const noticeTitle = "TARQON III ORIGINAL/MARK I DETECTED";
}

TEST_F (UpdaterFirmwareNoticeTest, AFirmwareThatErasesAMarkIsSecondCabBankIsSentOnlyAfterTheWarning)
{
    const auto image = [] (int major, int minor) {
        return SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (300), major, minor, 16));
    };
    // A firmware header that ends before it names the version it installs.
    const auto unnamed = [] {
        auto frames = SimFirmware::buildImage (16, 0x7D, imageWords (300), 33, 0, 16);
        frames.front() = SimFrameWriter (16, 0x7D).septets (300, 5).finish();
        return SimFirmware::joinFrames (frames);
    };

    enum Answer { none, cancel, send };
    struct Case
    {
        const char* what;
        bool markII;
        int unitMajor;
        bool beta;
        juce::MemoryBlock file;
        Answer answer; // none: no warning expected
    };
    const std::vector<Case> cases {
        { "Mark I on 32, firmware 33, Cancel", false, 32, false, image (33, 0), cancel },
        { "Mark I on 32, firmware 33, Send", false, 32, false, image (33, 0), send },
        { "Mark I on a 31 beta, firmware 34, Cancel", false, 31, true, image (34, 0), cancel },
        { "Mark I on 32, an image that does not say its version, Cancel", false, 32, false, unnamed(), cancel },
        { "Mark II on 32, firmware 33", true, 32, false, image (33, 0), none },
        { "Mark I on 32, firmware 32.01", false, 32, false, image (32, 1), none },
        { "Mark I on 33, firmware 34", false, 33, false, image (34, 0), none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        identifyUnit (c.markII, c.unitMajor, c.beta);
        if (HasFatalFailure())
            return;
        answerer = std::make_unique<SheetAnswerer>();
        bool warned = false;
        if (c.answer != none)
        {
            answerer->then ([&] (qbSheet& sheet) {
                warned = SheetAnswerer::textOf (sheet).contains (noticeTitle)
                         && SheetAnswerer::textOf (sheet).contains ("Any IRs in User Cab Bank 2 will be permanently erased.");
                EXPECT_TRUE (warned) << SheetAnswerer::textOf (sheet);
                EXPECT_EQ (sheet.getPrimaryButton()->getText(), "Send");
                ASSERT_NE (sheet.getCancelButton(), nullptr);
                EXPECT_EQ (sheet.getCancelButton()->getText(), "Cancel");
                (c.answer == send ? sheet.getPrimaryButton() : sheet.getCancelButton())->triggerClick();
            });
        }

        dialog->openFileToSend (writeFile ("firmware.syx", c.file).getFullPathName());
        ASSERT_EQ (dialog->getFileType(), syxFirmware);
        dialog->beginTransfer();

        if (c.answer != none)
        {
            EXPECT_TRUE (warned);
        }
        for (const auto& text : answerer->getTexts())
        {
            if (c.answer == none)
            {
                EXPECT_FALSE (text.contains (noticeTitle)) << text;
            }
        }

        if (c.answer == cancel)
        {
            // Nothing of the image reaches the unit.
            EXPECT_FALSE (dialog->isBusy());
            testsupport::pumpUntil ([] { return false; }, 300);
            EXPECT_EQ (unit->countReceived (0x7D), 0);
            EXPECT_EQ (unit->countReceived (0x7E), 0);
            EXPECT_EQ (unit->countReceived (0x7F), 0);
            EXPECT_EQ (imagesTaken(), 0);
            EXPECT_FALSE (dialog->sentFirmware);
            // Cancel leads to Receive, where the bank can be backed up.
            EXPECT_FALSE (dialog->isSendMode());
            continue;
        }
        ASSERT_TRUE (waitResults (1));
        EXPECT_EQ (lastResult(), device.installingText());
        EXPECT_EQ (unit->countReceived (0x7D), 1);
        EXPECT_EQ (imagesTaken(), 1);
        EXPECT_TRUE (dialog->sentFirmware);
    }
}
}

namespace updatersendtest
{
// The sheets of a send (the bank sheet, the warning before a firmware) run a
// modal loop in which the dialog's poll tick goes on. The unit unplugged
// while one is open, whether it stays away or comes back before the answer:
// the send is not made to whatever is connected now; nothing reaches the
// unit, and the user is told so once.
TEST_F (UpdaterSendTest, AnAnswerGivenAfterTheUnitWentWhileASheetWasOpenSendsNothingAndSaysSo)
{
    const auto bank = bankAFile();
    // Firmware 33 on a Mark I running 32 is warned about before it goes.
    const auto firmware = SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (300), 33, 0, 16));
    const juce::String told ("The Tarqon III was disconnected while the question was open: nothing was sent.");

    struct Case
    {
        const char* what;
        bool bankSheet; // else the firmware warning
        bool plugBackIn;
    };
    const Case cases[] = {
        { "bank sheet, unplugged", true, false },
        { "bank sheet, unplugged and plugged back in", true, true },
        { "firmware warning, unplugged", false, false },
        { "firmware warning, unplugged and plugged back in", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A Mark I, plugged in, on the firmware the case needs, and the
        // dialog opened on it with its identity and device information read.
        if (! unit->isPluggedIn())
        {
            ASSERT_TRUE (unit->plugIn());
            ASSERT_TRUE (waitIdentified (15000));
        }
        closeDialog();
        unit->withState ([&] (SimUnitState& s) {
            s.identity.markII = false;
            s.identity.firmwareMajor = c.bankSheet ? 33 : 32;
            s.identity.firmwareMinor = 0;
            s.identity.beta = false;
            s.extension<SimFirmware::State>() = SimFirmware::State {};
            return 0;
        });
        openDialog();
        ASSERT_TRUE (waitIdentified());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return device.getDeviceInfo().presetCount == 512; }));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (27) >= 1; }));

        answerer = std::make_unique<SheetAnswerer>();
        juce::String sheetText;
        bool wentAway = false, cameBack = false;
        answerer->then ([&] (qbSheet& s) {
            sheetText = SheetAnswerer::textOf (s);
            if (auto* choice = dynamic_cast<juce::ComboBox*> (s.findChildWithID (sendsheets::sendToComboId)))
                choice->setSelectedId (1, juce::sendNotificationSync);
            unit->unplug();
            wentAway = testsupport::pumpUntil ([&] { return ! dialog->isConnected(); }, 10000);
            if (c.plugBackIn)
                cameBack = unit->plugIn()
                           && testsupport::pumpUntil ([&] { return dialog->isConnected() && dialog->isDeviceIdentified(); },
                                                      15000);
            clickPrimary (s);
        });
        dialog->openFileToSend (writeFile (c.bankSheet ? "bank-a.syx" : "firmware.syx", c.bankSheet ? bank : firmware)
                                    .getFullPathName());
        ASSERT_EQ (dialog->getFileType(), c.bankSheet ? syxPresetBank : syxFirmware);
        unit->clearLog();
        dialog->beginTransfer();

        ASSERT_TRUE (wentAway);
        EXPECT_EQ (cameBack, c.plugBackIn);
        EXPECT_TRUE (sheetText.contains (c.bankSheet ? "SEND BANK FILE" : noticeTitle)) << sheetText;
        // Time for anything that was started to reach the unit.
        testsupport::pumpUntil ([] { return false; }, 500);
        for (const uint8_t function : { 0x79, 0x7D, 0x7E, 0x7F })
            EXPECT_EQ (unit->countReceived (function), 0) << juce::String::toHexString ((int) function);
        EXPECT_EQ (unit->countEnvelopeRequests (9), 0) << "a parameter set (the bulk mode switch)";
        EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 0);
        EXPECT_FALSE (dialog->isBusy());
        EXPECT_FALSE (dialog->sentFirmware);
        EXPECT_EQ (sender().getState(), SysExMultiMsgTimer::idle);
        int toldTimes = 0;
        for (const auto& text : answerer->getTexts())
            toldTimes += text.contains ("nothing was sent") ? 1 : 0;
        EXPECT_EQ (toldTimes, 1) << answerer->getTexts().joinIntoString (" | ");
        EXPECT_EQ (dialog->getShownResults().joinIntoString (" | "), told);
    }
}
}
