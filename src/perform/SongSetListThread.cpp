#include "perform/SongSetListThread.h"
#include "device/engine/UnitJobs.h"
#include "platform/WorkerStop.h"

#include <cstring>
#include <vector>

namespace
{
static_assert (static_cast<int> (UnitJobId::songImportSongs) - static_cast<int> (UnitJobId::songDeleteSetListSlot)
                   == SongSetListThread::importSongsJob - SongSetListThread::deleteSetListSlotJob,
               "one row of the unit jobs per song job, in job code order");

constexpr int32_t songSetValueCommand = 9;
constexpr int32_t songResetCommand = 15;
}

SongSetListThread::SongSetListThread (const FirmwareVersion& unit)
    : DeviceManagerThread (unit, juce::String())
{
}

SongSetListThread::~SongSetListThread()
{
    // The remaining requests fail without being sent once the thread is
    // asked to exit, so the job ends within one round trip.
    workerstop::stop (*this, stopWaitMs);
}

bool SongSetListThread::shouldReadParameter (int, int)
{
    return false;
}

void SongSetListThread::readAllCabNames (bool, bool) {}
void SongSetListThread::readCabNames (int) {}

//==============================================================================
bool SongSetListThread::startJob (int32_t code)
{
    if (isThreadRunning())
        return false;

    job = code;
    failedRequests = 0;
    // The job's row of the table of unit jobs (rows in job code order).
    roundTrips.beginJob (&getUnitJob (static_cast<UnitJobId> (static_cast<int> (UnitJobId::songDeleteSetListSlot)
                                                              + code - deleteSetListSlotJob)));
    unreadItems.clearQuick();
    setStatusText ({});
    // The operation argument of the base class is not used by these jobs.
    return startOperation (code, 0);
}

bool SongSetListThread::startDeleteSetListSlot (int32_t list, int32_t slotNumber)
{
    if (isThreadRunning())
        return false;
    setList = list;
    slot = slotNumber;
    return startJob (deleteSetListSlotJob);
}

bool SongSetListThread::startClearSetList (int32_t list)
{
    if (isThreadRunning())
        return false;
    setList = list;
    return startJob (clearSetListJob);
}

bool SongSetListThread::startExportSetLists (int32_t list)
{
    if (isThreadRunning())
        return false;
    setList = list;
    return startJob (exportSetListsJob);
}

bool SongSetListThread::startImportSetLists (int32_t list, const juce::Array<SetListData>& records)
{
    if (isThreadRunning())
        return false;
    setList = list;
    setLists = records;
    return startJob (importSetListsJob);
}

bool SongSetListThread::startClearSection (int32_t songNumber, int32_t section)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    sectionA = section;
    return startJob (clearSectionJob);
}

bool SongSetListThread::startCopySection (int32_t songNumber, int32_t fromSection, int32_t toSection)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    sectionA = fromSection;
    sectionB = toSection;
    return startJob (copySectionJob);
}

bool SongSetListThread::startSwapSections (int32_t songNumber, int32_t section, int32_t otherSection)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    sectionA = section;
    sectionB = otherSection;
    return startJob (swapSectionsJob);
}

bool SongSetListThread::startSetAllSectionPresets (int32_t songNumber, int32_t preset)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    presetValue = preset;
    return startJob (setAllSectionPresetsJob);
}

bool SongSetListThread::startClearSong (int32_t songNumber)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    return startJob (clearSongJob);
}

bool SongSetListThread::startReadSong (int32_t songNumber)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    return startJob (readSongJob);
}

bool SongSetListThread::startWriteSong (int32_t songNumber, const SongData& record)
{
    if (isThreadRunning())
        return false;
    song = songNumber;
    songRecord = record;
    return startJob (writeSongJob);
}

bool SongSetListThread::startClearSongs()
{
    return startJob (clearSongsJob);
}

bool SongSetListThread::startExportSongs()
{
    return startJob (exportSongsJob);
}

