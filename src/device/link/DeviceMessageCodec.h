#pragma once

#include "device/link/EnvelopeCommandTable.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <memory>
#include <optional>

// Envelope commands: SysEx messages of function 0x01 whose body is a fixed
// descriptor followed by a packed payload of up to 1024 bytes.
//
// Wire layout (byte positions in the whole message):
//   6-7 command, 8-9 firstArg, 10-11 secondArg (two septets each, least
//   significant first), 12-16 value (five septets; the fifth holds bits
//   28-31), 17-18 status, 19-20 payloadLength (bytes before packing),
//   21... payload packed 8 to 7 (ceil(8 x length / 7) septets), then the
//   checksum and F7.
namespace Envelope
{
constexpr uint8_t function = 0x01;
constexpr int maxPayload = 1024;
constexpr int bodyHeaderSize = 15;                    // bytes 6 to 20
constexpr int payloadOffset = 21;
constexpr int minReplySize = 22;
constexpr int maxPackedPayload = (8 * maxPayload + 6) / 7; // 1171
constexpr int emptyMessageSize = 23;                 // header, body, checksum, F7
}

// One envelope command, request or reply.
struct CommandDescriptor
{
    uint32_t command = 0;
    uint32_t firstArg = 0;
    uint32_t secondArg = 0;
    uint32_t value = 0;       // an unsigned integer or the bits of a float; the command decides
    uint32_t status = 0;      // 0 for success
    int32_t payloadLength = 0; // 0 to 1024
    uint8_t payload[Envelope::maxPayload] = {};
};

// Packs bytes 8 to 7: the bytes form one bit stream, most significant bit of
// the first byte first, cut into 7-bit septets, the last padded with zero
// bits. Returns the septets written: n + ceil(n / 7) for n > 0, and 1 (a
// single zero septet) for n = 0.
int packBits8to7 (const uint8_t* bytes, int count, uint8_t* septets) noexcept;

// The exact inverse: writes at most 1024 bytes and returns the number of
// complete bytes; trailing bits that do not fill a byte are dropped.
int unpackBits7to8 (const uint8_t* septets, int count, uint8_t* bytes) noexcept;

// Decodes an envelope reply into the descriptor. False, descriptor untouched,
// unless the message begins with F0, is at least 22 bytes long and has
// function 0x01. A payload length over 1024, or a message too short for its
// payload, sets status 1 and length 0 and gives false. A length of 0 leaves
// the payload area as it was. Neither model byte nor checksum is checked.
bool decodeParamReply (const juce::MidiMessage* message, CommandDescriptor* descriptor);

// The 14-bit command number of a message that begins with F0, is longer than
// 8 bytes and has function 0x01; nothing else is checked.
bool readCommandNumber (const juce::MidiMessage& message, uint32_t& command);

// The answered function (byte 6) and status (byte 7) of a message that
// begins with F0, is longer than 7 bytes and has function 0x64.
bool readStatusReply (const juce::MidiMessage& message, uint8_t& function, uint8_t& status);

//==============================================================================
// The envelope codec of one owner (a page's communication mixin, the device
// manager, a worker thread, the port scan ...). Builders fill the request
// descriptor and encode it into the caller's message; every field a builder
// does not name keeps what the previous command left (value in particular).
// Readers decode into the reply descriptor and return the reply's status, 0
// meaning success; their out-parameters are written only on status 0. A
// reply that cannot be decoded reads as status 1.
//
// A codec is used by one thread at a time and has no lock.
class DeviceMessageCodec
{
public:
    DeviceMessageCodec();
    ~DeviceMessageCodec();

    DeviceMessageCodec (const DeviceMessageCodec&) = delete;
    DeviceMessageCodec& operator= (const DeviceMessageCodec&) = delete;

    // The model byte of the unit talked to (16 after construction). Builders
    // choose command numbers by it and write it into the frame.
    uint8_t getModel() const noexcept { return model; }
    void setModel (uint8_t newModel) noexcept { model = newModel; }

    CommandDescriptor& getRequest() noexcept { return descriptors[0]; }
    const CommandDescriptor& getRequest() const noexcept { return descriptors[0]; }
    CommandDescriptor& getReply() noexcept { return descriptors[1]; }
    const CommandDescriptor& getReply() const noexcept { return descriptors[1]; }

    // Builds the whole message of the descriptor (function 0x01, this codec's
    // model byte), replacing out. False only when either is missing.
    bool encodeParamRequest (juce::MidiMessage* out, const CommandDescriptor* descriptor) const;

    //==========================================================================
    // Builders (numbers by model in EnvelopeCommandTable).

