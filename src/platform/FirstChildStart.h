#pragma once

#include <functional>

// Work that runs once: right after this process next starts a child process,
// or when runNow() is called, whichever comes first.
//
// Start-up uses it to read while the window system's set-up waits. Where no
// settings service answers on the display, that set-up starts a helper
// program to ask for the desktop's theme and waits for its answer, up to a
// fifth of a second, with the message thread idle; once the helper is
// started, workers can read in that time. Where nothing is started the work
// runs at runNow(), as it would without this.
//
// After a child start the work runs in this process, on the thread that
// started the child (the helper is started by the message thread), before
// that thread goes on. Runs and disarming are serialised across threads, so
// the work runs at most once and never after its object is gone. The work
// must be short (it may begin workers) and must not itself start a process.
// On systems without a fork of the process (Windows) only runNow() runs it.
class FirstChildStart
{
public:
    explicit FirstChildStart (std::function<void()> work);
    // The work no longer runs; should it be running on another thread, this
    // waits until it is done.
    ~FirstChildStart();

    FirstChildStart (const FirstChildStart&) = delete;
    FirstChildStart& operator= (const FirstChildStart&) = delete;

    // Runs the work now unless it ran already.
    void runNow();
    bool hasRun() const;

    // Runs every armed work; the process calls it, in the parent, after each
    // child start.
    static void runAfterChildStart();

private:
    // Takes this out of the armed list; the caller holds the list's lock.
    void disarm();

    std::function<void()> work;
    bool ran = false;
    FirstChildStart* next = nullptr;
};