bool SongSetListThread::startImportSongs (const juce::Array<SongData>& records)
{
    if (isThreadRunning())
        return false;
    songs = records;
    return startJob (importSongsJob);
}

//==============================================================================
void SongSetListThread::getSongs (juce::Array<SongData>& out) const
{
    if (! isThreadRunning())
        out.addArray (songs);
}

void SongSetListThread::getSetLists (juce::Array<SetListData>& out) const
{
    if (! isThreadRunning())
        out.addArray (setLists);
}

void SongSetListThread::getSong (SongData& out) const
{
    if (! isThreadRunning())
        out = songRecord;
}

juce::Array<int> SongSetListThread::getUnreadItems() const
{
    return isThreadRunning() ? juce::Array<int>() : unreadItems;
}

//==============================================================================
void SongSetListThread::run()
{
    switch (job)
    {
        case deleteSetListSlotJob: deleteSetListSlot(); break;
        case clearSetListJob:
            clearSetList();
            endJob (juce::String::formatted ("set list %d is cleared only in part.", setList + 1));
            break;
        case exportSetListsJob: exportSetLists(); break;
        case importSetListsJob:
            importSetLists();
            endJob ("the set lists on the unit hold only part of what was imported.");
            break;
        case clearSectionJob:
            clearSection (song, sectionA);
            endJob (juce::String::formatted ("section %d of song %d is cleared only in part.", sectionA + 1, song + 1));
            break;
        case copySectionJob: copySection(); break;
        case swapSectionsJob: swapSections(); break;
        case setAllSectionPresetsJob:
            setAllSectionPresets();
            endJob (juce::String::formatted ("not every section of song %d took the preset.", song + 1));
            break;
        case clearSongJob:
            clearSong (song);
            endJob (juce::String::formatted ("song %d is cleared only in part.", song + 1));
            break;
        case readSongJob:
            if (! readSong (song, songRecord))
                unreadItems.add (song);
            break;
        case writeSongJob:
            writeSong (song, songRecord);
            endJob (juce::String::formatted ("song %d on the unit holds only part of what was written.", song + 1));
            break;
        case clearSongsJob:
            clearAllSongs();
            endJob ("the songs on the unit are cleared only in part.");
            break;
        case exportSongsJob: exportAllSongs(); break;
        case importSongsJob:
            importAllSongs();
            endJob ("the songs on the unit hold only part of what was imported.");
            break;
        default: break;
    }
}

void SongSetListThread::endJob (const juce::String& outcome)
{
    // A job that set its own reason keeps it.
    if (getFailureText().isEmpty())
        endWritingJob (outcome);
}

//==============================================================================
bool SongSetListThread::setValue (int paramId, int32_t value)
{
    // The write counts only when the unit took it: a reply with an error
    // status is a refusal.
    juce::MidiMessage message;
    const auto asFloat = static_cast<float> (value);
    uint32_t valueBits = 0;
    std::memcpy (&valueBits, &asFloat, sizeof (valueBits));
    const bool done = ! threadShouldExit()
                      && codec.buildCommand (message, static_cast<uint32_t> (songSetValueCommand), songEffectId,
                                             static_cast<uint32_t> (paramId), valueBits)
                      && writeRoundTrip (message);
    if (! done)
        ++failedRequests;
    return done;
}

bool SongSetListThread::resetValue (int paramId)
{
    juce::MidiMessage message;
    const bool done = ! threadShouldExit()
                      && codec.buildCommand (message, static_cast<uint32_t> (songResetCommand), songEffectId,
                                             static_cast<uint32_t> (paramId), 0)
                      && writeRoundTrip (message);
    if (! done)
        ++failedRequests;
    return done;
}

bool SongSetListThread::readValue (int paramId, int32_t& value)
{
    const bool done = ! threadShouldExit() && getParameter (songEffectId, static_cast<uint16_t> (paramId), value);
    if (! done)
        ++failedRequests;
    return done;
}

