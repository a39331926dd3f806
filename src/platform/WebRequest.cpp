#include "platform/WebRequest.h"

#include <memory>

namespace
{
struct AddressParts
{
    juce::String scheme;   // lower case
    juce::String host;     // lower case; an IPv6 host keeps its brackets
    int port = 0;
    juce::String rest;     // path, query and fragment, from the first '/', '?' or '#'
};

bool isLoopbackHost (const juce::String& host)
{
    if (host == "localhost" || host == "[::1]")
        return true;

    // 127.x.x.x written as four decimal numbers.
    juce::StringArray parts;
    parts.addTokens (host, ".", {});
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return false;
    return true;
}

bool isHostCharacter (juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Splits an address; false when it is not one that may be requested.
bool splitAddress (const juce::String& url, AddressParts& parts)
{
    if (url.isEmpty() || url.length() > 8192)
        return false;

    for (auto c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\')
            return false;

    const auto schemeEnd = url.indexOf ("://");
    if (schemeEnd <= 0)
        return false;
    parts.scheme = url.substring (0, schemeEnd).toLowerCase();
    if (parts.scheme != "https" && parts.scheme != "http")
        return false;

    const auto afterScheme = url.substring (schemeEnd + 3);
    const auto authorityEnd = afterScheme.indexOfAnyOf ("/?#");
    const auto authority = (authorityEnd < 0 ? afterScheme : afterScheme.substring (0, authorityEnd)).toLowerCase();
    parts.rest = authorityEnd < 0 ? juce::String() : afterScheme.substring (authorityEnd);

    if (authority.isEmpty() || authority.containsChar ('@'))
        return false;

    juce::String portText;
    if (authority.startsWithChar ('['))
    {
        const auto close = authority.indexOfChar (']');
        if (close < 0)
            return false;
        parts.host = authority.substring (0, close + 1);
        const auto afterHost = authority.substring (close + 1);
        if (afterHost.isNotEmpty())
        {
            if (! afterHost.startsWithChar (':'))
                return false;
            portText = afterHost.substring (1);
        }
        if (! parts.host.substring (1, parts.host.length() - 1).containsOnly ("0123456789abcdef:."))
            return false;
    }
    else
    {
        const auto colon = authority.indexOfChar (':');
        parts.host = colon < 0 ? authority : authority.substring (0, colon);
        if (colon >= 0)
            portText = authority.substring (colon + 1);
        for (auto c : parts.host)
            if (! isHostCharacter (c))
                return false;
    }

    if (parts.host.isEmpty() || parts.host == "[]" || parts.host.startsWithChar ('-') || parts.host.startsWithChar ('.'))
        return false;

    if (authority.endsWithChar (':') || portText.isNotEmpty())
    {
        if (portText.isEmpty() || portText.length() > 5 || ! portText.containsOnly ("0123456789"))
            return false;
        parts.port = portText.getIntValue();
        if (parts.port < 1 || parts.port > 65535)
            return false;
    }
    else
    {
        parts.port = parts.scheme == "https" ? 443 : 80;
    }

    return parts.scheme == "https" || isLoopbackHost (parts.host);
}

bool isRedirectStatus (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hasLineBreak (const juce::String& text)
{
    return text.containsChar ('\r') || text.containsChar ('\n');
}

void fail (WebRequest::Response& response, WebRequest::Failure failure, const juce::String& error)
{
    response.failure = failure;
    response.error = error;
    if (failure != WebRequest::Failure::tooManyRedirects)
        response.body.reset();
}
}

//==============================================================================
WebRequest::~WebRequest()
{
    cancel();
}

void WebRequest::cancel()
{
    const juce::ScopedLock sl (lock);
    cancelled = true;
    if (current != nullptr)
        current->cancel();
}

juce::String WebRequest::methodName (Method method)
{
    switch (method)
    {
        case Method::get:      return "GET";
        case Method::put:      return "PUT";
        case Method::remove:   return "DELETE";
        case Method::postForm: return "POST";
    }
    return "GET";
}

bool WebRequest::isAllowedUrl (const juce::String& url)
{
    AddressParts parts;
    return splitAddress (url, parts);
}

juce::String WebRequest::getOrigin (const juce::String& url)
{
    AddressParts parts;
    if (! splitAddress (url, parts))
        return {};
    return parts.scheme + "://" + parts.host + ":" + juce::String (parts.port);
}

juce::String WebRequest::resolveLocation (const juce::String& base, const juce::String& location)
{
    const auto target = location.trim();
    if (target.isEmpty())
        return {};

    // An absolute address: letters (and "+-.") before "://".
    const auto schemeEnd = target.indexOf ("://");
    if (schemeEnd > 0 && target.substring (0, schemeEnd).containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-."))
        return target;

    const auto baseSchemeEnd = base.indexOf ("://");
    if (baseSchemeEnd <= 0)
        return {};

    if (target.startsWith ("//"))
        return base.substring (0, baseSchemeEnd + 1) + target;

    const auto afterScheme = baseSchemeEnd + 3;
    const auto authorityEnd = base.indexOfAnyOf ("/?#", afterScheme);
    const auto root = authorityEnd < 0 ? base : base.substring (0, authorityEnd);

    if (target.startsWithChar ('/'))
        return root + target;

    auto path = authorityEnd < 0 ? juce::String ("/") : base.substring (authorityEnd);
    path = path.upToFirstOccurrenceOf ("#", false, false);
    if (target.startsWithChar ('?'))
        return root + path.upToFirstOccurrenceOf ("?", false, false) + target;

    path = path.upToFirstOccurrenceOf ("?", false, false);
    if (! path.startsWithChar ('/'))
        path = "/" + path;
    return root + path.upToLastOccurrenceOf ("/", true, false) + target;
}

juce::String WebRequest::encodeComponent (const juce::String& text)
{
    static const char* const hex = "0123456789ABCDEF";
    juce::String out;
    const char* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    out.preallocateBytes (size * 3 + 1);
    for (size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<unsigned char> (utf8[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~')
        {
            out += static_cast<char> (c);
        }
        else
        {
            const char escaped[] = { '%', hex[c >> 4], hex[c & 15], 0 };
            out += escaped;
        }
    }
    return out;
}

//==============================================================================
WebRequest::Response WebRequest::perform (const Options& options)
{
    Response response;
    auto url = options.url;
    auto authorization = options.authorization;
    const auto firstOrigin = getOrigin (url);

    for (int hop = 0;; ++hop)
    {
        response = Response();
        response.url = url;

        if (cancelled)
        {
            fail (response, Failure::cancelled, "The request was cancelled.");
            return response;
        }

        if (! isAllowedUrl (url))
        {
            fail (response, Failure::refusedAddress, "The address is not allowed: only https addresses can be used.");
            return response;
        }

        // Once a hop has left the first origin, the token stays behind, also
        // when a later hop comes back.
        if (getOrigin (url) != firstOrigin)
            authorization.clear();

        exchange (url, options, authorization, response);
        if (response.isTransportFailure())
            return response;

        if (options.method != Method::get || ! isRedirectStatus (response.status))
            return response;

        const auto location = response.headers.getValue ("Location", {});
        if (location.isEmpty())
            return response;

        if (hop >= options.maxRedirects)
        {
            fail (response, Failure::tooManyRedirects, "The server redirected the request too many times.");
            return response;
        }

        url = resolveLocation (url, location);
    }
}

void WebRequest::exchange (const juce::String& url, const Options& options, const juce::String& authorization,
                           Response& response)
{
    auto address = juce::URL::createWithoutParsing (url);
    if (options.method == Method::postForm)
    {
        juce::String body;
        for (const auto& [name, value] : options.form)
        {
            if (body.isNotEmpty())
                body << "&";
            body << encodeComponent (name) << "=" << encodeComponent (value);
        }
        address = address.withPOSTData (body);
    }

    juce::StringArray headerLines;
    if (authorization.isNotEmpty() && ! hasLineBreak (authorization))
        headerLines.add ("Authorization: " + authorization);
    for (const auto& line : options.headers)
        if (line.isNotEmpty() && ! hasLineBreak (line))
            headerLines.add (line);
    if (options.method == Method::postForm)
        headerLines.add ("Content-Type: application/x-www-form-urlencoded");
    if (options.method == Method::put)
        headerLines.add ("Content-Length: 0");

    auto stream = std::make_unique<juce::WebInputStream> (address, false);
    stream->withConnectionTimeout (juce::jmax (1000, options.connectionTimeoutMs))
        .withNumRedirectsToFollow (0)
        .withExtraHeaders (headerLines.joinIntoString ("\r\n"));
    if (options.method == Method::put || options.method == Method::remove)
        stream->withCustomRequestCommand (methodName (options.method));

    {
        const juce::ScopedLock sl (lock);
        if (cancelled)
        {
            fail (response, Failure::cancelled, "The request was cancelled.");
            return;
        }
        current = stream.get();
    }

    // Ends the exchange: the stream is no longer reachable by cancel() when
    // it is destroyed.
    const auto finish = [this, &stream] {
        {
            const juce::ScopedLock sl (lock);
            current = nullptr;
        }
        stream.reset();
    };

    const bool connected = stream->connect (nullptr);
    if (cancelled)
    {
        finish();
        fail (response, Failure::cancelled, "The request was cancelled.");
        return;
    }

    response.status = connected ? juce::jmax (0, stream->getStatusCode()) : 0;
    if (response.status == 0)
    {
        finish();
        fail (response, Failure::connectionFailed, "Could not connect to the server.");
        return;
    }

    response.headers = stream->getResponseHeaders();

    const auto announced = stream->getTotalLength();
    if (announced > options.maxBytes)
    {
        finish();
        fail (response, Failure::tooLarge, "The reply is larger than " + juce::String (options.maxBytes) + " bytes.");
        return;
    }

    juce::MemoryBlock received;
    Failure readFailure = Failure::none;
    {
        juce::HeapBlock<char> buffer (65536);
        juce::MemoryOutputStream body (received, false);
        while (readFailure == Failure::none)
        {
            if (cancelled)
            {
                readFailure = Failure::cancelled;
                break;
            }

            const auto got = stream->read (buffer.get(), 65536);
            if (got <= 0)
                break;

            if (static_cast<juce::int64> (body.getDataSize()) + got > options.maxBytes)
                readFailure = Failure::tooLarge;
            else
                body.write (buffer.get(), static_cast<size_t> (got));
        }
    }

    if (readFailure != Failure::none)
    {
        finish();
        if (readFailure == Failure::tooLarge)
            fail (response, Failure::tooLarge, "The reply is larger than " + juce::String (options.maxBytes) + " bytes.");
        else
            fail (response, Failure::cancelled, "The request was cancelled.");
        return;
    }
    response.body = std::move (received);

    bool broken = false;
    {
        // Under the lock, so that a cancel() cannot tear the stream down
        // while it is asked.
        const juce::ScopedLock sl (lock);
        broken = ! cancelled && stream->isError();
    }
    const bool wasCancelled = cancelled;
    finish();

    if (wasCancelled)
        fail (response, Failure::cancelled, "The request was cancelled.");
    else if (broken)
        fail (response, Failure::incomplete, "The connection ended before the whole reply had arrived.");
}
