#include "updater/look/qbLinkButton.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterDrawables.h"
#include "widgets/SkinAttributeReaders.h"

qbLinkButton::qbLinkButton (const juce::String& name, const juce::Drawable* image, juce::Colour colour,
                            juce::Colour hoverColour, int margin)
    : juce::Button (name),
      hitMargin (margin)
{
    if (image != nullptr)
    {
        normalImage = image->createCopy();
        overImage = qbRecolouredCopy (image, colour, hoverColour);
    }
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

qbLinkButton::~qbLinkButton() = default;

void qbLinkButton::setFaceBounds (juce::Rectangle<int> face)
{
    setBounds (face.getX(), face.getY() - hitMargin, juce::jmax (face.getWidth(), 0),
               juce::jmax (face.getHeight() + 2 * hitMargin, 0));
}

void qbLinkButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto* image = (highlighted || down) ? overImage.get() : normalImage.get();
    if (image == nullptr)
        return;

    const juce::Rectangle<float> art (0.0f, static_cast<float> (hitMargin), static_cast<float> (getWidth()),
                                      static_cast<float> (juce::jmax (0, getHeight() - 2 * hitMargin)));
    image->drawWithin (g, art, juce::RectanglePlacement::stretchToFit, 1.0f);
}

std::unique_ptr<qbLinkButton> createLinkButtonFromSkin (const SkinManager* skin, const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return {};
    const auto& e = *element;

    const auto imageName = e.getStringAttribute ("image");
    const auto* image = imageName.isNotEmpty() ? skin->getDrawable (imageName, false) : nullptr;

    auto button = std::make_unique<qbLinkButton> (e.getStringAttribute ("name"), image, getSkinColour (e, "color"),
                                                  getSkinColour (e, "colorOver"), getSkinInt (e, "hitMargin", 0));
    button->setFaceBounds (parseSkinRectangleInt (e.getStringAttribute ("bounds")));

    const auto label = e.getStringAttribute ("accessibilityLabel");
    button->setTitle (label);
    button->setDescription (label);
    return button;
}
