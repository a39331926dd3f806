// The simulated editor's model service as the simulated program starts it:
// the editor's own sign-in to the real service stays untouched, and a
// sign-in to the simulated service outlives the program's start.

#include <gtest/gtest.h>

#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "sim/SimEditorModelService.h"
#include "support/TestSupport.h"

#include <memory>

namespace simeditormodelservicetest
{
using testsupport::drainMessages;

class SimEditorModelServiceTest : public testsupport::TempHomeTest
{
protected:
    void TearDown() override
    {
        client.reset();
        drainMessages();
        setup.reset();
        TempHomeTest::TearDown();
    }

    // A start of the simulated program: its service, then the browser's
    // client made under the configuration it pinned.
    void start()
    {
        client.reset();
        drainMessages();
        setup.reset();
        setup = std::make_unique<SimEditorModelService> (Folders::get().getAppDataFolder());
        ASSERT_TRUE (setup->isRunning());
        client = std::make_unique<t3k::Client>();
    }

    // Where the editor keeps its sign-in to the real service.
    static juce::File realTokenFile() { return t3k::ServiceConfig().getTokenStoreFile(); }

    bool anyRequestCarried (const juce::String& text) const
    {
        for (const auto& r : setup->getService().getServer().getLog())
            if (r.authorization().contains (text) || r.body.toString().contains (text) || r.query.contains (text))
                return true;
        return false;
    }

    std::unique_ptr<SimEditorModelService> setup;
    std::unique_ptr<t3k::Client> client;
};

TEST_F (SimEditorModelServiceTest, TheRealSignInIsNeitherReadNorSentNorReplaced)
{
    ASSERT_TRUE (t3k::TokenStore (realTokenFile()).save ({ "real-access", "real-refresh", 0 }));
    juce::MemoryBlock before;
    ASSERT_TRUE (realTokenFile().loadFileAsData (before));

    start();
    EXPECT_FALSE (client->isSignedIn());
    // What the browser asks first when it opens.
    const auto user = testsupport::awaitResult<t3k::User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_FALSE (user.ok);
    EXPECT_FALSE (anyRequestCarried ("real-access"));
    EXPECT_FALSE (anyRequestCarried ("real-refresh"));

    // A sign-in to the simulated service goes to the simulated editor's own
    // file.
    const t3k::TokenSet simulated { setup->getService().issueToken(), "simulated-refresh", 0 };
    client->setTokens (simulated);
    ASSERT_TRUE (t3k::TokenStore (t3k::ServiceConfig::current().getTokenStoreFile()).save (simulated));
    EXPECT_TRUE (client->signOut());
    drainMessages();

    juce::MemoryBlock after;
    ASSERT_TRUE (realTokenFile().loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_EQ (t3k::TokenStore (realTokenFile()).load().refreshToken, "real-refresh");
}

TEST_F (SimEditorModelServiceTest, ASignInOutlivesTheProgramsStart)
{
    start();
    // As a completed sign-in leaves it: the tokens the service issued, in
    // the client's store.
    const t3k::TokenSet tokens { setup->getService().issueToken(), "simulated-refresh", 0 };
    ASSERT_TRUE (t3k::TokenStore (t3k::ServiceConfig::current().getTokenStoreFile()).save (tokens));

    // The next start: a new service (on a new port) and a new client.
    start();
    EXPECT_TRUE (client->isSignedIn());
    const auto user = testsupport::awaitResult<t3k::User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    ASSERT_TRUE (user.ok) << user.error.status << " " << user.error.message;
    EXPECT_EQ (user.value->username, setup->getService().getAccountUsername());
    EXPECT_TRUE (client->isSignedIn());
}

// As the simulated program does it: its model service, its in-process
// sign-in browser and the browser view; signed in, the program quits and
// starts again, and the view is signed in, the real sign-in untouched.
TEST_F (SimEditorModelServiceTest, TheProgramsSignInOutlivesAQuitAndLeavesTheRealOneAlone)
{
    ASSERT_TRUE (t3k::TokenStore (realTokenFile()).save ({ "real-access", "real-refresh", 0 }));
    juce::MemoryBlock before;
    ASSERT_TRUE (realTokenFile().loadFileAsData (before));

    for (const bool firstStart : { true, false })
    {
        SCOPED_TRACE (firstStart ? "first start" : "after quitting");
        client.reset();
        setup.reset();
        drainMessages();
        setup = std::make_unique<SimEditorModelService> (Folders::get().getAppDataFolder());
        ASSERT_TRUE (setup->isRunning());
        // Only the sign-in page is visited; nothing else is opened here.
        const auto browser = setup->makeSignInBrowser (nullptr);
        ScopedLauncher launcherScope (*browser);
        {
            Tone3000View view ("Tarqon-Edit III", nullptr);
            if (firstStart)
            {
                ASSERT_FALSE (view.signedIn);
                view.startSignIn();
            }
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return view.signedIn && view.user.username.isNotEmpty(); }, 20000));
            EXPECT_EQ (view.user.username, setup->getService().getAccountUsername());
            browser->waitForAll();
            drainMessages();
        }
        drainMessages();
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (realTokenFile().loadFileAsData (after));
    EXPECT_EQ (after, before);
}

// Two programs started at once keep their sessions in one file: neither
// overwrites the other's, and a start after both knows each.
TEST_F (SimEditorModelServiceTest, TwoProgramsAtOnceKeepEachOthersSessions)
{
    SimModelService::Options options;
    options.openCatalogue = true;
    options.tokenFile = root().getChildFile ("shared").getChildFile ("simulated-service-sessions.txt");
    juce::String first, second;
    {
        SimModelService one (options);
        SimModelService two (options);
        first = one.issueToken();
        second = two.issueToken();
    }

    SimModelService next (options);
    ASSERT_TRUE (next.getServer().isRunning());
    const t3k::ScopedServiceConfig pinned (testsupport::simulatedServiceConfig (next, root()));
    for (const auto& token : { first, second })
    {
        t3k::Client signedIn;
        signedIn.setTokens ({ token, "refresh", 0 });
        const auto user = testsupport::awaitResult<t3k::User> (
            [&] (auto cb) { signedIn.getCurrentUser (testsupport::groupFor (signedIn), cb); });
        EXPECT_TRUE (user.ok) << token << ": " << user.error.status;
    }
}

TEST_F (SimEditorModelServiceTest, ModelsAreCachedInTheSimulatedEditorsOwnFolder)
{
    start();
    client->setTokens ({ setup->getService().issueToken(), "simulated-refresh", 0 });
    const auto tone = testsupport::awaitResult<t3k::ToneWithModels> (
        [&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), setup->getService().getToneIds().front(), cb); });
    ASSERT_TRUE (tone.ok);
    ASSERT_FALSE (tone.value->models.empty());
    const auto file = testsupport::awaitResult<juce::File> (
        [&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), tone.value->models.front(), cb); });
    ASSERT_TRUE (file.ok);
    const auto own = SimEditorModelService::getOwnFolder (Folders::get().getAppDataFolder());
    EXPECT_TRUE (file.value->isAChildOf (own)) << file.value->getFullPathName();
    EXPECT_FALSE (t3k::ServiceConfig().getModelCacheFolder().exists());
}
}
