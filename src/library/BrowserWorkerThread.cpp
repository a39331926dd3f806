#include "library/BrowserWorkerThread.h"

#include "device/link/IdentificationMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SyxFileInfo.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/IrFile.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetTranslator.h"
#include "platform/WorkerStop.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <memory>

namespace browserscan
{
constexpr uint8_t presetHeaderFunction = 0x77;
constexpr uint8_t userCabFunction = 0x7A;
constexpr uint8_t plenaraCabFunction = 0x5A;
constexpr uint16_t emptyCabWord = 0xFFFF;

// Whether the bytes begin F0 00 7E 21.
bool beginsWithMakerHeader (const juce::MemoryBlock& data) noexcept
{
    const auto* d = static_cast<const uint8_t*> (data.getData());
    return data.getSize() >= 4 && d[0] == SysEx::start && d[1] == SysEx::makerId[0] && d[2] == SysEx::makerId[1]
           && d[3] == SysEx::makerId[2];
}

// Byte i of the data, 0 past its end.
uint8_t byteAt (const juce::MemoryBlock& data, size_t i) noexcept
{
    return i < data.getSize() ? static_cast<const uint8_t*> (data.getData())[i] : uint8_t (0);
}

uint32_t littleEndianWordAt (const juce::MemoryBlock& data, size_t offset) noexcept
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= static_cast<uint32_t> (byteAt (data, offset + i)) << (8 * i);
    return word;
}

// The file patterns of a list kind; the walk matches them without regard to
// case, as the file systems of the unit's users do.
juce::StringArray patternsOfListKind (int32_t listKind)
{
    switch (listKind)
    {
        case BrowserWorkerThread::userCabList:
        case BrowserWorkerThread::plenaraList: return { "*.syx", "*.wav", "*.ir" };
        case BrowserWorkerThread::namList: return { "*.syx", "*.nam" };
        default: return { "*.syx" };
    }
}

bool matchesAnyPattern (const juce::String& fileName, const juce::StringArray& patterns)
{
    for (const auto& pattern : patterns)
        if (fileName.matchesWildcard (pattern, true))
            return true;
    return false;
}

// The file name of a path: the text after its last separator (either kind).
juce::String fileNamePartOf (const juce::String& path)
{
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    return path.substring (lastSeparator + 1);
}

// The state of an item's file for the file comparators: its existence is
// read once per comparison so that both orders of a pair agree.
bool fileExists (const BROWSER_DATA& item)
{
    return item.path.isNotEmpty() && juce::File::isAbsolutePath (item.path) && juce::File (item.path).existsAsFile();
}

// Missing files sort after existing ones and equal among themselves; a pair
// of existing files goes to the comparison given.
template <typename Compare>
int32_t compareExistingFirst (const BROWSER_DATA* a, const BROWSER_DATA* b, Compare compareExisting)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const bool aExists = fileExists (*a);
    const bool bExists = fileExists (*b);
    if (aExists != bExists)
        return aExists ? -1 : 1;
    if (! aExists)
        return 0;
    return compareExisting (*a, *b);
}
}

//==============================================================================
BrowserWorkerThread::BrowserWorkerThread() : juce::Thread ("BrowserWorkerThread") {}

BrowserWorkerThread::~BrowserWorkerThread()
{
    // Never killed, which could leave one of the locks held: asked, then
    // waited for (the scan looks at its exit flag between files).
    workerstop::stop (*this, stopWaitMs);
    const juce::ScopedLock sl (itemsLock);
    items.clear();
}

void BrowserWorkerThread::setListKind (int32_t kind)
{
    const juce::ScopedLock sl (listKindLock);
    listKind = kind;
}

void BrowserWorkerThread::setTargetUnit (const TargetUnitInfo& unit)
{
    const juce::ScopedLock sl (targetLock);
    target = unit;
}

void BrowserWorkerThread::setWavImportFormat (int32_t format)
{
    const juce::ScopedLock sl (wavFormatLock);
    wavImportFormat = format;
}

void BrowserWorkerThread::setScanRequest (const juce::StringArray& paths, bool recursive, bool bankFiles)
{
    const juce::ScopedLock sl (requestLock);
    requestPaths = paths;
    requestRecursive = recursive;
    requestBankFiles = bankFiles;
}

