// The updater dialog's firmware flows against the simulated unit through the
// real transport, with the firmware feed and downloads served by the scripted
// web: the catalogue check and its cache, the skip list, the update notice's
// firmware panel, the download into memory and what becomes of it, saving a
// downloaded firmware, the multi-file firmware panel, and the release notes.

#include "updater/dialog/UpdaterDialogFixture.h"
#include "support/PortPassForTests.h"

#include "base/XmlPropertiesFile.h"
#include "device/link/SysExRequest.h"
#include "platform/EmbeddedArchives.h"
#include "platform/ProgramClock.h"
#include "platform/WebAccess.h"
#include "sim/SimHandlers.h"
#include "sim/SimWebServer.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "support/Snapshot.h"
#include "updater/catalogue/FirmwareFeed.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/look/qbUpdateNotice.h"
#include "updater/panels/qbDownloadPopup.h"
#include "updater/panels/qbFirmwarePanel.h"
#include "updater/panels/qbMultiFirmwarePanel.h"
#include "updater/panels/qbTextPanel.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLProgressBar.h"

#include <atomic>
#include <vector>

namespace updaterfirmwareflowtest
{
namespace
{
using updaterdialogtest::SheetAnswerer;

const juce::String siteUrl ("https://quorvel.example.com");
const juce::String firmwareUrl = siteUrl + "/firmware/16/tarqon3-34.00.syx";
const juce::String zipUrl = siteUrl + "/firmware/16/tarqon3-34.00.zip";
const juce::String notesUrl = siteUrl + "/firmware/notes.txt";
const juce::String notValid ("The selected file is not valid for the connected device.");

std::vector<uint32_t> imageWords (int count, uint32_t seed = 1)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < count; ++i)
        words.push_back ((static_cast<uint32_t> (i) + seed) * 2654435761u);
    return words;
}

juce::MemoryBlock firmwareImage (int major, int minor, int words = 2000)
{
    return SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (words), major, minor, 16));
}

struct Asset
{
    juce::String filename, name, description, releaseNotes;
};

// The feed with one release of model 16: a single file, or a ZIP with its
// assets.
juce::String feedText (int major, int revision, bool zip = false, const std::vector<Asset>& assets = {}, bool eol = false)
{
    juce::String firmware = "<FIRMWARE url=\"" + (zip ? zipUrl : firmwareUrl) + "\" isZip=\"" + (zip ? "true" : "false") + "\">";
    for (const auto& a : assets)
        firmware << "<zipAsset filename=\"" << a.filename << "\" name=\"" << a.name << "\" description=\"" << a.description
                 << "\" releaseNotes=\"" << a.releaseNotes << "\"/>";
    firmware << "</FIRMWARE>";
    return "<rss><PRODUCT modelID=\"16\" name=\"Tarqon III\"><VERSION major=\"" + juce::String (major) + "\" revision=\""
           + juce::String (revision) + "\" compatibility=\"true\" eol=\"" + (eol ? "true" : "false") + "\">" + firmware + "<RELEASENOTES url=\"" + notesUrl
           + "\"/></VERSION></PRODUCT></rss>";
}

// A ZIP archive of the entries, in order.
juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 6, name, juce::Time (2026, 0, 1, 0, 0));
    juce::MemoryBlock out;
    juce::MemoryOutputStream stream (out, false);
    builder.writeToStream (stream, nullptr);
    stream.flush();
    return out;
}

// The program clock, running with the system's, plus a jump the test adds.
struct JumpingClock final : ProgramClock
{
    uint32_t now() const override { return juce::Time::getMillisecondCounter() + jump.load(); }
    int64_t wallClockMs() const override { return juce::Time::currentTimeMillis(); }
    std::atomic<uint32_t> jump { 0 };
};

class UpdaterFirmwareFlowTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    void SetUp() override
    {
        UpdaterDialogFixture::SetUp();
        web.script (notesUrl, ScriptedWebAccess::Answer::text ("Better tone.\nFaster boot."));
    }

    int feedFetches() const { return web.countRequests (FirmwareSite::feedUrl()); }

    void setUnitFirmware (int major, int minor)
    {
        unit->withState ([&] (SimUnitState& s) {
            s.identity.firmwareMajor = major;
            s.identity.firmwareMinor = minor;
            return 0;
        });
    }

    // Opens the dialog and waits for the identification and the finished
    // catalogue check.
    void openChecked()
    {
        openDialog();
        ASSERT_TRUE (waitIdentified());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 15000));
    }

    // A second identification: the unit is forgotten and identified again.
    void identifyAgain()
    {
        dialog->clearFileAndTransferState();
        ASSERT_FALSE (dialog->isFirmwareCheckDone());
        ASSERT_TRUE (waitIdentified());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 15000));
    }

    bool noticeShown() const
    {
        auto* notice = dialog->getUpdateNotice();
        return notice != nullptr && notice->isVisible();
    }

    bool waitNotice()
    {
        return testsupport::pumpUntil ([&] { return noticeShown(); }, 5000);
    }

    // The notice clicked: the firmware panel.
    qbFirmwarePanel* openFirmwarePanel()
    {
        if (! waitNotice())
            return nullptr;
        dialog->onUpdateNoticeClicked();
        return dialog->getFirmwarePanel();
    }

    // Download on the firmware panel; waits until the download has ended
    // and its result was taken.
    bool downloadFromPanel()
    {
        auto* panel = openFirmwarePanel();
        if (panel == nullptr || panel->getDownloadButton() == nullptr)
            return false;
        // The download can start and end within one turn of the message
        // loop, so the wait is for its request and then its end, not for
        // the downloading state to be seen.
        const auto downloads = [this] { return web.countRequests (firmwareUrl) + web.countRequests (zipUrl); };
        const int downloadsBefore = downloads();
        panel->getDownloadButton()->triggerClick();
        return testsupport::pumpUntil ([&] { return downloads() > downloadsBefore && ! dialog->isFirmwareDownloading(); }, 20000);
    }

    // Waits until no sheet is up and the answerer has seen that, so that the
    // next sheet (which may take the freed one's address) is answered too.
    void settleSheets()
    {
        ASSERT_TRUE (testsupport::pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        testsupport::pumpUntil ([] { return false; }, 40);
    }

    // The texts the sheets showed, joined.
    juce::String sheetTexts() const { return answerer->getTexts().joinIntoString ("|"); }

    ScriptedWebAccess web;
    ScopedWebAccess scopedWeb { web };
};

