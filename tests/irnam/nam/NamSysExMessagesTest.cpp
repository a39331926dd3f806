#include <gtest/gtest.h>

#include "NamTestFiles.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace namsysexmessagestest
{
using namespace namtest;

namespace
{
using Bytes = std::vector<uint8_t>;

// Frames and septets written here by hand rather than with the program's
// builders, so that one fault cannot hide on both sides.
Bytes frame (uint8_t model, uint8_t function, const Bytes& payload)
{
    Bytes f;
    f.reserve (payload.size() + 8);
    for (uint8_t b : { uint8_t (0xF0), uint8_t (0x00), uint8_t (0x7E), uint8_t (0x21), model, function })
        f.push_back (b);
    f.insert (f.end(), payload.begin(), payload.end());
    uint8_t x = 0;
    for (auto b : f)
        x ^= b;
    f.push_back (x & 0x7F);
    f.push_back (0xF7);
    return f;
}

void appendWord (Bytes& b, uint32_t w)
{
    for (int k = 0; k < 5; ++k)
        b.push_back (static_cast<uint8_t> ((w >> (7 * k)) & 0x7F));
}

uint32_t readWord (const uint8_t* p)
{
    uint32_t w = 0;
    for (int k = 0; k < 5; ++k)
        w |= static_cast<uint32_t> (p[k] & 0x7F) << (7 * k);
    return w;
}

// A dump of the words: header, data messages of wordsPerMessage words, footer.
std::vector<Bytes> dumpFrames (const std::vector<uint32_t>& words, int wordsPerMessage, uint8_t bank, int slot, uint8_t model = 16)
{
    std::vector<Bytes> frames;
    frames.push_back (frame (model, 0x54, { bank, static_cast<uint8_t> (slot & 0x7F), static_cast<uint8_t> (slot >> 7), 0, 0, 1 }));
    uint32_t x = 0;
    for (size_t start = 0; start < words.size(); start += static_cast<size_t> (wordsPerMessage))
    {
        const size_t n = std::min (static_cast<size_t> (wordsPerMessage), words.size() - start);
        Bytes payload = { static_cast<uint8_t> (n & 0x7F), static_cast<uint8_t> (n >> 7) };
        for (size_t i = 0; i < n; ++i)
        {
            appendWord (payload, words[start + i]);
            x ^= words[start + i];
        }
        frames.push_back (frame (model, 0x55, payload));
    }
    Bytes check;
    appendWord (check, x);
    frames.push_back (frame (model, 0x56, check));
    return frames;
}

juce::MemoryBlock join (const std::vector<Bytes>& frames)
{
    juce::MemoryBlock b;
    for (auto& f : frames)
        b.append (f.data(), f.size());
    return b;
}

Bytes bytesOf (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const uint8_t*> (b.getData());
    return Bytes (p, p + b.getSize());
}

Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

std::vector<Bytes> framesOf (const juce::OwnedArray<juce::MidiMessage>& messages)
{
    std::vector<Bytes> frames;
    for (auto* m : messages)
        frames.push_back (bytesOf (*m));
    return frames;
}

std::unique_ptr<NamModelRecord> convertedRecord()
{
    auto r = std::make_unique<NamModelRecord>();
    EXPECT_TRUE (convertNamModel (toJson (typicalFile()), *r, nullptr));
    return r;
}

// The converted file with the corners of the image filled: a name of 31
// characters, a hash, a NaN with a payload and a number not given.
std::unique_ptr<NamModelRecord> sampleRecord()
{
    auto r = convertedRecord();
    toDeviceNamName ("Thirty-one characters long name!!", r->info.name);
    toDeviceNamName ("trainer", r->info.trainer);
    for (int i = 0; i < 32; ++i)
        r->info.weightsHash[i] = static_cast<uint8_t> (0xA0 + i);
    const uint32_t payloadNaN = 0x7FC00123u;
    std::memcpy (&r->ampControls[9], &payloadNaN, 4);
    r->info.inputLevelDbu = NamModelRecord::notGiven();
    r->largeModelWeights[NamModelRecord::largeWeightCount - 1] = -0.0f;
    return r;
}

struct ReadResult
{
    bool ok = false;
    std::unique_ptr<NamModelRecord> record = std::make_unique<NamModelRecord>();
    uint8_t bank = 99;
    int16_t slot = -1;
};

ReadResult read (const juce::MemoryBlock& dump)
{
    ReadResult r;
    r.ok = readNamSysEx (dump, *r.record, &r.bank, &r.slot);
    return r;
}

std::vector<uint32_t> wordsOf (const NamModelRecord& r)
{
    std::vector<uint32_t> words (NamSysEx::imageWordCount, 0xDEADBEEF);
    recordToNamWords (r, words.data());
    return words;
}

const NamModelRecord& defaultRecord()
{
    static const auto r = std::make_unique<NamModelRecord>();
    return *r;
}
}

TEST (NamSysExMessages, HeaderForBankAndSlot)
{
    juce::MidiMessage m;
    buildNamHeader (m, 0, 0, 16);
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x6A, 0xF7 }));

    buildNamHeader (m, 0, 200, 16);
    EXPECT_EQ (bytesOf (m), frame (16, 0x54, { 0x00, 0x48, 0x01, 0x00, 0x00, 0x01 }));
    buildNamHeader (m, 127, 0, 18);
    EXPECT_EQ (bytesOf (m), frame (18, 0x54, { 0x7F, 0x00, 0x00, 0x00, 0x00, 0x01 }));
    buildNamHeader (m, 5, 16383, 16);
    EXPECT_EQ (bytesOf (m), frame (16, 0x54, { 0x05, 0x7F, 0x7F, 0x00, 0x00, 0x01 }));
}

