#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/BrowserData.h"
#include "library/BrowserWorkerThread.h"
#include "widgets/QVLResizableComponent.h"

#include <memory>

class GlobalConfiguration;
class QVLCheckBox;
class QVLLabelComponent;
class QVLPaintedButton;
class QVLProgressBar;
class SkinManager;
class TextStore;

// The small panel through which the browser pane gets new items: it asks for
// a folder (or takes the paths it is given), scans them on its own
// BrowserWorkerThread, shows the running count and the file being read, and
// hands the items found to its listeners when the user presses OK.
//
// The main content makes one, hidden, over the whole window; it dims the
// window with its background colour and draws its panel in the middle.
// Inside an open dialog: waiting for a folder (no paths given), scanning
// (the 50 ms timer runs; only Cancel is enabled), scanned (count and "Scan
// Complete." or "Scan Canceled." shown, every button enabled).
//
// Listeners learn of the end by a change message and read getState: 2 after
// OK (then they take the results), 3 after Cancel.
//
// Cancel during a scan asks the worker to stop and waits up to 3000 ms; a
// worker still inside one long file is never killed: the dialog stays in
// its scanning state and the timer collects the worker when it ends.
//
// Skin section "BrowserDialog". Message thread only; the state is kept
// under its own lock because listeners read it from their callbacks.
class BrowserChooserDlg : public juce::Component,
                          public QVLResizableComponent,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public juce::Button::Listener,
                          public juce::Timer
{
public:
    enum State
    {
        noOutcome = 0,
        okPressed = 2,
        cancelled = 3
    };

    static constexpr int timerIntervalMs = 50;
    static constexpr float panelCornerSize = 6.0f;

    // The stores are not owned; any may be null (no texts, no settings, no
    // skin: the defaults stay).
    BrowserChooserDlg (TextStore* textStore, GlobalConfiguration* settings, SkinManager* skin);
    ~BrowserChooserDlg() override;

    // Reads the skin section and builds the children.
    virtual void buildFromSkin (SkinManager* skin);
    // The title and description of a list kind, from the text store.
    virtual void getTitles (int32_t listKind, juce::String& title, juce::String& description);

    // Shows the dialog for the list kind and unit; with paths the scan starts
    // at once, without them the dialog waits for "Choose Folder". While a
    // scan runs the titles and check boxes change, nothing starts, and the
    // result is false.
    bool open (const TargetUnitInfo& unit, int32_t listKind, const juce::StringArray& paths, bool recursive,
               bool append);

    // Hides the dialog; cancelled drops the results. Sets the state and sends
    // a change message.
    void finish (bool cancelled);

    int getState() const;
    void setState (int value);

    bool isRecursive() const noexcept { return recursive; }
    bool isAppend() const noexcept { return append; }
    bool isBankFiles() const noexcept { return bankFiles; }

    // Appends the results to the destination, which takes ownership.
    void takeResults (juce::OwnedArray<BROWSER_DATA>& destination);

    // Empties the count and the bar's text; bar value 0.
    void resetProgress();

    // "Choose Folder": asks for a folder and scans it.
    void browseForFolder();
    // Starts a scan of the paths, unless one runs or there are none.
    void startScan (const juce::StringArray& paths);
    // Cancel and Escape: closes when no scan runs, else stops the scan.
    void cancelOrClose();

    //==========================================================================
    // What the skin gave and what the dialog shows (tests look at them).
    juce::Rectangle<int> getBackgroundBounds() const noexcept { return backgroundBounds; }
    juce::Rectangle<int> getPanelBounds() const noexcept { return panelBounds; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getPanelColour() const noexcept { return panelColour; }
    int32_t getListKind() const noexcept { return listKind; }
    const TargetUnitInfo& getTargetUnit() const noexcept { return targetUnit; }
    bool isScanning() const { return worker.isThreadRunning(); }
    bool isCancelRequested() const noexcept { return cancelRequested; }
    int getNumResults() const noexcept { return results.size(); }
    BrowserWorkerThread& getWorker() noexcept { return worker; }

    QVLLabelComponent* getTitleLabel() const noexcept { return labelTitle.get(); }
    QVLLabelComponent* getDescriptionLabel() const noexcept { return labelDescription.get(); }
    QVLLabelComponent* getDirectoryLabel() const noexcept { return labelDirectory.get(); }
    QVLLabelComponent* getProgressLabel() const noexcept { return progressLabel.get(); }
    QVLLabelComponent* getSwatch() const noexcept { return swatchProgress.get(); }
    QVLPaintedButton* getBrowseButton() const noexcept { return btnBrowse.get(); }
    QVLPaintedButton* getCancelButton() const noexcept { return btnCancel.get(); }
    QVLPaintedButton* getCloseButton() const noexcept { return btnClose.get(); }
    QVLProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    QVLCheckBox* getRecursiveCheckBox() const noexcept { return checkRecursive.get(); }
    QVLCheckBox* getBankFilesCheckBox() const noexcept { return checkBankFiles.get(); }

    //==========================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

protected:
    TextStore* texts = nullptr;
    GlobalConfiguration* settings = nullptr;
    SkinManager* skinManager = nullptr;

    juce::String textOfKey (int key) const;

private:
    void placeWidget (juce::Component& widget, juce::Rectangle<int> relativeBounds);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget);
    std::unique_ptr<QVLPaintedButton> makeButton (const juce::XmlElement& widget);
    std::unique_ptr<QVLCheckBox> makeCheckBox (const juce::XmlElement& widget);
    void makeProgressBar (const juce::XmlElement& widget);
    void setScanControlsEnabled (bool enabled);
    void focusButton (juce::Component* button);
    // The worker has ended: its items join the results, or are dropped when
    // the dialog was closed meanwhile.
    void collectWorker();
    void showCount();

    juce::Rectangle<int> backgroundBounds;
    juce::Colour backgroundColour;
    juce::Rectangle<int> panelBounds;
    juce::Colour panelColour;
    juce::Rectangle<int> progressBarBounds;

    juce::OwnedArray<BROWSER_DATA> results;
    int32_t listKind = 0;
    TargetUnitInfo targetUnit;
    BrowserWorkerThread worker;

    bool cancelRequested = false;
    bool recursive = true;
    bool bankFiles = true;
    bool append = false;

    mutable juce::CriticalSection stateLock;
    int state = noOutcome;

    std::unique_ptr<QVLLabelComponent> labelTitle;
    std::unique_ptr<QVLLabelComponent> labelDescription;
    std::unique_ptr<QVLLabelComponent> labelDirectory;
    std::unique_ptr<QVLPaintedButton> btnBrowse;
    std::unique_ptr<QVLPaintedButton> btnCancel;
    std::unique_ptr<QVLPaintedButton> btnClose;
    std::unique_ptr<QVLLabelComponent> swatchProgress;
    std::unique_ptr<QVLLabelComponent> progressLabel;
    std::unique_ptr<QVLProgressBar> progressBar;
    std::unique_ptr<QVLCheckBox> checkRecursive;
    std::unique_ptr<QVLCheckBox> checkBankFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserChooserDlg)
};

// The chooser of this unit: it adds the NAM model list's titles.
class K3BrowserChooserDlg : public BrowserChooserDlg
{
public:
    K3BrowserChooserDlg (TextStore* textStore, GlobalConfiguration* settings, SkinManager* skin);

    void getTitles (int32_t listKind, juce::String& title, juce::String& description) override;
};
