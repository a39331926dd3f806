// The one bounded whole-file read, and the scan of the sources that keeps
// every other whole-file read out of the program.
#include "platform/BoundedFileRead.h"

#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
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
// The scan. Every way to open a file for reading, or to read one whole, of
// JUCE's, the C and C++ libraries', the system's, pugixml's and simdjson's,
// anywhere but in the bounded read is a finding; the few openers of bytes
// that come from nowhere outside the program, or that read a bounded part of
// a file through a stream, are listed with their reason.

struct Finding
{
    std::string path;
    int line = 0;
    std::string text;
    std::string opener;
};

// The source text with its comments and its string and character literals
// blanked (line breaks kept, so that lines keep their numbers): a name in a
// comment or a text opens nothing.
std::string codeOf (const std::string& text)
{
    std::string code (text);
    const auto blank = [&] (size_t from, size_t to) {
        for (size_t k = from; k < to && k < code.size(); ++k)
            if (code[k] != '\n')
                code[k] = ' ';
    };
    const auto isWord = [] (char c) { return std::isalnum ((unsigned char) c) != 0 || c == '_'; };
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (text.compare (i, 2, "//") == 0)
        {
            const auto end = text.find ('\n', i);
            blank (i, end == std::string::npos ? text.size() : end);
            i = end == std::string::npos ? text.size() : end;
        }
        else if (text.compare (i, 2, "/*") == 0)
        {
            const auto end = text.find ("*/", i + 2);
            const auto stop = end == std::string::npos ? text.size() : end + 2;
            blank (i, stop);
            i = stop;
        }
        else if (c == '"' && i > 0 && text[i - 1] == 'R' && (i < 2 || ! isWord (text[i - 2]) || text[i - 2] == '8'
                                                                 || text[i - 2] == 'u' || text[i - 2] == 'U' || text[i - 2] == 'L'))
        {
            // A raw string: R"delimiter( ... )delimiter"
            const auto open = text.find ('(', i);
            if (open == std::string::npos)
                break;
            const auto closing = ")" + text.substr (i + 1, open - i - 1) + "\"";
            const auto end = text.find (closing, open);
            const auto stop = end == std::string::npos ? text.size() : end + closing.size();
            blank (i + 1, stop - 1);
            i = stop;
        }
        else if (c == '"' || (c == '\'' && ! (i > 0 && std::isdigit ((unsigned char) text[i - 1]))))
        {
            // A literal, to its closing quote on the same line.
            size_t k = i + 1;
            while (k < text.size() && text[k] != c && text[k] != '\n')
                k += text[k] == '\\' ? 2 : 1;
            blank (i + 1, k);
            i = k + 1;
        }
        else
        {
            ++i;
        }
    }
    return code;
}

