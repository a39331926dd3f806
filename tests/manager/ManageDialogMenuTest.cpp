// The memory list's context menu (items per tab, enabling rules, shortcut
// texts, a snapshot over the list), loading a preset by double click and
// Return, and the bank view of the presets tab.

#include "ManageDialogFixture.h"

#include "sim/SimCabinetStore.h"
#include "sim/SimulatedUnit.h"
#include "skin/K3SkinManager.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "widgets/QVLPaintedButton.h"

#include <map>

namespace apptest::managemenutest
{
namespace
{
using managedialogtest::ManageDialogFixture;

struct Entry
{
    int id;
    juce::String text;
    bool enabled;
    juce::String shortcut;
};

std::vector<Entry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<Entry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.isSeparator ? 0 : item.itemID, item.text, item.isEnabled, item.shortcutKeyDescription });
    }
    return entries;
}

std::map<int, bool> enabledById (const std::vector<Entry>& entries)
{
    std::map<int, bool> m;
    for (const auto& e : entries)
        if (e.id != 0)
            m[e.id] = e.enabled;
    return m;
}
}

class ManageDialogMenuTest : public ManageDialogFixture
{
protected:
    void openPresets()
    {
        start();
        refreshNames();
        target().performFromMenu (1302);
        ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    }

    void select (std::initializer_list<int> slots)
    {
        list().selectCell (-1, false, false, false);
        for (auto slot : slots)
            list().selectCell (slot, true, false, false);
    }

    std::vector<Entry> menuNow()
    {
        juce::PopupMenu menu;
        dialog().buildListMenu (menu);
        return entriesOf (menu);
    }

    bool isPending (int slot) { return cell (slot)->getNumberColour() == dialog().getSkinValues().pendingColour; }
};

