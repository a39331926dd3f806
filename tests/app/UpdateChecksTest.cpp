// The update checks of the main window: the editor's update (command 2300
// and the background check after a connection), its download into a chosen
// folder, the firmware check (2303) and the factory-preset check (2304),
// against the simulated update feed and firmware catalogue on this
// computer, with the unit simulated and the prompts scripted.

#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "online/QVLAutoUpdate.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "platform/WebAccess.h"
#include "sim/SimFirmwareCatalogue.h"
#include "sim/SimUpdateFeed.h"
#include "support/LateAnswerPrompts.h"
#include "support/Snapshot.h"
#include "support/TestPaths.h"
#include "updater/catalogue/FirmwareFeed.h"

#include <juce_cryptography/juce_cryptography.h>

#include <thread>

namespace updatecheckstest
{
namespace
{
using Kind = ScriptedUserPrompts::Kind;
using Icon = UserPrompts::Icon;

const juce::String offerText = "Tarqon-Edit III 1.16.0 is available (installed: 1.15.03).\n\nDownload and install it now?";
const juce::String editorManualText = "The available update must be installed manually.\n\nPlease contact the support team at "
                                      "https://quorvel.example.com/support/ to download the latest version.";
const juce::String firmwareManualText = "The available firmware update must be installed manually.\n\nPlease contact the "
                                        "support team at https://quorvel.example.com/support/ to download the latest version.";
const juce::String failedText = "Unable to check for updates. Please try again later.";

juce::DialogWindow* findUpdateDialog()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
            if (dialog->getName() == "Tarqon-Edit Update" && dialog->isVisible())
                return dialog;
    return nullptr;
}

// Every file in the folder, hidden ones (a temporary sibling) included.
juce::Array<juce::File> filesIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);
}
}

class UpdateChecksTest : public apptest::ConnectedUnitFixture
{
protected:
    void TearDown() override
    {
        ConnectedUnitFixture::TearDown();
        QVLAutoUpdate::pinFeedUrl (juce::String (QVLAutoUpdate::closedTestFeedUrl));
        FirmwareSite::pin (std::nullopt);
        feed.reset();
        catalogue.reset();
    }

    void serveFeed (SimUpdateFeed::Options options = {})
    {
        feed = std::make_unique<SimUpdateFeed> (options);
        QVLAutoUpdate::pinFeedUrl (feed->getFeedUrl());
    }

    void serveFirmware (int major, int revision, bool compatibility = true)
    {
        SimFirmwareCatalogue::Options options;
        options.major = major;
        options.revision = revision;
        options.compatibility = compatibility;
        catalogue = std::make_unique<SimFirmwareCatalogue> (options);
        FirmwareSite::pin (catalogue->getBaseUrl());
    }

    // Connected and idle, without the check that follows a connection.
    void connectWithoutBackgroundCheck (SimIdentity identity = {}, int skippedMajor = 0, int skippedMinor = 0)
    {
        makeUnit (identity);
        makeApplication();
        settings()->checkForUpdate = false;
        settings()->presetsVersionMajor = skippedMajor;
        settings()->presetsVersionMinor = skippedMinor;
        saveSettings();
        connectIdle();
        prompts.clearShown();
    }

    // Connects with "CHECK_FOR_UPDATE" on (the default) and waits until the
    // check it queued has ended.
    void connectAndWaitForTheBackgroundCheck()
    {
        makeUnit();
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            const auto& w = window();
            return ! w.getActionQueue().contains (MainAppWindow::backgroundUpdateCheck)
                   && w.getPendingAction() != MainAppWindow::backgroundUpdateCheck && ! w.isUpdateCheckThreadRunning();
        }, 30000));
    }

    bool noCheckLeft()
    {
        auto& w = window();
        return w.getPendingAction() == 0 && w.getActionQueue().isEmpty() && ! w.isUpdateFetchRunning();
    }

    // Performs the command and waits until its check has finished.
    void check (int command, int deadlineMs = 20000)
    {
        target().performFromMenu (command);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return noCheckLeft(); }, deadlineMs));
    }

    ScriptedUserPrompts::Shown lastShown() const
    {
        const auto shown = prompts.getShown();
        return shown.empty() ? ScriptedUserPrompts::Shown { Kind::message, Icon::none, {}, {}, {} } : shown.back();
    }

    juce::File makeFolder (const juce::String& name)
    {
        auto folder = root().getChildFile (name);
        EXPECT_TRUE (folder.createDirectory());
        return folder;
    }

    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher { launcher };
    std::unique_ptr<SimUpdateFeed> feed;
    std::unique_ptr<SimFirmwareCatalogue> catalogue;
};

