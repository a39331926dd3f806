#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "base/NameIdIndex.h"
#include "base/XmlPropertiesFile.h"
#include "base/IrCipherBaseKey.h"
#include "base/SingletonHolder.h"

#include <array>
#include <cstdint>
#include <memory>

// The settings store: every user preference and remembered state of the
// program, kept in one XML properties file "Tarqon-Edit III.settings" in the
// application-data folder, with the colour-assignment index and its file
// beside it.
//
// Three layers form one object: GlobalConfiguration (file handling, the base
// keys, folders, MIDI port names, colour assignments), Tier3GlobalConfiguration
// (the generation keys and the refresh record) and K3GlobalConfiguration (the
// device's constructor values).
//
// Other parts read and write the members directly; load() reads them from the
// files and save() writes them back. Everything here runs on the message
// thread; the store has no lock of its own.
class GlobalConfiguration
{
public:
    // Sets the file options, the folder defaults and every member; reads
    // nothing. An empty colour file name gives "color-assignments.dat".
    GlobalConfiguration (const juce::String& defaultMidiInName,
                         const juce::String& defaultMidiOutName,
                         const juce::String& colourAssignmentFileName);
    virtual ~GlobalConfiguration();

    // Reads every key of the file (opening it on first use), clamping numbers
    // that are out of range, then the colour-assignment file. A settings or
    // colour file that exists but cannot be read is moved aside (renamed, never
    // deleted) so that the next save does not overwrite it.
    virtual void load();
    // Writes every key and replaces the settings file and the colour-assignment
    // file, each through a temporary sibling that is moved over the old file.
    // False when either could not be written; getLastSaveError() says why.
    virtual bool save();

    juce::String getLastSaveError() const { return lastSaveError; }

    // Folder settings made valid for a file chooser first: an empty setting or
    // one that names nothing on disk becomes the Documents folder.
    juce::String getRecentFolder();
    juce::String getImportFolder();
    juce::String getSysExInfoFolder();
    juce::String getTemplatesFolder();
    // Replaces an empty path, or one that names nothing on disk, with the
    // user's Documents folder (empty when that folder is unknown).
    static void ensureDocumentsFolderIfMissing (juce::String& folder);

    void resetMidiPortsToDefaults();
    void getDefaultMidiPorts (juce::String& in, juce::String& out) const;

    juce::File getSettingsFile() const;
    juce::File getColourAssignmentFile() const;

    // The version of this editor as written to "EDITOR_VERSION":
    // major * 65536 + minor * 256 + patch of 1.15.03.
    static constexpr int editorVersionNumber = 0x10F03;

