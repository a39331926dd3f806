#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/engine/DeviceEnumeratorThread.h"
#include "widgets/QVLResizableComponent.h"

#include <memory>

class QVLLabelComponent;
class QVLPaintedButton;
class QVLProgressBar;
class SkinManager;

// The device list: an overlay over the main window that scans the MIDI port
// pairs for units that answer, lists each with its model, firmware version
// and ports, lets the user ping one (the unit shows incoming MIDI) and hands
// the chosen input and output back to its listener.
//
// The main content makes it once, hidden. restartWithPorts shows it and
// always starts with a scan; Connect and Cancel (Escape) hide it again. It
// reports by one change message each time its outcome changes; listeners
// read the outcome with getResult:
//   1 opened, a scan started;
//   2 the user connected (getChosenPorts holds the ports);
//   3 closed without a choice (Cancel, Escape, or closed by the main content).
//
// The scan runs on the scan thread; the dialog follows it on its 100 ms
// timer and takes the units found once the thread has ended. Skin section
// "DeviceEnumerator".
//
// Message thread only; the outcome is kept under the dialog's lock.
class DeviceEnumerator : public juce::Component,
                         public juce::Timer,
                         public juce::ChangeBroadcaster,
                         public juce::ChangeListener,
                         public QVLResizableComponent
{
public:
    enum Outcome
    {
        nothingYet = 0,
        opened = 1,
        connected = 2,
        closedWithoutChoice = 3
    };

    static constexpr int timerIntervalMs = 100;
    // Longer than the longest request a scan waits for once told to stop.
    static constexpr int threadStopWaitMs = DeviceEnumeratorThread::versionQueryTimeoutMs + 2000;
    static constexpr float rowFontHeight = 18.0f;
    static constexpr juce::uint32 selectedRowColour = 0xffadd8e6;
    static constexpr juce::uint32 rowTextColour = 0xff000000;

    // The list of units found: the rows of the dialog's list box.
    class DeviceLBModel : public juce::ListBoxModel
    {
    public:
        explicit DeviceLBModel (DeviceEnumerator& owner);

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
        // Both click the dialog's Connect button.
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
        void returnKeyPressed (int lastRowSelected) override;

        juce::Font font;
        juce::OwnedArray<FoundDevice> devices;

    private:
        DeviceEnumerator& dialog;
    };

    // Reads the skin (none: the defaults stay), takes the background bounds
    // as its own and becomes a keyboard-focus container; hidden.
    explicit DeviceEnumerator (SkinManager* skin);
    ~DeviceEnumerator() override;

    // A new, idle scan thread; the dialog owns it.
    virtual DeviceEnumeratorThread* createEnumeratorThread();

    // Forgets the previous choice, keeps the names as the scan's filters
    // (text a port's name must contain; empty for any), stops the transport
    // and closes its ports, shows the dialog with the keyboard focus, clicks
    // Scan and reports outcome 1.
    // The scan is lent the gate's pass for the device list's end, which the
    // main window holds until the list is done.
    void restartWithPorts (const PortPass& pass, const juce::String& inputName, const juce::String& outputName);

    // Stores the outcome and sends a change message.
    void setResult (int code);
    int getResult() const;
    void getChosenPorts (juce::String& inputName, int& inputIndex, juce::String& outputName, int& outputIndex) const;
    // Stops taking the focus, hides the dialog and reports outcome n + 2.
    void closeWithResult (int n);

    // The widest row text in the row font, each width rounded up.
    int maxRowWidth() const;

    //==========================================================================
    // What the skin gave and what the dialog shows (tests look at them).
    juce::Rectangle<int> getBackgroundBounds() const noexcept { return backgroundBounds; }
    juce::Rectangle<int> getDialogBounds() const noexcept { return dialogBounds; }
    juce::Rectangle<int> getBodyBounds() const noexcept { return bodyBounds; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getDialogColour() const noexcept { return dialogColour; }
    juce::Colour getTitleBarColour() const noexcept { return titleBarColour; }
    int getTitleBarHeight() const noexcept { return titleBarHeight; }
    float getCornerRadius() const noexcept { return cornerRadius; }

    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getDescriptionLabel() const noexcept { return descriptionLabel.get(); }
    juce::ListBox* getListBox() const noexcept { return listBox.get(); }
    QVLPaintedButton* getConnectButton() const noexcept { return connectButton.get(); }
    QVLPaintedButton* getCancelButton() const noexcept { return cancelButton.get(); }
    QVLPaintedButton* getScanButton() const noexcept { return scanButton.get(); }
    QVLPaintedButton* getTestButton() const noexcept { return testButton.get(); }
    QVLProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    DeviceLBModel& getListModel() noexcept { return listModel; }
    DeviceEnumeratorThread* getThread() const noexcept { return thread.get(); }
    bool isThreadRunning() const;
    // Scans started since construction.
    int getNumScansStarted() const noexcept { return scansStarted; }
    const FoundDevice& getChosenDevice() const noexcept { return chosenDevice; }

    //==========================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    void buildFromSkin (SkinManager* skin);
    void placeWidget (juce::Component& widget, juce::Rectangle<int> relativeBounds);
    std::unique_ptr<QVLPaintedButton> makeButton (SkinManager& skin, const juce::XmlElement& widget);

    void cancelClicked();
    void connectClicked();
    void scanClicked();
    void testClicked();
    void scanFinished();
    // No scan: the progress bar cleared and hidden, Test shown.
    void showIdle();

    juce::Colour backgroundColour { 0xff000000 };
    juce::Rectangle<int> backgroundBounds;
    juce::Colour dialogColour { 0xff808080 };
    juce::Rectangle<int> dialogBounds;
    float cornerRadius = 6.0f;
    juce::Rectangle<int> bodyBounds;
    juce::Colour titleBarColour;
    int titleBarHeight = 0;

    mutable juce::CriticalSection resultLock;
    int result = nothingYet;

    FoundDevice scanPorts;
    const PortPass* portsPass = nullptr;
    FoundDevice chosenDevice;

    // The mode the owned thread was last started in.
    int32_t threadMode = 0;
    int scansStarted = 0;

    // The model outlives the list box that points to it.
    DeviceLBModel listModel;
    std::unique_ptr<DeviceEnumeratorThread> thread;

    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLLabelComponent> descriptionLabel;
    std::unique_ptr<juce::ListBox> listBox;
    std::unique_ptr<QVLPaintedButton> cancelButton;
    std::unique_ptr<QVLPaintedButton> connectButton;
    std::unique_ptr<QVLPaintedButton> scanButton;
    std::unique_ptr<QVLPaintedButton> testButton;
    std::unique_ptr<QVLProgressBar> progressBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceEnumerator)
};

// The device list the application makes: its scans run on the application's
// transport and read each unit's name.
class Tier3DeviceEnumerator : public DeviceEnumerator
{
public:
    explicit Tier3DeviceEnumerator (SkinManager* skin);

    DeviceEnumeratorThread* createEnumeratorThread() override;
};