TEST (NamSysExMessages, PackedRecordIsTheWordImageIn130Messages)
{
    const auto record = sampleRecord();
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*record, 0, 200, 16, messages);
    const auto frames = framesOf (messages);

    ASSERT_EQ (frames.size(), 130u);
    EXPECT_EQ (frames.front(), frame (16, 0x54, { 0x00, 0x48, 0x01, 0x00, 0x00, 0x01 }));
    size_t total = 0;
    std::vector<uint32_t> words;
    for (size_t k = 1; k <= 128; ++k)
    {
        const auto& f = frames[k];
        ASSERT_EQ (f.size(), 650u);
        EXPECT_EQ (f[5], 0x55);
        EXPECT_EQ (f[6], 0x00);
        EXPECT_EQ (f[7], 0x01);
        for (int i = 0; i < 128; ++i)
            words.push_back (readWord (f.data() + 8 + 5 * i));
        EXPECT_EQ (frame (16, 0x55, Bytes (f.begin() + 6, f.end() - 2)), f) << "checksum of data message " << k;
    }
    for (auto& f : frames)
        total += f.size();
    EXPECT_EQ (total, 83227u);

    // Where every field lies in the image.
    ASSERT_EQ (words.size(), 16384u);
    EXPECT_EQ (words[0], uint32_t ('T') | uint32_t ('h') << 8 | uint32_t ('i') << 16 | uint32_t ('r') << 24);
    EXPECT_EQ (words[7], uint32_t ('a') | uint32_t ('m') << 8 | uint32_t ('e') << 16 | 0x60000000u);
    EXPECT_EQ (words[8], uint32_t ('A') | uint32_t ('n') << 8 | uint32_t ('a') << 16 | uint32_t (' ') << 24);
    EXPECT_EQ (words[15], 0u);
    EXPECT_EQ (words[48], uint32_t ('t') | uint32_t ('r') << 8 | uint32_t ('a') << 16 | uint32_t ('i') << 24);
    EXPECT_EQ (words[56], 0xA3A2A1A0u);
    EXPECT_EQ (words[63], 0xBFBEBDBCu);
    EXPECT_EQ (words[64], bitsOf (-18.25f));
    EXPECT_EQ (words[65], bitsOf (0.62f));
    EXPECT_EQ (words[66], 2143289344u);
    EXPECT_EQ (words[67], bitsOf (-3.75f));
    EXPECT_EQ (words[68], bitsOf (record->smallModelWeights[0]));
    EXPECT_EQ (words[1938], bitsOf (record->smallModelWeights[1870]));
    EXPECT_EQ (words[1939], bitsOf (record->largeModelWeights[0]));
    EXPECT_EQ (words[14084], 0x80000000u);
    EXPECT_EQ (words[14085], bitsOf (0.1f));
    EXPECT_EQ (words[14094], 0x7FC00123u);
    for (size_t i = 14095; i < words.size(); ++i)
        ASSERT_EQ (words[i], 0u) << i;

    uint32_t x = 0;
    for (auto w : words)
        x ^= w;
    Bytes check;
    appendWord (check, x);
    EXPECT_EQ (frames.back(), frame (16, 0x56, check));
}

