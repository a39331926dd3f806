// The command target at work: perform() with its cases, the invocations
// panels use, and the follow-up on the device manager's events, the list
// picker's results, the device list's outcomes and the memory manager's
// refresh requests.
#include "app/Tier3CommandTarget.h"
#include "controls/MenuCommandGuard.h"

#include "manager/TarqonManageDialog.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "device/engine/DeviceStateRecords.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "app/Tier3Application.h"
#include "device/engine/K3DeviceManager.h"
#include "grid/ControlUnitContent.h"
#include "model/BlockIdList.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserPrompts.h"
#include "device/engine/ListPicker.h"
#include "widgets/PickerWindow.h"
#include "controls/PresetChangeQuestion.h"

namespace
{
constexpr int argumentShift = 16;

int withArgument (int command, int argument) noexcept
{
    return (int) (((uint32_t) argument << argumentShift) | ((uint32_t) command & 0xffffu));
}

// 1108 "Rename Preset", 1122 "Click to change Preset", 2401 "Rename Scene",
// 2402 "Click to change Scene": the in-place editor of the control strip's
// preset name, preset number, scene name or scene number opens. Only from
// the home screen: while a modal panel is open the strip's fields are not
// the user's to type in.
void beginStripFieldEdit (MainContentComponent* content, int commandId)
{
    if (content == nullptr || content->getOpenDialog() != nullptr)
        return;
    auto* strip = content->getControlStrip();
    if (strip == nullptr)
        return;

    switch (commandId)
    {
        case 1108: strip->beginPresetNameEdit(); break;
        case 1122: strip->beginPresetNumberEdit(); break;
        case 2401: strip->beginSceneNameEdit(); break;
        case 2402: strip->beginSceneNumberEdit(); break;
        default: break;
    }
}

// The grid's blocks as a block list.
void fillGridBlocks (const K3DeviceManager& manager, BlockIdList& list)
{
    juce::Array<GridCell> cells;
    manager.getGridBlocks (cells);
    for (const auto& cell : cells)
        list.add ({ cell.blockId, cell.inputMask });
}
}

