// The application's Insert and Library menus, which the menu bar's Block menu
// and the grid cells' context menu show.
#include "app/TarqonEditApplication.h"

#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "grid/GridUnitContent.h"
#include "library/BlockLibraryAccess.h"
#include "model/BlockIdList.h"
#include "model/EffectIdentifiers.h"
#include "skin/K3ImageDepot.h"
#include "widgets/MenuTable.h"

namespace
{
constexpr int insertCommand = 2000;
constexpr int libraryCommand = 2002;
constexpr int firstBlockId = 46;     // Compressor 1
constexpr int lastBlockId = 209;     // NAM Player 4
constexpr int defaultIconSize = 32;

// The head of the Library menu.
const CommandRecord libraryPopupTable[] = {
    { 1700, "Save...", "", "Block", true, false },
    { 1701, "Save As...", "", "Block", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1702, "Rename", "", "Block", true, false },
    { 1703, "Delete", "", "Block", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1705, "Refresh Library", "", "Block", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { kTableEnd, "", "", "", false, false },
};

int itemId (int value, int command) noexcept
{
    return (int) (((uint32_t) value << 16) + (uint32_t) command);
}

// The menu icon of the block pictures that show the effect id; empty when
// none does.
juce::Image menuIconOf (ImageDepot* depot, int effectId)
{
    if (depot != nullptr)
        if (auto* set = depot->findImageSet (effectId))
            return set->menuIcon;
    return {};
}

// One block type of the Library menu.
struct LibraryMenuGroup
{
    int32_t blockType = 0;
    juce::String name;
    juce::Image icon;
    juce::Array<juce::Uuid> entries;
};
}

//==============================================================================
bool TarqonEditApplication::isRegisteredCommandEnabled (juce::ApplicationCommandManager& commands, int commandId)
{
    for (int i = commands.getNumCommands(); --i >= 0;)
    {
        const auto* registered = commands.getCommandForIndex (i);
        if (registered == nullptr || registered->commandID != commandId)
            continue;
        juce::ApplicationCommandInfo info (*registered);
        commands.getTargetForCommand (commandId, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }
    return false;
}

//==============================================================================
void TarqonEditApplication::addInsertItem (juce::PopupMenu& menu, int effectId, bool commandEnabled,
                                           const juce::Array<GridCell>& placed, juce::Image& iconHolder)
{
    iconHolder = menuIconOf (getImageDepot(), effectId);

    juce::String text;
    getEffectInstanceName ((uint16_t) effectId, text);

    bool inPreset = false;
    for (const auto& cell : placed)
        inPreset = inPreset || cell.blockId == effectId;

    auto* manager = getDeviceManager();
    const bool enabled = commandEnabled && ! inPreset
                      && (manager == nullptr || manager->canPlaceBlockInstance (effectId, placed));

    menu.addItem (itemId (effectId, insertCommand), text, enabled, false, iconHolder);
}

std::unique_ptr<juce::PopupMenu> TarqonEditApplication::buildInsertMenu()
{
    auto* manager = getDeviceManager();
    juce::Array<GridCell> placed;
    BlockIdList placedIds;
    if (manager != nullptr)
    {
        manager->getGridBlocks (placed);
        for (const auto& cell : placed)
            placedIds.add ({ cell.blockId, cell.inputMask });
    }

    const bool enabled = isRegisteredCommandEnabled (getCommandManager(), insertCommand);
    const auto available = [manager] (int id) { return manager != nullptr && manager->isEffectAvailable ((uint16_t) id); };

    auto menu = std::make_unique<juce::PopupMenu>();

    juce::String shuntName;
    getEffectInstanceName ((uint16_t) EffectId::firstShunt, shuntName);
    juce::Image icon = menuIconOf (getImageDepot(), EffectId::firstShunt);
    menu->addItem (itemId (EffectId::firstShunt, insertCommand), shuntName,
                   enabled && placedIds.findFreeShuntId (nullptr) != -1, false, icon);
    menu->addSeparator();

    // Inputs 37..41 and outputs 42..45. A submenu takes the icon of the last
    // item added before it (the shunt's when it stays empty).
    for (const auto& io : { std::make_pair ("Input", std::make_pair (EffectId::firstInput, EffectId::firstOutput - 1)),
                            std::make_pair ("Output", std::make_pair (EffectId::firstOutput, EffectId::firstOutput + 3)) })
    {
        juce::PopupMenu submenu;
        for (int id = io.second.first; id <= io.second.second; ++id)
            if (available (id))
                addInsertItem (submenu, id, enabled, placed, icon);
        menu->addSubMenu (io.first, submenu, true, icon);
    }
    menu->addSeparator();

    // Every other instance by its name in natural order ("Modifier 2" before
    // "Modifier 10"): the instances of one type ("Amp 1", "Amp 2") share a
    // submenu named after them, a type with one instance is a single item.
    juce::StringArray names;
    for (int i = 0; effectIdDisplayNameTable[i].id != -1; ++i)
        names.add (effectIdDisplayNameTable[i].name);
    names.sortNatural();

    juce::String groupName;
    std::unique_ptr<juce::PopupMenu> group;
    for (const auto& name : names)
    {
        const int id = findIdByName (effectIdDisplayNameTable, name.toRawUTF8());
        if (id < firstBlockId || id > lastBlockId || ! available (id))
            continue;

        const auto groupOfName = name.dropLastCharacters (1).trimEnd();
        if (groupOfName == groupName)
        {
            if (group == nullptr)
                group = std::make_unique<juce::PopupMenu>();
            addInsertItem (*group, id, enabled, placed, icon);
            continue;
        }

        if (group != nullptr)
        {
            menu->addSubMenu (groupName, *group, true, icon);
            group.reset();
        }
        if (getBlockTypeMaxInstances (getBlockTypeOfEffect ((uint16_t) id)) > 1)
        {
            group = std::make_unique<juce::PopupMenu>();
            groupName = groupOfName;
            addInsertItem (*group, id, enabled, placed, icon);
        }
        else
        {
            addInsertItem (*menu, id, enabled, placed, icon);
        }
    }
    if (group != nullptr)
        menu->addSubMenu (groupName, *group, true, icon);

    return menu;
}

//==============================================================================
std::unique_ptr<juce::PopupMenu> TarqonEditApplication::buildLibraryMenu()
{
    auto* library = getBlockLibraryAccess();
    if (library == nullptr)
        return nullptr;

    int selectedType = 0;
    if (auto* window = getMainWindow())
        if (auto* content = window->getContent())
            if (auto* grid = content->getGrid())
                if (const auto selected = grid->getSelectedEffectId(); selected != 0)
                    selectedType = getBlockTypeOfEffect (selected);

    const bool enabled = isRegisteredCommandEnabled (getCommandManager(), libraryCommand);
    auto* manager = getDeviceManager();

    auto menu = createMenuFromTable (libraryPopupTable, &getCommandManager(), {});

    // The block types of the entries, in the order they first occur.
    juce::Array<int32_t> types;
    library->forEachEntry ([&types] (BlockData& entry) {
        types.addIfNotAlreadyThere (entry.blockType);
        return true;
    });

    // Types 1..6 (the fixed blocks and the shunt) and 58 (Performance) are
    // never recalled from here; 59 only on firmware that has it.
    juce::OwnedArray<LibraryMenuGroup> groups;
    juce::StringArray groupNames;
    for (const auto type : types)
    {
        if (type <= BlockType::shunt || type == BlockType::performance)
            continue;
        if (type == BlockType::dynamicDistortion && (manager == nullptr || ! manager->isFirmwareAtLeast20()))
            continue;

        auto* group = groups.add (new LibraryMenuGroup());
        group->blockType = type;
        getBlockTypeDisplayName (type, group->name);
        group->icon = menuIconOf (getImageDepot(), getFirstEffectIdOfType (type));
        juce::Array<BlockData*> entries;
        library->getEntriesForType (type, entries);
        for (auto* entry : entries)
            group->entries.add (entry->uuid);
        groupNames.add (group->name);
    }
    groupNames.sortNatural();

    juce::PopupMenu recall;
    for (const auto& name : groupNames)
    {
        LibraryMenuGroup* group = nullptr;
        for (auto* candidate : groups)
            if (candidate->name == name)
            {
                group = candidate;
                break;
            }
        if (group == nullptr)
            continue;

        // A free instance of the type: one the unit offers outside the
        // preset that the preset also has room for.
        uint16_t instance = 0;
        const bool placeable = group->blockType == selectedType
                            || (manager != nullptr && manager->findFreeBlockInstance (group->blockType, instance)
                                && manager->findPlaceableBlockInstance (group->blockType, instance));

        juce::PopupMenu submenu;
        for (const auto& uuid : group->entries)
        {
            auto* entry = library->findByUuid (uuid);
            if (entry == nullptr)
                continue;
            submenu.addItem (itemId (entry->entryId, libraryCommand), entry->name, enabled && placeable, false,
                             getLibraryIcon (entry->currentChannelOnly ? 1 : 0));
        }
        recall.addSubMenu (group->name, submenu, true, group->icon);
    }

    menu->addSubMenu ("Recall", recall, true);
    return menu;
}

//==============================================================================
juce::Image TarqonEditApplication::getLibraryIcon (int index)
{
    if (! libraryIcons.rendered)
    {
        libraryIcons.rendered = true;
        if (auto* depot = getImageDepot())
        {
            const auto shunt = menuIconOf (depot, EffectId::firstShunt);
            const int size = shunt.isValid() ? std::max (shunt.getWidth(), shunt.getHeight()) : defaultIconSize;
            const ImageDepot::MenuIcon which[] = { ImageDepot::MenuIcon::block, ImageDepot::MenuIcon::channel };
            for (int i = 0; i < 2; ++i)
            {
                auto* drawable = depot->getMenuIcon (which[i]);
                if (drawable == nullptr || size <= 0)
                    continue;
                juce::Image image (juce::Image::ARGB, size, size, true);
                juce::Graphics g (image);
                drawable->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size),
                                      juce::RectanglePlacement::centred, 1.0f);
                libraryIcons.icons[i] = image;
            }
        }
    }
    return libraryIcons.icons[index == 1 ? 1 : 0];
}
