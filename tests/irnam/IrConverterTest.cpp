// IR import and conversion: files written by the tests, read through the
// converter and built into device IR blocks.
#include <gtest/gtest.h>

#include "IrTestFiles.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/IrFile.h"
#include "support/TestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace irconvertertest
{

using namespace irtest;

namespace
{
FirmwareVersion unit16()
{
    FirmwareVersion v;
    v.model = 16;
    v.major = 18;
    return v;
}

// A device IR block of the marker's length holding a decaying tone.
juce::MemoryBlock irBlock (uint8_t marker, const juce::String& name)
{
    const int words = DeviceIrFormat::wordsForMarker (marker);
    std::vector<double> samples (static_cast<size_t> (words - 8));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.7 * std::sin (0.03 * static_cast<double> (i)) * std::exp (-0.002 * static_cast<double> (i));
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), marker, name, words, block);
    return block;
}

juce::MemoryBlock userDump (const juce::MemoryBlock& block)
{
    juce::MemoryBlock dump;
    buildUserCabSysEx (block, 2, 4, unit16(), nullptr, dump);
    return dump;
}

double energyOf (const std::vector<float>& s)
{
    double e = 0.0;
    for (auto v : s)
        e += static_cast<double> (v) * static_cast<double> (v);
    return e;
}

int peakIndexOf (const std::vector<float>& s)
{
    int p = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (std::abs (s[i]) > std::abs (s[static_cast<size_t> (p)]))
            p = static_cast<int> (i);
    return p;
}

std::function<float (int, int)> fromVector (const std::vector<float>& s)
{
    return [s] (int, int i) { return s[static_cast<size_t> (i)]; };
}

class IrConverterTest : public testsupport::TempHomeTest
{
public:
    // The cases of the table reach these through the fixture.
    using TempHomeTest::root;

    juce::File write (const juce::String& relative, const juce::MemoryBlock& data)
    {
        const auto file = root().getChildFile (relative);
        EXPECT_TRUE (writeFile (file, data));
        return file;
    }

    ConvertedIr convert (const juce::String& path)
    {
        converter.setFileList (path);
        ConvertedIr item;
        EXPECT_TRUE (converter.convertFile (item));
        EXPECT_FALSE (converter.convertFile (item)) << "one file per list";
        return item;
    }

    juce::MemoryBlock build (const ConvertedIr& item, int mode, int format)
    {
        juce::MemoryBlock out;
        EXPECT_TRUE (converter.buildDeviceIr (item, mode, format, out));
        return out;
    }

    IrConverter converter;
};
} // namespace