//==============================================================================
bool Tier3CommandTarget::perform (const InvocationInfo& info)
{
    // The low 16 bits, as a signed number, select the command; the high 16
    // bits carry the argument of the commands that take one.
    const int command = (int16_t) (info.commandID & 0xffff);

    // Chosen in a panel's menu for a block, channel or preset the unit no
    // longer shows: nothing is done.
    if (! MenuCommandGuard::allowsCommand (command))
        return true;

    // The questions, choosers and menus a command opens answer for the place
    // the command acts on, as wide as the command's own width (the table of
    // command widths): the unit as a whole, the preset shown, its scene, or
    // the block on its channel there. A move out of that place while one is
    // open drops the answer, told once in the command target's words. A
    // command that acts on no unit binds nothing of it: an unplug, a re-plug
    // or a connection while its chooser is open leaves the answer be.
    const auto width = commandPlaceWidth (command, PlaceWidth::connection);
    const auto unitAtCommand = UnitPlace::capture (BoundPrompt::stripSceneMenu, deviceManager,
                                                   width == PlaceWidth::channel ? getBlockCommandsTarget() : 0);
    const Tier3DeviceManager* unitManager = deviceManager;
    const UserPrompts::PlaceScope commandPlace (std::make_shared<PromptPlaceBinding> (
        width == PlaceWidth::none
            ? std::function<bool()>()
            : std::function<bool()> ([unitManager, unitAtCommand, width] { return unitAtCommand.holds (unitManager, width); }),
        [unitManager, unitAtCommand] {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                                 "The unit " + placeMovedCause (unitManager, unitAtCommand)
                                                     + " while the question was open. Nothing was done: please try again.");
        }));

    switch (command)
    {
        // The window and the application.
        case 1401:
            if (mainWindow != nullptr)
                mainWindow->fillDisplay();
            break;

        case 1402:
            if (mainWindow != nullptr)
                mainWindow->restoreNormalSize();
            break;

        case 1404:
            if (mainWindow != nullptr)
                mainWindow->requestPauseToggle();
            break;

        case 1405:
            if (deviceManager != nullptr)
                deviceManager->queueQueryAllParamDefinitions();
            break;

        case 1406:
            if (mainWindow != nullptr)
                mainWindow->reopenInputPort();
            break;

        case 1407:
            if (mainWindow != nullptr)
                mainWindow->reopenOutputPort();
            break;

        case 1408:
            if (auto* app = Tier3Application::getInstance())
                if (configuration != nullptr)
                    app->setTooltipsEnabled (configuration->showTooltips);
            break;

        case 1400: showPreferences(); break;
        case 2536: openIrCapture(); break;
        case 1301: showTuner(); break;
        case 2547: openSongsAndSetLists(); break;

        case 2301:
            if (mainWindow != nullptr)
                mainWindow->showAboutBox();
            break;

        case 1312: showAvailableDevices(); break;
        // Presets, scenes, the preset list and the text exports.
        case 1123: case 1124: stepPreset (command == 1123); break;
        case 1118: savePreset(); break;
        case 1105: if (deviceManager != nullptr) deviceManager->queueRevertPreset(); break;
        case 1100: clearPreset(); break;
        case 1117: case 1119: openPresetPicker (command == 1117 ? 1 : 3); break;
        case 2544: unlinkAllGlobalBlocks(); break;
        case 1109: case 1110: case 1111: case 1112: case 1113: case 1114: case 1115: case 1116: if (deviceManager != nullptr) deviceManager->queueChangeScene (command - 1109); break;
        case 1603: case 1604: case 1605: case 1606: case 1607: case 1608: case 1609: case 1610: swapSceneWith (command - 1603); break;
        case 2480: case 2481: case 2482: case 2483: case 2484: case 2485: case 2486: case 2487: copySceneTo (1 << (command - 2480)); break;
        case 2488: copySceneTo (255); break;
        case 2489: copySceneToEnd(); break;
        case 1611: bypassAllBlocks(); break;
        case 1304: requestPresetListExport(); break;
        case 1314: createPresetSceneList(); break;
        case 1310: requestTarqonChange(); break;
        case 1305: case 1306: exportCabList (command == 1305 ? 0 : 1); break;

        // Preset files, templates, snapshots.
        case 1000: exportPresetFile (3); break;
        case 1001: importPreset(); break;
        case 1002: exportPresetFile (0); break;
        case 1003: newFromTemplate(); break;
        case 1004: exportPresetFile (4); break;
        case 1005: exportPresetFile (5); break;
        case 1900: showSnapshotsFolder(); break;
        case 1901: clearSnapshotList(); break;
        case 2003: openSnapshotEntry ((int) ((uint32_t) info.commandID >> argumentShift)); break;

        // SysEx file information, release notes and logs.
        case 1316: showSysExFileInformation(); break;
        case 2302: showReleaseNotes(); break;
        case 2548: openBlockLibraryLog(); break;
        case 1218: case 1219: stepEditorPage (command == 1218); break;
        case 2549: openPresetTranslatorLog(); break;

        // The routing grid's gestures.
        case 2001: return moveGridBlocks (info.commandID); // false: the move was refused
        case 1206: setBypass (2, false); break;
        case 2512: toggleBlockInformation(); break; case 1500: moveFocusToGrid(); break;
        case 2542: case 2543: undoOrRedo (command == 2543); break;

        // Blocks: clipboard, placement, the block library, bypass, channels, moves, selection and performance slots.
        case 1102: case 1200: case 1201: case 1202: case 1203: case 1205: case 1209: case 1700: case 1701: case 1702: case 1703: case 1704: case 1705: case 2000: case 2002: case 1207: case 1208: case 1210: case 1211: case 1212: case 1213: case 1214: case 1215: case 2004: case 2403: case 2404: case 2405: case 2408: case 2409: case 2410: case 2411: case 2412: case 2413: case 2414: case 2415: case 2416: case 2417: case 2418: case 2420: case 2421: case 2422: case 2423: case 2424: case 2426: case 2427: case 2428: case 2429: case 2430: case 2432: case 2433: case 2434: case 2435: case 2436: case 2438: case 2439: case 2440: case 2441: case 2442: case 2444: case 2445: case 2446: case 2447: case 2448: case 2490: case 2491: case 2492: case 2493: case 2494: case 2495: case 2509: case 2510: case 2511: case 2550: case 2516: case 2517: case 2518: case 2519: case 2520: case 2521: case 2522: case 2523: case 2524: case 2525: case 2526: case 2527: case 2528: case 2529: case 2530: case 2531: case 2532: case 2533: case 2534: case 2535: performBlockCommand (info.commandID); break;

        // Panels, tools and the other window commands.
        // The control strip's readouts: their in-place editors.
        case 1108: case 1122: case 2401: case 2402: beginStripFieldEdit (mainContent, command); break;

        case 2406: toggleFootControllerEditor(); break;
        case 2513: togglePerPresetFootswitchPanel(); break;

        // The scene manager.
        case 2407: toggleSceneManager(); break;

        // The tool windows: preset leveling, and the I/O meters through the
        // main content's command message.
        case 2515: showLevelingPanel(); break;
        case 2551: postModelBrowserCommand(); break;
        case 2552: postMetersCommand(); break;

        // The performance view.
        case 2514: togglePerformanceControls(); break;

        // The memory manager on its tabs.
        case 1302: managePresets(); break;
        case 1303: openCabManager (0); break;
        case 2537: openCabManager (1); break;
        case 1315: openNamManager(); break;

        // The firmware updater, with no file.
        case 1300:
            if (mainContent != nullptr)
                mainContent->launchFirmwareUpdater ({});
            break;

        // The memory manager's browser pane, its audition help and the IR
        // import settings.
        case 2200: case 2201: case 2202: case 2203: case 2204: case 2205: case 2206: case 2207: case 2208:
        case 2209: case 2210: case 2211: case 2212: case 2214: case 2215: case 2216: case 2217: case 2218:
        case 2219: case 2220: case 2221: case 2222: case 2224: case 2225: case 2226: case 2227: case 2228:
        case 2229: case 2230: case 2231: case 2232: case 2233: case 2234:
        case 2497: case 2498: case 2499: case 2500: case 2501: case 2502: case 2503: case 2504: case 2505:
        case 2506: case 2507: case 2508:
            performBrowserCommand (command);
            break;

        // The update checks run as the main window's deferred actions.
        case 2300:
            if (mainWindow != nullptr)
                mainWindow->queueDeferredAction (PanelHost::editorUpdateCheck);
            break;
        case 2303:
            if (mainWindow != nullptr)
                mainWindow->queueDeferredAction (PanelHost::firmwareUpdateCheck);
            break;
        case 2304:
            if (mainWindow != nullptr)
                mainWindow->queueDeferredAction (PanelHost::factoryPresetCheck);
            break;

        default:
            showComingSoon (command);
            break;
    }
    return true;
}