TEST (NamSysExMessages, PackedRecordReadsBackEqual)
{
    const auto record = sampleRecord();
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*record, 0, 200, 16, messages);

    const auto r = read (join (framesOf (messages)));
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.bank, 0);
    EXPECT_EQ (r.slot, 200);
    EXPECT_EQ (r.record->valid, 1);
    EXPECT_EQ (recordBytes (*r.record), recordBytes (*record));

    juce::String name = "unchanged";
    EXPECT_TRUE (getNamSysExName (join (framesOf (messages)), name));
    EXPECT_EQ (name, "Thirty-one characters long name");
}

TEST (NamSysExMessages, ReaderAcceptsOtherWordCountsPerMessage)
{
    const auto record = sampleRecord();
    for (int perMessage : { 256, 1000, 16383 })
    {
        const auto r = read (join (dumpFrames (wordsOf (*record), perMessage, 3, 1234, 18)));
        ASSERT_TRUE (r.ok) << perMessage;
        EXPECT_EQ (r.bank, 3);
        EXPECT_EQ (r.slot, 1234);
        EXPECT_EQ (recordBytes (*r.record), recordBytes (*record)) << perMessage;
    }
}

TEST (NamSysExMessages, ReaderIgnoresBytesBeforeTheFirstMessageAndLaterHeadersAndFooters)
{
    const auto record = sampleRecord();
    auto frames = dumpFrames (wordsOf (*record), 256, 0, 9);
    frames.insert (frames.begin() + 3, frame (16, 0x54, { 0x01, 0x02, 0x00, 0x00, 0x00, 0x01 }));
    frames.push_back (frame (16, 0x56, { 0, 0, 0, 0, 0 }));
    const auto exact = join (frames);
    const auto r = read (exact);
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.slot, 9);
    EXPECT_EQ (recordBytes (*r.record), recordBytes (*record));

    // Byte 4 of the dump names the model of its messages, wherever they start.
    juce::MemoryBlock prefixed;
    const uint8_t lead[] = { 0x00, 0x00, 0x00, 0x00, 0x10 }; // byte 4 is the model
    prefixed.append (lead, sizeof (lead));
    prefixed.append (exact.getData(), exact.getSize());
    const auto p = read (prefixed);
    ASSERT_TRUE (p.ok);
    EXPECT_EQ (recordBytes (*p.record), recordBytes (*record));
}

TEST (NamSysExMessages, SlotWithoutTheFormatMarkerReadsAsEmpty)
{
    auto record = sampleRecord();
    auto words = wordsOf (*record);
    words[7] &= 0x00FFFFFFu;
    const auto r = read (join (dumpFrames (words, 128, 0, 17)));
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.slot, 17);
    EXPECT_EQ (r.record->valid, 0);
    EXPECT_EQ (text (r.record->info.name), "<EMPTY>");
    EXPECT_EQ (text (r.record->info.trainer), "trainer");
    EXPECT_EQ (r.record->largeModelWeights[3], record->largeModelWeights[3]);

    juce::String name;
    EXPECT_TRUE (getNamSysExName (join (dumpFrames (words, 128, 0, 17)), name));
    EXPECT_EQ (name, "<EMPTY>");
}

