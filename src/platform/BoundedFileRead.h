#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>

// The one way the program reads a file whole: every file from outside (one
// the user chooses or drops, one a folder scan finds) and every file of the
// program's own that a damaged disk or another program could have replaced
// (settings, caches, token files). Each read names the limit of what it
// reads; a larger file is refused before anything is allocated or read, with
// fileTooLargeText naming the limit, and a file that grows past the limit
// while it is read is refused as well (the read stops there). A scan of the
// sources in the tests keeps JUCE's unbounded whole-file reads out of every
// other file.

// The most bytes a read takes, and what no file comes near that size, for
// the refusal's text ("any NAM model").
struct FileLimit
{
    juce::int64 bytes = 0;
    const char* largerThanAny = "";
};

// What a user is told when a file is refused unread for its size: its name,
// the limit in MB and what no file comes near that size ("any NAM model").
juce::String fileTooLargeText (const juce::File& file, juce::int64 limitBytes, const juce::String& largerThanAny);

// What a bounded read came to.
struct FileRead
{
    enum class Outcome
    {
        read,        // the whole file is in the destination
        missing,     // no such file (or a folder)
        unreadable,  // it could not be opened or a read failed
        tooLarge,    // larger than the limit: nothing of it was kept
        stopped      // the caller's stop check ended the read
    };

    Outcome outcome = Outcome::missing;
    // The text for the user when it was too large (fileTooLargeText), else
    // a short text naming the file.
    juce::String error;

    bool ok() const noexcept { return outcome == Outcome::read; }
    bool wasTooLarge() const noexcept { return outcome == Outcome::tooLarge; }
};

// Reads the file whole into out (emptied first, and left empty on any
// failure). Between pieces of the read (1 MB each) it asks shouldStop, or
// without one whether the calling thread has been told to exit, so that a
// worker's exit ends a long read.
FileRead readFileWithin (const juce::File& file, const FileLimit& limit, juce::MemoryBlock& out,
                         const std::function<bool()>& shouldStop = {});

// The same, as text decoded as juce::File::loadFileAsString decodes it
// (UTF-8, or UTF-16 with a byte order mark).
FileRead readTextFileWithin (const juce::File& file, const FileLimit& limit, juce::String& out);

// A ZIP archive opened on the file when the file is within the limit; null
// otherwise, with the reason in result. The archive reads the file through a
// stream that ends at the size measured here, so nothing it reads (JUCE
// reads the whole file when it finds no directory at its end) passes the
// limit, even when the file grows meanwhile.
std::unique_ptr<juce::ZipFile> openZipFileWithin (const juce::File& file, const FileLimit& limit, FileRead& result);
