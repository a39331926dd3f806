#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class SkinManager;

// The clickable "update available" box of the updater: a rounded box with an
// icon and two lines of text, and a glow that its owner draws around it
// while the mouse is over it or holds it. Once the update is done it shows
// the done icon and border, no glow, and no longer looks clickable.
//
// The glow lies outside the notice, so the owner paints it (drawGlow from
// its own paint); every change of the notice repaints the owner's area
// around it as far as the largest glow reaches.
class qbUpdateNotice : public juce::Component
{
public:
    qbUpdateNotice();
    ~qbUpdateNotice() override;

    // Bounds, colours, glow, icons, text areas and font from a skin "Widget"
    // element; colours only from attributes that are not empty.
    void applySkin (const SkinManager* skin, const juce::XmlElement* element);

    void setDone (bool isDone);
    bool isDone() const noexcept { return done; }

    void setLines (const juce::String& firstLine, const juce::String& secondLine);
    const juce::String& getLine1() const noexcept { return line1; }
    const juce::String& getLine2() const noexcept { return line2; }

    // Draws the glow into the owner's graphics (the owner's coordinates):
    // only while the notice is visible, not done, and under the mouse or
    // pressed.
    void drawGlow (juce::Graphics& parentGraphics) const;

    // The owner's area that a change of the notice repaints: its bounds
    // grown by twice the pressed glow radius.
    juce::Rectangle<int> getGlowArea() const;

    bool isPressed() const noexcept { return pressed; }
    int getGlowRadiusDown() const noexcept { return glowRadiusDown; }

    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    void repaintWithGlow();

    bool done = false;
    bool pressed = false;
    juce::String line1, line2;

    float radius = 7.0f;
    juce::Colour fillColour { 0xff000000 };
    juce::Colour fillColourDown { 0xff003b3b };
    juce::Colour borderColour { 0xff33ffff };
    juce::Colour borderColourDone { 0xff09ad71 };
    juce::Colour glowColour { 0xff33ffff };
    float glowAlphaOver = 0.45f;
    int glowRadiusOver = 8;
    float glowAlphaDown = 0.70f;
    int glowRadiusDown = 12;

    std::unique_ptr<juce::Drawable> icon, iconDone;
    juce::Rectangle<float> iconBounds, iconDoneBounds;
    juce::Rectangle<int> line1Bounds, line2Bounds;
    juce::Font font { 17.6f };
    juce::Colour fontColour { 0xffffffff };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbUpdateNotice)
};
