#include <gtest/gtest.h>

#include "device/link/CabDumpMessages.h"
#include "device/link/FrameTestBytes.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrDataCipher.h"

#include <vector>

using namespace frametest;

namespace
{
FirmwareVersion unit (uint8_t model, uint32_t major)
{
    FirmwareVersion v;
    v.model = model;
    v.major = major;
    return v;
}

DeviceInfo infoWith (uint16_t first, uint16_t second)
{
    DeviceInfo i;
    i.value2 = first;
    i.value3 = second;
    return i;
}

// A device IR block of the marker's length with a name and varied samples.
juce::MemoryBlock irBlock (uint8_t marker, const juce::String& name = "Green 4x12")
{
    const int words = DeviceIrFormat::wordsForMarker (marker);
    std::vector<double> samples (static_cast<size_t> (words - 8));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin (0.01 * static_cast<double> (i)) * std::exp (-0.001 * static_cast<double> (i));
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), marker, name, words, block);
    return block;
}

juce::MemoryBlock wordBlock (size_t n)
{
    std::vector<uint32_t> w (n);
    for (size_t i = 0; i < n; ++i)
        w[i] = static_cast<uint32_t> (i) * 2654435761u ^ 0xA5A5A5A5u;
    return words32 (w);
}

std::vector<uint8_t> functionsOf (const juce::Array<juce::MidiMessage>& frames)
{
    std::vector<uint8_t> f;
    for (auto& m : frames)
        f.push_back (m.getRawData()[5]);
    return f;
}

std::vector<uint8_t> expectedFunctions (uint8_t header, uint8_t data, size_t dataMessages, uint8_t footer)
{
    std::vector<uint8_t> f (dataMessages + 2, data);
    f.front() = header;
    f.back() = footer;
    return f;
}

// The frames less one, copied: JUCE 7.0.5 leaks when an array of messages
// moves its elements down over a removed one.
juce::Array<juce::MidiMessage> without (const juce::Array<juce::MidiMessage>& frames, int index)
{
    juce::Array<juce::MidiMessage> out;
    for (int i = 0; i < frames.size(); ++i)
        if (i != index)
            out.add (frames[i]);
    return out;
}

juce::MemoryBlock dumpOf (const juce::Array<juce::MidiMessage>& frames)
{
    return concatenate (frames);
}

// A capture dump (0x67 ...) of the words as the unit sends it: from model
// 16 the header counts 21 bits, high septet first.
juce::Array<juce::MidiMessage> captureFrames (const std::vector<uint32_t>& words, uint8_t model, uint32_t footer)
{
    juce::Array<juce::MidiMessage> frames;
    const auto n = static_cast<uint32_t> (words.size());
    if (model >= 16)
        frames.add (messageOf (rawFrame (model, 0x67, { uint8_t ((n >> 14) & 0x7F), uint8_t (n & 0x7F), uint8_t ((n >> 7) & 0x7F) })));
    else
        frames.add (messageOf (rawFrame (model, 0x67, { 0x00, uint8_t (n & 0x7F), uint8_t ((n >> 7) & 0x7F) })));
    const size_t per = model >= 16 ? 256 : 32;
    for (size_t first = 0; first < words.size(); first += per)
    {
        const size_t count = std::min (per, words.size() - first);
        Bytes payload { uint8_t (count & 0x7F), uint8_t ((count >> 7) & 0x7F) };
        for (size_t i = 0; i < per; ++i)
        {
            const uint32_t w = i < count ? words[first + i] : 0;
            for (int k = 0; k < 5; ++k)
                payload.push_back (uint8_t ((w >> (7 * k)) & 0x7F));
        }
        frames.add (messageOf (rawFrame (model, 0x68, payload)));
    }
    Bytes sum;
    for (int k = 0; k < 5; ++k)
        sum.push_back (uint8_t ((footer >> (7 * k)) & 0x7F));
    frames.add (messageOf (rawFrame (model, 0x69, sum)));
    return frames;
}

uint32_t xorOf (const std::vector<uint32_t>& w)
{
    uint32_t x = 0;
    for (auto v : w)
        x ^= v;
    return x;
}
}

