#include "device/engine/RunningWrites.h"

#include <algorithm>

const char* getRunningWriteKindName (RunningWriteKind kind)
{
    switch (kind)
    {
        case RunningWriteKind::engineOperation: return "an operation of the engine";
        case RunningWriteKind::managerWork: return "the memory manager's work";
        case RunningWriteKind::songsJob: return "a song or set list job";
        case RunningWriteKind::updaterSend: return "the firmware updater's send";
        case RunningWriteKind::updaterBackup: return "the firmware updater's backup";
        case RunningWriteKind::namInstall: return "the NAM model installer's run";
        case RunningWriteKind::numKinds: break;
    }
    return "";
}

juce::String getStoppedWriteText (const juce::String& name, const juce::String& endedBy)
{
    return name + " was stopped by " + endedBy + " before it had finished; the unit may hold only part of it.";
}

RunningWriteRegister& RunningWriteRegister::get()
{
    static RunningWriteRegister instance;
    return instance;
}

RunningWriteRegister::Enrolment RunningWriteRegister::enrol (RunningWriteKind kind, const juce::String& name,
                                                             StopFunction stop, std::function<bool()> whileRunning)
{
    const int id = nextId++;
    entries.push_back ({ id, { kind, name, std::move (stop) }, std::move (whileRunning) });
    return Enrolment (id);
}

std::vector<RunningWrite> RunningWriteRegister::getEnrolled() const
{
    std::vector<RunningWrite> writes;
    for (const auto& entry : entries)
        if (! entry.whileRunning || entry.whileRunning())
            writes.push_back (entry.write);
    return writes;
}

void RunningWriteRegister::Enrolment::setName (const juce::String& name)
{
    for (auto& entry : RunningWriteRegister::get().entries)
        if (entry.id == id)
            entry.write.name = name;
}

void RunningWriteRegister::Enrolment::withdraw()
{
    if (id == 0)
        return;
    auto& entries = RunningWriteRegister::get().entries;
    entries.erase (std::remove_if (entries.begin(), entries.end(), [this] (const Entry& e) { return e.id == id; }),
                   entries.end());
    id = 0;
}
