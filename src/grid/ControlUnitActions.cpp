// What the control strip's controls do: the commands its buttons invoke, the
// preset, scene, name and tempo fields, tap tempo, scene stepping, the preset
// picker, the scene, snapshot and save menus, name masking, and how the strip
// follows the device manager's operations.
#include "grid/ControlUnitContent.h"
#include "grid/ControlUnitNumbers.h"
#include "controls/MenuCommandGuard.h"

#include "base/GlobalConfiguration.h"
#include "widgets/SnapshotList.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "base/ServiceRegistry.h"
#include "widgets/PanelHost.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/MostRecentPresetList.h"
#include "device/link/MidiProcessing.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/AmpInfoPopup.h"
#include "perform/SceneManagerPanel.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "widgets/MenuTable.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TarqonReadout.h"
#include "controls/PresetChangeQuestion.h"

#include <algorithm>

namespace
{
using ControlUnitNumbers::effectControl;
using ControlUnitNumbers::effectAmp2;
using ControlUnitNumbers::paramTempo;
constexpr int kindSetValue = 9;

// Two taps further apart than this start the pair again.
constexpr uint32_t tapWindowMs = 2000;

using ControlUnitNumbers::commandSaveSnapshot;
constexpr int commandFirstScene = 1109;
constexpr int commandShowPresetList = 1117;
using ControlUnitNumbers::commandSavePreset;
using ControlUnitNumbers::commandNextPreset;
using ControlUnitNumbers::commandPreviousPreset;
constexpr int commandAbout = 2301;

// Device-manager events that begin an operation during which the strip's
// controls are disabled, and the ends that only enable them again.
constexpr int32_t beginEvents[] = { 3, 7, 9, 15, 19, 21, 33, 35, 37, 39, 41, 43, 45, 47, 49, 55, 65, 115 };
constexpr int32_t plainEndEvents[] = { 10, 20, 22, 40, 46, 50, 66, 116 };

template <size_t N>
bool isOneOf (const int32_t (&codes)[N], int32_t code)
{
    return std::find (std::begin (codes), std::end (codes), code) != std::end (codes);
}

// The painted buttons that invoke one command when clicked.
struct ButtonCommand
{
    const char* name;
    int commandId;
};
constexpr ButtonCommand buttonCommands[] = {
    { "btnSnapshot", commandSaveSnapshot },
    { "btnSave", commandSavePreset },
    { "btnTuner", 1301 },
    { "btnSetup", 2403 },
    { "btnControllers", 2404 },
    { "btnQuickBuild", 2405 },
    { "btnFootControl", 2406 },
    { "btnSceneManager", 2407 },
    { "btnBlockInfo", 2512 },
    { "btnPerPresetPk", 2513 },
    { "btnPerform", 2514 },
    { "btnSetlists", 2547 },
};

#define STRIP_COMMAND(id) { id, "", "", "", true, false }
#define STRIP_NAMED(id, text) { id, text, "", "", true, false }
#define STRIP_SEPARATOR { kMenuSeparator, "", "", "", false, false }
#define STRIP_SUBMENU(title) { kSubMenuBegin, title, "", "", false, false }
#define STRIP_SUBMENU_END { kSubMenuEnd, "", "", "", false, false }
#define STRIP_END { kTableEnd, "", "", "", false, false }
// One item a scene: ids from the first on, texts the prefix and 1 to 8.
#define STRIP_PER_SCENE(firstId, prefix)                                                            \
    STRIP_NAMED ((firstId), prefix "1"), STRIP_NAMED ((firstId) + 1, prefix "2"),                   \
        STRIP_NAMED ((firstId) + 2, prefix "3"), STRIP_NAMED ((firstId) + 3, prefix "4"),           \
        STRIP_NAMED ((firstId) + 4, prefix "5"), STRIP_NAMED ((firstId) + 5, prefix "6"),           \
        STRIP_NAMED ((firstId) + 6, prefix "7"), STRIP_NAMED ((firstId) + 7, prefix "8")

// btnScenePicker: the scenes, bypassing, copying and swapping scenes.
const MenuRecord sceneMenu[] = {
    STRIP_COMMAND (1109), STRIP_COMMAND (1110), STRIP_COMMAND (1111), STRIP_COMMAND (1112),
    STRIP_COMMAND (1113), STRIP_COMMAND (1114), STRIP_COMMAND (1115), STRIP_COMMAND (1116),
    STRIP_SEPARATOR,
    STRIP_NAMED (1611, "Bypass All Blocks"),
    STRIP_SEPARATOR,
    STRIP_SUBMENU ("Copy"),
    STRIP_PER_SCENE (2480, "Copy current scene to Scene "),
    STRIP_SEPARATOR,
    STRIP_NAMED (2488, "Copy current scene to ALL"),
    STRIP_NAMED (2489, "Copy current scene to END"),
    STRIP_SUBMENU_END,
    STRIP_SUBMENU ("Swap"),
    STRIP_PER_SCENE (1603, "Swap current scene with Scene "),
    STRIP_SUBMENU_END,
    STRIP_SEPARATOR,
    STRIP_NAMED (2407, "Manage"),
    STRIP_END,
};

// labelSnapshotArrow: the folder and the list; the snapshots follow.
const MenuRecord snapshotMenu[] = {
    STRIP_NAMED (1900, "Show Folder"),
    STRIP_SEPARATOR,
    STRIP_NAMED (1901, "Clear Snapshot List"),
    STRIP_END,
};

// btnSave, right button.
const MenuRecord saveMenu[] = {
    STRIP_NAMED (1119, "Save to New Preset Number..."),
    STRIP_NAMED (1102, "Save All Blocks to Library"),
    STRIP_END,
};

#undef STRIP_COMMAND
#undef STRIP_NAMED
#undef STRIP_SEPARATOR
#undef STRIP_SUBMENU
#undef STRIP_SUBMENU_END
#undef STRIP_END
#undef STRIP_PER_SCENE

// The number the text starts with (leading blanks skipped), 0 when it starts
// with no digit; at most 65535.
int leadingValue (const juce::String& text)
{
    const auto t = text.trimStart();
    int n = 0;
    for (int i = 0; i < t.length() && juce::CharacterFunctions::isDigit (t[i]); ++i)
        n = juce::jmin (65535, n * 10 + (int) (t[i] - '0'));
    return n;
}

juce::ApplicationCommandManager* applicationCommandManager()
{
    auto* services = ServiceRegistry::getInstance();
    auto* commands = services != nullptr ? services->getPanelCommands() : nullptr;
    return commands != nullptr ? commands->getCommandManager() : nullptr;
}
}

