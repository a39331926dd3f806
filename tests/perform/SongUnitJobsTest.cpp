// The song worker's jobs, walked from their rows of the table of unit jobs
// against the simulated unit: the first request of each read the row names
// refused and left unanswered in turn, the first of each write refused. A job
// that writes writes nothing after a read it depends on failed; every job
// either fails with its own words (never a time-out or a bare count) or, for
// a job that only reads, names the songs or set lists it could not read and
// gives nothing of them.

#include "perform/SongSetListFixture.h"

#include "device/engine/UnitRoundTrip.h"
#include "support/UnitJobStarters.h"

namespace songunitjobstest
{
namespace
{
using songsetlistfixture::songUnitFirmware;
using testsupport::UnitJobFault;

const std::vector<UnitJobId> songRows {
    UnitJobId::songDeleteSetListSlot, UnitJobId::songClearSetList, UnitJobId::songExportSetLists,
    UnitJobId::songImportSetLists,    UnitJobId::songClearSection, UnitJobId::songCopySection,
    UnitJobId::songSwapSections,      UnitJobId::songSetAllSectionPresets, UnitJobId::songClearSong,
    UnitJobId::songReadSong,          UnitJobId::songWriteSong,    UnitJobId::songClearSongs,
    UnitJobId::songExportSongs,       UnitJobId::songImportSongs,
};

const testsupport::UnitJobWalk walk { "SongUnitJobsTest", songRows };

class SongUnitJobsTest : public songsetlistfixture::SongSetListFixture, public ::testing::WithParamInterface<UnitJobFault>
{
protected:
    static SongData someSong (int id)
    {
        SongData song;
        song.id = id;
        song.name = "Walked";
        for (int s = 0; s < songSectionCount; ++s)
        {
            song.sections[(size_t) s].name = "Part " + juce::String (s + 1);
            song.sections[(size_t) s].preset = 20 + s;
            song.sections[(size_t) s].scene = 1 + s % 8;
        }
        return song;
    }

    // Starts the row's job; false when it did not start.
    static bool startJobOf (SongSetListThread& thread, UnitJobId id)
    {
        SetListData list;
        list.name = "Walked";
        for (int j = 0; j < setListSlotCount; ++j)
            list.songs[(size_t) j] = 40 - j;

        switch (id)
        {
            case UnitJobId::songDeleteSetListSlot: return thread.startDeleteSetListSlot (1, 1);
            case UnitJobId::songClearSetList: return thread.startClearSetList (1);
            case UnitJobId::songExportSetLists: return thread.startExportSetLists (1);
            case UnitJobId::songImportSetLists: return thread.startImportSetLists (1, { list });
            case UnitJobId::songClearSection: return thread.startClearSection (2, 1);
            case UnitJobId::songCopySection: return thread.startCopySection (2, 1, 4);
            case UnitJobId::songSwapSections: return thread.startSwapSections (2, 0, 3);
            case UnitJobId::songSetAllSectionPresets: return thread.startSetAllSectionPresets (2, 9);
            case UnitJobId::songClearSong: return thread.startClearSong (2);
            case UnitJobId::songReadSong: return thread.startReadSong (2);
            case UnitJobId::songWriteSong: return thread.startWriteSong (2, someSong (2));
            case UnitJobId::songClearSongs: return thread.startClearSongs();
            case UnitJobId::songExportSongs: return thread.startExportSongs();
            case UnitJobId::songImportSongs: return thread.startImportSongs ({ someSong (2) });
            default:
                ADD_FAILURE() << "no starter for " << getUnitJob (id).name;
                return false;
        }
    }

    // The set-value and reset requests that reached the unit after the
    // faulted request.
    int writesAfterTheFault (const UnitJobFault& fault)
    {
        int count = 0;
        bool faulted = false;
        for (const auto& e : songRequests())
        {
            if (! faulted && e.command == fault.request.number)
            {
                faulted = true;
                continue;
            }
            if (faulted)
                count += e.command == 9 || e.command == 15 ? 1 : 0;
        }
        EXPECT_TRUE (faulted) << "the request was never sent";
        return count;
    }
};

TEST_P (SongUnitJobsTest, TheJobFailsWithItsOwnWordsAndWritesNothingAfterAFailedRead)
{
    const auto& fault = GetParam();
    ASSERT_TRUE (fault.request.envelope);
    // Set list 2 holds songs 1 to 32; song 3 has six sections.
    for (int j = 0; j < setListSlotCount; ++j)
        put (setListSlotParameter (1, j), j + 1);
    for (int s = 0; s < songSectionCount; ++s)
    {
        putName (sectionNameParameter (2, s), "Section " + juce::String (s + 1));
        put (sectionPresetParameter (2, s), 10 + s);
        put (sectionSceneParameter (2, s), s + 1);
    }

    auto& clock = useManualClock();
    unit->clearLog();
    unit->setCommandFaultOnNth (fault.request.number, 1, fault.silent ? -1 : (int) SimStatus::notAvailable);
    SongSetListThread thread (songUnitFirmware());
    ASSERT_TRUE (startJobOf (thread, fault.id));
    // A request left unanswered ends with its time-out, which passes with
    // the clock.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (fault.silent)
            clock.advance (500);
        return ! thread.isThreadRunning();
    }, 120000));
    unit->setCommandFaultOnNth (fault.request.number, 0, 0);

    const auto& row = getUnitJob (fault.id);
    const auto told = thread.getFailureText();
    if (row.writesToUnit)
    {
        // A writing job fails, in its own words.
        EXPECT_TRUE (thread.hasFailed());
        EXPECT_TRUE (told.isNotEmpty()) << "nothing to tell";
        EXPECT_FALSE (told.containsIgnoreCase ("time-out")) << told;
        EXPECT_FALSE (told.contains ("requests to the unit failed")) << told;
        if (fault.isRead)
        {
            EXPECT_EQ (writesAfterTheFault (fault), 0) << told;
        }
    }
    else
    {
        // A job that only reads names what it could not read, and the dialog
        // takes nothing of it.
        EXPECT_FALSE (thread.getUnreadItems().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, SongUnitJobsTest, ::testing::ValuesIn (testsupport::unitJobFaults (songRows)),
                          [] (const auto& info) { return testsupport::unitJobFaultName (info.param); });
}
}