//==============================================================================
TEST_F (ManageDialogMenuTest, ThePresetMenuItsOrderShortcutsAndEnablingRules)
{
    openPresets();

    // No selection: Select All only (Paste once the clipboard holds items).
    list().selectCell (-1, false, false, false);
    auto entries = menuNow();
    const std::vector<int> order { 2105, 2103, 2104, 0, 2102, 2101, 2541, 0, 2107, 2108, 0, 2106, 0, 2540, 0, 2100,
                                   0, 2109, 0, 2539 };
    ASSERT_EQ (entries.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (entries[i].id, order[i]) << i;
    for (const auto& [id, enabled] : enabledById (entries))
        EXPECT_EQ (enabled, id == 2100) << id;

    // Texts and shortcut texts.
    const std::map<int, std::pair<juce::String, juce::KeyPress>> keys {
        { 2105, { "Cut", juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2103, { "Copy", juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2104, { "Paste", juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2101, { "Rename", juce::KeyPress (juce::KeyPress::F2Key) } },
        { 2107, { "Import...", juce::KeyPress ('i', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2108, { "Export...", juce::KeyPress ('e', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2100, { "Select All", juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2106, { "Load", juce::KeyPress (juce::KeyPress::returnKey) } },
        { 2109, { "Revert Selected to Saved", juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0) } },
        { 2102, { "Clear", juce::KeyPress (juce::KeyPress::deleteKey) } },
    };
    for (const auto& e : entries)
    {
        if (e.id == 0)
            continue;
        if (auto it = keys.find (e.id); it != keys.end())
        {
            EXPECT_EQ (e.text, it->second.first);
            EXPECT_EQ (e.shortcut, it->second.second.getTextDescription()) << e.id;
        }
        else
        {
            EXPECT_TRUE (e.shortcut.isEmpty()) << e.id;
        }
    }

    struct Case
    {
        const char* what;
        std::vector<int> selection;
        std::map<int, bool> expected;
    };
    const Case cases[] = {
        { "one", { 4 }, { { 2101, true }, { 2102, true }, { 2103, true }, { 2105, true }, { 2106, true }, { 2107, true },
                          { 2108, true }, { 2109, true }, { 2539, true }, { 2540, true }, { 2541, false }, { 2104, false } } },
        { "two with a gap", { 4, 6 }, { { 2541, false }, { 2101, false }, { 2106, false }, { 2107, false }, { 2103, true } } },
        { "two adjacent", { 4, 5 }, { { 2541, true }, { 2101, false } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        list().selectCell (-1, false, false, false);
        for (auto s : c.selection)
            list().selectCell (s, true, false, false);
        const auto enabled = enabledById (menuNow());
        for (const auto& [id, on] : c.expected)
            EXPECT_EQ (enabled.at (id), on) << id;
    }

    // A cell that cannot be queried: no Copy, Cut, Export or block export.
    SLC_ITEM record;
    cell (5)->getItem (record);
    record.reservedFlag = false;
    cell (5)->setItem (&record);
    select ({ 4, 5 });
    auto enabled = enabledById (menuNow());
    for (int id : { 2103, 2105, 2108, 2540 })
        EXPECT_FALSE (enabled.at (id)) << id;

    // A replaced preset is not loaded; Paste once the clipboard holds one.
    select ({ 8 });
    dialog().getCurrentList()->setData (8, juce::MemoryBlock ("x", 1), true);
    dialog().getCurrentList()->clipboard.add (new ManagedItem());
    enabled = enabledById (menuNow());
    EXPECT_FALSE (enabled.at (2106));
    EXPECT_TRUE (enabled.at (2104));
}

TEST_F (ManageDialogMenuTest, TheCabMenuDisablesRenameClearAndAuditionOfACutSlot)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        s.cabinets.write (SimCabinetStore::user1, 0, s.identity, SimCabinetStore::makeIr ("Cab A", 0x80, 1));
        s.cabinets.write (SimCabinetStore::user1, 1, s.identity, SimCabinetStore::makeIr ("Cab B", 0x80, 2));
        return 0;
    });
    start();
    refreshCabNames();
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));

    select ({ 1 });
    auto entries = menuNow();
    const std::vector<int> order { 2105, 2103, 2104, 0, 2102, 2101, 2541, 0, 2107, 2108, 2538, 0, 2100, 0, 2109 };
    ASSERT_EQ (entries.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (entries[i].id, order[i]) << i;
    auto enabled = enabledById (entries);
    for (int id : { 2101, 2102, 2538 })
        EXPECT_TRUE (enabled.at (id)) << id;

    // Cut it: the cleared slot alone.
    dialog().copySelected (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread() && isPending (1); }, 60000));
    select ({ 1 });
    enabled = enabledById (menuNow());
    for (int id : { 2101, 2102, 2538 })
        EXPECT_FALSE (enabled.at (id)) << id;
    EXPECT_TRUE (enabled.at (2104));
}

TEST_F (ManageDialogMenuTest, TheNamMenuHasItsOwnTable)
{
    start();
    target().performFromMenu (1315);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return dialog().isVisible() && dialog().getCurrentTab() == TarqonManageDialog::namTab && list().isEnabled();
    }, 120000));
    list().selectCell (-1, false, false, false);
    const std::vector<int> order { 2105, 2103, 2104, 0, 2102, 2101, 2541, 0, 2107, 2108, 0, 2100, 0, 2109 };
    const auto entries = menuNow();
    ASSERT_EQ (entries.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (entries[i].id, order[i]) << i;
}

//==============================================================================
TEST_F (ManageDialogMenuTest, DoubleClickAndReturnLoadThePresetButNotAReplacedOne)
{
    openPresets();
    select ({ 9 });
    cell (9)->sendEvent (ScrollableListCell::eventActivate, 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }) == 9; },
                                         60000));
    waitIdle();

    select ({ 14 });
    list().grabKeyboardFocus();
    ASSERT_TRUE (list().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }) == 14; },
                                         60000));
    waitIdle();

    // A slot whose preset was replaced in the list is not what the unit holds.
    dialog().getCurrentList()->setData (20, juce::MemoryBlock ("x", 1), true);
    select ({ 20 });
    unit->clearLog();
    dialog().loadSelectedPreset();
    testsupport::pumpPending();
    EXPECT_FALSE (manager()->getOperation (OperationId::changePreset).isRunning());
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }), 14);
}

//==============================================================================
TEST (ManageBankView, ColumnsHoldWholeBanks)
{
    struct Case
    {
        int fit, size, expected;
    };
    for (const auto& c : { Case { 23, 5, 20 }, Case { 4, 5, 4 }, Case { 5, 5, 5 }, Case { 0, 5, 1 }, Case { 26, 8, 24 },
                           Case { 7, 0, 7 } })
        EXPECT_EQ (TarqonManageDialog::bankColumnHeight (c.fit, c.size), c.expected) << c.fit << " " << c.size;
}

