#pragma once

#include <juce_core/juce_core.h>

// A tick never waits on a person.
//
// A box or chooser opened inside a timer's callback runs a modal loop in
// which the same timer fires again; the main window's tick (and every tick
// guarded the same way) skips those nested calls, so no reply is handled, no
// engine step runs and no disconnect is noticed until the person answers.
// So every tick marks itself while it runs (a Scope at its top), and every
// prompt that waits for its answer asks checkPrompt() first: a prompt opened
// inside a marked tick is a fault, and it is reported (in test and debug
// builds a test fails on it). What a tick wants to ask is posted instead and
// asked after the tick returns, with the data it needs.
namespace tickmark
{
// Marks the calling thread as inside the named tick for the scope's life.
// Scopes nest; the innermost names the tick.
class Scope
{
public:
    explicit Scope (const char* tickName) noexcept;
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

private:
    const char* previous;
};

// Lifts the mark for the scope's life, for a prompt that does not wait while
// it is opened (an asynchronous chooser or menu that prompts without one of
// their own answer at once, then post).
class Unmarked
{
public:
    Unmarked() noexcept : scope (nullptr) {}

private:
    Scope scope;
};

// The innermost tick the calling thread is inside; nullptr outside any.
const char* currentTick() noexcept;

// Called by every prompt that waits for its answer before it shows: when the
// calling thread is inside a marked tick the prompt is reported. True when
// the prompt may wait (no tick is marked).
bool checkPrompt (const juce::String& prompt);

// What is done with a prompt opened inside a tick: the tick's name and what
// the prompt was. The default logs it and, in debug builds, stops in the
// debugger; the tests install one that fails the running test. Returns the
// previous reporter.
using Reporter = void (*) (const juce::String& tickName, const juce::String& prompt);
Reporter setReporter (Reporter reporter) noexcept;

// How many prompts were opened inside a tick in this process.
int getReportCount() noexcept;
} // namespace tickmark
