#include "updater/look/qbUpdateNotice.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterFaces.h"
#include "updater/look/UpdaterDrawables.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"

qbUpdateNotice::qbUpdateNotice()
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // The first call stores nothing new; it sets the cursor.
    done = true;
    setDone (false);
}

qbUpdateNotice::~qbUpdateNotice() = default;

void qbUpdateNotice::applySkin (const SkinManager* skin, const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return;
    const auto& e = *element;

    setBounds (parseSkinRectangleInt (e.getStringAttribute ("bounds")));

    radius = getSkinFloat (e, "radius", radius);
    readSkinColourIfSet (e, "fillColor", fillColour);
    readSkinColourIfSet (e, "fillColorDown", fillColourDown);
    readSkinColourIfSet (e, "borderColor", borderColour);
    readSkinColourIfSet (e, "borderColorDone", borderColourDone);
    readSkinColourIfSet (e, "glowColor", glowColour);
    glowAlphaOver = getSkinFloat (e, "glowAlphaOver", glowAlphaOver);
    glowRadiusOver = getSkinInt (e, "glowRadiusOver", glowRadiusOver);
    glowAlphaDown = getSkinFloat (e, "glowAlphaDown", glowAlphaDown);
    glowRadiusDown = getSkinInt (e, "glowRadiusDown", glowRadiusDown);

    if (auto copy = qbCopySkinDrawable (skin, e.getStringAttribute ("icon")))
        icon = std::move (copy);
    if (auto copy = qbCopySkinDrawable (skin, e.getStringAttribute ("iconDone")))
        iconDone = std::move (copy);
    readSkinRectangleIfSet (e, "iconBounds", iconBounds);
    readSkinRectangleIfSet (e, "iconDoneBounds", iconDoneBounds);
    readSkinRectangleIfSet (e, "line1Bounds", line1Bounds);
    readSkinRectangleIfSet (e, "line2Bounds", line2Bounds);

    readSkinFont (*skin, e, "font", font);
    font = withUpdaterSkinFace (skin, font.withHeight (getSkinFloat (e, "fontSize", 17.6f)));
    readSkinColourIfSet (e, "fontColor", fontColour);
    repaintWithGlow();
}

void qbUpdateNotice::setDone (bool isDone)
{
    if (done == isDone)
        return;
    done = isDone;
    setMouseCursor (done ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);
    repaintWithGlow();
}

void qbUpdateNotice::setLines (const juce::String& firstLine, const juce::String& secondLine)
{
    if (line1 == firstLine && line2 == secondLine)
        return;
    line1 = firstLine;
    line2 = secondLine;
    repaint();
}

juce::Rectangle<int> qbUpdateNotice::getGlowArea() const
{
    const auto grown = getBounds().expanded (2 * glowRadiusDown);
    return grown.withSize (juce::jmax (0, grown.getWidth()), juce::jmax (0, grown.getHeight()));
}

void qbUpdateNotice::repaintWithGlow()
{
    repaint();
    if (auto* parent = getParentComponent())
        parent->repaint (getGlowArea());
}

//==============================================================================
void qbUpdateNotice::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (pressed && ! done ? fillColourDown : fillColour);
    g.fillRoundedRectangle (area, radius);

    g.setColour (done ? borderColourDone : borderColour);
    g.drawRoundedRectangle (area.reduced (0.5f), radius - 0.5f, 1.0f);

    if (done)
    {
        if (iconDone != nullptr)
            iconDone->drawWithin (g, iconDoneBounds, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    else if (icon != nullptr)
    {
        icon->drawWithin (g, iconBounds, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    g.setFont (font);
    g.setColour (fontColour);
    g.drawText (line1, line1Bounds, juce::Justification::centredLeft, true);
    g.drawText (line2, line2Bounds, juce::Justification::centredLeft, true);
}

void qbUpdateNotice::drawGlow (juce::Graphics& parentGraphics) const
{
    if (! isVisible() || done || ! (isMouseOver (true) || pressed))
        return;

    const auto alphaValue = pressed ? glowAlphaDown : glowAlphaOver;
    const auto alpha = alphaValue <= 0.0f ? 0 : alphaValue >= 1.0f ? 255 : juce::roundToInt (alphaValue * 255.0f);
    const auto glowRadius = pressed ? glowRadiusDown : glowRadiusOver;

    juce::Path outline;
    outline.addRoundedRectangle (getBounds().toFloat(), radius);
    juce::DropShadow (glowColour.withAlpha (static_cast<juce::uint8> (alpha)), glowRadius, {})
        .drawForPath (parentGraphics, outline);
}

//==============================================================================
void qbUpdateNotice::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaintWithGlow();
}

void qbUpdateNotice::mouseUp (const juce::MouseEvent& e)
{
    const bool wasPressed = pressed;
    pressed = false;
    repaintWithGlow();

    if (wasPressed && getLocalBounds().contains (e.getPosition()) && onClick != nullptr)
        onClick();
}

void qbUpdateNotice::mouseEnter (const juce::MouseEvent&)
{
    repaintWithGlow();
}

void qbUpdateNotice::mouseExit (const juce::MouseEvent&)
{
    repaintWithGlow();
}
