#pragma once

#include "controls/FootswitchCtrl.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// The skin record of a per-preset switch: the "PerPresetFootSwitch" section.
// Its own attributes give the frame and the LED ring place, its "Widget"
// children "label", "labelTap" and "labelHold" the three labels.
struct PPFootSwitchProperties : FootswitchFrameProperties
{
    juce::Rectangle<int> boundsLedRing;          // "boundsLedRing"
    LabelProperties titleLabel;                  // "label"
    LabelProperties tapLabel;                    // "labelTap"
    LabelProperties holdLabel;                   // "labelHold"
};

// Resets the record, then, with an element, reads it as
// readFootswitchProperties reads its section.
void readPPFootSwitchProperties (const SkinManager* skin, const juce::XmlElement* element,
                                 PPFootSwitchProperties& record);

// One switch of the per-preset switch editor: a button that draws the frame,
// the LED ring, the title "PP#n" and a tap and a hold line
// ("TAP: category, function", "HOLD: category, function"). The editor
// decides texts, ring and toggle state and handles the clicks. Message
// thread only.
class PPFootSwitchCtrl : public juce::Button,
                         public QVLResizableComponent
{
public:
    explicit PPFootSwitchCtrl (const juce::String& buttonName);
    ~PPFootSwitchCtrl() override;

    // Copies the record and makes the three labels anew, all shown.
    void applyProperties (const PPFootSwitchProperties& record);
    const PPFootSwitchProperties& getProperties() const noexcept { return properties; }

    // Stores the index; the title shows "PP#" and index + 1.
    void setPresetSwitchIndex (int index);
    int getPresetSwitchIndex() const noexcept { return presetSwitchIndex; }

    // Store the tap (tap true) or hold text and rebuild that line.
    void setCategoryText (const juce::String& text, bool tap);
    void setFunctionText (const juce::String& text, bool tap);

    // The tap or hold line from the stored texts, into the label (without
    // notification) when there is one.
    void buildFunctionText (QVLLabelComponent* label, bool tap);

    // With a source and a name other than the current one, the ring becomes
    // a copy of the source under that name. Repaints.
    void setRingImage (const juce::String& name, const juce::Drawable* source);
    const juce::String& getRingImageName() const noexcept { return ringImageName; }
    const juce::Drawable* getRingImage() const noexcept { return ringImage.get(); }

    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getTapLabel() const noexcept { return tapLabel.get(); }
    QVLLabelComponent* getHoldLabel() const noexcept { return holdLabel.get(); }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void applyScale (bool applyTransform) override;

private:
    void replaceLabel (std::unique_ptr<QVLLabelComponent>& slot, const LabelProperties& record);

    PPFootSwitchProperties properties;
    int presetSwitchIndex = 0;
    juce::String tapCategory, tapFunction, holdCategory, holdFunction;
    std::unique_ptr<QVLLabelComponent> titleLabel, tapLabel, holdLabel;
    juce::String ringImageName;
    std::unique_ptr<juce::Drawable> ringImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PPFootSwitchCtrl)
};
