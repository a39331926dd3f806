#pragma once

#include "app/TarqonEditApplication.h"
#include "device/link/SysExMessage.h"

#include <functional>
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
    // beforeConstruction runs after the holders started a fresh run and
    // before the application object is made (a test may, for instance, use
    // up a holder so that its manager is absent).
    explicit TestApplication (const std::function<void()>& beforeConstruction = {});
    ~TestApplication();

    TarqonEditApplication& get() noexcept { return *app; }
    TarqonEditApplication* operator->() noexcept { return app.get(); }

    // Deletes the application object now (the container destroys the
    // managers); later calls of get() are not allowed.
    void destroy();

private:
    // Identification sets the process-wide model byte; it is put back when
    // the application (and with it the transport thread) has gone.
    ScopedCurrentModelByte modelByte { getCurrentModelByte() };
    std::unique_ptr<TarqonEditApplication> app;
};
}
