#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
// One suggestion a picker's fetcher offers.
struct Suggestion
{
    juce::String value;    // added when chosen; compared with the chosen values
    juce::String detail;   // shown after the value in the menu; may be empty
};

// A caption, a text field and a row of removable value chips. Typing asks the
// fetcher for suggestions once the typing pauses for 250 ms and offers them
// in a popup menu; Return adds the typed text as it is. Each chip's "×"
// removes its value.
class SuggestPicker : public juce::Component, private juce::Timer
{
public:
    using Completion = std::function<void (const std::vector<Suggestion>&)>;
    // Asked with the trimmed text; answers once, later, on the message thread.
    using Fetcher = std::function<void (const juce::String& query, Completion done)>;

    static constexpr int pauseMs = 250;

    SuggestPicker (const juce::String& caption, const juce::String& placeholder, Fetcher fetcher);
    ~SuggestPicker() override;

    // Adds the value unless it is already chosen, then calls onChange.
    void addValue (const juce::String& value);
    // Removes every occurrence of the value, then calls onChange.
    void removeValue (const juce::String& value);
    // Replaces the chosen values without calling onChange.
    void setValues (const juce::StringArray& values);

    // 58 without chips (caption, gap, editor), 88 with them.
    int preferredHeight() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onChange;

    juce::Label caption;
    juce::TextEditor editor;
    juce::StringArray selectedValues;

    // The chip buttons, one per chosen value, in order.
    const std::vector<std::unique_ptr<juce::TextButton>>& getChips() const noexcept { return chips; }
    const juce::String& getLastQuery() const noexcept { return lastQuery; }
    // Whether the pause after the last keystroke is still running.
    bool isWaitingForPause() const { return isTimerRunning(); }

private:
    void timerCallback() override;
    void returnPressed();
    void showSuggestions (const std::vector<Suggestion>& suggestions);
    void menuChosen (int result, const std::vector<Suggestion>& suggestions);
    void rebuildChips();

    std::vector<std::unique_ptr<juce::TextButton>> chips;
    Fetcher fetcher;
    juce::String lastQuery;
    std::shared_ptr<int> alive = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuggestPicker)
};
}
