#include "footctl/PkLayoutData.h"

void PkFunctionData::swapContents (PkFunctionData& source) noexcept
{
    if (&source == this)
        return;

    valid = source.valid;
    category = source.category;
    function = source.function;
    displayFunc = source.displayFunc;
    displayCustom.swapWith (source.displayCustom);
    params = source.params;
    ringColor = source.ringColor;
    links = source.links;
    views = source.views;
}

void PkSwitchData::swapContents (PkSwitchData& source) noexcept
{
    if (&source == this)
        return;

    tap.swapContents (source.tap);
    hold.swapContents (source.hold);
    perPresetOverride = source.perPresetOverride;
}

void PkLayoutData::swapContents (PkLayoutData& source) noexcept
{
    if (&source == this)
        return;

    valid = source.valid;
    name.swapWith (source.name);
    for (size_t i = 0; i < switches.size(); ++i)
        switches[i].swapContents (source.switches[i]);
}