TEST (NamSysExMessages, MalformedDumpsFailAndLeaveTheDefaultRecord)
{
    const auto record = sampleRecord();
    const auto good = dumpFrames (wordsOf (*record), 256, 0, 1);
    ASSERT_EQ (good.size(), 66u);

    struct Case { const char* what; std::function<void (std::vector<Bytes>&)> change; };
    const Case cases[] = {
        { "footer before the last data message", [] (auto& f) { std::swap (f[64], f[65]); } },
        { "no header", [] (auto& f) { f.erase (f.begin()); } },
        { "no footer", [] (auto& f) { f.pop_back(); } },
        { "one data message missing", [] (auto& f) { f.erase (f.begin() + 10); } },
        { "a flipped data byte", [] (auto& f) { f[5][100] ^= 0x01; } },
        { "a changed word with a consistent message checksum",
          [] (auto& f) { f[5][100] ^= 0x01; f[5] = frame (16, 0x55, Bytes (f[5].begin() + 6, f[5].end() - 2)); } },
        { "a wrong footer value", [] (auto& f) { f.back() = frame (16, 0x56, { 1, 2, 3, 4, 5 }); } },
        { "a message of another function", [] (auto& f) { f.insert (f.begin() + 2, frame (16, 0x77, { 0, 0, 0 })); } },
        { "a short header", [] (auto& f) { f[0] = frame (16, 0x54, { 0, 1, 0, 0, 0 }); } },
        { "a short footer", [] (auto& f) { f.back() = frame (16, 0x56, { 1, 2, 3, 4 }); } },
        { "a data message shorter than its count", [] (auto& f) { f[3] = frame (16, 0x55, { 0x00, 0x02, 1, 2, 3 }); } },
        { "a message of another model byte", [] (auto& f) { f[4] = frame (18, 0x55, Bytes (f[4].begin() + 6, f[4].end() - 2)); } },
        { "a second model", [] (auto& f) { auto copy = f; f.insert (f.end(), copy.begin(), copy.end()); } },
        { "bytes between messages", [] (auto& f) { f[7].push_back (0x00); } },
        { "a fragment", [] (auto& f) { f.resize (1); f[0].resize (5); } },
    };
    for (auto& c : cases)
    {
        auto frames = good;
        c.change (frames);
        const auto r = read (join (frames));
        EXPECT_FALSE (r.ok) << c.what;
        EXPECT_EQ (recordBytes (*r.record), recordBytes (defaultRecord())) << c.what;

        juce::String name = "unchanged";
        EXPECT_FALSE (getNamSysExName (join (frames), name)) << c.what;
        EXPECT_EQ (name, "unchanged");
    }

    EXPECT_FALSE (read (juce::MemoryBlock()).ok);
    EXPECT_FALSE (read (juce::MemoryBlock (5000, true)).ok);
}

TEST (NamSysExMessages, RetargetingChangesOnlyTheAddress)
{
    const auto record = sampleRecord();
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*record, 0, 200, 16, messages);
    const auto dump = join (framesOf (messages));

    juce::MemoryBlock out;
    ASSERT_TRUE (retargetNamSysEx (dump, 127, 0, 16, out));
    const auto original = bytesOf (dump);
    const auto moved = bytesOf (out);
    ASSERT_EQ (moved.size(), original.size());
    EXPECT_EQ (Bytes (moved.begin(), moved.begin() + 14), frame (16, 0x54, { 0x7F, 0x00, 0x00, 0x00, 0x00, 0x01 }));
    EXPECT_TRUE (std::equal (moved.begin() + 14, moved.end(), original.begin() + 14)) << "data and footer unchanged";

    const auto r = read (out);
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.bank, 127);
    EXPECT_EQ (r.slot, 0);
    EXPECT_EQ (recordBytes (*r.record), recordBytes (*record));

    // To another model byte: every message moves, with its checksum made right.
    ASSERT_TRUE (retargetNamSysEx (dump, 0, 5, 18, out));
    const auto r18 = read (out);
    ASSERT_TRUE (r18.ok);
    EXPECT_EQ (r18.slot, 5);
    EXPECT_EQ (recordBytes (*r18.record), recordBytes (*record));
    const auto b = bytesOf (out);
    ASSERT_EQ (b.size(), 83227u);
    for (size_t pos = 0; pos < b.size();)
    {
        const size_t length = pos == 0 ? 14 : (pos + 13 == b.size() ? 13 : 650);
        const Bytes m (b.begin() + static_cast<long> (pos), b.begin() + static_cast<long> (pos + length));
        EXPECT_EQ (m, frame (18, m[5], Bytes (m.begin() + 6, m.end() - 2))) << "message at " << pos;
        pos += length;
    }

    // The same block as source and target.
    juce::MemoryBlock same = dump;
    ASSERT_TRUE (retargetNamSysEx (same, 127, 0, 16, same));
    EXPECT_EQ (bytesOf (same), moved);
}