bool SongSetListThread::readText (int paramId, juce::String& text)
{
    float value = 0.0f;
    const bool done = ! threadShouldExit()
                      && getParameterValue (songEffectId, static_cast<uint16_t> (paramId), value, text);
    if (! done)
        ++failedRequests;
    return done;
}

juce::Array<int> SongSetListThread::setListTargets() const
{
    juce::Array<int> targets;
    if (setList < 0)
        for (int d = 0; d < setListCount; ++d)
            targets.add (d);
    else if (isSetListNumber (setList))
        targets.add (setList);
    return targets;
}

//==============================================================================
void SongSetListThread::writeName (int firstParamId, const juce::String& text)
{
    const auto values = packNameParameters (text);
    for (int k = 0; k < nameParameterCount; ++k)
        setValue (firstParamId + k, values[static_cast<size_t> (k)]);
}

void SongSetListThread::writeSong (int songNumber, const SongData& record)
{
    // Out-of-range numbers would address other parameters of the map.
    if (! isSongNumber (songNumber))
        return;

    writeName (songNameParameter (songNumber), record.name);
    for (int s = 0; s < songSectionCount; ++s)
    {
        const auto& section = record.sections[static_cast<size_t> (s)];
        writeName (sectionNameParameter (songNumber, s), section.name);
        setValue (sectionPresetParameter (songNumber, s), section.preset);
        setValue (sectionSceneParameter (songNumber, s), section.scene);
    }
}

bool SongSetListThread::readSong (int songNumber, SongData& record)
{
    record = SongData();
    record.id = songNumber;
    if (! isSongNumber (songNumber))
        return false;

    bool whole = true;
    juce::String text;
    if (readText (songNameParameter (songNumber), text))
        record.name = text;
    else
        whole = false;

    for (int s = 0; s < songSectionCount; ++s)
    {
        auto& section = record.sections[static_cast<size_t> (s)];
        if (readText (sectionNameParameter (songNumber, s), text))
            section.name = text;
        else
            whole = false;
        int32_t value = 0;
        if (readValue (sectionPresetParameter (songNumber, s), value))
            section.preset = value;
        else
            whole = false;
        if (readValue (sectionSceneParameter (songNumber, s), value))
            section.scene = value;
        else
            whole = false;
    }
    return whole;
}

void SongSetListThread::clearSection (int songNumber, int section)
{
    if (! isSongNumber (songNumber) || ! isSongSection (section))
        return;

    const int first = sectionNameParameter (songNumber, section);
    for (int k = 0; k < nameParameterCount; ++k)
        resetValue (first + k);
    setValue (sectionPresetParameter (songNumber, section), 0);
    setValue (sectionSceneParameter (songNumber, section), 0);
}

void SongSetListThread::clearSong (int songNumber)
{
    if (! isSongNumber (songNumber))
        return;

    for (int s = songSectionCount - 1; s >= 0; --s)
        clearSection (songNumber, s);
    const int first = songNameParameter (songNumber);
    for (int k = 0; k < nameParameterCount; ++k)
        resetValue (first + k);
}

