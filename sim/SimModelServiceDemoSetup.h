#pragma once

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ServiceConfig.h"
#include "sim/SimBrowser.h"
#include "sim/SimModelService.h"

#include <memory>
#include <optional>

// What the model service demonstration program runs its screens on: the
// simulated TONE3000 service on 127.0.0.1, the one model service client
// pointed at it, the process-wide image loader and preview player, and the
// in-process browser that answers the service's sign-in page.
//
// The client keeps its tokens and its model cache in a folder of the
// program's own under the application-data folder, never in the editor's
// token store. While the setup lives, its browser is the process's launcher:
// it visits the service's sign-in page itself (following the redirect to the
// sign-in listener, as a desktop browser would) and hands every other address
// to the launcher given for them. Tests build the same setup with a
// recording launcher.
class SimModelServiceDemoSetup
{
public:
    static constexpr const char* ownFolderName = "Model Service Demo";
    static constexpr const char* clientId = "tarqon-model-service-demo";

    SimModelServiceDemoSetup (const juce::File& appDataFolder, Launcher& otherAddresses,
                              const SimModelService::Options& options = SimModelService::Options::demonstrationCatalogue());
    // Everything the screens used: the screens must be gone by now.
    ~SimModelServiceDemoSetup();

    // False when the service could not open a local port.
    bool isRunning() const { return service->getServer().isRunning(); }

    SimModelService& getService() noexcept { return *service; }
    SimBrowser& getBrowser() noexcept { return *browser; }
    t3k::Client& getClient() noexcept { return *client; }
    const t3k::ServiceConfig& getConfig() const noexcept { return config; }

    // The program's folder under the application-data folder.
    static juce::File getOwnFolder (const juce::File& appDataFolder);

private:
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::optional<t3k::ServiceConfig> previousPin;
    std::unique_ptr<SimBrowser> browser;
    std::unique_ptr<t3k::Client> client;
    std::unique_ptr<ui::ImageLoader> imageLoader;

    JUCE_DECLARE_NON_COPYABLE (SimModelServiceDemoSetup)
};
