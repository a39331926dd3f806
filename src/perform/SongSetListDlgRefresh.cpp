// The songs dialog's view of the unit: the cache of names, slots and the
// selected song's sections, the refresh on the main window's tick, the
// replies that fill it, the preset scene information, the preset lists,
// the section widgets drawn from the cache, and the observation of a job.

#include "perform/SongSetListDlg.h"

#include "base/GlobalConfiguration.h"
#include "base/SharedUtilities.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "widgets/PanelHost.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/TarqonReadout.h"

#include <cstring>

namespace songsetlistrefresh
{
// The page interval of the songs dialog: r x 500 ms.
constexpr size_t refreshInterval = 7;
constexpr int sceneNameOffset = 48;
constexpr int sceneNameBytes = 32;
constexpr int defaultSceneOffset = 8;

int32_t readLe32 (const uint8_t* bytes) noexcept
{
    return (int32_t) ((uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16)
                      | ((uint32_t) bytes[3] << 24));
}

// The preset a section preset value names (value - 1), or -1 for none and
// for a value that names no preset record.
int presetOfValue (int32_t value) noexcept
{
    return value >= 1 && value <= SongSetListDlg::presetInfoCount ? value - 1 : -1;
}

// Stores a value in an entry as a reply does.
void storeValue (EditHold& hold, int32_t value)
{
    hold.previousValue = hold.currentValue;
    hold.currentValue = value;
    ++hold.updateCount;
    hold.held = false;
}

// An entry that needs reading: changed by a reply since the last refresh.
bool entryMoved (const EditHold& hold)
{
    return hold.updateCount == 1 || (hold.updateCount > 1 && hold.previousValue != hold.currentValue);
}
} // namespace songsetlistrefresh

namespace ssr = songsetlistrefresh;

//==============================================================================
int SongSetListDlg::PresetSceneInfo::defaultScene() const noexcept
{
    return ssr::readLe32 (payload.data() + ssr::defaultSceneOffset);
}

juce::String SongSetListDlg::PresetSceneInfo::sceneName (int scene) const
{
    if (scene < 1 || scene > 8)
        return {};
    const auto* start = payload.data() + ssr::sceneNameOffset + ssr::sceneNameBytes * (scene - 1);
    char text[ssr::sceneNameBytes + 1] = {};
    for (int i = 0; i < ssr::sceneNameBytes; ++i)
    {
        if (start[i] == 0)
            break;
        text[i] = (start[i] & 0x80) != 0 ? ' ' : (char) start[i];
    }
    return juce::String (text).trim();
}