void Tier3CommandTarget::showComingSoon (int commandId)
{
    juce::ApplicationCommandInfo info (commandId);
    getCommandInfo (commandId, info);
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, info.shortName, comingSoonText);
}

//==============================================================================
void Tier3CommandTarget::performFromMenu (int commandId)
{
    InvocationInfo info (commandId);
    info.invocationMethod = InvocationInfo::fromMenu;
    perform (info);
}

void Tier3CommandTarget::loadSnapshot (int index)
{
    performFromMenu (withArgument (2003, index));
}

void Tier3CommandTarget::recallLibraryEntry (int libraryEntryId)
{
    performFromMenu (withArgument (2002, libraryEntryId));
}

void Tier3CommandTarget::invokeMoveBlock (int cell, int mode, int flag)
{
    const auto packed = ((uint32_t) (cell & 0xff) << 16) | ((uint32_t) (flag & 0xf) << 24)
                      | ((uint32_t) (mode & 0xf) << 28) | 2001u;
    performFromMenu ((int) packed);
}

bool Tier3CommandTarget::invokeSelectEffect (int effectId)
{
    // The foot-controller and per-preset switch blocks are pages of their
    // own, never cells of the grid.
    if (effectId != EffectId::global && effectId != EffectId::control && effectId != EffectId::footController
        && effectId != EffectId::presetPk)
    {
        if (deviceManager == nullptr || effectId <= 0 || effectId > 0xffff)
            return false;
        BlockIdList placed;
        fillGridBlocks (*deviceManager, placed);
        if (! placed.contains ((uint16_t) effectId))
            return false;
    }

    InvocationInfo info (withArgument (2004, effectId));
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

bool Tier3CommandTarget::insertBlock (int effectId)
{
    if (mainWindow == nullptr)
        return false;

    int insertedId = 0;
    if (effectId >= 37 && effectId <= 209)
    {
        insertedId = effectId;
    }
    else if (effectId >= EffectId::firstShunt && effectId <= EffectId::lastShunt)
    {
        // Shunts are interchangeable: the first one the grid does not use.
        BlockIdList placed;
        if (deviceManager != nullptr)
            fillGridBlocks (*deviceManager, placed);
        insertedId = placed.findFreeShuntId (nullptr);
        if (insertedId < 0)
            return false;
    }
    else
    {
        return false;
    }

    InvocationInfo info (withArgument (2000, insertedId));
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

//==============================================================================
void Tier3CommandTarget::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
        handleDeviceEvent (deviceManager->getEvent (nullptr, nullptr));
    else if (picker != nullptr && source == &picker->getChangeBroadcaster())
        handlePickerResult();
    else
        handleDeviceListChange (source);
}

void Tier3CommandTarget::handleDeviceEvent (int32_t event)
{
    switch (event)
    {
        case 4:
            deviceManager->getFirmwareInfo (deviceIdentity.firmware, false);
            deviceManager->getDeviceInfo (deviceIdentity.info);
            deviceIdentity.connected = deviceManager->isConnected();
            break;

        case 16:
        case 22:
            saveDefinitionsAndVersion();
            setPickerControlsEnabled (true);
            // The manager asks what it asks on opening (closing other
            // dialogs, its introduction) once the tick that delivered the
            // refresh's end has returned.
            if (pendingManagerTab == 2 || pendingManagerTab == 3)
            {
                const int variant = pendingManagerTab == 2 ? 0 : 1;
                pendingManagerTab = 0;
                postAfterEvent ([variant] (Tier3CommandTarget& target) { target.openCabManager (variant); });
            }
            break;

        case 19:
        case 21:
            setPickerControlsEnabled (false);
            break;

        case 20:
        {
            saveDefinitionsAndVersion();
            setPickerControlsEnabled (true);
            // One refresh serves every request that waited for it.
            const bool exportWaiting = presetListExportPending;
            const bool exchangeWaiting = presetExchangePending;
            presetListExportPending = false;
            presetExchangePending = false;
            // An open picker of the unit's presets shows the new names; one
            // waiting for them opens. A bank file's list is not the unit's.
            forgetPickerClosedElsewhere();
            if (pickerPurpose >= 1 && pickerPurpose <= 4)
                showPresetPicker();
            if (pendingManagerTab == 1)
            {
                pendingManagerTab = 0;
                postAfterEvent ([] (Tier3CommandTarget& target) { target.openPresetManager(); });
            }
            if (exportWaiting)
                postAfterEvent ([] (Tier3CommandTarget& target) { target.exportPresetList(); });
            if (exchangeWaiting)
                openTarqonChange();
            break;
        }

        case 1: // An operation failed or was aborted: the requests that waited
                // for a refresh go, and a cut's copy did not finish.
            dropRequestsOfEndedRefreshes();
            pendingCut = {};
            break;

        case 24:
            if (pendingManagerTab == 4)
            {
                pendingManagerTab = 0;
                postAfterEvent ([] (Tier3CommandTarget& target) { target.openNamManager(); });
            }
            break;

        case 118:
            postAfterEvent ([] (Tier3CommandTarget& target) { target.exportPresetSceneNames(); });
            break;

        case 78: // Block Copy ended: its block is on the clipboard.
            finishCut();
            break;

        default:
            break;
    }

    // The operations that lock the editor grey the commands out from their
    // begin to their end; an abort always gives them back.
    switch (event)
    {
        case 3: case 7: case 9: case 15: case 19: case 21: case 29: case 35: case 37: case 39: case 41:
        case 43: case 49: case 81: case 111: case 115: case 117:
            commandsEnabled = false;
            break;

        case 1: case 4: case 8: case 10: case 16: case 20: case 22: case 30: case 36: case 38: case 40: case 42:
        case 44: case 50: case 82: case 112: case 116: case 118:
            commandsEnabled = true;
            break;

        default:
            break;
    }
}

void Tier3CommandTarget::postAfterEvent (std::function<void (Tier3CommandTarget&)> step)
{
    juce::WeakReference<Tier3CommandTarget> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, step = std::move (step)] {
        if (auto* target = weakThis.get())
            step (*target);
    });
}

