#pragma once

#include "sim/SimUnitState.h"

#include <juce_core/juce_core.h>

// Writes the parameter-definition cache that a unit with this identity
// would leave after its definitions and cabinet names were read once: every
// definition the reading asks for, as the simulated unit describes it, with
// its value names, and the user cabinet banks' name lists. The editor finds
// it at the end of Initialization and uses it instead of reading the
// definitions again. The file's bytes are made once per identity and process.
// False when the folder cannot be written.
bool writeSimDefinitionCache (const SimIdentity& identity, const juce::File& folder);
