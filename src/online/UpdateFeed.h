#pragma once

#include "platform/WebAccess.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The editor's update feed: our own XML document, one Product per product
// type, each with its releases.
//
//     <UpdateFeed>
//       <Product type="0">
//         <Release version="1.16.0" manual="0" url="https://..." size="123" sha256="..."/>
//       </Product>
//     </UpdateFeed>
//
// Versions are up to three dotted numbers and compare as numbers ("1.16.0"
// is newer than "1.15.03"). A release that is not manual-only is offered for
// download, so it must name an address the program may request, its size and
// its SHA-256: the downloaded file is opened only when both match.
namespace updatefeed
{
using Version = std::array<int, 3>;

// Caps on what is taken from the web: the feed's text, and an installer.
constexpr juce::int64 maxFeedBytes = 1024 * 1024;
constexpr juce::int64 maxInstallerBytes = 1024LL * 1024 * 1024;

struct Release
{
    Version version {};
    juce::String versionText;
    bool manual = false;
    juce::String url;
    juce::int64 size = 0;
    // 64 lower-case hexadecimal digits.
    juce::String sha256;
};

struct Reading
{
    // The feed was fetched and is a well-formed update feed.
    bool read = false;
    // The newest release of the product; none when the product lists none.
    bool hasRelease = false;
    Release newest;
    // Why the feed could not be read (for the log, never shown as is).
    juce::String error;
};

// "1.16.0", "1.15.03", "2": one to three numbers of 0 to 99999, no sign or
// blank. False otherwise.
bool parseVersion (const juce::String& text, Version& version);
// Negative, 0 or positive as a is older, the same as or newer than b.
int compareVersions (const Version& a, const Version& b) noexcept;

// Reads the feed's text for the product type. A feed that is not XML, has
// another root, or lists a release with an unreadable version, or a
// downloadable one without a usable address, size or SHA-256, is not read.
Reading parseFeedText (const juce::String& text, int productType);
// The same over the document's bytes (UTF-8 unless it says otherwise).
Reading parseFeedData (const void* data, size_t size, int productType);
// The same over a parsed document; nullptr is an unreadable one.
Reading readFeed (const juce::XmlElement* root, int productType);

// Fetches the feed (WebAccess: https, or plain http only to this computer)
// and reads it. Blocks the calling thread; any thread. timeoutMs is the
// connection time-out (0: the default). cancel, when given, lets another
// thread end the fetch (the feed is then not read).
Reading fetchFeed (const juce::String& url, int productType, int timeoutMs, WebAccess::FetchCancel* cancel = nullptr);

// The file name an installer gets: the address's last path segment (without
// query or fragment, percent-decoding undone), made one legal file name.
// Empty when nothing usable is left ("", "." or "..").
juce::String downloadNameFor (const juce::String& url);
}
