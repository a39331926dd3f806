#include "modelsvc/client/AuthFlow.h"

#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/client/SignInMessages.h"
#include "platform/Launcher.h"
#include "platform/SecureRandom.h"
#include "platform/WebRequest.h"
#include "platform/WorkerStop.h"

#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

namespace t3k
{
namespace
{
// The page the browser shows after the redirect. It is the same for every
// request and holds nothing of the request.
const char* const finishedPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tarqon-Edit III</title></head>"
    "<body style=\"font-family:sans-serif;background:#1e1f23;color:#e4e4e4;text-align:center;padding-top:80px\">"
    "<h2>Sign-in finished</h2><p>You can close this window and return to Tarqon-Edit III.</p></body></html>";
const char* const failedPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tarqon-Edit III</title></head>"
    "<body style=\"font-family:sans-serif;background:#1e1f23;color:#e4e4e4;text-align:center;padding-top:80px\">"
    "<h2>Sign-in failed</h2><p>You can close this window and return to Tarqon-Edit III.</p></body></html>";
const char* const notFoundPage = "<!DOCTYPE html><html><body>Not found</body></html>";

std::string httpReply (int status, const char* reason, const char* page)
{
    std::string reply = "HTTP/1.1 " + std::to_string (status) + " " + reason + "\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\n";
    reply += "Content-Length: " + std::to_string (strlen (page)) + "\r\n";
    reply += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    reply += page;
    return reply;
}
}

//==============================================================================
// The loopback listener: one thread, one connection at a time.
class BrowserAuthFlow::Listener final : public juce::Thread
{
public:
    using OnRedirect = std::function<void (const juce::MemoryBlock&)>;

    Listener() : juce::Thread ("Sign-in redirect") {}

    ~Listener() override { stop(); }

    // Binds 127.0.0.1 only: JUCE would bind every interface without it.
    bool open (int port)
    {
        return socket.createListener (port, "127.0.0.1");
    }

    // Hands the first callback that carries the expected state to the
    // handler; callbacks with another state (any other local process could
    // send one) are answered and otherwise ignored.
    void begin (const juce::String& state, OnRedirect handler)
    {
        expectedState = state;
        onRedirect = std::move (handler);
        startThread();
    }

    void stop()
    {
        // Every wait of the listener is a slice of at most 100 ms that looks
        // at the exit flag.
        workerstop::stop (*this, 4 * readTimeoutMs);
        socket.close();
    }

    int getPort() const { return socket.getBoundPort(); }

    juce::String getBoundAddress() const
    {
        const auto handle = socket.getRawSocketHandle();
        if (handle < 0)
            return {};
        sockaddr_in address {};
        socklen_t length = sizeof (address);
        if (::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length) != 0 || address.sin_family != AF_INET)
            return {};
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop (AF_INET, &address.sin_addr, text, sizeof (text)) == nullptr)
            return {};
        return juce::String (text) + ":" + juce::String (ntohs (address.sin_port));
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            const auto ready = socket.waitUntilReady (true, 100);
            if (ready < 0)
                break;
            if (ready == 0)
                continue;
            std::unique_ptr<juce::StreamingSocket> connection (socket.waitForNextConnection());
            if (connection == nullptr)
                continue;

            const auto head = readHead (*connection);
            const auto request = signin::readCallbackRequest (head.getData(), head.getSize());
            if (! request.isCallback())
            {
                send (*connection, httpReply (request.complete ? 404 : 400, request.complete ? "Not Found" : "Bad Request",
                                              notFoundPage));
                continue;
            }
            if (expectedState.isEmpty() || request.field ("state") != expectedState)
            {
                send (*connection, httpReply (400, "Bad Request", notFoundPage));
                continue;
            }
            const bool failed = request.hasField ("error") || request.field ("canceled") == "true"
                                || request.field ("code").isEmpty();
            send (*connection, httpReply (200, "OK", failed ? failedPage : finishedPage));
            if (onRedirect)
                onRedirect (head);
            return;
        }
    }

    // The request's head: up to the blank line, at most 8 KiB, within the
    // read time (real time: this waits on a socket).
    juce::MemoryBlock readHead (juce::StreamingSocket& connection)
    {
        std::string head;
        const auto started = juce::Time::getMillisecondCounter();
        while (head.size() < signin::maxRequestBytes && ! threadShouldExit())
        {
            const auto elapsed = (int) (juce::Time::getMillisecondCounter() - started);
            if (elapsed >= readTimeoutMs)
                break;
            const auto ready = connection.waitUntilReady (true, std::min (100, readTimeoutMs - elapsed));
            if (ready < 0)
                break;
            if (ready == 0)
                continue;
            char chunk[1024];
            const auto wanted = (int) std::min (sizeof (chunk), signin::maxRequestBytes - head.size());
            const auto got = connection.read (chunk, wanted, false);
            if (got <= 0)
                break;
            head.append (chunk, (size_t) got);
            if (head.find ("\r\n\r\n") != std::string::npos)
                break;
        }
        return juce::MemoryBlock (head.data(), head.size());
    }

    static void send (juce::StreamingSocket& connection, const std::string& reply)
    {
        connection.write (reply.data(), (int) reply.size());
    }

    juce::StreamingSocket socket;
    juce::String expectedState;
    OnRedirect onRedirect;
};