class UpdaterMultiFirmwareTest : public UpdaterFirmwareFlowTest
{
protected:
    // The release 34.00 as a ZIP of two firmware files, downloaded; the
    // multi-file firmware panel up.
    qbMultiFirmwarePanel* openMultiPanel (const juce::MemoryBlock& first, const juce::MemoryBlock& second,
                                          int releaseMajor = 34)
    {
        web.script (FirmwareSite::feedUrl(),
                    ScriptedWebAccess::Answer::text (feedText (releaseMajor, 0, true,
                                                               { { "part1.syx", "Main Update 34.00", "The main update.", "" },
                                                                 { "part2.syx", "Boot Loader 2.1", "The loader.", "" } })));
        web.script (zipUrl, ScriptedWebAccess::Answer::bytes (zipOf ({ { "part1.syx", first }, { "part2.syx", second } })));
        openChecked();
        if (! downloadFromPanel())
            return nullptr;
        auto* panel = dialog->getMultiFirmwarePanelShown();
        if (panel == nullptr || panel->getNumRows() != 2)
            return nullptr;
        testsupport::pumpUntil ([&] { return panel->getRow (0)->beginButton->isEnabled(); }, 5000);
        return panel;
    }

    static bool beginEnabled (qbMultiFirmwarePanel& p, int row) { return p.getRow (row)->beginButton->isEnabled(); }
};
}

//==============================================================================
// Closing the updater while its catalogue check waits on a server that holds
// its answer back, or sends it a byte a second: the check's fetch ends with
// the close, and its worker is neither killed by force nor outlasts its stop
// wait (which fails the test by itself).
TEST_F (UpdaterFirmwareFlowTest, ClosingDuringASlowCatalogueFetchEndsTheFetchWithoutKillingTheWorker)
{
    constexpr int holdMs = 20000;
    NetworkWebAccess network;
    ScopedWebAccess onTheNetwork (network);
    struct Case
    {
        const char* name;
        SimWebServer::Reply reply;
    };
    const Case cases[] = {
        { "never answers", SimWebServer::Reply::silent (holdMs) },
        { "trickles", SimWebServer::Reply::trickle (holdMs / 1000, 1000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimWebServer server;
        ASSERT_TRUE (server.isRunning());
        server.script ("GET", FirmwareSite::feedPath, c.reply);
        FirmwareSite::pin (server.getBaseUrl());

        testsupport::ForcedKillWatch kills;
        openDialog();
        ASSERT_TRUE (waitIdentified());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return server.getRequestCount() >= 1; }));
        ASSERT_TRUE (dialog->isFirmwareCheckRunning());

        closeDialog();
        EXPECT_EQ (kills.getKills(), 0) << "the check's worker was killed by force";
        // The program closed the connection while the server still held it.
        EXPECT_TRUE (server.waitForPeersGone (1, holdMs / 4)) << "the close waited for the server";
        EXPECT_EQ (server.getRepliesSent(), 0);
        FirmwareSite::pin (std::nullopt);
    }
}

TEST_F (UpdaterFirmwareFlowTest, SkipEntriesSilenceTheirReleaseAndOlderOnes)
{
    struct Case
    {
        int major, revision;
        bool notice;
    };
    // The unit runs 19.00; the skip entry is {16, 20, 5}.
    const Case cases[] = { { 20, 5, false }, { 19, 50, false }, { 20, 6, true }, { 21, 0, true } };
    setUnitFirmware (19, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.revision));
        web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (c.major, c.revision)));
        openDialog (false);
        dialog->setSkipEntry (16, 20, 5);
        ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
        ASSERT_TRUE (waitIdentified());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 15000));
        EXPECT_EQ (dialog->isFirmwareUpdateAvailable(), c.notice);
        // Two more ticks for the notice to follow.
        testsupport::pumpUntil ([] { return false; }, 250);
        EXPECT_EQ (noticeShown(), c.notice);
        closeDialog();
    }
}

TEST_F (UpdaterFirmwareFlowTest, AStoredSkipListLoadsItsWellFormedEntries)
{
    openDialog (false);
    dialog->getUserSettings()->setValue ("SKIP_FW", "[16,20,5];[0,1,1];[17,3,2];[18,4];");
    dialog->loadSkipList();
    const auto& list = dialog->getSkipList();
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].model, 16);
    EXPECT_EQ (list[0].major, 20);
    EXPECT_EQ (list[0].revision, 5);
    EXPECT_EQ (list[1].model, 17);
    EXPECT_EQ (list[1].revision, 2);

    // Written back in the same form when the dialog closes, and read again
    // by the next one.
    dialog->setSkipEntry (17, 4, 0);
    closeDialog();
    openDialog (false);
    const auto& again = dialog->getSkipList();
    ASSERT_EQ (again.size(), 2u);
    EXPECT_EQ (again[1].major, 4);
    EXPECT_EQ (dialog->getUserSettings()->getValue ("SKIP_FW"), "[16,20,5];[17,4,0];");
}

