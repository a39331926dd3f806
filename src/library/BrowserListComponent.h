#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/BrowserData.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SlcItem.h"

#include <functional>
#include <memory>

class BrowserChooserDlg;
class GlobalConfiguration;
class QVLDrawableButton;
class QvlScrollableListCtrl;
class SkinManager;
class TarqonReadout;
class TextStore;

// The browser pane of the unit memory manager: a filterable list of presets,
// cabinet IRs or NAM models found on disk. The user auditions items, drags
// them onto the unit's memory locations, marks favourites, sorts, removes
// entries or saves the whole list as one bank file.
//
// It keeps four item lists, one per list kind (0 presets, 1 user cabs, 2
// Plenara IRs, 3 NAM models) and shows the one of the current kind; every
// operation acts on that list (a kind outside 0 to 3 makes them do nothing).
// New items come from the chooser dialog, which the owner hands over with
// takeScanResults when the chooser reports OK.
//
// Rows are identified by the items' ids, never by their positions, so that
// row moves, removals and favourites work the same while the search text or
// the favourites mode hides rows.
//
// Skin section "BrowserList" (search strip, search field, clear button and
// the list control). Message thread only.
class BrowserListComponent : public juce::Component,
                             public juce::ChangeListener,
                             public juce::Button::Listener,
                             public juce::DragAndDropTarget,
                             public QVLResizableComponent
{
public:
    // The owner's side: a row is to be auditioned.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void auditionRequested (BrowserListComponent* source) = 0;
    };

    // Called with each item and its row while the rows are built.
    using RowDecorator = std::function<void (BROWSER_DATA&, SLC_ITEM&)>;

    enum ListKind
    {
        presetList = 0,
        userCabList = 1,
        plenaraList = 2,
        namList = 3,
        numListKinds = 4
    };

    enum FilterMode
    {
        showAll = 0,
        showFavourites = 1
    };

    enum SortKey
    {
        sortByName = 1,
        sortByOrderFound = 2,
        sortByModificationTime = 3,
        sortByFileName = 4
    };

    enum FavouriteChange
    {
        unmarkFavourite = 0,
        markFavourite = 1,
        toggleFavourite = 2
    };

    // The context menu's items (the application's command ids).
    enum MenuCommand
    {
        commandMarkFavourite = 2207,
        commandUnmarkFavourite = 2208,
        commandToggleFavourite = 2209,
        commandAudition = 2213,
        commandClearSelected = 2215,
        commandShowInFolder = 2224
    };

    static constexpr int maxBankEntries = 128;
    static constexpr int searchMaxLength = 31;
    static constexpr const char* cellDragDescription = "Tarqon-Manage Browser";
    static constexpr const char* memoryCellDragDescription = "Tarqon-Manage Cell";
    static constexpr const char* messageTitle = "Tarqon-Edit III";
    static constexpr const char* memoryDragMessage =
        "Dragging from the memory locations to the Browser is not currently supported.";

    // The 95 printable ASCII characters, the only ones the search accepts.
    static juce::String printableAscii();

    // The stores are not owned; any may be null.
    BrowserListComponent (TextStore* textStore, GlobalConfiguration* settings, SkinManager* skin);
    ~BrowserListComponent() override;

    // Reads the generic widgets of the skin section and builds them; a second
    // call replaces what the first built.
    virtual void readSkin (SkinManager* skin);

    //==========================================================================
    // Set-up by the owner.
    void setListener (Listener* newListener) noexcept { listener = newListener; }
    void setChooser (BrowserChooserDlg* dialog) noexcept { chooser = dialog; }
    BrowserChooserDlg* getChooser() const noexcept { return chooser; }
    void setTargetUnit (const TargetUnitInfo& unit) { targetUnit = unit; }
    const TargetUnitInfo& getTargetUnit() const noexcept { return targetUnit; }
    void setListKind (int32_t kind);
    int32_t getListKind() const noexcept { return listKind; }
    void setNamAuditionEnabled (bool enabled) noexcept { namAuditionEnabled = enabled; }
    bool isNamAuditionEnabled() const noexcept { return namAuditionEnabled; }
    void setNumberBase (int base) noexcept { numberBase = base; }
    int getNumberBase() const noexcept { return numberBase; }
    void setScratchpad (int index) noexcept { scratchpad = juce::jmax (0, index); }
    int getScratchpad() const noexcept { return scratchpad; }
    void setAutoAudition (bool enabled) noexcept { autoAudition = enabled; }
    bool getAutoAudition() const noexcept { return autoAudition; }
    int getFilterMode() const noexcept { return filterMode; }
    void addAcceptedDragDescription (const juce::String& description);
    const juce::StringArray& getAcceptedDragDescriptions() const noexcept { return acceptedDragDescriptions; }
    QvlScrollableListCtrl* getListControl() const noexcept { return listControl.get(); }
    void setRowDecorator (RowDecorator decorator) { rowDecorator = std::move (decorator); }
    // The look-and-feel of the context menu (not owned; null: the pane's own).
    void setMenuLookAndFeel (juce::LookAndFeel* lookAndFeel) noexcept { menuLookAndFeel = lookAndFeel; }
    void setEmptyListText (const juce::String& text, const juce::Font& font, juce::Colour colour,
                           juce::Justification justification, juce::Rectangle<int> area);
    // Gives the list control the empty-list text.
    void applyEmptyListText();
    const juce::String& getEmptyListText() const noexcept { return emptyText; }

    //==========================================================================
    // Items of the current list.
    BROWSER_DATA* getItem (int32_t id) const;
    int indexOfId (int32_t id) const;
    int getNumItems() const;
    // The item at a position of the current list, or none.
    BROWSER_DATA* getItemAt (int index) const;
    void getSelectedItems (juce::Array<BROWSER_DATA*>& out) const;
    bool getFirstSelectedItemId (int32_t& id) const;
    int getNumRows (bool selectedOnly) const;
    // The text the row shows: for NAM models the display name (the file name
    // without extension, or the stored name of bank items and items without
    // a path), for the other kinds the name.
    juce::String getItemText (const BROWSER_DATA& item) const;
    // The gear-type text of a NAM item, read once per item.
    juce::String getNamGearType (BROWSER_DATA& item, bool& valid) const;
    bool deleteItem (int32_t id);
    void clearItems();
    // Moves the chooser's results into the current list (replacing it unless
    // the chooser was opened to append) and shows them.
    void takeScanResults();
    // Moves the items to the end of the current list, which takes ownership
    // (the source is emptied); shows nothing.
    void appendItems (juce::OwnedArray<BROWSER_DATA>& items);

    //==========================================================================
    // Views.
    void applyFilter (const juce::String& searchText);
    void setFilterMode (int mode);
    void sortItems (int key);
    void clearSearch (bool refilter);
    void clearHighlights();
    void markSelectedAsFavorite (int change);
    void clearFavorites();
    void removeSelected();
    juce::String getSearchText() const;
    void updateSearchClearButton (bool hide);

    //==========================================================================
    // File work.
    void scanPaths (const juce::StringArray& paths, bool append);
    void browseForFiles();
    void revealSelectedInFolder();
    void saveListAsBank();
    // The item as one NAM model dump for bank 0, that slot and model; false
    // (and out empty) for items that give none.
    static bool convertNamItem (const BROWSER_DATA& item, int slot, int model, juce::MemoryBlock& out);

    //==========================================================================
    // User actions.
    virtual void auditionSelected();
    void auditionIfAuto();
    virtual void showContextMenu();
    // The context menu as it would be shown now (tests and showContextMenu).
    juce::PopupMenu buildContextMenu() const;
    void performMenuCommand (int commandId);

    //==========================================================================
    // What the skin gave (tests and painting).
    TarqonReadout* getSearchField() const noexcept { return searchField.get(); }
    QVLDrawableButton* getSearchClearButton() const noexcept { return searchClearButton.get(); }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getSearchStripColour() const noexcept { return searchStripColour; }
    int getSearchStripHeight() const noexcept { return searchStripHeight; }
    bool getHideClearWhenEmpty() const noexcept { return hideClearWhenEmpty; }
    // The favourite icon given to the list control, or null.
    const juce::Drawable* getFavouriteIcon() const noexcept { return favouriteIcon.get(); }
    bool isFavouriteIconStar() const noexcept { return favouriteIconIsStar; }

    //==========================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyScale (bool applyTransform) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;