//==============================================================================
// Widget events and image buttons.

void ControlUnitContent::handleWidgetEvent (QVLEffectParam& widget)
{
    auto* component = dynamic_cast<juce::Component*> (&widget);
    if (component == nullptr)
        return;
    const auto event = widget.getValue();

    if (event == 2)
    {
        for (const auto& entry : buttonCommands)
            if (component->getName() == entry.name && component == findWidget (entry.name))
            {
                invokeCommand (entry.commandId);
                return;
            }
        for (int i = 0; i < numSceneButtons; ++i)
            if (component == sceneButtons[(size_t) i].get())
            {
                invokeCommand (commandFirstScene + i);
                return;
            }
        if (component == btnTap.get())
            tapTempo();
        else if (component == btnPkMasking.get())
        {
            btnPkMasking->setToggleState (! btnPkMasking->getToggleState(), juce::dontSendNotification);
            applyNameMasking();
        }
        else if (component == btnCpuInfo.get())
            showCpuInfo();
    }
    else if (event == 13)
    {
        if (component == btnSave.get())
            showPopupMenu (btnSave.get());
    }
    else if (event == 1)
    {
        if (component == labelSnapshotArrow.get())
            showPopupMenu (labelSnapshotArrow.get());
        else if (component == labelInfoAmp1.get() || component == labelInfoAmp2.get())
            toggleAmpInfoPopup();
        else if (component == labelLogo.get())
            showAbout();
    }
    else if (event == 10)
    {
        if (component == editPresetNumber.get())
            changePresetFromField();
        else if (component == editPresetName.get())
        {
            // Typed for the preset shown when the editor opened (the field
            // delivers nothing else).
            if (deviceManager != nullptr)
                deviceManager->queueSetPresetName (editPresetName->getEnteredText());
        }
        else if (component == editSceneNumber.get())
            changeSceneFromField();
        else if (component == editSceneName.get())
        {
            if (deviceManager != nullptr)
                deviceManager->queueSetSceneName (presetCopy.getScene(), editSceneName->getEnteredText());
        }
        else if (component == editTempo.get())
            setTempoFromField();
    }
}

void ControlUnitContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == btnPresetUp.get())
        invokeCommand (commandNextPreset);
    else if (button == btnPresetDown.get())
        invokeCommand (commandPreviousPreset);
    else if (button == btnSceneUp.get())
        nextScene();
    else if (button == btnSceneDown.get())
        previousScene();
    else if (button == btnScenePicker.get())
        showPopupMenu (btnScenePicker.get());
    else if (button == btnPresetPicker.get())
        showPresetPicker();
    else if (button == btnLogo.get())
        invokeCommand (commandAbout);
}

