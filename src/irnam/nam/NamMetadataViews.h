#pragma once

#include "irnam/nam/NamModelRecord.h"
#include "widgets/QVLEffectParam_Impl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// The gear note of a model: a short sentence by the category of its gear
// type ("Amp Head - Requires Cabinet IR" ...); empty for other types.
juce::String namGearNote (const juce::String& gearType);

//==============================================================================
// The painted two-column view of one model's metadata (the memory manager's
// NAM tab, skin widget "namMetadataPanel").
struct NamMetadataInfoStyle
{
    juce::Rectangle<int> bounds;
    int labelWidth = 110;
    int labelGap = 12;
    int column2Offset = 440;
    int lineHeight = 24;
    juce::Colour clrLabel { 0xFF888888 };
    juce::Colour clrText { 0xFFFFFFFF };
    juce::Font font;
};

// The defaults, then (with both skin and element) "bounds", "font",
// "fontSize", "labelWidth", "labelGap", "column2Offset", "lineHeight",
// "clrLabel" and "clrText"; absent attributes keep their defaults.
void readNamMetadataInfoProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    NamMetadataInfoStyle& style);

// Labels right-aligned in their column, values left-aligned beside them and
// shortened with an ellipsis; the note in a colour of its own. Ignores the
// mouse and the keyboard.
class NamMetadataInfo : public juce::Component
{
public:
    static constexpr juce::uint32 noteColour = 0xFF00CCFF;

    explicit NamMetadataInfo (const NamMetadataInfoStyle& style);

    // Shows the model: name (the record's own when empty), make, model and
    // type in column 1; author, trainer, tone type, calibration and the gear
    // note in column 2. Repaints.
    void showModel (const juce::String& name, const QVL_NAM::NAM_METADATA& info);
    // Empties the columns that hold anything; repaints only then.
    void clear();

    const NamMetadataInfoStyle& getStyle() const noexcept { return style; }
    const juce::StringArray& getLabels (int column) const noexcept { return column == 0 ? labels1 : labels2; }
    const juce::StringArray& getValues (int column) const noexcept { return column == 0 ? values1 : values2; }
    // The width of a column's values at the view's present width (>= 0).
    int getValueWidth (int column) const noexcept;

    void paint (juce::Graphics& g) override;

private:
    void paintColumn (juce::Graphics& g, int x, const juce::StringArray& labels, const juce::StringArray& values,
                      int valueWidth) const;

    NamMetadataInfoStyle style;
    juce::StringArray labels1, labels2, values1, values2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamMetadataInfo)
};

// A new view with a copy of the style, at the style's bounds.
std::unique_ptr<NamMetadataInfo> createNamMetadataInfo (const NamMetadataInfoStyle& style);

//==============================================================================
// The metadata text of the NAM Player page (layout kinds "textNamMetadata",
// labels and values, and "textNamNote", the gear note alone).
struct NamMetadataTextStyle
{
    juce::Rectangle<int> bounds;
    juce::Colour clrBackground;
    juce::Colour clrTextLabel;
    juce::Colour clrTextValue;
    juce::Font font;
    bool noteOnly = false;
    int textJustify = juce::Justification::topLeft;
};

// The defaults, then (with both skin and element) "bounds", "font",
// "fontSize", "clrBackground", "clrTextLabel", "clrTextValue", "noteOnly"
// and "textJustify".
void readNamMetadataTextProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    NamMetadataTextStyle& style);

class NamMetadataText : public juce::Component,
                        public QVLEffectParam_Impl
{
public:
    static constexpr juce::uint32 noteColour = 0xFF00CCFF;

    NamMetadataText();
    ~NamMetadataText() override;

    // Labels and values: name (the default name when the record has none),
    // author, make, model, type, tone type, trainer, calibration, then the
    // gear note in its colour.
    void showModel (const QVL_NAM::NAM_METADATA& info);
    // "Note: " and the gear note, or nothing for a type without one.
    void showNote (const QVL_NAM::NAM_METADATA& info);
    // showNote with noteOnly, else showModel.
    void show (const QVL_NAM::NAM_METADATA& info);

    void setDefaultName (const juce::String& name) { defaultName = name; }
    const juce::String& getDefaultName() const noexcept { return defaultName; }
    bool isNoteOnly() const noexcept { return noteOnly; }

    void paramNameChanged() override {}

    juce::TextEditor& getLabelEditor() noexcept { return *labelEditor; }
    juce::TextEditor& getValueEditor() noexcept { return *valueEditor; }

private:
    friend std::unique_ptr<NamMetadataText> createNamMetadataText (const NamMetadataTextStyle& style);

    void insertInColour (juce::Colour colour, const juce::String& text);

    std::unique_ptr<juce::TextEditor> labelEditor;
    std::unique_ptr<juce::TextEditor> valueEditor;
    juce::String defaultName;
    bool noteOnly = false;
    juce::Colour noteLabelColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamMetadataText)
};

std::unique_ptr<NamMetadataText> createNamMetadataText (const NamMetadataTextStyle& style);