//==============================================================================
// The conversion cases, one row per source.
TEST_F (IrConverterTest, ConversionCases)
{
    struct Case
    {
        const char* what;
        std::function<void (IrConverterTest&)> run;
    };

    const auto decaying = noiseBurst (3000, 0, 11);
    const Case cases[] = {
        { "empty path, folder, missing file",
          [] (IrConverterTest& t) {
              ASSERT_TRUE (t.root().getChildFile ("a folder.wav").createDirectory());
              for (const auto& path : { juce::String(), t.root().getChildFile ("a folder.wav").getFullPathName(),
                                        t.root().getChildFile ("gone.wav").getFullPathName(), juce::String ("relative.wav") })
              {
                  SCOPED_TRACE (path);
                  const auto item = t.convert (path);
                  EXPECT_FALSE (item.ok);
                  EXPECT_EQ (item.errorCode, 1u);
                  EXPECT_TRUE (item.name.isEmpty());
                  EXPECT_EQ (item.path, path);
              }
          } },
        { "extensions in any case; a dot in a folder name is none",
          [&] (IrConverterTest& t) {
              const auto wav = makeWav (1, 48000, 100, fromVector (decaying));
              for (const char* name : { "IR.WAV", "ir.Wav" })
              {
                  const auto item = t.convert (t.write (name, wav).getFullPathName());
                  EXPECT_EQ (item.sourceType, ConvertedIr::wavSource) << name;
                  EXPECT_TRUE (item.ok) << name;
              }
              const auto impulse = t.write ("old.set/impulse", wav);
              const auto item = t.convert (impulse.getFullPathName());
              EXPECT_EQ (item.sourceType, ConvertedIr::otherSource);
              EXPECT_FALSE (item.ok);
              EXPECT_EQ (item.errorCode, 2u);
              EXPECT_EQ (item.name, "impulse");
              // Either separator ends the folder part.
              EXPECT_EQ (IrConverter::fileTypeOf ("C:\\irs\\old.set\\impulse"), ConvertedIr::otherSource);
              EXPECT_EQ (IrConverter::fileTypeOf ("C:\\irs\\old.set\\impulse.syx"), ConvertedIr::sysExSource);
              EXPECT_EQ (IrConverter::fileTypeOf ("/irs/x.IR"), ConvertedIr::irFileSource);
          } },
        { "mono WAV at 48 kHz, 100 frames",
          [&] (IrConverterTest& t) {
              const auto item = t.convert (t.write ("Warm Room.wav", makeWav (1, 48000, 100, fromVector (decaying)))
                                               .getFullPathName());
              ASSERT_TRUE (item.ok);
              EXPECT_EQ (item.errorCode, 0u);
              EXPECT_EQ (item.name, "Warm Room");
              EXPECT_EQ (item.sampleCount, 65536);
              EXPECT_EQ (item.sourceLength, 100);
              EXPECT_EQ (item.channelCount, 1);
              EXPECT_FALSE (item.twoChannels);
              EXPECT_EQ (item.channelSelect, 1);
              EXPECT_TRUE (item.samplesFromFile);
              ASSERT_EQ (item.samples.size(), 65536u);
              for (size_t i = 0; i < 100; ++i)
                  ASSERT_EQ (item.samples[i], static_cast<double> (decaying[i])) << i;
              for (size_t i = 100; i < item.samples.size(); ++i)
                  ASSERT_EQ (item.samples[i], 0.0) << i;
          } },
        { "stereo WAV: both channels kept, each built on its own",
          [&] (IrConverterTest& t) {
              const auto left = noiseBurst (4000, 10, 1), right = noiseBurst (4000, 30, 2);
              const auto stereo = t.convert (
                  t.write ("s/Pair.wav", makeWav (2, 48000, 4000, [&] (int c, int i) {
                      return (c == 0 ? left : right)[static_cast<size_t> (i)];
                  })).getFullPathName());
              ASSERT_TRUE (stereo.ok);
              EXPECT_TRUE (stereo.twoChannels);
              EXPECT_EQ (stereo.channelSelect, 3);
              EXPECT_EQ (stereo.channelCount, 2);
              const auto l = t.convert (t.write ("l/Pair.wav", makeWav (1, 48000, 4000, fromVector (left))).getFullPathName());
              const auto r = t.convert (t.write ("r/Pair.wav", makeWav (1, 48000, 4000, fromVector (right))).getFullPathName());
              auto chosen = stereo;
              chosen.channelSelect = 1;
              EXPECT_EQ (t.build (chosen, 3, 2), t.build (l, 3, 2));
              chosen.channelSelect = 2;
              EXPECT_EQ (t.build (chosen, 3, 2), t.build (r, 3, 2));
          } },
        { "WAV at 44100 / 96000 Hz",
          [] (IrConverterTest& t) {
              const auto constant = [] (int, int) { return 0.5f; };
              const auto slow = t.convert (t.write ("slow.wav", makeWav (1, 44100, 65536, constant)).getFullPathName());
              ASSERT_TRUE (slow.ok);
              ASSERT_EQ (slow.samples.size(), 65536u);
              // Every output from 34 on (position 30.3) has all its taps
              // inside the input.
              for (size_t i = 34; i < 65536; ++i)
                  ASSERT_NEAR (slow.samples[i], 0.5, 1e-9) << i;

              const auto fast = t.convert (t.write ("fast.wav", makeWav (1, 96000, 65536, constant)).getFullPathName());
              ASSERT_TRUE (fast.ok);
              EXPECT_EQ (fast.sourceLength, 65536);
              ASSERT_EQ (fast.samples.size(), 65536u);
              for (size_t i = 16; i < 32768; ++i)
                  ASSERT_NEAR (fast.samples[i], 0.5, 1e-9) << i;
              for (size_t i = 32768; i < 65536; ++i)
                  ASSERT_EQ (fast.samples[i], 0.0) << i;
          } },
        { "3-channel WAV; a .wav that is not WAV",
          [&] (IrConverterTest& t) {
              const auto three = t.convert (t.write ("three.wav", makeWav (3, 48000, 50, fromVector (decaying))).getFullPathName());
              EXPECT_FALSE (three.ok);
              EXPECT_EQ (three.errorCode, 6u);
              EXPECT_EQ (three.name, "three.wav") << "a failed source keeps its file name";
              const auto text = t.convert (t.write ("text.wav", juce::MemoryBlock ("not a wave at all", 17)).getFullPathName());
              EXPECT_FALSE (text.ok);
              EXPECT_EQ (text.errorCode, 7u);
              EXPECT_EQ (text.name, "text.wav");
          } },
        { "SysEx of function 0x77; 5 bytes",
          [] (IrConverterTest& t) {
              auto dump = userDump (irBlock (0x80, "Any"));
              static_cast<uint8_t*> (dump.getData())[5] = 0x77;
              const auto other = t.convert (t.write ("other.syx", dump).getFullPathName());
              EXPECT_FALSE (other.ok);
              EXPECT_EQ (other.errorCode, 5u);
              EXPECT_EQ (other.name, "other.syx");
              EXPECT_TRUE (other.readAttempted);
              const uint8_t five[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10 };
              const auto shortOne = t.convert (t.write ("short.syx", juce::MemoryBlock (five, 5)).getFullPathName());
              EXPECT_FALSE (shortOne.ok);
              EXPECT_EQ (shortOne.errorCode, 5u);
          } },
        { "0x7A dump with marker 0xA0",
          [] (IrConverterTest& t) {
              auto block = irBlock (0x80, "Hall Hyvona");
              ASSERT_TRUE (encipherHyvonaBlock (block));
              const auto dump = userDump (block);
              const auto item = t.convert (t.write ("hyvona.syx", dump).getFullPathName());
              EXPECT_FALSE (item.ok);
              EXPECT_EQ (item.errorCode, 4u);
              EXPECT_EQ (item.rawSysEx, dump);
              for (int format : { 1, 2, 3 })
                  EXPECT_EQ (t.build (item, 3, format), block) << format;
          } },
        { "0x67 capture dump",
          [] (IrConverterTest& t) {
              std::vector<uint32_t> sent (8192);
              for (size_t i = 0; i < sent.size(); ++i)
                  sent[i] = floatWord (static_cast<float> (std::cos (0.05 * static_cast<double> (i)) / (1.0 + 0.01 * static_cast<double> (i))));
              const auto plain = sent;
              encipherIrData (sent.data(), 8192);
              const auto item = t.convert (t.write ("capture.syx", captureDump (sent)).getFullPathName());
              ASSERT_TRUE (item.ok);
              EXPECT_TRUE (item.legacyData);
              EXPECT_TRUE (item.name.isEmpty());
              EXPECT_EQ (item.sampleCount, 2040);
              EXPECT_EQ (item.channelCount, 1);
              ASSERT_EQ (item.samples.size(), 8192u);
              for (size_t i = 0; i < 8192; ++i)
                  ASSERT_EQ (item.samples[i], static_cast<double> (wordFloat (plain[i]))) << i;
          } },
        { "an item with an empty name is built as EMPTY",
          [] (IrConverterTest& t) {
              ConvertedIr item;
              item.ok = true;
              item.sourceType = ConvertedIr::sysExSource;
              item.channelCount = 1;
              item.samples.assign (100, 0.25);
              const auto block = t.build (item, 1, 1);
              juce::String name;
              ASSERT_TRUE (readIrName (block, name));
              EXPECT_EQ (name, "EMPTY");
              EXPECT_EQ (juce::String (static_cast<const char*> (block.getData()), 31), "EMPTY" + juce::String::repeatedString (" ", 26));
          } },
        { "Plenara format, mode 3, WAV: normalised, not minimum phase",
          [] (IrConverterTest& t) {
              const auto burst = noiseBurst (20000, 300, 5, 0.0003);
              const auto item = t.convert (t.write ("long.wav", makeWav (1, 48000, 20000, fromVector (burst))).getFullPathName());
              ASSERT_TRUE (item.ok);
              const auto block = t.build (item, 3, 3);
              ASSERT_EQ (block.getSize(), 65536u * 4);
              EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[31], 0xB0);
              EXPECT_EQ (block, t.build (item, 1, 3));
              EXPECT_NEAR (energyOf (blockSamples (block)), 1.0, 1e-5);
              EXPECT_EQ (blockSamples (block)[299], 0.0f) << "the leading silence stays";
          } },
        { "standard SysEx built to standard keeps its samples",
          [] (IrConverterTest& t) {
              const auto original = irBlock (0x80, "Studio 2x12");
              const auto item = t.convert (t.write ("studio.syx", userDump (original)).getFullPathName());
              ASSERT_TRUE (item.ok);
              EXPECT_EQ (item.name, "Studio 2x12");
              EXPECT_EQ (item.sampleCount, 2040);
              for (int mode : { 1, 2, 3 })
                  EXPECT_EQ (t.build (item, mode, 1), original) << mode;
          } },
        { ".ir with the processed flag",
          [] (IrConverterTest& t) {
              const auto burst = noiseBurst (6000, 200, 9, 0.01);
              const std::vector<double> samples (burst.begin(), burst.end());
              juce::MemoryBlock image;
              ASSERT_TRUE (buildIrFileImage (samples.data(), samples.size(), "Done Already", image));
              auto flagged = image;
              static_cast<uint8_t*> (flagged.getData())[112] = 1;
              const auto processed = t.convert (t.write ("flagged.ir", flagged).getFullPathName());
              const auto plain = t.convert (t.write ("plain.ir", image).getFullPathName());
              ASSERT_TRUE (processed.ok);
              EXPECT_TRUE (processed.processed);
              EXPECT_TRUE (processed.samplesFromFile);
              EXPECT_EQ (processed.name, "Done Already");
              EXPECT_EQ (processed.sampleCount, 6000);
              for (int format : { 1, 2 })
              {
                  const auto kept = t.build (processed, 3, format);
                  EXPECT_EQ (kept, t.build (processed, 1, format)) << format;
                  EXPECT_EQ (kept, t.build (processed, 2, format)) << format;
                  EXPECT_NE (kept, t.build (plain, 3, format)) << format;
              }
              const auto standard = blockSamples (t.build (processed, 3, 1));
              EXPECT_EQ (standard[199], 0.0f) << "not trimmed";
              EXPECT_NEAR (energyOf (standard), 1.0, 1e-4) << "normalised";
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.run (*this);
    }
}

//==============================================================================
// A WAV imported as the cab name label does: min phase moves the onset to
// the start, the Hyvona block is enciphered and deciphers to the head and
// tail of the processed IR.
TEST_F (IrConverterTest, MinimumPhaseHyvonaBlockStartsAtThePeakAndDeciphersToItsSamples)
{
    const auto burst = noiseBurst (9000, 20, 3);
    const auto item = convert (write ("burst.wav", makeWav (1, 44100, 9000, fromVector (burst))).getFullPathName());
    ASSERT_TRUE (item.ok);
    auto block = build (item, 3, 2);
    ASSERT_EQ (block.getSize(), 2048u * 4);
    EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[31], 0xA0);
    juce::String name;
    readIrName (block, name);
    EXPECT_EQ (name, "burst");

    decipherIrData (static_cast<uint8_t*> (block.getData()) + 32, 2040);
    const auto samples = blockSamples (block);
    EXPECT_LT (peakIndexOf (samples), 8);
    for (auto s : samples)
        ASSERT_TRUE (std::isfinite (s));
}

