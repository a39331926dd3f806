#pragma once

#include "modelsvc/client/Client.h"
#include "platform/DataProtector.h"

#include <optional>

namespace t3k
{
// The sign-in tokens on disk: the access token, the refresh token and the
// expiry as one blob protected for the user (DataProtector), Base64, in a
// small properties file. The file is written through a temporary sibling of
// mode 0600 that is moved over it. A file that is missing, unreadable,
// tampered with or protected with another key reads as no tokens. The tokens
// are clear only in memory: nothing here logs or shows them.
class TokenStore
{
public:
    static constexpr const char* propertyName = "session";
    static constexpr size_t maxTokenBytes = 16 * 1024;

    explicit TokenStore (const juce::File& file);
    TokenStore (const juce::File& file, const DataProtector& protector);

    // Writes the tokens; an empty set (no tokens at all) removes the file.
    // False when the file could not be written or removed.
    bool save (const TokenSet& tokens) const;
    // The stored tokens, or an empty set.
    TokenSet load() const;

    // The clear blob of a token set, and its reader (nothing for anything
    // that is not exactly one blob).
    static juce::MemoryBlock encode (const TokenSet& tokens);
    static std::optional<TokenSet> decode (const void* data, size_t size);

    // The protected blob a properties file's text holds, or nothing.
    static std::optional<juce::MemoryBlock> readStoredBlob (const juce::String& fileText);

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    DataProtector protector;
};
}
