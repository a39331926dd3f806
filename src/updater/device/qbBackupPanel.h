#pragma once

#include "device/link/IdentificationMessages.h"
#include "updater/panels/qbPanel.h"

#include <memory>
#include <vector>

class QVLLabelComponent;
class RectTextButton;
class SkinManager;

// The generic part of the backup panel: OK, Cancel, Select All, Deselect
// All and Invert, the heading, the layout numbers of the option grid and the
// two divider lines. The unit's own panel derives from it and lays its
// options on that grid.
class qbBackupPanel : public qbPanel,
                      public juce::Button::Listener
{
public:
    // One option of a column: its toggle and the description under it (may
    // be null).
    struct Option
    {
        juce::Component* toggle = nullptr;
        qbPanelText* description = nullptr;
    };

    qbBackupPanel();
    ~qbBackupPanel() override;

    // Reads the fonts, the buttons, the heading and the layout numbers from
    // the skin's "qbBackupPanel" section; a missing attribute keeps its
    // default. The skin must outlive the panel.
    virtual void readSkin (SkinManager& skin);
    // The stored identity records changed.
    virtual void deviceInfoChanged() = 0;
    // 1 every item on, 0 off, -1 each to its opposite.
    virtual void setAllItems (int mode) { juce::ignoreUnused (mode); }

    // Stores copies of the unit's records, then deviceInfoChanged.
    void setDeviceInfo (const FirmwareVersion& version, const DeviceInfo& info);
    const FirmwareVersion& getVersionInfo() const noexcept { return versionInfo; }
    const DeviceInfo& getDeviceInfo() const noexcept { return deviceInfo; }

    void paint (juce::Graphics& g) override;
    // Return does what OK does, Escape what Cancel does.
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;

    RectTextButton* getOkButton() const noexcept { return okButton.get(); }
    RectTextButton* getCancelButton() const noexcept { return cancelButton.get(); }
    RectTextButton* getSelectAllButton() const noexcept { return selectAllButton.get(); }
    RectTextButton* getDeselectAllButton() const noexcept { return deselectAllButton.get(); }
    RectTextButton* getInvertButton() const noexcept { return invertButton.get(); }
    QVLLabelComponent* getHeading() const noexcept { return heading.get(); }
    int getTopDividerY() const noexcept { return topDividerY; }
    int getBottomDividerY() const noexcept { return yBottomDivider; }

    // The layout numbers (defaults until the skin replaces them).
    int xLeft = 47, xRight = 309, yGrid = 96, pitch = 28, gap = 16;
    int xDivider = 25, wDivider = 560, yBottomDivider = 440;
    int descX = 22, descY = 24, descWidthLeft = 220, descWidthRight = 254;
    int xRadio = 25, optionHeight = 22;
    juce::uint32 dividerColour = 0xff2d2d2d, optionColour = 0xffd2d2d2, descriptionColour = 0xff8c8c8c;

protected:
    // Places one column of options from y down; hidden options take no room.
    // Returns the lowest edge of what it placed (y when nothing).
    int layoutItems (const std::vector<Option>& column, int x, int descriptionWidth, int y) const;

    juce::Font regularFont (float height) const;

    juce::Typeface::Ptr regularTypeface, boldTypeface;
    SkinManager* skin = nullptr;
    int topDividerY = -1;
    FirmwareVersion versionInfo {};
    DeviceInfo deviceInfo {};

private:
    void dropButtons();

    std::unique_ptr<RectTextButton> okButton, cancelButton, selectAllButton, deselectAllButton, invertButton;
    std::unique_ptr<QVLLabelComponent> heading;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbBackupPanel)
};
