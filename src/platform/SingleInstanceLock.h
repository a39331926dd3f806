#pragma once

#include <juce_events/juce_events.h>
#include <functional>

// One running instance of the editor per user: a lock file in the
// application-data folder and, beside it, a named pipe through which a
// refused instance tells the running one that it tried to start.
//
// The lock belongs to the folder, so each user (and each test HOME) has its
// own. It is an advisory lock on an open file: the system drops it when the
// process ends, however it ends. When the lock file cannot be created at all
// (no folder, no rights) nobody holds the lock and the instance may start.
//
// The running instance reads the pipe on the message thread (a short timer
// that never blocks) and calls its callback once per line received.
class SingleInstanceLock : private juce::Timer
{
public:
    static constexpr const char* lockFileName = "instance.lock";
    static constexpr const char* pipeFileName = "instance.pipe";
    // The line a refused instance sends.
    static constexpr const char* anotherInstanceLine = "another-instance";

    explicit SingleInstanceLock (const juce::File& folder);
    ~SingleInstanceLock() override;

    SingleInstanceLock (const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator= (const SingleInstanceLock&) = delete;

    enum class Outcome
    {
        acquired,     // this instance holds the lock
        unavailable,  // no lock could be made; nothing is held
        heldElsewhere // another instance holds it
    };

    // Takes the lock without waiting. With it, the pipe is made (if need be)
    // and read from then on, calling onLine with each line (without its end).
    Outcome acquire (std::function<void (const juce::String&)> onLine);

    bool isHeld() const noexcept { return lockFd >= 0; }

    // Sends one line to the instance that holds the lock; false when no one
    // reads the pipe.
    bool notifyRunningInstance (const juce::String& line = anotherInstanceLine) const;

    // Gives up the lock and stops reading the pipe.
    void release();

private:
    void timerCallback() override;

    juce::File folder;
    int lockFd = -1;
    int pipeFd = -1;
    juce::String pending;
    std::function<void (const juce::String&)> lineCallback;
};
