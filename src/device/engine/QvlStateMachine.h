#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One device operation as a state machine: an ordered list of step codes
// that the operation engine executes one tick at a time on the message
// thread, with a mandatory flag per step, the position, the begin and end
// event codes, the display name, the status text, timing and the result.
//
// Machines are configured once and reused; they hold no lock and are used on
// the message thread only.
class QvlStateMachine
{
public:
    // Results of a run.
    enum Result : int32_t
    {
        resultIdle = 0,       // never run, or reset
        resultRunning = 1,
        resultCompleted = 2,
        resultRequestError = 3, // the MIDI ports closed while it ran
        resultFailed = 4,     // a mandatory step timed out three times, or the unit was not identified
        resultAborted = 5     // removed by the engine's abort pass
    };

    // Step codes that the machine itself interprets.
    static constexpr int32_t stepBegin = 0;
    static constexpr int32_t stepComplete = 1;
    static constexpr int32_t stepLoopStart = 2;
    static constexpr int32_t stepLoopEnd = 3;

    static constexpr int32_t defaultStatusDelayMs = 125;

    QvlStateMachine();
    virtual ~QvlStateMachine();

    // [1] Returns the run state to idle: result, final step, position, start
    // and finish times and the time-out count to 0, not running.
    virtual void reset();
    // [2] Moves to the next step and clears the time-out count.
    virtual void advance();

    //==============================================================================
    // Configuration.
    void addStep (int32_t code, bool isMandatory);
    int getNumSteps() const noexcept { return steps.size(); }
    bool isStepMandatory (int32_t index) const noexcept;

    void setEvents (int32_t begin, int32_t end) noexcept;
    void getEvents (int32_t& begin, int32_t& end) const noexcept;

    void setName (const juce::String& newName) { name = newName; }
    void getName (juce::String& out) const { out = name; }
    const juce::String& getName() const noexcept { return name; }
    void setStatusText (const juce::String& text) { statusText = text; }
    void getStatusText (juce::String& out) const { out = statusText; }
    const juce::String& getStatusText() const noexcept { return statusText; }

    //==============================================================================
    // Running.

    // Resets (through the virtual reset), sets running, stamps the start
    // time and sets the result to running.
    void start();
    // Clears running, stores the result, records the step at the current
    // position as the final step, stamps the finish time and keeps a copy of
    // the start time.
    void finish (int32_t newResult);

    bool isRunning() const noexcept { return running; }
    int32_t getResult() const noexcept { return result; }
    int32_t getFinalStep() const noexcept { return finalStep; }

    int32_t getStepIndex() const noexcept { return stepIndex; }
    // Only for 0 <= index < number of steps; returns whether it was set.
    bool setStepIndex (int32_t index) noexcept;

    // The code at the index: 1 (complete) at or past the end, 0 for a
    // negative index.
    int32_t getStep (int32_t index) const noexcept;
    int32_t getCurrentStep() const noexcept { return getStep (stepIndex); }
    // The flag at the current position; false when out of range.
    bool isCurrentStepMandatory() const noexcept { return isStepMandatory (stepIndex); }

    uint8_t getTimeoutCount() const noexcept { return timeoutCount; }
    uint8_t incrementTimeoutCount() noexcept { return ++timeoutCount; }
    void clearTimeoutCount() noexcept { timeoutCount = 0; }

    // Whether more than the status delay has passed since the start.
    bool isStatusDelayOver() const noexcept;

    bool showsProgress() const noexcept { return progressShown; }
    void clearShowsProgress() noexcept { progressShown = false; }
    void clearStatusDelay() noexcept { statusDelayMs = 0; }
    int32_t getStatusDelay() const noexcept { return statusDelayMs; }
    bool showsWaitCursor() const noexcept { return waitCursorShown; }
    void clearShowsWaitCursor() noexcept { waitCursorShown = false; }
    bool reportsTimeout() const noexcept { return timeoutReported; }

    uint32_t getStartTime() const noexcept { return startTime; }
    uint32_t getFinishTime() const noexcept { return finishTime; }
    uint32_t getStartTimeAtFinish() const noexcept { return startTimeAtFinish; }

protected:
    bool running = false;
    int32_t stepIndex = 0;
    int32_t beginEvent = 0;
    int32_t endEvent = 0;
    juce::Array<int32_t> steps;
    juce::Array<bool> mandatory;
    juce::String name;
    juce::String statusText { "Please wait... Communicating" };
    bool progressShown = true;
    int32_t statusDelayMs = defaultStatusDelayMs;
    bool waitCursorShown = true;
    bool timeoutReported = true;
    uint32_t startTime = 0;
    uint32_t finishTime = 0;
    uint32_t startTimeAtFinish = 0;
    uint8_t timeoutCount = 0;
    int32_t result = resultIdle;
    int32_t finalStep = 0;

    // Moves on by one step: the position + 1, the time-out count cleared.
    void moveToNextStep() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (QvlStateMachine)
};
