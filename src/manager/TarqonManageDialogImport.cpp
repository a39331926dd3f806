// The memory manager's imports: browser entries and files converted into the
// current tab's data and placed into slots as pending changes (nothing goes
// to the unit before a save), the check that refuses files that do not
// belong on the tab, the "Import..." command, browser rows dropped on the
// list, and files dropped from the system.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/SyxFileInfo.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/IrFile.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetTranslator.h"
#include "platform/UserPrompts.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr uint8_t fullResolutionFunction = 0x5a;

bool hasMakerHeader (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    return data.getSize() >= 6 && bytes[0] == 0xf0 && bytes[1] == 0x00 && bytes[2] == 0x7e && bytes[3] == 0x21;
}

// The byte after the maker's identifier; 0 for anything else.
int fileModelOf (const juce::MemoryBlock& data)
{
    return hasMakerHeader (data) ? static_cast<const uint8_t*> (data.getData())[4] : 0;
}

// A cab dump's function byte 0x5A marks full resolution; anything else
// counts as standard.
bool isFullResolutionCab (const juce::MemoryBlock& data)
{
    return hasMakerHeader (data) && static_cast<const uint8_t*> (data.getData())[5] == fullResolutionFunction;
}

// The file name's extension with its dot ("" without one); either path
// separator ends the folders.
juce::String extensionOf (const juce::String& path)
{
    const auto fileName = IrConverter::fileNameOf (path);
    const int dot = fileName.lastIndexOfChar ('.');
    return dot >= 0 ? fileName.substring (dot) : juce::String();
}

juce::String baseNameOf (const juce::String& path)
{
    const auto fileName = IrConverter::fileNameOf (path);
    const int dot = fileName.lastIndexOfChar ('.');
    return dot >= 0 ? fileName.substring (0, dot) : fileName;
}

juce::String quotedFileText (const juce::String& path, const char* tail)
{
    return "\"" + IrConverter::fileNameOf (path) + tail;
}

// The limit of a file of its kind (a NAM model file, a cab dump or IR file on
// the cab tabs, any SysEx file elsewhere): one far larger than any valid one
// is refused before it is read, with the limit named.
const FileLimit& fileLimitOf (bool cabTab, bool namModelFile = false)
{
    if (namModelFile)
        return NamConversion::fileLimit;
    return cabTab ? IrConverter::sourceFileLimit : SyxFileInfo::fileLimit;
}

bool isCabEntryKind (int kind)
{
    return kind >= BROWSER_DATA::userCab && kind <= BROWSER_DATA::rightWav;
}

// The channel count of a WAV file as JUCE's WAV reader opens its essential
// chunks (no metadata chunk is read); 0 unless the reader has a sample rate,
// channels, a frame size and at most 32 bits per sample.
int countWavChannels (const juce::String& path)
{
    const juce::File file (path);
    if (! juce::File::isAbsolutePath (path) || ! file.existsAsFile())
        return 0;
    auto essential = IrConverter::openWavFile (file);
    if (essential == nullptr)
        return 0;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (essential.release(), true));
    if (reader == nullptr || ! (reader->sampleRate > 0.0) || reader->numChannels == 0
        || reader->numChannels * reader->bitsPerSample / 8 < 1 || reader->bitsPerSample > 32)
        return 0;
    return (int) reader->numChannels;
}
}

//==============================================================================
bool TarqonManageDialog::isPresetModelAccepted (int unitModel, int fileModel)
{
    if (fileModel == unitModel)
        return true;
    struct Pair
    {
        int unit, file;
    };
    static constexpr Pair convertible[] = { { 5, 10 }, { 6, 3 },   { 6, 7 },   { 7, 3 },   { 7, 6 },  { 10, 5 },
                                            { 16, 17 }, { 16, 18 }, { 17, 16 }, { 17, 18 }, { 18, 16 }, { 18, 17 } };
    for (const auto& pair : convertible)
        if (pair.unit == unitModel && pair.file == fileModel)
            return true;
    return false;
}

IrConverter& TarqonManageDialog::getIrConverter()
{
    if (irConverter == nullptr)
        irConverter = std::make_unique<IrConverter>();
    return *irConverter;
}