TEST (NamSysExMessages, RetargetingRefusesWhatIsNotOneModel)
{
    const auto record = sampleRecord();
    const auto good = dumpFrames (wordsOf (*record), 256, 0, 1);

    struct Case { const char* what; std::function<void (std::vector<Bytes>&)> change; };
    const Case cases[] = {
        { "two headers", [] (auto& f) { f.push_back (f.front()); } },
        { "no header", [] (auto& f) { f.erase (f.begin()); } },
        { "bytes between messages", [] (auto& f) { f[3].push_back (0x00); } },
        { "a message without its end", [] (auto& f) { f.back().pop_back(); } },
        { "a message of seven bytes", [] (auto& f) { f.insert (f.begin() + 1, Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x55, 0xF7 }); } },
        { "nothing", [] (auto& f) { f.clear(); } },
    };
    for (auto& c : cases)
    {
        auto frames = good;
        c.change (frames);
        juce::MemoryBlock out ("left over", 9);
        EXPECT_FALSE (retargetNamSysEx (join (frames), 127, 0, 16, out)) << c.what;
        EXPECT_EQ (out.getSize(), 0u) << c.what;
    }
}

TEST (NamSysExMessages, FileBaseNames)
{
    struct Case { const char* path; const char* name; };
    const Case cases[] = {
        { "C:\\Models\\Lead.nam", "Lead" },
        { "/home/ana/models/Lead.nam", "Lead" },
        { "Lead.nam", "Lead" },
        { "C:\\Models\\.nam", ".nam" },
        { "/home/ana/.nam", ".nam" },
        { ".nam", ".nam" },
        { "C:\\Models.v2\\Crunch", "Crunch" },
        { "C:\\Models\\a.b.nam", "a.b" },
        { "C:\\Models\\a.nam", "a" },
    };
    for (auto& c : cases)
        EXPECT_EQ (namFileBaseName (c.path), c.name) << c.path;
}

class NamFileToSysEx : public testsupport::TempHomeTest
{
protected:
    juce::File write (const juce::String& name, const NamFile& file)
    {
        auto f = root().getChildFile (name);
        EXPECT_TRUE (f.replaceWithText (toJson (file)));
        return f;
    }
};

TEST_F (NamFileToSysEx, ConvertsAndPacksForSlotZeroOfTheBank)
{
    NamFile unnamed = typicalFile();
    unnamed.metadata->erase ("name");
    const auto lead = write ("Lead.nam", unnamed);

    juce::MemoryBlock out ("\xF0\xF7", 2);
    int code = -1;
    ASSERT_TRUE (namFileToSysEx (lead.getFullPathName(), 127, 18, out, &code));
    EXPECT_EQ (code, 0);
    ASSERT_EQ (out.getSize(), 2u + 83227u);
    EXPECT_EQ (static_cast<uint8_t> (out[0]), 0xF0); // appended after what was there
    EXPECT_EQ (static_cast<uint8_t> (out[6]), 18);

    const auto r = read (juce::MemoryBlock (out.begin() + 2, 83227));
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.bank, 127);
    EXPECT_EQ (r.slot, 0);
    EXPECT_EQ (text (r.record->info.name), "Lead");
    EXPECT_EQ (text (r.record->info.modeledBy), "Ana Ruiz");

    // A name in the file wins; a file named only ".nam" gives that whole name.
    juce::MemoryBlock named;
    ASSERT_TRUE (namFileToSysEx (write ("Other.nam", typicalFile()).getFullPathName(), 0, 16, named, nullptr));
    juce::String name;
    ASSERT_TRUE (getNamSysExName (named, name));
    EXPECT_EQ (name, "Plexi Crunch");

    juce::MemoryBlock dotted;
    ASSERT_TRUE (namFileToSysEx (write (".nam", unnamed).getFullPathName(), 0, 16, dotted, nullptr));
    ASSERT_TRUE (getNamSysExName (dotted, name));
    EXPECT_EQ (name, ".nam");
}

TEST_F (NamFileToSysEx, FailuresPassTheConversionCodeAndAddNothing)
{
    NamFile other = typicalFile();
    other.architecture = "WaveNet";
    struct Case { juce::String path; int code; };
    const Case cases[] = {
        { write ("Other.nam", other).getFullPathName(), 2 },
        { root().getChildFile ("missing.nam").getFullPathName(), 1 },
        { root().getFullPathName(), 1 }, // a folder
        { "", 1 },
    };
    for (auto& c : cases)
    {
        juce::MemoryBlock out ("kept", 4);
        int code = -1;
        EXPECT_FALSE (namFileToSysEx (c.path, 0, 16, out, &code)) << c.path;
        EXPECT_EQ (code, c.code) << c.path;
        EXPECT_EQ (out.toString(), "kept");
    }
}
} // namespace namsysexmessagestest
