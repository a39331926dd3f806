// Feeds arbitrary XML to the widget toolkit's skin readers (labels, boxes,
// shape slots, lines, control fields, readouts, check boxes, meters, painted
// and drawable buttons, parameter drop-downs), the skin factories of LEDs,
// readouts, check boxes, buttons, toggles, rectangle buttons, text fields and
// splitters, the pagination bar, the parameter knobs, faders, toggles and
// painted buttons, and the two kinds of footswitch; makes the widgets from what they read and paints them
// into a small image: every element of the document is read as every kind
// of widget.
#include "widgets/LedReadoutCheckBoxFactories.h"
#include "widgets/DropDownCtrl.h"
#include "controls/FootswitchCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3SliderComponent.h"
#include "controls/K3ToggleCtrl.h"
#include "controls/PPFootSwitchCtrl.h"
#include "widgets/RectTextButtonFromSkin.h"
#include "widgets/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/TextFieldAndSplitterFactories.h"
#include "base/Utf8Text.h"
#include "base/XmlText.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/QVLLine.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLPaginationComponent.h"
#include "widgets/TarqonReadout.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/QVLToggleButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/RectTextButton.h"

#include <cstddef>
#include <cstdint>

namespace
{
void paintInto (juce::Component& component)
{
    // The component's own paint only: a component effect would render the
    // whole (possibly huge) component into an image first.
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    component.paint (g);
}

// Readouts, check boxes, meters and LEDs, each painted enabled and disabled.
void readAndPaintDisplayWidgets (const SkinManager& skin, const juce::XmlElement& element)
{
    const auto paintBoth = [] (juce::Component& component) {
        paintInto (component);
        component.setEnabled (false);
        paintInto (component);
    };

    ReadoutProperties readoutRecord;
    readTarqonReadoutProperties (&skin, &element, readoutRecord);
    auto readout = createTarqonReadout (readoutRecord);
    readout->readEditorColours (element);
    readout->setDisplayText (element.getStringAttribute ("text"));
    paintBoth (*readout);

    CheckBoxProperties checkBoxRecord;
    readCheckBoxProperties (&skin, &element, checkBoxRecord);
    auto checkBox = createQVLCheckBox (checkBoxRecord);
    checkBox->setToggleState (true, juce::dontSendNotification);
    paintBoth (*checkBox);

    MeterProperties meterRecord;
    readMeterProperties (&element, meterRecord);
    auto meter = createQVLMeter (meterRecord);
    meter->setLevelFromLinear (0.5f, -60.0f, 12.0f);
    paintBoth (*meter);

    if (auto led = createLedFromSkin (&skin, &element, "led"))
        paintBoth (*led);
    if (auto fromSkin = createReadoutFromSkin (&skin, &element, "readout", nullptr))
        paintBoth (*fromSkin);
    if (auto box = createCheckBoxFromSkin (&skin, &element))
        paintBoth (*box);
}

// The parameter controls, each painted with the modifier glyph off and on,
// at a value the element gives.
void readAndPaintParamControls (const SkinManager& skin, const juce::XmlElement& element)
{
    const auto value = getSkinFloat (element, "value");
    const auto paintLooks = [] (juce::Component& component, QVLEffectParam& binding) {
        binding.setModifiable (true);
        paintInto (component);
        binding.setModifierEnabled (true);
        paintInto (component);
    };

    RotaryKnobProperties knobRecord;
    readRotaryKnobProperties (&skin, &element, knobRecord);
    if (auto knob = createK3RotaryKnob (knobRecord, element.getStringAttribute ("text"), true, 21))
    {
        knob->setAngleRange (getSkinFloat (element, "sweep", 300.0f));
        knob->setArcDirection (getSkinInt (element, "direction"));
        knob->setArcAlpha (value);
        knob->setValueProportion (value);
        paintLooks (*knob, *knob);
    }

    FaderCtrlProperties faderRecord;
    readSliderCtrlProperties (&skin, &element, faderRecord);
    if (auto fader = createK3SliderComponent (faderRecord, element.getStringAttribute ("text")))
    {
        fader->setValueAndText (value, element.getStringAttribute ("text"));
        paintLooks (*fader, *fader);
    }

    ToggleCtrlProperties toggleRecord;
    readToggleCtrlProperties (&skin, &element, toggleRecord);
    auto toggle = createK3ToggleCtrl (toggleRecord);
    toggle->setParamName (element.getStringAttribute ("text"));
    toggle->setToggleState (value > 0.5f);
    paintLooks (*toggle, *toggle);

    PaintedButtonCtrlProperties buttonRecord;
    readK3PaintedButtonProperties (&skin, &element, buttonRecord);
    if (auto button = createK3PaintedButton (buttonRecord))
        paintLooks (*button, *button);
}

// The element as the section of either kind of footswitch: both layouts,
// toggled and blinking, with the element's text in every label and a ring.
void readAndPaintFootswitches (const SkinManager& skin, const juce::XmlElement& element)
{
    const auto text = element.getStringAttribute ("text");
    juce::DrawableRectangle ringImage;
    ringImage.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));

    FootswitchProperties switchRecord;
    readFootswitchProperties (&skin, &element, switchRecord);
    FootswitchCtrl footswitch ("footswitch", nullptr);
    footswitch.applyProperties (switchRecord);
    footswitch.setBounds (switchRecord.bounds.getX(), switchRecord.bounds.getY(),
                          juce::jlimit (0, 256, switchRecord.bounds.getWidth()),
                          juce::jlimit (0, 256, switchRecord.bounds.getHeight()));
    footswitch.setSwitchIndex (getSkinInt (element, "index"));
    for (const auto tap : { true, false })
    {
        footswitch.setLcdText (text, tap);
        footswitch.setCategoryText (text, tap);
        footswitch.setFunctionText (text, tap);
    }
    footswitch.setOverrideText (text);
    footswitch.setRingImage (text, &ringImage);
    paintInto (footswitch);
    footswitch.setToggleState (true, juce::dontSendNotification);
    footswitch.setBlinking (true);
    footswitch.timerCallback();
    footswitch.setLayoutMode (false);
    paintInto (footswitch);
    footswitch.setBlinking (false);

    PPFootSwitchProperties presetRecord;
    readPPFootSwitchProperties (&skin, &element, presetRecord);
    PPFootSwitchCtrl preset ("footswitch");
    preset.applyProperties (presetRecord);
    preset.setBounds (presetRecord.bounds.getX(), presetRecord.bounds.getY(),
                      juce::jlimit (0, 256, presetRecord.bounds.getWidth()),
                      juce::jlimit (0, 256, presetRecord.bounds.getHeight()));
    preset.setPresetSwitchIndex (getSkinInt (element, "index"));
    preset.setCategoryText (text, true);
    preset.setFunctionText (text, false);
    preset.setRingImage (text, &ringImage);
    preset.setToggleState (true, juce::dontSendNotification);
    paintInto (preset);
}