//==============================================================================
void SongSetListThread::deleteSetListSlot()
{
    if (! isSetListNumber (setList) || ! isSetListSlot (slot))
        return;

    setStatusText ("SetList: deleting song from setlist");

    // Every slot that moves up is read before anything is written: a slot
    // that could not be read would otherwise be skipped while the slots
    // after it still move, and another song would be lost.
    std::array<int32_t, setListSlotCount> moved {};
    for (int i = slot + 1; i < setListSlotCount; ++i)
    {
        if (! readValue (setListSlotParameter (setList, i), moved[(size_t) i - 1]))
        {
            if (! threadShouldExit())
                markFailed (juce::String::formatted ("Nothing was deleted from set list %d: slot %d could not be read from the unit.",
                                                     setList + 1, i + 1));
            return;
        }
    }

    // The later slots move up one place and the last becomes empty. The
    // first write the unit refuses ends the job: the slot it left keeps its
    // song, which the slot before it now holds as well, so no song is lost.
    for (int i = slot; i < setListSlotCount; ++i)
    {
        if (setValue (setListSlotParameter (setList, i), moved[(size_t) i]))
            continue;
        if (threadShouldExit())
            return;
        juce::String text = juce::String::formatted ("Slot %d of set list %d could not be written: ", i + 1, setList + 1);
        if (i == slot)
            text << "nothing was deleted.";
        else
            text << juce::String::formatted ("the song of slot %d now stands in slots %d and %d, and the slots after it were not moved up.",
                                             i + 1, i, i + 1);
        markFailed (text);
        return;
    }
}

void SongSetListThread::clearSetList()
{
    if (! isSetListNumber (setList))
        return;

    for (int j = 0; j < setListSlotCount && ! threadShouldExit(); ++j)
    {
        setStatusText (juce::String::formatted ("Clearing SetList Song: %d of %d", j + 1, setListSlotCount));
        setValue (setListSlotParameter (setList, j), 0);
    }
}

void SongSetListThread::exportSetLists()
{
    setLists.clearQuick();
    for (const int d : setListTargets())
    {
        SetListData record;
        record.id = d;
        juce::String text;
        bool whole = readText (setListNameParameter (d), text);
        if (whole)
            record.name = text;

        for (int j = 0; j < setListSlotCount; ++j)
        {
            setStatusText (juce::String::formatted ("Exporting Setlist %d: Song %d of %d", d + 1, j + 1, setListSlotCount));
            int32_t value = 0;
            const bool read = readValue (setListSlotParameter (d, j), value);
            record.songs[static_cast<size_t> (j)] = read ? value : 0;
            whole = whole && read;
        }
        if (! whole)
            unreadItems.add (d);
        setLists.add (record);
    }
    setStatusText ("Export complete.");
}

void SongSetListThread::importSetLists()
{
    // The i-th target takes the i-th record; a record's own id is not used.
    const auto targets = setListTargets();
    for (int i = 0; i < targets.size() && i < setLists.size(); ++i)
    {
        const int d = targets[i];
        const auto& record = setLists.getReference (i);
        writeName (setListNameParameter (d), record.name);
        for (int h = 0; h < setListSlotCount; ++h)
        {
            setStatusText (juce::String::formatted ("Importing Setlist to %d: Song %d of %d", d + 1, h + 1, setListSlotCount));
            setValue (setListSlotParameter (d, h), record.songs[static_cast<size_t> (h)]);
        }
    }
    setStatusText ("Import complete.");
}

std::array<int, SongSetListThread::sectionValueCount> SongSetListThread::sectionParameters (int songNumber, int section)
{
    std::array<int, sectionValueCount> ids {};
    const int name = sectionNameParameter (songNumber, section);
    for (int k = 0; k < nameParameterCount; ++k)
        ids[(size_t) k] = name + k;
    ids[nameParameterCount] = sectionPresetParameter (songNumber, section);
    ids[nameParameterCount + 1] = sectionSceneParameter (songNumber, section);
    return ids;
}

bool SongSetListThread::readSection (int section, std::array<int32_t, sectionValueCount>& values)
{
    const auto ids = sectionParameters (song, section);
    for (size_t k = 0; k < ids.size(); ++k)
        if (! readValue (ids[k], values[k]))
            return false;
    return true;
}