//==============================================================================
// Faults mended on the way from the file to the unit.
TEST_F (IrConverterTest, AWavThatCannotBeOpenedStopsThereAndIsStillNamed)
{
    ConvertedIr item;
    item.samples.assign (5, 1.0);
    readWavIr (converter, root().getChildFile ("never written.wav").getFullPathName(), item);
    EXPECT_FALSE (item.ok);
    EXPECT_EQ (item.errorCode, 7u);
    EXPECT_EQ (item.name, "never written");
    EXPECT_TRUE (item.samplesFromFile);
    EXPECT_EQ (item.channelCount, 0) << "nothing was read";
    EXPECT_EQ (item.sampleCount, 0);

    // The same for a stream that is not there at all.
    ConvertedIr streamed;
    converter.readWavStream (nullptr, streamed);
    EXPECT_FALSE (streamed.ok);
    EXPECT_EQ (streamed.errorCode, 7u);
}

TEST_F (IrConverterTest, AOneChannelSourceBuildsFromItsOnlyChannelWhicheverIsChosen)
{
    const auto burst = noiseBurst (3000, 0, 4);
    const auto mono = convert (write ("mono.wav", makeWav (1, 48000, 3000, fromVector (burst))).getFullPathName());
    ASSERT_TRUE (mono.ok);
    const auto left = build (mono, 1, 1);
    for (int select : { 2, 3 })
    {
        auto right = mono;
        right.channelSelect = select;
        const auto block = build (right, 1, 1);
        EXPECT_EQ (block, left) << select;
        EXPECT_GT (energyOf (blockSamples (block)), 0.5) << "not a silent cabinet";
    }

    // The same for a dump.
    auto dumped = convert (write ("d.syx", userDump (irBlock (0x80, "Dumped"))).getFullPathName());
    ASSERT_TRUE (dumped.ok);
    const auto first = build (dumped, 1, 1);
    dumped.channelSelect = 2;
    EXPECT_EQ (build (dumped, 1, 1), first);
}