//==============================================================================
std::unique_ptr<AuthFlow> BrowserAuthFlow::create (Client& client)
{
    return std::make_unique<BrowserAuthFlow> (client);
}

BrowserAuthFlow::BrowserAuthFlow (Client& c) : client (c) {}

BrowserAuthFlow::~BrowserAuthFlow()
{
    alive.reset();
    stopListening();
}

juce::String BrowserAuthFlow::base64Url (const void* data, size_t size)
{
    return juce::Base64::toBase64 (data, size).replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
}

juce::String BrowserAuthFlow::challengeFor (const juce::String& codeVerifier)
{
    const auto utf8 = codeVerifier.toStdString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest (utf8.data(), utf8.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return base64Url (digest, length);
}

void BrowserAuthFlow::start (const AuthFlowOptions& options, Callback onResult)
{
    if (started)
        return;
    started = true;
    callback = std::move (onResult);

    const auto verifierBytes = SecureRandom::bytes (32);
    const auto stateBytes = SecureRandom::bytes (16);
    if (verifierBytes.getSize() != 32 || stateBytes.getSize() != 16)
    {
        finish ({ FlowResult::failed, {}, "The system's random source failed." });
        return;
    }
    verifier = base64Url (verifierBytes.getData(), verifierBytes.getSize());
    state = base64Url (stateBytes.getData(), stateBytes.getSize());

    const auto& config = client.getConfig();
    listener = std::make_unique<Listener>();
    if (! listener->open (config.redirectPort))
    {
        listener.reset();
        finish ({ FlowResult::failed, {}, portErrorText });
        return;
    }
    redirectUri = "http://127.0.0.1:" + juce::String (listener->getPort()) + "/callback";

    juce::String url = config.apiUrl ("/oauth/authorize");
    const auto add = [&url] (const juce::String& name, const juce::String& value)
    {
        url << (url.containsChar ('?') ? "&" : "?") << WebRequest::encodeComponent (name) << "="
            << WebRequest::encodeComponent (value);
    };
    add ("response_type", "code");
    add ("client_id", config.clientId);
    add ("redirect_uri", redirectUri);
    add ("state", state);
    add ("code_challenge", challengeFor (verifier));
    add ("code_challenge_method", "S256");
    if (options.promptMode == AuthFlowOptions::promptSelectTone)
        add ("prompt", "select_tone");
    else if (options.promptMode == AuthFlowOptions::promptLoadTone)
    {
        add ("prompt", "load_tone");
        add ("tone_id", options.toneId);
    }
    if (options.filter.gears.isNotEmpty())
        add ("gears", options.filter.gears);
    if (options.filter.format.isNotEmpty())
        add ("format", options.filter.format);
    if (options.filter.calibratedOnly)
        add ("calibrated", "true");
    if (options.filter.preview)
        add ("preview", "true");
    if (options.filter.locale.isNotEmpty())
        add ("locale", options.filter.locale);
    if (options.filter.architecture > 0)
        add ("architecture", juce::String (options.filter.architecture));
    if (options.menuBar)
        add ("menubar", "true");
    authorizeUrl = url;

    std::weak_ptr<int> weak = alive;
    listener->begin (state, [this, weak] (const juce::MemoryBlock& head) {
        juce::MessageManager::callAsync ([this, weak, head] {
            if (weak.lock() != nullptr)
                handleRedirect (head);
        });
    });

    if (! Launcher::get().openUrl (authorizeUrl))
        finish ({ FlowResult::failed, {}, browserErrorText });
}

void BrowserAuthFlow::handleRedirect (const juce::MemoryBlock& head)
{
    if (finished)
        return;
    stopListening();

    const auto request = signin::readCallbackRequest (head.getData(), head.getSize());
    const auto outcome = signin::evaluateRedirect (request, state);
    if (outcome.result.has_value())
    {
        finish (*outcome.result);
        return;
    }

    std::weak_ptr<int> weak = alive;
    const auto toneId = outcome.toneId;
    client.exchangeAuthorizationCode (outcome.code, verifier, redirectUri, [this, weak, toneId] (const Result<Nothing>& result) {
        if (weak.lock() == nullptr)
            return;
        if (result.ok)
            finish ({ FlowResult::succeeded, toneId, {} });
        else
            finish ({ FlowResult::failed, {}, errorMessageForStatus (result.error, "Sign-in") });
    });
}

void BrowserAuthFlow::cancel()
{
    if (! started || finished)
        return;
    // A code exchange may be running: its tokens are not to be stored.
    client.abandonSignIn();
    finish ({ FlowResult::cancelled, {}, {} });
}

void BrowserAuthFlow::finish (const FlowResult& result)
{
    if (finished)
        return;
    finished = true;
    stopListening();
    verifier = {};
    if (auto report = std::move (callback))
        report (result);
}

void BrowserAuthFlow::stopListening()
{
    if (listener != nullptr)
        listener->stop();
}

int BrowserAuthFlow::getPort() const
{
    return listener != nullptr ? listener->getPort() : -1;
}

juce::String BrowserAuthFlow::getBoundAddress() const
{
    return listener != nullptr ? listener->getBoundAddress() : juce::String();
}

juce::String BrowserAuthFlow::getAuthorizeUrl() const
{
    return authorizeUrl;
}
}
