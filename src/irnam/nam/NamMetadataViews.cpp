#include "irnam/nam/NamMetadataViews.h"

#include "base/SkinValueParsers.h"
#include "irnam/nam/NamModelDropdown.h"
#include "skin/SkinManager.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"

#include <cmath>

namespace
{
juce::String calibratedText (const QVL_NAM::NAM_METADATA& info)
{
    return std::isnan (info.inputLevelDbu) ? "No" : "Yes";
}

// A typeface the skin names, at "fontSize" when that is given.
void readFont (const SkinManager& skin, const juce::XmlElement& element, juce::Font& font)
{
    readSkinFont (skin, element, "font", font);
    if (element.hasAttribute ("fontSize"))
    {
        const float size = getSkinFloat (element, "fontSize", font.getHeight());
        if (size > 0.0f)
            font.setHeight (size);
    }
}

void readColour (const juce::XmlElement& element, const char* name, juce::Colour& out)
{
    readSkinColourIfSet (element, name, out);
}

void styleEditor (juce::TextEditor& editor, const juce::Font& font, juce::Colour background, juce::Colour text,
                  juce::Justification justification)
{
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setLineSpacing (1.75f);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFF000000));
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFFFFFFFF));
    editor.setColour (juce::TextEditor::backgroundColourId, background);
    editor.setColour (juce::TextEditor::textColourId, text);
    editor.setFont (font);
    editor.setJustification (justification);
}
} // namespace

juce::String namGearNote (const juce::String& gearType)
{
    switch (namGearCategory (gearType))
    {
        case 1: return "Amp Head - Requires Cabinet IR";
        case 2: return "Amp+Cab - No IR Required";
        case 3: return "Pedal";
        case 4: return "Full Rig - No IR Required";
        default: return {};
    }
}

//==============================================================================
void readNamMetadataInfoProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    NamMetadataInfoStyle& style)
{
    style = NamMetadataInfoStyle();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", style.bounds);
    readFont (*skin, *element, style.font);
    style.labelWidth = getSkinInt (*element, "labelWidth", style.labelWidth);
    style.labelGap = getSkinInt (*element, "labelGap", style.labelGap);
    style.column2Offset = getSkinInt (*element, "column2Offset", style.column2Offset);
    style.lineHeight = getSkinInt (*element, "lineHeight", style.lineHeight);
    readColour (*element, "clrLabel", style.clrLabel);
    readColour (*element, "clrText", style.clrText);
}

NamMetadataInfo::NamMetadataInfo (const NamMetadataInfoStyle& s) : style (s)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setBounds (style.bounds);
}

void NamMetadataInfo::showModel (const juce::String& name, const QVL_NAM::NAM_METADATA& info)
{
    labels1.clearQuick();
    labels2.clearQuick();
    values1.clearQuick();
    values2.clearQuick();

    const auto field = [] (const char (&text)[QVL_NAM::namTextSize]) { return getNamText (text).trim(); };
    const auto shownName = name.isNotEmpty() ? name : field (info.name);

    labels1.addArray ({ "Name:", "Gear Make:", "Gear Model:", "Gear Type:" });
    values1.addArray ({ shownName, field (info.gearMake), field (info.gearModel), field (info.gearType) });

    labels2.addArray ({ "Author:", "Trainer:", "Tone Type:", "Calibrated:", "Note:" });
    values2.addArray ({ field (info.modeledBy), field (info.trainer), field (info.toneType), calibratedText (info),
                        namGearNote (getNamText (info.gearType)) });
    repaint();
}

void NamMetadataInfo::clear()
{
    bool emptied = false;
    if (! labels1.isEmpty())
    {
        labels1.clearQuick();
        values1.clearQuick();
        emptied = true;
    }
    if (! labels2.isEmpty())
    {
        labels2.clearQuick();
        values2.clearQuick();
        emptied = true;
    }
    if (emptied)
        repaint();
}

int NamMetadataInfo::getValueWidth (int column) const noexcept
{
    const int labelSpan = style.labelGap + style.labelWidth;
    if (column == 0)
        return juce::jmax (0, style.column2Offset - style.labelGap - labelSpan);
    return juce::jmax (0, getWidth() - style.column2Offset - labelSpan);
}

void NamMetadataInfo::paint (juce::Graphics& g)
{
    g.setFont (style.font);
    paintColumn (g, 0, labels1, values1, getValueWidth (0));
    paintColumn (g, style.column2Offset, labels2, values2, getValueWidth (1));
}

