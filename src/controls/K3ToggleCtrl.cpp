#include "controls/K3ToggleCtrl.h"

#include "widgets/ModifierGlyph.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/WidgetInput.h"

namespace
{
bool hasAnyImage (const DrawableButtonProperties& record)
{
    return record.imageNormal != nullptr || record.imageOver != nullptr || record.imageDown != nullptr
        || record.imageNormalOn != nullptr || record.imageOverOn != nullptr || record.imageDownOn != nullptr;
}
}

void readToggleCtrlProperties (const SkinManager* skin, const juce::XmlElement* element, ToggleCtrlProperties& record)
{
    record = ToggleCtrlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "svgButton")
            readDrawableButtonProperties (skin, child, record.svgButton);
        else if (name == "label")
            readLabelProperties (skin, child, record.label);
        else if (name == "modifier")
            readModifierGlyphProperties (child, record.modifier);
    }
}

//==============================================================================
K3ToggleCtrl::K3ToggleCtrl()
{
    setWantsKeyboardFocus (true);
}

K3ToggleCtrl::~K3ToggleCtrl()
{
    removeButton();
    removeLabel();
}

void K3ToggleCtrl::notify (int code)
{
    notifyChange (code, true, 0);
}

void K3ToggleCtrl::removeButton()
{
    if (button == nullptr)
        return;
    button->removeListener (this);
    button->removeMouseListener (this);
    removeChildComponent (button.get());
    button.reset();
}

void K3ToggleCtrl::removeLabel()
{
    if (label == nullptr)
        return;
    label->removeMouseListener (this);
    removeChildComponent (label.get());
    label.reset();
}

void K3ToggleCtrl::setButton (const DrawableButtonProperties& record)
{
    removeButton();
    if (! hasAnyImage (record))
        return;

    button = createQVLDrawableButton (record);
    if (button == nullptr)
        return;

    button->setClickingTogglesState (true);
    button->setWantsKeyboardFocus (false);
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // A right press is the modifier command or the context menu, never a
    // switch of the parameter.
    button->setAcceptedMouseButtons (true, false);
    button->setEditAllowed (isEditAllowed());
    button->addListener (this);
    button->addMouseListener (this, false);
    addAndMakeVisible (*button);
}

void K3ToggleCtrl::setLabel (const LabelProperties& record)
{
    removeLabel();
    label = createQVLLabel (record);
    label->addMouseListener (this, false);
    addAndMakeVisible (*label);
}

void K3ToggleCtrl::setModifierGlyphStyle (const ModifierGlyphProperties& style)
{
    glyph = style;
    repaint();
}

void K3ToggleCtrl::setToggleState (bool on)
{
    if (button != nullptr)
        button->setToggleState (on, juce::dontSendNotification);
    updateAccessibilityTitle();
}

bool K3ToggleCtrl::getToggleState() const noexcept
{
    return button != nullptr && button->getToggleState();
}

void K3ToggleCtrl::setTooltip (const juce::String& text)
{
    if (button != nullptr)
        button->setTooltip (text);
}

//==============================================================================
void K3ToggleCtrl::updateAccessibilityTitle()
{
    auto title = getParamName().replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' ');
    title << ": " << (getToggleState() ? "On" : "Off");
    if (isModifiable())
        title << ", " << (isModifierEnabled() ? "Modifier Enabled" : "Modifier Disabled");
    setTitle (title);
}

void K3ToggleCtrl::setControlValue (int16_t value)
{
    setToggleState (value != 0);
}

void K3ToggleCtrl::showDeviceValue (uint16_t value, uint16_t, const juce::String&)
{
    setToggleState (value != 0);
}

juce::Component* K3ToggleCtrl::getMouseSourceComponent() const
{
    return label.get();
}

void K3ToggleCtrl::modifiableChanged()
{
    updateAccessibilityTitle();
    repaint();
}

void K3ToggleCtrl::modifierEnabledChanged()
{
    updateAccessibilityTitle();
    repaint();
}

void K3ToggleCtrl::editAllowedChanged()
{
    if (button != nullptr)
        button->setEditAllowed (isEditAllowed());
}

void K3ToggleCtrl::paramNameChanged()
{
    if (label != nullptr)
        label->setText (getParamName(), juce::dontSendNotification);
}

void K3ToggleCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    const std::initializer_list<QVLResizableComponent*> parts { button.get(), label.get() };
    for (auto* part : parts)
    {
        if (part != nullptr)
        {
            part->scaleFactor = scaleFactor;
            part->applyScale (applyTransform);
        }
    }
}

//==============================================================================
void K3ToggleCtrl::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! isEditAllowed())
        return;

    if (e.mods.isRightButtonDown())
    {
        notify (hasRightClickModifier() && isModifiable() ? 3 : 13);
        return;
    }

    if (label != nullptr && e.eventComponent == label.get())
        notify (e.getNumberOfClicks() > 1 ? 9 : 1);
}

void K3ToggleCtrl::enablementChanged()
{
    // The component keeps its alpha as a byte: an equal byte changes nothing.
    setAlpha (isEnabled() ? getEnabledAlpha() : getDisabledAlpha());
}

void K3ToggleCtrl::paint (juce::Graphics& g)
{
    if (isModifiable())
        paintControlField (g, glyph, isModifierEnabled());
}

bool K3ToggleCtrl::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // The button clicks itself (toggling and reporting 2); the key goes
        // on to the parents.
        if (button != nullptr)
            static_cast<juce::Component&> (*button).keyPressed (key);
        return false;
    }

    if (isModifierCommandKey (key) && isModifiable())
    {
        notify (3);
        return true;
    }
    return false;
}

void K3ToggleCtrl::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notify (1);
}

std::unique_ptr<juce::AccessibilityHandler> K3ToggleCtrl::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}

void K3ToggleCtrl::buttonClicked (juce::Button* clicked)
{
    if (clicked == nullptr || clicked != button.get())
        return;
    updateAccessibilityTitle();
    notify (2);
}

//==============================================================================
std::unique_ptr<K3ToggleCtrl> createK3ToggleCtrl (const ToggleCtrlProperties& record)
{
    auto toggle = std::make_unique<K3ToggleCtrl>();
    toggle->setBounds (record.bounds);
    toggle->setButton (record.svgButton);
    toggle->setLabel (record.label);
    toggle->setModifierGlyphStyle (record.modifier);
    toggle->repaint();
    return toggle;
}
