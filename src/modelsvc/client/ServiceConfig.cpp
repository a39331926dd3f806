#include "modelsvc/client/ServiceConfig.h"

#include "platform/WebRequest.h"

#include "platform/Folders.h"

namespace t3k
{
namespace
{
juce::CriticalSection& configLock()
{
    static juce::CriticalSection lock;
    return lock;
}

ServiceConfig& setConfig()
{
    static ServiceConfig config;
    return config;
}

std::optional<ServiceConfig>& pinnedConfig()
{
    static std::optional<ServiceConfig> config;
    return config;
}
}

juce::String ServiceConfig::apiUrl (const juce::String& pathAndQuery) const
{
    auto base = apiBase;
    while (base.endsWithChar ('/'))
        base = base.dropLastCharacters (1);
    return base + apiPrefix + pathAndQuery;
}

bool ServiceConfig::isOnThisComputer() const
{
    return WebRequest::getOrigin (apiBase).startsWith ("http://");
}

juce::File ServiceConfig::getTokenStoreFile() const
{
    if (tokenStoreFile != juce::File())
        return tokenStoreFile;
    return Folders::get().getAppDataFolder().getChildFile ("tone3000-session.settings");
}

juce::File ServiceConfig::getModelCacheFolder() const
{
    if (modelCacheFolder != juce::File())
        return modelCacheFolder;
    return Folders::get().getAppDataFolder().getChildFile ("TONE3000 Models");
}

ServiceConfig ServiceConfig::current()
{
    const juce::ScopedLock sl (configLock());
    return pinnedConfig().has_value() ? *pinnedConfig() : setConfig();
}

void ServiceConfig::setCurrent (const ServiceConfig& config)
{
    const juce::ScopedLock sl (configLock());
    setConfig() = config;
}

void ServiceConfig::pin (std::optional<ServiceConfig> config)
{
    const juce::ScopedLock sl (configLock());
    pinnedConfig() = std::move (config);
}

std::optional<ServiceConfig> ServiceConfig::getPinned()
{
    const juce::ScopedLock sl (configLock());
    return pinnedConfig();
}
}
