#include "grid/BlockComponent.h"

#include "model/EffectIdentifiers.h"

BlockComponent::BlockComponent (int rowIn, int columnIn, juce::Rectangle<int> bounds, ImageDepot* depot)
    : juce::Button ("BlockComponent"),
      imageDepot (depot),
      row (rowIn),
      column (columnIn),
      givenBounds (bounds.getX(), bounds.getY(), std::max (0, bounds.getWidth()), std::max (0, bounds.getHeight()))
{
    setBounds (givenBounds);
    updateAccessibleTitle();
}

BlockComponent::~BlockComponent() = default;

void BlockComponent::setEffect (uint16_t id)
{
    if (id == effectId)
        return;
    effectId = id;
    updateAccessibleTitle();
    repaint();
}

void BlockComponent::setEngaged (bool engagedIn, bool valid)
{
    if (engagedIn == engaged && valid == stateValid)
        return;
    engaged = engagedIn;
    stateValid = valid;
    updateAccessibleTitle();
    repaint();
}

void BlockComponent::setChannel (int channelIn)
{
    if (channelKnown && channelIn == channel)
        return;
    channelKnown = true;
    channel = channelIn;
    updateAccessibleTitle();
    repaint();
}

void BlockComponent::setDimmed (bool on)
{
    setFlagAndRepaint (*this, dimmed, on);
}

void BlockComponent::setRowColumnHighlight (bool on)
{
    setFlagAndRepaint (*this, rowColumnHighlight, on);
}

void BlockComponent::setTargetMark (bool on)
{
    setFlagAndRepaint (*this, targetMark, on);
}

void BlockComponent::setBlockProperties (const BlockProperties& empty, const BlockProperties& effect)
{
    emptyProperties = empty;
    effectProperties = effect;
    repaint();
}

void BlockComponent::updateAccessibleTitle()
{
    auto title = juce::String::formatted ("Grid row %d column %d: ", row, column);
    if (effectId == 0)
    {
        title << "Empty";
    }
    else
    {
        juce::String name;
        if (isShuntId (effectId))
            name = "Shunt";
        else
            getEffectInstanceName (effectId, name);
        title << name;
        if (! isShuntId (effectId))
            title << juce::String::charToString ((juce::juce_wchar) ('A' + channel)) << ", "
                  << (engaged ? "Active" : "Bypassed");
    }
    setTitle (title);
}

//==============================================================================
void BlockComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || getParentComponent() == nullptr || ! getParentComponent()->isShowing()
        || ! event.mouseWasDraggedSinceMouseDown())
        return;

    juce::Button::mouseDrag (event);

    if (effectId == 0)
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        if (! container->isDragAndDropActive())
        {
            container->startDragging (dragDescription, this, juce::ScaledImage(), false);
            dragging = true;
            onDragStart();
        }
    }
    if (dragging)
        updateDragCursor();
}

void BlockComponent::mouseUp (const juce::MouseEvent& event)
{
    juce::Button::mouseUp (event);
    if (event.mods.isPopupMenu() && contextMenuEnabled)
        showContextMenu();
    dragging = false;
}

void BlockComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Button::modifierKeysChanged (modifiers);
    if (dragging)
        updateDragCursor();
}

bool BlockComponent::isFromThisCell (const SourceDetails& details) const noexcept
{
    return details.sourceComponent.get() == this;
}

bool BlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return ! isFromThisCell (details);
}

void BlockComponent::itemDragEnter (const SourceDetails& details)
{
    if (isFromThisCell (details))
        return;
    onDragEnter (details);
    dragOver = true;
    repaint();
}

void BlockComponent::itemDragMove (const SourceDetails& details)
{
    if (isFromThisCell (details) || dragOver)
        return;
    dragOver = true;
    repaint();
}

void BlockComponent::itemDragExit (const SourceDetails& details)
{
    if (isFromThisCell (details))
        return;
    onDragExit (details);
    dragOver = false;
    repaint();
}

void BlockComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