TEST_F (UpdaterFirmwareFlowTest, DecliningWithTheBoxTickedAddsTheEntryAndWithoutItRemovesIt)
{
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    openChecked();

    auto* panel = openFirmwarePanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (dialog->areMainControlsVisible());
    EXPECT_EQ (panel->getVersionLine(), "Firmware 34.00 is available. You have 33.00 installed.");
    panel->getSkipCheck()->setToggleState (true, juce::dontSendNotification);
    panel->getSkipButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getFirmwarePanel() == nullptr; }));
    ASSERT_EQ (dialog->indexOfSkipEntry (16), 0);
    EXPECT_EQ (dialog->getSkipList()[0].major, 34);
    EXPECT_EQ (dialog->getSkipList()[0].revision, 0);
    EXPECT_TRUE (dialog->areMainControlsVisible());

    // The notice stays until the next check; declining again without the
    // box removes the entry.
    panel = openFirmwarePanel();
    ASSERT_NE (panel, nullptr);
    panel->getSkipButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getFirmwarePanel() == nullptr; }));
    EXPECT_EQ (dialog->indexOfSkipEntry (16), -1);
}

//==============================================================================
TEST_F (UpdaterFirmwareFlowTest, ASecondIdentificationWithinHalfAnHourUsesTheCachedRelease)
{
    // The transport's thread reads the program clock until the fixture's
    // tear-down stops it, after this body ends: the clock lives as long as
    // the program.
    static JumpingClock clock;
    clock.jump = 0;
    const ScopedProgramClock scopedClock (clock);
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    openChecked();
    EXPECT_EQ (feedFetches(), 1);
    EXPECT_TRUE (dialog->isFirmwareUpdateAvailable());

    identifyAgain();
    EXPECT_EQ (feedFetches(), 1) << "the cached release";
    EXPECT_TRUE (dialog->isFirmwareUpdateAvailable());
    EXPECT_EQ (dialog->getReleaseVersionText(), "34.00");

    // Half an hour later the feed is read again.
    testsupport::pumpUntil ([] { return false; }, 300);
    clock.jump = QuorvelBotDialog::catalogueCacheMs + 1000;
    identifyAgain();
    EXPECT_EQ (feedFetches(), 2);
}

TEST_F (UpdaterFirmwareFlowTest, ACheckForFirmwareTheUnitNoLongerRunsIsDroppedAndTheNextOneRuns)
{
    // The feed's answer waits until the test lets it go.
    auto answer = ScriptedWebAccess::Answer::text (feedText (34, 0));
    answer.gate = std::make_shared<juce::WaitableEvent> (true);
    answer.gateAfter = 10;
    web.script (FirmwareSite::feedUrl(), answer);
    openDialog();
    ASSERT_TRUE (waitIdentified());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckRunning(); }));

    // The unit now runs 34.00: the check started for 33.00 no longer fits.
    setUnitFirmware (34, 0);
    dialog->clearFileAndTransferState();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getVersionInfo().major == 34; }));
    answer.gate->signal();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 15000));
    // The first result was cached but not evaluated; the second check took
    // it from the cache for 34.00 and found nothing newer.
    EXPECT_EQ (feedFetches(), 1);
    EXPECT_FALSE (dialog->isFirmwareUpdateAvailable());
    EXPECT_FALSE (dialog->isFirmwareCheckRunning());
}

TEST_F (UpdaterFirmwareFlowTest, TheEndOfLifeNoticeLeftOpenIsShownOnceAndItsCatalogueOutlivesIt)
{
    // The transport's thread reads the program clock until the fixture's
    // tear-down stops it: the clock lives as long as the program.
    static JumpingClock clock;
    clock.jump = 0;
    const ScopedProgramClock scopedClock (clock);
    // The unit runs 33.00, the model's final release.
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (33, 0, false, {}, true)));

    // The person reads the notice for a long while (the check's hold runs
    // out meanwhile), then closes it with OK.
    struct NoticeReader final : juce::Timer
    {
        explicit NoticeReader (JumpingClock& c) : clock (c) { startTimer (5); }
        ~NoticeReader() override { stopTimer(); }
        void timerCallback() override
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr || window->getName() != "Firmware Update")
                return;
            if (window != current)
            {
                current = window;
                ++notices;
                shownAt = juce::Time::getMillisecondCounter();
                if (notices == 1)
                    clock.jump = clock.jump.load() + 11000;
                return;
            }
            // Several poll ticks of the dialog come and go under the notice.
            if (juce::Time::getMillisecondCounter() - shownAt > 600)
                window->exitModalState (1);
        }
        JumpingClock& clock;
        juce::Component* current = nullptr;
        juce::uint32 shownAt = 0;
        int notices = 0;
    };
    NoticeReader reader (clock);

    openDialog();
    ASSERT_TRUE (waitIdentified());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 20000));
    testsupport::pumpUntil ([] { return false; }, 300);

    EXPECT_EQ (reader.notices, 1) << "the notice opens once, and no check runs under it";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    ASSERT_NE (dialog->getCatalogue(), nullptr);
    EXPECT_EQ (dialog->getCatalogue()->release.version.major, 33u);
    EXPECT_FALSE (dialog->isFirmwareUpdateAvailable());
    EXPECT_EQ (feedFetches(), 1);
}