void ControlUnitContent::invokeCommand (int commandId)
{
    if (commandTarget != nullptr)
        commandTarget->performFromMenu (commandId);
}

void ControlUnitContent::showAbout()
{
    invokeCommand (commandAbout);
}

//==============================================================================
// The fields.

void ControlUnitContent::changePresetFromField()
{
    if (editPresetNumber == nullptr || deviceManager == nullptr)
        return;
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;
    const int preset = juce::jmax (0, leadingValue (editPresetNumber->getEnteredText()) - offset);
    askToChangePreset (deviceManager, preset);
}

int ControlUnitContent::parseSceneNumber (const juce::String& text)
{
    int value = 0;
    bool anyDigit = false;
    for (auto c : text)
    {
        if (! juce::CharacterFunctions::isDigit (c))
            continue;
        anyDigit = true;
        value = juce::jmin (1000, value * 10 + (int) (c - '0'));
    }
    return anyDigit && value >= 1 && value <= numSceneButtons ? value - 1 : -1;
}

void ControlUnitContent::changeSceneFromField()
{
    if (editSceneNumber == nullptr)
        return;
    const int scene = parseSceneNumber (editSceneNumber->getEnteredText());
    if (scene >= 0 && deviceManager != nullptr)
        deviceManager->queueChangeScene (scene);
    else
        updateNames();
}

void ControlUnitContent::setTempoFromField()
{
    if (editTempo == nullptr)
        return;
    ParamAddress address;
    address.effectId = effectControl;
    address.paramId = paramTempo;
    address.command = kindSetValue;
    address.value = (float) leadingValue (editTempo->getEnteredText());
    setParameter (address, false, nullptr);
}

//==============================================================================
// Tempo and scenes.

void ControlUnitContent::tapTempo()
{
    const auto now = ProgramClock::reading();
    if (! tapArmed)
    {
        tapArmed = true;
        lastTapMs = now;
        return;
    }

    const auto diff = ProgramClock::elapsed (lastTapMs, now);
    if (diff >= tapWindowMs)
    {
        // Too slow for a pair: this tap starts one.
        lastTapMs = now;
        return;
    }
    // Two taps within the same millisecond are one press that bounced: they
    // give no tempo, and the pair stays open for the next tap.
    if (diff == 0)
        return;

    tapArmed = false;
    // 60000 / interval, rounded and kept within 0..65535: the conversion
    // between beats per minute and a beat's milliseconds goes both ways.
    if (deviceManager != nullptr)
        deviceManager->queueSetTempo (bpmToMilliseconds ((double) diff));
}

void ControlUnitContent::nextScene()
{
    if (presetCopy.loaded && deviceManager != nullptr)
        deviceManager->queueChangeScene ((presetCopy.getScene() + 1) % numSceneButtons);
}

void ControlUnitContent::previousScene()
{
    if (presetCopy.loaded && deviceManager != nullptr)
        deviceManager->queueChangeScene ((presetCopy.getScene() + numSceneButtons - 1) % numSceneButtons);
}

//==============================================================================
// The preset picker and the menus.

void ControlUnitContent::showPresetPicker()
{
    if (! juce::ModifierKeys::currentModifiers.isCtrlDown())
    {
        invokeCommand (commandShowPresetList);
        return;
    }
    if (deviceManager == nullptr || btnPresetPicker == nullptr || deviceManager->getNumRecentPresets() == 0)
        return;

    juce::PopupMenu menu;
    if (deviceManager->buildRecentPresetsMenu (menu) == 0)
        return;
    // Choosing a recent preset needs only the unit it was listed for.
    const PromptPlace bound (deviceManager, "the recent presets menu", PlaceWidth::connection);
    const int result = UserPrompts::get().showMenu (
        menu, juce::PopupMenu::Options().withTargetComponent (btnPresetPicker.get()));
    const int item = result & 0xffff;
    if (item == MostRecentPresetList::presetItemId)
        askToChangePreset (deviceManager, (int) ((uint32_t) result >> 16));
    else if (item == MostRecentPresetList::clearItemId)
        deviceManager->clearRecentPresets();
}

