#pragma once

#include "online/PresetExchangeReplies.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class QVLLabelComponent;
class SkinManager;

// The details of the item chosen in the preset exchange window: its name,
// author, unit model, firmware, downloads, date and description, and a note
// when the item cannot be brought into the connected unit.
//
// Built from the skin section "TarqonChangeDetailsComponent": the section's
// "panelColor", "outlineColor" and "radius" give the panel it paints; its
// "Widget" elements the labels ("labelName", "captionX" and "labelX" for
// Author, Model, Firmware, Downloads and Date, "labelNote", "labelEmpty") and
// the description field ("editDescription", read-only, which takes the
// height left below its top).
//
// Message thread only.
class TarqonChangeDetailsComponent : public juce::Component,
                                     public QVLResizableComponent
{
public:
    explicit TarqonChangeDetailsComponent (SkinManager* skin);
    ~TarqonChangeDetailsComponent() override;

    // Shows the item, or the empty text without one. note, when not empty,
    // says why the item cannot be loaded.
    void showItem (const PresetExchangeItem* item, const juce::String& modelText, const juce::String& note);

    // The text a field shows ("Name", "Author", "Model", "Firmware",
    // "Downloads", "Date", "Description", "Note", "Empty"); for tests.
    juce::String getFieldText (const juce::String& field) const;

    juce::Colour getPanelColour() const noexcept { return panelColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyScale (bool applyTransform) override;

private:
    void readSkin (SkinManager* skin);

    juce::Colour panelColour { 0xff2a2b30 };
    juce::Colour outlineColour { 0xff4a4d55 };
    float radius = 6.0f;
    std::map<juce::String, std::unique_ptr<QVLLabelComponent>> labels;
    std::unique_ptr<juce::TextEditor> description;
    int descriptionTop = 0;
    int descriptionBottomMargin = 12;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonChangeDetailsComponent)
};