TEST_F (IrConverterTest, AShortCaptureDumpGivesItsOwnWordsThenZeros)
{
    std::vector<uint32_t> sent (100);
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = floatWord (0.01f * static_cast<float> (i + 1));
    const auto plain = sent;
    encipherIrData (sent.data(), 100);

    const auto item = convert (write ("short capture.syx", captureDump (sent)).getFullPathName());
    ASSERT_TRUE (item.ok);
    ASSERT_EQ (item.samples.size(), 8192u);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ (item.samples[i], static_cast<double> (wordFloat (plain[i]))) << i;
    for (size_t i = 100; i < 8192; ++i)
        ASSERT_EQ (item.samples[i], 0.0) << i;
}

TEST_F (IrConverterTest, ACaptureSampleThatLooksLikeTheHyvonaMarkerIsStillASample)
{
    // Word 7 of a capture is a sample; one whose top byte is 0xA0 (a tiny
    // negative value) does not make the capture a Hyvona block.
    std::vector<uint32_t> plain (8192);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = floatWord (0.5f / static_cast<float> (i + 1));
    plain[7] = 0xA0123456u;
    auto sent = plain;
    encipherIrData (sent.data(), 8192);

    const auto item = convert (write ("marker.syx", captureDump (sent)).getFullPathName());
    EXPECT_TRUE (item.ok);
    EXPECT_EQ (item.errorCode, 0u);
    EXPECT_TRUE (item.rawSysEx.isEmpty());
    ASSERT_EQ (item.samples.size(), 8192u);
    EXPECT_EQ (item.samples[7], static_cast<double> (wordFloat (0xA0123456u)));
}

