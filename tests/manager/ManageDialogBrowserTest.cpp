// The memory manager's Browser menu and its commands on the browser pane,
// the scratchpads and IR options, the audition help, the icon buttons and
// keys, stepping through search matches, and the selection status line.

#include "ManageDialogFixture.h"

#include "base/TextStore.h"
#include "base/TextStoreTables.h"

#include "app/Tier3CommandTarget.h"
#include "library/BrowserData.h"
#include "library/BrowserListComponent.h"
#include "sim/SimNamStore.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/TarqonReadout.h"

#include <map>

namespace apptest::managebrowsertest
{
namespace
{
using managedialogtest::ManageDialogFixture;
using managedialogtest::ProbeDialog;

// One item of a menu as built: enabled and ticked.
struct MenuEntry
{
    juce::String text;
    bool enabled = false, ticked = false;
};

// Every command item of the menu and its submenus, by id.
std::map<int, MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::map<int, MenuEntry> out;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0)
            out[item.itemID] = { item.text, item.isEnabled, item.isTicked };
    }
    return out;
}

juce::StringArray submenusOf (const juce::PopupMenu& menu)
{
    juce::StringArray titles;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().subMenu != nullptr)
            titles.add (it.getItem().text);
    return titles;
}
}

class ManageDialogBrowserTest : public ManageDialogFixture
{
protected:
    BrowserListComponent& pane() { return *dialog().getBrowser(); }
    QvlScrollableListCtrl& paneList() { return *pane().getListControl(); }

    void openPresets()
    {
        start();
        setCachedNames (numberedNames (512));
        target().performFromMenu (1302);
        ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    }

    void addEntries (int count, int firstId = 0)
    {
        juce::OwnedArray<BROWSER_DATA> items;
        for (int i = 0; i < count; ++i)
        {
            auto* item = items.add (new BROWSER_DATA());
            item->id = firstId + i;
            item->name = "Entry " + juce::String (firstId + i);
            item->kind = BROWSER_DATA::preset;
            item->data = juce::MemoryBlock (item->name.toRawUTF8(), (size_t) item->name.getNumBytesAsUTF8());
        }
        pane().appendItems (items);
        pane().applyFilter (pane().getSearchText());
    }

    void refreshCabNamesOnce()
    {
        if (! manager()->getOperation (OperationId::refreshCabinetNames).isRunning())
        {
            ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        }
        waitIdle (240000);
    }

    // The Browser menu as the button shows it.
    std::map<int, MenuEntry> browserMenu()
    {
        prompts.clearShown();
        dialog().buttonClicked (dialog().getBrowserMenuButton());
        EXPECT_EQ (prompts.getShown().size(), 1u);
        return entriesOf (prompts.getLastMenu());
    }
};