//==============================================================================
void SongSetListDlg::refreshFromDevice()
{
    if (isVisible() && jobThread == nullptr)
    {
        const auto now = ProgramClock::reading();
        int interval = settings != nullptr ? (int) settings->refreshIntervals[ssr::refreshInterval] : 0;
        if (settings != nullptr && settings->isBusy())
            interval = 0;
        const int queued = transport != nullptr ? transport->getNumQueuedRequests() : 0;
        if (interval != 0 && ProgramClock::elapsed (lastRefresh, now) > (uint32_t) interval && queued < queueLimit)
        {
            lastRefresh = now;
            const bool changed = watchedBlocks.hasChanged ((int16_t) songEffectId);

            if (changed)
            {
                requestParameter (songEffectId, (uint16_t) sceneFallbackParameter());
                sceneFallbackHold.startHold();
                for (int song = 0; song < songCount; ++song)
                {
                    requestParameterValue (songEffectId, (uint16_t) songNameParameter (song));
                    songNameHolds[(size_t) song].startHold();
                }
                requestParameter (songEffectId, (uint16_t) currentSetListParameter());
                currentSetListHold.startHold();
                for (int list = 0; list < setListCount; ++list)
                {
                    requestParameterValue (songEffectId, (uint16_t) setListNameParameter (list));
                    setListNameHolds[(size_t) list].startHold();
                }
            }

            const int list = getCurrentSetList();
            if (changed || ssr::entryMoved (currentSetListHold) || list != slotHoldsList)
            {
                // Values of another set list are no reading of this one.
                if (list != slotHoldsList)
                    for (auto& hold : slotHolds)
                        hold.updateCount = 0;
                slotHoldsList = list;
                for (int slot = 0; slot < setListSlotCount; ++slot)
                {
                    requestParameter (songEffectId, (uint16_t) setListSlotParameter (list, slot));
                    slotHolds[(size_t) slot].startHold();
                }
            }
            else
            {
                // A slot whose read was lost or refused is asked again once
                // its hold has run out, also while the unit changes nothing.
                for (int slot = 0; slot < setListSlotCount; ++slot)
                {
                    if (! slotHolds[(size_t) slot].awaitsReading())
                        continue;
                    requestParameter (songEffectId, (uint16_t) setListSlotParameter (list, slot));
                    slotHolds[(size_t) slot].startHold();
                }
            }

            const int song = currentSongHold.currentValue;
            if ((changed || ssr::entryMoved (currentSongHold)) && isSongNumber (song))
            {
                for (int section = 0; section < songSectionCount; ++section)
                {
                    requestParameterValue (songEffectId, (uint16_t) sectionNameParameter (song, section));
                    requestParameter (songEffectId, (uint16_t) sectionPresetParameter (song, section));
                    requestParameter (songEffectId, (uint16_t) sectionSceneParameter (song, section));
                    sectionNameHolds[(size_t) section].startHold();
                    sectionPresetHolds[(size_t) section].startHold();
                    sectionSceneHolds[(size_t) section].startHold();
                }
            }

            EditHold::reset (currentSetListHold, currentSetListHold.currentValue);
            EditHold::reset (currentSongHold, currentSongHold.currentValue);

            watchedBlocks.markAllSeen();
            pollWatchedItems();
        }
    }

    if (isVisible())
    {
        const int list = getCurrentSetList();
        for (int i = 0; i < setListCount; ++i)
            if (auto& button = setListButtons[(size_t) i])
                button->setToggleState (i == list, juce::dontSendNotification);
        if (editNumber != nullptr && ! editNumber->isEditorOpen())
            editNumber->setDisplayText (juce::String::formatted ("%d", list + 1));
        updateSongView();
    }

    pollJob();

    processReplies();
    tellRefusedWrites();
}

bool SongSetListDlg::setRefused (uint16_t effectId, uint16_t paramId, uint32_t)
{
    if (effectId != songEffectId)
        return false;
    const int id = paramId;
    if (id >= setListSlotParameter (0, 0) && id < setListSlotParameter (setListCount, 0)
        && (id - setListSlotParameter (0, 0)) / setListSlotCount == getCurrentSetList())
        refusedSlots.addIfNotAlreadyThere ((id - setListSlotParameter (0, 0)) % setListSlotCount);
    else
        otherWriteRefused = true;
    return true;
}

void SongSetListDlg::tellRefusedWrites()
{
    // One message for what one edit's writes met; the read-back of each
    // write shows what the unit holds.
    if (refusedSlots.isEmpty() && ! otherWriteRefused)
        return;
    juce::String text;
    if (! refusedSlots.isEmpty())
    {
        refusedSlots.sort();
        text << slotsText (refusedSlots) << " could not be written: the unit refused "
             << (refusedSlots.size() == 1 ? "it" : "them") << ", and the set list shows what the unit holds.";
    }
    else
    {
        text = "A change of the songs could not be written: the unit refused it, and the dialog shows what the unit holds.";
    }
    refusedSlots.clearQuick();
    otherWriteRefused = false;
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III", text);
}