TEST_F (IrConverterTest, AutoTrimOfAPlenaraIrMovesTheWholeIrWithoutAGap)
{
    // The trimmed Plenara IR is the normalised IR moved by the same amount
    // everywhere, also past the 16384 samples the trim point is looked for in.
    // Low noise before a strong first sample at 120, its largest value (still
    // below 1 % of the peak) at 95: the trim point.
    auto burst = noiseBurst (40000, 120, 8, 0.00005);
    for (size_t i = 0; i < 120; ++i)
        burst[i] = 1.0e-4f * static_cast<float> (std::sin (static_cast<double> (i)));
    burst[95] = 0.005f;
    burst[120] = 0.95f;
    const auto item = convert (write ("long.wav", makeWav (1, 48000, 40000, fromVector (burst))).getFullPathName());
    ASSERT_TRUE (item.ok);
    const auto untrimmed = blockSamples (build (item, 1, 3));
    const auto trimmed = blockSamples (build (item, 2, 3));
    ASSERT_EQ (trimmed.size(), 65528u);

    constexpr size_t shift = 95;
    ASSERT_EQ (trimmed[0], untrimmed[shift]);
    for (size_t k = 16000; k < 17000; ++k)
        ASSERT_EQ (trimmed[k], untrimmed[k + shift]) << k;
    for (size_t k = 39000; k < 39700; ++k)
        ASSERT_EQ (trimmed[k], untrimmed[k + shift]) << k;
}

TEST_F (IrConverterTest, SamplesThatAreNoNumbersAreBuiltAsSilence)
{
    auto burst = noiseBurst (3000, 0, 6);
    burst[10] = std::numeric_limits<float>::quiet_NaN();
    burst[20] = std::numeric_limits<float>::infinity();
    const auto item = convert (write ("bad values.wav", makeWav (1, 48000, 3000, fromVector (burst))).getFullPathName());
    ASSERT_TRUE (item.ok);
    for (int mode : { 1, 2, 3 })
        for (int format : { 1, 2, 3 })
        {
            auto block = build (item, mode, format);
            if (format == 2)
                decipherIrData (static_cast<uint8_t*> (block.getData()) + 32, 2040);
            const auto samples = blockSamples (block);
            for (auto s : samples)
                ASSERT_TRUE (std::isfinite (s)) << mode << " " << format;
            EXPECT_GT (energyOf (samples), 0.5) << mode << " " << format;
        }
}

