// The memory manager's browser pane operations (the Browser menu's
// commands), its two popup menus, stepping through search matches, the
// selection status, and the dark popup look it lends to the main window.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "base/TextStoreTables.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "manager/ManagePopupLookAndFeel.h"
#include "platform/UserPrompts.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/ScrollableListCell.h"

namespace
{
PanelCommands* panelCommands()
{
    auto* services = ServiceRegistry::getInstance();
    return services != nullptr ? services->getPanelCommands() : nullptr;
}

// The alert window's button of that text (the window's own finder is not
// in this JUCE version).
juce::TextButton* findAlertButton (juce::AlertWindow& window, const juce::String& name)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == name)
            return button;
    return nullptr;
}

juce::String scratchpadLabel (int index)
{
    return juce::String::formatted (" Scratchpad %d", index + 1);
}
}

//==============================================================================
// Audition help.

void TarqonManageDialog::showAuditionHelp()
{
    if (textStore == nullptr)
        return;

    juce::String helpTitle, text;
    switch (currentTab)
    {
        case presetsTab:
            helpTitle = textOfKey (TextKeys::BROWSER_HELP_TITLE_PRESETS);
            text = textOfKey (TextKeys::BROWSER_HELP_PRESETS);
            break;
        case cabsTab:
        case plenaraTab:
            helpTitle = textOfKey (TextKeys::BROWSER_HELP_TITLE_CABS);
            text = textOfKey (TextKeys::BROWSER_HELP_CABS);
            break;
        case namTab:
            helpTitle = namAuditionHelpTitle;
            text = namAuditionHelpText;
            break;
        default:
            break;
    }
    if (text.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, helpTitle, text);
}

//==============================================================================
// Browser-pane operations.

void TarqonManageDialog::revealBrowserSelection()
{
    if (browser != nullptr)
        browser->revealSelectedInFolder();
}

void TarqonManageDialog::sortBrowser (int mode)
{
    if (browser == nullptr)
        return;
    browser->sortItems (mode);
    browserSortMode = mode;
    browserSortRows = getBrowserRowCount (false);
}

int TarqonManageDialog::getBrowserSortMode() const
{
    if (browser == nullptr)
        return 0;
    return getBrowserRowCount (false) == browserSortRows ? browserSortMode : 0;
}

void TarqonManageDialog::saveBrowserSelectionAsSysEx()
{
    if (browser != nullptr)
        browser->saveListAsBank();
}

void TarqonManageDialog::browseForBrowserFiles()
{
    if (browser != nullptr)
        browser->browseForFiles();
}

void TarqonManageDialog::openBrowserFolder (const juce::StringArray& files)
{
    // The pane opens the chooser it was given, recursive as the settings say.
    if (browser != nullptr && browser->getChooser() != nullptr)
        browser->scanPaths (files, false);
}

void TarqonManageDialog::setAuditionScratchpad (int index)
{
    index = juce::jmax (0, index);
    if (browser != nullptr)
        browser->setScratchpad (index);
    if (scratchpadButton != nullptr)
    {
        scratchpadButton->setParamName (scratchpadLabel (index));
        scratchpadButton->repaint();
    }
}

int TarqonManageDialog::getAuditionScratchpad() const
{
    return browser != nullptr ? browser->getScratchpad() : 0;
}

bool TarqonManageDialog::canAudition() const
{
    if (currentTab >= presetsTab && currentTab <= plenaraTab)
        return true;
    return currentTab == namTab && deviceManager != nullptr && deviceManager->hasNamScratchpad (nullptr);
}

void TarqonManageDialog::setAutoAudition (bool on)
{
    const bool state = on && canAudition();
    if (browser != nullptr)
        browser->setAutoAudition (state);
    if (autoAuditionButton != nullptr)
        autoAuditionButton->setToggleState (state, juce::dontSendNotification);
}

bool TarqonManageDialog::getAutoAudition() const
{
    return browser != nullptr && browser->getAutoAudition();
}

void TarqonManageDialog::setBrowserFilterMode (int mode)
{
    if (browser != nullptr)
        browser->setFilterMode (mode);
}

int TarqonManageDialog::getBrowserFilterMode() const
{
    return browser != nullptr ? browser->getFilterMode() : 0;
}

void TarqonManageDialog::clearBrowserFavorites()
{
    if (browser != nullptr)
        browser->clearFavorites();
}

void TarqonManageDialog::markBrowserFavorites (int how)
{
    if (browser != nullptr)
        browser->markSelectedAsFavorite (how);
}