//==============================================================================
void SongSetListDlg::parameterValueReceived (ParamValue& value)
{
    if (value.effectId != songEffectId)
        return;
    const int id = value.paramId;
    if (id >= setListNameParameter (0) && id < setListNameParameter (setListCount))
    {
        const int list = (id - setListNameParameter (0)) / 5;
        EditHold::setText (setListNameHolds[(size_t) list], value.displayText);
        if (list == getCurrentSetList() && editName != nullptr)
            editName->setDisplayText (value.displayText.trim());
    }
    else if (id >= songNameParameter (0) && id < songNameParameter (songCount))
    {
        const int song = (id - songNameParameter (0)) / 5;
        EditHold::setText (songNameHolds[(size_t) song], value.displayText);
        songsModel.names[(size_t) song] = value.displayText;
        if (songsTable != nullptr)
        {
            if (songsModel.filter.isEmpty())
                songsTable->repaintRow (song);
            else
                songsTable->repaint();
        }
    }
    else if (id >= sectionNameParameter (0, 0) && id < sectionPresetParameter (0, 0))
    {
        const int section = ((id - sectionNameParameter (0, 0)) % 30) / 5;
        EditHold::setText (sectionNameHolds[(size_t) section], value.displayText);
    }
}

void SongSetListDlg::setSlotText (int slot, int32_t value)
{
    if (setListTable == nullptr)
        return;
    auto& texts = setListTable->getSetListModel().texts;
    if (value == 0)
        texts[(size_t) slot] = {};
    else if (value >= 1 && value <= songCount)
        texts[(size_t) slot] = songNameHolds[(size_t) (value - 1)].text;
    setListTable->repaintRow (slot);
}

void SongSetListDlg::parameterReceived (ParamValue& value)
{
    if (value.effectId != songEffectId)
        return;
    const int id = value.paramId;
    const int32_t v = value.valueIndex;
    if (id == sceneFallbackParameter())
    {
        ssr::storeValue (sceneFallbackHold, v);
    }
    else if (id == currentSetListParameter())
    {
        ssr::storeValue (currentSetListHold, v);
    }
    else if (id >= setListSlotParameter (0, 0) && id < setListSlotParameter (setListCount, 0))
    {
        // A reply about a set list other than the one the slots hold is no
        // reading of them.
        const int slot = (id - setListSlotParameter (0, 0)) % setListSlotCount;
        if ((id - setListSlotParameter (0, 0)) / setListSlotCount != slotHoldsList)
            return;
        ssr::storeValue (slotHolds[(size_t) slot], v);
        setSlotText (slot, v);
    }
    else if (id >= sectionPresetParameter (0, 0) && id < sectionPresetParameter (songCount, 0))
    {
        const int section = (id - sectionPresetParameter (0, 0)) % songSectionCount;
        ssr::storeValue (sectionPresetHolds[(size_t) section], v);
        const int preset = ssr::presetOfValue (v);
        if (preset >= 0)
            requestPresetInfo (preset);
    }
    else if (id >= sectionSceneParameter (0, 0) && id < sectionSceneParameter (songCount, 0))
    {
        const int section = (id - sectionSceneParameter (0, 0)) % songSectionCount;
        ssr::storeValue (sectionSceneHolds[(size_t) section], v);
    }
}

void SongSetListDlg::requestPresetInfo (int preset)
{
    auto& info = presetInfo[(size_t) preset];
    if (info.hold.isActive())
        return;
    juce::MidiMessage message;
    if (codec.buildCommand104 (message, (uint32_t) preset))
        sendRequest (message);
    info.loaded = false;
    info.hold.startHold();
}

void SongSetListDlg::handleReply (SysExRequest* request)
{
    if (request != nullptr && request->getNumReplies() > 0)
    {
        juce::MidiMessage reply;
        uint32_t command = 0;
        if (request->getReply (0, reply) && reply.isSysEx() && reply.getRawDataSize() > 5
            && reply.getRawData()[5] == Envelope::function && readCommandNumber (reply, command)
            && command == presetInfoCommand)
        {
            auto& r = codec.getReply();
            if (decodeParamReply (&reply, &r))
                storePresetInfo (r.payload, r.payloadLength);
            return;
        }
    }
    K3ComponentComm::handleReply (request);
}

