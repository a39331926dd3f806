#include "irnam/ir/IrConverter.h"
#include "base/SharedUtilities.h"

#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/IrFile.h"
#include "irnam/ir/IrResampling.h"
#include "irnam/ir/LittleEndianWords.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double resamplingCutoff = 0.8;
constexpr int standardLength = 8192;   // N of the standard and Hyvona formats

// Functions of the dump forms' first messages.
constexpr uint8_t userCabHeader = 0x7A;
constexpr uint8_t plenaraHeader = 0x5A;
constexpr uint8_t captureHeader = 0x67;

// A SysEx dump of the maker: at least 6 bytes, starting F0 00 7E 21.
bool hasMakerHeader (const juce::MemoryBlock& dump) noexcept
{
    const auto* d = static_cast<const uint8_t*> (dump.getData());
    return dump.getSize() >= 6 && d[0] == 0xF0 && d[1] == 0x00 && d[2] == 0x7E && d[3] == 0x21;
}

int lastSeparatorOf (const juce::String& path)
{
    return std::max (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
}

// A path that names an existing file (not a folder). Relative paths name
// nothing here: the converter has no folder of its own to resolve them in.
bool isExistingFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    return file.existsAsFile();
}

// The samples the unit is given must be numbers it can store: what is not
// a number, or infinite, is taken as silence, and what a 32-bit float cannot
// hold is limited to the largest one.
void makeStorable (std::vector<double>& x)
{
    for (auto& v : x)
    {
        if (! std::isfinite (v))
            v = 0.0;
        else
            v = juce::jlimit (-static_cast<double> (FLT_MAX), static_cast<double> (FLT_MAX), v);
    }
}
}

namespace
{
// JUCE's WAV reader also reads the metadata chunks of a file (broadcast
// extension, sampler, cue, instrument, lists ...), sizing its buffers by the
// lengths the file claims: a few hundred bytes claiming a 2 GiB chunk make it
// allocate and copy gigabytes, and a failed allocation is then written to.
// Nothing of the metadata is needed here, so the reader is given only the
// RIFF (or RF64) header, the "ds64" and "fmt " chunks and the header of the
// "data" chunk, rebuilt in memory from the file's own bytes, followed by the
// file's sample data read in place.
class EssentialWavStream final : public juce::InputStream
{
public:
    EssentialWavStream (juce::MemoryBlock headerImage, std::unique_ptr<juce::InputStream> source, juce::int64 dataStart)
        : header (std::move (headerImage)), input (std::move (source)), dataOffset (dataStart)
    {
    }

    juce::int64 getTotalLength() override
    {
        const auto total = input->getTotalLength();
        return total < 0 ? -1 : headerSize() + std::max<juce::int64> (0, total - dataOffset);
    }

    bool isExhausted() override { return position >= headerSize() && input->isExhausted(); }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        auto* dest = static_cast<char*> (destBuffer);
        int done = 0;
        if (maxBytesToRead > 0 && position < headerSize())
        {
            const int fromHeader = static_cast<int> (std::min<juce::int64> (maxBytesToRead, headerSize() - position));
            std::memcpy (dest, static_cast<const char*> (header.getData()) + position, static_cast<size_t> (fromHeader));
            done = fromHeader;
            position += fromHeader;
            if (position == headerSize())
                input->setPosition (dataOffset);
        }
        if (done < maxBytesToRead && position >= headerSize())
        {
            const int got = input->read (dest + done, maxBytesToRead - done);
            if (got > 0)
            {
                done += got;
                position += got;
            }
        }
        return done;
    }

    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        position = std::max<juce::int64> (0, newPosition);
        if (position >= headerSize())
            return input->setPosition (dataOffset + position - headerSize());
        return true;
    }

private:
    juce::int64 headerSize() const noexcept { return static_cast<juce::int64> (header.getSize()); }

    juce::MemoryBlock header;
    std::unique_ptr<juce::InputStream> input;
    juce::int64 dataOffset = 0;
    juce::int64 position = 0;
};

