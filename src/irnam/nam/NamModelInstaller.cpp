#include "irnam/nam/NamModelInstaller.h"

#include "controls/ChoicePlaces.h"
#include "base/SharedUtilities.h"
#include "controls/UnitPlace.h"
#include "device/engine/Tier3DeviceManager.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamModelDropdown.h"
#include "irnam/nam/NamSysExMessages.h"
#include "platform/UserPrompts.h"
#include "widgets/PickerWindow.h"
#include "widgets/SlcItem.h"
#include "platform/WorkerStop.h"
#include "platform/TickMark.h"

#include <algorithm>
#include <climits>

// Named apart from the other files that the unity build compiles with this one.
namespace naminstaller
{
const char* const productTitle = "Tarqon-Edit III";
const char* const installTitle = "Install NAM Model";
constexpr juce::uint32 emptySlotColour = 0xFF666666;
constexpr juce::uint32 pickerMessageColour = 0xFF00FFFF;
constexpr int centred = 36;

juce::String quotedName (const juce::String& name)
{
    return "\"" + name + "\"";
}
}


//==============================================================================
NamModelInstaller::ParseThread::ParseThread (const juce::StringArray& modelNames,
                                             const juce::Array<juce::MemoryBlock>& data)
    : juce::Thread ("NAM model check"),
      names (modelNames),
      blocks (data),
      total (juce::jmin (modelNames.size(), data.size()))
{
}

NamModelInstaller::ParseThread::~ParseThread()
{
    // It looks at its exit flag before each model; one model's conversion
    // is the longest it can take to notice.
    workerstop::stop (*this, stopWaitMs);
}

void NamModelInstaller::ParseThread::run()
{
    for (int i = 0; i < total; ++i)
    {
        if (threadShouldExit())
            break;
        currentIndex = i;

        auto record = std::make_unique<NamModelRecord>();
        auto& block = blocks.getReference (i);
        const auto size = (int) juce::jmin (block.getSize(), (size_t) INT_MAX);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()), size);
        // The text is all that is needed from here on.
        block.reset();

        int code = NamConversion::notValidModel;
        if (convertNamModel (text, *record, &code))
        {
            if (record->info.name[0] == 0)
                toDeviceNamName (names[i], record->info.name);
            results.add (record.release());
        }
        else if (code == NamConversion::otherArchitecture)
        {
            errors.add (notNamA2Message (names[i]));
        }
        else if (total == 1)
        {
            errors.add (NamConversion::notValidModelMessage);
        }
        else
        {
            errors.add (naminstaller::quotedName (names[i]) + ": " + NamConversion::notValidModelMessage);
        }
    }
    done = true;
}

//==============================================================================
NamModelInstaller::ProgressPanel::ProgressPanel()
{
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (barColour));
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (barBackgroundColour));
    addAndMakeVisible (bar);
}

void NamModelInstaller::ProgressPanel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void NamModelInstaller::ProgressPanel::setProgress (double newProgress)
{
    progress = newProgress;
    bar.repaint();
}

void NamModelInstaller::ProgressPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimColour));

    const int x = getWidth() / 2 - boxWidth / 2;
    const int y = getHeight() / 2 - boxHeight / 2;
    g.setColour (juce::Colour (boxColour));
    g.fillRoundedRectangle ((float) x, (float) y, (float) boxWidth, (float) boxHeight, 8.0f);
    g.setColour (juce::Colour (boxOutlineColour));
    g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f, (float) boxWidth - 1.0f, (float) boxHeight - 1.0f,
                            8.0f, 1.0f);

    g.setColour (juce::Colour (textColour));
    g.setFont (16.0f);
    g.drawFittedText (text, x + 20, y + 10, boxWidth - 40, 60, juce::Justification::centred, 2);
}

void NamModelInstaller::ProgressPanel::resized()
{
    bar.setBounds (getWidth() / 2 - 240, getHeight() / 2 + 23, 480, 22);
}

//==============================================================================
NamModelInstaller::NamModelInstaller (QVL_NAM::NamDevice* namDevice, PickerWindow* slotPicker,
                                      const SlcImageSet* icons, juce::Component* overlayParent)
    : device (namDevice), picker (slotPicker), gearIcons (icons), parent (overlayParent)
{
}

NamModelInstaller::~NamModelInstaller()
{
    stopTimer();
    stopCheckThread();
    closeOwnPicker();
    overlay.reset();
    if (bulkTransferOn)
        setBulkTransferMode (false);
}

