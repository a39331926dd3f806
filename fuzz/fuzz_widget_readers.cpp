// Feeds arbitrary XML to the widget toolkit's skin readers (labels, boxes,
// shape slots, lines, control fields, painted and drawable buttons,
// parameter drop-downs) and the skin's button, toggle, rectangle button,
// text field and splitter factories, makes the widgets from what they read
// and paints them into a small image: every element of the document is read
// as every kind of widget.
#include "controls/DropDownCtrl.h"
#include "skin/RectTextButtonFromSkin.h"
#include "skin/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "skin/TextFieldAndSplitterFactories.h"
#include "skin/XmlText.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLine.h"
#include "widgets/QVLPaintedButton.h"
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
    // Fonts, components and change broadcasters need JUCE's GUI side.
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