//==============================================================================
TEST_F (UpdateChecksTest, TheEditorCheckSaysWhatTheFeedFoundAndAFailureIsNoFinding)
{
    connectWithoutBackgroundCheck();

    struct Case
    {
        const char* name;
        std::function<void()> serve;
        Icon icon;
        juce::String text;
    };
    const Case cases[] = {
        { "nothing newer", [&] { SimUpdateFeed::Options o; o.version = "1.15.3"; serveFeed (o); }, Icon::info, "No update available." },
        { "the same, written 1.15.03", [&] { SimUpdateFeed::Options o; o.version = "1.15.03"; serveFeed (o); }, Icon::info, "No update available." },
        { "an older one", [&] { SimUpdateFeed::Options o; o.version = "1.9.9"; serveFeed (o); }, Icon::info, "No update available." },
        { "manual-only release", [&] { SimUpdateFeed::Options o; o.manual = true; serveFeed (o); }, Icon::info, editorManualText },
        { "feed unreachable", [&] { feed.reset(); QVLAutoUpdate::pinFeedUrl (juce::String (QVLAutoUpdate::closedTestFeedUrl)); }, Icon::warning, failedText },
        { "feed not found", [&] { serveFeed(); QVLAutoUpdate::pinFeedUrl (feed->getBaseUrl() + "/missing.xml"); }, Icon::warning, failedText },
        { "feed not XML", [&] { serveFeed(); feed->setFeedText ("<html><body>Bad gateway"); }, Icon::warning, failedText },
        { "release without a checksum", [&] {
              serveFeed();
              feed->setFeedText ("<UpdateFeed><Product type=\"0\"><Release version=\"1.16.0\" manual=\"0\" url=\"" + feed->getBaseUrl()
                                 + feed->getInstallerPath() + "\" size=\"10\"/></Product></UpdateFeed>");
          }, Icon::warning, failedText },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.serve();
        prompts.clearShown();
        check (2300);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (shown[0].kind, Kind::message);
        EXPECT_EQ (shown[0].icon, c.icon);
        EXPECT_EQ (shown[0].title, "Software Update");
        EXPECT_EQ (shown[0].text, c.text);
        EXPECT_TRUE (launcher.getCalls().empty());
    }
}

TEST_F (UpdateChecksTest, InstallDownloadsTheVerifiedInstallerOpensItAndAsksToQuit)
{
    serveFeed();
    connectWithoutBackgroundCheck();
    const auto folder = makeFolder ("chosen");
    prompts.answerOkCancel (true);
    prompts.answerFile (folder);

    target().performFromMenu (2300);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! launcher.getCalls().empty() && quitRequests > 0; }, 30000));
    EXPECT_TRUE (noCheckLeft());

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 2u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, Kind::okCancel);
    EXPECT_EQ (shown[0].title, "Software Update");
    EXPECT_EQ (shown[0].text, offerText);
    EXPECT_EQ (shown[1].kind, Kind::folder);
    EXPECT_EQ (shown[1].initial, Folders::get().getDownloadsFolder()) << "the chooser starts in Downloads";

    const auto installer = folder.getChildFile ("TarqonEditIII-1.16.0-setup.bin");
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::file);
    EXPECT_EQ (calls[0].target, installer.getFullPathName());
    juce::MemoryBlock written;
    ASSERT_TRUE (installer.loadFileAsData (written));
    EXPECT_TRUE (written == feed->getInstaller());
    EXPECT_EQ (filesIn (folder).size(), 1) << "no temporary sibling is left";
    EXPECT_EQ (quitRequests, 1);
    EXPECT_EQ (window().getEditorUpdater()->getState(), QVLAutoUpdate::stateFinished);
}