//==============================================================================
TEST_F (ManageDialogBrowserTest, TheBrowserCommandsActOnThePaneAndTheMenuShowsItsState)
{
    openPresets();
    addEntries (5);
    ASSERT_EQ (dialog().getBrowserRowCount (false), 5);

    // The presets' menu: no scratchpads, no IR options; the "Bank" submenu.
    auto menu = browserMenu();
    EXPECT_EQ (submenusOf (prompts.getLastMenu()).joinIntoString ("|"), "Bank|Favorites|Select");
    EXPECT_EQ (menu.count (2217), 0u);
    EXPECT_EQ (menu.count (2225), 0u);
    EXPECT_EQ (menu[2200].text, "Show / Hide");
    EXPECT_TRUE (menu[2203].enabled);      // rows to save
    EXPECT_FALSE (menu[2207].enabled);     // nothing selected
    EXPECT_FALSE (menu[2215].enabled);
    EXPECT_FALSE (menu[2224].enabled);
    EXPECT_TRUE (menu[2212].enabled);      // the presets tab auditions
    EXPECT_FALSE (menu[2212].ticked);
    EXPECT_FALSE (menu[2211].ticked);
    EXPECT_FALSE (menu[2221].ticked);

    // Select all, none, one, inverse.
    target().performFromMenu (2204);
    EXPECT_EQ (dialog().getBrowserRowCount (true), 5);
    menu = browserMenu();
    EXPECT_TRUE (menu[2207].enabled);
    EXPECT_FALSE (menu[2224].enabled);     // more than one
    target().performFromMenu (2205);
    EXPECT_EQ (dialog().getBrowserRowCount (true), 0);
    paneList().selectCell (1, true, true, false);
    EXPECT_TRUE (browserMenu()[2224].enabled);
    target().performFromMenu (2206);
    EXPECT_EQ (dialog().getBrowserRowCount (true), 4);
    EXPECT_FALSE (paneList().isCellSelected (1));

    // Favourites: mark the selected, show only them, clear them all.
    target().performFromMenu (2207);
    target().performFromMenu (2211);
    EXPECT_EQ (dialog().getBrowserFilterMode(), 1);
    EXPECT_TRUE (browserMenu()[2211].ticked);
    EXPECT_EQ (dialog().getBrowserRowCount (false), 4);
    target().performFromMenu (2210);
    EXPECT_EQ (dialog().getBrowserFilterMode(), 0);
    EXPECT_EQ (dialog().getBrowserRowCount (false), 5);
    EXPECT_FALSE (browserMenu()[2211].ticked);

    // A sort is ticked until an entry is added.
    target().performFromMenu (2222);
    EXPECT_EQ (dialog().getBrowserSortMode(), 2);
    menu = browserMenu();
    EXPECT_TRUE (menu[2222].ticked);
    EXPECT_FALSE (menu[2221].ticked);
    addEntries (1, 10);
    EXPECT_EQ (dialog().getBrowserSortMode(), 0);
    EXPECT_FALSE (browserMenu()[2222].ticked);

    // Auto-Audition on, then off again.
    target().performFromMenu (2212);
    EXPECT_TRUE (dialog().getAutoAudition());
    EXPECT_TRUE (dialog().getAutoAuditionButton()->getToggleState());
    EXPECT_TRUE (browserMenu()[2212].ticked);
    target().performFromMenu (2212);
    EXPECT_FALSE (dialog().getAutoAudition());

    // Clear the selected entries, then all.
    paneList().selectCell (0, true, true, false);
    target().performFromMenu (2215);
    EXPECT_EQ (dialog().getBrowserRowCount (false), 5);
    target().performFromMenu (2216);
    EXPECT_EQ (dialog().getBrowserRowCount (false), 0);
    EXPECT_FALSE (browserMenu()[2203].enabled);

    // While the manager is hidden the "visible" commands do nothing; the sorts
    // still work on the pane.
    addEntries (3, 20);
    paneList().selectCell (-1, false, true, false);
    ASSERT_TRUE (dialog().requestClose());
    const auto width = pane().getWidth();
    for (int command : { 2204, 2212, 2200, 2211, 2216 })
        target().performFromMenu (command);
    EXPECT_EQ (dialog().getBrowserRowCount (true), 0);
    EXPECT_FALSE (dialog().getAutoAudition());
    EXPECT_EQ (pane().getWidth(), width);
    EXPECT_EQ (dialog().getBrowserFilterMode(), 0);
    // Closing emptied the pane.
    EXPECT_EQ (dialog().getBrowserRowCount (false), 0);
    target().performFromMenu (2221);
    EXPECT_EQ (dialog().getBrowserSortMode(), 1);
    // Hidden, the command target's rules disable every browser command.
    EXPECT_FALSE (target().takeStateSnapshot().managerVisible);
}

