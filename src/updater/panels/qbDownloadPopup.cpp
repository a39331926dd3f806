#include "updater/panels/qbDownloadPopup.h"

qbDownloadPopup::qbDownloadPopup (juce::Component* view) : content (view)
{
    setOpaque (false);
    setWantsKeyboardFocus (true);
    if (view != nullptr)
    {
        view->setBounds (boxX, boxY, boxWidth, boxHeight);
        addAndMakeVisible (view);
    }
}

qbDownloadPopup::~qbDownloadPopup()
{
    if (auto* view = content.getComponent())
        if (view->getParentComponent() == this)
            removeChildComponent (view);
}

void qbDownloadPopup::fillParent()
{
    if (auto* parent = getParentComponent())
        setBounds (0, 0, parent->getWidth(), parent->getHeight());
}

void qbDownloadPopup::parentHierarchyChanged()
{
    fillParent();
}

void qbDownloadPopup::parentSizeChanged()
{
    fillParent();
}

bool qbDownloadPopup::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onCancel)
        onCancel();
    return true;
}

void qbDownloadPopup::paint (juce::Graphics& g)
{
    juce::Path box;
    box.addRoundedRectangle (juce::Rectangle<float> (boxX, boxY, boxWidth, boxHeight), 7.0f);

    const juce::DropShadow shadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x99)), 24, { 0, 6 });
    shadow.drawForPath (g, box);

    g.setColour (juce::Colours::black);
    g.fillPath (box);

    g.setColour (juce::Colour (0xff2d2d2d));
    g.drawRoundedRectangle (juce::Rectangle<float> (boxX + 0.5f, boxY + 0.5f, 299.0f, 83.0f), 6.5f, 1.0f);

    // The well behind the download view's progress bar.
    g.setColour (juce::Colour (0xff0c0c0c));
    g.fillRoundedRectangle (juce::Rectangle<float> (404.0f, 261.0f, 260.0f, 26.0f), 3.0f);
}
