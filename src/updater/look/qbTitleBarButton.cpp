#include "updater/look/qbTitleBarButton.h"

qbTitleBarButton::qbTitleBarButton (const juce::String& name, const juce::Drawable* picture, float normal, float over,
                                    float down)
    : juce::Button (name),
      image (picture != nullptr ? picture->createCopy() : nullptr),
      opacityNormal (normal),
      opacityOver (over),
      opacityDown (down)
{
    setTooltip (name);
    setWantsKeyboardFocus (false);
}

qbTitleBarButton::~qbTitleBarButton() = default;

void qbTitleBarButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (image == nullptr)
        return;
    const auto opacity = down ? opacityDown : highlighted ? opacityOver : opacityNormal;
    image->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, opacity);
}