// One way of opening a file for reading: the names a line of code must hold
// one of (separated by "|") before the expression is tried (most lines name
// no opener), and the expression.
struct Opener
{
    const char* name;
    const char* word;
    const char* expression;
};
// A file opened by the system's open() family only counts when the flags
// read: the statement names O_RDONLY or O_RDWR, or its flags write nothing.
const char* const systemOpen = "open() for reading";
const Opener openers[] = {
    // JUCE: the whole-file reads, and the functions and classes that take a
    // file and read it.
    { "a whole-file read of JUCE's", "loadFileAs|readIntoMemoryBlock|readEntireStream",
      R"(\b(loadFileAsData|loadFileAsString|readIntoMemoryBlock|readEntireStreamAsString)\s*\()" },
    { "File::readLines", "readLines", R"(\breadLines\s*\()" },
    { "File::createInputStream", "createInputStream", R"(\bcreateInputStream\s*\()" },
    { "FileInputStream", "FileInputStream", R"(\bFileInputStream\b)" },
    { "FileInputSource", "FileInputSource", R"(\bFileInputSource\b)" },
    { "MemoryMappedFile", "MemoryMapped", R"(\bMemoryMapped(File|AudioFormatReader)\b|\bcreateMemoryMappedReader\s*\()" },
    { "File::hasIdenticalContentTo", "hasIdenticalContentTo", R"(\bhasIdenticalContentTo\s*\()" },
    { "ZipFile", "ZipFile", R"(\bZipFile\s+\w+\s*[({]|\bZipFile\s*>\s*\(|\bnew\s+(juce::)?ZipFile\s*\()" },
    { "XmlDocument", "XmlDocument", R"(\bXmlDocument\b)" },
    { "juce::parseXML", "parseXML", R"(\bparseXML(IfTagMatches)?\s*\()" },
    { "juce::JSON::parse", "JSON", R"(\bJSON\s*::\s*(parse|fromString)\s*\()" },
    { "AudioFormatManager", "AudioFormatManager", R"(\bAudioFormatManager\b)" },
    { "createReaderFor (file)", "createReaderFor", R"(\bcreateReaderFor\s*\((?:[^(),;]|\([^()]*\))*\))" },
    { "ImageCache::getFromFile", "getFromFile", R"(\bgetFromFile\s*\()" },
    { "Drawable::createFromImageFile", "createFromImageFile", R"(\bcreateFromImageFile\s*\()" },
    { "ImageFileFormat::loadFrom (file)", "loadFrom", R"(\bImageFileFormat\s*::\s*loadFrom\s*\((?:[^(),;]|\([^()]*\))*\))" },
    { "PropertiesFile", "Properties",
      R"(\bPropertiesFile\s+\w+\s*[({]|\bPropertiesFile\s*>\s*\(|\bnew\s+(juce::)?PropertiesFile\s*\(|\bApplicationProperties\b)" },
    { "a digest of a file", "MD5|SHA256|Whirlpool",
      R"(\b(MD5|SHA256|Whirlpool)\s*\((?:[^(),;]|\([^()]*\))*\))" },
    { "LocalisedStrings or FileLogger", "LocalisedStrings|FileLogger",
      R"(\b(LocalisedStrings|FileLogger)\s+\w+\s*[({]|\b(LocalisedStrings|FileLogger)\s*>\s*\(|\bnew\s+(juce::)?(LocalisedStrings|FileLogger)\b)"
      R"(|\bcreate(DefaultApp|DateStamped)Logger\s*\()" },
    // The C and C++ libraries and the system.
    { "an fstream", "fstream|filebuf", R"(\b\w*(fstream|filebuf)\b)" },
    { "fopen", "open", R"(\b(fopen|fopen64|freopen|fdopen)\s*\()" },
    { systemOpen, "open", R"((^|[^\w.>:])(::\s*)?(open|open64|openat)\s*\()" },
    { "mmap", "mmap", R"(\bmmap(64)?\s*\()" },
    // pugixml and simdjson.
    { "pugixml's load_file", "load_file", R"(\bload_file\s*\()" },
    { "simdjson's padded_string::load", "load", R"(\bpadded_string\s*::\s*load\s*\()" },
    { "simdjson's load", "load", R"((\.|->)\s*load(_many|_into_document)?\s*\(\s*(?!(std::)?memory_order)[^)\s])" },
};

bool namesAny (const std::string& line, const std::string& words)
{
    size_t from = 0;
    for (;;)
    {
        const auto bar = words.find ('|', from);
        if (line.find (words.substr (from, bar == std::string::npos ? std::string::npos : bar - from)) != std::string::npos)
            return true;
        if (bar == std::string::npos)
            return false;
        from = bar + 1;
    }
}

// The statement from a line on (up to its ';') names flags that read.
bool opensForReading (const std::string& code, size_t from)
{
    const auto end = code.find (';', from);
    const auto statement = code.substr (from, std::min<size_t> (end == std::string::npos ? code.size() : end, from + 600) - from);
    if (statement.find ("O_") == std::string::npos)
        return false;
    return statement.find ("O_RDONLY") != std::string::npos || statement.find ("O_RDWR") != std::string::npos
           || statement.find ("O_WRONLY") == std::string::npos;
}

// Every line of the text that opens a file for reading, or reads a file or
// stream whole, other than through the bounded read; comments and literals
// left out.
std::vector<Finding> rawReadsIn (const std::string& path, const std::string& text)
{
    struct Compiled
    {
        const Opener* opener;
        std::regex expression;
    };
    static const std::vector<Compiled> compiled = [] {
        std::vector<Compiled> all;
        for (const auto& o : openers)
            all.push_back ({ &o, std::regex (o.expression) });
        return all;
    }();

    const auto code = codeOf (text);
    std::vector<Finding> found;
    std::istringstream codeLines (code), textLines (text);
    std::string line, original;
    int number = 0;
    size_t lineStart = 0;
    while (std::getline (codeLines, line))
    {
        std::getline (textLines, original);
        ++number;
        for (const auto& c : compiled)
        {
            if (! namesAny (line, c.opener->word))
                continue;
            std::smatch match;
            if (! std::regex_search (line, match, c.expression))
                continue;
            if (c.opener->name == systemOpen && ! opensForReading (code, lineStart + (size_t) match.position (0)))
                continue;
            found.push_back ({ path, number, original, c.opener->name });
            break;
        }
        lineStart += line.size() + 1;
    }
    return found;
}

