// The stored sign-in tokens read back from disk, where anything may have been
// written: any bytes as the clear blob, as the protected blob (under a key
// made once for the run), and as the text of the properties file.
#include "base/Utf8Text.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/DataProtector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
const DataProtector& protector()
{
    static const DataProtector instance (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                             .getChildFile ("fuzz-token-store.key"));
    return instance;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace t3k;

    if (const auto tokens = TokenStore::decode (data, size))
    {
        // What reads as a blob writes back as the same bytes.
        const auto again = TokenStore::encode (*tokens);
        if (again.getSize() != size || memcmp (again.getData(), data, size) != 0)
            std::abort();
    }

    // Protected blobs from the input are never accepted: none carries the
    // tag of the run's key.
    if (protector().unprotect (data, size).has_value())
        std::abort();

    if (const auto blob = TokenStore::readStoredBlob (decodeUtf8Text (data, size)))
        protector().unprotect (*blob);
    return 0;
}