TEST_F (ManageDialogBrowserTest, ScratchpadsAndTheIrOptionsOnTheCabTab)
{
    start();
    if (! manager()->getOperation (OperationId::refreshCabinetNames).isRunning())
    {
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    }
    waitIdle (240000);
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    auto* scratchpad = dialog().getScratchpadButton();
    ASSERT_NE (scratchpad, nullptr);

    // "Scratchpad 16" stores 15 and labels the button.
    target().performFromMenu (2508);
    EXPECT_EQ (dialog().getAuditionScratchpad(), 15);
    EXPECT_EQ (scratchpad->getParamName(), " Scratchpad 16");
    target().performFromMenu (2219);
    EXPECT_EQ (dialog().getAuditionScratchpad(), 2);

    // The cab menu: the scratchpads ticked by index, the IR options by setting.
    settings()->irProcessingMode = 3;
    target().performFromMenu (2226);
    target().performFromMenu (2229);
    target().performFromMenu (2232);
    EXPECT_EQ (settings()->irProcessingMode, 2);
    EXPECT_EQ (settings()->irOutputFormat, 2);
    EXPECT_EQ (settings()->wavImportFormat, 1);
    auto menu = browserMenu();
    EXPECT_EQ (submenusOf (prompts.getLastMenu()).joinIntoString ("|"),
               "Cab Bank|Favorites|Select|Audition to|IR Processing Mode|IR Output Format|WAV Import Format");
    EXPECT_TRUE (menu[2219].ticked);
    EXPECT_FALSE (menu[2508].ticked);
    EXPECT_EQ (menu[2508].text, "Scratchpad 16");
    EXPECT_TRUE (menu[2226].ticked);
    EXPECT_FALSE (menu[2227].ticked);
    EXPECT_TRUE (menu[2229].ticked);
    EXPECT_TRUE (menu[2232].ticked);

    // The scratchpad menu: sixteen items; item 5 performs 2497, 16 performs 2508.
    for (const auto& [item, index] : { std::pair<int, int> { 5, 4 }, std::pair<int, int> { 16, 15 }, std::pair<int, int> { 1, 0 } })
    {
        prompts.answerMenu (item);
        dialog().buttonClicked (scratchpad);
        EXPECT_EQ (dialog().getAuditionScratchpad(), index) << "item " << item;
    }
    const auto scratchpads = entriesOf (prompts.getLastMenu());
    ASSERT_EQ (scratchpads.size(), 16u);
    EXPECT_EQ (scratchpads.at (1).text, " Scratchpad 1");
    EXPECT_EQ (scratchpads.at (16).text, " Scratchpad 16");
    EXPECT_EQ (prompts.getLastMenuOptions().getMinimumWidth(), scratchpad->getWidth());
    // Dismissed: nothing changes.
    dialog().buttonClicked (scratchpad);
    EXPECT_EQ (dialog().getAuditionScratchpad(), 0);

    // A negative index stores 0.
    dialog().setAuditionScratchpad (-3);
    EXPECT_EQ (dialog().getAuditionScratchpad(), 0);
    EXPECT_EQ (scratchpad->getParamName(), " Scratchpad 1");

    // The cab tab's audition help.
    prompts.clearShown();
    dialog().buttonClicked (dialog().getHelpButton());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (prompts.getShown()[0].title, "Cab Audition Help");
}

// The down-arrow drawn on the Scratchpad button opens the button's menu, as
// the rest of the button does.
TEST_F (ManageDialogBrowserTest, TheScratchpadArrowOpensTheScratchpadMenu)
{
    start();
    refreshCabNamesOnce();
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    auto* button = dialog().getScratchpadButton();
    auto* arrow = dialog().getScratchpadArrow();
    ASSERT_NE (button, nullptr);
    ASSERT_NE (arrow, nullptr);
    ASSERT_TRUE (arrow->getBounds().intersects (button->getBounds()));

    const auto scratchpadMenusShown = [&] {
        int n = 0;
        for (const auto& shown : prompts.getShown())
            n += shown.kind == ScriptedUserPrompts::Kind::menu ? 1 : 0;
        return n;
    };
    struct Case
    {
        const char* where;
        juce::Component* target;
        juce::Point<float> position;
    };
    const auto arrowCentre = arrow->getLocalBounds().toFloat().getCentre();
    const Case cases[] = {
        { "the arrow", arrow, arrowCentre },
        { "the button beside the arrow", button, { 10.0f, (float) button->getHeight() / 2.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        prompts.clearShown();
        input->click (*c.target, c.position);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return scratchpadMenusShown() == 1; }));
        const auto items = entriesOf (prompts.getLastMenu());
        ASSERT_EQ (items.size(), 16u);
        EXPECT_EQ (items.at (1).text, " Scratchpad 1");
        EXPECT_EQ (items.at (16).text, " Scratchpad 16");
    }
}

TEST_F (ManageDialogBrowserTest, AutoAuditionOnTheNamTabFollowsTheUnitsNamScratchpad)
{
    makeUnit();
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
    start();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();
    target().performFromMenu (1315);
    ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 128));
    EXPECT_TRUE (dialog().canAudition());
    target().performFromMenu (2212);
    EXPECT_TRUE (dialog().getAutoAudition());
    target().performFromMenu (2212);
    EXPECT_FALSE (dialog().getAutoAudition());

    // The NAM tab's help is its own text.
    prompts.clearShown();
    target().performFromMenu (2214);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].title, "NAM Audition Help");
    EXPECT_EQ (prompts.getShown()[0].text, TarqonManageDialog::namAuditionHelpText);
}

