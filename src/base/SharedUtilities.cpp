#include "base/SharedUtilities.h"
#include "platform/Folders.h"
#include "platform/HardLink.h"
#include "platform/ProgramClock.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <unistd.h>
#endif

#if JUCE_WINDOWS
 #include <windows.h>
#endif

uint8_t toSevenBitNameByte (juce::juce_wchar character) noexcept
{
    const auto code = static_cast<uint32_t> (character);
    return code < 0x80 ? static_cast<uint8_t> (code) : static_cast<uint8_t> ('?');
}

uint8_t toPrintableNameByte (juce::juce_wchar character) noexcept
{
    const auto code = static_cast<uint32_t> (character);
    return code >= 0x20 && code <= 0x7E ? static_cast<uint8_t> (code) : static_cast<uint8_t> (' ');
}

std::array<uint16_t, nameParameterCount> packNameParameters (const juce::String& name)
{
    uint8_t field[nameParameterCharacters] = {};
    // Keep the trimmed text alive while its characters are read.
    const auto trimmed = name.trim();
    auto p = trimmed.getCharPointer();
    for (int i = 0; i < nameParameterCharacters && ! p.isEmpty(); ++i)
        field[i] = toPrintableNameByte (p.getAndAdvance());

    std::array<uint16_t, nameParameterCount> values {};
    for (int k = 0; k < nameParameterCount; ++k)
        values[static_cast<size_t> (k)] = static_cast<uint16_t> (field[2 * k] + 256 * field[2 * k + 1]);
    return values;
}

bool copyNameToPaddedField (const juce::String& name, uint8_t* field)
{
    if (field == nullptr)
        return false;
    std::memset (field, ' ', paddedNameFieldSize);
    // Keep the trimmed text alive while its characters are read.
    const auto trimmed = name.trimEnd();
    auto p = trimmed.getCharPointer();
    for (int i = 0; i < paddedNameFieldSize && ! p.isEmpty(); ++i)
        field[i] = toSevenBitNameByte (p.getAndAdvance());
    return true;
}

void buildNumberedNameList (int start, int count, const juce::String& prefix, const juce::String& suffix,
                            juce::StringArray& list)
{
    if (count < 1)
        return;
    const int width = static_cast<int> (std::log10 (static_cast<float> (count))) + 1;
    for (int i = 0; i < count; ++i)
        list.add (prefix + juce::String (start + i).paddedLeft ('0', width) + suffix);
}

int compareStringsNaturally (const juce::String* a, const juce::String* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    return a->compareNatural (*b, false);
}

