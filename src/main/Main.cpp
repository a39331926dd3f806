#include "app/TarqonEditApplication.h"

// The program's entry point makes the application object with the start-up
// preload already reading (see StartupPreload).
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new TarqonEditApplication (StartupPreload::begin());
}

JUCE_MAIN_FUNCTION_DEFINITION