// The check that finds the model's final release ends inside the dialog's
// poll tick; its notice opens after the tick, and while it is open the tick
// runs on: the unit unplugged meanwhile is noticed.
TEST_F (UpdaterFirmwareFlowTest, WhileTheEndOfLifeNoticeIsOpenThePollTickNoticesTheUnitGoing)
{
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (33, 0, false, {}, true)));

    struct NoticeWatcher final : juce::Timer
    {
        explicit NoticeWatcher (std::function<void()> whileOpen) : action (std::move (whileOpen)) { startTimer (5); }
        ~NoticeWatcher() override { stopTimer(); }
        void timerCallback() override
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr || window->getName() != "Firmware Update")
                return;
            stopTimer();
            ++notices;
            if (action)
                action();
            window->exitModalState (1);
        }
        std::function<void()> action;
        int notices = 0;
    };

    bool unitGoneNoticed = false;
    NoticeWatcher watcher ([&] {
        ASSERT_TRUE (dialog->isConnected());
        unit->unplug();
        unitGoneNoticed = testsupport::pumpUntil ([&] { return ! dialog->isConnected(); }, 10000);
    });

    openDialog();
    ASSERT_TRUE (waitIdentified());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return watcher.notices > 0; }, 20000));
    EXPECT_TRUE (unitGoneNoticed) << "the notice held the poll tick";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (UpdaterFirmwareFlowTest, WithTheCheckSwitchedOffNothingIsFetched)
{
    openDialog (false);
    dialog->getUserSettings()->setValue ("FIRMWARE_UPDATE_SKIP_CHECK", true);
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
    ASSERT_TRUE (waitIdentified());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 15000));
    EXPECT_EQ (feedFetches(), 0);
    EXPECT_FALSE (dialog->isFirmwareUpdateAvailable());
}

//==============================================================================
TEST_F (UpdaterFirmwareFlowTest, ADownloadedFirmwareIsSentAndTheUnitRunsIt)
{
    const auto image = firmwareImage (34, 0);
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    auto gated = ScriptedWebAccess::Answer::bytes (image);
    gated.gate = std::make_shared<juce::WaitableEvent> (true);
    gated.gateAfter = 100;
    web.script (firmwareUrl, gated);
    openChecked();

    ASSERT_TRUE (waitNotice());
    EXPECT_EQ (dialog->getUpdateNotice()->getLine1(), "Firmware 34.00 is available.");
    auto* panel = openFirmwarePanel();
    ASSERT_NE (panel, nullptr);
    panel->getDownloadButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getDownloadPopup() != nullptr; }));
    EXPECT_EQ (dialog->getFirmwarePanel(), nullptr);
    auto* popup = dynamic_cast<qbDownloadPopup*> (dialog->getDownloadPopup());
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getBounds(), dialog->getLocalBounds());
    EXPECT_EQ (popup->getContent(), dialog->getCatalogue());
    ASSERT_NE (dialog->getCatalogue()->progressDownloadLabel, nullptr);
    EXPECT_EQ (dialog->getCatalogue()->progressDownloadLabel->getText(),
               juce::String (juce::CharPointer_UTF8 ("Downloading Tarqon III firmware 34.00\xe2\x80\xa6")));
    gated.gate->signal();

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareInMemory(); }, 20000));
    EXPECT_EQ (dialog->getDownloadPopup(), nullptr);
    EXPECT_EQ (dialog->getFileData(), image);
    EXPECT_TRUE (dialog->getFilePath().isEmpty());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getUpdateNotice()->isDone(); }));
    EXPECT_EQ (dialog->getUpdateNotice()->getLine1(), "Firmware 34.00 downloaded.");
    EXPECT_EQ (dialog->getControlStates().directoryText, "Firmware 34.00 (downloaded)");

    dialog->beginTransfer();
    ASSERT_TRUE (waitResults (1, 60000));
    EXPECT_EQ (lastResult(), device.installingText());
    EXPECT_TRUE (dialog->sentFirmware);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.identity.firmwareMajor * 100 + s.identity.firmwareMinor; }),
               3400);
    // The unit reports it when asked again.
    dialog->clearFileAndTransferState();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified() && dialog->getVersionInfo().major == 34; }));
    EXPECT_EQ (dialog->getFirmwareVersionText(), "34.00");
}

TEST_F (UpdaterFirmwareFlowTest, CtrlWhenChoosingTheDeviceOffersTheCurrentReleaseAgain)
{
    // The unit already runs the release.
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (33, 0)));
    openChecked();
    EXPECT_FALSE (dialog->isFirmwareUpdateAvailable());
    closeDialog();

    openDialog (false);
    dialog->setSkipEntry (16, 33, 0);
    dialog->setCtrlKeyReader ([] { return true; });
    ASSERT_TRUE (dialog->selectDefaultModel (portName, portName));
    EXPECT_EQ (dialog->indexOfSkipEntry (16), -1) << "choosing with Ctrl drops the model's skip entry";
    ASSERT_TRUE (waitIdentified());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isFirmwareCheckDone(); }, 15000));
    EXPECT_TRUE (dialog->isFirmwareUpdateAvailable());
    auto* panel = openFirmwarePanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getVersionLine(), "Firmware 33.00 is available. You have 33.00 installed.");
}

