#include "app/PausedCommContent.h"

#include "widgets/QvlLookAndFeel.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"

#include <cmath>

PausedCommContent::PausedCommContent (SkinManager* skin, const juce::String& headlineText,
                                      const juce::String& explanationText)
    : headline (headlineText), explanation (explanationText)
{
    setName ("PausedCommContent");
    buildFromSkin (skin);
    setBounds (backgroundBounds);
    setVisible (false);
}

PausedCommContent::~PausedCommContent() = default;

void PausedCommContent::buildFromSkin (SkinManager* skin)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("PauseCommunicationMode") : nullptr;
    if (section == nullptr)
        return;

    // The attribute is spelled so in every skin.
    if (section->hasAttribute ("backgroudBounds"))
        backgroundBounds = parseSkinRectangleInt (section->getStringAttribute ("backgroudBounds"));

    if (section->hasAttribute ("dlgBounds"))
    {
        dialogBounds = parseSkinRectangleInt (section->getStringAttribute ("dlgBounds"));
        // At (0, 0) the panel is centred in the background (halves rounded
        // to even, as the skin's layouts were made).
        if (dialogBounds.getX() == 0 && dialogBounds.getY() == 0)
            dialogBounds.setPosition (
                (int) std::nearbyint (backgroundBounds.getWidth() / 2.0 - dialogBounds.getWidth() / 2.0),
                (int) std::nearbyint (backgroundBounds.getHeight() / 2.0 - dialogBounds.getHeight() / 2.0));
    }

    backgroundColour = juce::Colour (QvlLookAndFeel::readColour (*section, "backgroundColor"));
    dialogColour = juce::Colour (QvlLookAndFeel::readColour (*section, "dlgColor"));
    textColour = juce::Colour (QvlLookAndFeel::readColour (*section, "textFontColor"));

    if (section->hasAttribute ("textFont"))
        if (auto typeface = skin->getTypeface (section->getStringAttribute ("textFont")))
            textFont = juce::Font (typeface);

    largeFontSize = section->hasAttribute ("fontSizeLarge")
                        ? getSkinFloat (*section, "fontSizeLarge")
                        : (float) dialogBounds.getHeight() / 5.0f;
    smallFontSize = section->hasAttribute ("fontSizeSmall") ? getSkinFloat (*section, "fontSizeSmall")
                                                            : largeFontSize / 3.0f;
}

void PausedCommContent::showPanel (bool show)
{
    if (show)
    {
        setVisible (true);
        setWantsKeyboardFocus (true);
        grabKeyboardFocus();
    }
    else
    {
        setVisible (false);
        setWantsKeyboardFocus (false);
    }
}

void PausedCommContent::connectionChanged (bool connected)
{
    if (! connected && isVisible() && resumeOnDisconnect)
        invokeResume();
}

void PausedCommContent::invokeResume()
{
    if (commandManager == nullptr)
        return;
    juce::ApplicationCommandTarget::InvocationInfo info (commandId);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::direct;
    commandManager->invoke (info, true);
}

void PausedCommContent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

void PausedCommContent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    g.setColour (dialogColour);
    g.fillRoundedRectangle (dialogBounds.toFloat(), cornerRadius);

    const auto half = dialogBounds.getHeight() / 2;
    const juce::Rectangle<int> upper (dialogBounds.getX(), dialogBounds.getY(), dialogBounds.getWidth(), half);
    g.setFont (textFont.withHeight (largeFontSize));
    g.setColour (juce::Colour (0xff000000));
    g.drawFittedText (headline, upper.translated (1, 1), juce::Justification::centredBottom, 2);
    g.setColour (textColour);
    g.drawFittedText (headline, upper, juce::Justification::centredBottom, 2);

    const juce::Rectangle<int> lower (dialogBounds.getX(), dialogBounds.getY() + half, dialogBounds.getWidth(), half);
    g.setFont (textFont.withHeight (smallFontSize));
    g.drawFittedText (explanation, lower, juce::Justification::centred, 3);
}

void PausedCommContent::mouseDown (const juce::MouseEvent& e)
{
    // The panel has no children, but a press that reached one would not be
    // the panel's.
    if (e.eventComponent == this)
        invokeResume();
}

bool PausedCommContent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    invokeResume();
    return true;
}