// The stream of only the chunks the reader needs, or none when the file has
// no RIFF/RF64 "WAVE" header, "fmt " chunk or "data" chunk. The walk over the
// chunks is bounded by what the file holds: it reads through a buffer, ends
// at the file's end, gives up after maxChunks chunks before "data" (a file of
// gigabytes of empty chunks is no WAV file), and ends when the calling thread
// is told to exit. The size a RIFF header claims is no bound: writers that
// stream leave it 0 or stale, and the chunks after it are still the file's.
std::unique_ptr<juce::InputStream> essentialWavChunks (std::unique_ptr<juce::InputStream> unbuffered)
{
    constexpr juce::uint32 largestKeptChunk = 64;   // "fmt " is 16, 18 or 40 bytes, "ds64" 28 and up
    constexpr int maxChunks = 1024;
    std::unique_ptr<juce::InputStream> source = std::make_unique<juce::BufferedInputStream> (unbuffered.release(), 4096, true);

    char magic[4], wave[4];
    if (source->read (magic, 4) != 4)
        return nullptr;
    const auto riffSize = static_cast<juce::uint32> (source->readInt());
    if (source->read (wave, 4) != 4 || std::memcmp (wave, "WAVE", 4) != 0
        || (std::memcmp (magic, "RIFF", 4) != 0 && std::memcmp (magic, "RF64", 4) != 0))
        return nullptr;

    juce::MemoryOutputStream image;
    image.write (magic, 4);
    image.writeInt (static_cast<int> (riffSize));   // rewritten below
    image.write ("WAVE", 4);

    const auto total = source->getTotalLength();
    bool haveFormat = false;
    for (int chunk = 0; chunk < maxChunks && ! juce::Thread::currentThreadShouldExit(); ++chunk)
    {
        if (total >= 0 && source->getPosition() + 8 > total)
            return nullptr;
        char id[4];
        if (source->read (id, 4) != 4)
            return nullptr;
        const auto size = static_cast<juce::uint32> (source->readInt());
        const auto bodyStart = source->getPosition();
        if (total >= 0 && bodyStart > total)
            return nullptr;

        if (std::memcmp (id, "data", 4) == 0)
        {
            if (! haveFormat)
                return nullptr;
            image.write ("data", 4);
            image.writeInt (static_cast<int> (size));
            // What the header of a RIFF file claims to hold, as the reader
            // bounds its walk over the chunks by it.
            if (std::memcmp (magic, "RIFF", 4) == 0)
            {
                const auto claimed = std::min<juce::uint64> (0xFFFFFFFFu, image.getDataSize() - 8 + size);
                auto block = image.getMemoryBlock();
                const auto word = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (claimed));
                std::memcpy (static_cast<char*> (block.getData()) + 4, &word, 4);
                return std::make_unique<EssentialWavStream> (std::move (block), std::move (source), bodyStart);
            }
            return std::make_unique<EssentialWavStream> (image.getMemoryBlock(), std::move (source), bodyStart);
        }

        if (std::memcmp (id, "fmt ", 4) == 0 || std::memcmp (id, "ds64", 4) == 0)
        {
            char body[largestKeptChunk] = {};
            const int wanted = static_cast<int> (std::min (size, largestKeptChunk));
            const int got = std::max (0, source->read (body, wanted));
            image.write (id, 4);
            image.writeInt (got);
            image.write (body, static_cast<size_t> (got));
            haveFormat = haveFormat || std::memcmp (id, "fmt ", 4) == 0;
        }

        const auto next = bodyStart + static_cast<juce::int64> (size) + static_cast<juce::int64> (size & 1);
        if ((total >= 0 && next >= total) || ! source->setPosition (next))
            return nullptr;
    }
    return nullptr;
}
}

//==============================================================================
void ConvertedIr::reset()
{
    *this = ConvertedIr();
}

//==============================================================================
IrConverter::IrConverter() : kernel (new double[resamplingKernelSize])
{
    initTables();
}

IrConverter::~IrConverter()
{
    clearItems();
}

void IrConverter::initTables()
{
    fileCount = 0;
    fillFadeTable (fade);
    buildResamplingKernel (resamplingCutoff, kernel.get());
}

void IrConverter::setFileList (const juce::String& path)
{
    files.clearQuick();
    files.add (path);
    fileCount = files.size();
    nextIndex = 0;
    clearItems();
}

bool IrConverter::convertFile (ConvertedIr& item)
{
    if (nextIndex >= fileCount)
        return false;

    item.reset();
    convertPath (files[nextIndex], item);
    ++nextIndex;
    return true;
}

