// The Insert and Library menus against the simulated unit: what the Insert
// menu offers and greys out, an item inserting its block on the unit, and
// the Library menu over the application's block library.
#include "../grid/GridUnitFixture.h"

#include "app/Tier3MenuBarModel.h"
#include "grid/K3ControlUnitContent.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace insertlibrarymenustest
{
using namespace gridtest;

namespace
{
constexpr int reverb1 = EffectId::firstReverb;
constexpr int reverb2 = EffectId::firstReverb + 1;

struct Item
{
    juce::String text;
    int id = 0;
    bool enabled = false;
    bool hasImage = false;
    const juce::PopupMenu* subMenu = nullptr;
};

// The menu's items in order, separators as an empty text with id 0.
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        items.push_back ({ i.isSeparator ? juce::String() : i.text, i.itemID, i.isEnabled, i.image != nullptr,
                           i.subMenu.get() });
    }
    return items;
}

const Item* find (const std::vector<Item>& items, const juce::String& text)
{
    for (const auto& i : items)
        if (i.text == text)
            return &i;
    return nullptr;
}

// Every leaf item of the menu and its submenus.
void collectLeaves (const juce::PopupMenu& menu, std::vector<Item>& out)
{
    for (const auto& i : itemsOf (menu))
    {
        if (i.subMenu != nullptr)
            collectLeaves (*i.subMenu, out);
        else if (i.text.isNotEmpty())
            out.push_back (i);
    }
}

class InsertLibraryMenusTest : public GridUnitFixture
{
protected:
    void TearDown() override
    {
        if (app != nullptr)
            useLibrary();
        GridUnitFixture::TearDown();
    }

    K3BlockLibraryManager& library() { return *app->get().getBlockLibrary(); }

    // The views and the engine see the application's library, or none.
    void useLibrary()
    {
        app->get().getContainer()->blockLibraryAccess = &library();
        manager()->setBlockLibraryAccess (&library());
    }

    void withoutLibrary()
    {
        app->get().getContainer()->blockLibraryAccess = nullptr;
        manager()->setBlockLibraryAccess (nullptr);
    }

    std::vector<Item> insertMenu()
    {
        insertMenuHolder = app->get().buildInsertMenu();
        return itemsOf (*insertMenuHolder);
    }

    std::vector<Item> libraryMenu()
    {
        libraryMenuHolder = app->get().buildLibraryMenu();
        EXPECT_NE (libraryMenuHolder, nullptr);
        return libraryMenuHolder != nullptr ? itemsOf (*libraryMenuHolder) : std::vector<Item> {};
    }

    static int insertId (int effectId) { return (effectId << 16) + 2000; }

    // A library entry of the type, made as the editor saves one.
    BlockData& addEntry (int32_t type, const juce::String& name, bool oneChannel = false)
    {
        auto* block = new BlockData (type);
        block->name = name;
        block->currentChannelOnly = oneChannel;
        const auto id = library().addEntry (block, false, true);
        EXPECT_NE (id, 0);
        return *library().findByEntryId (id);
    }

    std::unique_ptr<juce::PopupMenu> insertMenuHolder, libraryMenuHolder;
};
}

