#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "base/GlobalConfiguration.h"
#include "app/ModelServiceSettings.h"
#include "irnam/ir/IrDataCipher.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#include <map>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace globalconfigurationtest
{
namespace
{
using Values = std::map<juce::String, juce::String>;

// Every member that a key stores, by key, as text.
Values snapshotOf (const K3GlobalConfiguration& c)
{
    auto b = [] (bool v) { return juce::String (v ? "true" : "false"); };
    auto i = [] (int v) { return juce::String (v); };
    auto f = [] (float v) { return juce::String (v, 9); };
    return {
        { "MRU_DIRECTORY", c.mruDirectory },
        { "MRU_DIR_IMPORT", c.mruDirImport },
        { "MRU_SYSEX_INFO", c.mruSysExInfo },
        { "MAIN_WINDOW_STATE", c.mainWindowState },
        { "TARQONCHANGE_WINDOW_STATE", c.tarqonChangeWindowState },
        { "TONE3000_WINDOW_STATE", c.tone3000WindowState },
        { "TONE3000_AUDITION_GUIDANCE", c.tone3000AuditionGuidance },
        { "SNAPSHOTS_DIR", c.snapshotsDir },
        { "EFFECT_DEFS_DIR", c.effectDefsDir },
        { "BLOCKS_DEFS_DIR", c.blocksDefsDir },
        { "TEMPLATES_DIR", c.templatesDir },
        { "MIDI_IN", c.midiIn },
        { "MIDI_OUT", c.midiOut },
        { "MOUSE_SCROLLING", i (c.mouseScrolling) },
        { "KNOB_TRACKING", i (c.knobTracking) },
        { "LANGUAGE", i (c.language) },
        { "PROMPT_MANAGER_LOAD", b (c.promptManagerLoad) },
        { "PROMPT_MANAGER_WAIT_TIME", b (c.promptManagerWaitTime) },
        { "PROMPT_MANAGER_RESYNC", b (c.promptManagerResync) },
        { "SHOW_TOOLTIPS", b (c.showTooltips) },
        { "CHECK_FOR_UPDATE", b (c.checkForUpdate) },
        { "ALLOW_MORE_THAN_ONE", b (c.allowMoreThanOne) },
        { "SEARCH_NUMBER_AND_NAME", b (c.searchNumberAndName) },
        { "BROWSER_RECURSE_DIRECTORIES", b (c.browserRecurseDirectories) },
        { "BROWSER_PRESET_CLEAR_LIST", b (c.browserPresetClearList) },
        { "BROWSER_CAB_CLEAR_LIST", b (c.browserCabClearList) },
        { "BROWSER_SCRATCHPAD", i (c.browserScratchpad) },
        { "BROWSER_SPLITTER_PRESET", f (c.browserSplitterPreset) },
        { "BROWSER_SPLITTER_CAB", f (c.browserSplitterCab) },
        { "BROWSER_SPLITTER_NAM", f (c.browserSplitterNam) },
        { "CHECK_AUTO_PAUSE_ON_RESYNC", b (c.checkAutoPauseOnResync) },
        { "IR_PROCESSING_MODE", i (c.irProcessingMode) },
        { "IR_OUTPUT_FORMAT", i (c.irOutputFormat) },
        { "WAV_IMPORT_FORMAT", i (c.wavImportFormat) },
        { "EDITOR_VERSION", i (c.editorVersion) },
        { "PRESETS_PROMPT", b (c.presetsPrompt) },
        { "PRESETS_VERSION_MAJOR", i (c.presetsVersionMajor) },
        { "PRESETS_VERSION_MINOR", i (c.presetsVersionMinor) },
        { "EXPORT_STRIP_GLOBALS", b (c.exportStripGlobals) },
        { "SNAPSHOT_STRIP_GLOBALS", b (c.snapshotStripGlobals) },
        { "PROMPT_EDITED", b (c.promptEdited) },
        { "DEFAULT_ALL_BANKS", b (c.defaultAllBanks) },
        { "PK_DEVICE", i (c.pkDevice) },
        { "PROMPT_PK_MLM", b (c.promptPkMlm) },
        { "PROMPT_MANAGER_SAVE", b (c.promptManagerSave) },
        { "DEFAULT_AMP_IDEAL", b (c.defaultAmpIdeal) },
        { "REFRESH_SCRATCHPADS", b (c.refreshScratchpads) },
        { "READ_PRESETS_AT_STARTUP", b (c.readPresetsAtStartup) },
        { "READ_CABS_AT_STARTUP", b (c.readCabsAtStartup) },
        { "PRESET_PICKER_SORT", b (c.presetPickerSort) },
        { "PRESET_PICKER_PK_BANKS", b (c.presetPickerPkBanks) },
        { "GLOBAL_REFRESH_RATE", i (c.refreshRate) },
        { "LEVELING_WINDOW_STATE", c.levelingWindowState },
        { "METERS_WINDOW_STATE", c.metersWindowState },
        { "METERS_ENABLED_SECTIONS", i (c.metersEnabledSections) },
        { "PRESET_MRU", c.presetMru },
        { "KNOB_CONTRAST", i (c.knobContrast) },
        { "CLEAR_CACHE", b (c.clearCacheRequest) },
    };
}

// The order in which a save writes the keys into a new file.
const juce::StringArray writingOrder {
    "EXPORT_STRIP_GLOBALS", "SNAPSHOT_STRIP_GLOBALS", "PROMPT_EDITED", "DEFAULT_ALL_BANKS", "PK_DEVICE",
    "PROMPT_PK_MLM", "PROMPT_MANAGER_SAVE", "DEFAULT_AMP_IDEAL", "REFRESH_SCRATCHPADS", "READ_PRESETS_AT_STARTUP",
    "READ_CABS_AT_STARTUP", "GLOBAL_REFRESH_RATE", "LEVELING_WINDOW_STATE", "METERS_WINDOW_STATE",
    "METERS_ENABLED_SECTIONS", "PRESET_MRU", "PRESET_PICKER_SORT", "PRESET_PICKER_PK_BANKS", "KNOB_CONTRAST",
    "CLEAR_CACHE",
    "MRU_DIRECTORY", "MRU_DIR_IMPORT", "MRU_SYSEX_INFO", "MAIN_WINDOW_STATE", "TARQONCHANGE_WINDOW_STATE",
    "TONE3000_WINDOW_STATE", "TONE3000_AUDITION_GUIDANCE", "SNAPSHOTS_DIR", "EFFECT_DEFS_DIR", "BLOCKS_DEFS_DIR",
    "TEMPLATES_DIR", "MIDI_IN", "MIDI_OUT", "MOUSE_SCROLLING", "KNOB_TRACKING", "LANGUAGE", "PROMPT_MANAGER_LOAD",
    "PROMPT_MANAGER_WAIT_TIME", "PROMPT_MANAGER_RESYNC", "SHOW_TOOLTIPS", "CHECK_FOR_UPDATE", "ALLOW_MORE_THAN_ONE",
    "SEARCH_NUMBER_AND_NAME", "BROWSER_RECURSE_DIRECTORIES", "BROWSER_PRESET_CLEAR_LIST", "BROWSER_CAB_CLEAR_LIST",
    "BROWSER_SCRATCHPAD", "BROWSER_SPLITTER_PRESET", "BROWSER_SPLITTER_CAB", "BROWSER_SPLITTER_NAM",
    "CHECK_AUTO_PAUSE_ON_RESYNC", "IR_PROCESSING_MODE", "IR_OUTPUT_FORMAT", "WAV_IMPORT_FORMAT", "EDITOR_VERSION",
    "PRESETS_PROMPT", "PRESETS_VERSION_MAJOR", "PRESETS_VERSION_MINOR"
};

class GlobalConfigurationTest : public testsupport::TempHomeTest
{
protected:
    juce::File settingsFile() const
    {
        return Folders::get().getAppDataFolder().getChildFile ("Tarqon-Edit III.settings");
    }

    juce::File colourFile() const
    {
        return Folders::get().getAppDataFolder().getChildFile ("color-assignments_iii.dat");
    }

    // Writes a settings file in the store's format with the given values.
    void writeSettings (const Values& values) const
    {
        juce::XmlElement root ("PROPERTIES");
        for (auto& [key, value] : values)
        {
            auto* e = root.createNewChildElement ("VALUE");
            e->setAttribute ("name", key);
            e->setAttribute ("val", value);
        }
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (root.writeTo (settingsFile()));
    }

    // The keys of the settings file in file order, and their values.
    juce::StringPairArray readSettings() const
    {
        juce::StringPairArray result;
        auto root = parseXmlFile (settingsFile(), { 16 * 1024 * 1024, "any settings file" });
        if (root == nullptr)
            return result;
        EXPECT_TRUE (root->hasTagName ("PROPERTIES"));
        for (auto* e : root->getChildWithTagNameIterator ("VALUE"))
            result.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
        return result;
    }

    // Loads a fresh store from the files, as a new run of the program would.
    std::unique_ptr<K3GlobalConfiguration> loadFresh() const
    {
        auto c = std::make_unique<K3GlobalConfiguration>();
        c->load();
        return c;
    }
};
}

TEST_F (GlobalConfigurationTest, WithoutAFileEveryKeyTakesItsDefault)
{
    auto c = loadFresh();
    const auto sep = juce::File::getSeparatorString();
    const auto workspace = Folders::get().getWorkspaceFolder().getFullPathName() + sep;
    const auto documents = Folders::get().getDocumentsFolder().getFullPathName();

    Values expected = {
        { "MRU_DIRECTORY", workspace },
        { "MRU_DIR_IMPORT", documents },
        { "MRU_SYSEX_INFO", documents },
        { "MAIN_WINDOW_STATE", "" },
        { "TARQONCHANGE_WINDOW_STATE", "" },
        { "TONE3000_WINDOW_STATE", "" },
        { "TONE3000_AUDITION_GUIDANCE", "" },
        { "SNAPSHOTS_DIR", workspace + "presets" + sep + "snapshots" + sep },
        { "EFFECT_DEFS_DIR", Folders::get().getAppDataFolder().getFullPathName() + sep },
        { "BLOCKS_DEFS_DIR", workspace + "blocks" + sep },
        { "TEMPLATES_DIR", workspace + "presets" + sep + "templates" + sep },
        { "MIDI_IN", "Tarqon III" },
        { "MIDI_OUT", "Tarqon III" },
        { "MOUSE_SCROLLING", "1" },
        { "KNOB_TRACKING", "1" },
        { "LANGUAGE", "1" },
        { "PROMPT_MANAGER_LOAD", "true" },
        { "PROMPT_MANAGER_WAIT_TIME", "true" },
        { "PROMPT_MANAGER_RESYNC", "true" },
        { "SHOW_TOOLTIPS", "true" },
        { "CHECK_FOR_UPDATE", "true" },
        { "ALLOW_MORE_THAN_ONE", "false" },
        { "SEARCH_NUMBER_AND_NAME", "true" },
        { "BROWSER_RECURSE_DIRECTORIES", "true" },
        { "BROWSER_PRESET_CLEAR_LIST", "true" },
        { "BROWSER_CAB_CLEAR_LIST", "true" },
        { "BROWSER_SCRATCHPAD", "0" },
        { "BROWSER_SPLITTER_PRESET", juce::String (0.3f, 9) },
        { "BROWSER_SPLITTER_CAB", juce::String (0.3f, 9) },
        { "BROWSER_SPLITTER_NAM", juce::String (0.3f, 9) },
        { "CHECK_AUTO_PAUSE_ON_RESYNC", "true" },
        { "IR_PROCESSING_MODE", "3" },
        { "IR_OUTPUT_FORMAT", "2" },
        { "WAV_IMPORT_FORMAT", "3" },
        { "EDITOR_VERSION", "0" },
        { "PRESETS_PROMPT", "false" },
        { "PRESETS_VERSION_MAJOR", "0" },
        { "PRESETS_VERSION_MINOR", "0" },
        { "EXPORT_STRIP_GLOBALS", "false" },
        { "SNAPSHOT_STRIP_GLOBALS", "false" },
        { "PROMPT_EDITED", "false" },
        { "DEFAULT_ALL_BANKS", "true" },
        { "PK_DEVICE", "0" },
        { "PROMPT_PK_MLM", "true" },
        { "PROMPT_MANAGER_SAVE", "true" },
        { "DEFAULT_AMP_IDEAL", "false" },
        { "REFRESH_SCRATCHPADS", "true" },
        { "READ_PRESETS_AT_STARTUP", "true" },
        { "READ_CABS_AT_STARTUP", "true" },
        { "PRESET_PICKER_SORT", "false" },
        { "PRESET_PICKER_PK_BANKS", "false" },
        { "GLOBAL_REFRESH_RATE", "1" },
        { "LEVELING_WINDOW_STATE", "" },
        { "METERS_WINDOW_STATE", "" },
        { "METERS_ENABLED_SECTIONS", "1" },
        { "PRESET_MRU", "" },
        { "KNOB_CONTRAST", "3" },
        { "CLEAR_CACHE", "false" },
    };
    EXPECT_EQ (snapshotOf (*c), expected);
    EXPECT_FALSE (settingsFile().exists()) << "loading writes nothing";
}

TEST_F (GlobalConfigurationTest, ConstructionValuesDifferFromTheDefaultsInFourKeys)
{
    K3GlobalConfiguration c;
    EXPECT_EQ (c.pkDevice, 12);
    EXPECT_TRUE (c.presetsPrompt);
    EXPECT_EQ (c.browserSplitterPreset, 0.0f);
    EXPECT_EQ (c.browserSplitterCab, 0.0f);
    EXPECT_EQ (c.browserSplitterNam, 0.0f);
    EXPECT_TRUE (c.readPresetsAtStartup);
    EXPECT_EQ (c.colourFileName, "color-assignments_iii.dat");

    Tier3GlobalConfiguration withoutColourName ("a", "b", {});
    EXPECT_EQ (withoutColourName.colourFileName, "color-assignments.dat");
    EXPECT_FALSE (withoutColourName.readPresetsAtStartup);
}

TEST_F (GlobalConfigurationTest, EveryKeyRoundTripsThroughTheFile)
{
    const auto defaults = snapshotOf (*loadFresh());

    K3GlobalConfiguration c;
    c.load();
    c.mruDirectory = "/data/mru";
    c.mruDirImport = "/data/import";
    c.mruSysExInfo = "/data/sysex";
    c.mainWindowState = "cs 10 20 1280 932";
    c.tarqonChangeWindowState = "a&b <c> \"quoted\"";
    c.tone3000WindowState = "10 10 800 600";
    c.tone3000AuditionGuidance = "Play softly.";
    c.snapshotsDir = "/data/snapshots/";
    c.effectDefsDir = "/data/defs/";
    c.blocksDefsDir = "/data/blocks/";
    c.templatesDir = root().getChildFile ("my templates").getFullPathName() + "/";
    c.midiIn = "USB MIDI In 2";
    c.midiOut = "USB MIDI Out 2";
    c.mouseScrolling = 2;
    c.knobTracking = 2;
    c.promptManagerLoad = false;
    c.promptManagerWaitTime = false;
    c.promptManagerResync = false;
    c.showTooltips = false;
    c.checkForUpdate = false;
    c.allowMoreThanOne = true;
    c.searchNumberAndName = false;
    c.browserRecurseDirectories = false;
    c.browserPresetClearList = false;
    c.browserCabClearList = false;
    c.browserScratchpad = 5;
    c.browserSplitterPreset = 0.25f;
    c.browserSplitterCab = 0.61803f;
    c.browserSplitterNam = 0.1f;
    c.checkAutoPauseOnResync = false;
    c.irProcessingMode = 2;
    c.irOutputFormat = 1;
    c.wavImportFormat = 2;
    c.presetsPrompt = true;
    c.presetsVersionMajor = 3;
    c.presetsVersionMinor = 7;
    c.exportStripGlobals = true;
    c.snapshotStripGlobals = true;
    c.promptEdited = true;
    c.defaultAllBanks = false;
    c.pkDevice = 3;
    c.promptPkMlm = false;
    c.promptManagerSave = false;
    c.defaultAmpIdeal = true;
    c.refreshScratchpads = false;
    c.readPresetsAtStartup = false;
    c.readCabsAtStartup = false;
    c.presetPickerSort = true;
    c.presetPickerPkBanks = true;
    c.refreshRate = 2;
    c.levelingWindowState = "leveling";
    c.metersWindowState = "meters";
    c.metersEnabledSections = 6;
    c.presetMru = "3,17,250";
    c.knobContrast = 2;
    c.clearCacheRequest = true;
    ASSERT_TRUE (c.save()) << c.getLastSaveError();

    auto written = snapshotOf (c);
    written["EDITOR_VERSION"] = "69379";
    for (auto& [key, value] : written)
    {
        if (key == "LANGUAGE")
            continue; // always 1
        EXPECT_NE (value, defaults.at (key)) << key << " must differ from its default for this test";
    }

    EXPECT_EQ (readSettings().getAllKeys(), writingOrder);
    EXPECT_EQ (snapshotOf (*loadFresh()), written);
}

TEST_F (GlobalConfigurationTest, OutOfRangeNumbersAreReplaced)
{
    struct Case { const char* key; const char* stored; int loaded; };
    const Case cases[] = {
        { "MOUSE_SCROLLING", "7", 1 },     { "MOUSE_SCROLLING", "0", 1 },     { "MOUSE_SCROLLING", "3", 3 },
        { "KNOB_TRACKING", "3", 1 },       { "KNOB_TRACKING", "2", 2 },
        { "IR_PROCESSING_MODE", "0", 1 },  { "IR_PROCESSING_MODE", "4", 1 },  { "IR_PROCESSING_MODE", "2", 2 },
        { "IR_OUTPUT_FORMAT", "3", 2 },    { "IR_OUTPUT_FORMAT", "0", 2 },    { "IR_OUTPUT_FORMAT", "1", 1 },
        { "WAV_IMPORT_FORMAT", "0", 3 },   { "WAV_IMPORT_FORMAT", "4", 3 },   { "WAV_IMPORT_FORMAT", "1", 1 },
        { "KNOB_CONTRAST", "0", 3 },       { "KNOB_CONTRAST", "4", 3 },       { "KNOB_CONTRAST", "1", 1 },
        { "GLOBAL_REFRESH_RATE", "9", 3 }, { "GLOBAL_REFRESH_RATE", "-2", 1 }, { "GLOBAL_REFRESH_RATE", "0", 1 },
        { "GLOBAL_REFRESH_RATE", "4", 3 }, { "GLOBAL_REFRESH_RATE", "2", 2 },
        { "LANGUAGE", "2", 1 },
        { "MOUSE_SCROLLING", "not a number", 1 },
    };

    for (const auto& tc : cases)
    {
        writeSettings ({ { tc.key, tc.stored } });
        auto c = loadFresh();
        const auto loaded = snapshotOf (*c).at (tc.key);
        EXPECT_EQ (loaded, juce::String (tc.loaded)) << tc.key << " = " << tc.stored;

        // The replacement reaches the file at the next save.
        ASSERT_TRUE (c->save());
        EXPECT_EQ (readSettings()[tc.key], juce::String (tc.loaded)) << tc.key << " = " << tc.stored;
        settingsFile().deleteFile();
    }
}

TEST_F (GlobalConfigurationTest, EditorVersionIsReadAsStoredAndAlwaysWrittenAsThisVersion)
{
    writeSettings ({ { "EDITOR_VERSION", "65536" } });
    auto c = loadFresh();
    EXPECT_EQ (c->editorVersion, 65536);

    ASSERT_TRUE (c->save());
    EXPECT_EQ (readSettings()["EDITOR_VERSION"], "69379");
    EXPECT_EQ (c->editorVersion, 65536) << "the member keeps the version that last saved the file";
    EXPECT_EQ (GlobalConfiguration::editorVersionNumber, 69379);
}

TEST_F (GlobalConfigurationTest, RefreshIntervalsFollowTheRefreshRate)
{
    struct Case { int storedRate; std::array<juce::int32, 8> intervals; };
    const Case cases[] = {
        { 1, { 750, 500, 100, 33, 33, 600, 100, 500 } },
        { 2, { 750, 500, 200, 66, 66, 1200, 200, 1000 } },
        { 3, { 750, 500, 300, 99, 99, 1800, 300, 1500 } },
        { 7, { 750, 500, 300, 99, 99, 1800, 300, 1500 } },
    };
    for (const auto& tc : cases)
    {
        writeSettings ({ { "GLOBAL_REFRESH_RATE", juce::String (tc.storedRate) } });
        auto c = loadFresh();
        EXPECT_EQ (c->refreshIntervals, tc.intervals) << "rate " << tc.storedRate;

        c->clearRefreshIntervals();
        EXPECT_EQ (c->refreshIntervals, (std::array<juce::int32, 8> {}));
        c->applyRefreshRate();
        EXPECT_EQ (c->refreshIntervals, tc.intervals);
    }
}

TEST_F (GlobalConfigurationTest, RefreshIntervalsAreSetAlsoWithoutASettingsFolder)
{
    // No application-data folder: nothing can be opened, yet the refresh
    // record is derived.
    class NoAppData final : public Folders
    {
    public:
        explicit NoAppData (Folders& f) : inner (f) {}
        juce::File getAppDataFolder() const override { return {}; }
        juce::File getWorkspaceFolder() const override { return inner.getWorkspaceFolder(); }
        juce::File getDocumentsFolder() const override { return inner.getDocumentsFolder(); }
        juce::File getDownloadsFolder() const override { return inner.getDownloadsFolder(); }
        juce::File getProgramFolder() const override { return inner.getProgramFolder(); }
        juce::File getTempFolder() const override { return inner.getTempFolder(); }
        juce::File getHomeFolder() const override { return inner.getHomeFolder(); }
        Folders& inner;
    };
    NoAppData folders (home->getFolders());
    Folders::setInstance (&folders);

    K3GlobalConfiguration c;
    c.refreshRate = 2;
    c.load();
    EXPECT_EQ (c.refreshIntervals[5], 1200);
    EXPECT_FALSE (c.save());
    EXPECT_TRUE (c.getLastSaveError().isNotEmpty());

    Folders::setInstance (&home->getFolders());
}

TEST_F (GlobalConfigurationTest, BusyCountNeverGoesBelowZero)
{
    K3GlobalConfiguration c;
    c.changeBusyCount (true);
    EXPECT_EQ (c.busyOperationCount, 0);
    EXPECT_FALSE (c.isBusy());
    c.changeBusyCount (false);
    c.changeBusyCount (false);
    EXPECT_TRUE (c.isBusy());
    c.changeBusyCount (true);
    c.changeBusyCount (true);
    c.changeBusyCount (true);
    EXPECT_EQ (c.busyOperationCount, 0);
}

TEST_F (GlobalConfigurationTest, BlankPortNamesGiveTheDevicesPorts)
{
    writeSettings ({ { "MIDI_IN", "   " }, { "MIDI_OUT", "  My Port  " } });
    auto c = loadFresh();
    EXPECT_EQ (c->midiIn, "Tarqon III");
    EXPECT_EQ (c->midiOut, "My Port");

    c->resetMidiPortsToDefaults();
    juce::String in, out;
    c->getDefaultMidiPorts (in, out);
    EXPECT_EQ (c->midiOut, "Tarqon III");
    EXPECT_EQ (in, "Tarqon III");
    EXPECT_EQ (out, "Tarqon III");
}

TEST_F (GlobalConfigurationTest, MissingKeysTakeTheirDefaultsNotTheConstructionValues)
{
    writeSettings ({ { "SHOW_TOOLTIPS", "0" } });
    auto c = loadFresh();
    EXPECT_FALSE (c->showTooltips);
    EXPECT_TRUE (c->readPresetsAtStartup);
    EXPECT_TRUE (c->readCabsAtStartup);
    EXPECT_EQ (c->pkDevice, 0);
    EXPECT_FALSE (c->presetsPrompt);
    EXPECT_FLOAT_EQ (c->browserSplitterCab, 0.3f);
}

TEST_F (GlobalConfigurationTest, DocumentsFolderReplacesMissingFolders)
{
    const auto documents = Folders::get().getDocumentsFolder().getFullPathName();
    const auto existing = root().getChildFile ("exists");
    existing.createDirectory();

    struct Case { juce::String path; juce::String result; };
    const Case cases[] = {
        { "", documents },
        { root().getChildFile ("missing").getFullPathName(), documents },
        { "relative/folder", documents },
        { existing.getFullPathName(), existing.getFullPathName() },
    };
    for (const auto& tc : cases)
    {
        auto path = tc.path;
        GlobalConfiguration::ensureDocumentsFolderIfMissing (path);
        EXPECT_EQ (path, tc.result) << tc.path;
    }

    K3GlobalConfiguration c;
    c.mruDirImport = root().getChildFile ("gone").getFullPathName();
    EXPECT_EQ (c.getImportFolder(), documents);
    EXPECT_EQ (c.mruDirImport, documents) << "the member itself is replaced";
    c.mruSysExInfo = existing.getFullPathName();
    EXPECT_EQ (c.getSysExInfoFolder(), existing.getFullPathName());
}

TEST_F (GlobalConfigurationTest, LoadMakesTheTemplatesFolder)
{
    auto c = loadFresh();
    EXPECT_TRUE (juce::File (c->templatesDir).isDirectory());
    EXPECT_EQ (c->getTemplatesFolder(), c->templatesDir);
}

TEST_F (GlobalConfigurationTest, TemplatesFolderThatCannotBeMadeIsReported)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);

    const auto blocker = root().getChildFile ("blocker");
    blocker.replaceWithText ("a file where a folder should be");
    const auto wanted = blocker.getChildFile ("templates").getFullPathName();
    writeSettings ({ { "TEMPLATES_DIR", wanted } });

    auto c = loadFresh();
    EXPECT_EQ (c->templatesDir, wanted) << "the setting is kept";
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[0].title, "Preset Templates");
    EXPECT_TRUE (shown[0].text.startsWith ("Unable to create Templates directory: ")) << shown[0].text;
    EXPECT_TRUE (shown[0].text.endsWith ("\nPlease correct the Preset Templates path in the Preferences::Workspace."));
    EXPECT_GT (shown[0].text.length(), 120) << "the failure text is part of the message";
}