// Openers that take no file from outside, or read only a bounded part of
// one: the path, a piece of the line, and why it may open without the
// helper.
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
    { "src/platform/EmbeddedArchives.cpp", "createInputStream() override",
      "the input source of an archive linked into the program: a stream over its bytes in memory" },
    { "src/app/TarqonEditApplication.cpp", "juce::ZipFile empty", "an empty archive in memory" },
    { "src/updater/panels/qbMultiFirmwarePanel.cpp", "juce::ZipFile archive (source)",
      "a downloaded archive already in memory, its size capped by the download" },
    { "src/skin/SkinManager.cpp", "readIntoMemoryBlock",
      "an entry of the skin's archive: the linked one, or one opened within its limit" },
    { "src/irnam/ir/IrConverter.cpp", "make_unique<juce::FileInputStream> (file)",
      "the one opener of WAV files, never read whole: the chunk walk reads the headers it needs, bounded by the "
      "file's length and the chunk count, and the readers read the first frames only" },
    { "src/platform/DataProtector.cpp", "O_RDONLY",
      "the key file: read with the system's calls to refuse a link, and at most one byte past the key's fixed size" },
    { "src/platform/SingleInstanceLock.cpp", "::open (lockPath",
      "the single-instance lock file: locked, never read" },
    { "src/platform/SingleInstanceLock.cpp", "::open (pipePath",
      "the single-instance pipe of the program's own instances: nonblocking, read in pieces of 512 bytes, a "
      "line past its cap dropped" },
    { "src/platform/Launcher.cpp", "::open (\"/dev/null\"", "/dev/null as a launched program's standard streams" },
    { "src/library/BlockLibraryManager.cpp", "make_unique<juce::FileLogger>",
      "the program's own log: JUCE keeps the last 128 KB of an old one and reads no more" },
    { "src/library/PresetTranslatorTier3.cpp", "make_unique<juce::FileLogger>",
      "the program's own log: JUCE keeps the last 128 KB of an old one and reads no more" },
    { "src/online/QVLAutoUpdate.cpp", "juce::SHA256 (temporary.getFile())",
      "the digest of the download just written, its size checked against the feed's first; streamed, never read "
      "whole" },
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

// The sources of the program and of the simulated unit and services: every
// file of their folders, whatever its extension.
std::vector<juce::File> programSources()
{
    std::vector<juce::File> files;
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    for (const auto* folder : { "src", "sim" })
        for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot.getChildFile (folder), true, "*",
                                                                juce::File::findFiles))
            files.push_back (entry.getFile());
    return files;
}

TEST (BoundedFileReadScan, NoSourceOpensAFileAroundTheBoundedRead)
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
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << path;
        for (const auto& finding : rawReadsIn (path, bytes.toString().toStdString()))
            if (! isAllowed (finding, uses))
                raw.push_back (finding);
    }
    for (const auto& finding : raw)
        ADD_FAILURE() << finding.path << ":" << finding.line << " opens a file for reading (" << finding.opener
                      << ") around the bounded read (use readFileWithin, readTextFileWithin, openZipFileWithin or "
                      << "parseXmlFile with a FileLimit, or IrConverter::openWavFile for a WAV file): "
                      << finding.text;
    for (size_t i = 0; i < uses.size(); ++i)
        EXPECT_GT (uses[i], 0) << "no longer found, so no longer allowed: " << allowedReads[i].path << " "
                               << allowedReads[i].piece;
}