void SongSetListDlg::storePresetInfo (const uint8_t* payload, int length)
{
    // A payload too short to carry the preset number names none.
    if (payload == nullptr || length < 4)
        return;
    const int32_t preset = ssr::readLe32 (payload);
    if (preset < 0 || preset >= presetInfoCount)
        return;
    auto& info = presetInfo[(size_t) preset];
    const int copied = juce::jmin (length, presetInfoBytes);
    std::memcpy (info.payload.data(), payload, (size_t) copied);
    std::memset (info.payload.data() + copied, 0, (size_t) (presetInfoBytes - copied));
    info.loaded = true;
}

//==============================================================================
void SongSetListDlg::rebuildLists()
{
    if (deviceManager == nullptr)
        return;
    juce::StringArray names;
    deviceManager->getPresetNames (names, false);
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;

    juce::StringArray numbers;
    buildNumberedNameList (offset, names.size(), {}, "  ", numbers);
    juce::StringArray texts { "None" };
    juce::Array<int> ids { 0 };
    for (int i = 0; i < names.size(); ++i)
    {
        const auto name = names[i].trim();
        texts.add (numbers[i] + (name.isEmpty() ? juce::String ("<EMPTY>") : name));
        ids.add (i + 1);
    }

    auto* picker = findSharedPicker();
    for (auto& row : sections)
    {
        if (row.preset == nullptr)
            continue;
        row.preset->closePicker();
        row.preset->clearItems();
        juce::Array<uint8_t> flags;
        flags.insertMultiple (0, 0, texts.size());
        row.preset->setItemsWithPicker (picker, texts, texts, ids, flags, -1);
    }
}

void SongSetListDlg::updateSongView()
{
    const int song = getSelectedSong();
    if (! isSongNumber (song))
        return;
    const auto setIfIdle = [] (QVLLabelComponent* label, const juce::String& text) {
        if (label != nullptr && ! label->isBeingEdited() && label->getText() != text)
            label->setText (text, juce::dontSendNotification);
    };
    setIfIdle (editSongNum.get(), juce::String::formatted ("%0.3d", song + 1));
    const auto name = songsModel.names[(size_t) song].trim();
    setIfIdle (editSongName.get(), name.isEmpty() ? juce::String ("<Empty>") : name);

    juce::StringArray presetNames;
    if (deviceManager != nullptr)
        deviceManager->getPresetNames (presetNames, false);
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;

    for (int i = 0; i < songSectionCount; ++i)
    {
        auto& row = sections[(size_t) i];
        const int p = ssr::presetOfValue (sectionPresetHolds[(size_t) i].currentValue);
        const int c = sectionSceneHolds[(size_t) i].currentValue;
        setIfIdle (row.name.get(), sectionNameHolds[(size_t) i].text);
        if (row.preset != nullptr && ! row.preset->isPickerOpen())
        {
            if (row.preset->getSelectedIndex() != p + 1)
                row.preset->setSelectedItemIndex (p + 1, false);
            row.preset->setText (p < 0 ? juce::String ("None") : juce::String (offset + p));
        }
        if (row.scene != nullptr)
            row.scene->setText (c == 0 ? juce::String ("Default") : juce::String::formatted ("S%d", c));

        juce::String sceneText;
        if (c == 0)
            sceneText = "(Default Scene)";
        else if (p >= 0 && presetInfo[(size_t) p].loaded)
            sceneText = presetInfo[(size_t) p].sceneName (c);
        setIfIdle (row.sceneName.get(), sceneText);
        setIfIdle (row.presetName.get(), p >= 0 && p < presetNames.size() ? presetNames[p].trim() : juce::String());
    }
}