void Tier3CommandTarget::dropRequestsOfEndedRefreshes()
{
    if (deviceManager == nullptr)
        return;

    // A refresh that failed, or was aborted (the unit went), serves nobody:
    // what waited for it is dropped, so that a later refresh does not open
    // or write anything the user no longer waits for. A refresh still queued
    // or running will serve them.
    if (! deviceManager->getOperation (OperationId::refreshPresetNames).isRunning())
    {
        // An open picker keeps the names it shows, and its controls again.
        setPickerControlsEnabled (true);
        if (pickerPurpose == 2 || pickerPurpose == 4)
            pickerPurpose = 0;
        presetListExportPending = false;
        presetExchangePending = false;
    }

    // The memory manager that asked, on any tab, is never left without its
    // controls: with unsaved changes it takes them back and keeps the edits;
    // otherwise it shows the names it has, unless the unit has gone.
    struct ManagerRefresh
    {
        int pendingTab;
        OperationId refresh;
        int tab;
    };
    static constexpr ManagerRefresh managerRefreshes[] = {
        { 1, OperationId::refreshPresetNames, TarqonManageDialog::presetsTab },
        { 2, OperationId::refreshCabinetNames, TarqonManageDialog::cabsTab },
        { 3, OperationId::refreshCabinetNames, TarqonManageDialog::plenaraTab },
        { 4, OperationId::refreshNamModels, TarqonManageDialog::namTab },
    };
    for (const auto& entry : managerRefreshes)
    {
        if (pendingManagerTab != entry.pendingTab || deviceManager->getOperation (entry.refresh).isRunning())
            continue;
        pendingManagerTab = 0;
        auto* dialog = mainContent != nullptr ? mainContent->getManageDialog() : nullptr;
        if (dialog != nullptr && dialog->nameRefreshFailed())
            break;
        // Opened after the event: its box must not wait inside the tick.
        if (deviceManager->isConnected())
        {
            const int tab = entry.tab;
            postAfterEvent ([tab] (Tier3CommandTarget& target) {
                if (target.deviceManager != nullptr && target.deviceManager->isConnected())
                    target.openManager (tab);
            });
        }
        break;
    }
}

