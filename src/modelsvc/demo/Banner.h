#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// A screen's dismissable error banner, drawn in the danger colour. Hidden
// while its message is empty.
class Banner : public juce::Component
{
public:
    Banner();

    // Sets the message; shows the banner when it is not empty, hides it
    // otherwise.
    void showError (const juce::String& message);
    // Empties the message and hides the banner.
    void clear();

    const juce::String& getMessage() const noexcept { return message; }

    // The height the banner wants at that width: the wrapped message's height
    // plus 20, at least 40.
    int preferredHeight (int width) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Runs after the close button cleared the banner; when it is not set the
    // banner's parent lays itself out again instead.
    std::function<void()> onClose;

    juce::TextButton closeButton;

private:
    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Banner)
};
}