TEST_F (ManageDialogBrowserTest, WithoutANamScratchpadTheNamTabCannotAudition)
{
    // Firmware 32: no NAM models, so no NAM scratchpad.
    start (SimIdentity { 16, 32, 0 });
    ProbeDialog probe;
    window().getContent()->addChildComponent (probe);
    probe.setTab (nullptr, TarqonManageDialog::namTab);
    EXPECT_FALSE (probe.canAudition());
    probe.setAutoAudition (true);
    EXPECT_FALSE (probe.getAutoAudition());
    probe.setTab (nullptr, TarqonManageDialog::plenaraTab);
    EXPECT_TRUE (probe.canAudition());
    probe.setAutoAudition (true);
    EXPECT_TRUE (probe.getAutoAudition());
    probe.setVisible (false);
    window().getContent()->removeChildComponent (&probe);
}

//==============================================================================
// The rules of the Browser commands as the command target applies them.
TEST (ManageBrowserRules, EnabledAndTickedFollowThePane)
{
    using State = Tier3CommandTarget::CommandState;
    State state;
    state.managerVisible = true;
    state.browserRows = 3;
    state.browserCanAudition = true;

    struct Case
    {
        const char* what;
        int selected;
        int command;
        bool enabled;
    };
    for (const auto& c : { Case { "save with rows", 0, 2203, true }, Case { "mark without selection", 0, 2207, false },
                           Case { "mark with one", 1, 2208, true }, Case { "toggle with two", 2, 2209, true },
                           Case { "clear selected without", 0, 2215, false }, Case { "clear selected with", 2, 2215, true },
                           Case { "show one", 1, 2224, true }, Case { "show two", 2, 2224, false },
                           Case { "show none", 0, 2224, false }, Case { "select all", 0, 2204, true },
                           Case { "clear all", 0, 2216, true }, Case { "sort", 0, 2230, true } })
    {
        state.browserSelectedRows = c.selected;
        EXPECT_EQ (Tier3CommandTarget::applyRule (c.command, state).enabled, c.enabled) << c.what;
    }

    state.browserRows = 0;
    EXPECT_FALSE (Tier3CommandTarget::applyRule (2203, state).enabled);
    state.browserCanAudition = false;
    EXPECT_FALSE (Tier3CommandTarget::applyRule (2212, state).enabled);

    state.browserSortMode = 3;
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2230, state).ticked);
    EXPECT_FALSE (Tier3CommandTarget::applyRule (2231, state).ticked);
    state.browserScratchpad = 15;
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2508, state).ticked);
    EXPECT_FALSE (Tier3CommandTarget::applyRule (2217, state).ticked);
    state.browserScratchpad = 0;
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2217, state).ticked);
    state.browserFavouritesOnly = true;
    state.browserAutoAudition = true;
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2211, state).ticked);
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2212, state).ticked);

    // Hidden: nothing is enabled.
    state.managerVisible = false;
    state.browserRows = 3;
    state.browserSelectedRows = 1;
    for (int command : { 2200, 2203, 2207, 2224, 2221, 2508 })
        EXPECT_FALSE (Tier3CommandTarget::applyRule (command, state).enabled) << command;
}

//==============================================================================
TEST_F (ManageDialogBrowserTest, TheBrowserPaneToggleRemembersWhereItWas)
{
    openPresets();
    auto& splitter = *dialog().getSplitter();
    splitter.setPosition (0.42, true);
    dialog().layoutPanes();
    ASSERT_GT (pane().getWidth(), 0);

    dialog().buttonClicked (dialog().getBrowserPanelButton());
    EXPECT_EQ (pane().getWidth(), 0);
    EXPECT_EQ (splitter.getPosition(), 0.0);
    dialog().buttonClicked (dialog().getBrowserPanelButton());
    EXPECT_NEAR (splitter.getPosition(), 0.42, 0.002);
    EXPECT_GT (pane().getWidth(), 0);

    // Through the command too.
    target().performFromMenu (2200);
    EXPECT_EQ (pane().getWidth(), 0);
    target().performFromMenu (2200);
    EXPECT_NEAR (splitter.getPosition(), 0.42, 0.002);
}

