#include "manager/TarqonManageThread.h"

#include "device/engine/Tier3DeviceManager.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "manager/ManageReplyReaders.h"
#include "model/CabBankKind.h"

#include <memory>

namespace managetransfers
{
constexpr int presetStepsPerJob = 6;
constexpr int writeStepsPerJob = 3;
constexpr int slotsPerBank = 1024;

double stepProgress (int stepsDone, int stepsPerJob, int jobCount)
{
    return jobCount > 0 ? (double) stepsDone / (double) (stepsPerJob * jobCount) : 0.0;
}
}

//==============================================================================
// Operation 1: every job's preset is made the current preset's content, named
// when asked, stored into its slot and its stored name read back.
void TarqonManageThread::runWritePresets()
{
    using namespace managetransfers;
    const int count = getJobCountForRun();
    int steps = 0;

    for (int index = 0; index < count; ++index)
    {
        if (waitWhilePaused())
            break;
        auto* job = getJob (index);
        if (job == nullptr)
            continue;

        const auto status = juce::String::formatted ("Writing preset %d", presetNumberOffset + job->number);
        const auto step = [&] { setProgress (stepProgress (++steps, presetStepsPerJob, count), status); };
        setProgress (stepProgress (steps, presetStepsPerJob, count), status);

        // The dump goes to the current preset (127, 127), which is then stored.
        auto dump = job->data;
        if (deviceManager != nullptr)
        {
            deviceManager->convertPresetForDevice (dump);
            deviceManager->rewritePresetDumpHeader (127, 127, dump);
        }
        step();

        // A job without a dump has nothing to write: the unit's current
        // preset is not even changed.
        bool ok = ! dump.isEmpty() && ! threadShouldExit() && changePreset (job->number);
        step();

        ok = ok && ! threadShouldExit() && transferMessages (dump);
        step();

        // A new name the unit refuses fails the job before the store: the
        // slot keeps what it held, and the list keeps the change to save.
        if (ok && job->writeName != 0)
        {
            juce::MidiMessage message;
            ok = codec.buildSetPresetName (message, job->name) && write (message);
        }
        step();

        // A store the unit refuses leaves the slot unwritten: the job fails.
        ok = ok && ! threadShouldExit() && storePreset (job->number, dumpTimeoutMs);
        step();

        // The name the slot now has; one that cannot be read back is marked
        // unread in the name list (never the old name left standing), and
        // the job is not done.
        if (ok && ! threadShouldExit())
        {
            const auto what = "the name of preset " + juce::String (presetNumberOffset + job->number);
            juce::MidiMessage message, reply;
            uint32_t number = 0;
            juce::String name;
            bool read = codec.buildGetPresetName (message, (uint32_t) job->number) && roundTrips.read (message, reply, what);
            if (read && codec.readCommand42Reply (reply, number, name) != 0)
            {
                roundTrips.markUnread (what);
                read = false;
            }
            if (deviceManager != nullptr && ! threadShouldExit())
                deviceManager->setCachedPresetName (job->number, read ? name : juce::String (Tier3DeviceManager::unreadPresetName));
            ok = read;
        }
        step();

        // A job whose store was skipped by a stop is not done: its slot was
        // not written.
        setJobDone (*job, ok);

        if (threadShouldExit())
            break;
    }
}

