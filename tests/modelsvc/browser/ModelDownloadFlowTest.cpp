// The browser view's downloads against the simulated model service: install
// batches with their progress panel, cancelling, the audition with its
// guidance panel, and saving models as ".nam" files when the application
// does not take them; and every request of the view (downloads, listings,
// tone pages, suggestions) ending with what asked for it. The listener here
// only records what the view hands over; the application's own listener is tested on the connected program
// (tests/app/ModelBrowserWindowTest.cpp).

#include <gtest/gtest.h>

#include "base/SharedUtilities.h"
#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/CreatorsPage.h"
#include "modelsvc/browser/DiscoverPage.h"
#include "modelsvc/browser/Nav.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/browser/YourTonesPage.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "sim/SimModelService.h"
#include "support/AbandonedRequestTable.h"
#include "support/Snapshot.h"
#include "support/TestBrowser.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace modeldownloadflowtest
{
using testsupport::drainMessages;
using testsupport::pumpUntil;
using Reply = SimWebServer::Reply;

// Records the view's hand-overs; answers installModels as told.
struct RecordingListener : Tone3000View::Listener
{
    struct Install
    {
        juce::StringArray names;
        juce::Array<juce::MemoryBlock> data;
    };

    void reset (Tone3000View&) override { ++resets; }
    bool installModels (Tone3000View&, const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data) override
    {
        installs.push_back ({ names, data });
        return takesModels;
    }
    void auditionModel (Tone3000View&, const juce::String& name, const juce::MemoryBlock& data) override
    {
        auditions.push_back ({ juce::StringArray (name), juce::Array<juce::MemoryBlock> (data) });
    }

    bool takesModels = true;
    int resets = 0;
    std::vector<Install> installs;
    std::vector<Install> auditions;
};

class ModelDownloadFlowTest : public testsupport::TempHomeTest
{
public:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        launcherScope = std::make_unique<ScopedLauncher> (browser);
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        config = testsupport::simulatedServiceConfig (*service, root());
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
        ASSERT_TRUE (t3k::TokenStore (config.getTokenStoreFile()).save ({ service->issueToken(), "refresh-token", 0 }));

        view = std::make_unique<Tone3000View> ("Tarqon-Edit III", nullptr);
        view->listener = &listener;
        view->onAuditionGuidanceChanged = [this] (Tone3000View::AUDITION_GUIDANCE g) { guidanceChanges.push_back (g); };
        window = std::make_unique<testsupport::WidgetWindow> (Tone3000View::canvasWidth, Tone3000View::canvasHeight);
        window->add (*view);
        view->show();
        ASSERT_TRUE (pumpUntil ([this] { return ! view->searchLoading && view->searchPageNumber > 1; }, 15000));
    }

    void TearDown() override
    {
        for (auto& gate : gates)
            gate->signal();
        window.reset();
        view.reset();
        browser.waitForAll();
        drainMessages();
        pinned.reset();
        service.reset();
        launcherScope.reset();
        TempHomeTest::TearDown();
    }

    SimWebServer& server() { return service->getServer(); }

    // The models of the first tone that has at least count of them.
    juce::Array<t3k::Model> modelsOfOneTone (int count)
    {
        for (const int tone : service->getToneIds())
        {
            const auto result = testsupport::awaitResult<t3k::ToneWithModels> (
                [&] (auto cb) { view->client.getToneWithModels (testsupport::groupFor (view->client), tone, cb); });
            if (result.ok && (int) result.value->models.size() >= count)
            {
                lastTone = result.value->tone;
                juce::Array<t3k::Model> list;
                for (int i = 0; i < count; ++i)
                    list.add (result.value->models[(size_t) i]);
                return list;
            }
        }
        return {};
    }

    static juce::String pathOf (const t3k::Model& model)
    {
        return model.model_url.fromFirstOccurrenceOf ("127.0.0.1", false, false).fromFirstOccurrenceOf ("/", true, false);
    }

    // The model's next download waits for the returned gate; status 200
    // serves its file.
    std::shared_ptr<juce::WaitableEvent> hold (const t3k::Model& model, int status = 200)
    {
        auto reply = status == 200 ? Reply::bytes (200, service->getModelFile (model.id), "application/octet-stream")
                                   : Reply::json (status, "");
        auto gate = std::make_shared<juce::WaitableEvent> (true);
        reply.gate = gate;
        server().script ("GET", pathOf (model), reply);
        gates.push_back (gate);
        return gate;
    }

    juce::String panelText() const { return view->downloadPanel != nullptr ? view->downloadPanel->status : juce::String ("<none>"); }

    std::vector<ScriptedUserPrompts::Shown> shownOf (ScriptedUserPrompts::Kind kind) const
    {
        std::vector<ScriptedUserPrompts::Shown> found;
        for (const auto& s : prompts.getShown())
            if (s.kind == kind)
                found.push_back (s);
        return found;
    }

    // Waits until the server has sent as many replies more than before.
    bool repliesArrive (int count) { return server().waitForReplies (count, 15000); }

    static juce::MemoryBlock bytesOf (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    testsupport::TestBrowser browser;
    std::unique_ptr<ScopedLauncher> launcherScope;
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    RecordingListener listener;
    std::vector<Tone3000View::AUDITION_GUIDANCE> guidanceChanges;
    std::unique_ptr<Tone3000View> view;
    std::unique_ptr<testsupport::WidgetWindow> window;
    std::vector<std::shared_ptr<juce::WaitableEvent>> gates;
    t3k::Tone lastTone;
};

//==============================================================================
TEST_F (ModelDownloadFlowTest, ABatchCountsItsDownloadsAndHandsOverTheOnesThatArrivedInModelOrder)
{
    const auto models = modelsOfOneTone (3);
    ASSERT_EQ (models.size(), 3);
    auto first = hold (models[0]);
    auto second = hold (models[1], 500);
    auto third = hold (models[2]);
    server().clearLog();

    view->InstallModels (models);
    EXPECT_TRUE (view->busy);
    ASSERT_NE (view->downloadPanel, nullptr);
    EXPECT_TRUE (view->downloadPanel->isVisible());
    EXPECT_EQ (view->downloadPanel->getBounds(), view->getLocalBounds());
    EXPECT_EQ (panelText(), "Downloading 3 captures from TONE3000...\n0 of 3 downloaded");
    EXPECT_EQ (view->downloadPanel->progress, 0.0);
    ASSERT_TRUE (server().waitForRequests (3, 15000));

    // A second batch while this one runs is ignored, as is an audition.
    view->InstallModels (models);
    view->requestAudition (models[0]);
    EXPECT_EQ (view->guidancePanel, nullptr);

    first->signal();
    ASSERT_TRUE (pumpUntil ([&] { return panelText().endsWith ("1 of 3 downloaded"); }, 15000));
    EXPECT_EQ (panelText(), "Downloading 3 captures from TONE3000...\n1 of 3 downloaded");
    EXPECT_DOUBLE_EQ (view->downloadPanel->progress, 1.0 / 3.0);

    second->signal();
    ASSERT_TRUE (pumpUntil ([&] { return panelText().endsWith ("2 of 3 downloaded"); }, 15000));
    EXPECT_DOUBLE_EQ (view->downloadPanel->progress, 2.0 / 3.0);
    EXPECT_TRUE (listener.installs.empty());

    third->signal();
    ASSERT_TRUE (pumpUntil ([&] { return ! listener.installs.empty() && ! shownOf (ScriptedUserPrompts::Kind::messageAsync).empty(); }, 15000));
    drainMessages();

    EXPECT_FALSE (view->busy);
    EXPECT_EQ (view->downloadPanel, nullptr);
    // One request per model: nothing was asked again.
    int modelRequests = 0;
    for (const auto& r : server().getLog())
        for (const auto& m : models)
            modelRequests += r.path == pathOf (m) ? 1 : 0;
    EXPECT_EQ (modelRequests, 3);

    const auto boxes = shownOf (ScriptedUserPrompts::Kind::messageAsync);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Tarqon-Edit III");
    EXPECT_EQ (boxes[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (boxes[0].text, "Could not download from TONE3000:\n\"" + models[1].name + "\": Download failed (HTTP 500): Model download");

    ASSERT_EQ (listener.installs.size(), 1u);
    const auto& handed = listener.installs[0];
    EXPECT_EQ (handed.names, juce::StringArray (models[0].name, models[2].name));
    ASSERT_EQ (handed.data.size(), 2);
    EXPECT_EQ (handed.data[0], service->getModelFile (models[0].id));
    EXPECT_EQ (handed.data[1], service->getModelFile (models[2].id));
    EXPECT_TRUE (shownOf (ScriptedUserPrompts::Kind::folder).empty());
}

TEST_F (ModelDownloadFlowTest, OneModelShowsItsNameAndAnIndeterminateBar)
{
    const auto models = modelsOfOneTone (1);
    ASSERT_EQ (models.size(), 1);
    auto gate = hold (models[0]);
    // Over the tone's page, as its row's Install starts it.
    view->openTone (lastTone);
    ASSERT_TRUE (pumpUntil ([&] {
        return view->assetPage != nullptr && view->assetPage->modelsPanel != nullptr && ! view->assetPage->modelsPanel->rows.empty();
    }, 15000));
    auto& row = *view->assetPage->modelsPanel->rows[0];
    row.onInstallClicked();

    EXPECT_EQ (panelText(), "Downloading \"" + models[0].name + "\" from TONE3000...");
    EXPECT_EQ (view->downloadPanel->progress, -1.0);
    const auto shot = testsupport::takeSnapshot (*view, "browser-download-panel");
    // The scrim darkens the page; the card keeps its own fill.
    const auto card = view->downloadPanel->cardBounds();
    EXPECT_TRUE (shot.hasColourAt (card.getX() + 8, card.getBottom() - 8, juce::Colour (0xff1f1f1f)));
    // The footer's grey (0xff2b2b2b) under the scrim (black at alpha 0x8c).
    EXPECT_TRUE (shot.hasColourAt (100, 915, juce::Colour (0xff131313), 3));

    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return listener.installs.size() == 1; }, 15000));
    EXPECT_EQ (listener.installs[0].names, juce::StringArray (models[0].name));
    EXPECT_EQ (listener.installs[0].data[0], service->getModelFile (models[0].id));
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (ModelDownloadFlowTest, CancelEndsTheBatchAtOnceAndLateResultsChangeNothing)
{
    const auto models = modelsOfOneTone (3);
    ASSERT_EQ (models.size(), 3);
    auto first = hold (models[0]);
    auto second = hold (models[1], 500);
    auto third = hold (models[2]);
    server().clearLog();

    view->InstallModels (models);
    ASSERT_TRUE (server().waitForRequests (3, 15000));
    first->signal();
    ASSERT_TRUE (pumpUntil ([&] { return panelText().endsWith ("1 of 3 downloaded"); }, 15000));

    // Cancel as a person clicks it.
    auto& cancel = view->downloadPanel->cancelButton;
    window->click (cancel, cancel.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (view->downloadPanel, nullptr);
    EXPECT_FALSE (view->busy);

    second->signal();
    third->signal();
    // The cancelled downloads end as their connections close or their
    // replies go out.
    ASSERT_TRUE (server().waitForEnded (3, 15000));
    drainMessages();
    drainMessages();
    EXPECT_TRUE (listener.installs.empty());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (view->downloadPanel, nullptr);

    // A new batch starts at once and finishes as usual.
    view->InstallModels ({ models[2] });
    EXPECT_TRUE (view->busy);
    ASSERT_TRUE (pumpUntil ([&] { return listener.installs.size() == 1; }, 15000));
    EXPECT_EQ (listener.installs[0].names, juce::StringArray (models[2].name));
    EXPECT_FALSE (view->busy);
}

TEST_F (ModelDownloadFlowTest, EscapeWhileBusyOnlyCancels)
{
    const auto models = modelsOfOneTone (2);
    ASSERT_EQ (models.size(), 2);
    // A tone's page, so that Escape would otherwise go back.
    view->openTone (t3k::Tone {});
    ASSERT_EQ (view->page, Tone3000View::tone);
    auto a = hold (models[0]);
    auto b = hold (models[1]);
    view->InstallModels (models);
    ASSERT_TRUE (view->busy);

    view->grabKeyboardFocus();
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (view->busy);
    EXPECT_EQ (view->downloadPanel, nullptr);
    EXPECT_EQ (view->page, Tone3000View::tone);
    EXPECT_TRUE (view->isVisible());
    EXPECT_EQ (listener.resets, 0);

    a->signal();
    b->signal();
    ASSERT_TRUE (server().waitForEnded (2, 15000));
    drainMessages();
    EXPECT_TRUE (listener.installs.empty());
}

// Every way of cancelling a batch stops its downloads: the ones in flight
// end (their connections close unanswered), the ones still queued are never
// sent, and the next request starts at once instead of waiting behind them.
TEST_F (ModelDownloadFlowTest, CancelStopsTheBatchSoTheNextRequestStartsAtOnce)
{
    // More than the client's pool runs at once, so that some wait queued.
    const int count = t3k::Client::requestThreads + 2;
    const auto models = modelsOfOneTone (count);
    ASSERT_EQ (models.size(), count);

    struct Way
    {
        const char* name;
        std::function<void()> cancel;
    };
    const Way ways[] = {
        { "Cancel button", [this] {
              auto& button = view->downloadPanel->cancelButton;
              window->click (button, button.getLocalBounds().getCentre().toFloat());
          } },
        { "Escape", [this] { view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "closing the view", [this] { view->close(); } },
        { "hiding the view", [this] { view->hide(); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        view->show();
        // Each file comes a byte at a time, fast enough that the transfer
        // never counts as stalled: only a cancel ends it.
        server().clearScripts();
        for (const auto& m : models)
            server().script ("GET", pathOf (m), Reply::trickle (1024 * 1024, 2));
        server().clearLog();

        view->InstallModels (models);
        ASSERT_TRUE (view->busy);
        ASSERT_NE (view->downloadPanel, nullptr);
        ASSERT_TRUE (server().waitForRequests (t3k::Client::requestThreads, 15000));
        way.cancel();
        EXPECT_FALSE (view->busy);

        // The downloads in flight end, their files not yet whole.
        EXPECT_TRUE (server().waitForPeersGone (t3k::Client::requestThreads, 15000));
        // The next request waits for none of them.
        const auto tags = testsupport::awaitResult<t3k::Page<t3k::Taxonomy>> (
            [&] (auto cb) { view->client.getTags (testsupport::groupFor (view->client), {}, cb); });
        ASSERT_TRUE (tags.ok);
        drainMessages();

        int modelRequests = 0;
        for (const auto& r : server().getLog())
            for (const auto& m : models)
                modelRequests += r.path == pathOf (m) ? 1 : 0;
        EXPECT_EQ (modelRequests, t3k::Client::requestThreads);
        EXPECT_TRUE (listener.installs.empty());
        EXPECT_TRUE (prompts.getShown().empty());
        EXPECT_EQ (view->downloadPanel, nullptr);
    }
}

TEST_F (ModelDownloadFlowTest, AllFailedShowsTheBoxOnlyAndTheViewGoingAwayDropsLateResults)
{
    const auto models = modelsOfOneTone (2);
    ASSERT_EQ (models.size(), 2);
    server().script ("GET", pathOf (models[0]), Reply::json (429, ""));
    server().script ("GET", pathOf (models[1]), Reply::json (404, ""));
    view->InstallModels (models);
    ASSERT_TRUE (pumpUntil ([&] { return ! view->busy; }, 15000));
    drainMessages();
    const auto boxes = shownOf (ScriptedUserPrompts::Kind::messageAsync);
    ASSERT_EQ (boxes.size(), 1u);
    const auto lines = juce::StringArray::fromLines (boxes[0].text);
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "Could not download from TONE3000:");
    // Arrival order: either may come first.
    EXPECT_TRUE (lines.contains ("\"" + models[0].name + "\": Too many requests. Wait a moment and try again."));
    EXPECT_TRUE (lines.contains ("\"" + models[1].name + "\": Download failed (HTTP 404): Model download"));
    EXPECT_TRUE (listener.installs.empty());
    EXPECT_TRUE (shownOf (ScriptedUserPrompts::Kind::folder).empty());

    // The view goes while a download runs: its result lands nowhere.
    auto gate = hold (models[0]);
    server().clearLog();
    view->InstallModels ({ models[0] });
    ASSERT_TRUE (server().waitForRequests (1, 15000));
    window.reset();
    view.reset();
    gate->signal();
    // The reply finds the connection gone or still open; either way the
    // request ends.
    ASSERT_TRUE (server().waitForEnded (1, 15000));
    drainMessages();
    EXPECT_TRUE (listener.installs.empty());
}

//==============================================================================
// Saving as files

TEST_F (ModelDownloadFlowTest, DeclinedModelsAreOfferedForSavingAsDownloaded)
{
    const auto models = modelsOfOneTone (2);
    ASSERT_EQ (models.size(), 2);
    listener.takesModels = false;
    auto downloads = Folders::get().getDownloadsFolder();
    ASSERT_TRUE (downloads.createDirectory());

    // One model: a file chooser at its name in Downloads.
    const auto chosen = root().getChildFile ("picked.nam");
    prompts.answerFile (chosen);
    view->InstallModels ({ models[0] });
    ASSERT_TRUE (pumpUntil ([&] { return chosen.existsAsFile(); }, 15000));
    auto savers = shownOf (ScriptedUserPrompts::Kind::saveFile);
    ASSERT_EQ (savers.size(), 1u);
    EXPECT_EQ (savers[0].title, "Save NAM model");
    EXPECT_EQ (savers[0].text, "*.nam");
    EXPECT_EQ (savers[0].initial, downloads.getChildFile (Tone3000View::legalModelFileName (models[0].name) + ".nam"));
    juce::MemoryBlock written;
    ASSERT_TRUE (chosen.loadFileAsData (written));
    EXPECT_EQ (written, service->getModelFile (models[0].id));

    // Two models: a folder chooser; without Downloads it starts in Documents.
    ASSERT_TRUE (downloads.deleteRecursively());
    const auto folder = root().getChildFile ("chosen");
    ASSERT_TRUE (folder.createDirectory());
    prompts.answerFile (folder);
    view->InstallModels (models);
    ASSERT_TRUE (pumpUntil ([&] { return folder.getNumberOfChildFiles (juce::File::findFiles) == 2; }, 15000));
    const auto folders = shownOf (ScriptedUserPrompts::Kind::folder);
    ASSERT_EQ (folders.size(), 1u);
    EXPECT_EQ (folders[0].title, "Choose a folder for the NAM models");
    EXPECT_EQ (folders[0].initial, Folders::get().getDocumentsFolder());
    for (const auto& m : models)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (folder.getChildFile (Tone3000View::legalModelFileName (m.name) + ".nam").loadFileAsData (bytes)) << m.name;
        EXPECT_EQ (bytes, service->getModelFile (m.id));
    }

    // A cancelled chooser writes nothing and says nothing.
    prompts.clearShown();
    prompts.answerFile ({});
    view->InstallModels ({ models[1] });
    ASSERT_TRUE (pumpUntil ([&] { return ! shownOf (ScriptedUserPrompts::Kind::saveFile).empty(); }, 15000));
    drainMessages();
    EXPECT_TRUE (shownOf (ScriptedUserPrompts::Kind::messageAsync).empty());
}

// A file system that makes no hard links (FAT and exFAT sticks, many
// network shares): link() fails there with EPERM.
std::atomic<int> refusedLinks { 0 };
int refuseHardLink (const char*, const char*)
{
    ++refusedLinks;
    errno = EPERM;
    return -1;
}

// Saving several models into a folder takes free names, never replacing a
// file, on file systems with hard links and on those without.
TEST_F (ModelDownloadFlowTest, SavedNamesAreLegalFreeAndInsideTheFolder)
{
    struct ScopedHardLinkCall
    {
        explicit ScopedHardLinkCall (filenames::HardLinkCall call) : previous (filenames::setHardLinkCall (call)) {}
        ~ScopedHardLinkCall() { filenames::setHardLinkCall (previous); }
        const filenames::HardLinkCall previous;
    };

    for (const bool hardLinks : { true, false })
    {
        SCOPED_TRACE (hardLinks ? "hard links" : "no hard links");
        const ScopedHardLinkCall linkCall (hardLinks ? nullptr : &refuseHardLink);
        refusedLinks = 0;
        const auto folder = root().getChildFile ("models");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("Clean.nam").replaceWithText ("old clean"));
        ASSERT_TRUE (folder.getChildFile ("Amp 2.nam").replaceWithText ("old amp"));

        struct Case { juce::String name; juce::String file; };
        const Case cases[] = {
            { "Clean", "Clean2.nam" },
            { "Clean", "Clean3.nam" },
            { "Amp 2", "Amp 2_2.nam" },
            { "a/b:c", "abc.nam" },
            { "Tone (1)", "Tone (1).nam" },
            { "..", "model.nam" },
            { "CON", "CON_.nam" },
            { "lpt3.x", "lpt3_.x.nam" },
            { "", "model2.nam" },
            { "   ", "model3.nam" },
            { juce::String ("Bell\x07Tab\tLine\n"), "BellTabLine.nam" },
            { "..\\..\\up", "....up.nam" },
            { "~x", "x.nam" },
            { "~/escape", "escape.nam" },
        };
        juce::StringArray names;
        juce::Array<juce::MemoryBlock> blocks;
        for (const auto& c : cases)
        {
            names.add (c.name);
            blocks.add (bytesOf ("model " + juce::String (names.size())));
        }
        view->writeChosenFiles (folder, names, blocks);
        drainMessages();
        EXPECT_TRUE (prompts.getShown().empty());

        for (int i = 0; i < (int) std::size (cases); ++i)
        {
            const auto file = folder.getChildFile (cases[i].file);
            EXPECT_EQ (file.loadFileAsString(), "model " + juce::String (i + 1)) << cases[i].file;
        }
        EXPECT_EQ (folder.getChildFile ("Clean.nam").loadFileAsString(), "old clean");
        EXPECT_EQ (folder.getChildFile ("Amp 2.nam").loadFileAsString(), "old amp");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), (int) std::size (cases) + 2);
        EXPECT_EQ (root().getNumberOfChildFiles (juce::File::findFiles), 0);
        EXPECT_EQ (refusedLinks.load(), hardLinks ? 0 : (int) std::size (cases));
    }

    // A long name keeps 128 characters, also when a device name is marked.
    EXPECT_EQ (Tone3000View::legalModelFileName (juce::String::repeatedString ("x", 300)).length(), 128);
    const auto longDeviceName = Tone3000View::legalModelFileName ("CON. " + juce::String::repeatedString ("x", 300) + ".nam");
    EXPECT_EQ (longDeviceName.length(), 128);
    EXPECT_TRUE (longDeviceName.startsWith ("CON_. x")) << longDeviceName;
    EXPECT_TRUE (longDeviceName.endsWith (".nam")) << longDeviceName;
}

