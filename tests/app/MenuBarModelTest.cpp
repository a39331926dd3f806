// The menu bar: its five menus as built with the command manager while a unit
// is connected, the NAM commands that vanish on older firmware, the recent
// presets and the Block menu's dynamic items, and how the bar and an open
// menu look.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "app/Tier3MenuBarModel.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace menubarmodeltest
{
using apptest::MainWindowFixture;

namespace
{
// A menu in the notation of the command list: texts, "|" for a separator,
// "[Title:; ...; ]" for a submenu.
juce::String notationOf (const juce::PopupMenu& menu)
{
    juce::StringArray tokens;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            tokens.add ("|");
        else if (item.subMenu != nullptr)
            tokens.add ("[" + item.text + ":; " + notationOf (*item.subMenu) + "; ]");
        else
            tokens.add (item.text);
    }
    return tokens.joinIntoString ("; ");
}

const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

const char* const presetMenuText =
    "Revert Preset; Clear Preset; |; Unlink All Blocks from Global; |; Save Preset; Save a Copy...; Save Snapshot; "
    "Save All Blocks to Library; |; Import Preset...; Export Preset...; Export Preset Bundle...; |; New from Template...; "
    "Save as Template...";
const char* const blockMenuText =
    "Undo; Redo; |; Cut; Copy; Paste; |; Delete; Reset Current Channel; Disconnect All; [Move:; Move Entire Row Up; "
    "Move Entire Row Down; |; Move Entire Column Left; Move Entire Column Right; ]; |; Bypass/Engage; [Channel:; Channel A; "
    "Channel B; Channel C; Channel D; Channel E; Channel F; |; Next Channel; ]; |; [All Scenes:; Bypass; Engage; |; Set to A; "
    "Set to B; Set to C; Set to D; Set to E; Set to F; ]";
const char* const toolsMenuText =
    "Quorvel-Bot...; |; Manage Presets; Manage Cabs; Manage NAM; |; TONE3000; |; Tuner; Preset Leveling; I/O Meters; "
    "IR Capture...; |; Setup; Controllers; Quick Build; Scene Manager; Block Information; Performance Controls; PK Edit; "
    "PK Per-Preset; PK Sets/Songs; |; Tarqon-Change; |; Show Available Devices...; |; [Export As Text:; Preset List...; "
    "Preset and Scenes List...; Factory Cabs List...; User Cabs List...; ]; |; Get Sysex File Information...";
const char* const toolsMenuWithoutNamText =
    "Quorvel-Bot...; |; Manage Presets; Manage Cabs; |; Tuner; Preset Leveling; I/O Meters; "
    "IR Capture...; |; Setup; Controllers; Quick Build; Scene Manager; Block Information; Performance Controls; PK Edit; "
    "PK Per-Preset; PK Sets/Songs; |; Tarqon-Change; |; Show Available Devices...; |; [Export As Text:; Preset List...; "
    "Preset and Scenes List...; Factory Cabs List...; User Cabs List...; ]; |; Get Sysex File Information...";
const char* const settingsMenuText =
    "Preferences...; Pause Communications; |; Refresh After New Firmware; |; [View:; Full Screen; Normal Size; ]";
const char* const helpMenuText =
    "Check for Editor Updates...; |; Check for Firmware Updates...; |; View Release Notes...; About...; |; "
    "[View Log:; Block Library Log...; Preset Translation Log...; ]";

class MenuBarModelTest : public MainWindowFixture
{
protected:
    void connectIdle (SimIdentity identity = {})
    {
        makeUnit (identity);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return app->get().getCommandTarget()->areCommandsEnabled(); }));
    }

    int currentPresetOfUnit()
    {
        return unit->withState ([] (SimUnitState& state) { return state.getCurrentPreset(); });
    }

    juce::String recentText()
    {
        juce::String text;
        manager()->saveRecentPresets (text);
        return text;
    }

    bool pollUntil (const std::function<bool()>& condition)
    {
        return testsupport::pumpUntil ([&] {
            clock.advance (100);
            return condition();
        }, 15000);
    }
};

class RecordingTarget final : public Tier3CommandTarget
{
public:
    bool perform (const InvocationInfo& info) override
    {
        invoked.push_back (info.commandID);
        return true;
    }
    std::vector<int> invoked;
};

using testsupport::findOpenMenuWindow;
}