juce::String NamModelInstaller::captureCountText (int count)
{
    return juce::String (count) + (count == 1 ? " capture" : " captures");
}

bool NamModelInstaller::isDeviceUsable() const
{
    return device != nullptr && picker != nullptr && device->isConnected() && device->supportsNamModels()
           && device->getNamModelSlotCount() > 0;
}

bool NamModelInstaller::isDownloadRunning() const
{
    return device != nullptr && device->isDownloading();
}

//==============================================================================
bool NamModelInstaller::installModels (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data)
{
    reset();

    if (isDeviceUsable())
    {
        startCheck (names, data);
        return true;
    }

    const auto text = names.size() == 1
                          ? "No connected device supports NAM models, so " + naminstaller::quotedName (names[0])
                                + " can't be installed.\n\nSave the model to a file instead?"
                          : "No connected device supports NAM models, so the " + juce::String (names.size())
                                + " models can't be installed.\n\nSave the models to files instead?";
    // Saving the models to files needs no unit.
    const auto bound = PromptPlace::unitIndependent();
    const bool save = UserPrompts::get().askOkCancel (UserPrompts::Icon::info, naminstaller::installTitle, text, "Save to File", "Cancel");
    return ! save;
}

bool NamModelInstaller::auditionModel (const juce::String& name, const juce::MemoryBlock& data)
{
    reset();

    if (device != nullptr && device->isConnected() && device->hasNamScratchpad (nullptr))
    {
        juce::StringArray names;
        names.add (name);
        juce::Array<juce::MemoryBlock> blocks;
        blocks.add (data);
        audition = true;
        startCheck (names, blocks);
        return true;
    }

    UserPrompts::get().showMessage (UserPrompts::Icon::info, "Audition NAM Model",
                                    "No connected device can audition NAM models, so " + naminstaller::quotedName (name)
                                        + " can't be auditioned.");
    return false;
}

void NamModelInstaller::startCheck (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data)
{
    checkThread.reset();
    checkThread = std::make_unique<ParseThread> (names, data);
    state = 1;
    lastShownIndex = -1;
    checkThread->startThread();
    pollParseThread();
    // A check that ended at once has moved on already (and stopped or
    // restarted the timer for its next state).
    if (state == 1)
        startTimer (tickMs);
}

void NamModelInstaller::reset()
{
    // The models after the one on its way never reach the unit: said once.
    if (const auto left = describeUnwritten(); left.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, naminstaller::productTitle,
                                             stoppedRunText (audition, {}) + "\n\n" + left);
    resetQuietly();
}

juce::String NamModelInstaller::stopForConnectionEnd (const juce::String& endedBy)
{
    const auto left = describeUnwritten();
    const bool wasAudition = audition;
    resetQuietly();
    // The stop is complete before the ports change hands: a transfer still
    // winding down (it was stopped with the engine's writes) is not waited
    // for, and the unit leaves its bulk mode now, on its own ports, rather
    // than on whatever ports the end opens next.
    if (state == 6)
    {
        stopTimer();
        state = 0;
        setBulkTransferMode (false);
    }
    return left.isEmpty() ? juce::String() : stoppedRunText (wasAudition, endedBy) + "\n" + left;
}

juce::String NamModelInstaller::stoppedRunText (bool auditionRun, const juce::String& endedBy)
{
    return juce::String (auditionRun ? auditionWriteName : installWriteName) + " was stopped"
           + (endedBy.isEmpty() ? juce::String() : " by " + endedBy) + " before it had finished.";
}

juce::String NamModelInstaller::describeUnwritten() const
{
    if ((state != 4 && state != 5) || current >= (int) queue.size())
        return {};
    // A transfer that has ended well is on the unit, collected or not.
    int installed = written;
    int firstNotSent = current;
    bool stillSending = false;
    if (state == 5)
    {
        ++firstNotSent;
        if (! isDownloadRunning() && device != nullptr && device->lastDownloadCompleted())
            ++installed;
        else
            stillSending = true;
    }
    juce::StringArray lines;
    if (! audition)
        lines.add (installed == 0 ? juce::String ("No Capture was installed.")
                   : installed == 1 ? juce::String ("1 Capture was installed.")
                                    : juce::String (installed) + " Captures were installed.");
    if (stillSending)
        lines.add (naminstaller::quotedName (currentModelName()) + " was still being sent.");
    juce::StringArray notSent;
    for (int k = firstNotSent; k < (int) queue.size(); ++k)
        notSent.add (naminstaller::quotedName (getNamText (queue[(size_t) k].record->info.name)));
    if (! notSent.isEmpty())
        lines.add ("Not sent: " + notSent.joinIntoString (", ") + ".");
    return lines.joinIntoString ("\n");
}

