#pragma once

#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExBuffer.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// Reads a preset dump (header 0x77, data 0x78, footer 0x79) into its preset
// image of 16-bit little-endian words, names the preset, converts the image
// between related models of the older generation, makes an empty image for a
// model and writes an image back out as a dump.
//
// Calling order: loadSysEx or makeEmptyPreset, then convertTo (the same model
// for a plain copy), then buildSysEx. No operation throws: each returns false
// and leaves an error code and part (see Error and Part). Not thread-safe: an
// owner shared between threads holds its own lock around every use; readers
// that only want a name make one of their own.
class PresetTranslator
{
public:
    // What went wrong; 0 when nothing did.
    enum Error : int32_t
    {
        noError = 0,
        noData = 1,           // an empty dump
        malformedMessage = 2, // under 6 bytes, unknown function, second header or footer
        checksumMismatch = 3, // a message's own checksum, or the footer's over the words
        wrongModel = 4,       // a message for another model, no preset data, a conversion not allowed
        codecFailure = 5,     // a header, data or footer message that can't be decoded or built
        wordCountMismatch = 6,
        wrongImageSize = 7,   // the image has the wrong size for the conversion
        codedStreamBroken = 8 // the coded half of a model-3 image runs past the image or is corrupt
    };

    // Where it went wrong.
    enum Part : int32_t
    {
        wholeDump = 0,
        header = 1,
        data = 2,
        footer = 3,
        allWords = 4 // the check over all words, or the conversion
    };

    PresetTranslator() = default;
    virtual ~PresetTranslator() = default;

    PresetTranslator (const PresetTranslator&) = delete;
    PresetTranslator& operator= (const PresetTranslator&) = delete;

    // Clears the translator and reads the dump's messages for the model into
    // the image. Messages for other models are skipped. True when the image
    // holds words at the end; a failed load keeps what was read until the
    // failure. A null pointer fails with no error, zero bytes with noData.
    bool loadSysEx (const void* bytes, size_t size, uint8_t model);
    bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model);

    // The name of the loaded image, trimmed; "EMPTY" when the image carries
    // none. A name of blanks only comes back empty.
    void getPresetName (juce::String& name) const;
    juce::String getPresetName() const;

    // Fills the output image for the target model from the loaded image.
    // The base class converts among 5 and 10, among 3, 6 and 7 (expanding a
    // model-3 image) and 8 to itself; other targets are the subclass's and
    // fail here with no error.
    virtual bool convertTo (uint8_t targetModel);

    // Replaces the loaded image with an empty preset of the model (3, 5, 6,
    // 7, 8 or 10 here).
    virtual bool makeEmptyPreset (uint8_t model);

    // The grid cells of the loaded image; the base class knows none.
    virtual bool listGridCells (juce::Array<uint32_t>& cells);

    // Appends the dump of the output image, framed for the target model, to
    // out (out is not emptied first; nothing is appended on failure). False
    // with no error when there is no output image.
    bool buildSysEx (juce::MemoryBlock& out);

    // Frees both images and zeroes the models, the header fields and the error.
    void clear();

    int32_t getErrorCode() const noexcept { return errorCode; }
    int32_t getErrorPart() const noexcept { return errorPart; }
    uint16_t getLocation1() const noexcept { return location1; }
    uint16_t getLocation2() const noexcept { return location2; }
    uint32_t getWordCount() const noexcept { return wordCount; }
    int32_t getDataMessageCount() const noexcept { return dataMessageCount; }
    uint32_t getFooterChecksum() const noexcept { return footerChecksum; }
    uint8_t getSourceModel() const noexcept { return sourceModel; }
    uint8_t getTargetModel() const noexcept { return targetModel; }
    const juce::MemoryBlock& getImage() const noexcept { return image; }
    const juce::MemoryBlock& getOutput() const noexcept { return output; }

    // Image sizes in bytes of the models the translator knows; 0 for others.
    static size_t imageSizeOfModel (uint8_t model) noexcept;

    // Where the images keep their names and the coded length of a model-3 image.
    static constexpr size_t newNameOffset = 8;      // models 16 and above: bytes 8-38, NUL-terminated
    static constexpr size_t newNameBytes = 31;
    static constexpr uint16_t newImageMark = 0xAA55; // word 1 of every image of models 16 and above
    static constexpr int oldNameFirstWord = 2;      // models below 16: the low bytes of words 2-33
    static constexpr int oldNameLastWord = 33;
    static constexpr size_t model3CodedOffset = 68; // the coded bytes of a model-3 image start at word 34

protected:
    bool fail (int32_t code, int32_t part) noexcept
    {
        errorCode = code;
        errorPart = part;
        return false;
    }

    // Reads one message of the dump; false (with the error set) ends the load.
    bool readMessage (const juce::MemoryBlock& message, uint8_t model);
    // Model 3 to 6 or 7: the coded first half decoded, the second half copied.
    bool expandModel3Image (uint8_t target);

    SysExBuffer splitter;
    juce::MemoryBlock image;
    uint8_t sourceModel = 0;
    juce::MemoryBlock output;
    uint8_t targetModel = 0;
    uint32_t wordCount = 0;
    uint16_t location1 = 0;
    uint16_t location2 = 0;
    int32_t errorCode = 0;
    int32_t errorPart = 0;
    int32_t dataMessageCount = 0;
    PresetDumpHeader headerRecord;
    PresetDataChunk dataRecord;
    uint32_t footerChecksum = 0;
    bool headerSeen = false;
    bool footerSeen = false;
};