//==============================================================================
TEST_F (InsertLibraryMenusTest, InsertMenuGroupsTheUnitsInstancesAndGreysOutThosePlaced)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    grid().selectCell (1, 1);
    testsupport::pumpPending();

    const auto items = insertMenu();
    ASSERT_GE (items.size(), 6u);
    EXPECT_EQ (items[0].text, "Shunt");
    EXPECT_EQ (items[0].id, insertId (1024));
    EXPECT_TRUE (items[0].enabled);
    EXPECT_EQ (items[1].id, 0);   // separator
    ASSERT_EQ (items[2].text, "Input");
    ASSERT_NE (items[2].subMenu, nullptr);
    const auto inputs = itemsOf (*items[2].subMenu);
    ASSERT_EQ (inputs.size(), 5u);
    EXPECT_EQ (inputs[0].text, "Input 1");
    EXPECT_EQ (inputs[0].id, insertId (37));
    EXPECT_EQ (inputs[4].text, "Input USB");
    ASSERT_EQ (items[3].text, "Output");
    EXPECT_EQ (itemsOf (*items[3].subMenu).size(), 4u);
    EXPECT_EQ (items[4].id, 0);

    // The groups in natural order; a type of one instance is an item.
    juce::StringArray groups;
    for (size_t i = 5; i < items.size(); ++i)
        groups.add (items[i].text);
    auto sorted = groups;
    sorted.sortNatural();
    EXPECT_EQ (groups, sorted);

    const auto* compressors = find (items, "Compressor");
    ASSERT_NE (compressors, nullptr);
    ASSERT_NE (compressors->subMenu, nullptr);
    const auto compressorItems = itemsOf (*compressors->subMenu);
    ASSERT_EQ (compressorItems.size(), 4u);
    EXPECT_EQ (compressorItems[0].text, "Compressor 1");
    EXPECT_EQ (compressorItems[3].text, "Compressor 4");

    const auto* midi = find (items, "MIDI Block");
    ASSERT_NE (midi, nullptr);
    EXPECT_EQ (midi->subMenu, nullptr);
    EXPECT_EQ (midi->id, insertId (190));

    const auto* reverbs = find (items, "Reverb");
    ASSERT_NE (reverbs, nullptr);
    ASSERT_NE (reverbs->subMenu, nullptr);
    const auto reverbItems = itemsOf (*reverbs->subMenu);
    const auto* placed = find (reverbItems, "Reverb 1");
    const auto* free = find (reverbItems, "Reverb 2");
    ASSERT_NE (placed, nullptr);
    ASSERT_NE (free, nullptr);
    EXPECT_FALSE (placed->enabled);
    EXPECT_TRUE (free->enabled);
}

TEST_F (InsertLibraryMenusTest, ChoosingAnInsertItemInsertsTheBlockAtTheSelectedCellOnTheUnit)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    grid().selectCell (1, 4);
    testsupport::pumpPending();

    auto* model = window().getContent()->getControlStrip()->getMenuBarModel();
    ASSERT_NE (model, nullptr);
    model->menuItemSelected (insertId (reverb2), 1);
    runUntilIdle();
    EXPECT_EQ (unitGrid()[(size_t) pos (1, 4)].blockId, reverb2);
}

TEST_F (InsertLibraryMenusTest, WithoutASelectedCellOrWithEveryShuntPlacedItemsAreDisabled)
{
    start ([] (SimulatedUnit& u) {
        loadEmptyPreset (u);
        int placed = 0;
        for (int cell = 0; cell < 84 && placed < 64; ++cell)
            if (u.placeBlock (cell, EffectId::firstShunt + placed))
                ++placed;
    });

    // No cell selected: the Insert command is disabled, and so is every item.
    grid().updateGrid();
    std::vector<Item> leaves;
    collectLeaves (*app->get().buildInsertMenu(), leaves);
    ASSERT_GT (leaves.size(), 50u);
    for (const auto& leaf : leaves)
        EXPECT_FALSE (leaf.enabled) << leaf.text;

    // A cell selected, every shunt in use.
    grid().selectCell (5, 13);
    testsupport::pumpPending();
    const auto items = insertMenu();
    EXPECT_EQ (items[0].text, "Shunt");
    EXPECT_FALSE (items[0].enabled);
    const auto* midi = find (items, "MIDI Block");
    ASSERT_NE (midi, nullptr);
    EXPECT_TRUE (midi->enabled);
}

//==============================================================================
TEST_F (InsertLibraryMenusTest, WithoutABlockLibraryThereIsNoLibraryMenu)
{
    startWithBlocks ({});
    withoutLibrary();
    EXPECT_EQ (app->get().buildLibraryMenu(), nullptr);
}

