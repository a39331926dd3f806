#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The options shared by the program's XML properties files (the settings
// file and the language file): named after the product, inside the maker's
// folder, per user, saved as XML 3000 ms after a change.
juce::PropertiesFile::Options makeProductPropertiesOptions (const juce::String& filenameSuffix);
