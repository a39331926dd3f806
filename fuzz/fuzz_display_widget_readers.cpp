// Feeds arbitrary XML to the skin readers and factories of the readout,
// check box, meter and LED, makes the widgets from what they read and paints
// them into a small image, enabled and disabled: every element of the
// document is read as every kind of widget.
#include "skin/LedReadoutCheckBoxFactories.h"
#include "skin/SkinManager.h"
#include "skin/XmlText.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/TarqonReadout.h"

#include <cstddef>
#include <cstdint>

namespace
{
void paintInto (juce::Component& component)
{
    for (bool enabled : { true, false })
    {
        component.setEnabled (enabled);
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        component.paint (g);
    }
}

void readAndPaint (const SkinManager& skin, const juce::XmlElement& element)
{
    ReadoutProperties readoutRecord;
    readTarqonReadoutProperties (&skin, &element, readoutRecord);
    auto readout = createTarqonReadout (readoutRecord);
    readout->readEditorColours (element);
    readout->setDisplayText (element.getStringAttribute ("text"));
    paintInto (*readout);

    CheckBoxProperties checkBoxRecord;
    readCheckBoxProperties (&skin, &element, checkBoxRecord);
    auto checkBox = createQVLCheckBox (checkBoxRecord);
    checkBox->setToggleState (true, juce::dontSendNotification);
    paintInto (*checkBox);

    MeterProperties meterRecord;
    readMeterProperties (&element, meterRecord);
    auto meter = createQVLMeter (meterRecord);
    meter->setLevelFromLinear (0.5f, -60.0f, 12.0f);
    paintInto (*meter);

    if (auto led = createLedFromSkin (&skin, &element, "led"))
        paintInto (*led);
    if (auto fromSkin = createReadoutFromSkin (&skin, &element, "readout", nullptr))
        paintInto (*fromSkin);
    if (auto box = createCheckBoxFromSkin (&skin, &element))
        paintInto (*box);
}

void visit (const SkinManager& skin, const juce::XmlElement& element, int depth)
{
    if (depth > 8)
        return;
    readAndPaint (skin, element);
    for (auto* child : element.getChildIterator())
        visit (skin, *child, depth + 1);
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;

    const auto root = parseXmlText (juce::String::createStringFromData (data, static_cast<int> (size)));
    if (root == nullptr)
        return 0;

    const SkinManager skin;
    visit (skin, *root, 0);
    return 0;
}