TEST_F (InsertLibraryMenusTest, LibraryMenuListsItsCommandsAndTheEntriesByTypeInNaturalOrder)
{
    startWithBlocks ({ { pos (2, 3), reverb1 }, { pos (2, 5), reverb2 } });
    addEntry (BlockType::reverb, "Plate", true);
    addEntry (BlockType::modifier, "Never a modifier");
    addEntry (BlockType::drive, "Fuzz");
    addEntry (BlockType::performance, "Never the performance block");
    addEntry (BlockType::reverb, "Hall");
    addEntry (BlockType::dynamicDistortion, "Grind");
    addEntry (BlockType::shunt, "Never a shunt");
    addEntry (BlockType::controllers, "Never the controllers");
    useLibrary();

    grid().selectCell (2, 3);
    testsupport::pumpPending();
    const auto items = libraryMenu();
    ASSERT_EQ (items.size(), 9u);
    const juce::StringArray head { "Save...", "Save As...", "", "Rename", "Delete", "", "Refresh Library", "" };
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ (items[(size_t) i].text, head[i]) << i;
    EXPECT_EQ (items[0].id, 1700);
    EXPECT_EQ (items[6].id, 1705);
    EXPECT_TRUE (items[6].enabled);   // a library to reload
    ASSERT_EQ (items[8].text, "Recall");
    ASSERT_NE (items[8].subMenu, nullptr);

    const auto groups = itemsOf (*items[8].subMenu);
    ASSERT_EQ (groups.size(), 3u);
    EXPECT_EQ (groups[0].text, "Drive");
    EXPECT_EQ (groups[1].text, "Dynamic Distortion");
    EXPECT_EQ (groups[2].text, "Reverb");

    // Entries by name; the selected block's type is enabled even with both
    // Reverbs placed; the icons are rendered at 32 x 32 (the skin has no
    // image for the shunt).
    const auto reverbs = itemsOf (*groups[2].subMenu);
    ASSERT_EQ (reverbs.size(), 2u);
    EXPECT_EQ (reverbs[0].text, "Hall");
    EXPECT_EQ (reverbs[1].text, "Plate");
    EXPECT_EQ (reverbs[0].id, (library().findByName (BlockType::reverb, "Hall")->entryId << 16) + 2002);
    EXPECT_TRUE (reverbs[0].enabled);
    EXPECT_TRUE (reverbs[0].hasImage);
    EXPECT_EQ (app->get().getLibraryIcon (0).getWidth(), 32);
    EXPECT_EQ (app->get().getLibraryIcon (1).getHeight(), 32);
    EXPECT_NE (app->get().getLibraryIcon (0).getPixelAt (16, 16), app->get().getLibraryIcon (1).getPixelAt (16, 16));

    // An empty cell: no Reverb instance is free, a Drive instance is.
    grid().selectCell (4, 8);
    testsupport::pumpPending();
    const auto recall = itemsOf (*libraryMenu()[8].subMenu);
    ASSERT_EQ (recall.size(), 3u);
    EXPECT_TRUE (itemsOf (*recall[0].subMenu)[0].enabled);
    EXPECT_FALSE (itemsOf (*recall[2].subMenu)[0].enabled);
}

TEST_F (InsertLibraryMenusTest, DynamicDistortionEntriesNeedTheFirmwareGate)
{
    start ([] (SimulatedUnit& u) {
        u.setFirmwareVersion (19, 0, false);
        loadEmptyPreset (u);
    });
    addEntry (BlockType::dynamicDistortion, "Grind");
    addEntry (BlockType::drive, "Fuzz");
    useLibrary();

    const auto items = libraryMenu();
    ASSERT_EQ (items.size(), 9u);
    const auto groups = itemsOf (*items[8].subMenu);
    ASSERT_EQ (groups.size(), 1u);
    EXPECT_EQ (groups[0].text, "Drive");
}