TEST_F (ModelDownloadFlowTest, AnEmptyModelOrARefusingFolderGivesTheBoxAndKeepsTheFiles)
{
    // An empty block is a failed save: the existing file stays whole.
    const auto existing = root().getChildFile ("Clean.nam");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));
    view->writeChosenFiles (existing, { "Clean" }, { juce::MemoryBlock() });
    drainMessages();
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    auto boxes = shownOf (ScriptedUserPrompts::Kind::messageAsync);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Tarqon-Edit III");
    EXPECT_EQ (boxes[0].text, "Could not save the NAM models to " + existing.getFullPathName());

    // In a folder the empty one fails alone; the others are written.
    prompts.clearShown();
    const auto folder = root().getChildFile ("some");
    ASSERT_TRUE (folder.createDirectory());
    view->writeChosenFiles (folder, { "A", "B" }, { juce::MemoryBlock(), bytesOf ("b") });
    drainMessages();
    EXPECT_FALSE (folder.getChildFile ("A.nam").exists());
    EXPECT_EQ (folder.getChildFile ("B.nam").loadFileAsString(), "b");
    EXPECT_EQ (shownOf (ScriptedUserPrompts::Kind::messageAsync).size(), 1u);

    // A folder that refuses writing: a file where the folder should be
    // (which holds for every user), and a read-only folder.
    prompts.clearShown();
    const auto notAFolder = root().getChildFile ("not-a-folder");
    ASSERT_TRUE (notAFolder.replaceWithText ("file"));
    view->writeChosenFiles (notAFolder, { "A", "B" }, { bytesOf ("a"), bytesOf ("b") });
    drainMessages();
    boxes = shownOf (ScriptedUserPrompts::Kind::messageAsync);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].text, "Could not save the NAM models to " + notAFolder.getFullPathName());
    EXPECT_EQ (notAFolder.loadFileAsString(), "file");

    if (::geteuid() != 0)
    {
        prompts.clearShown();
        const auto locked = root().getChildFile ("locked");
        ASSERT_TRUE (locked.createDirectory());
        ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0500), 0);
        view->writeChosenFiles (locked, { "A", "B" }, { bytesOf ("a"), bytesOf ("b") });
        drainMessages();
        ::chmod (locked.getFullPathName().toRawUTF8(), 0700);
        boxes = shownOf (ScriptedUserPrompts::Kind::messageAsync);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].text, "Could not save the NAM models to " + locked.getFullPathName());
        EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    }
}