void IrConverter::convertPath (const juce::String& path, ConvertedIr& item)
{
    item.path = path;

    if (! isExistingFile (path))
    {
        item.ok = false;
        item.errorCode = ConvertedIr::errorNoFile;
        return;
    }

    item.sourceType = fileTypeOf (path);
    switch (item.sourceType)
    {
        case ConvertedIr::sysExSource:
        case ConvertedIr::irFileSource:
        {
            const juce::File file (path);
            juce::MemoryBlock data;
            if (readFileWithin (file, sourceFileLimit, data).wasTooLarge())
            {
                item.ok = false;
                item.errorCode = ConvertedIr::errorFileTooLarge;
                break;
            }
            if (item.sourceType == ConvertedIr::sysExSource)
                readCabSysEx (data, item);
            else
                readIrFile (data, item);
            item.readAttempted = true;
            break;
        }
        case ConvertedIr::wavSource:
            readWavIr (*this, path, item);
            break;
        default:
            item.ok = false;
            item.errorCode = ConvertedIr::errorExtension;
            break;
    }

    if (! item.ok)
        item.name = fileNameOf (path);
}

void IrConverter::convertFiles()
{
    while (nextIndex < fileCount)
    {
        auto* added = items.add (new ConvertedIr());
        convertFile (*added);
    }
}

void IrConverter::clearItems()
{
    items.clear (true);
    items.minimiseStorageOverheads();
}

juce::Array<ConvertedIr*> IrConverter::getItems() const
{
    juce::Array<ConvertedIr*> copy;
    for (auto* item : items)
        copy.add (item);
    return copy;
}

//==============================================================================
int IrConverter::fileTypeOf (const juce::String& path)
{
    const int dot = path.lastIndexOfChar ('.');
    const auto extension = dot > lastSeparatorOf (path) ? path.substring (dot) : juce::String();

    if (extension.equalsIgnoreCase (".syx"))
        return ConvertedIr::sysExSource;
    if (extension.equalsIgnoreCase (".ir"))
        return ConvertedIr::irFileSource;
    if (extension.equalsIgnoreCase (".wav"))
        return ConvertedIr::wavSource;
    return ConvertedIr::otherSource;
}

juce::String IrConverter::fileNameOf (const juce::String& path)
{
    return path.substring (lastSeparatorOf (path) + 1);
}

std::unique_ptr<juce::InputStream> IrConverter::essentialWavStream (std::unique_ptr<juce::InputStream> source)
{
    return source != nullptr ? essentialWavChunks (std::move (source)) : nullptr;
}

std::unique_ptr<juce::InputStream> IrConverter::openWavFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return nullptr;
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return nullptr;
    return essentialWavChunks (std::move (stream));
}

juce::String IrConverter::tooLargeText (const juce::File& file)
{
    return fileTooLargeText (file, sourceFileLimit.bytes, sourceFileLimit.largerThanAny);
}

//==============================================================================
void IrConverter::readCabSysEx (const juce::MemoryBlock& dump, ConvertedIr& item)
{
    item.ok = false;
    if (! hasMakerHeader (dump))
    {
        item.errorCode = ConvertedIr::errorNotCabDump;
        return;
    }

    bool decoded = false;
    switch (cabDumpFunctionOf (dump))
    {
        case plenaraHeader:
            item.sampleCount = wavFrames;
            decoded = decodeSysExDump (dump, deviceBlock);
            break;
        case captureHeader:
            item.legacyData = true;
            item.sampleCount = 2040;
            decoded = decodeCabDump2 (dump, deviceBlock);
            break;
        case userCabHeader:
            item.sampleCount = 2040;
            decoded = decodeSysExDump (dump, deviceBlock);
            break;
        default:
            item.errorCode = ConvertedIr::errorNotCabDump;
            return;
    }

    const size_t words = deviceBlock.getSize() / 4;
    if (! decoded || words == 0)
        return;

    const auto* bytes = static_cast<const uint8_t*> (deviceBlock.getData());

    // A capture dump has no header: its word 7 is a sample, whose top byte
    // says nothing about the format.
    if (! item.legacyData && deviceBlock.getSize() > static_cast<size_t> (DeviceIrFormat::markerByte)
        && bytes[DeviceIrFormat::markerByte] == DeviceIrFormat::hyvona)
    {
        item.errorCode = ConvertedIr::errorHyvonaDump;
        item.rawSysEx = dump;
        return;
    }

    if (item.legacyData)
    {
        // The capture's 8192 samples; a shorter dump gives its own words and
        // zeros after them.
        item.samples.assign (static_cast<size_t> (legacyWords), 0.0);
        const size_t n = std::min (words, static_cast<size_t> (legacyWords));
        for (size_t i = 0; i < n; ++i)
        {
            const uint32_t w = IrWords::read (bytes + 4 * i);
            float f;
            std::memcpy (&f, &w, 4);
            item.samples[i] = static_cast<double> (f);
        }
        item.name.clear();
        item.channelCount = 1;
        item.ok = true;
        return;
    }

    juce::String name;
    if (readDeviceIrSamples (deviceBlock, item.samples) && readIrName (deviceBlock, name))
    {
        item.name = name;
        item.channelCount = 1;
        item.ok = true;
    }
}

