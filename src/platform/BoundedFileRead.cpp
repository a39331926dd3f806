#include "platform/BoundedFileRead.h"

#include <algorithm>

namespace boundedfileread
{
constexpr juce::int64 pieceBytes = 1024 * 1024;

FileRead outcomeOf (FileRead::Outcome outcome, const juce::File& file, const FileLimit& limit)
{
    FileRead result;
    result.outcome = outcome;
    switch (outcome)
    {
        case FileRead::Outcome::read:       break;
        case FileRead::Outcome::missing:    result.error = "The file " + file.getFullPathName() + " was not found."; break;
        case FileRead::Outcome::unreadable: result.error = "The file " + file.getFullPathName() + " could not be read."; break;
        case FileRead::Outcome::tooLarge:   result.error = fileTooLargeText (file, limit.bytes, limit.largerThanAny); break;
        case FileRead::Outcome::stopped:    result.error = "Reading " + file.getFileName() + " was stopped."; break;
    }
    return result;
}

// Opens the file when it is a file no larger than the limit; the size it
// measured in size.
std::unique_ptr<juce::FileInputStream> openWithin (const juce::File& file, const FileLimit& limit, juce::int64& size,
                                                   FileRead& result)
{
    if (file == juce::File() || ! file.existsAsFile())
    {
        result = outcomeOf (FileRead::Outcome::missing, file, limit);
        return nullptr;
    }
    // Measured before the file is opened, so that nothing of a file far over
    // the limit is touched.
    if (file.getSize() > limit.bytes)
    {
        result = outcomeOf (FileRead::Outcome::tooLarge, file, limit);
        return nullptr;
    }
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
    {
        result = outcomeOf (FileRead::Outcome::unreadable, file, limit);
        return nullptr;
    }
    size = stream->getTotalLength();
    if (size > limit.bytes)
    {
        result = outcomeOf (FileRead::Outcome::tooLarge, file, limit);
        return nullptr;
    }
    result = outcomeOf (FileRead::Outcome::read, file, limit);
    return stream;
}
} // namespace boundedfileread

juce::String fileTooLargeText (const juce::File& file, juce::int64 limitBytes, const juce::String& largerThanAny)
{
    return "The file " + file.getFileName() + " is larger than " + juce::String (limitBytes / (1024 * 1024)) + " MB, larger than "
           + largerThanAny + ". It was not read.";
}

FileRead readFileWithin (const juce::File& file, const FileLimit& limit, juce::MemoryBlock& out,
                         const std::function<bool()>& shouldStop)
{
    out.reset();
    juce::int64 size = 0;
    FileRead result;
    auto stream = boundedfileread::openWithin (file, limit, size, result);
    if (stream == nullptr)
        return result;

    // Read in pieces up to one byte past the limit: a file that grew since
    // it was measured, or one that tells no size (a file of the system), is
    // still held to the limit. The block grows with what arrives.
    const juce::int64 most = limit.bytes + 1;
    juce::int64 got = 0;
    out.ensureSize ((size_t) std::min (size + 1, most));
    for (;;)
    {
        if (shouldStop ? shouldStop() : juce::Thread::currentThreadShouldExit())
        {
            out.reset();
            return boundedfileread::outcomeOf (FileRead::Outcome::stopped, file, limit);
        }
        const auto want = std::min (boundedfileread::pieceBytes, most - got);
        if ((juce::int64) out.getSize() < got + want)
            out.ensureSize ((size_t) std::min (std::max (got + want, (juce::int64) out.getSize() * 2), most));
        const auto n = stream->read (static_cast<char*> (out.getData()) + got, (int) want);
        if (n < 0 || stream->getStatus().failed())
        {
            out.reset();
            return boundedfileread::outcomeOf (FileRead::Outcome::unreadable, file, limit);
        }
        got += n;
        if (got > limit.bytes)
        {
            out.reset();
            return boundedfileread::outcomeOf (FileRead::Outcome::tooLarge, file, limit);
        }
        if (n == 0)
            break;
    }
    out.setSize ((size_t) got);
    return result;
}

FileRead readTextFileWithin (const juce::File& file, const FileLimit& limit, juce::String& out)
{
    out.clear();
    juce::MemoryBlock bytes;
    const auto result = readFileWithin (file, limit, bytes);
    if (result.ok())
        out = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    return result;
}

std::unique_ptr<juce::ZipFile> openZipFileWithin (const juce::File& file, const FileLimit& limit, FileRead& result)
{
    juce::int64 size = 0;
    auto stream = boundedfileread::openWithin (file, limit, size, result);
    if (stream == nullptr)
        return nullptr;
    return std::make_unique<juce::ZipFile> (new juce::SubregionStream (stream.release(), 0, size, true), true);
}
