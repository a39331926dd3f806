#pragma once

#include <juce_core/juce_core.h>

// What the engine drives of the progress bar of long operations: its status
// text, its value and whether it shows.
//
// Why an interface: the engine sits below the widgets and must link without
// any window; the main window hands it its progress bar (QVLProgressBar,
// which implements this) and the engine sees only these three operations.
// Message thread only.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;

    // Shows the text instead of the percentage, from now on.
    virtual void setStatusText (const juce::String& text) = 0;
    // The value shown, 0.0 empty to 1.0 full.
    virtual void setProgressValue (double value) = 0;
    virtual void setVisible (bool shouldBeVisible) = 0;
};
