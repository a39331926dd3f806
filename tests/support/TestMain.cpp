// GoogleTest main that initialises JUCE (message manager, GUI support) once
// for the process, as the application does.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::JUCEApplicationBase* createNoApplication() { return nullptr; }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // JUCE installs its X error handlers (which log and go on, instead of the
    // default handler that ends the process) only in a standalone program.
    // Tests open real windows, so they count as one; the factory itself is
    // never called.
    juce::JUCEApplicationBase::createInstance = &createNoApplication;

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