void NamModelInstaller::resetQuietly()
{
    stopCheckThread();
    pending.clear();
    queue.clear();
    current = 0;
    closeOwnPicker();
    finish();
}

void NamModelInstaller::stopCheckThread()
{
    if (checkThread == nullptr)
        return;

    checkThread->signalThreadShouldExit();
    while (checkThread->isThreadRunning())
        juce::Thread::sleep (2);
    checkThread.reset();
    lastShownIndex = -1;
}

//==============================================================================
void NamModelInstaller::pollParseThread()
{
    if (checkThread == nullptr)
        return;

    if (! checkThread->isDone())
    {
        const int total = checkThread->getTotal();
        const int index = checkThread->getCurrentIndex();
        if (index != lastShownIndex && juce::isPositiveAndBelow (index, total))
        {
            lastShownIndex = index;
            showProgress ("Checking " + naminstaller::quotedName (checkThread->getName (index)) + " (" + juce::String (index + 1)
                          + " of " + juce::String (total) + ")...");
            if (total > 1 && overlay != nullptr)
                overlay->setProgress ((double) index / (double) total);
        }
        return;
    }

    stopTimer();
    while (checkThread->isThreadRunning())
        juce::Thread::sleep (2);
    auto& results = checkThread->getResults();
    while (! results.isEmpty())
        pending.add (results.removeAndReturn (0));
    const auto errors = checkThread->getErrors();
    checkThread.reset();
    lastShownIndex = -1;
    state = 0;
    showProgress ({});

    if (! errors.isEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, naminstaller::productTitle, errors.joinIntoString ("\n\n"));

    if (pending.isEmpty())
    {
        audition = false;
        finish();
        return;
    }

    if (audition)
    {
        QueuedModel first;
        first.record.reset (pending.removeAndReturn (0));
        first.slot = 0;
        queue.push_back (std::move (first));
        pending.clear();
        current = 0;
        writeNextModel();
        return;
    }

    startSlotChoice();
}

void NamModelInstaller::startSlotChoice()
{
    if (isDownloadRunning())
    {
        state = 2;
        showProgress ("Waiting for the device to finish a transfer...");
        startTimer (tickMs);
        return;
    }

    showProgress ({});
    chooseSlots();
}

void NamModelInstaller::chooseSlots()
{
    if (device == nullptr || picker == nullptr || pending.isEmpty())
        return;

    juce::Array<NamModelInfo> list;
    device->getNamModelList (list);
    const int n = juce::jmin (device->getNamModelSlotCount(), list.size());

    if (n > 0 && n < pending.size())
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, naminstaller::productTitle,
                                             "The device has " + juce::String (n) + " NAM slots, so only the first "
                                                 + juce::String (n) + " captures can be installed.");
        pending.removeRange (n, pending.size() - n);
    }

    juce::StringArray numbers;
    buildNumberedNameList (1, n, {}, " ", numbers);

    const SlcImageSet noIcons;
    const auto& icons = gearIcons != nullptr ? *gearIcons : noIcons;
    juce::OwnedArray<SLC_ITEM> items;
    juce::Array<const SLC_ITEM*> pointers;
    for (int i = 0; i < n; ++i)
    {
        const auto& info = list.getReference (i);
        auto* item = items.add (new SLC_ITEM());
        item->id = i;
        item->number = numbers[i];
        item->numberJustification = naminstaller::centred;

        const auto name = getNamModelName (info).trim();
        const bool named = name.isNotEmpty() && name != NamSysEx::emptySlotName;
        item->name = named ? name : juce::String (NamSysEx::emptySlotName);
        if (! named)
        {
            item->hasNameColour = true;
            item->nameColour = juce::Colour (naminstaller::emptySlotColour);
        }

        SlcColumn textCell, iconCell;
        namModelGearTypeText (getNamText (info.gearType), named, icons, textCell, iconCell);
        item->columns.push_back (std::move (textCell));
        item->columns.push_back (std::move (iconCell));
        pointers.add (item);
    }

    {
        const auto pickedFor = connectionChoicePlace (BoundPrompt::slotPicker);
        UserPrompts::PlaceScope scope (pickedFor);
        picker->openPicker (this, pointers, {}, -1, false);
    }
    picker->setFitColumnWidths (true);
    picker->clearSelection();
    picker->setManageShown (false);
    picker->setRefreshShown (false);
    picker->setPushpinShown (false);
    picker->showSortAlphaButton (false, false);
    picker->setSaveCancelShown (true);
    picker->showMessage (true, "Select a location to save " + captureCountText (pending.size()) + ".",
                         naminstaller::pickerMessageColour);
    picker->setRunLength (pending.size());
    picker->setVisible (true);
    picker->toFront (true);

    pickerOpen = true;
    state = 3;
}