//==============================================================================
// Operation 2: every job's IR is built for its slot and sent, or the slot is
// cleared; the slot's name is read back into the cab-name cache.
void TarqonManageThread::runWriteCabs()
{
    using namespace managetransfers;
    const bool canClear = deviceManager != nullptr && deviceManager->supportsCabSlotClear();
    const int count = getJobCountForRun();
    int steps = 0;

    for (int index = 0; index < count; ++index)
    {
        if (threadShouldExit())
            break;
        auto* job = getJob (index);
        if (job == nullptr)
            continue;

        const int bank = job->number / slotsPerBank;
        const int slot = job->number % slotsPerBank;
        juce::String location;
        formatCabLocation (bank, slot, location);
        const auto status = "Writing cab " + location;
        setProgress (stepProgress (steps, writeStepsPerJob, count), status);

        juce::String irName;
        if (job->data.getSize() > 7)
            readIrName (job->data, irName);

        bool ok = false;
        if (irName == "<EMPTY>" && canClear)
        {
            ok = ! threadShouldExit() && clearCabSlot (bank, slot);
            steps += 2;
            setProgress (stepProgress (steps, writeStepsPerJob, count), status);
        }
        else
        {
            // A block that could not be built is not sent: the job fails.
            juce::MemoryBlock block;
            const bool built = deviceManager != nullptr && ! threadShouldExit()
                            && deviceManager->buildCabWrite (bank, slot, job->data, true, block) && ! block.isEmpty();
            setProgress (stepProgress (++steps, writeStepsPerJob, count), status);

            ok = built && ! threadShouldExit() && transferMessages (block);
            setProgress (stepProgress (++steps, writeStepsPerJob, count), status);
        }

        // The name the slot now has; one that cannot be read back leaves
        // the job not done, named in its message.
        if (ok && ! threadShouldExit())
        {
            const auto what = "the name of cab " + location;
            juce::MidiMessage message, reply;
            juce::String name;
            uint32_t value = 0;
            ok = codec.buildGetCabName (message, (uint32_t) job->number) && roundTrips.read (message, reply, what);
            if (ok && codec.readNameReply (reply, name, value) != 0)
            {
                roundTrips.markUnread (what);
                ok = false;
            }
            if (ok && deviceManager != nullptr)
                deviceManager->setCabSlot (bank, slot, name, deviceManager->normalizeCabKind ((int32_t) value));
        }
        setProgress (stepProgress (++steps, writeStepsPerJob, count), status);
        setJobDone (*job, ok);

        if (waitWhilePaused())
            break;
    }
}

//==============================================================================
// Operation 3: every job's NAM dump is parsed, renamed when asked, packed for
// its slot and sent; the slot's information record is read back.
void TarqonManageThread::runWriteNamModels()
{
    using namespace managetransfers;
    const int count = getJobCountForRun();
    int steps = 0;
    auto record = std::make_unique<NamModelRecord>();

    for (int index = 0; index < count; ++index)
    {
        if (waitWhilePaused())
            break;
        auto* job = getJob (index);
        if (job == nullptr)
            continue;

        const auto status = juce::String::formatted ("Writing NAM model %d", job->number + 1);
        setProgress (stepProgress (steps, writeStepsPerJob, count), status);

        record->reset();
        juce::MemoryBlock block;
        const bool parsed = readNamSysEx (job->data, *record, nullptr, nullptr);
        if (parsed)
        {
            if (job->writeName != 0)
                toDeviceNamName (job->name, record->info.name);
            juce::OwnedArray<juce::MidiMessage> messages;
            packNamModelSysEx (*record, job->number / slotsPerBank, job->number % slotsPerBank, identity.model, messages);
            for (auto* message : messages)
                block.append (message->getRawData(), (size_t) message->getRawDataSize());
        }
        setProgress (stepProgress (++steps, writeStepsPerJob, count), status);

        bool ok = parsed && ! block.isEmpty() && ! threadShouldExit() && transferMessages (block);
        setProgress (stepProgress (++steps, writeStepsPerJob, count), status);

        // The slot's record as the unit now holds it; one that cannot be
        // read back leaves the job not done, named in its message.
        if (ok && ! threadShouldExit())
        {
            const auto what = "the record of NAM model " + juce::String (job->number + 1);
            juce::MidiMessage message, reply;
            NamModelInfo info;
            ok = codec.buildGetNamModelInfo (message, (uint32_t) job->number) && roundTrips.read (message, reply, what);
            if (ok && ! ManageReplies::readNamModelInfo (reply, info))
            {
                roundTrips.markUnread (what);
                ok = false;
            }
            if (ok && deviceManager != nullptr)
                deviceManager->setNamModelInfo (job->number, info);
        }
        setProgress (stepProgress (++steps, writeStepsPerJob, count), status);
        setJobDone (*job, ok);

        if (threadShouldExit())
            break;
    }
}

