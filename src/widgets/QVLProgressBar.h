#pragma once

#include "device/engine/ProgressDisplay.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The value a QVLProgressBar shows. It sits in a base ahead of
// juce::ProgressBar, which keeps a reference to it and reads it as soon as it
// is constructed.
struct QVLProgressValue
{
    double progressValue = 0.0;
};

// The progress bar of long operations: a JUCE progress bar that shows a value
// its owner writes directly (0.0 empty to 1.0 full), or a status text in
// place of the percentage. Owners show and hide it with setVisible; it
// scales with the skin like every widget. Message thread only.
class QVLProgressBar : private QVLProgressValue,
                       public juce::ProgressBar,
                       public QVLResizableComponent,
                       public ProgressDisplay
{
public:
    QVLProgressBar();

    using QVLProgressValue::progressValue;

    // Shows the text instead of the percentage, from now on.
    void setStatusText (const juce::String& text) override;
    const juce::String& getStatusText() const noexcept { return statusText; }

    // The engine's view of the bar (ProgressDisplay): writes progressValue,
    // shows or hides the component.
    void setProgressValue (double value) override
    {
        progressValue = value;
        if (onValueGiven)
            onValueGiven (value);
    }

    // Called with every value given through setProgressValue: what an
    // observer records of a bar that moves faster than anyone looks at it.
    std::function<void (double)> onValueGiven;
    void setVisible (bool shouldBeVisible) override { juce::ProgressBar::setVisible (shouldBeVisible); }

    void applyScale (bool applyTransform) override;

private:
    juce::String statusText;
    bool textShown = false;   // the percentage was replaced by the text

    JUCE_DECLARE_NON_COPYABLE (QVLProgressBar)
};
