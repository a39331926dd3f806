#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The box that covers the updater window while a download runs: it takes
// the window's whole area (and its clicks), draws a dark rounded box with a
// shadow at (384, 217), 300 x 84, and hosts the catalogue's download view
// there. Escape calls onCancel.
//
// The view is not owned: the popup takes it out again when it goes.
class qbDownloadPopup : public juce::Component
{
public:
    static constexpr int boxX = 384;
    static constexpr int boxY = 217;
    static constexpr int boxWidth = 300;
    static constexpr int boxHeight = 84;

    explicit qbDownloadPopup (juce::Component* content);
    ~qbDownloadPopup() override;

    // May be empty.
    std::function<void()> onCancel;

    juce::Component* getContent() const noexcept { return content.getComponent(); }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

private:
    void fillParent();

    juce::Component::SafePointer<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbDownloadPopup)
};
