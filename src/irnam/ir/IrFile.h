#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The ".ir" file, the program's own IR file (all numbers little-endian):
//   0-63     name, one byte per character, padded with spaces (zero when empty)
//   64-67    N, the number of samples, signed 32-bit
//   68-111   a fixed text naming the file's kind (ignored when read)
//   112-115  flags: bit 0 = the samples are already processed
//   116-175  reserved, zero
//   176 ...  N samples as 32-bit floats at 48 kHz, enciphered with
//            encipherIrData over N words
// The file is 176 + 4N bytes long.
namespace IrFileLayout
{
constexpr int nameOffset = 0;
constexpr int nameBytes = 64;
constexpr int countOffset = 64;
constexpr int textOffset = 68;
constexpr int textBytes = 44;
constexpr int flagsOffset = 112;
constexpr int samplesOffset = 176;

constexpr uint32_t processedFlag = 1;

// The text of bytes 68-111 in the files this program writes.
constexpr const char* kindText = "Tarqon-Edit III impulse response 48kHz float";
}

// Reads an IR file image. An image of 16 bytes or less gives false and sets
// nothing. Otherwise name and N are read (bytes past the image read as zero),
// processed from bit 0 of byte 112 when the image holds that byte, and, when
// N >= 0 and the image holds all 176 + 4N bytes, the deciphered samples: true.
// A negative N or a short image gives false with name, N and processed as read.
bool readIrFileData (const juce::MemoryBlock& image, std::vector<double>& samples, int& numSamples, bool& processed,
                     juce::String& name);

// The name of an IR file image of at least 17 bytes; false for shorter images.
bool readIrFileName (const juce::MemoryBlock& image, juce::String& name);

// Builds the image of an IR file holding the samples (narrowed to 32-bit
// floats and enciphered) under the name (its first 64 characters). The
// processed flag stays clear. False when the samples cannot be counted in 31
// bits or a null pointer comes with a count.
bool buildIrFileImage (const double* samples, size_t numSamples, const juce::String& name, juce::MemoryBlock& out);

// Builds the image and writes it to the file through a temporary sibling that
// is moved over the old file. The error text, empty on success.
juce::String writeIrFile (const juce::File& file, const double* samples, size_t numSamples, const juce::String& name);
