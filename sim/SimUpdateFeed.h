#pragma once

#include "sim/SimWebServer.h"

#include <memory>
#include <mutex>

// The editor's update feed, simulated on a SimWebServer: the feed at
// "/rss/editor/update.xml" lists one release of the editor (product type 0)
// with its installer at "/downloads/<installerName>", whose size and SHA-256
// the feed gives. getFeedUrl() is the feed's address.
//
// Thread-safe: routes run on the server's threads.
class SimUpdateFeed
{
public:
    static constexpr const char* feedPath = "/rss/editor/update.xml";

    struct Options
    {
        juce::String version { "1.16.0" };
        bool manual = false;
        juce::String installerName { "TarqonEditIII-1.16.0-setup.bin" };
        int installerBytes = 256 * 1024;
        // The feed names a size one byte larger, or another SHA-256, than
        // the installer served.
        bool wrongSize = false;
        bool wrongSha256 = false;
    };

    SimUpdateFeed();
    explicit SimUpdateFeed (const Options& options);
    ~SimUpdateFeed();

    SimWebServer& getServer() noexcept { return *server; }
    juce::String getBaseUrl() const { return server->getBaseUrl(); }
    juce::String getFeedUrl() const { return server->getBaseUrl() + feedPath; }
    juce::String getInstallerPath() const { return "/downloads/" + options.installerName; }

    juce::String getFeedText() const;
    void setFeedText (const juce::String& text);
    juce::MemoryBlock getInstaller() const { return installer; }
    // The installer's SHA-256 in lower-case hexadecimal.
    juce::String getInstallerSha256() const;

private:
    SimWebServer::Reply answer (const SimWebServer::Request& request) const;

    Options options;
    juce::MemoryBlock installer;
    mutable std::mutex lock;
    juce::String feedText;
    std::unique_ptr<SimWebServer> server;

    JUCE_DECLARE_NON_COPYABLE (SimUpdateFeed)
};
