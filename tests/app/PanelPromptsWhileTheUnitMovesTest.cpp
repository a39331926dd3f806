// The questions, choosers and menus of the panels outside the block editor
// left open while the unit moves on, end to end on the connected
// application: the foot-controller page follows the layout a player chooses
// at the unit, the unit moves to another preset under the per-preset page,
// or the unit goes away, while the prompt is open; the user then answers as
// if nothing had happened. Nothing reaches a layout, preset or switch other
// than the one the prompt was opened on, nothing reopens what the unit's
// going closed, and the user is told once that nothing was done.
// The preset picker closed by something other than its own result (a dialog
// opening, the unit going) stays closed.

#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "device/link/PresetDumpMessages.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/Tier3DeviceManager.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkLayoutFile.h"
#include "footctl/PkSwitchEditor.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "library/BrowserData.h"
#include "library/BrowserListComponent.h"
#include "library/PresetBundle.h"
#include "library/PresetCabBundleExport.h"
#include "library/PresetCabBundleImport.h"
#include "manager/TarqonManageDialog.h"
#include "model/EffectIdentifiers.h"
#include "perform/SongSetListData.h"
#include "perform/SongSetListDlg.h"
#include "sim/SimFootController.h"
#include "sim/SimPkGlobals.h"
#include "sim/SimSongParameters.h"
#include "sim/SimulatedUnit.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "support/TableParts.h"
#include "support/UnitEnvelopes.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TarqonReadout.h"
#include "widgets/QvlScrollableListCtrl.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace apptest::panelpromptswhiletheunitmovestest
{
namespace
{
constexpr int footController = 199;
constexpr int askedLayout = 2, otherLayout = 5;
constexpr int askedSwitch = 3;
// The CS MIDI selector, and the control switch it names when the dialog opens.
constexpr int csSelectorParam = 6985, askedControlSwitch = 2;
// The foot-controller parameters that hold the layouts: the tap and hold
// halves, their values and texts, the layout names, the ring colours.
constexpr int layoutDataEnd = 4617, ringColourFirst = 4618, ringColourEnd = 4618 + 12 * 9;

enum class Opening
{
    importLayout,   // the layout menu's Import Layout..., its question, its chooser
    clearLayout,    // the layout menu's Clear Layout, its question
    exportLayoutRead, // the layout menu's Export Layout..., the unit going while the layout is read
    resetSwitch,    // the switch menu's Reset Switch, its question
    resetTap,       // the tap half's Reset, its question
    masterLayout,   // the layout list's master layout outside EZ mode, its warning
    presetResetTap, // the per-preset page's tap Reset, its question
    presetSwitchMenu, // the per-preset page's switch menu, Reset Switch, its question
    presetClearOverrides, // the per-preset page's Clear All overrides, its question
    managerTabs,    // the memory manager's tab button with a change not saved, its question
    managerListMenu, // the memory manager's list menu on a preset, Clear
    managerSave,     // the memory manager's Save with a changed name, its question
    managerLargeOperation, // a copy of eleven presets, the question about the wait
    managerPasteOneToMany, // one copied preset pasted onto three, its question
    managerRevert,   // revert all with a changed name, its question
    managerImport,   // Import... on a preset slot, its chooser
    managerExport,   // export of a preset slot read from the unit, its chooser
    managerSaveBank, // the manager's browser pane saved as a bank, its chooser
    managerBrowserMenu, // the browser pane's menu on a preset file, Audition
    managerScratchpadMenu, // the cabs tab's scratchpad menu, a cab of the pane selected, another scratchpad
    songsClearSong,  // the song menu's Clear Song, its question
    songsClearAll,   // the songs menu's Clear All Songs, its question
    songsClearSetList, // the setlist menu's Clear Setlist, its question
    songsSectionMenu,  // a song section's menu, Clear Section
    songsSetListChooser, // the setlist number's menu, another setlist
    songsExport,     // the songs menu's Export Songs, its chooser once the songs were read
    songsImport,     // the songs menu's Import Songs of an exported file, its question
    setListsImport,  // the setlist menu's Import Setlists of an exported one, its question
    songsPasteSong,  // the song menu's Paste Song, a song copied first
    setListSlotDelete, // the set list slot menu's Delete on a filled slot
    setListSongPicker, // the set list slot menu's Select Song..., a song picked
    bundleIncomplete, // the bundle import with a location not picked, its question
    bundleEdited,     // the bundle import over an edited preset, its question
    bundleLocations,  // the bundle import's Use Current Locations, its question
    bundleExport,     // the bundle export of the current preset, its chooser
    importEdited,     // a preset file opened over the edited current preset, its question
    irCaptureSave,    // the IR capture's Export of the results read, its chooser
    csMidiReset,      // the CS MIDI dialog's Reset, its question
    managerOverEdited // Manage Presets with the current preset edited, its question
};

enum class Meanwhile
{
    layout,   // the player chooses another layout at the unit (in EZ mode, or for the
              // controller the page's edits show on): the page follows
    preset,   // the unit moves to another preset
    setList,  // the unit's songs and set lists change at the unit: it shows another set list
    controlSwitch, // the unit's CS MIDI selector moves to another control switch: the dialog follows
    editedPreset,  // the unit moves to another preset and it is edited there
    unplug,   // the unit goes away
    replug,   // the unit goes away and is plugged in again: another connection
    presetCopy, // the unit moves to another preset holding the same blocks
    scene,    // the unit moves to another scene, Amp 1 on another channel there
    channel   // Amp 1 switched to another channel at the unit, the scene kept
};

struct WalkCase
{
    const char* name;
    BoundPrompt prompt;
    Opening opening;
    Meanwhile meanwhile;
    ScriptedUserPrompts::Kind actDuring;
    const char* told;   // a part of the one message that says nothing was done;
                        // none: the answer needs no unit and is carried out
    // The move leaves the prompt's place as it was (a prompt of the unit as
    // a whole under a move inside one preset): the answer reaches the unit,
    // and nothing is said.
    bool acts = false;
};

// The one message for an answer dropped because the unit went away.
constexpr const char* wentOffline = "The unit went offline while";
// The one message for an answer dropped because the unit was plugged in
// again.
constexpr const char* pluggedAgain = "The unit was unplugged and connected again while";
// The one message for an answer about a set list the dialog no longer shows.
constexpr const char* otherSetList = "The unit moved to another setlist while";
// The set list the unit chooses meanwhile (the dialog shows the first one
// when the prompt opens).
constexpr int otherSetListNumber = 2;

const WalkCase walkCases[] = {
    { "ImportLayoutMenuLayout", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::layout, ScriptedUserPrompts::Kind::menu, "Nothing was changed." },
    { "ImportLayoutQuestionLayout", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::layout, ScriptedUserPrompts::Kind::okCancel, "Nothing was imported." },
    { "ImportLayoutMenuUnplug", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu, wentOffline },
    { "ImportLayoutQuestionUnplug", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ImportLayoutChooserLayout", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::layout, ScriptedUserPrompts::Kind::openFile, "Nothing was imported." },
    { "ImportLayoutChooserUnplug", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::unplug, ScriptedUserPrompts::Kind::openFile, wentOffline },
    { "ExportLayoutReadUnplug", BoundPrompt::layoutMenu, Opening::exportLayoutRead, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu, "Nothing was saved." },
    { "ClearLayoutQuestionLayout", BoundPrompt::layoutMenu, Opening::clearLayout, Meanwhile::layout, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "ClearLayoutQuestionUnplug", BoundPrompt::layoutMenu, Opening::clearLayout, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ResetSwitchQuestionLayout", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::layout, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "ResetSwitchMenuLayout", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::layout, ScriptedUserPrompts::Kind::menu, "Nothing was changed." },
    { "ResetSwitchQuestionUnplug", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ResetSwitchMenuUnplug", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu, wentOffline },
    { "ResetTapQuestionLayout", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::layout, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "ResetTapQuestionUnplug", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "MasterLayoutQuestionLayout", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::layout,
      ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "MasterLayoutQuestionUnplug", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "PresetResetTapQuestionPreset", BoundPrompt::presetFunctionResetQuestion, Opening::presetResetTap, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "PresetResetTapQuestionUnplug", BoundPrompt::presetFunctionResetQuestion, Opening::presetResetTap, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "PresetSwitchMenuPreset", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, "Nothing was changed." },
    { "PresetSwitchQuestionPreset", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "PresetSwitchMenuUnplug", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu, wentOffline },
    { "PresetSwitchQuestionUnplug", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "PresetClearOverridesQuestionPreset", BoundPrompt::presetOverridesQuestion, Opening::presetClearOverrides,
      Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "PresetClearOverridesQuestionUnplug", BoundPrompt::presetOverridesQuestion, Opening::presetClearOverrides,
      Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ManagerTabsQuestionUnplug", BoundPrompt::managerTabQuestion, Opening::managerTabs, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ManagerListMenuUnplug", BoundPrompt::managerListMenu, Opening::managerListMenu, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu, wentOffline },
    { "ManagerSaveQuestionUnplug", BoundPrompt::managerSaveQuestion, Opening::managerSave, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancelCheck, wentOffline },
    { "ManagerLargeOperationQuestionUnplug", BoundPrompt::managerLargeOperationQuestion, Opening::managerLargeOperation, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ManagerPasteOneToManyQuestionUnplug", BoundPrompt::managerPasteQuestion, Opening::managerPasteOneToMany, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ManagerRevertQuestionUnplug", BoundPrompt::managerRevertQuestion, Opening::managerRevert, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ManagerImportChooserUnplug", BoundPrompt::managerImportChooser, Opening::managerImport, Meanwhile::unplug, ScriptedUserPrompts::Kind::openFile, wentOffline },
    { "ManagerExportChooserUnplug", BoundPrompt::managerExportChooser, Opening::managerExport, Meanwhile::unplug, ScriptedUserPrompts::Kind::saveFile,
      nullptr },
    { "ManagerSaveBankChooserUnplug", BoundPrompt::managerBankChooser, Opening::managerSaveBank, Meanwhile::unplug, ScriptedUserPrompts::Kind::saveFile,
      nullptr },
    { "ManagerBrowserMenuUnplug", BoundPrompt::browserMenu, Opening::managerBrowserMenu, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu,
      wentOffline },
    { "ManagerScratchpadMenuUnplug", BoundPrompt::managerScratchpadMenu, Opening::managerScratchpadMenu, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::menu, wentOffline },
    { "SongsClearSongQuestionUnplug", BoundPrompt::songMenu, Opening::songsClearSong, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel,
      wentOffline },
    { "SongsClearAllQuestionUnplug", BoundPrompt::songsMenu, Opening::songsClearAll, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel,
      wentOffline },
    { "SongsClearSetListQuestionUnplug", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "SongsSectionMenuUnplug", BoundPrompt::sectionMenu, Opening::songsSectionMenu, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu,
      wentOffline },
    { "SongsSetListChooserUnplug", BoundPrompt::setListChooser, Opening::songsSetListChooser, Meanwhile::unplug, ScriptedUserPrompts::Kind::menu,
      wentOffline },
    { "SongsExportChooserUnplug", BoundPrompt::songsExportChooser, Opening::songsExport, Meanwhile::unplug, ScriptedUserPrompts::Kind::saveFile,
      nullptr },
    { "SongsImportQuestionUnplug", BoundPrompt::songsImportQuestion, Opening::songsImport, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel,
      wentOffline },
    { "SetListsImportQuestionUnplug", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel,
      wentOffline },
    { "SongsImportQuestionReplug", BoundPrompt::songsImportQuestion, Opening::songsImport, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel,
      pluggedAgain },
    { "SetListsImportQuestionReplug", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel,
      pluggedAgain },
    { "SetListsImportQuestionSetList", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::setList,
      ScriptedUserPrompts::Kind::okCancel, otherSetList },
    { "SongsClearSetListQuestionSetList", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::setList,
      ScriptedUserPrompts::Kind::okCancel, otherSetList },
    { "SongsPasteSongMenuUnplug", BoundPrompt::songMenu, Opening::songsPasteSong, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::menu, wentOffline },
    { "SongsPasteSongMenuSetList", BoundPrompt::songMenu, Opening::songsPasteSong, Meanwhile::setList,
      ScriptedUserPrompts::Kind::menu, nullptr },
    { "SetListSlotMenuDeleteUnplug", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::menu, wentOffline },
    { "SetListSlotMenuDeleteSetList", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::setList,
      ScriptedUserPrompts::Kind::menu, otherSetList },
    { "SetListSongPickerSetList", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::setList,
      ScriptedUserPrompts::Kind::menu, otherSetList },
    // The unit's going closes the dialog and its picker: nothing is picked.
    { "SetListSongPickerUnplug", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::menu, nullptr },
    { "BundleIncompleteQuestionUnplug", BoundPrompt::bundleIncompleteQuestion, Opening::bundleIncomplete, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel,
      wentOffline },
    { "BundleEditedQuestionPreset", BoundPrompt::bundleEditedQuestion, Opening::bundleEdited, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel,
      "The unit moved to another preset" },
    { "BundleEditedQuestionUnplug", BoundPrompt::bundleEditedQuestion, Opening::bundleEdited, Meanwhile::unplug, ScriptedUserPrompts::Kind::okCancel,
      wentOffline },
    { "ImportEditedQuestionPreset", BoundPrompt::importEditedQuestion, Opening::importEdited, Meanwhile::preset,
      ScriptedUserPrompts::Kind::okCancel, "Nothing was done" },
    { "ImportEditedQuestionUnplug", BoundPrompt::importEditedQuestion, Opening::importEdited, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, "Nothing was done" },
    { "BundleLocationsQuestionUnplug", BoundPrompt::bundleLocationsQuestion, Opening::bundleLocations, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "IrCaptureSaveChooserUnplug", BoundPrompt::irCaptureSaveChooser, Opening::irCaptureSave, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::saveFile, nullptr },
    { "BundleExportChooserUnplug", BoundPrompt::bundleExportChooser, Opening::bundleExport, Meanwhile::unplug, ScriptedUserPrompts::Kind::saveFile,
      nullptr },
    { "CsMidiResetQuestionControlSwitch", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::controlSwitch,
      ScriptedUserPrompts::Kind::okCancel, "The unit moved to another control switch" },
    { "CsMidiResetQuestionUnplug", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ManagerOverEditedQuestionPreset", BoundPrompt::managerOverEditedQuestion, Opening::managerOverEdited, Meanwhile::editedPreset,
      ScriptedUserPrompts::Kind::okCancel, "The unit moved to another preset" },
    { "ManagerOverEditedQuestionUnplug", BoundPrompt::managerOverEditedQuestion, Opening::managerOverEdited, Meanwhile::unplug,
      ScriptedUserPrompts::Kind::okCancel, wentOffline },
    { "ImportLayoutMenuReplug", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "ImportLayoutChooserReplug", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::replug, ScriptedUserPrompts::Kind::openFile, pluggedAgain },
    { "ResetSwitchQuestionReplug", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ResetTapQuestionReplug", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "MasterLayoutQuestionReplug", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "PresetResetTapQuestionReplug", BoundPrompt::presetFunctionResetQuestion, Opening::presetResetTap, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "PresetSwitchMenuReplug", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "ManagerTabsQuestionReplug", BoundPrompt::managerTabQuestion, Opening::managerTabs, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ManagerListMenuReplug", BoundPrompt::managerListMenu, Opening::managerListMenu, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "ManagerSaveQuestionReplug", BoundPrompt::managerSaveQuestion, Opening::managerSave, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancelCheck, pluggedAgain },
    { "ManagerLargeOperationQuestionReplug", BoundPrompt::managerLargeOperationQuestion, Opening::managerLargeOperation, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ManagerPasteOneToManyQuestionReplug", BoundPrompt::managerPasteQuestion, Opening::managerPasteOneToMany, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ManagerRevertQuestionReplug", BoundPrompt::managerRevertQuestion, Opening::managerRevert, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ManagerImportChooserReplug", BoundPrompt::managerImportChooser, Opening::managerImport, Meanwhile::replug, ScriptedUserPrompts::Kind::openFile, pluggedAgain },
    { "ManagerScratchpadMenuReplug", BoundPrompt::managerScratchpadMenu, Opening::managerScratchpadMenu, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "SongsClearSetListQuestionReplug", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "SongsPasteSongMenuReplug", BoundPrompt::songMenu, Opening::songsPasteSong, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "SetListSlotMenuDeleteReplug", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "BundleLocationsQuestionReplug", BoundPrompt::bundleLocationsQuestion, Opening::bundleLocations, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "CsMidiResetQuestionReplug", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ImportEditedQuestionReplug", BoundPrompt::importEditedQuestion, Opening::importEdited, Meanwhile::replug,
      ScriptedUserPrompts::Kind::okCancel, "Nothing was done" },
    { "PresetClearOverridesQuestionReplug", BoundPrompt::presetOverridesQuestion, Opening::presetClearOverrides,
      Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ManagerOverEditedQuestionReplug", BoundPrompt::managerOverEditedQuestion, Opening::managerOverEdited, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "ManagerBrowserMenuReplug", BoundPrompt::browserMenu, Opening::managerBrowserMenu, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "SongsClearAllQuestionReplug", BoundPrompt::songsMenu, Opening::songsClearAll, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "SongsSectionMenuReplug", BoundPrompt::sectionMenu, Opening::songsSectionMenu, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "SongsSetListChooserReplug", BoundPrompt::setListChooser, Opening::songsSetListChooser, Meanwhile::replug, ScriptedUserPrompts::Kind::menu, pluggedAgain },
    { "BundleIncompleteQuestionReplug", BoundPrompt::bundleIncompleteQuestion, Opening::bundleIncomplete, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },
    { "BundleEditedQuestionReplug", BoundPrompt::bundleEditedQuestion, Opening::bundleEdited, Meanwhile::replug, ScriptedUserPrompts::Kind::okCancel, pluggedAgain },    // The songs dialog acts on the unit's songs and set lists, which a move
    // inside one preset leaves: the answer is written, nothing is said.
    { "SongsClearSongPreset", BoundPrompt::songMenu, Opening::songsClearSong, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSongPresetCopy", BoundPrompt::songMenu, Opening::songsClearSong, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSongScene", BoundPrompt::songMenu, Opening::songsClearSong, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSongChannel", BoundPrompt::songMenu, Opening::songsClearSong, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearAllPreset", BoundPrompt::songsMenu, Opening::songsClearAll, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearAllPresetCopy", BoundPrompt::songsMenu, Opening::songsClearAll, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearAllScene", BoundPrompt::songsMenu, Opening::songsClearAll, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearAllChannel", BoundPrompt::songsMenu, Opening::songsClearAll, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSetListPreset", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSetListPresetCopy", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSetListScene", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsClearSetListChannel", BoundPrompt::setListMenu, Opening::songsClearSetList, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsSectionMenuPreset", BoundPrompt::sectionMenu, Opening::songsSectionMenu, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSectionMenuPresetCopy", BoundPrompt::sectionMenu, Opening::songsSectionMenu, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSectionMenuScene", BoundPrompt::sectionMenu, Opening::songsSectionMenu, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSectionMenuChannel", BoundPrompt::sectionMenu, Opening::songsSectionMenu, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSetListChooserPreset", BoundPrompt::setListChooser, Opening::songsSetListChooser, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSetListChooserPresetCopy", BoundPrompt::setListChooser, Opening::songsSetListChooser, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSetListChooserScene", BoundPrompt::setListChooser, Opening::songsSetListChooser, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsSetListChooserChannel", BoundPrompt::setListChooser, Opening::songsSetListChooser, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SongsImportPreset", BoundPrompt::songsImportQuestion, Opening::songsImport, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsImportPresetCopy", BoundPrompt::songsImportQuestion, Opening::songsImport, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsImportScene", BoundPrompt::songsImportQuestion, Opening::songsImport, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SongsImportChannel", BoundPrompt::songsImportQuestion, Opening::songsImport, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SetListsImportPreset", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SetListsImportPresetCopy", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SetListsImportScene", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SetListsImportChannel", BoundPrompt::setListsImportQuestion, Opening::setListsImport, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "SetListSlotMenuDeletePreset", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSlotMenuDeletePresetCopy", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSlotMenuDeleteScene", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSlotMenuDeleteChannel", BoundPrompt::setListSlotMenu, Opening::setListSlotDelete, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSongPickerPreset", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSongPickerPresetCopy", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSongPickerScene", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSongPickerChannel", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "SetListSongPickerReplug", BoundPrompt::setListSongPicker, Opening::setListSongPicker, Meanwhile::replug,
      ScriptedUserPrompts::Kind::menu, pluggedAgain },
    // The foot-controller layouts and the CS MIDI commands are the unit's
    // as a whole: a move inside one preset leaves them. The per-preset page
    // holds while the preset shown stays (another scene or channel of it).
    { "ImportLayoutQuestionPreset", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutChooserPreset", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::preset, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ResetSwitchQuestionPreset", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ResetTapQuestionPreset", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "MasterLayoutQuestionPreset", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "CsMidiResetQuestionPreset", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutQuestionPresetCopy", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutChooserPresetCopy", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ResetSwitchQuestionPresetCopy", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ResetTapQuestionPresetCopy", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "MasterLayoutQuestionPresetCopy", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "CsMidiResetQuestionPresetCopy", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutQuestionScene", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutChooserScene", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::scene, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ResetSwitchQuestionScene", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ResetTapQuestionScene", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "MasterLayoutQuestionScene", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "CsMidiResetQuestionScene", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutQuestionChannel", BoundPrompt::layoutMenu, Opening::importLayout, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportLayoutChooserChannel", BoundPrompt::layoutImportChooser, Opening::importLayout, Meanwhile::channel, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ResetSwitchQuestionChannel", BoundPrompt::layoutSwitchMenu, Opening::resetSwitch, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ResetTapQuestionChannel", BoundPrompt::layoutFunctionResetQuestion, Opening::resetTap, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "MasterLayoutQuestionChannel", BoundPrompt::masterLayoutQuestion, Opening::masterLayout, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "CsMidiResetQuestionChannel", BoundPrompt::csMidiResetQuestion, Opening::csMidiReset, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "PresetResetTapQuestionPresetCopy", BoundPrompt::presetFunctionResetQuestion, Opening::presetResetTap, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "PresetSwitchMenuPresetCopy", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, "Nothing was changed." },
    { "PresetClearOverridesQuestionPresetCopy", BoundPrompt::presetOverridesQuestion, Opening::presetClearOverrides, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, "Nothing was changed." },
    { "PresetResetTapQuestionScene", BoundPrompt::presetFunctionResetQuestion, Opening::presetResetTap, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "PresetSwitchQuestionScene", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "PresetClearOverridesQuestionScene", BoundPrompt::presetOverridesQuestion, Opening::presetClearOverrides, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "PresetResetTapQuestionChannel", BoundPrompt::presetFunctionResetQuestion, Opening::presetResetTap, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "PresetSwitchQuestionChannel", BoundPrompt::presetSwitchMenu, Opening::presetSwitchMenu, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "PresetClearOverridesQuestionChannel", BoundPrompt::presetOverridesQuestion, Opening::presetClearOverrides, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    // The bundle import writes to the locations picked, slots of the unit as
    // a whole; the questions about the edited preset hold while the preset
    // shown stays (another scene or channel of it), not across another one.
    { "BundleIncompleteQuestionPreset", BoundPrompt::bundleIncompleteQuestion, Opening::bundleIncomplete, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleLocationsQuestionPreset", BoundPrompt::bundleLocationsQuestion, Opening::bundleLocations, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleIncompleteQuestionPresetCopy", BoundPrompt::bundleIncompleteQuestion, Opening::bundleIncomplete, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleLocationsQuestionPresetCopy", BoundPrompt::bundleLocationsQuestion, Opening::bundleLocations, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleIncompleteQuestionScene", BoundPrompt::bundleIncompleteQuestion, Opening::bundleIncomplete, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleLocationsQuestionScene", BoundPrompt::bundleLocationsQuestion, Opening::bundleLocations, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleIncompleteQuestionChannel", BoundPrompt::bundleIncompleteQuestion, Opening::bundleIncomplete, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleLocationsQuestionChannel", BoundPrompt::bundleLocationsQuestion, Opening::bundleLocations, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleEditedQuestionPresetCopy", BoundPrompt::bundleEditedQuestion, Opening::bundleEdited, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, "The unit moved to another preset" },
    { "ImportEditedQuestionPresetCopy", BoundPrompt::importEditedQuestion, Opening::importEdited, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, "Nothing was done" },
    { "ManagerOverEditedQuestionPresetCopy", BoundPrompt::managerOverEditedQuestion, Opening::managerOverEdited, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, "The unit moved to another preset" },
    { "BundleEditedQuestionScene", BoundPrompt::bundleEditedQuestion, Opening::bundleEdited, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportEditedQuestionScene", BoundPrompt::importEditedQuestion, Opening::importEdited, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerOverEditedQuestionScene", BoundPrompt::managerOverEditedQuestion, Opening::managerOverEdited, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "BundleEditedQuestionChannel", BoundPrompt::bundleEditedQuestion, Opening::bundleEdited, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ImportEditedQuestionChannel", BoundPrompt::importEditedQuestion, Opening::importEdited, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerOverEditedQuestionChannel", BoundPrompt::managerOverEditedQuestion, Opening::managerOverEdited, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    // The memory manager works on stored slots, not the preset being played: a move inside one preset leaves its place.
    { "ManagerTabsQuestionPreset", BoundPrompt::managerTabQuestion, Opening::managerTabs, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerTabsQuestionPresetCopy", BoundPrompt::managerTabQuestion, Opening::managerTabs, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerTabsQuestionScene", BoundPrompt::managerTabQuestion, Opening::managerTabs, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerTabsQuestionChannel", BoundPrompt::managerTabQuestion, Opening::managerTabs, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerListMenuPreset", BoundPrompt::managerListMenu, Opening::managerListMenu, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerListMenuPresetCopy", BoundPrompt::managerListMenu, Opening::managerListMenu, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerListMenuScene", BoundPrompt::managerListMenu, Opening::managerListMenu, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerListMenuChannel", BoundPrompt::managerListMenu, Opening::managerListMenu, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerSaveQuestionPreset", BoundPrompt::managerSaveQuestion, Opening::managerSave, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancelCheck, nullptr, true },
    { "ManagerSaveQuestionPresetCopy", BoundPrompt::managerSaveQuestion, Opening::managerSave, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancelCheck, nullptr, true },
    { "ManagerSaveQuestionScene", BoundPrompt::managerSaveQuestion, Opening::managerSave, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancelCheck, nullptr, true },
    { "ManagerSaveQuestionChannel", BoundPrompt::managerSaveQuestion, Opening::managerSave, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancelCheck, nullptr, true },
    { "ManagerLargeOperationQuestionPreset", BoundPrompt::managerLargeOperationQuestion, Opening::managerLargeOperation, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerLargeOperationQuestionPresetCopy", BoundPrompt::managerLargeOperationQuestion, Opening::managerLargeOperation, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerLargeOperationQuestionScene", BoundPrompt::managerLargeOperationQuestion, Opening::managerLargeOperation, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerLargeOperationQuestionChannel", BoundPrompt::managerLargeOperationQuestion, Opening::managerLargeOperation, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerPasteOneToManyQuestionPreset", BoundPrompt::managerPasteQuestion, Opening::managerPasteOneToMany, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerPasteOneToManyQuestionPresetCopy", BoundPrompt::managerPasteQuestion, Opening::managerPasteOneToMany, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerPasteOneToManyQuestionScene", BoundPrompt::managerPasteQuestion, Opening::managerPasteOneToMany, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerPasteOneToManyQuestionChannel", BoundPrompt::managerPasteQuestion, Opening::managerPasteOneToMany, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerRevertQuestionPreset", BoundPrompt::managerRevertQuestion, Opening::managerRevert, Meanwhile::preset, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerRevertQuestionPresetCopy", BoundPrompt::managerRevertQuestion, Opening::managerRevert, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerRevertQuestionScene", BoundPrompt::managerRevertQuestion, Opening::managerRevert, Meanwhile::scene, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerRevertQuestionChannel", BoundPrompt::managerRevertQuestion, Opening::managerRevert, Meanwhile::channel, ScriptedUserPrompts::Kind::okCancel, nullptr, true },
    { "ManagerImportChooserPreset", BoundPrompt::managerImportChooser, Opening::managerImport, Meanwhile::preset, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ManagerImportChooserPresetCopy", BoundPrompt::managerImportChooser, Opening::managerImport, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ManagerImportChooserScene", BoundPrompt::managerImportChooser, Opening::managerImport, Meanwhile::scene, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ManagerImportChooserChannel", BoundPrompt::managerImportChooser, Opening::managerImport, Meanwhile::channel, ScriptedUserPrompts::Kind::openFile, nullptr, true },
    { "ManagerScratchpadMenuPreset", BoundPrompt::managerScratchpadMenu, Opening::managerScratchpadMenu, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerScratchpadMenuPresetCopy", BoundPrompt::managerScratchpadMenu, Opening::managerScratchpadMenu, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerScratchpadMenuScene", BoundPrompt::managerScratchpadMenu, Opening::managerScratchpadMenu, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerScratchpadMenuChannel", BoundPrompt::managerScratchpadMenu, Opening::managerScratchpadMenu, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerBrowserMenuPreset", BoundPrompt::browserMenu, Opening::managerBrowserMenu, Meanwhile::preset, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerBrowserMenuPresetCopy", BoundPrompt::browserMenu, Opening::managerBrowserMenu, Meanwhile::presetCopy, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerBrowserMenuScene", BoundPrompt::browserMenu, Opening::managerBrowserMenu, Meanwhile::scene, ScriptedUserPrompts::Kind::menu, nullptr, true },
    { "ManagerBrowserMenuChannel", BoundPrompt::browserMenu, Opening::managerBrowserMenu, Meanwhile::channel, ScriptedUserPrompts::Kind::menu, nullptr, true },
};

bool isManagerOpening (Opening opening)
{
    return opening >= Opening::managerTabs && opening <= Opening::managerScratchpadMenu;
}

bool isSongsOpening (Opening opening)
{
    return opening >= Opening::songsClearSong && opening <= Opening::setListSongPicker;
}

bool isBundleOpening (Opening opening)
{
    return opening >= Opening::bundleIncomplete && opening <= Opening::bundleExport;
}

// The pages and dialogs of the walks, opened and moved under as a person
// and the unit do.
class PanelWalkFixture : public ConnectedUnitFixture
{
protected:
    PkSwitchEditor& page() { return *window().getContent()->getPkSwitchEditor(); }
    PPSwitchEditor& presetPage() { return *window().getContent()->getPPSwitchEditor(); }
    TarqonManageDialog& managerDialog() { return *window().getContent()->getManageDialog(); }
    SongSetListDlg& songs() { return *window().getContent()->getSongSetListDlg(); }
    PresetCabBundleImport& bundleImport() { return *window().getContent()->getBundleImport(); }

    static constexpr int bundleTarget = 9;

    // The import dialog holding the unit's own bundle of its current
    // preset, to go to another slot; with all locations picked, the current
    // preset edited and the question about it on.
    void openBundleImport (bool allPicked)
    {
        PresetBundle bundle;
        bundle.deviceId = 16;
        manager()->queueFileOperation (5);
        waitIdle();
        manager()->getPresetBundle (bundle);
        bundle.preset.name = "Imported";
        bundle.preset.location = bundleTarget;
        bundleImport().refreshItemList (bundle);
        if (allPicked)
        {
            bundleImport().getModel().setAllPicked (true);
            ASSERT_EQ (bundleImport().getModel().countPickedRows(), bundleImport().getModel().getNumRows());
            editShownPresetWithWarningOn();
            ASSERT_FALSE (HasFatalFailure());
        }
        else
        {
            ASSERT_LT (bundleImport().getModel().countPickedRows(), bundleImport().getModel().getNumRows());
        }
        prompts.clearShown();
    }

    void openSongs()
    {
        target().performFromMenu (2547);
        ASSERT_TRUE (songs().isVisible());
        waitIdle();
    }

    void connectWithInput()
    {
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    // The foot-controller page open on the asked layout and switch, the
    // switch's tap and hold set at the unit: in EZ mode, or outside it with
    // the page's edits shown on the first controller.
    void openFootPage (bool ezMode = true)
    {
        makeUnit();
        onUnit ([] (SimUnitState& s) {
            for (int i = 0; i < 9; ++i)
                SimFootController::setText (s, footController, 1944 + 32 * i, 32, "Layout Name " + juce::String (i + 1));
            for (int offset : { 0, 972 })
                SimFootController::setValue (s, footController, 12 * askedLayout + askedSwitch + offset, 6);
            SimPkGlobals::put (s, csSelectorParam, askedControlSwitch);
            for (int effect : { 1, 199, 200 })
                s.bumpChangeCount (effect);
            return 0;
        });
        connectWithInput();
        target().performFromMenu (2406);
        ASSERT_TRUE (page().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return ! page().getLayoutName (8).isEmpty(); }));
        if (! ezMode)
        {
            openShowingEdits();
            return;
        }
        auto* ez = page().getButton ("btnEZMode");
        ASSERT_NE (ez, nullptr);
        input->click (*ez, ez->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pollUntil ([&] { return page().isEzModeOn(); }));
        playerChooses (askedLayout);
        page().selectSwitch (askedSwitch);
        ASSERT_EQ (page().getCurrentSwitch(), askedSwitch);
        waitIdle();
    }

    // Outside EZ mode: the first controller shows the page's edits, the
    // page is on the asked layout and switch, and the unit has taken it.
    void openShowingEdits()
    {
        ASSERT_FALSE (page().isEzModeOn());
        auto* showEdits = page().getShowEditsButton (0);
        ASSERT_NE (showEdits, nullptr);
        input->click (*showEdits, showEdits->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
        ASSERT_TRUE (page().isShowEditsActive());
        page().chooseLayout (askedLayout);
        ASSERT_TRUE (pollUntil ([&] { return controllerLayout() == askedLayout + 1; }));
        page().selectSwitch (askedSwitch);
        ASSERT_EQ (page().getCurrentLayout(), askedLayout);
        ASSERT_EQ (page().getCurrentSwitch(), askedSwitch);
        // The page has read back what it set before the unit moves.
        const int passes = page().getRefreshPassCount();
        ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() >= passes + 3; }));
        waitIdle();
    }

    // The first controller's layout at the unit (1 to 9).
    int controllerLayout()
    {
        return onUnit ([] (SimUnitState& s) {
            return SimFootController::getValue (s, footController, PkSwitchEditor::paramControllerLayout);
        });
    }

    // Outside EZ mode: the player sets the first controller's layout at the
    // unit; the page, showing its edits there, follows.
    void playerSetsControllerLayout (int layout)
    {
        onUnit ([layout] (SimUnitState& s) {
            SimFootController::setValue (s, footController, PkSwitchEditor::paramControllerLayout, layout + 1);
            s.bumpChangeCount (footController);
            return 0;
        });
        ASSERT_TRUE (pollUntil ([&] { return page().getCurrentLayout() == layout; }));
    }

    // The foot controller's writes the unit received since the move, but
    // for the layout the page reads the switch texts of.
    int footControllerWrites()
    {
        int n = 0;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            n += e.firstArg == (uint32_t) footController && e.secondArg != (uint32_t) PkSwitchEditor::paramSelectedLayout ? 1 : 0;
        return n;
    }

    // The player at the unit chooses the layout; the page follows.
    void playerChooses (int layout)
    {
        SimFootController::EzPlayer player;
        player.controller = 0;
        player.controllerCount = 1;
        player.switchCount = 12;
        player.layout = layout;
        player.view = 0;
        player.pressedSwitch = askedSwitch;
        onUnit ([&] (SimUnitState& s) {
            SimFootController::playerReport (s, player);
            return 0;
        });
        ASSERT_TRUE (pollUntil ([&] { return page().getCurrentLayout() == layout; }));
    }

    std::vector<int> footLayouts()
    {
        return onUnit ([] (SimUnitState& s) {
            std::vector<int> values;
            for (int p = 0; p < layoutDataEnd; ++p)
                values.push_back (SimFootController::getValue (s, footController, p));
            for (int p = ringColourFirst; p < ringColourEnd; ++p)
                values.push_back (SimFootController::getValue (s, footController, p));
            return values;
        });
    }

    juce::File layoutFile()
    {
        juce::Array<PkLayoutData> one;
        one.add (PkLayoutData());
        auto& layout = one.getReference (0);
        layout.valid = true;
        layout.name = "Imported";
        for (int sw : { 0, 1, 2 })
        {
            layout.switches[(size_t) sw].tap.valid = true;
            layout.switches[(size_t) sw].tap.category = 6;
            layout.switches[(size_t) sw].hold.valid = true;
        }
        FirmwareVersion firmware;
        manager()->getFirmwareInfo (firmware, false);
        const auto file = root().getChildFile ("layouts").getChildFile ("one.pklayout");
        file.getParentDirectory().createDirectory();
        EXPECT_EQ (writeLayoutFile (file, one, { (int) firmware.model, (int) (firmware.major & ~0x40u), (int) firmware.minor }),
                   "");
        return file;
    }


    // The per-preset page open on its first switch, its values read.
    void openPresetPage()
    {
        makeUnit();
        onUnit ([] (SimUnitState& s) {
            for (int effect : { 1, 199, 200 })
                s.bumpChangeCount (effect);
            return 0;
        });
        connectWithInput();
        target().performFromMenu (2513);
        ASSERT_TRUE (presetPage().isVisible());
        const int passes = presetPage().getRefreshPassCount();
        ASSERT_TRUE (pollUntil ([&] { return presetPage().getRefreshPassCount() >= passes + 2; }));
        waitIdle();
    }

    // Another stored preset: the unit loads it.
    void unitChangesPreset()
    {
        const int next = onUnit ([] (SimUnitState& s) { return (s.getCurrentPreset() + 1) % s.getPresetCount(); });
        onUnit ([next] (SimUnitState& s) { return s.changePreset (next); });
        int current = -1;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentPresetNumber (current) && current == next; }));
        runTicks (3);
    }

    // While the memory manager is open the engine polls nothing (its
    // transfers have the unit to themselves), so the program would never
    // learn of a move inside one preset and a row under it would prove
    // nothing. The polls run for the move, until the engine has taken it
    // over as the move helpers wait for, and are paused again as the manager
    // left them: the program knows the unit moved, and a prompt bound to the
    // preset, scene or channel sees its place gone.
    void happenWhileTheManagerIsOpen (Meanwhile meanwhile)
    {
        ASSERT_FALSE (managerDialog().hasWorkerThread()) << "the manager's transfer has the unit to itself";
        manager()->setPollingEnabled (true);
        manager()->setSecondaryPollingEnabled (true);
        happenInPreset (meanwhile);
        manager()->setPollingEnabled (false);
        manager()->setSecondaryPollingEnabled (false);
    }

    void happenInPreset (Meanwhile meanwhile)
    {
        if (meanwhile == Meanwhile::preset)
            unitChangesPreset();
        else
            unitMakes (meanwhile == Meanwhile::presetCopy ? testsupport::Move::presetCopy
                       : meanwhile == Meanwhile::scene    ? testsupport::Move::scene
                                                          : testsupport::Move::channel,
                       EffectId::firstAmp, ! gridCovered);
    }

    void happen (Meanwhile meanwhile)
    {
        const bool inPreset = meanwhile == Meanwhile::preset || meanwhile == Meanwhile::presetCopy
                              || meanwhile == Meanwhile::scene || meanwhile == Meanwhile::channel;
        if (inPreset && managerDialog().isVisible())
            happenWhileTheManagerIsOpen (meanwhile);
        else if (meanwhile == Meanwhile::layout && ! page().isEzModeOn())
            playerSetsControllerLayout (otherLayout);
        else if (meanwhile == Meanwhile::layout)
            playerChooses (otherLayout);
        else if (meanwhile == Meanwhile::setList)
            unitChangesSetList();
        else if (meanwhile == Meanwhile::controlSwitch)
            unitChangesControlSwitch();
        else if (meanwhile == Meanwhile::editedPreset)
        {
            unitChangesPreset();
            editAtTheUnit ("Edited there");
        }
        else if (meanwhile == Meanwhile::replug)
            unplugAndPlugInAgain();
        else if (inPreset)
            happenInPreset (meanwhile);
        else
            unplugUnit();
        heldAfterMove = footLayouts();
        songsAfterMove = songParameters();
        editBufferAfterMove = editBuffer();
        unit->clearLog();
    }

    // The CS MIDI dialog open on the control switch the unit reports, its
    // commands read.
    void openCsMidi()
    {
        auto* button = page().getButton ("btnCsMidi");
        ASSERT_NE (button, nullptr);
        input->click (*button, button->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
        ASSERT_TRUE (csMidi().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == askedControlSwitch; }));
        ASSERT_TRUE (pollUntil ([&] { return csMidi().getLastRefreshTime() != 0 && ! csMidi().hasRequestsOnTheirWay(); }));
        waitIdle();
    }

    // A player at the unit moves its CS MIDI selector; the dialog follows.
    void unitChangesControlSwitch()
    {
        onUnit ([] (SimUnitState& s) {
            SimPkGlobals::put (s, csSelectorParam, askedControlSwitch + 1);
            s.bumpChangeCount (1);
            return 0;
        });
        settings()->changeBusyCount (true);
        ASSERT_TRUE (pollUntil ([&] { return csMidi().getBoundControlSwitch() == askedControlSwitch + 1; }));
        runTicks (3);
    }

    // The current preset changed at the unit; the application sees it edited.
    void editAtTheUnit (const juce::String& name)
    {
        onUnit ([name] (SimUnitState& s) {
            s.setPresetName (name);
            return true;
        });
        ASSERT_TRUE (pollUntil ([&] {
            PresetState state;
            return manager()->getCurrentPresetState (state) && state.isEdited();
        }));
        waitIdle();
    }

    // The resets (command 15) the unit received since the move.
    int resetsReceived()
    {
        return (int) testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) { return e.command == 15; }).size();
    }

    PkCsMidiDlg& csMidi() { return *window().getContent()->getPkCsMidiDlg(); }

    // The songs and set lists as the unit holds them, in id order.
    std::vector<uint16_t> songParameters()
    {
        return onUnit ([] (SimUnitState& s) { return SimSongParameters::snapshot (s); });
    }

    // The part of songParameters() that holds the set lists' slots and names.
    static std::vector<uint16_t> setListsOf (const std::vector<uint16_t>& songs)
    {
        const auto first = songs.begin() + (setListSlotParameter (0, 0) - SimSongParameters::firstId);
        const auto end = songs.begin() + (currentSetListParameter() - SimSongParameters::firstId);
        return std::vector<uint16_t> (first, end);
    }

    // The five words of a song's name in songParameters().
    static std::vector<uint16_t> songNameOf (const std::vector<uint16_t>& songs, int song)
    {
        const auto first = songs.begin() + (songNameParameter (song) - SimSongParameters::firstId);
        return std::vector<uint16_t> (first, first + 5);
    }

    // The first and the third set list hold songs, and the second song a
    // name, at the unit; the dialog shows the first set list.
    void fillSongs()
    {
        onUnit ([] (SimUnitState& s) {
            uint16_t word = 0;
            for (int slot = 0; slot < 5; ++slot)
            {
                SimSongParameters::set (s, setListSlotParameter (0, slot), 9, (float) (slot + 1), word);
                SimSongParameters::set (s, setListSlotParameter (otherSetListNumber, slot), 9, (float) (slot + 11), word);
            }
            SimSongParameters::putName (s, songNameParameter (1), "Copied");
            return 0;
        });
    }

    // A player at the unit chooses another set list and renames the first
    // song; the dialog follows.
    void unitChangesSetList()
    {
        onUnit ([] (SimUnitState& s) {
            uint16_t word = 0;
            SimSongParameters::set (s, currentSetListParameter(), 9, (float) otherSetListNumber, word);
            SimSongParameters::putName (s, songNameParameter (0), "Unit Side");
            s.bumpChangeCount (SimSongParameters::effectId);
            return 0;
        });
        ASSERT_TRUE (pollUntil ([&] { return songs().getCurrentSetList() == otherSetListNumber; }));
        runTicks (3);
    }

    // The songs dialog open, its second song copied through its menu.
    void copySecondSong()
    {
        openSongs();
        auto* table = songs().getSongsTable();
        ASSERT_NE (table, nullptr);
        table->selectRow (1);
        prompts.answerMenu (5015);
        songs().showSongMenu();
        ASSERT_TRUE (pollUntil ([&] { return songs().isSongClipboardFull(); }, 60000));
        waitIdle();
    }

    IrCaptureDialog& irCapture() { return *window().getContent()->getIrCaptureDialog(); }

    // The IR capture open, the results of the unit's last capture read.
    void openIrCapture()
    {
        target().performFromMenu (2536);
        ASSERT_TRUE (irCapture().isVisible());
        ASSERT_TRUE (pollUntil ([&] {
            return irCapture().getStatusReplyCount() > 0 && irCapture().getFetchPhase() == 0
                   && ! irCapture().getIrSamples().isEmpty() && ! irCapture().getExportSysEx().isEmpty();
        }));
        ASSERT_NE (irCapture().getNameField(), nullptr);
        irCapture().getNameField()->setDisplayText ("Walk Capture");
        waitIdle();
    }

    // The per-preset switches' writes the unit received since the move.
    int presetSwitchWrites()
    {
        int n = 0;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            n += e.firstArg == (uint32_t) PPSwitchEditor::effectPresetPk ? 1 : 0;
        return n;
    }

    int countShownContaining (const juce::String& part) const
    {
        int n = 0;
        for (const auto& text : prompts.getShownTexts())
            n += text.contains (part) ? 1 : 0;
        return n;
    }

    void openAndAnswer (Opening opening)
    {
        switch (opening)
        {
            case Opening::importLayout:
                prompts.answerMenu (PkSwitchEditor::menuImportLayout);
                prompts.answerOkCancel (true);
                prompts.answerFile (layoutFile());
                page().showLayoutMenu();
                break;
            case Opening::exportLayoutRead:
                prompts.answerMenu (PkSwitchEditor::menuExportLayout);
                layoutExportFile().getParentDirectory().createDirectory();
                prompts.answerFile (layoutExportFile());
                page().showLayoutMenu();
                break;
            case Opening::clearLayout:
                prompts.answerMenu (PkSwitchEditor::menuClearLayout);
                prompts.answerOkCancel (true);
                page().showLayoutMenu();
                break;
            case Opening::resetSwitch:
                prompts.answerMenu (PkSwitchEditor::menuResetSwitch);
                prompts.answerOkCancel (true);
                page().showSwitchMenu (nullptr);
                break;
            case Opening::resetTap:
                prompts.answerOkCancel (true);
                page().resetFunction (true);
                break;
            case Opening::masterLayout:
                settings()->promptPkMlm = true;
                prompts.answerMenu (PkSwitchEditor::masterLayout + 1);
                prompts.answerOkCancel (true);
                page().showLayoutListMenu();
                break;
            case Opening::presetResetTap:
                prompts.answerOkCancel (true);
                presetPage().resetFunction (true);
                break;
            case Opening::presetSwitchMenu:
                prompts.answerMenu (PPSwitchEditor::menuResetSwitch);
                prompts.answerOkCancel (true);
                presetPage().showSwitchMenu();
                break;
            case Opening::managerTabs:
            {
                refreshNames();
                target().performFromMenu (1302);
                ASSERT_TRUE (pollUntil ([&] { return managerDialog().isVisible(); }));
                auto& presets = managerDialog().getItemList (TarqonManageDialog::presetsTab);
                ASSERT_TRUE (presets.setName (4, "Changed", true));
                prompts.answerOkCancel (true);
                managerDialog().buttonClicked (managerDialog().getTabButton (TarqonManageDialog::cabsTab));
                break;
            }
            case Opening::managerListMenu:
            {
                constexpr int clearCommand = 2102;
                refreshNames();
                target().performFromMenu (1302);
                ASSERT_TRUE (pollUntil ([&] { return managerDialog().isVisible(); }));
                managerDialog().getMemoryList()->selectCell (4, true, true, false);
                prompts.answerMenu (clearCommand);
                managerDialog().showListMenu();
                break;
            }
            case Opening::managerSave:
                openManager();
                renameReadSlot (4, "Changed");
                ASSERT_FALSE (HasFatalFailure());
                settings()->promptManagerSave = true;
                prompts.answerOkCancel (true);
                managerDialog().confirmAndSave();
                break;
            case Opening::managerLargeOperation:
                openManager();
                selectSlots ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
                settings()->promptManagerWaitTime = true;
                prompts.answerOkCancel (true);
                managerDialog().keyPressed (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));
                break;
            case Opening::managerPasteOneToMany:
                openManager();
                selectSlots ({ 2 });
                managerDialog().keyPressed (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));
                ASSERT_TRUE (managerSettled());
                ASSERT_EQ (managerDialog().getCurrentList()->clipboard.size(), 1);
                selectSlots ({ 20, 21, 22 });
                prompts.answerOkCancel (true);
                managerDialog().keyPressed (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));
                break;
            case Opening::managerRevert:
                openManager();
                ASSERT_TRUE (managerDialog().getItemList (TarqonManageDialog::presetsTab).setName (4, "Changed", true));
                prompts.answerOkCancel (true);
                managerDialog().revertToSaved (true, true);
                break;
            case Opening::managerImport:
            {
                openManager();
                const auto file = root().getChildFile ("imports").getChildFile ("preset.syx");
                file.getParentDirectory().createDirectory();
                const auto dump = presetDump (2);
                ASSERT_TRUE (file.replaceWithData (dump.getData(), dump.getSize()));
                selectSlots ({ 4 });
                prompts.answerFile (file);
                managerDialog().importToSelected();
                break;
            }
            case Opening::presetClearOverrides:
                prompts.answerOkCancel (true);
                presetPage().clearAllOverrides();
                break;
            case Opening::songsPasteSong:
                // The second song was copied first (copySecondSong).
                songs().getSongsTable()->selectRow (0);
                prompts.answerMenu (5016);
                songs().showSongMenu();
                break;
            case Opening::setListSlotDelete:
            case Opening::setListSongPicker:
            {
                openSongs();
                auto* table = songs().getSetListTable();
                ASSERT_NE (table, nullptr);
                ASSERT_TRUE (pollUntil ([&] { return songs().getCurrentSetList() == 0; }));
                table->selectRow (1);
                prompts.answerMenu (opening == Opening::setListSlotDelete ? 1 : 2);
                songs().showSlotMenu();
                break;
            }
            case Opening::bundleLocations:
                openBundleImport (false);
                ASSERT_FALSE (HasFatalFailure());
                picksBefore = bundleImport().getModel().countPickedRows();
                prompts.answerOkCancel (true);
                bundleImport().useCurrentLocations();
                break;
            case Opening::importEdited:
            {
                const auto file = root().getChildFile ("imports").getChildFile ("edited over.syx");
                file.getParentDirectory().createDirectory();
                const auto dump = presetDump (2);
                ASSERT_TRUE (file.replaceWithData (dump.getData(), dump.getSize()));
                editShownPresetWithWarningOn();
                ASSERT_FALSE (HasFatalFailure());
                prompts.answerOkCancel (true);
                target().openFile (file.getFullPathName(), true);
                break;
            }
            case Opening::irCaptureSave:
                openIrCapture();
                ASSERT_FALSE (HasFatalFailure());
                exportExpected = irCapture().getExportSysEx();
                exportFile().getParentDirectory().createDirectory();
                prompts.answerFile (exportFile());
                ASSERT_NE (irCapture().getExportButton(), nullptr);
                irCapture().getExportButton()->triggerClick();
                break;
            case Opening::songsClearSong:
                openSongs();
                prompts.answerMenu (5014);
                prompts.answerOkCancel (true);
                songs().showSongMenu();
                break;
            case Opening::songsClearAll:
                openSongs();
                prompts.answerMenu (5017);
                prompts.answerOkCancel (true);
                songs().showSongsMenu();
                break;
            case Opening::songsClearSetList:
                openSongs();
                prompts.answerMenu (5020);
                prompts.answerOkCancel (true);
                songs().showSetListMenu();
                break;
            case Opening::songsSectionMenu:
                openSongs();
                prompts.answerMenu (5000);
                songs().showSectionMenu (1);
                break;
            case Opening::songsSetListChooser:
                openSongs();
                prompts.answerMenu (3);
                songs().showSetListChooser();
                break;
            case Opening::songsExport:
                openSongs();
                exportFile().getParentDirectory().createDirectory();
                prompts.answerMenu (5018);
                prompts.answerFile (songsFile());
                songs().showSongsMenu();
                break;
            case Opening::songsImport:
            case Opening::setListsImport:
            {
                // A file the dialog itself exported, then imported back.
                const bool songsFileKind = opening == Opening::songsImport;
                const auto file = songsFileKind ? songsFile()
                                                : root().getChildFile ("exports").getChildFile ("setlist.qvl-setlist");
                openSongs();
                file.getParentDirectory().createDirectory();
                prompts.answerMenu (songsFileKind ? 5018 : 5023);
                prompts.answerFile (file);
                if (songsFileKind)
                    songs().showSongsMenu();
                else
                    songs().showSetListMenu();
                ASSERT_TRUE (pollUntil ([&] { return file.existsAsFile(); }, 120000));
                waitIdle();
                prompts.answerMenu (songsFileKind ? 5019 : 5025);
                prompts.answerFile (file);
                prompts.answerOkCancel (true);
                if (songsFileKind)
                    songs().showSongsMenu();
                else
                    songs().showSetListMenu();
                break;
            }
            case Opening::bundleExport:
            {
                target().performFromMenu (1005);
                auto& dialog = *window().getContent()->getBundleExport();
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog.isVisible(); }, 120000));
                waitIdle();
                bundleFile().getParentDirectory().createDirectory();
                prompts.answerFile (bundleFile());
                dialog.chooseFileAndExport();
                break;
            }
            case Opening::bundleIncomplete:
            case Opening::bundleEdited:
                openBundleImport (opening == Opening::bundleEdited);
                ASSERT_FALSE (HasFatalFailure());
                prompts.answerOkCancel (true);
                bundleImport().importBundle();
                break;
            case Opening::managerSaveBank:
            {
                openManager();
                auto* pane = managerDialog().getBrowser();
                ASSERT_NE (pane, nullptr);
                juce::OwnedArray<BROWSER_DATA> items;
                for (int preset : { 2, 3 })
                {
                    auto* item = items.add (new BROWSER_DATA());
                    item->kind = BROWSER_DATA::preset;
                    item->name = "Preset " + juce::String (preset);
                    item->path = root().getChildFile (item->name + ".syx").getFullPathName();
                    item->data = presetDump (preset);
                    exportExpected.append (item->data.getData(), item->data.getSize());
                }
                pane->appendItems (items);
                exportFile().getParentDirectory().createDirectory();
                prompts.answerFile (exportFile());
                pane->saveListAsBank();
                break;
            }
            case Opening::managerBrowserMenu:
            {
                openManager();
                auto* pane = managerDialog().getBrowser();
                ASSERT_NE (pane, nullptr);
                const auto file = root().getChildFile ("imports").getChildFile ("audition.syx");
                file.getParentDirectory().createDirectory();
                const auto dump = presetDump (2);
                ASSERT_TRUE (file.replaceWithData (dump.getData(), dump.getSize()));
                juce::OwnedArray<BROWSER_DATA> items;
                auto* item = items.add (new BROWSER_DATA());
                item->kind = BROWSER_DATA::preset;
                item->name = "Audition";
                item->path = file.getFullPathName();
                item->data = dump;
                pane->appendItems (items);
                pane->applyFilter (pane->getSearchText());
                pane->getListControl()->selectCell (0, true, true, false);
                ASSERT_EQ (pane->getListControl()->getNumSelectedCells(), 1);
                prompts.answerMenu (BrowserListComponent::commandAudition);
                pane->showContextMenu();
                break;
            }
            case Opening::managerScratchpadMenu:
            {
                // The cabs tab, the scratchpad its auditions go to chosen,
                // a cab of the pane selected; the menu's seventh item (the
                // seventh scratchpad) answered.
                ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
                waitIdle (240000);
                target().performFromMenu (1303);
                ASSERT_TRUE (pollUntil ([&] {
                    return managerDialog().isVisible() && managerDialog().getCurrentTab() == TarqonManageDialog::cabsTab;
                }));
                managerTabAsked = TarqonManageDialog::cabsTab;
                managerDialog().setAuditionScratchpad (scratchpadAsked);
                auto* button = managerDialog().getScratchpadButton();
                ASSERT_NE (button, nullptr);
                ASSERT_TRUE (pollUntil ([&] {
                    auto* parent = button->getParentComponent();
                    return button->isEnabled() && (parent == nullptr || parent->isEnabled());
                }));
                waitIdle();
                auto* pane = managerDialog().getBrowser();
                ASSERT_NE (pane, nullptr);
                std::vector<double> samples (2040);
                for (size_t i = 0; i < samples.size(); ++i)
                    samples[i] = std::exp (-(double) i / 40.0) * 0.5;
                juce::MemoryBlock block;
                ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Scratch Cab", 2048, block));
                juce::OwnedArray<BROWSER_DATA> items;
                auto* item = items.add (new BROWSER_DATA());
                item->kind = BROWSER_DATA::userCab;
                item->name = "Scratch Cab";
                item->path = root().getChildFile ("Scratch Cab.syx").getFullPathName();
                ASSERT_TRUE (manager()->buildCabWrite (2, 0, block, false, item->data));
                pane->appendItems (items);
                pane->applyFilter (pane->getSearchText());
                pane->getListControl()->selectCell (0, true, true, false);
                ASSERT_EQ (pane->getListControl()->getNumSelectedCells(), 1);
                prompts.answerMenu (7);
                managerDialog().showScratchpadMenu();
                break;
            }
            case Opening::csMidiReset:
                openCsMidi();
                ASSERT_FALSE (HasFatalFailure());
                prompts.clearShown();
                prompts.answerOkCancel (true);
                ASSERT_NE (csMidi().getResetButton(), nullptr);
                csMidi().getResetButton()->triggerClick();
                break;
            case Opening::managerOverEdited:
                refreshNames();
                editAtTheUnit ("Edited here");
                ASSERT_FALSE (HasFatalFailure());
                prompts.clearShown();
                prompts.answerOkCancel (true);
                target().performFromMenu (1302);
                break;
            case Opening::managerExport:
                openManager();
                exportExpected = presetDump (6);
                exportFile().getParentDirectory().createDirectory();
                selectSlots ({ 6 });
                prompts.answerFile (exportFile());
                managerDialog().exportSelected();
                break;
        }
    }

    // The memory manager open on the presets, the names read.
    void openManager()
    {
        refreshNames();
        target().performFromMenu (1302);
        ASSERT_TRUE (pollUntil ([&] { return managerDialog().isVisible(); }));
    }

    // A slot renamed as the list's editor does it, its preset read from the
    // unit: a save has a preset and a name to store there.
    void renameReadSlot (int slot, const juce::String& name)
    {
        auto& presets = managerDialog().getItemList (TarqonManageDialog::presetsTab);
        ASSERT_TRUE (presets.setData (slot, presetDump (slot), false));
        auto* cell = managerDialog().getMemoryList()->getCell (slot);
        ASSERT_NE (cell, nullptr);
        cell->setTexts (cell->getItemRecord().number, name);
        ASSERT_TRUE (presets.setName (slot, name, true));
        managerDialog().setSlotStatus (cell, TarqonManageDialog::pending);
    }

    void selectSlots (std::initializer_list<int> slots)
    {
        auto& list = *managerDialog().getMemoryList();
        list.selectCell (-1, false, false, false);
        for (auto slot : slots)
            list.selectCell (slot, true, false, false);
    }

    // Until the manager has no worker thread and no recorded operation.
    bool managerSettled()
    {
        return testsupport::pumpUntil ([&] {
            return ! managerDialog().hasWorkerThread() && ! managerDialog().getCurrentList()->pendingOperation;
        }, 120000);
    }

    // A stored preset as the unit dumps it, its header naming the slot.
    juce::MemoryBlock presetDump (int preset)
    {
        const auto words = onUnit ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
        PresetImage image;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames));
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
        EXPECT_TRUE (manager()->rewritePresetDumpHeader (0, preset, bytes));
        return bytes;
    }

    juce::File bundleFile() { return root().getChildFile ("exports").getChildFile ("preset.qvlBundle"); }
    juce::File songsFile() { return root().getChildFile ("exports").getChildFile ("all-songs.qvl-songs"); }
    juce::File exportFile() { return root().getChildFile ("exports").getChildFile ("preset.syx"); }
    juce::File layoutExportFile() { return root().getChildFile ("exports").getChildFile ("layout.pklayout"); }

    std::vector<int> heldAfterMove;
    std::vector<uint16_t> songsAfterMove;
    std::vector<uint16_t> editBufferAfterMove;

    std::vector<uint16_t> editBuffer()
    {
        return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
    }
    int picksBefore = -1;
    // Whether a dialog of the walk covers the grid (the window reads no
    // block channel meanwhile).
    bool gridCovered = false;
    // Whether the prompt was still there to be answered after the move.
    bool answeredAfterMove = true;

    // The writes of the unit's songs and set lists it received since the move.
    int songWrites()
    {
        const auto count = (uint32_t) songParameters().size();
        int n = 0;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            n += e.firstArg == (uint32_t) SimSongParameters::effectId && e.secondArg >= (uint32_t) SimSongParameters::firstId
                         && e.secondArg < (uint32_t) SimSongParameters::firstId + count
                     ? 1
                     : 0;
        return n;
    }

    // A prompt of the unit as a whole answered after a move inside one
    // preset: what was asked reaches the unit, and no message says an
    // answer was dropped. One check per panel, shared by its rows.
    void expectTheAnswerActed (const WalkCase& c)
    {
        if (isSongsOpening (c.opening))
        {
            EXPECT_TRUE (pollUntil ([&] { return songWrites() > 0; }, 120000)) << c.name << ": nothing reached the unit's songs";
            waitIdle();
            EXPECT_TRUE (songs().isVisible()) << c.name;
        }
        else if (c.opening == Opening::csMidiReset)
        {
            EXPECT_TRUE (pollUntil ([&] { return resetsReceived() > 0; })) << c.name << ": no command was reset";
        }
        else if (c.opening == Opening::presetResetTap || c.opening == Opening::presetSwitchMenu
                 || c.opening == Opening::presetClearOverrides)
        {
            EXPECT_TRUE (pollUntil ([&] { return presetSwitchWrites() > 0; })) << c.name << ": nothing reached the preset's switches";
        }
        else if (c.opening == Opening::importLayout || c.opening == Opening::resetSwitch || c.opening == Opening::resetTap
                 || c.opening == Opening::masterLayout || c.opening == Opening::clearLayout)
        {
            EXPECT_TRUE (pollUntil ([&] { return footControllerWrites() > 0; })) << c.name << ": nothing reached the layouts";
            // The page stays on its layout (the master layout's warning
            // answered takes it to the master layout).
            EXPECT_EQ (page().getCurrentLayout(), c.opening == Opening::masterLayout ? (int) PkSwitchEditor::masterLayout : askedLayout)
                << c.name;
        }
        else if (c.opening == Opening::bundleLocations)
        {
            EXPECT_EQ (bundleImport().getModel().countPickedRows(), bundleImport().getModel().getNumRows()) << c.name;
        }
        else if (isBundleOpening (c.opening))
        {
            // The import ran to its end, which closes the dialog, and the
            // bundle's preset picked was sent.
            EXPECT_TRUE (pollUntil ([&] { return ! bundleImport().isVisible(); }, 120000)) << c.name << ": the import did not run";
            waitIdle();
            // (The incomplete import here has no location picked: it ends
            // with nothing to send.)
            if (c.opening == Opening::bundleEdited)
            {
                EXPECT_GT (unit->countReceived (PresetDump::headerFunction), 0) << c.name << ": no preset was sent";
            }
        }
        else if (c.opening == Opening::importEdited)
        {
            // The file's preset was loaded over the edits of the preset shown.
            waitIdle();
            EXPECT_FALSE (editBuffer() == editBufferAfterMove) << c.name << ": the preset was not loaded";
        }
        else if (c.opening == Opening::managerOverEdited)
        {
            EXPECT_TRUE (pollUntil ([&] { return managerDialog().isVisible(); })) << c.name;
        }
        else if (isManagerOpening (c.opening))
        {
            expectTheManagerActed (c);
        }
        else
        {
            ADD_FAILURE() << c.name << ": no check of the answer acting for this panel";
        }
        for (const auto& text : prompts.getShownTexts())
            EXPECT_FALSE (text.contains ("was open: nothing") || text.contains ("othing was ") || text.contains (" while ")
                          || text.contains ("failed"))
                << c.name << ": " << text;
    }
    // The slots of the manager's presets list marked to be written.
    std::vector<int> flaggedPresetSlots()
    {
        juce::Array<int> flagged;
        managerDialog().getItemList (TarqonManageDialog::presetsTab).collectFlagged (flagged);
        return std::vector<int> (flagged.begin(), flagged.end());
    }

    // The memory manager works on the unit's stored presets, its own lists
    // and its browser pane, never on the preset being played: its answer
    // after a move inside one preset does what it was asked, in the dialog
    // still open on its tab.
    void expectTheManagerActed (const WalkCase& c)
    {
        ASSERT_TRUE (managerSettled()) << c.name;
        waitIdle();
        EXPECT_TRUE (managerDialog().isVisible()) << c.name;
        const auto stored4 = [&] { return onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (4); }); };
        switch (c.opening)
        {
            case Opening::managerTabs:
                // The change not saved is dropped and the cabs tab entered.
                EXPECT_EQ (managerDialog().getCurrentTab(), (int) TarqonManageDialog::cabsTab) << c.name;
                EXPECT_TRUE (flaggedPresetSlots().empty()) << c.name;
                break;
            case Opening::managerListMenu:
                EXPECT_EQ (flaggedPresetSlots(), std::vector<int> ({ 4 })) << c.name << ": the slot was not cleared";
                break;
            case Opening::managerSave:
                EXPECT_TRUE (pollUntil ([&] { return stored4() == "Changed"; }, 120000))
                    << c.name << ": the slot holds \"" << stored4() << "\"";
                EXPECT_TRUE (flaggedPresetSlots().empty()) << c.name;
                break;
            case Opening::managerLargeOperation:
                EXPECT_EQ (managerDialog().getCurrentList()->clipboard.size(), 11) << c.name << ": the presets were not copied";
                break;
            case Opening::managerPasteOneToMany:
                EXPECT_EQ (flaggedPresetSlots(), std::vector<int> ({ 20, 21, 22 })) << c.name << ": the copy was not pasted";
                break;
            case Opening::managerRevert:
            {
                EXPECT_TRUE (flaggedPresetSlots().empty()) << c.name << ": the change was not reverted";
                juce::String shown;
                EXPECT_TRUE (managerDialog().getItemList (TarqonManageDialog::presetsTab).getName (4, shown)) << c.name;
                EXPECT_EQ (shown, presetNameBefore) << c.name;
                break;
            }
            case Opening::managerImport:
                EXPECT_EQ (flaggedPresetSlots(), std::vector<int> ({ 4 })) << c.name << ": the file was not placed in the slot";
                break;
            case Opening::managerScratchpadMenu:
                EXPECT_EQ (managerDialog().getAuditionScratchpad(), 6) << c.name << ": the seventh scratchpad was not taken";
                break;
            case Opening::managerBrowserMenu:
                // The file's preset goes to the unit's temporary preset.
                EXPECT_TRUE (pollUntil ([&] { return unit->countReceived (PresetDump::headerFunction) > 0; }))
                    << c.name << ": the preset was not auditioned";
                waitIdle();
                EXPECT_FALSE (editBuffer() == editBufferAfterMove) << c.name << ": the unit does not play the file's preset";
                break;
            default:
                ADD_FAILURE() << c.name << ": no check of the manager's answer acting";
                break;
        }
        if (c.opening != Opening::managerSave)
        {
            EXPECT_EQ (stored4(), presetNameBefore) << c.name << ": a slot was written";
        }
    }

    // The manager's tab when its prompt opens, and the scratchpad its
    // auditions go to then.
    int managerTabAsked = TarqonManageDialog::presetsTab;
    static constexpr int scratchpadAsked = 2;
    juce::MemoryBlock exportExpected;
    juce::String presetNameBefore;
};

