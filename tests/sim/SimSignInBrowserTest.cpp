// The simulated editor's in-process browser: signing in to the simulated
// model service from the browser view works without a desktop browser.

#include <gtest/gtest.h>

#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "sim/SimModelService.h"
#include "sim/SimBrowser.h"
#include "support/TestSupport.h"

#include <memory>

namespace simsigninbrowsertest
{
TEST (SimSignInBrowserTest, TheBrowserViewSignsInToTheSimulatedService)
{
    testsupport::TempHome home;
    SimModelService service;
    ASSERT_TRUE (service.getServer().isRunning());
    const auto config = testsupport::simulatedServiceConfig (service, home.getRoot());
    t3k::ScopedServiceConfig pinned (config);
    // As the simulated editor sets it up: the sign-in page is visited here,
    // every other address goes to the desktop.
    DesktopLauncher desktop;
    SimBrowser browser (config.apiUrl ("/oauth/authorize"), &desktop);
    ScopedLauncher launcherScope (browser);

    {
        Tone3000View view ("Tarqon-Edit III", nullptr);
        ASSERT_FALSE (view.signedIn);
        view.startSignIn();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return view.signedIn; }, 20000));
        EXPECT_EQ (service.getCodeExchangeCount(), 1);
        browser.waitForAll();
        testsupport::drainMessages();
    }
}
}
