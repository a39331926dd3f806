#pragma once

#include <juce_core/juce_core.h>

// The names of the engine's step codes, as the time-out alert shows them;
// "pk_" and "pp_" name foot-controller and per-preset switch work.
// A code without a name (4, 15, 25, or one outside the table) gives
// "<code> <no user-readable text>".
juce::String getStepName (int code);

// The text of the alert shown when an operation failed because the unit
// stopped answering: the operation's display name ("<no user-readable
// name>" when empty) and the name of the step it failed on.
juce::String buildTimeoutAlertText (const juce::String& operationName, int finalStep);
