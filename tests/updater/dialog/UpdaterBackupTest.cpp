// Backups from the simulated unit into files, through the updater dialog's
// receive flow on the real transport: the files and their contents, the
// retries of unanswered requests, cancelling, and the unit answering a read
// with a status instead of the data.

#include "updater/dialog/UpdaterDialogFixture.h"
#include "support/PortPassForTests.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/SysExRequest.h"

#include <memory>
#include <vector>

namespace updaterbackuptest
{
namespace
{
class UpdaterBackupTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    void SetUp() override
    {
        UpdaterDialogFixture::SetUp();
        openDialog();
        ASSERT_TRUE (waitIdentified());
        dialog->setSendMode (false);
    }

    // Begin in Receive mode, the panel's choice, then OK.
    void startBackup (std::initializer_list<const char*> toggles)
    {
        dialog->beginTransfer();
        auto* panel = device.getBackupPanel();
        ASSERT_NE (panel, nullptr);
        ASSERT_EQ (dialog->getBackupPanelShown(), panel);
        panel->setAllItems (0);
        for (auto* name : toggles)
        {
            auto* toggle = panel->getToggle (name);
            ASSERT_NE (toggle, nullptr) << name;
            toggle->setToggleState (true, juce::sendNotificationSync);
        }
        dialog->panelAccepted();
        EXPECT_EQ (dialog->getBackupPanelShown(), nullptr);
    }

    juce::File receiveFolder() { return juce::File (dialog->getFolder (false)); }

    juce::Array<juce::File> receivedFiles()
    {
        auto files = receiveFolder().findChildFiles (juce::File::findFiles, false, "*.syx");
        files.sort();
        return files;
    }

    juce::MemoryBlock presetBank (int bank)
    {
        juce::MemoryBlock out;
        for (int slot = 0; slot < 128; ++slot)
        {
            SysExRequest request (3000);
            buildGetPresetDump (request, { static_cast<uint32_t> (bank), slot, 0 }, 16);
            const auto answer = unitAnswer (request.message);
            out.append (answer.getData(), answer.getSize());
        }
        return out;
    }

    juce::MemoryBlock namSlots (int first, int count)
    {
        juce::MemoryBlock out;
        for (int slot = first; slot < first + count; ++slot)
        {
            SysExRequest request (3000);
            buildGetNamModel (request, 0, slot, 16);
            const auto answer = unitAnswer (request.message);
            out.append (answer.getData(), answer.getSize());
        }
        return out;
    }

    static juce::MemoryBlock contents (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }
};
}

TEST_F (UpdaterBackupTest, BanksSystemAndNamBankLandInFilesOfOneBaseName)
{
    startBackup ({ "PresetBankAToggle", "PresetBankCToggle", "SystemToggle", "NamBankToggle" });
    EXPECT_TRUE (dialog->isBusy());
    ASSERT_TRUE (waitResults (1, 120000));
    EXPECT_EQ (lastResult(), "Backup complete.");
    EXPECT_FALSE (dialog->isBusy());
    EXPECT_FALSE (dialog->isReceiveTickRunning());

    const auto base = device.getBackupBaseName();
    ASSERT_TRUE (base.isNotEmpty());
    const auto folder = receiveFolder();
    EXPECT_EQ (folder, root()) << "RCV_DIR starts at the profile folder";
    const auto bankA = folder.getChildFile ("III-" + base + "-bank-A.syx");
    const auto bankC = folder.getChildFile ("III-" + base + "-bank-C.syx");
    const auto system = folder.getChildFile ("III-" + base + "-system+gb+pk.syx");
    const auto nam = folder.getChildFile ("III-" + base + "-nam-bank.syx");
    EXPECT_EQ (receivedFiles().size(), 4);

    EXPECT_TRUE (contents (bankA) == presetBank (0));
    EXPECT_TRUE (contents (bankC) == presetBank (2));
    juce::MidiMessage systemRequest;
    buildGetSystemDump (systemRequest, 16);
    EXPECT_TRUE (contents (system) == unitAnswer (systemRequest));
    EXPECT_GT (contents (system).getSize(), 2560u);
    EXPECT_TRUE (contents (nam) == namSlots (0, 128));
}

