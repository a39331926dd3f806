#include "app/TarqonEditApplication.h"

START_JUCE_APPLICATION (TarqonEditApplication)
