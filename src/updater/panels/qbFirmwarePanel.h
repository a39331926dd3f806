#pragma once

#include "device/link/IdentificationMessages.h"
#include "updater/catalogue/FirmwareReleaseInfo.h"
#include "updater/panels/qbPanel.h"

#include <memory>

class RectTextButton;
class SkinManager;

// The panel the update notice opens: "NEW FIRMWARE AVAILABLE", the offered
// and installed versions, a warning, the release notes, a check box to skip
// this release, and Download and Cancel. Built from the skin section
// "qbFirmwarePanel"; a widget the skin lacks is absent.
//
// Download or Return: okPressed, then the listener's panelAccepted. Cancel
// or Escape (only with a Cancel button): cancelPressed, then panelDeclined;
// the owner reads isSkipChecked there.
class qbFirmwarePanel : public qbPanel,
                        public juce::Button::Listener
{
public:
    // The skin must outlive the panel.
    explicit qbFirmwarePanel (SkinManager& skin);
    ~qbFirmwarePanel() override;

    void readSkin (SkinManager& skin);

    // The announcement line for the installed version and the release, the
    // notes, and the check box unticked.
    void setRelease (const FirmwareVersion& versionInfo, const FirmwareReleaseInfo& releaseInfo);
    bool isSkipChecked() const;

    const juce::String& getVersionLine() const noexcept { return versionLine; }
    juce::TextEditor* getReleaseNotesEditor() const noexcept { return editorReleaseNotes.get(); }
    juce::ToggleButton* getSkipCheck() const noexcept { return checkSkip.get(); }
    RectTextButton* getDownloadButton() const noexcept { return btnDownload.get(); }
    RectTextButton* getSkipButton() const noexcept { return btnSkip.get(); }

    juce::Font makeFont (bool bold, float height) const;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool okPressed() override { return true; }
    bool cancelPressed() override { return true; }
    void buttonClicked (juce::Button* button) override;

private:
    void dropWidgets();

    juce::Typeface::Ptr regularTypeface, boldTypeface;
    juce::String versionLine;
    std::unique_ptr<juce::TextEditor> editorReleaseNotes;
    std::unique_ptr<RectTextButton> btnDownload, btnSkip;
    std::unique_ptr<juce::ToggleButton> checkSkip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbFirmwarePanel)
};
