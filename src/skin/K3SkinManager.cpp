#include "skin/K3SkinManager.h"

TARQON_IMPLEMENT_SINGLETON (K3SkinManager)
