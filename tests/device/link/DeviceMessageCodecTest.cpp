#include <gtest/gtest.h>

#include "device/link/DeviceMessageCodec.h"
#include "EnvelopeTestFrames.h"

#include <random>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace devicemessagecodectest
{
using namespace linktest;

namespace
{
Bytes pack (const Bytes& in)
{
    Bytes out (in.size() + in.size() / 7 + 2, 0xEE);
    const int n = packBits8to7 (in.data(), static_cast<int> (in.size()), out.data());
    out.resize (static_cast<size_t> (n));
    return out;
}
}

//==============================================================================
// Payload packing

TEST (EnvelopePacking, KnownExamples)
{
    struct Case { Bytes in; Bytes packed; };
    const Case cases[] = {
        { { 0x41, 0x42, 0x43 }, { 0x20, 0x50, 0x48, 0x30 } },
        { { 0xFF, 0x00 }, { 0x7F, 0x40, 0x00 } },
        { { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 }, { 0x00, 0x40, 0x40, 0x30, 0x20, 0x14, 0x0C, 0x07 } },
        { {}, { 0x00 } }, // a single zero septet
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (pack (c.in), c.packed);
        Bytes back (1024, 0);
        const int n = unpackBits7to8 (c.packed.data(), static_cast<int> (c.packed.size()), back.data());
        back.resize (static_cast<size_t> (n));
        EXPECT_EQ (back, c.in);
    }
}

TEST (EnvelopePacking, EveryLengthFrom0To1024RoundTripsThroughTheWholeMessage)
{
    std::mt19937 random (1234);
    DeviceMessageCodec codec;
    for (int n = 0; n <= 1024; ++n)
    {
        CommandDescriptor request;
        request.command = 72;
        request.payloadLength = n;
        for (int i = 0; i < n; ++i)
            request.payload[i] = static_cast<uint8_t> (random());

        const int septetCount = (8 * n + 6) / 7;
        Bytes septets (static_cast<size_t> (septetCount) + 2);
        if (n > 0)
        {
            ASSERT_EQ (packBits8to7 (request.payload, n, septets.data()), n + (n + 6) / 7) << n;
        }

        juce::MidiMessage message;
        ASSERT_TRUE (codec.encodeParamRequest (&message, &request));
        ASSERT_EQ (message.getRawDataSize(), 23 + septetCount) << n;
        for (int i = 6; i < message.getRawDataSize() - 1; ++i)
            ASSERT_LT (message.getRawData()[i], 0x80) << "a data byte with its top bit set at " << i;

        CommandDescriptor reply;
        ASSERT_TRUE (decodeParamReply (&message, &reply)) << n;
        ASSERT_EQ (reply.payloadLength, n);
        ASSERT_EQ (std::memcmp (reply.payload, request.payload, static_cast<size_t> (n)), 0) << n;
    }
}

TEST (EnvelopePacking, AFullPayloadIs1171SeptetsAndUnpackingStopsAt1024Bytes)
{
    Bytes in (1024, 0xA5);
    EXPECT_EQ (pack (in).size(), 1171u);

    // More septets than a payload can hold: nothing past 1024 bytes is written.
    Bytes septets (1300, 0x55);
    Bytes out (1100, 0xEE);
    EXPECT_EQ (unpackBits7to8 (septets.data(), 1300, out.data()), 1024);
    EXPECT_EQ (out[1024], 0xEE);
}

//==============================================================================
// Encoding

TEST (EnvelopeEncoding, EmptyRequestLayoutAndValueSeptets)
{
    DeviceMessageCodec codec;
    EXPECT_EQ (codec.getModel(), 16);
    CommandDescriptor d;
    d.command = 0x3FFF;
    d.firstArg = 0x81;
    d.secondArg = 5;
    d.value = 0xFFFFFFFF;
    juce::MidiMessage m;
    ASSERT_TRUE (codec.encodeParamRequest (&m, &d));

    const Bytes expectedStart { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x01,
                                0x7F, 0x7F, 0x01, 0x01, 0x05, 0x00,
                                0x7F, 0x7F, 0x7F, 0x7F, 0x0F,
                                0x00, 0x00, 0x00, 0x00 };
    auto bytes = bytesOf (m);
    ASSERT_EQ (bytes.size(), 23u);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 21), expectedStart);
    EXPECT_EQ (bytes[21], sysexChecksum (bytes.data(), 21));
    EXPECT_EQ (bytes[22], 0xF7);

    CommandDescriptor back;
    ASSERT_TRUE (decodeParamReply (&m, &back));
    EXPECT_EQ (back.value, 0xFFFFFFFFu);
    EXPECT_EQ (back.command, 0x3FFFu);
    EXPECT_EQ (back.firstArg, 0x81u);

    EXPECT_FALSE (codec.encodeParamRequest (nullptr, &d));
    EXPECT_FALSE (codec.encodeParamRequest (&m, nullptr));
}