TEST_F (MenuBarModelTest, TheFiveMenusHoldTheirTablesRowsAsCommandItems)
{
    connectIdle();
    K3MenuBarModel model;
    EXPECT_EQ (model.getMenuBarNames(), juce::StringArray ({ "Preset", "Block", "Tools", "Settings", "Help" }));

    const auto preset = model.getMenuForIndex (0, "Preset");
    // Connecting put the current preset on the recent list.
    EXPECT_EQ (notationOf (preset).upToFirstOccurrenceOf ("; |; [Recent Presets:", false, false), presetMenuText);
    // The table, then the application's Insert menu and, after it, the
    // block library's Library menu.
    const auto blockText = notationOf (model.getMenuForIndex (1, "Block"));
    EXPECT_TRUE (blockText.startsWith (juce::String (blockMenuText) + "; |; [Insert:; Shunt; |; [Input:; Input 1;")) << blockText;
    EXPECT_GT (blockText.indexOf ("[Library:"), blockText.indexOf ("[Insert:")) << blockText;
    EXPECT_EQ (notationOf (model.getMenuForIndex (2, "Tools")), toolsMenuText);
    EXPECT_EQ (notationOf (model.getMenuForIndex (3, "Settings")), settingsMenuText);
    EXPECT_EQ (notationOf (model.getMenuForIndex (4, "Help")), helpMenuText);
    EXPECT_EQ (model.getMenuForIndex (5, "More").getNumItems(), 0);
    EXPECT_EQ (model.getMenuForIndex (2, "").getNumItems(), 0);

    // The items are the command manager's: "Save a Copy..." shows the
    // target's enabled state, not its row's flag; nothing is selected, so
    // "Cut" is disabled; shortcuts come with them.
    const auto* saveCopy = findItem (preset, "Save a Copy...");
    ASSERT_NE (saveCopy, nullptr);
    EXPECT_EQ (saveCopy->itemID, 1119);
    EXPECT_NE (saveCopy->commandManager, nullptr);
    EXPECT_TRUE (saveCopy->isEnabled);
    const auto block = model.getMenuForIndex (1, "Block");
    EXPECT_FALSE (findItem (block, "Cut")->isEnabled);
    const auto settingsMenu = model.getMenuForIndex (3, "Settings");
    EXPECT_FALSE (findItem (settingsMenu, "Pause Communications")->isTicked);
}

TEST_F (MenuBarModelTest, OnFirmwareWithoutNamModelsTheNamCommandsAndTheirSeparatorAreGone)
{
    SimIdentity identity;
    identity.firmwareMajor = 32;
    connectIdle (identity);
    K3MenuBarModel model;
    EXPECT_EQ (notationOf (model.getMenuForIndex (2, "Tools")), toolsMenuWithoutNamText);
}

TEST_F (MenuBarModelTest, RecentPresetsAreListedAndOneChosenIsLoaded)
{
    connectIdle();
    ASSERT_TRUE (unit->changePreset (5));
    ASSERT_TRUE (pollUntil ([&] { return recentText().startsWith ("5,"); }));
    ASSERT_TRUE (unit->changePreset (3));
    ASSERT_TRUE (pollUntil ([&] { return recentText().startsWith ("3,5,"); }));

    K3MenuBarModel model;
    const auto preset = model.getMenuForIndex (0, "Preset");
    const auto* recent = findItem (preset, "Recent Presets");
    ASSERT_NE (recent, nullptr);
    ASSERT_NE (recent->subMenu, nullptr);
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (*recent->subMenu, false); it.next();)
        if (! it.getItem().isSeparator)
            ids.push_back (it.getItem().itemID);
    ASSERT_GE (ids.size(), 3u);
    EXPECT_EQ (ids[0], 2545 + 3 * 65536);
    EXPECT_EQ (ids[1], 2545 + 5 * 65536);
    EXPECT_EQ (ids.back(), 2546);

    model.menuItemSelected (2545 + 5 * 65536, 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return currentPresetOfUnit() == 5; }, 20000));

    // Clear empties the list: the Preset menu ends with its table again.
    model.menuItemSelected (2546, 0);
    EXPECT_EQ (manager()->getNumRecentPresets(), 0);
    EXPECT_EQ (notationOf (model.getMenuForIndex (0, "Preset")), presetMenuText);
}

