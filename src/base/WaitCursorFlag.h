#pragma once

// The application's look-and-feel shows the wait cursor over every component
// while its busy flag is set. The device engine reaches the flag through
// JUCE's default look-and-feel, and only when that one offers it.
//
// Why the lookup is installed: the engine sits below the widgets and links
// without any window, so it cannot ask JUCE for the default look-and-feel
// itself. The look-and-feel (QvlLookAndFeel) installs the lookup when it is
// made; before that there is no flag to find.
class WaitCursorFlag
{
public:
    virtual ~WaitCursorFlag() = default;

    virtual void setBusy (bool busy) = 0;

    // The flag of the look-and-feel in use; null when it offers none or no
    // lookup is installed.
    static WaitCursorFlag* findCurrent();

    using Lookup = WaitCursorFlag* (*)();
    static void setLookup (Lookup lookup) noexcept;
};
