#pragma once

#include "modelsvc/client/ServiceConfig.h"

class GlobalConfiguration;

// The model service configuration the settings ask for: each setting that is
// not empty (or 0) replaces the built-in value.
t3k::ServiceConfig modelServiceConfigFrom (const GlobalConfiguration& settings);