void Tier3CommandTarget::saveDefinitionsAndVersion()
{
    deviceManager->saveDefinitionCacheIfChanged();
    if (configuration != nullptr)
        configuration->editorVersion = GlobalConfiguration::editorVersionNumber;
}

void Tier3CommandTarget::handlePickerResult()
{
    const bool keepOpen = storePickerOptions();

    juce::Array<int32_t> chosen;
    const int result = picker->getResult (chosen);
    const int itemId = chosen.isEmpty() ? 0 : (int) chosen.getFirst();

    const auto closeAndForget = [this] {
        picker->closePicker();
        pickerPurpose = 0;
    };

    switch (result)
    {
        case 1:
            closeAndForget();
            clearDroppedPresets();
            break;

        case 2:
            if (pickerPurpose == 3)
            {
                if (confirmSavePresetTo (itemId))
                    closeAndForget();
            }
            else if (pickerPurpose == 1)
            {
                if (deviceManager != nullptr)
                    askToChangePreset (deviceManager, itemId);
                if (! keepOpen)
                    closeAndForget();
            }
            else if (pickerPurpose == 5)
            {
                if (itemId >= 0 && itemId < droppedPresets.size())
                    importDroppedPreset (itemId);
                if (! keepOpen)
                {
                    closeAndForget();
                    droppedPresets.clear();
                }
            }
            break;

        case 3:
            if (deviceManager != nullptr)
                deviceManager->queueRefreshPresetNames();
            break;

        case 4:
            closeAndForget();
            performFromMenu (1302);
            break;

        default:
            break;
    }
}

void Tier3CommandTarget::clearDroppedPresets()
{
    droppedPresets.clear();
    droppedPresetModel = 254;
}

