#pragma once

#include "irnam/ir/IrOperations.h"
#include "irnam/ir/IrProcessor.h"
#include "irnam/ir/IrWorkBuffers.h"

#include <juce_core/juce_core.h>
#include "platform/BoundedFileRead.h"

#include <cstdint>
#include <memory>
#include <vector>

// One impulse response on its way from a file or a dump to the unit: its
// name, its samples as doubles at 48 kHz, and how reading it went. A plain
// record owned by whoever made it.
struct ConvertedIr
{
    // Kinds of source (sourceType).
    enum
    {
        sysExSource = 1,   // ".syx", a cab dump
        irFileSource = 2,  // ".ir"
        wavSource = 3,     // ".wav"
        otherSource = 4
    };

    // Error codes (errorCode); 3 is never set.
    enum : uint32_t
    {
        noError = 0,
        errorNoFile = 1,          // path empty, a folder, or missing
        errorExtension = 2,       // not ".syx", ".ir" or ".wav"
        errorHyvonaDump = 4,      // an enciphered Hyvona block: only passed on as it is
        errorNotCabDump = 5,
        errorWavChannels = 6,     // a WAV with other than 1 or 2 channels
        errorWavUnreadable = 7,
        errorFileTooLarge = 8     // a ".syx" or ".ir" file over IrConverter::maxSourceFileBytes
    };

    juce::String path;             // empty when the source is a memory block
    juce::String name;
    int sourceType = 0;
    bool ok = false;               // read, and holds usable samples
    uint32_t errorCode = noError;
    bool samplesFromFile = false;  // from an IR file or a WAV file
    bool processed = false;        // the IR file's samples are already trimmed or minimum phase
    bool readAttempted = false;    // a SysEx or IR file was read, whatever the outcome
    bool twoChannels = false;      // the WAV had two channels
    bool legacyData = false;       // a capture dump (function 0x67)
    // The channel buildDeviceIr uses: 1 the first (left), any other value
    // the second (right) of a two-channel source. The WAV reader sets 3 for
    // two channels; owners choose 1 or 2 before building.
    int channelSelect = 1;
    int sampleCount = 0;           // 65536 for WAV and 0x5A dumps, 2040 for 0x7A and 0x67, N of IR files
    int sourceLength = 0;          // WAV frames at the file's own rate
    int channelCount = 0;
    std::vector<double> samples;   // the first (left) channel at 48 kHz
    std::vector<double> samples2;  // the second (right) channel, WAV only
    juce::MemoryBlock rawSysEx;    // the whole dump, kept only with errorHyvonaDump

    // Back to the initial state: empty, 0 and false, channelSelect 1, no samples.
    void reset();
};

// Turns ".syx" cab dumps, ".ir" files and WAV files into ConvertedIr records
// and those into the unit's device IR blocks, in the standard (2040 samples,
// marker 0x80), Hyvona (1024 samples and a decimated tail, enciphered, 0xA0)
// or Plenara (65528 samples, 0xB0) format.
//
// About 1 MiB: the resampling kernel and fade table are built once, at
// construction, and the transform and Hyvona scratch are allocated then too.
// No lock: each owner keeps its own converter and uses it from one thread at
// a time. Not copyable.
class IrConverter
{
public:
    // Processing modes of buildDeviceIr (other values: none).
    enum
    {
        modeNone = 1,
        modeAutoTrim = 2,
        modeMinimumPhase = 3
    };

    // Output formats of buildDeviceIr (other values: standard).
    enum
    {
        formatStandard = 1,
        formatHyvona = 2,
        formatPlenara = 3
    };

    // Samples a WAV is read to, and the length of a Plenara work buffer.
    static constexpr int wavFrames = 65536;
    // Words of a capture dump's data.
    static constexpr int legacyWords = 8192;
    // No ".syx" cab dump or ".ir" file comes near this size: a larger one
    // is refused before it is read.
    static constexpr juce::int64 maxSourceFileBytes = 16 * 1024 * 1024;
    static constexpr FileLimit sourceFileLimit { maxSourceFileBytes, "any Cab IR file" };
    // The text that tells a user why a cab file was refused for its size.
    static juce::String tooLargeText (const juce::File& file);

