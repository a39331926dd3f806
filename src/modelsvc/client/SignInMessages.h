#pragma once

#include "modelsvc/client/Client.h"

#include <cstddef>
#include <optional>
#include <vector>

// The messages of signing in that come from outside: the browser's request
// to the loopback listener, and the token endpoint's reply.
namespace t3k::signin
{
// The request line of one HTTP request as the loopback listener reads it.
struct CallbackRequest
{
    bool complete = false;   // a whole request line arrived
    juce::String method;
    juce::String path;       // without the query, not decoded
    std::vector<std::pair<juce::String, juce::String>> fields;   // the query, decoded, in order

    // The first field of the name, or empty.
    juce::String field (const juce::String& name) const;
    bool hasField (const juce::String& name) const;
    // GET of the path "/callback".
    bool isCallback() const;
};

// Reads the head of a request (at most maxRequestBytes are looked at). Only
// the request line counts; a line that is not "METHOD target HTTP/1.x" is not
// complete.
CallbackRequest readCallbackRequest (const void* data, size_t size);

constexpr size_t maxRequestBytes = 8 * 1024;

// Percent-decoding of one query component ("+" is a blank); bytes that do
// not form UTF-8 become U+FFFD.
juce::String decodeQueryComponent (const juce::String& text);

// The outcome of the redirect: a result to report at once, or the code to
// exchange (with the tone id to report after the exchange).
struct RedirectOutcome
{
    std::optional<FlowResult> result;
    juce::String code;
    juce::String toneId;
};

// A state other than the one expected gives "state_mismatch", whatever else
// the redirect carries; then "error" gives status 2 with its text (printable
// characters only, cut to maxErrorLength); "canceled=true" gives status 1;
// no code gives "missing_code".
RedirectOutcome evaluateRedirect (const CallbackRequest& request, const juce::String& expectedState);

constexpr int maxErrorLength = 200;

// The token endpoint's reply: both tokens, and the expiry from "expires_in"
// (seconds after nowMs; 0 when the reply gives none). Nothing when the body
// is not JSON or lacks either token.
std::optional<TokenSet> readTokenReply (const void* data, size_t size, juce::int64 nowMs);
}
