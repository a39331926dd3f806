#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The updater window's close button: an SVG stretched over the button,
// faint at rest, brighter under the mouse, full while pressed.
class qbTitleBarButton : public juce::Button
{
public:
    // The name is also the tool tip; the image may be null (nothing is
    // painted then).
    qbTitleBarButton (const juce::String& name, const juce::Drawable* image, float opacityNormal, float opacityOver,
                      float opacityDown);
    ~qbTitleBarButton() override;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> image;
    float opacityNormal = 1.0f;
    float opacityOver = 1.0f;
    float opacityDown = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbTitleBarButton)
};