//==============================================================================
TEST_F (GlobalConfigurationTest, ColourAssignmentsTravelWithEverySaveAndLoad)
{
    K3GlobalConfiguration c;
    c.load();
    EXPECT_FALSE (colourFile().exists());
    c.colourAssignments.addName (11, "Lead", 7);
    ASSERT_TRUE (c.save());
    ASSERT_TRUE (colourFile().existsAsFile());

    auto fresh = loadFresh();
    EXPECT_EQ (fresh->colourAssignments.findIdByName (11, "Lead"), 7);

    // A missing file leaves the index as it was.
    colourFile().deleteFile();
    fresh->load();
    EXPECT_EQ (fresh->colourAssignments.findIdByName (11, "Lead"), 7);
}

TEST_F (GlobalConfigurationTest, UnreadableColourFileIsKeptAsideAndNotOverwritten)
{
    {
        K3GlobalConfiguration c;
        c.load();
        for (int i = 0; i < 50; ++i)
            c.colourAssignments.addName (11, "Cab " + juce::String (i), 0xFF0000 + i);
        ASSERT_TRUE (c.save());
    }

    // One bad byte in the middle of the file.
    juce::MemoryBlock original;
    ASSERT_TRUE (colourFile().loadFileAsData (original));
    auto damaged = original;
    static_cast<juce::uint8*> (damaged.getData())[damaged.getSize() / 2] ^= 0x01;
    ASSERT_TRUE (colourFile().replaceWithData (damaged.getData(), damaged.getSize()));

    auto c = loadFresh();
    EXPECT_EQ (c->colourAssignments.size(), 0);
    const auto aside = colourFile().getSiblingFile ("color-assignments_iii.unreadable.dat");
    ASSERT_TRUE (aside.existsAsFile()) << "the unreadable file is kept under another name";
    EXPECT_FALSE (colourFile().exists());

    c->load(); // the second load of a start-up
    c->colourAssignments.addName (3, "New", 9);
    ASSERT_TRUE (c->save()) << c->getLastSaveError();

    juce::MemoryBlock kept;
    ASSERT_TRUE (aside.loadFileAsData (kept));
    EXPECT_EQ (kept, damaged) << "the saved index did not replace the user's old file";
    EXPECT_EQ (loadFresh()->colourAssignments.findIdByName (3, "New"), 9);

    // A second unreadable file does not replace the first one set aside.
    ASSERT_TRUE (colourFile().replaceWithData (damaged.getData(), damaged.getSize()));
    loadFresh();
    EXPECT_TRUE (aside.existsAsFile());
    EXPECT_EQ (aside.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.unreadable*.dat").size(), 2);
}

TEST_F (GlobalConfigurationTest, FailedColourFileWriteIsReported)
{
    // A folder (not empty) where the colour file belongs cannot be replaced.
    colourFile().getChildFile ("keep").create();
    auto c = loadFresh();
    c->colourAssignments.addName (1, "A", 2);

    EXPECT_FALSE (c->save());
    EXPECT_TRUE (c->getLastSaveError().contains ("colour-assignment")) << c->getLastSaveError();
    EXPECT_TRUE (colourFile().getChildFile ("keep").existsAsFile());
    EXPECT_TRUE (settingsFile().existsAsFile()) << "the settings file is still written";
}

TEST_F (GlobalConfigurationTest, FailedSettingsFileWriteIsReported)
{
    settingsFile().getChildFile ("keep").create();
    auto c = loadFresh();

    EXPECT_FALSE (c->save());
    EXPECT_TRUE (c->getLastSaveError().contains ("settings file")) << c->getLastSaveError();
    EXPECT_TRUE (settingsFile().getChildFile ("keep").existsAsFile());
    EXPECT_TRUE (colourFile().existsAsFile()) << "the colour file is still written";

    // A later save that succeeds clears the error.
    settingsFile().deleteRecursively();
    EXPECT_TRUE (c->save()) << c->getLastSaveError();
    EXPECT_TRUE (c->getLastSaveError().isEmpty());
}

TEST_F (GlobalConfigurationTest, UnreadableSettingsFileIsKeptAside)
{
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"MOUSE_SCROLLING\" val=\"2\"");

    auto c = loadFresh();
    EXPECT_EQ (c->mouseScrolling, 1);
    ASSERT_TRUE (c->save());

    const auto aside = settingsFile().getSiblingFile ("Tarqon-Edit III.unreadable.settings");
    EXPECT_EQ (aside.loadFileAsString(), "<PROPERTIES><VALUE name=\"MOUSE_SCROLLING\" val=\"2\"");
    EXPECT_EQ (readSettings()["MOUSE_SCROLLING"], "1");
}

