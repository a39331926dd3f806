#include "modelsvc/client/TokenStore.h"

#include "base/XmlText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace t3k
{
namespace
{
constexpr char magic[4] = { 'T', '3', 'K', '1' };

void appendUint32 (juce::MemoryOutputStream& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.writeByte ((char) ((value >> (8 * i)) & 0xff));
}

class BlobReader
{
public:
    BlobReader (const void* d, size_t s) : data (static_cast<const unsigned char*> (d)), size (s) {}

    bool bytes (void* out, size_t n)
    {
        if (n > size - at)
            return false;
        memcpy (out, data + at, n);
        at += n;
        return true;
    }

    std::optional<uint64_t> number (int byteCount)
    {
        unsigned char b[8] = {};
        if (! bytes (b, (size_t) byteCount))
            return std::nullopt;
        uint64_t v = 0;
        for (int i = byteCount - 1; i >= 0; --i)
            v = (v << 8) | b[i];
        return v;
    }

    std::optional<juce::String> text()
    {
        const auto length = number (4);
        if (! length.has_value() || *length > TokenStore::maxTokenBytes || *length > size - at)
            return std::nullopt;
        const auto* start = reinterpret_cast<const char*> (data + at);
        // A token never holds a zero byte (the writer's strings cannot), and
        // one read with it would be cut short there: such a blob is damaged.
        if (! juce::CharPointer_UTF8::isValidString (start, (int) *length)
            || std::memchr (start, 0, (size_t) *length) != nullptr)
            return std::nullopt;
        at += (size_t) *length;
        return juce::String::fromUTF8 (start, (int) *length);
    }

    bool atEnd() const noexcept { return at == size; }

private:
    const unsigned char* data;
    size_t size;
    size_t at = 0;
};

// Writes the text to a private temporary sibling and moves it over the file.
bool writePrivately (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    const auto temp = file.getSiblingFile (file.getFileName() + ".tmp-" + juce::String::toHexString ((juce::int64) ::getpid()));
    const auto tempPath = temp.getFullPathName();
    ::unlink (tempPath.toRawUTF8());
    const int fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const auto* bytes = text.toRawUTF8();
    auto remaining = strlen (bytes);
    bool ok = true;
    while (remaining > 0)
    {
        const auto written = ::write (fd, bytes, remaining);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            ok = false;
            break;
        }
        bytes += written;
        remaining -= (size_t) written;
    }
    ok = ok && ::fsync (fd) == 0;
    ::close (fd);
    if (ok && ::rename (tempPath.toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;
    ::unlink (tempPath.toRawUTF8());
    return false;
}
}

TokenStore::TokenStore (const juce::File& f) : file (f) {}

TokenStore::TokenStore (const juce::File& f, const DataProtector& p) : file (f), protector (p) {}

juce::MemoryBlock TokenStore::encode (const TokenSet& tokens)
{
    juce::MemoryOutputStream out;
    out.write (magic, sizeof (magic));
    for (const auto* token : { &tokens.accessToken, &tokens.refreshToken })
    {
        const auto utf8 = token->toUTF8();
        const auto length = (uint32_t) utf8.sizeInBytes() - 1;
        appendUint32 (out, length);
        out.write (utf8.getAddress(), length);
    }
    const auto expiry = (uint64_t) tokens.expiresAtMs;
    appendUint32 (out, (uint32_t) (expiry & 0xffffffffu));
    appendUint32 (out, (uint32_t) (expiry >> 32));
    return out.getMemoryBlock();
}

std::optional<TokenSet> TokenStore::decode (const void* data, size_t size)
{
    if (data == nullptr)
        return std::nullopt;
    BlobReader reader (data, size);
    char head[4] = {};
    if (! reader.bytes (head, sizeof (head)) || memcmp (head, magic, sizeof (magic)) != 0)
        return std::nullopt;
    TokenSet tokens;
    const auto access = reader.text();
    const auto refresh = reader.text();
    const auto expiry = reader.number (8);
    if (! access.has_value() || ! refresh.has_value() || ! expiry.has_value() || ! reader.atEnd())
        return std::nullopt;
    tokens.accessToken = *access;
    tokens.refreshToken = *refresh;
    tokens.expiresAtMs = (juce::int64) *expiry;
    return tokens;
}

std::optional<juce::MemoryBlock> TokenStore::readStoredBlob (const juce::String& fileText)
{
    const auto xml = parseXmlText (fileText);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return std::nullopt;
    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        if (value->getStringAttribute ("name") != propertyName)
            continue;
        const auto text = value->getStringAttribute ("val");
        if (text.isEmpty() || text.length() > 1024 * 1024)
            return std::nullopt;
        juce::MemoryOutputStream out;
        if (! juce::Base64::convertFromBase64 (out, text))
            return std::nullopt;
        return out.getMemoryBlock();
    }
    return std::nullopt;
}

bool TokenStore::save (const TokenSet& tokens) const
{
    if (tokens.accessToken.isEmpty() && tokens.refreshToken.isEmpty())
        return ! file.exists() || file.deleteFile();

    auto plain = encode (tokens);
    const auto blob = protector.protect (plain);
    plain.fillWith (0);
    if (! blob.has_value())
        return false;

    juce::XmlElement root ("PROPERTIES");
    auto* value = root.createNewChildElement ("VALUE");
    value->setAttribute ("name", propertyName);
    value->setAttribute ("val", juce::Base64::toBase64 (blob->getData(), blob->getSize()));
    return writePrivately (file, root.toString());
}

TokenSet TokenStore::load() const
{
    constexpr FileLimit tokenFileLimit { 1024 * 1024, "any token file" };
    juce::String text;
    if (! readTextFileWithin (file, tokenFileLimit, text).ok())
        return {};
    const auto blob = readStoredBlob (text);
    if (! blob.has_value())
        return {};
    auto plain = protector.unprotect (*blob);
    if (! plain.has_value())
        return {};
    const auto tokens = decode (plain->getData(), plain->getSize());
    plain->fillWith (0);
    return tokens.value_or (TokenSet());
}
}
