#include "widgets/QVLDrawableButton.h"

#include "platform/UserPrompts.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

QVLDrawableButton::QVLDrawableButton (const juce::String& name, juce::DrawableButton::ButtonStyle style)
    : juce::DrawableButton (name, style)
{
}

QVLDrawableButton::~QVLDrawableButton()
{
    stopTimer();
    caption.reset();
}

//==============================================================================
bool QVLDrawableButton::acceptsMouseButtons (bool editAllowed, bool left, bool other,
                                             const juce::ModifierKeys& mods) noexcept
{
    if (! editAllowed)
        return false;
    if (left && other)
        return true;
    if (left)
        return mods.isLeftButtonDown() && ! mods.isRightButtonDown() && ! mods.isMiddleButtonDown();
    if (other)
        return (mods.isRightButtonDown() || mods.isMiddleButtonDown()) && ! mods.isLeftButtonDown();
    return false;
}

bool QVLDrawableButton::acceptsMouseEvent (const juce::MouseEvent& e) const noexcept
{
    return acceptsMouseButtons (isEditAllowed(), acceptLeft, acceptOther, e.mods);
}

void QVLDrawableButton::setAcceptedMouseButtons (bool, bool acceptOtherButtons)
{
    acceptLeft = true;
    acceptOther = acceptOtherButtons;
}

void QVLDrawableButton::setOpacity (bool use, float normal, float down, float over)
{
    normal = juce::jlimit (0.0f, 1.0f, normal);
    down = juce::jlimit (0.0f, 1.0f, down);
    over = juce::jlimit (0.0f, 1.0f, over);
    if (use == useOpacity && normal == opacityNormal && down == opacityDown && over == opacityOver)
        return;

    useOpacity = use;
    opacityNormal = normal;
    opacityDown = down;
    opacityOver = over;
    buttonStateChanged();
}

void QVLDrawableButton::setLabel (juce::Rectangle<int> bounds, int justification, const juce::Font* font,
                                  juce::Colour colour, float fontHeight)
{
    if (caption == nullptr)
    {
        caption = std::make_unique<juce::Label> ("label", juce::String());
        caption->setInterceptsMouseClicks (false, false);
        // The drawable button adds its current image as a child at every
        // state change; the caption stays in front of it.
        caption->setAlwaysOnTop (true);
        addAndMakeVisible (*caption);
    }

    if (bounds.getWidth() == 0)
        bounds.setWidth (getWidth());
    if (bounds.getHeight() == 0)
        bounds.setHeight (getHeight());
    caption->setBounds (bounds);
    captionBounds = bounds;

    captionNormal = captionOver = captionDown = colour;
    captionFontHeight = fontHeight;

    auto newFont = font != nullptr ? *font : juce::Font();
    newFont.setHeight (juce::jlimit (0.1f, 10000.0f, fontHeight));
    if (caption->getFont() != newFont)
        caption->setFont (newFont);
    if (caption->getJustificationType() != juce::Justification (justification))
        caption->setJustificationType (juce::Justification (justification));

    caption->setColour (juce::Label::textColourId, captionNormal);
}

void QVLDrawableButton::setLabelColours (juce::Colour normal, juce::Colour over, juce::Colour down)
{
    if (normal == captionNormal && over == captionOver && down == captionDown)
        return;
    captionNormal = normal;
    captionOver = over;
    captionDown = down;
    repaint();
}

void QVLDrawableButton::setCaptionColour (juce::Colour colour)
{
    if (caption != nullptr)
        caption->setColour (juce::Label::textColourId, colour);
}

//==============================================================================
void QVLDrawableButton::showDeviceValue (uint16_t value, uint16_t, const juce::String&)
{
    setState (value != 0 ? buttonDown : buttonNormal);
}

void QVLDrawableButton::paramNameChanged()
{
    if (caption != nullptr)
        caption->setText (getParamName(), juce::dontSendNotification);
}

void QVLDrawableButton::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
void QVLDrawableButton::mouseEnter (const juce::MouseEvent& e)
{
    setCaptionColour (captionOver);
    juce::DrawableButton::mouseEnter (e);
}

void QVLDrawableButton::mouseExit (const juce::MouseEvent& e)
{
    setCaptionColour (captionNormal);
    juce::DrawableButton::mouseExit (e);
}

void QVLDrawableButton::mouseDown (const juce::MouseEvent& e)
{
    setCaptionColour (captionDown);
    if (acceptsMouseEvent (e))
        juce::DrawableButton::mouseDown (e);
}

void QVLDrawableButton::mouseDrag (const juce::MouseEvent& e)
{
    if (acceptsMouseEvent (e))
        juce::DrawableButton::mouseDrag (e);
}

void QVLDrawableButton::mouseUp (const juce::MouseEvent& e)
{
    if (! acceptsMouseEvent (e))
        return;

    if (notifyOnRelease)
        notifyChange (2, false, 0);
    juce::DrawableButton::mouseUp (e);
}

void QVLDrawableButton::focusGained (FocusChangeType cause)
{
    if (cause != focusChangedByMouseClick
        || acceptsMouseButtons (isEditAllowed(), acceptLeft, acceptOther, juce::ModifierKeys::currentModifiers))
    {
        juce::DrawableButton::focusGained (cause);
        return;
    }

    // A press the button ignores must not show it pressed.
    setState (buttonOver);
    repaint();
}

void QVLDrawableButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (modifiers.isRightButtonDown() && popupMenuTable != nullptr)
    {
        juce::PopupMenu menu;
        buildMenuFromTable (&menu, popupMenuTable, commandManager, {});
        juce::Component::SafePointer<QVLDrawableButton> safeThis (this);
        UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (this));
        if (safeThis == nullptr)
            return;
    }

    modalSeen = false;
    tickCount = 0;
    startTimer (100);
}