TEST (EnvelopeEncoding, TheCodecsModelByteGoesIntoTheFrame)
{
    DeviceMessageCodec codec;
    codec.setModel (18);
    CommandDescriptor d;
    juce::MidiMessage m;
    codec.encodeParamRequest (&m, &d);
    EXPECT_EQ (m.getRawData()[4], 18);
}

//==============================================================================
// Decoding

TEST (EnvelopeDecoding, RefusedMessagesLeaveTheDescriptorAlone)
{
    CommandDescriptor d;
    d.status = 77;
    d.command = 9;
    const juce::MidiMessage cases[] = {
        frame (16, 0x01, Bytes (13, 0)),          // 21 bytes: one short
        frame (16, 0x64, Bytes (20, 0)),          // another function
        rawMessage ({ 0xF1, 0x00 }),
    };
    for (const auto& m : cases)
    {
        EXPECT_FALSE (decodeParamReply (&m, &d));
        EXPECT_EQ (d.status, 77u);
        EXPECT_EQ (d.command, 9u);
    }
    EXPECT_FALSE (decodeParamReply (nullptr, &d));
    EXPECT_FALSE (decodeParamReply (&cases[0], nullptr));
}

TEST (EnvelopeDecoding, ALengthOver1024OrAShortMessageReadsAsStatus1)
{
    CommandDescriptor d;
    // 1025 with enough septets behind it.
    const auto tooLong = envelope (16, 42, 0, 0, 0, 0, 1025, Bytes (1172, 0x11));
    EXPECT_FALSE (decodeParamReply (&tooLong, &d));
    EXPECT_EQ (d.status, 1u);
    EXPECT_EQ (d.payloadLength, 0);

    // Says 10 bytes (12 septets) but carries 3 septets.
    d = CommandDescriptor();
    const auto truncated = envelope (16, 42, 0, 0, 0, 0, 10, Bytes (3, 0x11));
    EXPECT_FALSE (decodeParamReply (&truncated, &d));
    EXPECT_EQ (d.status, 1u);
    EXPECT_EQ (d.payloadLength, 0);
}

TEST (EnvelopeDecoding, ALengthOf0KeepsThePreviousPayload)
{
    CommandDescriptor d;
    auto withPayload = envelopeReply (42, 0, 0, 0, 0, { 'A', 'B', 'C' });
    ASSERT_TRUE (decodeParamReply (&withPayload, &d));
    auto empty = envelopeReply (42, 0, 0, 0, 0, {});
    ASSERT_TRUE (decodeParamReply (&empty, &d));
    EXPECT_EQ (d.payloadLength, 0);
    EXPECT_EQ (d.payload[0], 'A');
    EXPECT_EQ (d.payload[2], 'C');
}

TEST (EnvelopeDecoding, CommandNumberAndStatusReplyReaders)
{
    uint32_t command = 0;
    const auto nine = rawMessage ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x01, 0x05, 0x01, 0xF7 });
    ASSERT_TRUE (readCommandNumber (nine, command));
    EXPECT_EQ (command, 133u);
    const auto eight = rawMessage ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x01, 0x05, 0xF7 });
    EXPECT_FALSE (readCommandNumber (eight, command));
    EXPECT_FALSE (readCommandNumber (frame (16, 0x02, { 1, 2, 3 }), command));

    uint8_t function = 0, status = 0;
    ASSERT_TRUE (readStatusReply (rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10, 0x64, 0x1F, 0x03, 0xF7 }), function, status));
    EXPECT_EQ (function, 0x1F);
    EXPECT_EQ (status, 3);
    EXPECT_FALSE (readStatusReply (rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10, 0x64, 0xF7 }), function, status));
}