TEST_F (UpdateChecksTest, NoFolderChosenClosesTheUpdateDialogAgain)
{
    serveFeed();
    connectWithoutBackgroundCheck();
    prompts.answerOkCancel (true);   // and the folder chooser is cancelled

    check (2300);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return findUpdateDialog() == nullptr; }));
    ASSERT_NE (window().getEditorUpdater(), nullptr);
    EXPECT_FALSE (window().getEditorUpdater()->isUpdaterShowing());
    EXPECT_FALSE (window().getEditorUpdater()->isDownloading());
    ASSERT_EQ (prompts.getShown().size(), 2u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (lastShown().kind, Kind::folder);
    for (const auto& request : feed->getServer().getLog())
        EXPECT_NE (request.path, feed->getInstallerPath()) << "nothing is downloaded";
    EXPECT_TRUE (launcher.getCalls().empty());
    EXPECT_EQ (quitRequests, 0);

    // "Not Now": nothing follows the question.
    prompts.clearShown();
    prompts.answerOkCancel (false);
    check (2300);
    ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (lastShown().text, offerText);
}

TEST_F (UpdateChecksTest, AnInstallerThatDoesNotMatchTheFeedIsNeitherKeptNorOpened)
{
    struct Case { const char* name; bool wrongSize; bool wrongSha256; };
    const Case cases[] = { { "size", true, false }, { "SHA-256", false, true } };

    connectWithoutBackgroundCheck();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimUpdateFeed::Options options;
        options.wrongSize = c.wrongSize;
        options.wrongSha256 = c.wrongSha256;
        serveFeed (options);
        const auto folder = makeFolder (juce::String ("mismatch-") + c.name);
        prompts.clearShown();
        prompts.answerOkCancel (true);
        prompts.answerFile (folder);

        target().performFromMenu (2300);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return lastShown().text == "Download error."; }, 30000))
            << promptTexts().joinIntoString ("|");
        EXPECT_EQ (lastShown().icon, Icon::warning);
        EXPECT_EQ (lastShown().title, "Software Update");
        EXPECT_TRUE (launcher.getCalls().empty());
        EXPECT_EQ (quitRequests, 0);
        EXPECT_TRUE (filesIn (folder).isEmpty()) << "neither the file nor its temporary sibling";
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return findUpdateDialog() == nullptr; }));
    }
}