void ControlUnitContent::showPopupMenu (juce::Component* widget)
{
    if (widget == nullptr)
        return;

    const MenuRecord* table = nullptr;
    if (widget == btnScenePicker.get())
        table = sceneMenu;
    else if (widget == labelSnapshotArrow.get())
        table = snapshotMenu;
    else if (widget == btnSave.get())
        table = saveMenu;
    if (table == nullptr)
        return;

    auto* commandManager = applicationCommandManager();
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, table, commandManager, {});
    if (table == snapshotMenu && snapshotList != nullptr)
        buildLoadSnapshotMenu (*snapshotList, &menu, commandManager);

    // Command items are performed by the command manager when chosen; the
    // snapshots are plain items that the strip loads itself. The scene menu
    // chooses a scene and opens the scene manager (the unit is enough), and
    // copies, swaps and bypasses the current scene (its scene), and the save
    // menu stores the current preset: a command chosen there is performed
    // only while the unit still shows the place it acts on as it was when
    // the menu opened (MenuCommandGuard, commandPlaceWidth). The snapshot
    // menu acts on files only.
    const bool placeBound = table == sceneMenu || table == saveMenu;
    const PromptPlace place (applicationDeviceManager(),
                             table == sceneMenu ? BoundPrompt::stripSceneMenu : BoundPrompt::stripSaveMenu,
                             placeBound ? PlaceWidth::connection : PlaceWidth::none);
    if (placeBound)
        MenuCommandGuard::holdPlace (place, table == sceneMenu ? PlaceWidth::scene : PlaceWidth::preset);
    const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (widget));
    if (placeBound)
    {
        MenuCommandGuard::releaseAfterPostedCommands();
        if (result != 0)
            MenuCommandGuard::allowsCommand (result & 0xffff);
    }
    if (table == snapshotMenu && (result & 0xffff) == SnapshotList::loadSnapshotCommandId && commandTarget != nullptr)
        commandTarget->loadSnapshot ((int) ((uint32_t) result >> 16));
}

//==============================================================================
// Name masking.

bool ControlUnitContent::isNameMaskingOn() const noexcept
{
    return btnPkMasking != nullptr && btnPkMasking->getToggleState();
}

void ControlUnitContent::applyNameMasking()
{
    const bool masked = isNameMaskingOn();
    for (auto* field : { editPresetName.get(), editSceneName.get() })
        if (field != nullptr)
            field->setUseCharMask (masked);

    // The block editor's header and the scene manager's rows show the same
    // names.
    auto* content = findMainContent();
    auto* editor = content != nullptr ? content->getEffectEditor() : nullptr;
    if (editor == nullptr)
        return;
    if (auto* label = editor->getPresetNameLabel())
        label->setUseCharMask (masked);
    for (int i = 0; i < numSceneButtons; ++i)
        if (auto* label = editor->getSceneNameLabel (i))
            label->setUseCharMask (masked);
    if (auto* sceneManager = content->getSceneManagerPanel())
        for (int i = 0; i < SceneManagerPanel::numRows; ++i)
            if (auto* label = sceneManager->getRow (i) != nullptr ? sceneManager->getRow (i)->getNameLabel() : nullptr)
                label->setUseCharMask (masked);
}

//==============================================================================
// Device-manager events.

void ControlUnitContent::handleDeviceEvent (int32_t code)
{
    if (isOneOf (beginEvents, code))
    {
        setControlsEnabled (false);
        return;
    }
    if (isOneOf (plainEndEvents, code))
    {
        setControlsEnabled (true);
        return;
    }

    switch (code)
    {
        case 1:
            // An operation failed or was aborted: its end event never comes.
            setControlsEnabled (true);
            break;
        case 4:
            updateDeviceInfo();
            setControlsEnabled (true);
            break;
        case 6:
            updateDeviceLabel (false, {});
            break;
        case 8:
            if (auto* content = findMainContent())
                if (auto* popup = content->getAmpInfoPopup())
                    popup->refreshDeviceInfo();
            secondAmp = deviceManager != nullptr && deviceManager->isEffectAvailable (effectAmp2);
            if (menuBarModel != nullptr)
                menuBarModel->menuItemsChanged();
            setControlsEnabled (true);
            break;
        case 16:
            if (auto* content = findMainContent())
                if (auto* popup = content->getAmpInfoPopup())
                    popup->refreshDeviceInfo();
            setControlsEnabled (true);
            break;
        case 34:
            showPresetSavedBubble();
            setControlsEnabled (true);
            break;
        case 36:
            setControlsEnabled (true);
            saveSnapshot();
            break;
        case 38:
            setControlsEnabled (true);
            postPresetExport (false);
            break;
        case 42:
            setControlsEnabled (true);
            postPresetExport (true);
            break;
        case 44:
        case 56:
            // The next refresh takes everything anew.
            presetCopy.reset();
            setControlsEnabled (true);
            break;
        case 48:
            setControlsEnabled (true);
            openBundleExport();
            break;
        default:
            break;
    }
}

void ControlUnitContent::showPresetSavedBubble()
{
    juce::String text;
    if (textStore != nullptr)
        textStore->getText (TextKeys::TOOLTIP_PRESET_SAVED, text);
    showBubble (text, btnSave.get());
}