TEST_F (UpdaterBackupTest, AnUnansweredRequestIsTriedFourTimesThenWrittenAsPartial)
{
    auto& clock = useManualClock();
    startBackup ({ "PresetBankAToggle" });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 5; }, 20000));
    unit->setSilentFunction (0x03, true);
    const auto asked = [&] { return unit->countReceived (0x03); };
    // The unit holds a request it does not answer.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        const auto log = unit->getLog();
        return ! log.empty() && ! log.back().answered;
    }));
    const auto firstTry = asked();
    const auto description = dialog->getReceiveDescription();

    for (int retry = 1; retry <= 3; ++retry)
    {
        SCOPED_TRACE (retry);
        // The time-out (3000 ms) ends the try.
        clock.advance (3001);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getRetryCount() == retry; }));
        // The next try goes out only after more than 1500 ms.
        clock.advance (1500);
        testsupport::pumpUntil ([] { return false; }, 150);
        EXPECT_EQ (asked(), firstTry + retry - 1);
        clock.advance (1);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return asked() == firstTry + retry; }));
    }
    clock.advance (3001);
    ASSERT_TRUE (waitResults (1));
    EXPECT_EQ (lastResult(), "Message timeout: " + description + "\nPartial backup file written to disk.");
    EXPECT_FALSE (dialog->hasReceiveRequest());

    const auto partial = receiveFolder().getChildFile ("III-" + device.getBackupBaseName() + "-bank-A-partial.syx");
    ASSERT_TRUE (partial.existsAsFile());
    // The presets read before the silence, whole.
    unit->setSilentFunction (0x03, false);
    const auto all = presetBank (0);
    const auto got = contents (partial);
    ASSERT_GT (got.getSize(), 0u);
    ASSERT_LT (got.getSize(), all.getSize());
    EXPECT_EQ (std::memcmp (got.getData(), all.getData(), got.getSize()), 0);
    EXPECT_EQ (receivedFiles().size(), 1);
}

TEST_F (UpdaterBackupTest, CancelTakesEffectAfterTheNextCompletedRequest)
{
    unit->setReplyDelay (2);
    startBackup ({ "PresetBankAToggle" });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 3; }));
    dialog->cancelTransfer();
    EXPECT_TRUE (dialog->isCancelPending());
    ASSERT_TRUE (waitResults (1));
    EXPECT_EQ (lastResult(), "Backup has been cancelled.\nPartial backup file written to disk.");
    EXPECT_FALSE (dialog->hasReceiveRequest());
    EXPECT_LT (unit->countReceived (0x03), 128);
    EXPECT_TRUE (receiveFolder().getChildFile ("III-" + device.getBackupBaseName() + "-bank-A-partial.syx").existsAsFile());

    // Nothing received yet for the item: no partial line, no file.
    receiveFolder().getChildFile ("III-" + device.getBackupBaseName() + "-bank-A-partial.syx").deleteFile();
    startBackup ({ "SystemToggle" });
    dialog->cancelTransfer();
    ASSERT_TRUE (waitResults (2));
    // The system image is one request and its file is written before the
    // cancel is honoured.
    EXPECT_EQ (lastResult(), "Backup has been cancelled.");
    EXPECT_TRUE (receiveFolder().getChildFile ("III-" + device.getBackupBaseName() + "-system+gb+pk.syx").existsAsFile());
}

TEST_F (UpdaterBackupTest, AStatusInPlaceOfDataEndsTheBackupOrIsRetried)
{
    // The system image is one request awaiting one reply, so a status reply
    // alone completes it. A refusal ends the backup with the unit's error
    // and writes nothing.
    juce::MidiMessage systemRequest;
    buildGetSystemDump (systemRequest, 16);
    const auto systemImage = unitAnswer (systemRequest);
    const auto systemFile = [&] {
        return receiveFolder().getChildFile ("III-" + device.getBackupBaseName() + "-system+gb+pk.syx");
    };

    unit->setForcedStatusOnNth (0x43, 1, 2);
    startBackup ({ "SystemToggle", "PresetBankAToggle" });
    ASSERT_TRUE (waitResults (1, 30000));
    EXPECT_EQ (lastResult(), "The connected device returned the following error status:\nWrong SysEx ID");
    EXPECT_FALSE (dialog->hasReceiveRequest());
    EXPECT_FALSE (dialog->isBusy());
    EXPECT_TRUE (receivedFiles().isEmpty());
    EXPECT_EQ (unit->countReceived (0x03), 0) << "the backup ended there";

    // A success status in place of the data is asked again after the pause;
    // the file holds the image only.
    auto& clock = useManualClock();
    unit->clearLog();
    unit->setForcedStatusOnNth (0x43, 1, 0);
    startBackup ({ "SystemToggle" });
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (dialog->getRetryCount() > 0)
            clock.advance (100);
        return dialog->getShownResults().size() >= 2;
    }, 30000));
    EXPECT_EQ (lastResult(), "Backup complete.");
    EXPECT_EQ (unit->countReceived (0x43), 2);
    EXPECT_TRUE (contents (systemFile()) == systemImage);
}