void Tier3CommandTarget::forgetPickerClosedElsewhere()
{
    // Purposes 2 and 4 wait for the names with no picker open yet.
    if (pickerPurpose == 0 || pickerPurpose == 2 || pickerPurpose == 4)
        return;
    // A picker of another kind cannot tell: it keeps what it was opened for.
    auto* window = dynamic_cast<PickerWindow*> (picker);
    if (window == nullptr || (window->isVisible() && window->getOpenCount() == pickerOpening))
        return;
    pickerPurpose = 0;
    clearDroppedPresets();
}

//==============================================================================
void Tier3CommandTarget::applyDeviceListOutcome (int outcome, const DeviceListChoice& chosen)
{
    switch (outcome)
    {
        case 1:
            // The dialog scans the ports: the window stopped handling them
            // when it handed them over (takePortsForDeviceList), and holds
            // that end's pass until the list is done.
            break;

        case 2:
            if (configuration != nullptr)
            {
                configuration->midiIn = chosen.inputName;
                configuration->inputPortIndex = chosen.inputIndex;
                configuration->midiOut = chosen.outputName;
                configuration->outputPortIndex = chosen.outputIndex;
                configuration->usePortIndexes = true;
                configuration->newDeviceChosen = true;
            }
            if (mainWindow != nullptr)
                mainWindow->resumePortHandling();
            break;

        case 3:
            if (mainWindow != nullptr)
                mainWindow->resumePortHandling();
            break;

        default:
            break;
    }
}

void Tier3CommandTarget::requestDeviceRefresh (int kind, int value1, int value2)
{
    juce::ignoreUnused (value1, value2);
    if (deviceManager == nullptr)
        return;

    const bool connected = deviceManager->isConnected();
    switch (kind)
    {
        case 0:
            // A refresh already under way ends with the same event.
            if (connected && ! deviceManager->getOperation (OperationId::refreshPresetNames).isRunning())
                deviceManager->queueRefreshPresetNames();
            pendingManagerTab = 1;
            break;

        case 1:
        case 2:
            if (connected && ! deviceManager->getOperation (OperationId::refreshCabinetNames).isRunning())
                deviceManager->queueRefreshCabinetNames (false);
            pendingManagerTab = kind == 1 ? 2 : 3;
            break;

        case 3:
            deviceManager->queueLibraryLoad();
            break;

        case 4:
            // The unit's model list: its refresh operation carries no values
            // of its own.
            deviceManager->refreshNamModels();
            pendingManagerTab = 4;
            break;

        default:
            break;
    }
}

//==============================================================================
void Tier3CommandTarget::managePresets()
{
    if (deviceManager != nullptr)
    {
        PresetState state;
        deviceManager->getCurrentPresetState (state);
        if (state.isEdited())
        {
            juce::String title, text;
            if (textStore != nullptr)
            {
                textStore->getText (TextKeys::TITLEBAR_MANAGE_PRESET, title);
                textStore->getText (TextKeys::PROMPT_MANAGER_WARN_PRESET_MOD, text);
            }
            // The question runs a message loop of its own, in which the unit
            // may load another preset or go away: only the preset whose
            // changes the user agreed to discard is reverted, and the
            // manager opens only over it.
            // Bound while it lives: the prompts opened here answer for this place.
            const PromptPlace placeBound (deviceManager, BoundPrompt::managerOverEditedQuestion, PlaceWidth::connection);
            const auto& place = placeBound.getPlace();
            if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title, text))
                return;
            if (! place.stillShown (deviceManager, false))
            {
                tellPlaceMoved (deviceManager, place);
                return;
            }
            deviceManager->queueRevertPreset();
        }
    }
    openPresetManager();
}

void Tier3CommandTarget::openPresetManager()
{
    openManager (TarqonManageDialog::presetsTab);
}

void Tier3CommandTarget::openCabManager (int variant)
{
    openManager (variant == 0 ? TarqonManageDialog::cabsTab : TarqonManageDialog::plenaraTab);
}

void Tier3CommandTarget::openNamManager()
{
    openManager (TarqonManageDialog::namTab);
}

void Tier3CommandTarget::openManager (int tab)
{
    // Whatever waited for a refresh is taken now.
    pendingManagerTab = 0;
    if (mainContent == nullptr || ! mainContent->closeDialogs (true, true))
        return;
    if (auto* manager = mainContent->getManageDialog())
        manager->setTab (this, tab);
}
