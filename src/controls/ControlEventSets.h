#pragma once

#include "device/link/ParamAddress.h"

#include <optional>

class EffectManager;
class QVLEffectParam;

// What a bound control's change event asks of the unit, for the panels that
// send their own controls' edits (the modifier dialog, the tuner, the IR
// capture dialog). The address names the effect and parameter to set; the
// result adds the command and value:
//   2, 4   (switched, changed): the control's value (controlValueSet);
//   5 to 8 (step up, step up fine, step down, step down fine): 10, 12, 11, 13;
//   9      (reset): 15;
//   10     (typed value): 9, with the typed number divided by the
//          parameter's display scale (effects may be null: no scale).
// coalesce: whether the set may replace a queued set of the same parameter
// (a drag or held key); a reset or a typed value is always sent.
struct ControlEventSet
{
    ParamAddress address;
    bool coalesce = true;
};

// Nothing for events that send nothing (select, focus and the like).
std::optional<ControlEventSet> controlEventSet (QVLEffectParam& control, int code, ParamAddress address,
                                                const EffectManager* effects);

// The control's present value as a set of the address: the normalised
// position (82) of a knob, slider, slider bar or toggle, a drop-down's item
// id (9), or the plain control value (9).
ParamAddress controlValueSet (QVLEffectParam& control, ParamAddress address);