// The download held half way (a scripted web access), as a person sees it;
// then Cancel.
TEST_F (UpdateChecksTest, TheUpdateDialogShowsTheDownloadAndCancelStopsIt)
{
    const juce::String base = "https://updates.quorvel.example";
    juce::MemoryBlock installer;
    installer.setSize (400 * 1024);
    for (size_t i = 0; i < installer.getSize(); ++i)
        static_cast<uint8_t*> (installer.getData())[i] = static_cast<uint8_t> (i * 7);
    const auto sha = juce::SHA256 (installer.getData(), installer.getSize()).toHexString();

    ScriptedWebAccess web;
    ScopedWebAccess scopedWeb (web);
    web.script (base + "/editor/update.xml",
                ScriptedWebAccess::Answer::text ("<UpdateFeed><Product type=\"0\"><Release version=\"1.16.0\" manual=\"0\" url=\""
                                                 + base + "/dl/TarqonEditIII-1.16.0-setup.bin\" size=\""
                                                 + juce::String ((int) installer.getSize()) + "\" sha256=\"" + sha
                                                 + "\"/></Product></UpdateFeed>"));
    auto answer = ScriptedWebAccess::Answer::bytes (installer);
    answer.gate = std::make_shared<juce::WaitableEvent> (true);
    answer.gateAfter = (juce::int64) installer.getSize() * 45 / 100;
    answer.chunkBytes = 4096;
    const auto gate = answer.gate;
    web.script (base + "/dl/TarqonEditIII-1.16.0-setup.bin", answer);
    QVLAutoUpdate::pinFeedUrl (base + "/editor/update.xml");

    connectWithoutBackgroundCheck();
    const auto folder = makeFolder ("held");
    prompts.answerOkCancel (true);
    prompts.answerFile (folder);
    target().performFromMenu (2300);

    // Everything the picture shows: the dialog up, the bar at the gate.
    juce::DialogWindow* dialog = nullptr;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        dialog = findUpdateDialog();
        auto* updater = window().getEditorUpdater();
        return dialog != nullptr && dialog->isShowing() && updater != nullptr && updater->isDownloading()
               && updater->getShownProgress() >= 0.44;
    }, 20000));
    auto& updater = *window().getEditorUpdater();
    EXPECT_EQ (dialog->getContentComponent(), &updater);
    EXPECT_TRUE (dialog->isUsingNativeTitleBar());
    EXPECT_FALSE (dialog->isResizable());
    EXPECT_EQ (dialog->getBackgroundColour(), juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (updater.isUpdaterShowing());
    EXPECT_EQ (window().getPendingAction(), 0) << "the check is over; the download runs on";

    // The window's tick runs on while the download runs.
    const int ticks = window().getNumTicksRun();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getNumTicksRun() >= ticks + 5; }));

    auto child = [&] (const char* name) -> juce::Component* {
        for (auto* c : updater.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    };
    ASSERT_NE (child ("progressBar"), nullptr);
    const auto bar = child ("progressBar")->getBounds();
    // The bar follows its value on its own timer: wait until it is drawn
    // there.
    const auto doneX = bar.getX() + bar.getWidth() * 40 / 100;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        const auto image = updater.createComponentSnapshot (updater.getLocalBounds());
        return image.getPixelAt (doneX, bar.getCentreY()).getBlue() > 0xc0;
    }));

    const auto shot = testsupport::takeSnapshot (updater, "editor-update-download", testsupport::darkBackground);
    EXPECT_GE (shot.image.getWidth(), 480);
    EXPECT_GE (shot.image.getHeight(), 170);
    EXPECT_TRUE (shot.hasColourAt (4, 4, juce::Colour (0xff1e1f23))) << "background";
    EXPECT_TRUE (shot.hasColourAt (bar.getX() + 16, bar.getCentreY(), juce::Colour (0xff4fa3ff), 40)) << "the bar's done part";
    EXPECT_TRUE (shot.hasColourAt (bar.getRight() - 16, bar.getCentreY(), juce::Colour (0xff34363c), 24)) << "the bar's rest";
    const auto title = child ("labelTitle")->getBounds();
    const auto status = child ("labelStatus")->getBounds();
    EXPECT_GT (shot.countPixels (title, juce::Colour (0xffe4e4e4), 40), 20) << "the title";
    EXPECT_GT (shot.countPixels (status, juce::Colour (0xff8c8c8c), 40), 10) << "the byte count";
    EXPECT_TRUE (updater.getLocalBounds().contains (child ("btnCancel")->getBounds()));
    EXPECT_EQ (dynamic_cast<juce::Label*> (child ("labelStatus"))->getText(), "0.2 MB of 0.4 MB");

    // The unit goes while the dialog shows: the window and the device
    // manager take the change together.
    unit->unplug();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (1100);
        return ! manager()->isConnected();
    }, 20000));
    runTicks (5);
    EXPECT_FALSE (window().isConnected());

    // It comes back while the dialog still shows: it is asked for its
    // version and taken again, so device commands work without a replug.
    const int versionQueries = unit->countReceived (0x08);
    ASSERT_TRUE (unit->plugIn());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (1100);
        return manager()->isConnected() && window().isConnected() && unit->countReceived (0x08) > versionQueries
               && manager()->isIdle();
    }, 30000));
    EXPECT_TRUE (updater.isUpdaterShowing());
    unit->clearLog();
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (42) > 0; }, 20000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));

    juce::Button* cancel = nullptr;
    for (auto* child : updater.getChildren())
        if (child->getName() == "btnCancel")
            cancel = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (cancel, nullptr);
    cancel->triggerClick();

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return lastShown().text == "Update canceled."; }, 20000))
        << promptTexts().joinIntoString ("|");
    EXPECT_EQ (lastShown().icon, Icon::warning);
    EXPECT_EQ (lastShown().title, "Software Update");
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return findUpdateDialog() == nullptr; }));
    runTicks (5);
    EXPECT_TRUE (window().isConnected());
    EXPECT_TRUE (manager()->isConnected());
    EXPECT_TRUE (filesIn (folder).isEmpty());
    EXPECT_TRUE (launcher.getCalls().empty());
    EXPECT_EQ (quitRequests, 0);
    gate->signal();
}