void SongSetListDlg::fillSceneList (int section)
{
    if (! isSongSection (section))
        return;
    auto* dropDown = sections[(size_t) section].scene.get();
    if (dropDown == nullptr)
        return;
    const int p = ssr::presetOfValue (sectionPresetHolds[(size_t) section].currentValue);
    const bool named = p >= 0 && presetInfo[(size_t) p].loaded;
    juce::StringArray texts;
    juce::Array<int> ids;
    for (int scene = 1; scene <= 8; ++scene)
    {
        auto text = juce::String::formatted ("S%d", scene);
        if (named)
            text << ": " << presetInfo[(size_t) p].sceneName (scene);
        texts.add (text);
        ids.add (scene);
    }
    texts.add ("Default");
    ids.add (0);
    const int value = sectionSceneHolds[(size_t) section].currentValue;
    const int selected = value >= 1 && value <= 8 ? value - 1 : 8;
    juce::Array<uint8_t> flags;
    flags.insertMultiple (0, 0, texts.size());
    dropDown->setItems (texts, texts, ids, flags, selected);
}

void SongSetListDlg::auditionSection (int section)
{
    if (! isSongSection (section))
        return;
    const int32_t presetValue = sectionPresetHolds[(size_t) section].currentValue;
    if (presetValue < 1)
        return;
    const int preset = presetValue - 1;
    // Scenes 1 to 8 name a scene; any other value the unit reports (0, or a
    // value out of range) names none and the next choice decides.
    const auto sceneOf = [] (int32_t value) { return value >= 1 && value <= 8 ? value - 1 : -1; };
    int scene = sceneOf (sectionSceneHolds[(size_t) section].currentValue);
    if (scene < 0)
        scene = sceneOf (sceneFallbackHold.currentValue);
    if (scene < 0)
    {
        // The preset's own default scene (0 to 7) as the unit reported it;
        // anything else names no scene of the unit, and the first is taken.
        const int fallback = preset < presetInfoCount && presetInfo[(size_t) preset].loaded ? presetInfo[(size_t) preset].defaultScene() : 0;
        scene = fallback >= 0 && fallback <= 7 ? fallback : 0;
    }

    juce::MidiMessage message;
    if (codec.buildChangePreset (message, (uint32_t) preset))
        sendRequest (message);
    if (codec.buildChangeScene (message, (uint32_t) scene))
        sendRequest (message);
}

//==============================================================================
void SongSetListDlg::showJobFailure (const juce::String& reason)
{
    if (reason.isNotEmpty())
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Tarqon-Edit III", reason);
}

juce::String SongSetListDlg::abandonedJobText (int job)
{
    if (job == SongSetListThread::exportSongsJob || job == SongSetListThread::exportSetListsJob)
        return "The unit was disconnected during the export. The export was abandoned; nothing was saved.";
    if (job == SongSetListThread::readSongJob)
        return "The unit was disconnected while the song was read. Nothing was copied.";
    return "The unit was disconnected before the job had finished. Some changes may not have reached the unit.";
}

bool SongSetListDlg::isWriteJobRunning() const
{
    if (jobThread == nullptr || jobAbandoned || ! jobThread->isThreadRunning())
        return false;
    const int job = jobThread->getJob();
    return job != SongSetListThread::exportSongsJob && job != SongSetListThread::exportSetListsJob
           && job != SongSetListThread::readSongJob;
}

void SongSetListDlg::connectionLost()
{
    if (jobThread == nullptr)
        return;
    if (! jobAbandoned)
    {
        jobAbandoned = true;
        jobThread->signalThreadShouldExit();
        // Without waiting: this runs inside the window's tick.
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                             abandonedJobText (jobThread->getJob()));
    }
    if (! jobThread->isThreadRunning())
        pollJob();
}

