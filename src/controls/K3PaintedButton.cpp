#include "controls/K3PaintedButton.h"

#include "widgets/ModifierGlyph.h"

void readK3PaintedButtonProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    PaintedButtonCtrlProperties& record)
{
    record = PaintedButtonCtrlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "btn")
            readPaintedButtonProperties (skin, child, record);
        else if (name == "modifier")
            readModifierGlyphProperties (child, record.modifier);
    }
}

//==============================================================================
K3PaintedButton::K3PaintedButton (int x, int y, int width, int height)
    : QVLPaintedButton (x, y, width, height)
{
}

K3PaintedButton::~K3PaintedButton() = default;

void K3PaintedButton::setModifierGlyphStyle (const ModifierGlyphProperties& style)
{
    glyph = style;
    repaint();
}

void K3PaintedButton::paint (juce::Graphics& g)
{
    QVLPaintedButton::paint (g);
    if (isModifiable())
        paintControlField (g, glyph, isModifierEnabled());
}

//==============================================================================
std::unique_ptr<K3PaintedButton> createK3PaintedButton (const PaintedButtonCtrlProperties& record)
{
    if (! record.loaded)
        return {};

    const auto& b = record.bounds;
    auto button = std::make_unique<K3PaintedButton> (b.getX(), b.getY(), b.getWidth(), b.getHeight());
    button->applyProperties (record);
    button->setModifierGlyphStyle (record.modifier);
    button->repaint();
    button->setWantsKeyboardFocus (true);
    return button;
}
