#pragma once

#include "widgets/QVLResizableComponent.h"

#include <memory>

// A framed image holder: draws its background image scaled to a drawing
// size and owns one child component (a graph display, as a rule) that it
// deletes with itself. Message thread only.
class QVLGraphComponent : public juce::Component,
                          public QVLResizableComponent
{
public:
    QVLGraphComponent() = default;
    ~QVLGraphComponent() override;

    void setBackgroundImage (const juce::Image& image);
    // The image is drawn scaled to (0, 0, width, height).
    void setDrawingSize (int width, int height);
    // Takes ownership of the child and shows it at its own bounds; replaces
    // (and deletes) the previous one.
    void setChild (std::unique_ptr<juce::Component> child);
    juce::Component* getChild() const noexcept { return child.get(); }

    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    juce::Image backgroundImage;
    int drawingWidth = 0;
    int drawingHeight = 0;
    std::unique_ptr<juce::Component> child;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLGraphComponent)
};
