#include "device/engine/NamDevice.h"

#include <cstring>

NamModelInfo makeEmptyNamModelInfo() noexcept
{
    NamModelInfo info;
    std::memset (&info, 0, sizeof (info));
    info.loudness = NamModelRecord::notGiven();
    info.gain = NamModelRecord::notGiven();
    info.inputLevelDbu = NamModelRecord::notGiven();
    info.outputLevelDbu = NamModelRecord::notGiven();
    return info;
}
