#pragma once

// TARQON_EXIT_AFTER of the measuring programs (the simulated editor and the
// model service demonstration, never the product): "first-paint" or
// "connected[:ms]". When the moment comes (the window first painted, or ms
// milliseconds after a unit was accepted), the program prints the
// milliseconds since the process started and the resident memory, and quits
// normally; when it does not come within the time limit, it quits with exit
// code 1.
#include "platform/ProcessFigures.h"
#include "platform/StartupTrace.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace exitafter
{
inline juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

class ExitAfter : private juce::Timer
{
public:
    static constexpr int timeLimitMs = 60000;

    explicit ExitAfter (const juce::String& request)
    {
        const auto what = request.upToFirstOccurrenceOf (":", false, false).trim();
        if (what == "first-paint")
            event = Event::firstPaint;
        else if (what == "connected")
            event = Event::connected;
        if (request.containsChar (':'))
            delayMs = juce::jmax (0, (int) std::strtol (request.fromFirstOccurrenceOf (":", false, false).toRawUTF8(), nullptr, 10));
    }

    ~ExitAfter() override { stopTimer(); }

    bool isActive() const noexcept { return event != Event::none; }

    void start() { startTimer (timeLimitMs); }

    void windowPainted()
    {
        if (event == Event::firstPaint)
            finish ("first-paint");
    }

    void unitAccepted()
    {
        if (event != Event::connected || reached)
            return;
        reached = true;
        if (delayMs > 0)
            startTimer (delayMs);
        else
            finish ("connected");
    }

private:
    enum class Event { none, firstPaint, connected };

    void timerCallback() override
    {
        stopTimer();
        if (reached)
        {
            finish ("connected");
            return;
        }
        std::cout << "TARQON_EXIT_AFTER: not reached within " << timeLimitMs << " ms" << std::endl;
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->setApplicationReturnValue (1);
        quitSoon();
    }

    void finish (const char* name)
    {
        if (finished)
            return;
        finished = true;
        stopTimer();
        for (const auto& line : StartupTrace::describe())
            std::cout << line << "\n";
        std::cout << ProcessFigures::describe (name) << std::endl;
        quitSoon();
    }

    static void quitSoon()
    {
        // After the current paint or tick has returned.
        juce::MessageManager::callAsync ([] {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }

    Event event = Event::none;
    int delayMs = 0;
    bool reached = false;
    bool finished = false;
};
}
