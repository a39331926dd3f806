#pragma once

#include "model/ObjectSetCnt.h"

// The block change counters a page's communication mixin watches: one item
// per watched block with the unit's change count, the count the page last
// acted upon, and a 3000 ms hold that marks a counter request in flight.
//
// Whether the unit keeps block counters at all is asked of the application's
// device manager once and remembered; without an application or device
// manager the answer is no and nothing is remembered, so that a manager that
// appears later is still asked.
class BlockSetCnt : public ObjectSetCnt
{
public:
    BlockSetCnt() = default;

    bool countersSupported() override;
};
