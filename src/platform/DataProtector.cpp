#include "platform/DataProtector.h"

#include "platform/Folders.h"
#include "platform/HardLink.h"
#include "platform/SecureRandom.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace
{
constexpr unsigned char formatByte = 1;
constexpr size_t nonceBytes = 12;
constexpr size_t tagBytes = 16;
constexpr size_t overheadBytes = 1 + nonceBytes + tagBytes;

struct CipherContextDeleter
{
    void operator() (EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free (context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Writes the whole buffer to the descriptor.
bool writeAll (int fd, const void* data, size_t size)
{
    auto* p = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::write (fd, p, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        size -= (size_t) written;
    }
    return true;
}

// Reads a file of exactly n bytes.
std::optional<juce::MemoryBlock> readExactly (const juce::File& file, size_t n)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    juce::MemoryBlock block (n + 1, true);
    size_t got = 0;
    while (got < n + 1)
    {
        const auto r = ::read (fd, static_cast<char*> (block.getData()) + got, n + 1 - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += (size_t) r;
    }
    ::close (fd);
    if (got != n)
        return std::nullopt;
    block.setSize (n);
    return block;
}
}

DataProtector::DataProtector() : DataProtector (Folders::get().getAppDataFolder().getChildFile (keyFileName)) {}

DataProtector::DataProtector (const juce::File& file) : keyFile (file) {}

std::optional<juce::MemoryBlock> DataProtector::readKey (bool createIfMissing) const
{
    if (keyFile.existsAsFile() || ! createIfMissing)
        return readExactly (keyFile, keyBytes);

    // A new key goes to a private temporary sibling and is linked to its
    // name, which fails when another process made the key meanwhile: then
    // that key is the one. So the key file appears whole, never half
    // written, and a key made first is never replaced.
    if (! keyFile.getParentDirectory().createDirectory())
        return std::nullopt;
    auto key = SecureRandom::bytes (keyBytes);
    if (key.getSize() != keyBytes)
        return std::nullopt;

    const auto keyPath = keyFile.getFullPathName();
    const auto temp = keyFile.getSiblingFile (keyFile.getFileName() + ".new-" + juce::String::toHexString ((juce::int64) ::getpid()));
    const auto tempPath = temp.getFullPathName();
    ::unlink (tempPath.toRawUTF8());
    const int fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::nullopt;
    const bool written = writeAll (fd, key.getData(), key.getSize()) && ::fsync (fd) == 0;
    ::close (fd);
    const bool linked = written && filenames::makeHardLink (tempPath.toRawUTF8(), keyPath.toRawUTF8()) == 0;
    const bool taken = ! linked && errno == EEXIST;
    ::unlink (tempPath.toRawUTF8());
    if (linked)
        return key;
    if (taken || ! written)
        return readExactly (keyFile, keyBytes);

    // The folder's file system makes no hard links (FAT, exFAT, many network
    // shares): the name is taken by creating the key file exclusively, which
    // fails just as the link does when another process made the key
    // meanwhile, with the same mode. A key that could not be written whole is
    // removed again (the file is this call's own), so that no cut key stays
    // behind to refuse every later sign-in.
    const int own = ::open (keyPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (own < 0)
        return errno == EEXIST ? readExactly (keyFile, keyBytes) : std::nullopt;
    const bool ownWritten = writeAll (own, key.getData(), key.getSize()) && ::fsync (own) == 0;
    ::close (own);
    if (ownWritten)
        return key;
    ::unlink (keyPath.toRawUTF8());
    return std::nullopt;
}

std::optional<juce::MemoryBlock> DataProtector::protect (const juce::MemoryBlock& plain) const
{
    const auto key = readKey (true);
    if (! key.has_value())
        return std::nullopt;

    juce::MemoryBlock blob (overheadBytes + plain.getSize(), true);
    auto* out = static_cast<unsigned char*> (blob.getData());
    out[0] = formatByte;
    auto* nonce = out + 1;
    auto* cipherText = nonce + nonceBytes;
    auto* tag = cipherText + plain.getSize();
    if (! SecureRandom::fill (nonce, nonceBytes))
        return std::nullopt;

    CipherContext context (EVP_CIPHER_CTX_new());
    int length = 0, finalLength = 0;
    if (context == nullptr
        || EVP_EncryptInit_ex (context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_SET_IVLEN, (int) nonceBytes, nullptr) != 1
        || EVP_EncryptInit_ex (context.get(), nullptr, nullptr, static_cast<const unsigned char*> (key->getData()), nonce) != 1
        // The format byte is authenticated with the rest.
        || EVP_EncryptUpdate (context.get(), nullptr, &length, out, 1) != 1
        || EVP_EncryptUpdate (context.get(), cipherText, &length, static_cast<const unsigned char*> (plain.getData()),
                              (int) plain.getSize()) != 1
        || EVP_EncryptFinal_ex (context.get(), cipherText + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_GET_TAG, (int) tagBytes, tag) != 1)
        return std::nullopt;
    return blob;
}

std::optional<juce::MemoryBlock> DataProtector::unprotect (const void* data, size_t size) const
{
    if (data == nullptr || size < overheadBytes || size > (size_t) 64 * 1024 * 1024)
        return std::nullopt;
    const auto* in = static_cast<const unsigned char*> (data);
    if (in[0] != formatByte)
        return std::nullopt;
    const auto key = readKey (false);
    if (! key.has_value())
        return std::nullopt;

    const auto* nonce = in + 1;
    const auto* cipherText = nonce + nonceBytes;
    const auto cipherSize = size - overheadBytes;
    // The tag is copied: the library's call takes a pointer to writable bytes.
    unsigned char tag[tagBytes];
    memcpy (tag, cipherText + cipherSize, tagBytes);

    juce::MemoryBlock plain (cipherSize + 1, true);
    auto* out = static_cast<unsigned char*> (plain.getData());
    CipherContext context (EVP_CIPHER_CTX_new());
    int length = 0, finalLength = 0;
    if (context == nullptr
        || EVP_DecryptInit_ex (context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_SET_IVLEN, (int) nonceBytes, nullptr) != 1
        || EVP_DecryptInit_ex (context.get(), nullptr, nullptr, static_cast<const unsigned char*> (key->getData()), nonce) != 1
        || EVP_DecryptUpdate (context.get(), nullptr, &length, in, 1) != 1
        || EVP_DecryptUpdate (context.get(), out, &length, cipherText, (int) cipherSize) != 1
        || EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_SET_TAG, (int) tagBytes, tag) != 1
        || EVP_DecryptFinal_ex (context.get(), out + length, &finalLength) != 1)
    {
        plain.fillWith (0);
        return std::nullopt;
    }
    plain.setSize (cipherSize);
    return plain;
}