void NamModelInstaller::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (picker == nullptr || source != static_cast<juce::ChangeBroadcaster*> (picker.getComponent()) || state != 3)
        return;

    juce::Array<int32_t> ids;
    const int result = picker->getResult (ids);
    if (result == PickerWindow::resultClosed)
        reset();
    else if (result == PickerWindow::resultPicked)
        slotsChosen (ids);
}

void NamModelInstaller::slotsChosen (juce::Array<int32_t> ids)
{
    if (ids.isEmpty())
        return;

    // The question runs a message loop of its own, in which the run may be
    // cancelled, the installer deleted or the unit go away: the models go
    // to the slots chosen on the unit that was there, or nowhere.
    const juce::WeakReference<NamModelInstaller> alive (this);
    auto* unitManager = dynamic_cast<const Tier3DeviceManager*> (device);
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (unitManager, BoundPrompt::namInstallQuestion, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const bool overwrite = UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, naminstaller::installTitle,
                                                           "Are you sure you want to overwrite the selected NAM locations?",
                                                           "OK", "Cancel");
    if (alive == nullptr)
        return;
    // The unit went (or another came) while the question was open: the
    // question dropped an OK and told so; nothing is installed either way.
    if (! place.known || ! place.stillConnected (unitManager))
    {
        if (overwrite)
            tellPlaceMoved (unitManager, place);
        if (state == 3)
            reset();
        return;
    }
    if (! overwrite)
        return;
    if (state != 3)
        return;

    closeOwnPicker();
    std::sort (ids.begin(), ids.end());
    queue.clear();
    for (int k = 0; k < ids.size() && k < pending.size(); ++k)
    {
        QueuedModel entry;
        entry.record.reset (pending.getUnchecked (k));
        entry.slot = (int16_t) ids[k];
        pending.set (k, nullptr, false);
        queue.push_back (std::move (entry));
    }
    pending.clear();

    setBulkTransferMode (true);
    current = 0;
    writeNextModel();
}

//==============================================================================
juce::String NamModelInstaller::currentModelName() const
{
    if (! juce::isPositiveAndBelow (current, (int) queue.size()))
        return {};
    return getNamText (queue[(size_t) current].record->info.name);
}

void NamModelInstaller::writeNextModel()
{
    if (current < (int) queue.size())
    {
        // From the first model on the run writes to the unit: the quit, a
        // pause and the device list ask about it until it ends.
        if (! writeEnrolment.isEnrolled())
            writeEnrolment = RunningWriteRegister::get().enrol (
                RunningWriteKind::namInstall, audition ? auditionWriteName : installWriteName,
                [this] (const juce::String& endedBy) { return stopForConnectionEnd (endedBy); });
        const auto name = naminstaller::quotedName (currentModelName());
        if (audition)
            showProgress ("Writing " + name + " to the NAM Scratch Pad...");
        else
            showProgress ("Writing " + name + " to NAM slot " + juce::String (queue[(size_t) current].slot + 1) + " ("
                          + juce::String (current + 1) + " of " + juce::String ((int) queue.size()) + ")...");
        state = 4;
        startTimer (tickMs);
        timerCallback();
        return;
    }

    // The run is complete.
    const auto info = queue.empty() ? makeEmptyNamModelInfo() : queue.front().record->info;
    const int installed = written;
    const bool wasAudition = audition;
    finish();
    if (installed <= 0)
        return;

    if (wasAudition)
    {
        if (device != nullptr)
            device->setAuditionModelInfo (info);
        if (onAuditionDone)
            onAuditionDone();
    }
    else
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, naminstaller::installTitle,
                                             installed == 1 ? juce::String ("1 Capture successfully installed.")
                                                            : juce::String (installed) + " Captures successfully installed.",
                                             "OK");
    }
}