    IrConverter();
    ~IrConverter();

    IrConverter (const IrConverter&) = delete;
    IrConverter& operator= (const IrConverter&) = delete;

    // Sets the file count to 0 and builds the fade table and the resampling
    // kernel (cutoff 0.8).
    void initTables();

    // The file list becomes the one path; the cursor restarts and every item
    // is deleted.
    void setFileList (const juce::String& path);

    // Converts the next file of the list into item (the caller's) and moves
    // on: true when a file was taken, whatever the outcome (item.ok and
    // item.errorCode tell); false, touching nothing, when the list is done.
    bool convertFile (ConvertedIr& item);

    // Converts every remaining file into a new item of the list; failed
    // files stay as items with their error code.
    void convertFiles();

    // Deletes every item.
    void clearItems();

    // The items; the records stay the converter's.
    juce::Array<ConvertedIr*> getItems() const;

    // Reads a cab dump (0x7A, 0x5A or 0x67) held in memory into item. Like
    // every reader here it leaves item.sourceType alone: an owner calling it
    // directly sets that itself before buildDeviceIr.
    void readCabSysEx (const juce::MemoryBlock& dump, ConvertedIr& item);

    // Reads the image of a whole ".ir" file into item.
    void readIrFile (const juce::MemoryBlock& data, ConvertedIr& item);

    // Reads WAV data from the stream into item: the first 65536 frames of one
    // or two channels, converted to 48 kHz. The item's name is the caller's
    // (readWavIr names it after the file). A null stream gives error 7.
    void readWavStream (std::unique_ptr<juce::InputStream> stream, ConvertedIr& item);

    // Builds the device IR block of item and appends it to out. A dump kept
    // with errorHyvonaDump is decoded and passed on unchanged. False when
    // item holds nothing to build.
    bool buildDeviceIr (const ConvertedIr& item, int mode, int format, juce::MemoryBlock& out);

    // 1 ".syx", 2 ".ir", 3 ".wav" (any case), 4 anything else. The extension
    // starts at the last "." after the last "/" or "\".
    static int fileTypeOf (const juce::String& path);

    // The text after the last "/" or "\" of a path (all of it without one).
    static juce::String fileNameOf (const juce::String& path);

    // A WAV file as a stream of only the chunks a WAV reader needs (its
    // header, "ds64", "fmt " and the sample data read in place), so that no
    // metadata chunk is ever sized by the length the file claims for it;
    // null when the file has no RIFF/RF64 "WAVE" header, "fmt " or "data"
    // chunk. Every WAV the program reads goes through it.
    static std::unique_ptr<juce::InputStream> essentialWavStream (std::unique_ptr<juce::InputStream> source);

    // The one way the program opens a WAV file: the file streamed through
    // essentialWavStream, never read whole (the walk reads the chunk headers
    // it needs, bounded by the file's length and the chunk count, and the
    // readers read the first frames only). Null when the file cannot be
    // opened or has no "WAVE" header, "fmt " or "data" chunk.
    static std::unique_ptr<juce::InputStream> openWavFile (const juce::File& file);

private:
    void convertPath (const juce::String& path, ConvertedIr& item);

    juce::StringArray files;
    int fileCount = 0;
    int nextIndex = 0;
    juce::OwnedArray<ConvertedIr> items;
    juce::MemoryBlock deviceBlock;
    std::unique_ptr<double[]> kernel;
    double fade[irFadeLength] {};
    IrProcessor processor;
    IrWorkBuffers workBuffers;
};

// Reads the WAV file at path into item through the converter's tables. A
// file that cannot be opened gives error 7. In every case the item is named
// after the file without its extension and marked as read from a file.
void readWavIr (IrConverter& converter, const juce::String& path, ConvertedIr& item);

// out becomes n doubles widened from values (empty for n <= 0); false only
// for null values.
bool floatsToDoubles (const float* values, std::vector<double>& out, int n);
// The same from a block holder; false when it holds no block.
bool floatsToDoubles (const juce::MemoryBlock* values, std::vector<double>& out, int n);

// Narrows n doubles into out; false when either pointer is null.
bool doublesToFloats (const double* values, float* out, int n);
