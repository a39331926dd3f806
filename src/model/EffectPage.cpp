#include "model/EffectPage.h"

bool EffectPage::matchesSelectorValue (int32_t value) const noexcept
{
    if (selectorParamId == -1)
        return false;
    if (selectorValues.isEmpty())
        return true;
    return selectorValues.contains (static_cast<int16_t> (value));
}
