#include "widgets/ModifierGlyph.h"

#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

void readModifierGlyphProperties (const juce::XmlElement* element, ModifierGlyphProperties& record)
{
    if (element == nullptr)
        return;

    const auto& e = *element;
    readSkinRectangleIfSet (e, "bounds", record.bounds);
    record.onColor = getSkinColour (e, "onColor");
    record.onFill = e.getBoolAttribute ("onFill", false);
    record.onLineThickness = getSkinFloat (e, "onLineThickness");
    record.offColor = getSkinColour (e, "offColor");
    record.offFill = e.getBoolAttribute ("offFill", false);
    record.offLineThickness = getSkinFloat (e, "offLineThickness");
}

namespace
{
// An outline of no thickness is not drawn: JUCE would still leave stray
// antialiasing pixels where the ring's two edges meet.
void drawRing (juce::Graphics& g, juce::Rectangle<float> area, float thickness)
{
    if (thickness > 0.0f)
        g.drawEllipse (area, thickness);
}
}

void paintControlField (juce::Graphics& g, const ModifierGlyphProperties& glyph, bool on)
{
    const auto area = glyph.bounds;

    if (on)
    {
        g.setColour (glyph.onColor);
        if (! glyph.onFill)
        {
            drawRing (g, area, glyph.onLineThickness);
            return;
        }
        if (! glyph.offFill)
            drawRing (g, area, glyph.offLineThickness);
        g.fillEllipse (area);
        return;
    }

    g.setColour (glyph.offColor);
    if (glyph.offFill)
        g.fillEllipse (area);
    else
        drawRing (g, area, glyph.offLineThickness);
}
