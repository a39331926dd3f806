#include "base/TextStoreTables.h"

// Key names: the property names of the language file. Keys 6 to 9 come
// before 4 and 5; lookups are by key, so the order has no effect.
const TextStoreRecord textStoreKeyNames[] =
{
    { 0, "PROMPT_BYPASS_MODE_TITLE" },
    { 1, "PROMPT_BYPASS_MODE_MODIFIER" },
    { 2, "PROMPT_PRESET_MODIFIED" },
    { 3, "PROMPT_GRID_MOVE" },
    { 6, "PROMPT_YES" },
    { 7, "PROMPT_NO" },
    { 8, "PROMPT_OK" },
    { 9, "PROMPT_COMMUNICATION_LOST" },
    { 4, "PROMPT_REPLACE_PRESET_TITLE" },
    { 5, "PROMPT_REPLACE_PRESET" },
    { 10, "PROMPT_GLOBAL_BLOCK_DELETE_TITLE" },
    { 11, "PROMPT_GLOBAL_BLOCK_DELETE" },
    { 12, "PROMPT_BLOCKLIB_TITLE" },
    { 13, "PROMPT_BLOCKLIB_ENTER_NAME" },
    { 14, "PROMPT_BLOCKLIB_SAVE_UNIQUE_NAME" },
    { 15, "PROMPT_BLOCKLIB_SAVE_OVERWRITE" },
    { 16, "PROMPT_BLOCKLIB_ERROR_LOGGED" },
    { 17, "PROMPT_TITLE_IMPORT_PRESET" },
    { 18, "PROMPT_TITLE_DROPDOWN_LARGE_LIST" },
    { 19, "PROMPT_BTN_LABEL_FACTORY_CABS" },
    { 20, "PROMPT_BTN_LABEL_USER_CABS" },
    { 21, "PROMPT_BTN_LABEL_SCRATCHPAD_CABS" },
    { 22, "PROMPT_FILE_IMPORT_TITLE" },
    { 23, "PROMPT_FILE_IMPORT_TEMPLATE_TITLE" },
    { 24, "PROMPT_FILE_IMPORT_CAB_IR_TITLE" },
    { 25, "PROMPT_FILE_IMPORT_NAM_TITLE" },
    { 26, "PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK" },
    { 27, "PROMPT_FILE_IMPORT_WARN_CAB_IR" },
    { 28, "PROMPT_FILE_IMPORT_WARN_PRESET" },
    { 29, "PROMPT_FILE_IMPORT_WARN_NAM" },
    { 30, "PROMPT_FILE_IMPORT_WARN_INVALID" },
    { 31, "PROMPT_FILE_IMPORT_WARN_WRONG_MODEL" },
    { 32, "PROMPT_FILE_IMPORT_WARN_PATCH_BUNDLE" },
    { 33, "PROMPT_FILE_IMPORT_WARN_USE_BROWSER" },
    { 34, "PROMPT_MULTI_FILE_IMPORT_NOT_CAB_IR" },
    { 35, "PROMPT_MULTI_FILE_IMPORT_NOT_PRESET" },
    { 36, "PROMPT_MULTI_FILE_IMPORT_NOT_NAM" },
    { 37, "PROMPT_FILE_EXPORT_TITLE" },
    { 38, "PROMPT_FILE_EXPORT_TEMPLATE_TITLE" },
    { 39, "PROMPT_ERROR_DSP_OVERLOAD" },
    { 40, "PROMPT_ERROR_FX_NOT_ROUTABLE" },
    { 41, "TOOLTIP_SNAPSHOT_SAVED" },
    { 42, "TOOLTIP_PRESET_SAVED" },
    { 43, "TOOLTIP_PRESET_BUNDLE_IMPORTED" },
    { 44, "PREFS_DESC_REFRESH_CABNAMES" },
    { 45, "PREFS_DESC_REFRESH_PRESETNAMES" },
    { 46, "PREFS_DESC_REFRESH_BLOCKDEFS" },
    { 47, "PREFS_DESC_REFRESH_NAM_MODELS" },
    { 48, "PREFS_TOOLTIP_REFRESHED_CABNAMES" },
    { 49, "PREFS_TOOLTIP_REFRESHED_PRESETNAMES" },
    { 50, "PREFS_TOOLTIP_REFRESHED_BLOCKDEFS" },
    { 51, "PROMPT_CHOOSE_DIR_SNAPSHOT" },
    { 52, "PROMPT_CHOOSE_DIR_BLOCKLIB" },
    { 53, "PROMPT_CHOOSE_DIR_TEMPLATE" },
    { 54, "PROMPT_MANAGER_INITIAL_WARNING" },
    { 55, "PROMPT_MANAGER_WARN_PRESET_MOD" },
    { 56, "PROMPT_MANAGER_WARN_CLOSE" },
    { 57, "PROMPT_MANAGER_WARN_TOO_FEW_TARGETS" },
    { 58, "PROMPT_MANAGER_WARN_TARGET_OVERLAPS" },
    { 59, "PROMPT_MANAGER_WARN_TARGET_CANT_DRAGDROP" },
    { 60, "PROMPT_MANAGER_SAVE" },
    { 61, "PROMPT_MANAGER_SAVE_DONT_SHOW" },
    { 62, "PROMPT_MANAGER_NOTHING_TO_SAVE" },
    { 63, "PROMPT_MANAGER_WARN_CLIPBOARD_TOO_FEW_TARGETS" },
    { 64, "PROMPT_MANAGER_WARN_PASTE_SEL_COUNT" },
    { 65, "PROMPT_MANAGER_PASTE_ONE_TO_MANY" },
    { 66, "PROMPT_MANAGER_WARN_CAB_RENAME" },
    { 67, "PROMPT_MANAGER_WARN_IMPORT" },
    { 68, "PROMPT_MANAGER_WARN_WAIT_TIME" },
    { 69, "PROMPT_MANAGER_WARN_UNDO_ALL" },
    { 70, "PROMPT_MANAGER_STOP_SAVE_OPERATION" },
    { 71, "PROMPT_MANAGER_STOP_QUERY_OPERATION" },
    { 72, "PROMPT_MANAGER_STOP_AMP_RESET_OPERATION" },
    { 73, "PROMPT_MANAGER_STOP_PRESET_BLOCK_EXPORT" },
    { 74, "PROMPT_MANAGER_WARN_EXPORT" },
    { 75, "PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMPRESETS" },
    { 76, "PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMCABS" },
    { 77, "PREFS_DESC_PROMPT_SUPPRESSION" },
    { 78, "PREFS_CHECK_MANAGER_LOAD" },
    { 79, "PREFS_CHECK_MANAGER_WAIT_TIME" },
    { 80, "PREFS_CHECK_MANAGER_RESYNC" },
    { 81, "PREFS_CHECK_SHOW_TOOLTIPS" },
    { 82, "PREFS_CHECK_EXPORT_STRIP_GLOBALS" },
    { 83, "PREFS_DESC_EXPORT_STRIP_GLOBALS" },
    { 84, "PREFS_CHECK_SNAPSHOT_STRIP_GLOBALS" },
    { 85, "PREFS_CHECK_ALLOW_MORE_THAN_ONE" },
    { 86, "PREFS_SEARCH_NUMBER_AND_NAME" },
    { 87, "PREFS_CHECK_FOR_UPDATE" },
    { 88, "PREFS_CHECK_PROMPT_PRESET_BUNDLE_IMPORT" },
    { 89, "PREFS_CHECK_AUTO_PAUSE_ON_RESYNC" },
    { 90, "PREFS_CHECK_PROMPT_EDITED" },
    { 91, "PREFS_CHECK_DEFAULT_ALL_BANKS" },
    { 92, "PREFS_CHECK_PROMPT_PK_MLM" },
    { 93, "PREFS_DEFAULT_AMP_IDEAL" },
    { 94, "PREFS_REFRESH_SCRATCHPADS" },
    { 95, "PREFS_READ_PRESETS_AT_STARTUP" },
    { 96, "PREFS_READ_CABS_AT_STARTUP" },
    { 97, "PREFS_CHECK_PROMPT_MANAGER_SAVE" },
    { 98, "TITLEBAR_MANAGE_PRESET" },
    { 99, "TITLEBAR_MANAGE_CABS" },
    { 100, "TITLEBAR_PRESET_BUNDLE_SAVE_CAB" },
    { 101, "TITLEBAR_PRESET_BUNDLE_SAVE_PRESET" },
    { 102, "PROMPT_PAUSE_COMM_BLOCK1" },
    { 103, "PROMPT_PAUSE_COMM_BLOCK2" },
    { 104, "PROMPT_PAUSE_COMM_WARN_MODE_DLG" },
    { 105, "PROMPT_APP_EXIT_MANAGER_OPEN" },
    { 106, "BROWSER_PRESET_TITLEBAR" },
    { 107, "BROWSER_PRESET_DESCR" },
    { 108, "BROWSER_CABS_TITLEBAR" },
    { 109, "BROWSER_CABS_DESCR" },
    { 110, "BROWSER_NAM_TITLEBAR" },
    { 111, "BROWSER_NAM_DESCR" },
    { 112, "BROWSER_CHECK_RECURSIVE" },
    { 113, "BROWSER_CHECK_BANK_FILES" },
    { 114, "BROWSER_TITLE_SAVE_BANK" },
    { 115, "BROWSER_WARN_BANK_SIZE" },
    { 116, "BROWSER_HELP_TITLE_PRESETS" },
    { 117, "BROWSER_HELP_TITLE_CABS" },
    { 118, "BROWSER_HELP_PRESETS" },
    { 119, "BROWSER_HELP_CABS" },
    { 120, "CPU_METER_WARNING_TITLE" },
    { 121, "CPU_METER_WARNING_DESCRIPTION" },
    { 122, "PROMPT_GRID_MOVE_ROW_COL_WARNING" },
    { 123, "PROMPT_PK_MLM_WARNING" },
    { 124, "PROMPT_PK_SWITCHES_HELP" },
    { 125, "PROMPT_PK_SHOWAS_HELP" },
    { 126, "PROMPT_BYPASS_MODIFIER_WARNING" },
    { -1, nullptr }
};