void TarqonManageDialog::copyEmptySlotTemplate (juce::MemoryBlock& out) const
{
    out = itemLists[(size_t) juce::jlimit (0, 3, currentTab)].emptySlotTemplate;
}

//==============================================================================
bool TarqonManageDialog::convertIrEntry (const BROWSER_DATA& entry, juce::MemoryBlock& out)
{
    auto& converter = getIrConverter();
    auto item = std::make_unique<ConvertedIr>();
    item->path = entry.path;

    switch (entry.kind)
    {
        case BROWSER_DATA::userIrFile:
        case BROWSER_DATA::plenaraIrFile:
        {
            const juce::MemoryBlock copy (entry.data);
            item->sourceType = ConvertedIr::irFileSource;
            converter.readIrFile (copy, *item);
            break;
        }
        case BROWSER_DATA::monoWav:
        case BROWSER_DATA::leftWav:
        case BROWSER_DATA::rightWav:
            readWavIr (converter, entry.path, *item);
            item->sourceType = ConvertedIr::wavSource;
            item->name = entry.name;
            item->channelSelect = entry.kind == BROWSER_DATA::rightWav ? 2 : 1;
            break;
        case BROWSER_DATA::userCab:
        case BROWSER_DATA::plenaraCab:
            item->sourceType = ConvertedIr::sysExSource;
            converter.readCabSysEx (entry.data, *item);
            break;
        default:
            return false;
    }

    if (! item->ok && item->errorCode != ConvertedIr::errorHyvonaDump)
        return false;

    int mode = settings != nullptr ? settings->irProcessingMode : IrConverter::modeNone;
    int format = settings != nullptr ? settings->irOutputFormat : IrConverter::formatStandard;
    if (currentTab == plenaraTab)
    {
        // The full-resolution bank takes no minimum-phase IRs.
        if (mode == IrConverter::modeMinimumPhase)
            mode = IrConverter::modeAutoTrim;
        format = IrConverter::formatPlenara;
    }
    return converter.buildDeviceIr (*item, mode, format, out);
}

bool TarqonManageDialog::convertNamFileEntry (const BROWSER_DATA& entry, juce::MemoryBlock& out, int* resultCode)
{
    if (entry.kind != BROWSER_DATA::namFile)
        return false;
    return namFileToSysEx (entry.path, 0, (int) unitIdentity.model, out, resultCode);
}

bool TarqonManageDialog::convertEntryForSlot (const BROWSER_DATA* entry, juce::MemoryBlock& out)
{
    if (entry == nullptr || entry->kind < BROWSER_DATA::preset || entry->kind > BROWSER_DATA::namSysEx)
        return false;
    const bool cabTab = currentTab == cabsTab || currentTab == plenaraTab;

    // A cab the converter cannot read gives no data: the slot keeps what it
    // holds rather than becoming an empty slot that a save would write.
    const auto convertCab = [&] {
        juce::MemoryBlock converted;
        if (! convertIrEntry (*entry, converted))
        {
            out.reset();
            return false;
        }
        out = std::move (converted);
        return true;
    };

    switch (entry->kind)
    {
        case BROWSER_DATA::preset:
        case BROWSER_DATA::userCab:
        case BROWSER_DATA::plenaraCab:
        {
            const SyxFileInfo info (entry->data);
            const int fileKind = info.analyse();
            const int fileModel = fileModelOf (entry->data);
            if (fileKind == syxCab)
                return cabTab ? convertCab() : false;

            if (fileKind == syxPreset && currentTab == presetsTab)
            {
                const int unitModel = (int) unitIdentity.model;
                if (fileModel == unitModel || unitModel == 3 || ! isPresetModelAccepted (unitModel, fileModel))
                {
                    out = entry->data;
                    return false;
                }
                out.reset();
                if (presetTranslator != nullptr && presetTranslator->loadSysEx (entry->data, (uint8_t) fileModel)
                    && presetTranslator->convertTo ((uint8_t) unitModel))
                    presetTranslator->buildSysEx (out);
                return true;
            }
            return false;
        }

        case BROWSER_DATA::userIrFile:
        case BROWSER_DATA::plenaraIrFile:
        case BROWSER_DATA::monoWav:
        case BROWSER_DATA::leftWav:
        case BROWSER_DATA::rightWav:
            return cabTab ? convertCab() : false;

        case BROWSER_DATA::namFile:
        {
            if (currentTab != namTab)
                return false;
            out.reset();
            juce::MemoryBlock converted;
            int code = NamConversion::converted;
            if (! convertNamFileEntry (*entry, converted, &code))
            {
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, messageTitle,
                                                     code == NamConversion::fileTooLarge
                                                         ? namFileTooLargeMessage (juce::File (entry->path))
                                                         : quotedFileText (entry->path, "\" does not contain a NAM A2 model."));
                return false;
            }
            out = std::move (converted);
            return true;
        }

        case BROWSER_DATA::namSysEx:
            out = entry->data;
            return false;

        default:
            return false;
    }
}

