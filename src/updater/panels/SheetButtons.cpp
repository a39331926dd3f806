#include "updater/panels/SheetButtons.h"

#include "skin/SkinManager.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/panels/UpdaterHost.h"
#include "widgets/RectTextButton.h"

std::unique_ptr<RectTextButton> makeSheetButton (const juce::String& widgetName, const juce::String& text)
{
    auto* skin = getUpdaterHostSkin();
    if (skin == nullptr || ! skin->isLoaded() || skin->getRootElement() == nullptr)
        return nullptr;
    auto* section = skin->getRootElement()->getChildByName ("qbSheet");
    if (section == nullptr)
        return nullptr;

    const juce::XmlElement* widget = nullptr;
    for (auto* child : section->getChildWithTagNameIterator ("Widget"))
        if (child->getStringAttribute ("name") == widgetName)
        {
            widget = child;
            break;
        }
    if (widget == nullptr)
        return nullptr;

    auto button = createSkinnedRectButton (skin, widget);
    if (button == nullptr)
        return nullptr;
    button->setText (text);
    button->setWantsKeyboardFocus (false);
    button->setMouseClickGrabsKeyboardFocus (false);
    button->getProperties().set (sheetbuttons::faceXProperty, -button->getX());
    button->getProperties().set (sheetbuttons::faceYProperty, -button->getY());
    return button;
}

void placeButtonFace (juce::Component* button, int x, int y)
{
    if (button == nullptr)
        return;
    const auto& properties = button->getProperties();
    const int faceX = static_cast<int> (properties.getWithDefault (sheetbuttons::faceXProperty, 0));
    const int faceY = static_cast<int> (properties.getWithDefault (sheetbuttons::faceYProperty, 0));
    button->setTopLeftPosition (x - faceX, y - faceY);
}
