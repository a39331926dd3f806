#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Protection of stored secrets for the user who runs the program: what one
// user protects, only that user can read back, and any change to the
// protected bytes is found.
//
// On Linux: a per-user key of 32 random bytes in a file of mode 0600 in the
// application-data folder (made on first use), and AES-256-GCM from the
// system's crypto library. A protected blob is a format byte, a 12-byte
// nonce, the cipher text and the 16-byte tag.
class DataProtector
{
public:
    static constexpr const char* keyFileName = "data-protection.key";
    static constexpr size_t keyBytes = 32;

    // The key file in the application-data folder of Folders.
    DataProtector();
    // The key in the given file (tests: another user's key).
    explicit DataProtector (const juce::File& keyFile);

    // The protected form of the bytes; nothing when no key could be read or
    // made, or the cipher failed.
    std::optional<juce::MemoryBlock> protect (const juce::MemoryBlock& plain) const;

    // The bytes again; nothing for a wrong key, a changed or cut blob, or
    // anything that is no blob.
    std::optional<juce::MemoryBlock> unprotect (const void* data, size_t size) const;
    std::optional<juce::MemoryBlock> unprotect (const juce::MemoryBlock& blob) const
    {
        return unprotect (blob.getData(), blob.getSize());
    }

    juce::File getKeyFile() const { return keyFile; }

private:
    // The key, made when the file does not exist; nothing when it cannot be
    // read or made, or the file is not exactly a key.
    std::optional<juce::MemoryBlock> readKey (bool createIfMissing) const;

    juce::File keyFile;
};
