#include <gtest/gtest.h>

#include "platform/CurlLibrary.h"
#include "platform/WebRequest.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>

#include <sys/socket.h>
#include <sys/time.h>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace webrequesttlstest
{
namespace
{
// A TLS server on 127.0.0.1 whose certificate no authority signed (it signs
// itself, for "localhost" and 127.0.0.1). It answers every request that gets
// past the handshake with 200 and counts them.
class SelfSignedTlsServer : private juce::Thread
{
public:
    SelfSignedTlsServer() : juce::Thread ("SelfSignedTlsServer")
    {
        context.reset (SSL_CTX_new (TLS_server_method()));
        std::unique_ptr<EVP_PKEY, decltype (&EVP_PKEY_free)> key (EVP_EC_gen ("P-256"), EVP_PKEY_free);
        std::unique_ptr<X509, decltype (&X509_free)> certificate (X509_new(), X509_free);
        if (context == nullptr || key == nullptr || certificate == nullptr)
            return;

        auto* cert = certificate.get();
        X509_set_version (cert, 2);
        ASN1_INTEGER_set (X509_get_serialNumber (cert), 1);
        X509_gmtime_adj (X509_getm_notBefore (cert), -3600);
        X509_gmtime_adj (X509_getm_notAfter (cert), 3600);
        X509_set_pubkey (cert, key.get());
        auto* name = X509_get_subject_name (cert);
        X509_NAME_add_entry_by_txt (name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*> ("localhost"), -1, -1, 0);
        X509_set_issuer_name (cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb (&v3);
        X509V3_set_ctx (&v3, cert, cert, nullptr, nullptr, 0);
        if (auto* altNames = X509V3_EXT_conf_nid (nullptr, &v3, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"))
        {
            X509_add_ext (cert, altNames, -1);
            X509_EXTENSION_free (altNames);
        }
        if (X509_sign (cert, key.get(), EVP_sha256()) == 0
            || SSL_CTX_use_certificate (context.get(), cert) != 1
            || SSL_CTX_use_PrivateKey (context.get(), key.get()) != 1)
            return;

        if (listener.createListener (0, "127.0.0.1") && listener.getBoundPort() > 0)
        {
            port = listener.getBoundPort();
            startThread();
        }
    }

    ~SelfSignedTlsServer() override
    {
        signalThreadShouldExit();
        stopThread (10000);
        listener.close();
    }

    bool isRunning() const noexcept { return port > 0; }
    juce::String url (const juce::String& host, const juce::String& path) const
    {
        return "https://" + host + ":" + juce::String (port) + path;
    }

    int getHandshakes() const noexcept { return handshakes.load(); }
    int getRequests() const noexcept { return requests.load(); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            if (listener.waitUntilReady (true, 100) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> peer (listener.waitForNextConnection());
            if (peer == nullptr)
                continue;

            // A peer that stops talking cannot hold the thread for long.
            const timeval timeout { 5, 0 };
            setsockopt (peer->getRawSocketHandle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof (timeout));
            setsockopt (peer->getRawSocketHandle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof (timeout));

            std::unique_ptr<SSL, decltype (&SSL_free)> tls (SSL_new (context.get()), SSL_free);
            if (tls == nullptr || SSL_set_fd (tls.get(), peer->getRawSocketHandle()) != 1 || SSL_accept (tls.get()) != 1)
                continue;
            ++handshakes;

            char buffer[4096];
            if (SSL_read (tls.get(), buffer, sizeof (buffer)) <= 0)
                continue;
            ++requests;
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            SSL_write (tls.get(), reply, static_cast<int> (sizeof (reply) - 1));
            SSL_shutdown (tls.get());
        }
    }

    struct FreeContext
    {
        void operator() (SSL_CTX* c) const { SSL_CTX_free (c); }
    };
    std::unique_ptr<SSL_CTX, FreeContext> context;
    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<int> handshakes { 0 };
    std::atomic<int> requests { 0 };
};

size_t ignoreBody (char*, size_t size, size_t count, void*)
{
    return size * count;
}
}

TEST (WebRequestTls, AServerWhoseCertificateNoAuthoritySignedIsRefusedBeforeTheRequestIsSent)
{
    SelfSignedTlsServer server;
    ASSERT_TRUE (server.isRunning());

    for (const auto* host : { "localhost", "127.0.0.1" })
    {
        WebRequest request;
        WebRequest::Options options;
        options.url = server.url (host, "/api/v1/user");
        options.authorization = "Bearer secret-token";
        const auto response = request.perform (options);
        EXPECT_EQ (response.failure, WebRequest::Failure::connectionFailed) << host;
        EXPECT_EQ (response.status, 0) << host;
        EXPECT_TRUE (response.error.contains ("(curl error 60)")) << host << ": " << response.error;
        EXPECT_FALSE (response.error.contains ("secret-token")) << host;
    }
    EXPECT_EQ (server.getHandshakes(), 0);
    EXPECT_EQ (server.getRequests(), 0);

    // The same server answers a client that skips the check: the refusal
    // above is the certificate's, not a broken server's.
    const auto* curl = CurlLibrary::get();
    ASSERT_NE (curl, nullptr);
    CURL* easy = curl->easyInit();
    ASSERT_NE (easy, nullptr);
    const auto url = server.url ("localhost", "/");
    curl->easySetopt (easy, CURLOPT_URL, url.toRawUTF8());
    curl->easySetopt (easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl->easySetopt (easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl->easySetopt (easy, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt (easy, CURLOPT_TIMEOUT_MS, 20000L);
    curl->easySetopt (easy, CURLOPT_WRITEFUNCTION, ignoreBody);
    const auto code = curl->easyPerform (easy);
    long status = 0;
    curl->easyGetinfo (easy, CURLINFO_RESPONSE_CODE, &status);
    curl->easyCleanup (easy);
    EXPECT_EQ (code, CURLE_OK) << curl->easyStrerror (code);
    EXPECT_EQ (status, 200);
    EXPECT_EQ (server.getRequests(), 1);
}
} // namespace webrequesttlstest
