#include <gtest/gtest.h>

#include "FrameTestBytes.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SyxFileInfo.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace syxfileinfotest
{
using namespace frametest;

namespace
{
// Composes the bytes of a .syx file from whole dumps and single messages.
class SyxBytes
{
public:
    explicit SyxBytes (uint8_t m = 16) : model (m) {}

    SyxBytes& preset (int words, int bank = 0, int slot = 0)
    {
        PresetImage image;
        image.bank = bank;
        image.slot = slot;
        std::vector<uint16_t> w (static_cast<size_t> (words));
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = static_cast<uint16_t> (i * 7 + bank);
        image.words = words16 (w);
        juce::Array<juce::MidiMessage> frames;
        buildPresetDumpFrames (image, frames, model);
        return add (frames);
    }

    SyxBytes& cab (int words, uint32_t slot = 0)
    {
        juce::Array<juce::MidiMessage> frames;
        buildCabDumpFrames (slot, samples (words), frames, model);
        return add (frames);
    }

    SyxBytes& plenaraCab (int words)
    {
        juce::Array<juce::MidiMessage> frames;
        buildPlenaraCabDumpFrames (6, 1, samples (words), frames, model);
        return add (frames);
    }

    SyxBytes& fileCheck (uint8_t a = 0x0F, uint8_t b = 0x01) { return frame (0x46, { a, b }); }

    SyxBytes& frame (uint8_t function, const Bytes& payload = {}, int frameModel = -1)
    {
        return raw (rawFrame (frameModel < 0 ? model : static_cast<uint8_t> (frameModel), function, payload));
    }

    SyxBytes& raw (const Bytes& b)
    {
        bytes.append (b.data(), b.size());
        return *this;
    }

    juce::MemoryBlock bytes;

private:
    static juce::MemoryBlock samples (int words)
    {
        std::vector<uint32_t> w (static_cast<size_t> (words));
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = static_cast<uint32_t> (i) * 0x01010101u + 3;
        return words32 (w);
    }

    SyxBytes& add (const juce::Array<juce::MidiMessage>& frames)
    {
        bytes.append (concatenate (frames).getData(), concatenate (frames).getSize());
        return *this;
    }

    uint8_t model;
};

class SyxFileInfoFiles : public testsupport::TempHomeTest
{
protected:
    // Writes the bytes to a file in the temporary folder and reads it back.
    SyxFileInfo writeAndLoad (const juce::MemoryBlock& bytes, const juce::String& name = "file.syx")
    {
        const auto file = root().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        SyxFileInfo info;
        EXPECT_TRUE (info.loadFile (file));
        EXPECT_EQ (bytesOf (info.getData()), bytesOf (bytes));
        return info;
    }
};

juce::String describe (const SyxFileInfo& info)
{
    juce::String text;
    info.describe (text);
    return text;
}
}

TEST_F (SyxFileInfoFiles, EveryKindIsClassifiedAndDescribed)
{
    struct Case { const char* name; juce::MemoryBlock bytes; int kind; const char* device; const char* type; };
    const Case cases[] = {
        { "cab", SyxBytes().cab (1000, 5).bytes, syxCab, "Tarqon III", "Cab File" },
        { "plenara", SyxBytes().plenaraCab (300).bytes, syxCab, "Tarqon III", "Cab File" },
        { "cabbank", SyxBytes (7).cab (100, 1).cab (100, 2).cab (10, 3).bytes, syxCabBank, "Tarqon II Wide Plus", "Cab-Bank File" },
        { "preset", SyxBytes().preset (16 * 1024).bytes, syxPreset, "Tarqon III", "Preset File" },
        { "presetbank", SyxBytes().preset (2049).preset (100, 0, 1).bytes, syxPresetBank, "Tarqon III", "Preset-Bank File" },
        { "system6", SyxBytes (6).preset (300, 6).bytes, syxSystem, "Tarqon II Wide", "System File" },
        { "system3", SyxBytes (3).preset (30, 3).preset (30, 0).bytes, syxSystem, "Tarqon II Rev A/B", "System File" },
        { "system61", SyxBytes (3).frame (0x61, { 0x10, 0x00, 0x00 }).frame (0x62, { 1 }).frame (0x63).bytes, syxSystem,
          "Tarqon II Rev A/B", "System File" },
        { "bundle", SyxBytes().fileCheck().preset (2049).cab (1000).cab (1000, 2).bytes, syxPresetBundle, "Tarqon III",
          "Preset Bundle File" },
        { "bundlebank", SyxBytes().fileCheck().preset (10).cab (10).fileCheck().preset (10).fileCheck().preset (10).bytes,
          syxPresetBundleBank, "Tarqon III", "Preset Bundle Bank File" },
        { "onecheck", SyxBytes().fileCheck().preset (10).preset (10).bytes, syxPresetBank, "Tarqon III", "Preset-Bank File" },
        { "firmware", SyxBytes().frame (0x7D, { 1, 2 }).frame (0x7E, { 3 }).frame (0x7E, { 4 }).frame (0x7F).bytes, syxFirmware,
          "Tarqon III", "Firmware File" },
        { "nam", SyxBytes().frame (0x54, { 1 }).frame (0x55, { 2 }).frame (0x56).bytes, syxNamModel, "Tarqon III",
          "<unknown file type>" },
        { "nambank", SyxBytes().frame (0x54).frame (0x56).frame (0x54).frame (0x56).bytes, syxNamModelBank, "Tarqon III",
          "<unknown file type>" },
        { "nampreset", SyxBytes().frame (0x54).frame (0x56).preset (10).bytes, syxPreset, "Tarqon III", "Preset File" },
        { "namunfinished", SyxBytes().frame (0x54).frame (0x55).bytes, syxUnknown, "Tarqon III", "<unknown file type>" },
        { "presetandcab", SyxBytes().preset (10).cab (10).bytes, syxUnknown, "Tarqon III", "<unknown file type>" },
        { "other", SyxBytes (21).frame (0x01, { 1, 2, 3 }).bytes, syxUnknown, "Brevan", "<unknown file type>" },
        { "unknownmodel", SyxBytes (19).preset (10).bytes, syxPreset, "<unknown device>", "Preset File" },
    };

    for (auto& c : cases)
    {
        const auto info = writeAndLoad (c.bytes, juce::String (c.name) + ".syx");
        EXPECT_EQ (info.analyse(), c.kind) << c.name;
        EXPECT_EQ (describe (info), juce::String ("Device:        ") + c.device + "\nFile Type:    " + c.type) << c.name;
    }
}

TEST_F (SyxFileInfoFiles, DescriptionOfAPresetFileIsExact)
{
    const auto info = writeAndLoad (SyxBytes().preset (2049).bytes);
    EXPECT_EQ (describe (info), "Device:        Tarqon III\nFile Type:    Preset File");
}

TEST_F (SyxFileInfoFiles, FilesOfOtherMakersOrTooShortAreUnknown)
{
    const Bytes cases[] = {
        { 0xF0, 0x00, 0x7E, 0x21, 0x10 },
        { 0xF0, 0x00, 0x20, 0x33, 0x10, 0x77, 0x00, 0xF7 },
        { 'M', 'T', 'h', 'd', 0, 0, 0, 6 },
    };
    for (auto& bytes : cases)
    {
        const auto info = writeAndLoad (juce::MemoryBlock (bytes.data(), bytes.size()));
        EXPECT_EQ (info.analyse(), syxUnknown);
        EXPECT_EQ (describe (info), "Device:        <unknown device>\nFile Type:    <unknown file type>");
    }

    // A stray byte before the first frame hides the maker header.
    auto leading = SyxBytes().preset (10).bytes;
    leading.insert ("\x00", 1, 0);
    EXPECT_EQ (SyxFileInfo (leading).analyse(), syxUnknown);
}

TEST_F (SyxFileInfoFiles, MessagesOfAnotherModelJoinTheMessageBeforeThem)
{
    // The second dump's header carries model 17: it is read as part of the
    // first dump's footer, so the file has one header and two footers.
    SyxBytes file;
    file.preset (10);
    juce::MidiMessage header;
    buildPresetDumpHeader (header, { 0, 1, 10 }, 17);
    file.raw (bytesOf (header));
    auto second = SyxBytes().preset (10, 0, 1).bytes;
    const auto secondBytes = bytesOf (second);
    file.raw (Bytes (secondBytes.begin() + 13, secondBytes.end())); // its data and footer
    EXPECT_EQ (writeAndLoad (file.bytes).analyse(), syxUnknown);

    // A data message of another model inside one dump changes nothing.
    SyxBytes single;
    single.preset (10).frame (0x78, { 0, 0 }, 17);
    EXPECT_EQ (writeAndLoad (single.bytes).analyse(), syxPreset);
}

TEST_F (SyxFileInfoFiles, TruncatedFilesAndStrayEndBytes)
{
    const auto whole = SyxBytes().preset (2049).bytes;

    // Cut inside the footer: the footer's function byte is still there.
    EXPECT_EQ (writeAndLoad (juce::MemoryBlock (whole.getData(), whole.getSize() - 4)).analyse(), syxPreset);
    // Cut inside the last data message: no footer, no preset.
    EXPECT_EQ (writeAndLoad (juce::MemoryBlock (whole.getData(), whole.getSize() - 100)).analyse(), syxUnknown);
    // Cut inside the footer's first bytes: no message starts there.
    EXPECT_EQ (writeAndLoad (juce::MemoryBlock (whole.getData(), whole.getSize() - 6)).analyse(), syxUnknown);

    // A stray F7 between frames ends no message and changes no count.
    SyxBytes stray;
    stray.preset (10).raw ({ 0xF7 }).preset (10, 0, 1).raw ({ 0xF7, 0xF7 });
    EXPECT_EQ (writeAndLoad (stray.bytes).analyse(), syxPresetBank);
}

TEST_F (SyxFileInfoFiles, UnreadableFilesLoadNothing)
{
    SyxFileInfo info (SyxBytes().preset (10).bytes);
    EXPECT_FALSE (info.loadFile (root().getChildFile ("missing.syx")));
    EXPECT_TRUE (info.getData().isEmpty());
    EXPECT_FALSE (info.loadFile (root()));

    const auto empty = root().getChildFile ("empty.syx");
    ASSERT_TRUE (empty.create());
    EXPECT_TRUE (info.loadFile (empty));
    EXPECT_EQ (info.analyse(), syxUnknown);
}

TEST (SyxFileInfo, ExtractMessagesCutsAtEveryOccurrence)
{
    SyxBytes file;
    file.raw ({ 0x01, 0x02 }).preset (10).preset (20, 0, 1).frame (0x46, { 1, 2 }, 17);
    const SyxFileInfo info (file.bytes);

    juce::OwnedArray<juce::MemoryBlock> all;
    info.extractMessages (0xFF, 16, all);
    // Two stray bytes, then 3 + 3 frames; the model-17 frame joins the last piece.
    ASSERT_EQ (all.size(), 7);
    EXPECT_EQ (bytesOf (*all[0]), (Bytes { 0x01, 0x02 }));
    EXPECT_EQ (all[1]->getSize(), 13u);
    EXPECT_EQ (all[6]->getSize(), 11u + 10u);

    // By function: each preset dump is one piece from its header on.
    juce::OwnedArray<juce::MemoryBlock> headers;
    info.extractMessages (0x77, 16, headers);
    ASSERT_EQ (headers.size(), 3);
    EXPECT_EQ (headers[1]->getSize(), 13u + 3082u + 11u);
    uint8_t function = 0;
    ASSERT_TRUE (getFunctionByte (*headers[2], function));
    EXPECT_EQ (function, 0x77);

    // The list is appended to, never cleared.
    info.extractMessages (0x77, 16, headers);
    EXPECT_EQ (headers.size(), 6);

    // No occurrence: the whole file; no bytes: nothing.
    juce::OwnedArray<juce::MemoryBlock> none;
    info.extractMessages (0x7A, 16, none);
    ASSERT_EQ (none.size(), 1);
    EXPECT_EQ (bytesOf (*none[0]), bytesOf (file.bytes));
    juce::OwnedArray<juce::MemoryBlock> empty;
    SyxFileInfo().extractMessages (0xFF, 16, empty);
    EXPECT_EQ (empty.size(), 0);
}

namespace
{
// Reads one block of readDumpMessages as the replies of the request that
// would have fetched it from the unit.
bool parsesAsPreset (const juce::MemoryBlock& block, PresetImage& image)
{
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetPresetDump (request, { 0, 0, 0 }, 16);
    setReplies (request, splitFrames (block));
    return parsePresetDump (request, image);
}

bool parsesAsCab (const juce::MemoryBlock& block, CabDump& cab)
{
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetCab (request, 0, 16);
    setReplies (request, splitFrames (block));
    return parseCabDump (request, cab);
}

uint8_t firstFunction (const juce::MemoryBlock& block)
{
    uint8_t function = 0;
    getFunctionByte (block, function);
    return function;
}
}

TEST_F (SyxFileInfoFiles, BundleFilesSplitIntoDumpsThatParse)
{
    const auto info = writeAndLoad (SyxBytes().fileCheck (0x0F, 0x02).preset (2049, 0, 9).cab (1000, 1025).cab (3, 7).bytes);
    ASSERT_EQ (info.analyse(), syxPresetBundle);

    uint8_t a = 0, b = 0;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    ASSERT_TRUE (info.readDumpMessages (16, a, b, dumps));
    EXPECT_EQ (a, 0x0F);
    EXPECT_EQ (b, 0x02);
    ASSERT_EQ (dumps.size(), 3);

    PresetImage image;
    ASSERT_TRUE (parsesAsPreset (*dumps[0], image));
    EXPECT_EQ (image.slot, 9);
    EXPECT_EQ (image.getNumWords(), 2049);

    CabDump cab;
    ASSERT_TRUE (parsesAsCab (*dumps[1], cab));
    EXPECT_EQ (cab.slot, 1025);
    EXPECT_EQ (cab.samples.getSize(), 4000u);
    ASSERT_TRUE (parsesAsCab (*dumps[2], cab));
    EXPECT_EQ (cab.slot, 7);
}

TEST_F (SyxFileInfoFiles, BanksSplitIntoOneDumpEach)
{
    struct Case { const char* name; juce::MemoryBlock bytes; int dumps; uint8_t function; };
    const Case cases[] = {
        { "presetbank", SyxBytes().preset (10).preset (2049, 0, 1).preset (1).bytes, 3, 0x77 },
        { "cabbank", SyxBytes().cab (10).cab (300, 1).bytes, 2, 0x7A },
        { "bundlebank", SyxBytes().fileCheck().preset (10).cab (10).fileCheck().preset (10).bytes, 3, 0 },
        { "stray", SyxBytes().preset (10).raw ({ 0xF7 }).preset (10, 0, 1).bytes, 2, 0x77 },
    };
    for (auto& c : cases)
    {
        const auto info = writeAndLoad (c.bytes, juce::String (c.name) + ".syx");
        uint8_t a = 0, b = 0;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        ASSERT_TRUE (info.readDumpMessages (16, a, b, dumps)) << c.name;
        ASSERT_EQ (dumps.size(), c.dumps) << c.name;
        for (auto* dump : dumps)
        {
            const auto function = firstFunction (*dump);
            if (c.function != 0)
            {
                EXPECT_EQ (function, c.function) << c.name;
            }
            PresetImage image;
            CabDump cab;
            EXPECT_TRUE (function == 0x77 ? parsesAsPreset (*dump, image) : parsesAsCab (*dump, cab)) << c.name;
        }
    }
}

TEST_F (SyxFileInfoFiles, FilesThatDoNotSplitLeaveTheListEmpty)
{
    const juce::MemoryBlock cases[] = {
        [] { auto b = SyxBytes().preset (10).bytes; b.insert ("\x01\x02", 2, 0); return b; }(), // stray leading bytes
        SyxBytes().preset (10).frame (0x74, { 1, 0, 0, 0 }).bytes,                              // a block dump message
        SyxBytes().plenaraCab (10).bytes,                                                        // not a file-check dump
    };
    for (auto& bytes : cases)
    {
        const SyxFileInfo info (bytes);
        uint8_t a = 0, b = 0;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        dumps.add (new juce::MemoryBlock ("left over", 9));
        EXPECT_FALSE (info.readDumpMessages (16, a, b, dumps));
        EXPECT_TRUE (dumps.isEmpty());
    }

    // No bytes: nothing to split, and that is no failure.
    uint8_t a = 0, b = 0;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    EXPECT_TRUE (SyxFileInfo().readDumpMessages (16, a, b, dumps));
    EXPECT_TRUE (dumps.isEmpty());
}

TEST_F (SyxFileInfoFiles, MessagesOfAnotherModelStayInsideTheDumpBeforeThem)
{
    // Split for model 16, the model-17 dump rides inside the first dump's
    // footer piece. Split for model 17, the model-16 frames before the first
    // model-17 frame form one piece, which starts with a preset header and so
    // counts as a dump of its own.
    SyxBytes file;
    file.preset (10);
    file.raw (bytesOf (SyxBytes (17).preset (5).bytes));
    const SyxFileInfo info (file.bytes);

    uint8_t a = 0, b = 0;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    ASSERT_TRUE (info.readDumpMessages (16, a, b, dumps));
    ASSERT_EQ (dumps.size(), 1);
    EXPECT_EQ (dumps[0]->getSize(), file.bytes.getSize());

    juce::OwnedArray<juce::MemoryBlock> forNelvar;
    ASSERT_TRUE (info.readDumpMessages (17, a, b, forNelvar));
    ASSERT_EQ (forNelvar.size(), 2);
    EXPECT_EQ (bytesOf (*forNelvar[0]), bytesOf (SyxBytes().preset (10).bytes));
    EXPECT_EQ (bytesOf (*forNelvar[1]), bytesOf (SyxBytes (17).preset (5).bytes));
}
} // namespace syxfileinfotest
