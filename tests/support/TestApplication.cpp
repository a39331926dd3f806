#include "support/TestApplication.h"

#include "base/GlobalConfiguration.h"
#include "base/SingletonHolder.h"

namespace testsupport
{
namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }
}

TestApplication::TestApplication (const std::function<void()>& beforeConstruction)
{
    SingletonHolderBase::beginNewRunForTesting();
    if (beforeConstruction)
        beforeConstruction();

    // JUCE expects an application object only in a program started by its
    // application entry; it tells by the creation function being set. Set it
    // for the constructor only, so that nothing else in the test process
    // behaves as in a standalone program.
    const auto previous = juce::JUCEApplicationBase::createInstance;
    juce::JUCEApplicationBase::createInstance = &noApplication;
    app = std::make_unique<TarqonEditApplication>();
    juce::JUCEApplicationBase::createInstance = previous;

    // The preset and cabinet names are read at start-up only where a test
    // asks for it: a test's unit connects idle.
    if (auto* settings = app->getConfiguration())
    {
        settings->defaultReadPresetsAtStartup = false;
        settings->defaultReadCabsAtStartup = false;
        settings->readPresetsAtStartup = false;
        settings->readCabsAtStartup = false;
    }
}

TestApplication::~TestApplication()
{
    destroy();
}

void TestApplication::destroy()
{
    app.reset();
}
}
