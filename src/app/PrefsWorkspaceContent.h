#pragma once

#include "app/PreferencesCategory.h"

#include <memory>

class K3GlobalConfiguration;
class QVLPaintedButton;
class SkinManager;
class TextStore;
class Tier3DeviceManager;

// The Workspace page of the preferences: the folders the editor works with.
// Three of them (snapshots, the block library, preset templates) are chosen
// with a folder chooser and written to the settings at once; a new library
// folder also makes the device manager reload the library. The fourth row
// shows the settings folder, which cannot be changed, and opens it in the
// desktop's file manager. The edit boxes only display the paths.
//
// Skin section "PreferencesWorkspace". Message thread only.
class PrefsWorkspaceContent : public PreferencesCategory,
                              public juce::ChangeListener
{
public:
    PrefsWorkspaceContent (const juce::String& categoryName, PreferencesDialog* owner);
    ~PrefsWorkspaceContent() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // A read-only single-line box named after its widget, styled from the
    // widget's attributes; nullptr without a skin.
    static std::unique_ptr<juce::TextEditor> createEditBox (const SkinManager* skin, const juce::XmlElement& widget,
                                                            const juce::String& name);

    // Shows the folder chooser; true with the chosen path when the user
    // confirmed a folder.
    static bool chooseDirectory (const juce::String& title, const juce::String& currentFolder, juce::String& chosen);

    // The widgets (null when the skin leaves them out).
    QVLPaintedButton* getSnapshotsBrowse() const noexcept { return snapshotsBrowse.get(); }
    QVLPaintedButton* getBlockLibBrowse() const noexcept { return blockLibBrowse.get(); }
    QVLPaintedButton* getTemplatesBrowse() const noexcept { return templatesBrowse.get(); }
    QVLPaintedButton* getSettingsShow() const noexcept { return settingsShow.get(); }
    juce::TextEditor* getSnapshotEditBox() const noexcept { return snapshotEditBox.get(); }
    juce::TextEditor* getBlockLibEditBox() const noexcept { return blockLibEditBox.get(); }
    juce::TextEditor* getTemplatesEditBox() const noexcept { return templatesEditBox.get(); }
    juce::TextEditor* getSettingsEditBox() const noexcept { return settingsEditBox.get(); }

private:
    void buildFromSkin (const SkinManager* skin);
    std::unique_ptr<juce::TextEditor> addEditBox (const SkinManager* skin, const juce::XmlElement& widget);
    // Lets the user choose the setting's folder; true when it was written.
    bool browse (int titleKey, juce::String& setting);
    void showSettingsFolder();

    Tier3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    const TextStore* texts = nullptr;

    std::unique_ptr<QVLLabelComponent> snapshotsLabel, blockLibLabel, blockLibNotes, templatesLabel, templatesNotes,
        settingsLabel, settingsNotes;
    std::unique_ptr<QVLPaintedButton> snapshotsBrowse, blockLibBrowse, templatesBrowse, settingsShow;
    std::unique_ptr<juce::TextEditor> snapshotEditBox, blockLibEditBox, templatesEditBox, settingsEditBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsWorkspaceContent)
};