TEST_F (UpdaterFirmwareFlowTest, CtrlAndAClickOnTheDownloadedNoticeSaveTheFirmware)
{
    const auto image = firmwareImage (34, 0);
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    web.script (firmwareUrl, ScriptedWebAccess::Answer::bytes (image));
    openChecked();
    ASSERT_TRUE (downloadFromPanel());
    ASSERT_TRUE (dialog->isFirmwareInMemory());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getUpdateNotice()->isDone(); }));

    // A plain click does nothing.
    bool ctrl = false;
    dialog->setCtrlKeyReader ([&] { return ctrl; });
    const auto shownBefore = prompts.getShown().size();
    dialog->onUpdateNoticeClicked();
    EXPECT_EQ (prompts.getShown().size(), shownBefore);

    // With Ctrl: the chooser at RCV_DIR with the address's file name; ".syx"
    // appended to a name without it; the folder remembered.
    const auto receiveDir = root().getChildFile ("received");
    ASSERT_TRUE (receiveDir.createDirectory().wasOk());
    dialog->setFolder (false, receiveDir.getFullPathName());
    const auto saveDir = root().getChildFile ("saved");
    ASSERT_TRUE (saveDir.createDirectory().wasOk());
    prompts.answerFile (saveDir.getChildFile ("my firmware"));
    ctrl = true;
    dialog->onUpdateNoticeClicked();
    ASSERT_EQ (prompts.getShown().size(), shownBefore + 1);
    const auto chooser = prompts.getShown().back();
    EXPECT_EQ (chooser.kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (chooser.title, "Save Firmware");
    EXPECT_EQ (chooser.text, "*.syx");
    EXPECT_EQ (chooser.initial, receiveDir.getChildFile ("tarqon3-34.00.syx"));

    juce::MemoryBlock saved;
    ASSERT_TRUE (saveDir.getChildFile ("my firmware.syx").loadFileAsData (saved));
    EXPECT_EQ (saved, image);
    EXPECT_FALSE (saveDir.getChildFile ("my firmware").exists());
    EXPECT_EQ (dialog->getFolder (false), saveDir.getFullPathName());
}

// The unit goes while the Save chooser is open, and the dialog forgets its
// file with it: the firmware downloaded before is what the file holds (a
// save to a file needs no unit), never an empty file.
TEST_F (UpdaterFirmwareFlowTest, TheFirmwareSavedWhileTheUnitGoesIsTheDownloadedOne)
{
    const auto image = firmwareImage (34, 0);
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    web.script (firmwareUrl, ScriptedWebAccess::Answer::bytes (image));
    openChecked();
    ASSERT_TRUE (downloadFromPanel());
    ASSERT_TRUE (dialog->isFirmwareInMemory());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getUpdateNotice()->isDone(); }));

    const auto saveDir = root().getChildFile ("saved");
    ASSERT_TRUE (saveDir.createDirectory().wasOk());
    const auto target = saveDir.getChildFile ("kept.syx");
    ASSERT_TRUE (target.replaceWithText ("an older file"));
    dialog->setCtrlKeyReader ([] { return true; });
    prompts.answerFile (target);
    prompts.answerOkCancel (true); // replace it
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::saveFile, [&] {
            unit->unplug();
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! dialog->isConnected(); }, 10000));
            EXPECT_TRUE (dialog->getFileData().isEmpty());
        });
        dialog->onUpdateNoticeClicked();
        ASSERT_TRUE (acting.hasActed());
    }
    testsupport::pumpPending();

    juce::MemoryBlock saved;
    ASSERT_TRUE (target.loadFileAsData (saved));
    EXPECT_EQ (saved, image);
}

TEST (UpdaterFirmwareSaveName, TheOfferedNameIsOneLegalFileName)
{
    struct Case
    {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        { "https://quorvel.example.com/firmware/16/tarqon3-34.00.syx", "tarqon3-34.00.syx" },
        { "tarqon3.syx", "tarqon3.syx" },
        { "https://quorvel.example.com/firmware/..", "firmware.syx" },
        { "https://quorvel.example.com/firmware/", "firmware.syx" },
        { "https://quorvel.example.com/a\\..\\..\\evil.syx", "evil.syx" },
        { "https://quorvel.example.com/x/.hidden", "hidden" },
        { "https://quorvel.example.com/x/fw:34?*.syx", "fw34.syx" },
        { "https://quorvel.example.com/x/.~root.syx", "root.syx" },   // "~" would start from the home folder
    };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("receive");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.url);
        const auto name = QuorvelBotDialog::defaultFirmwareFileName (c.url);
        EXPECT_EQ (name, c.name);
        EXPECT_EQ (folder.getChildFile (name).getParentDirectory(), folder);
    }
}

TEST_F (UpdaterFirmwareFlowTest, ACancelledOrFailedDownloadSaysSo)
{
    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));

    // Escape in the popup cancels.
    auto gated = ScriptedWebAccess::Answer::bytes (firmwareImage (34, 0));
    gated.gate = std::make_shared<juce::WaitableEvent> (true);
    gated.gateAfter = 100;
    web.script (firmwareUrl, gated);
    openChecked();
    auto* panel = openFirmwarePanel();
    ASSERT_NE (panel, nullptr);
    panel->getDownloadButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getDownloadPopup() != nullptr; }));
    EXPECT_TRUE (dialog->getDownloadPopup()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog->isFirmwareDownloading(); }, 20000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return sheetTexts().contains ("Update canceled."); }));
    EXPECT_FALSE (dialog->isFirmwareInMemory());
    EXPECT_EQ (dialog->getDownloadPopup(), nullptr);
    gated.gate->signal();

    // A download that fails.
    auto failing = ScriptedWebAccess::Answer::bytes (firmwareImage (34, 0));
    failing.failToOpen = true;
    web.script (firmwareUrl, failing);
    ASSERT_TRUE (downloadFromPanel());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return sheetTexts().contains ("Download error."); }));
    EXPECT_FALSE (dialog->isFirmwareInMemory());
    EXPECT_TRUE (dialog->getFileData().isEmpty());
}

