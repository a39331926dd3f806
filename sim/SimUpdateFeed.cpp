#include "sim/SimUpdateFeed.h"

#include <juce_cryptography/juce_cryptography.h>

SimUpdateFeed::SimUpdateFeed() : SimUpdateFeed (Options()) {}

SimUpdateFeed::SimUpdateFeed (const Options& o) : options (o)
{
    installer.setSize ((size_t) juce::jmax (1, options.installerBytes));
    uint32_t x = 0x9e3779b9u;
    auto* bytes = static_cast<uint8_t*> (installer.getData());
    for (size_t i = 0; i < installer.getSize(); ++i)
    {
        // xorshift: an installer-like body that does not compress.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<uint8_t> (x);
    }

    server = std::make_unique<SimWebServer> ([this] (const SimWebServer::Request& request) { return answer (request); });

    auto sha = getInstallerSha256();
    if (options.wrongSha256)
        sha = juce::String::repeatedString ("0", 64);
    const auto size = (juce::int64) installer.getSize() + (options.wrongSize ? 1 : 0);
    const std::lock_guard<std::mutex> l (lock);
    feedText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<UpdateFeed>\n"
               "  <Product type=\"1\">\n"
               "    <Release version=\"9.0.0\" manual=\"1\"/>\n"
               "  </Product>\n"
               "  <Product type=\"0\">\n"
               "    <Release version=\"1.14.2\" manual=\"1\"/>\n"
               "    <Release version=\"" + options.version + "\" manual=\"" + (options.manual ? "1" : "0") + "\" url=\""
               + server->getBaseUrl() + getInstallerPath() + "\" size=\"" + juce::String (size) + "\" sha256=\"" + sha + "\"/>\n"
               "  </Product>\n"
               "</UpdateFeed>\n";
}

SimUpdateFeed::~SimUpdateFeed()
{
    // The server's threads stop before the content they read goes.
    server.reset();
}

juce::String SimUpdateFeed::getFeedText() const
{
    const std::lock_guard<std::mutex> l (lock);
    return feedText;
}

void SimUpdateFeed::setFeedText (const juce::String& text)
{
    const std::lock_guard<std::mutex> l (lock);
    feedText = text;
}

juce::String SimUpdateFeed::getInstallerSha256() const
{
    return juce::SHA256 (installer.getData(), installer.getSize()).toHexString().toLowerCase();
}

SimWebServer::Reply SimUpdateFeed::answer (const SimWebServer::Request& request) const
{
    if (request.method != "GET")
        return SimWebServer::Reply::json (405, "{}");
    if (request.path == feedPath)
    {
        const auto text = getFeedText();
        return SimWebServer::Reply::bytes (200, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()),
                                           "application/xml");
    }
    if (request.path == getInstallerPath())
        return SimWebServer::Reply::bytes (200, installer, "application/octet-stream");
    return SimWebServer::Reply::json (404, "{}");
}