bool TarqonManageDialog::importEntry (const BROWSER_DATA* entry, int slot)
{
    if (entry == nullptr || currentList == nullptr)
        return false;

    // 1.
    juce::MemoryBlock data;
    convertEntryForSlot (entry, data);
    if (data.isEmpty())
    {
        // A cab that does not read leaves its slot alone, and says so.
        if ((currentTab == cabsTab || currentTab == plenaraTab) && isCabEntryKind (entry->kind))
        {
            const bool dump = entry->kind == BROWSER_DATA::userCab || entry->kind == BROWSER_DATA::plenaraCab;
            if (! dump || SyxFileInfo (entry->data).analyse() == syxCab)
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                                     quotedFileText (entry->path, "\" is not a valid IR file."));
        }
        return false;
    }

    // 2. The name of the data.
    juce::String name;
    switch (currentTab)
    {
        case presetsTab:
            // Only a dump that loads for the unit's own model is placed: a
            // dump of another model would be written to the unit unchanged.
            if (presetTranslator == nullptr)
                return false;
            presetTranslator->clear();
            if (! presetTranslator->loadSysEx (data, unitIdentity.model))
                return false;
            name = presetTranslator->getPresetName();
            break;
        case cabsTab:
        case plenaraTab:
            readIrName (data, name);
            break;
        case namTab:
            getNamSysExName (data, name);
            break;
        default:
            break;
    }

    // 3.
    auto* cell = cellOf (slot);
    if (cell == nullptr || slot >= currentList->getNumItems())
        return false;

    // 4. Flags end as exactly "content changed": no colour tag, cab kind unknown.
    auto& list = *currentList;
    list.clearSlot (slot);
    list.setName (slot, name, false);
    list.setData (slot, data, true);

    // 5.
    cell->setTexts (cell->getItemRecord().number, name);
    cell->setNumberBox (false, {});
    cell->repaint();
    setSlotStatus (cell, pending);
    updateCellBadge (cell, slot);
    return true;
}

