#pragma once

#include "device/link/ParamAddress.h"

// A parameter edit's address, spelled out in one call.
inline ParamAddress address (uint16_t effect, uint16_t param, int32_t command, float value)
{
    ParamAddress a;
    a.effectId = effect;
    a.paramId = param;
    a.command = command;
    a.value = value;
    return a;
}
