#include "controls/K3RotaryKnob.h"

#include "controls/ControlSkinAttributes.h"
#include "widgets/ModifierGlyph.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
// The arc reaches this far beyond each end of the pointer's sweep.
constexpr float arcOverhangDegrees = 3.0f + 3.0f;
constexpr float radiansPerDegree = 0.017453292f;

const juce::Drawable* skinDrawable (const SkinManager& skin, const juce::XmlElement& element,
                                    juce::StringRef attribute)
{
    const auto name = element.getStringAttribute (attribute);
    return name.isNotEmpty() ? skin.getDrawable (name, false) : nullptr;
}

int arcDirectionFromText (const juce::String& text)
{
    if (text == "reverse")
        return RotaryKnobProperties::reverse;
    if (text == "bipolar")
        return RotaryKnobProperties::bipolar;
    return RotaryKnobProperties::forward;
}

// An opacity as a colour's alpha byte: 0 and below transparent, 1 and above
// opaque.
juce::uint8 alphaByte (float alpha) noexcept
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (alpha * 255.0f));
}
}

void readRotaryKnobProperties (const SkinManager* skin, const juce::XmlElement* element,
                               RotaryKnobProperties& record)
{
    record = RotaryKnobProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;
    record.bounds = readControlBounds (e);

    readSkinImageIfSet (*skin, e, "background", record.background);
    if (readSkinRectangleIfSet (e, "backgroundRect", record.backgroundRect))
        record.backgroundRect = withImageSize (record.backgroundRect, record.background);

    record.knobBase = skinDrawable (*skin, e, "knobBase");
    readSkinRectangleIfSet (e, "knobBaseRect", record.knobBaseRect);
    record.knobTop = skinDrawable (*skin, e, "knobTop");
    readSkinRectangleIfSet (e, "knobTopRect", record.knobTopRect);

    readValueFieldAttributes (*skin, e, record.field);
    record.field.fieldHide = e.getBoolAttribute ("fieldHide", false);
    readCaptionAttributes (*skin, e, record);
    record.loaded = true;

    for (auto* child : e.getChildWithTagNameIterator ("Widget"))
        if (child->getStringAttribute ("name") == "modifier")
            readModifierGlyphProperties (child, record.modifier);

    if (auto* up = skinDrawable (*skin, e, "globalmix_up"))
        record.globalmixUp = up;
    if (auto* down = skinDrawable (*skin, e, "globalmix_down"))
        record.globalmixDown = down;
    readSkinRectangleIfSet (e, "globalmix_placement", record.globalmixPlacement);

    readSkinRectangleIfSet (e, "arcBounds", record.arcBounds);
    record.arcValueColor = getSkinColour (e, "arcValueColor");
    record.arcTrackColor = getSkinColour (e, "arcTrackColor");
    record.arcWidth = getSkinFloat (e, "arcWidth");
    record.arcDirection = arcDirectionFromText (e.getStringAttribute ("arcDirection"));

    const auto centreText = e.getStringAttribute ("knobCenter");
    if (centreText.isNotEmpty())
    {
        const auto numbers = parseSkinRectangle (centreText);
        record.knobCenter = { numbers.getX(), numbers.getY() };
        for (auto* rectangle : { &record.knobBaseRect, &record.knobTopRect, &record.arcBounds })
            *rectangle = rectangle->withCentre (record.knobCenter);
    }
}

//==============================================================================
K3RotaryKnob::K3RotaryKnob() = default;
K3RotaryKnob::~K3RotaryKnob() = default;

void K3RotaryKnob::setAngleRange (float degrees)
{
    QVLRotaryKnob::setAngleRange (degrees);

    const auto sweep = juce::jlimit (0.0f, 360.0f, degrees);
    arcMaximum = (sweep * 0.5f + arcOverhangDegrees) * radiansPerDegree;
    arcMinimum = -arcMaximum;
}

void K3RotaryKnob::setPointerAngle (float radians)
{
    QVLRotaryKnob::setPointerAngle (radians);
    arcValueAngle = juce::jlimit (arcMinimum, arcMaximum, radians);
}

