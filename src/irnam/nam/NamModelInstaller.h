#pragma once

#include "device/engine/NamDevice.h"
#include "device/engine/RunningWrites.h"
#include "irnam/nam/NamModelRecord.h"
#include "widgets/SlcImageSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class PickerWindow;

// Puts NAM models that the user downloaded on the unit. The ".nam" texts are
// checked on a worker thread; the user picks the target slots in the shared
// slot picker; the models are written one after the other through the
// device's "Download" operation while an overlay over the parent shows the
// progress; the outcome is reported in a message box. A single model can be
// auditioned instead: it goes to the NAM scratch pad without a slot choice.
//
// A run is a state machine on a 100 ms timer:
//   0 idle
//   1 checking the files on the check thread
//   2 waiting for a running "Download" to end before offering slots
//   3 slot picker open
//   4 about to send the current model
//   5 current model transferring
//   6 waiting for a running "Download" to end before the bulk-transfer mode
//     goes off
// A model counts as installed only when its "Download" ended completed; a
// failed one ends the run with a message, keeping what was written before.
// The unit's bulk-transfer mode is on from the confirmed slot choice to the
// end of the run.
//
// The device, the picker, the gear icons and the parent are not owned; the
// picker and the parent may go before the installer. Message thread only,
// but for the check thread's own work.
class NamModelInstaller : public juce::ChangeListener,
                          public juce::Timer
{
public:
    static constexpr int tickMs = 100;

    //==========================================================================
    // Checks copies of ".nam" texts: converts each into a record, names a
    // record without a name after its file, and collects the errors. It looks
    // at the exit request between models, so stopping it waits for at most
    // one conversion. The results and errors are for the owner to take once
    // the thread has ended.
    class ParseThread : public juce::Thread
    {
    public:
        // Longer than the conversion of one model.
        static constexpr int stopWaitMs = 10000;

        ParseThread (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data);
        ~ParseThread() override;

        void run() override;

        // The smaller of the numbers of names and of data blocks.
        int getTotal() const noexcept { return total; }
        int getCurrentIndex() const noexcept { return currentIndex.load(); }
        bool isDone() const noexcept { return done.load(); }
        const juce::String& getName (int index) const noexcept { return names.getReference (index); }

        // Only after the thread has ended.
        juce::OwnedArray<NamModelRecord>& getResults() noexcept { return results; }
        const juce::StringArray& getErrors() const noexcept { return errors; }

    private:
        const juce::StringArray names;
        juce::Array<juce::MemoryBlock> blocks;
        const int total;
        std::atomic<int> currentIndex { 0 };
        std::atomic<bool> done { false };
        juce::OwnedArray<NamModelRecord> results;
        juce::StringArray errors;

        JUCE_DECLARE_NON_COPYABLE (ParseThread)
    };

    //==========================================================================
    // The overlay: dims the whole parent and shows a box with the text and a
    // progress bar (progress -1: indeterminate).
    class ProgressPanel : public juce::Component
    {
    public:
        static constexpr juce::uint32 dimColour = 0x8C000000;
        static constexpr juce::uint32 boxColour = 0xFF1F1F1F;
        static constexpr juce::uint32 boxOutlineColour = 0xFF333333;
        static constexpr juce::uint32 textColour = 0xFFF2F2F2;
        static constexpr juce::uint32 barColour = 0xFF3B82D6;
        static constexpr juce::uint32 barBackgroundColour = 0xFE2A2A2A;
        static constexpr int boxWidth = 520;
        static constexpr int boxHeight = 130;

        ProgressPanel();

        void setText (const juce::String& newText);
        const juce::String& getText() const noexcept { return text; }
        void setProgress (double newProgress);
        double getProgress() const noexcept { return progress; }
        juce::ProgressBar& getBar() noexcept { return bar; }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::String text;
        double progress = -1.0;
        juce::ProgressBar bar { progress };

        JUCE_DECLARE_NON_COPYABLE (ProgressPanel)
    };

    //==========================================================================
    NamModelInstaller (QVL_NAM::NamDevice* device, PickerWindow* picker, const SlcImageSet* gearIcons,
                       juce::Component* parent);
    // Stops the timer and the check thread, closes the picker when the
    // installer opened it, removes the overlay and switches the bulk-transfer
    // mode off when it is on.
    ~NamModelInstaller() override;

    // Run after a successful audition; may be empty.
    std::function<void()> onAuditionDone;

    // Element i of data is the content of a ".nam" file, element i of names
    // its display name. True when the installer took the job or the user
    // cancelled; false when no usable unit is connected and the user chose
    // "Save to File" (the caller then saves the models as files).
    bool installModels (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data);
    // True when checking started; false when no connected unit can audition.
    bool auditionModel (const juce::String& name, const juce::MemoryBlock& data);
    // Cancels whatever is under way. A run cut while it writes says once
    // what it left unwritten (installed, still being sent, never sent).
    void reset();
    // The connection is about to end by the person's choice (quit, pause,
    // device list ...): the run stops without a box and returns the text
    // that says what it left unwritten, for the log.
    juce::String stopForConnectionEnd (const juce::String& endedBy);

    // What the register of running writes calls a run while it writes.
    static constexpr const char* installWriteName = "The NAM model install";
    static constexpr const char* auditionWriteName = "The NAM model audition";
    // The first line of what a run cut while writing says.
    static juce::String stoppedRunText (bool audition, const juce::String& endedBy);

    // One step of the state machine.
    void timerCallback() override;
    // The picker's result: 1 cancels the run, 2 writes to the chosen slots.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The device and picker are there, and the unit is connected and takes
    // NAM models in at least one slot.
    bool isDeviceUsable() const;

    //==========================================================================
    // The run's state, for the owner and the tests.
    int getState() const noexcept { return state; }
    int getPendingCount() const noexcept { return pending.size(); }
    int getQueueLength() const noexcept { return queue.size(); }
    int getCurrentIndex() const noexcept { return current; }
    int getWrittenCount() const noexcept { return written; }
    bool isPickerOpen() const noexcept { return pickerOpen; }
    bool isAudition() const noexcept { return audition; }
    bool isBulkTransferOn() const noexcept { return bulkTransferOn; }
    ProgressPanel* getOverlay() const noexcept { return overlay.get(); }
    ParseThread* getCheckThread() const noexcept { return checkThread.get(); }

    // "1 capture", "3 captures".
    static juce::String captureCountText (int count);

private:
    struct QueuedModel
    {
        std::unique_ptr<NamModelRecord> record;
        int16_t slot = 0;
    };

    void startCheck (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data);
    void stopCheckThread();
    void pollParseThread();
    void startSlotChoice();
    void chooseSlots();
    void slotsChosen (juce::Array<int32_t> ids);
    void writeNextModel();
    bool sendCurrentModel();
    void sendFailed();
    void finish();
    void closeOwnPicker();
    void setBulkTransferMode (bool on);
    void showProgress (const juce::String& text);
    bool isDownloadRunning() const;
    juce::String currentModelName() const;
    // What a run cut now leaves unwritten: empty unless it is writing.
    juce::String describeUnwritten() const;
    // Cancels without telling anybody what was left.
    void resetQuietly();

    QVL_NAM::NamDevice* const device;
    const juce::Component::SafePointer<PickerWindow> picker;
    const SlcImageSet* const gearIcons;
    const juce::Component::SafePointer<juce::Component> parent;

    int state = 0;
    juce::OwnedArray<NamModelRecord> pending;
    std::vector<QueuedModel> queue;
    int current = 0;
    int written = 0;
    // Why the current model could not be sent, as the user reads it.
    juce::String sendFailure;
    std::unique_ptr<ProgressPanel> overlay;
    std::unique_ptr<ParseThread> checkThread;
    int lastShownIndex = -1;
    bool pickerOpen = false;
    bool audition = false;
    bool bulkTransferOn = false;
    // In the register of running writes from the first model sent to the
    // end of the run.
    RunningWriteRegister::Enrolment writeEnrolment;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NamModelInstaller)
    JUCE_DECLARE_NON_COPYABLE (NamModelInstaller)
};
