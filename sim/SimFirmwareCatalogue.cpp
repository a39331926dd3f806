#include "sim/SimFirmwareCatalogue.h"

#include "sim/SimFirmwareImage.h"

namespace
{
juce::MemoryBlock utf8Bytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
}

SimFirmwareCatalogue::SimFirmwareCatalogue() : SimFirmwareCatalogue (Options()) {}

SimFirmwareCatalogue::SimFirmwareCatalogue (const Options& o) : options (o)
{
    std::vector<uint32_t> words (static_cast<size_t> (juce::jmax (1, options.imageWords)));
    uint32_t x = 0x2545f491u;
    for (auto& w : words)
    {
        // xorshift: content that does not compress.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        w = x;
    }
    firmwareFile = SimFirmware::joinFrames (SimFirmware::buildImage (static_cast<uint8_t> (options.model), SimFirmware::firmwareHeader,
                                                                     words, options.major, options.revision, options.model));

    notes = "Firmware " + juce::String (options.major) + "." + juce::String (options.revision).paddedLeft ('0', 2) + "\n\n"
            "New\n"
            "- Two new amplifier models in the Modern family.\n"
            "- The tuner shows cents to one decimal place.\n\n"
            "Fixed\n"
            "- A scene change could drop the delay's tail.\n"
            "- Renaming a preset from the unit's front panel kept the old name in the preset list.\n";

    server = std::make_unique<SimWebServer> ([this] (const SimWebServer::Request& request) { return answer (request); });

    const auto base = server->getBaseUrl();
    const auto model = juce::String (options.model);
    const std::lock_guard<std::mutex> l (lock);
    feedText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<FIRMWARE_FEED>\n"
               "  <PRODUCT modelID=\"" + model + "\" name=\"Tarqon III\">\n"
               "    <VERSION major=\"" + juce::String (options.major) + "\" revision=\"" + juce::String (options.revision)
               + "\" compatibility=\"" + (options.compatibility ? "true" : "false") + "\" eol=\"" + (options.eol ? "true" : "false")
               + "\" encrypted=\"false\">\n"
               "      <FIRMWARE url=\"" + base + "/firmware/" + model + "/firmware.syx\" isZip=\"false\"/>\n"
               "      <RELEASENOTES url=\"" + base + "/firmware/notes.txt\"/>\n"
               "      <EOLNOTES url=\"" + base + "/firmware/eol.txt\"/>\n"
               "      <FACTORYPRESETS url=\"" + base + "/firmware/" + model + "/factory-presets.syx\"/>\n"
               "    </VERSION>\n"
               "  </PRODUCT>\n"
               "</FIRMWARE_FEED>\n";
}

SimFirmwareCatalogue::~SimFirmwareCatalogue()
{
    // The server's threads stop before the content they read goes.
    server.reset();
}

juce::String SimFirmwareCatalogue::getFeedText() const
{
    const std::lock_guard<std::mutex> l (lock);
    return feedText;
}

juce::MemoryBlock SimFirmwareCatalogue::getFirmwareFile() const
{
    return firmwareFile;
}

juce::String SimFirmwareCatalogue::getReleaseNotes() const
{
    return notes;
}

void SimFirmwareCatalogue::setFeedText (const juce::String& text)
{
    const std::lock_guard<std::mutex> l (lock);
    feedText = text;
}

SimWebServer::Reply SimFirmwareCatalogue::answer (const SimWebServer::Request& request) const
{
    if (request.method != "GET")
        return SimWebServer::Reply::json (405, "{}");

    const auto model = juce::String (options.model);
    if (request.path == "/rss/firmware/firmware.xml")
        return SimWebServer::Reply::bytes (200, utf8Bytes (getFeedText()), "application/rss+xml");
    if (request.path == "/firmware/notes.txt")
        return SimWebServer::Reply::bytes (200, utf8Bytes (notes), "text/plain; charset=utf-8");
    if (request.path == "/firmware/eol.txt")
        return SimWebServer::Reply::bytes (200, utf8Bytes ("This is the final firmware for this unit.\n"), "text/plain; charset=utf-8");
    if (request.path == "/firmware/" + model + "/firmware.syx")
        return SimWebServer::Reply::bytes (200, firmwareFile, "application/octet-stream");
    if (request.path == "/support")
        return SimWebServer::Reply::bytes (200, utf8Bytes ("<html><body>Support</body></html>"), "text/html");
    return SimWebServer::Reply::json (404, "{}");
}
