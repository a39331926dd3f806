#pragma once

#include <juce_core/juce_core.h>

// The family name the updater shows for a unit's model id: the families it
// knows by id, the fallback name for every other model.
juce::String updaterFamilyName (int modelId, const juce::String& fallbackName);

// The text shown while the unit writes new firmware into itself.
juce::String programmingWaitText (const juce::String& name);
