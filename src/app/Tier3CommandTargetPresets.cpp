// The command target's commands on the current preset as a whole, on its
// scenes and on the list of the unit's presets: stepping, saving, reverting,
// clearing, unlinking, scene selection, swaps and copies, the preset picker
// for loading and saving a copy, and the text exports of the preset list,
// the preset and scene names and the cab lists.
#include "app/Tier3CommandTarget.h"
#include "app/AppConstants.h"

#include "base/GlobalConfiguration.h"
#include "app/MainContentComponent.h"
#include "controls/ChoicePlaces.h"
#include "device/engine/K3DeviceManager.h"
#include "grid/ControlUnitContent.h"
#include "model/CabBankKind.h"
#include "online/TarqonChangeWindow.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "widgets/PickerWindow.h"
#include "controls/PresetChangeQuestion.h"

namespace
{
using AppConstants::productTitle;
constexpr int numScenes = 8;

struct PresetSnapshot
{
    bool loaded = false;
    int number = 0;
    bool edited = false;
    int scene = 0;
};

PresetSnapshot readCurrentPreset (const K3DeviceManager* manager)
{
    PresetSnapshot snapshot;
    PresetState state;
    if (manager == nullptr || ! manager->getCurrentPresetState (state))
        return snapshot;
    snapshot.loaded = true;
    snapshot.number = state.getPresetNumber();
    snapshot.edited = state.isEdited();
    snapshot.scene = juce::jlimit (0, numScenes - 1, (int) state.getScene());
    return snapshot;
}

bool isOperationQueuedOrRunning (const K3DeviceManager& manager, OperationId id)
{
    return manager.getOperation (id).isRunning();
}
}

//==============================================================================
// Rules that need no state.

juce::String Tier3CommandTarget::getSceneSwapRefusal (int model, uint32_t major, uint32_t minor)
{
    const uint32_t release = major & ~IdentificationMessage::betaBit;
    switch (model)
    {
        case 16:
            return release > 7 ? juce::String() : juce::String ("Scene swapping is available in firmware 8.00 or greater.");
        case 17:
            return release >= 2 || (release == 1 && minor >= 7)
                       ? juce::String()
                       : juce::String ("Scene swapping is available in firmware 1.07 or greater.");
        default:
            return {};
    }
}

int Tier3CommandTarget::scenesAfterMask (int currentScene) noexcept
{
    int mask = 0;
    for (int scene = juce::jmax (0, currentScene + 1); scene < numScenes; ++scene)
        mask |= 1 << scene;
    return mask;
}

juce::String Tier3CommandTarget::formatPresetList (const juce::StringArray& names, int offset)
{
    juce::StringArray labels;
    buildNumberedNameList (offset, names.size(), {}, "  ", labels);

    juce::String text;
    text.preallocateBytes ((size_t) names.size() * 48);
    for (int i = 0; i < names.size(); ++i)
        text << labels[i] << "\t" << names[i].trim() << "\n";
    return text;
}

juce::StringArray Tier3CommandTarget::getCabBankPrefixes (const juce::Array<int32_t>& kinds, bool factory)
{
    juce::StringArray prefixes;
    for (int i = 0; i < kinds.size(); ++i)
    {
        if (! factory)
        {
            // User banks by their place in the list: "User 3 (PN)" is "U2."
            // on a unit without the extended bank.
            prefixes.add ("U" + juce::String (i + 1) + ".");
            continue;
        }
        switch (kinds[i])
        {
            case cabBankFactory1: prefixes.add ("F1."); break;
            case cabBankFactory2: prefixes.add ("F2."); break;
            case cabBankLegacy:   prefixes.add ("L."); break;
            default:              prefixes.add ({}); break;
        }
    }
    return prefixes;
}

void Tier3CommandTarget::appendCabBankLines (juce::String& text, const juce::String& prefix,
                                             const juce::StringArray& names, const juce::Array<int32_t>& classes)
{
    juce::StringArray numbered;
    buildNumberedNameList (1, names.size(), prefix, "  ", numbered);
    for (int slot = 0; slot < names.size(); ++slot)
    {
        auto name = names[slot].trim();
        const bool empty = name.isEmpty() || name == "<EMPTY>";
        text << numbered[slot] << (empty ? juce::String ("<EMPTY>") : name);
        // An empty slot holds no IR: the unit reports no class for it, which
        // the cache keeps as unknown, and it gets no mark.
        if (classes[slot] != 0 && ! empty)
            text << " (*)";
        text << "\r\n";
    }
}

