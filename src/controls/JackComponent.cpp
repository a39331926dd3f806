#include "controls/JackComponent.h"

#include "controls/K3BlockComponent.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"

namespace
{
void readColourIfSet (const juce::XmlElement& element, const char* name, juce::Colour& out)
{
    const auto text = element.getStringAttribute (name);
    if (text.isNotEmpty())
        out = juce::Colour (parseSkinColour (text));
}

const juce::Drawable* readDrawable (const SkinManager& skin, const juce::XmlElement& element, const char* name)
{
    const auto text = element.getStringAttribute (name);
    return text.isEmpty() ? nullptr : skin.getDrawable (text, false);
}

std::unique_ptr<juce::Drawable> placedCopy (const juce::Drawable* drawable, int x, int y)
{
    const auto* composite = dynamic_cast<const juce::DrawableComposite*> (drawable);
    if (composite == nullptr)
        return nullptr;
    auto copy = composite->createCopy();
    const auto size = copy->getDrawableBounds();
    copy->setTransformToFit ({ (float) x, (float) y, size.getWidth(), size.getHeight() },
                             juce::RectanglePlacement::stretchToFit);
    return copy;
}
}

void readJackProperties (const SkinManager* skin, const juce::XmlElement* element, JackProperties& out)
{
    if (skin == nullptr || element == nullptr)
        return;

    readColourIfSet (*element, "colorNormal", out.normalColour);
    readColourIfSet (*element, "colorToggled", out.toggledColour);
    readColourIfSet (*element, "colorMake", out.makeCableColour);
    readColourIfSet (*element, "colorBreak", out.breakCableColour);
    readColourIfSet (*element, "colorOver", out.overColour);
    readColourIfSet (*element, "colorOverToggled", out.overToggledColour);
    if (auto* image = readDrawable (*skin, *element, "image"))
        out.image = image;
    if (auto* image = readDrawable (*skin, *element, "imageMakeCable"))
        out.makeCableImage = image;
    if (auto* image = readDrawable (*skin, *element, "imageBreakCable"))
        out.breakCableImage = image;
    out.tooltipNormal = element->getStringAttribute ("tooltipNormal");
    out.tooltipSelected = element->getStringAttribute ("tooltipSelected");
    out.tooltipMakeCable = element->getStringAttribute ("tooltipMakeCable");
    out.tooltipBreakCable = element->getStringAttribute ("tooltipBreakCable");
    out.jackWidth = getSkinInt (*element, "jackWidth", 0);
    out.jackHeight = getSkinInt (*element, "jackHeight", 0);
    out.imageX = getSkinInt (*element, "imageX", 0);
    out.imageY = getSkinInt (*element, "imageY", 0);
    out.radius = getSkinFloat (*element, "radius", 0.0f);
}

//==============================================================================
JackComponent::JackComponent (BlockComponent* owningCell, bool isInputJack)
    : juce::Button ("JackComponent"), cell (owningCell), input (isInputJack)
{
}

JackComponent::~JackComponent() = default;

void JackComponent::readSkin (const JackProperties& p)
{
    properties = p;
    // Each placed copy is made when it is first drawn: most jacks show none
    // of them until a unit is connected or the pointer comes by, and the
    // grid's many jacks would otherwise copy them all before the first paint.
    normalImage.reset();
    makeImage.reset();
    breakImage.reset();
    setTooltip (p.tooltipNormal);
    repaint();
}

void JackComponent::setTargetMark (bool on)
{
    setFlagAndRepaint (*this, targetMark, on);
}

void JackComponent::setConnectedMark (bool on)
{
    setFlagAndRepaint (*this, connectedMark, on);
}

void JackComponent::setShownMark (bool on)
{
    setFlagAndRepaint (*this, shownMark, on);
}

int JackComponent::getImageChoice (bool over, bool down, juce::Colour& colour) const
{
    if (targetMark)
    {
        const bool breaks = connectedMark;
        colour = over ? properties.overToggledColour : (breaks ? properties.breakCableColour : properties.makeCableColour);
        return breaks ? 3 : 2;
    }
    if (getToggleState() || down)
    {
        colour = over ? properties.overToggledColour : properties.toggledColour;
        return 1;
    }
    if (over)
    {
        colour = properties.overColour;
        return 1;
    }
    if (shownMark)
    {
        colour = properties.normalColour;
        return 1;
    }
    colour = juce::Colours::transparentBlack;
    return 0;
}

void JackComponent::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        return;

    juce::Colour colour;
    const int choice = getImageChoice (highlighted, down, colour);
    g.setColour (colour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), properties.radius);

    const juce::Drawable* source = choice == 1 ? properties.image : choice == 2 ? properties.makeCableImage
                                 : choice == 3 ? properties.breakCableImage : nullptr;
    auto* copy = choice == 1 ? &normalImage : choice == 2 ? &makeImage : choice == 3 ? &breakImage : nullptr;
    if (copy == nullptr || source == nullptr)
        return;
    if (*copy == nullptr)
        *copy = placedCopy (source, properties.imageX, properties.imageY);
    if (*copy != nullptr)
        (*copy)->draw (g, 1.0f);
}

void JackComponent::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);

    if (getToggleState())
        setTooltip (properties.tooltipSelected);
    else if (targetMark && connectedMark)
        setTooltip (properties.tooltipBreakCable);
    else if (targetMark)
        setTooltip (properties.tooltipMakeCable);
    else
        setTooltip (properties.tooltipNormal);

    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    if (enabled && cell != nullptr)
        cell->setTargetMark (true);
}

void JackComponent::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    auto* k3 = dynamic_cast<K3BlockComponent*> (cell);
    if (k3 == nullptr || k3->getListener() == nullptr)
        return;
    const auto position = k3->getCellPosition();
    auto* listener = k3->getListener();
    if (! listener->isJackTarget (position.row, position.column, true)
        && ! listener->isJackTarget (position.row, position.column, false))
        k3->setTargetMark (false);
}

void JackComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
