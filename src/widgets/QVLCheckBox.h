#pragma once

#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <memory>

class SkinManager;

// The skinned check box of dialogs and panels: a toggle button that paints
// its own tick box, square or round, left or right of its text, and sizes
// itself to its text when the skin gives no width.
//
// Its colours are its own component colours: juce::ToggleButton::textColourId
// (text and the square box's outline), tickColourId, tickDisabledColourId,
// juce::TextButton::buttonColourId (the square box's fill) and, for the focus
// frame, juce::TextEditor::focusedOutlineColourId. Message thread only.
class QVLCheckBox : public juce::ToggleButton,
                    public QVLResizableComponent
{
public:
    // Takes the record's bounds (a width of 0 fits the text), its five
    // colours and its tooltip.
    QVLCheckBox (const juce::String& text, const CheckBoxProperties& record);

    // A default record with only the font and its size set; bounds and
    // colours are left to the caller and the look-and-feel.
    QVLCheckBox (const juce::String& text, const juce::Font& font, int fontSize);

    // Width := the rounded tick-box size plus the text width of the layout;
    // position and height stay.
    void fitToText();

    void setDisabledOpacity (float opacity);
    float getDisabledOpacity() const noexcept { return properties.disabledOpacity; }

    // The tick box and the text area for the current size.
    void getTickAndTextAreas (juce::Rectangle<float>& tickArea, juce::Rectangle<float>& textArea) const;

    const CheckBoxProperties& getProperties() const noexcept { return properties; }

    void applyScale (bool applyTransform) override;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Font layoutFont() const;

    CheckBoxProperties properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLCheckBox)
};

//==============================================================================
// Resets the record to its defaults and fills it from the element's
// attributes (nothing more without an element; fonts need the skin).
void readCheckBoxProperties (const SkinManager* skin, const juce::XmlElement* element, CheckBoxProperties& record);

// A new check box with the record's text, wanting keyboard focus; the caller
// owns it.
std::unique_ptr<QVLCheckBox> createQVLCheckBox (const CheckBoxProperties& record);