void IrConverter::readIrFile (const juce::MemoryBlock& data, ConvertedIr& item)
{
    item.samples.clear();
    item.ok = readIrFileData (data, item.samples, item.sampleCount, item.processed, item.name);
    if (item.ok)
    {
        item.channelCount = 1;
        item.samplesFromFile = true;
    }
}

void IrConverter::readWavStream (std::unique_ptr<juce::InputStream> stream, ConvertedIr& item)
{
    item.ok = true;
    if (stream == nullptr)
    {
        item.ok = false;
        item.errorCode = ConvertedIr::errorWavUnreadable;
        return;
    }

    juce::WavAudioFormat format;
    // A stream from openWavFile holds its essential chunks already.
    auto essential = dynamic_cast<EssentialWavStream*> (stream.get()) != nullptr ? std::move (stream)
                                                                                 : essentialWavChunks (std::move (stream));
    std::unique_ptr<juce::AudioFormatReader> reader (essential != nullptr ? format.createReaderFor (essential.release(), true)
                                                                          : nullptr);
    if (reader == nullptr || ! (reader->sampleRate > 0.0) || reader->numChannels == 0
        || reader->numChannels * reader->bitsPerSample / 8 < 1 || reader->bitsPerSample > 32)
    {
        item.ok = false;
        item.errorCode = ConvertedIr::errorWavUnreadable;
        return;
    }

    if (reader->numChannels != 1 && reader->numChannels != 2)
    {
        item.ok = false;
        item.errorCode = ConvertedIr::errorWavChannels;
        return;
    }

    const int channels = static_cast<int> (reader->numChannels);
    if (channels == 2)
    {
        item.twoChannels = true;
        item.channelSelect = 3;
    }
    item.channelCount = channels;
    item.sourceLength = static_cast<int> (juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(),
                                                                    reader->lengthInSamples));
    item.sampleCount = wavFrames;

    // Frames past the end of the file read as 0.
    std::vector<float> read[2];
    float* destinations[2] = {};
    for (int c = 0; c < channels; ++c)
    {
        read[c].assign (static_cast<size_t> (wavFrames), 0.0f);
        destinations[c] = read[c].data();
    }
    if (! reader->read (destinations, channels, 0, wavFrames))
        for (int c = 0; c < channels; ++c)
            std::fill (read[c].begin(), read[c].end(), 0.0f);

    const double rate = reader->sampleRate;
    for (int c = 0; c < channels; ++c)
    {
        std::vector<double> widened;
        floatsToDoubles (read[c].data(), widened, wavFrames);

        std::vector<double> converted;
        if (rate == 48000.0)
        {
            converted = std::move (widened);
        }
        else
        {
            converted.assign (static_cast<size_t> (wavFrames), 0.0);
            const int count = rate < 48000.0
                                ? wavFrames
                                : static_cast<int> (48000.0 / rate * static_cast<double> (wavFrames));
            resampleTo48k (widened.data(), wavFrames, converted.data(), 1.0 - rate / 48000.0,
                           juce::jlimit (0, wavFrames, count), kernel.get());
        }
        (c == 0 ? item.samples : item.samples2) = std::move (converted);
    }
}

