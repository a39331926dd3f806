#pragma once

#include "base/SingletonHolder.h"
#include "skin/ImageDepot.h"

// The Tarqon III's image depot: ties each block image set to the effect
// instances it depicts, by the set's name.
class K3ImageDepot : public ImageDepot
{
public:
    K3ImageDepot() = default;
    ~K3ImageDepot() override = default;

    // For every registered set whose name is in the table (exact, letter
    // case included), appends the listed effect ids; other sets get none.
    void loadImageSets() override;

    TARQON_DECLARE_SINGLETON (K3ImageDepot)
};
