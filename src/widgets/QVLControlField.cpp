#include "widgets/QVLControlField.h"

#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

void readControlFieldProperties (const SkinManager* skin, const juce::XmlElement* element,
                                 ControlFieldProperties& record)
{
    record = ControlFieldProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);
    record.useAlpha = element->getBoolAttribute ("useAlpha", false);
    record.alphaDisabled = getSkinFloat (*element, "alphaDisabled", 0.66f);

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "field_control")
            readBoxProperties (child, record.fieldControl);
        else if (name == "label")
            readLabelProperties (skin, child, record.label);
        else if (name == "label2")
            readLabelProperties (skin, child, record.label2);
    }
}

//==============================================================================
QVLControlField::~QVLControlField() = default;

void QVLControlField::applyProperties (const ControlFieldProperties& record)
{
    properties = record;
    auto& box = properties.fieldControl.bounds;
    if (box.getWidth() == 0)
        box.setWidth (static_cast<float> (record.bounds.getWidth()));
    if (box.getHeight() == 0)
        box.setHeight (static_cast<float> (record.bounds.getHeight()));

    const auto makeLabel = [this] (std::unique_ptr<QVLLabelComponent>& slot, const LabelProperties& labelRecord) {
        slot = createQVLLabel (labelRecord);
        slot->setVisible (true);
        addAndMakeVisible (*slot);
    };
    makeLabel (label, properties.label);
    makeLabel (label2, properties.label2);

    setBounds (record.bounds);
    useDisabledAlpha = record.useAlpha;
    disabledAlpha = record.alphaDisabled;
    repaint();
}

void QVLControlField::setDisabledAlpha (bool use, float alpha)
{
    useDisabledAlpha = use;
    disabledAlpha = alpha;
}

void QVLControlField::paint (juce::Graphics& g)
{
    if (isEnabled() || ! useDisabledAlpha)
    {
        paintBox (g, properties.fieldControl);
        return;
    }

    // The gradient keeps its colours; every other colour that is set takes
    // the disabled alpha.
    const auto alphaByte = static_cast<juce::uint8> (
        disabledAlpha <= 0.0f ? 0 : disabledAlpha >= 1.0f ? 255 : juce::roundToInt (disabledAlpha * 255.0f));
    const auto dimmed = [alphaByte] (juce::Colour c) { return c.getARGB() != 0 ? c.withAlpha (alphaByte) : c; };

    auto box = properties.fieldControl;
    box.fillColor = dimmed (box.fillColor);
    box.strokeColor = dimmed (box.strokeColor);
    box.dividerColor = dimmed (box.dividerColor);
    paintBox (g, box);
}

void QVLControlField::enablementChanged()
{
    if (useDisabledAlpha)
        repaint();
}

std::unique_ptr<QVLControlField> createQVLControlField (const ControlFieldProperties& record)
{
    auto field = std::make_unique<QVLControlField>();
    field->applyProperties (record);
    return field;
}