juce::String Tier3CommandTarget::formatCabList (K3DeviceManager* manager, int kind)
{
    if (manager == nullptr)
        return {};

    const bool factory = kind == 1;
    juce::Array<int32_t> kinds;
    if (factory)
        kinds = { cabBankFactory1, cabBankFactory2, cabBankLegacy };
    else
        manager->listUserCabBanks (true, true, false, kinds);
    const auto prefixes = getCabBankPrefixes (kinds, factory);

    juce::String text;
    for (int i = 0; i < kinds.size(); ++i)
    {
        juce::StringArray names;
        juce::Array<int32_t> classes, itemIds;
        const int count = manager->listCabBank (kinds[i], names, classes, itemIds);
        // The slot count is the bank's: a name the cache lacks reads empty.
        while (names.size() < count)
            names.add ({});
        names.removeRange (count, names.size() - count);
        appendCabBankLines (text, prefixes[i], names, classes);
    }
    return text;
}

bool Tier3CommandTarget::writeTextExport (const juce::String& title, const juce::File& file, const juce::String& text)
{
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // A chosen folder is no file to write: the write refuses it as well.
    const auto error = file.isDirectory() ? juce::String ("a folder") : writeMemoryBlockToFile (file, bytes);
    if (error.isEmpty())
        return true;
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, title,
                                    "Unable to write the file:\n" + file.getFullPathName());
    return false;
}

//==============================================================================
// Presets.

void Tier3CommandTarget::stepPreset (bool forward)
{
    if (deviceManager == nullptr || ! deviceIdentity.connected)
        return;
    const int count = expectedPresetCount();
    if (count <= 0)
        return;
    const auto current = readCurrentPreset (deviceManager);
    if (! current.loaded)
        return;

    int next = 0;
    if (forward)
        next = current.number + 1 < count ? current.number + 1 : 0;
    else
        next = current.number > 0 ? current.number - 1 : count - 1;
    askToChangePreset (deviceManager, next);
}

void Tier3CommandTarget::savePreset()
{
    // While a new name is typed in the control strip's preset-name readout,
    // the preset is not stored: the name being typed is not the preset's yet.
    if (deviceManager == nullptr)
        return;
    if (auto* strip = mainContent != nullptr ? mainContent->getControlStrip() : nullptr)
        if (strip->isEditingPresetName())
            return;
    const auto current = readCurrentPreset (deviceManager);
    if (current.loaded)
        deviceManager->queueSavePreset (current.number);
}

void Tier3CommandTarget::clearPreset()
{
    if (confirmPresetOperation (BoundPrompt::clearPresetQuestion, "Are you sure you want to clear the current preset?",
                                OperationId::clearPreset))
        deviceManager->queueClearPreset();
}

void Tier3CommandTarget::unlinkAllGlobalBlocks()
{
    if (confirmPresetOperation (BoundPrompt::unlinkAllQuestion,
                                "Are you sure you want to unlink all blocks in the current preset?",
                                OperationId::unlinkAllGlobalBlocks))
        deviceManager->queueUnlinkAllGlobalBlocks();
}

bool Tier3CommandTarget::confirmPresetOperation (BoundPrompt prompt, const juce::String& question, OperationId operation)
{
    if (deviceManager == nullptr)
        return false;
    // The answer is about the preset shown when asked: once the unit shows
    // another one (or none), nothing is done, and the user is told.
    const auto asked = currentPresetIdentity();
    return UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, productTitle, question)
           && deviceManager != nullptr && isStillTheSamePreset (prompt, asked, productTitle)
           && ! isOperationQueuedOrRunning (*deviceManager, operation);
}

int Tier3CommandTarget::expectedPresetCount() const
{
    const auto count = presetCountForModel (deviceIdentity.firmware, &deviceIdentity.info);
    return count == 0xFFFFFFFFu || count > 0x7fffffffu ? -1 : (int) count;
}

//==============================================================================
// Scenes.

void Tier3CommandTarget::swapSceneWith (int scene)
{
    if (deviceManager == nullptr)
        return;

    FirmwareVersion version;
    deviceManager->getFirmwareInfo (version, false);
    const auto refusal = getSceneSwapRefusal (version.model, version.major, version.minor);
    if (refusal.isNotEmpty())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::none, productTitle, refusal);
        return;
    }

    const auto current = readCurrentPreset (deviceManager);
    deviceManager->queueSwapScenes (current.scene, scene);
}

void Tier3CommandTarget::copySceneTo (int mask)
{
    if (deviceManager == nullptr)
        return;
    const auto current = readCurrentPreset (deviceManager);
    deviceManager->queueCopyScene (current.scene, mask);
}

