#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/engine/DeviceStateRecords.h"
#include "grid/BlockComponent.h"
#include "widgets/MenuTable.h"

#include <cstdint>
#include <memory>

class BlockLibraryAccess;
class Tier3DeviceManager;

// The display state of one grid cell as the device manager keeps it
// (Tier3DeviceManager::getGridCell): the unit's 80-byte block record. The
// cell compares and keeps it whole and reads it through its accessors.
using GridCellState = BlockStatus;

// The global-block badge of a cell: a label drawn over a disc (outer ring,
// inner fill).
class GlobalBlockLabel : public juce::Label
{
public:
    GlobalBlockLabel (juce::Rectangle<int> bounds, const juce::Font& font, juce::Colour textColour,
                      juce::Colour innerColour, juce::Colour outerColour);

    juce::Colour getInnerColour() const noexcept { return inner; }
    juce::Colour getOuterColour() const noexcept { return outer; }

    void paint (juce::Graphics& g) override;

private:
    juce::Colour inner, outer;
};

// What a cell does through the application: insert a block at the selected
// cell, recall a library entry into the selected block, and the parts of its
// context menu the application supplies. The default goes to the
// application's command target and command manager.
class BlockCellActions
{
public:
    virtual ~BlockCellActions() = default;

    virtual bool insertBlock (int effectId);
    virtual void recallLibraryEntry (int entryId);
    virtual juce::ApplicationCommandManager* getCommandManager();
    // Appends the application's "Library" submenu and its insert items;
    // nothing while the application supplies none.
    virtual void appendLibraryItems (juce::PopupMenu& menu);

    // The one shared default.
    static BlockCellActions& getDefault();
};

// A cell of the routing grid on this unit (also the block button of the
// quick build panel): draws the unit's state record with the block's
// pictures in one of three label modes, carries the global-block badge,
// moves and swaps blocks by drag and drop, takes one dropped block file,
// and opens the cell's context menu. It reaches the grid only through its
// Listener.
//
// Message thread only.
class K3BlockComponent : public BlockComponent,
                         public juce::FileDragAndDropTarget
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The effect id of the cell a dragged block hovers over (0: empty or none).
        virtual uint16_t getDragHoverEffectId() = 0;
        virtual void setDragHoverEffectId (uint16_t effectId) = 0;
        virtual bool isJackTarget (int row, int column, bool input) = 0;
        virtual void selectBlock (uint16_t effectId, bool deferred) = 0;
        virtual void selectCell (int row, int column, bool deferred) = 0;
    };

    // Takes the device manager and the block library from the application
    // (either may be absent) and the default actions.
    K3BlockComponent (int row, int column, juce::Rectangle<int> bounds, ImageDepot* imageDepot);
    ~K3BlockComponent() override;

    // The services, for owners that supply their own (tests, the quick build
    // panel). nullptr: none (actions: the default).
    void setDeviceManager (Tier3DeviceManager* manager) noexcept { deviceManager = manager; }
    void setBlockLibrary (BlockLibraryAccess* library) noexcept { blockLibrary = library; }
    void setActions (BlockCellActions* actionsIn) noexcept;

    void setListener (Listener* l) noexcept { listener = l; }
    Listener* getListener() const noexcept { return listener; }

    // Applies a record; one equal to the stored one byte for byte changes
    // nothing (and repaints nothing).
    void setBlockState (const GridCellState& state);
    const GridCellState& getBlockState() const noexcept { return state; }
    // Back to an empty, engaged, valid cell on channel 0.
    void clearBlockState();

    void setEffect (uint16_t effectId) override;

    // 0 overlays, 1 overlays with the instance number, 2 the block's short
    // name and channel as text.
    void setLabelMode (int mode);
    int getLabelMode() const noexcept { return labelMode; }

    // The badge's text is the global block number; it shows (and the cell's
    // tooltip reads "Linked to Global Block") only in label mode 0 for a
    // number above 0.
    void updateGlobalBlockLabel();
    void createGlobalBlockLabel (juce::Rectangle<int> bounds, const juce::Font& font, juce::Colour textColour,
                                 juce::Colour innerColour, juce::Colour outerColour);
    GlobalBlockLabel* getGlobalBlockLabel() const noexcept { return label.get(); }

    // Set by the grid from the unit's connection; gates file drops.
    void setStateValid (bool valid) noexcept { stateValid = valid; }

    // The descriptions of drag sources the cell takes drops from.
    void addAcceptedDescription (const juce::String& description) { acceptedDescriptions.addIfNotAlreadyThere (description); }
    bool acceptsDescription (const juce::String& description) const { return acceptedDescriptions.contains (description); }

    // 0 none, 1 the Move cursor shown, 3 the Swap cursor shown.
    int getDragCursorState() const noexcept { return dragCursorState; }

    // The texts drawn over the cell now: in label mode 2 ("Block
    // Information") the short-name line and the channel line (possibly
    // empty); in label mode 1 the instance number; else none.
    juce::StringArray getLabelTexts() const;

    bool hasNormalOverlay() const noexcept { return normalOverlay != nullptr; }
    bool hasBypassedOverlay() const noexcept { return bypassedOverlay != nullptr; }

    // The context menu's table (ids 1200 ... 2413 and the markers).
    static const MenuRecord* getContextMenuTable() noexcept;
    // The menu as showContextMenu shows it.
    std::unique_ptr<juce::PopupMenu> buildContextMenu();

    //==========================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void showContextMenu() override;
    void updateDragCursor() override;
    void onDragEnter (const SourceDetails& details) override;
    void onDragExit (const SourceDetails& details) override;
    void onDragStart() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    static constexpr const char* globalBlockTooltip = "Linked to Global Block";
    static constexpr const char* blockFileBoxTitle = "Block Libary Insert";

private:
    bool isEffectOrIoId() const noexcept;
    bool showsInformation() const noexcept;
    bool showsInstanceNumber() const noexcept;
    void setDragOverMark (bool on);
    void dropGridBlock (const SourceDetails& details);
    const BlockProperties& currentProperties() const noexcept;
    void paintInformation (juce::Graphics& g, const BlockProperties& p);
    void paintInstanceNumber (juce::Graphics& g, const BlockProperties& p);

    Tier3DeviceManager* deviceManager = nullptr;
    BlockLibraryAccess* blockLibrary = nullptr;
    BlockCellActions* actions = nullptr;
    Listener* listener = nullptr;
    GridCellState state {};
    std::unique_ptr<juce::Drawable> normalOverlay;
    std::unique_ptr<juce::Drawable> bypassedOverlay;
    std::unique_ptr<GlobalBlockLabel> label;
    int labelMode = 0;
    int dragCursorState = 0;
    juce::StringArray acceptedDescriptions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3BlockComponent)
};
