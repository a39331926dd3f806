#include "app/TarqonEditApplication.h"

// The application object is made with the start-up preload's reading of the
// skin document already begun (see StartupPreload).
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return TarqonEditApplication::createForProgramStart();
}

JUCE_MAIN_FUNCTION_DEFINITION