class PanelPromptsWhileTheUnitMoves : public PanelWalkFixture, public ::testing::WithParamInterface<WalkCase>
{
};
} // namespace

TEST_P (PanelPromptsWhileTheUnitMoves, NothingReachesAnotherPlaceAndTheUserIsToldOnce)
{
    const auto& c = GetParam();
    if (isSongsOpening (c.opening) || isBundleOpening (c.opening) || c.opening == Opening::irCaptureSave
        || c.opening == Opening::importEdited)
    {
        connectWithInput();
        presetNameBefore = onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (bundleTarget); });
        gridCovered = isSongsOpening (c.opening) || isBundleOpening (c.opening);
        if (isSongsOpening (c.opening))
            fillSongs();
        if (c.opening == Opening::songsPasteSong)
            copySecondSong();
        ASSERT_FALSE (HasFatalFailure());
    }
    else if (isManagerOpening (c.opening))
    {
        connectWithInput();
        presetNameBefore = onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (4); });
    }
    else if (c.opening == Opening::managerOverEdited)
    {
        connectWithInput();
    }
    else if (c.opening == Opening::presetResetTap || c.opening == Opening::presetSwitchMenu
             || c.opening == Opening::presetClearOverrides)
    {
        openPresetPage();
        ASSERT_FALSE (HasFatalFailure());
    }
    else
    {
        openFootPage (c.opening != Opening::masterLayout);
        ASSERT_FALSE (HasFatalFailure());
        gridCovered = true;
    }
    prompts.clearShown();
    if (c.opening == Opening::exportLayoutRead)
    {
        // The export reads the layout first and asks for the file once it
        // has it: the unit goes while that read runs, and the page with it.
        unit->setReplyDelay (20);
        const int readsBefore = unit->countEnvelopeRequests (26) + unit->countEnvelopeRequests (27);
        openAndAnswer (c.opening);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (pollUntil ([&] {
            return unit->countEnvelopeRequests (26) + unit->countEnvelopeRequests (27) >= readsBefore + 3;
        })) << c.name;
        happen (c.meanwhile);
        unit->setReplyDelay (0);
        ASSERT_FALSE (HasFatalFailure());
        // The export learns of the unit's going when its read ends, which a
        // loaded machine takes its time over: the message it shows then is
        // waited for (that it comes only once is checked below).
        EXPECT_TRUE (pollUntil ([&] { return countShownContaining (c.told) >= 1; }))
            << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
    }
    else if (c.opening == Opening::setListSongPicker)
    {
        // The picker is a window of the dialog, not a modal prompt: the unit
        // moves while it is open, and a song is picked afterwards.
        openAndAnswer (c.opening);
        ASSERT_FALSE (HasFatalFailure());
        auto* picker = songs().getSongPicker();
        ASSERT_TRUE (picker != nullptr && picker->isVisible());
        happen (c.meanwhile);
        ASSERT_FALSE (HasFatalFailure());
        answeredAfterMove = picker->isVisible();
        if (answeredAfterMove)
            picker->setResultPicked ({ 3 });
        testsupport::pumpPending();
    }
    else
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (c.actDuring, [&] { happen (c.meanwhile); });
        openAndAnswer (c.opening);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }, 5000));
        testsupport::pumpPending();
    }
    runTicks (5);
    if (c.meanwhile == Meanwhile::layout || c.meanwhile == Meanwhile::setList)
        waitIdle();
    testsupport::pumpPending();

    if (c.acts)
    {
        expectTheAnswerActed (c);
        return;
    }
    if (c.told != nullptr)
    {
        // (The unit's going may close a window with its picker: then
        // nothing could be picked, and nothing is told.)
        EXPECT_EQ (countShownContaining (c.told), answeredAfterMove ? 1 : 0)
            << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
    }
    if (c.opening == Opening::csMidiReset)
    {
        // No command of any control switch was reset.
        EXPECT_EQ (resetsReceived(), 0) << c.name;
    }
    if (c.opening == Opening::managerOverEdited)
    {
        // The edits of the preset the unit shows now stay; the manager
        // opened over nothing.
        if (c.meanwhile != Meanwhile::unplug)
            waitIdle();
        EXPECT_TRUE (editBuffer() == editBufferAfterMove) << c.name;
        EXPECT_FALSE (managerDialog().isVisible()) << c.name;
    }
    else if (c.opening == Opening::importEdited)
    {
        // Nothing was pasted into the preset the unit shows now.
        if (c.meanwhile != Meanwhile::unplug)
            waitIdle();
        int dumpFrames = 0;
        for (const auto& entry : unit->getLog())
            if (const auto frame = SimFrame::read (entry.frame); frame.isFrame())
                dumpFrames += frame.getFunction() == PresetDump::headerFunction
                                      || frame.getFunction() == PresetDump::dataFunction
                                  ? 1
                                  : 0;
        EXPECT_EQ (dumpFrames, 0) << c.name;
        EXPECT_TRUE (editBuffer() == editBufferAfterMove) << c.name;
    }
    else if (c.opening == Opening::irCaptureSave)
    {
        // The results read before the unit went are saved all the same.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return exportFile().existsAsFile(); }))
            << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
        juce::MemoryBlock written;
        ASSERT_TRUE (exportFile().loadFileAsData (written));
        EXPECT_TRUE (written == exportExpected) << c.name << ": " << written.getSize() << " bytes";
        EXPECT_EQ (countShownContaining (wentOffline), 0) << c.name;
    }
    else if (c.opening == Opening::managerExport || c.opening == Opening::managerSaveBank)
    {
        // A save to a file of what was already read needs no unit: the
        // file holds what was read (the slot as the unit sent it, the
        // pane's dumps in list order), and nothing says it was dropped.
        EXPECT_EQ (countShownContaining (TarqonManageDialog::promptDroppedText), 0) << c.name;
        ASSERT_TRUE (exportFile().existsAsFile()) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
        juce::MemoryBlock written;
        ASSERT_TRUE (exportFile().loadFileAsData (written));
        EXPECT_TRUE (written == exportExpected) << c.name << ": " << written.getSize() << " bytes";
    }
    if (c.opening == Opening::bundleExport)
    {
        // The bundle read before the unit went is saved all the same.
        EXPECT_TRUE (bundleFile().existsAsFile()) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
        EXPECT_GT (bundleFile().getSize(), 0) << c.name;
        EXPECT_EQ (countShownContaining (wentOffline), 0) << c.name;
    }
    else if (isBundleOpening (c.opening))
    {
        if (c.opening == Opening::bundleLocations)
        {
            // The locations stay as they were picked.
            EXPECT_EQ (bundleImport().getModel().countPickedRows(), picksBefore) << c.name;
        }
        // No import started; the slot it would have written holds its preset.
        EXPECT_FALSE (manager()->getOperation (OperationId::importPresetBundle).isRunning()) << c.name;
        EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (bundleTarget); }), presetNameBefore)
            << c.name;
    }
    else if (isSongsOpening (c.opening))
    {
        // No song job went to a unit that is not there: nothing failed,
        // nothing was abandoned.
        for (const auto& text : prompts.getShownTexts())
            EXPECT_FALSE (text.contains ("failed") || text.contains ("disconnected")) << c.name << ": " << text;
        const auto songsNow = songParameters();
        if (c.meanwhile == Meanwhile::setList)
        {
            // The dialog shows the set list the unit chose; no set list was
            // written, neither the one the prompt was opened on nor the one
            // shown now.
            EXPECT_EQ (songs().getCurrentSetList(), otherSetListNumber) << c.name;
            EXPECT_TRUE (setListsOf (songsNow) == setListsOf (songsAfterMove)) << c.name;
            if (c.opening == Opening::songsPasteSong)
            {
                // The song pasted goes to the song the menu was opened on.
                EXPECT_TRUE (pollUntil ([&] {
                    const auto written = songParameters();
                    return songNameOf (written, 0) == songNameOf (written, 1);
                }, 60000)) << c.name;
            }
        }
        else
        {
            EXPECT_EQ (songs().getCurrentSetList(), 0) << c.name;
        }
        // The songs read before the unit went are saved all the same.
        if (c.opening == Opening::songsExport)
        {
            EXPECT_TRUE (songsFile().existsAsFile()) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
            EXPECT_GT (songsFile().getSize(), 0) << c.name;
        }
    }
    else if (isManagerOpening (c.opening))
    {
        // The manager the unit's going closed stays closed, on its tab; the
        // menu's command changed nothing in it.
        EXPECT_FALSE (managerDialog().isVisible()) << c.name;
        EXPECT_EQ (managerDialog().getCurrentTab(), managerTabAsked) << c.name;
        if (c.opening == Opening::managerListMenu)
        {
            EXPECT_EQ (managerDialog().getItemList (TarqonManageDialog::presetsTab).findFirstFlagged(), -1) << c.name;
        }
        if (c.opening == Opening::managerScratchpadMenu)
        {
            // The pane's auditions still go to the scratchpad chosen before
            // the menu, and none waits to go anywhere.
            EXPECT_EQ (managerDialog().getAuditionScratchpad(), scratchpadAsked) << c.name;
            EXPECT_FALSE (managerDialog().isAuditionPending()) << c.name;
        }
        // Nothing was placed in a slot, copied or stored on the unit.
        EXPECT_EQ (managerDialog().getItemList (TarqonManageDialog::presetsTab).findFirstFlagged(), -1) << c.name;
        EXPECT_EQ (managerDialog().getItemList (TarqonManageDialog::presetsTab).clipboard.size(), 0) << c.name;
        EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (4); }), presetNameBefore) << c.name;
    }
    else
    {
        EXPECT_TRUE (footLayouts() == heldAfterMove) << c.name;
        EXPECT_EQ (presetSwitchWrites(), 0) << c.name;
        if (c.opening == Opening::masterLayout)
        {
            // The page stays where the unit took it (or where it was when
            // the unit went); no layout was shown at the unit.
            EXPECT_EQ (footControllerWrites(), 0) << c.name;
            EXPECT_EQ (page().getCurrentLayout(), c.meanwhile == Meanwhile::layout ? otherLayout : askedLayout) << c.name;
        }
    }
    if (c.opening == Opening::exportLayoutRead)
    {
        // No chooser came for a layout not read whole, and no file was written.
        for (const auto& shown : prompts.getShown())
            EXPECT_NE (shown.kind, ScriptedUserPrompts::Kind::saveFile) << c.name;
        EXPECT_FALSE (layoutExportFile().existsAsFile()) << c.name;
    }
}

