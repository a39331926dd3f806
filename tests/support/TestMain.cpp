// GoogleTest main that initialises JUCE (message manager, GUI support) once
// for the process, as the application does.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/UnitPlace.h"
#include "device/engine/Tier3DeviceManager.h"
#include "device/link/SysExMessage.h"
#include "modelsvc/client/ServiceConfig.h"
#include "online/QVLAutoUpdate.h"
#include "platform/TickMark.h"
#include "platform/UserPrompts.h"
#include "platform/WorkerStop.h"
#include "support/ModalActs.h"
#include "support/TransportCheck.h"
#include "widgets/ChoicePlaceOwner.h"

#include <iostream>

namespace
{
juce::JUCEApplicationBase* createNoApplication() { return nullptr; }

// The current model byte is one value for the whole process. Tests that
// change it (identification, port scans, converters) restore it with
// ScopedCurrentModelByte; should one not, the byte is put back here and the
// test is named, so that no test depends on the order the tests run in.
class ModelByteGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override { atStart = getCurrentModelByte(); }

    void OnTestEnd (const ::testing::TestInfo& test) override
    {
        if (getCurrentModelByte() == atStart)
            return;
        std::cerr << "note: " << test.test_suite_name() << "." << test.name() << " left the current model byte at "
                  << (int) getCurrentModelByte() << "; it was " << (int) atStart << std::endl;
        setCurrentModelByte (atStart);
    }

private:
    uint8_t atStart = 0;
};

// A failure recorded on the message thread while a modal loop runs comes,
// almost always, from a test's callback inside that loop, which may now
// return (an ASSERT) without closing it: the loop would run on until CTest's
// time-out. Every open modal loop is closed instead, so the test ends, failed,
// in seconds. The helpers of support/ModalActs.h close their own loop the
// same way; this catches a callback that acts without them.
class ModalLoopCloser : public ::testing::EmptyTestEventListener
{
public:
    void OnTestPartResult (const ::testing::TestPartResult& result) override
    {
        if (result.failed() && testsupport::closeModalLoopsAfterFailure() > 0)
            std::cerr << "note: the failure above closed the open modal loops" << std::endl;
    }
};

// A worker that outlasts its stop wait is a fault the product would hide
// (it waits on instead of killing): here it fails the running test.
void failOnWorkerOverrun (const juce::String& threadName, int waitMs)
{
    ADD_FAILURE() << "worker \"" << threadName << "\" did not stop within " << waitMs << " ms";
}

// A box, chooser or menu opened inside a tick stops every tick until it is
// answered: here it fails the running test.
void failOnPromptInsideTick (const juce::String& tickName, const juce::String& prompt)
{
    ADD_FAILURE() << "a " << prompt << " was opened inside the tick \"" << tickName << "\"";
}

// A question, chooser or menu opened while a unit is connected, with no
// place bound (a PromptPlace of its owner): its answer could act on
// whatever the unit shows by then. Here it fails the running test.
void failOnUnboundPrompt (const juce::String& prompt)
{
    auto* manager = applicationDeviceManager();
    if (manager != nullptr && manager->isConnected())
        ADD_FAILURE() << "a " << prompt << " was opened while the unit was connected, bound to no place";
}

// A drop-down, value editor or picker opened while a unit is connected
// without the place its choice acts on would deliver it wherever the unit is
// then: here it fails the running test.
void failOnUnboundChoice (const juce::String& prompt)
{
    ADD_FAILURE() << "a " << prompt << " was opened while a unit is connected without the place it acts on";
}
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new ModelByteGuard());
    ::testing::UnitTest::GetInstance()->listeners().Append (new ModalLoopCloser());
    workerstop::setOverrunReporter (&failOnWorkerOverrun);
    tickmark::setReporter (&failOnPromptInsideTick);
    UserPrompts::setUnboundReporter (&failOnUnboundPrompt);
    choiceplace::setReporter (&failOnUnboundChoice);
    // A request sent without its job or gesture, or a refusal nobody counts
    // or tells, fails the running test.
    transportcheck::install ([] (const juce::String& fault) { ADD_FAILURE() << fault; });

    // JUCE installs its X error handlers (which log and go on, instead of the
    // default handler that ends the process) only in a standalone program.
    // Tests open real windows, so they count as one; the factory itself is
    // never called.
    juce::JUCEApplicationBase::createInstance = &createNoApplication;

    // A test that forgets to point the model service client at its simulated
    // service reaches a closed port on this computer, never another host.
    t3k::ServiceConfig closed;
    closed.apiBase = "http://127.0.0.1:1";
    closed.webUrl = "http://127.0.0.1:1";
    t3k::ServiceConfig::pin (closed);
    // Likewise the editor's update feed, which the main window reads after
    // every connection.
    QVLAutoUpdate::pinFeedUrl (juce::String (QVLAutoUpdate::closedTestFeedUrl));

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