TEST_F (ManageDialogBrowserTest, APaneNeverOpenedOpensAtTheDefaultOrAThird)
{
    start();
    ProbeDialog probe;
    window().getContent()->addChildComponent (probe);
    probe.setTab (nullptr, TarqonManageDialog::presetsTab);
    auto& splitter = *probe.getSplitter();

    // Collapsed without a remembered place: the skin's default.
    splitter.setPosition (0.0, false);
    probe.layoutPanes();
    probe.toggleBrowserPane();
    EXPECT_NEAR (splitter.getPosition(), splitter.getDefaultPosition(), 0.002);

    // With no default either: a third.
    ProbeDialog bare;
    window().getContent()->addChildComponent (bare);
    bare.setTab (nullptr, TarqonManageDialog::presetsTab);
    bare.getSplitter()->setDefaultPosition (0.0);
    bare.getSplitter()->setPosition (0.0, false);
    bare.layoutPanes();
    bare.toggleBrowserPane();
    EXPECT_NEAR (bare.getSplitter()->getPosition(), 1.0 / 3.0, 0.002);

    for (auto* d : { &probe, &bare })
    {
        d->setVisible (false);
        window().getContent()->removeChildComponent (d);
    }
}

//==============================================================================
TEST_F (ManageDialogBrowserTest, IconButtonsAndKeys)
{
    openPresets();

    // Help on the presets tab: the store's title and text.
    prompts.clearShown();
    dialog().buttonClicked (dialog().getHelpButton());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    juce::String helpText;
    app->get().getTextStore()->getText (TextKeys::BROWSER_HELP_PRESETS, helpText);
    EXPECT_EQ (prompts.getShown()[0].title, "Preset Audition Help");
    EXPECT_EQ (prompts.getShown()[0].text, helpText);

    // Search clear.
    dialog().getSearchField()->setDisplayText ("Preset 1");
    dialog().searchSlots ("Preset 1");
    ASSERT_FALSE (dialog().getSearchMatches().isEmpty());
    dialog().buttonClicked (dialog().getSearchClearButton());
    EXPECT_TRUE (dialog().getSearchMatches().isEmpty());
    EXPECT_EQ (dialog().getSearchField()->getDisplayText(), "");

    // F3: the memory list's search editor, its clear button hidden; Shift+F3
    // the pane's, closing the other; Ctrl+F3 is not taken.
    dialog().getSearchField()->setDisplayText ("x");
    dialog().updateSearchClearButton (false);
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F3Key)));
    EXPECT_TRUE (dialog().getSearchField()->isEditorOpen());
    EXPECT_FALSE (dialog().getSearchClearButton()->isVisible());
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F3Key, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dialog().getSearchField()->isEditorOpen());
    EXPECT_TRUE (pane().getSearchField()->isEditorOpen());
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F3Key)));
    EXPECT_FALSE (pane().getSearchField()->isEditorOpen());
    EXPECT_TRUE (dialog().getSearchField()->isEditorOpen());
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F3Key, juce::ModifierKeys::ctrlModifier, 0)));
    dialog().getSearchField()->hideEditor();
    dialog().clearSearch();

    // Ctrl+S with nothing changed: "Nothing to save."; other keys not taken.
    prompts.clearShown();
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text, "Nothing to save.");
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('s')));

    // Refresh: controls off, the names asked for, the tab filled again.
    dialog().buttonClicked (dialog().getRefreshButton());
    EXPECT_FALSE (dialog().getMemoryList()->isEnabled());
    EXPECT_EQ (target().getPendingManagerTab(), 1);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));

    // Close.
    dialog().buttonClicked (dialog().getCloseButton());
    EXPECT_FALSE (dialog().isVisible());
}