bool isNumericText (const juce::String& text, bool allowSign, bool allowDecimalPoint)
{
    if (text.isEmpty())
        return false;
    bool pointSeen = false;
    int index = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
    {
        const auto c = p.getAndAdvance();
        if (c >= '0' && c <= '9')
            continue;
        if (allowSign && index == 0 && (c == '+' || c == '-'))
            continue;
        if (allowDecimalPoint && c == '.' && ! pointSeen)
        {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

void copyTo7BitText (const uint8_t* source, int length, uint8_t* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    for (int i = 0; i < length; ++i)
        destination[i] = source[i] >= 0x80 ? uint8_t (' ') : source[i];
}

float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0.0f;
    return font.getStringWidthFloat (text);
}

int measureTextWidthCeil (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0;
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}

int bpmToMilliseconds (double tempo)
{
    if (tempo == 0.0)
        return 0;
    // The default rounding mode rounds halves to even.
    const double ms = std::nearbyint (60000.0 / tempo);
    if (std::isnan (ms) || ms < 0.0)
        return 0;
    if (ms > 65535.0)
        return 65535;
    return static_cast<int> (ms);
}

juce::String makeLegalFileName (const juce::String& text)
{
    auto legal = juce::File::createLegalFileName (text).trimCharactersAtStart (" \t~");

    // JUCE cuts a name to 128 characters, but file systems count a name's
    // bytes (255 at most): 128 characters of most scripts take two to four
    // bytes each in UTF-8, and such a file could not be created. The name is
    // cut further, by whole characters and keeping a short extension, so that
    // it leaves room for what callers append (a number, a time stamp, an
    // extension).
    if (legal.getNumBytesAsUTF8() <= maxLegalFileNameBytes)
        return legal;

    const int dot = legal.lastIndexOfChar ('.');
    const bool hasExtension = dot > 0 && legal.length() - dot <= 12;
    const auto extension = hasExtension ? legal.substring (dot) : juce::String();
    auto stem = hasExtension ? legal.substring (0, dot) : legal;
    while (stem.isNotEmpty() && stem.getNumBytesAsUTF8() + extension.getNumBytesAsUTF8() > maxLegalFileNameBytes)
        stem = stem.dropLastCharacters (1);
    return stem.trimEnd() + extension;
}

bool makeTimestampedFile (const juce::File& folder, const juce::String& baseName, const juce::String& extension,
                          bool withTimestamp, juce::File& file)
{
    if (baseName.isEmpty() && extension.isEmpty())
        return false;

    const juce::String stamp = withTimestamp ? juce::Time (ProgramClock::wallClockReading()).formatted ("_%Y%m%d_%H%M%S")
                                             : juce::String();
    const juce::String name = makeLegalFileName (baseName) + stamp;

    // The name must stay one file inside the folder: "." and ".." would name
    // the folder itself or its parent.
    const juce::String whole = name + extension;
    if (whole == "." || whole == ".." || whole.containsAnyOf ("/\\"))
        return false;

    juce::File candidate = folder.getChildFile (whole);
    for (int number = 2; candidate.exists(); ++number)
        candidate = folder.getChildFile (name + " (" + juce::String (number) + ")" + extension);
    if (candidate.getParentDirectory() != folder)
        return false;
    file = candidate;
    return true;
}

namespace
{
juce::String lastErrorText()
{
    return juce::String (std::generic_category().message (errno));
}

// Moves the temporary file over the target in one step (the target is never
// deleted first); the error text, empty on success.
juce::String replaceFile (const juce::File& temporary, const juce::File& target)
{
   #if JUCE_WINDOWS
    if (MoveFileExW (temporary.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return "The file could not be replaced (error " + juce::String (static_cast<int> (GetLastError())) + ")";
   #else
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return {};
    return lastErrorText();
   #endif
}

// Writes the data as the whole of a new (temporary) file: an empty text, or
// the reason it could not be written.
juce::String writeWholeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::FileOutputStream stream (file, 16384);
    if (stream.failedToOpen())
        return stream.getStatus().getErrorMessage();
    if (data.getSize() > 0 && ! stream.write (data.getData(), data.getSize()))
    {
        const auto status = stream.getStatus();
        return status.failed() ? status.getErrorMessage() : juce::String ("The file could not be written");
    }
    stream.flush();
    if (stream.getStatus().failed())
        return stream.getStatus().getErrorMessage();
    return {};
}
}

juce::String writeMemoryBlockToFile (const juce::File& file, const juce::MemoryBlock& data)
{
    const juce::File folder = file.getParentDirectory();
    if (! folder.isDirectory())
        folder.createDirectory(); // a failure shows when the file cannot be written

    if (file.getFullPathName().isEmpty())
        return "No file was given";

    if (file.isDirectory())
    {
        // Report what opening the folder for writing reports.
        juce::FileOutputStream stream (file, 16384);
        if (stream.failedToOpen())
            return stream.getStatus().getErrorMessage();
        return "The path is a folder";
    }

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const juce::File& temporaryFile = temporary.getFile();
    if (const auto error = writeWholeFile (temporaryFile, data); error.isNotEmpty())
        return error;

    // The temporary file goes away with `temporary` when the move fails.
    return replaceFile (temporaryFile, file);
}

namespace
{
#if ! JUCE_WINDOWS
// Without hard links, the free name is taken by creating it exclusively; the
// temporary file then moves over that empty file of its own.
bool moveToExclusivelyCreatedName (const juce::File& temporary, const juce::File& target, bool& alreadyTaken, juce::String& error)
{
    const auto descriptor = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
        alreadyTaken = errno == EEXIST;
        error = lastErrorText();
        return false;
    }
    ::close (descriptor);
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    error = lastErrorText();
    target.deleteFile();
    return false;
}
#endif

// Gives the temporary file the target's name unless a file has that name:
// then false with alreadyTaken set, the temporary file left where it is.
bool moveToFreeName (const juce::File& temporary, const juce::File& target, bool& alreadyTaken, juce::String& error)
{
    alreadyTaken = false;
   #if JUCE_WINDOWS
    if (MoveFileExW (temporary.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                     MOVEFILE_WRITE_THROUGH))
        return true;
    const auto code = GetLastError();
    alreadyTaken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    error = "The file could not be written (error " + juce::String (static_cast<int> (code)) + ")";
    return false;
   #else
    // A hard link is made only when the name is free; the temporary name
    // then goes.
    if (filenames::makeHardLink (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
    {
        temporary.deleteFile();
        return true;
    }
    if (errno == EEXIST)
    {
        alreadyTaken = true;
        error = lastErrorText();
        return false;
    }
    // The file system makes no hard links (FAT, exFAT, many network shares):
    // the name is taken another way that fails when it is not free.
    return moveToExclusivelyCreatedName (temporary, target, alreadyTaken, error);
   #endif
}
}

juce::String writeMemoryBlockToNewFile (const juce::File& folder, const juce::String& stem, const juce::String& extension,
                                        const juce::MemoryBlock& data, juce::File& written)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        return "The folder " + folder.getFullPathName() + " could not be made";

    const auto first = folder.getNonexistentChildFile (stem, extension, false);
    if (first.getParentDirectory() != folder)
        return "The name is not one of a file in the folder";

    juce::TemporaryFile temporary (first, juce::TemporaryFile::useHiddenFile);
    const juce::File& temporaryFile = temporary.getFile();
    if (const auto error = writeWholeFile (temporaryFile, data); error.isNotEmpty())
        return error;

    // Each failed try found the name taken, so the next free name is
    // another; the bound only stops a folder that keeps filling up.
    juce::String error;
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const auto candidate = attempt == 0 ? first : folder.getNonexistentChildFile (stem, extension, false);
        bool taken = false;
        if (moveToFreeName (temporaryFile, candidate, taken, error))
        {
            written = candidate;
            return {};
        }
        if (! taken)
            return error;
    }
    return "No free name was found for " + stem + extension;
}

juce::String getProgramFolderPath()
{
    return Folders::get().getProgramFolder().getFullPathName();
}

juce::String joinWithAnd (const juce::StringArray& items)
{
    if (items.size() < 2)
        return items.joinIntoString ({});
    juce::StringArray first (items);
    const auto last = first[first.size() - 1];
    first.remove (first.size() - 1);
    return first.joinIntoString (", ") + " and " + last;
}