TEST_F (GlobalConfigurationTest, SaveLeavesNoTemporaryFilesBehind)
{
    auto c = loadFresh();
    c->colourAssignments.addName (1, "A", 2);
    ASSERT_TRUE (c->save());
    c->mouseScrolling = 3;
    ASSERT_TRUE (c->save());

    const auto files = settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false);
    juce::StringArray names;
    for (auto& f : files)
        names.add (f.getFileName());
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Tarqon-Edit III.settings", "color-assignments_iii.dat" }));
}

TEST_F (GlobalConfigurationTest, IrCipherKeyComesFromTheSettingAndIsNeverWritten)
{
    const auto keyText = [] (const std::array<uint32_t, 4>& k)
    {
        juce::String t;
        for (auto w : k)
            t << juce::String::toHexString (static_cast<juce::int64> (w)).paddedLeft ('0', 8);
        return t;
    };
    const std::array<uint32_t, 4> custom { 0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u };

    struct Case { juce::String text; std::array<uint32_t, 4> expected; };
    const Case cases[] = {
        { keyText (custom), custom },
        { "  " + keyText (custom).toUpperCase() + " ", custom },
        { keyText (custom).dropLastCharacters (1), GlobalConfiguration::builtInIrCipherKey },
        { keyText (custom).replaceCharacter ('0', 'g'), GlobalConfiguration::builtInIrCipherKey },
        { "", GlobalConfiguration::builtInIrCipherKey },
    };
    for (auto& c : cases)
    {
        writeSettings ({ { "IR_CIPHER_KEY", c.text } });
        auto store = loadFresh();
        EXPECT_EQ (store->irCipherKey, c.expected) << c.text;
        EXPECT_EQ (getIrCipherBaseKey(), c.expected) << c.text;
    }

    // A store that found no key leaves none in the file it saves.
    settingsFile().deleteFile();
    auto store = loadFresh();
    EXPECT_EQ (getIrCipherBaseKey(), GlobalConfiguration::builtInIrCipherKey);
    ASSERT_TRUE (store->save());
    EXPECT_FALSE (readSettings().containsKey ("IR_CIPHER_KEY"));
    EXPECT_FALSE (settingsFile().loadFileAsString().containsIgnoreCase (keyText (GlobalConfiguration::builtInIrCipherKey)));

    // One that found a key keeps it in the file as it was.
    writeSettings ({ { "IR_CIPHER_KEY", keyText (custom) } });
    store = loadFresh();
    store->mruDirImport = root().getFullPathName();
    ASSERT_TRUE (store->save());
    EXPECT_EQ (readSettings()["IR_CIPHER_KEY"], keyText (custom));
    setIrCipherBaseKey (GlobalConfiguration::builtInIrCipherKey);
}

