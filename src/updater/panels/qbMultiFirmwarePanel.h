#pragma once

#include "device/link/IdentificationMessages.h"
#include "updater/catalogue/FirmwareReleaseInfo.h"
#include "updater/panels/qbPanel.h"

#include <memory>
#include <utility>
#include <vector>

class MidiProcessing;
class QVLProgressBar;
class RectTextButton;
class SkinManager;

// The round "i" button of a row of the multi-file firmware panel.
class qbInfoButton : public juce::Button
{
public:
    explicit qbInfoButton (const juce::Font& font);
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbInfoButton)
};

// A name whose last word is a version number ("Main Update 25.01") split
// into the name and the number; any other text is kept whole with no
// version.
std::pair<juce::String, juce::String> splitNameAndVersion (const juce::String& text);

// The panel that installs a firmware release made of several files (a ZIP
// archive) one file after the other: a heading, a summary, one row per file
// (its number or a check mark, its name and version, an info button, Begin
// and Cancel, a progress bar) and a status line. Only the first file not yet
// installed can be begun, and only while the unit is identified and the
// updater is idle. Each file's bytes go to the listener with
// panelFileChosen; the updater sends them as a downloaded firmware file.
//
// The updater's poll tick hands the panel its state (updateTransferState)
// and marks the sending row as sent when a transfer completes
// (markCurrentSent); the row turns done once the updater is neither busy
// nor waiting for the unit any more.
//
// Message thread only.
class qbMultiFirmwarePanel : public qbPanel,
                             public juce::Button::Listener
{
public:
    // One row.
    class FileComponent : public juce::Component
    {
    public:
        FileComponent();
        ~FileComponent() override;

        ZipAsset asset;
        bool done = false;
        juce::String fileName, fileVersion;
        std::unique_ptr<qbInfoButton> infoButton;
        std::unique_ptr<RectTextButton> beginButton, cancelButton;
        std::unique_ptr<QVLProgressBar> progressBar;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileComponent)
    };

    // The largest entry extractFile hands over: the size cap of a
    // downloaded firmware file.
    static juce::int64 maxEntryBytes();

    qbMultiFirmwarePanel();
    ~qbMultiFirmwarePanel() override;

    void readSkin (SkinManager& skin);

    void setRelease (const juce::MemoryBlock& data, const FirmwareReleaseInfo& release);
    void setDeviceInfo (const FirmwareVersion& version, const DeviceInfo& info);
    void setProgressSource (MidiProcessing* transport) noexcept { progressSource = transport; }

    void updateTransferState (bool identified, bool busy, bool waiting);
    void markCurrentSent();

    virtual void createRows();
    virtual void installFile (FileComponent& row, int index);

    void addRow (FileComponent* row, int index);
    void removeRows();
    void showFileInfo (FileComponent& row);
    // Appends the whole content of the entry to block; false when the entry
    // is missing, cannot be read or is larger than maxEntryBytes (nothing is
    // appended then).
    bool extractFile (const juce::String& entryName, juce::MemoryBlock& block) const;
    void updateStatusLine();
    juce::String deviceName() const;
    juce::Font makeFont (bool bold, float height) const;

    bool okPressed() override;
    bool cancelPressed() override { return true; }
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;

    // State the updater and tests read.
    int getNumRows() const noexcept { return static_cast<int> (rows.size()); }
    FileComponent* getRow (int index) const;
    int getSendingRow() const noexcept { return sendingRow; }
    int getSentRow() const noexcept { return sentRow; }
    const juce::String& getSummaryText() const noexcept { return summaryText; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    RectTextButton* getCloseButton() const noexcept { return closeButton.get(); }
    const FirmwareReleaseInfo& getRelease() const noexcept { return release; }
    const FirmwareVersion& getVersionInfo() const noexcept { return versionInfo; }
    const DeviceInfo& getDeviceInfo() const noexcept { return deviceInfo; }
    // The temporary file the last "Notes" wrote (none before).
    const juce::File& getLastNotesFile() const noexcept { return lastNotesFile; }

protected:
    // The base install: the listener gets the bytes, and the row becomes
    // the sending one.
    void handOver (int index, const juce::MemoryBlock& data);

    MidiProcessing* progressSource = nullptr; // not owned
    juce::MemoryBlock zipData;
    FirmwareReleaseInfo release;
    FirmwareVersion versionInfo {};
    DeviceInfo deviceInfo {};
    int sendingRow = -1;
    int sentRow = -1;
    bool busy = false, waiting = false, identified = false;
    std::vector<std::unique_ptr<FileComponent>> rows;

private:
    void dropRowButtons (FileComponent& row);

    SkinManager* skin = nullptr;    // not owned
    juce::Drawable* doneImage = nullptr; // the skin's
    std::unique_ptr<juce::XmlElement> beginTemplate, cancelTemplate;
    juce::Typeface::Ptr regularTypeface, boldTypeface;
    juce::String summaryText, statusText;
    std::unique_ptr<RectTextButton> closeButton;
    juce::File lastNotesFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbMultiFirmwarePanel)
};

// The Tarqon III's multi-file firmware panel. A firmware that turns a Mark
// I's second user cab bank into NAM storage is asked about once, by the send
// preparation that every file to the unit goes through (TarqonIIIDevice).
class TarqonIIIMultiFirmwarePanel : public qbMultiFirmwarePanel
{
public:
    class TarqonIIIFileComponent : public qbMultiFirmwarePanel::FileComponent
    {
    };

    TarqonIIIMultiFirmwarePanel() = default;

    void createRows() override;
};
