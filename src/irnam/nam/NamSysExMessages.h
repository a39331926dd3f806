#pragma once

#include "irnam/nam/NamModelRecord.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// A NAM model travels to and from the unit (and lives in ".syx" files) as a
// header message (0x54) with its bank and slot, data messages (0x55) carrying
// the record as an image of 16,384 32-bit words, and a footer (0x56) with the
// XOR of all words. Numbers are septets, least significant group first; a
// word takes five. The unit's slots are bank 0, slot n (shown as n + 1); the
// scratch pad that plays auditioned models is bank 127, slot 0.
namespace NamSysEx
{
constexpr uint8_t headerFunction = 0x54;
constexpr uint8_t dataFunction = 0x55;
constexpr uint8_t footerFunction = 0x56;

constexpr int imageWordCount = 16384;
constexpr int wordsPerDataMessage = 128;
constexpr int dataMessageCount = imageWordCount / wordsPerDataMessage;
constexpr int messagesPerModel = dataMessageCount + 2;
constexpr int headerSize = 14;
constexpr int dataMessageSize = 10 + 5 * wordsPerDataMessage;
constexpr int footerSize = 13;
constexpr int bytesPerModel = headerSize + dataMessageCount * dataMessageSize + footerSize; // 83,227

// The top byte of word 7 (the last byte of the name field) marks a slot that
// holds a model.
constexpr uint32_t formatMarker = 0x60000000u;

// Word places of the image.
constexpr int textWords = 8;           // one 32-byte text
constexpr int hashWord = 56;
constexpr int loudnessWord = 64;
constexpr int smallWeightsWord = 68;
constexpr int largeWeightsWord = smallWeightsWord + NamModelRecord::smallWeightCount;   // 1939
constexpr int ampControlsWord = largeWeightsWord + NamModelRecord::largeWeightCount;     // 14085
constexpr int usedWords = ampControlsWord + NamModelRecord::ampControlCount;             // 14095

constexpr int scratchBank = 127;
constexpr int scratchSlot = 0;

// The name of a slot that holds no model.
const char* const emptySlotName = "<EMPTY>";
}

static_assert (NamSysEx::bytesPerModel == 83227, "one model is 83,227 bytes of SysEx");

// Appends the 130 messages of the record for (bank, slot) of a unit with the
// given model byte, in sending order: header, 128 data messages of 128 words,
// footer.
void packNamModelSysEx (const NamModelRecord& record, int bank, int slot, int modelByte, juce::OwnedArray<juce::MidiMessage>& out);

// Parses one model's messages. True when the run is well formed: `out` then
// holds the model (valid 1), or for a slot without the format marker the
// values read with the name "<EMPTY>" and valid 0. On false `out` is in its
// default state. bank and slot (either may be null) receive the header's
// address on success. Data messages of any word count are accepted.
bool readNamSysEx (const juce::MemoryBlock& dump, NamModelRecord& out, uint8_t* bank, int16_t* slot);

// The model name of a dump ("<EMPTY>" for an empty slot); false (name
// unchanged) when the dump does not read.
bool getNamSysExName (const juce::MemoryBlock& dump, juce::String& name);

// Copies a one-model dump with its header rebuilt for (bank, slot, model
// byte) and every other message moved to that model byte. False, with out
// empty, when the dump is not a run of whole messages or holds no header or
// more than one.
bool retargetNamSysEx (const juce::MemoryBlock& dump, int bank, int slot, int modelByte, juce::MemoryBlock& out);

// Reads and converts a ".nam" file (result code as convertNamModel; a
// missing file gives 1, a file over NamConversion::maxModelFileBytes gives
// NamConversion::fileTooLarge unread), names the model after the file when it has no name,
// and appends its messages for (bank, slot 0) to out. out is unchanged on
// failure.
bool namFileToSysEx (const juce::String& path, int bank, int modelByte, juce::MemoryBlock& out, int* resultCode);

// The model name a file gives when its metadata has none: the text between
// the last path separator and the last dot, or the whole file name when the
// dot starts it.
juce::String namFileBaseName (const juce::String& path);

// The pieces the operations above are made of.
void recordToNamWords (const NamModelRecord& record, uint32_t* words); // words: imageWordCount
bool namWordsToRecord (const uint32_t* words, int count, NamModelRecord& out);
void buildNamHeader (juce::MidiMessage& message, int bank, int slot, int modelByte);
void packNamText (const char (&text)[QVL_NAM::namTextSize], uint32_t* words);   // 8 words
void unpackNamText (const uint32_t* words, char (&text)[QVL_NAM::namTextSize]); // byte 31 cleared