//==============================================================================
// Reply readers

TEST (EnvelopeReaders, OutputsAreWrittenOnlyOnStatus0)
{
    DeviceMessageCodec codec;
    uint32_t a = 111, b = 222, v = 333;
    EXPECT_EQ (codec.readCommand27Reply (envelopeReply (27, 5, 6, 7, 0, {}), a, b, v), 0u);
    EXPECT_EQ (a, 5u);
    EXPECT_EQ (b, 6u);
    EXPECT_EQ (v, 7u);

    EXPECT_EQ (codec.readCommand27Reply (envelopeReply (27, 8, 9, 10, 4, {}), a, b, v), 4u);
    EXPECT_EQ (a, 5u);
    EXPECT_EQ (v, 7u);

    int64_t value = 99;
    EXPECT_EQ (codec.readCommand56Reply (envelopeReply (56, 0, 0, 12, 0, {}), value), 0u);
    EXPECT_EQ (value, 12);
    EXPECT_EQ (codec.readCommand56Reply (envelopeReply (56, 0, 0, 12, 2, {}), value), 2u);
    EXPECT_EQ (value, -1);
    value = 99;
    EXPECT_EQ (codec.readCommand56Reply (envelopeReply (56, 0, 0, 12, 3, {}), value), 3u);
    EXPECT_EQ (value, 99);
}

TEST (EnvelopeReaders, AMessageThatIsNoEnvelopeReplyReadsAsStatus1NotAsTheLastReply)
{
    DeviceMessageCodec codec;
    uint32_t channel = 0;
    ASSERT_EQ (codec.readCommand23Reply (envelopeReply (23, 0, 0, 2, 0, {}), channel), 0u);
    ASSERT_EQ (channel, 2u);

    // A status reply and a truncated envelope: neither may pass as success
    // carrying the previous reply's value.
    channel = 50;
    EXPECT_EQ (codec.readCommand23Reply (frame (16, 0x64, { 0x01, 0x00 }), channel), 1u);
    EXPECT_EQ (codec.readCommand23Reply (frame (16, 0x01, { 23, 0, 0, 0 }), channel), 1u);
    EXPECT_EQ (channel, 50u);
    EXPECT_EQ (codec.readStatus (frame (16, 0x01, { 23, 0 })), 1u);
}

TEST (EnvelopeReaders, ParameterValueFloatAndBufferText)
{
    DeviceMessageCodec codec;
    const float normalised = 0.75f;
    uint32_t bits;
    std::memcpy (&bits, &normalised, 4);

    Bytes text (40, 'x');
    text[0] = 'G';
    uint32_t block = 0, parameter = 0;
    float value = 0;
    char buffer[32];
    std::memset (buffer, 'z', sizeof (buffer));
    ASSERT_EQ (codec.readCommand26Reply (envelopeReply (26, 58, 3, bits, 0, text), block, parameter, value, buffer), 0u);
    EXPECT_EQ (block, 58u);
    EXPECT_EQ (parameter, 3u);
    EXPECT_FLOAT_EQ (value, 0.75f);
    EXPECT_EQ (std::string (buffer), "G" + std::string (30, 'x')); // 31 characters, then the zero

    ASSERT_EQ (codec.readCommand26Reply (envelopeReply (26, 58, 3, bits, 0, { '1', '2' }), block, parameter, value, buffer), 0u);
    EXPECT_EQ (std::string (buffer), "12");
    EXPECT_EQ (buffer[31], 0);
}

