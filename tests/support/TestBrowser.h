#pragma once

#include "sim/SimBrowser.h"

namespace testsupport
{
// The sign-in tests' web browser: the simulated one, visiting every address
// it is asked to open.
using TestBrowser = SimBrowser;
}