void SongSetListDlg::stopWriteJob()
{
    if (jobThread == nullptr || jobAbandoned)
        return;
    jobAbandoned = true;
    jobThread->signalThreadShouldExit();
    if (! jobThread->isThreadRunning())
        pollJob();
}

void SongSetListDlg::pollJob()
{
    if (jobThread == nullptr)
        return;

    if (jobAbandoned)
    {
        // Its results and failures belong to a connection that is gone.
        if (jobThread->isThreadRunning())
            return;
        jobThread.reset();
        jobAbandoned = false;
        setControlsEnabled (true);
        if (progressBar != nullptr)
            progressBar->setVisible (false);
        return;
    }

    juce::String status;
    jobThread->getStatusText (status);
    const bool running = jobThread->isThreadRunning();
    const int job = jobThread->getJob();
    if (running)
    {
        setControlsEnabled (job != SongSetListThread::deleteSetListSlotJob && job != SongSetListThread::clearSongsJob);
        if (progressBar != nullptr)
        {
            progressBar->setStatusText (status);
            progressBar->setVisible (true);
        }
        return;
    }

    // The job's own reason: what it could not do and what the unit now
    // holds. A job stopped without one (the unit went away under it) says
    // that its changes may not have reached the unit.
    auto failure = jobThread->getFailureText();
    if (failure.isEmpty() && jobThread->hasFailed())
        failure = abandonedJobText (job);
    // An export or a copy that could not read everything gives nothing: no
    // file and no clipboard holds a default in place of what the unit has.
    const auto unread = jobThread->getUnreadItems();
    switch (job)
    {
        case SongSetListThread::exportSetListsJob:
            setListList.clearQuick();
            if (unread.isEmpty())
                jobThread->getSetLists (setListList);
            break;
        case SongSetListThread::readSongJob:
            if (unread.isEmpty())
            {
                jobThread->getSong (songClipboard);
                songClipboardFull = true;
            }
            break;
        case SongSetListThread::exportSongsJob:
            songList.clearQuick();
            if (unread.isEmpty())
                jobThread->getSongs (songList);
            break;
        default:
            break;
    }
    jobThread.reset();
    setControlsEnabled (true);
    if (progressBar != nullptr)
        progressBar->setVisible (false);

    // This runs inside the window's tick. What the job's end asks of the
    // person (its failures, then where to save what an export read) is asked
    // once the tick has returned, in that order, with the lists the export
    // read.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SongSetListDlg> (this), failure, job,
                                      songs = songList, setLists = setListList, unread] {
        if (safe == nullptr)
            return;
        // An export or copy that left items unread names them and saves nothing.
        if (! unread.isEmpty())
        {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III", unreadItemsText (job, unread));
            return;
        }
        safe->showJobFailure (failure);
        // The box's wait may have closed the dialog.
        if (safe == nullptr)
            return;
        if (job == SongSetListThread::exportSongsJob)
        {
            safe->songList = songs;
            safe->saveExportedSongs();
        }
        else if (job == SongSetListThread::exportSetListsJob)
        {
            safe->setListList = setLists;
            safe->saveExportedSetLists();
        }
    });
}

juce::String SongSetListDlg::unreadItemsText (int job, const juce::Array<int>& unread)
{
    // Up to a dozen numbers are named, the rest counted.
    constexpr int named = 12;
    juce::StringArray numbers;
    for (int i = 0; i < unread.size() && i < named; ++i)
        numbers.add (juce::String (unread[i] + 1));
    if (unread.size() > named)
        numbers.add (juce::String (unread.size() - named) + " more");
    const auto list = joinWithAnd (numbers);
    const bool setLists = job == SongSetListThread::exportSetListsJob;
    const juce::String what = setLists ? (unread.size() == 1 ? "Set list " : "Set lists ")
                                       : (unread.size() == 1 ? "Song " : "Songs ");
    return what + list + " could not be read from the unit: "
           + (job == SongSetListThread::readSongJob ? "nothing was copied." : "nothing was exported.");
}
