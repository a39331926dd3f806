#include "base/ProductPropertiesOptions.h"
#include "base/GlobalConfiguration.h"

#include "platform/Folders.h"
#include "platform/UserMessages.h"
#include "platform/BoundedFileRead.h"

namespace
{
const char* const fallbackColourFileName = "color-assignments.dat";
constexpr float defaultSplitterPosition = 0.3f;

juce::String withTrailingSeparator (const juce::File& folder)
{
    if (folder == juce::File())
        return {};
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

juce::String getDocumentsFolderPath()
{
    return Folders::get().getDocumentsFolder().getFullPathName();
}

// A folder setting as a file; a path that is not absolute gives no file
// (juce::File would otherwise resolve it against the working folder).
juce::File fileFromSetting (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

int keepInRange (int value, int low, int high, int otherwise)
{
    return (value >= low && value <= high) ? value : otherwise;
}

// Moves a file that cannot be read out of the way, keeping it beside its old
// place under a new name, so that a later save does not write over it.
// False when it could not be moved.
bool moveUnreadableFileAside (const juce::File& file)
{
    const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + ".unreadable"
                                            + file.getFileExtension())
                           .getNonexistentSibling (true);
    return file.moveFileTo (aside);
}

// Writes the data to a temporary sibling of the file and moves it over the
// file, so that the old file stays whole until the new one is complete.
bool replaceFileWithData (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::TemporaryFile temp (file);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;
        if (! out.write (data.getData(), data.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
}

//==============================================================================
GlobalConfiguration::GlobalConfiguration (const juce::String& defaultMidiInName,
                                          const juce::String& defaultMidiOutName,
                                          const juce::String& colourAssignmentFileName)
{
    options = makeProductPropertiesOptions (".settings");

    defaultMidiIn = defaultMidiInName;
    defaultMidiOut = defaultMidiOutName;
    colourFileName = colourAssignmentFileName.isNotEmpty() ? colourAssignmentFileName
                                                           : juce::String (fallbackColourFileName);

    const auto sep = juce::File::getSeparatorString();
    workspaceFolder = withTrailingSeparator (Folders::get().getWorkspaceFolder());
    mruDirectory = workspaceFolder;
    mruDirImport = getDocumentsFolderPath();
    mruSysExInfo = getDocumentsFolderPath();
    snapshotsDir = workspaceFolder + "presets" + sep + "snapshots" + sep;
    effectDefsDir = withTrailingSeparator (Folders::get().getAppDataFolder());
    blocksDefsDir = workspaceFolder + "blocks" + sep;
    templatesDir = workspaceFolder + "presets" + sep + "templates" + sep;

    midiIn = defaultMidiIn;
    midiOut = defaultMidiOut;
}

GlobalConfiguration::~GlobalConfiguration() = default;

juce::File GlobalConfiguration::getSettingsFile() const
{
    const auto folder = Folders::get().getAppDataFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile (options.applicationName + options.filenameSuffix);
}

juce::File GlobalConfiguration::getColourAssignmentFile() const
{
    const auto settings = getSettingsFile();
    if (settings == juce::File())
        return {};
    return settings.getSiblingFile (colourFileName);
}

bool GlobalConfiguration::openPropertiesFiles()
{
    if (userFile != nullptr)
        return true;

    const auto file = getSettingsFile();
    if (file == juce::File())
        return false;

    auto opened = std::make_unique<XmlPropertiesFile> (file, options);
    if (file.existsAsFile() && ! opened->isValidFile())
    {
        // Nothing was changed, so this writes nothing.
        opened.reset();
        if (! moveUnreadableFileAside (file))
            return false;
        opened = std::make_unique<XmlPropertiesFile> (file, options);
    }
    userFile = std::move (opened);
    return true;
}

int GlobalConfiguration::readInt (XmlPropertiesFile& file, const char* key, int defaultValue)
{
    return file.getIntValue (key, defaultValue);
}

bool GlobalConfiguration::readBool (XmlPropertiesFile& file, const char* key, bool defaultValue)
{
    return file.getBoolValue (key, defaultValue);
}

void GlobalConfiguration::load()
{
    if (! openPropertiesFiles())
    {
        loadColourAssignments();
        return;
    }
    auto& f = *userFile;

    mruDirectory = f.getValue ("MRU_DIRECTORY", mruDirectory);
    mruDirImport = f.getValue ("MRU_DIR_IMPORT", mruDirImport);
    mruSysExInfo = f.getValue ("MRU_SYSEX_INFO", mruSysExInfo);
    mainWindowState = f.getValue ("MAIN_WINDOW_STATE", mainWindowState);
    tarqonChangeWindowState = f.getValue ("TARQONCHANGE_WINDOW_STATE", tarqonChangeWindowState);
    tone3000WindowState = f.getValue ("TONE3000_WINDOW_STATE", tone3000WindowState);
    tone3000AuditionGuidance = f.getValue ("TONE3000_AUDITION_GUIDANCE", tone3000AuditionGuidance);
    snapshotsDir = f.getValue ("SNAPSHOTS_DIR", snapshotsDir);
    effectDefsDir = f.getValue ("EFFECT_DEFS_DIR", effectDefsDir);
    blocksDefsDir = f.getValue ("BLOCKS_DEFS_DIR", blocksDefsDir);
    templatesDir = f.getValue ("TEMPLATES_DIR", templatesDir);

    ensureTemplatesFolder();

    const auto in = f.getValue ("MIDI_IN", defaultMidiIn).trim();
    midiIn = in.isNotEmpty() ? in : defaultMidiIn;
    const auto out = f.getValue ("MIDI_OUT", defaultMidiOut).trim();
    midiOut = out.isNotEmpty() ? out : defaultMidiOut;

    mouseScrolling = keepInRange (readInt (f, "MOUSE_SCROLLING", 1), 1, 3, 1);
    knobTracking = keepInRange (readInt (f, "KNOB_TRACKING", 1), 1, 2, 1);
    readInt (f, "LANGUAGE", 1);
    language = 1; // only one language is offered
    promptManagerLoad = readBool (f, "PROMPT_MANAGER_LOAD", true);
    promptManagerWaitTime = readBool (f, "PROMPT_MANAGER_WAIT_TIME", true);
    promptManagerResync = readBool (f, "PROMPT_MANAGER_RESYNC", true);
    showTooltips = readBool (f, "SHOW_TOOLTIPS", true);
    checkForUpdate = readBool (f, "CHECK_FOR_UPDATE", true);
    allowMoreThanOne = readBool (f, "ALLOW_MORE_THAN_ONE", false);
    searchNumberAndName = readBool (f, "SEARCH_NUMBER_AND_NAME", true);
    browserRecurseDirectories = readBool (f, "BROWSER_RECURSE_DIRECTORIES", true);
    browserPresetClearList = readBool (f, "BROWSER_PRESET_CLEAR_LIST", true);
    browserCabClearList = readBool (f, "BROWSER_CAB_CLEAR_LIST", true);
    browserScratchpad = readInt (f, "BROWSER_SCRATCHPAD", 0);

    browserSplitterPreset = static_cast<float> (f.getDoubleValue ("BROWSER_SPLITTER_PRESET", defaultSplitterPosition));
    browserSplitterCab = static_cast<float> (f.getDoubleValue ("BROWSER_SPLITTER_CAB", defaultSplitterPosition));
    browserSplitterNam = static_cast<float> (f.getDoubleValue ("BROWSER_SPLITTER_NAM", defaultSplitterPosition));

    checkAutoPauseOnResync = readBool (f, "CHECK_AUTO_PAUSE_ON_RESYNC", true);
    irProcessingMode = keepInRange (readInt (f, "IR_PROCESSING_MODE", 3), 1, 3, 1);
    irOutputFormat = keepInRange (readInt (f, "IR_OUTPUT_FORMAT", 2), 1, 2, 2);
    wavImportFormat = keepInRange (readInt (f, "WAV_IMPORT_FORMAT", 3), 1, 3, 3);
    editorVersion = readInt (f, "EDITOR_VERSION", 0);
    presetsPrompt = readBool (f, "PRESETS_PROMPT", false);
    presetsVersionMajor = readInt (f, "PRESETS_VERSION_MAJOR", 0);
    presetsVersionMinor = readInt (f, "PRESETS_VERSION_MINOR", 0);

    // Read only, never written back: an empty text or 0 keeps the model
    // service client's built-in value.
    tone3000ApiUrl = f.getValue ("TONE3000_API_URL").trim();
    tone3000WebUrl = f.getValue ("TONE3000_WEB_URL").trim();
    tone3000ClientId = f.getValue ("TONE3000_CLIENT_ID").trim();
    tone3000RedirectPort = keepInRange (readInt (f, "TONE3000_REDIRECT_PORT", 0), 0, 65535, 0);

    if (! parseIrCipherKey (f.getValue ("IR_CIPHER_KEY"), irCipherKey))
        irCipherKey = builtInIrCipherKey;
    setIrCipherBaseKey (irCipherKey);

    loadColourAssignments();
}

bool GlobalConfiguration::parseIrCipherKey (const juce::String& text, std::array<uint32_t, 4>& key)
{
    const auto digits = text.trim();
    if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return false;
    for (int i = 0; i < 4; ++i)
        key[static_cast<size_t> (i)] = static_cast<uint32_t> (digits.substring (8 * i, 8 * i + 8).getHexValue64());
    return true;
}

void GlobalConfiguration::ensureTemplatesFolder()
{
    const auto folder = fileFromSetting (templatesDir);
    if (folder != juce::File() && folder.isDirectory())
        return;

    const auto result = folder != juce::File()
                             ? folder.createDirectory()
                             : juce::Result::fail ("\"" + templatesDir + "\" is not a complete folder path.");
    if (result.failed())
        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Preset Templates",
                                             "Unable to create Templates directory: " + result.getErrorMessage()
                                                 + "\nPlease correct the Preset Templates path in the Preferences::Workspace.");
}

void GlobalConfiguration::loadColourAssignments()
{
    const auto file = getColourAssignmentFile();
    if (file == juce::File() || ! file.existsAsFile())
        return;

    // No colour file comes near this size; a larger one counts as unreadable.
    constexpr FileLimit colourFileLimit { 4 * 1024 * 1024, "any colour assignment file" };
    juce::MemoryBlock data;
    const bool readOk = readFileWithin (file, colourFileLimit, data).ok() && colourAssignments.readFrom (data);
    if (readOk)
    {
        colourFileProtected = false;
        return;
    }

    // One bad byte must not cost every assignment: keep the file under another
    // name before the next save writes the index over its place.
    colourFileProtected = ! moveUnreadableFileAside (file);
}

void GlobalConfiguration::noteSaveError (const juce::String& error)
{
    if (lastSaveError.isEmpty())
        lastSaveError = error;
}

bool GlobalConfiguration::save()
{
    // The generation layer only sets keys before calling this, which cannot
    // fail, so the error of a save starts here.
    clearSaveError();
    bool ok = true;

    if (openPropertiesFiles())
    {
        auto& f = *userFile;
        f.setValue ("MRU_DIRECTORY", mruDirectory);
        f.setValue ("MRU_DIR_IMPORT", mruDirImport);
        f.setValue ("MRU_SYSEX_INFO", mruSysExInfo);
        f.setValue ("MAIN_WINDOW_STATE", mainWindowState);
        f.setValue ("TARQONCHANGE_WINDOW_STATE", tarqonChangeWindowState);
        if (tone3000WindowState.isNotEmpty())
            f.setValue ("TONE3000_WINDOW_STATE", tone3000WindowState);
        if (tone3000AuditionGuidance.isNotEmpty())
            f.setValue ("TONE3000_AUDITION_GUIDANCE", tone3000AuditionGuidance);
        f.setValue ("SNAPSHOTS_DIR", snapshotsDir);
        f.setValue ("EFFECT_DEFS_DIR", effectDefsDir);
        f.setValue ("BLOCKS_DEFS_DIR", blocksDefsDir);
        f.setValue ("TEMPLATES_DIR", templatesDir);
        f.setValue ("MIDI_IN", midiIn);
        f.setValue ("MIDI_OUT", midiOut);
        f.setValue ("MOUSE_SCROLLING", mouseScrolling);
        f.setValue ("KNOB_TRACKING", knobTracking);
        f.setValue ("LANGUAGE", language);
        f.setValue ("PROMPT_MANAGER_LOAD", promptManagerLoad);
        f.setValue ("PROMPT_MANAGER_WAIT_TIME", promptManagerWaitTime);
        f.setValue ("PROMPT_MANAGER_RESYNC", promptManagerResync);
        f.setValue ("SHOW_TOOLTIPS", showTooltips);
        f.setValue ("CHECK_FOR_UPDATE", checkForUpdate);
        f.setValue ("ALLOW_MORE_THAN_ONE", allowMoreThanOne);
        f.setValue ("SEARCH_NUMBER_AND_NAME", searchNumberAndName);
        f.setValue ("BROWSER_RECURSE_DIRECTORIES", browserRecurseDirectories);
        f.setValue ("BROWSER_PRESET_CLEAR_LIST", browserPresetClearList);
        f.setValue ("BROWSER_CAB_CLEAR_LIST", browserCabClearList);
        f.setValue ("BROWSER_SCRATCHPAD", browserScratchpad);
        f.setValue ("BROWSER_SPLITTER_PRESET", static_cast<double> (browserSplitterPreset));
        f.setValue ("BROWSER_SPLITTER_CAB", static_cast<double> (browserSplitterCab));
        f.setValue ("BROWSER_SPLITTER_NAM", static_cast<double> (browserSplitterNam));
        f.setValue ("CHECK_AUTO_PAUSE_ON_RESYNC", checkAutoPauseOnResync);
        f.setValue ("IR_PROCESSING_MODE", irProcessingMode);
        f.setValue ("IR_OUTPUT_FORMAT", irOutputFormat);
        f.setValue ("WAV_IMPORT_FORMAT", wavImportFormat);
        f.setValue ("EDITOR_VERSION", editorVersionNumber);
        f.setValue ("PRESETS_PROMPT", presetsPrompt);
        f.setValue ("PRESETS_VERSION_MAJOR", presetsVersionMajor);
        f.setValue ("PRESETS_VERSION_MINOR", presetsVersionMinor);

        // Written now rather than from the file's timer, so that a failure is
        // known to the caller. The file writes a temporary sibling and moves it
        // over the old file.
        if (! f.saveIfNeeded())
        {
            noteSaveError ("Unable to write the settings file \"" + getSettingsFile().getFullPathName() + "\".");
            ok = false;
        }
    }
    else
    {
        const auto file = getSettingsFile();
        noteSaveError (file == juce::File()
                           ? juce::String ("The settings folder is unknown; the settings were not saved.")
                           : "The settings file \"" + file.getFullPathName()
                                 + "\" could not be read or moved aside; it was left as it is and the settings were not saved.");
        ok = false;
    }

    return saveColourAssignments() && ok;
}

bool GlobalConfiguration::saveColourAssignments()
{
    const auto file = getColourAssignmentFile();
    if (file == juce::File())
    {
        noteSaveError ("The settings folder is unknown; the colour assignments were not saved.");
        return false;
    }

    if (colourFileProtected)
    {
        noteSaveError ("The colour-assignment file \"" + file.getFullPathName()
                       + "\" could not be read or moved aside; it was left as it is and the colour assignments were not saved.");
        return false;
    }

    const auto folderResult = file.getParentDirectory().createDirectory();
    juce::MemoryBlock data;
    colourAssignments.writeTo (data);

    if (folderResult.failed() || ! replaceFileWithData (file, data))
    {
        noteSaveError ("Unable to write the colour-assignment file \"" + file.getFullPathName() + "\".");
        return false;
    }
    return true;
}

juce::String GlobalConfiguration::getRecentFolder()
{
    ensureDocumentsFolderIfMissing (mruDirectory);
    return mruDirectory;
}

juce::String GlobalConfiguration::getImportFolder()
{
    ensureDocumentsFolderIfMissing (mruDirImport);
    return mruDirImport;
}

juce::String GlobalConfiguration::getSysExInfoFolder()
{
    ensureDocumentsFolderIfMissing (mruSysExInfo);
    return mruSysExInfo;
}

juce::String GlobalConfiguration::getTemplatesFolder()
{
    ensureDocumentsFolderIfMissing (templatesDir);
    return templatesDir;
}

void GlobalConfiguration::ensureDocumentsFolderIfMissing (juce::String& folder)
{
    if (folder.isEmpty() || ! fileFromSetting (folder).exists())
        folder = getDocumentsFolderPath();
}

void GlobalConfiguration::resetMidiPortsToDefaults()
{
    midiIn = defaultMidiIn;
    midiOut = defaultMidiOut;
}

void GlobalConfiguration::getDefaultMidiPorts (juce::String& in, juce::String& out) const
{
    in = defaultMidiIn;
    out = defaultMidiOut;
}

//==============================================================================
Tier3GlobalConfiguration::Tier3GlobalConfiguration (const juce::String& defaultMidiInName,
                                                    const juce::String& defaultMidiOutName,
                                                    const juce::String& colourAssignmentFileName)
    : GlobalConfiguration (defaultMidiInName, defaultMidiOutName, colourAssignmentFileName)
{
}

void Tier3GlobalConfiguration::load()
{
    if (openPropertiesFiles())
    {
        auto& f = *getUserFile();
        exportStripGlobals = readBool (f, "EXPORT_STRIP_GLOBALS", false);
        snapshotStripGlobals = readBool (f, "SNAPSHOT_STRIP_GLOBALS", false);
        promptEdited = readBool (f, "PROMPT_EDITED", false);
        defaultAllBanks = readBool (f, "DEFAULT_ALL_BANKS", true);
        pkDevice = readInt (f, "PK_DEVICE", 0);
        promptPkMlm = readBool (f, "PROMPT_PK_MLM", true);
        promptManagerSave = readBool (f, "PROMPT_MANAGER_SAVE", true);
        defaultAmpIdeal = readBool (f, "DEFAULT_AMP_IDEAL", false);
        refreshScratchpads = readBool (f, "REFRESH_SCRATCHPADS", true);
        readPresetsAtStartup = readBool (f, "READ_PRESETS_AT_STARTUP", defaultReadPresetsAtStartup);
        readCabsAtStartup = readBool (f, "READ_CABS_AT_STARTUP", defaultReadCabsAtStartup);
        presetPickerSort = readBool (f, "PRESET_PICKER_SORT", presetPickerSort);
        presetPickerPkBanks = readBool (f, "PRESET_PICKER_PK_BANKS", presetPickerPkBanks);
        const auto rate = readInt (f, "GLOBAL_REFRESH_RATE", 1);
        refreshRate = rate >= 4 ? 3 : (rate <= 0 ? 1 : rate);
        levelingWindowState = f.getValue ("LEVELING_WINDOW_STATE", {});
        metersWindowState = f.getValue ("METERS_WINDOW_STATE", {});
        metersEnabledSections = readInt (f, "METERS_ENABLED_SECTIONS", 1);
        presetMru = f.getValue ("PRESET_MRU", {});
        knobContrast = keepInRange (readInt (f, "KNOB_CONTRAST", 3), 1, 3, 3);
        clearCacheRequest = readBool (f, "CLEAR_CACHE", false);
    }

    GlobalConfiguration::load();
    applyRefreshRate();
}

bool Tier3GlobalConfiguration::save()
{
    if (openPropertiesFiles())
    {
        auto& f = *getUserFile();
        f.setValue ("EXPORT_STRIP_GLOBALS", exportStripGlobals);
        f.setValue ("SNAPSHOT_STRIP_GLOBALS", snapshotStripGlobals);
        f.setValue ("PROMPT_EDITED", promptEdited);
        f.setValue ("DEFAULT_ALL_BANKS", defaultAllBanks);
        f.setValue ("PK_DEVICE", pkDevice);
        f.setValue ("PROMPT_PK_MLM", promptPkMlm);
        f.setValue ("PROMPT_MANAGER_SAVE", promptManagerSave);
        f.setValue ("DEFAULT_AMP_IDEAL", defaultAmpIdeal);
        f.setValue ("REFRESH_SCRATCHPADS", refreshScratchpads);
        f.setValue ("READ_PRESETS_AT_STARTUP", readPresetsAtStartup);
        f.setValue ("READ_CABS_AT_STARTUP", readCabsAtStartup);
        f.setValue ("GLOBAL_REFRESH_RATE", refreshRate);
        f.setValue ("LEVELING_WINDOW_STATE", levelingWindowState);
        f.setValue ("METERS_WINDOW_STATE", metersWindowState);
        f.setValue ("METERS_ENABLED_SECTIONS", metersEnabledSections);
        f.setValue ("PRESET_MRU", presetMru);
        f.setValue ("PRESET_PICKER_SORT", presetPickerSort);
        f.setValue ("PRESET_PICKER_PK_BANKS", presetPickerPkBanks);
        f.setValue ("KNOB_CONTRAST", knobContrast);
        f.setValue ("CLEAR_CACHE", clearCacheRequest);
    }

    return GlobalConfiguration::save();
}

void Tier3GlobalConfiguration::applyRefreshRate()
{
    const auto r = refreshRate;
    refreshIntervals = { 750, 500, r * 100, r * 33, r * 33, r * 600, r * 100, r * 500 };
}

void Tier3GlobalConfiguration::clearRefreshIntervals()
{
    refreshIntervals.fill (0);
}

void Tier3GlobalConfiguration::changeBusyCount (bool done)
{
    if (! done)
        ++busyOperationCount;
    else if (busyOperationCount > 0)
        --busyOperationCount;
}

//==============================================================================
TARQON_IMPLEMENT_SINGLETON (K3GlobalConfiguration)

K3GlobalConfiguration::K3GlobalConfiguration()
    : Tier3GlobalConfiguration (defaultPortName, defaultPortName, colourAssignmentFileName)
{
    defaultReadPresetsAtStartup = true;
    defaultReadCabsAtStartup = true;
    readPresetsAtStartup = true;
    readCabsAtStartup = true;
}