TEST_F (UpdaterBackupTest, APartialFileLosesItsSyxEndingInAnyCase)
{
    // A device object that names its files itself, in upper and mixed case.
    struct NamingDevice final : TarqonIIIDevice
    {
        SysExRequest* buildReceiveRequests (juce::String& prefix, juce::String& fileName, juce::String& description,
                                            double& progress, bool& itemDone) override
        {
            auto* request = TarqonIIIDevice::buildReceiveRequests (prefix, fileName, description, progress, itemDone);
            fileName = nextName;
            return request;
        }
        juce::String nextName;
    };

    for (const auto& [name, expected] : { std::pair<const char*, const char*> { "BACKUP.SYX", "BACKUP-partial.syx" },
                                          { "mixed.SyX", "mixed-partial.syx" },
                                          { "plain", "plain-partial.syx" },
                                          { "twice.syx.syx", "twice.syx-partial.syx" } })
    {
        SCOPED_TRACE (name);
        closeDialog();
        NamingDevice naming;
        naming.nextName = name;
        naming.createPanels (skin());
        dialog = std::make_unique<QuorvelBotDialog> (manager->getTransport(), &skin(), &PortPassForTests::pass());
        dialog->addDevice (&naming);
        ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
        ASSERT_TRUE (waitIdentified());
        dialog->setSendMode (false);
        dialog->beginTransfer();
        ASSERT_NE (naming.getBackupPanel(), nullptr);
        naming.getBackupPanel()->setAllItems (0);
        naming.getBackupPanel()->getToggle ("PresetBankAToggle")->setToggleState (true, juce::sendNotificationSync);
        unit->clearLog();
        dialog->panelAccepted();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 2; }));
        dialog->cancelTransfer();
        ASSERT_TRUE (waitResults (1));
        EXPECT_TRUE (root().getChildFile (expected).existsAsFile());
        closeDialog();
    }
}
}

namespace updaterbackuptest
{
// Every way a backup ends, into a folder that cannot be written (a file
// stands where the folder should be): the outcome names the file that could
// not be written and never claims one.
TEST_F (UpdaterBackupTest, AnOutcomeClaimsNoFileThatCouldNotBeWritten)
{
    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const auto folder = blocker.getChildFile ("backups");

    enum class End { complete, cancelled, timedOut };
    struct Case
    {
        End end;
        const char* toggle;
        juce::String firstLine;
        juce::String failureLine;
    };
    const std::vector<Case> cases {
        { End::complete, "SystemToggle", "Backup file could not be written:", "Backup file could not be written:" },
        { End::cancelled, "PresetBankAToggle", "Backup has been cancelled.", "Partial backup file could not be written:" },
        { End::timedOut, "PresetBankAToggle", "Message timeout: ", "Partial backup file could not be written:" },
    };

    auto& clock = useManualClock();
    int results = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.toggle + juce::String (" ") + juce::String (static_cast<int> (c.end)));
        unit->clearLog();
        unit->setReplyDelay (c.end == End::cancelled ? 2 : 0);
        dialog->setFolder (false, folder.getFullPathName());
        startBackup ({ c.toggle });
        if (c.end == End::cancelled)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 3; }));
            dialog->cancelTransfer();
        }
        else if (c.end == End::timedOut)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 3; }));
            unit->setSilentFunction (0x03, true);
            // Each try runs out (3000 ms), and the next goes out after the
            // pause (1500 ms), until the tries are used up.
            ASSERT_TRUE (testsupport::pumpUntil ([&] {
                clock.advance (500);
                return dialog->getShownResults().size() > results;
            }, 30000));
            unit->setSilentFunction (0x03, false);
        }
        ASSERT_TRUE (waitResults (results + 1, 60000));
        ++results;
        const auto text = lastResult();
        EXPECT_TRUE (text.startsWith (c.firstLine)) << text;
        EXPECT_TRUE (text.contains (c.failureLine + "\n" + folder.getFullPathName())) << text;
        EXPECT_FALSE (text.contains ("written to disk")) << text;
        EXPECT_FALSE (text.contains ("complete")) << text;
        EXPECT_FALSE (dialog->isBusy());
        EXPECT_FALSE (dialog->hasReceiveRequest());
        EXPECT_FALSE (folder.exists());
        EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    }
}
}

namespace updaterbackuptest
{
// Two backups within the same second (the clock stands still) make names
// alike: the second file is numbered and the first is kept whole.
TEST_F (UpdaterBackupTest, ABackupOfTheSameSecondKeepsTheEarlierFile)
{
    useManualClock();
    juce::MidiMessage systemRequest;
    buildGetSystemDump (systemRequest, 16);
    const auto systemImage = unitAnswer (systemRequest);

    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE (run);
        startBackup ({ "SystemToggle" });
        ASSERT_TRUE (waitResults (run, 30000));
        EXPECT_EQ (lastResult(), "Backup complete.");
    }
    const auto files = receivedFiles();
    ASSERT_EQ (files.size(), 2);
    const auto first = receiveFolder().getChildFile ("III-" + device.getBackupBaseName() + "-system+gb+pk.syx");
    EXPECT_TRUE (files.contains (first));
    for (const auto& f : files)
        EXPECT_TRUE (contents (f) == systemImage) << f.getFileName();
}
}
