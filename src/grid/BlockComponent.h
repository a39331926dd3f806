#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "grid/BlockProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <cstdint>

class ImageDepot;

// Stores the value in the flag and, when it changed, repaints the component
// (the grid's marks and highlights).
inline void setFlagAndRepaint (juce::Component& component, bool& flag, bool value)
{
    if (flag != value)
    {
        flag = value;
        component.repaint();
    }
}

// One cell of the routing grid (and a block button of the quick build
// panel): a button that shows one block, starts a drag of it and takes
// drops of other blocks. The device layer (K3BlockComponent) decides how it
// is drawn, what a drop does and what its menu holds.
//
// Message thread only.
class BlockComponent : public juce::Button,
                       public juce::DragAndDropTarget,
                       public QVLResizableComponent
{
public:
    // Negative sizes of the bounds become 0. The depot is not owned and may
    // be null (no image sets, no cursors).
    BlockComponent (int row, int column, juce::Rectangle<int> bounds, ImageDepot* imageDepot);
    ~BlockComponent() override;

    struct CellPosition
    {
        int row = 0;
        int column = 0;
    };
    CellPosition getCellPosition() const noexcept { return { row, column }; }

    // When the id differs: store, update the title, repaint.
    virtual void setEffect (uint16_t effectId);
    uint16_t getEffectId() const noexcept { return effectId; }
    static bool isShuntId (uint16_t id) noexcept { return id >= 1024 && id <= 1087; }

    // Stores both; when either changed, update the title and repaint.
    void setEngaged (bool engaged, bool valid);
    bool isEngaged() const noexcept { return engaged; }
    bool isStateValid() const noexcept { return stateValid; }
    // When not yet known or different: store, update the title, repaint.
    void setChannel (int channel);
    int getChannel() const noexcept { return channel; }

    void setDimmed (bool dimmed);
    void setRowColumnHighlight (bool on);
    void setTargetMark (bool on);
    bool isDimmed() const noexcept { return dimmed; }
    bool hasRowColumnHighlight() const noexcept { return rowColumnHighlight; }
    bool hasTargetMark() const noexcept { return targetMark; }
    bool isDragOver() const noexcept { return dragOver; }
    bool isDragging() const noexcept { return dragging; }

    void setDragDescription (const juce::String& description) { dragDescription = description; }
    const juce::String& getDragDescription() const noexcept { return dragDescription; }
    void setBlockProperties (const BlockProperties& empty, const BlockProperties& effect);
    void disableContextMenu() noexcept { contextMenuEnabled = false; }
    bool isContextMenuEnabled() const noexcept { return contextMenuEnabled; }

    // "Grid row R column C: " then "Empty", or the block's instance name
    // ("Shunt" for shunts) and, but for shunts, the channel letter, ", "
    // and "Active" or "Bypassed". Becomes the accessible title.
    void updateAccessibleTitle();

    static constexpr float normalOpacity = 1.0f;
    static constexpr float dimmedOpacity = 0.4f;

    // The device layer's part.
    virtual void showContextMenu() = 0;
    virtual void updateDragCursor() = 0;
    virtual void onDragEnter (const SourceDetails& details) = 0;
    virtual void onDragExit (const SourceDetails& details) = 0;
    virtual void onDragStart() = 0;

    //==========================================================================
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    void applyScale (bool applyTransform) override;

protected:
    ImageDepot* const imageDepot;
    const int row;
    const int column;
    juce::Rectangle<int> givenBounds;
    BlockProperties emptyProperties;
    BlockProperties effectProperties;
    uint16_t effectId = 0;
    bool engaged = false;
    bool stateValid = true;
    bool dragOver = false;
    bool dragging = false;
    bool targetMark = false;
    bool rowColumnHighlight = false;
    bool dimmed = false;
    bool channelKnown = false;
    int channel = 0;
    bool contextMenuEnabled = true;
    juce::String dragDescription { "BlockComponent" };

    // Whether a source describes this cell itself.
    bool isFromThisCell (const SourceDetails& details) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockComponent)
};
