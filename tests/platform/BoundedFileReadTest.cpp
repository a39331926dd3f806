// The one bounded whole-file read, and the scan of the sources that keeps
// every other whole-file read out of the program.
#include "platform/BoundedFileRead.h"

#include "support/SourceScan.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace boundedfilereadtest
{
constexpr juce::int64 oneMB = 1024 * 1024;
constexpr juce::int64 fourGiB = (juce::int64) 4 * 1024 * 1024 * 1024;

class BoundedFileRead : public testsupport::TempHomeTest
{
protected:
    juce::File write (const juce::String& name, juce::int64 size)
    {
        const auto file = root().getChildFile (name);
        if (size == 0)
        {
            EXPECT_TRUE (file.create().wasOk());
            return file;
        }
        juce::MemoryBlock bytes ((size_t) size);
        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) ('a' + i % 26);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }
};

// Within the limit the file is read whole; one byte over it nothing is kept
// and the text names the file, the limit and what no file comes near; a
// missing file and a folder are told apart from an unreadable one.
TEST_F (BoundedFileRead, ReadsUpToTheLimitAndRefusesAByteMore)
{
    const FileLimit limit { oneMB, "any test file" };
    const auto exact = write ("exact.bin", oneMB);
    const auto over = write ("over.bin", oneMB + 1);
    const auto empty = write ("empty.bin", 0);

    struct Case
    {
        juce::File file;
        FileRead::Outcome outcome;
        juce::int64 size;
        const char* error;
    };
    const Case cases[] = {
        { exact, FileRead::Outcome::read, oneMB, "" },
        { empty, FileRead::Outcome::read, 0, "" },
        { over, FileRead::Outcome::tooLarge, 0, "The file over.bin is larger than 1 MB, larger than any test file. It was not read." },
        { root().getChildFile ("missing.bin"), FileRead::Outcome::missing, 0, nullptr },
        { root(), FileRead::Outcome::missing, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName().toStdString());
        juce::MemoryBlock out ("stale", 5);
        const auto read = readFileWithin (c.file, limit, out);
        EXPECT_EQ (read.outcome, c.outcome);
        EXPECT_EQ ((juce::int64) out.getSize(), c.size);
        if (c.error != nullptr)
            EXPECT_EQ (read.error, c.error);
        else
            EXPECT_TRUE (read.error.isNotEmpty());
    }

    juce::MemoryBlock out;
    ASSERT_TRUE (readFileWithin (exact, limit, out).ok());
    juce::MemoryBlock expected;
    ASSERT_TRUE (exact.loadFileAsData (expected));
    EXPECT_EQ (out, expected);
}

// A file of the system that tells no size (its length reads as 0) is read
// to its end all the same, and held to the limit as it arrives.
TEST_F (BoundedFileRead, AFileThatTellsNoSizeIsReadToItsEndWithinTheLimit)
{
    const juce::File status ("/proc/self/status");
    ASSERT_EQ (status.getSize(), 0);
    juce::String text;
    ASSERT_TRUE (readTextFileWithin (status, { oneMB, "any process record" }, text).ok());
    EXPECT_TRUE (text.contains ("VmPeak:"));

    juce::MemoryBlock out;
    const auto read = readFileWithin (juce::File ("/proc/self/maps"), { 0, "nothing" }, out);
    EXPECT_TRUE (read.wasTooLarge());
    EXPECT_EQ (out.getSize(), 0u);
}

// A 4 GiB file is refused unread, for bytes, text and archives alike, without
// the process's address space growing.
TEST_F (BoundedFileRead, AFourGigabyteFileIsRefusedWithoutTakingMemory)
{
    const testsupport::ScopedSparseFile huge ("huge.bin", fourGiB);
    const FileLimit limit { 16 * oneMB, "any test file" };
    const juce::String text = "The file huge.bin is larger than 16 MB, larger than any test file. It was not read.";
    const auto peakBefore = testsupport::peakAddressSpaceKiB();

    juce::MemoryBlock bytes;
    const auto read = readFileWithin (huge.getFile(), limit, bytes);
    EXPECT_TRUE (read.wasTooLarge());
    EXPECT_EQ (read.error, text);

    juce::String content;
    EXPECT_EQ (readTextFileWithin (huge.getFile(), limit, content).error, text);

    FileRead zipRead;
    EXPECT_EQ (openZipFileWithin (huge.getFile(), limit, zipRead), nullptr);
    EXPECT_EQ (zipRead.error, text);

    ASSERT_GT (peakBefore, 0);
    EXPECT_LT (testsupport::peakAddressSpaceKiB() - peakBefore, 64 * 1024);
}

