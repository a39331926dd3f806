#pragma once

#include "device/link/PortPass.h"

// The pass tests give the transport when they drive it themselves, with no
// main window (and so no gate) around it. Tests only: a source scan keeps
// this name out of the program's own code.
struct PortPassForTests
{
    // One pass for the whole run, so that a scan lent it may keep it.
    static const PortPass& pass()
    {
        static const PortPass issued { PortPass::Issued {} };
        return issued;
    }
};
