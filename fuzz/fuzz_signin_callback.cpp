// What reaches the sign-in from outside: any bytes as the request the
// loopback listener reads (its request line and query, then the redirect's
// outcome against a fixed state), and the same bytes as the token endpoint's
// reply.
#include "modelsvc/client/SignInMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace t3k;

    const auto request = signin::readCallbackRequest (data, size);
    if (! request.complete && (! request.fields.empty() || request.isCallback()))
        std::abort();
    const auto outcome = signin::evaluateRedirect (request, "expected-state");
    if (outcome.result.has_value())
    {
        if (outcome.result->message.length() > signin::maxErrorLength)
            std::abort();
        for (const auto c : outcome.result->message)
            if (c < 0x20 || c == 0x7f)
                std::abort();
    }
    else if (outcome.code.isEmpty() || request.field ("state") != "expected-state")
    {
        // A code goes on only with the right state.
        std::abort();
    }

    if (const auto tokens = signin::readTokenReply (data, size, 1000))
        if (tokens->accessToken.isEmpty() || tokens->refreshToken.isEmpty() || tokens->expiresAtMs < 0)
            std::abort();
    return 0;
}
