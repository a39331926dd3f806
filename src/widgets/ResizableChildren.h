#pragma once

#include "widgets/QVLResizableComponent.h"

// For a composite that draws its skinned children inside its own transform:
// each child takes the composite's scale factor and records its bounds,
// without a transform of its own. A null child is passed over.
inline void passScaleToChild (const QVLResizableComponent& composite, QVLResizableComponent* child)
{
    if (child == nullptr)
        return;
    child->scaleFactor = composite.scaleFactor;
    child->applyScale (false);
}