int BrowserWorkerThread::getNumItems() const
{
    const juce::ScopedLock sl (itemsLock);
    return items.size();
}

juce::String BrowserWorkerThread::getCurrentFile() const
{
    const juce::ScopedLock sl (currentFileLock);
    return currentFile;
}

void BrowserWorkerThread::takeItems (juce::OwnedArray<BROWSER_DATA>& destination)
{
    {
        const juce::ScopedLock sl (itemsLock);
        destination.ensureStorageAllocated (destination.size() + items.size());
        for (int i = 0; i < items.size(); ++i)
            destination.add (items.getUnchecked (i));
        items.clear (false);
    }
    const juce::ScopedLock sl (currentFileLock);
    currentFile.clear();
}

int32_t BrowserWorkerThread::getListKind() const
{
    const juce::ScopedLock sl (listKindLock);
    return listKind;
}

int32_t BrowserWorkerThread::getWavImportFormat() const
{
    const juce::ScopedLock sl (wavFormatLock);
    return wavImportFormat;
}

bool BrowserWorkerThread::isBankFilesOn() const
{
    const juce::ScopedLock sl (requestLock);
    return requestBankFiles;
}

//==============================================================================
void BrowserWorkerThread::run()
{
    // Held for the whole scan: the dialog changes the request only while the
    // thread is stopped.
    const juce::ScopedLock request (requestLock);
    const auto patterns = browserscan::patternsOfListKind (getListKind());

    for (const auto& path : requestPaths)
    {
        if (threadShouldExit())
            break;
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            continue;

        const juce::File file (path);
        if (file.isDirectory())
            scanFolder (file, patterns.joinIntoString (";"), requestRecursive);
        else if (file.existsAsFile())
            readFile (file); // a path given directly: whatever its extension
    }
}

void BrowserWorkerThread::scanFolder (const juce::File& folder, const juce::String& patternText, bool recursive)
{
    const auto patterns = juce::StringArray::fromTokens (patternText, ";", {});
    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, "*", juce::File::findFiles))
    {
        if (threadShouldExit())
            break;
        const auto file = entry.getFile();
        if (browserscan::matchesAnyPattern (file.getFileName(), patterns))
            readFile (file);
    }
}

void BrowserWorkerThread::readFile (const juce::File& file)
{
    const auto extension = file.getFileExtension();
    const auto kind = getListKind();
    const bool cabList = kind == userCabList || kind == plenaraList;

    if (extension.equalsIgnoreCase (".nam"))
    {
        if (kind == namList)
            readNamFile (file);
    }
    else if (extension.equalsIgnoreCase (".wav"))
    {
        if (cabList)
            readWavFile (file);
    }
    else if (extension.equalsIgnoreCase (".ir"))
    {
        juce::MemoryBlock data;
        if (cabList && readWithin (file, IrConverter::sourceFileLimit, data))
            readIrFile (file, data);
    }
    else if (extension.equalsIgnoreCase (".syx"))
    {
        readSyxFile (file, kind);
    }
}

bool BrowserWorkerThread::readWithin (const juce::File& file, const FileLimit& limit, juce::MemoryBlock& data)
{
    const auto read = readFileWithin (file, limit, data);
    if (read.wasTooLarge())
        addRefusal (read.error);
    return read.ok();
}

void BrowserWorkerThread::addRefusal (const juce::String& text)
{
    const juce::ScopedLock sl (itemsLock);
    refusals.add (text);
}

juce::StringArray BrowserWorkerThread::takeRefusals()
{
    const juce::ScopedLock sl (itemsLock);
    auto taken = refusals;
    refusals.clear();
    return taken;
}

