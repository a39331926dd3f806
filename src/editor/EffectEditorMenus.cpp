#include "editor/EffectEditorContent.h"
#include "controls/ChoicePlaces.h"
#include "controls/MenuCommandGuard.h"
#include "controls/UnitPlace.h"

#include "base/ServiceRegistry.h"
#include "widgets/PanelHost.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/ParamBatchSetter.h"
#include "editor/BlockSortPosition.h"
#include "editor/ModifierDialog.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "platform/UserPrompts.h"
#include "widgets/MenuTable.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"

#include <vector>

// The page's menus: a parameter control's context menu (Set In Multiple
// Presets, Edit Modifier), the modifier dialog it leads to, and the menus of
// the header's three arrows (channel, block list, library).
namespace
{
constexpr int setInAllChannelsItem = 101;
constexpr int editModifierItem = 100;
constexpr int selectEffectCommand = 2004;
constexpr int softResetAmpChannelCommand = 2550;
constexpr int ampBlockType = 10;
constexpr uint16_t firstShuntId = 1024;
constexpr uint16_t lastShuntId = 1087;

const juce::String appTitle ("Tarqon-Edit III");

#define CH_CMD(id, name) { id, name, "", "Channel", true, false }
#define CH_SEPARATOR { kMenuSeparator, "", "", "", false, false }
#define CH_SUBMENU(title) { kSubMenuBegin, title, "", "Channel", false, false }
#define CH_SUBMENU_END { kSubMenuEnd, "", "", "", false, false }
#define CH_END { kTableEnd, "", "", "", false, false }

// The channel menu of a block with at most four channels: the channel
// commands show their own names.
const MenuRecord channelMenuUpToFour[] = {
    CH_CMD (2408, ""), CH_CMD (2409, ""), CH_CMD (2410, ""), CH_CMD (2411, ""),
    CH_SEPARATOR,
    CH_CMD (2509, "Copy Current Channel to Clipboard"),
    CH_CMD (2510, "Paste Clipboard to Current Channel"),
    CH_SEPARATOR,
    CH_SUBMENU ("Copy Channel A to"), CH_CMD (2414, "Channel B"), CH_CMD (2415, "Channel C"), CH_CMD (2416, "Channel D"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel B to"), CH_CMD (2420, "Channel A"), CH_CMD (2421, "Channel C"), CH_CMD (2422, "Channel D"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel C to"), CH_CMD (2426, "Channel A"), CH_CMD (2427, "Channel B"), CH_CMD (2428, "Channel D"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel D to"), CH_CMD (2432, "Channel A"), CH_CMD (2433, "Channel B"), CH_CMD (2434, "Channel C"), CH_SUBMENU_END,
    CH_SEPARATOR,
    CH_CMD (2511, "Copy Current Channel to All Channels"),
    CH_SEPARATOR,
    CH_SUBMENU ("All Scenes"), CH_CMD (1214, "Bypass"), CH_CMD (1215, "Engage"), CH_SEPARATOR,
    CH_CMD (2490, "Set to A"), CH_CMD (2491, "Set to B"), CH_CMD (2492, "Set to C"), CH_CMD (2493, "Set to D"), CH_SUBMENU_END,
    CH_CMD (1208, "Reset Current Channel"),
    CH_END
};

// The channel menu of a block with five or six channels: no channel
// commands; copies among A to F.
const MenuRecord channelMenuUpToSix[] = {
    CH_CMD (2509, "Copy Current Channel to Clipboard"),
    CH_CMD (2510, "Paste Clipboard to Current Channel"),
    CH_SEPARATOR,
    CH_SUBMENU ("Copy Channel A to"), CH_CMD (2414, "Channel B"), CH_CMD (2415, "Channel C"), CH_CMD (2416, "Channel D"),
        CH_CMD (2417, "Channel E"), CH_CMD (2418, "Channel F"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel B to"), CH_CMD (2420, "Channel A"), CH_CMD (2421, "Channel C"), CH_CMD (2422, "Channel D"),
        CH_CMD (2423, "Channel E"), CH_CMD (2424, "Channel F"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel C to"), CH_CMD (2426, "Channel A"), CH_CMD (2427, "Channel B"), CH_CMD (2428, "Channel D"),
        CH_CMD (2429, "Channel E"), CH_CMD (2430, "Channel F"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel D to"), CH_CMD (2432, "Channel A"), CH_CMD (2433, "Channel B"), CH_CMD (2434, "Channel C"),
        CH_CMD (2435, "Channel E"), CH_CMD (2436, "Channel F"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel E to"), CH_CMD (2438, "Channel A"), CH_CMD (2439, "Channel B"), CH_CMD (2440, "Channel C"),
        CH_CMD (2441, "Channel D"), CH_CMD (2442, "Channel F"), CH_SUBMENU_END,
    CH_SUBMENU ("Copy Channel F to"), CH_CMD (2444, "Channel A"), CH_CMD (2445, "Channel B"), CH_CMD (2446, "Channel C"),
        CH_CMD (2447, "Channel D"), CH_CMD (2448, "Channel E"), CH_SUBMENU_END,
    CH_SEPARATOR,
    CH_CMD (2511, "Copy Current Channel to All Channels"),
    CH_SEPARATOR,
    CH_SUBMENU ("All Scenes"), CH_CMD (1214, "Bypass"), CH_CMD (1215, "Engage"), CH_SEPARATOR,
    CH_CMD (2490, "Set to A"), CH_CMD (2491, "Set to B"), CH_CMD (2492, "Set to C"), CH_CMD (2493, "Set to D"),
        CH_CMD (2494, "Set to E"), CH_CMD (2495, "Set to F"), CH_SUBMENU_END,
    CH_CMD (1208, "Reset Current Channel"),
    CH_END
};

#undef CH_CMD
#undef CH_SEPARATOR
#undef CH_SUBMENU
#undef CH_SUBMENU_END
#undef CH_END

const MenuRecord libraryMenu[] = {
    { 1700, "Save", "", "Blocks Library", true, false },
    { 1701, "Save As...", "", "Blocks Library", true, false },
    { 1702, "Rename", "", "Blocks Library", true, false },
    { 1703, "Delete", "", "Blocks Library", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1705, "Refresh Library", "", "Blocks Library", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1704, "Show Folder", "", "Blocks Library", true, false },
    { kTableEnd, "", "", "", false, false }
};

juce::ApplicationCommandManager* commandManagerOfApp()
{
    auto* services = ServiceRegistry::getInstance();
    auto* commands = services != nullptr ? services->getPanelCommands() : nullptr;
    return commands != nullptr ? commands->getCommandManager() : nullptr;
}

int channelCountOf (const K3DeviceManager* manager, uint16_t fxId)
{
    BlockStatus record;
    if (manager == nullptr || ! manager->getBlockInfo (fxId, record))
        return 0;
    return (int) record.getChannelCount();
}

bool isShunt (uint16_t id) noexcept
{
    return id >= firstShuntId && id <= lastShuntId;
}

}

//==============================================================================
void EffectEditorContent::showParamContextMenu (QVLEffectParam& control)
{
    const auto fxId = control.getEffectId() != 0 ? control.getEffectId() : effectId;
    const int channels = channelCountOf (deviceManager, fxId);

    if (! juce::ModifierKeys::getCurrentModifiers().isShiftDown())
    {
        if (control.isModifiable())
            editModifierOfControl (control);
        return;
    }

    juce::PopupMenu menu;
    if (channels < 2)
    {
        menu.addItem (setInAllChannelsItem, "Set In Multiple Presets...");
    }
    else
    {
        juce::PopupMenu channelMenu;
        for (int k = 1; k <= channels; ++k)
            channelMenu.addItem (k, juce::String::formatted ("Channel %c...", (char) ('A' + k - 1)));
        channelMenu.addSeparator();
        channelMenu.addItem (setInAllChannelsItem, "All Channels...");
        menu.addSubMenu ("Set In Multiple Presets", channelMenu);
    }
    if (control.isModifiable())
    {
        menu.addSeparator();
        juce::PopupMenu::Item item ("Edit Modifier...");
        item.itemID = editModifierItem;
        item.shortcutKeyDescription = "M";
        menu.addItem (item);
    }

    juce::Component::SafePointer<juce::Component> safeThis (this);
    auto options = juce::PopupMenu::Options();
    if (auto* component = dynamic_cast<juce::Component*> (&control))
        options = options.withTargetComponent (component);
    // The unit's events delivered while the menu is open can rebuild the
    // page: the choice counts only while the page still shows the block,
    // channel and preset, and the control is still one of the page's.
    const auto place = captureShownPlace (control.getEffectId() != 0 ? control.getEffectId() : effectId);
    const PromptPlace bound (deviceManager, BoundPrompt::parameterMenu, [safeThis, place] {
        auto* page = dynamic_cast<EffectEditorContent*> (safeThis.getComponent());
        return page != nullptr && page->stillShows (place);
    });
    const int result = UserPrompts::get().showMenu (menu, options);
    if (safeThis == nullptr || result == 0)
        return;
    if (! stillShows (place) || ! controls.contains (&control))
    {
        tellPlaceMoved (deviceManager, BoundPrompt::parameterMenu);
        return;
    }

    if (result == editModifierItem)
    {
        control.setEditAllowed (true);
        editModifierOfControl (control);
    }
    else if (result == setInAllChannelsItem)
    {
        setInMultiplePresets (&control, -1);
    }
    else if (result >= 1 && result <= channels)
    {
        setInMultiplePresets (&control, result - 1);
    }
}

void EffectEditorContent::editModifierOfControl (QVLEffectParam& control)
{
    if (! control.isEditAllowed())
        return;
    const auto name = control.getParamName().replaceCharacters ("\n\r", "  ");
    const auto fxId = control.getEffectId() != 0 ? control.getEffectId() : effectId;
    openModifierDialog (fxId, control.getParamId(), name);
}

void EffectEditorContent::openModifierDialog (uint16_t fxId, uint16_t paramId, const juce::String& name)
{
    auto* dialog = window != nullptr ? window->getModifierDialog() : nullptr;
    if (dialog == nullptr)
        return;

    juce::String instance;
    if (! getEffectInstanceName (fxId, instance))
        instance = {};

    auto shownName = name;
    if (shownName.isEmpty())
        if (auto* services = ServiceRegistry::getInstance(); services != nullptr && services->getEffectManager() != nullptr)
            services->getEffectManager()->getParamLabel (fxId, paramId, false, layoutManager, shownName);

    juce::String title ("Edit Modifier");
    if (instance.isNotEmpty())
        title << ": " << instance;
    if (shownName.isNotEmpty())
        title << " - " << shownName;

    dialog->showModifierDialog (readFirmware().model, fxId, paramId, title);
}

//==============================================================================
void EffectEditorContent::setInMultiplePresets (QVLEffectParam* control, int channelIndex)
{
    if (control == nullptr)
        return;

    const auto fxId = control->getEffectId() != 0 ? control->getEffectId() : effectId;
    const auto paramId = control->getParamId();
    const int blockChannel = currentChannelOf (fxId);

    // A value the editor has not read from the unit yet is not known: it is
    // not written into any preset.
    ParamValue cached;
    if (! getCachedValue (fxId, paramId, blockChannel, cached))
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, appTitle,
                                        "The value of this parameter has not been read from the unit yet, "
                                        "so it cannot be set in other presets.\nPlease try again in a moment.");
        return;
    }

    // Everything the write needs is taken from the control now: the
    // question below runs a modal loop, and the unit's events delivered
    // meanwhile can rebuild the page and delete the control.
    ParamAddress address;
    address.effectId = fxId;
    address.paramId = paramId;
    if (dynamic_cast<QVLRotaryKnob*> (control) != nullptr || dynamic_cast<QVLSliderComponent*> (control) != nullptr)
    {
        address.command = 82;
        address.value = cached.value;
    }
    else if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (control))
    {
        address.command = 82;
        address.value = toggle->getButton() != nullptr && toggle->getButton()->getToggleState() ? 1.0f : 0.0f;
    }
    else if (dynamic_cast<K3DropDownCtrl*> (control) != nullptr || dynamic_cast<CabNumReadout*> (control) != nullptr)
    {
        address.command = 9;
        address.value = (float) cached.valueIndex;
    }
    else
    {
        address.command = 9;
        address.value = cached.value;
    }
    control = nullptr;

    const auto place = captureShownPlace (fxId);
    PresetState state;
    const bool edited = deviceManager != nullptr && deviceManager->getCurrentPresetState (state)
                        && state.isEdited();
    if (edited)
    {
        const juce::String question = juce::String ("Warning: If you use Set in Multiple Presets your unsaved changes will be discarded.\n")
                                      + "Do you wish to continue?\n\n"
                                      + "The current preset has unsaved changes.If you continue these will be lost.";
        juce::Component::SafePointer<juce::Component> safeThis (this);
        const PromptPlace bound (deviceManager, BoundPrompt::setInMultiplePresetsQuestion, [safeThis, place] {
            auto* page = dynamic_cast<EffectEditorContent*> (safeThis.getComponent());
            return page != nullptr && page->stillShows (place);
        });
        if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, appTitle, question))
            return;
        // The value belongs to the block, channel and preset the page showed
        // when the user asked: once the unit moved elsewhere, nothing is set.
        if (safeThis == nullptr)
            return;
        if (! stillShows (place))
        {
            tellPlaceMoved (deviceManager, BoundPrompt::setInMultiplePresetsQuestion);
            return;
        }
    }

