#include "controls/K3BubbleMessage.h"

#include "platform/ProgramClock.h"

K3BubbleMessage::K3BubbleMessage() = default;

K3BubbleMessage::~K3BubbleMessage()
{
    stopTimer();
}

void K3BubbleMessage::showAt (juce::Rectangle<int> target, const juce::AttributedString& text, int milliseconds)
{
    layout.createLayoutWithBalancedLineLengths (text, maxWidth);
    setPosition (target);
    showFor (milliseconds);
}

void K3BubbleMessage::showFor (int milliseconds)
{
    setAlpha (1.0f);
    setVisible (true);
    expiryTime = milliseconds > 0 ? ProgramClock::reading() + static_cast<uint32_t> (milliseconds) : 0;

    // A bubble that nobody can see yet must not be closed by a click.
    clickBaseline = juce::Desktop::getInstance().getMouseButtonClickCounter();
    if (! isShowing())
        clickBaseline += 0xfffff;

    startTimer (checkIntervalMs);
    repaint();
}

void K3BubbleMessage::check()
{
    if (juce::Desktop::getInstance().getMouseButtonClickCounter() > clickBaseline)
    {
        hide (false);
        return;
    }
    // Signed difference: a clock that wrapped still expires the message.
    if (expiryTime != 0 && static_cast<int32_t> (ProgramClock::reading() - expiryTime) > 0)
        hide (true);
}

void K3BubbleMessage::hide (bool fade)
{
    stopTimer();
    if (fade && isShowing() && fadeOutLength > 0)
        juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeOutLength);
    setVisible (false);
}

void K3BubbleMessage::getContentSize (int& width, int& height)
{
    width = static_cast<int> (paddingX + layout.getWidth());
    height = static_cast<int> (paddingY + layout.getHeight());
}

void K3BubbleMessage::paintContent (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    layout.draw (g, { paddingX / 2.0f, paddingY / 2.0f, static_cast<float> (width) - paddingX,
                      static_cast<float> (height) - paddingY });
}
