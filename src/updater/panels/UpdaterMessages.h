#pragma once

#include "platform/UserPrompts.h"

// The updater's message boxes. Over an active updater host (UpdaterHost.h)
// they are sheets with the title and message in the sheet mark-up
// (qbSheet::setMessage); otherwise, with no updater window or off the
// message thread, they are the desktop's message boxes (UserPrompts).
//
// The associated component places the desktop's box; it is not otherwise
// used.

// One button ("OK" when the text is empty); returns at once. The sheet is
// deleted when it is dismissed.
void showUpdaterMessageAsync (const juce::String& title, const juce::String& message, const juce::String& buttonText,
                              juce::Component* associatedComponent);

// OK and Cancel ("OK" and "Cancel" when the texts are empty); waits for the
// answer, true for OK.
bool askUpdaterOkCancel (UserMessages::Icon icon, const juce::String& title, const juce::String& message,
                         const juce::String& okText, const juce::String& cancelText,
                         juce::Component* associatedComponent);

// One button ("OK" when the text is empty); waits until it is dismissed.
void showUpdaterMessage (UserMessages::Icon icon, const juce::String& title, const juce::String& text,
                         const juce::String& buttonText, juce::Component* associatedComponent);
