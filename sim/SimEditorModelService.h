#pragma once

#include "modelsvc/client/ServiceConfig.h"
#include "sim/SimBrowser.h"
#include "sim/SimModelService.h"

#include <memory>
#include <optional>

// The simulated editor's model service: the simulated TONE3000 service on
// 127.0.0.1 with its catalogue open, and the client configuration that points
// the editor at it, pinned while the object lives.
//
// The editor's own token file may hold a user's sign-in to the real service:
// the simulated editor never reads, sends or replaces it. Its client keeps
// its tokens and its model cache in a folder of its own under the
// application-data folder, and the service keeps the sessions it issued in
// that folder too, so that a sign-in outlives the program's start as it does
// with the real service.
// The client configuration for a simulated service: its address, the client
// id, and the token file and model cache in the program's own folder.
t3k::ServiceConfig simModelServiceConfig (const SimModelService& service, const juce::File& ownFolder,
                                          const juce::String& clientId);

class SimEditorModelService
{
public:
    static constexpr const char* ownFolderName = "Simulated Model Service";
    static constexpr const char* clientId = "simulated-client";

    explicit SimEditorModelService (const juce::File& appDataFolder);
    // Restores the configuration that was pinned before.
    ~SimEditorModelService();

    // False when the service could not open a local port.
    bool isRunning() const { return service->getServer().isRunning(); }

    SimModelService& getService() noexcept { return *service; }
    const t3k::ServiceConfig& getConfig() const noexcept { return config; }

    // The simulated editor's folder under the application-data folder.
    static juce::File getOwnFolder (const juce::File& appDataFolder);

    // The in-process browser the simulated editor signs in with: it visits
    // the service's sign-in page, which redirects to the editor's loopback
    // listener, and hands every other address to `otherAddresses`.
    std::unique_ptr<SimBrowser> makeSignInBrowser (Launcher* otherAddresses) const;

private:
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::optional<t3k::ServiceConfig> previousPin;

    JUCE_DECLARE_NON_COPYABLE (SimEditorModelService)
};