void BrowserWorkerThread::readSyxFile (const juce::File& file, int32_t kind)
{
    SyxFileInfo info;
    if (! info.loadFile (file))
    {
        if (info.wasTooLarge())
            addRefusal (SyxFileInfo::tooLargeText (file));
        return;
    }

    const auto& data = info.getData();
    const int type = info.analyse();
    const uint8_t model = browserscan::beginsWithMakerHeader (data) ? browserscan::byteAt (data, 4) : uint8_t (0);
    if (! acceptsFile (type, model, data))
        return;

    const auto fileName = file.getFileName();
    switch (type)
    {
        case syxCab:
            readCab (file, data, {});
            break;

        case syxCabBank:
        {
            if (! isBankFilesOn())
                break;
            const bool userCabs = browserscan::beginsWithMakerHeader (data)
                                      ? browserscan::byteAt (data, 5) == browserscan::userCabFunction
                                      : data.getSize() > 16 && browserscan::littleEndianWordAt (data, 64) != 0x10000u;
            juce::OwnedArray<juce::MemoryBlock> chunks;
            info.extractMessages (userCabs ? browserscan::userCabFunction : browserscan::plenaraCabFunction, model,
                                  chunks);
            for (auto* chunk : chunks)
            {
                if (threadShouldExit())
                    break;
                readCab (file, *chunk, fileName);
            }
            break;
        }

        case syxPreset:
        {
            PresetTranslator translator;
            if (translator.loadSysEx (data, model))
                addItem (file.getFullPathName(), {}, translator.getPresetName(), BROWSER_DATA::preset, data, 0);
            break;
        }

        case syxPresetBank:
        {
            if (! isBankFilesOn())
                break;
            juce::OwnedArray<juce::MemoryBlock> chunks;
            info.extractMessages (browserscan::presetHeaderFunction, model, chunks);
            for (auto* chunk : chunks)
            {
                if (threadShouldExit())
                    break;
                readPresetChunk (file, *chunk, model, fileName);
            }
            break;
        }

        case syxPresetBundle:
        {
            uint8_t value1 = 0, value2 = 0;
            juce::OwnedArray<juce::MemoryBlock> parts;
            if (! info.readDumpMessages (model, value1, value2, parts) || parts.isEmpty())
                break;
            if (kind == presetList)
            {
                readPresetChunk (file, *parts.getFirst(), model, {});
            }
            else if (kind == userCabList)
            {
                for (int i = 1; i < parts.size(); ++i)
                {
                    if (threadShouldExit())
                        break;
                    readCab (file, *parts.getUnchecked (i), {});
                }
            }
            break;
        }

        case syxNamModel:
            readNamSysEx (file, data, false);
            break;

        case syxNamModelBank:
        {
            if (! isBankFilesOn())
                break;
            juce::OwnedArray<juce::MemoryBlock> chunks;
            info.extractMessages (NamSysEx::headerFunction, model, chunks);
            for (auto* chunk : chunks)
            {
                if (threadShouldExit())
                    break;
                readNamSysEx (file, *chunk, true);
            }
            break;
        }

        default:
            break;
    }
}

void BrowserWorkerThread::readPresetChunk (const juce::File& file, const juce::MemoryBlock& chunk, uint8_t model,
                                           const juce::String& progressText)
{
    // A translator of its own per chunk: names only, nothing shared.
    PresetTranslator translator;
    if (translator.loadSysEx (chunk, model))
        addItem (file.getFullPathName(), progressText, translator.getPresetName(), BROWSER_DATA::preset, chunk, 0);
}

//==============================================================================
bool BrowserWorkerThread::isPresetModelAccepted (uint32_t unitModel, uint8_t fileModel) noexcept
{
    if (unitModel == fileModel)
        return true;
    switch (unitModel)
    {
        case 5: return fileModel == 10;
        case 6: return fileModel == 3 || fileModel == 7;
        case 7: return fileModel == 3 || fileModel == 6;
        case 10: return fileModel == 5;
        case 16: return fileModel == 17 || fileModel == 18;
        case 17: return fileModel == 16 || fileModel == 18;
        case 18: return fileModel == 16 || fileModel == 17;
        default: return false;
    }
}

bool BrowserWorkerThread::isPlenaraData (const juce::MemoryBlock& data) noexcept
{
    if (browserscan::beginsWithMakerHeader (data))
        return browserscan::byteAt (data, 5) == browserscan::plenaraCabFunction;
    return data.getSize() > 16 && browserscan::littleEndianWordAt (data, 64) == 0x10000u;
}