void K3RotaryKnob::setArcDirection (int direction)
{
    if (direction == RotaryKnobProperties::reverse)
        arcOrigin = arcMaximum;
    else if (direction == RotaryKnobProperties::bipolar)
        arcOrigin = 0.0f;
    else
        arcOrigin = arcMinimum;
    repaint();
}

void K3RotaryKnob::setArcAlpha (float alpha)
{
    alpha = juce::jlimit (0.0f, 1.0f, alpha);
    if (alpha == arcAlpha)
        return;
    arcAlpha = alpha;
    repaint();
}

void K3RotaryKnob::setArcStyle (juce::Rectangle<float> bounds, juce::Colour valueColour, juce::Colour trackColour,
                                float alpha, float width, int direction)
{
    arcBounds = bounds;
    arcValueColour = valueColour;
    arcTrackColour = trackColour;
    arcAlpha = alpha;
    arcWidth = width;
    arcDirection = direction;
    setArcDirection (direction);
}

void K3RotaryKnob::setModifierGlyphStyle (const ModifierGlyphProperties& style)
{
    glyph = style;
    repaint();
}

//==============================================================================
void K3RotaryKnob::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, backgroundRect, juce::RectanglePlacement::stretchToFit);

    const auto opacity = getAlpha();
    if (auto* base = getKnobBase())
        base->drawWithin (g, knobBaseRect, juce::RectanglePlacement::stretchToFit, opacity);

    if (isEnabled() || ! hideTopWhenDisabled)
        if (auto* top = getKnobTop())
            top->draw (g, opacity, getTopTransform (top->getDrawableBounds(), knobTopRect));

    paintArcs (g);

    if (isModifiable())
        paintControlField (g, glyph, isModifierEnabled());
}

void K3RotaryKnob::paintArcs (juce::Graphics& g) const
{
    if (arcBounds.getWidth() <= 0.0f || arcBounds.getHeight() <= 0.0f)
        return;

    // The bounds' width gives the circle; their height only places the centre.
    const auto centre = arcBounds.getCentre();
    const auto radius = arcBounds.getWidth() * 0.5f - arcWidth * 0.5f;
    if (radius <= 0.0f)
        return;

    const juce::PathStrokeType stroke (arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    const auto strokeArc = [&] (float from, float to, juce::Colour colour) {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (arc, stroke);
    };

    strokeArc (arcMinimum, arcMaximum, arcTrackColour);
    if (arcOrigin != arcValueAngle)
        strokeArc (arcOrigin, arcValueAngle, arcValueColour.withAlpha (alphaByte (arcAlpha)));
}

//==============================================================================
std::unique_ptr<K3RotaryKnob> createK3RotaryKnob (const RotaryKnobProperties& record, const juce::String& paramName,
                                                  bool hasGlobalMix, int16_t globalMixParamId)
{
    if (! record.loaded)
        return {};

    auto knob = std::make_unique<K3RotaryKnob>();
    knob->setBounds (record.bounds);
    knob->setKnobDrawables (record.knobBase, record.knobBaseRect, record.knobTop, record.knobTopRect);
    knob->setValueField (record.field);
    knob->setModifierGlyphStyle (record.modifier);
    knob->setArcStyle (record.arcBounds, record.arcValueColor, record.arcTrackColor, record.arcAlpha, record.arcWidth,
                       record.arcDirection);
    knob->setBackgroundImage (record.background, record.backgroundRect);
    knob->setLabel (record.labelTextRect, record.labelTextJustify, record.labelFont, record.labelFontColor,
                    record.labelFontSize);
    knob->setParamName (paramName);
    knob->setWantsKeyboardFocus (true);

    if (hasGlobalMix)
    {
        knob->setGlobalMixButton (record.globalmixUp, record.globalmixUp, record.globalmixDown,
                                  record.globalmixPlacement);
        knob->setCompanionParamId (globalMixParamId);
    }
    return knob;
}
