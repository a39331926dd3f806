#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

// The register of writes to the unit that are under way: what ending the
// connection now (quitting, pausing, showing the device list, changing a
// port) would cut half-way. The main window asks it before it touches the
// ports.
//
// A writer that outlives one engine operation (the NAM installer's run, a
// batch, a job on a worker) enrols itself here for as long as it writes,
// with the name the question shows and how it is stopped. The operations of
// the engine's table, the memory manager's work, the songs dialog's jobs
// and the firmware updater's transfers are found by the window itself.
//
// Message thread only.

// The kinds of write the register knows, one row each in runningWriteKinds.
enum class RunningWriteKind
{
    engineOperation,
    managerWork,
    songsJob,
    updaterSend,
    updaterBackup,
    namInstall,
    numKinds
};

// Every kind, in the order the question names them.
inline constexpr RunningWriteKind runningWriteKinds[] = { RunningWriteKind::engineOperation,
                                                          RunningWriteKind::managerWork,
                                                          RunningWriteKind::songsJob,
                                                          RunningWriteKind::updaterSend,
                                                          RunningWriteKind::updaterBackup,
                                                          RunningWriteKind::namInstall };
static_assert (std::size (runningWriteKinds) == static_cast<std::size_t> (RunningWriteKind::numKinds),
               "every kind of running write has its row in runningWriteKinds");

// The kind's name for the log and for test messages.
const char* getRunningWriteKindName (RunningWriteKind kind);

// One write under way: its kind, what the question calls it, and how it is
// stopped. `stop` is given what ends the connection ("quitting", "pausing
// communication" ...) and returns the text that says what the write left
// unwritten (logged), or nothing.
struct RunningWrite
{
    RunningWriteKind kind;
    juce::String name;
    std::function<juce::String (const juce::String& endedBy)> stop;
};

// What ends the writes when the unit goes away (the `endedBy` a stop is
// given then).
inline constexpr const char* unitGoneEndedByText = "the unit going away";

// The text logged for a write that was stopped before it had finished.
juce::String getStoppedWriteText (const juce::String& name, const juce::String& endedBy);

class RunningWriteRegister
{
public:
    using StopFunction = std::function<juce::String (const juce::String& endedBy)>;

    // A writer's place in the register, for as long as the object lives (or
    // until withdraw()). Move-only.
    class Enrolment
    {
    public:
        Enrolment() = default;
        ~Enrolment() { withdraw(); }
        Enrolment (Enrolment&& other) noexcept : id (std::exchange (other.id, 0)) {}
        Enrolment& operator= (Enrolment&& other) noexcept
        {
            if (this != &other)
            {
                withdraw();
                id = std::exchange (other.id, 0);
            }
            return *this;
        }
        Enrolment (const Enrolment&) = delete;
        Enrolment& operator= (const Enrolment&) = delete;

        bool isEnrolled() const noexcept { return id != 0; }
        // What the question calls the write from now on.
        void setName (const juce::String& name);
        void withdraw();

    private:
        friend class RunningWriteRegister;
        explicit Enrolment (int newId) : id (newId) {}
        int id = 0;
    };

    static RunningWriteRegister& get();

    // Enrols a write; it stays in the register until the enrolment goes.
    // With `whileRunning`, it counts only while that says so (a writer
    // enrolled for its owner's whole life, such as an operation of the
    // engine that changes the unit's preset on its way).
    [[nodiscard]] Enrolment enrol (RunningWriteKind kind, const juce::String& name, StopFunction stop,
                                   std::function<bool()> whileRunning = {});

    // Every enrolled write that runs now, in the order of enrolment.
    std::vector<RunningWrite> getEnrolled() const;

private:
    struct Entry
    {
        int id;
        RunningWrite write;
        std::function<bool()> whileRunning;
    };
    std::vector<Entry> entries;
    int nextId = 1;
};
