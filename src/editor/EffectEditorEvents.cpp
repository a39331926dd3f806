#include "editor/EffectEditorContent.h"

#include "device/engine/K3DeviceManager.h"
#include "model/EffectManager.h"
#include "model/ParamDefinition.h"
#include "model/QVLEffectParam.h"
#include "widgets/QVLLabelComponent.h"

#include <cmath>

// The road from a control's gesture to the unit: the page's change callback,
// the event codes of its controls and how each becomes a parameter edit, a
// step, a reset, a typed value, a menu or a command.

namespace
{
// Display kinds (bits 4..7 of a definition's type word) that typed numbers
// are converted from.
constexpr int displayKindTenthPosition = 5; // 0..10 shown, 0..1 sent as a position
constexpr int displayKindDecibel = 6;       // dB shown

constexpr int32_t kindSetValue = 9;
constexpr int32_t kindPosition = 82;
} // namespace

//==============================================================================
// Typed numbers.

void EffectEditorContent::setParamFromDisplayValue (uint16_t fxId, uint16_t paramId, float number)
{
    // A number that is not finite would reach the unit as garbage.
    if (! std::isfinite (number))
        return;

    ParamAddress address { fxId, paramId, kindSetValue, number };

    ParamDefinition::Ptr definition;
    if (effectManager != nullptr)
        definition = effectManager->findParamDefinition (fxId, paramId);

    if (definition != nullptr)
    {
        const auto fields = definition->getFields();
        const int displayKind = ParamDefinition::displayKindOf (fields.typeWord);

        if (displayKind == displayKindTenthPosition)
        {
            address.command = kindPosition;
            address.value = juce::jlimit (0.0f, 1.0f, number / 10.0f);
        }
        else if (displayKind == displayKindDecibel && ! (deviceManager != nullptr && deviceManager->usesFirmware31ValueScaling()))
        {
            // Firmware up to 30 takes a level as a linear factor.
            address.value = std::pow (10.0f, number / 20.0f);
        }
        else if (fields.displayScale != 0.0f)
        {
            address.value = number / fields.displayScale;
        }
    }

    K3ComponentComm::setParameter (address, false, &getUndoManager());
}

//==============================================================================
// Small queries over the page's header widgets.

int EffectEditorContent::findPageTabByText (const juce::String& text) const
{
    for (int i = 0; i < numPageTabs; ++i)
        if (auto* tab = pageTabs[(size_t) i].label.get(); tab != nullptr && tab->getText() == text)
            return i;
    return -1;
}

bool EffectEditorContent::isSceneNumberLabel (const juce::Component* component) const
{
    if (component == nullptr)
        return false;
    for (auto& label : sceneNumberLabels)
        if (label.get() == component)
            return true;
    return false;
}

bool EffectEditorContent::isPageTab (const juce::Component* component) const
{
    if (component == nullptr)
        return false;
    for (auto& tab : pageTabs)
        if (tab.label.get() == component)
            return true;
    return false;
}

int EffectEditorContent::countVisiblePageTabs() const
{
    int count = 0;
    for (auto& tab : pageTabs)
        if (tab.label != nullptr && tab.label->isVisible())
            ++count;
    return count;
}
