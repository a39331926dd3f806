// Every worker that talks to the unit sends through the one set of round
// trips (UnitRoundTrip): a scan of the sources finds the workers (the classes
// that derive from juce::Thread, however far down, and build requests for
// the unit) and fails on a raw send, a transfer started by hand or a reply
// taken without its status anywhere in their files. Every row of the table
// of unit jobs is walked by a test.

#include "device/engine/UnitJobs.h"
#include "device/engine/UnitRoundTrip.h"
#include "support/TestPaths.h"
#include "support/UnitJobStarters.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace unitroundtripscantest
{
namespace
{
juce::File sourceFolder()
{
    return juce::File (TARQON_SOURCE_DIR).getChildFile ("src");
}

// Class name to the classes it derives from, from every header of src/.
std::map<std::string, std::set<std::string>> baseClasses()
{
    std::map<std::string, std::set<std::string>> bases;
    const std::regex declaration (R"(class\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{)");
    const std::regex base (R"((?:public|protected|private)\s+([\w:]+))");
    for (const auto& file : sourceFolder().findChildFiles (juce::File::findFiles, true, "*.h"))
    {
        const auto text = file.loadFileAsString().toStdString();
        for (auto it = std::sregex_iterator (text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
        {
            const auto list = (*it)[2].str();
            for (auto b = std::sregex_iterator (list.begin(), list.end(), base); b != std::sregex_iterator(); ++b)
                bases[(*it)[1].str()].insert ((*b)[1].str());
        }
    }
    return bases;
}

bool derivesFromThread (const std::string& name, const std::map<std::string, std::set<std::string>>& bases, int depth = 0)
{
    if (name == "juce::Thread")
        return true;
    const auto found = bases.find (name);
    if (found == bases.end() || depth > 12)
        return false;
    for (const auto& b : found->second)
        if (derivesFromThread (b, bases, depth + 1))
            return true;
    return false;
}

// Every source file of src/ with its text, read once.
const std::vector<std::pair<juce::File, juce::String>>& allSources()
{
    static const auto sources = [] {
        std::vector<std::pair<juce::File, juce::String>> out;
        for (const auto& file : sourceFolder().findChildFiles (juce::File::findFiles, true, "*.cpp"))
            out.emplace_back (file, file.loadFileAsString());
        return out;
    }();
    return sources;
}

// The source files of a class: those whose names begin with the class's
// name (TarqonManageThread.cpp, TarqonManageThreadBlocks.cpp ...) and the one
// that defines its run.
juce::Array<juce::File> sourcesOf (const std::string& name)
{
    const juce::String className (name);
    juce::Array<juce::File> files;
    for (const auto& [file, text] : allSources())
        if (file.getFileName().startsWith (className) || text.contains (className + "::run()"))
            files.addIfNotAlreadyThere (file);
    return files;
}

// A worker that talks to the unit builds or sends requests for it.
bool talksToTheUnit (const juce::Array<juce::File>& files)
{
    for (const auto& file : files)
    {
        const auto text = file.loadFileAsString();
        if (text.contains ("SysExRequest") || text.contains ("codec.build") || text.contains ("roundTrips."))
            return true;
    }
    return false;
}

// What only the round trips may do.
const std::regex rawRequest (R"((->|\.)\s*enqueue\s*\(|startTransfer\s*\(|getReply\s*\(|getMultiMsgTimer\s*\(|waitForChange\s*\()");

// Threads that talk to the unit but run no job of it, each with its reason.
const std::map<std::string, const char*> notAJob {
    // The port scan asks every port who is there before any unit is known:
    // its answers are the identification itself, not a job's data.
    { "DeviceEnumeratorThread", "the port scan" },
    // The transport itself, on which the round trips are built.
    { "MidiProcessing", "the transport" },
};
}

TEST (EveryWorkerTalkingToTheUnit, SendsOnlyThroughTheRoundTrips)
{
    const auto bases = baseClasses();
    std::set<std::string> workers;
    for (const auto& [name, unused] : bases)
        if (derivesFromThread (name, bases) && notAJob.count (name) == 0)
        {
            const auto files = sourcesOf (name);
            if (talksToTheUnit (files))
                workers.insert (name);
        }

    // The scan finds the workers by itself; these must be among them.
    for (const auto* known : { "DeviceManagerThread", "TarqonManageThread", "SongSetListThread", "PresetCabBundleThread" })
        EXPECT_EQ (workers.count (known), 1u) << known << " was not found as a worker that talks to the unit";

    for (const auto& name : workers)
        for (const auto& file : sourcesOf (name))
        {
            if (file.getFileName() == "UnitRoundTrip.cpp")
                continue;
            juce::StringArray lines;
            file.readLines (lines);
            for (int i = 0; i < lines.size(); ++i)
            {
                const auto line = lines[i].toStdString();
                const auto code = line.substr (0, line.find ("//"));
                EXPECT_FALSE (std::regex_search (code, rawRequest))
                    << file.getFileName() << ":" << i + 1 << " (" << name << ") sends or takes a reply around the round trips: "
                    << lines[i].trim();
            }
        }
}

TEST (EveryUnitJob, IsWalkedByATest)
{
    for (int i = 0; i < numUnitJobs; ++i)
    {
        const auto& row = getUnitJobs()[i];
        if (row.id == UnitJobId::engineOperation)
            continue;   // the engine's operations are walked from the engine's table
        EXPECT_EQ (testsupport::unitJobWalks().count (row.id), 1u)
            << "\"" << row.name << "\" has a row in the table of unit jobs but no test walks it: register its starter.";
    }
}

TEST (EveryUnitJob, ChangesTheUnitOrFillsSomethingWithWhatItRead)
{
    for (int i = 0; i < numUnitJobs; ++i)
    {
        const auto& row = getUnitJobs()[i];
        if (row.id == UnitJobId::engineOperation)
            continue;
        EXPECT_TRUE (row.writesToUnit || row.writesElsewhere) << row.name;
        EXPECT_EQ (row.writesToUnit, row.numWrites > 0) << row.name << ": a job that writes to the unit names its writes";
        EXPECT_TRUE (row.numReads > 0 || row.writesToUnit) << row.name << ": a job that fills something names its reads";
    }
}
}
