#pragma once

// Prompts that stand for a box, chooser or menu left open while the world
// goes on: every prompt is answered and recorded by the scripted prompts
// behind them, and an action the test gives runs while the prompt of the
// chosen kind is "shown" (the unit changes preset, the window's tick
// rebuilds the page...), as it does inside a real modal loop.

#include "platform/UserPrompts.h"

#include <functional>

namespace testsupport
{
class ActingPrompts final : public UserPrompts
{
public:
    using Kind = ScriptedUserPrompts::Kind;

    // Installed over the prompts that were current; these come back when
    // this goes.
    explicit ActingPrompts (ScriptedUserPrompts& answersToUse) : answers (answersToUse), previous (&UserPrompts::getInstalled())
    {
        UserPrompts::setInstance (this);
    }
    ~ActingPrompts() override { UserPrompts::setInstance (previous); }

    // The action runs once, while the next prompt of the kind is shown (the
    // menus count as shown before their answer is taken).
    void actDuringNext (Kind kind, std::function<void()> action)
    {
        actKind = kind;
        pending = std::move (action);
    }
    bool hasActed() const noexcept { return acted; }

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        act (Kind::message);
        answers.showMessage (i, t, x, b);
    }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        answers.showMessageAsync (i, t, x, b);
    }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& a,
                      const juce::String& b) override
    {
        act (Kind::okCancel);
        return answers.askOkCancel (i, t, x, a, b);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& a,
                        const juce::String& b, const juce::String& c) override
    {
        act (Kind::yesNoCancel);
        return answers.askYesNoCancel (i, t, x, a, b, c);
    }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        act (Kind::openFile);
        return answers.chooseFileToOpen (t, f, p);
    }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        act (Kind::openFiles);
        return answers.chooseFilesToOpen (t, f, p);
    }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        act (Kind::saveFile);
        return answers.chooseFileToSave (t, f, p);
    }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override
    {
        act (Kind::folder);
        return answers.chooseFolder (t, f);
    }
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
    {
        act (Kind::menu);
        return answers.showMenu (menu, options);
    }
    bool askOkCancelWithCheckBox (Icon i, const juce::String& t, const juce::String& x, const juce::String& c,
                                  bool& checked, const AlertStyler& s) override
    {
        act (Kind::okCancelCheck);
        return answers.askOkCancelWithCheckBox (i, t, x, c, checked, s);
    }
    void showStyledMessage (Icon i, const juce::String& t, const juce::String& x, const AlertStyler& s) override
    {
        act (Kind::styledMessage);
        answers.showStyledMessage (i, t, x, s);
    }

private:
    void act (Kind kind)
    {
        if (pending == nullptr || kind != actKind)
            return;
        auto action = std::move (pending);
        pending = nullptr;
        acted = true;
        action();
    }

    ScriptedUserPrompts& answers;
    UserPrompts* previous = nullptr;
    Kind actKind = Kind::okCancel;
    std::function<void()> pending;
    bool acted = false;
};
}
