#include "sim/SimModelServiceDemoSetup.h"
#include "sim/SimEditorModelService.h"

#include "modelsvc/client/PreviewPlayer.h"

juce::File SimModelServiceDemoSetup::getOwnFolder (const juce::File& appDataFolder)
{
    return appDataFolder.getChildFile (ownFolderName);
}

namespace
{
// The demonstration's service keeps the sessions it issued in the program's
// own folder, so that a sign-in outlives the program's start.
SimModelService::Options withTokenFile (SimModelService::Options options, const juce::File& ownFolder)
{
    if (options.tokenFile == juce::File())
        options.tokenFile = ownFolder.getChildFile ("simulated-service-sessions.txt");
    return options;
}
}

SimModelServiceDemoSetup::SimModelServiceDemoSetup (const juce::File& appDataFolder, Launcher& otherAddresses,
                                                    const SimModelService::Options& options)
    : service (std::make_unique<SimModelService> (withTokenFile (options, getOwnFolder (appDataFolder))))
{
    config = simModelServiceConfig (*service, getOwnFolder (appDataFolder), clientId);
    previousPin = t3k::ServiceConfig::getPinned();
    t3k::ServiceConfig::pin (config);

    browser = std::make_unique<SimBrowser> (config.apiUrl ("/oauth/authorize"), &otherAddresses);
    Launcher::setInstance (browser.get());

    client = std::make_unique<t3k::Client> (config);
    imageLoader = std::make_unique<ui::ImageLoader>();
    t3k::audio::PreviewPlayer::getInstance();
}

SimModelServiceDemoSetup::~SimModelServiceDemoSetup()
{
    imageLoader.reset();
    client.reset();
    Launcher::setInstance (nullptr);
    // Waits for the visits still under way.
    browser.reset();
    t3k::ServiceConfig::pin (previousPin);
    service.reset();
}