bool NamModelInstaller::sendCurrentModel()
{
    sendFailure = "no unit is connected";
    if (current >= (int) queue.size() || ! isDeviceUsable())
        return false;
    sendFailure = "the transfer could not be started";

    const auto& entry = queue[(size_t) current];
    if (audition)
        return device->auditionNamModelRecord (*entry.record, nullptr, 0);

    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*entry.record, 0, entry.slot, device->getModelId(), messages);
    juce::MemoryBlock data;
    for (const auto* message : messages)
        data.append (message->getRawData(), (size_t) message->getRawDataSize());
    return device->downloadSysEx (data);
}

void NamModelInstaller::sendFailed()
{
    stopTimer();
    // The run ends here: the user reads what was installed, which model
    // failed and why, and which were never sent.
    auto text = naminstaller::quotedName (currentModelName()) + " could not be sent to the device: " + sendFailure + ".";
    if (! audition)
    {
        text << "\n\n"
             << (written == 0 ? juce::String ("No Capture was installed.")
                 : written == 1 ? juce::String ("1 Capture was installed.")
                                : juce::String (written) + " Captures were installed.");
        juce::StringArray notSent;
        for (int k = current + 1; k < (int) queue.size(); ++k)
            notSent.add (naminstaller::quotedName (getNamText (queue[(size_t) k].record->info.name)));
        if (! notSent.isEmpty())
            text << "\nNot sent: " << notSent.joinIntoString (", ") << ".";
    }
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, naminstaller::productTitle, text);
    resetQuietly();
}

void NamModelInstaller::timerCallback()
{
    const tickmark::Scope marked ("NAM model installer");
    switch (state)
    {
        case 1:
            pollParseThread();
            break;

        case 2:
            if (! isDownloadRunning())
            {
                stopTimer();
                if (bulkTransferOn)
                    setBulkTransferMode (false);
                showProgress ({});
                chooseSlots();
            }
            break;

        case 4:
            if (! isDownloadRunning())
            {
                if (sendCurrentModel())
                    state = 5;
                else
                    sendFailed();
            }
            break;

        case 5:
            if (isDownloadRunning())
            {
                if (overlay != nullptr)
                    overlay->setProgress (device->getDownloadProgress());
            }
            else if (device == nullptr || ! device->lastDownloadCompleted())
            {
                // The transfer failed (refused by the unit, timed out, the
                // unit gone): this model is not on the unit.
                sendFailure = device != nullptr ? device->lastDownloadFailure() : juce::String ("no unit is connected");
                sendFailed();
            }
            else
            {
                stopTimer();
                ++written;
                ++current;
                writeNextModel();
            }
            break;

        case 6:
            if (! isDownloadRunning())
            {
                stopTimer();
                state = 0;
                setBulkTransferMode (false);
            }
            break;

        default:
            stopTimer();
            break;
    }
}

void NamModelInstaller::finish()
{
    writeEnrolment.withdraw();
    stopTimer();
    showProgress ({});
    state = 0;
    queue.clear();
    current = 0;
    if (written > 0 && ! audition && device != nullptr)
        device->refreshNamModels();
    written = 0;
    audition = false;

    if (bulkTransferOn)
    {
        if (isDownloadRunning())
        {
            state = 6;
            startTimer (tickMs);
        }
        else
        {
            setBulkTransferMode (false);
        }
    }
}

void NamModelInstaller::closeOwnPicker()
{
    if (pickerOpen && picker != nullptr)
        picker->closePicker();
    pickerOpen = false;
}

void NamModelInstaller::setBulkTransferMode (bool on)
{
    if (on == bulkTransferOn)
        return;
    if (device != nullptr)
        device->setGlobalTransferFlag (on);
    bulkTransferOn = on;
}

void NamModelInstaller::showProgress (const juce::String& text)
{
    if (text.isEmpty())
    {
        overlay.reset();
        return;
    }
    if (parent == nullptr)
        return;

    if (overlay == nullptr)
    {
        overlay = std::make_unique<ProgressPanel>();
        parent->addAndMakeVisible (*overlay);
    }
    overlay->setBounds (parent->getLocalBounds());
    overlay->toFront (false);
    overlay->setText (text);
    overlay->setProgress (-1.0);
}
