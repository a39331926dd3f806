#include "sim/SimEditorModelService.h"

namespace
{
SimModelService::Options serviceOptions (const juce::File& ownFolder)
{
    SimModelService::Options options;
    // The catalogue answers without a sign-in here.
    options.openCatalogue = true;
    options.tokenFile = ownFolder.getChildFile ("simulated-service-sessions.txt");
    return options;
}
}

t3k::ServiceConfig simModelServiceConfig (const SimModelService& service, const juce::File& ownFolder,
                                          const juce::String& clientId)
{
    t3k::ServiceConfig config;
    config.apiBase = service.getBaseUrl();
    config.webUrl = service.getBaseUrl();
    config.clientId = clientId;
    config.tokenStoreFile = ownFolder.getChildFile ("tone3000-session.settings");
    config.modelCacheFolder = ownFolder.getChildFile ("TONE3000 Models");
    return config;
}

std::unique_ptr<SimBrowser> SimEditorModelService::makeSignInBrowser (Launcher* otherAddresses) const
{
    return std::make_unique<SimBrowser> (config.apiUrl ("/oauth/authorize"), otherAddresses);
}

juce::File SimEditorModelService::getOwnFolder (const juce::File& appDataFolder)
{
    return appDataFolder.getChildFile (ownFolderName);
}

SimEditorModelService::SimEditorModelService (const juce::File& appDataFolder)
    : service (std::make_unique<SimModelService> (serviceOptions (getOwnFolder (appDataFolder))))
{
    config = simModelServiceConfig (*service, getOwnFolder (appDataFolder), clientId);
    previousPin = t3k::ServiceConfig::getPinned();
    t3k::ServiceConfig::pin (config);
}

SimEditorModelService::~SimEditorModelService()
{
    t3k::ServiceConfig::pin (previousPin);
    service.reset();
}