void TarqonManageDialog::selectBrowserItems (int how)
{
    auto* list = browser != nullptr ? browser->getListControl() : nullptr;
    if (list == nullptr)
        return;
    if (how == 1)
        list->selectAll();
    else if (how == 0)
        list->selectCell (-1, false, true, false);
    else if (how == -1)
        list->invertSelection();
    list->repaint();
}

void TarqonManageDialog::resetBrowser (bool all)
{
    if (browser == nullptr)
        return;
    if (all)
    {
        browser->clearItems();
        browser->applyFilter (browser->getSearchText());
    }
    else
    {
        browser->removeSelected();
    }
}

int TarqonManageDialog::getBrowserRowCount (bool selectedOnly) const
{
    return browser != nullptr ? browser->getNumRows (selectedOnly) : 0;
}

void TarqonManageDialog::toggleBrowserPane()
{
    if (browser == nullptr || splitter == nullptr)
        return;

    if (browser->getWidth() != 0)
    {
        // Open: remember where, then collapse.
        collapsedPaneRatio = splitter->getPosition();
        splitter->setPosition (0.0, true);
    }
    else
    {
        auto ratio = collapsedPaneRatio;
        if (ratio == 0.0)
            ratio = splitter->getDefaultPosition();
        if (ratio == 0.0)
            ratio = 1.0 / 3.0;
        splitter->setPosition (ratio, true);
    }
    splitterRatio = splitter->getPosition();
    layoutPanes();
}

//==============================================================================
// Menus.

void TarqonManageDialog::showBrowserMenu()
{
    if (currentTab < presetsTab || currentTab > namTab)
        return;
    auto* commands = panelCommands();
    if (commands == nullptr || browserMenuButton == nullptr)
        return;
    auto menu = commands->buildBrowserMenu (currentTab == cabsTab || currentTab == plenaraTab);
    if (menu == nullptr)
        return;
    applyPopupLookAndFeel (*menu);
    // The command manager performs the chosen command itself.
    // Answered for the unit the manager was opened on (its tab is checked after).
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::browserMenu, PlaceWidth::connection);
    UserPrompts::get().showMenu (*menu, juce::PopupMenu::Options().withTargetComponent (browserMenuButton.get()));
}

void TarqonManageDialog::showScratchpadMenu()
{
    auto* button = scratchpadButton.get();
    if (button == nullptr || ! button->isEnabled())
        return;
    if (auto* parent = button->getParentComponent(); parent != nullptr && ! parent->isEnabled())
        return;

    juce::PopupMenu menu;
    for (int id = 1; id <= 16; ++id)
        menu.addItem (id, scratchpadLabel (id - 1));
    applyPopupLookAndFeel (menu);

    // The menu runs a modal loop in which the unit may go and the dialog
    // close with it: the slot chosen is taken only by the dialog still open
    // on the tab the menu was opened from.
    juce::Component::SafePointer<TarqonManageDialog> safeThis (this);
    const int askedTab = currentTab;
    // Answered for the unit the manager was opened on (its tab is checked after).
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerScratchpadMenu, PlaceWidth::connection);
    const auto chosen = UserPrompts::get().showMenu (
        menu, juce::PopupMenu::Options().withTargetComponent (button).withMinimumWidth (button->getWidth()));
    if (safeThis == nullptr || chosen < 1 || chosen > 16)
        return;
    if (! stillOpenOn (BoundPrompt::managerScratchpadMenu, askedTab))
        return;
    if (auto* commands = panelCommands())
        commands->performFromMenu (scratchpadCommands[chosen - 1]);
}

void TarqonManageDialog::applyPopupLookAndFeel (juce::PopupMenu& menu) const
{
    if (popupLookAndFeel != nullptr)
        menu.setLookAndFeel (popupLookAndFeel.get());
}

//==============================================================================
// Search stepping and status.

void TarqonManageDialog::findNext (bool forward)
{
    if (memoryList == nullptr)
        return;

    bool hasAnchor = false;
    int anchor = -1;
    if (auto* first = memoryList->getFirstSelectedCell())
    {
        hasAnchor = true;
        anchor = memoryList->getCellIndex (first);
    }

    int target = -1;
    if (hasAnchor)
    {
        if (forward)
        {
            for (auto match : searchMatches)
                if (match > anchor)
                {
                    target = match;
                    break;
                }
        }
        else
        {
            for (int i = searchMatches.size(); --i >= 0;)
                if (searchMatches.getUnchecked (i) < anchor)
                {
                    target = searchMatches.getUnchecked (i);
                    break;
                }
        }
    }
    else if (! searchMatches.isEmpty())
    {
        target = forward ? searchMatches.getFirst() : searchMatches.getLast();
    }

    if (target < 0 || target >= memoryList->getNumCells())
        return;
    if (auto* cell = memoryList->getCell (target))
    {
        memoryList->selectCell (target, true, true, false);
        memoryList->scrollToShowCell (cell);
    }
}