TEST_F (UpdateChecksTest, WhileAFeedIsHeldBackTheTickRunsAndPollsTheUnit)
{
    SimUpdateFeed::Options nothingNewer;
    nothingNewer.version = "1.15.3";
    serveFeed (nothingNewer);
    serveFirmware (33, 0);
    connectWithoutBackgroundCheck();

    struct Case { int command; SimWebServer* server; juce::String path; juce::String text; };
    const Case cases[] = {
        { 2300, &feed->getServer(), SimUpdateFeed::feedPath, "No update available." },
        { 2303, &catalogue->getServer(), "/rss/firmware/firmware.xml", "No firmware updates available." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.command);
        const juce::String text = c.command == 2300 ? feed->getFeedText() : catalogue->getFeedText();
        auto reply = SimWebServer::Reply::bytes (200, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()),
                                                 "application/xml");
        reply.gate = std::make_shared<juce::WaitableEvent> (true);
        const auto gate = reply.gate;
        c.server->script ("GET", c.path, reply);
        c.server->clearLog();
        prompts.clearShown();

        target().performFromMenu (c.command);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return c.server->getRequestCount() >= 1; }));
        unit->clearLog();
        const int ticks = window().getNumTicksRun();
        // The pages' refresh intervals run on the program clock.
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (50);
            return window().getNumTicksRun() >= ticks + 30 && ! unit->getLog().empty();
        }, 20000)) << window().getNumTicksRun() - ticks << " ticks, " << unit->getLog().size() << " frames";
        EXPECT_EQ (window().getPendingAction(), c.command == 2300 ? 2 : 3) << "the check waits for its feed";
        EXPECT_TRUE (prompts.getShown().empty());

        gate->signal();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return noCheckLeft(); }, 20000));
        ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (lastShown().text, c.text);
    }
}

//==============================================================================
TEST_F (UpdateChecksTest, AfterConnectingANewerEditorIsOfferedByTheBackgroundCheck)
{
    serveFeed();
    prompts.answerOkCancel (false);
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return ! prompts.getShown().empty() && noCheckLeft() && ! window().isUpdateCheckThreadRunning();
    }, 30000));
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, Kind::okCancel);
    EXPECT_EQ (shown[0].text, offerText);
    EXPECT_EQ (feed->getServer().getRequestCount(), 1);
}

// The background check's offer is made after the window's tick has
// returned. Answered half a minute later (the window ticking on meanwhile,
// as under a real modal box), the connection stays, and a later reconnection
// does not make the offer again.
TEST_F (UpdateChecksTest, AnOfferAnsweredLateKeepsTheConnectionAndIsMadeOncePerRun)
{
    serveFeed();
    // The offer is answered only after the step below has run: a box the
    // user takes a while to answer.
    testsupport::LateAnswerPrompts slow (prompts);
    const ScopedUserPrompts scoped (slow);
    int offers = 0;
    slow.whileAsking = [&] {
        ++offers;
        for (int second = 0; second < 30; ++second)
        {
            clock.advanceWallClock (1000);
            const int ticks = window().getNumTicksRun();
            testsupport::pumpUntil ([&] { return window().getNumTicksRun() > ticks; });
        }
    };
    prompts.answerOkCancel (false);

    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return offers == 1 && noCheckLeft() && ! window().isUpdateCheckThreadRunning();
    }, 30000));
    runTicks (5);
    EXPECT_TRUE (window().isConnected());
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (offerText));

    // The ports released (a real jump of the wall clock between two ticks)
    // and opened again: the unit is accepted again, and not offered the
    // update again.
    clock.advanceWallClock (60000);
    runTicks (2);
    ASSERT_FALSE (window().isConnected());
    clock.advance (6000);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().isConnected(); }, 10000));
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return noCheckLeft() && ! window().isUpdateCheckThreadRunning();
    }, 30000));
    runTicks (5);
    EXPECT_EQ (offers, 1);
    EXPECT_EQ (feed->getServer().getRequestCount(), 1);
}