TEST_F (UpdaterFirmwareFlowTest, DownloadedBytesThatAreNoFirmwareAreRefusedAndNotKept)
{
    // A preset of the unit, then bytes of nothing known: neither is kept.
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 0, 0 }, 16);
    const auto preset = unitAnswer (request.message);
    ASSERT_GT (preset.getSize(), 0u);
    juce::MemoryBlock junk (5000);
    junk.fillWith (0x42);

    web.script (FirmwareSite::feedUrl(), ScriptedWebAccess::Answer::text (feedText (34, 0)));
    openChecked();
    int refusals = 0;
    for (const juce::MemoryBlock* bytes : std::initializer_list<const juce::MemoryBlock*> { &preset, &junk })
    {
        web.script (firmwareUrl, ScriptedWebAccess::Answer::bytes (*bytes));
        ASSERT_TRUE (downloadFromPanel());
        ++refusals;
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() >= refusals; }));
        EXPECT_EQ (answerer->getTexts()[refusals - 1], notValid);
        settleSheets();
        EXPECT_FALSE (dialog->isFirmwareInMemory());
        EXPECT_TRUE (dialog->getFileData().isEmpty());
        EXPECT_EQ (dialog->getFileType(), 0);
    }
    dialog->beginTransfer();
    testsupport::pumpUntil ([] { return false; }, 300);
    EXPECT_FALSE (dialog->isBusy());
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 0);
}

//==============================================================================
TEST_F (UpdaterMultiFirmwareTest, OnlyTheNextFileCanBeBegunAndItsRowFollowsTheTransfer)
{
    // Row 1 is large enough to be watched while it goes out.
    auto* panel = openMultiPanel (firmwareImage (34, 0, 64 * 1500), firmwareImage (34, 1));
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (dialog->areMainControlsVisible());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (229, 8, 610, 502));
    EXPECT_EQ (panel->getSummaryText(), "Tarqon III firmware 34.00 contains 2 files. Install them in order.");
    EXPECT_EQ (panel->getStatusText(),
               juce::String (juce::CharPointer_UTF8 ("Connected \xe2\x80\x94 Tarqon III firmware 33.00")));
    EXPECT_EQ (panel->getRow (0)->fileName, "Main Update");
    EXPECT_EQ (panel->getRow (0)->fileVersion, "34.00");
    EXPECT_TRUE (beginEnabled (*panel, 0));
    EXPECT_FALSE (beginEnabled (*panel, 1));
    EXPECT_FALSE (panel->getRow (0)->cancelButton->isVisible());

    panel->getRow (0)->beginButton->triggerClick();
    auto& row = *panel->getRow (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return row.cancelButton->isVisible() && row.progressBar->progressValue > 0.05;
    }, 20000));
    EXPECT_FALSE (row.beginButton->isVisible());
    EXPECT_TRUE (row.cancelButton->isEnabled());
    EXPECT_FALSE (beginEnabled (*panel, 1));
    EXPECT_EQ (panel->getSendingRow(), 0);

    // Snapshot during row 1's transfer, once the bar (on its own timer) has
    // drawn some of it.
    {
        const auto barFilled = [&] (const testsupport::Snapshot& s) {
            return testsupport::coloursMatch (s.pixelAt (229 + 394, 8 + 144 + 24), juce::Colour (0xff2a8362), 30);
        };
        auto shot = testsupport::takeSnapshot (*dialog, "updater-multi-firmware-sending");
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            shot = testsupport::takeSnapshot (*dialog, "updater-multi-firmware-sending");
            return barFilled (shot) || ! row.cancelButton->isVisible();
        }, 20000));
        ASSERT_TRUE (row.cancelButton->isVisible()) << "still sending";
        const auto at = [&] (int x, int y) { return shot.pixelAt (229 + x, 8 + y); };
        // Row 1's number disc, row 2's disc, the divider, the progress well
        // (filled) of row 1 and the empty one of row 2, the Cancel face.
        EXPECT_TRUE (testsupport::coloursMatch (at (28, 144 + 24), juce::Colour (0xffd2d2d2), 10));
        EXPECT_TRUE (testsupport::coloursMatch (at (28, 192 + 24), juce::Colour (0xffd2d2d2), 10));
        EXPECT_TRUE (testsupport::coloursMatch (at (300, 144), juce::Colour (0xff2d2d2d), 6));
        EXPECT_TRUE (testsupport::coloursMatch (at (394, 144 + 24), juce::Colour (0xff2a8362), 30));
        EXPECT_TRUE (testsupport::coloursMatch (at (580, 192 + 14), juce::Colour (0xff0c0c0c), 6));
        EXPECT_TRUE (testsupport::coloursMatch (at (25 + 276 + 4, 144 + 11 + 4), juce::Colour (0xff444444), 20));
    }

    // Close, Return and Escape are refused while a file goes out.
    const auto refusal = juce::String ("A file is currently being sent to the Tarqon III.\n")
                         + "Please cancel the transmission before closing the panel.";
    const auto before = answerer->getTexts().size();
    panel->getCloseButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() >= before + 1; }));
    EXPECT_EQ (answerer->getTexts()[before], refusal);
    settleSheets();
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() >= before + 2; }));
    settleSheets();
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() >= before + 3; }));
    settleSheets();
    EXPECT_EQ (answerer->getTexts()[before + 2], refusal);
    EXPECT_EQ (dialog->getMultiFirmwarePanelShown(), panel);

    // The transfer completes: row 1 is done on the next tick (no programming
    // wait on this unit), row 2 is next.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return row.done; }, 60000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return beginEnabled (*panel, 1); }, 5000));
    EXPECT_EQ (row.beginButton->getCaption().text, "Done");
    EXPECT_FALSE (row.beginButton->isEnabled());
    EXPECT_TRUE (row.beginButton->isVisible());
    EXPECT_FALSE (row.cancelButton->isVisible());
    EXPECT_EQ (row.progressBar->getStatusText(), "100%");
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.identity.firmwareMajor * 100 + s.identity.firmwareMinor; }),
               3400);
}