void TarqonManageDialog::showSearchStatus (bool active, int count)
{
    if (searchStatus != nullptr)
    {
        juce::String text;
        if (active)
            text = juce::String (count) + (count == 1 ? " matching item" : " matching items");
        searchStatus->setText (text, juce::dontSendNotification);
    }
    for (auto* arrow : { searchNext.get(), searchPrevious.get() })
        if (arrow != nullptr)
            arrow->setVisible (active);
}

void TarqonManageDialog::reapplyJumpSelection()
{
    if (jumpDropDown == nullptr)
        return;
    const auto id = jumpDropDown->getSelectedId();
    jumpDropDown->setSelectedId (id, false);
    jumpToSlot (id);
}

void TarqonManageDialog::updateSelectionText()
{
    // 1. Where the user works.
    auto* paneList = browser != nullptr ? browser->getListControl() : nullptr;
    if (memoryList != nullptr && memoryList->hasKeyboardFocus (true))
        browserFocused = false;
    else if (paneList != nullptr && paneList->hasKeyboardFocus (true))
        browserFocused = true;
    if (browser == nullptr || ! browser->isVisible() || ! isBrowserShown())
        browserFocused = false;

    // 2.
    if (memoryList == nullptr || (statusLine == nullptr && statusBarLabel == nullptr))
        return;

    // 3.
    auto* list = browserFocused && paneList != nullptr ? paneList : memoryList.get();
    const int count = list->getNumSelectedCells();
    const auto text = count == 0 ? juce::String ("Nothing selected")
                    : count == 1 ? juce::String ("1 item selected")
                                 : juce::String (count) + " items selected";

    // 4.
    if (statusLine != nullptr)
    {
        const ScrollableListCell* one = count == 1 ? list->getFirstSelectedCell() : nullptr;
        if (one != nullptr && one->hasText())
        {
            const auto& record = one->getItemRecord();
            const auto description = record.badge.shown ? record.badge.extraText : juce::String();
            if (statusLine->getMessage().isNotEmpty() || statusLine->getLeft() != record.number.trim()
                || statusLine->getMiddle() != record.name.trim() || statusLine->getRight() != description.trim())
                statusLine->setParts (record.number, record.name, description);
        }
        else if (statusLine->getMessage() != text)
        {
            statusLine->setMessage (text);
        }
    }
    else
    {
        statusBarLabel->setText (text, juce::dontSendNotification);
    }
}

//==============================================================================
// The popup look.

juce::Component* TarqonManageDialog::findMainWindow() const
{
    return findParentComponentOfClass<juce::DocumentWindow>();
}

void TarqonManageDialog::visibilityChanged()
{
    auto* window = findMainWindow();
    if (window == nullptr || popupLookAndFeel == nullptr)
        return;

    if (isVisible())
    {
        if (&window->getLookAndFeel() != popupLookAndFeel.get())
            window->setLookAndFeel (popupLookAndFeel.get());
    }
    else if (&window->getLookAndFeel() == popupLookAndFeel.get())
    {
        window->setLookAndFeel (nullptr);
    }
}

void TarqonManageDialog::dropPopupLookAndFeel()
{
    if (popupLookAndFeel == nullptr)
        return;
    if (auto* window = findMainWindow(); window != nullptr && &window->getLookAndFeel() == popupLookAndFeel.get())
        window->setLookAndFeel (nullptr);
    if (browser != nullptr)
        browser->setMenuLookAndFeel (nullptr);
    popupLookAndFeel.reset();
}