// The quit runs one last tick: a finding collected there would wait in a box
// for an answer while the program is ending.
TEST_F (UpdateChecksTest, AFindingThatArrivesWhileQuittingIsNotOffered)
{
    serveFeed();
    const juce::String text = feed->getFeedText();
    auto reply = SimWebServer::Reply::bytes (200, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()),
                                             "application/xml");
    reply.gate = std::make_shared<juce::WaitableEvent> (true);
    const auto gate = reply.gate;
    feed->getServer().script ("GET", SimUpdateFeed::feedPath, reply);

    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return feed->getServer().getRequestCount() >= 1; }, 30000));

    // The check ends between two ticks (no message is handled meanwhile), so
    // the next tick is the quit's.
    gate->signal();
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (! window().isUpdateCheckResultWaiting() && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE (window().isUpdateCheckResultWaiting());

    EXPECT_TRUE (window().canQuit());
    EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");
}

// A quit while a check waits for a server that holds its answer back (or
// sends it a byte a second) ends the fetch at once: the window closes long
// before the server would have let the fetch go (or the fetch's own
// no-progress limit, 10 s, would have ended it), and the server sees the
// connection closed by the program.
TEST_F (UpdateChecksTest, QuittingDuringACheckEndsItsFetchInsteadOfWaitingForTheServer)
{
    constexpr int holdMs = 20000;
    // Far shorter than the hold and the fetch's no-progress limit (which the
    // quit waited for before); the quit itself takes a few hundred ms, and
    // the bound leaves room for a loaded machine.
    const auto quitDeadlineMs = static_cast<juce::uint32> (5000 * testpaths::waitScale);
    struct Case
    {
        const char* name;
        int command;
        SimWebServer::Reply reply;
    };
    const Case cases[] = {
        { "editor feed never answers", 2300, SimWebServer::Reply::silent (holdMs) },
        { "editor feed trickles", 2300, SimWebServer::Reply::trickle (holdMs / 1000, 1000) },
        { "firmware feed never answers", 2303, SimWebServer::Reply::silent (holdMs) },
        { "firmware feed trickles", 2303, SimWebServer::Reply::trickle (holdMs / 1000, 1000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        serveFeed();
        serveFirmware (33, 0);
        auto& server = c.command == 2300 ? feed->getServer() : catalogue->getServer();
        server.script ("GET", c.command == 2300 ? juce::String (SimUpdateFeed::feedPath) : juce::String ("/rss/firmware/firmware.xml"),
                       c.reply);
        connectWithoutBackgroundCheck();

        target().performFromMenu (c.command);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return server.getRequestCount() >= 1; }));
        ASSERT_TRUE (window().isUpdateFetchRunning());

        const int quitsBefore = quitRequests;
        const auto quitStarted = juce::Time::getMillisecondCounter();
        app->get().systemRequestedQuit();
        EXPECT_EQ (quitRequests, quitsBefore + 1);
        // The program's shutdown: the window and its workers go.
        app->get().shutdown();
        const auto quitTook = juce::Time::getMillisecondCounter() - quitStarted;
        EXPECT_EQ (app->get().getMainWindow(), nullptr);
        EXPECT_LT (quitTook, quitDeadlineMs) << "the quit waited for the server";
        app.reset();

        // The program closed the connection while the server still held it.
        EXPECT_TRUE (server.waitForPeersGone (1, holdMs / 4)) << "the quit waited for the server";
        EXPECT_EQ (server.getRepliesSent(), 0);
        EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");

        unit.reset();
        feed.reset();
        catalogue.reset();
    }
}

TEST_F (UpdateChecksTest, TheBackgroundCheckIsSilentWhenNothingIsNewer)
{
    SimUpdateFeed::Options options;
    options.version = "1.15.3";
    serveFeed (options);
    connectAndWaitForTheBackgroundCheck();
    EXPECT_EQ (feed->getServer().getRequestCount(), 1);
    EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");
}

TEST_F (UpdateChecksTest, TheBackgroundCheckIsSilentWhenTheFeedIsUnreachable)
{
    connectAndWaitForTheBackgroundCheck();
    EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");
}

