#pragma once

#include "model/EffectIdentifiers.h"

// The block types of the unit's sibling models (17, 18, 20 and 21) beside
// model 16's: each sibling's block-type information rows, and the lookups of
// EffectIdentifiers.h for a given model.

// One row per type of the model's effect-id map, in type order, then the end
// row (generated into SiblingBlockTypeTables.cpp).
extern const BlockTypeInfo blockTypeInfoTableModel17[];
extern const BlockTypeInfo blockTypeInfoTableModel18[];
extern const BlockTypeInfo blockTypeInfoTableModel20[];
extern const BlockTypeInfo blockTypeInfoTableModel21[];

// For a model 16, 17, 18, 20 or 21: the type of an effect id (0 for an
// unknown model or id), the effect id of the first map row of a type (-1
// when none) and the type's information row (null for an unknown model or a
// type the model lacks).
int getBlockTypeOfEffectOnModel (uint8_t model, uint16_t effectId) noexcept;
int getFirstEffectIdOfTypeOnModel (uint8_t model, int blockType) noexcept;
const BlockTypeInfo* getBlockTypeInfoOnModel (uint8_t model, int blockType) noexcept;
