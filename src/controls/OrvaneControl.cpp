#include "controls/OrvaneControl.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/RectTextButton.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>

OrvaneControlProperties::OrvaneControlProperties (const OrvaneControlProperties& other)
{
    *this = other;
}

OrvaneControlProperties& OrvaneControlProperties::operator= (const OrvaneControlProperties& other)
{
    if (this == &other)
        return *this;
    bounds = other.bounds;
    imagePlacement = other.imagePlacement;
    speakerImage = other.speakerImage != nullptr ? other.speakerImage->createCopy() : nullptr;
    travelBounds = other.travelBounds;
    markerColour = other.markerColour;
    ringDiameter = other.ringDiameter;
    centreDiameter = other.centreDiameter;
    topIsZero = other.topIsZero;
    return *this;
}

void readOrvaneControlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                  OrvaneControlProperties& record)
{
    record = OrvaneControlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "imageSpeaker")
        {
            const auto image = child->getStringAttribute ("image");
            if (image.containsIgnoreCase (".svg"))
            {
                record.speakerImage.reset (skin->getDrawable (image, true));
            }
            else if (image.containsIgnoreCase (".png"))
            {
                const auto picture = skin->getImage (SkinManager::hashName (image));
                auto drawable = std::make_unique<juce::DrawableImage>();
                drawable->setImage (picture);
                record.speakerImage = std::move (drawable);
            }
            record.imagePlacement = parseSkinRectangleInt (child->getStringAttribute ("imagePlacement"));
        }
        else if (name == "mic")
        {
            record.travelBounds = parseSkinRectangleInt (child->getStringAttribute ("travel_bounds"));
            record.markerColour = getSkinColour (*child, "color");
            record.ringDiameter = getSkinInt (*child, "diameter_ring");
            record.centreDiameter = getSkinInt (*child, "diameter_center");
            record.topIsZero = child->getBoolAttribute ("topIsZero", false);
        }
    }
}

//==============================================================================
OrvaneControl::OrvaneControl() = default;

OrvaneControl::~OrvaneControl()
{
    if (mic != nullptr)
        mic->removeMouseListener (this);
}

void OrvaneControl::setSpeakerImage (const juce::Drawable* image, juce::Rectangle<int> placement)
{
    speaker = image != nullptr ? image->createCopy() : nullptr;
    speakerPlacement = placement;
    repaint();
}

void OrvaneControl::setupMic (juce::Colour colour, int ringDiameter, int centreDiameter, juce::Rectangle<int> travelArea,
                              bool zeroAtTop)
{
    travel = travelArea;
    topIsZero = zeroAtTop;

    if (mic != nullptr)
    {
        mic->removeMouseListener (this);
        removeChildComponent (mic.get());
        mic.reset();
    }

    const int size = ringDiameter + 2;
    mic = std::make_unique<RectTextButton> (juce::String());
    mic->setBounds (0, 0, size, size);

    const auto centre = juce::Point<float> ((float) size / 2.0f, (float) size / 2.0f);
    const auto circle = [centre] (int diameter) {
        return juce::Rectangle<float> ((float) diameter, (float) diameter).withCentre (centre);
    };
    RectButtonShapeProperties dot;
    dot.type = RectButtonShapeProperties::ellipseFill;
    dot.color = colour;
    dot.bounds = circle (centreDiameter);
    RectButtonShapeProperties ring;
    ring.type = RectButtonShapeProperties::ellipseOutline;
    ring.color = colour;
    ring.lineThickness = 1.0f;
    ring.bounds = circle (ringDiameter);
    for (int state = 0; state < 6; ++state)
    {
        mic->addShape (state, dot);
        mic->addShape (state, ring);
    }

    mic->addMouseListener (this, true);
    addAndMakeVisible (*mic);
    moveMic (1, 0.0f);
    moveMic (0, 0.0f);
}

void OrvaneControl::setMicCentre (int x, int y)
{
    if (mic != nullptr)
        mic->setCentrePosition (x, y);
}

void OrvaneControl::moveMic (int axis, float value)
{
    if (mic == nullptr)
        return;
    const auto v = juce::jlimit (0.0f, 1.0f, value);
    const auto centre = mic->getBounds().getCentre();
    if (axis == 0)
    {
        setMicCentre (travel.getX() + juce::roundToInt ((float) travel.getWidth() * v), centre.y);
    }
    else
    {
        const auto e = juce::roundToInt ((float) travel.getHeight() * v);
        setMicCentre (centre.x, topIsZero ? travel.getY() + e : travel.getBottom() - e);
    }
}

void OrvaneControl::setParamValue (uint16_t id, float value)
{
    if (dragging)
        return;
    if (id == getParamId())
    {
        lastValueX = value;
        moveMic (0, value);
    }
    else if ((int) id == (int) (uint16_t) getCompanionParamId())
    {
        lastValueY = value;
        moveMic (1, value);
    }
}

//==============================================================================
void OrvaneControl::mouseDown (const juce::MouseEvent& e)
{
    if (mic == nullptr || e.eventComponent != mic.get())
        return;
    dragging = true;
    if (e.getNumberOfClicks() > 1)
        notifyChange (9, false, 0);
}

void OrvaneControl::mouseUp (const juce::MouseEvent& e)
{
    if (mic != nullptr && e.eventComponent == mic.get())
        dragging = false;
}

void OrvaneControl::mouseDrag (const juce::MouseEvent& e)
{
    if (mic == nullptr || e.eventComponent != mic.get() || ! mic->isEnabled() || ! isEnabled())
        return;

    const auto position = e.getEventRelativeTo (this).getPosition();

    // A travel area without width or height leaves that axis at 0.
    auto normalise = [] (int value, int start, int length) {
        if (length < 1)
            return 0.0f;
        return (float) (juce::jlimit (start, start + length, value) - start) / (float) length;
    };

    const auto x = normalise (position.x, travel.getX(), travel.getWidth());
    setMicCentre (travel.getX() + juce::roundToInt ((float) travel.getWidth() * x), mic->getBounds().getCentreY());

    auto y = normalise (position.y, travel.getY(), travel.getHeight());
    if (! topIsZero)
        y = 1.0f - y;
    moveMic (1, y);

    positionX = x;
    positionY = y;
    notifyChange (4, false, 0);
}

void OrvaneControl::paint (juce::Graphics& g)
{
    if (speaker != nullptr)
        speaker->drawWithin (g, speakerPlacement.toFloat(), juce::RectanglePlacement::stretchToFit, getAlpha());
}

//==============================================================================
std::unique_ptr<OrvaneControl> createOrvaneControl (const OrvaneControlProperties& record)
{
    auto control = std::make_unique<OrvaneControl>();
    control->setBounds (record.bounds);
    control->setSpeakerImage (record.speakerImage.get(), record.imagePlacement);
    control->setupMic (record.markerColour, record.ringDiameter, record.centreDiameter, record.travelBounds,
                       record.topIsZero);
    return control;
}
