#include "widgets/QVLWindowSplitter.h"

#include <cmath>

QVLWindowSplitter::QVLWindowSplitter() = default;

QVLWindowSplitter::~QVLWindowSplitter() = default;

//==============================================================================
void QVLWindowSplitter::setVertical (bool vertical)
{
    if (verticalFlag == vertical)
        return;
    verticalFlag = vertical;
    repaint();
}

void QVLWindowSplitter::setColours (juce::Colour background, juce::Colour stripe, juce::Colour dot)
{
    if (background == backgroundColour && stripe == stripeColour && dot == dotColour)
        return;
    backgroundColour = background;
    stripeColour = stripe;
    dotColour = dot;
    repaint();
}

void QVLWindowSplitter::setDotHighlightColour (juce::Colour colour)
{
    if (colour == dotHighlightColour)
        return;
    dotHighlightColour = colour;
    repaint();
}

void QVLWindowSplitter::setStripeWidth (int width)
{
    if (width == stripeWidth)
        return;
    stripeWidth = width;
    repaint();
}

void QVLWindowSplitter::setDotSize (int width, int height)
{
    if (width == dotWidth && height == dotHeight)
        return;
    dotWidth = width;
    dotHeight = height;
    repaint();
}

void QVLWindowSplitter::setDefaultPosition (double position) noexcept
{
    defaultPosition = juce::jlimit (0.0, 1.0, position);
}

//==============================================================================
int QVLWindowSplitter::travelSpan() const noexcept
{
    const auto span = verticalFlag ? travelRect.getWidth() - getWidth() : travelRect.getHeight() - getHeight();
    return juce::jmax (0, span);
}

double QVLWindowSplitter::getPosition() const
{
    const auto span = travelSpan();
    if (span == 0)
        return defaultPosition;

    const auto offset = verticalFlag ? getX() - travelRect.getX() : getY() - travelRect.getY();
    return static_cast<double> (offset) / span;
}

void QVLWindowSplitter::setPosition (double position, bool notify)
{
    if (position > 1.0 || position < 0.0)
        position = defaultPosition;

    // nearbyint rounds half to even in the default rounding mode.
    const auto offset = static_cast<int> (std::nearbyint (travelSpan() * position));
    if (verticalFlag)
        setTopLeftPosition (travelRect.getX() + offset, getY());
    else
        setTopLeftPosition (getX(), travelRect.getY() + offset);

    if (notify)
        raiseEvent (2);
}

int QVLWindowSplitter::getLastEvent() const
{
    const juce::ScopedLock sl (eventLock);
    return lastEvent;
}

void QVLWindowSplitter::raiseEvent (int code)
{
    {
        const juce::ScopedLock sl (eventLock);
        lastEvent = code;
    }
    sendChangeMessage();
}

void QVLWindowSplitter::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
void QVLWindowSplitter::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto stripe = static_cast<float> (stripeWidth);

    g.fillAll (backgroundColour);

    g.setColour (stripeColour);
    if (verticalFlag && stripe < w)
        g.fillRect (w / 2.0f - stripe / 2.0f, 0.0f, stripe, h);
    else if (! verticalFlag && stripe < h)
        g.fillRect (0.0f, h / 2.0f - stripe / 2.0f, w, stripe);

    const bool highlighted = dotHighlightColour.getARGB() != 0 && (mouseOverFlag || dragging);
    g.setColour (highlighted ? dotHighlightColour : dotColour);
    const auto dw = static_cast<float> (dotWidth);
    const auto dh = static_cast<float> (dotHeight);
    g.fillRoundedRectangle (juce::jmax (0.0f, w / 2.0f - dw / 2.0f), juce::jmax (0.0f, h / 2.0f - dh / 2.0f), dw, dh,
                            juce::jmin (dw, dh) * 0.5f);
}

void QVLWindowSplitter::refreshCursor()
{
    if (mouseOverFlag && isEnabled() && draggable)
        setMouseCursor (verticalFlag ? juce::MouseCursor::LeftRightResizeCursor
                                     : juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void QVLWindowSplitter::mouseEnter (const juce::MouseEvent&)
{
    mouseOverFlag = true;
    refreshCursor();
    repaint();
}

void QVLWindowSplitter::mouseExit (const juce::MouseEvent&)
{
    mouseOverFlag = false;
    refreshCursor();
    repaint();
}

void QVLWindowSplitter::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.getNumberOfClicks() > 1)
    {
        setPosition (defaultPosition, true);
        return;
    }
    if (dragging)
        return;

    refreshCursor();
    dragger.startDraggingComponent (this, e);
    dragging = true;
}

void QVLWindowSplitter::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    dragger.dragComponent (this, e, nullptr);

    auto x = getX();
    auto y = getY();
    if (verticalFlag)
    {
        x = juce::jlimit (travelRect.getX(), travelRect.getX() + travelSpan(), x);
        y = travelRect.getY();
    }
    else
    {
        y = juce::jlimit (travelRect.getY(), travelRect.getY() + travelSpan(), y);
        x = travelRect.getX();
    }
    setTopLeftPosition (x, y);
    raiseEvent (1);
}

void QVLWindowSplitter::mouseUp (const juce::MouseEvent&)
{
    refreshCursor();
    if (! dragging)
        return;
    dragging = false;
    repaint();
    raiseEvent (2);
}
