#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace t3k
{
// Where the model service is and where the client keeps its files.
//
// One configuration holds for the process. The application sets it from its
// settings at start-up; a stand-in service (the simulated program, the test
// program) pins its own, which then holds over whatever the settings say.
// A client reads the configuration when it is made.
struct ServiceConfig
{
    static constexpr const char* defaultApiBase = "https://www.tone3000.com";
    static constexpr const char* defaultWebUrl = "https://www.tone3000.com";
    static constexpr const char* defaultClientId = "tarqon-edit-iii";
    static constexpr const char* apiPrefix = "/api/v1";

    // The service's address; resources are under apiPrefix.
    juce::String apiBase = defaultApiBase;
    // The web site, for pages opened in the browser.
    juce::String webUrl = defaultWebUrl;
    juce::String clientId = defaultClientId;
    // The loopback port of the sign-in redirect; 0 takes any free port.
    int redirectPort = 0;
    // Empty files take the defaults in the application-data folder.
    juce::File tokenStoreFile;
    juce::File modelCacheFolder;

    // apiBase without a trailing "/", then apiPrefix and the path.
    juce::String apiUrl (const juce::String& pathAndQuery) const;

    juce::File getTokenStoreFile() const;
    juce::File getModelCacheFolder() const;

    // The configuration in force: the pinned one when there is one, else the
    // one last set.
    // Whether the service's own address is plain http on this computer (the
    // simulated service): only then are plain-http loopback addresses in its
    // replies (model files, images) requested.
    bool isOnThisComputer() const;

    static ServiceConfig current();
    static void setCurrent (const ServiceConfig& config);
    // Pins a configuration, or with nullopt unpins it.
    static void pin (std::optional<ServiceConfig> config);
    static std::optional<ServiceConfig> getPinned();
};

// Pins a configuration for its lifetime and restores the previous pin.
class ScopedServiceConfig
{
public:
    explicit ScopedServiceConfig (const ServiceConfig& config) : previous (ServiceConfig::getPinned())
    {
        ServiceConfig::pin (config);
    }

    ~ScopedServiceConfig() { ServiceConfig::pin (previous); }

private:
    std::optional<ServiceConfig> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedServiceConfig)
};
}
