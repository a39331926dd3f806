// The preset translator over dumps written by the simulated unit's own frame
// writer (not the device link's builders), so that a fault of the builders
// cannot hide in both the dumps and their reader.
#include <gtest/gtest.h>

#include "device/link/SysExMessage.h"
#include "library/HuffmanCoder.h"
#include "library/PresetDumpNameReader.h"
#include "library/PresetTranslator.h"
#include "sim/SimFrame.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t headerFunction = 0x77;
constexpr uint8_t dataFunction = 0x78;
constexpr uint8_t footerFunction = 0x79;

// What a test dump holds; -1 takes the right value.
struct DumpSpec
{
    uint8_t model = 16;
    Words words;
    uint32_t location1 = 0;
    uint32_t location2 = 0;
    bool withHeader = true;
    bool withFooter = true;
    int64_t headerCount = -1;
    int64_t footerChecksum = -1;
};

int wordsPerMessage (uint8_t model) { return model >= 16 ? 1024 : 64; }

juce::MidiMessage headerFrame (const DumpSpec& d)
{
    const auto count = (uint32_t) (d.headerCount >= 0 ? d.headerCount : (int64_t) d.words.size());
    return SimFrameWriter (d.model, headerFunction).septets (d.location1, 1).septets (d.location2, 1)
        .septets (count, d.model >= 16 ? 3 : 2).finish();
}

juce::MidiMessage footerFrame (const DumpSpec& d)
{
    uint32_t checksum = 0;
    for (auto w : d.words)
        checksum ^= w;
    if (d.footerChecksum >= 0)
        checksum = (uint32_t) d.footerChecksum;
    return SimFrameWriter (d.model, footerFunction).septets (checksum, 3).finish();
}

std::vector<juce::MidiMessage> dumpFrames (const DumpSpec& d)
{
    std::vector<juce::MidiMessage> frames;
    if (d.withHeader)
        frames.push_back (headerFrame (d));
    const auto room = (size_t) wordsPerMessage (d.model);
    for (size_t first = 0; first < d.words.size(); first += room)
    {
        const size_t n = std::min (room, d.words.size() - first);
        SimFrameWriter w (d.model, dataFunction);
        w.septets ((uint32_t) n, 2);
        for (size_t i = 0; i < n; ++i)
            w.word16 (d.words[first + i]);
        frames.push_back (w.finish());
    }
    if (d.withFooter)
        frames.push_back (footerFrame (d));
    return frames;
}

juce::MemoryBlock join (const std::vector<juce::MidiMessage>& frames)
{
    juce::MemoryBlock out;
    for (const auto& f : frames)
        out.append (f.getRawData(), (size_t) f.getRawDataSize());
    return out;
}

juce::MemoryBlock dumpOf (const DumpSpec& d) { return join (dumpFrames (d)); }

juce::MemoryBlock bytesOf (std::initializer_list<uint8_t> bytes)
{
    const Bytes v (bytes);
    return { v.data(), v.size() };
}

juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> pieces)
{
    juce::MemoryBlock out;
    for (const auto& p : pieces)
        out.append (p.getData(), p.getSize());
    return out;
}

// The frames of a byte run (payload bytes are 7-bit, so every F7 ends one).
std::vector<SimFrame> framesOf (const juce::MemoryBlock& block)
{
    std::vector<SimFrame> frames;
    const auto* d = static_cast<const uint8_t*> (block.getData());
    size_t start = 0;
    for (size_t i = 0; i < block.getSize(); ++i)
        if (d[i] == 0xF7)
        {
            frames.push_back (SimFrame::read (d + start, (int) (i + 1 - start)));
            start = i + 1;
        }
    EXPECT_EQ (start, block.getSize());
    return frames;
}

Words wordsOf (const juce::MemoryBlock& block)
{
    Words w (block.getSize() / 2);
    std::memcpy (w.data(), block.getData(), w.size() * 2);
    return w;
}

Bytes bytesOfBlock (const juce::MemoryBlock& block)
{
    const auto* d = static_cast<const uint8_t*> (block.getData());
    return Bytes (d, d + block.getSize());
}

void putName (Words& words, size_t byteOffset, const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i)
    {
        auto& w = words[(byteOffset + i) / 2];
        const auto c = (uint16_t) (uint8_t) name[i];
        w = (byteOffset + i) % 2 == 0 ? (uint16_t) ((w & 0xFF00) | c) : (uint16_t) ((w & 0x00FF) | (c << 8));
    }
}