void NamMetadataInfo::paintColumn (juce::Graphics& g, int x, const juce::StringArray& labels,
                                   const juce::StringArray& values, int valueWidth) const
{
    const int rows = juce::jmin (labels.size(), values.size());
    for (int i = 0; i < rows; ++i)
    {
        const int y = style.lineHeight * i;
        g.setColour (style.clrLabel);
        g.drawText (labels[i], x, y, style.labelWidth, style.lineHeight, juce::Justification::centredRight, false);

        g.setColour (labels[i] == "Note:" ? juce::Colour (noteColour) : style.clrText);
        g.drawText (values[i], x + style.labelWidth + style.labelGap, y, valueWidth, style.lineHeight,
                    juce::Justification::centredLeft, true);
    }
}

std::unique_ptr<NamMetadataInfo> createNamMetadataInfo (const NamMetadataInfoStyle& style)
{
    return std::make_unique<NamMetadataInfo> (style);
}

//==============================================================================
void readNamMetadataTextProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    NamMetadataTextStyle& style)
{
    style = NamMetadataTextStyle();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", style.bounds);
    readFont (*skin, *element, style.font);
    readColour (*element, "clrBackground", style.clrBackground);
    readColour (*element, "clrTextLabel", style.clrTextLabel);
    readColour (*element, "clrTextValue", style.clrTextValue);
    style.noteOnly = element->getBoolAttribute ("noteOnly", style.noteOnly);
    if (element->getStringAttribute ("textJustify").isNotEmpty())
        style.textJustify = parseSkinJustification (element->getStringAttribute ("textJustify"));
}

NamMetadataText::NamMetadataText()
    : labelEditor (std::make_unique<juce::TextEditor> ("labels")),
      valueEditor (std::make_unique<juce::TextEditor> ("values"))
{
    addAndMakeVisible (*labelEditor);
    addAndMakeVisible (*valueEditor);
}

NamMetadataText::~NamMetadataText()
{
    removeAllChildren();
    labelEditor.reset();
    valueEditor.reset();
}

void NamMetadataText::insertInColour (juce::Colour colour, const juce::String& text)
{
    const auto saved = valueEditor->findColour (juce::TextEditor::textColourId);
    valueEditor->moveCaretToEnd();
    valueEditor->setColour (juce::TextEditor::textColourId, colour);
    valueEditor->insertTextAtCaret (text);
    valueEditor->setColour (juce::TextEditor::textColourId, saved);
    // The insertion scrolled to the end: the values start at the top again,
    // level with their labels.
    valueEditor->setCaretPosition (0);
}

void NamMetadataText::showModel (const QVL_NAM::NAM_METADATA& info)
{
    labelEditor->setText ("Name:\nAuthor:\nGear Make:\nGear Model:\nGear Type:\nTone Type:\nTrainer:\nCalibrated:\nNote:\n",
                          false);

    auto name = getNamText (info.name);
    if (name.isEmpty())
        name = defaultName;
    juce::String values;
    for (const auto& value : { name, getNamText (info.modeledBy), getNamText (info.gearMake),
                               getNamText (info.gearModel), getNamText (info.gearType), getNamText (info.toneType),
                               getNamText (info.trainer), calibratedText (info) })
        values << value << "\n";
    valueEditor->setText (values, false);

    const auto note = namGearNote (getNamText (info.gearType));
    if (note.isNotEmpty())
        insertInColour (juce::Colour (noteColour), note + "\n");
}

void NamMetadataText::showNote (const QVL_NAM::NAM_METADATA& info)
{
    valueEditor->clear();
    const auto note = namGearNote (getNamText (info.gearType));
    if (note.isEmpty())
        return;
    insertInColour (noteLabelColour, "Note: ");
    valueEditor->moveCaretToEnd();
    valueEditor->insertTextAtCaret (note);
    valueEditor->setCaretPosition (0);
}

void NamMetadataText::show (const QVL_NAM::NAM_METADATA& info)
{
    if (noteOnly)
        showNote (info);
    else
        showModel (info);
}

std::unique_ptr<NamMetadataText> createNamMetadataText (const NamMetadataTextStyle& style)
{
    auto view = std::make_unique<NamMetadataText>();
    view->setBounds (style.bounds);
    view->noteOnly = style.noteOnly;
    view->noteLabelColour = style.clrTextLabel;

    const int width = style.bounds.getWidth();
    const int height = style.bounds.getHeight();
    const int split = juce::roundToInt (0.15 * width);
    styleEditor (*view->labelEditor, style.font, style.clrBackground, style.clrTextLabel, juce::Justification::topRight);
    view->labelEditor->setBounds (0, 0, split, height);
    styleEditor (*view->valueEditor, style.font, style.clrBackground, style.clrTextValue, juce::Justification::topLeft);
    view->valueEditor->setBounds (split, 0, juce::roundToInt (0.85 * width), height);

    if (style.noteOnly)
    {
        view->labelEditor->setVisible (false);
        view->valueEditor->setBounds (0, 0, width, height);
        view->valueEditor->setJustification (juce::Justification (style.textJustify));
    }
    return view;
}
