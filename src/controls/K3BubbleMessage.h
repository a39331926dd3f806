#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The main window's timed message bubble: a speech bubble pointing at a
// target rectangle, showing an attributed text laid out with balanced line
// lengths within a settable maximum width. It goes away on the next mouse
// click anywhere, or, when shown for a time, once that time on the program
// clock has passed (fading out). The owner keeps it and reuses it for every
// message. Message thread only.
class K3BubbleMessage : public juce::BubbleComponent,
                        private juce::Timer
{
public:
    static constexpr int checkIntervalMs = 77;
    static constexpr int fadeOutMs = 150;
    static constexpr float paddingX = 20.0f;
    static constexpr float paddingY = 14.0f;

    K3BubbleMessage();
    ~K3BubbleMessage() override;

    void setMaxWidth (float width) noexcept { maxWidth = width; }
    float getMaxWidth() const noexcept { return maxWidth; }

    // Lays the text out, points the bubble at the rectangle (in the parent's
    // coordinates) and shows it for the time; 0 or less: until the next click.
    void showAt (juce::Rectangle<int> target, const juce::AttributedString& text, int milliseconds);
    // Shows the current text for the time, as showAt does.
    void showFor (int milliseconds);
    // Stops checking and hides, fading out when asked and showing.
    void hide (bool fade);
    // The fade-out length of hide (fadeOutMs unless set); 0 or less: no
    // fade.
    void setFadeOutLength (int milliseconds) noexcept { fadeOutLength = milliseconds; }
    int getFadeOutLength() const noexcept { return fadeOutLength; }
    // Whether the timer checks the click counter and the expiry time.
    bool isChecking() const noexcept { return isTimerRunning(); }

    // Program clock time at which a timed message goes, 0 for none.
    uint32_t getExpiryTime() const noexcept { return expiryTime; }
    const juce::TextLayout& getLayout() const noexcept { return layout; }

    // One check of the click counter and the expiry time (the timer's tick).
    void check();

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

private:
    void timerCallback() override { check(); }

    int fadeOutLength = fadeOutMs;
    int clickBaseline = 0;
    juce::TextLayout layout;
    uint32_t expiryTime = 0;
    float maxWidth = 256.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3BubbleMessage)
};
