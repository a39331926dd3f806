#pragma once

#include "app/PreferencesCategory.h"

#include <memory>

class K3GlobalConfiguration;
class SkinManager;

// The Cabinet Import page of the preferences: how impulse responses are
// processed when they are imported as user cabinets, in which format the
// user cab is made, and which channels of a stereo WAV file are used. Each
// is a choice button whose id goes to the settings store at once; the import
// code reads the settings when it next imports.
//
// Skin section "PreferencesCabImport". Message thread only.
class PrefsCabImport : public PreferencesCategory,
                       public juce::Button::Listener
{
public:
    static const ChoiceRow irProcessingChoices[];
    static const ChoiceRow irOutputChoices[];
    static const ChoiceRow wavImportChoices[];

    PrefsCabImport (const juce::String& categoryName, PreferencesDialog* owner);
    ~PrefsCabImport() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;
    void buttonClicked (juce::Button* button) override;

    // The widgets (null when the skin leaves them out).
    QVLDrawableButton* getIrProcessingButton() const noexcept { return btnIrProcessing.get(); }
    QVLDrawableButton* getIrOutputButton() const noexcept { return btnIrOutput.get(); }
    QVLDrawableButton* getWavImportButton() const noexcept { return btnWavImport.get(); }

private:
    void buildFromSkin (const SkinManager* skin);

    K3GlobalConfiguration* settings = nullptr;

    std::unique_ptr<QVLLabelComponent> labelCabImport, labelIrProcessing, notesIrProcessing, labelIrOutput,
        notesIrOutput, labelWavImport, notesWavImport;
    std::unique_ptr<QVLDrawableButton> btnIrProcessing, btnIrOutput, btnWavImport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsCabImport)
};
