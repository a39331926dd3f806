#pragma once

#include "base/SingletonHolder.h"
#include "skin/SkinManager.h"

// The application's skin document: the singleton container creates the one
// instance through its holder. It behaves exactly as SkinManager; the
// firmware updater uses a plain SkinManager of its own.
class K3SkinManager : public SkinManager
{
public:
    K3SkinManager() = default;
    ~K3SkinManager() override = default;

    TARQON_DECLARE_SINGLETON (K3SkinManager)
};