TEST_F (UpdaterMultiFirmwareTest, ARowsCancelStopsItsTransferAndItCanBeBegunAgain)
{
    auto* panel = openMultiPanel (firmwareImage (34, 0, 64 * 1500), firmwareImage (34, 1));
    ASSERT_NE (panel, nullptr);
    auto& row = *panel->getRow (0);
    row.beginButton->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return row.cancelButton->isVisible(); }, 20000));
    row.cancelButton->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog->isBusy() && beginEnabled (*panel, 0); }, 20000));
    EXPECT_FALSE (row.done);
    EXPECT_FALSE (row.cancelButton->isVisible());
    EXPECT_EQ (panel->getSendingRow(), -1);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.identity.firmwareMajor; }), 33);

    // Close when idle closes the panel; the main controls come back.
    panel->getCloseButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getMultiFirmwarePanelShown() == nullptr; }));
    EXPECT_TRUE (dialog->areMainControlsVisible());
}

TEST_F (UpdaterMultiFirmwareTest, AnEntryThatIsNoFirmwareIsRefusedAndNothingIsSent)
{
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 0, 0 }, 16);
    const auto preset = unitAnswer (request.message);
    // Row 1 a preset, row 2's entry missing from the archive.
    web.script (FirmwareSite::feedUrl(),
                ScriptedWebAccess::Answer::text (feedText (34, 0, true,
                                                           { { "preset.syx", "Preset 1.0", "A preset.", "" },
                                                             { "missing.syx", "Missing 2.0", "Not there.", "" } })));
    web.script (zipUrl, ScriptedWebAccess::Answer::bytes (zipOf ({ { "preset.syx", preset } })));
    openChecked();
    ASSERT_TRUE (downloadFromPanel());
    auto* panel = dialog->getMultiFirmwarePanelShown();
    ASSERT_NE (panel, nullptr);

    juce::MemoryBlock missing;
    EXPECT_FALSE (panel->extractFile ("missing.syx", missing));
    EXPECT_TRUE (missing.isEmpty());

    for (int i = 0; i < 2; ++i)
    {
        const auto before = answerer->getTexts().size();
        panel->installFile (*panel->getRow (i), i);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return answerer->getTexts().size() > before; }));
        EXPECT_EQ (answerer->getTexts()[before], notValid);
        EXPECT_TRUE (dialog->getFileData().isEmpty());
        EXPECT_FALSE (dialog->isBusy());
        settleSheets();
    }
    testsupport::pumpUntil ([] { return false; }, 300);
    EXPECT_EQ (panel->getSendingRow(), -1);
    EXPECT_FALSE (panel->getRow (0)->done);
}

TEST_F (UpdaterMultiFirmwareTest, AMarkIRunning32IsWarnedBeforeFirmware33AndCancelGoesToReceiveMode)
{
    setUnitFirmware (32, 0);
    auto* panel = openMultiPanel (firmwareImage (33, 0), firmwareImage (33, 1), 33);
    ASSERT_NE (panel, nullptr);
    answerer->then ([] (qbSheet& sheet) { sheet.exitModalState (0); });
    const auto before = answerer->getTexts().size();
    panel->getRow (0)->beginButton->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog->isSendMode(); }));
    ASSERT_GT (answerer->getTexts().size(), before);
    EXPECT_TRUE (answerer->getTexts()[before].contains ("firmware 33 replaces 'User Cab Bank 2' with storage for NAM models."));
    EXPECT_EQ (dialog->getMultiFirmwarePanelShown(), nullptr);
    EXPECT_FALSE (dialog->isBusy());
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 0);
}

// Send at the warning installs the file, and the warning came once: the
// panel's Begin and the send preparation do not each ask.
TEST_F (UpdaterMultiFirmwareTest, AMarkIRunning32IsWarnedOnceAndSendInstallsTheFile)
{
    setUnitFirmware (32, 0);
    auto* panel = openMultiPanel (firmwareImage (33, 0), firmwareImage (33, 1), 33);
    ASSERT_NE (panel, nullptr);
    const auto before = answerer->getTexts().size();
    // Every sheet is answered with its first button, Send for the warning.
    panel->getRow (0)->beginButton->triggerClick();
    ASSERT_TRUE (waitResults (1, 60000));
    int warnings = 0;
    for (int i = before; i < answerer->getTexts().size(); ++i)
        warnings += answerer->getTexts()[i].contains ("firmware 33 replaces 'User Cab Bank 2'") ? 1 : 0;
    EXPECT_EQ (warnings, 1) << answerer->getTexts().joinIntoString (" | ");
    EXPECT_TRUE (dialog->isSendMode());
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 1);
}

