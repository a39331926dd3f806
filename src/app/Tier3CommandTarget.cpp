// The command target's registration and command information: the ids it
// registers, the state its rules read, the texts, enablement, ticks and
// default keys the command manager shows.
#include "app/Tier3CommandTarget.h"
#include "perform/PerformCtrlsPanel.h"

#include "manager/TarqonManageDialog.h"
#include "perform/SequencerDialog.h"

#include "app/CommandTables.h"
#include "base/GlobalConfiguration.h"
#include "app/MainContentComponent.h"
#include "widgets/SnapshotList.h"
#include "app/Tier3Application.h"
#include "widgets/UndoManagerClient.h"
#include "controls/MenuCommandGuard.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/GridUnitContent.h"
#include "model/EffectIdentifiers.h"

TARQON_IMPLEMENT_SINGLETON (Tier3CommandTarget)

namespace
{
}

Tier3CommandTarget::Tier3CommandTarget()
{
    if (auto* app = Tier3Application::getInstance())
    {
        midiProcessing = app->getMidiProcessing();
        blockLibrary = app->getBlockLibrary();
        textStore = app->getTextStore();
        effectManager = app->getEffectManager();
        snapshotList = app->getSnapshotList();
        deviceManager = app->getDeviceManager();
        configuration = app->getConfiguration();
        deviceLockHolder = app->getDeviceLock();
    }
}

Tier3CommandTarget::~Tier3CommandTarget()
{
    clearDroppedPresets();
    // A menu's guard still held (its posted release not run yet) tests the
    // place of a device manager that goes with this target: it goes now, so
    // that no later command is tested against it.
    MenuCommandGuard::releaseNow();
}

void Tier3CommandTarget::attachMainContent (MainContentComponent* content)
{
    mainContent = content;
    // The content's panels join here as they exist; without content they
    // are all forgotten.
    if (content == nullptr)
        setPicker (nullptr);
    attachDeviceList (content != nullptr ? content->getDeviceList() : nullptr);
}

void Tier3CommandTarget::setPicker (ListPicker* listPicker)
{
    picker = listPicker;
}

//==============================================================================
juce::ApplicationCommandTarget* Tier3CommandTarget::getNextCommandTarget()
{
    // The target is no component: there is no further target.
    return findFirstTargetParentComponent();
}

void Tier3CommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (const auto* table : commandTables)
        for (auto* row = table; row->commandID != kTableEnd; ++row)
            if (! isMenuMarker (row->commandID))
                commands.addIfNotAlreadyThere (row->commandID);

    for (int i = 0; i < numExtraRegisteredCommands; ++i)
        commands.add (extraRegisteredCommands[i]);
}

bool Tier3CommandTarget::isCommandAvailable (int commandId)
{
    if (commandId == 1315 || commandId == 2551)
        return deviceManager != nullptr && deviceManager->supportsNamModels();
    return true;
}

