#pragma once

#include "platform/WebAccess.h"
#include "updater/catalogue/FirmwareReleaseInfo.h"

#include <optional>

// The maker's firmware feed: an XML document on the maker's web site that
// lists, per device model, the current release with its firmware file, its
// notes and its factory presets.
namespace FirmwareSite
{
// The maker's web site.
constexpr const char* defaultSiteUrl = "https://quorvel.example.com";
constexpr const char* feedPath = "/rss/firmware/firmware.xml";
constexpr const char* supportPath = "/support";

// The site in force: the pinned one (the simulated program and tests pin
// their stand-in's address) or the maker's.
juce::String siteUrl();
// The site followed by feedPath, and by supportPath.
juce::String feedUrl();
juce::String supportUrl();
// Pins a site, or with nullopt unpins it. Thread-safe.
void pin (std::optional<juce::String> site);
}

// Caps on what the catalogue takes from the web: a fetched text, and a
// downloaded firmware file.
constexpr juce::int64 maxFetchedTextBytes = 1024 * 1024;
constexpr juce::int64 maxFirmwareBytes = 64 * 1024 * 1024;

// The whole text of the document at the address (read as UTF-8; bad bytes
// become U+FFFD). Empty when the address is not an https one, no successful
// answer came, or the text is longer than maxFetchedTextBytes. timeoutMs is
// the connection time-out; 0 takes the default. cancel, when given, lets
// another thread end the fetch (then the text is empty).
juce::String fetchUrlText (const juce::String& url, int timeoutMs, WebAccess::FetchCancel* cancel = nullptr);

// Reads the feed and fills the record from every PRODUCT whose modelID
// equals the model in its low 16 bits and that has a VERSION, in document
// order: single values are the last product's, zip assets accumulate. True
// when at least one product matched; otherwise the record is unchanged.
// cancel, when given, ends the feed's and the notes' fetches from another
// thread.
bool parseFirmwareFeed (uint16_t model, FirmwareReleaseInfo& record, int timeoutMs,
                        WebAccess::FetchCancel* cancel = nullptr);

// The same over a feed text already fetched; the notes are still fetched.
bool parseFirmwareFeedText (const juce::String& feedText, uint16_t model, FirmwareReleaseInfo& record, int timeoutMs,
                            WebAccess::FetchCancel* cancel = nullptr);