    //==============================================================================
    // Members of the base keys (file key in the comment).
    juce::String mruDirectory;              // MRU_DIRECTORY
    juce::String mruDirImport;              // MRU_DIR_IMPORT
    juce::String mruSysExInfo;              // MRU_SYSEX_INFO
    juce::String mainWindowState;           // MAIN_WINDOW_STATE
    juce::String tarqonChangeWindowState;   // TARQONCHANGE_WINDOW_STATE
    juce::String tone3000WindowState;       // TONE3000_WINDOW_STATE
    juce::String tone3000AuditionGuidance;  // TONE3000_AUDITION_GUIDANCE
    juce::String snapshotsDir;              // SNAPSHOTS_DIR
    juce::String effectDefsDir;             // EFFECT_DEFS_DIR
    juce::String blocksDefsDir;             // BLOCKS_DEFS_DIR
    juce::String templatesDir;              // TEMPLATES_DIR
    juce::String midiIn;                    // MIDI_IN
    juce::String midiOut;                   // MIDI_OUT
    int mouseScrolling = 1;                 // MOUSE_SCROLLING: 1 default, 2 reversed, 3 disabled
    int knobTracking = 1;                   // KNOB_TRACKING: 1 linear, 2 circular
    int language = 1;                       // LANGUAGE (always 1)
    bool promptManagerLoad = true;          // PROMPT_MANAGER_LOAD
    bool promptManagerWaitTime = true;      // PROMPT_MANAGER_WAIT_TIME
    bool promptManagerResync = true;        // PROMPT_MANAGER_RESYNC
    bool showTooltips = true;               // SHOW_TOOLTIPS
    bool checkForUpdate = true;             // CHECK_FOR_UPDATE
    bool allowMoreThanOne = false;          // ALLOW_MORE_THAN_ONE
    bool searchNumberAndName = true;        // SEARCH_NUMBER_AND_NAME
    bool browserRecurseDirectories = true;  // BROWSER_RECURSE_DIRECTORIES
    bool browserPresetClearList = true;     // BROWSER_PRESET_CLEAR_LIST
    bool browserCabClearList = true;        // BROWSER_CAB_CLEAR_LIST
    int browserScratchpad = 0;              // BROWSER_SCRATCHPAD
    float browserSplitterPreset = 0.0f;     // BROWSER_SPLITTER_PRESET
    float browserSplitterCab = 0.0f;        // BROWSER_SPLITTER_CAB
    float browserSplitterNam = 0.0f;        // BROWSER_SPLITTER_NAM
    bool checkAutoPauseOnResync = true;     // CHECK_AUTO_PAUSE_ON_RESYNC
    int irProcessingMode = 3;               // IR_PROCESSING_MODE: 1 none, 2 auto trim, 3 minimum phase
    int irOutputFormat = 2;                 // IR_OUTPUT_FORMAT: 1 or 2
    int wavImportFormat = 3;                // WAV_IMPORT_FORMAT: 1 left, 2 right, 3 both
    int editorVersion = 0;                  // EDITOR_VERSION as read (written as editorVersionNumber)
    bool presetsPrompt = true;              // PRESETS_PROMPT
    int presetsVersionMajor = 0;            // PRESETS_VERSION_MAJOR
    int presetsVersionMinor = 0;            // PRESETS_VERSION_MINOR

    // The model service: its API address, web site, client id and the
    // loopback port of the sign-in redirect. Read only, never written back;
    // an empty text or 0 keeps the client's built-in value.
    juce::String tone3000ApiUrl;            // TONE3000_API_URL
    juce::String tone3000WebUrl;            // TONE3000_WEB_URL
    juce::String tone3000ClientId;          // TONE3000_CLIENT_ID
    int tone3000RedirectPort = 0;           // TONE3000_REDIRECT_PORT: 0 to 65535

    // IR_CIPHER_KEY: the base key of the IR data cipher, 32 hexadecimal
    // digits (the four key words in order, most significant digit first).
    // Read only, never written back; a missing or malformed value gives the
    // built-in key. load() hands it to the cipher. The key only obscures IR
    // data and must match the unit's firmware; it is no secret, but it is
    // never logged or shown either.
    std::array<uint32_t, 4> irCipherKey = builtInIrCipherKey;
    static constexpr std::array<uint32_t, 4> builtInIrCipherKey = ::builtInIrCipherKey;

    // The key of a text of exactly 32 hexadecimal digits; false otherwise.
    static bool parseIrCipherKey (const juce::String& text, std::array<uint32_t, 4>& key);

    //==============================================================================
    // Members that are not stored.
    juce::String workspaceFolder;           // Documents/Quorvel Audio/Tarqon-Edit III/
    juce::String defaultMidiIn, defaultMidiOut;
    juce::String colourFileName;
    NameIdIndex colourAssignments;
    bool usePortIndexes = false;
    juce::int32 inputPortIndex = -1;
    juce::int32 outputPortIndex = -1;
    bool newDeviceChosen = false;
    juce::int16 presetNumberOffset = 0;
    // Presets per bank of the foot controller, mirrored from the unit's
    // global setting; 0 while unknown. The list pickers group their columns
    // by it.
    juce::uint16 pkBankSize = 0;

protected:
    // Opens the user properties file when it is not open yet; false when no
    // file can be opened (the keys are then neither read nor written).
    bool openPropertiesFiles();
    XmlPropertiesFile* getUserFile() const noexcept { return userFile.get(); }

    // Notes a failure of save(); the first one of a save is kept.
    void noteSaveError (const juce::String& error);
    void clearSaveError() { lastSaveError.clear(); }

