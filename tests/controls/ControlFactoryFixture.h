#pragma once

// Helpers of the control factory's tests: skins loaded from text (with the
// editor's own resources), layout entries, page layouts, and a factory whose
// drop-down lists a test chooses.
//
//     auto skin = controltest::loadSkinText (controltest::skinWith ("<Widget name=\"knob\" .../>"));
//     controltest::ScriptedControlFactory factory (skin.get());
//     factory.readGenericControls (skin.get());
//     auto control = controltest::entry (EditorControlKind::knob, "Gain", 10);
//     auto made = factory.make (0, control.get());

#include "controls/Tier3ControlManager.h"
#include "model/EditorControl.h"
#include "model/EditorControlKinds.h"
#include "model/PageLayout.h"
#include "model/QVLEffectParam.h"
#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace controltest
{
// A skin document of the engine version the program needs, whose
// "GenericControls" section holds the given widgets.
inline juce::String skinWith (const juce::String& genericControls)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SKIN name=\"test\" skinEngineVersion=\"2.0\" skin=\"resources.zip\">\n"
           "<GenericControls>\n" + genericControls + "\n</GenericControls>\n</SKIN>\n";
}

// The skin text loaded as the program loads its skin, with every resource of
// the editor's archive.
inline std::unique_ptr<SkinManager> loadSkinText (const juce::String& text, bool withResources = true)
{
    auto skin = std::make_unique<SkinManager>();
    const auto utf8 = text.toUTF8();
    const auto loaded = skin->loadFromXmlText (utf8.getAddress(), (int) utf8.sizeInBytes() - 1, 2.0);
    EXPECT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    if (withResources)
    {
        auto archive = EmbeddedArchives::openAppArchive();
        EXPECT_NE (archive, nullptr);
        if (archive != nullptr)
        {
            EXPECT_TRUE (skin->loadSkinResources (*archive).wasOk());
        }
    }
    return skin;
}

// A layout entry of the device layer, as the layout parser makes them.
inline std::unique_ptr<K3EditorControl> entry (int kind, const juce::String& name, int paramId = -1)
{
    auto control = std::make_unique<K3EditorControl>();
    control->kind = kind;
    control->name = name;
    control->row = 0;
    control->column = 0;
    if (paramId >= 0)
    {
        control->hasParameter = true;
        control->parameterId = (uint16_t) paramId;
    }
    return control;
}

// A page layout with its grid and button positions.
inline std::unique_ptr<K3PageLayout> pageLayout()
{
    auto layout = std::make_unique<K3PageLayout>();
    layout->parametersX = 10;
    layout->parametersY = 20;
    layout->parametersSpacingX = 85;
    layout->parametersSpacingY = 120;
    layout->mixerX = 900;
    layout->mixerY = 30;
    layout->mixerSpacingX = 90;
    layout->mixerSpacingY = 125;
    layout->bypassButtonPosition = { 1100, 5 };
    layout->ignoreSceneButtonPosition = { 1000, 5 };
    layout->killDryButtonPosition = { 1190, 5 };
    return layout;
}

// What the factory made: the binding and its component, owned by the test.
struct MadeControl
{
    QVLEffectParam* binding = nullptr;
    std::unique_ptr<juce::Component> component;

    explicit operator bool() const noexcept { return binding != nullptr; }

    template <typename T>
    T* as() const
    {
        return dynamic_cast<T*> (component.get());
    }
};

// A factory whose drop-down lists are the test's: getItemList answers with
// the lists set here (and counts its calls).
class ScriptedControlFactory : public Tier3ControlManager
{
public:
    explicit ScriptedControlFactory (const SkinManager* skin, K3EffectManager* effects = nullptr,
                                     K3GlobalConfiguration* settings = nullptr, K3DeviceManager* device = nullptr,
                                     ImageDepot* depot = nullptr)
        : Tier3ControlManager (skin, effects, nullptr, settings, device, depot)
    {
    }

    bool getItemList (juce::uint16 effectId, juce::uint16 parameterId, juce::StringArray& labels,
                      juce::StringArray& names, juce::Array<int>& values, juce::Array<uint8_t>& flags) const override
    {
        ++itemListCalls;
        lastItemListAddress = { effectId, parameterId };
        if (! listsGiven)
            return false;
        labels = itemLabels;
        names = itemNames;
        values = itemValues;
        flags = itemFlags;
        return true;
    }

    MadeControl make (juce::uint16 effectId, const EditorControl* control, const PageLayout* layout = nullptr,
                      bool inMixer = false, PickerWindow* picker = nullptr)
    {
        MadeControl made;
        made.binding = createControl (effectId, control, layout, inMixer, picker);
        if (made.binding != nullptr)
        {
            made.component.reset (dynamic_cast<juce::Component*> (made.binding));
            EXPECT_NE (made.component, nullptr) << "a binding without a component";
        }
        return made;
    }

    bool listsGiven = false;
    juce::StringArray itemLabels, itemNames;
    juce::Array<int> itemValues;
    juce::Array<uint8_t> itemFlags;
    mutable int itemListCalls = 0;
    mutable std::pair<int, int> lastItemListAddress { -1, -1 };
};
}
