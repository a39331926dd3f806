#pragma once

// Small helpers of the message tests: frames as byte vectors, dumps as
// concatenated bytes, and requests that hold a dump's frames as replies.

#include "device/link/SysExBuffer.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace frametest
{
using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf (const juce::MidiMessage& m)
{
    return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
}

inline Bytes bytesOf (const juce::MemoryBlock& b)
{
    auto* d = static_cast<const uint8_t*> (b.getData());
    return { d, d + b.getSize() };
}

inline juce::MidiMessage messageOf (const Bytes& bytes)
{
    return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()));
}

inline juce::MidiMessage messageOf (const juce::MemoryBlock& bytes)
{
    return juce::MidiMessage (bytes.getData(), static_cast<int> (bytes.getSize()));
}

// A frame with the given header and payload bytes, its checksum and F7
// computed here rather than by the frame builder under test.
inline Bytes rawFrame (uint8_t model, uint8_t function, const Bytes& payload = {})
{
    Bytes f;
    f.reserve (payload.size() + 8);
    for (uint8_t b : { uint8_t (0xF0), uint8_t (0x00), uint8_t (0x7E), uint8_t (0x21), model, function })
        f.push_back (b);
    for (auto b : payload)
        f.push_back (b);
    uint8_t x = 0;
    for (auto b : f)
        x ^= b;
    f.push_back (x & 0x7F);
    f.push_back (0xF7);
    return f;
}

// Rewrites the checksum of a frame after a test changed its payload.
inline void refreshChecksum (Bytes& frame)
{
    uint8_t x = 0;
    for (size_t i = 0; i + 2 < frame.size(); ++i)
        x ^= frame[i];
    frame[frame.size() - 2] = x & 0x7F;
}

inline juce::MemoryBlock concatenate (const juce::Array<juce::MidiMessage>& frames)
{
    juce::MemoryBlock out;
    for (auto& f : frames)
        out.append (f.getRawData(), static_cast<size_t> (f.getRawDataSize()));
    return out;
}

// Splits bytes back into frames as a stream reader does.
inline juce::Array<juce::MidiMessage> splitFrames (const juce::MemoryBlock& bytes, uint8_t selector = SysExBuffer::selectAllOfMaker)
{
    SysExBuffer buffer;
    buffer.appendMessages (bytes.getData(), bytes.getSize(), selector);
    juce::Array<juce::MidiMessage> frames;
    juce::MemoryBlock m;
    while (buffer.findNextMessage (m))
    {
        frames.add (messageOf (m));
        m.reset();
    }
    return frames;
}

// Gives the request the frames as its replies, expecting exactly that many.
inline void setReplies (SysExRequest& request, const juce::Array<juce::MidiMessage>& frames)
{
    request.reset (SysExRequest::defaultTimeoutMs);
    request.clearReplies();
    request.setExpectedReplyCount (frames.size());
    for (auto& f : frames)
        request.addReply (f);
}

inline juce::MemoryBlock words16 (const std::vector<uint16_t>& words)
{
    return juce::MemoryBlock (words.data(), words.size() * 2);
}

inline juce::MemoryBlock words32 (const std::vector<uint32_t>& words)
{
    return juce::MemoryBlock (words.data(), words.size() * 4);
}
}