//==============================================================================
TEST (CabIrSysEx, StandardBlockMakesTheMessageCountOfTheModel)
{
    const auto block = irBlock (DeviceIrFormat::standard);
    const uint8_t modelBefore = getCurrentModelByte();

    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (block, 1, 5, unit (16, 24), nullptr, dump));
    auto frames = splitFrames (dump);
    EXPECT_EQ (functionsOf (frames), expectedFunctions (0x7A, 0x7B, 8, 0x7C));
    // Cab number 4101 (4096 + 5), 2048 words.
    EXPECT_EQ (bytesOf (frames[0]), rawFrame (16, 0x7A, { 0x05, 0x20, 0x00, 0x10 }));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ (frames[i].getRawDataSize(), 1290);

    ASSERT_TRUE (buildUserCabSysEx (block, 1, 5, unit (7, 10), nullptr, dump));
    frames = splitFrames (dump);
    EXPECT_EQ (functionsOf (frames), expectedFunctions (0x7A, 0x7B, 64, 0x7C));
    EXPECT_EQ (frames[0].getRawData()[4], 7);
    EXPECT_EQ (frames[1].getRawDataSize(), 170);

    // The builders take the model from the device and leave the program's alone.
    EXPECT_EQ (getCurrentModelByte(), modelBefore);
}

TEST (CabIrSysEx, LastDataMessageKeepsItsFullSize)
{
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (wordBlock (300), 3, 7, unit (16, 24), nullptr, dump));
    const auto frames = splitFrames (dump);
    ASSERT_EQ (functionsOf (frames), expectedFunctions (0x7A, 0x7B, 2, 0x7C));
    EXPECT_EQ (decodeSeptets (&frames.getReference (1), 6, 2), 256u);
    EXPECT_EQ (decodeSeptets (&frames.getReference (2), 6, 2), 44u);
    EXPECT_EQ (frames[2].getRawDataSize(), 1290);
    // Slot places past the words are zero.
    const auto last = bytesOf (frames[2]);
    EXPECT_TRUE (std::all_of (last.begin() + 8 + 5 * 44, last.end() - 2, [] (uint8_t b) { return b == 0; }));
}

TEST (CabIrSysEx, PlenaraBlockTravelsInTheFullResolutionForm)
{
    const auto block = irBlock (DeviceIrFormat::plenara);
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildHighResCabSysEx (block, 16, 6, 1000, dump));
    const auto frames = splitFrames (dump);
    ASSERT_EQ (functionsOf (frames), expectedFunctions (0x5A, 0x5B, 256, 0x5C));
    EXPECT_EQ (bytesOf (frames[0]), rawFrame (16, 0x5A, { 0x06, 0x68, 0x07, 0x00, 0x00, 0x04 }));
    EXPECT_EQ (frames[1].getRawDataSize(), 8 + 2 + 5 * 256);

    juce::MemoryBlock back;
    ASSERT_TRUE (decodeSysExDump (dump, back));
    EXPECT_EQ (bytesOf (back), bytesOf (block));

    // The 0x7A header cannot count 65536 words.
    EXPECT_FALSE (buildUserCabSysEx (block, 1, 0, unit (16, 24), nullptr, dump));
    EXPECT_EQ (dump.getSize(), 0u);
    EXPECT_FALSE (buildHighResCabSysEx (juce::MemoryBlock(), 16, 6, 0, dump));
    EXPECT_FALSE (buildUserCabSysEx (juce::MemoryBlock(), 1, 0, unit (16, 24), nullptr, dump));
}

TEST (CabIrSysEx, DumpsDecodeBitForBit)
{
    const auto standard = irBlock (DeviceIrFormat::standard);
    auto hyvona = irBlock (DeviceIrFormat::standard, "Hyvona");
    ASSERT_TRUE (encipherHyvonaBlock (hyvona));

    for (const juce::MemoryBlock* block : { &standard, static_cast<const juce::MemoryBlock*> (&hyvona) })
    {
        for (uint8_t model : { uint8_t (3), uint8_t (7), uint8_t (16), uint8_t (20) })
        {
            juce::MemoryBlock dump, back;
            ASSERT_TRUE (buildUserCabSysEx (*block, 2, 9, unit (model, 30), nullptr, dump));
            ASSERT_TRUE (decodeSysExDump (dump, back)) << int (model);
            EXPECT_EQ (bytesOf (back), bytesOf (*block)) << int (model);
        }
        juce::MemoryBlock dump, back;
        ASSERT_TRUE (buildHighResCabSysEx (*block, 16, 2, 3, dump));
        ASSERT_TRUE (decodeSysExDump (dump, back));
        EXPECT_EQ (bytesOf (back), bytesOf (*block));
    }
}