TEST_F (UpdaterMultiFirmwareTest, AMarkIIIsNeverWarned)
{
    unit->setMarkII (true);
    setUnitFirmware (32, 0);
    auto* panel = openMultiPanel (firmwareImage (33, 0), firmwareImage (33, 1), 33);
    ASSERT_NE (panel, nullptr);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return panel->getDeviceInfo().presetCount == 1024; }));
    const auto before = answerer->getTexts().size();
    panel->getRow (0)->beginButton->triggerClick();
    ASSERT_TRUE (waitResults (1, 60000));
    EXPECT_TRUE (dialog->isSendMode());
    for (int i = before; i < answerer->getTexts().size(); ++i)
        EXPECT_FALSE (answerer->getTexts()[i].contains ("NAM models"));
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.identity.firmwareMajor; }), 33);
}

//==============================================================================
TEST_F (UpdaterFirmwareFlowTest, TheReleaseNotesPanelShowsTheUpdatersOwnNotes)
{
    openDialog();
    dialog->showReleaseNotes();
    auto* panel = dialog->getReleaseNotesPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (dialog->getCurrentSheet(), panel);
    EXPECT_FALSE (dialog->areMainControlsVisible());
    EXPECT_EQ (panel->getTitle(), "RELEASE NOTES");
    ASSERT_EQ (panel->getLines().size(), 1u);
    EXPECT_EQ (panel->getLines()[0].text, "Quorvel-Bot 3.1");
    EXPECT_EQ (panel->getLines()[0].colour, 0xffd2d2d2u);
    juce::String notes;
    auto archive = EmbeddedArchives::openUpdaterArchive();
    ASSERT_NE (archive, nullptr);
    ASSERT_TRUE (EmbeddedArchives::readEntryAsText (*archive, "Quorvel-Bot-Release-Notes.txt", notes));
    EXPECT_TRUE (notes.isNotEmpty());
    ASSERT_NE (panel->getBodyEditor(), nullptr);
    EXPECT_EQ (panel->getBodyEditor()->getText(), notes);
    EXPECT_EQ (panel->getBodyEditor()->getBounds(), juce::Rectangle<int> (25, 94, 560, 346));

    testsupport::pumpUntil ([] { return false; }, 200);
    {
        const auto shot = testsupport::takeSnapshot (*dialog, "updater-release-notes");
        const auto at = [&] (int x, int y) { return shot.pixelAt (229 + x, 8 + y); };
        EXPECT_TRUE (testsupport::coloursMatch (at (560, 420), juce::Colour (0xff0c0c0c), 8)) << "the notes box";
        ASSERT_NE (panel->getPrimaryButton(), nullptr);
        const auto face = panel->getPrimaryButton()->getBounds().getCentre().translated (-20, 0);
        EXPECT_TRUE (testsupport::coloursMatch (at (face.x, face.y), juce::Colour (0xff444444), 20)) << "the grey Close";
        int titlePixels = 0;
        for (int y = 20; y < 42; ++y)
            for (int x = 25; x < 325; ++x)
                titlePixels += testsupport::coloursMatch (at (x, y), juce::Colour (0xffd2d2d2), 30) ? 1 : 0;
        EXPECT_GT (titlePixels, 20) << "the title";
    }

    panel->getPrimaryButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->getReleaseNotesPanel() == nullptr; }));
    EXPECT_EQ (dialog->getCurrentSheet(), nullptr);
    EXPECT_TRUE (dialog->areMainControlsVisible());
}

TEST_F (UpdaterFirmwareFlowTest, WithoutAVersionTheReleaseNotesNameTheUpdatersOwn)
{
    dialog = std::make_unique<QuorvelBotDialog> (manager->getTransport(), &skin(), &PortPassForTests::pass());
    dialog->setLookAndFeel (look.get());
    window = std::make_unique<testsupport::WidgetWindow> (*dialog);
    dialog->showReleaseNotes();
    ASSERT_NE (dialog->getReleaseNotesPanel(), nullptr);
    EXPECT_EQ (dialog->getReleaseNotesPanel()->getLines()[0].text, "Quorvel-Bot 1.15.3");
    EXPECT_EQ (QuorvelBotDialog::formatVersion (3, 1, 0), "3.1");
    EXPECT_EQ (QuorvelBotDialog::formatVersion (1, 15, 3), "1.15.3");
}
}

// The prompts this file walks in cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::updaterPromptWalks()
{
    const char* sendMovePrefix = "EveryMove/UpdaterSendSheetWhileTheUnitMoves.TheBankGoesToTheBankChosenAndNothingIsSaid/";
    return {
        { BoundPrompt::firmwareSaveChooser, Move::unplug, "UpdaterFirmwareFlowTest.TheFirmwareSavedWhileTheUnitGoesIsTheDownloadedOne" },
        { BoundPrompt::updaterSendSheet, Move::unplug, "UpdaterSendTest.AnAnswerGivenAfterTheUnitWentWhileASheetWasOpenSendsNothingAndSaysSo" },
        // The same case's rows with the unit plugged back in before the answer.
        { BoundPrompt::updaterSendSheet, Move::replug, "UpdaterSendTest.AnAnswerGivenAfterTheUnitWentWhileASheetWasOpenSendsNothingAndSaysSo" },
        // The sheet opened from the editor, the unit moving inside its presets
        // (tests/app/UpdaterLaunchTest.cpp): the bank is sent all the same.
        { BoundPrompt::updaterSendSheet, Move::preset, caseName (sendMovePrefix, "Preset") },
        { BoundPrompt::updaterSendSheet, Move::presetCopy, caseName (sendMovePrefix, "PresetCopy") },
        { BoundPrompt::updaterSendSheet, Move::scene, caseName (sendMovePrefix, "Scene") },
        { BoundPrompt::updaterSendSheet, Move::channel, caseName (sendMovePrefix, "Channel") },
    };
}
