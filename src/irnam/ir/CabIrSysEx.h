#pragma once

#include "device/link/IdentificationMessages.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// Whole cabinet dumps of device IR blocks, as one block of concatenated
// frames: built for a slot of a unit, decoded back into the block's words,
// and re-addressed. The single messages are those of CabDumpMessages.h.
//
// - User cabinet dump 0x7A/0x7B/0x7C: standard and Hyvona blocks (at most
//   16383 words); data messages of 256 words from model 16, else 32.
// - Plenara dump 0x5A/0x5B/0x5C: any block, data messages of up to 256 words.
// - Capture dump 0x67/0x68/0x69: sent by the unit only; its data are 8192
//   enciphered words without a name header.
//
// The checksum of a dump (its footer) is the XOR of all words as sent. The
// builders take the model byte from the device record and never touch the
// program-wide current model byte, so they may run on any thread.

// Bank kinds of the cab number: 0 none, 1 scratch pads (base + slot),
// 2 and 3 user banks, by model.
//
// The 16-bit cab number that a 0x7A header carries for the slot of a bank
// kind on the unit (sums taken modulo 2^16); the base of bank kind 1 is the
// unit's cabinet slot offset.
uint16_t cabDumpNumber (const FirmwareVersion& device, const DeviceInfo* info, int bankKind, int slot);

// Replaces out by a 0x7A/0x7B/0x7C dump of the block for the slot's cab
// number. False (out empty) when the block holds no word or more words than
// a 0x7A header can count.
bool buildUserCabSysEx (const juce::MemoryBlock& block, int bankKind, int slot, const FirmwareVersion& device,
                        const DeviceInfo* info, juce::MemoryBlock& out);

// Replaces out by a 0x5A/0x5B/0x5C dump of the block for bank and index of a
// unit of the model. False (out empty) when the block holds no word.
bool buildHighResCabSysEx (const juce::MemoryBlock& block, uint8_t model, int bank, int index, juce::MemoryBlock& out);

// The function byte of a dump (its sixth byte); 0 for one too short to
// carry it.
uint8_t cabDumpFunctionOf (const juce::MemoryBlock& dump) noexcept;

// Decodes a 0x7A or 0x5A dump into the words of its block, replacing out.
// Every message needs a right frame checksum; a second header or footer, a
// function of another dump, or a footer whose word count or XOR differs from
// the words fails the decode. A dump without footer is decoded without that
// test. True when nothing failed and at least one word was decoded.
bool decodeSysExDump (const juce::MemoryBlock& dump, juce::MemoryBlock& out);

// Decodes a 0x67 capture dump into out under the same rules and deciphers its
// first 8192 words (fewer when the dump holds fewer).
bool decodeCabDump2 (const juce::MemoryBlock& dump, juce::MemoryBlock& out);

// Rebuilds a 0x7A or 0x5A dump for another slot or unit. A Tarqon III from
// firmware 22 always gets the 0x5A form; otherwise Plenara dumps and blocks
// keep the 0x5A form and the rest get the 0x7A form. False when the dump does
// not decode or cannot be built.
bool retargetCabSysEx (const juce::MemoryBlock& dump, int bankKind, int slot, const FirmwareVersion& device,
                       const DeviceInfo* info, juce::MemoryBlock& out);

// The name in the header of the dump's block.
bool readCabSysExName (const juce::MemoryBlock& dump, juce::String& out);

// Decodes the dump (the result); out becomes true when the block is not empty
// and its first 16 bits are all ones, and stays as it was otherwise.
bool isCabSysExEmpty (const juce::MemoryBlock& dump, bool& out);

// Whether data hold a full-resolution IR: a SysEx dump of at least 6 bytes
// (F0 00 7E 21 ...) sets out to true for function 0x5A and false for 0x7A and
// leaves it for other functions; other data of at least 17 bytes set out to
// whether word 16 (the sample count of an IR file) is 65536. True in these
// cases, false (out unchanged) for other data under 17 bytes.
bool isPlenaraCab (const juce::MemoryBlock& data, bool& out);