//==============================================================================
bool TarqonManageDialog::checkDroppedData (const juce::String& path, const juce::MemoryBlock& data, bool several)
{
    const auto extension = extensionOf (path);
    const auto refuse = [this] (const juce::String& text) {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, title, text);
        return false;
    };

    // 1.
    if (extension.equalsIgnoreCase (bundleExtension))
        return refuse (bundleRefusalText);

    // 2.
    const SyxFileInfo info (data);
    const int kind = info.analyse();
    const int unitModel = (int) unitIdentity.model;
    const int fileModel = fileModelOf (data);
    bool convert = false;
    const bool modelCompatible = isModelCompatible ((uint8_t) unitModel, (uint8_t) fileModel, convert);
    const bool fullResolution = isFullResolutionCab (data);
    const bool presetAccepted = unitModel == 3 ? fileModel == 3 : isPresetModelAccepted (unitModel, fileModel);

    bool accepted = false;
    switch (kind)
    {
        case syxCab:
            accepted = ((currentTab == cabsTab && ! fullResolution) || (currentTab == plenaraTab && fullResolution))
                    && modelCompatible;
            break;
        case syxPreset: accepted = currentTab == presetsTab && presetAccepted; break;
        case syxNamModel: accepted = currentTab == namTab; break;
        default: break;
    }

    // 3.
    if (accepted)
        return true;

    // 4.
    if (textStore == nullptr)
        return false;
    const auto text = [this] (int key) { return textOfKey (key); };

    if (kind == syxSystem)
        return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK));

    switch (currentTab)
    {
        case presetsTab:
            if (several)
                return refuse (text (TextKeys::PROMPT_MULTI_FILE_IMPORT_NOT_PRESET));
            if (kind == syxCab)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_CAB_IR));
            if (kind == syxPresetBundle || kind == syxPresetBundleBank)
                return refuse (text (TextKeys::PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMPRESETS));
            if (kind == syxNamModel || kind == syxNamModelBank)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_NAM));
            if (kind == syxPreset)
            {
                const char* modelName = findDeviceModelName (fileModel);
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_WRONG_MODEL)
                                   .replace ("<QVLMODEL>", modelName != nullptr ? juce::String (modelName) : juce::String()));
            }
            if (kind == syxPresetBank)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER));
            return refuse (text (TextKeys::PROMPT_MANAGER_WARN_IMPORT));

        case cabsTab:
        case plenaraTab:
            if (several)
                return refuse (text (TextKeys::PROMPT_MULTI_FILE_IMPORT_NOT_CAB_IR));
            if (kind == syxPreset)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_PRESET));
            if (kind == syxPresetBundle || kind == syxPresetBundleBank)
                return refuse (text (TextKeys::PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMCABS));
            if (kind == syxNamModel || kind == syxNamModelBank)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_NAM));
            if (kind == syxUnknown && (extension.equalsIgnoreCase (".ir") || extension.equalsIgnoreCase (".wav")))
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER));
            if (kind == syxCab && modelCompatible)
                return refuse (currentTab == cabsTab ? plenaraOnStandardText : standardOnPlenaraText);
            return refuse (text (TextKeys::PROMPT_MANAGER_WARN_IMPORT));

        case namTab:
            if (several)
                return refuse (text (TextKeys::PROMPT_MULTI_FILE_IMPORT_NOT_NAM));
            if (kind == syxPreset)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_PRESET));
            if (kind == syxPresetBundle || kind == syxPresetBundleBank)
                return refuse (text (TextKeys::PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMCABS));
            if (kind == syxCab)
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_CAB_IR));
            if (kind == syxNamModelBank || (kind == syxUnknown && extension.equalsIgnoreCase (".nam")))
                return refuse (text (TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER));
            return refuse (text (TextKeys::PROMPT_MANAGER_WARN_IMPORT));

        default:
            return refuse (text (TextKeys::PROMPT_MANAGER_WARN_IMPORT));
    }
}

//==============================================================================
void TarqonManageDialog::importToSelected()
{
    auto* cell = memoryList != nullptr ? memoryList->getFirstSelectedCell() : nullptr;
    if (cell != nullptr && currentList != nullptr)
    {
        const int slot = memoryList->getCellIndex (cell);
        const int titleKey = currentTab == presetsTab ? TextKeys::PROMPT_FILE_IMPORT_TITLE
                           : currentTab == namTab     ? TextKeys::PROMPT_FILE_IMPORT_NAM_TITLE
                                                      : TextKeys::PROMPT_FILE_IMPORT_CAB_IR_TITLE;
        const char* titleDefault = currentTab == presetsTab ? "Import Preset"
                                 : currentTab == namTab     ? "Import NAM Model"
                                                            : "Import User Cab";
        juce::String folder;
        if (settings != nullptr)
        {
            GlobalConfiguration::ensureDocumentsFolderIfMissing (settings->mruDirImport);
            folder = settings->mruDirImport;
        }

        // The unit's going while the chooser is open closes the dialog and
        // empties its lists: the chosen file then goes nowhere, and the user
        // is told.
        const int askedTab = currentTab;
        // Answered for the unit the manager was opened on (its tab is checked after).
        const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerImportChooser, PlaceWidth::connection);
        const auto chosen = UserPrompts::get().chooseFileToOpen (textOr (titleKey, titleDefault),
                                                                 folder.isNotEmpty() ? juce::File (folder) : juce::File(),
                                                                 "*.syx");
        if (chosen != juce::File() && ! stillOpenOn (BoundPrompt::managerImportChooser, askedTab))
            return;
        if (chosen != juce::File())
        {
            if (settings != nullptr)
                settings->mruDirImport = chosen.getParentDirectory().getFullPathName();
            juce::MemoryBlock bytes;
            const auto read = readFileWithin (chosen, fileLimitOf (currentTab == cabsTab || currentTab == plenaraTab),
                                              bytes);
            if (read.wasTooLarge())
                UserPrompts::get().showMessage (UserPrompts::Icon::warning, title, read.error);
            else if (slot >= 0 && read.ok() && checkDroppedData (chosen.getFullPathName(), bytes, false))
            {
                BROWSER_DATA entry;
                entry.path = chosen.getFullPathName();
                entry.name = chosen.getFileNameWithoutExtension();
                entry.data = std::move (bytes);
                entry.kind = currentTab == presetsTab ? BROWSER_DATA::preset
                           : currentTab == cabsTab    ? BROWSER_DATA::userCab
                           : currentTab == plenaraTab ? BROWSER_DATA::plenaraCab
                                                      : BROWSER_DATA::namSysEx;
                importEntry (&entry, slot);
            }
        }
    }
    focusMemoryList();
}