//==============================================================================
TEST_F (UpdateChecksTest, TheFirmwareCheckSaysWhatTheFeedFound)
{
    connectWithoutBackgroundCheck();   // firmware 33.00

    struct Case
    {
        const char* name;
        std::function<void()> serve;
        Icon icon;
        juce::String text;
    };
    const Case cases[] = {
        { "the same release", [&] { serveFirmware (33, 0); }, Icon::info, "No firmware updates available." },
        { "an older release", [&] { serveFirmware (32, 9); }, Icon::info, "No firmware updates available." },
        { "newer, installed by hand", [&] { serveFirmware (34, 0, false); }, Icon::info, firmwareManualText },
        { "feed unreachable", [&] { catalogue.reset(); FirmwareSite::pin (juce::String ("http://127.0.0.1:1")); }, Icon::warning, failedText },
        { "feed not XML", [&] { serveFirmware (34, 0); catalogue->setFeedText ("<html>"); }, Icon::warning, failedText },
        { "no release for the model", [&] { serveFirmware (34, 0); catalogue->setFeedText ("<FIRMWARE_FEED/>"); }, Icon::warning, failedText },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.serve();
        prompts.clearShown();
        check (2303);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (shown[0].kind, Kind::message);
        EXPECT_EQ (shown[0].icon, c.icon);
        EXPECT_EQ (shown[0].title, "Firmware Update");
        EXPECT_EQ (shown[0].text, c.text);
        EXPECT_FALSE (window().getContent()->hasUpdaterDialog());
    }
}

// Without a unit there is nothing to compare with: the user is told to
// connect it, not to try again later, and the firmware site is not asked.
TEST_F (UpdateChecksTest, TheFirmwareChecksWithoutAUnitSayThatNoneIsConnected)
{
    serveFirmware (34, 0);
    makeApplication();
    startApplication();
    struct Case
    {
        int command;
        const char* title;
    };
    for (const auto& c : { Case { 2303, "Firmware Update" }, Case { 2304, "Factory Presets Update" } })
    {
        SCOPED_TRACE (c.command);
        prompts.clearShown();
        check (c.command);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (shown[0].icon, Icon::warning);
        EXPECT_EQ (shown[0].title, c.title);
        EXPECT_EQ (shown[0].text, "No unit is connected. Connect the unit to check for its firmware updates.");
    }
    EXPECT_EQ (catalogue->getServer().getRequestCount(), 0);
}

TEST_F (UpdateChecksTest, OkInTheFirmwarePromptOpensTheUpdaterAndASecondCheckWaitsBehindIt)
{
    serveFirmware (34, 0);
    connectWithoutBackgroundCheck();
    auto& c = *window().getContent();
    prompts.answerOkCancel (true);
    prompts.answerOkCancel (false);

    target().performFromMenu (2303);
    bool checked = false;
    std::function<void()> poll;
    poll = [&] {
        auto* w = c.getUpdaterWindow();
        if (w == nullptr || ! w->isShowing())
            return juce::Timer::callAfterDelay (5, poll);
        EXPECT_TRUE (window().isFirmwareUpdaterLaunched());
        target().performFromMenu (2303);
        const int ticks = window().getNumTicksRun();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return window().getNumTicksRun() >= ticks + 5; }));
        EXPECT_EQ (window().getPendingAction(), 3) << "pending while the updater is open";
        EXPECT_EQ (window().getActionQueue(), juce::Array<int> ({ 3 })) << "the second check waits";
        EXPECT_EQ (prompts.getShown().size(), 1u);
        checked = true;
        c.closeUpdaterDialog();
    };
    juce::Timer::callAfterDelay (5, poll);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return checked && ! c.hasUpdaterDialog() && noCheckLeft(); }, 60000));

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 2u) << promptTexts().joinIntoString ("|");
    for (const auto& box : shown)
    {
        EXPECT_EQ (box.kind, Kind::okCancel);
        EXPECT_EQ (box.title, "Firmware Update");
        EXPECT_TRUE (box.text.startsWith ("Firmware update ")) << box.text;
        EXPECT_TRUE (box.text.contains ("34")) << box.text;
        EXPECT_TRUE (box.text.endsWith (" is available.\nClick OK to open QuorvelBot and update the device.")) << box.text;
    }
    EXPECT_FALSE (window().isFirmwareUpdaterLaunched());
    EXPECT_FALSE (c.hasUpdaterDialog()) << "Cancel the second time opens nothing";
}