protected:
    // Whether Shift is held now (the keys of the last input event).
    virtual bool isShiftHeld() const;
    juce::String textOfKey (int key) const;
    void showWarning (const juce::String& text) const;

    // The list control from the skin's "list" widget.
    void createListControl (const juce::XmlElement& widget);

    TextStore* texts = nullptr;
    GlobalConfiguration* settings = nullptr;
    SkinManager* skinManager = nullptr;

    std::unique_ptr<TarqonReadout> searchField;
    std::unique_ptr<QVLDrawableButton> searchClearButton;
    std::unique_ptr<QvlScrollableListCtrl> listControl;
    bool hideClearWhenEmpty = false;

    juce::Colour backgroundColour { 0xff555555 };
    juce::Colour searchStripColour { 0xffd3d3d3 };
    int searchStripHeight = 30;

    juce::Rectangle<int> referenceBounds;

private:
    juce::OwnedArray<BROWSER_DATA>* currentList() const;
    void rebuildRows (bool keepViewPosition);
    void moveRows();
    void filesDropped (int eventCode);
    void focusList();
    juce::String keyTextOf (int commandId) const;

    juce::OwnedArray<BROWSER_DATA> lists[numListKinds];
    int32_t listKind = presetList;
    TargetUnitInfo targetUnit;
    BrowserChooserDlg* chooser = nullptr;
    Listener* listener = nullptr;
    RowDecorator rowDecorator;
    juce::LookAndFeel* menuLookAndFeel = nullptr;
    juce::StringArray acceptedDragDescriptions;

    bool namAuditionEnabled = false;
    int filterMode = showAll;
    bool autoAudition = false;
    int scratchpad = 0;
    int numberBase = 1;

    juce::String emptyText;
    juce::Font emptyFont;
    juce::Colour emptyColour;
    juce::Justification emptyJustification { juce::Justification::centred };
    juce::Rectangle<int> emptyArea;

    std::unique_ptr<juce::Drawable> favouriteIcon;
    bool favouriteIconIsStar = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListComponent)
};

// The browser pane the unit memory manager creates: the generic pane with a
// rounded frame round its search field, the image clear button, the
// empty-list text, and a search strip laid out to the pane's width with a
// side margin.
//
// It reads the skin section "BrowserList" a second time for the widgets
// "fieldSearch" (the frame and "sideMargin"), "btnSearchClear" (replaces the
// clear button; "hideWhenEmpty") and "emptyListText".
class K3BrowserList : public BrowserListComponent
{
public:
    K3BrowserList (TextStore* textStore, GlobalConfiguration* settings, SkinManager* skin);

    // Reads the generic widgets again, then its own.
    void readSkin (SkinManager* skin) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const BoxProperties& getSearchFrame() const noexcept { return searchFrame; }
    int getSideMargin() const noexcept { return sideMargin; }

private:
    BoxProperties searchFrame;
    int sideMargin = 0;
    // With a side margin: the search field's left edge from the frame's left
    // edge, the frame's right edge from the field's right edge, and the
    // frame's right edge from the clear button's left edge.
    int fieldLeftOffset = 0;
    int fieldRightOffset = 0;
    int clearButtonOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3BrowserList)
};
