#pragma once

#include <atomic>

// The connection gate's agreement, as the transport asks for it: every call
// of MidiProcessing that closes, stops or pauses the unit's ports (and so
// ends the connection) takes one, so that no new end of the connection can
// be written without passing the gate first.
//
// The gate (the main window) makes them, behind its question about the
// writes under way; the application's shut-down makes the last one, after
// the quit has passed the gate. A pass made by default is none: the
// transport refuses it (and fails loudly in test and debug builds).
//
// Move-only: a pass belongs to one end, and whoever holds the ports for that
// end (the device list's scan, the firmware updater's port choice) is lent
// it by reference for as long as the end lasts.
class PortPass
{
public:
    PortPass() = default;
    PortPass (PortPass&& other) noexcept : valid (other.valid.exchange (false)) {}
    PortPass& operator= (PortPass&& other) noexcept
    {
        if (this != &other)
            valid = other.valid.exchange (false);
        return *this;
    }
    PortPass (const PortPass&) = delete;
    PortPass& operator= (const PortPass&) = delete;

    // Read by the thread the pass is lent to (the device list's scan) while
    // the message thread may spend it: atomic.
    explicit operator bool() const noexcept { return valid.load(); }
    // The end is done: the pass opens nothing more.
    void spend() noexcept { valid = false; }

private:
    friend class MainAppWindow;          // the gate
    friend class TarqonEditApplication;  // the shut-down, after the quit passed the gate
    friend struct PortPassForTests;      // tests/support only (a source scan keeps it out of the program)
    struct Issued {};
    explicit PortPass (Issued) noexcept : valid (true) {}
    std::atomic<bool> valid { false };
};
