#pragma once

#include "app/TarqonEditApplication.h"

#include <memory>

namespace testsupport
{
// The program's application object for a test: a real TarqonEditApplication,
// constructed (so its container creates every manager that exists and loads
// the settings, as at start-up) but neither initialised nor run. For its life
// JUCE's application instance is this object, so code and tests reach the
// managers the way the program does:
//     Tier3Application::getInstance()->getConfiguration()
//
// Every singleton holder starts a fresh run first, so each test gets new
// managers. Create it after a TempHome (or inside a TempHomeTest) so that
// every file lands in the temporary HOME.
class TestApplication
{
public:
    TestApplication();
    ~TestApplication();

    TarqonEditApplication& get() noexcept { return *app; }
    TarqonEditApplication* operator->() noexcept { return app.get(); }

    // Deletes the application object now (the container destroys the
    // managers); later calls of get() are not allowed.
    void destroy();

private:
    std::unique_ptr<TarqonEditApplication> app;
};
}
