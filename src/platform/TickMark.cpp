#include "platform/TickMark.h"

#include <atomic>

namespace tickmark
{
namespace
{
// Ticks run on the message thread; a prompt from another thread is in none.
thread_local const char* innermost = nullptr;

void defaultReporter (const juce::String& tickName, const juce::String& prompt)
{
    juce::Logger::writeToLog ("A prompt was opened inside the tick \"" + tickName + "\": " + prompt
                              + ". Every tick stops until it is answered.");
    jassertfalse;
}

std::atomic<Reporter> reporter { &defaultReporter };
std::atomic<int> reports { 0 };
}

Scope::Scope (const char* tickName) noexcept : previous (innermost)
{
    innermost = tickName;
}

Scope::~Scope()
{
    innermost = previous;
}

const char* currentTick() noexcept
{
    return innermost;
}

bool checkPrompt (const juce::String& prompt)
{
    if (innermost == nullptr)
        return true;
    ++reports;
    reporter.load() (juce::String (innermost), prompt);
    return false;
}

Reporter setReporter (Reporter r) noexcept
{
    return reporter.exchange (r != nullptr ? r : &defaultReporter);
}

int getReportCount() noexcept
{
    return reports.load();
}
} // namespace tickmark
