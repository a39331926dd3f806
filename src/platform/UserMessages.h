#pragma once

#include <juce_core/juce_core.h>

// The message boxes and questions that block on a person, as the layers
// without windows (base, model, the device path) ask them. UserPrompts
// (platform/UserPrompts.h) is the whole set with the choosers and popup
// menus; every UserPrompts is a UserMessages, and installing prompts installs
// their messages too.
//
// Why a part of its own: the device path links without any window, so it may
// not name the popup-menu types UserPrompts carries. The desktop's prompts
// answer here whenever the program has them; a program without windows (a
// test of the device path) shows nothing and gets the cancelling answer
// unless it installs its own.
class UserMessages
{
public:
    enum class Icon { none, info, warning, question };

    virtual ~UserMessages() = default;

    // A modal message box with one button ("OK" unless given).
    virtual void showMessage (Icon icon, const juce::String& title, const juce::String& text,
                              const juce::String& buttonText = "OK") = 0;
    // A message box that does not block the caller.
    virtual void showMessageAsync (Icon icon, const juce::String& title, const juce::String& text,
                                   const juce::String& buttonText = "OK") = 0;
    // OK/Cancel (or the given button texts): true for the first button.
    virtual bool askOkCancel (Icon icon, const juce::String& title, const juce::String& text,
                              const juce::String& okText = "OK", const juce::String& cancelText = "Cancel") = 0;
    // Yes/No/Cancel: 1 for yes, 2 for no, 0 for cancel.
    virtual int askYesNoCancel (Icon icon, const juce::String& title, const juce::String& text,
                                const juce::String& yesText = "Yes", const juce::String& noText = "No",
                                const juce::String& cancelText = "Cancel") = 0;

    // The installed messages; else the desktop's (when the program has
    // them); else messages that show nothing and cancel.
    static UserMessages& get() noexcept;
    // Installs messages (not owned); nullptr restores the default.
    static void setInstance (UserMessages* messages) noexcept;
    // The desktop's messages, which answer when none are installed; set once
    // by the desktop prompts (not owned).
    static void setDesktopDefault (UserMessages* messages) noexcept;
};
