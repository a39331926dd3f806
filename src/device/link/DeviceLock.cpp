#include "device/link/DeviceLock.h"

#include "platform/UserMessages.h"

namespace
{
bool isLockNameCharacter (juce::juce_wchar c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || c == '.' || c == '_' || c == '-';
}

juce::String lockNamePart (const juce::String& portName)
{
    juce::String part;
    for (auto c : portName.trim())
        part << (isLockNameCharacter (c) ? juce::String::charToString (c) : juce::String ("-"));
    return part;
}

void exitAndFree (std::unique_ptr<juce::InterProcessLock>& lock)
{
    if (lock != nullptr)
    {
        lock->exit();
        lock.reset();
    }
}
}

DeviceLock::~DeviceLock()
{
    exitAndFree (lock);
}

juce::String deviceLockName (int modelId, const juce::String& inputPortName, const juce::String& outputPortName)
{
    return "QVL." + juce::String::toHexString (modelId & 0xffff).toUpperCase() + "."
         + lockNamePart (inputPortName) + "." + lockNamePart (outputPortName);
}

juce::String deviceInUseText (const juce::String& productName)
{
    return juce::String ("The device you selected is in use by another Quorvel Audio application.\n\n")
         + "Please quit that application before continuing with " + productName + ".";
}

bool acquireDeviceLock (DeviceLock& holder, int modelId, const juce::String& inputPortName,
                        const juce::String& outputPortName, bool showAlert)
{
    // A holder never holds two locks: the old one goes first, even when the
    // new one has the same name.
    exitAndFree (holder.lock);

    holder.lock = std::make_unique<juce::InterProcessLock> (deviceLockName (modelId, inputPortName, outputPortName));
    if (holder.lock->enter (0))
        return true;

    holder.lock.reset();
    if (showAlert)
        UserMessages::get().showMessage (UserMessages::Icon::info, "Tarqon-Edit III", deviceInUseText ("Tarqon-Edit III"));
    return false;
}

void releaseDeviceLock (DeviceLock& holder)
{
    exitAndFree (holder.lock);
}
