#include "platform/WebRequest.h"

#include "platform/CurlLibrary.h"

#include <charconv>
#include <cstring>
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

// The scheme of an address that may be requested ("https" or "http"); empty
// for any other.
juce::String schemeOf (const juce::String& url)
{
    AddressParts parts;
    return splitAddress (url, parts) ? parts.scheme : juce::String();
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
    // Wakes the exchange from its wait; it sees the flag and ends.
    // A transfer runs only with the library open.
    if (runningTransfer != nullptr)
        CurlLibrary::get()->multiWakeup (static_cast<CURLM*> (runningTransfer));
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

juce::String WebRequest::headerLineFromBytes (const char* data, size_t size)
{
    static const char* const hex = "0123456789ABCDEF";
    juce::String line;
    line.preallocateBytes (size * 3 + 1);
    for (size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<unsigned char> (data[i]);
        if (c >= 0x80)
        {
            const char escaped[] = { '%', hex[c >> 4], hex[c & 15], 0 };
            line += escaped;
        }
        else if (c >= 0x20 || c == '\t')
        {
            line += static_cast<char> (c);
        }
    }
    return line.trimEnd();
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

        if (! isAllowedUrl (url) || (! options.allowLoopbackHttp && schemeOf (url) != "https"))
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

        // A redirect keeps the scheme of the first address: https never
        // falls back to plain http (nor the other way round).
        const auto next = resolveLocation (url, location);
        if (schemeOf (next) != schemeOf (options.url))
        {
            fail (response, Failure::refusedAddress, "The server redirected the request to another kind of address.");
            return response;
        }
        url = next;
    }
}

namespace
{
// What one transfer collects from curl's callbacks.
struct Transfer
{
    Transfer (const std::atomic<bool>& c, const WebRequest::Options& o) : cancelled (c), options (o), maxBytes (o.maxBytes) {}

    const std::atomic<bool>& cancelled;
    const WebRequest::Options& options;
    juce::int64 maxBytes;
    juce::MemoryOutputStream body;
    juce::int64 sunkBytes = 0;
    bool tooLarge = false;
    bool sinkStopped = false;
    // The status of the answer whose headers are being read, or were read
    // last; whether its header block is still open.
    int status = 0;
    bool inHeaders = false;
    juce::StringArray headerLines;
};

// The status number of a status line ("HTTP/1.1 200 OK"); 0 when there is
// none.
int statusOfLine (const juce::String& line)
{
    const auto number = line.fromFirstOccurrenceOf (" ", false, false).trimStart().upToFirstOccurrenceOf (" ", false, false);
    int status = 0;
    const auto* text = number.toRawUTF8();
    const auto length = std::strlen (text);
    const auto [end, error] = std::from_chars (text, text + length, status);
    return error == std::errc() && end == text + length && status >= 100 && status <= 999 ? status : 0;
}

juce::StringPairArray parseHeaders (const juce::StringArray& lines);

size_t receiveHeader (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;

    const auto line = WebRequest::headerLineFromBytes (data, bytes);
    // Each status line starts the headers of a new answer (after "100
    // Continue", for example).
    if (line.startsWithIgnoreCase ("HTTP/"))
    {
        transfer.headerLines.clear();
        transfer.status = statusOfLine (line);
        transfer.inHeaders = true;
    }
    else if (line.isNotEmpty())
    {
        transfer.headerLines.add (line);
    }
    else if (transfer.inHeaders)
    {
        transfer.inHeaders = false;
        if (transfer.options.headersReceived && transfer.status >= 200)
            transfer.options.headersReceived (transfer.status, parseHeaders (transfer.headerLines));
    }
    return bytes;
}

size_t receiveBody (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;
    if (transfer.cancelled)
        return 0;
    if (transfer.options.bodySink)
    {
        // A redirect's body is not the answer.
        if (isRedirectStatus (transfer.status))
            return bytes;
        if (transfer.sunkBytes + static_cast<juce::int64> (bytes) > transfer.maxBytes)
        {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.sunkBytes += static_cast<juce::int64> (bytes);
        if (! transfer.options.bodySink (data, bytes))
        {
            transfer.sinkStopped = true;
            return 0;
        }
        return bytes;
    }
    if (static_cast<juce::int64> (transfer.body.getDataSize() + bytes) > transfer.maxBytes)
    {
        transfer.tooLarge = true;
        return 0;   // curl ends the transfer
    }
    transfer.body.write (data, bytes);
    return bytes;
}

int reportProgress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*> (user)->cancelled ? 1 : 0;
}

juce::StringPairArray parseHeaders (const juce::StringArray& lines)
{
    juce::StringPairArray headers;
    for (const auto& line : lines)
    {
        const auto colon = line.indexOfChar (':');
        if (colon <= 0)
            continue;
        const auto name = line.substring (0, colon).trim();
        const auto value = line.substring (colon + 1).trim();
        const auto previous = headers.getValue (name, {});
        headers.set (name, previous.isNotEmpty() ? previous + "," + value : value);
    }
    return headers;
}

juce::String describe (const CurlLibrary& curl, CURLcode code)
{
    return juce::String (curl.easyStrerror (code)) + " (curl error " + juce::String (static_cast<int> (code)) + ")";
}
}