//==============================================================================
bool IrConverter::buildDeviceIr (const ConvertedIr& item, int mode, int format, juce::MemoryBlock& out)
{
    if (! item.ok)
    {
        // Only an enciphered Hyvona dump is passed on, as it was read.
        if (item.errorCode != ConvertedIr::errorHyvonaDump || ! hasMakerHeader (item.rawSysEx))
            return false;
        bool decoded = false;
        switch (cabDumpFunctionOf (item.rawSysEx))
        {
            case plenaraHeader:
            case userCabHeader: decoded = decodeSysExDump (item.rawSysEx, deviceBlock); break;
            case captureHeader: decoded = decodeCabDump2 (item.rawSysEx, deviceBlock); break;
            default: return false;
        }
        if (! decoded)
            return false;
        out.append (deviceBlock.getData(), deviceBlock.getSize());
        return true;
    }

    const auto name = item.name.isEmpty() ? juce::String ("EMPTY") : item.name;
    const bool plenara = format == formatPlenara;
    const bool hyvona = format == formatHyvona;
    const int length = plenara ? wavFrames : standardLength;

    // A one-channel source has only its first channel, whichever was chosen.
    const bool secondChannel = item.channelSelect != 1 && item.channelCount == 2;
    std::vector<double> x (secondChannel ? item.samples2 : item.samples);
    makeStorable (x);

    const bool wav = item.sourceType == ConvertedIr::wavSource;
    const bool irFile = item.sourceType == ConvertedIr::irFileSource;

    if (plenara)
    {
        if (x.size() < static_cast<size_t> (wavFrames))
            x.resize (static_cast<size_t> (wavFrames), 0.0);
    }
    else
    {
        if (x.size() < static_cast<size_t> (irWorkLength))
            x.resize (static_cast<size_t> (irWorkLength), 0.0);
        if (wav)
            applyFadeOut (fade, x.data(), std::min (item.sourceLength, standardLength));
    }

    if (wav || irFile)
        normaliseEnergy (x.data(), length);

    if (wav || (irFile && ! item.processed))
    {
        if (mode == modeAutoTrim)
        {
            // The trim point is found over the first 16384 samples; a longer
            // IR moves as a whole, so that no gap opens behind them.
            const int a = autoTrimPoint (x.data());
            if (a > 0)
            {
                std::move (x.begin() + a, x.end(), x.begin());
                std::fill (x.end() - a, x.end(), 0.0);
            }
        }
        else if (mode == modeMinimumPhase && ! plenara)
        {
            processor.makeMinimumPhase (x.data(), 0.0);
        }
    }

    if (hyvona)
    {
        applyFadeOut (fade, x.data(), standardLength);
        if (! workBuffers.buildHyvonaData (x.data()))
            return false;
    }

    // Processing keeps finite samples finite, but the filters may carry a
    // sample of an unprocessed dump past what a float holds.
    makeStorable (x);

    const uint8_t marker = plenara ? DeviceIrFormat::plenara : hyvona ? DeviceIrFormat::hyvona : DeviceIrFormat::standard;
    const int words = plenara ? DeviceIrFormat::plenaraWords : DeviceIrFormat::standardWords;
    if (! buildDeviceIrBlock (x.data(), x.size(), marker, padIrName (name, 0), words, deviceBlock))
        return false;

    if (hyvona && ! encipherHyvonaBlock (deviceBlock))
        return false;

    out.append (deviceBlock.getData(), deviceBlock.getSize());
    return true;
}

//==============================================================================
void readWavIr (IrConverter& converter, const juce::String& path, ConvertedIr& item)
{
    std::unique_ptr<juce::InputStream> stream;
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        stream = IrConverter::openWavFile (juce::File (path));

    // A file that cannot be opened (or is no WAV file) stops here (error 7)
    // and is still named.
    converter.readWavStream (std::move (stream), item);

    const auto fileName = IrConverter::fileNameOf (path);
    const int dot = fileName.lastIndexOfChar ('.');
    item.name = dot >= 0 ? fileName.substring (0, dot) : fileName;
    item.samplesFromFile = true;
}

//==============================================================================
bool floatsToDoubles (const float* values, std::vector<double>& out, int n)
{
    if (values == nullptr)
        return false;
    out.assign (static_cast<size_t> (std::max (n, 0)), 0.0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<double> (values[i]);
    return true;
}

bool floatsToDoubles (const juce::MemoryBlock* values, std::vector<double>& out, int n)
{
    if (values == nullptr || values->getSize() < static_cast<size_t> (std::max (n, 0)) * sizeof (float))
        return false;
    if (n <= 0)
    {
        out.clear();
        return true;
    }
    std::vector<float> floats (static_cast<size_t> (n));
    std::memcpy (floats.data(), values->getData(), floats.size() * sizeof (float));
    return floatsToDoubles (floats.data(), out, n);
}

bool doublesToFloats (const double* values, float* out, int n)
{
    if (values == nullptr || out == nullptr)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<float> (values[i]);
    return true;
}