TEST_F (ManageDialogMenuTest, TheBankViewOutlinesBanksAndKeepsUnsavedChangesShown)
{
    openPresets();
    settings()->pkBankSize = 5;
    // An unsaved change the rebuild must not lose.
    select ({ 2 });
    dialog().clearSelected();
    ASSERT_TRUE (isPending (2));

    auto* button = dialog().getPkBankButton();
    ASSERT_NE (button, nullptr);
    dialog().buttonClicked (button);
    ASSERT_TRUE (button->getToggleState());
    EXPECT_EQ (dialog().getAppliedBankSize(), 5);
    const int fit = list().getViewport().getMaximumVisibleHeight() / list().getCellHeight();
    EXPECT_EQ (list().getNumRows(), TarqonManageDialog::bankColumnHeight (fit, 5));
    EXPECT_EQ (list().getNumRows() % 5, 0);
    // The shipped skin outlines the banks: no stripes.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE (list().getItemAt (i)->hasBackground) << i;
    EXPECT_EQ (cell (2)->getItemRecord().name, "<EMPTY>");
    EXPECT_TRUE (isPending (2));

    // The tick follows a changed bank size.
    settings()->pkBankSize = 4;
    dialog().tick();
    EXPECT_EQ (dialog().getAppliedBankSize(), 4);
    EXPECT_EQ (list().getNumRows() % 4, 0);

    // Off: the plain layout again, the change still shown.
    dialog().buttonClicked (button);
    EXPECT_EQ (dialog().getAppliedBankSize(), 0);
    EXPECT_TRUE (isPending (2));
    EXPECT_EQ (cell (2)->getItemRecord().name, "<EMPTY>");

    // A bank size of 0 keeps the view off with the button on.
    settings()->pkBankSize = 0;
    dialog().buttonClicked (button);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_EQ (dialog().getAppliedBankSize(), 0);
}

TEST_F (ManageDialogMenuTest, WithoutAnOutlineColourAlternateBanksAreStriped)
{
    start();
    refreshNames();
    // The shipped section without its outline colour.
    auto* root = app->get().getSkinManager()->getRootElement();
    ASSERT_NE (root, nullptr);
    juce::XmlElement section (*root->getChildByName ("Tarqon-Manage-Dialog"));
    section.removeAttribute ("bankOutlineColor");
    dialog().buildFromSkin (&section);
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));

    settings()->pkBankSize = 5;
    dialog().applyBankView (true);
    for (int i = 0; i < 15; ++i)
    {
        SCOPED_TRACE (i);
        const auto* item = list().getItemAt (i);
        EXPECT_EQ (item->hasBackground, i < 5 || i >= 10);
        if (item->hasBackground)
        {
            EXPECT_EQ (item->background, dialog().getSkinValues().stripeColour);
        }
    }
}

//==============================================================================
TEST_F (ManageDialogMenuTest, SnapshotOfTheContextMenuOverPendingAndSavedSlots)
{
    openPresets();
    // Two slots pending, one saved, as after edits and a save.
    select ({ 1, 2 });
    dialog().clearSelected();
    dialog().setSlotStatus (cell (4), TarqonManageDialog::saved);
    select ({ 3, 4 });

    juce::PopupMenu menu;
    dialog().buildListMenu (menu);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (cell (3)));
    ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() != nullptr; }));
    auto* menuWindow = testsupport::findOpenMenuWindow();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        auto shot = testsupport::takeSnapshot (*menuWindow, "manage-list-menu-probe");
        return shot.countPixels (shot.image.getBounds(), juce::Colour (0xff2c2c2c), 2) > 1000;
    }));
    auto menuShot = testsupport::takeSnapshot (*menuWindow, "manage-list-menu");
    const auto area = menuShot.image.getBounds();
    EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xff2c2c2c), 2), area.getWidth() * area.getHeight() / 3);
    EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xfff0f0f0), 60), 50);   // enabled texts

    // The dialog with the menu over it: pending numbers red, the saved one green.
    auto dialogShot = testsupport::takeSnapshot (window(), "manage-list-menu-window");
    const auto numberArea = [&] (int slot) {
        return window().getLocalArea (cell (slot), cell (slot)->getNumberArea());
    };
    EXPECT_GT (dialogShot.countPixels (numberArea (1), dialog().getSkinValues().pendingColour, 40), 5);
    EXPECT_GT (dialogShot.countPixels (numberArea (4), dialog().getSkinValues().savedColour, 40), 5);
    {
        juce::Image combined (dialogShot.image.createCopy());
        juce::Graphics g (combined);
        const auto at = menuWindow->getScreenPosition() - window().getScreenPosition();
        g.drawImageAt (menuShot.image, at.x, at.y);
        const auto file = dialogShot.file.getSiblingFile ("manage-list-menu-over-dialog.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (combined, out);
    }
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() == nullptr; }));
}
}
