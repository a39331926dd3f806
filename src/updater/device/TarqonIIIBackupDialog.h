#pragma once

#include "updater/device/BackupSelection.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/device/qbBackupPanel.h"

#include <map>
#include <memory>

class QVLSpinControl;

// The Tarqon III's backup panel: "everything" (the preset banks, the user
// cab banks, the NAM bank and the system, each with its toggle) or one
// single item (a preset or the edit buffer, a user cab, a NAM model). Every
// widget comes from the skin section of the connected unit's kind and is
// rebuilt whenever the unit's records change.
class TarqonIIIBackupDialog : public qbBackupPanel,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              public juce::ComboBox::Listener
{
public:
    explicit TarqonIIIBackupDialog (SkinManager& skin);
    ~TarqonIIIBackupDialog() override;

    void readSkin (SkinManager& skin) override;
    void deviceInfoChanged() override;
    void setAllItems (int mode) override;
    bool okPressed() override;
    bool cancelPressed() override { return true; }

    void selectMode (bool everything, bool preset, bool cab, bool nam);
    BackupSelection collectSelection() const;

    // Written by the device object when the unit reports its preset
    // numbering offset; shown from the next relabelling on.
    void setNumberingOffset (int32_t offset);
    int32_t getNumberingOffset() const noexcept { return numberingOffset; }

    // The skin section the widgets came from.
    const juce::String& getSectionName() const noexcept { return sectionName; }

    // The widgets by their skin names; null when the section lacks them.
    juce::ToggleButton* getToggle (const juce::String& name) const;
    qbPanelText* getSystemDescription() const noexcept { return systemDescription.get(); }
    QVLSpinControl* getPresetSpin() const noexcept { return presetSpin.get(); }
    QVLSpinControl* getCabSlotSpin() const noexcept { return cabSlotSpin.get(); }
    QVLSpinControl* getNamSpin() const noexcept { return namSpin.get(); }
    juce::ComboBox* getCabBankCombo() const noexcept { return cabBankCombo.get(); }

    // "(a–b)", both numbers zero-padded to three digits.
    static juce::String rangeText (int first, int last);

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void comboBoxChanged (juce::ComboBox* combo) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void deleteWidgets();
    void fillCabBankCombo();
    void relabelPresetBanks();
    void layoutRows();
    void sizeToggle (juce::ToggleButton& toggle) const;
    bool isOn (const char* name) const;
    void setOn (const char* name, bool on);
    void showInvalid (const juce::String& text, QVLSpinControl& spin);

    std::map<juce::String, std::unique_ptr<juce::ToggleButton>> toggles;
    std::unique_ptr<qbPanelText> systemDescription;
    std::unique_ptr<QVLSpinControl> presetSpin, cabSlotSpin, namSpin;
    std::unique_ptr<juce::ComboBox> cabBankCombo;
    juce::String sectionName;
    int previousCabBankIndex = 0;

    int32_t numberingOffset = 0;
    TarqonIIICapabilities caps;
    int userCabBanks = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonIIIBackupDialog)
};