// The scan finds each way of opening a file, one line of a source each, and
// none in comments, texts, through the helpers or in what only shares a
// name.
TEST (BoundedFileReadScan, TheScanFindsEveryOpener)
{
    struct Row
    {
        const char* line;
        bool found;
    };
    const Row rows[] = {
        // JUCE's whole-file reads and file readers.
        { "    return file.loadFileAsData (data);", true },
        { "    const auto text = file.loadFileAsString();", true },
        { "    in.readIntoMemoryBlock (data);", true },
        { "    auto all = stream->readEntireStreamAsString();", true },
        { "    file.readLines (lines);", true },
        { "    auto stream = file.createInputStream();", true },
        { "    std::unique_ptr<juce::InputStream> in (juce::URL (file).createInputStream (options));", true },
        { "    juce::FileInputStream in (file);", true },
        { "    auto in = std::make_unique<juce::FileInputStream> (file);", true },
        { "    thumbnail.setSource (new juce::FileInputSource (file));", true },
        { "    juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);", true },
        { "    auto* reader = wav.createMemoryMappedReader (file);", true },
        { "    if (file.hasIdenticalContentTo (other))", true },
        { "    juce::ZipFile zip (file);", true },
        { "    auto other = std::make_unique<juce::ZipFile> (file);", true },
        { "    auto* zip = new juce::ZipFile (file);", true },
        { "    juce::XmlDocument document (file);", true },
        { "    auto xml = juce::parseXML (file);", true },
        { "    auto xml = juce::parseXMLIfTagMatches (file, \"SKIN\");", true },
        { "    const auto value = juce::JSON::parse (file);", true },
        { "    juce::AudioFormatManager formats;", true },
        { "    std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));", true },
        { "    auto picture = juce::ImageCache::getFromFile (file);", true },
        { "    auto drawable = juce::Drawable::createFromImageFile (file);", true },
        { "    auto image = juce::ImageFileFormat::loadFrom (file);", true },
        { "    juce::PropertiesFile settings (file, options);", true },
        { "    auto settings = std::make_unique<juce::PropertiesFile> (options);", true },
        { "    juce::ApplicationProperties properties;", true },
        { "    const auto digest = juce::SHA256 (file).toHexString();", true },
        { "    const auto digest = juce::MD5 (file).toHexString();", true },
        { "    juce::LocalisedStrings strings (file, false);", true },
        { "    juce::FileLogger log (file, \"started\");", true },
        { "    logger = std::make_unique<juce::FileLogger> (file, juce::String());", true },
        // The C and C++ libraries and the system.
        { "    std::ifstream in (path, std::ios::binary);", true },
        { "    std::fstream both (path);", true },
        { "    std::basic_filebuf<char> buffer;", true },
        { "    FILE* f = fopen (path, \"rb\");", true },
        { "    FILE* f = ::freopen (path, \"rb\", stdin);", true },
        { "    const int fd = ::open (path, O_RDONLY | O_CLOEXEC);", true },
        { "    const int fd = open (path, O_RDWR);", true },
        { "    const int fd = ::openat (folder, name, O_CLOEXEC);", true },
        { "    auto* bytes = ::mmap (nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);", true },
        // pugixml and simdjson.
        { "    const auto parsed = document.load_file (path);", true },
        { "    auto json = simdjson::padded_string::load (path);", true },
        { "    auto element = parser.load (path);", true },
        { "    auto documents = parser->load_many (path);", true },
        // Nothing: the helpers, comments, texts, names that only look alike.
        { "    if (readFileWithin (file, limit, data).ok())", false },
        { "    const auto zip = openZipFileWithin (file, limit, read);", false },
        { "    auto wav = IrConverter::openWavFile (file);", false },
        { "    // file.loadFileAsData (data) would read it all", false },
        { "    /* juce::ZipFile zip (file); */", false },
        { "    error = \"Could not open (the file) or loadFileAsString ()\";", false },
        { "    const auto text = R\"(juce::FileInputStream in (file);)\";", false },
        { "    const int fd = ::open (path, O_WRONLY | O_CREAT | O_EXCL, 0600);", false },
        { "    const int group = groups.open();", false },
        { "    int WebRequestGroups::open()", false },
        { "    if (stopping.load() || flag.load (std::memory_order_acquire))", false },
        { "    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));", false },
        { "    const auto digest = juce::SHA256 (bytes.getData(), bytes.getSize());", false },
        { "    const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());", false },
        { "    auto library = dlopen (name, RTLD_NOW);", false },
        { "    std::unique_ptr<juce::FileLogger> logger;", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        const auto found = rawReadsIn ("src/fixture/Open.cpp", std::string ("void f()\n{\n") + row.line + "\n}\n");
        ASSERT_EQ (found.size(), row.found ? 1u : 0u);
        if (row.found)
        {
            EXPECT_EQ (found[0].line, 3);
        }
    }

    // A statement over several lines is judged by its flags; a comment that
    // spans lines hides what it holds.
    const std::string source = "void f()\n{\n    const int fd = ::open (path,\n                           O_RDONLY);\n"
                               "    /* juce::FileInputStream in (file);\n       file.loadFileAsData (data); */\n"
                               "    juce::FileInputStream in (file);\n}\n";
    const auto found = rawReadsIn ("sim/Fixture.cpp", source);
    std::vector<int> lines;
    for (const auto& f : found)
        lines.push_back (f.line);
    EXPECT_EQ (lines, (std::vector<int> { 3, 7 }));

    // An opener in a file the allowed list names, but not on its line, is
    // still found.
    std::vector<int> uses (std::size (allowedReads), 0);
    const auto inSkin = rawReadsIn ("src/skin/SkinManager.cpp", "    const auto bytes = file.loadFileAsString();\n");
    ASSERT_EQ (inSkin.size(), 1u);
    EXPECT_FALSE (isAllowed (inSkin[0], uses));
    const auto inConverter = rawReadsIn ("src/irnam/ir/IrConverter.cpp", "    auto in = file.createInputStream();\n");
    ASSERT_EQ (inConverter.size(), 1u);
    EXPECT_FALSE (isAllowed (inConverter[0], uses));
}
} // namespace boundedfilereadtest