bool BrowserWorkerThread::acceptsFile (int32_t fileType, uint8_t fileModel, const juce::MemoryBlock& fileData)
{
    const juce::ScopedLock unitLock (targetLock);
    const auto unitModel = target.modelId;
    const juce::ScopedLock kindLock (listKindLock);

    switch (fileType)
    {
        case syxCab:
        case syxCabBank:
        {
            // Cabinets belong in the two cab lists only: the user list takes
            // the standard files, the Plenara list the full-resolution ones.
            const bool plenara = isPlenaraData (fileData);
            if (listKind == userCabList ? plenara : listKind == plenaraList ? ! plenara : true)
                return false;
            bool convert = false;
            return unitModel <= 0xFF && isModelCompatible (static_cast<uint8_t> (unitModel), fileModel, convert);
        }

        case syxPreset:
        case syxPresetBank:
            return listKind == presetList && isPresetModelAccepted (unitModel, fileModel);

        case syxPresetBundle:
        case syxPresetBundleBank:
            return isPresetModelAccepted (unitModel, fileModel);

        case syxNamModel:
        case syxNamModelBank:
            return listKind == namList;

        default:
            return false;
    }
}

//==============================================================================
void BrowserWorkerThread::readCab (const juce::File& file, const juce::MemoryBlock& chunk,
                                   const juce::String& progressText)
{
    juce::MemoryBlock decoded;
    if (! decodeSysExDump (chunk, decoded))
        return;

    juce::String name;
    const auto firstWord = static_cast<uint16_t> (browserscan::byteAt (decoded, 0) | browserscan::byteAt (decoded, 1) << 8);
    if (decoded.getSize() >= 2 && firstWord == browserscan::emptyCabWord)
        name = "EMPTY";
    else if (! readIrName (decoded, name))
        return;

    int32_t kind = BROWSER_DATA::userCab;
    if (browserscan::beginsWithMakerHeader (chunk))
    {
        if (browserscan::byteAt (chunk, 5) == browserscan::plenaraCabFunction)
            kind = BROWSER_DATA::plenaraCab;
    }
    else if (chunk.getSize() <= 16)
        return;
    else if (browserscan::littleEndianWordAt (chunk, 64) == 0x10000u)
        kind = BROWSER_DATA::plenaraCab;

    addItem (file.getFullPathName(), progressText, name, kind, chunk, 0);
}

void BrowserWorkerThread::readIrFile (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::String name;
    if (! readIrFileName (data, name))
        return;
    name = name.trim();
    if (name.isEmpty())
        name = "EMPTY";

    int32_t kind = BROWSER_DATA::userIrFile;
    if (browserscan::beginsWithMakerHeader (data))
    {
        if (browserscan::byteAt (data, 5) == browserscan::plenaraCabFunction)
            kind = BROWSER_DATA::plenaraIrFile;
    }
    else if (data.getSize() <= 16)
        return;
    else if (browserscan::littleEndianWordAt (data, 64) == 0x10000u)
        kind = BROWSER_DATA::plenaraIrFile;

    addItem (file.getFullPathName(), {}, name, kind, data, 0);
}

void BrowserWorkerThread::readWavFile (const juce::File& file)
{
    // Only the chunks the reader needs: a metadata chunk claiming gigabytes
    // is never read (nor allocated).
    auto stream = IrConverter::openWavFile (file);
    if (stream == nullptr)
        return;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return;

    const auto channels = reader->numChannels;
    reader.reset();

    const auto path = file.getFullPathName();
    const auto fileName = file.getFileName();
    const auto baseName = file.getFileNameWithoutExtension();
    const juce::MemoryBlock none;

    if (channels == 1)
    {
        addItem (path, fileName, baseName, BROWSER_DATA::monoWav, none, 0);
    }
    else if (channels == 2)
    {
        const auto wavFormat = getWavImportFormat();
        if (wavFormat == 2)
        {
            addItem (path, fileName, baseName + " (R)", BROWSER_DATA::rightWav, none, 0);
        }
        else if (wavFormat == 3)
        {
            addItem (path, fileName, baseName + " (L)", BROWSER_DATA::leftWav, none, 0);
            addItem (path, fileName, baseName + " (R)", BROWSER_DATA::rightWav, none, 0);
        }
        else
        {
            addItem (path, fileName, baseName + " (L)", BROWSER_DATA::leftWav, none, 0);
        }
    }
}

