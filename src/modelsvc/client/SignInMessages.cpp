#include "modelsvc/client/SignInMessages.h"

#include "base/Utf8Text.h"
#include "modelsvc/client/ServiceReplies.h"

#include <cmath>
#include <string>

namespace t3k::signin
{
namespace
{
int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string decodeBytes (const std::string& text)
{
    std::string out;
    out.reserve (text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = text[i];
        if (c == '+')
        {
            out.push_back (' ');
        }
        else if (c == '%' && i + 2 < text.size() && hexValue (text[i + 1]) >= 0 && hexValue (text[i + 2]) >= 0)
        {
            out.push_back ((char) (hexValue (text[i + 1]) * 16 + hexValue (text[i + 2])));
            i += 2;
        }
        else
        {
            out.push_back (c);
        }
    }
    return out;
}

bool isPrintable (juce::juce_wchar c) noexcept
{
    return c >= 0x20 && c != 0x7f && ! (c >= 0x80 && c < 0xa0) && c != 0x2028 && c != 0x2029;
}
}

juce::String decodeQueryComponent (const juce::String& text)
{
    const auto bytes = decodeBytes (text.toStdString());
    return decodeUtf8Text (bytes.data(), bytes.size());
}

juce::String CallbackRequest::field (const juce::String& name) const
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

bool CallbackRequest::hasField (const juce::String& name) const
{
    for (const auto& entry : fields)
        if (entry.first == name)
            return true;
    return false;
}

bool CallbackRequest::isCallback() const
{
    return complete && method == "GET" && path == "/callback";
}

CallbackRequest readCallbackRequest (const void* data, size_t size)
{
    CallbackRequest request;
    if (data == nullptr)
        return request;
    const std::string head (static_cast<const char*> (data), std::min (size, maxRequestBytes));
    const auto lineEnd = head.find ("\r\n");
    if (lineEnd == std::string::npos)
        return request;
    const auto line = head.substr (0, lineEnd);

    const auto firstSpace = line.find (' ');
    const auto lastSpace = line.rfind (' ');
    if (firstSpace == std::string::npos || firstSpace == 0 || lastSpace == firstSpace)
        return request;
    const auto method = line.substr (0, firstSpace);
    const auto target = line.substr (firstSpace + 1, lastSpace - firstSpace - 1);
    const auto version = line.substr (lastSpace + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return request;
    for (const auto c : method)
        if (c < 'A' || c > 'Z')
            return request;
    if (target.empty() || target[0] != '/')
        return request;
    for (const auto c : target)
        if ((unsigned char) c <= 0x20 || (unsigned char) c >= 0x7f)
            return request;

    request.method = method;
    const auto question = target.find ('?');
    request.path = juce::String (target.substr (0, question));
    if (question != std::string::npos)
    {
        auto query = target.substr (question + 1);
        query = query.substr (0, query.find ('#'));
        size_t start = 0;
        while (start <= query.size())
        {
            auto end = query.find ('&', start);
            if (end == std::string::npos)
                end = query.size();
            const auto part = query.substr (start, end - start);
            if (! part.empty())
            {
                const auto equals = part.find ('=');
                const auto name = decodeQueryComponent (juce::String (part.substr (0, equals)));
                const auto value = equals == std::string::npos ? juce::String() : decodeQueryComponent (juce::String (part.substr (equals + 1)));
                request.fields.emplace_back (name, value);
            }
            start = end + 1;
        }
    }
    request.complete = true;
    return request;
}

RedirectOutcome evaluateRedirect (const CallbackRequest& request, const juce::String& expectedState)
{
    RedirectOutcome outcome;
    FlowResult result;
    result.status = FlowResult::failed;

    // The state first: a redirect that does not carry this flow's state is
    // not this flow's, whatever else it says. An empty expected state would
    // let any redirect through.
    const auto state = request.field ("state");
    if (expectedState.isEmpty() || state != expectedState)
    {
        result.message = "state_mismatch";
        outcome.result = result;
        return outcome;
    }
    if (request.hasField ("error"))
    {
        juce::String text;
        for (auto p = request.field ("error").getCharPointer(); ! p.isEmpty() && text.length() < maxErrorLength;)
        {
            const auto c = p.getAndAdvance();
            if (isPrintable (c))
                text += juce::String::charToString (c);
        }
        result.message = text;
        outcome.result = result;
        return outcome;
    }
    if (request.field ("canceled") == "true")
    {
        result.status = FlowResult::cancelled;
        outcome.result = result;
        return outcome;
    }
    outcome.code = request.field ("code");
    if (outcome.code.isEmpty())
    {
        result.message = "missing_code";
        outcome.result = result;
        return outcome;
    }
    outcome.toneId = request.field ("tone_id");
    return outcome;
}

std::optional<TokenSet> readTokenReply (const void* data, size_t size, juce::int64 nowMs)
{
    const auto reply = replies::readAsVar (data, size);
    auto* object = reply.getDynamicObject();
    if (object == nullptr)
        return std::nullopt;
    const auto access = object->getProperty ("access_token");
    const auto refresh = object->getProperty ("refresh_token");
    if (! access.isString() || ! refresh.isString() || access.toString().isEmpty() || refresh.toString().isEmpty())
        return std::nullopt;

    TokenSet tokens;
    tokens.accessToken = access.toString();
    tokens.refreshToken = refresh.toString();
    const auto expiresIn = object->getProperty ("expires_in");
    if (expiresIn.isInt() || expiresIn.isInt64() || expiresIn.isDouble())
    {
        const auto seconds = (double) expiresIn;
        // At most ten years; anything else leaves the expiry unknown.
        if (std::isfinite (seconds) && seconds > 0 && seconds < 10.0 * 365 * 86400)
            tokens.expiresAtMs = nowMs + (juce::int64) (seconds * 1000.0);
    }
    return tokens;
}
}