void TarqonManageDialog::createPopupLookAndFeel (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    const auto& e = *element;

    // 1.
    const auto surface = readColourAttribute (e, "surface", juce::Colour (0xff2c2c2c));
    const auto text = readColourAttribute (e, "text", juce::Colour (0xfff0f0f0));
    const auto border = readColourAttribute (e, "border", juce::Colour (0xff5a5a5a));
    const auto checkText = readColourAttribute (e, "checkText", text);

    // 2. A new look replaces the earlier one (also on the main window).
    auto* window = findMainWindow();
    const bool wasInstalled = window != nullptr && popupLookAndFeel != nullptr
                           && &window->getLookAndFeel() == popupLookAndFeel.get();
    auto look = std::make_unique<ManagePopupLookAndFeel>();
    look->applySkin (skinManager);
    auto& l = *look;

    // 3. The table's colours in order.
    l.setColour (juce::PopupMenu::backgroundColourId, surface);
    l.setColour (juce::PopupMenu::textColourId, text);
    l.setPopupBorderColour (border.getARGB());
    l.setColour (juce::PopupMenu::headerTextColourId, readColourAttribute (e, "headerText", juce::Colour (0xffa6a6a6)));
    l.setColour (juce::PopupMenu::highlightedBackgroundColourId, readColourAttribute (e, "highlight", juce::Colour (0xff4a4a4a)));
    l.setColour (juce::PopupMenu::highlightedTextColourId, readColourAttribute (e, "highlightedText", juce::Colours::white));
    l.setColour (juce::TooltipWindow::backgroundColourId, readColourAttribute (e, "tooltipBackground", juce::Colour (0xff3c3c3c)));
    l.setColour (juce::TooltipWindow::outlineColourId, readColourAttribute (e, "tooltipBorder", border));
    l.setColour (juce::TooltipWindow::textColourId, readColourAttribute (e, "tooltipText", text));
    l.setTooltipPadding (getSkinInt (e, "tooltipPaddingX", 0), getSkinInt (e, "tooltipPaddingY", 0),
                         getSkinInt (e, "tooltipOffsetY", 0));

    // 4. The rename editor's colours.
    editorColours.background = readColourAttribute (e, "editBackground", juce::Colour (0xff0f0f0f));
    editorColours.text = readColourAttribute (e, "editText", text);
    editorColours.border = readColourAttribute (e, "editBorder", juce::Colour (0xff00ffff));
    editorColours.highlight = readColourAttribute (e, "editHighlight", juce::Colour (0xff1d5866));
    editorColoursSet = true;

    l.setColour (juce::AlertWindow::backgroundColourId, readColourAttribute (e, "alertBackground", surface));
    l.setColour (juce::AlertWindow::textColourId, readColourAttribute (e, "alertText", text));
    l.setColour (juce::AlertWindow::outlineColourId, readColourAttribute (e, "alertBorder", border));
    l.setColour (juce::TextButton::buttonColourId, readColourAttribute (e, "buttonFill", juce::Colour (0xff3c3c3c)));
    const auto buttonText = readColourAttribute (e, "buttonText", text);
    l.setColour (juce::TextButton::textColourOffId, buttonText);
    l.setColour (juce::TextButton::textColourOnId, buttonText);

    // 5.
    const auto focus = readColourAttribute (e, "buttonFocus", juce::Colour (0xffa6a6a6));
    l.buttonFocusColour = focus;
    l.buttonBorderColour = readColourAttribute (e, "buttonBorder", border);
    primaryButtonFill = readColourAttribute (e, "primaryButtonFill", juce::Colour (0xff593b3d));
    primaryButtonText = readColourAttribute (e, "primaryButtonText", text);

    // 6. The tick boxes last.
    l.setColour (juce::ToggleButton::textColourId, checkText);
    const auto tick = readColourAttribute (e, "checkTick", checkText);
    l.setColour (juce::ToggleButton::tickColourId, tick);
    l.setColour (juce::ToggleButton::tickDisabledColourId, tick.withAlpha ((juce::uint8) 0x80));
    l.setColour (juce::TextEditor::focusedOutlineColourId, focus);
    l.tickBoxFillColour = readColourAttribute (e, "checkFill", juce::Colour (0xff1f1f1f));

    if (wasInstalled)
        window->setLookAndFeel (look.get());
    if (browser != nullptr)
        browser->setMenuLookAndFeel (look.get());
    popupLookAndFeel = std::move (look);
}

void TarqonManageDialog::applyEditorColours (QvlScrollableListCtrl& list) const
{
    if (! editorColoursSet)
        return;
    list.setEditorColour (juce::TextEditor::backgroundColourId, editorColours.background);
    list.setEditorColour (juce::TextEditor::textColourId, editorColours.text);
    list.setEditorColour (juce::TextEditor::highlightedTextColourId, editorColours.text);
    list.setEditorColour (juce::CaretComponent::caretColourId, editorColours.text);
    list.setEditorColour (juce::TextEditor::highlightColourId, editorColours.highlight);
    list.setEditorColour (juce::TextEditor::outlineColourId, editorColours.border);
    list.setEditorOutlineColour (editorColours.border);
}

void TarqonManageDialog::styleAlertWindow (juce::AlertWindow& window, const juce::String& buttonName) const
{
    if (popupLookAndFeel == nullptr)
        return;
    if (&window.getLookAndFeel() != popupLookAndFeel.get())
        window.setLookAndFeel (popupLookAndFeel.get());
    if (buttonName.isEmpty())
        return;
    if (auto* button = findAlertButton (window, buttonName))
    {
        button->setColour (juce::TextButton::buttonColourId, primaryButtonFill);
        button->setColour (juce::TextButton::textColourOffId, primaryButtonText);
        button->setColour (juce::TextButton::textColourOnId, primaryButtonText);
    }
}