// In 3 CTest tests, a part of the table each (support/TableParts.h).
INSTANTIATE_TEST_SUITE_P (EveryPrompt, PanelPromptsWhileTheUnitMoves, testsupport::tablePart (walkCases, 0, 3),
                          testsupport::caseNameOf<WalkCase>);
INSTANTIATE_TEST_SUITE_P (EveryPrompt2, PanelPromptsWhileTheUnitMoves, testsupport::tablePart (walkCases, 1, 3),
                          testsupport::caseNameOf<WalkCase>);
INSTANTIATE_TEST_SUITE_P (EveryPrompt3, PanelPromptsWhileTheUnitMoves, testsupport::tablePart (walkCases, 2, 3),
                          testsupport::caseNameOf<WalkCase>);

//==============================================================================
// The preset picker, open for choosing a preset, closed by something other
// than its own result: the next refresh of the names does not open it again
// over what closed it.
namespace
{
enum class ClosedBy
{
    managerOpening,
    preferencesOpening,
    unplug
};

struct PickerCase
{
    const char* name;
    ClosedBy closedBy;
};

const PickerCase pickerCases[] = {
    { "ManagerOpening", ClosedBy::managerOpening },
    { "PreferencesOpening", ClosedBy::preferencesOpening },
    { "Unplug", ClosedBy::unplug },
};

class PresetPickerClosedFromOutside : public ConnectedUnitFixture, public ::testing::WithParamInterface<PickerCase>
{
protected:
    PickerWindow& picker() { return *window().getContent()->getPicker(); }
};
} // namespace