//==============================================================================
// Operations 4 to 6: every job's slot is read from the unit into its data.
void TarqonManageThread::runExport (int32_t code)
{
    using namespace managetransfers;
    const int count = getJobCountForRun();

    for (int index = 0; index < count; ++index)
    {
        if (waitWhilePaused())
            break;
        auto* job = getJob (index);
        if (job == nullptr)
            continue;

        const double jobProgress = (double) index / (double) count;
        OwnedSysExRequest request (new SysExRequest (dumpTimeoutMs));
        bool built = false;
        int bank = 0, slot = 0;

        if (code == exportPresets)
        {
            setProgress (jobProgress, juce::String::formatted ("Exporting preset %d", presetNumberOffset + job->number));
            PresetLocation location;
            if (job->number >= 0)
            {
                location.bank = (uint32_t) (job->number / 128);
                location.slot = job->number % 128;
            }
            built = buildGetPresetDump (*request, location, identity.model);
        }
        else if (code == exportCabs)
        {
            setProgress (jobProgress, juce::String::formatted ("Exporting cabinet %d of %d", index + 1, count));
            bank = job->number / slotsPerBank;
            slot = job->number % slotsPerBank;
            if (deviceManager != nullptr && deviceManager->isPlenaraCabBank (bank))
            {
                built = buildGetPlenaraCab (*request, (uint32_t) bank, (uint32_t) slot, identity.model);
            }
            else
            {
                int cabNumber = -1;
                if (bank == 2 || bank == 3 || bank == 6)
                    cabNumber = bank * slotsPerBank + slot;
                else if (bank == 5)
                    cabNumber = 4096 + slot;
                built = buildGetCab (*request, (uint32_t) cabNumber, identity.model);
            }
        }
        else
        {
            setProgress (jobProgress, juce::String::formatted ("Exporting NAM model %d of %d", index + 1, count));
            built = buildGetNamModel (*request, job->number / slotsPerBank, job->number % slotsPerBank, identity.model);
        }

        // The builders set the reply count; the dumps get the longer time-out.
        request->setTimeout (dumpTimeoutMs);
        const bool plenara = code == exportCabs && deviceManager != nullptr && deviceManager->isPlenaraCabBank (bank);
        const auto parsed = [code, plenara] (const SysExRequest& answered) {
            if (code == exportPresets)
            {
                PresetImage image;
                return parsePresetDump (answered, image);
            }
            if (code == exportCabs)
            {
                if (plenara)
                {
                    PlenaraCabDump dump;
                    return parsePlenaraCabDump (answered, dump);
                }
                CabDump dump;
                return parseCabDump (answered, dump);
            }
            // A NAM model: the reply as it came, when it reads as a model.
            juce::MemoryBlock bytes;
            answered.appendReplyBytes (bytes);
            auto record = std::make_unique<NamModelRecord>();
            return readNamSysEx (bytes, *record, nullptr, nullptr);
        };
        // The slot as the lists name it.
        juce::String what;
        if (code == exportPresets)
            what = "preset " + juce::String (presetNumberOffset + job->number);
        else if (code == exportCabs)
            formatCabLocation (bank, slot, what), what = "cab " + what;
        else
            what = "NAM model " + juce::String (job->number % slotsPerBank + 1);
        const bool accepted = built && roundTrips.readDump (*request, parsed, what);

        if (accepted)
        {
            juce::MemoryBlock bytes;
            request->appendReplyBytes (bytes);
            const juce::ScopedLock sl (jobLock);
            job->data = bytes;
            job->done = true;
        }

        if (threadShouldExit())
            break;
    }
}