void Tier3CommandTarget::copySceneToEnd()
{
    if (deviceManager == nullptr)
        return;
    const auto current = readCurrentPreset (deviceManager);
    deviceManager->queueCopyScene (current.scene, scenesAfterMask (current.scene));
}

void Tier3CommandTarget::bypassAllBlocks()
{
    if (deviceManager != nullptr && ! isOperationQueuedOrRunning (*deviceManager, OperationId::bypassAllBlocksInScene))
        deviceManager->queueBypassBlock (-1, 1, false);
}

//==============================================================================
// The preset picker.

void Tier3CommandTarget::openPresetPicker (int purpose)
{
    pickerPurpose = purpose;
    showPresetPicker();
}

void Tier3CommandTarget::showPresetPicker()
{
    const int offset = configuration != nullptr ? configuration->presetNumberOffset : 0;
    const bool sortOption = configuration != nullptr && configuration->presetPickerSort;
    const bool bankOption = configuration != nullptr && configuration->presetPickerPkBanks;

    if (mainContent != nullptr && mainContent->getOpenDialog() != nullptr && ! mainContent->closeDialogs (true, true))
        return;

    PresetSnapshot current;
    juce::StringArray names;
    if (deviceManager != nullptr)
    {
        current = readCurrentPreset (deviceManager);
        deviceManager->getPresetNames (names, true);
    }

    if (! Tier3DeviceManager::isCompletePresetNameList (names, expectedPresetCount()) && pickerPurpose != 2
        && pickerPurpose != 4)
    {
        // The picker lists every slot: the names come first, and the end of
        // their refresh opens it (with whatever names there are by then).
        pickerPurpose = pickerPurpose == 3 ? 4 : 2;
        if (deviceManager != nullptr && deviceManager->isConnected()
            && ! isOperationQueuedOrRunning (*deviceManager, OperationId::refreshPresetNames))
            deviceManager->queueRefreshPresetNames();
        return;
    }
    pickerPurpose = pickerPurpose == 4 ? 3 : (pickerPurpose == 2 ? 1 : pickerPurpose);

    auto* window = mainContent != nullptr ? mainContent->getPicker() : nullptr;
    if (window == nullptr)
        return;
    setPicker (window);

    juce::StringArray labels;
    buildNumberedNameList (offset, names.size(), "  ", "  ", labels);

    PickerItemList list;
    list.items.ensureStorageAllocated (names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        auto* item = list.items.add (new SLC_ITEM());
        item->id = i;
        item->number = labels[i];
        item->numberJustification = juce::Justification::centred;
        item->name = names[i].trim();
        item->nameJustification = juce::Justification::centredLeft;
        if (current.loaded && current.edited && i == current.number)
        {
            // The edited current preset: red, and marked in italics.
            item->hasNameColour = true;
            item->nameColour = juce::Colour (0xffff0000);
            item->italic = true;
        }
        else if (item->name == "<EMPTY>")
        {
            item->hasNameColour = true;
            item->nameColour = juce::Colour (0xff666666);
        }
    }

    {
        // A save stores the preset shown now: its slot is picked only while
        // the unit still shows it. A preset to load is the unit's own choice.
        const auto place = UnitPlace::capture (BoundPrompt::presetPicker, deviceManager);
        const auto pickedFor = pickerPurpose == 3 ? choicePlaceOf (place, deviceManager, PlaceWidth::preset)
                                                  : choicePlaceOf (place, deviceManager, PlaceWidth::connection);
        UserPrompts::PlaceScope scope (pickedFor);
        window->openPicker (this, list, current.number, true);
    }
    pickerOpening = window->getOpenCount();

    const bool saveLayout = pickerPurpose == 3;
    window->setManageShown (! saveLayout);
    window->setSaveCancelShown (saveLayout);

    window->showSortAlphaButton (true, sortOption);
    window->showPkBankButton (true, bankOption);
    window->setPickMode (true, 0);
}

void Tier3CommandTarget::setPickerControlsEnabled (bool enabled)
{
    if (auto* window = dynamic_cast<PickerWindow*> (picker))
        window->setControlsEnabled (enabled);
}

bool Tier3CommandTarget::storePickerOptions()
{
    auto* window = dynamic_cast<PickerWindow*> (picker);
    if (configuration != nullptr)
    {
        configuration->presetPickerSort = window != nullptr && window->isSortAlphaOn();
        configuration->presetPickerPkBanks = window != nullptr && window->isPkBanksOn();
    }
    return window != nullptr && window->isPinned();
}

//==============================================================================
// The commands that need every preset name.

