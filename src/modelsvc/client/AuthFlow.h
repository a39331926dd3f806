#pragma once

#include "modelsvc/client/Client.h"

#include <functional>
#include <memory>

namespace t3k
{
// A sign-in flow. start reports its outcome exactly once, on the message
// thread; cancel reports "cancelled" at once (nothing when the flow has
// already finished).
class AuthFlow
{
public:
    using Callback = std::function<void (const FlowResult&)>;

    virtual ~AuthFlow() = default;
    virtual void start (const AuthFlowOptions& options, Callback callback) = 0;
    virtual void cancel() = 0;
};

// Signs in through the desktop's web browser: the service's authorisation
// page (PKCE, S256) redirects to a listener on 127.0.0.1, whose code the
// client exchanges for tokens.
//
// The listener has a thread of its own that takes one request per
// connection (at most 8 KiB within 5 s), answers a fixed page that echoes
// nothing, and hands the redirect to the message thread. Requests to other
// paths get 404 and the flow waits on. The client must outlive the flow.
class BrowserAuthFlow final : public AuthFlow
{
public:
    static constexpr const char* portErrorText = "Could not open a local port for the sign-in redirect.";
    static constexpr const char* browserErrorText = "Could not open your browser.";
    static constexpr int readTimeoutMs = 5000;

    static std::unique_ptr<AuthFlow> create (Client& client);

    explicit BrowserAuthFlow (Client& client);
    ~BrowserAuthFlow() override;

    void start (const AuthFlowOptions& options, Callback callback) override;
    void cancel() override;

    // The listener's port and the address its socket is bound to, read back
    // from the socket ("127.0.0.1:port"); empty when not listening.
    int getPort() const;
    juce::String getBoundAddress() const;
    // The authorisation address the browser was sent to (no secret in it:
    // the verifier stays in memory).
    juce::String getAuthorizeUrl() const;

    // The PKCE challenge of a verifier: base64url (no padding) of its
    // SHA-256.
    static juce::String challengeFor (const juce::String& verifier);
    static juce::String base64Url (const void* data, size_t size);

private:
    class Listener;
    void handleRedirect (const juce::MemoryBlock& requestHead);
    void finish (const FlowResult& result);
    void stopListening();

    Client& client;
    std::unique_ptr<Listener> listener;
    juce::String state, verifier, redirectUri, authorizeUrl;
    Callback callback;
    bool started = false, finished = false;
    // Callbacks posted to the message thread hold this weakly.
    std::shared_ptr<int> alive = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE (BrowserAuthFlow)
};
}