void SongSetListThread::copySection()
{
    if (! isSongNumber (song) || ! isSongSection (sectionA) || ! isSongSection (sectionB))
        return;

    // The whole source is read before the target is written: nothing is
    // written from a value that could not be read.
    std::array<int32_t, sectionValueCount> values {};
    if (! readSection (sectionA, values))
    {
        if (! threadShouldExit())
            markFailed (juce::String::formatted ("Nothing was copied: section %d of song %d could not be read from the unit.",
                                                 sectionA + 1, song + 1));
        return;
    }

    const auto target = sectionParameters (song, sectionB);
    for (size_t k = 0; k < target.size(); ++k)
    {
        if (setValue (target[k], values[k]))
            continue;
        if (! threadShouldExit())
            markFailed (juce::String::formatted ("Section %d of song %d could not be written: it holds only part of section %d.",
                                                 sectionB + 1, song + 1, sectionA + 1));
        return;
    }
}

void SongSetListThread::swapSections()
{
    if (! isSongNumber (song) || ! isSongSection (sectionA) || ! isSongSection (sectionB))
        return;

    setStatusText ("Swapping song sections...");

    // Both sections are read whole before anything is written.
    std::array<int32_t, sectionValueCount> valuesA {}, valuesB {};
    const bool readA = readSection (sectionA, valuesA);
    if (! readA || ! readSection (sectionB, valuesB))
    {
        if (! threadShouldExit())
            markFailed (juce::String::formatted ("Nothing was swapped: section %d of song %d could not be read from the unit.",
                                                 (readA ? sectionB : sectionA) + 1, song + 1));
        return;
    }

    // Each pair is exchanged, B taking A's value first. When the unit
    // refuses a write, what was written is put back, so that neither
    // section is left holding the other's value in place of its own.
    const auto idsA = sectionParameters (song, sectionA), idsB = sectionParameters (song, sectionB);
    struct Written
    {
        int paramId;
        int32_t previous;
    };
    std::vector<Written> written;
    const auto write = [&] (int paramId, int32_t value, int32_t previous) {
        if (! setValue (paramId, value))
            return false;
        written.push_back ({ paramId, previous });
        return true;
    };
    for (size_t k = 0; k < idsA.size(); ++k)
    {
        if (write (idsB[k], valuesA[k], valuesB[k]) && write (idsA[k], valuesB[k], valuesA[k]))
            continue;
        if (threadShouldExit())
            return;
        bool restored = true;
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            restored = setValue (it->paramId, it->previous) && restored;
        markFailed (juce::String::formatted ("Sections %d and %d of song %d could not be swapped: the unit refused a write, ",
                                             sectionA + 1, sectionB + 1, song + 1)
                    + (restored ? juce::String ("and both sections were put back as they were.")
                                : juce::String ("and they could not be put back: each may now hold part of the other.")));
        return;
    }
}

void SongSetListThread::setAllSectionPresets()
{
    if (! isSongNumber (song))
        return;

    setStatusText ("Setting song sections to preset...");
    for (int s = 0; s < songSectionCount; ++s)
        setValue (sectionPresetParameter (song, s), presetValue);
}

void SongSetListThread::clearAllSongs()
{
    for (int i = 0; i < songCount; ++i)
    {
        setStatusText (juce::String::formatted ("Clearing Song: %d of %d", i + 1, songCount));
        clearSong (i);
    }
    setStatusText ("Clear complete.");
}

void SongSetListThread::exportAllSongs()
{
    songs.clearQuick();
    for (int i = 0; i < songCount; ++i)
    {
        setStatusText (juce::String::formatted ("Exporting Song: %d of %d", i + 1, songCount));
        SongData record;
        if (! readSong (i, record))
            unreadItems.add (i);
        songs.add (record);
    }
    setStatusText ("Export complete.");
}

void SongSetListThread::importAllSongs()
{
    // Records go to the song their id names, not by position; ids outside
    // 0 to 127 are skipped.
    const int n = songs.size();
    for (int i = 0; i < n; ++i)
    {
        setStatusText (juce::String::formatted ("Importing Song: %d of %d", i + 1, n));
        const auto& record = songs.getReference (i);
        if (isSongNumber (record.id))
            writeSong (record.id, record);
    }
    setStatusText ("Import complete.");
}
