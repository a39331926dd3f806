#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
// Keeps every line the program logs while it lives, from whichever thread
// logs it.
class LogCapture final : public juce::Logger
{
public:
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::StringArray getLines() const
    {
        const juce::ScopedLock sl (lock);
        return lines;
    }

    juce::String getText() const { return getLines().joinIntoString ("\n"); }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }

    juce::CriticalSection lock;
    juce::StringArray lines;
};
} // namespace testsupport
