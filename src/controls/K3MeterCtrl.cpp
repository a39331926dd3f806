#include "controls/K3MeterCtrl.h"

#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLine.h"
#include "widgets/QVLMeter.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetInput.h"

#include <cmath>

void readMeterCtrlProperties (const SkinManager* skin, const juce::XmlElement* element,
                              MeterCtrlProperties& record)
{
    record = MeterCtrlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);
    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "readout")
            readTarqonReadoutProperties (skin, child, record.readout);
        else if (name == "slotMeter")
        {
            record.slotMeter = ShapeSlotProperties();
            readShapeSlotProperties (child, record.slotMeter);
        }
        else if (name == "meter")
            readMeterProperties (child, record.meter);
        else if (name == "label")
            readLabelProperties (skin, child, record.label);
        else if (name == "lineIndicator")
            readLineProperties (skin, child, record.lineIndicator);
    }
}

//==============================================================================
K3MeterCtrl::K3MeterCtrl()
{
    setWantsKeyboardFocus (false);
}

K3MeterCtrl::~K3MeterCtrl()
{
    if (readout != nullptr)
        readout->removeChangeListener (this);
    if (label != nullptr)
        label->removeMouseListener (this);
}

void K3MeterCtrl::showDb (float db)
{
    if (readout != nullptr)
        readout->setDisplayText (juce::String::formatted ("%.1f dB", static_cast<double> (db)));
}

void K3MeterCtrl::setLevel (float level, const juce::String& text)
{
    if (meter == nullptr)
        return;

    if (meter->getType() == MeterProperties::none)
    {
        meter->setLevel (level);
        if (readout != nullptr)
            readout->setDisplayText (text);
        return;
    }
    showDb (meter->setLevelFromLinear (level, floorDb, ceilingDb));
}

void K3MeterCtrl::setLevelInDb (float level)
{
    showDb (meter != nullptr ? meter->setLevelFromLinear (level, floorDb, ceilingDb) : 0.0f);
}

void K3MeterCtrl::setLevelAndText (float level, const juce::String& text)
{
    if (meter != nullptr)
        meter->setLevel (level);
    if (readout != nullptr)
        readout->setDisplayText (text);
}

void K3MeterCtrl::setRange (float newFloor, float newCeiling)
{
    floorDb = newFloor;
    ceilingDb = newCeiling;
    if (meter != nullptr)
        meter->setLevelFromLinear (0.0f, floorDb, ceilingDb);
}

void K3MeterCtrl::setMarker (bool show, juce::Colour colour)
{
    if (show == markerShown && colour == markerColour)
        return;
    markerShown = show;
    markerColour = colour;
    repaint();
}

void K3MeterCtrl::setMarkerLevel (float level)
{
    if (level == markerLevel)
        return;
    markerLevel = level;
    repaint();
}

juce::Rectangle<int> K3MeterCtrl::getMarkerArea() const
{
    // A NaN level fails the test as well and hides the marker.
    if (! markerShown || ! (markerLevel > 0.0f))
        return {};

    const auto bar = meterProperties.bounds;
    const auto lit = juce::jlimit (0.0f, 1.0e7f, static_cast<float> (bar.getHeight()) * markerLevel + 0.5f);
    const auto rise = juce::jmax (1, static_cast<int> (lit));
    return { bar.getX() - 15, bar.getBottom() - rise, bar.getWidth() + 30, 1 };
}

void K3MeterCtrl::setAlpha (float alpha)
{
    alpha = juce::jlimit (0.0f, 1.0f, alpha);
    const auto byte = static_cast<uint8_t> (alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f));

    for (auto* colour : { &meterProperties.fillColorOn, &meterProperties.fillColorOnPreClip,
                          &meterProperties.fillColorOnClip })
        *colour = juce::Colour (colour->getRed(), colour->getGreen(), colour->getBlue(), byte);

    if (meter != nullptr)
    {
        // Keep where the meter is and the thresholds its scale moved.
        MeterProperties current;
        meter->getProperties (current);
        auto record = meterProperties;
        record.bounds = current.bounds;
        record.preclipAt = current.preclipAt;
        record.clipAt = current.clipAt;
        meter->applyProperties (record);
    }
}

void K3MeterCtrl::setReadout (const ReadoutProperties& record)
{
    if (readout != nullptr)
        readout->removeChangeListener (this);
    readout = createTarqonReadout (record);
    if (readout == nullptr)
        return;
    readout->setEditable (false);
    readout->addChangeListener (this);
    addAndMakeVisible (*readout);
}

void K3MeterCtrl::setMeter (const MeterProperties& record, const ShapeSlotProperties& slot)
{
    meterProperties = record;
    slotProperties = slot;
    meter = createQVLMeter (record);
    addAndMakeVisible (*meter);
    repaint();
}

void K3MeterCtrl::setLabel (const LabelProperties& record)
{
    if (label != nullptr)
        label->removeMouseListener (this);
    label = std::make_unique<QVLLabelComponent>();
    label->applyProperties (record);
    label->addMouseListener (this, true);
    addAndMakeVisible (*label);
}

void K3MeterCtrl::setIndicatorLine (const LineProperties& record)
{
    indicatorLine = createQVLLine (record);
    indicatorLine->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*indicatorLine);
}

void K3MeterCtrl::setValueText (const juce::String& text)
{
    QVLEffectParam::setValueText (text);
    if (readout != nullptr)
        readout->setDisplayText (text);
}

void K3MeterCtrl::paramNameChanged()
{
    if (label != nullptr)
        label->setText (getParamName(), juce::dontSendNotification);
}

void K3MeterCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

void K3MeterCtrl::paint (juce::Graphics& g)
{
    const auto marker = getMarkerArea();
    if (! marker.isEmpty())
    {
        g.setColour (markerColour);
        g.fillRect (marker);
    }
    paintShapeSlot (g, slotProperties);
}

void K3MeterCtrl::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyChange (1, false, 0);
}

void K3MeterCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getValue();
    if (code == 1 || code == 10)
        notifyChange (code, false, 0);
}

std::unique_ptr<K3MeterCtrl> createK3MeterCtrl (const MeterCtrlProperties& record)
{
    auto control = std::make_unique<K3MeterCtrl>();
    control->setBounds (record.bounds);
    control->setReadout (record.readout);
    control->setMeter (record.meter, record.slotMeter);
    control->setLabel (record.label);
    control->setIndicatorLine (record.lineIndicator);
    return control;
}
