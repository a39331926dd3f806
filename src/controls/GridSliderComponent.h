#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/QVLResizableComponent.h"

#include <memory>

class GridSliderComponent;

// One handle of a selector strip: dragged along the strip to move the
// column or row it stands for. While dragged it notes the item it lies
// over (its target index); released, it goes back home in 100 ms.
class GridSliderButton : public juce::DrawableButton,
                         public QVLResizableComponent,
                         public juce::ComponentDragger
{
public:
    GridSliderButton (GridSliderComponent& owner, int index, uint8_t orientation, const juce::Drawable* image,
                      const juce::Drawable* pressedImage);
    ~GridSliderButton() override;

    int getIndex() const noexcept { return index; }
    int getTargetIndex() const noexcept { return targetIndex; }
    void setTargetIndex (int target) noexcept { targetIndex = target; }
    bool isDragging() const noexcept { return dragging; }
    bool isHighlighted() const noexcept { return highlighted; }

    // When it changes: the handle's image gets opacity 0.4 (highlighted)
    // or 1.0.
    void setHighlighted (bool on);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void applyScale (bool applyTransform) override;

    static constexpr float highlightedOpacity = 0.4f;

private:
    GridSliderComponent& owner;
    const int index;
    int targetIndex;
    const uint8_t orientation;
    bool dragging = false;
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSliderButton)
};

// A selector strip of the routing grid: one handle per column (along the
// bottom) or per row (along the left side). Dragging a handle reports to
// the listeners, highlights the handle of the item it would land on, and
// on release the handle returns home. The grid decides what the drag means.
//
// Message thread only; the return animation runs on JUCE's animator.
class GridSliderComponent : public juce::Component,
                            public QVLResizableComponent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void gridSliderDragStarted (GridSliderButton* handle) = 0;
        virtual void gridSliderDragged (GridSliderButton* handle) = 0;
        virtual void gridSliderDragEnded (GridSliderButton* handle) = 0;
    };

    static constexpr uint8_t rows = 1;
    static constexpr uint8_t columns = 0;

    // Orientation 1: rows (a vertical strip), anything else: columns. The
    // handle drawable is copied twice (handle and pressed images).
    GridSliderComponent (const juce::String& name, uint8_t orientation, const juce::Drawable* handle,
                         juce::Rectangle<int> handleBounds);
    ~GridSliderComponent() override;

    void setTooltipText (const juce::String& text) { tooltip = text; }
    // Ignored when already registered.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Stores the item rectangles (in the strip's coordinates) and appends
    // one handle per item at its home position.
    void rebuildButtons (const juce::Array<juce::Rectangle<int>>& items);
    void clearButtons();
    int getNumButtons() const noexcept { return handles.size(); }
    GridSliderButton* getButton (int index) const noexcept { return handles[index]; }

    // The home of a handle; false when the index is not below the number of
    // items.
    bool getButtonPosition (int index, juce::Point<int>& out) const;
    // -1: every handle on; otherwise the handle at the index on and every
    // other highlighted handle cleared.
    void setHighlightedIndex (int index, bool on);
    // The first item whose span along the strip's axis holds the
    // component's leading or trailing edge (ends inclusive); -1 for none.
    int findItemIndexAt (const juce::Component& component) const;

    // Called by the handles.
    void notifyDragStarted (GridSliderButton* handle);
    void buttonDragged (GridSliderButton* handle);
    void buttonReleased (GridSliderButton* handle);

    uint8_t getOrientation() const noexcept { return orientation; }
    bool isRows() const noexcept { return orientation == rows; }
    juce::Rectangle<int> getHandleBounds() const noexcept { return handleBounds; }

    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

    static constexpr int returnAnimationMs = 100;

private:
    // Calls the listeners in turn; false when one deleted the strip.
    template <typename Call>
    bool callListeners (Call&& call);
    void clearHighlights();

    juce::ListenerList<Listener> listeners;
    std::unique_ptr<juce::Drawable> background;
    juce::Rectangle<int> backgroundBounds;
    std::unique_ptr<juce::Drawable> handleImage;
    std::unique_ptr<juce::Drawable> pressedImage;
    juce::Rectangle<int> handleBounds;
    const uint8_t orientation;
    juce::String tooltip;
    juce::Array<juce::Rectangle<int>> itemRects;
    juce::OwnedArray<GridSliderButton> handles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSliderComponent)
};
