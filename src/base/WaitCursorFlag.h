#pragma once

// The application's look-and-feel shows the wait cursor over every component
// while its busy flag is set. The device engine reaches the flag through
// JUCE's default look-and-feel, and only when that one offers it.
class WaitCursorFlag
{
public:
    virtual ~WaitCursorFlag() = default;

    virtual void setBusy (bool busy) = 0;
};