//==============================================================================
TEST_F (IrConverterTest, FileListItemsAndConversions)
{
    const auto good = write ("Good.ir", [] {
        const std::vector<double> s (500, 0.1);
        juce::MemoryBlock image;
        buildIrFileImage (s.data(), s.size(), "Good One", image);
        return image;
    }());

    converter.setFileList (good.getFullPathName());
    converter.convertFiles();
    auto items = converter.getItems();
    ASSERT_EQ (items.size(), 1);
    EXPECT_TRUE (items[0]->ok);
    EXPECT_EQ (items[0]->name, "Good One");
    EXPECT_TRUE (items[0]->readAttempted);

    // A new list deletes the items; failed files stay as items.
    converter.setFileList (root().getChildFile ("x.txt").getFullPathName());
    EXPECT_TRUE (converter.getItems().isEmpty());
    write ("x.txt", juce::MemoryBlock ("hello", 5));
    converter.convertFiles();
    items = converter.getItems();
    ASSERT_EQ (items.size(), 1);
    EXPECT_EQ (items[0]->errorCode, 2u);
    EXPECT_EQ (items[0]->name, "x.txt");
    converter.convertFiles();
    EXPECT_EQ (converter.getItems().size(), 1) << "the list is done";
    converter.clearItems();
    EXPECT_TRUE (converter.getItems().isEmpty());

    // Reset returns every field to its start.
    ConvertedIr item = *[&] {
        converter.setFileList (good.getFullPathName());
        converter.convertFiles();
        return converter.getItems()[0];
    }();
    item.reset();
    EXPECT_TRUE (item.path.isEmpty() && item.name.isEmpty() && item.samples.empty() && item.samples2.empty()
                 && item.rawSysEx.isEmpty());
    EXPECT_EQ (item.channelSelect, 1);
    EXPECT_FALSE (item.ok || item.readAttempted || item.samplesFromFile);
    EXPECT_EQ (item.sourceType, 0);

    // An item that failed to read builds nothing.
    ConvertedIr failed;
    failed.errorCode = 5;
    juce::MemoryBlock out ("keep", 4);
    EXPECT_FALSE (converter.buildDeviceIr (failed, 1, 1, out));
    EXPECT_EQ (out, juce::MemoryBlock ("keep", 4));
}

TEST (IrConverterValues, FloatsAndDoublesConvertBothWays)
{
    const float f[] = { 0.5f, -1.25f, 3.0e-8f };
    std::vector<double> d { 9.0 };
    EXPECT_TRUE (floatsToDoubles (f, d, 3));
    EXPECT_EQ (d, (std::vector<double> { 0.5, -1.25, static_cast<double> (3.0e-8f) }));
    EXPECT_TRUE (floatsToDoubles (f, d, 0));
    EXPECT_TRUE (d.empty());
    EXPECT_FALSE (floatsToDoubles (static_cast<const float*> (nullptr), d, 3));

    const juce::MemoryBlock block (f, sizeof (f));
    EXPECT_TRUE (floatsToDoubles (&block, d, 3));
    EXPECT_EQ (d.size(), 3u);
    EXPECT_FALSE (floatsToDoubles (static_cast<const juce::MemoryBlock*> (nullptr), d, 3));
    EXPECT_FALSE (floatsToDoubles (&block, d, 4)) << "the block holds three";

    float back[3] = {};
    EXPECT_TRUE (doublesToFloats (d.data(), back, 3));
    EXPECT_EQ (std::memcmp (back, f, sizeof (f)), 0);
    EXPECT_FALSE (doublesToFloats (nullptr, back, 3));
    EXPECT_FALSE (doublesToFloats (d.data(), nullptr, 3));
}

//==============================================================================
// The WAV reader is handed only the chunks it needs: a metadata chunk that
// claims gigabytes is never read, however it lies.
namespace
{
class WatchingStream final : public juce::MemoryInputStream
{
public:
    explicit WatchingStream (const juce::MemoryBlock& data) : juce::MemoryInputStream (data, true) {}

    int read (void* destBuffer, int maxBytesToRead) override
    {
        largestRequest = std::max (largestRequest, maxBytesToRead);
        ++reads;
        return juce::MemoryInputStream::read (destBuffer, maxBytesToRead);
    }

