#pragma once

// Which test walks each row of the table of unit jobs (UnitJobs.h). A suite
// that runs the jobs of some rows against the simulated unit (each read
// refused and left unanswered, each write refused, in turn) registers those
// rows here, next to its walk:
//
//   const testsupport::UnitJobWalk walk { "ManagerUnitJobsTest", { UnitJobId::managerWritePresets, ... } };
//
// EveryUnitJob.IsWalkedByATest fails, by the job's name, for a row no suite
// walks, so a job added to the table without its starter is found.

#include "device/engine/UnitJobs.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport
{
inline std::map<UnitJobId, std::string>& unitJobWalks()
{
    static std::map<UnitJobId, std::string> walks;
    return walks;
}

struct UnitJobWalk
{
    UnitJobWalk (const char* suite, std::vector<UnitJobId> rows)
    {
        for (const auto id : rows)
            unitJobWalks()[id] = suite;
    }
};

// The rows registered by a suite, as its parameter list.
inline std::vector<UnitJobId> unitJobRowsOf (const std::vector<UnitJobId>& rows) { return rows; }

// The reads and writes of a row, one case each.
struct UnitJobFault
{
    UnitJobId id;
    UnitRequest request;
    bool isRead;      // else a write
    bool silent;      // left unanswered, else refused
};

inline std::vector<UnitJobFault> unitJobFaults (const std::vector<UnitJobId>& rows)
{
    std::vector<UnitJobFault> faults;
    for (const auto id : rows)
    {
        const auto& row = getUnitJob (id);
        for (int i = 0; i < row.numReads; ++i)
            for (const bool silent : { false, true })
                faults.push_back ({ id, row.reads[i], true, silent });
        for (int i = 0; i < row.numWrites; ++i)
            faults.push_back ({ id, row.writes[i], false, false });
    }
    return faults;
}

inline std::string unitJobFaultName (const UnitJobFault& fault)
{
    std::string name (getUnitJob (fault.id).name);
    std::string out;
    for (const char c : name)
        if (std::isalnum ((unsigned char) c))
            out += c;
    out += fault.isRead ? "_Read" : "_Write";
    out += fault.request.envelope ? "Command" : "Function";
    out += std::to_string (fault.request.number);
    out += fault.silent ? "_Silent" : "_Refused";
    return out;
}
}
