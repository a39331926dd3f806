#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shows the skinned message dialog (GenericDialogContent with the
// look-and-feel's generic-dialog settings) in a modal dialog window centred
// over the component, and returns when it is closed: the message, a link
// (an empty text shows none), the logo and no icon; a button caption when
// one is given, else "Close". Shows nothing without the application object.
void showGenericDialog (juce::Component* centreAround, const juce::String& title, const juce::String& message,
                        const juce::String& linkText, const juce::String& linkUrl, const juce::String& buttonText);
