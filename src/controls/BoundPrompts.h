#pragma once

#include <cstddef>

// The names of the menus, questions, choosers and typed fields whose answer
// writes to the unit or to a file, as the one message about a dropped
// answer names them ("the scene menu"). The binding itself is not kept
// here: every question, chooser and menu takes the place its owner opened
// (PromptPlace, controls/UnitPlace.h) and the prompts refuse an answer whose
// place is gone; the tests fail any prompt opened while a unit is connected
// without a place, wherever it is. The prompt walks in the tests are keyed
// by these entries, and an entry without a walk fails the suite.
enum class BoundPrompt
{
    // The control strip and the grid.
    stripSceneMenu,
    stripSaveMenu,
    stripPresetNameField,
    stripSceneNameField,
    gridCellMenu,
    gridMoveQuestion,
    replacePresetQuestion,
    clearPresetQuestion,
    unlinkAllQuestion,
    importEditedQuestion,
    changePresetQuestion,
    presetSceneListQuestion,
    presetPicker,
    // The block editor.
    parameterMenu,
    setInMultiplePresetsQuestion,
    channelMenu,
    libraryMenu,
    scaleMenu,
    scaleImportChooser,
    valueField,
    valueMenu,
    globalLinkMenu,
    typeSelector,
    listPicker,
    cabPicker,
    // The block editor's prompts that say their own word when they drop an
    // answer (or that act on what they named).
    cabMenu,
    cabImportChooser,
    cabExportChooser,
    sonalignExportQuestion,
    librarySaveOverQuestion,
    libraryDeleteQuestion,
    namDropQuestion,
    namInstallQuestion,
    // The scene manager and the performance view.
    sceneRowMenu,
    sceneColumnMenu,
    sceneNamesMenu,
    sceneNameField,
    sceneChannelMenu,
    performClearQuestion,
    performLibraryMenu,
    performLabelField,
    performSaveOverQuestion,
    sequencerStepMenu,
    performSlotValue,
    sequencerValue,
    modifierValue,
    // The songs dialog.
    songsMenu,
    songMenu,
    sectionMenu,
    setListMenu,
    setListChooser,
    setListSlotMenu,
    setListSongPicker,
    songsImportQuestion,
    setListsImportQuestion,
    // The library, the bundles and the memory manager.
    browserMenu,
    bundleIncompleteQuestion,
    bundleEditedQuestion,
    bundleLocationsQuestion,
    managerOverEditedQuestion,
    managerTabQuestion,
    managerListMenu,
    managerSaveQuestion,
    managerLargeOperationQuestion,
    managerPasteQuestion,
    managerRevertQuestion,
    managerImportChooser,
    managerScratchpadMenu,
    // The foot-controller pages.
    layoutMenu,
    layoutSwitchMenu,
    layoutFunctionResetQuestion,
    masterLayoutQuestion,
    layoutImportChooser,
    layoutSwitchField,
    layoutNameField,
    presetSwitchMenu,
    presetFunctionResetQuestion,
    presetOverridesQuestion,
    presetSwitchField,
    csMidiResetQuestion,
    // The preset exchange's question before storing to a slot of the unit.
    exchangeStoreQuestion,
    // A slot of the unit picked to store to (a bundle's item, a NAM model, a
    // captured IR, an exchange preset): bound to the unit that was there.
    slotPicker,
    // A save to a file of what was read or copied before the chooser
    // opened: it needs no unit, and goes on when the unit goes.
    exchangeSaveChooser,
    firmwareSaveChooser,
    managerExportChooser,
    managerBankChooser,
    songsExportChooser,
    bundleExportChooser,
    irCaptureSaveChooser,
    pickerExportChooser,
    // The updater's send sheets (the bank or slot to send to, the warning
    // before a firmware): bound to the unit that was there at Begin.
    updaterSendSheet,
    // The menu bar's menus: each command bound as wide as it acts.
    menuBar
};

struct BoundPromptEntry
{
    BoundPrompt prompt;
    const char* key;     // the entry's own name, as the walks name it
    const char* shownAs; // how the message about a dropped answer names the prompt
};