    static inline int largestRequest = 0;
    static inline int reads = 0;
};

// The WAV with extra chunks: a list before "fmt ", and after the samples a
// sampler chunk claiming 2 GiB.
juce::MemoryBlock withMetadataChunks (const juce::MemoryBlock& wav)
{
    const auto* b = static_cast<const char*> (wav.getData());
    juce::MemoryOutputStream out;
    out.write (b, 12);
    out.write ("LIST", 4);
    out.writeInt (12);
    out.write ("INFOINAM", 8);
    out.writeInt (0);
    out.write (b + 12, wav.getSize() - 12);
    out.write ("smpl", 4);
    out.writeInt (0x7FFFFFF0);
    out.writeRepeatedByte (0, 60);
    return out.getMemoryBlock();
}
}

TEST_F (IrConverterTest, MetadataChunksNeverReachTheWavReader)
{
    const auto burst = noiseBurst (700, 5, 12);
    const auto file = withMetadataChunks (makeWav (2, 48000, 700, [&] (int c, int i) { return c == 0 ? burst[(size_t) i] : -burst[(size_t) i]; }));

    WatchingStream::largestRequest = 0;
    ConvertedIr item;
    converter.readWavStream (std::make_unique<WatchingStream> (file), item);
    ASSERT_TRUE (item.ok);
    EXPECT_EQ (item.channelCount, 2);
    EXPECT_EQ (item.sourceLength, 700);
    for (size_t i = 0; i < 700; ++i)
    {
        ASSERT_EQ (item.samples[i], static_cast<double> (burst[i])) << i;
        ASSERT_EQ (item.samples2[i], -static_cast<double> (burst[i])) << i;
    }
    EXPECT_LE (WatchingStream::largestRequest, static_cast<int> (file.getSize()));

    // A chunk before the format that runs past the end hides the rest: not
    // a readable WAV.
    juce::MemoryOutputStream broken;
    broken.write (file.getData(), 12);
    broken.write ("bext", 4);
    broken.writeInt (0x7FFFFFF0);
    broken.write (static_cast<const char*> (file.getData()) + 12, file.getSize() - 12);
    WatchingStream::largestRequest = 0;
    ConvertedIr hidden;
    converter.readWavStream (std::make_unique<WatchingStream> (broken.getMemoryBlock()), hidden);
    EXPECT_FALSE (hidden.ok);
    EXPECT_EQ (hidden.errorCode, 7u);
    EXPECT_LE (WatchingStream::largestRequest, static_cast<int> (broken.getDataSize()));

    // RF64 files take the same road.
    auto rf64 = makeWav (1, 48000, 300, fromVector (burst));
    {
        juce::MemoryOutputStream out;
        out.write ("RF64", 4);
        out.writeInt (-1);
        out.write ("WAVE", 4);
        out.write ("ds64", 4);
        out.writeInt (28);
        out.writeInt64 ((juce::int64) rf64.getSize() + 36 - 8);
        out.writeInt64 (300 * 4);
        out.writeInt64 (300);
        out.writeInt (0);
        out.write (static_cast<const char*> (rf64.getData()) + 12, rf64.getSize() - 12);
        rf64 = out.getMemoryBlock();
    }
    ConvertedIr wide;
    converter.readWavStream (std::make_unique<juce::MemoryInputStream> (rf64, true), wide);
    ASSERT_TRUE (wide.ok);
    EXPECT_EQ (wide.sourceLength, 300);
    EXPECT_EQ (wide.samples[299], static_cast<double> (burst[299]));
}