TEST (CabIrSysEx, CabNumbersFollowTheUnitsTable)
{
    const auto info = infoWith (1024, 3072);
    const auto wide = infoWith (0, 2000);
    struct Case { FirmwareVersion device; const DeviceInfo* info; int kind; int slot; uint16_t number; };
    const Case cases[] = {
        { unit (16, 24), nullptr, 1, 5, 4101 },
        { unit (16, 24), nullptr, 2, 5, 2053 },
        { unit (16, 24), nullptr, 0, 5, 16383 },
        { unit (16, 24), nullptr, 3, 5, 5 },
        { unit (16, 24), nullptr, 4, 5, 16383 },
        { unit (16, 24), &info, 1, 5, 4101 },
        { unit (17, 24), &info, 1, 7, 4103 },
        { unit (18, 24), nullptr, 2, 0, 2048 },
        { unit (20, 5), nullptr, 1, 1, 4097 },
        { unit (21, 5), nullptr, 2, 9, 9 },
        { unit (21, 5), nullptr, 3, 9, 9 },
        { unit (21, 5), nullptr, 0, 9, 16383 },
        { unit (3, 10), nullptr, 1, 4, 104 },
        { unit (3, 20), &wide, 1, 4, 2004 },
        { unit (3, 20), nullptr, 1, 4, 4 },
        { unit (3, 10), nullptr, 2, 300, 44 },
        { unit (3, 10), nullptr, 0, 1, 127 },
        { unit (3, 10), nullptr, 3, 1, 127 },
        { unit (6, 10), nullptr, 1, 4, 516 },
        { unit (7, 20), &wide, 1, 4, 2004 },
        { unit (7, 20), &wide, 2, 600, 600 },
        { unit (7, 20), &wide, 3, 600, 16383 },
        { unit (8, 10), nullptr, 1, 4, 516 },
        { unit (8, 10), &wide, 1, 4, 2004 },
        { unit (19, 24), nullptr, 1, 4, 0 },
        { unit (2, 24), nullptr, 0, 4, 0 },
    };
    for (auto& c : cases)
        EXPECT_EQ (cabDumpNumber (c.device, c.info, c.kind, c.slot), c.number)
            << int (c.device.model) << " kind " << c.kind << " slot " << c.slot;

    // Sums wrap at 16 bits.
    const auto large = infoWith (60000, 5000);
    EXPECT_EQ (cabDumpNumber (unit (16, 24), &large, 1, 1000), uint16_t ((65000 + 1000) & 0xFFFF));
}

TEST (CabIrSysEx, FooterGuardsTheWholeDump)
{
    juce::MemoryBlock dump, back;
    ASSERT_TRUE (buildUserCabSysEx (wordBlock (600), 3, 1, unit (16, 24), nullptr, dump));
    auto frames = splitFrames (dump);

    // A footer whose checksum is wrong fails, though every frame checksum is right.
    auto wrongFooter = frames;
    auto footer = bytesOf (frames.getLast());
    footer[6] ^= 0x01;
    refreshChecksum (footer);
    wrongFooter.set (wrongFooter.size() - 1, messageOf (footer));
    EXPECT_FALSE (decodeSysExDump (dumpOf (wrongFooter), back));

    // Without the footer the same words decode.
    wrongFooter.removeLast();
    ASSERT_TRUE (decodeSysExDump (dumpOf (wrongFooter), back));
    EXPECT_EQ (bytesOf (back), bytesOf (wordBlock (600)));

    // A footer over fewer words than the header counts fails.
    const auto missingData = without (frames, 2);
    EXPECT_FALSE (decodeSysExDump (dumpOf (missingData), back));
}