// An archive within its limit opens and reads as JUCE's own would.
TEST_F (BoundedFileRead, AnArchiveWithinTheLimitOpens)
{
    juce::ZipFile::Builder builder;
    juce::MemoryBlock payload ("hello", 5);
    builder.addEntry (new juce::MemoryInputStream (payload, true), 0, "a.txt", juce::Time (2026, 0, 1, 0, 0));
    juce::MemoryOutputStream zipped;
    ASSERT_TRUE (builder.writeToStream (zipped, nullptr));
    const auto file = root().getChildFile ("a.zip");
    ASSERT_TRUE (file.replaceWithData (zipped.getData(), zipped.getDataSize()));

    FileRead read;
    const auto zip = openZipFileWithin (file, { oneMB, "any archive" }, read);
    ASSERT_NE (zip, nullptr);
    EXPECT_TRUE (read.ok());
    ASSERT_EQ (zip->getNumEntries(), 1);
    std::unique_ptr<juce::InputStream> entry (zip->createStreamForEntry (0));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->readEntireStreamAsString(), "hello");
}

// A worker told to exit ends its read between pieces: nothing is kept.
TEST_F (BoundedFileRead, AWorkerToldToExitEndsItsRead)
{
    const auto file = write ("three.bin", 3 * oneMB);
    const FileLimit limit { 16 * oneMB, "any test file" };

    int asked = 0;
    juce::MemoryBlock out;
    const auto stopped = readFileWithin (file, limit, out, [&] { return ++asked > 1; });
    EXPECT_EQ (stopped.outcome, FileRead::Outcome::stopped);
    EXPECT_EQ (out.getSize(), 0u);

    struct Reader : juce::Thread
    {
        Reader (const juce::File& f, const FileLimit& l) : juce::Thread ("bounded read"), file (f), limit (l) {}
        void run() override
        {
            signalThreadShouldExit();
            outcome = readFileWithin (file, limit, data).outcome;
        }
        juce::File file;
        FileLimit limit;
        juce::MemoryBlock data;
        FileRead::Outcome outcome = FileRead::Outcome::read;
    } reader (file, limit);
    reader.startThread();
    ASSERT_TRUE (reader.waitForThreadToExit (10000));
    EXPECT_EQ (reader.outcome, FileRead::Outcome::stopped);
    EXPECT_EQ (reader.data.getSize(), 0u);
}

//==============================================================================
// The scan. A whole-file read of JUCE's (or the C library's) anywhere but in
// the bounded read is a finding; the few reads of bytes that come from
// nowhere outside the program are listed with their reason.

struct Finding
{
    std::string path;
    int line = 0;
    std::string text;
};

// Every line of the text that reads a file (or stream) whole without a
// limit, comments left out.
std::vector<Finding> rawReadsIn (const std::string& path, const std::string& text)
{
    static const std::regex rawRead (
        R"(\b(loadFileAsData|loadFileAsString|readIntoMemoryBlock|readEntireStreamAsString|readLines)\s*\()"
        R"(|\b(createFromImageFile|getFromFile)\s*\(|\bXmlDocument\b)"
        R"(|\bFileInputStream\b|\bifstream\b|\bfopen\s*\()"
        R"(|\bZipFile\s+\w+\s*[({]|\bZipFile\s*>\s*\(|\bnew\s+(juce::)?ZipFile\s*\()");
    // Most files name none of the reads: the expression is tried only on
    // lines that name one.
    static const std::vector<std::string> names { "loadFileAs", "readIntoMemoryBlock", "readEntireStream", "readLines",
                                                  "FileInputStream", "ifstream", "fopen", "ZipFile",
                                                  "createFromImageFile", "getFromFile", "XmlDocument" };
    std::vector<Finding> found;
    for (const auto& finding : testsupport::findCodeLines (path, text, names, rawRead))
        found.push_back ({ finding.path, finding.line, finding.text });
    return found;
}