void QVLDrawableButton::timerCallback()
{
    if (isCurrentlyBlockedByAnotherModalComponent())
    {
        modalSeen = true;
        return;
    }
    if (! modalSeen && ++tickCount < 10)
        return;

    stopTimer();
    enablementChanged();
}

void QVLDrawableButton::buttonStateChanged()
{
    juce::DrawableButton::buttonStateChanged();

    if (! isEnabled() || ! useOpacity)
        return;

    if (auto* image = getCurrentImage())
        image->setAlpha (isDown() ? opacityDown : isOver() ? opacityOver : opacityNormal);
}

//==============================================================================
int parseDrawableButtonStyle (const juce::String& text, int whenEmpty)
{
    if (text.isEmpty())
        return whenEmpty;

    static const std::pair<const char*, int> styles[] = {
        { "ImageFitted", juce::DrawableButton::ImageFitted },
        { "ImageRaw", juce::DrawableButton::ImageRaw },
        { "ImageAboveTextLabel", juce::DrawableButton::ImageAboveTextLabel },
        { "ImageOnButtonBackground", juce::DrawableButton::ImageOnButtonBackground },
        { "ImageStretched", juce::DrawableButton::ImageStretched },
    };
    for (const auto& [name, value] : styles)
        if (text.equalsIgnoreCase (name))
            return value;
    return juce::DrawableButton::ImageRaw;
}

void loadLayeredDrawable (const SkinManager* skin, const juce::String& text, std::unique_ptr<juce::Drawable>& out)
{
    if (skin == nullptr || text.isEmpty())
        return;

    juce::StringArray pieces;
    pieces.addTokens (text, ",;", {});

    auto composite = std::make_unique<juce::DrawableComposite>();
    for (auto piece : pieces)
    {
        piece = piece.trim();
        std::unique_ptr<juce::Drawable> layer;

        if (piece.contains (".svg"))
        {
            layer.reset (skin->getDrawable (piece, true));
        }
        else if (piece.contains (".png"))
        {
            auto image = std::make_unique<juce::DrawableImage>();
            image->setImage (skin->getImage (SkinManager::hashName (piece)));
            layer = std::move (image);
        }

        // The composite deletes its children with itself.
        if (layer != nullptr)
            composite->addAndMakeVisible (layer.release());
    }

    composite->resetBoundingBoxToContentArea();
    out = std::move (composite);
}

void readDrawableButtonProperties (const SkinManager* skin, const juce::XmlElement* element,
                                   DrawableButtonProperties& record)
{
    record = DrawableButtonProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;

    const auto image = [skin, &e] (const char* attribute, std::unique_ptr<juce::Drawable>& out) {
        const auto text = e.getStringAttribute (attribute);
        if (text.isNotEmpty())
            loadLayeredDrawable (skin, text, out);
    };
    image ("imageNormal", record.imageNormal);
    image ("imageOver", record.imageOver);
    image ("imageDown", record.imageDown);
    image ("imageNormalOn", record.imageNormalOn);
    image ("imageOverOn", record.imageOverOn);
    image ("imageDownOn", record.imageDownOn);

    if (! readSkinRectangleIfSet (e, "bounds", record.bounds))
        record.bounds.setPosition (getSkinInt (e, "positionX"), getSkinInt (e, "positionY"));

    const auto normalSize = record.imageNormal != nullptr ? record.imageNormal->getDrawableBounds()
                                                          : juce::Rectangle<float>();
    if (record.bounds.getWidth() == 0)
        record.bounds.setWidth (juce::roundToInt (normalSize.getWidth()));
    if (record.bounds.getHeight() == 0)
        record.bounds.setHeight (juce::roundToInt (normalSize.getHeight()));

    record.style = parseDrawableButtonStyle (e.getStringAttribute ("style"), record.style);

    record.toolTip = e.getStringAttribute ("toolTip");
    record.accessibilityLabel = e.getStringAttribute ("accessibilityLabel");
    record.useOpacity = e.getBoolAttribute ("useOpacity", false);
    record.opacityNormal = getSkinFloat (e, "opacityNormal", 1.0f);
    record.opacityDown = getSkinFloat (e, "opacityDown", 1.0f);
    record.opacityOver = getSkinFloat (e, "opacityOver", 1.0f);
}

std::unique_ptr<QVLDrawableButton> createQVLDrawableButton (const DrawableButtonProperties& record)
{
    auto button = std::make_unique<QVLDrawableButton> (
        juce::String(), static_cast<juce::DrawableButton::ButtonStyle> (record.style));
    button->setBounds (record.bounds);
    button->setImages (record.imageNormal.get(), record.imageOver.get(), record.imageDown.get(),
                       record.imageNormal.get(), record.imageNormalOn.get(), record.imageOverOn.get(),
                       record.imageDownOn.get(), record.imageNormalOn.get());
    button->setTooltip (record.toolTip);
    button->setAccessibilityLabel (record.accessibilityLabel);
    button->setOpacity (record.useOpacity, record.opacityNormal, record.opacityDown, record.opacityOver);
    return button;
}

//==============================================================================
void refreshEnabledState (juce::Component* component)
{
    if (component == nullptr)
        return;
    const auto state = component->isEnabled();
    component->setEnabled (! state);
    component->setEnabled (state);
}

void setEnabledWithAlpha (juce::Component* component, bool enabled, bool useAlpha, float disabledAlpha,
                          float enabledAlpha)
{
    if (component == nullptr)
        return;
    if (useAlpha)
        component->setAlpha (enabled ? enabledAlpha : disabledAlpha);
    component->setEnabled (enabled);
}