TEST (CabIrSysEx, MalformedDumpsAreRefused)
{
    juce::MemoryBlock dump, back;
    ASSERT_TRUE (buildUserCabSysEx (wordBlock (40), 3, 1, unit (16, 24), nullptr, dump));
    const auto frames = splitFrames (dump);
    juce::MemoryBlock plenara;
    ASSERT_TRUE (buildHighResCabSysEx (wordBlock (40), 16, 1, 1, plenara));
    const auto plenaraFrames = splitFrames (plenara);

    std::vector<std::pair<const char*, juce::Array<juce::MidiMessage>>> cases;
    {
        auto f = frames;
        f.insert (1, frames[0]);
        cases.push_back ({ "two user headers", f });
    }
    {
        auto f = frames;
        f.insert (1, plenaraFrames[0]);
        cases.push_back ({ "headers of both forms", f });
    }
    {
        auto f = frames;
        f.add (frames.getLast());
        cases.push_back ({ "two footers", f });
    }
    {
        auto f = frames;
        f.set (f.size() - 1, plenaraFrames.getLast());
        cases.push_back ({ "footer of the other form", f });
    }
    {
        cases.push_back ({ "footer without header", without (frames, 0) });
    }
    {
        auto f = frames;
        auto data = bytesOf (f[1]);
        data[20] ^= 0x01; // frame checksum no longer right
        f.set (1, messageOf (data));
        cases.push_back ({ "frame checksum", f });
    }
    {
        auto f = frames;
        f.insert (1, messageOf (rawFrame (16, 0x64, { 0x19, 0x00 })));
        cases.push_back ({ "status reply inside", f });
    }
    {
        auto f = frames;
        auto last = bytesOf (f.getLast());
        last.pop_back(); // cut off before its F7
        f.set (f.size() - 1, messageOf (last));
        cases.push_back ({ "truncated footer", f });
    }
    {
        juce::Array<juce::MidiMessage> f;
        f.add (frames[0]);
        cases.push_back ({ "header only", f });
    }
    for (auto& [what, f] : cases)
        EXPECT_FALSE (decodeSysExDump (dumpOf (f), back)) << what;

    EXPECT_FALSE (decodeSysExDump (juce::MemoryBlock(), back));
    const Bytes noise { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    EXPECT_FALSE (decodeSysExDump (juce::MemoryBlock (noise.data(), noise.size()), back));
    EXPECT_EQ (back.getSize(), 0u);
}

TEST (CabIrSysEx, CaptureDumpDecodesAndDeciphersItsData)
{
    std::vector<uint32_t> plain (8192);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint32_t> (i) * 0x01000193u + 7;
    auto sent = plain;
    encipherIrData (sent.data(), static_cast<int> (sent.size()));

    for (uint8_t model : { uint8_t (16), uint8_t (7) })
    {
        juce::MemoryBlock back;
        ASSERT_TRUE (decodeCabDump2 (dumpOf (captureFrames (sent, model, xorOf (sent))), back)) << int (model);
        EXPECT_EQ (bytesOf (back), bytesOf (words32 (plain))) << int (model);

        // The footer checks the words as sent, enciphered.
        EXPECT_FALSE (decodeCabDump2 (dumpOf (captureFrames (sent, model, xorOf (plain))), back));
    }

    // Shorter data are deciphered as far as they go, an odd last word kept.
    const std::vector<uint32_t> shortSent (sent.begin(), sent.begin() + 11);
    juce::MemoryBlock back;
    ASSERT_TRUE (decodeCabDump2 (dumpOf (captureFrames (shortSent, 16, xorOf (shortSent))), back));
    auto expected = shortSent;
    decipherIrData (expected.data(), 11);
    EXPECT_EQ (bytesOf (back), bytesOf (words32 (expected)));
    EXPECT_EQ (expected[10], sent[10]);

    // The capture reader takes no other dump, and the dump reader no capture.
    juce::MemoryBlock user;
    ASSERT_TRUE (buildUserCabSysEx (wordBlock (40), 3, 1, unit (16, 24), nullptr, user));
    EXPECT_FALSE (decodeCabDump2 (user, back));
    EXPECT_FALSE (decodeSysExDump (dumpOf (captureFrames (shortSent, 16, xorOf (shortSent))), back));
}

TEST (CabIrSysEx, RetargetChoosesTheFormAndAddressOfTheUnit)
{
    const auto block = irBlock (DeviceIrFormat::standard, "Retarget");
    juce::MemoryBlock user;
    ASSERT_TRUE (buildUserCabSysEx (block, 1, 3, unit (16, 20), nullptr, user));

    // A Tarqon III from firmware 22 always takes the 0x5A form.
    struct Case { int kind; int slot; uint8_t bank; uint32_t index; };
    const Case cases[] = {
        { 0, 9, 127, 16383 }, { 1, 9, 5, 9 }, { 2, 9, 2, 9 }, { 3, 2051, 2, 3 }, { 4, 9, 5, 9 },
    };
    for (auto& c : cases)
    {
        juce::MemoryBlock out, back;
        ASSERT_TRUE (retargetCabSysEx (user, c.kind, c.slot, unit (16, 22), nullptr, out)) << c.kind;
        const auto frames = splitFrames (out);
        PlenaraCabHeader header;
        ASSERT_TRUE (parsePlenaraCabHeader (frames[0], header)) << c.kind;
        EXPECT_EQ (header.slot, c.bank) << c.kind;
        EXPECT_EQ (header.index, c.index) << c.kind;
        EXPECT_EQ (header.wordCount, 2048u);
        ASSERT_TRUE (decodeSysExDump (out, back));
        EXPECT_EQ (bytesOf (back), bytesOf (block));
    }

    // Older firmware gets the user form for the kind's cab number.
    juce::MemoryBlock out;
    ASSERT_TRUE (retargetCabSysEx (user, 2, 9, unit (16, 21), nullptr, out));
    auto frames = splitFrames (out);
    CabDumpHeader header;
    ASSERT_TRUE (parseCabDumpHeader (frames[0], header));
    EXPECT_EQ (header.slot, 2057u);
    EXPECT_EQ (frames.size(), 10);

    // A beta of firmware 21 is firmware 21, not 85.
    ASSERT_TRUE (retargetCabSysEx (user, 2, 9, unit (16, 21 | IdentificationMessage::betaBit), nullptr, out));
    EXPECT_EQ (splitFrames (out)[0].getRawData()[5], 0x7A);

    // An older model gets its own layout: 32-word data messages.
    ASSERT_TRUE (retargetCabSysEx (user, 1, 4, unit (7, 10), nullptr, out));
    frames = splitFrames (out);
    EXPECT_EQ (functionsOf (frames), expectedFunctions (0x7A, 0x7B, 64, 0x7C));
    ASSERT_TRUE (parseCabDumpHeader (frames[0], header));
    EXPECT_EQ (header.slot, 516u);

    // A Plenara dump keeps its form; its slot is split into bank and index.
    const auto plenaraBlock = irBlock (DeviceIrFormat::plenara);
    juce::MemoryBlock plenara;
    ASSERT_TRUE (buildHighResCabSysEx (plenaraBlock, 16, 6, 0, plenara));
    ASSERT_TRUE (retargetCabSysEx (plenara, 3, 6 * 1024 + 17, unit (16, 21), nullptr, out));
    frames = splitFrames (out);
    PlenaraCabHeader plenaraHeader;
    ASSERT_TRUE (parsePlenaraCabHeader (frames[0], plenaraHeader));
    EXPECT_EQ (plenaraHeader.slot, 6u);
    EXPECT_EQ (plenaraHeader.index, 17u);
    EXPECT_EQ (frames.size(), 258);

    // Data that are no dump are refused.
    const Bytes noise (100, 0x42);
    EXPECT_FALSE (retargetCabSysEx (juce::MemoryBlock (noise.data(), noise.size()), 1, 1, unit (16, 22), nullptr, out));
    EXPECT_EQ (out.getSize(), 0u);
}

TEST (CabIrSysEx, NameEmptinessAndKindOfDumps)
{
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (irBlock (DeviceIrFormat::standard, "  Quarrow Oversize "), 1, 0, unit (16, 24), nullptr, dump));
    juce::String name;
    ASSERT_TRUE (readCabSysExName (dump, name));
    EXPECT_EQ (name, "Quarrow Oversize");

    // Empty slots read back as all ones.
    bool empty = false;
    ASSERT_TRUE (isCabSysExEmpty (dump, empty));
    EXPECT_FALSE (empty);
    juce::MemoryBlock ones (2048 * 4);
    ones.fillWith (0xFF);
    juce::MemoryBlock emptyDump;
    ASSERT_TRUE (buildUserCabSysEx (ones, 1, 0, unit (16, 24), nullptr, emptyDump));
    ASSERT_TRUE (isCabSysExEmpty (emptyDump, empty));
    EXPECT_TRUE (empty);
    // A decoded non-empty block leaves the flag as it was.
    ASSERT_TRUE (isCabSysExEmpty (dump, empty));
    EXPECT_TRUE (empty);
    EXPECT_FALSE (isCabSysExEmpty (juce::MemoryBlock(), empty));

    struct Case { Bytes data; bool result; int out; }; // out: -1 unchanged
    Bytes irFile (200, 0);
    irFile[66] = 0x01; // 65536 samples
    Bytes smallIrFile (200, 0);
    smallIrFile[65] = 0x20;
    const Case cases[] = {
        { rawFrame (16, 0x5A, { 0, 0, 0 }), true, 1 },
        { rawFrame (16, 0x7A, { 0, 0, 0 }), true, 0 },
        { rawFrame (16, 0x67, { 0, 0, 0 }), true, -1 },
        { irFile, true, 1 },
        { smallIrFile, true, 0 },
        { Bytes (17, 0), true, 0 },
        { Bytes (16, 0), false, -1 },
        { Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10 }, false, -1 },
    };
    for (auto& c : cases)
    {
        for (bool start : { false, true })
        {
            bool out = start;
            EXPECT_EQ (isPlenaraCab (juce::MemoryBlock (c.data.data(), c.data.size()), out), c.result);
            EXPECT_EQ (out, c.out < 0 ? start : c.out == 1);
        }
    }
}