TEST_F (MenuBarModelTest, InsertAndLibraryItemsReachTheTargetOnlyFromTheBlockMenu)
{
    startApplication();
    RecordingTarget recording;
    recording.setMainWindow (&window());
    auto* container = app->get().getContainer();
    auto* real = container->commandTarget;
    container->commandTarget = &recording;
    K3MenuBarModel model;
    container->commandTarget = real;
    ASSERT_EQ (model.getCommandTarget(), &recording);

    model.menuItemSelected (2000 + 37 * 65536, 0);
    model.menuItemSelected (2002 + 9 * 65536, 2);
    EXPECT_TRUE (recording.invoked.empty());

    model.menuItemSelected (2000 + 37 * 65536, 1);
    model.menuItemSelected (2002 + 9 * 65536, 1);
    // A command item id arriving here is the command manager's to invoke.
    model.menuItemSelected (1200, 1);
    ASSERT_EQ (recording.invoked.size(), 2u);
    EXPECT_EQ (recording.invoked[0], 2000 + 37 * 65536);
    EXPECT_EQ (recording.invoked[1], 2002 + 9 * 65536);

    // The Block menu's table comes first; the application's Insert menu
    // follows it.
    EXPECT_TRUE (notationOf (model.getMenuForIndex (1, "Block")).startsWith (juce::String (blockMenuText) + "; |; [Insert:"));
}

TEST_F (MenuBarModelTest, TheMenuBarSitsAtTheSkinsPlaceAndDrawsInItsColours)
{
    connectIdle();
    // Popup menus close when the program loses the focus; the X server's one
    // real focus is shared by every test process, so the focus here is the
    // input window's virtual one, handed to the main window.
    testsupport::WidgetWindow input (1, 1);
    window().getPeer()->grabFocus();
    window().getPeer()->handleFocusGain();
    auto& content = *window().getContent();
    auto* bar = content.getMenuBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 0, 420, 24));
    juce::Rectangle<int> skinBounds;
    dynamic_cast<K3MenuBarModel*> (bar->getModel())->getMenuBarBounds (skinBounds);
    EXPECT_EQ (skinBounds, juce::Rectangle<int> (0, 0, 420, 24));

    const juce::Colour text (0xffe4e4e4), highlight (0xff4fa3ff), popupBackground (0xff2a2b30);
    const auto closed = testsupport::takeSnapshot (*bar, "menu-bar", juce::Colour (0xff2a2a2a));
    EXPECT_GT (closed.countPixels (closed.image.getBounds(), text, 40), 40);
    EXPECT_EQ (closed.countPixels (closed.image.getBounds(), highlight, 10), 0);

    bar->showMenu (2);
    juce::Component* popup = nullptr;
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return (popup = findOpenMenuWindow()) != nullptr && popup->isShowing(); }));
    testsupport::pumpPending();

    // The open menu's title is highlighted in the bar.
    const auto open = testsupport::takeSnapshot (*bar, "menu-bar-tools-open", juce::Colour (0xff2a2a2a));
    EXPECT_GT (open.countPixels (open.image.getBounds(), highlight, 10), 200);
    EXPECT_GT (open.countPixels (open.image.getBounds(), juce::Colours::white, 40), 10);

    const auto menu = testsupport::takeSnapshot (*popup, "menu-tools-open");
    const auto area = menu.image.getBounds().reduced (4);
    EXPECT_GT (menu.countPixels (area, popupBackground, 4), area.getWidth() * area.getHeight() / 2);
    EXPECT_GT (menu.countPixels (area, text, 40), 200);

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return findOpenMenuWindow() == nullptr; }));

    // The Block menu with nothing selected and no history: "Cut" (its fourth
    // row, after Undo, Redo and a separator) is disabled and drawn at 30 % of
    // the text colour; the "Move" submenu (its eleventh row) in the text
    // colour.
    bar->showMenu (1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return (popup = findOpenMenuWindow()) != nullptr && popup->isShowing(); }));
    testsupport::pumpPending();
    ASSERT_GT (popup->getNumChildComponents(), 10);
    const auto blockMenu = testsupport::takeSnapshot (*popup, "menu-block-open");
    const auto moveRow = popup->getChildComponent (10)->getBounds();
    const auto cutRow = popup->getChildComponent (3)->getBounds();
    const auto disabled = text.interpolatedWith (popupBackground, 0.7f);
    EXPECT_GT (blockMenu.countPixels (moveRow, text, 24), 20);
    EXPECT_EQ (blockMenu.countPixels (cutRow, text, 24), 0);
    EXPECT_GT (blockMenu.countPixels (cutRow, disabled, 6), 20);

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return findOpenMenuWindow() == nullptr; }));
}
} // namespace menubarmodeltest