// Built-in texts, used when the language file has no text for a key.
const TextStoreRecord textStoreDefaultTexts[] =
{
    { 0, "Bypass Mode" }, // PROMPT_BYPASS_MODE_TITLE
    { 1, "The Bypass Mode of this block is controlled by a modifier.\nRemove the modifier to change the Bypass Mode." }, // PROMPT_BYPASS_MODE_MODIFIER
    { 2, "The preset has been modified. Would you like to save your changes?" }, // PROMPT_PRESET_MODIFIED
    { 3, "Moving a block may change the routing of the preset.\nDo you want to continue?" }, // PROMPT_GRID_MOVE
    { 4, "Confirm Save To" }, // PROMPT_REPLACE_PRESET_TITLE
    { 5, "Are you sure you want to replace preset (<number>) \"<name>\" with \"<name2>\"?" }, // PROMPT_REPLACE_PRESET
    { 6, "Yes" }, // PROMPT_YES
    { 7, "No" }, // PROMPT_NO
    { 8, "OK" }, // PROMPT_OK
    { 9, "Communication lost." }, // PROMPT_COMMUNICATION_LOST
    { 10, "Confirm Library Delete" }, // PROMPT_GLOBAL_BLOCK_DELETE_TITLE
    { 11, "Deleting the block entry from the library will also delete the library file from disk.\nDo you want to continue?" }, // PROMPT_GLOBAL_BLOCK_DELETE
    { 12, "Block Library" }, // PROMPT_BLOCKLIB_TITLE
    { 13, "Please enter a name for the library entry." }, // PROMPT_BLOCKLIB_ENTER_NAME
    { 14, "The name you provided is already in use for this block type.\nPlease enter a new name." }, // PROMPT_BLOCKLIB_SAVE_UNIQUE_NAME
    { 15, "The name you provided is already in use for this block type.\nDo you want to overwrite the existing block entry?" }, // PROMPT_BLOCKLIB_SAVE_OVERWRITE
    { 16, "Errors were encountered while reading the Library entries.\n\nPlease see the file \"block_library.log\" in the Library directory for a listing of errors." }, // PROMPT_BLOCKLIB_ERROR_LOGGED
    { 17, "Import : Select a Preset from the Bank file" }, // PROMPT_TITLE_IMPORT_PRESET
    { 18, "Select an Item" }, // PROMPT_TITLE_DROPDOWN_LARGE_LIST
    { 19, "Factory" }, // PROMPT_BTN_LABEL_FACTORY_CABS
    { 20, "User" }, // PROMPT_BTN_LABEL_USER_CABS
    { 21, "Scratchpad" }, // PROMPT_BTN_LABEL_SCRATCHPAD_CABS
    { 22, "Import Preset" }, // PROMPT_FILE_IMPORT_TITLE
    { 23, "New from Template" }, // PROMPT_FILE_IMPORT_TEMPLATE_TITLE
    { 24, "Import User Cab" }, // PROMPT_FILE_IMPORT_CAB_IR_TITLE
    { 25, "Import NAM Model" }, // PROMPT_FILE_IMPORT_NAM_TITLE
    { 26, "Unable to import.\nThe selected file is a System Bank.\nPlease use Quorvel-Bot to update the System Bank." }, // PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK
    { 27, "Unable to import.\nThe selected file is a User Cab.\nPlease use Manage Cabs, found in the Tools menu of the main Tarqon-Edit window." }, // PROMPT_FILE_IMPORT_WARN_CAB_IR
    { 28, "Unable to import.\nThe selected file is a Preset.\nPlease use Manage Presets, found in the Tools menu of the main Tarqon-Edit window." }, // PROMPT_FILE_IMPORT_WARN_PRESET
    { 29, "Unable to import.\nThe selected file contains one or more NAM models.\nPlease use Manage NAM, found in the Tools menu of the main Tarqon-Edit window." }, // PROMPT_FILE_IMPORT_WARN_NAM
    { 30, "Unable to import.\nThe selected file is not a valid preset file." }, // PROMPT_FILE_IMPORT_WARN_INVALID
    { 31, "Unable to import.\nThe selected file contains data for the <QVLMODEL> and is not compatible with this firmware." }, // PROMPT_FILE_IMPORT_WARN_WRONG_MODEL
    { 32, "Unable to import.\nThe selected file is a Preset Bundle.\nPlease use \"Import Preset\" from the Preset menu of the main Tarqon-Edit window." }, // PROMPT_FILE_IMPORT_WARN_PATCH_BUNDLE
    { 33, "Please use the Browser pane to import bank files or non-sysex related files." }, // PROMPT_FILE_IMPORT_WARN_USE_BROWSER
    { 34, "Unable to import.\nOne or more selected files are not User Cabs." }, // PROMPT_MULTI_FILE_IMPORT_NOT_CAB_IR
    { 35, "Unable to import.\nOne or more selected files are not Presets." }, // PROMPT_MULTI_FILE_IMPORT_NOT_PRESET
    { 36, "Unable to import.\nOne or more selected files are not NAM models." }, // PROMPT_MULTI_FILE_IMPORT_NOT_NAM
    { 37, "Export Preset" }, // PROMPT_FILE_EXPORT_TITLE
    { 38, "Save as Template" }, // PROMPT_FILE_EXPORT_TEMPLATE_TITLE
    { 39, "Unable to add the block.\nThe preset would exceed the available processing power." }, // PROMPT_ERROR_DSP_OVERLOAD
    { 40, "Unable to place the block.\nThe block can not be routed at this position of the grid." }, // PROMPT_ERROR_FX_NOT_ROUTABLE
    { 41, "Snapshot saved." }, // TOOLTIP_SNAPSHOT_SAVED
    { 42, "Preset saved." }, // TOOLTIP_PRESET_SAVED
    { 43, "Preset bundle imported." }, // TOOLTIP_PRESET_BUNDLE_IMPORTED
    { 44, "Select the Refresh button below to refresh User and Scratchpad Cab names from the Tarqon III." }, // PREFS_DESC_REFRESH_CABNAMES
    { 45, "Select the Refresh button below to refresh all preset names from the Tarqon III." }, // PREFS_DESC_REFRESH_PRESETNAMES
    { 46, "Select the Refresh button below to refresh the Block Definitions and all Cab names from the Tarqon III." }, // PREFS_DESC_REFRESH_BLOCKDEFS
    { 47, "Select the Refresh button below to refresh all NAM model names from the Tarqon III." }, // PREFS_DESC_REFRESH_NAM_MODELS
    { 48, "Cab names refreshed." }, // PREFS_TOOLTIP_REFRESHED_CABNAMES
    { 49, "Preset names refreshed." }, // PREFS_TOOLTIP_REFRESHED_PRESETNAMES
    { 50, "Block Definition file refreshed." }, // PREFS_TOOLTIP_REFRESHED_BLOCKDEFS
    { 51, "Please choose the directory where Snapshots will be stored." }, // PROMPT_CHOOSE_DIR_SNAPSHOT
    { 52, "Please choose the directory where Library entries will be stored." }, // PROMPT_CHOOSE_DIR_BLOCKLIB
    { 53, "Please choose the directory where Template Library entries will be stored." }, // PROMPT_CHOOSE_DIR_TEMPLATE
    { 54, "This tool allows you to to cut/copy/paste, drag-and-drop, swap, import/export, clear, rename, audition and more.\n\nMaking backups with Quorvel-Bot is recommended before working with critical data." }, // PROMPT_MANAGER_INITIAL_WARNING
    { 55, "Warning: if you launch Manage Presets your unsaved changes will be discarded.\n\nDo you wish to continue?" }, // PROMPT_MANAGER_WARN_PRESET_MOD
    { 56, "Warning: your unsaved changes will be discarded.\n\nDo you want to close?" }, // PROMPT_MANAGER_WARN_CLOSE
    { 57, "Unable to complete the drop operation.\nThe number of dragged items is greater than the available target items." }, // PROMPT_MANAGER_WARN_TOO_FEW_TARGETS
    { 58, "Unable to complete the drop operation.\nThe target overlaps with one or more dragged items." }, // PROMPT_MANAGER_WARN_TARGET_OVERLAPS
    { 59, "Unable to complete the drop operation.\nThe target contains one or more items that can not be queried." }, // PROMPT_MANAGER_WARN_TARGET_CANT_DRAGDROP
    { 60, "Are you sure you want to save the changes?\n\nWARNING!\nTo avoid data loss, do not operate the Tarqon III front panel or a connected foot controller/MIDI device during Manage save operations." }, // PROMPT_MANAGER_SAVE
    { 61, "Don't show this message again" }, // PROMPT_MANAGER_SAVE_DONT_SHOW
    { 62, "Nothing to save." }, // PROMPT_MANAGER_NOTHING_TO_SAVE
    { 63, "Unable to complete the paste operation.\nThe number of items in the clipboard is greater than the available target items." }, // PROMPT_MANAGER_WARN_CLIPBOARD_TOO_FEW_TARGETS
    { 64, "Please select only one item as the start of the Paste operation and try again." }, // PROMPT_MANAGER_WARN_PASTE_SEL_COUNT
    { 65, "Are you sure you want to paste the single clipboard item to each of the selected items?" }, // PROMPT_MANAGER_PASTE_ONE_TO_MANY
    { 66, "Unable to rename User Cab.\nThe cabinet data is either EMPTY or has been marked for deletion." }, // PROMPT_MANAGER_WARN_CAB_RENAME
    { 67, "Unable to import file.\nThe selected file format is not supported." }, // PROMPT_MANAGER_WARN_IMPORT
    { 68, "Large Manage operations increase waiting times.\n\nDo you wish to continue?" }, // PROMPT_MANAGER_WARN_WAIT_TIME
    { 69, "Are you sure you want to undo all unsaved changes?" }, // PROMPT_MANAGER_WARN_UNDO_ALL
    { 70, "Manage save operation in progress.\nCanceling now will not undo any operations that have already been completed.\n\nDo you want to stop operations and close now?" }, // PROMPT_MANAGER_STOP_SAVE_OPERATION
    { 71, "Manage is querying the data necessary to complete the operation.\nNo changes are being made to the Tarqon at this time.\n\nDo you want to stop operations and close now?" }, // PROMPT_MANAGER_STOP_QUERY_OPERATION
    { 72, "Amp Reset operation in progress.\nDo you want to stop operations and close now?" }, // PROMPT_MANAGER_STOP_AMP_RESET_OPERATION
    { 73, "Do you want to stop saving the blocks of the presets to the library?" }, // PROMPT_MANAGER_STOP_PRESET_BLOCK_EXPORT
    { 74, "There are unsaved modifications pending.\nAll modifications must be saved before exporting presets or cabs." }, // PROMPT_MANAGER_WARN_EXPORT
    { 75, "You are importing one or more Preset Bundles.\n\nManage Presets ignores bundled Cabs.\n\nTo import the Bundle's Preset data, please use the Manage Presets Browser.\n\nTo import complete bundles, please use the IMPORT button in the main Tarqon-Edit Window." }, // PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMPRESETS
    { 76, "You are importing one or more Preset Bundles.\n\nManage Cabs ignores bundled Presets.\n\nTo import the Bundle's Cab data, please use the Manage Cabs Browser.\n\nTo import complete bundles, please use the IMPORT button in the main Tarqon-Edit Window." }, // PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMCABS
    { 77, "De-select the checkboxes below to hide the associated prompts." }, // PREFS_DESC_PROMPT_SUPPRESSION
    { 78, "Warn about making backups before Manage Presets/Cabs/NAM." }, // PREFS_CHECK_MANAGER_LOAD
    { 79, "Warn about long waiting times of large Manage operations." }, // PREFS_CHECK_MANAGER_WAIT_TIME
    { 80, "Warn before Manage Presets/Cabs/NAM reads the Tarqon III again." }, // PREFS_CHECK_MANAGER_RESYNC
    { 81, "Show tooltips when the mouse hovers over buttons." }, // PREFS_CHECK_SHOW_TOOLTIPS
    { 82, "Unlink Global Blocks when exporting presets." }, // PREFS_CHECK_EXPORT_STRIP_GLOBALS
    { 83, "When selected, Global Blocks will be unlinked from all Export functionality\nincluding \"Export Preset\", \"Save as Template\", and Manage Export." }, // PREFS_DESC_EXPORT_STRIP_GLOBALS
    { 84, "Unlink Global Blocks when taking preset snapshots." }, // PREFS_CHECK_SNAPSHOT_STRIP_GLOBALS
    { 85, "Allow more than one application instance of Tarqon-Edit to execute (requires restart)" }, // PREFS_CHECK_ALLOW_MORE_THAN_ONE
    { 86, "Search returns matches from number and name fields in picker windows." }, // PREFS_SEARCH_NUMBER_AND_NAME
    { 87, "Automatically check for a new version at startup." }, // PREFS_CHECK_FOR_UPDATE
    { 88, "Prompt before importing a Preset Bundle." }, // PREFS_CHECK_PROMPT_PRESET_BUNDLE_IMPORT
    { 89, "Pause communications automatically while the Tarqon III resyncs." }, // PREFS_CHECK_AUTO_PAUSE_ON_RESYNC
    { 90, "Prompt on edited preset when changing or importing a preset from Tarqon-Edit." }, // PREFS_CHECK_PROMPT_EDITED
    { 91, "Default to <All Banks> when launching the Cabinet Picker." }, // PREFS_CHECK_DEFAULT_ALL_BANKS
    { 92, "Warn when editing the PK Master Layout Menu." }, // PREFS_CHECK_PROMPT_PK_MLM
    { 93, "Default the Amp block to \"Ideal\" upon initial view." }, // PREFS_DEFAULT_AMP_IDEAL
    { 94, "Refresh the Scratchpad names each time the CAB block is selected." }, // PREFS_REFRESH_SCRATCHPADS
    { 95, "Read the Preset names at startup." }, // PREFS_READ_PRESETS_AT_STARTUP
    { 96, "Read the User Cab names at startup." }, // PREFS_READ_CABS_AT_STARTUP
    { 97, "Confirm before saving changes in Manage Presets/Cabs/NAM." }, // PREFS_CHECK_PROMPT_MANAGER_SAVE
    { 98, "Manage Presets" }, // TITLEBAR_MANAGE_PRESET
    { 99, "Manage Cabs" }, // TITLEBAR_MANAGE_CABS
    { 100, "Preset Bundle - Save Cab" }, // TITLEBAR_PRESET_BUNDLE_SAVE_CAB
    { 101, "Preset Bundle - Save Preset" }, // TITLEBAR_PRESET_BUNDLE_SAVE_PRESET
    { 102, "Communications paused.\nClick to resume..." }, // PROMPT_PAUSE_COMM_BLOCK1
    { 103, "The PAUSE function completely stops this editor from interacting with your connected Quorvel Audio product. This can be useful when troubleshooting, or to ensure the smoothest possible performance\nwhen testing a connected foot controller or MIDI device.\nAny changes you make remotely will be shown when you resume." }, // PROMPT_PAUSE_COMM_BLOCK2
    { 104, "Communications can only be paused from the Tarqon-Edit home screen." }, // PROMPT_PAUSE_COMM_WARN_MODE_DLG
    { 105, "Please close Manage Presets/Cabs/NAM before exiting the application." }, // PROMPT_APP_EXIT_MANAGER_OPEN
    { 106, "BROWSE FOR PRESETS" }, // BROWSER_PRESET_TITLEBAR
    { 107, "Choose a folder. Tarqon-Edit will automatically scan it for Presets." }, // BROWSER_PRESET_DESCR
    { 108, "BROWSE FOR CABS" }, // BROWSER_CABS_TITLEBAR
    { 109, "Choose a folder. Tarqon-Edit will automatically scan it for User Cabs." }, // BROWSER_CABS_DESCR
    { 110, "BROWSE FOR NAM Models" }, // BROWSER_NAM_TITLEBAR
    { 111, "Choose a folder. Tarqon-Edit will automatically scan it for NAM models." }, // BROWSER_NAM_DESCR
    { 112, "Include sub-folders when scanning" }, // BROWSER_CHECK_RECURSIVE
    { 113, "Include bank files when scanning" }, // BROWSER_CHECK_BANK_FILES
    { 114, "Save As Bank" }, // BROWSER_TITLE_SAVE_BANK
    { 115, "Banks can contain up to 128 entries. Please delete from the browser all entries except those to be included in your bank." }, // BROWSER_WARN_BANK_SIZE
    { 116, "Preset Audition Help" }, // BROWSER_HELP_TITLE_PRESETS
    { 117, "Cab Audition Help" }, // BROWSER_HELP_TITLE_CABS
    { 118, "Double clicking a preset in the browser pane automatically sends it to the Tarqon III for auditioning. The preset is loaded into the edit buffer only. Nothing is stored when you audition.\n\nAuto-Audition allows you to single click or use the up/down arrows on your computer keyboard to make auditioning even easier -- especially with a guitar in your hands." }, // BROWSER_HELP_PRESETS
    { 119, "Double clicking a cab in the browser pane automatically sends it to the Tarqon III for auditioning. A cab is auditioned in the Cab \"Scratchpad\" -- temporary memory designed exactly for this purpose. Nothing is stored when you audition.\n\nTo hear it, select the Scratchpad cab in the Cab block.\n\nAuto-Audition allows you to single click or use the up/down arrows on your computer keyboard to make auditioning even easier -- especially with a guitar in your hands." }, // BROWSER_HELP_CABS
    { 120, "High CPU Level" }, // CPU_METER_WARNING_TITLE
    { 121, "CPU usage for this preset is approaching the limit of 90%. When CPU usage is high, your connected unit or this editor may become sluggish or even unpredictable. The CPU% meter itself may be slow to update until you reduce CPU levels.  See your owner's manual for more information on Preset CPU Limits." }, // CPU_METER_WARNING_DESCRIPTION
    { 122, "Moving Rows or columns moves blocks but does not preserve cables/connections.\nIt is recommended to turn down your speakers and check the preset after you perform a \"Move\" operation." }, // PROMPT_GRID_MOVE_ROW_COL_WARNING
    { 123, "Layout 9 is the \"Master Layout Menu\" used to access other layouts.\nDo not edit this layout unless you understand what it is, how it works, and what you are changing." }, // PROMPT_PK_MLM_WARNING
    { 124, "Any layout can be used on any connected PK-6 or PK-12 controller(s). Change \"Show As\" to show how a layout will work on the selected device. This is for reference only." }, // PROMPT_PK_SWITCHES_HELP
    { 125, "These options can be turned on to cause more foot controllers to follow along as you change layouts or views in the editor." }, // PROMPT_PK_SHOWAS_HELP
    { 126, "This block's Bypass parameter is currently controlled by a modifier. Scene bypass states will have no effect until this modifier is removed." }, // PROMPT_BYPASS_MODIFIER_WARNING
    { -1, nullptr }
};

const TextStoreRecord textStoreLanguageFiles[] =
{
    { 1, "english.laxml" },
    { -1, nullptr }
};