Tier3CommandTarget::CommandState Tier3CommandTarget::takeStateSnapshot() const
{
    CommandState state;

    if (mainContent != nullptr)
    {
        state.modalOpen = mainContent->getOpenDialog() != nullptr;
        if (auto* manager = mainContent->getManageDialog())
        {
            state.managerVisible = manager->isVisible();
            state.managerTab = manager->getCurrentTab();
            state.browserRows = manager->getBrowserRowCount (false);
            state.browserSelectedRows = manager->getBrowserRowCount (true);
            state.browserFavouritesOnly = manager->getBrowserFilterMode() == 1;
            state.browserAutoAudition = manager->getAutoAudition();
            state.browserCanAudition = manager->canAudition();
            state.browserScratchpad = manager->getAuditionScratchpad();
            state.browserSortMode = manager->getBrowserSortMode();
        }
        if (auto* client = mainContent->getFocusedUndoClient())
        {
            state.canUndo = client->getUndoManager().canUndo();
            state.canRedo = client->getUndoManager().canRedo();
        }
    }
    state.performPanelVisible = mainContent != nullptr && mainContent->isPerformViewShown();
    if (auto* sequencer = mainContent != nullptr ? mainContent->getSequencerDialog() : nullptr)
        state.sequencerVisible = sequencer->isVisible();
    auto* editor = mainContent != nullptr ? mainContent->getEffectEditor() : nullptr;
    if (editor != nullptr)
    {
        state.editorEffect = (int) editor->getEffectId();
        state.editorShowsControl = state.editorEffect == EffectId::control;
        // The header's library drop-down shows an entry's name.
        state.libraryEntrySelected = editor->hasLibraryText();
    }
    if (auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr)
    {
        state.cellSelected = grid->getSelectedCell (state.row, state.column);
        juce::Array<int> inputs, outputs;
        if (state.cellSelected && deviceManager != nullptr)
            deviceManager->getCellConnections (state.row + Grid::numRows * state.column, inputs, outputs);
        state.cellHasConnections = ! inputs.isEmpty() || ! outputs.isEmpty();
    }

    if (midiProcessing != nullptr)
    {
        state.portsOpen = midiProcessing->arePortsOpen();
        state.paused = midiProcessing->isCommunicationPaused();
    }

    if (deviceManager != nullptr)
    {
        BlockStatus record;
        bool haveRecord = false;
        if (state.editorShowsControl)
            haveRecord = deviceManager->getBlockInfo (2, record);
        if (state.cellSelected)
            haveRecord = deviceManager->getGridCell (state.row + Grid::numRows * state.column, record);
        if (haveRecord)
        {
            state.effectId = record.getEffectId();
            state.blockType = record.getBlockType();
            state.currentChannel = record.getChannel();
            state.channelCount = record.getChannelCount();
        }

        state.model = (uint8_t) deviceManager->getModelId();

        PresetState preset;
        if (deviceManager->getCurrentPresetState (preset))
        {
            state.presetLoaded = true;
            state.currentScene = preset.getScene();
            for (int scene = 0; scene < (int) state.sceneNames.size(); ++scene)
                state.sceneNames[(size_t) scene] = preset.getSceneName (scene).toText();
        }

        state.blockClipboardType = deviceManager->getBlockClipboardType();
        state.channelClipboardType = deviceManager->getChannelClipboardType();
    }

    // The editor's names of the channels of the current block (it names
    // those of the block it shows only).
    if (editor != nullptr && state.effectId > 0 && state.effectId <= 0xffff)
        for (int channel = 0; channel < (int) state.editorChannelNames.size(); ++channel)
            editor->getChannelName ((uint16_t) state.effectId, channel, state.editorChannelNames[(size_t) channel]);

    state.snapshotsListed = snapshotList != nullptr && snapshotList->hasEntries();
    // The library's services stand for the library where they are given.
    auto* app = Tier3Application::getInstance();
    state.blockLibraryExists = blockLibrary != nullptr || (app != nullptr && app->getBlockLibraryAccess() != nullptr);

    if (configuration != nullptr)
    {
        state.irProcessingMode = configuration->irProcessingMode;
        state.irOutputFormat = configuration->irOutputFormat;
        state.wavImportFormat = configuration->wavImportFormat;
    }
    return state;
}

void Tier3CommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto state = takeStateSnapshot();
    const auto* key = findDefaultKey (commandID);
    const auto outcome = applyRule (commandID, state);
    bool enabled = applyGates (commandID, state, commandsEnabled, outcome.enabled, isCommandAvailable (commandID));
    // A command that acts on no unit, chosen in a menu that was open as the
    // unit went: the ports that closed with it are no reason to drop it.
    if (! enabled && ! state.portsOpen && MenuCommandGuard::carriesCommand ((int16_t) (commandID & 0xffff)))
    {
        auto withPortsOpen = state;
        withPortsOpen.portsOpen = true;
        enabled = applyGates (commandID, withPortsOpen, commandsEnabled, outcome.enabled, isCommandAvailable (commandID));
    }

    if (outcome.hasTexts)
        result.setInfo (outcome.shortName, outcome.description, outcome.category, 0);
    if (key != nullptr)
    {
        // The command manager hands in copies of the registered information:
        // the key is there once.
        const juce::KeyPress press (key->keyCode, juce::ModifierKeys (key->modifiers), 0);
        if (! result.defaultKeypresses.contains (press))
            result.defaultKeypresses.add (press);
    }
    // A command chosen in a menu whose place is gone is let through to
    // perform(), which drops it and tells the user once.
    result.setActive (enabled || MenuCommandGuard::dropsCommand ((int16_t) (commandID & 0xffff)));
    result.setTicked (outcome.ticked);
}

juce::ApplicationCommandManager* Tier3CommandTarget::getCommandManager()
{
    auto* app = Tier3Application::getInstance();
    return app != nullptr ? &app->getCommandManager() : nullptr;
}

std::unique_ptr<juce::PopupMenu> Tier3CommandTarget::buildInsertMenu()
{
    auto* app = Tier3Application::getInstance();
    return app != nullptr ? app->buildInsertMenu() : nullptr;
}

std::unique_ptr<juce::PopupMenu> Tier3CommandTarget::buildLibraryMenu()
{
    auto* app = Tier3Application::getInstance();
    return app != nullptr ? app->buildLibraryMenu() : nullptr;
}

void Tier3CommandTarget::appendShortcutsToText (juce::ApplicationCommandTarget* target, int commandId, juce::String& text)
{
    auto* app = Tier3Application::getInstance();
    if (app == nullptr)
    {
        text.clear();
        return;
    }

    juce::ApplicationCommandInfo info (commandId);
    if (target != nullptr)
        target->getCommandInfo (commandId, info);
    text = info.description.isNotEmpty() ? info.description : info.shortName;

    for (const auto& press : app->getCommandManager().getKeyMappings()->getKeyPressesAssignedToCommand (commandId))
        text << " [" << press.getTextDescription() << "]";
    text = text.trim();
}