void TarqonManageDialog::importFromBrowser (juce::Component*)
{
    // 1.
    auto* paneList = browser != nullptr ? browser->getListControl() : nullptr;
    if (paneList == nullptr || memoryList == nullptr || currentList == nullptr)
        return;
    const int start = memoryList->getDropTargetIndex();
    if (start < 0)
        return;

    // 2, 3.
    juce::Array<BROWSER_DATA*> entries;
    browser->getSelectedItems (entries);
    const int rowCount = browser->getNumRows (true);
    if (start + rowCount > currentList->getSlotCount())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, title,
                                        textOr (TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS,
                                                "Unable to complete the drop operation.\nThe number of dragged items is "
                                                "greater than the available target items."));
        return;
    }

    // 4.
    entries.removeAllInstancesOf (nullptr);
    memoryList->selectCell (-1, false, false, true);
    for (int k = 0; k < entries.size(); ++k)
    {
        const int slot = start + k;
        if (cellOf (slot) == nullptr)
            continue;
        importEntry (entries[k], slot);
        memoryList->selectCell (slot, true, false, false);
    }
}

//==============================================================================
BROWSER_DATA* TarqonManageDialog::addBrowserEntry (const juce::String& path, const juce::String& name, int kind,
                                                   juce::OwnedArray<BROWSER_DATA>& entries)
{
    auto* entry = entries.add (new BROWSER_DATA());
    entry->path = path;
    entry->name = name;
    entry->kind = kind;
    return entry;
}

