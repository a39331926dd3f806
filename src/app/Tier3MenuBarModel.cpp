#include "app/Tier3MenuBarModel.h"

#include "app/CommandTables.h"
#include "app/Tier3Application.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/K3DeviceManager.h"
#include "controls/MenuCommandGuard.h"
#include "controls/PresetChangeQuestion.h"

namespace
{
struct MenuBarName
{
    int index;
    const char* name;
};

const MenuBarName menuBarNameTable[] = {
    { 0, "Preset" }, { 1, "Block" }, { 2, "Tools" }, { 3, "Settings" }, { 4, "Help" }, { -1, nullptr },
};

const CommandRecord* const menuTables[K3MenuBarModel::numMenus] = {
    presetMenuTable, blockMenuTable, toolsMenuTable, settingsMenuTable, helpMenuTable,
};
}

Tier3MenuBarModel::Tier3MenuBarModel()
{
    if (auto* app = Tier3Application::getInstance())
    {
        commandTarget = app->getCommandTarget();
        deviceManager = app->getDeviceManager();
    }
}

Tier3MenuBarModel::~Tier3MenuBarModel() = default;

//==============================================================================
K3MenuBarModel::K3MenuBarModel() = default;

K3MenuBarModel::~K3MenuBarModel()
{
    clearMenus();
}

std::unique_ptr<juce::PopupMenu>& K3MenuBarModel::menuAt (int index)
{
    switch (index)
    {
        case 0:  return presetMenu;
        case 1:  return blockMenu;
        case 2:  return toolsMenu;
        case 3:  return settingsMenu;
        default: return helpMenu;
    }
}

juce::StringArray K3MenuBarModel::getMenuBarNames()
{
    juce::StringArray names;
    for (auto* row = menuBarNameTable; row->index != -1; ++row)
        names.add (row->name);
    return names;
}

juce::PopupMenu K3MenuBarModel::getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName)
{
    if (menuName.isEmpty() || topLevelMenuIndex < 0 || topLevelMenuIndex >= numMenus)
        return std::move (emptyMenu);

    rebuildMenu (topLevelMenuIndex);
    auto& menu = menuAt (topLevelMenuIndex);
    return menu != nullptr ? std::move (*menu) : juce::PopupMenu();
}

void K3MenuBarModel::clearMenus()
{
    for (int i = 0; i < numMenus; ++i)
        menuAt (i).reset();
}

void K3MenuBarModel::rebuildMenu (int index)
{
    if (index < 0 || index >= numMenus)
        return;

    auto* app = Tier3Application::getInstance();
    auto* commandManager = app != nullptr ? &app->getCommandManager() : nullptr;

    MenuItemFilter filter;
    if (commandTarget != nullptr)
        filter = [target = commandTarget] (int commandId) { return target->isCommandAvailable (commandId); };

    auto menu = createMenuFromTable (menuTables[index], commandManager, filter);

    if (index == 0 && deviceManager != nullptr && deviceManager->getNumRecentPresets() > 0)
    {
        juce::PopupMenu recent;
        if (deviceManager->buildRecentPresetsMenu (recent) > 0)
        {
            menu->addSeparator();
            menu->addSubMenu ("Recent Presets", std::move (recent), true);
        }
    }
    else if (index == 1 && app != nullptr)
    {
        if (auto insert = app->buildInsertMenu())
        {
            menu->addSeparator();
            menu->addSubMenu ("Insert", std::move (*insert), true);
        }
        if (auto library = app->buildLibraryMenu())
        {
            menu->addSeparator();
            menu->addSubMenu ("Library", std::move (*library), true);
        }
    }

    menuAt (index) = std::move (menu);
}

void K3MenuBarModel::holdPlace()
{
    // Each command (and each plain item of the submenus) acts on the place
    // of its own width: the Preset menu's on the preset shown, the Block
    // menu's on the preset, the scene or the block's channel, the tools' on
    // the unit as a whole, and a setting, a window, a local file or the web
    // on nothing of the unit (an unplug, a re-plug or a connection while the
    // menu is open leaves them be).
    const int block = commandTarget != nullptr ? commandTarget->getBlockCommandsTarget() : 0;
    const auto place = UnitPlace::capture (BoundPrompt::menuBar, deviceManager, block);
    const Tier3DeviceManager* manager = deviceManager;
    MenuCommandGuard::hold (
        [manager, place] (int command) {
            return place.holds (manager, commandPlaceWidth (command, PlaceWidth::connection));
        },
        makePlaceTeller (deviceManager, place, entryOf (BoundPrompt::menuBar).shownAs));
}

void K3MenuBarModel::menuBarActivated (bool isActive)
{
    // The place is taken as the bar opens its first menu.
    if (isActive)
    {
        holdPlace();
        return;
    }
    // Commands chosen are posted before the bar closes: they meet the guard.
    MenuCommandGuard::releaseAfterPostedCommands();
}

void K3MenuBarModel::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    const int command = menuItemID & 0xffff;
    const int argument = (int) (((uint32_t) menuItemID >> 16) & 0xffffu);

    // A recent preset, a block type or a library entry chosen for a place
    // the unit no longer shows does nothing.
    if (! MenuCommandGuard::allowsCommand (command))
        return;

    if (topLevelMenuIndex == 0 && deviceManager != nullptr)
    {
        if (command == recentPresetItem)
            askToChangePreset (deviceManager, argument);
        else if (command == clearRecentPresetsItem)
            deviceManager->clearRecentPresets();
    }
    else if (topLevelMenuIndex == 1 && commandTarget != nullptr)
    {
        if (command == insertItem)
            commandTarget->insertBlock (argument);
        else if (command == libraryItem)
            commandTarget->recallLibraryEntry (argument);
    }
}

void K3MenuBarModel::getMenuBarBounds (juce::Rectangle<int>& bounds)
{
    if (auto* app = Tier3Application::getInstance())
    {
        const auto& record = app->getQvlLookAndFeel().getMainMenuBar();
        bounds.setBounds (record.positionX, record.positionY, record.width, record.height);
    }
}