// The walk over the chunks is bounded by what the file holds: empty chunks
// by the hundred thousand before the format are no WAV file (however the RIFF
// size covers them), a format past the size the RIFF header claims is still
// found, the chunk headers are read through a buffer, and a worker told to
// exit stops.
TEST_F (IrConverterTest, TheWalkOverTheChunksIsBounded)
{
    const auto wav = makeWav (1, 48000, 300, [] (int, int i) { return (float) (i % 7) / 8.0f; });
    const auto* b = static_cast<const char*> (wav.getData());
    // The WAV with that many empty "junk" chunks before its format; the RIFF
    // size claims all of it unless given.
    const auto withEmptyChunks = [&] (int count, int riffSize) {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (riffSize >= 0 ? riffSize : (int) (wav.getSize() - 8 + 8 * (size_t) count));
        out.write ("WAVE", 4);
        for (int i = 0; i < count; ++i)
        {
            out.write ("junk", 4);
            out.writeInt (0);
        }
        out.write (b + 12, wav.getSize() - 12);
        return out.getMemoryBlock();
    };

    struct Case
    {
        const char* name;
        int emptyChunks;
        int riffSize;     // -1: all of the file
        bool readable;
    };
    const Case cases[] = {
        { "a few empty chunks", 10, -1, true },
        { "empty chunks by the hundred thousand", 200000, -1, false },
        { "the format past the RIFF size", 10, 4 + 8 * 10, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = withEmptyChunks (c.emptyChunks, c.riffSize);
        WatchingStream::reads = 0;
        ConvertedIr item;
        converter.readWavStream (std::make_unique<WatchingStream> (file), item);
        EXPECT_EQ (item.ok, c.readable);
        if (c.readable)
        {
            EXPECT_EQ (item.sourceLength, 300);
        }
        EXPECT_LT (WatchingStream::reads, 200) << "the chunk headers are read through a buffer";
    }

    // On a worker told to exit, even a good file is left unread.
    struct Worker : juce::Thread
    {
        Worker (IrConverter& c, const juce::MemoryBlock& f) : juce::Thread ("wav walk"), converter (c), file (f) {}
        void run() override
        {
            signalThreadShouldExit();
            converter.readWavStream (std::make_unique<juce::MemoryInputStream> (file, true), item);
        }
        IrConverter& converter;
        juce::MemoryBlock file;
        ConvertedIr item;
    } worker (converter, withEmptyChunks (10, -1));
    worker.item.ok = true;
    worker.startThread();
    ASSERT_TRUE (worker.waitForThreadToExit (10000));
    EXPECT_FALSE (worker.item.ok);
}
//==============================================================================
// The size a RIFF header claims is a hint, never a bound: writers that stream
// leave it 0 or stale, and a file whose chunks end past it is read with its
// data's length, sample for sample, from the file as the import opens it.
// What holds no WAV data is still refused.
TEST_F (IrConverterTest, ARiffSizeIsAHintNotABound)
{
    const auto burst = noiseBurst (1500, 3, 21);
    const auto stereo = makeWav (2, 48000, 1500, [&] (int c, int i) { return c == 0 ? burst[(size_t) i] : -burst[(size_t) i]; });
    const auto withRiffSize = [] (juce::MemoryBlock wav, juce::uint32 riffSize) {
        const auto word = juce::ByteOrder::swapIfBigEndian (riffSize);
        std::memcpy (static_cast<char*> (wav.getData()) + 4, &word, 4);
        return wav;
    };
    // "fmt " ends at 36 and the data's header at 44: its samples follow.
    const auto dataEnd = (juce::uint32) stereo.getSize() - 8;
    juce::MemoryBlock noData (stereo.getData(), 36);

    struct Case
    {
        const char* name;
        juce::MemoryBlock file;
        bool readable;
    };
    const Case cases[] = {
        { "the size as written", stereo, true },
        { "a RIFF size of 0", withRiffSize (stereo, 0), true },
        { "a RIFF size that ends inside the data", withRiffSize (stereo, dataEnd / 2), true },
        { "a RIFF size that ends with the data's header", withRiffSize (stereo, 36), true },
        { "a RIFF size that ends inside the format", withRiffSize (stereo, 12), true },
        { "a RIFF size far past the end", withRiffSize (stereo, 0xFFFFFFF0u), true },
        { "a RIFF size of 0 and no data chunk", withRiffSize (noData, 0), false },
    };
    // Each row on its own: a row that fails leaves the next ones to run.
    const auto check = [&] (const Case& c) {
        SCOPED_TRACE (c.name);
        const auto item = convert (write (juce::String ("riff/") + c.name + ".wav", c.file).getFullPathName());
        EXPECT_EQ (item.ok, c.readable);
        if (! c.readable)
        {
            EXPECT_EQ (item.errorCode, 7u);
            return;
        }
        EXPECT_EQ (item.channelCount, 2);
        EXPECT_EQ (item.sourceLength, 1500);
        ASSERT_EQ (item.samples.size(), 65536u);
        ASSERT_EQ (item.samples2.size(), 65536u);
        for (size_t i = 0; i < 1500; ++i)
        {
            ASSERT_EQ (item.samples[i], static_cast<double> (burst[i])) << i;
            ASSERT_EQ (item.samples2[i], -static_cast<double> (burst[i])) << i;
        }
        for (size_t i = 1500; i < item.samples.size(); ++i)
            ASSERT_EQ (item.samples[i], 0.0) << i;
    };
    for (const auto& c : cases)
        check (c);
}
} // namespace irconvertertest