// A model-16 image: word 1 the mark, the name at bytes 8 to 38, and some body.
Words newImage (const std::string& name, size_t count = 16384, uint16_t mark = 0xAA55)
{
    Words w (count, 0);
    w[0] = 327;
    w[1] = mark;
    putName (w, 8, name);
    for (size_t i = 40; i < count; ++i)
        w[i] = (uint16_t) (i * 2654435761u >> 7);
    return w;
}

// An older model's image: the name one character per word from word 2.
Words oldImage (const std::string& name, size_t count, uint16_t seed = 1)
{
    Words w (count, 0);
    w[0] = 0x020B;
    for (size_t i = 0; i < name.size(); ++i)
        w[2 + i] = (uint16_t) (0x4100 | (uint8_t) name[i]);
    for (size_t i = 40; i < count; ++i)
        w[i] = (uint16_t) ((i * seed * 40503u) & 0xFFFF);
    return w;
}

// The newer models' conversions are the subclass's; building is the base
// class's. A plain copy stands in for those conversions here.
class CopyingTranslator : public PresetTranslator
{
public:
    bool convertTo (uint8_t target) override
    {
        if (target < 16)
            return PresetTranslator::convertTo (target);
        output = image;
        targetModel = target;
        return true;
    }
};

std::string errorOf (const PresetTranslator& t)
{
    return std::to_string (t.getErrorCode()) + "/" + std::to_string (t.getErrorPart());
}
}

//==============================================================================
TEST (PresetTranslatorLoad, AWholeDumpGivesItsWordsLocationsAndChecksum)
{
    DumpSpec d;
    d.words = newImage ("Clean");
    d.location1 = 5;
    d.location2 = 99;

    PresetTranslator t;
    ASSERT_TRUE (t.loadSysEx (dumpOf (d), 16)) << errorOf (t);
    EXPECT_EQ (errorOf (t), "0/0");
    EXPECT_EQ (wordsOf (t.getImage()), d.words);
    EXPECT_EQ (t.getSourceModel(), 16);
    EXPECT_EQ (t.getWordCount(), 16384u);
    EXPECT_EQ (t.getLocation1(), 5);
    EXPECT_EQ (t.getLocation2(), 99);
    EXPECT_EQ (t.getDataMessageCount(), 16);
    uint32_t x = 0;
    for (auto w : d.words)
        x ^= w;
    EXPECT_EQ (t.getFooterChecksum(), x);

    // Bytes around the dump and messages of other models are passed over.
    const auto other = dumpOf ({ 17, newImage ("Other", 8192) });
    ASSERT_TRUE (t.loadSysEx (concat ({ bytesOf ({ 0x12, 0x34 }), other, dumpOf (d), other }), 16)) << errorOf (t);
    EXPECT_EQ (wordsOf (t.getImage()), d.words);
}

TEST (PresetTranslatorLoad, ADumpOfDataMessagesOnlyLoadsWithWordCountZero)
{
    DumpSpec d;
    d.model = 10;
    d.words = oldImage ("Data only", 2048);
    d.withHeader = false;
    d.withFooter = false;

    PresetTranslator t;
    ASSERT_TRUE (t.loadSysEx (dumpOf (d), 10)) << errorOf (t);
    EXPECT_EQ (t.getWordCount(), 0u);
    EXPECT_EQ (t.getDataMessageCount(), 32);
    EXPECT_EQ (wordsOf (t.getImage()), d.words);
}

