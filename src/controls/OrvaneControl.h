#pragma once

#include "widgets/QVLEffectParam_Impl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class RectTextButton;
class SkinManager;

// The skin record of the speaker image control ("orvaneControl").
struct OrvaneControlProperties
{
    OrvaneControlProperties() = default;
    OrvaneControlProperties (const OrvaneControlProperties& other);
    OrvaneControlProperties& operator= (const OrvaneControlProperties& other);

    juce::Rectangle<int> bounds;
    juce::Rectangle<int> imagePlacement;
    std::unique_ptr<juce::Drawable> speakerImage;   // owned
    juce::Rectangle<int> travelBounds;
    juce::Colour markerColour { 0xff000000 };
    int ringDiameter = 12;
    int centreDiameter = 7;
    bool topIsZero = true;
};

// Resets the record; with both skin and element reads "bounds", the child
// "imageSpeaker" ("imagePlacement"; "image": a name containing ".svg" takes a
// copy of that skin drawable, one containing ".png" that skin image, any
// other name leaves the picture as it is) and the child "mic" (every one of
// "travel_bounds", "color", "diameter_ring", "diameter_center", "topIsZero";
// absent ones read as empty, 0 and false).
void readOrvaneControlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                  OrvaneControlProperties& record);

// A side view of a speaker with a small draggable microphone marker. The
// marker's horizontal position is the binding's parameter, its vertical
// position the companion parameter (the binding's second parameter id).
//
// Dragging the marker (while the control and its parent are enabled) moves
// it within the travel bounds and sends event 4; the page reads the two
// positions with getNormalisedPosition. A double click on the marker sends
// 9. Values from the unit move the marker unless a drag is under way.
//
// The travel bounds are in the control's coordinates; a vertical value of 0
// is at their top with top-is-zero, else at their bottom.
//
// Message thread only.
class OrvaneControl : public juce::Component,
                      public QVLEffectParam_Impl
{
public:
    OrvaneControl();
    ~OrvaneControl() override;

    void setSpeakerImage (const juce::Drawable* image, juce::Rectangle<int> placement);
    void setupMic (juce::Colour colour, int ringDiameter, int centreDiameter, juce::Rectangle<int> travel,
                   bool topIsZero);

    // Moves the marker's centre on one axis (0 horizontal, else vertical) to
    // the value, clamped to 0..1.
    void moveMic (int axis, float value);
    // A value of the unit, 0..1, for the horizontal or vertical parameter.
    void setParamValue (uint16_t paramId, float value);
    float getNormalisedPosition (int axis) const noexcept { return axis == 0 ? positionX : positionY; }

    RectTextButton* getMic() const noexcept { return mic.get(); }
    juce::Rectangle<int> getTravelBounds() const noexcept { return travel; }
    bool isDragging() const noexcept { return dragging; }

    // Binding: the control carries both parameters.
    QVLEffectParam* getCompanionBinding() override { return this; }
    void paramNameChanged() override {}

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    void setMicCentre (int x, int y);

    juce::Rectangle<int> travel;
    bool topIsZero = true;
    bool dragging = false;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float lastValueX = 0.0f;
    float lastValueY = 0.0f;
    std::unique_ptr<juce::Drawable> speaker;
    juce::Rectangle<int> speakerPlacement;
    std::unique_ptr<RectTextButton> mic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneControl)
};

std::unique_ptr<OrvaneControl> createOrvaneControl (const OrvaneControlProperties& record);