void WebRequest::exchange (const juce::String& url, const Options& options, const juce::String& authorization,
                           Response& response)
{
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

    juce::String form;
    for (const auto& [name, value] : options.form)
    {
        if (form.isNotEmpty())
            form << "&";
        form << encodeComponent (name) << "=" << encodeComponent (value);
    }

    const auto* curl = CurlLibrary::get();
    if (curl == nullptr)
    {
        fail (response, Failure::connectionFailed, "The web request could not be started.");
        return;
    }

    Transfer transfer (cancelled, options);
    CURL* easy = curl->easyInit();
    CURLM* multi = curl->multiInit();
    curl_slist* headers = nullptr;
    for (const auto& line : headerLines)
        headers = curl->slistAppend (headers, line.toRawUTF8());

    const auto release = [&] {
        if (multi != nullptr && easy != nullptr)
            curl->multiRemoveHandle (multi, easy);
        if (easy != nullptr)
            curl->easyCleanup (easy);
        if (multi != nullptr)
            curl->multiCleanup (multi);
        curl->slistFreeAll (headers);
    };

    if (easy == nullptr || multi == nullptr)
    {
        release();
        fail (response, Failure::connectionFailed, "The web request could not be started.");
        return;
    }

    const auto timeoutSeconds = static_cast<long> ((juce::jmax (1000, options.connectionTimeoutMs) + 999) / 1000);
    curl->easySetopt (easy, CURLOPT_URL, url.toRawUTF8());
   #if LIBCURL_VERSION_NUM >= 0x075500
    curl->easySetopt (easy, CURLOPT_PROTOCOLS_STR, "http,https");
   #else
    curl->easySetopt (easy, CURLOPT_PROTOCOLS, static_cast<long> (CURLPROTO_HTTP | CURLPROTO_HTTPS));
   #endif
    curl->easySetopt (easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The server's certificate must chain to a trusted authority and name
    // the host (curl's defaults, set here so that nothing can loosen them).
    curl->easySetopt (easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easySetopt (easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easySetopt (easy, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt (easy, CURLOPT_USERAGENT, "Tarqon-Edit III");
    curl->easySetopt (easy, CURLOPT_ACCEPT_ENCODING, "");
    curl->easySetopt (easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long> (juce::jmax (1000, options.connectionTimeoutMs)));
    curl->easySetopt (easy, CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl->easySetopt (easy, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    if (options.totalTimeoutMs > 0)
        curl->easySetopt (easy, CURLOPT_TIMEOUT_MS, static_cast<long> (options.totalTimeoutMs));
    curl->easySetopt (easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t> (options.maxBytes));
    curl->easySetopt (easy, CURLOPT_HTTPHEADER, headers);
    curl->easySetopt (easy, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl->easySetopt (easy, CURLOPT_HEADERDATA, &transfer);
    curl->easySetopt (easy, CURLOPT_WRITEFUNCTION, receiveBody);
    curl->easySetopt (easy, CURLOPT_WRITEDATA, &transfer);
    curl->easySetopt (easy, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl->easySetopt (easy, CURLOPT_XFERINFODATA, &transfer);
    curl->easySetopt (easy, CURLOPT_NOPROGRESS, 0L);

    switch (options.method)
    {
        case Method::get:
            curl->easySetopt (easy, CURLOPT_HTTPGET, 1L);
            break;
        case Method::put:
        case Method::remove:
            curl->easySetopt (easy, CURLOPT_CUSTOMREQUEST, methodName (options.method).toRawUTF8());
            break;
        case Method::postForm:
            curl->easySetopt (easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t> (form.getNumBytesAsUTF8()));
            curl->easySetopt (easy, CURLOPT_COPYPOSTFIELDS, form.toRawUTF8());
            break;
    }

    curl->multiAddHandle (multi, easy);
    {
        const juce::ScopedLock sl (lock);
        runningTransfer = multi;
    }

    CURLMcode multiResult = CURLM_OK;
    for (int running = 1; ! cancelled;)
    {
        multiResult = curl->multiPerform (multi, &running);
        if (multiResult != CURLM_OK || running == 0 || cancelled)
            break;
        // Until there is something to do, a second at most, or a cancel.
        multiResult = curl->multiPoll (multi, nullptr, 0, 1000, nullptr);
        if (multiResult != CURLM_OK)
            break;
    }

    {
        const juce::ScopedLock sl (lock);
        runningTransfer = nullptr;
    }

    CURLcode code = CURLE_OK;
    bool finished = false;
    int queued = 0;
    while (auto* message = curl->multiInfoRead (multi, &queued))
    {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
        {
            code = message->data.result;
            finished = true;
        }
    }

    long status = 0;
    curl->easyGetinfo (easy, CURLINFO_RESPONSE_CODE, &status);
    release();

    response.status = static_cast<int> (juce::jmax (0L, status));
    response.headers = parseHeaders (transfer.headerLines);

    if (cancelled || transfer.sinkStopped)
        fail (response, Failure::cancelled, "The request was cancelled.");
    else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        fail (response, Failure::tooLarge, "The reply is larger than " + juce::String (options.maxBytes) + " bytes.");
    else if (multiResult != CURLM_OK || ! finished)
        fail (response, Failure::connectionFailed, "Could not connect to the server.");
    else if (code != CURLE_OK)
        fail (response, response.status == 0 ? Failure::connectionFailed : Failure::incomplete,
              (response.status == 0 ? "Could not connect to the server: " : "The reply broke off: ") + describe (*curl, code) + ".");
    else if (response.status == 0)
        fail (response, Failure::connectionFailed, "Could not connect to the server.");
    else
        response.body = transfer.body.getMemoryBlock();
}
