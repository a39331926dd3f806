#pragma once

#include "app/PreferencesCategory.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

class MidiProcessing;
class QVLPaintedButton;
class SkinManager;
class TextStore;
class Tier3DeviceManager;

// The Refresh page of the preferences: three Refresh buttons that re-read
// the preset names, the cab names or the block definitions from the unit.
// When one of these operations ends, whoever started it, a short bubble
// confirms it at its button. While an operation that rewrites these caches
// runs the buttons are disabled, and they are enabled only while both MIDI
// ports count as open: the page's own state and the ports' are kept apart,
// so that the dialog's frequent port updates do not enable the buttons in
// the middle of an operation.
//
// Skin section "PreferencesCache"; its "snapshotBubble" widget gives the
// bubble's style (no component). Message thread only.
class PrefsCacheContent : public PreferencesCategory,
                          public juce::ChangeListener
{
public:
    PrefsCacheContent (const juce::String& categoryName, PreferencesDialog* owner);
    ~PrefsCacheContent() override;

    void loadValues() override;
    // Enables or disables the buttons as far as the page's operations go;
    // they stay disabled while a MIDI port is closed.
    void setControlsEnabled (bool enabled) override;
    // Applies the current state of the MIDI ports to the buttons.
    void refreshPortState();
    void applyScale (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Shows the text in the confirmation bubble pointing at the target (the
    // page when none), removed after the show time.
    void showBubble (juce::Component* target, const juce::String& text);

    // The widgets (null when the skin leaves them out) and the bubble.
    QVLPaintedButton* getPresetNamesButton() const noexcept { return presetNamesRefreshBtn.get(); }
    QVLPaintedButton* getCabNamesButton() const noexcept { return cabNamesRefreshBtn.get(); }
    QVLPaintedButton* getBlockDefsButton() const noexcept { return blockDefsRefreshBtn.get(); }
    QVLLabelComponent* getPresetNamesNotes() const noexcept { return presetNamesNotes.get(); }
    QVLLabelComponent* getCabNamesNotes() const noexcept { return cabNamesNotes.get(); }
    QVLLabelComponent* getBlockDefsNotes() const noexcept { return blockDefsNotes.get(); }
    juce::BubbleMessageComponent& getBubble() noexcept { return bubble; }

    // The bubble's style and what it last showed (tests look at them).
    const juce::Font& getBubbleFont() const noexcept { return bubbleFont; }
    juce::Colour getBubbleTextColour() const noexcept { return bubbleTextColour; }
    juce::Colour getBubbleBackgroundColour() const noexcept { return bubbleBackgroundColour; }
    int getBubbleShowTime() const noexcept { return bubbleShowTime; }
    const juce::String& getLastBubbleText() const noexcept { return lastBubbleText; }
    juce::Component* getLastBubbleTarget() const noexcept { return lastBubbleTarget; }

private:
    void buildFromSkin (const SkinManager* skin);
    void readBubbleStyle (const SkinManager* skin, const juce::XmlElement& widget);
    void refreshClicked (QVLPaintedButton* button);
    void handleDeviceEvent (int event);
    void confirm (QVLPaintedButton* button, int textKey);

    Tier3DeviceManager* deviceManager = nullptr;
    const TextStore* texts = nullptr;
    const MidiProcessing* transport = nullptr;

    bool controlsEnabled = true;
    juce::BubbleMessageComponent bubble;
    juce::Font bubbleFont;
    juce::Colour bubbleTextColour { 0xff000000 };
    juce::Colour bubbleBackgroundColour { 0xffffffff };
    int bubbleShowTime = 2000;
    float bubbleBaseHeight = 12.0f;
    juce::String lastBubbleText;
    juce::Component* lastBubbleTarget = nullptr;

    std::unique_ptr<QVLLabelComponent> presetNamesLabel, presetNamesNotes, cabNamesLabel, cabNamesNotes,
        blockDefsLabel, blockDefsNotes;
    std::unique_ptr<QVLPaintedButton> presetNamesRefreshBtn, cabNamesRefreshBtn, blockDefsRefreshBtn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsCacheContent)
};