    // The generic builder: the command number as given, whatever the model,
    // no payload.
    bool buildCommand (juce::MidiMessage& out, uint32_t command, uint32_t firstArg, uint32_t secondArg, uint32_t value);

    bool buildCommand1 (juce::MidiMessage& out, uint32_t block);
    bool buildCommand18 (juce::MidiMessage& out, uint32_t block, uint32_t bypassState);
    bool buildCommand20 (juce::MidiMessage& out, uint32_t block);
    bool buildSetBlockChannel (juce::MidiMessage& out, uint32_t block, uint32_t channel);
    bool buildGetBlockChannel (juce::MidiMessage& out, uint32_t block);
    bool buildCommand25 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg);
    bool buildGetParameterValue (juce::MidiMessage& out, uint32_t block, uint32_t parameter);
    bool buildGetParameter (juce::MidiMessage& out, uint32_t block, uint32_t parameter);
    bool buildGetParamInfo (juce::MidiMessage& out, uint32_t block, uint32_t parameter);
    bool buildGetBlockString (juce::MidiMessage& out, uint32_t block, uint32_t parameter, uint32_t stringIndex);
    bool buildCommand34 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg);
    bool buildCommand35 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg);
    bool buildChangeScene (juce::MidiMessage& out, uint32_t scene);
    bool buildGetCurrentScene (juce::MidiMessage& out);
    bool buildStorePreset (juce::MidiMessage& out, uint32_t preset);
    bool buildChangePreset (juce::MidiMessage& out, uint32_t preset);
    bool buildSetPresetName (juce::MidiMessage& out, const juce::String& name);
    bool buildGetPresetName (juce::MidiMessage& out, uint32_t preset);
    bool buildSetSceneName (juce::MidiMessage& out, uint32_t scene, const juce::String& name);
    bool buildCommand46 (juce::MidiMessage& out);
    bool buildCommand48 (juce::MidiMessage& out, uint32_t gridCell);
    bool buildCommand50 (juce::MidiMessage& out, uint32_t v);
    bool buildCommand51 (juce::MidiMessage& out);
    bool buildResetBlock (juce::MidiMessage& out, uint32_t block);
    bool buildCommand53 (juce::MidiMessage& out, uint32_t v, uint8_t a, uint8_t b);
    bool buildMoveBlock (juce::MidiMessage& out, uint32_t v);
    bool buildCommand56 (juce::MidiMessage& out, uint32_t v);
    bool buildCommand57 (juce::MidiMessage& out, uint32_t block, uint32_t parameter);
    bool buildCommand58 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg);
    bool buildCommand59 (juce::MidiMessage& out, uint32_t firstArg);
    bool buildCommand71 (juce::MidiMessage& out);
    // One 1024-byte piece of an upload image; false when piece is null.
    bool buildCommand72 (juce::MidiMessage& out, const uint8_t* piece);
    bool buildCommand73 (juce::MidiMessage& out, uint32_t slot);
    bool buildGetCabName (juce::MidiMessage& out, uint32_t cabinetSlot);
    bool buildCommand76 (juce::MidiMessage& out, uint32_t v);
    bool buildCommand78 (juce::MidiMessage& out, uint32_t v, uint8_t a, uint8_t b);
    bool buildCommand79 (juce::MidiMessage& out, uint8_t a, uint8_t b);
    bool buildCommand80 (juce::MidiMessage& out, const juce::String& text);
    bool buildCommand81 (juce::MidiMessage& out);
    bool buildSetBlockChannelInScene (juce::MidiMessage& out, uint32_t block, uint32_t channel, uint8_t scene);
    bool buildCommand88 (juce::MidiMessage& out, uint32_t block, uint8_t scene);
    bool buildSetBlockBypassInScene (juce::MidiMessage& out, uint32_t block, uint32_t bypassState, uint8_t scene);
    bool buildCommand90 (juce::MidiMessage& out, uint32_t block, uint8_t scene);
    bool buildCommand104 (juce::MidiMessage& out, uint32_t entryIndex);
    bool buildCommand114 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg, uint32_t value);
    bool buildCommand115 (juce::MidiMessage& out, uint32_t v);
    bool buildSwapBlocks (juce::MidiMessage& out, uint32_t block, uint8_t item, uint8_t flags, uint8_t channel);
    bool buildCommand131 (juce::MidiMessage& out, uint8_t a, uint8_t b);
    bool buildCommand132 (juce::MidiMessage& out, uint32_t block);
    bool buildGetNamModelInfo (juce::MidiMessage& out, uint32_t namModelSlot);

    //==========================================================================
    // Readers: each returns the reply's status.

    // Shapes shared by several commands.
    uint32_t readStatus (const juce::MidiMessage& reply);
    uint32_t readValue (const juce::MidiMessage& reply, uint32_t& value);
    uint32_t readFirstArgAndValue (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& value);
    uint32_t readSecondArgAndValue (const juce::MidiMessage& reply, uint32_t& secondArg, uint32_t& value);
    uint32_t readArgsAndValue (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg, uint32_t& value);
    uint32_t readPayload (const juce::MidiMessage& reply, juce::MemoryBlock& payload);
    uint32_t readArgsAndPayload (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg,
                                 juce::MemoryBlock& payload);

    uint32_t readCommand1Reply (const juce::MidiMessage& reply, juce::MemoryBlock& blockInfo);
    uint32_t readCommand23Reply (const juce::MidiMessage& reply, uint32_t& channel);
    uint32_t readCommand25Reply (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg, uint32_t& value);
    // Block, parameter, the normalised value and its text (at most 31
    // characters in a zeroed buffer).
    uint32_t readCommand26Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter, float& value,
                                 char (&text)[32]);
    uint32_t readCommand27Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter, uint32_t& value);
    uint32_t readCommand28Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter,
                                 juce::MemoryBlock& definition);
    // The string of command 31: empty when the payload is longer than 32 bytes.
    uint32_t readBlockStringReply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter,
                                   juce::String& text);
    // The second reader of command 31: value and at most 31 characters.
    uint32_t readCommand31Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter, uint32_t& value,
                                 juce::String& text);
    uint32_t readCommand34Reply (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg, uint32_t& value);
    // min(payloadLength, 512) payload bytes into the caller's buffer; length
    // tells how many.
    uint32_t readCommand35Reply (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg,
                                 uint8_t (&buffer)[512], int& length);
    uint32_t readCommand37Reply (const juce::MidiMessage& reply, uint32_t& scene);
    // The preset number asked for (the request's value) and the name.
    uint32_t readCommand42Reply (const juce::MidiMessage& reply, uint32_t& preset, juce::String& name);
    uint32_t readCommand46Reply (const juce::MidiMessage& reply, juce::MemoryBlock& payload);
    uint32_t readCommand50Reply (const juce::MidiMessage& reply);
    uint32_t readCommand53Reply (const juce::MidiMessage& reply);
    // The value on status 0, -1 on status 2.
    uint32_t readCommand56Reply (const juce::MidiMessage& reply, int64_t& value);
    uint32_t readCommand57Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter, uint32_t& value);
    uint32_t readCommand58Reply (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg, uint32_t& value);
    uint32_t readCommand59Reply (const juce::MidiMessage& reply);
    uint32_t readCommand71Reply (const juce::MidiMessage& reply);
    uint32_t readCommand72Reply (const juce::MidiMessage& reply);
    uint32_t readCommand73Reply (const juce::MidiMessage& reply);
    // The cabinet name of command 75; the value is written only with a
    // non-empty name.
    uint32_t readNameReply (const juce::MidiMessage& reply, juce::String& name, uint32_t& value);
    uint32_t readCommand76Reply (const juce::MidiMessage& reply, uint32_t& secondArg, uint32_t& value);
    uint32_t readCommand79Reply (const juce::MidiMessage& reply);
    uint32_t readCommand81Reply (const juce::MidiMessage& reply);
    uint32_t readCommand88Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& value);
    uint32_t readCommand90Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& value);
    uint32_t readCommand104Reply (const juce::MidiMessage& reply, juce::MemoryBlock& entry);
    uint32_t readCommand114Reply (const juce::MidiMessage& reply);
    uint32_t readCommand115Reply (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& value);
    uint32_t readCommand131Reply (const juce::MidiMessage& reply);
    uint32_t readCommand132Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& changeCount);
    uint32_t readCommand136Reply (const juce::MidiMessage& reply, juce::MemoryBlock& namModelInfo);

private:
    // Fills the request (the number chosen by the model, both arguments, the
    // value when given, the payload) and encodes it.
    bool build (juce::MidiMessage& out, EnvelopeCommand command, uint32_t firstArg, uint32_t secondArg,
                std::optional<uint32_t> value, const uint8_t* payload = nullptr, int payloadLength = 0);
    bool buildNamed (juce::MidiMessage& out, EnvelopeCommand command, uint32_t firstArg, uint32_t secondArg,
                     const juce::String& name);
    // Decodes into the reply; the reply's status, or 1 when the message is
    // not an envelope reply at all.
    uint32_t decode (const juce::MidiMessage& reply);

    uint8_t model = 16;
    std::unique_ptr<CommandDescriptor[]> descriptors; // [0] request, [1] reply
};
