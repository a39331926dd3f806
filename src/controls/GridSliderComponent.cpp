#include "controls/GridSliderComponent.h"

GridSliderButton::GridSliderButton (GridSliderComponent& ownerIn, int indexIn, uint8_t orientationIn,
                                    const juce::Drawable* image, const juce::Drawable* pressed)
    : juce::DrawableButton ("GridSlider", juce::DrawableButton::ImageStretched),
      owner (ownerIn),
      index (indexIn),
      targetIndex (indexIn),
      orientation (orientationIn)
{
    // A strip made without a handle drawable has handles without pictures.
    if (image != nullptr)
        setImages (image, nullptr, pressed, image);
}

GridSliderButton::~GridSliderButton() = default;

void GridSliderButton::setHighlighted (bool on)
{
    if (on == highlighted)
        return;
    highlighted = on;
    if (auto* image = getCurrentImage())
        image->setAlpha (on ? highlightedOpacity : 1.0f);
    repaint();
}

void GridSliderButton::mouseDown (const juce::MouseEvent& event)
{
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    juce::DrawableButton::mouseDown (event);
    if (dragging || ! enabled)
        return;

    juce::Component::SafePointer<GridSliderButton> self (this);
    owner.notifyDragStarted (this);
    if (self == nullptr)
        return;
    startDraggingComponent (this, event);
    dragging = true;
}

void GridSliderButton::mouseDrag (const juce::MouseEvent& event)
{
    juce::DrawableButton::mouseDrag (event);
    if (! dragging)
        return;

    dragComponent (this, event, nullptr);

    auto* strip = getParentComponent();
    if (strip == nullptr)
        return;
    if (orientation == GridSliderComponent::rows)
    {
        const int y = juce::jlimit (0, std::max (0, strip->getHeight() - getHeight()), std::max (0, getY()));
        setTopLeftPosition (0, y);
    }
    else
    {
        const int x = juce::jlimit (0, std::max (0, strip->getWidth() - getWidth()), std::max (0, getX()));
        setTopLeftPosition (x, 0);
    }
    owner.buttonDragged (this);
}

void GridSliderButton::mouseUp (const juce::MouseEvent& event)
{
    juce::DrawableButton::mouseUp (event);
    if (! dragging)
        return;
    juce::Component::SafePointer<GridSliderButton> self (this);
    owner.buttonReleased (this);
    if (self != nullptr)
        dragging = false;
}

void GridSliderButton::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
GridSliderComponent::GridSliderComponent (const juce::String& name, uint8_t orientationIn,
                                          const juce::Drawable* handle, juce::Rectangle<int> handleBoundsIn)
    : juce::Component (name),
      handleBounds (handleBoundsIn),
      orientation (orientationIn)
{
    if (handle != nullptr)
    {
        handleImage = handle->createCopy();
        pressedImage = handle->createCopy();
    }
}

GridSliderComponent::~GridSliderComponent()
{
    clearButtons();
}

void GridSliderComponent::addListener (Listener* listener)
{
    if (listener != nullptr && ! listeners.contains (listener))
        listeners.add (listener);
}

void GridSliderComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void GridSliderComponent::rebuildButtons (const juce::Array<juce::Rectangle<int>>& items)
{
    itemRects = items;
    for (int i = 0; i < items.size(); ++i)
    {
        auto* handle = new GridSliderButton (*this, i, orientation, handleImage.get(), pressedImage.get());
        handle->setTooltip (tooltip);
        juce::Point<int> home;
        getButtonPosition (i, home);
        handle->setBounds (home.x, home.y, handleBounds.getWidth(), handleBounds.getHeight());
        addAndMakeVisible (handle);
        handles.add (handle);
    }
}

void GridSliderComponent::clearButtons()
{
    for (auto* handle : handles)
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (handle, false);
        removeChildComponent (handle);
    }
    handles.clear();
}

bool GridSliderComponent::getButtonPosition (int index, juce::Point<int>& out) const
{
    if (! juce::isPositiveAndBelow (index, itemRects.size()))
        return false;
    const auto item = itemRects.getReference (index);
    if (isRows())
        out = { 0, item.getY() + item.getHeight() / 2 - handleBounds.getHeight() / 2 };
    else
        out = { item.getX() + item.getWidth() / 2 - handleBounds.getWidth() / 2, 0 };
    return true;
}

void GridSliderComponent::setHighlightedIndex (int index, bool on)
{
    if (index == -1)
    {
        for (auto* handle : handles)
            handle->setHighlighted (on);
        return;
    }
    for (int i = 0; i < handles.size(); ++i)
    {
        if (i == index)
            handles[i]->setHighlighted (on);
        else if (handles[i]->isHighlighted())
            handles[i]->setHighlighted (false);
    }
}

int GridSliderComponent::findItemIndexAt (const juce::Component& component) const
{
    const int lead = isRows() ? component.getY() : component.getX();
    const int trail = isRows() ? component.getBottom() : component.getRight();
    for (int i = 0; i < itemRects.size(); ++i)
    {
        const auto item = itemRects.getReference (i);
        const int start = isRows() ? item.getY() : item.getX();
        const int end = isRows() ? item.getBottom() : item.getRight();
        if ((start <= lead && lead <= end) || (start <= trail && trail <= end))
            return i;
    }
    return -1;
}

template <typename Call>
bool GridSliderComponent::callListeners (Call&& call)
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, call);
    return ! checker.shouldBailOut();
}

void GridSliderComponent::clearHighlights()
{
    for (auto* handle : handles)
        handle->setHighlighted (false);
}

void GridSliderComponent::notifyDragStarted (GridSliderButton* handle)
{
    callListeners ([handle] (Listener& l) { l.gridSliderDragStarted (handle); });
}

void GridSliderComponent::buttonDragged (GridSliderButton* handle)
{
    const int found = findItemIndexAt (*handle);
    if (found >= 0)
        handle->setTargetIndex (found);
    if (found < 0 || found == handle->getIndex())
        clearHighlights();
    else if (juce::isPositiveAndBelow (found, handles.size()))
        setHighlightedIndex (found, true);

    callListeners ([handle] (Listener& l) { l.gridSliderDragged (handle); });
}

void GridSliderComponent::buttonReleased (GridSliderButton* handle)
{
    juce::Component::SafePointer<GridSliderButton> safeHandle (handle);
    if (! callListeners ([handle] (Listener& l) { l.gridSliderDragEnded (handle); }) || safeHandle == nullptr)
        return;

    clearHighlights();
    juce::Point<int> home;
    if (getButtonPosition (handle->getIndex(), home))
        juce::Desktop::getInstance().getAnimator().animateComponent (
            handle, { home.x, home.y, handleBounds.getWidth(), handleBounds.getHeight() }, 1.0f, returnAnimationMs,
            false, 1.0, 1.0);
    handle->setTargetIndex (handle->getIndex());
}

void GridSliderComponent::paint (juce::Graphics& g)
{
    if (background != nullptr)
        background->drawWithin (g, backgroundBounds.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void GridSliderComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    for (auto* handle : handles)
        handle->setScaleFactor (scaleFactor, applyTransform);
}
