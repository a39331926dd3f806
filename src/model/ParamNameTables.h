#pragma once

#include "model/IdNameEntry.h"

#include <juce_core/juce_core.h>

// The symbolic parameter names of the layout documents (DISTORT_DRIVE ...),
// one built-in table per block type. Ids from 0xFF00 up name editor-side
// controls that the unit does not store as parameters. Some tables give one
// id under two names (the flanger's older names).

// The name table of a block type, or null when the type has none (4 Tuner,
// 6 Shunt, 27 EffectsLoop, and any type outside 1..60). The input types
// 41..45 share one table, the output types 46..49 another; type 58
// (Performance) has a table without rows. Defined in the generated
// ParamNameTables.cpp.
const IdNameEntry* getParamNameTable (int blockType) noexcept;

// The parameter id that a layout document's name stands for: the id of the
// first row of the type's table whose name equals the name exactly
// (case-sensitive); -1 when no row does or the type has no table; 666 for a
// block type outside 1..60.
int getParamIdByName (int blockType, const juce::String& name);
