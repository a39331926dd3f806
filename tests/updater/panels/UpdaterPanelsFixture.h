#pragma once

// An updater host for the panel and sheet tests: a component of the updater
// window's size (850 x 538) in its own look, shown in a test window, with the
// updater's own skin (the embedded one) registered as the host's.
//
//     updaterpanelstest::ScopedHost host;
//     qbSheet sheet;                              // typefaces and buttons from the host skin
//     updaterpanelstest::whenModal ([&] (juce::Component&) { host.window.pressKey (returnKey); });
//     EXPECT_EQ (sheet.runModal(), 1);

#include "skin/SkinManager.h"
#include "support/ModalActs.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/panels/UpdaterHost.h"

#include <gtest/gtest.h>
#include <functional>

namespace updaterpanelstest
{
// The updater window's background.
inline const juce::Colour hostColour { 0xff1d1d1d };

// The embedded updater skin, loaded once for the test process; JUCE deletes
// it when it shuts down.
struct KeptUpdaterSkin final : juce::DeletedAtShutdown
{
    KeptUpdaterSkin() { loaded = loadEmbeddedUpdaterSkin (skin).wasOk(); }
    ~KeptUpdaterSkin() override { instance = nullptr; }

    static SkinManager& get()
    {
        if (instance == nullptr)
            instance = new KeptUpdaterSkin();
        EXPECT_TRUE (instance->loaded) << "the updater skin loads";
        return instance->skin;
    }

    inline static KeptUpdaterSkin* instance = nullptr;
    SkinManager skin;
    bool loaded = false;
};

struct TestHost : juce::Component
{
    TestHost() : look (&KeptUpdaterSkin::get())
    {
        look.readSkinSections();
        setLookAndFeel (&look);
        setBounds (0, 0, 850, 538);
    }
    ~TestHost() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (hostColour); }

    QuorvelBotLookAndFeel look;
};

// The host registered for the scope, as the updater dialog registers itself;
// its sheet function lays a component over the host with the focus, or takes
// it away, and counts the calls.
struct ScopedHost
{
    ScopedHost() : window (host)
    {
        registerUpdaterHost (&host, &KeptUpdaterSkin::get(), [this] (juce::Component* component, bool show) {
            ++presentCalls;
            if (component == nullptr)
                return;
            if (show)
            {
                host.addAndMakeVisible (component);
                component->grabKeyboardFocus();
            }
            else
            {
                host.removeChildComponent (component);
            }
        });
        testsupport::pumpUntil ([this] { return host.isShowing(); });
    }
    ~ScopedHost() { unregisterUpdaterHost (&host); }

    TestHost host;
    testsupport::WidgetWindow window;
    int presentCalls = 0;
};

// Runs the action once some component is modal (inside the modal loop that
// is about to start), on a timer of the message loop. A modal loop that the
// action fails in, or does not end within the deadline, is ended with -99
// (support/ModalActs.h), so that a fault shows as a wrong result rather than
// a hang. The driver deletes itself.
class ModalDriver final : private juce::Timer
{
public:
    static void start (std::function<void (juce::Component&)> action, int deadlineMs)
    {
        auto* driver = new ModalDriver();
        driver->action = std::move (action);
        driver->deadline = deadlineMs;
        driver->startTimer (5);
    }

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        const bool late = static_cast<int> (juce::Time::getMillisecondCounter() - started) > deadline;
        if (modal != nullptr)
        {
            testsupport::actInModal (*modal, [&] { action (*modal); }, { false, deadline });
            finish();
        }
        else if (late)
        {
            ADD_FAILURE() << "no modal component came";
            finish();
        }
    }

    void finish()
    {
        stopTimer();
        delete this;
    }

    std::function<void (juce::Component&)> action;
    juce::uint32 started = juce::Time::getMillisecondCounter();
    int deadline = 20000;
};

inline void whenModal (std::function<void (juce::Component&)> action, int deadlineMs = 20000)
{
    ModalDriver::start (std::move (action), deadlineMs);
}
}
