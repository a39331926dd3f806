#include "widgets/QVLLine.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
// Each piece between two separators is one number; an empty piece reads as 0.
juce::Array<float> parseDashLengths (const juce::String& text)
{
    juce::Array<float> lengths;
    juce::String piece;
    for (auto c : text)
    {
        if (c == ',' || c == ';' || c == ' ')
        {
            lengths.add (parseSkinFloat (piece.trim()));
            piece.clear();
        }
        else
        {
            piece += juce::String::charToString (c);
        }
    }
    lengths.add (parseSkinFloat (piece.trim()));
    return lengths;
}

// JUCE's dashing walks the line one pattern entry at a time and never ends
// when a whole pattern does not move it forward (zeros from empty pieces, or
// lengths that cancel out); such a pattern cannot be drawn as dashes.
bool patternAdvances (const juce::Array<float>& lengths)
{
    float total = 0.0f;
    for (auto length : lengths)
        total += length;
    return total >= 0.1f;
}
}

void readLineProperties (const SkinManager* skin, const juce::XmlElement* element, LineProperties& record)
{
    record = LineProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;
    readSkinRectangleIfSet (e, "bounds", record.bounds);
    record.color = getSkinColour (e, "color");
    record.lineThickness = getSkinFloat (e, "lineThickness");
    record.ptStartX = getSkinFloat (e, "ptStartX");
    record.ptStartY = getSkinFloat (e, "ptStartY");
    record.ptStopX = getSkinFloat (e, "ptStopX");
    record.ptStopY = getSkinFloat (e, "ptStopY");

    const auto dashes = e.getStringAttribute ("dashLengths");
    if (dashes.isNotEmpty())
        record.dashLengths.addArray (parseDashLengths (dashes));
}

//==============================================================================
void QVLLine::applyProperties (const LineProperties& record)
{
    startPoint = { record.ptStartX, record.ptStartY };
    stopPoint = { record.ptStopX, record.ptStopY };
    dashLengths = record.dashLengths;
    colour = record.color;
    thickness = record.lineThickness;
    setBounds (record.bounds);
    repaint();
}

void QVLLine::paint (juce::Graphics& g)
{
    g.setColour (colour);
    const juce::Line<float> line (startPoint, stopPoint);

    if (! dashLengths.isEmpty() && patternAdvances (dashLengths))
        g.drawDashedLine (line, dashLengths.getRawDataPointer(), dashLengths.size(), thickness);
    else
        g.drawLine (line, thickness);
}

std::unique_ptr<QVLLine> createQVLLine (const LineProperties& record)
{
    auto line = std::make_unique<QVLLine>();
    line->applyProperties (record);
    return line;
}

//==============================================================================
void paintCircle (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area)
{
    g.setColour (colour);
    g.fillEllipse (area);
}

void QVLCircle::paint (juce::Graphics& g)
{
    paintCircle (g, colour, area);
}
