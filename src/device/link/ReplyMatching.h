#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class SysExRequest;

// Reply matching: decides for each incoming frame whether it belongs to the
// request in flight, and for replies that come as a run of messages (dumps)
// sets the request's expected reply count from the first message of the run,
// so that the request completes exactly when the run is over. The transport
// thread calls it for every incoming SysEx frame, adds an accepted frame to
// the request (SysExRequest::addReply) and drops a refused one.
//
// Both rule sets refuse frames shorter than 6 bytes and frames whose checksum
// byte is wrong (the older units' 0x0E reply is not checked). A request's
// expected count is changed only by a frame accepted for it, so a stray
// header meant for someone else never spoils the request in flight.
//
// Plain functions over the request and the frame: they need no transport.
// They read the request's message without a lock (the requester leaves it
// alone while the request is in transport) and set the count under the
// request's lock. The older units' 0x46 rule reads the current model byte.

// Chooses by the frame alone: a frame of at least 6 bytes with the maker
// identifier 00 7E 21 and a model byte of 16 or more goes to
// matchReplyTier3, every other frame to matchReplyLegacy. A null request
// means none is in flight (every frame is then refused).
bool matchReply (SysExRequest* request, const juce::MidiMessage& frame);

// The rules of the Tarqon III and its siblings (models 16 and above).
bool matchReplyTier3 (SysExRequest& request, const juce::MidiMessage& frame);
bool matchReplyTier3 (SysExRequest* request, const juce::MidiMessage& frame);

// The rules of the older units, and of frames without the maker header of a
// model 16 or above.
bool matchReplyLegacy (SysExRequest& request, const juce::MidiMessage& frame);
bool matchReplyLegacy (SysExRequest* request, const juce::MidiMessage& frame);

// True when the frame is at least 6 bytes long and its checksum byte (the
// byte before the last) equals the XOR of every byte before it, ANDed with
// 0x7F.
bool hasValidChecksum (const juce::MidiMessage& frame) noexcept;