void BrowserWorkerThread::readNamFile (const juce::File& file)
{
    // About 56 KiB: on the heap, not on the worker's stack.
    juce::MemoryBlock bytes;
    if (! readWithin (file, NamConversion::fileLimit, bytes))
        return;
    auto record = std::make_unique<NamModelRecord>();
    if (! convertNamModel (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()), *record, nullptr))
        return;

    const auto baseName = file.getFileNameWithoutExtension();
    juce::String name;
    if (record->info.name[0] == 0)
    {
        toDeviceNamName (baseName, record->info.name);
        name = baseName;
    }
    else
    {
        name = getNamText (record->info.name).trim();
    }

    const juce::MemoryBlock data (record.get(), sizeof (NamModelRecord));
    addItem (file.getFullPathName(), file.getFileName(), name, BROWSER_DATA::namFile, data, 0);
}

void BrowserWorkerThread::readNamSysEx (const juce::File& file, const juce::MemoryBlock& chunk, bool fromBank)
{
    juce::String name;
    if (! getNamSysExName (chunk, name))
        return;
    const auto baseName = file.getFileNameWithoutExtension();
    if (name.isEmpty())
        name = baseName;
    addItem (file.getFullPathName(), baseName, name, BROWSER_DATA::namSysEx, chunk, fromBank ? 1 : 0);
}

void BrowserWorkerThread::addItem (const juce::String& path, const juce::String& progressText, const juce::String& name,
                                   int32_t kind, const juce::MemoryBlock& data, int32_t fromBank)
{
    auto item = std::make_unique<BROWSER_DATA>();
    item->path = path;
    item->name = name;
    item->data = data;
    item->kind = kind;
    item->fromBank = fromBank;
    item->favorite = 0;
    item->highlighted = 0;
    item->visible = 1;

    const juce::ScopedLock sl (itemsLock);
    item->id = nextId++;
    items.add (item.release());

    const juce::ScopedLock fileLock (currentFileLock);
    currentFile = progressText;
}

//==============================================================================
juce::String BrowserWorkerThread::getDisplayName (const BROWSER_DATA& item)
{
    if (item.fromBank != 0 || item.path.isEmpty())
        return item.name;

    const auto& path = item.path;
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    if (lastSeparator < 0)
        return path;
    const int lastDot = path.lastIndexOfChar ('.');
    if (lastDot - lastSeparator > 1)
        return path.substring (lastSeparator + 1, lastDot);
    return path.substring (lastSeparator + 1);
}

int32_t BrowserWorkerThread::compareByName (const BROWSER_DATA* a, const BROWSER_DATA* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    return a->name.compareNatural (b->name, false);
}

int32_t BrowserWorkerThread::compareByDisplayName (const BROWSER_DATA* a, const BROWSER_DATA* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    return getDisplayName (*a).compareNatural (getDisplayName (*b), false);
}

int32_t BrowserWorkerThread::compareById (const BROWSER_DATA* a, const BROWSER_DATA* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    return a->id < b->id ? -1 : (a->id > b->id ? 1 : 0);
}

int32_t BrowserWorkerThread::compareByFileName (const BROWSER_DATA* a, const BROWSER_DATA* b)
{
    return browserscan::compareExistingFirst (a, b, [] (const BROWSER_DATA& x, const BROWSER_DATA& y) {
        return browserscan::fileNamePartOf (x.path).compareNatural (browserscan::fileNamePartOf (y.path), false);
    });
}

int32_t BrowserWorkerThread::compareByModificationTime (const BROWSER_DATA* a, const BROWSER_DATA* b)
{
    return browserscan::compareExistingFirst (a, b, [] (const BROWSER_DATA& x, const BROWSER_DATA& y) {
        const auto tx = juce::File (x.path).getLastModificationTime().toMilliseconds();
        const auto ty = juce::File (y.path).getLastModificationTime().toMilliseconds();
        return tx < ty ? -1 : (tx > ty ? 1 : 0);
    });
}