//==============================================================================
// Audition

TEST_F (ModelDownloadFlowTest, OncePerSessionShowsTheGuidanceUntilItsAuditionIsChosen)
{
    const auto models = modelsOfOneTone (1);
    ASSERT_EQ (models.size(), 1);
    ASSERT_EQ (view->auditionGuidance, Tone3000View::session);

    // The first audition shows the guidance; its Cancel auditions nothing.
    view->requestAudition (models[0]);
    ASSERT_NE (view->guidancePanel, nullptr);
    EXPECT_TRUE (view->guidancePanel->isVisible());
    EXPECT_EQ (view->pendingAuditionModel.id, models[0].id);
    EXPECT_TRUE (view->guidancePanel->choiceButtons[1]->getToggleState());
    // Another request while it shows is ignored.
    view->requestAudition (models[0]);
    auto& cancel = view->guidancePanel->cancelButton;
    window->click (cancel, cancel.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (view->guidancePanel, nullptr);
    EXPECT_FALSE (view->busy);
    EXPECT_FALSE (view->guidanceShownThisSession);

    // The next one shows it again; its Audition downloads and hands over.
    view->requestAudition (models[0]);
    ASSERT_NE (view->guidancePanel, nullptr);
    auto& audition = view->guidancePanel->auditionButton;
    window->click (audition, audition.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (view->guidancePanel, nullptr);
    EXPECT_TRUE (view->busy);
    EXPECT_EQ (panelText(), "Downloading \"" + models[0].name + "\" from TONE3000...");
    ASSERT_TRUE (pumpUntil ([&] { return listener.auditions.size() == 1; }, 15000));
    EXPECT_EQ (listener.auditions[0].names[0], models[0].name);
    EXPECT_EQ (listener.auditions[0].data[0], service->getModelFile (models[0].id));
    EXPECT_FALSE (view->busy);
    EXPECT_EQ (view->downloadPanel, nullptr);
    EXPECT_TRUE (guidanceChanges.empty());

    // From then on auditions start at once.
    view->requestAudition (models[0]);
    EXPECT_EQ (view->guidancePanel, nullptr);
    EXPECT_TRUE (view->busy);
    ASSERT_TRUE (pumpUntil ([&] { return listener.auditions.size() == 2; }, 15000));
}

TEST_F (ModelDownloadFlowTest, NeverStartsAtOnceAndEveryTimeIsStoredOnce)
{
    const auto models = modelsOfOneTone (1);
    ASSERT_EQ (models.size(), 1);

    view->auditionGuidance = Tone3000View::never;
    view->requestAudition (models[0]);
    EXPECT_EQ (view->guidancePanel, nullptr);
    EXPECT_TRUE (view->busy);
    ASSERT_TRUE (pumpUntil ([&] { return listener.auditions.size() == 1; }, 15000));

    // Once per session, then "Every time" ticked and Audition.
    view->auditionGuidance = Tone3000View::session;
    view->requestAudition (models[0]);
    ASSERT_NE (view->guidancePanel, nullptr);
    auto& every = *view->guidancePanel->choiceButtons[0];
    window->click (every, every.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (every.getToggleState());
    EXPECT_FALSE (view->guidancePanel->choiceButtons[1]->getToggleState());
    view->finishGuidance (true);
    EXPECT_EQ (view->auditionGuidance, Tone3000View::every);
    ASSERT_EQ (guidanceChanges.size(), 1u);
    EXPECT_EQ (guidanceChanges[0], Tone3000View::every);
    ASSERT_TRUE (pumpUntil ([&] { return listener.auditions.size() == 2; }, 15000));

    // Every time: the guidance shows again; Cancel stores nothing even when
    // another choice is ticked.
    view->requestAudition (models[0]);
    ASSERT_NE (view->guidancePanel, nullptr);
    EXPECT_TRUE (view->guidancePanel->choiceButtons[0]->getToggleState());
    view->guidancePanel->choiceButtons[2]->setToggleState (true, juce::sendNotificationSync);
    view->finishGuidance (false);
    EXPECT_EQ (view->auditionGuidance, Tone3000View::every);
    EXPECT_EQ (guidanceChanges.size(), 1u);

    // A failed audition download says so.
    server().script ("GET", pathOf (models[0]), Reply::json (500, ""));
    view->auditionGuidance = Tone3000View::never;
    view->requestAudition (models[0]);
    ASSERT_TRUE (pumpUntil ([&] { return ! view->busy; }, 15000));
    drainMessages();
    const auto boxes = shownOf (ScriptedUserPrompts::Kind::messageAsync);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].text, "Could not download from TONE3000:\n\"" + models[0].name + "\": Download failed (HTTP 500): Model download");
    EXPECT_EQ (listener.auditions.size(), 2u);
}

//==============================================================================
// Every request the view makes ends with what asked for it: held at the
// simulated service, a request that is superseded, or whose view closes,
// hides or signs out, has its exchange ended there (the service sees its peer
// go), the next request reaches the service at once, and nothing of the
// abandoned one reaches the view after the service lets it go.
class AbandonedRequestsTest : public ModelDownloadFlowTest
{
public:
    // Views and their clients are made and destroyed here under load, each
    // with its threads: none of them may be killed by force (only JUCE's
    // own stop with a wait kills one).
    void TearDown() override
    {
        closeView();
        ModelDownloadFlowTest::TearDown();
        EXPECT_EQ (kills.getKills(), 0) << "a thread was killed by force";
    }

    testsupport::ForcedKillWatch kills;

    // A view of its own for each case, signed in, its first search and the
    // account shown.
    // Without waitForAccount, the view's first search and account request
    // are on their way when it returns.
    void openView (bool waitForAccount = true)
    {
        closeView();
        ASSERT_TRUE (t3k::TokenStore (config.getTokenStoreFile()).save ({ service->issueToken(), "refresh-token", 0 }));
        view = std::make_unique<Tone3000View> ("Tarqon-Edit III", nullptr);
        view->listener = &listener;
        view->auditionGuidance = Tone3000View::never;
        window = std::make_unique<testsupport::WidgetWindow> (Tone3000View::canvasWidth, Tone3000View::canvasHeight);
        window->add (*view);
        view->show();
        if (! waitForAccount)
            return;
        ASSERT_TRUE (pumpUntil ([this] { return ! view->searchLoading && view->searchPageNumber > 1 && view->user.username.isNotEmpty(); }, 15000));
        drainMessages();
    }

    // The view goes, and the service lets go of what it held for it.
    void closeView()
    {
        if (view == nullptr)
            return;
        for (auto& gate : gates)
            gate->signal();
        gates.clear();
        window.reset();
        view.reset();
        drainMessages();
    }

    std::shared_ptr<juce::WaitableEvent> hold (const juce::String& path)
    {
        gates.push_back (service->holdNext (path));
        return gates.back();
    }

    int requestsTo (const juce::String& path) const
    {
        int n = 0;
        for (const auto& r : service->getServer().getLog())
            n += r.path == path ? 1 : 0;
        return n;
    }

    t3k::Tone someTone() const { return view->resultsPage->getRow (0)->tone; }

    t3k::Model someModel()
    {
        const auto models = modelsOfOneTone (1);
        return models.isEmpty() ? t3k::Model() : models.getFirst();
    }

    // What the view shows of everything a request could bring.
    juce::String shown() const
    {
        juce::StringArray s;
        s.add ("results " + juce::String (view->resultsPage->getNumRows()) + "/" + juce::String (view->searchShown));
        s.add ("your tones " + juce::String (view->yourTonesPage->list.getNumRows()) + "/" + juce::String (view->yourTonesShown));
        s.add ("trending " + juce::String (view->discoverPage->trendingList.getNumRows()));
        s.add ("latest " + juce::String (view->discoverPage->latestList.getNumRows()));
        s.add ("creators " + juce::String (view->creatorsPage->getNumRows()));
        s.add ("tone " + (view->assetPage != nullptr ? view->assetPage->tone.title + " " + view->assetPage->modelsPanel->message : juce::String ("none")));
        s.add ("account " + view->user.username);
        s.add ("suggestions " + juce::String (suggestionsDelivered));
        s.add ("installs " + juce::String ((int) listener.installs.size()) + " auditions " + juce::String ((int) listener.auditions.size()));
        s.add ("prompts " + juce::String ((int) prompts.getShown().size()));
        s.add (view->busy ? "busy" : "idle");
        return s.joinIntoString (", ");
    }

    int suggestionsDelivered = 0;
};

// A kind of request of the view: the group it goes in (by the name the view
// gives it), how it starts, and how a newer one of its kind supersedes it.
struct Kind
{
    const char* name;
    const char* group;
    std::function<juce::String()> path;
    std::function<void()> start;
    std::function<void()> supersede;
    // Made as the view opens (the hold goes first).
    bool asTheViewOpens = false;
};

// The table is built from the request groups the view lists as its own, by
// the four ways of abandoning a request; a pair that cannot happen checks
// why.
TEST_F (AbandonedRequestsTest, AnAbandonedRequestEndsAtTheServiceAndNothingOfItArrives)
{
    using testsupport::Abandon;
    t3k::Model model;
    const auto suggest = [this] (const juce::String& text) {
        view->lookUpSuggestions (t3b::Nav::TAGS, text, [this] (const std::vector<t3b::SUGGESTION>&) { ++suggestionsDelivered; });
    };
    const Kind kinds[] = {
        { "tone page", "tone page", [this] { return "/api/v1/tones/" + juce::String (someTone().id); },
          [this] { view->openTone (someTone()); },
          [this] { view->openTone (view->resultsPage->getRow (1)->tone); } },
        { "search", "search", [] { return juce::String ("/api/v1/tones/search"); },
          [this] { view->startSearch(); },
          [this] { view->startSearch(); } },
        { "list page: your tones", "list page: your tones", [] { return juce::String ("/api/v1/tones/favorited"); },
          [this] { view->reloadYourTones(); },
          [this] { view->reloadYourTones(); } },
        { "list page: creators", "list page: creators", [] { return juce::String ("/api/v1/users"); },
          [this] { view->loadCreators(); },
          [this] { view->loadCreators(); } },
        { "list page: trending", "list page: trending", [] { return juce::String ("/api/v1/tones/trending"); },
          [this] { view->loadTrending(); },
          [this] { view->loadTrending(); } },
        { "list page: latest", "list page: latest", [] { return juce::String ("/api/v1/tones/latest"); },
          [this] { view->loadLatest(); },
          [this] { view->loadLatest(); } },
        { "suggestion", "suggestion", [] { return juce::String ("/api/v1/tags"); },
          [suggest] { suggest ("pl"); },
          [suggest] { suggest ("ple"); } },
        // A batch's Cancel is how a download is superseded: a new Install
        // waits until the batch has ended.
        { "download", "download, audition", [&model] { return AbandonedRequestsTest::pathOf (model); },
          [this, &model] { view->InstallModels ({ model }); },
          [this] { view->cancelDownload(); } },
        { "audition", "download, audition", [&model] { return AbandonedRequestsTest::pathOf (model); },
          [this, &model] { view->requestAudition (model); },
          [this] { view->cancelDownload(); } },
        // Asked for as the view opens signed in; never superseded (below).
        { "account", "account", [] { return juce::String ("/api/v1/user"); },
          [this] { openView (false); }, {}, true },
    };
    const auto groupOf = [this] (const Kind& kind) -> t3k::RequestGroup& {
        for (const auto& named : view->getRequestGroups())
            if (juce::String (named.kind) == kind.group)
                return *named.group;
        ADD_FAILURE() << "the view has no group " << kind.group;
        return testsupport::groupFor (view->client);
    };

    const auto abandonHeld = [&] (const Kind& kind, Abandon way) {
        SCOPED_TRACE (kind.name);
        if (kind.asTheViewOpens)
            closeView();
        else
            openView();
        if (HasFatalFailure())
            return;
        if (model.id <= 0)
            model = someModel();
        ASSERT_GT (model.id, 0);

        auto& server = service->getServer();
        const auto path = kind.path();
        auto gate = hold (path);
        server.clearLog();
        kind.start();
        ASSERT_TRUE (pumpUntil ([&] { return requestsTo (path) >= 1; }, 15000)) << path;
        ASSERT_TRUE (groupOf (kind).isWaiting());

        switch (way)
        {
            case Abandon::superseded: kind.supersede(); break;
            case Abandon::closed: view->close(); break;
            case Abandon::hidden: view->hide(); break;
            case Abandon::signedOut: view->client.signOut(); break;
        }

        // The held exchange ends at the service, long before its hold.
        EXPECT_TRUE (pumpUntil ([&] { return server.getPeersGone() >= 1; }, 10000));
        // The next request reaches the service at once.
        const int tagsBefore = requestsTo ("/api/v1/tags");
        view->client.getTags (testsupport::groupFor (view->client), {}, {});
        EXPECT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/tags") > tagsBefore; }, 10000));
        // A newer request of the kind has its answer; then nothing more
        // changes when the service lets the abandoned one go.
        EXPECT_TRUE (pumpUntil ([&] { return ! groupOf (kind).isWaiting() && ! view->searchToken.isWaiting(); }, 15000));
        drainMessages();
        const auto settled = shown();
        gate->signal();
        EXPECT_TRUE (server.waitForEnded (server.getRequestCount(), 15000));
        drainMessages();
        EXPECT_EQ (shown(), settled);
    };

    std::vector<testsupport::AbandonRow> rows;
    for (const auto& kind : kinds)
        for (const auto way : { Abandon::superseded, Abandon::closed, Abandon::hidden, Abandon::signedOut })
            if (way != Abandon::superseded || kind.supersede != nullptr)
                rows.push_back ({ kind.group, way, [&abandonHeld, &kind, way] { abandonHeld (kind, way); } });

    // The account is asked for once per sign-in: reading the sign-in state
    // again while it waits asks for nothing more.
    rows.push_back ({ "account", Abandon::superseded, [&] {
                         closeView();
                         auto gate = hold ("/api/v1/user");
                         service->getServer().clearLog();
                         openView (false);
                         ASSERT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/user") >= 1; }, 15000));
                         view->refreshSignInState();
                         drainMessages();
                         EXPECT_EQ (requestsTo ("/api/v1/user"), 1);
                         EXPECT_TRUE (view->accountToken.isWaiting());
                         gate->signal();
                         EXPECT_TRUE (pumpUntil ([&] { return view->user.username.isNotEmpty(); }, 15000));
                     } });

    openView();
    ASSERT_FALSE (HasFatalFailure());
    const auto viewKinds = testsupport::kindsOf (view->getRequestGroups());
    testsupport::runAbandonTable (viewKinds, rows);
}

// A request group added to the view, made with the view as its owner and a
// kind of its own, is named among the view's groups and withdrawn on close,
// hide and sign-out as the view's own are: nothing lists it. Gone, it is no
// longer named.
TEST_F (AbandonedRequestsTest, AGroupAddedToTheViewIsWithdrawnWithTheViewsOwn)
{
    using testsupport::Abandon;
    const juce::String addedKind ("added in a test");
    for (const auto way : { Abandon::closed, Abandon::hidden, Abandon::signedOut })
    {
        SCOPED_TRACE (testsupport::nameOf (way));
        openView();
        ASSERT_FALSE (HasFatalFailure());
        auto added = std::make_unique<t3k::RequestGroup> (view->requests, "added in a test");
        EXPECT_TRUE (testsupport::kindsOf (view->getRequestGroups()).contains (addedKind));

        auto& server = service->getServer();
        auto gate = hold ("/api/v1/makes");
        server.clearLog();
        view->client.getMakes (*added, {}, {});
        ASSERT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/makes") >= 1; }, 15000));
        ASSERT_TRUE (added->isWaiting());

        switch (way)
        {
            case Abandon::closed: view->close(); break;
            case Abandon::hidden: view->hide(); break;
            case Abandon::signedOut: view->client.signOut(); break;
            case Abandon::superseded: break;
        }
        EXPECT_FALSE (added->isWaiting());
        // The held exchange ends at the service, long before its hold.
        EXPECT_TRUE (pumpUntil ([&] { return server.getPeersGone() >= 1; }, 10000));

        gate->signal();
        EXPECT_TRUE (server.waitForEnded (server.getRequestCount(), 15000));
        added.reset();
        EXPECT_FALSE (testsupport::kindsOf (view->getRequestGroups()).contains (addedKind));
        closeView();
    }
}

// What hiding withdrew loads again when the view shows: the search's page,
// the tone page's models and the feeds.
TEST_F (AbandonedRequestsTest, ShownAgainTheViewLoadsWhatHidingWithdrew)
{
    openView();
    auto& server = service->getServer();
    const auto tone = someTone();
    view->openTone (tone);
    ASSERT_TRUE (pumpUntil ([this] { return ! view->toneToken.isWaiting(); }, 15000));

    hold ("/api/v1/tones/" + juce::String (tone.id));
    hold ("/api/v1/tones/search");
    hold ("/api/v1/tones/trending");
    server.clearLog();
    view->openTone (tone);
    view->startSearch();
    view->loadTrending();
    ASSERT_TRUE (pumpUntil ([&] {
        return requestsTo ("/api/v1/tones/" + juce::String (tone.id)) >= 1 && requestsTo ("/api/v1/tones/search") >= 1
               && requestsTo ("/api/v1/tones/trending") >= 1;
    }, 15000));

    view->hide();
    EXPECT_TRUE (pumpUntil ([&] { return server.getPeersGone() >= 3; }, 10000));
    EXPECT_FALSE (view->searchLoading);

    view->show();
    EXPECT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/tones/search") == 2 && requestsTo ("/api/v1/tones/trending") == 2; }, 15000));
    EXPECT_TRUE (pumpUntil ([this] {
        return ! view->searchToken.isWaiting() && ! view->toneToken.isWaiting() && ! view->trendingToken.isWaiting();
    }, 15000));
    drainMessages();
    EXPECT_GT (view->resultsPage->getNumRows(), 0);
    EXPECT_GT (view->discoverPage->trendingList.getNumRows(), 0);
    ASSERT_NE (view->assetPage, nullptr);
    EXPECT_EQ (view->assetPage->tone.id, tone.id);
    EXPECT_TRUE (view->assetPage->modelsPanel->message.isEmpty()) << view->assetPage->modelsPanel->message;
}
}
