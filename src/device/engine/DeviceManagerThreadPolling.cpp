#include "device/engine/DeviceManagerThread.h"

#include "model/EffectIdentifiers.h"
#include "platform/ProgramClock.h"

namespace
{
constexpr int maxPollWaitMs = 20;

// The CPU load of the state record changes without the preset changing; it
// neither counts as a change nor is published.
bool differsOutsideIgnoredField (const PresetState& a, const PresetState& b) noexcept
{
    for (size_t i = 0; i < PresetState::size; ++i)
    {
        if (PresetState::isCpuLoadByte (i))
            continue;
        if (a.bytes[i] != b.bytes[i])
            return true;
    }
    return false;
}

// Milliseconds until a poll of the interval is due (it is due once more than
// the interval has passed), plus one; 1 when it is overdue.
int millisecondsUntilDue (uint32_t last, uint32_t now, uint32_t interval) noexcept
{
    const auto elapsed = ProgramClock::elapsed (last, now);
    if (elapsed >= interval)
        return 1;
    return static_cast<int> (juce::jmin<uint32_t> (interval - elapsed + 1, 0x7FFFFFFF));
}
}

void DeviceManagerThread::jobPollCurrentPreset()
{
    bool firstRound = true;

    while (! threadShouldExit())
    {
        bool statePaused = false, recordPaused = false;
        {
            const juce::ScopedLock pl (publishLock);
            statePaused = statePollPaused;
            recordPaused = recordPollPaused;
        }
        const auto now = ProgramClock::reading();

        // The state poll; the first round reads the state at once.
        bool publish = firstRound;
        if (! statePaused && statePollInterval != 0
            && (firstRound || ProgramClock::elapsed (lastStatePoll, now) > statePollInterval))
        {
            readPresetState (true);
            lastStatePoll = now;
            publish = true;
        }
        firstRound = false;

        // Publication, and whether the state changed since the last one.
        bool changed = false;
        if (publish)
        {
            const juce::ScopedLock pl (publishLock);
            const juce::ScopedLock sl (stateLock);
            changed = differsOutsideIgnoredField (presetState, publishedState);
            // The field at byte 12 (the preset's CPU load) changes all the
            // time: it decides nothing, but the pages show it as read.
            publishedState = presetState;
            publishedValid = stateValid;
        }

        // The record poll: on its interval, or at once after a change.
        if (! recordPaused && recordPollInterval != 0
            && (changed || ProgramClock::elapsed (lastRecordPoll, now) > recordPollInterval))
        {
            const auto round = ++recordPollsBegun;
            readAllBlockRecords();
            lastRecordPoll = now;

            const juce::ScopedLock pl (publishLock);
            const juce::ScopedLock rl (recordLock);
            publishedRecords = blockRecords;
            publishedRecordRound = round;
        }

        if (threadShouldExit())
            break;

        // Sleep until the next poll is due, at most 20 ms, so that a stop
        // request and a resumed poll are seen quickly.
        const auto later = ProgramClock::reading();
        int waitMs = maxPollWaitMs;
        if (! statePaused && statePollInterval != 0)
            waitMs = juce::jmin (waitMs, millisecondsUntilDue (lastStatePoll, later, statePollInterval));
        if (! recordPaused && recordPollInterval != 0)
            waitMs = juce::jmin (waitMs, millisecondsUntilDue (lastRecordPoll, later, recordPollInterval));
        wait (juce::jmax (1, waitMs));
    }

    const juce::ScopedLock pl (publishLock);
    publishedValid = false;
    publishedState = PresetState {};
    publishedRecords.clear();
}

void DeviceManagerThread::readAllBlockRecords()
{
    setStatusText ({});

    const juce::ScopedLock rl (recordLock);
    blockRecords.clearQuick();

    const auto readInto = [this] (uint16_t effectId) {
        // A record that cannot be read stays zeroed and is kept in its place.
        BlockStatus record;
        readBlockRecord (effectId, record);
        blockRecords.add (record);
    };

    {
        const juce::ScopedLock sl (stateLock);
        for (int cell = 0; cell < Grid::numCells && ! threadShouldExit(); ++cell)
            if (const auto blockId = presetState.getCell (cell).blockId; blockId != 0)
                readInto (blockId);
    }

    for (const int effectId : { EffectId::control, EffectId::footController, EffectId::performance })
    {
        if (threadShouldExit())
            break;
        readInto (static_cast<uint16_t> (effectId));
    }
}
