#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// Keeps other programs from talking to a unit while this one does. The lock is
// a system-wide named lock whose name is made from the unit's model and the
// two port names; a process that already holds the lock of the same unit on
// the same ports makes the attempt fail.
//
// The holder owns at most one lock and is used on the message thread only.
class DeviceLock
{
public:
    DeviceLock() = default;
    // Exits and frees a held lock.
    ~DeviceLock();

    DeviceLock (const DeviceLock&) = delete;
    DeviceLock& operator= (const DeviceLock&) = delete;

    // Whether the holder holds a lock.
    bool isHeld() const noexcept { return lock != nullptr; }

private:
    friend bool acquireDeviceLock (DeviceLock&, int, const juce::String&, const juce::String&, bool);
    friend void releaseDeviceLock (DeviceLock&);

    std::unique_ptr<juce::InterProcessLock> lock;
};

// The lock's name: "QVL." and the model id in upper-case hexadecimal, then
// ".", the input port name, "." and the output port name. Each port name is
// trimmed, and every character other than A-Z, a-z, 0-9, ".", "_" and "-"
// becomes "-": the name becomes a file name, so a port name can neither
// leave the lock folder nor make an invalid name.
// Model 16 on two ports named "Tarqon III" gives "QVL.10.Tarqon-III.Tarqon-III".
juce::String deviceLockName (int modelId, const juce::String& inputPortName, const juce::String& outputPortName);

// Takes the lock for the unit and port pair without waiting, giving up any
// lock the holder held before. True when this process now holds it. When
// another process holds it, the holder is left empty and, with showAlert,
// the user is told to quit the other program.
bool acquireDeviceLock (DeviceLock& holder, int modelId, const juce::String& inputPortName,
                        const juce::String& outputPortName, bool showAlert);

// Exits and frees the held lock; nothing when the holder is empty.
void releaseDeviceLock (DeviceLock& holder);

// The text told to the user when another program holds the unit; productName
// names the program that wants it.
juce::String deviceInUseText (const juce::String& productName);
