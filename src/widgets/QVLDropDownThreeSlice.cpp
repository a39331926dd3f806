#include "widgets/QVLDropDownThreeSlice.h"

QVLDropDownThreeSlice::QVLDropDownThreeSlice() = default;

void QVLDropDownThreeSlice::setSlice (int index, const juce::Image& image, juce::Rectangle<int> area)
{
    if (! juce::isPositiveAndBelow (index, numSlices))
        return;
    slices[(size_t) index] = image;
    sliceAreas[(size_t) index] = area;
    repaint();
}

void QVLDropDownThreeSlice::setMainArea (juce::Rectangle<int> area)
{
    mainArea = area;
}

void QVLDropDownThreeSlice::setSecondArea (juce::Rectangle<int> area)
{
    secondArea = area;
}

void QVLDropDownThreeSlice::setHideTextWhenDisabled (bool hide)
{
    hideTextWhenDisabled = hide;
    repaint();
}

void QVLDropDownThreeSlice::setItemLook (const juce::Font& normal, const juce::Font& alternate, float fontHeight,
                                         juce::Colour colour, int justification)
{
    list.setLook (normal, alternate, fontHeight, colour, justification);
    repaint();
}

void QVLDropDownThreeSlice::setShowGroupName (bool show)
{
    list.showGroupName = show;
    repaint();
}

void QVLDropDownThreeSlice::setItems (const juce::Array<DropDownVariantItem>& items, int currentIndex)
{
    list.items = items;
    list.currentIndex = currentIndex;
    repaint();
}

bool QVLDropDownThreeSlice::showItemPopup()
{
    juce::Component::SafePointer<QVLDropDownThreeSlice> safeThis (this);
    const auto chosen = list.showItemMenu (*this, mainArea);
    if (safeThis == nullptr || chosen < 0 || chosen == list.currentIndex)
        return false;

    list.currentIndex = chosen;
    repaint();
    return true;
}

//==============================================================================
void QVLDropDownThreeSlice::getChoiceText (juce::String& out) const
{
    out = list.currentText();
}

void QVLDropDownThreeSlice::setControlValue (int16_t value)
{
    list.selectId (value);
    repaint();
}

void QVLDropDownThreeSlice::showDeviceValue (uint16_t value, uint16_t, const juce::String&)
{
    // A choice not yet read by the page stays: the page sends it.
    if (! isChangePending())
        setControlValue (static_cast<int16_t> (value));
}

//==============================================================================
void QVLDropDownThreeSlice::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = e.getPosition();
    if (mainArea.contains (position))
    {
        juce::Component::SafePointer<QVLDropDownThreeSlice> safeThis (this);
        const auto changed = showItemPopup();
        if (safeThis != nullptr)
            notifyChange (changed ? 4 : 1, false, 0);
        return;
    }

    if (secondArea.contains (position) && e.getNumberOfClicks() > 1 && isPlainKeysHeld())
        notifyChange (9, false, 0);
    else
        notifyChange (1, false, 0);
}

void QVLDropDownThreeSlice::enablementChanged()
{
    setAlpha (isEnabled() ? getEnabledAlpha() : getDisabledAlpha());
}

void QVLDropDownThreeSlice::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < slices.size(); ++i)
        if (slices[i].isValid())
            g.drawImage (slices[i], sliceAreas[i].toFloat(), juce::RectanglePlacement::stretchToFit);

    if (! isEnabled() && hideTextWhenDisabled)
        return;
    list.drawCurrent (g, mainArea);
}
