#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/QVLResizableComponent.h"

#include <memory>

class BlockComponent;
class SkinManager;

// The skin record of one kind of jack ("jackInput" or "jackOutput").
struct JackProperties
{
    juce::Colour normalColour;
    juce::Colour toggledColour;
    juce::Colour makeCableColour;
    juce::Colour breakCableColour;
    juce::Colour overColour;
    juce::Colour overToggledColour;
    const juce::Drawable* image = nullptr;          // the skin's, not owned
    const juce::Drawable* makeCableImage = nullptr;
    const juce::Drawable* breakCableImage = nullptr;
    juce::String tooltipNormal;
    juce::String tooltipSelected;
    juce::String tooltipMakeCable;
    juce::String tooltipBreakCable;
    int jackWidth = 0;
    int jackHeight = 0;
    int imageX = 0;
    int imageY = 0;
    float radius = 0.0f;
};

// Colours are read when present and not empty, images when named, the
// tooltips and sizes always (absent: empty, 0). Nothing without a skin
// manager or element.
void readJackProperties (const SkinManager* skin, const juce::XmlElement* element, JackProperties& out);

// The input or output socket at the edge of a grid cell. Clicking one jack
// and then a partner makes or breaks a cable (the grid's gesture; the
// toggle state marks the armed jack). The grid sets three marks: target (a
// valid partner now), connected (a cable joins it to the armed jack) and
// shown (drawn at rest); the jack picks its picture, colour and tooltip
// from them.
//
// Message thread only.
class JackComponent : public juce::Button,
                      public QVLResizableComponent
{
public:
    JackComponent (BlockComponent* owningCell, bool input);
    ~JackComponent() override;

    // Copies the record and keeps positioned copies of its images that are
    // composite drawables; the tooltip becomes the normal one.
    void readSkin (const JackProperties& properties);

    void setTargetMark (bool on);
    void setConnectedMark (bool on);
    void setShownMark (bool on);
    bool hasTargetMark() const noexcept { return targetMark; }
    bool hasConnectedMark() const noexcept { return connectedMark; }
    bool hasShownMark() const noexcept { return shownMark; }
    bool isInput() const noexcept { return input; }
    BlockComponent* getOwningCell() const noexcept { return cell; }

    // What paintButton would draw now: 0 nothing, 1 the normal image, 2 the
    // make-cable image, 3 the break-cable image; and the colour.
    int getImageChoice (bool over, bool down, juce::Colour& colour) const;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void applyScale (bool applyTransform) override;

private:
    BlockComponent* const cell;
    const bool input;
    bool targetMark = false;
    bool connectedMark = false;
    bool shownMark = false;
    JackProperties properties;
    std::unique_ptr<juce::Drawable> normalImage, makeImage, breakImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackComponent)
};
