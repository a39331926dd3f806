#pragma once

#include <cstdint>

// The address of one parameter edit: the effect instance and parameter, the
// envelope command that carries the edit (82 sets the normalised position
// 0.0 to 1.0, 9 a plain value, 9 to 16 the other sets) and the value.
struct ParamAddress
{
    uint16_t effectId = 0;
    uint16_t paramId = 0;
    int32_t command = 0;
    float value = 0.0f;
};
