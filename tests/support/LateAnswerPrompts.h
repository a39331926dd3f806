#pragma once

// Scripted prompts whose questions and save choosers are answered late: while
// one is open, the test's own step runs (the unit changes preset, the window
// ticks on), as it would while a person takes their time over a box. Every
// answer and every record is the wrapped scripted prompts'.

#include "platform/UserPrompts.h"

#include <functional>

namespace testsupport
{
class LateAnswerPrompts final : public UserPrompts
{
public:
    explicit LateAnswerPrompts (ScriptedUserPrompts& s) : scripted (s) {}

    // Runs while the next questions are open (until cleared).
    std::function<void()> whileAsking;
    // Runs while the next save choosers are open (until cleared).
    std::function<void()> whileChoosing;
    // Runs while the next modal message boxes are open (until cleared).
    std::function<void()> whileShowing;

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        if (whileShowing)
            whileShowing();
        scripted.showMessage (i, t, x, b);
    }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        scripted.showMessageAsync (i, t, x, b);
    }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& o,
                      const juce::String& c) override
    {
        if (whileAsking)
            whileAsking();
        return scripted.askOkCancel (i, t, x, o, c);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& y,
                        const juce::String& n, const juce::String& c) override
    {
        if (whileAsking)
            whileAsking();
        return scripted.askYesNoCancel (i, t, x, y, n, c);
    }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return scripted.chooseFileToOpen (t, f, p);
    }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return scripted.chooseFilesToOpen (t, f, p);
    }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        if (whileChoosing)
            whileChoosing();
        return scripted.chooseFileToSave (t, f, p);
    }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override { return scripted.chooseFolder (t, f); }
    int showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o) override { return scripted.showMenu (m, o); }

private:
    ScriptedUserPrompts& scripted;
};
}