void readAndPaint (const SkinManager& skin, const juce::XmlElement& element)
{
    LabelProperties label;
    readLabelProperties (&skin, &element, label);
    paintInto (*createQVLLabel (label));

    BoxProperties box;
    readBoxProperties (&element, box);
    ShapeSlotProperties slot;
    readShapeSlotProperties (&element, slot);
    {
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        paintBox (g, box);
        paintShapeSlot (g, slot);
    }

    LineProperties line;
    readLineProperties (&skin, &element, line);
    paintInto (*createQVLLine (line));

    ControlFieldProperties field;
    readControlFieldProperties (&skin, &element, field);
    auto control = createQVLControlField (field);
    paintInto (*control);
    control->setEnabled (false);
    control->setDisabledAlpha (true, field.alphaDisabled);
    paintInto (*control);

    readAndPaintDisplayWidgets (skin, element);
    readAndPaintParamControls (skin, element);
    readAndPaintFootswitches (skin, element);
    PaintedButtonProperties painted;
    readPaintedButtonProperties (&skin, &element, painted);
    if (auto button = createQVLPaintedButton (painted))
        paintInto (*button);

    DrawableButtonProperties drawable;
    readDrawableButtonProperties (&skin, &element, drawable);
    paintInto (*createQVLDrawableButton (drawable));

    ParamControlProperties dropDownRecord;
    readParamControlProperties (&skin, &element, dropDownRecord);
    auto dropDown = createDropDownCtrl (dropDownRecord);
    dropDown->setModifiable (true);
    paintInto (*dropDown);

    SliderCtrlProperties sliderBarRecord;
    readSliderBarProperties (&skin, &element, sliderBarRecord);
    auto sliderBar = createSliderBar (sliderBarRecord);
    sliderBar->setModifiable (true);
    sliderBar->setValueAndText (0.5f, element.getStringAttribute ("text"));
    for (int mode = 0; mode < 3; ++mode)
    {
        sliderBar->setFillMode (mode);
        paintInto (*sliderBar);
        if (auto* slider = sliderBar->getSlider())
            paintInto (*slider);
    }

    paintInto (*createDrawableButtonFromSkin (&skin, &element, "image", nullptr, true));
    paintInto (*createPaintedButtonFromSkin (&skin, &element));
    paintInto (*createImageToggleFromSkin (&skin, &element));
    auto rectButton = createRectTextButtonFromSkin (&skin, &element);
    paintInto (*rectButton);
    rectButton->setEnabled (false);
    paintInto (*rectButton);
    paintInto (*createTextEditorFromSkin (&skin, &element, "field"));
    auto splitter = createWindowSplitterFromSkin (&element);
    paintInto (*splitter);
    splitter->setPosition (0.5, false);
    (void) splitter->getPosition();

    // The element as a pagination bar: its children become the bar's
    // buttons and dividers, laid out for a few counts and pages.
    QVLPaginationComponent pagination (&skin, &element);
    pagination.setItemCount (getSkinInt (element, "items"), getSkinInt (element, "perPage"));
    for (const auto page : { 1, 2, 3, getSkinInt (element, "page"), pagination.getPageCount() })
        pagination.setCurrentPage (page);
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
    // Fonts, components and change broadcasters need JUCE's GUI side. It
    // stays up until the process ends: shut down from a static destructor,
    // it would run after JUCE's own statics are gone and free twice.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;

    // The bytes as text, decoded as the program decodes outside text.
    const auto root = parseXmlText (decodeUtf8Text (data, size));
    if (root == nullptr)
        return 0;

    const SkinManager skin;
    visit (skin, *root, 0);
    return 0;
}