    if (batchSetter == nullptr)
        batchSetter = std::make_shared<ParamBatchSetter> (getSharedPicker());
    // The value was read from this block's channel in this preset: the
    // presets are picked only while the unit still shows it.
    const auto pickedFor = blockChoicePlaceOf (
        UnitPlace::capture (BoundPrompt::setInMultiplePresetsQuestion, deviceManager, fxId), deviceManager);
    batchSetter->setPickerPlace ([pickedFor] (const std::function<void()>& openPicker) {
        UserPrompts::PlaceScope scope (pickedFor);
        openPicker();
    });
    batchSetter->start (address, channelIndex);
}

//==============================================================================
void EffectEditorContent::showHeaderMenu (juce::Component* arrow)
{
    if (arrow == nullptr)
        return;

    juce::Component::SafePointer<juce::Component> safeThis (this);
    auto* commands = commandManagerOfApp();

    if (arrow == getChannelArrow())
    {
        const int channels = channelCountOf (deviceManager, effectId);
        juce::PopupMenu menu;
        buildMenuFromTable (&menu, channels <= 4 ? channelMenuUpToFour : channelMenuUpToSix, commands, {});

        if (deviceManager != nullptr && deviceManager->supportsAmpChannelSoftReset (0, 0) && blockType == ampBlockType
            && commands != nullptr)
            menu.addCommandItem (commands, softResetAmpChannelCommand, "Soft Reset Current Amp Channel");

        juce::String clipboard;
        if (deviceManager != nullptr)
            deviceManager->getChannelClipboardName (clipboard);
        menu.addSeparator();
        menu.addSectionHeader (clipboard.isNotEmpty() ? "[Clipboard: " + clipboard + "]" : juce::String ("[Clipboard empty]"));

        // A chosen command is invoked by the command manager, once the menu
        // has closed: only while the page still shows the block, and the
        // unit still holds the place the command acts on as it was when the
        // menu opened. The current channel's commands need the same scene
        // and channel; a copy between named channels and the settings of
        // all scenes need only the same preset (commandPlaceWidth).
        const auto shownBlock = effectId;
        const PromptPlace bound (deviceManager, BoundPrompt::channelMenu, PlaceWidth::connection, effectId);
        MenuCommandGuard::holdPlace (bound, PlaceWidth::channel, [safeThis, shownBlock] {
            auto* page = dynamic_cast<EffectEditorContent*> (safeThis.getComponent());
            return page != nullptr && page->effectId == shownBlock && page->isUnitConnected();
        });
        const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (arrow));
        MenuCommandGuard::releaseAfterPostedCommands();
        // A command that can no longer run is not performed at all: its
        // choice is told here.
        if (result != 0)
            MenuCommandGuard::allowsCommand (result & 0xffff);
        return;
    }

    if (arrow == getLibraryArrow())
    {
        juce::PopupMenu menu;
        buildMenuFromTable (&menu, libraryMenu, commands, {});
        const auto place = captureShownPlace (effectId);
        const PromptPlace bound (deviceManager, BoundPrompt::libraryMenu, [safeThis, place] {
            auto* page = dynamic_cast<EffectEditorContent*> (safeThis.getComponent());
            return page != nullptr && page->stillShows (place);
        });
        MenuCommandGuard::holdPlace (bound);
        const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (arrow));
        MenuCommandGuard::releaseAfterPostedCommands();
        // A command that can no longer run is not performed at all: its
        // choice is told here.
        auto* page = dynamic_cast<EffectEditorContent*> (safeThis.getComponent());
        if (result != 0 && (page == nullptr || ! page->stillShows (place)))
            MenuCommandGuard::tellDropped();
        return;
    }

    if (arrow != getBlockArrow() || deviceManager == nullptr)
        return;

    juce::Array<GridCell> cells;
    deviceManager->getGridBlocks (cells);
    std::vector<BlockSortEntry> entries;
    for (const auto& cell : cells)
    {
        const auto id = cell.blockId;
        if (id == 0 || isShunt (id))
            continue;
        BlockSortEntry entry;
        entry.effectId = id;
        getEffectInstanceName (id, entry.name);
        const int position = findBlockSortPosition (entries.data(), entry, (int) entries.size());
        entries.insert (entries.begin() + position, entry);
    }

    juce::PopupMenu menu;
    for (const auto& entry : entries)
        menu.addItem ((int) (((uint32_t) entry.effectId << 16) | selectEffectCommand), entry.name,
                      entry.effectId != (int) effectId);
    menu.addSeparator();
    menu.addItem ((int) ((2u << 16) | selectEffectCommand), "Controllers", effectId != 2);
    menu.addItem ((int) ((1u << 16) | selectEffectCommand), "Global", effectId != 1);

    // Choosing the block to show needs only the unit it was listed for.
    const PromptPlace bound (deviceManager, "the block menu", PlaceWidth::connection);
    const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options());
    if (safeThis == nullptr || (result & 0xFFFF) != selectEffectCommand)
        return;

    // Global and Controllers always; any other block only while it is still
    // in the grid (it may have left it while the menu was open).
    if (commandTarget != nullptr)
        commandTarget->invokeSelectEffect ((int) (((uint32_t) result >> 16) & 0xFFFF));
}