inline constexpr BoundPromptEntry boundPrompts[] = {
    { BoundPrompt::stripSceneMenu, "stripSceneMenu", "the scene menu" },
    { BoundPrompt::stripSaveMenu, "stripSaveMenu", "the save menu" },
    { BoundPrompt::stripPresetNameField, "stripPresetNameField", "the preset name field" },
    { BoundPrompt::stripSceneNameField, "stripSceneNameField", "the scene name field" },
    { BoundPrompt::gridCellMenu, "gridCellMenu", "the block's menu" },
    { BoundPrompt::gridMoveQuestion, "gridMoveQuestion", "the question" },
    { BoundPrompt::replacePresetQuestion, "replacePresetQuestion", "the question" },
    { BoundPrompt::clearPresetQuestion, "clearPresetQuestion", "the question" },
    { BoundPrompt::unlinkAllQuestion, "unlinkAllQuestion", "the question" },
    { BoundPrompt::importEditedQuestion, "importEditedQuestion", "the question" },
    { BoundPrompt::changePresetQuestion, "changePresetQuestion", "the question whether to change preset" },
    { BoundPrompt::presetSceneListQuestion, "presetSceneListQuestion", "the question" },
    { BoundPrompt::presetPicker, "presetPicker", "the preset picker" },
    { BoundPrompt::parameterMenu, "parameterMenu", "the parameter's menu" },
    { BoundPrompt::setInMultiplePresetsQuestion, "setInMultiplePresetsQuestion", "the question" },
    { BoundPrompt::channelMenu, "channelMenu", "the channel menu" },
    { BoundPrompt::libraryMenu, "libraryMenu", "the library menu" },
    { BoundPrompt::scaleMenu, "scaleMenu", "the scale's menu" },
    { BoundPrompt::scaleImportChooser, "scaleImportChooser", "the file chooser" },
    { BoundPrompt::valueField, "valueField", "the value field" },
    { BoundPrompt::valueMenu, "valueMenu", "the value menu" },
    { BoundPrompt::globalLinkMenu, "globalLinkMenu", "the link menu" },
    { BoundPrompt::typeSelector, "typeSelector", "the type selector" },
    { BoundPrompt::listPicker, "listPicker", "the list picker" },
    { BoundPrompt::cabPicker, "cabPicker", "the cab picker" },
    { BoundPrompt::cabMenu, "cabMenu", "the cab menu" },
    { BoundPrompt::cabImportChooser, "cabImportChooser", "the file chooser" },
    { BoundPrompt::cabExportChooser, "cabExportChooser", "the file chooser" },
    { BoundPrompt::sonalignExportQuestion, "sonalignExportQuestion", "the question" },
    { BoundPrompt::librarySaveOverQuestion, "librarySaveOverQuestion", "the question" },
    { BoundPrompt::libraryDeleteQuestion, "libraryDeleteQuestion", "the question" },
    { BoundPrompt::namDropQuestion, "namDropQuestion", "the question" },
    { BoundPrompt::namInstallQuestion, "namInstallQuestion", "the question" },
    { BoundPrompt::sceneRowMenu, "sceneRowMenu", "the scene's menu" },
    { BoundPrompt::sceneColumnMenu, "sceneColumnMenu", "the column's menu" },
    { BoundPrompt::sceneNamesMenu, "sceneNamesMenu", "the names menu" },
    { BoundPrompt::sceneNameField, "sceneNameField", "the scene name field" },
    { BoundPrompt::sceneChannelMenu, "sceneChannelMenu", "the scene's channel drop-down" },
    { BoundPrompt::performClearQuestion, "performClearQuestion", "the question" },
    { BoundPrompt::performLibraryMenu, "performLibraryMenu", "the library menu" },
    { BoundPrompt::performLabelField, "performLabelField", "the label field" },
    { BoundPrompt::performSaveOverQuestion, "performSaveOverQuestion", "the question" },
    { BoundPrompt::sequencerStepMenu, "sequencerStepMenu", "the step's menu" },
    { BoundPrompt::performSlotValue, "performSlotValue", "the slot's value field" },
    { BoundPrompt::sequencerValue, "sequencerValue", "the sequencer's value field" },
    { BoundPrompt::modifierValue, "modifierValue", "the modifier's value field" },
    { BoundPrompt::songsMenu, "songsMenu", "the songs menu" },
    { BoundPrompt::songMenu, "songMenu", "the song menu" },
    { BoundPrompt::sectionMenu, "sectionMenu", "the section menu" },
    { BoundPrompt::setListMenu, "setListMenu", "the setlist menu" },
    { BoundPrompt::setListChooser, "setListChooser", "the setlist chooser" },
    { BoundPrompt::setListSlotMenu, "setListSlotMenu", "the setlist slot menu" },
    { BoundPrompt::setListSongPicker, "setListSongPicker", "the song picker" },
    { BoundPrompt::songsImportQuestion, "songsImportQuestion", "the songs import" },
    { BoundPrompt::setListsImportQuestion, "setListsImportQuestion", "the setlists import" },
    { BoundPrompt::browserMenu, "browserMenu", "the browser menu" },
    { BoundPrompt::bundleIncompleteQuestion, "bundleIncompleteQuestion", "the bundle import question" },
    { BoundPrompt::bundleEditedQuestion, "bundleEditedQuestion", "the bundle import question" },
    { BoundPrompt::bundleLocationsQuestion, "bundleLocationsQuestion", "the locations question" },
    { BoundPrompt::managerOverEditedQuestion, "managerOverEditedQuestion", "the question" },
    { BoundPrompt::managerTabQuestion, "managerTabQuestion", "the question" },
    { BoundPrompt::managerListMenu, "managerListMenu", "the question" },
    { BoundPrompt::managerSaveQuestion, "managerSaveQuestion", "the question" },
    { BoundPrompt::managerLargeOperationQuestion, "managerLargeOperationQuestion", "the question" },
    { BoundPrompt::managerPasteQuestion, "managerPasteQuestion", "the question" },
    { BoundPrompt::managerRevertQuestion, "managerRevertQuestion", "the question" },
    { BoundPrompt::managerImportChooser, "managerImportChooser", "the question" },
    { BoundPrompt::managerScratchpadMenu, "managerScratchpadMenu", "the scratchpad menu" },
    { BoundPrompt::layoutMenu, "layoutMenu", "the question" },
    { BoundPrompt::layoutSwitchMenu, "layoutSwitchMenu", "the question" },
    { BoundPrompt::layoutFunctionResetQuestion, "layoutFunctionResetQuestion", "the question" },
    { BoundPrompt::masterLayoutQuestion, "masterLayoutQuestion", "the question" },
    { BoundPrompt::layoutImportChooser, "layoutImportChooser", "the question" },
    { BoundPrompt::layoutSwitchField, "layoutSwitchField", "the switch's field" },
    { BoundPrompt::layoutNameField, "layoutNameField", "the layout name field" },
    { BoundPrompt::presetSwitchMenu, "presetSwitchMenu", "the question" },
    { BoundPrompt::presetFunctionResetQuestion, "presetFunctionResetQuestion", "the question" },
    { BoundPrompt::presetOverridesQuestion, "presetOverridesQuestion", "the question" },
    { BoundPrompt::presetSwitchField, "presetSwitchField", "the switch's field" },
    { BoundPrompt::csMidiResetQuestion, "csMidiResetQuestion", "the question" },
    { BoundPrompt::exchangeStoreQuestion, "exchangeStoreQuestion", "the question" },
    { BoundPrompt::slotPicker, "slotPicker", "the slot picker" },
    { BoundPrompt::exchangeSaveChooser, "exchangeSaveChooser", "the file chooser" },
    { BoundPrompt::firmwareSaveChooser, "firmwareSaveChooser", "the file chooser" },
    { BoundPrompt::managerExportChooser, "managerExportChooser", "the file chooser" },
    { BoundPrompt::managerBankChooser, "managerBankChooser", "the file chooser" },
    { BoundPrompt::songsExportChooser, "songsExportChooser", "the file chooser" },
    { BoundPrompt::bundleExportChooser, "bundleExportChooser", "the file chooser" },
    { BoundPrompt::irCaptureSaveChooser, "irCaptureSaveChooser", "the file chooser" },
    { BoundPrompt::pickerExportChooser, "pickerExportChooser", "the file chooser" },
    { BoundPrompt::updaterSendSheet, "updaterSendSheet", "the question" },
    { BoundPrompt::menuBar, "menuBar", "the menu" },
};

inline constexpr std::size_t boundPromptCount = sizeof (boundPrompts) / sizeof (boundPrompts[0]);

// The entry of a prompt (the table is in the enumeration's order).
constexpr const BoundPromptEntry& entryOf (BoundPrompt prompt)
{
    return boundPrompts[static_cast<std::size_t> (prompt)];
}

// Every entry stands at its own place in the table.
constexpr bool boundPromptsInOrder()
{
    for (std::size_t i = 0; i < boundPromptCount; ++i)
        if (static_cast<std::size_t> (boundPrompts[i].prompt) != i)
            return false;
    return true;
}
static_assert (boundPromptsInOrder(), "boundPrompts lists every BoundPrompt once, in the enumeration's order");
static_assert (boundPromptCount == static_cast<std::size_t> (BoundPrompt::menuBar) + 1,
               "boundPrompts lists every BoundPrompt");
