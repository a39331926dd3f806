// Arbitrary bytes through the editor's update-feed reader (as fetched bytes
// and as text), the version reader and comparison, and the download name.
#include "base/Utf8Text.h"
#include "online/UpdateFeed.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto reading = updatefeed::parseFeedData (data, size, 0);
    if (reading.read && reading.hasRelease)
    {
        // What the reader accepted holds what the download relies on.
        updatefeed::Version again {};
        if (! updatefeed::parseVersion (reading.newest.versionText, again) || again != reading.newest.version)
            __builtin_trap();
        if (! reading.newest.manual
            && (reading.newest.size <= 0 || reading.newest.size > updatefeed::maxInstallerBytes
                || reading.newest.sha256.length() != 64 || updatefeed::downloadNameFor (reading.newest.url).isEmpty()))
            __builtin_trap();
    }

    // The input split at its first zero byte: two versions, compared both
    // ways; the whole as an address.
    const auto* zero = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const auto firstSize = zero != nullptr ? static_cast<size_t> (zero - data) : size;
    const auto first = decodeUtf8Text (data, firstSize);
    const auto secondStart = zero != nullptr ? firstSize + 1 : size;
    const auto second = decodeUtf8Text (data + secondStart, size - secondStart);
    updatefeed::Version a {}, b {};
    if (updatefeed::parseVersion (first, a) && updatefeed::parseVersion (second, b))
        if (updatefeed::compareVersions (a, b) != -updatefeed::compareVersions (b, a))
            __builtin_trap();

    const auto name = updatefeed::downloadNameFor (first);
    if (name == "." || name == ".." || name.containsChar ('/') || name.containsChar ('\\'))
        __builtin_trap();
    updatefeed::parseFeedText (first, 0);
    return 0;
}
