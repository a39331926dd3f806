// GoogleTest main that initialises JUCE (message manager, GUI support) once
// for the process, as the application does.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "device/link/SysExMessage.h"
#include "modelsvc/client/ServiceConfig.h"
#include "online/QVLAutoUpdate.h"
#include "platform/TickMark.h"
#include "platform/WorkerStop.h"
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
    workerstop::setOverrunReporter (&failOnWorkerOverrun);
    tickmark::setReporter (&failOnPromptInsideTick);
    choiceplace::setReporter (&failOnUnboundChoice);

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