TEST (PresetTranslatorLoad, EachBrokenDumpFailsWithItsCodeAndPart)
{
    DumpSpec good;
    good.words = newImage ("Lead", 3000);
    const auto frames = dumpFrames (good);   // header, 3 data messages, footer

    auto withFrameChecksumFlipped = frames;
    {
        auto bytes = bytesOfBlock (join ({ frames[2] }));
        bytes[bytes.size() - 2] ^= 0x01;
        withFrameChecksumFlipped[2] = juce::MidiMessage (bytes.data(), (int) bytes.size());
    }
    auto wrongXor = good;
    wrongXor.footerChecksum = 0x1234;
    auto shortCount = good;
    shortCount.headerCount = (int64_t) good.words.size() - 1;
    auto secondHeader = frames;
    secondHeader.insert (secondHeader.begin() + 2, frames[0]);
    auto secondFooter = frames;
    secondFooter.push_back (frames.back());
    auto unknownFunction = frames;
    unknownFunction.insert (unknownFunction.begin() + 1, SimFrameWriter (16, 0x7A).septets (1, 2).finish());
    DumpSpec model17 = good;
    model17.model = 17;

    struct Case
    {
        const char* name;
        juce::MemoryBlock dump;
        uint8_t model;
        const char* error;
    };
    const Case cases[] = {
        { "an empty dump", {}, 16, "1/0" },
        // Loaded for every message of the maker, a run of five bytes ends at its F7.
        { "a message under 6 bytes", concat ({ bytesOf ({ 0xF0, 0x00, 0x7E, 0x21, 0xF7 }), join (frames) }), 254, "2/0" },
        { "a bad frame checksum", join (withFrameChecksumFlipped), 16, "3/0" },
        { "the footer's XOR wrong, every frame checksum right", dumpOf (wrongXor), 16, "3/4" },
        { "the header's word count not the words received", dumpOf (shortCount), 16, "6/4" },
        { "a second header", join (secondHeader), 16, "2/1" },
        { "a second footer", join (secondFooter), 16, "2/3" },
        { "an unknown function", join (unknownFunction), 16, "2/0" },
        { "a model-17 dump loaded as model 16", dumpOf (model17), 16, "4/0" },
        { "a message for another model", join (frames), 254, "4/0" },
        { "bytes without any message", bytesOf ({ 1, 2, 3, 0xF7 }), 16, "4/0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetTranslator t;
        EXPECT_FALSE (t.loadSysEx (c.dump, c.model));
        EXPECT_EQ (errorOf (t), c.error);
    }

    // A failed load keeps what it read until the failure.
    PresetTranslator t;
    EXPECT_FALSE (t.loadSysEx (join (secondFooter), 16));
    EXPECT_EQ (wordsOf (t.getImage()), good.words);
    EXPECT_EQ (t.getDataMessageCount(), 3);

    // A missing dump is no error, and every load starts afresh.
    EXPECT_FALSE (t.loadSysEx (nullptr, 10, 16));
    EXPECT_EQ (errorOf (t), "0/0");
    EXPECT_TRUE (t.getImage().isEmpty());
    EXPECT_EQ (t.getSourceModel(), 16);
}

//==============================================================================
TEST (PresetTranslatorNames, NamesAreReadByTheImagesModel)
{
    Words blanks = newImage ("");
    putName (blanks, 8, std::string (31, ' '));
    Words longName = newImage (std::string (31, 'N'));
    putName (longName, 39, "X");   // byte 39 is not part of the name
    Words highBytes = oldImage ("", 2048);
    highBytes[2] = 0x41E9;         // an 8-bit character
    highBytes[3] = 0x00FF;         // skipped
    highBytes[4] = 0x4200;         // skipped
    highBytes[5] = 0xFF62;         // only the low byte counts

    struct Case
    {
        const char* name;
        uint8_t model;
        Words words;
        juce::String expected;
    };
    const Case cases[] = {
        { "a model-16 name, trimmed", 16, newImage ("  Clean Tone \t"), "Clean Tone" },
        { "a model-16 image without the mark", 16, newImage ("Clean Tone", 16384, 0x55AA), "EMPTY" },
        { "a model-16 name of 31 blanks", 16, blanks, "" },
        { "a model-16 name of 31 characters", 16, longName, juce::String::repeatedString ("N", 31) },
        { "a model-18 image of 0xFF", 18, Words (8192, 0xFFFF), "EMPTY" },
        { "an older model's name from words 2 to 33", 10, oldImage ("Crunch 2", 2048), "Crunch 2" },
        { "an older model's name over all 32 words", 6, oldImage (std::string (32, 'w'), 4096),
          juce::String::repeatedString ("w", 32) },
        { "an older model's name skipping 0x00 and 0xFF", 3, highBytes,
          juce::String::charToString ((juce::juce_wchar) 0xE9) + "b" },
        { "an older image too short for a name", 10, oldImage ("Cut", 33), "EMPTY" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DumpSpec d;
        d.model = c.model;
        d.words = c.words;
        PresetTranslator t;
        ASSERT_TRUE (t.loadSysEx (dumpOf (d), c.model)) << errorOf (t);
        juce::String name = "old";
        t.getPresetName (name);
        EXPECT_EQ (name, c.expected);
        EXPECT_EQ (t.getPresetName(), c.expected);
    }
}

TEST (PresetTranslatorNames, TheCommandTargetsReaderNamesEachDumpWithAFreshTranslator)
{
    PresetDumpNameReader reader;
    EXPECT_TRUE (reader.loadSysEx (dumpOf ({ 16, newImage (" Bank one ") }), 16));
    EXPECT_EQ (reader.getPresetName(), "Bank one");

    // A dump that cannot be read leaves no name of an earlier one.
    EXPECT_FALSE (reader.loadSysEx (dumpOf ({ 17, newImage ("Other", 8192) }), 16));
    EXPECT_EQ (reader.getPresetName(), "");
    EXPECT_TRUE (reader.loadSysEx (dumpOf ({ 3, oldImage ("Old one", 2048) }), 3));
    EXPECT_EQ (reader.getPresetName(), "Old one");
}

//==============================================================================
TEST (PresetTranslatorBuild, ImagesAreCutIntoMessagesOfTheTargetsSize)
{
    // The program-wide builder byte is another model's: every frame must
    // carry the target's own.
    ScopedCurrentModelByte programWide { 3 };

    struct Case
    {
        uint8_t model;
        size_t words;
        size_t dataMessages;
        size_t wordsPerMessage;
    };
    for (const auto& c : { Case { 16, 16384, 16, 1024 }, Case { 6, 2048, 32, 64 }, Case { 8, 4096, 64, 64 },
                           Case { 10, 2048, 32, 64 } })
    {
        SCOPED_TRACE ("model " + std::to_string (c.model));
        DumpSpec d;
        d.model = c.model;
        d.words = c.model >= 16 ? newImage ("Built", c.words) : oldImage ("Built", c.words);
        d.location1 = 7;
        d.location2 = 127;

        CopyingTranslator t;
        ASSERT_TRUE (t.loadSysEx (dumpOf (d), c.model)) << errorOf (t);
        ASSERT_TRUE (t.convertTo (c.model)) << errorOf (t);
        juce::MemoryBlock out;
        ASSERT_TRUE (t.buildSysEx (out)) << errorOf (t);

        const auto frames = framesOf (out);
        ASSERT_EQ (frames.size(), c.dataMessages + 2);
        for (const auto& f : frames)
        {
            EXPECT_TRUE (f.isFrame());
            EXPECT_TRUE (f.hasValidChecksum());
            EXPECT_EQ (f.getModel(), c.model);
        }
        EXPECT_EQ (frames.front().getFunction(), headerFunction);
        EXPECT_EQ (frames.front().field (0, 1), 7u);
        EXPECT_EQ (frames.front().field (1, 1), 127u);
        EXPECT_EQ (frames.front().field (2, c.model >= 16 ? 3 : 2), c.words);
        for (size_t i = 1; i <= c.dataMessages; ++i)
        {
            EXPECT_EQ (frames[i].getFunction(), dataFunction);
            EXPECT_EQ (frames[i].field (0, 2), c.wordsPerMessage);
        }
        EXPECT_EQ (frames.back().getFunction(), footerFunction);
        EXPECT_EQ (out, dumpOf (d)) << "the dump as the unit writes it";

        // Loading the built dump gives the same words, locations and checksum.
        PresetTranslator again;
        ASSERT_TRUE (again.loadSysEx (out, c.model)) << errorOf (again);
        EXPECT_EQ (wordsOf (again.getImage()), d.words);
        EXPECT_EQ (again.getLocation1(), 7);
        EXPECT_EQ (again.getLocation2(), 127);
        EXPECT_EQ (again.getFooterChecksum(), t.getFooterChecksum());
    }
}

TEST (PresetTranslatorBuild, TheLastMessageIsShorterAndTheDumpIsAppended)
{
    DumpSpec d;
    d.model = 5;
    d.words = oldImage ("Odd", 100);
    PresetTranslator t;
    ASSERT_TRUE (t.loadSysEx (dumpOf (d), 5));
    ASSERT_TRUE (t.convertTo (10));

    juce::MemoryBlock out (bytesOf ({ 0xF0, 0x01, 0xF7 }));
    ASSERT_TRUE (t.buildSysEx (out));
    const auto frames = framesOf (out);
    ASSERT_EQ (frames.size(), 5u);   // what was there, header, 64 + 36 words, footer
    EXPECT_EQ (frames[0].getBytes(), (Bytes { 0xF0, 0x01, 0xF7 }));
    EXPECT_EQ (frames[2].field (0, 2), 64u);
    EXPECT_EQ (frames[3].field (0, 2), 36u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ (frames[i].getModel(), 10);

    // Nothing converted: nothing to build, and no error.
    PresetTranslator empty;
    juce::MemoryBlock none;
    EXPECT_FALSE (empty.buildSysEx (none));
    EXPECT_EQ (errorOf (empty), "0/0");
    EXPECT_TRUE (none.isEmpty());
}

//==============================================================================
namespace
{
PresetTranslator& loaded (PresetTranslator& t, uint8_t model, const Words& words)
{
    DumpSpec d;
    d.model = model;
    d.words = words;
    EXPECT_TRUE (t.loadSysEx (dumpOf (d), model)) << errorOf (t);
    return t;
}

// A model-3 image whose second half (words 1024 to 2047) holds few distinct
// values, like the unit's own, so that its expansion codes into the first half.
Words model3Image (const std::string& name)
{
    Words w (2048, 0);
    w[0] = 0x020B;
    for (size_t i = 0; i < 31; ++i)
        w[2 + i] = i < name.size() ? (uint16_t) (uint8_t) name[i] : 0x20;
    const uint16_t values[] = { 0x7FFF, 0x6CBB, 0xCCCB, 0x008B };
    for (size_t i = 130; i < 260; i += 3)
        w[i] = values[i % 4];
    for (size_t i = 1024; i < 2048; i += 5)
        w[i] = values[(i / 5) % 4];
    return w;
}
}

TEST (PresetTranslatorConvert, CopiesBetweenModelsOfOnePairOrGroup)
{
    const auto image4k = oldImage ("Pair", 2048);
    const auto image8k = oldImage ("Wide", 4096);
    struct Case
    {
        uint8_t from;
        uint8_t to;
        const Words& words;
    };
    for (const auto& c : { Case { 10, 5, image4k }, Case { 5, 10, image4k }, Case { 5, 5, image4k },
                           Case { 6, 7, image8k }, Case { 7, 6, image8k }, Case { 8, 8, image8k },
                           Case { 3, 3, image4k } })
    {
        SCOPED_TRACE (std::to_string (c.from) + " to " + std::to_string (c.to));
        PresetTranslator t;
        ASSERT_TRUE (loaded (t, c.from, c.words).convertTo (c.to)) << errorOf (t);
        EXPECT_EQ (wordsOf (t.getOutput()), c.words);
        EXPECT_EQ (t.getTargetModel(), c.to);
    }

    // After a load that found nothing there is nothing to copy or build
    // (a fuzz finding: the copy of an empty image handed memcpy a null pointer).
    PresetTranslator t;
    EXPECT_FALSE (t.loadSysEx (bytesOf ({ 1, 2, 0xF7 }), 10));
    EXPECT_TRUE (t.convertTo (5));
    EXPECT_TRUE (t.getOutput().isEmpty());
    juce::MemoryBlock out;
    EXPECT_FALSE (t.buildSysEx (out));
    EXPECT_TRUE (out.isEmpty());
}

TEST (PresetTranslatorConvert, ConversionsTheSourceModelDoesNotAllowFail)
{
    struct Case
    {
        uint8_t from;
        uint8_t to;
        size_t words;
        const char* error;
    };
    for (const auto& c : { Case { 5, 6, 2048, "4/4" }, Case { 6, 5, 4096, "4/4" }, Case { 3, 8, 2048, "4/4" },
                           Case { 8, 3, 4096, "4/4" }, Case { 16, 10, 2048, "4/4" },
                           Case { 6, 3, 4095, "7/4" }, Case { 7, 3, 2048, "7/4" }, Case { 3, 6, 2047, "7/4" },
                           // The newer models are the subclass's: no error here.
                           Case { 3, 16, 2048, "0/0" }, Case { 16, 16, 2048, "0/0" }, Case { 17, 18, 2048, "0/0" } })
    {
        SCOPED_TRACE (std::to_string (c.from) + " to " + std::to_string (c.to));
        PresetTranslator t;
        EXPECT_FALSE (loaded (t, c.from, oldImage ("No", c.words)).convertTo (c.to));
        EXPECT_EQ (errorOf (t), c.error);
        EXPECT_TRUE (t.getOutput().isEmpty());
        juce::MemoryBlock out;
        EXPECT_FALSE (t.buildSysEx (out));
    }
}

TEST (PresetTranslatorConvert, AWideImageBecomesModel3ByItsTwoHalves)
{
    for (const uint8_t from : { 6, 7 })
    {
        const auto words = oldImage ("Wide", 4096, from);
        PresetTranslator t;
        ASSERT_TRUE (loaded (t, from, words).convertTo (3)) << errorOf (t);
        Words expected (words.begin(), words.begin() + 1024);
        expected.insert (expected.end(), words.begin() + 2048, words.begin() + 3072);
        EXPECT_EQ (wordsOf (t.getOutput()), expected);
        EXPECT_EQ (t.getTargetModel(), 3);
    }
}

TEST (PresetTranslatorConvert, AnUncodedModel3ImageExpandsWithItsSecondHalfTwice)
{
    const auto words = model3Image ("Plain");
    for (const uint8_t to : { 6, 7 })
    {
        PresetTranslator t;
        ASSERT_TRUE (loaded (t, 3, words).convertTo (to)) << errorOf (t);
        const auto out = wordsOf (t.getOutput());
        ASSERT_EQ (out.size(), 4096u);
        EXPECT_EQ (Words (out.begin(), out.begin() + 2048), words);                       // bytes 0-4095
        EXPECT_EQ (Words (out.begin() + 2048, out.begin() + 3072), Words (words.begin() + 1024, words.end()));
        EXPECT_EQ (Words (out.begin() + 1024, out.begin() + 2048), Words (words.begin() + 1024, words.end()));
        EXPECT_EQ (Words (out.begin() + 3072, out.end()), Words (1024, 0));
        EXPECT_EQ (t.getTargetModel(), to);
    }
}

TEST (PresetTranslatorConvert, ACodedModel3ImageExpandsToTheSameImageAsItsUncodedForm)
{
    const auto plain = model3Image ("Coded");
    PresetTranslator reference;
    ASSERT_TRUE (loaded (reference, 3, plain).convertTo (6));
    const auto expanded = bytesOfBlock (reference.getOutput());

    // The coded form: bytes 68 to 8191 of the expansion coded into the first
    // half from byte 68, word 1 their length, the second half as it is.
    Words coded = plain;
    auto* codedBytes = reinterpret_cast<uint8_t*> (coded.data());
    std::fill (codedBytes + 68, codedBytes + 2048, 0);
    const int32_t c = huffmanEncode (expanded.data() + 68, 8124, codedBytes + 68, 2048 - 68);
    ASSERT_GT (c, 0);
    coded[1] = (uint16_t) c;

    PresetTranslator t;
    ASSERT_TRUE (loaded (t, 3, coded).convertTo (6)) << errorOf (t);
    const auto out = bytesOfBlock (t.getOutput());
    ASSERT_EQ (out.size(), expanded.size());
    // Word 1 keeps the coded length; every other byte is the uncoded image's.
    EXPECT_EQ (out[2] | (out[3] << 8), c);
    EXPECT_TRUE (std::equal (out.begin(), out.begin() + 2, expanded.begin()));
    EXPECT_TRUE (std::equal (out.begin() + 4, out.end(), expanded.begin() + 4));
    EXPECT_EQ (t.getPresetName(), "Coded");
}

TEST (PresetTranslatorConvert, ACodedStreamThatRunsPastTheImageOrBreaksFails)
{
    const auto plain = model3Image ("Broken");
    PresetTranslator reference;
    ASSERT_TRUE (loaded (reference, 3, plain).convertTo (6));
    const auto expanded = bytesOfBlock (reference.getOutput());
    Words coded = plain;
    auto* codedBytes = reinterpret_cast<uint8_t*> (coded.data());
    std::fill (codedBytes + 68, codedBytes + 2048, 0);
    const int32_t c = huffmanEncode (expanded.data() + 68, 8124, codedBytes + 68, 2048 - 68);
    ASSERT_GT (c, 0);

    struct Case
    {
        const char* name;
        uint16_t word1;
        bool zeroStream;
    };
    for (const auto& k : { Case { "a length past the image", 4096 - 68 + 1, false },
                           Case { "the largest length", 0xFFFF, false },
                           Case { "a length shorter than the codes", (uint16_t) (c / 2), false },
                           Case { "a tree of more than 511 nodes", 1000, true } })
    {
        SCOPED_TRACE (k.name);
        Words broken = coded;
        broken[1] = k.word1;
        if (k.zeroStream)
            std::fill (broken.begin() + 34, broken.begin() + 1024, 0);
        PresetTranslator t;
        EXPECT_FALSE (loaded (t, 3, broken).convertTo (7));
        EXPECT_EQ (errorOf (t), "8/4");
        EXPECT_TRUE (t.getOutput().isEmpty());
    }

    // The longest length that stays inside the image is decoded (here its
    // tail is zeros after the codes).
    Words longest = coded;
    longest[1] = 4096 - 68;
    PresetTranslator t;
    EXPECT_TRUE (loaded (t, 3, longest).convertTo (7)) << errorOf (t);
}

//==============================================================================
TEST (PresetTranslatorEmpty, EachOlderModelsEmptyPresetHasItsTemplateAndAnEmptyName)
{
    struct Case
    {
        uint8_t model;
        uint8_t sourceModel;
        size_t templateBytes;
        std::vector<std::pair<int, uint16_t>> words;   // spot checks {word, value}
    };
    const std::vector<std::pair<int, uint16_t>> model3Words {
        { 0, 0x020B }, { 1, 0 }, { 32, 0x0020 }, { 33, 0 }, { 130, 0x008B }, { 139, 0x008C }, { 141, 0x7FFF },
        { 156, 0x7FFF }, { 157, 0xCCCB }, { 173, 0xFFFE }, { 174, 0 }, { 177, 0x6CBB }, { 193, 0x6666 },
        { 199, 0x0008 }, { 215, 0xB332 }
    };
    const std::vector<std::pair<int, uint16_t>> model5Words {
        { 0, 0x0100 }, { 32, 0x0020 }, { 68, 0x0004 }, { 168, 0x0007 }, { 176, 0x5040 }, { 192, 0x7FFF },
        { 216, 0x0089 }, { 234, 0x7FFF }, { 236, 0xCCCB }, { 238, 0x7FFF }, { 244, 0x008A }, { 266, 0x7FFF },
        { 274, 0x005C }, { 296, 0xFFFE }, { 314, 0xBFFF }, { 320, 0x6CBB }, { 330, 0xBFFF }, { 348, 0x0008 }
    };
    for (const auto& c : { Case { 3, 3, 448, model3Words }, Case { 6, 3, 448, model3Words },
                           Case { 7, 3, 448, model3Words }, Case { 5, 5, 704, model5Words },
                           Case { 10, 10, 704, model5Words } })
    {
        SCOPED_TRACE ("model " + std::to_string (c.model));
        PresetTranslator t;
        ASSERT_TRUE (t.makeEmptyPreset (c.model));
        EXPECT_EQ (t.getSourceModel(), c.sourceModel);
        const auto words = wordsOf (t.getImage());
        ASSERT_EQ (words.size(), 2048u);
        for (int w = 2; w <= 32; ++w)
            EXPECT_EQ (words[(size_t) w], 0x0020) << "word " << w;
        for (const auto& [index, value] : c.words)
            EXPECT_EQ (words[(size_t) index], value) << "word " << index;
        EXPECT_EQ (Words (words.begin() + (long) c.templateBytes / 2, words.end()),
                   Words (2048 - c.templateBytes / 2, 0));
        EXPECT_EQ (t.getPresetName(), "");
    }

    // Model 8 is all 0xFF, named "EMPTY"; the newer models are the subclass's.
    PresetTranslator t;
    ASSERT_TRUE (t.makeEmptyPreset (8));
    EXPECT_EQ (wordsOf (t.getImage()), Words (4096, 0xFFFF));
    EXPECT_EQ (t.getPresetName(), "EMPTY");
    EXPECT_FALSE (t.makeEmptyPreset (16));
    EXPECT_EQ (errorOf (t), "4/0");
}

TEST (PresetTranslatorEmpty, AnEmptyPresetIsConvertedAndBuiltLikeALoadedOne)
{
    PresetTranslator t;
    ASSERT_TRUE (t.makeEmptyPreset (7));
    ASSERT_TRUE (t.convertTo (7)) << errorOf (t);
    juce::MemoryBlock dump;
    ASSERT_TRUE (t.buildSysEx (dump));

    PresetTranslator again;
    ASSERT_TRUE (again.loadSysEx (dump, 7)) << errorOf (again);
    EXPECT_EQ (again.getImage(), t.getOutput());
    EXPECT_EQ (again.getWordCount(), 4096u);
    EXPECT_EQ (again.getPresetName(), "");
}