TEST_P (PresetPickerClosedFromOutside, ForgetsWhatItWasOpenedForAndDoesNotReopen)
{
    const auto& c = GetParam();
    connectIdle();
    refreshNames();
    target().performFromMenu (1117);
    ASSERT_TRUE (picker().isVisible());
    ASSERT_EQ (target().getPickerPurpose(), 1);

    juce::Component* opened = nullptr;
    switch (c.closedBy)
    {
        case ClosedBy::managerOpening:
            target().performFromMenu (1302);
            opened = window().getContent()->getManageDialog();
            break;
        case ClosedBy::preferencesOpening:
            target().performFromMenu (1400);
            opened = window().getContent()->getPreferences();
            break;
        case ClosedBy::unplug:
            unit->unplug();
            for (int i = 0; i < 40 && window().isConnected(); ++i)
            {
                clock.advance (1100);
                runTicks (3);
            }
            ASSERT_FALSE (window().isConnected());
            ASSERT_TRUE (unit->plugIn());
            ASSERT_TRUE (pollUntil ([&] { return window().isConnected(); }, 30000));
            waitIdle();
            break;
    }
    if (opened != nullptr)
    {
        ASSERT_TRUE (pollUntil ([&] { return opened->isVisible(); }));
    }
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));

    // The names are read again (the strip's refresh, the manager's...).
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    waitIdle();
    runTicks (5);
    EXPECT_FALSE (picker().isVisible()) << c.name;
    EXPECT_EQ (target().getPickerPurpose(), 0) << c.name;
    if (opened != nullptr)
    {
        EXPECT_TRUE (opened->isVisible()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryCloser, PresetPickerClosedFromOutside, ::testing::ValuesIn (pickerCases),
                          [] (const ::testing::TestParamInfo<PickerCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The foot-controller pages' fields left open while the unit moves on: a
// function drop-down's menu and the layout name typed on the layout page
// (which follows the player to another layout in EZ mode and with
// show-edits on), a function drop-down of the per-preset page across a
// preset change, and both with the unit going. The field takes its layout
// or preset and switch when it opens; what is chosen or typed afterwards
// reaches no layout, preset or switch, and the user is told once.
namespace
{
enum class Field
{
    layoutFunction, // the layout page's tap category drop-down, another category
    layoutName,     // the layout page's name field, a name typed then Return
    presetFunction, // the per-preset page's tap category drop-down, another category
    csMidiCommand   // the CS MIDI table's number cell, a number typed then Return
};

struct FieldCase
{
    const char* name;
    BoundPrompt prompt;
    Field field;
    Meanwhile meanwhile;
    bool ezMode;
    // The move leaves the field's place as it was (the per-preset page's
    // switch after another scene or channel of its preset): the choice
    // reaches the switch, and nothing is said.
    bool acts = false;
};

const FieldCase fieldCases[] = {
    { "LayoutFunctionEzLayout", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::layout, true },
    { "LayoutFunctionShowEditsLayout", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::layout, false },
    { "LayoutFunctionUnplug", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::unplug, true },
    { "LayoutNameEzLayout", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::layout, true },
    { "LayoutNameShowEditsLayout", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::layout, false },
    { "PresetFunctionPreset", BoundPrompt::presetSwitchField, Field::presetFunction, Meanwhile::preset, true },
    { "PresetFunctionUnplug", BoundPrompt::presetSwitchField, Field::presetFunction, Meanwhile::unplug, true },
    { "CsMidiCommandControlSwitch", BoundPrompt::csMidiResetQuestion, Field::csMidiCommand, Meanwhile::controlSwitch, true },
    { "LayoutFunctionReplug", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::replug, true },
    { "LayoutNameUnplug", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::unplug, true },
    { "LayoutNameReplug", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::replug, true },
    { "PresetFunctionPresetCopy", BoundPrompt::presetSwitchField, Field::presetFunction, Meanwhile::presetCopy, true },
    { "PresetFunctionReplug", BoundPrompt::presetSwitchField, Field::presetFunction, Meanwhile::replug, true },
    { "PresetFunctionScene", BoundPrompt::presetSwitchField, Field::presetFunction, Meanwhile::scene, true, true },
    { "PresetFunctionChannel", BoundPrompt::presetSwitchField, Field::presetFunction, Meanwhile::channel, true, true },
    // The layouts are the unit's as a whole: a move inside one preset
    // leaves the layout page's fields their place.
    { "LayoutFunctionPreset", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::preset, true, true },
    { "LayoutNamePreset", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::preset, true, true },
    { "LayoutFunctionPresetCopy", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::presetCopy, true, true },
    { "LayoutNamePresetCopy", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::presetCopy, true, true },
    { "LayoutFunctionScene", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::scene, true, true },
    { "LayoutNameScene", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::scene, true, true },
    { "LayoutFunctionChannel", BoundPrompt::layoutSwitchField, Field::layoutFunction, Meanwhile::channel, true, true },
    { "LayoutNameChannel", BoundPrompt::layoutNameField, Field::layoutName, Meanwhile::channel, true, true },
};

class FootFieldsWhileTheUnitMoves : public PanelWalkFixture, public ::testing::WithParamInterface<FieldCase>
{
protected:
    // Writes of the foot-controller blocks (the layouts' and the per-preset
    // switches') the unit received since the move, but for the layout the
    // page reads the switch texts of.
    int footWrites()
    {
        int n = 0;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            n += (e.firstArg == (uint32_t) footController && e.secondArg != (uint32_t) PkSwitchEditor::paramSelectedLayout)
                         || e.firstArg == (uint32_t) PkSwitchEditor::effectPresetPk
                     ? 1
                     : 0;
        return n;
    }

    // The pages say "Nothing was changed.", the CS MIDI table "... open: nothing was changed."
    int toldOnce() const { return promptsShownContaining ("othing was changed."); }
};
} // namespace

TEST_P (FootFieldsWhileTheUnitMoves, NothingReachesAnotherLayoutOrPresetAndTheUserIsToldOnce)
{
    const auto& c = GetParam();
    if (c.field == Field::presetFunction)
        openPresetPage();
    else
    {
        openFootPage (c.ezMode);
        gridCovered = true;
    }
    ASSERT_FALSE (HasFatalFailure());
    if (c.field == Field::csMidiCommand)
        openCsMidi();
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();
    // Whether the field was still open for Return after the move (a focus
    // change on a busy desktop may commit it by itself).
    bool typedAfterTheMove = true;

    if (c.field == Field::csMidiCommand)
    {
        K3DropDownCtrl* cell = nullptr;
        for (int column = 0; column < PkCsMidiDlg::columns && cell == nullptr; ++column)
            if (auto* candidate = csMidi().getCell (0, column); candidate != nullptr && candidate->isNumericMode())
                cell = candidate;
        ASSERT_TRUE (cell != nullptr && cell->getValueLabel() != nullptr);
        cell->getValueLabel()->showEditor();
        auto* editorBox = cell->getValueLabel()->getCurrentTextEditor();
        ASSERT_NE (editorBox, nullptr);
        editorBox->setText ("5");
        happen (c.meanwhile);
        ASSERT_FALSE (HasFatalFailure());
        typedAfterTheMove = cell->getValueLabel()->getCurrentTextEditor() != nullptr;
        cell->getValueLabel()->hideEditor (false);
    }
    else if (c.field == Field::layoutName)
    {
        auto* field = page().getLayoutNameField();
        ASSERT_NE (field, nullptr);
        field->showEditor();
        ASSERT_NE (field->getEditor(), nullptr);
        field->getEditor()->grabKeyboardFocus();
        field->getEditor()->selectAll();
        input->typeText ("Walk Name");
        happen (c.meanwhile);
        ASSERT_FALSE (HasFatalFailure());
        // The unit's going closes the page's field, and what was typed with
        // it: nothing is left to commit.
        if ((c.meanwhile == Meanwhile::unplug || c.meanwhile == Meanwhile::replug) && field->getEditor() == nullptr)
            typedAfterTheMove = false;
        else
        {
            ASSERT_NE (field->getEditor(), nullptr) << c.name << ": the move closed the field";
            input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        }
    }
    else
    {
        auto* dropDown = c.field == Field::presetFunction ? presetPage().getDropDown ("ddTapCategory")
                                                          : page().getDropDown ("ddTapCategory");
        ASSERT_TRUE (dropDown != nullptr && dropDown->getItemCount() > 1);
        dropDown->pickerThreshold = 100000;
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::menu, [&] { happen (c.meanwhile); });
        prompts.answerMenu ((dropDown->getSelectedIndex() + 1) % dropDown->getItemCount() + 1);
        dropDown->showPopup();
        ASSERT_TRUE (acting.hasActed());
    }
    testsupport::pumpPending();
    runTicks (5);
    if (c.meanwhile != Meanwhile::unplug)
        waitIdle();
    if (c.acts)
    {
        EXPECT_GT (footWrites(), 0) << c.name << ": the choice did not reach the switch";
        EXPECT_EQ (toldOnce(), 0) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
        return;
    }
    EXPECT_EQ (footWrites(), 0) << c.name;
    int globalWrites = 0;
    for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
        globalWrites += e.firstArg == (uint32_t) PkCsMidiDlg::globalEffect ? 1 : 0;
    EXPECT_EQ (globalWrites, 0) << c.name;
    EXPECT_TRUE (footLayouts() == heldAfterMove) << c.name;
    // A field the desktop closed by itself committed on its own: after the
    // move that is told, before it nothing was dropped.
    if (typedAfterTheMove)
        EXPECT_EQ (toldOnce(), 1) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
    else
        EXPECT_LE (toldOnce(), 1) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
}

INSTANTIATE_TEST_SUITE_P (EveryField, FootFieldsWhileTheUnitMoves, ::testing::ValuesIn (fieldCases),
                          [] (const ::testing::TestParamInfo<FieldCase>& info) { return std::string (info.param.name); });
} // namespace apptest::panelpromptswhiletheunitmovestest

namespace apptest::panelpromptswhiletheunitmovestest
{
namespace
{
// The move of the shared list a happening of these walks is; none for the
// songs dialog's set list and the CS MIDI dialog's control switch changing
// at the unit, which only those dialogs follow.
std::optional<testsupport::Move> crossedMove (Meanwhile meanwhile)
{
    using testsupport::Move;
    switch (meanwhile)
    {
        case Meanwhile::layout: return Move::layout;
        case Meanwhile::preset:
        case Meanwhile::editedPreset: return Move::preset;
        case Meanwhile::unplug: return Move::unplug;
        case Meanwhile::replug: return Move::replug;
        case Meanwhile::presetCopy: return Move::presetCopy;
        case Meanwhile::scene: return Move::scene;
        case Meanwhile::channel: return Move::channel;
        case Meanwhile::setList:
        case Meanwhile::controlSwitch: return std::nullopt;
    }
    return std::nullopt;
}
} // namespace
} // namespace apptest::panelpromptswhiletheunitmovestest

std::vector<testsupport::PromptWalkRow> testsupport::panelPromptWalkRows()
{
    using namespace apptest::panelpromptswhiletheunitmovestest;
    std::vector<PromptWalkRow> rows;
    for (const auto& c : walkCases)
        rows.push_back ({ c.prompt, crossedMove (c.meanwhile) });
    for (const auto& c : fieldCases)
        rows.push_back ({ c.prompt, crossedMove (c.meanwhile) });
    return rows;
}