bool TarqonManageDialog::readDroppedFile (const juce::String& path, bool multiple, juce::OwnedArray<BROWSER_DATA>& entries)
{
    const auto warn = [this] (const juce::String& text) {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title, text);
        return false;
    };
    const auto unsupported = [&] {
        return warn (textOr (TextKeys::PROMPT_MANAGER_WARN_IMPORT,
                             "Unable to import file.\nThe selected file format is not supported."));
    };

    // 1, 2.
    const auto extension = extensionOf (path);
    const auto baseName = baseNameOf (path);
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || juce::File (path).isDirectory())
        return unsupported();
    const juce::File file (path);
    const bool cabTab = currentTab == cabsTab || currentTab == plenaraTab;
    // Every file but a WAV file (which the audio reader reads in parts) is
    // read whole here, within the limit of its kind: one far too large is
    // refused unread.
    const bool namModelFile = currentTab == namTab && extension.equalsIgnoreCase (".nam");
    juce::MemoryBlock bytes;
    FileRead read;
    if (! (cabTab && extension.equalsIgnoreCase (".wav")))
    {
        read = readFileWithin (file, fileLimitOf (cabTab, namModelFile), bytes);
        if (read.wasTooLarge())
            return warn (read.error);
    }

    // 3. A NAM model file on the NAM tab: converted as a check only; the
    // import reads the file again.
    if (namModelFile)
    {
        auto record = std::make_unique<NamModelRecord>();
        int code = NamConversion::notValidModel;
        if (read.ok() && convertNamModel (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()),
                                          *record, &code))
        {
            auto name = getNamText (record->info.name).trim();
            addBrowserEntry (path, name.isNotEmpty() ? name : baseName, BROWSER_DATA::namFile, entries);
            return true;
        }
        return warn (code == NamConversion::otherArchitecture
                         ? notNamA2Message (path)
                         : quotedFileText (path, "\" does not contain a valid NAM model."));
    }

    // 4. An IR file: its resolution from its header or its sample count.
    if (cabTab && extension.equalsIgnoreCase (".ir"))
    {
        auto* entry = addBrowserEntry (path, baseName, 0, entries);
        juce::String storedName;
        const bool loaded = read.ok();
        entry->data = std::move (bytes);
        const auto size = entry->data.getSize();
        const auto* bytes = static_cast<const uint8_t*> (entry->data.getData());
        // An IR file that is not SysEx must hold its sample count (bytes
        // 64-67); a shorter one is no IR file.
        if (loaded && readIrFileName (entry->data, storedName) && size > 16)
        {
            if (hasMakerHeader (entry->data))
            {
                entry->kind = bytes[5] == fullResolutionFunction ? BROWSER_DATA::plenaraIrFile : BROWSER_DATA::userIrFile;
                return true;
            }
            if (size >= (size_t) IrFileLayout::countOffset + 4)
            {
                const auto count = juce::ByteOrder::littleEndianInt (bytes + IrFileLayout::countOffset);
                entry->kind = count == 0x10000u ? BROWSER_DATA::plenaraIrFile : BROWSER_DATA::userIrFile;
                return true;
            }
        }
        entries.removeObject (entry);
        return warn (quotedFileText (path, "\" is not a valid IR file."));
    }

    // 5. A WAV file: one entry per channel taken.
    if (cabTab && extension.equalsIgnoreCase (".wav"))
    {
        const int channels = countWavChannels (path);
        if (channels == 1)
        {
            addBrowserEntry (path, baseName, BROWSER_DATA::monoWav, entries);
            return true;
        }
        if (channels == 2)
        {
            int how = settings != nullptr ? settings->wavImportFormat : 3;
            if (how < 1 || how > 3)
                how = 3;
            if (how != 2)
                addBrowserEntry (path, baseName + " (L)", BROWSER_DATA::leftWav, entries);
            if (how != 1)
                addBrowserEntry (path, baseName + " (R)", BROWSER_DATA::rightWav, entries);
            return true;
        }
        return warn (quotedFileText (path, "\" is not a mono or stereo WAV file."));
    }

    // 6. Any other file goes to the import check.
    const int kind = currentTab == presetsTab ? BROWSER_DATA::preset
                   : currentTab == cabsTab    ? BROWSER_DATA::userCab
                   : currentTab == plenaraTab ? BROWSER_DATA::plenaraCab
                                              : BROWSER_DATA::namSysEx;
    if (! read.ok())
        return unsupported();
    auto* entry = addBrowserEntry (path, baseName, kind, entries);
    entry->data = std::move (bytes);
    return checkDroppedData (path, entry->data, multiple);
}

void TarqonManageDialog::importDroppedFiles()
{
    if (memoryList == nullptr || currentList == nullptr)
        return;

    // 1.
    const int target = memoryList->getDropTargetIndex();
    auto* cell = target >= 0 ? memoryList->getCell (target) : nullptr;
    if (cell == nullptr)
        return;
    auto paths = cell->getDroppedFiles();

    // 2, 3.
    paths.sortNatural();
    const auto tooMany = [this] {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                             textOr (TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS,
                                                     "Unable to complete the drop operation.\nThe number of dragged "
                                                     "items is greater than the available target items."));
    };
    const int slotCount = currentList->getSlotCount();
    if (target + paths.size() > slotCount)
    {
        tooMany();
        return;
    }

    // 4. One refused file stops the whole drop.
    juce::OwnedArray<BROWSER_DATA> entries;
    const bool multiple = paths.size() > 1;
    for (const auto& path : paths)
        if (! readDroppedFile (path, multiple, entries))
            return;

    // 5.
    if (target + entries.size() > slotCount)
    {
        tooMany();
        return;
    }

    // 6.
    memoryList->selectCell (-1, false, false, true);
    for (int i = 0; i < entries.size(); ++i)
        if (importEntry (entries[i], target + i))
            memoryList->selectCell (target + i, true, false, false);
}
