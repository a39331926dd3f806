#include "widgets/DropDownCtrl.h"

#include "widgets/ModifierGlyph.h"
#include "skin/SkinManager.h"
#include "widgets/SkinAttributeReaders.h"

void readParamControlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                 ParamControlProperties& record)
{
    record = ParamControlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);
    record.accessibilityLabel = element->getStringAttribute ("accessibilityLabel");

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "label")
            readLabelProperties (skin, child, record.label);
        else if (name == "labelValue")
            readLabelProperties (skin, child, record.labelValue);
        else if (name == "labelImage")
            readLabelProperties (skin, child, record.labelImage);
        else if (name == "field")
            readBoxProperties (child, record.field);
        else if (name == "fieldDisabled")
            readBoxProperties (child, record.fieldDisabled);
        else if (name == "modifier")
            readModifierGlyphProperties (child, record.modifier);
    }

    for (auto* child : element->getChildWithTagNameIterator ("LabelImage"))
    {
        const auto image = child->getStringAttribute ("image");
        record.labelImages.add (image.isNotEmpty() ? skin->getDrawable (image, false) : nullptr);
    }
}

//==============================================================================
DropDownCtrl::~DropDownCtrl() = default;

void DropDownCtrl::applyProperties (const ParamControlProperties& record)
{
    properties = record;
    setBounds (record.bounds);
    setColours (record.field, true);
    setColours (record.fieldDisabled, false);
    setCaptionLabel (record.label);
    setValueLabel (record.labelValue);
    setImageLabel (record.labelImage);
    setModifierGlyphStyle (record.modifier);
}

void DropDownCtrl::setImageLabel (const LabelProperties& record)
{
    if (imageLabel != nullptr)
    {
        removeChildComponent (imageLabel.get());
        imageLabel.reset();
    }

    imageLabel = std::make_unique<QVLLabelComponent>();
    imageLabel->applyProperties (record);
    imageLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*imageLabel);
    imageLabel->toFront (false);
    updateImageLabel();
}

void DropDownCtrl::setModifierGlyphStyle (const ModifierGlyphProperties& style)
{
    glyph = style;
    if (glyph.bounds.getX() == 0.0f && glyph.bounds.getY() == 0.0f)
    {
        const auto box = getNormalBox().bounds;
        glyph.bounds.setPosition (box.getX() + box.getWidth() / 2.0f - glyph.bounds.getWidth() / 2.0f,
                                  box.getY() + box.getHeight() - glyph.bounds.getHeight() / 2.0f);
    }
    repaint();
}

void DropDownCtrl::paint (juce::Graphics& g)
{
    QVLPaintedDropDown::paint (g);
    if (isModifiable())
        paintControlField (g, glyph, isModifierEnabled());
}

void DropDownCtrl::shownChoiceChanged()
{
    QVLPaintedDropDown::shownChoiceChanged();
    updateImageLabel();
}

void DropDownCtrl::modifiableChanged()
{
    QVLPaintedDropDown::modifiableChanged();
    repaint();
}

void DropDownCtrl::modifierEnabledChanged()
{
    QVLPaintedDropDown::modifierEnabledChanged();
    repaint();
}

void DropDownCtrl::updateImageLabel()
{
    if (imageLabel == nullptr)
        return;

    const auto index = getSelectedItemValue();
    if (! juce::isPositiveAndBelow (index, properties.labelImages.size()))
        return;

    const auto& record = properties.labelImage;
    imageLabel->setBackgroundDrawable (properties.labelImages.getUnchecked (index),
                                       { 0, 0, record.bounds.getWidth(), record.bounds.getHeight() });
}

std::unique_ptr<DropDownCtrl> createDropDownCtrl (const ParamControlProperties& record)
{
    auto control = std::make_unique<DropDownCtrl>();
    control->applyProperties (record);
    control->setAccessibilityLabel (record.accessibilityLabel);
    return control;
}
