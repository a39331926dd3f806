#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/DropDownVariantItems.h"
#include "widgets/QVLResizableComponent.h"

#include <array>

// A selector bound to one parameter, painted from three image slices (left,
// middle, right) with the current item's text over them.
//
// A press in the main area opens the item popup (event 4 when the choice
// changed the item, else 1); a double click in the second area while exactly
// the binding's plain keys are held sends 9; any other press sends 1.
// Nothing reacts while it is disabled. Its scale follows its parent only:
// applyScale does nothing.
//
// Nothing in the editor creates one: the toolkit offers it with the least
// setters it needs. Message thread only.
class QVLDropDownThreeSlice : public juce::Component,
                              public juce::SettableTooltipClient,
                              public QVLEffectParam_Impl,
                              public QVLResizableComponent
{
public:
    static constexpr int numSlices = 3;

    QVLDropDownThreeSlice();

    // Slice 0 .. 2 and the area it is stretched into.
    void setSlice (int index, const juce::Image& image, juce::Rectangle<int> area);
    void setMainArea (juce::Rectangle<int> area);
    juce::Rectangle<int> getMainArea() const noexcept { return mainArea; }
    void setSecondArea (juce::Rectangle<int> area);
    juce::Rectangle<int> getSecondArea() const noexcept { return secondArea; }
    void setHideTextWhenDisabled (bool hide);
    void setItemLook (const juce::Font& normal, const juce::Font& alternate, float fontHeight, juce::Colour colour,
                      int justification);
    void setShowGroupName (bool show);

    void setItems (const juce::Array<DropDownVariantItem>& items, int currentIndex);
    int getCurrentIndex() const noexcept { return list.currentIndex; }

    // The item popup; whether the choice changed the current item.
    bool showItemPopup();

    //==============================================================================
    // Binding.
    void getChoiceText (juce::String& out) const override;
    int16_t getControlValue() const override { return list.currentId(); }
    float getNumericValue() const override { return static_cast<float> (list.currentId()); }
    void setControlValue (int16_t value) override;
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    void paramNameChanged() override { repaint(); }

    //==============================================================================
    void applyScale (bool) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;

private:
    std::array<juce::Image, numSlices> slices;
    std::array<juce::Rectangle<int>, numSlices> sliceAreas;
    juce::Rectangle<int> mainArea;
    juce::Rectangle<int> secondArea;
    bool hideTextWhenDisabled = false;
    DropDownVariantList list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLDropDownThreeSlice)
};
