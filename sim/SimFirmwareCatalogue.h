#pragma once

#include "sim/SimWebServer.h"

#include <memory>
#include <mutex>

// The maker's firmware catalogue, simulated on a SimWebServer: the feed at
// "/rss/firmware/firmware.xml" lists one release for the model, with its
// release notes ("/firmware/notes.txt"), its firmware file
// ("/firmware/<model>/firmware.syx", a firmware-like image the simulated
// unit takes) and its factory presets; the support page answers at
// "/support". The site's address is getBaseUrl().
//
// Thread-safe: routes run on the server's threads.
class SimFirmwareCatalogue
{
public:
    struct Options
    {
        int model = 16;
        // The release offered.
        int major = 34;
        int revision = 0;
        bool compatibility = true;
        bool eol = false;
        // Words of the firmware image.
        int imageWords = 4096;
    };

    SimFirmwareCatalogue();
    explicit SimFirmwareCatalogue (const Options& options);
    ~SimFirmwareCatalogue();

    SimWebServer& getServer() noexcept { return *server; }
    juce::String getBaseUrl() const { return server->getBaseUrl(); }

    // The feed as served, and the firmware file's bytes.
    juce::String getFeedText() const;
    juce::MemoryBlock getFirmwareFile() const;
    juce::String getReleaseNotes() const;

    // Replaces the feed's text (for example with one that lists other
    // products).
    void setFeedText (const juce::String& text);

private:
    SimWebServer::Reply answer (const SimWebServer::Request& request) const;

    Options options;
    mutable std::mutex lock;
    juce::String feedText;
    juce::String notes;
    juce::MemoryBlock firmwareFile;
    std::unique_ptr<SimWebServer> server;

    JUCE_DECLARE_NON_COPYABLE (SimFirmwareCatalogue)
};