TEST_F (GlobalConfigurationTest, TheFootControllerBankSizeIsAMirrorThatIsNeverStored)
{
    auto c = loadFresh();
    EXPECT_EQ (c->pkBankSize, 0);   // unknown
    ASSERT_TRUE (c->save());
    const auto withoutMirror = settingsFile().loadFileAsString();

    c->pkBankSize = 4;
    ASSERT_TRUE (c->save());
    EXPECT_EQ (settingsFile().loadFileAsString(), withoutMirror);
    EXPECT_EQ (loadFresh()->pkBankSize, 0);
}

TEST_F (GlobalConfigurationTest, ModelServiceSettingsFillTheClientConfigurationAndAreNeverWritten)
{
    struct Case
    {
        Values file;
        const char* apiBase;
        const char* webUrl;
        const char* clientId;
        int port;
    };
    const Case cases[] = {
        { {}, t3k::ServiceConfig::defaultApiBase, t3k::ServiceConfig::defaultWebUrl, t3k::ServiceConfig::defaultClientId, 0 },
        { { { "TONE3000_API_URL", " https://api.test " }, { "TONE3000_WEB_URL", "https://web.test" },
            { "TONE3000_CLIENT_ID", "client-7" }, { "TONE3000_REDIRECT_PORT", "53682" } },
          "https://api.test", "https://web.test", "client-7", 53682 },
        { { { "TONE3000_API_URL", "" }, { "TONE3000_REDIRECT_PORT", "70000" } },
          t3k::ServiceConfig::defaultApiBase, t3k::ServiceConfig::defaultWebUrl, t3k::ServiceConfig::defaultClientId, 0 },
        { { { "TONE3000_REDIRECT_PORT", "-1" } },
          t3k::ServiceConfig::defaultApiBase, t3k::ServiceConfig::defaultWebUrl, t3k::ServiceConfig::defaultClientId, 0 },
    };
    for (const auto& c : cases)
    {
        writeSettings (c.file);
        auto store = loadFresh();
        const auto config = modelServiceConfigFrom (*store);
        EXPECT_EQ (config.apiBase, c.apiBase);
        EXPECT_EQ (config.webUrl, c.webUrl);
        EXPECT_EQ (config.clientId, c.clientId);
        EXPECT_EQ (config.redirectPort, c.port);
    }

    settingsFile().deleteFile();
    auto store = loadFresh();
    store->tone3000ApiUrl = "https://changed.test";
    ASSERT_TRUE (store->save());
    for (const auto* key : { "TONE3000_API_URL", "TONE3000_WEB_URL", "TONE3000_CLIENT_ID", "TONE3000_REDIRECT_PORT" })
        EXPECT_FALSE (readSettings().containsKey (key)) << key;
}
} // namespace globalconfigurationtest