// Reads that take no file from outside: the path, a piece of the line, and
// why it may read without the helper.
struct Allowed
{
    const char* path;
    const char* piece;
    const char* reason;
};
// The bounded read itself.
const char* const helperSource = "src/platform/BoundedFileRead.cpp";
const Allowed allowedReads[] = {
    { "src/platform/EmbeddedArchives.cpp", "make_unique<juce::ZipFile>", "the archives linked into the program" },
    { "src/platform/EmbeddedArchives.cpp", "readIntoMemoryBlock", "an entry of an archive linked into the program" },
    { "src/app/TarqonEditApplication.cpp", "juce::ZipFile empty", "an empty archive in memory" },
    { "src/updater/panels/qbMultiFirmwarePanel.cpp", "juce::ZipFile archive (source)",
      "a downloaded archive already in memory, its size capped by the download" },
    { "src/skin/SkinManager.cpp", "readIntoMemoryBlock",
      "an entry of the skin's archive: the linked one, or one opened within its limit" },
};

bool isAllowed (const Finding& finding, std::vector<int>& uses)
{
    for (size_t i = 0; i < std::size (allowedReads); ++i)
        if (finding.path == allowedReads[i].path && finding.text.find (allowedReads[i].piece) != std::string::npos)
        {
            ++uses[i];
            return true;
        }
    return false;
}

// The sources of the program and of the simulated unit and services.
std::vector<juce::File> programSources()
{
    return testsupport::sourcesOf ({ "src", "sim" });
}

TEST (BoundedFileReadScan, NoSourceReadsAFileWholeAroundTheBoundedRead)
{
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    const auto files = programSources();
    ASSERT_GT (files.size(), 100u) << "the scan found the sources";

    std::vector<int> uses (std::size (allowedReads), 0);
    std::vector<Finding> raw;
    for (const auto& file : files)
    {
        const auto path = file.getRelativePathFrom (sourceRoot).replaceCharacter ('\\', '/').toStdString();
        if (path == helperSource)
            continue;
        for (const auto& finding : rawReadsIn (path, file.loadFileAsString().toStdString()))
            if (! isAllowed (finding, uses))
                raw.push_back (finding);
    }
    for (const auto& finding : raw)
        ADD_FAILURE() << finding.path << ":" << finding.line << " reads a file whole without a limit "
                      << "(use readFileWithin, readTextFileWithin, openZipFileWithin or parseXmlFile with a "
                      << "FileLimit): " << finding.text;
    for (size_t i = 0; i < uses.size(); ++i)
        EXPECT_GT (uses[i], 0) << "no longer found, so no longer allowed: " << allowedReads[i].path << " "
                               << allowedReads[i].piece;
}

// The scan finds each raw read of a small source, and none in comments or
// through the helper.
TEST (BoundedFileReadScan, TheScanFindsRawReads)
{
    const std::string source = R"(
bool load (const juce::File& file, juce::MemoryBlock& data)
{
    // file.loadFileAsData (data) would read it all
    /* juce::ZipFile zip (file); */
    if (readFileWithin (file, limit, data).ok())
        return true;
    juce::ZipFile zip (file);
    auto other = std::make_unique<juce::ZipFile> (file);
    juce::FileInputStream in (file);
    in.readIntoMemoryBlock (data);
    const auto text = file.loadFileAsString();
    file.readLines (lines);
    auto picture = juce::ImageCache::getFromFile (file);
    return file.loadFileAsData (data);
}
)";
    const auto found = rawReadsIn ("src/fixture/Load.cpp", source);
    std::vector<int> lines;
    for (const auto& f : found)
        lines.push_back (f.line);
    EXPECT_EQ (lines, (std::vector<int> { 8, 9, 10, 11, 12, 13, 14, 15 }));

    // A raw read in a file the allowed list names, but not on its line, is
    // still found.
    std::vector<int> uses (std::size (allowedReads), 0);
    const auto inSkin = rawReadsIn ("src/skin/SkinManager.cpp", "    const auto bytes = file.loadFileAsString();\n");
    ASSERT_EQ (inSkin.size(), 1u);
    EXPECT_FALSE (isAllowed (inSkin[0], uses));
}
} // namespace boundedfilereadtest
