#include "controls/K3SliderComponent.h"

#include "controls/ControlSkinAttributes.h"
#include "widgets/ModifierGlyph.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

namespace
{
// A slot or head picture: only a composite (SVG) drawable serves; any other
// kind clears the field. An empty name or one the skin does not hold leaves
// it as it was.
void readCompositeDrawable (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                            const juce::Drawable*& out)
{
    const auto name = element.getStringAttribute (attribute);
    if (name.isEmpty())
        return;
    if (auto* drawable = skin.getDrawable (name, false))
        out = dynamic_cast<const juce::DrawableComposite*> (drawable) != nullptr ? drawable : nullptr;
}

int indicatorTypeFromText (const juce::String& text)
{
    static const std::pair<const char*, int> types[] = {
        { "vertical", FaderCtrlProperties::indicatorVertical },
        { "vertical_inv", FaderCtrlProperties::indicatorVerticalInverted },
        { "horizontal", FaderCtrlProperties::indicatorHorizontal },
        { "horizontal_inv", FaderCtrlProperties::indicatorHorizontalInverted },
        { "h_center_out", FaderCtrlProperties::indicatorHorizontalCentreOut },
        { "v_center_out", FaderCtrlProperties::indicatorVerticalCentreOut },
    };
    const auto trimmed = text.trim();
    for (const auto& [name, type] : types)
        if (trimmed == name)
            return type;
    return FaderCtrlProperties::indicatorHorizontal;
}

juce::Rectangle<float> floatRectangle (const juce::XmlElement& element, juce::StringRef attribute)
{
    return parseSkinRectangle (element.getStringAttribute (attribute));
}
}

void readSliderCtrlProperties (const SkinManager* skin, const juce::XmlElement* element, FaderCtrlProperties& record)
{
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;
    record.loaded = true;
    record.bounds = readControlBounds (e);

    readSkinImageIfSet (*skin, e, "background", record.background);
    if (readSkinRectangleIfSet (e, "backgroundRect", record.backgroundRect))
        record.backgroundRect = withImageSize (record.backgroundRect, record.background);

    readCompositeDrawable (*skin, e, "imageSlot", record.imageSlot);
    record.slotRect = floatRectangle (e, "slotRect");
    readCompositeDrawable (*skin, e, "imageFader", record.imageFader);
    record.faderRect = floatRectangle (e, "faderRect");
    record.faderTravelMin = getSkinInt (e, "faderTravelMin");
    record.faderTravelMax = getSkinInt (e, "faderTravelMax");
    record.vertical = e.getBoolAttribute ("vertical", false);

    readValueFieldAttributes (*skin, e, record);
    readCaptionAttributes (*skin, e, record);

    record.indicatorRect = floatRectangle (e, "indicatorRect");
    record.indicatorColor = getSkinColour (e, "indicatorColor");
    record.indicatorRadius = getSkinFloat (e, "indicatorRadius", 1.0f);
    record.indicatorType = indicatorTypeFromText (e.getStringAttribute ("indicatorType"));
    record.indicatorCenter = getSkinFloat (e, "indicatorCenter", 0.5f);

    for (auto* child : e.getChildWithTagNameIterator ("Widget"))
        if (child->getStringAttribute ("name") == "modifier")
            readModifierGlyphProperties (child, record.modifier);
}

//==============================================================================
K3SliderComponent::K3SliderComponent() = default;
K3SliderComponent::~K3SliderComponent() = default;

void K3SliderComponent::setModifierGlyphStyle (const ModifierGlyphProperties& style)
{
    glyph = style;
    repaint();
}

void K3SliderComponent::paint (juce::Graphics& g)
{
    QVLSliderComponent::paint (g);
    if (isModifiable())
        paintControlField (g, glyph, isModifierEnabled());
}

//==============================================================================
std::unique_ptr<K3SliderComponent> createK3SliderComponent (const FaderCtrlProperties& record,
                                                            const juce::String& paramName)
{
    if (! record.loaded)
        return {};

    auto fader = std::make_unique<K3SliderComponent>();
    fader->setBounds (record.bounds);
    fader->setImages (record.imageSlot, record.slotRect.toNearestInt(), record.imageFader,
                      record.faderRect.toNearestInt(), record.vertical);
    fader->setTravel (record.faderTravelMin, record.faderTravelMax);

    fader->createReadout (record.fieldRect, &record.fieldFont, record.fieldFontSize, record.fieldFontColor,
                          record.fieldColor, juce::Justification (record.fieldTextJustify), record.fieldTextRect,
                          record.fieldMinHorzScaling);
    if (auto* field = fader->getReadout())
    {
        field->setBackgroundColour (record.fieldColor);
        field->setTextColours (record.fieldFontColor, record.fieldFontColor);
    }

    fader->setBackground (record.background, record.backgroundRect);
    fader->setLabel (record.labelTextRect, juce::Justification (record.labelTextJustify), record.labelFont,
                     record.labelFontColor, record.labelFontSize);
    fader->setParamName (paramName);
    fader->setWantsKeyboardFocus (true);

    fader->setModifierGlyphStyle (record.modifier);
    fader->setIndicator (record.indicatorType, record.indicatorRect, record.indicatorRadius, record.indicatorColor,
                         record.indicatorAlphaDisabled, record.indicatorCenter);
    return fader;
}