    static int readInt (XmlPropertiesFile&, const char* key, int defaultValue);
    static bool readBool (XmlPropertiesFile&, const char* key, bool defaultValue);

private:
    void ensureTemplatesFolder();
    void loadColourAssignments();
    bool saveColourAssignments();

    juce::PropertiesFile::Options options;
    std::unique_ptr<XmlPropertiesFile> userFile;
    // Set when an unreadable colour file could not be moved aside: that file
    // is then never written over. (An unreadable settings file that cannot be
    // moved aside is never opened, so it is never written over either.)
    bool colourFileProtected = false;
    juce::String lastSaveError;

    JUCE_DECLARE_NON_COPYABLE (GlobalConfiguration)
};

//==============================================================================
class Tier3GlobalConfiguration : public GlobalConfiguration
{
public:
    Tier3GlobalConfiguration (const juce::String& defaultMidiInName,
                              const juce::String& defaultMidiOutName,
                              const juce::String& colourAssignmentFileName);

    void load() override;
    bool save() override;

    // Refresh record: intervals 1 and 2 are 750 and 500 ms; 3 to 8 are r times
    // 100, 33, 33, 600, 100 and 500 ms with r the refresh rate.
    void applyRefreshRate();
    void clearRefreshIntervals();

    bool isBusy() const noexcept { return busyOperationCount > 0; }
    // false: one more busy operation; true: one fewer, not below 0.
    void changeBusyCount (bool done);

    static constexpr int numRefreshIntervals = 8;

    // Members of the generation keys.
    bool exportStripGlobals = false;        // EXPORT_STRIP_GLOBALS
    bool snapshotStripGlobals = false;      // SNAPSHOT_STRIP_GLOBALS
    bool promptEdited = false;              // PROMPT_EDITED
    bool defaultAllBanks = true;            // DEFAULT_ALL_BANKS
    int pkDevice = 12;                      // PK_DEVICE
    bool promptPkMlm = true;                // PROMPT_PK_MLM
    bool promptManagerSave = true;          // PROMPT_MANAGER_SAVE
    bool defaultAmpIdeal = false;           // DEFAULT_AMP_IDEAL
    bool refreshScratchpads = true;         // REFRESH_SCRATCHPADS
    bool readPresetsAtStartup = false;      // READ_PRESETS_AT_STARTUP
    bool readCabsAtStartup = false;         // READ_CABS_AT_STARTUP
    bool presetPickerSort = false;          // PRESET_PICKER_SORT
    bool presetPickerPkBanks = false;       // PRESET_PICKER_PK_BANKS
    int refreshRate = 1;                    // GLOBAL_REFRESH_RATE: 1 fast, 2 medium, 3 slow
    juce::String levelingWindowState;       // LEVELING_WINDOW_STATE
    juce::String metersWindowState;         // METERS_WINDOW_STATE
    int metersEnabledSections = 1;          // METERS_ENABLED_SECTIONS
    juce::String presetMru;                 // PRESET_MRU
    int knobContrast = 3;                   // KNOB_CONTRAST: 1 low, 2 medium, 3 high
    // CLEAR_CACHE: the cached name lists of the saved definitions (preset
    // names, user cab names) are to be emptied at the next connection, so
    // that the unit's names fill them anew; the block editor clears the
    // request when it has done so.
    bool clearCacheRequest = false;

    // Not stored.
    std::array<juce::int32, numRefreshIntervals> refreshIntervals {};
    juce::int32 busyOperationCount = 0;
    uint8_t midiChannel = 1;                // channel of the control changes sent to the unit, 1 to 16
    bool defaultReadPresetsAtStartup = false;
    bool defaultReadCabsAtStartup = false;
};

//==============================================================================
// The settings store of this device: default ports "Tarqon III", the colour
// file "color-assignments_iii.dat", preset and cab names read at start-up.
class K3GlobalConfiguration : public Tier3GlobalConfiguration
{
public:
    K3GlobalConfiguration();

    static constexpr const char* defaultPortName = "Tarqon III";
    static constexpr const char* colourAssignmentFileName = "color-assignments_iii.dat";

    TARQON_DECLARE_SINGLETON (K3GlobalConfiguration)
};
