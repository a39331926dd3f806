#pragma once

#include "sim/SimUnitState.h"

#include <cstdint>

// The Global block's (effect 1) foot-controller settings the layout page
// reads: the value-list bound (67), the default ring colours of the switch
// categories (6105..6111, 7502, 14645..14647, colours 1..11) and the PK-6
// switch order (7499, 0 or 1, from firmware 6.05), and the control switches'
// external MIDI commands (6979..6984 enable, 6985 the switch edited on the
// unit's screen 0..5, 6986..7009 command type 0..3, 7010..7033 channel
// 1..16, 7034..7057 number 0..127, 7058..7081 on and 7082..7105 off value
// 0..127 or 128 for off; a set of -1 stores off). Plain whole values; each
// change moves the Global block's change counter. Value replies (26, the
// sets and 82) carry the normalised position and text of the parameter's
// definition, as the unit's other Global values do; 27 the plain value.
// Commands 57 and 58 answer "no modifier" for the foot-controller blocks
// and the controllers' Global settings.
namespace SimPkGlobals
{
// The stored on or off value that means "off".
constexpr int valueOff = 128;

bool handles (int effectId, int paramId, const SimUnitState& state) noexcept;
// 9 the value (rounded, kept within the range), 10/11 one up/down, 12/13 ten,
// 15 the default; 14 and 16 change nothing.
uint8_t set (SimUnitState& state, int paramId, int command, float value, uint16_t& word);
uint8_t read (SimUnitState& state, int paramId, uint16_t& word);
// What a person at the unit sets.
void put (SimUnitState& state, int paramId, int value);
}
