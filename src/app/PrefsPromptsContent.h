#pragma once

#include "app/PreferencesCategory.h"

#include <memory>
#include <vector>

class K3GlobalConfiguration;
class QVLCheckBox;
class SkinManager;
class TextStore;
class Tier3CommandTarget;
class Tier3DeviceManager;

// The Options page of the preferences: a column of check boxes, each bound
// to one on/off setting (prompts, tooltips, picker search, update check,
// start-up reads). A click writes the setting at once; only the tooltip box
// acts at once, through the "Tooltip Status" command. The others are read
// by the code that uses them when it next needs them.
//
// Skin section "PreferencesPrompts": the page knows the check boxes and
// notes of its table; a skin with only some of them gives only those, and
// the other settings are left alone. Texts come from the text store on every
// load. The check boxes are disabled while the unit is identified and
// initialised. Message thread only.
class PrefsPromptsContent : public PreferencesCategory,
                            public juce::Button::Listener,
                            public juce::ChangeListener
{
public:
    // One known check box: its widget name, its text key and its setting.
    struct BoxRow
    {
        const char* widgetName;
        int textKey;
        bool K3GlobalConfiguration::*setting;
    };
    static const BoxRow boxRows[];
    static const int numBoxRows;

    PrefsPromptsContent (const juce::String& categoryName, PreferencesDialog* owner);
    ~PrefsPromptsContent() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The check box of a widget name; nullptr when the skin leaves it out.
    QVLCheckBox* getCheckBox (const juce::String& widgetName) const;
    QVLLabelComponent* getGeneralNotes() const noexcept { return generalNotes.get(); }
    QVLLabelComponent* getExportNotes() const noexcept { return exportNotes.get(); }

private:
    struct Box
    {
        const BoxRow* row;
        std::unique_ptr<QVLCheckBox> checkBox;
    };

    void buildFromSkin (const SkinManager* skin);

    Tier3CommandTarget* commandTarget = nullptr;
    Tier3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    const TextStore* texts = nullptr;

    std::unique_ptr<QVLLabelComponent> generalNotes, exportNotes;
    std::vector<Box> boxes; // in skin order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsPromptsContent)
};
