#pragma once

#include "controls/BoundPrompts.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/IdentificationMessages.h"
#include "library/BrowserListComponent.h"
#include "manager/ManagedItemList.h"
#include "manager/TarqonManageDialogListener.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "irnam/nam/NamModelRecord.h"

#include <array>
#include <memory>

class BrowserChooserDlg;
class ImageDepot;
class IrConverter;
class NamMetadataInfo;
struct SlcColumn;
class K3BrowserList;
class K3DropDownCtrl;
class ManagePopupLookAndFeel;
class MidiProcessing;
class PresetTranslator;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class QVLProgressBar;
class QVLWindowSplitter;
class QvlScrollableListCtrl;
class ScrollableListCell;
class SkinManager;
class SLCStatusLine;
class TarqonManageThread;
class TarqonReadout;
class TextStore;
class Tier3DeviceManager;
class GlobalConfiguration;

// The unit memory manager: one dialog over the whole main window that moves
// presets, cabinet IRs and NAM models between files on disk (the browser
// pane on the left) and the unit's memory slots (the memory list on the
// right). Four tabs: 0 presets, 1 cabs (standard and Hyvona), 2
// full-resolution (Plenara) cabs, 3 NAM models.
//
// The main content makes one device-layer dialog (K3TarqonManageDialog),
// hidden, and keeps it for the run; a command opens it on a tab with
// setTab, and requestClose hides it again (also when the unit goes away).
// While it is open the device manager's periodic polls are off.
//
// The slot rows are made from the device manager's name caches; nothing is
// read from the unit to show a tab. When a cache does not match the unit's
// capacity the dialog disables its controls and asks its listener (the
// command target) to have the names read again; the listener opens the tab
// again once they are.
//
// Its whole look comes from the skin section "Tarqon-Manage-Dialog"; every
// widget may be missing and every operation checks the one it touches.
//
// Message thread only. The worker thread (TarqonManageThread) never calls
// the dialog.
class TarqonManageDialog : public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener,
                           public juce::DragAndDropContainer,
                           public juce::Timer,
                           public BrowserListComponent::Listener,
                           public QVLResizableComponent,
                           public K3ComponentComm
{
public:
    enum Tab
    {
        presetsTab = 0,
        cabsTab = 1,
        plenaraTab = 2,
        namTab = 3
    };

    // The slot change status a cell shows.
    enum SlotStatus
    {
        unchanged = 0,
        pending = 1,
        saved = 2
    };

    // How the dialog reports back to the command target.
    using Listener = TarqonManageDialogListener;

    // Skin values of the section "Tarqon-Manage-Dialog", with the defaults
    // that hold when an attribute is missing.
    struct SkinValues
    {
        float numbersFontSize = 0.0f;
        float namesFontSize = 0.0f;
        int cellHeight = 0, cellWidth = 0, columnWidthSpacer = 0;
        int columnDividerWidth = 1;
        juce::Colour columnDividerColour;
        juce::Colour mouseOverColour { 0xff0000ff };
        juce::Colour selectionColour { 0xff0000ff };
        juce::Colour overlappingColour { 0xff0000ff };
        juce::Colour numbersColour { 0xff808080 };
        juce::Colour nameSearchMatchColour { 0xff0000ff };
        juce::Colour stripeColour { 0xffd3d3d3 };
        juce::Colour namesColour { 0xff000000 };
        juce::Colour namesColourSelected;
        juce::Colour titleBarColour { 0xffcccccc };
        juce::Colour viewportColour { 0xfff5f5f5 };
        juce::Colour overlayColour { 0x7f000000 };
        bool hoverOverlay = false;
        bool inplaceEditNameOnly = false;
        juce::Colour selectionColourUnfocused;
        juce::Colour selectionAccentColour;
        int selectionAccentWidth = 0;
        juce::Colour emptyNameColour { 0xff666666 };
        juce::Colour pendingColour { 0xffff0000 };
        juce::Colour savedColour { 0xff008000 };
        juce::Colour bankOutlineColour;
        float bankOutlineRadius = 4.0f;
        juce::Colour hintHighlightColour;
        float badgeFontSize = 12.0f;
        int badgeAreaWidth = 0;
        int browserXOffset = 0, browserYOffset = 0;
        int panelHeight = 0, statusBarOffsetY = 0;
        juce::String placeholderPresets, placeholderCabs, placeholderNam;
        juce::Colour placeholderColour { 0xff999999 };
        bool hideSearchClearWhenEmpty = false;
    };

    static constexpr int dialogWidth = 1280;
    static constexpr int dialogHeight = 932;
    static constexpr int cabTemplateSize = 8192;
    static constexpr int plenaraTemplateSize = 0x40000;
    static constexpr int maxNameLength = 31;
    static constexpr const char* emptyName = "<EMPTY>";
    static constexpr const char* messageTitle = "Tarqon-Edit III";
    static constexpr const char* cellDragDescription = "Tarqon-Manage Cell";
    static constexpr const char* switchTabWarning =
        "Warning: your unsaved changes will be discarded when switching tabs.\n\nDo you want to switch tabs?";
    static constexpr const char* promptDroppedText =
        "The memory manager closed while the question was open.\nNothing was changed.";
    static constexpr const char* jumpOutOfViewMessage =
        "The chosen value is not in the current view.\nPlease change the bank and/or search criteria.";

    TarqonManageDialog();
    ~TarqonManageDialog() override;

    //==========================================================================
    // Opening, tabs and closing.

    // Enters a tab and shows the dialog (the listener is kept for the
    // dialog's reports).
    void setTab (Listener* newListener, int tab);
    // After a menu or question opened on the tab: whether the dialog is
    // still open on it (the unit's going closes it meanwhile); else tells
    // the user once that nothing was changed.
    bool stillOpenOn (BoundPrompt prompt, int tab);
    // From the tab buttons: asks before discarding unsaved changes, then
    // enters the tab; the buttons always show the current tab afterwards.
    void switchTab (int tab);
    void updateTabButtons();
    void layoutTabButtons();
    // Enables or disables every control together.
    void enableControls (bool on);
    // A running operation: paused (the unit's busy flag off), resumed (flag
    // on) or asked to stop.
    void pauseOperation();
    void resumeOperation (bool stop);
    // Closes the dialog unless the user keeps it open; true when it closed.
    virtual bool requestClose();
    // What the running operation is called when it writes to the unit;
    // empty when none runs or it only reads.
    juce::String getRunningWriteName() const;
    // The quit stops the running write: the worker is stopped, the jobs it
    // finished become saved slots, what it did not write is dropped with the
    // dialog, which closes without asking again. Returns the write's name
    // (empty when none ran).
    juce::String stopWriteForQuit();
    // The dialog's share of the main window's tick.
    void tick();
    // Disables the controls and asks the listener to read the current tab's
    // names again.
    void requestNameRefresh();
    // A names refresh the dialog waited for did not finish. With unsaved
    // changes the controls come back at once and rows and edits stay as they
    // are (true); without, the caller reopens the tab with the names there
    // are (false).
    bool nameRefreshFailed();
    // The unit's connection changed; losing it closes a visible dialog.
    void connectionChanged (bool connected);

    // Makes the worker thread for the operation about to start.
    virtual std::unique_ptr<TarqonManageThread> createThread();
    TarqonManageThread* getWorkerThread() const noexcept { return workerThread.get(); }
    bool hasWorkerThread() const noexcept { return workerThread != nullptr; }

    //==========================================================================
    // The slots.

    // Deletes the row records of every list (all) or of the current one.
    void clearItemLists (bool all);
    // Each fills the current list's rows from the device manager's caches
    // and returns the slot to select (-1 for none).
    int fillPresetRows();
    int fillCabRows();
    int fillNamRows();

    void setSlotStatus (ScrollableListCell* cell, int status);
    void applyNameColours (ScrollableListCell* cell);
    void updateCellBadge (ScrollableListCell* cell, int slot);
    bool lookUpCabBadge (int kind, SlcItemTag& badge) const;
    void searchSlots (const juce::String& text);
    void clearSearch();
    void jumpToSlot (int index);
    void layoutPanes();
    juce::Rectangle<int> getBrowserBounds() const;
    bool isCabSlotEmpty (int slot) const;
    bool isNamSlotEmpty (int slot) const;
    int countEmptySelectedCabSlots() const;
    int countEmptySelectedNamSlots() const;
    bool isBrowserShown() const;
    // Every slot of the current tab back to what was last read from the
    // unit; with all, every slot (asking first when ask is set), else the
    // selected ones.
    void revertToSaved (bool all, bool ask);
    void updateSearchClearButton (bool hide);

    //==========================================================================
    // Saving the changes to the unit.

    // The Save button and Ctrl+S: asks (unless the settings say not to),
    // then copies the cell names into the rows and saves.
    void confirmAndSave();
    // The name text of every cell into the row record of its index.
    void commitCellNames();
    // One job per changed item of the current tab, the unit marked busy and
    // the tab's write operation started; nothing while a worker thread
    // exists.
    void save();
    // An item whose job is done: its flags cleared, its cell saved, its name
    // under its colour tag, the list marked as changed on the unit.
    void markItemSaved (int itemIndex);

    //==========================================================================
    // Slot editing (TarqonManageDialogEditing.cpp). An edit that needs slot
    // contents records a pending list operation in the current item list;
    // startListOperation reads what is missing from the unit on the worker
    // thread and the timer runs the operation once the reads are in.

    enum PendingType
    {
        pendingQueryOnly = 0,
        pendingCopy = 1,
        pendingCut = 3,
        pendingDropCopy = 4,
        pendingDropMove = 5,
        pendingExchange = 6,
        pendingExport = 7,
        pendingAudition = 8,
        pendingAlphabetize = 9
    };

    // Checks the recorded operation (texts 57 to 59, the large-operation
    // question) and reads the missing contents, or finishes at once.
    void startListOperation();
    // Runs the recorded operation by its type.
    void finishListOperation();
    void copyToClipboard (bool copy);
    void dropItems (bool copy);
    void exchangeItems();
    void alphabetizeItems();
    void auditionUnitCab();
    // The list's in-place rename ended: the item takes the cell's name.
    void commitRename();
    // A drag ended on the list with the list's drop event (3, 4 or 5).
    void handleListDrop (int dropEvent);
    // A drag of browser rows ended over the list: their entries go into the
    // slots from the drop position on.
    virtual void importFromBrowser (juce::Component* source);

    //==========================================================================
    // Files into slots (TarqonManageDialogImport.cpp). An entry of the
    // browser pane (or one made of a chosen or dropped file) is converted into
    // the current tab's data and placed into one slot as a pending change.

    // The dialog's data of an entry; true when a conversion or translation
    // made it (importEntry places whatever non-empty data comes back).
    bool convertEntryForSlot (const BROWSER_DATA* entry, juce::MemoryBlock& out);
    bool convertIrEntry (const BROWSER_DATA& entry, juce::MemoryBlock& out);
    bool convertNamFileEntry (const BROWSER_DATA& entry, juce::MemoryBlock& out, int* resultCode);
    void copyEmptySlotTemplate (juce::MemoryBlock& out) const;
    bool importEntry (const BROWSER_DATA* entry, int slot);
    // Whether a file may go into the current tab; a refusal shows its one
    // message (none without the text store).
    bool checkDroppedData (const juce::String& path, const juce::MemoryBlock& data, bool several);
    // "Import..." (Ctrl+I) for the first selected slot.
    void importToSelected();
    // Files dropped from the system onto a cell of the list.
    void importDroppedFiles();
    bool readDroppedFile (const juce::String& path, bool multiple, juce::OwnedArray<BROWSER_DATA>& entries);
    static BROWSER_DATA* addBrowserEntry (const juce::String& path, const juce::String& name, int kind,
                                          juce::OwnedArray<BROWSER_DATA>& entries);
    // Whether a preset of fileModel may be imported into a unit of unitModel
    // (its own model, or a pair the translator converts).
    static bool isPresetModelAccepted (int unitModel, int fileModel);
    IrConverter& getIrConverter();

    static constexpr const char* bundleExtension = ".qvlBundle";
    static constexpr const char* bundleRefusalText =
        "You are importing one or more Preset Bundles.\n\nTo import Preset Bundles, please use \"Import Preset\" from the editor's Preset menu.";
    static constexpr const char* plenaraOnStandardText =
        "Plenara(tm) IR files can not be loaded into the standard resolution User Cab bank.";
    static constexpr const char* standardOnPlenaraText =
        "Standard resolution IR files can not be loaded into the Plenara(tm) Cab bank.";

    //==========================================================================
    // Auditions of browser entries on the unit (TarqonManageDialogNam.cpp).
    void resetAudition();
    void runPendingAudition();
    void updateAuditionControls();
    bool isAuditionPending() const noexcept { return auditionPending; }
    int32_t getAuditionRow() const noexcept { return auditionRow; }
    bool isAuditionPrepared() const noexcept { return auditionPrepared; }
    int getAuditionConversions() const noexcept { return auditionConversions; }

    //==========================================================================
    // NAM model details: the two gear columns and the metadata panel.
    struct NamSelectionInfo
    {
        int32_t source = 0;       // 0 the unit memory list, 1 the browser pane
        bool valid = false;
        int32_t index = 0;        // slot, or browser entry id
        juce::String name;
        int32_t itemFlags = 0;
        int64_t dataSize = 0;
        bool metadataValid = false;
        QVL_NAM::NAM_METADATA metadata {};

        bool sameAs (const NamSelectionInfo& other) const;
    };

    void describeNamSlot (ScrollableListCell* cell, int slot, NamSelectionInfo& info) const;
    void getSelectedNamInfo (NamSelectionInfo& info) const;
    bool getNamMetadata (const NamSelectionInfo& info, QVL_NAM::NAM_METADATA& out) const;
    static bool getEntryNamMetadata (const BROWSER_DATA* entry, QVL_NAM::NAM_METADATA& out);
    void buildNamColumns (const juce::String& gearText, bool hasMetadata, SlcColumn& column1, SlcColumn& column2) const;
    void updateCellDetails (ScrollableListCell* cell);
    void buildBrowserNamColumns (BROWSER_DATA& row, SLC_ITEM& item);
    void refreshNamMetadataPanel();
    void layoutNamMetadataPanel();
    NamMetadataInfo* getNamMetadataView() const noexcept { return namMetadataView.get(); }
    const NamSelectionInfo& getLastShownNamInfo() const noexcept { return namShown; }
    int getNamPanelSource() const noexcept { return namPanelSource; }

    // The slot commands.
    void copySelected (bool copy);
    void pasteClipboard();
    void clearSelected();
    bool renameSelected();
    void exportSelected();
    void auditionSelected();
    void alphabetizeSelected();
    void saveAllBlocksToLibrary();
    void resetAmpBlocks (int argument);
    void runOnSelectedPresets (const char* refusal, const std::function<int32_t()>& operation);

    // The arrays of item copies (the clipboard, the staged drop copies).
    static void appendItemCopy (juce::OwnedArray<ManagedItem>& copies, const ManagedItem* item);
    static void clearItemCopies (juce::OwnedArray<ManagedItem>& copies);
    static int getCopyCount (const juce::OwnedArray<ManagedItem>& copies) { return copies.size(); }
    static bool hasCopies (const juce::OwnedArray<ManagedItem>& copies) { return copies.size() > 0; }

    // The slots of the selected cells inside the grid, in list order.
    juce::Array<int> getSelectedSlots() const;
    // Pending status with its name colours, and the cab badge again.
    void showPendingLook (int slot);

    // Writes the read slots of a finished export (type 7) to files
    // (TarqonManageDialogExport.cpp).
    void exportToSyx();
    // The export's end comes inside the operation timer: its chooser opens
    // once the timer has returned. While the "stop?" question is open the
    // export waits for its answer: kept going it is asked then, stopped it
    // is dropped with the lists.
    void postExport();
    void runPostedExport();

    // Context menu, preset load and bank view (TarqonManageDialogMenu.cpp).
    // True when the list should take the focus back.
    bool showListMenu();
    // Fills the menu for the current tab and selection (also for tests).
    void buildListMenu (juce::PopupMenu& menu);
    void performListMenuCommand (int commandId);
    void loadSelectedPreset();
    void applyBankView (bool on);
    int getAppliedBankSize() const noexcept { return appliedBankSize; }
    // The rows per column of the bank view: the largest multiple of the bank
    // size not above the rows that fit (those rows when fewer), at least 1.
    static int bankColumnHeight (int rowsThatFit, int bankSize);

    static constexpr const char* readFailedText =
        "The following slots could not be read from the unit:\n%s\n\nThe operation was cancelled; nothing was changed.";
    static constexpr const char* exportSkippedText =
        "The following slots could not be read from the unit and were not exported:\n%s";
    static constexpr const char* exportEmptyText = "The following slots are empty and were not exported:\n%s";
    static constexpr const char* exportUnbuiltText =
        "The following slots could not be made into SysEx files and were not exported:\n%s";
    static constexpr const char* exportCompleteText = "Export complete.";
    static constexpr const char* ampsNotResetText =
        "The amp blocks of the following presets could not be reset; they were not stored:\n%s";
    static constexpr const char* saveFailedText =
        "The following slots could not be saved to the unit; their changes are kept:\n%s";
    static constexpr const char* unreadNotSavedText =
        "The following slots were not read from the unit and were not saved; their changes are kept:\n%s\n\n"
        "Refresh to read them from the unit.";
    static constexpr const char* blocksNotSavedText =
        "The blocks of the following presets were not saved to the block library:\n%s";

    //==========================================================================
    // The browser pane (each does nothing without it).

    // The audition help of the current tab.
    void showAuditionHelp();
    void revealBrowserSelection();
    // 1 alphabetically, 2 order added, 3 date, 4 file name; remembered with
    // the pane's row count.
    void sortBrowser (int mode);
    // The remembered mode while the pane's row count is what it was then,
    // else 0.
    int getBrowserSortMode() const;
    void saveBrowserSelectionAsSysEx();
    void browseForBrowserFiles();
    void openBrowserFolder (const juce::StringArray& files);
    // Negative becomes 0; the scratchpad button shows the index + 1 (also
    // without a pane).
    void setAuditionScratchpad (int index);
    int getAuditionScratchpad() const;
    // Tabs 0 to 2; the NAM tab when the unit has a NAM scratchpad.
    bool canAudition() const;
    void setAutoAudition (bool on);
    bool getAutoAudition() const;
    void setBrowserFilterMode (int mode);
    int getBrowserFilterMode() const;
    void clearBrowserFavorites();
    // 1 mark, 0 unmark, 2 toggle the selected entries.
    void markBrowserFavorites (int how);
    // 1 all, 0 none, -1 inverts the rows with a number or name (and
    // deselects the others).
    void selectBrowserItems (int how);
    // All entries (the filter text applied again) or the selected ones.
    void resetBrowser (bool all);
    int getBrowserRowCount (bool selectedOnly) const;
    // Collapses the open pane (remembering where it was) or opens the
    // collapsed one there, at the splitter's default or at a third.
    void toggleBrowserPane();

    //==========================================================================
    // Menus, search stepping, selection status and the popup look.

    void showBrowserMenu();
    void showScratchpadMenu();
    // The scratchpad menu from its button or arrow; afterwards the memory
    // list takes the keyboard focus.
    void showScratchpadMenuAndRefocus();
    // The next (or previous) search match after (before) the first selected
    // slot; without a selection the first (last) match; no wrap-around.
    void findNext (bool forward);
    void showSearchStatus (bool active, int count);
    void reapplyJumpSelection();
    // What is selected, in the status line (or "labelStatusBar").
    void updateSelectionText();
    // Whether the user last worked in the browser pane.
    bool isBrowserFocused() const noexcept { return browserFocused; }

    // The skin's "PopupColours" turned into the popup look-and-feel and the
    // rename editor and confirming-button colours; nothing without it.
    void createPopupLookAndFeel (const juce::XmlElement* element);
    ManagePopupLookAndFeel* getPopupLookAndFeel() const noexcept { return popupLookAndFeel.get(); }
    void applyPopupLookAndFeel (juce::PopupMenu& menu) const;
    void applyEditorColours (QvlScrollableListCtrl& list) const;
    void styleAlertWindow (juce::AlertWindow& window, const juce::String& buttonName) const;

    struct EditorColours
    {
        juce::Colour background, text, border, highlight;
    };
    bool hasEditorColours() const noexcept { return editorColoursSet; }
    const EditorColours& getEditorColours() const noexcept { return editorColours; }
    juce::Colour getPrimaryButtonFill() const noexcept { return primaryButtonFill; }
    juce::Colour getPrimaryButtonText() const noexcept { return primaryButtonText; }

    static constexpr const char* namAuditionHelpTitle = "NAM Audition Help";
    static constexpr const char* namAuditionHelpText =
        "Double clicking a NAM model in the browser pane automatically sends it to the device for auditioning. "
        "A NAM model is auditioned in the NAM \"Scratchpad\" -- temporary memory designed exactly for this purpose. "
        "Nothing is stored when you audition.\n\nTo hear it, select \"TEMP\" (the scratchpad) as the NAM Player "
        "block's model.\n\nAuto-Audition allows you to single click or use the up/down arrows on your computer "
        "keyboard to make auditioning even easier -- especially with a guitar in your hands.";
    // The audition help's command, which the Help button performs.
    static constexpr int auditionHelpCommand = 2214;
    static constexpr int scratchpadCommands[16] = { 2217, 2218, 2219, 2220, 2497, 2498, 2499, 2500,
                                                    2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508 };

    //==========================================================================
    // State (the command target, the shell and tests read it).
    int getCurrentTab() const noexcept { return currentTab; }
    const juce::String& getTitle() const noexcept { return title; }
    ManagedItemList& getItemList (int tab) noexcept { return itemLists[(size_t) juce::jlimit (0, 3, tab)]; }
    ManagedItemList* getCurrentList() const noexcept { return currentList; }
    Listener* getListener() const noexcept { return listener; }
    const SkinValues& getSkinValues() const noexcept { return skinValues; }
    bool areStatusGlyphsEnabled() const noexcept { return statusGlyphsEnabled; }
    const juce::Drawable* getPendingGlyph() const noexcept { return pendingGlyph.get(); }
    const juce::Drawable* getSavedGlyph() const noexcept { return savedGlyph.get(); }
    const juce::Image& getRedDotImage() const noexcept { return redDotImage; }
    const juce::Array<int>& getSearchMatches() const noexcept { return searchMatches; }
    double getSplitterRatio() const noexcept { return splitterRatio; }
    bool wasIntroductionShown() const noexcept { return introductionShown; }
    const FirmwareVersion& getUnitIdentity() const noexcept { return unitIdentity; }
    juce::Rectangle<int> getFrameRect() const noexcept { return frameRect; }
    juce::Rectangle<int> getListRect() const noexcept { return listRect; }
    int getPresetTemplateModel() const;
    int getPresetTemplateBuilds() const noexcept { return presetTemplateBuilds; }

    // The widgets (null when the skin has none of that name).
    QvlScrollableListCtrl* getMemoryList() const noexcept { return memoryList.get(); }
    K3BrowserList* getBrowser() const noexcept { return browser.get(); }
    QVLWindowSplitter* getSplitter() const noexcept { return splitter.get(); }
    TarqonReadout* getSearchField() const noexcept { return searchField.get(); }
    juce::Button* getSearchClearButton() const noexcept;
    juce::Button* getSearchPreviousButton() const noexcept { return searchPrevious.get(); }
    juce::Button* getSearchNextButton() const noexcept { return searchNext.get(); }
    QVLLabelComponent* getSearchStatusLabel() const noexcept { return searchStatus.get(); }
    K3DropDownCtrl* getJumpDropDown() const noexcept { return jumpDropDown.get(); }
    QVLPaintedButton* getTabButton (int tab) const noexcept;
    QVLLabelComponent* getTabMark (bool plenara) const noexcept { return plenara ? tabCabsPNMark.get() : tabCabsMark.get(); }
    QVLPaintedButton* getSaveButton() const noexcept { return saveButton.get(); }
    QVLPaintedButton* getCancelButton() const noexcept { return cancelButton.get(); }
    QVLPaintedButton* getPkBankButton() const noexcept { return pkBankButton.get(); }
    QVLPaintedButton* getAutoAuditionButton() const noexcept { return autoAuditionButton.get(); }
    QVLPaintedButton* getScratchpadButton() const noexcept { return scratchpadButton.get(); }
    QVLLabelComponent* getScratchpadArrow() const noexcept { return scratchpadArrow.get(); }
    juce::Button* getHelpButton() const noexcept { return helpButton.get(); }
    bool isHelpButtonDrawable() const noexcept { return helpButtonIsDrawable; }
    juce::Button* getRefreshButton() const noexcept { return refreshButton.get(); }
    juce::Button* getCloseButton() const noexcept { return closeButton.get(); }
    juce::Button* getBrowserPanelButton() const noexcept { return browserPanelButton.get(); }
    juce::Button* getBrowserMenuButton() const noexcept { return browserMenuButton.get(); }
    QVLProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    SLCStatusLine* getStatusLine() const noexcept { return statusLine.get(); }
    // A widget child of the dialog by its skin name, or null.
    juce::Component* findWidget (const juce::String& name) const;

    //==========================================================================
    // The skin: built once by the constructor; tests build from their own
    // sections.
    void buildFromSkin (const juce::XmlElement* section);
    void buildStatusGlyphs();

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void auditionRequested (BrowserListComponent* source) override;
    void applyScale (bool applyTransform) override;
    void scaleChanged (bool rescale);

protected:
    // The services; each may be null.
    Tier3DeviceManager* deviceManager = nullptr;
    ImageDepot* imageDepot = nullptr;
    TextStore* textStore = nullptr;
    MidiProcessing* transport = nullptr;
    SkinManager* skinManager = nullptr;
    PresetTranslator* presetTranslator = nullptr;
    GlobalConfiguration* settings = nullptr;

    std::unique_ptr<TarqonManageThread> workerThread;
    // The unit's identity, copied from the device manager by every setTab.
    FirmwareVersion unitIdentity;
    DeviceInfo unitInfo;

private:
    void destroyWidgets();
    void buildCabTemplates();
    void buildNamTemplate();
    void buildPresetTemplateIfNeeded();
    void setUpBrowser();
    void setUpMemoryList (int slotToSelect);
    void fillJumpDropDown();
    void placeSplitter();
    void setUnitBusy (bool busy);
    bool hasUnsavedChanges() const;
    void dropPopupLookAndFeel();
    juce::Component* findMainWindow() const;
    void openSearchEditor (bool browserField);
    int currentRefreshKind() const;
    BrowserChooserDlg* findBrowserChooser() const;
    void watchChooser (BrowserChooserDlg* chooser);
    void handleChooserState (BrowserChooserDlg* chooser);
    void focusMemoryList();
    void storeSplitterPosition();
    void clearPendingOperations();
    void recordPending (int type, const juce::Array<int>& sources, int target);
    bool endFailedReads();
    // After a preset operation (amp reset, blocks to the library): the
    // presets whose job did not complete lose their mark and are named.
    void endFailedPresetJobs (int32_t operation);
    // After a save (operations 1 to 3): the slots whose jobs did not finish
    // keep their changes, and the user is told which and why.
    void endFailedSaveJobs();
    // The worker's own words on why its jobs failed, to follow a message
    // that names the slots: "\n\n" and the reason, or empty.
    juce::String workerFailureReason() const;
    juce::String slotNumberTexts (const juce::Array<int>& slots) const;
    void showCellName (int slot, const ManagedItem* item);
    juce::String textOr (int key, const char* builtIn) const;
    juce::String textOfKey (int key) const;
    static juce::String browserEmptyText (int tab);
    ScrollableListCell* cellOf (int slot) const;

    // Widget building (TarqonManageDialogSkin.cpp).
    void createMemoryList (const juce::XmlElement& section);
    void createBrowser (const juce::XmlElement& section);
    void createWidget (const juce::XmlElement& widget);
    std::unique_ptr<QVLPaintedButton> makePaintedButton (const juce::XmlElement& widget, bool toggle);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget, juce::Point<int> offset);
    std::unique_ptr<juce::Button> makeRectTextButton (const juce::XmlElement& widget);
    void adoptWidget (juce::Component& widget, const juce::String& name, bool visible);

    //==========================================================================
    Listener* listener = nullptr;
    juce::Rectangle<int> frameRect { 24, 90, 1234, 808 };
    juce::Rectangle<int> listRect { 25, 146, 1232, 694 };
    SkinValues skinValues;
    juce::Font numberFont, nameFont, boldFont, italicFont, boldItalicFont, badgeFont;
    bool hasBadgeFont = false;

    juce::String title;
    int currentTab = presetsTab;
    std::array<ManagedItemList, 4> itemLists;
    ManagedItemList* currentList = &itemLists[0];
    bool introductionShown = false;
    double splitterRatio = -1.0;
    juce::Array<uint16_t> ampBlockIds;
    int presetTemplateBuilds = 0;
    // The foot-controller bank size the bank view was last applied with.
    int appliedBankSize = 0;
    // The slots whose read from the unit failed in the last query.
    juce::Array<int> failedReads;
    // The last worker's own words on why its jobs failed, taken when it
    // ended (an export finishes after the worker has gone).
    juce::String lastWorkerFailure;
    // The tab being entered asked for its names: its controls stay off.
    bool namesRequested = false;
    // The "stop?" question is open; an export that ended meanwhile waits.
    bool askingToStop = false;
    bool exportHeld = false;
    // Per tab: its names were asked for again since the dialog opened (a
    // unit that never reports every slot is asked once, not in a loop).
    std::array<bool, 4> namesRefreshedForTab {};

    juce::Array<int> searchMatches;
    int searchPosition = -1;

    std::unique_ptr<ManagePopupLookAndFeel> popupLookAndFeel;
    EditorColours editorColours;
    bool editorColoursSet = false;
    juce::Colour primaryButtonFill { 0xff593b3d }, primaryButtonText { 0xfff0f0f0 };
    bool browserFocused = false;
    int browserSortMode = 0, browserSortRows = 0;
    // Where the browser pane was when it was collapsed (0: nowhere yet).
    double collapsedPaneRatio = 0.0;

    bool statusGlyphsEnabled = false;
    std::unique_ptr<juce::Drawable> pendingGlyph, savedGlyph;
    juce::Image redDotImage;
    BoxProperties searchFieldBox;
    bool hasSearchFieldBox = false;
    ShapeSlotProperties saveSlot, cancelSlot;
    bool hasSaveSlot = false, hasCancelSlot = false;
    juce::Component::SafePointer<BrowserChooserDlg> watchedChooser;
    // The style of the browser pane's empty-list text, from the pane's own
    // skin section.
    struct EmptyTextStyle
    {
        juce::Font font;
        juce::Colour colour { 0xff8c8c8c };
        juce::Justification justification { juce::Justification::centredTop };
        juce::Rectangle<int> area;
    } browserEmptyStyle;
    bool pollsOff = false;

    // The widgets, in the order the skin builds them.
    std::unique_ptr<QvlScrollableListCtrl> memoryList;
    std::unique_ptr<K3BrowserList> browser;
    std::unique_ptr<TarqonReadout> searchField;
    std::unique_ptr<QVLDrawableButton> searchClear;
    std::unique_ptr<juce::ArrowButton> searchPrevious, searchNext;
    std::unique_ptr<QVLLabelComponent> searchStatus, statusBarLabel, searchIcon;
    std::unique_ptr<SLCStatusLine> statusLine;
    std::unique_ptr<K3DropDownCtrl> jumpDropDown;
    std::unique_ptr<juce::Button> refreshButton, closeButton, browserPanelButton, browserMenuButton, helpButton;
    bool helpButtonIsDrawable = false;
    std::unique_ptr<QVLPaintedButton> saveButton, cancelButton, autoAuditionButton, scratchpadButton, pkBankButton;
    std::unique_ptr<QVLPaintedButton> tabPresets, tabCabs, tabCabsPN, tabNam;
    std::unique_ptr<QVLWindowSplitter> splitter;
    std::unique_ptr<QVLLabelComponent> auditionLabel, scratchpadArrow, tabCover, tabCabsMark, tabCabsPNMark;
    std::unique_ptr<QVLProgressBar> progressBar;

    // The IR converter of the imports and auditions, made on first use.
    std::unique_ptr<IrConverter> irConverter;

    // The waiting audition request.
    bool auditionPending = false;
    int32_t auditionRow = 0;
    bool auditionPrepared = false;
    juce::MemoryBlock auditionData;
    int auditionConversions = 0;

    // The NAM metadata panel.
    std::unique_ptr<NamMetadataInfo> namMetadataView;
    juce::Rectangle<int> namPanelBounds;
    NamSelectionInfo namShown;
    bool namRefreshForced = true;
    int32_t namPanelSource = 0;
    // Where the skin put the status widgets (the NAM panel moves them).
    juce::Rectangle<int> statusLineSkinBounds, statusLabelSkinBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonManageDialog)
};

// The Tarqon III's memory manager: its worker thread is the unit's.
class K3TarqonManageDialog : public TarqonManageDialog
{
public:
    K3TarqonManageDialog();
    ~K3TarqonManageDialog() override;

    std::unique_ptr<TarqonManageThread> createThread() override;
};