TEST_F (ManageDialogBrowserTest, NextAndPreviousStepThroughTheMatchesWithoutWrapping)
{
    start();
    auto names = numberedNames (512);
    for (int slot : { 3, 10, 40 })
        names.set (slot, "Wanted " + juce::String (slot));
    setCachedNames (names);
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    dialog().getSearchField()->setDisplayText ("wanted");
    dialog().searchSlots ("wanted");
    ASSERT_EQ (dialog().getSearchMatches(), juce::Array<int> ({ 3, 10, 40 }));
    EXPECT_EQ (dialog().getSearchStatusLabel()->getText(), "3 matching items");

    const auto selected = [&] {
        auto* first = list().getFirstSelectedCell();
        return first != nullptr ? list().getCellIndex (first) : -1;
    };
    struct Step
    {
        int from;      // -1: nothing selected
        bool forward;
        int to;
    };
    for (const auto& s : { Step { 10, true, 40 }, Step { 10, false, 3 }, Step { 40, true, 40 }, Step { 3, false, 3 },
                           Step { -1, true, 3 }, Step { -1, false, 40 }, Step { 0, true, 3 }, Step { 500, false, 40 } })
    {
        SCOPED_TRACE (juce::String (s.from) + (s.forward ? " next" : " previous"));
        if (s.from < 0)
            list().selectCell (-1, false, true, false);
        else
            list().selectCell (s.from, true, true, false);
        dialog().buttonClicked (s.forward ? dialog().getSearchNextButton() : dialog().getSearchPreviousButton());
        EXPECT_EQ (selected(), s.to);
        EXPECT_EQ (list().getNumSelectedCells(), 1);
    }

    // The status texts.
    dialog().showSearchStatus (true, 1);
    EXPECT_EQ (dialog().getSearchStatusLabel()->getText(), "1 matching item");
    dialog().showSearchStatus (true, 0);
    EXPECT_EQ (dialog().getSearchStatusLabel()->getText(), "0 matching items");
    dialog().showSearchStatus (false, 5);
    EXPECT_EQ (dialog().getSearchStatusLabel()->getText(), "");
    EXPECT_FALSE (dialog().getSearchNextButton()->isVisible());
}

TEST_F (ManageDialogBrowserTest, TheSelectionTextTellsWhatIsSelectedWhere)
{
    openPresets();
    auto& status = *dialog().getStatusLine();
    addEntries (4);
    // The user works in the memory list.
    list().grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return list().hasKeyboardFocus (true); }));

    struct Case
    {
        const char* what;
        std::vector<int> slots;
        const char* message;   // empty: the slot's details
    };
    for (const auto& c : { Case { "nothing", {}, "Nothing selected" }, Case { "one slot", { 7 }, "" },
                           Case { "several", { 1, 2, 9 }, "3 items selected" } })
    {
        SCOPED_TRACE (c.what);
        list().selectCell (-1, false, true, false);
        for (auto slot : c.slots)
            list().selectCell (slot, true, false, false);
        dialog().updateSelectionText();
        EXPECT_EQ (status.getMessage(), juce::String (c.message));
        if (juce::String (c.message).isEmpty())
        {
            EXPECT_EQ (status.getLeft(), cell (7)->getItemRecord().number.trim());
            EXPECT_EQ (status.getMiddle(), "Preset 8");
            EXPECT_EQ (status.getRight(), "");
        }
    }

    // One empty slot (no number, no name): the count, not its details.
    cell (12)->setTexts ({}, {});
    list().selectCell (12, true, true, false);
    dialog().updateSelectionText();
    EXPECT_EQ (status.getMessage(), "1 item selected");

    // The focus in the browser pane: its selection counts.
    paneList().selectCell (0, true, true, false);
    paneList().selectCell (1, true, false, false);
    paneList().grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return paneList().hasKeyboardFocus (true); }));
    dialog().updateSelectionText();
    EXPECT_TRUE (dialog().isBrowserFocused());
    EXPECT_EQ (status.getMessage(), "2 items selected");

    // The pane collapsed: the memory list counts again.
    dialog().toggleBrowserPane();
    dialog().updateSelectionText();
    EXPECT_FALSE (dialog().isBrowserFocused());
    EXPECT_EQ (status.getMessage(), "1 item selected");
}

TEST_F (ManageDialogBrowserTest, WithoutAStatusLineTheStatusLabelShowsTheCount)
{
    start();
    K3TarqonManageDialog bare;
    auto xml = juce::parseXML ("<Tarqon-Manage-Dialog><Widget name=\"labelStatusBar\" bounds=\"10,765,300,31\" text=\"\"/>"
                               "</Tarqon-Manage-Dialog>");
    bare.buildFromSkin (xml.get());
    ASSERT_EQ (bare.getStatusLine(), nullptr);
    auto* label = dynamic_cast<QVLLabelComponent*> (bare.findWidget ("labelStatusBar"));
    ASSERT_NE (label, nullptr);
    std::vector<SLC_ITEM> rows (3);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].number = juce::String ((int) i);
        rows[i].name = "Row " + juce::String ((int) i);
    }
    bare.getMemoryList()->setItemList (std::move (rows));
    bare.getMemoryList()->selectCell (0, true, true, false);
    bare.getMemoryList()->selectCell (2, true, false, false);
    bare.updateSelectionText();
    EXPECT_EQ (label->getText(), "2 items selected");
}
}