//==============================================================================
TEST_F (InsertLibraryMenusTest, ALibraryEntryGoesIntoANewInstanceOnTheUnitAndIsRecordedAsChosen)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    onUnit ([] (SimUnitState& s) {
        s.findBlock (reverb1)->setWord (0, 1, 4242);
        return 0;
    });
    useLibrary();

    // Save asks the unit for the editor's block; the entry is made of it.
    grid().selectCell (2, 3);
    testsupport::pumpPending();
    target().performFromMenu (1700);
    EXPECT_EQ (operation (OperationId::libraryQuery).blockId, reverb1);
    runUntilIdle();
    juce::OwnedArray<BlockData> saved;
    manager()->copyBlockList (saved);
    ASSERT_EQ (saved.size(), 1);
    ASSERT_FALSE (saved[0]->messages.isEmpty());
    auto& entry = addEntry (BlockType::reverb, "Saved");
    entry.messages.add (new juce::MemoryBlock (*saved[0]->messages[0]));

    grid().selectCell (4, 7);
    testsupport::pumpPending();
    target().recallLibraryEntry (entry.entryId);
    runUntilIdle();

    EXPECT_EQ (unitGrid()[(size_t) pos (4, 7)].blockId, reverb2);
    const auto values = [&] (int id) {
        return onUnit ([id] (SimUnitState& s) { return s.findBlock (id)->values; });
    };
    EXPECT_EQ (values (reverb2), values (reverb1));
    EXPECT_EQ (library().getSelection (reverb2, -1), entry.entryId);

    // An entry the library no longer has.
    prompts.clearShown();
    target().recallLibraryEntry (999);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].title, "Block Libary Insert");
    EXPECT_EQ (prompts.getShown()[0].text, "Unable to complete Library Insert.\nLibrary object not found.");
}

TEST_F (InsertLibraryMenusTest, APerformanceEntryAlwaysGoesToThePerformanceBlock)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    useLibrary();
    auto& entry = addEntry (BlockType::performance, "Stage");
    entry.messages.add (new juce::MemoryBlock (16));
    grid().selectCell (2, 3);
    testsupport::pumpPending();

    target().recallLibraryEntry (entry.entryId);
    ASSERT_FALSE (manager()->getRunQueue().isEmpty());
    EXPECT_EQ (operation (OperationId::blockPaste).blockId, EffectId::performance);
    EXPECT_EQ (library().getSelection (EffectId::performance, -1), entry.entryId);
}

TEST_F (InsertLibraryMenusTest, LibraryCommandsNeedALibraryAndSaveAllBlocksAPresetName)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    withoutLibrary();
    grid().selectCell (2, 3);
    testsupport::pumpPending();
    prompts.clearShown();
    for (const int command : { 1102, 1700, 1701, 1705 })
        target().performFromMenu (command);
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
    EXPECT_TRUE (prompts.getShown().empty());

    useLibrary();
    const auto presetNameIs = [&] (const juce::String& wanted) {
        juce::String name;
        return manager()->getCurrentPresetName (name) && name.trim() == wanted;
    };
    onUnit ([] (SimUnitState& s) {
        s.setPresetName ("   ");
        return 0;
    });
    ASSERT_TRUE (tickUntil ([&] { return presetNameIs (""); }));
    target().performFromMenu (1102);
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].title, "Library");
    EXPECT_EQ (prompts.getShown()[0].text, "You must enter a valid preset name to run this command.");

    onUnit ([] (SimUnitState& s) {
        s.setPresetName ("Lead");
        return 0;
    });
    ASSERT_TRUE (tickUntil ([&] { return presetNameIs ("Lead"); }));
    target().performFromMenu (1102);
    ASSERT_FALSE (manager()->getRunQueue().isEmpty());
    EXPECT_EQ (manager()->getRunQueue().getFirst(), &operation (OperationId::libraryQueryAll));
    runUntilIdle();

    target().performFromMenu (1705);
    ASSERT_FALSE (manager()->getRunQueue().isEmpty());
    EXPECT_EQ (manager()->getRunQueue().getFirst(), &operation (OperationId::libraryLoad));
    runUntilIdle();
}
} // namespace insertlibrarymenustest