//==============================================================================
struct PresetRow
{
    const char* name;
    int unitMajor, unitMinor;
    int skippedMajor, skippedMinor;
    bool ctrlHeld;
    // The prompt's answer (1 Get Presets, 2 Ignore, 0 Cancel), -1: no prompt.
    int answer;
    juce::String presetsUrl;   // empty: the catalogue's
};

class FactoryPresetCheckTest : public UpdateChecksTest, public ::testing::WithParamInterface<PresetRow>
{
};

TEST_P (FactoryPresetCheckTest, PromptsOnlyForANewFactoryPresetVersionTheUnitCanTake)
{
    const auto& row = GetParam();
    serveFirmware (20, 0);
    if (row.presetsUrl.isNotEmpty())
    {
        auto text = catalogue->getFeedText();
        const auto old = text.fromFirstOccurrenceOf ("<FACTORYPRESETS url=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        catalogue->setFeedText (text.replace (old, row.presetsUrl));
    }
    SimIdentity identity;
    identity.firmwareMajor = row.unitMajor;
    identity.firmwareMinor = row.unitMinor;
    connectWithoutBackgroundCheck (identity, row.skippedMajor, row.skippedMinor);
    if (row.answer >= 0)
        prompts.answerYesNoCancel (row.answer);

    if (row.ctrlHeld)
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    juce::ApplicationCommandTarget::InvocationInfo info (2304);
    target().perform (info);
    const bool done = testsupport::pumpUntil ([&] { return noCheckLeft(); }, 20000);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    ASSERT_TRUE (done);

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    const auto pageUrl = catalogue->getBaseUrl() + "/firmware/16/factory-presets.syx";
    if (row.answer < 0)
    {
        EXPECT_EQ (shown[0].kind, Kind::message);
        EXPECT_EQ (shown[0].title, "Firmware Update");
        EXPECT_EQ (shown[0].text, "No factory preset updates available.");
        EXPECT_TRUE (launcher.getCalls().empty());
        EXPECT_EQ (settings()->presetsVersionMajor, row.skippedMajor);
        EXPECT_EQ (settings()->presetsVersionMinor, row.skippedMinor);
        return;
    }
    EXPECT_EQ (shown[0].kind, Kind::yesNoCancel);
    EXPECT_EQ (shown[0].title, "Factory Presets Update");
    EXPECT_EQ (shown[0].text, "Factory Presets for firmware 20.00 or greater are available for the installed firmware.\n\n"
                              "Click GET PRESETS to go to the web page for instructions on downloading and installing.\n\n"
                              "Click IGNORE to not be prompted for this factory preset version.\n\n"
                              "Click CANCEL to close dialog.");
    const auto calls = launcher.getCalls();
    if (row.answer == 1)
    {
        ASSERT_EQ (calls.size(), 1u);
        EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::url);
        EXPECT_EQ (calls[0].target, pageUrl);
    }
    else
    {
        EXPECT_TRUE (calls.empty());
    }
    const bool stored = row.answer == 1 || row.answer == 2;
    EXPECT_EQ (settings()->presetsVersionMajor, stored ? 20 : (row.ctrlHeld ? 0 : row.skippedMajor));
    EXPECT_EQ (settings()->presetsVersionMinor, stored ? 0 : (row.ctrlHeld ? 0 : row.skippedMinor));
}

INSTANTIATE_TEST_SUITE_P (
    Rows, FactoryPresetCheckTest,
    ::testing::Values (PresetRow { "Unit1905", 19, 5, 0, 0, false, -1, {} },
                       PresetRow { "Unit2000GetPresets", 20, 0, 0, 0, false, 1, {} },
                       PresetRow { "Unit2000Cancel", 20, 0, 0, 0, false, 0, {} },
                       PresetRow { "Unit2001Skipped2000", 20, 1, 20, 0, false, -1, {} },
                       PresetRow { "Unit2001Skipped2000CtrlHeldIgnore", 20, 1, 20, 0, true, 2, {} },
                       PresetRow { "Unit2000PageNotAWebPage", 20, 0, 0, 0, false, -1, "file:///etc/passwd" }),
    [] (const auto& info) { return std::string (info.param.name); });
}
