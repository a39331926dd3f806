#include "widgets/BoxProperties.h"

#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
bool isSet (juce::Colour colour) noexcept
{
    return colour.getARGB() != 0;
}
}

//==============================================================================
void readBoxProperties (const juce::XmlElement* element, BoxProperties& record)
{
    record = BoxProperties();
    if (element == nullptr)
        return;

    const auto& e = *element;
    record.radius = getSkinFloat (e, "radius");
    record.fillColor = getSkinColour (e, "fillColor");
    record.gradientValid = e.getBoolAttribute ("gradient_valid");
    record.gradientVertical = e.getBoolAttribute ("gradient_vertical");
    record.gradientColor1 = getSkinColour (e, "gradient_clr1");
    record.gradientColor2 = getSkinColour (e, "gradient_clr2");
    record.gradientOffset1 = getSkinFloat (e, "gradient_offset1");
    record.gradientOffset2 = getSkinFloat (e, "gradient_offset2");
    record.stroke = getSkinFloat (e, "stroke");
    record.strokeColor = getSkinColour (e, "strokeColor");
    readSkinRectangleIfSet (e, "bounds", record.bounds);
    readSkinRectangleIfSet (e, "boundsDivider1", record.boundsDivider1);
    readSkinRectangleIfSet (e, "boundsDivider2", record.boundsDivider2);
    record.dividerColor = getSkinColour (e, "dividerColor");
    record.dividerRadius = getSkinFloat (e, "dividerRadius");
}

void paintBox (juce::Graphics& g, const BoxProperties& box)
{
    if (isSet (box.fillColor))
    {
        g.setColour (box.fillColor);
        g.fillRoundedRectangle (box.bounds, box.radius);
    }

    if (box.gradientValid)
    {
        const auto from = box.gradientVertical ? juce::Point<float> (0.0f, box.gradientOffset1)
                                               : juce::Point<float> (box.gradientOffset1, 0.0f);
        const auto to = box.gradientVertical ? juce::Point<float> (0.0f, box.gradientOffset2)
                                             : juce::Point<float> (box.gradientOffset2, 0.0f);
        g.setGradientFill (juce::ColourGradient (box.gradientColor1, from, box.gradientColor2, to, false));
        g.fillRoundedRectangle (box.bounds, box.radius);
    }

    if (isSet (box.strokeColor))
    {
        g.setColour (box.strokeColor);
        g.drawRoundedRectangle (box.bounds, box.radius, box.stroke);
    }

    if (isSet (box.dividerColor))
    {
        g.setColour (box.dividerColor);
        g.fillRoundedRectangle (box.boundsDivider1, box.dividerRadius);
        g.fillRoundedRectangle (box.boundsDivider2, box.dividerRadius);
    }
}

//==============================================================================
void readShapeSlotProperties (const juce::XmlElement* element, ShapeSlotProperties& record)
{
    if (element == nullptr)
        return;

    const auto& e = *element;
    record.fillColor = getSkinColour (e, "fillColor");
    record.radius = getSkinFloat (e, "radius");
    readSkinRectangleIfSet (e, "bounds", record.bounds);
    record.deltaX = getSkinInt (e, "deltaX");
    record.deltaY = getSkinInt (e, "deltaY");
}

void paintShapeSlot (juce::Graphics& g, const ShapeSlotProperties& slot)
{
    g.setColour (slot.fillColor);

    if (slot.radius >= slot.bounds.getHeight())
        g.fillEllipse (slot.bounds);
    else if (slot.radius != 0.0f)
        g.fillRoundedRectangle (slot.bounds, slot.radius);
    else
        g.fillRect (slot.bounds);
}
