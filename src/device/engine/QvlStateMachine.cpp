#include "device/engine/QvlStateMachine.h"

#include "platform/ProgramClock.h"

QvlStateMachine::QvlStateMachine() = default;

QvlStateMachine::~QvlStateMachine() = default;

void QvlStateMachine::reset()
{
    result = resultIdle;
    finalStep = 0;
    stepIndex = 0;
    startTime = 0;
    finishTime = 0;
    timeoutCount = 0;
    running = false;
}

void QvlStateMachine::advance()
{
    moveToNextStep();
}

void QvlStateMachine::moveToNextStep() noexcept
{
    ++stepIndex;
    timeoutCount = 0;
}

void QvlStateMachine::addStep (int32_t code, bool isMandatory)
{
    steps.add (code);
    mandatory.add (isMandatory);
}

bool QvlStateMachine::isStepMandatory (int32_t index) const noexcept
{
    return juce::isPositiveAndBelow (index, mandatory.size()) && mandatory.getUnchecked (index);
}

void QvlStateMachine::setEvents (int32_t begin, int32_t end) noexcept
{
    beginEvent = begin;
    endEvent = end;
}

void QvlStateMachine::getEvents (int32_t& begin, int32_t& end) const noexcept
{
    begin = beginEvent;
    end = endEvent;
}

void QvlStateMachine::start()
{
    reset();
    running = true;
    startTime = ProgramClock::reading();
    result = resultRunning;
}

void QvlStateMachine::finish (int32_t newResult)
{
    running = false;
    result = newResult;
    finalStep = getStep (stepIndex);
    finishTime = ProgramClock::reading();
    startTimeAtFinish = startTime;
}

bool QvlStateMachine::setStepIndex (int32_t index) noexcept
{
    if (! juce::isPositiveAndBelow (index, steps.size()))
        return false;

    stepIndex = index;
    return true;
}

int32_t QvlStateMachine::getStep (int32_t index) const noexcept
{
    if (index < 0)
        return stepBegin;
    if (index >= steps.size())
        return stepComplete;
    return steps.getUnchecked (index);
}

bool QvlStateMachine::isStatusDelayOver() const noexcept
{
    return ProgramClock::elapsed (startTime, ProgramClock::reading()) > static_cast<uint32_t> (juce::jmax (0, statusDelayMs));
}
