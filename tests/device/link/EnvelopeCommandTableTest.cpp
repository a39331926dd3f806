#include <gtest/gtest.h>

#include "device/link/DeviceMessageCodec.h"
#include "EnvelopeTestFrames.h"

#include <functional>
#include <optional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace envelopecommandtabletest
{
using namespace linktest;

namespace
{
constexpr uint32_t previousValue = 0x0ABCDEF1; // what a builder that sets no value must keep

struct Row
{
    const char* builder;
    uint16_t numbers[3]; // models 16, 17, 18
    std::function<bool (DeviceMessageCodec&, juce::MidiMessage&)> build;
    uint32_t firstArg;
    uint32_t secondArg;
    std::optional<uint32_t> value; // nullopt: the builder leaves the value alone
    Bytes payload;
};

Bytes paddedName (const char* text)
{
    Bytes b (32, ' ');
    for (size_t i = 0; text[i] != 0; ++i)
        b[i] = static_cast<uint8_t> (text[i]);
    return b;
}

Bytes uploadPiece()
{
    Bytes b (1024);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t> (i * 7 + 1);
    return b;
}

using C = DeviceMessageCodec;
using M = juce::MidiMessage;
using std::nullopt;

// The command table, transcribed from the unit's command list.
const std::vector<Row>& rows()
{
    static const Bytes piece = uploadPiece();
    static const std::vector<Row> table = {
        { "Command1", { 1, 1, 1 }, [] (C& c, M& m) { return c.buildCommand1 (m, 58); }, 58, 0, nullopt, {} },
        { "Command18", { 18, 18, 18 }, [] (C& c, M& m) { return c.buildCommand18 (m, 58, 1); }, 58, 0, 1u, {} },
        { "Command20", { 20, 20, 20 }, [] (C& c, M& m) { return c.buildCommand20 (m, 58); }, 58, 0, nullopt, {} },
        { "SetBlockChannel", { 22, 22, 22 }, [] (C& c, M& m) { return c.buildSetBlockChannel (m, 58, 3); }, 58, 0, 3u, {} },
        { "GetBlockChannel", { 23, 23, 23 }, [] (C& c, M& m) { return c.buildGetBlockChannel (m, 58); }, 58, 0, nullopt, {} },
        { "Command25", { 25, 25, 25 }, [] (C& c, M& m) { return c.buildCommand25 (m, 11, 12); }, 11, 12, nullopt, {} },
        { "GetParameterValue", { 26, 26, 26 }, [] (C& c, M& m) { return c.buildGetParameterValue (m, 58, 300); }, 58, 300, nullopt, {} },
        { "GetParameter", { 27, 27, 27 }, [] (C& c, M& m) { return c.buildGetParameter (m, 58, 301); }, 58, 301, nullopt, {} },
        { "GetParamInfo", { 28, 28, 28 }, [] (C& c, M& m) { return c.buildGetParamInfo (m, 58, 302); }, 58, 302, nullopt, {} },
        { "GetBlockString", { 31, 31, 31 }, [] (C& c, M& m) { return c.buildGetBlockString (m, 58, 4, 9); }, 58, 4, 9u, {} },
        { "Command34", { 34, 34, 34 }, [] (C& c, M& m) { return c.buildCommand34 (m, 13, 14); }, 13, 14, 0u, {} },
        { "Command35", { 35, 35, 35 }, [] (C& c, M& m) { return c.buildCommand35 (m, 15, 16); }, 15, 16, 0u, {} },
        { "ChangeScene", { 36, 36, 36 }, [] (C& c, M& m) { return c.buildChangeScene (m, 3); }, 0, 1, 3u, {} },
        { "GetCurrentScene", { 37, 37, 37 }, [] (C& c, M& m) { return c.buildGetCurrentScene (m); }, 0, 0, nullopt, {} },
        { "StorePreset", { 38, 38, 38 }, [] (C& c, M& m) { return c.buildStorePreset (m, 511); }, 0, 0, 511u, {} },
        { "ChangePreset", { 39, 39, 39 }, [] (C& c, M& m) { return c.buildChangePreset (m, 5); }, 0, 0, 5u, {} },
        { "SetPresetName", { 40, 40, 40 }, [] (C& c, M& m) { return c.buildSetPresetName (m, "Clean"); }, 0, 0, nullopt, paddedName ("Clean") },
        { "GetPresetName", { 42, 42, 42 }, [] (C& c, M& m) { return c.buildGetPresetName (m, 1023); }, 0, 0, 1023u, {} },
        { "SetSceneName", { 43, 43, 43 }, [] (C& c, M& m) { return c.buildSetSceneName (m, 6, "Lead"); }, 0, 6, nullopt, paddedName ("Lead") },
        { "Command46", { 46, 46, 46 }, [] (C& c, M& m) { return c.buildCommand46 (m); }, 0, 0, nullopt, {} },
        { "Command48", { 48, 48, 48 }, [] (C& c, M& m) { return c.buildCommand48 (m, 83); }, 0, 0, 83u, {} },
        { "Command50", { 50, 50, 50 }, [] (C& c, M& m) { return c.buildCommand50 (m, 21); }, 21, 0, nullopt, {} },
        { "Command51", { 51, 51, 51 }, [] (C& c, M& m) { return c.buildCommand51 (m); }, 0, 0, nullopt, {} },
        { "ResetBlock", { 52, 52, 52 }, [] (C& c, M& m) { return c.buildResetBlock (m, 70); }, 70, 0, nullopt, {} },
        { "Command53", { 53, 53, 53 }, [] (C& c, M& m) { return c.buildCommand53 (m, 17, 0xA1, 0x02); }, 0, 0, 17u, { 0xA1, 0x02 } },
        { "MoveBlock", { 54, 54, 54 }, [] (C& c, M& m) { return c.buildMoveBlock (m, 0x12345); }, 0, 0, 0x12345u, {} },
        { "Command56", { 56, 56, 56 }, [] (C& c, M& m) { return c.buildCommand56 (m, 40); }, 0, 0, 40u, {} },
        { "Command57", { 57, 57, 57 }, [] (C& c, M& m) { return c.buildCommand57 (m, 58, 9); }, 58, 9, nullopt, {} },
        { "Command58", { 58, 58, 58 }, [] (C& c, M& m) { return c.buildCommand58 (m, 19, 20); }, 19, 20, nullopt, {} },
        { "Command59", { 59, 59, 59 }, [] (C& c, M& m) { return c.buildCommand59 (m, 22); }, 22, 0, nullopt, {} },
        { "Command71", { 71, 71, 71 }, [] (C& c, M& m) { return c.buildCommand71 (m); }, 0, 0, 0u, {} },
        { "Command72", { 72, 72, 72 }, [] (C& c, M& m) { return c.buildCommand72 (m, piece.data()); }, 0, 0, 0u, piece },
        { "Command73", { 73, 73, 73 }, [] (C& c, M& m) { return c.buildCommand73 (m, 1030); }, 0, 0, 1030u, {} },
        { "GetCabName", { 75, 75, 75 }, [] (C& c, M& m) { return c.buildGetCabName (m, 2047); }, 0, 0, 2047u, {} },
        { "Command76", { 76, 76, 76 }, [] (C& c, M& m) { return c.buildCommand76 (m, 23); }, 0, 23, 0u, {} },
        { "Command78", { 78, 78, 78 }, [] (C& c, M& m) { return c.buildCommand78 (m, 24, 1, 2); }, 24, 0, nullopt, { 1, 2 } },
        { "Command79", { 79, 79, 79 }, [] (C& c, M& m) { return c.buildCommand79 (m, 3, 4); }, 0, 0, nullopt, { 3, 4 } },
        { "Command80", { 80, 80, 80 }, [] (C& c, M& m) { return c.buildCommand80 (m, "Hello"); }, 0, 0, nullopt, paddedName ("Hello") },
        { "Command81", { 81, 81, 81 }, [] (C& c, M& m) { return c.buildCommand81 (m); }, 0, 0, nullopt, {} },
        { "SetBlockChannelInScene", { 87, 87, 87 }, [] (C& c, M& m) { return c.buildSetBlockChannelInScene (m, 58, 2, 7); }, 58, 0, 2u, { 7 } },
        { "Command88", { 88, 88, 88 }, [] (C& c, M& m) { return c.buildCommand88 (m, 58, 6); }, 58, 0, 0u, { 6 } },
        { "SetBlockBypassInScene", { 89, 89, 89 }, [] (C& c, M& m) { return c.buildSetBlockBypassInScene (m, 58, 1, 5); }, 58, 0, 1u, { 5 } },
        { "Command90", { 90, 90, 90 }, [] (C& c, M& m) { return c.buildCommand90 (m, 58, 4); }, 58, 0, 0u, { 4 } },
        { "Command104", { 104, 159, 164 }, [] (C& c, M& m) { return c.buildCommand104 (m, 12); }, 0, 0, 12u, {} },
        { "Command114", { 114, 114, 121 }, [] (C& c, M& m) { return c.buildCommand114 (m, 25, 26, 27); }, 25, 26, 27u, {} },
        { "Command115", { 115, 115, 122 }, [] (C& c, M& m) { return c.buildCommand115 (m, 28); }, 28, 0, nullopt, {} },
        { "SwapBlocks", { 122, 122, 129 }, [] (C& c, M& m) { return c.buildSwapBlocks (m, 58, 9, 1, 2); }, 58, 0, 0u, { 9, 1, 2 } },
        { "Command131", { 131, 156, 149 }, [] (C& c, M& m) { return c.buildCommand131 (m, 0, 7); }, 0, 0, nullopt, { 0, 7 } },
        { "Command132", { 132, 131, 123 }, [] (C& c, M& m) { return c.buildCommand132 (m, 58); }, 58, 0, nullopt, {} },
        { "GetNamModelInfo", { 136, 0, 177 }, [] (C& c, M& m) { return c.buildGetNamModelInfo (m, 63); }, 0, 0, 63u, {} },
    };
    return table;
}
}

TEST (EnvelopeCommandTable, EveryBuilderWritesItsNumberPerModelAndItsFields)
{
    ASSERT_EQ (rows().size(), static_cast<size_t> (EnvelopeCommand::numCommands));

    for (const uint8_t model : { 16, 17, 18, 20, 3 })
    {
        for (const auto& row : rows())
        {
            SCOPED_TRACE (juce::String (row.builder) + " on model " + juce::String (model));
            DeviceMessageCodec codec;
            codec.setModel (model);
            codec.getRequest().value = previousValue;

            juce::MidiMessage m;
            ASSERT_TRUE (row.build (codec, m));
            ASSERT_EQ (m.getRawData()[4], model);
            ASSERT_EQ (m.getRawData()[5], 0x01);
            EXPECT_TRUE (sysexChecksum (m.getRawData(), static_cast<size_t> (m.getRawDataSize() - 2))
                         == m.getRawData()[m.getRawDataSize() - 2]);

            CommandDescriptor sent;
            ASSERT_TRUE (decodeParamReply (&m, &sent));
            const uint32_t expectedNumber = model >= 16 && model <= 18 ? row.numbers[model - 16] : 0u;
            EXPECT_EQ (sent.command, expectedNumber);
            EXPECT_EQ (sent.firstArg, row.firstArg);
            EXPECT_EQ (sent.secondArg, row.secondArg);
            EXPECT_EQ (sent.value, row.value.value_or (previousValue));
            EXPECT_EQ (sent.status, 0u);
            ASSERT_EQ (sent.payloadLength, static_cast<int32_t> (row.payload.size()));
            EXPECT_EQ (Bytes (sent.payload, sent.payload + sent.payloadLength), row.payload);
        }
    }
}

TEST (EnvelopeCommandTable, TheTableRowsAgreeWithTheBuilders)
{
    for (int i = 0; i < static_cast<int> (EnvelopeCommand::numCommands); ++i)
    {
        const auto& entry = getEnvelopeCommandEntry (static_cast<EnvelopeCommand> (i));
        const auto& row = rows()[static_cast<size_t> (i)];
        EXPECT_STREQ (entry.name, row.builder);
        EXPECT_EQ (entry.model16, row.numbers[0]);
        EXPECT_EQ (entry.model17, row.numbers[1]);
        EXPECT_EQ (entry.model18, row.numbers[2]);
        EXPECT_EQ (getEnvelopeCommandNumber (entry.id, 21), 0u);
    }
}

TEST (EnvelopeCommandTable, ChangeSceneBodyAndNamePacking)
{
    DeviceMessageCodec codec;
    juce::MidiMessage m;
    codec.buildChangeScene (m, 3);
    const auto bytes = bytesOf (m);
    ASSERT_EQ (bytes.size(), 23u);
    EXPECT_EQ (Bytes (bytes.begin() + 6, bytes.begin() + 21),
               (Bytes { 0x24, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }));

    codec.buildSetPresetName (m, "Clean");
    EXPECT_EQ (m.getRawDataSize(), 23 + 37); // 32 bytes packed into 37 septets
}

TEST (EnvelopeCommandTable, AValueIsCarriedOverOnlyWhereTheBuilderSetsNone)
{
    DeviceMessageCodec codec;
    juce::MidiMessage m;
    CommandDescriptor sent;

    codec.buildChangePreset (m, 5);
    codec.buildGetBlockChannel (m, 58);
    ASSERT_TRUE (decodeParamReply (&m, &sent));
    EXPECT_EQ (sent.value, 5u);

    // A payload is not carried over: the next command without one sends none.
    codec.buildSetPresetName (m, "Clean");
    codec.buildGetCurrentScene (m);
    ASSERT_TRUE (decodeParamReply (&m, &sent));
    EXPECT_EQ (sent.payloadLength, 0);
    EXPECT_EQ (m.getRawDataSize(), 23);
}

TEST (EnvelopeCommandTable, GenericBuilderWritesTheNumberAsGiven)
{
    DeviceMessageCodec codec;
    codec.setModel (20);
    juce::MidiMessage m;
    codec.buildSetPresetName (m, "Leftover"); // leaves a payload in the request
    ASSERT_TRUE (codec.buildCommand (m, 200, 1, 2, 3));
    CommandDescriptor sent;
    ASSERT_TRUE (decodeParamReply (&m, &sent));
    EXPECT_EQ (sent.command, 200u);
    EXPECT_EQ (sent.firstArg, 1u);
    EXPECT_EQ (sent.secondArg, 2u);
    EXPECT_EQ (sent.value, 3u);
    EXPECT_EQ (sent.payloadLength, 0);

    EXPECT_FALSE (codec.buildCommand72 (m, nullptr));
}

TEST (EnvelopeCommandTable, NamesAreMaskedTrimmedAndCut)
{
    DeviceMessageCodec codec;
    juce::MidiMessage m;
    CommandDescriptor sent;
    codec.buildSetSceneName (m, 1, juce::String::fromUTF8 ("Cr\xc3\xa9me\t") + juce::String::repeatedString ("z", 40));
    ASSERT_TRUE (decodeParamReply (&m, &sent));
    ASSERT_EQ (sent.payloadLength, 32);
    EXPECT_EQ (sent.payload[2], '?'); // outside 7-bit ASCII
    EXPECT_EQ (sent.payload[5], '\t'); // only trailing white space is removed
    EXPECT_EQ (sent.payload[31], 'z');
}
} // namespace envelopecommandtabletest