void Tier3CommandTarget::requestPresetListExport()
{
    if (deviceManager == nullptr)
        return;

    juce::StringArray names;
    deviceManager->getPresetNames (names, true);
    if (Tier3DeviceManager::isCompletePresetNameList (names, expectedPresetCount()))
    {
        exportPresetList();
        return;
    }

    presetListExportPending = true;
    if (deviceManager->isConnected() && ! isOperationQueuedOrRunning (*deviceManager, OperationId::refreshPresetNames))
        deviceManager->queueRefreshPresetNames();
}

void Tier3CommandTarget::requestTarqonChange()
{
    presetExchangeRefreshed = false;
    openTarqonChange();
}

void Tier3CommandTarget::openTarqonChange()
{
    if (deviceManager == nullptr || mainWindow == nullptr || ! deviceIdentity.connected)
        return;

    juce::StringArray names;
    deviceManager->getPresetNames (names, true);

    // After one refresh the window opens with the names there are: a unit
    // that keeps some names back must not start refresh after refresh.
    if (! Tier3DeviceManager::isCompletePresetNameList (names, expectedPresetCount()) && ! presetExchangeRefreshed)
    {
        presetExchangePending = true;
        presetExchangeRefreshed = true;
        if (deviceManager->isConnected()
            && ! isOperationQueuedOrRunning (*deviceManager, OperationId::refreshPresetNames))
            deviceManager->queueRefreshPresetNames();
        return;
    }

    presetExchangeRefreshed = false;
    auto* window = mainContent != nullptr ? mainContent->getTarqonChangeWindow() : nullptr;
    if (window == nullptr)
        return;
    auto& dialog = window->getDialog();
    dialog.setAcceptedModels ({ 16, 17, 18 });
    dialog.openForDevice (deviceIdentity.firmware, deviceIdentity.info,
                          configuration != nullptr ? configuration->presetNumberOffset : 0);
    window->showWindow();
}

void Tier3CommandTarget::createPresetSceneList()
{
    if (deviceManager == nullptr)
        return;

    const auto current = readCurrentPreset (deviceManager);
    if (current.edited)
    {
        // The user agrees to leave the edits of the preset shown when asked:
        // once the unit shows another one (or none), nothing is done.
        const auto asked = currentPresetIdentity();
        if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, "Create Preset-Scene List",
                                              "The current preset is edited.\n\nExecuting this command requires "
                                              "stepping through all the presets of the connected device.\n\n"
                                              "Do you want to continue?"))
            return;
        if (deviceManager == nullptr || ! isStillTheSamePreset (BoundPrompt::presetSceneListQuestion, asked, "Create Preset-Scene List"))
            return;
    }

    if (! isOperationQueuedOrRunning (*deviceManager, OperationId::listPresetSceneNames))
        deviceManager->queueListPresetSceneNames();
}

//==============================================================================
// The text exports.

juce::File Tier3CommandTarget::chooseExportFile (const juce::String& title, const juce::String& defaultName)
{
    juce::File initial;
    if (configuration != nullptr)
        initial = juce::File (configuration->getRecentFolder()).getChildFile (defaultName);
    else
        initial = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (defaultName);
    return exportfile::chooseFileToExport (title, initial, ".txt");
}

void Tier3CommandTarget::rememberExportFolder (const juce::File& file)
{
    if (configuration != nullptr)
        configuration->mruDirectory = file.getParentDirectory().getFullPathName();
}

void Tier3CommandTarget::exportPresetList()
{
    juce::StringArray names;
    if (deviceManager != nullptr)
        deviceManager->getPresetNames (names, true);
    const int offset = configuration != nullptr ? configuration->presetNumberOffset : 0;

    const juce::String title ("Export Preset List");
    const auto file = chooseExportFile (title, "preset names.txt");
    if (file == juce::File())
        return;

    writeTextExport (title, file, formatPresetList (names, offset));
    rememberExportFolder (file);
}

void Tier3CommandTarget::exportPresetSceneNames()
{
    const auto text = deviceManager != nullptr ? deviceManager->getPresetSceneNames() : juce::String();

    const juce::String title ("Export Preset-Scene Names");
    const auto file = chooseExportFile (title, "preset-scene_names.txt");
    if (file == juce::File())
        return;

    writeTextExport (title, file, text);
    rememberExportFolder (file);
}

void Tier3CommandTarget::exportCabList (int kind)
{
    const auto text = formatCabList (deviceManager, kind);

    const juce::String title ("Export Cab List");
    const auto file = chooseExportFile (title, kind == 1 ? "factory cabs.txt" : "user cabs.txt");
    if (file == juce::File())
        return;

    writeTextExport (title, file, text);
    rememberExportFolder (file);
}