TEST (EnvelopeReaders, TextRulesOfTheFourReaders)
{
    DeviceMessageCodec codec;
    const Bytes fortyA (40, 'A');
    Bytes thirtyTwo (32, 'B');
    Bytes thirtyThree (33, 'C');

    struct Case
    {
        const char* what;
        Bytes payload;
        juce::String name;        // name reader (command 75)
        juce::String string;      // string reader (command 31)
        juce::String plain;       // plain reader (command 42)
        juce::String shortPlain;  // short plain reader (command 31, second reader)
    };
    const juce::String e9 = juce::String::charToString (0xE9);
    const Case cases[] = {
        { "top bit inside", { 'C', 'a', 'b', 0xE9, 'X' }, "Cab X", "Cab X", "Cab" + e9 + "X", "Cab" + e9 + "X" },
        { "top bit first", { 0x80, 'a', 'b' }, "", " ab", "", "" },
        { "ends at zero", { 'A', 'B', 0, 'C', 'D' }, "AB", "AB", "AB", "AB" },
        { "forty bytes", fortyA, juce::String::repeatedString ("A", 31), "",
          juce::String::repeatedString ("A", 32), juce::String::repeatedString ("A", 31) },
        { "32 bytes", thirtyTwo, juce::String::repeatedString ("B", 31), juce::String::repeatedString ("B", 32),
          juce::String::repeatedString ("B", 32), juce::String::repeatedString ("B", 31) },
        { "33 bytes", thirtyThree, juce::String::repeatedString ("C", 31), "",
          juce::String::repeatedString ("C", 32), juce::String::repeatedString ("C", 31) },
        { "empty", {}, "", "", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String text;
        uint32_t value = 1234, a = 0, b = 0;
        ASSERT_EQ (codec.readNameReply (envelopeReply (75, 0, 0, 9, 0, c.payload), text, value), 0u);
        EXPECT_EQ (text, c.name);
        EXPECT_EQ (value, c.name.isEmpty() ? 1234u : 9u); // the value comes only with a name

        ASSERT_EQ (codec.readBlockStringReply (envelopeReply (31, 4, 5, 0, 0, c.payload), a, b, text), 0u);
        EXPECT_EQ (text, c.string);
        EXPECT_EQ (a, 4u);
        EXPECT_EQ (b, 5u);

        uint32_t preset = 0;
        juce::MidiMessage request;
        codec.buildGetPresetName (request, 300);
        ASSERT_EQ (codec.readCommand42Reply (envelopeReply (42, 0, 0, 0, 0, c.payload), preset, text), 0u);
        EXPECT_EQ (text, c.plain);
        EXPECT_EQ (preset, 300u); // the number asked for, from the request

        ASSERT_EQ (codec.readCommand31Reply (envelopeReply (31, 4, 5, 6, 0, c.payload), a, b, value, text), 0u);
        EXPECT_EQ (text, c.shortPlain);
        EXPECT_EQ (value, 6u);
    }
}

TEST (EnvelopeReaders, PayloadShapes)
{
    DeviceMessageCodec codec;
    Bytes record (80);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t> (i * 3);

    juce::MemoryBlock block;
    ASSERT_EQ (codec.readCommand1Reply (envelopeReply (1, 0, 0, 0, 0, record), block), 0u);
    ASSERT_EQ (block.getSize(), 80u);
    EXPECT_EQ (std::memcmp (block.getData(), record.data(), 80), 0);

    uint32_t a = 0, b = 0;
    ASSERT_EQ (codec.readCommand28Reply (envelopeReply (28, 7, 8, 0, 0, { 1, 2, 3 }), a, b, block), 0u);
    EXPECT_EQ (block.getSize(), 3u);
    EXPECT_EQ (a, 7u);

    Bytes big (700, 0x42);
    uint8_t buffer[512];
    int length = 0;
    ASSERT_EQ (codec.readCommand35Reply (envelopeReply (35, 1, 2, 0, 0, big), a, b, buffer, length), 0u);
    EXPECT_EQ (length, 512);
    EXPECT_EQ (buffer[511], 0x42);
    ASSERT_EQ (codec.readCommand35Reply (envelopeReply (35, 1, 2, 0, 0, { 9, 8 }), a, b, buffer, length), 0u);
    EXPECT_EQ (length, 2);

    uint32_t v = 0;
    ASSERT_EQ (codec.readCommand76Reply (envelopeReply (76, 1, 44, 55, 0, {}), b, v), 0u);
    EXPECT_EQ (b, 44u);
    EXPECT_EQ (v, 55u);
    ASSERT_EQ (codec.readCommand132Reply (envelopeReply (132, 70, 0, 17, 0, {}), a, v), 0u);
    EXPECT_EQ (a, 70u);
    EXPECT_EQ (v, 17u);

    // A status reply with a payload-length fault.
    EXPECT_EQ (codec.readCommand73Reply (envelope (16, 73, 0, 0, 0, 0, 1025, Bytes (1172, 0))), 1u);
}
} // namespace devicemessagecodectest
