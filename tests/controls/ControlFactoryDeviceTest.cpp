// The program's control factory, made by the application and connected to
// the simulated unit: the skin it read at start-up and the current scene it
// reads from the device manager.

#include "../app/ConnectedUnitFixture.h"

#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "model/EditorControl.h"
#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "skin/K3SkinManager.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace controlfactorydevicetest
{
namespace
{
class ControlFactoryDeviceTest : public apptest::ConnectedUnitFixture
{
protected:
    K3ControlManager& factory() { return *app->get().getControlManager(); }

    std::unique_ptr<juce::Component> make (juce::uint16 effectId, const EditorControl& control)
    {
        auto* binding = factory().createControl (effectId, &control, nullptr, false, nullptr);
        return std::unique_ptr<juce::Component> (dynamic_cast<juce::Component*> (binding));
    }

    static std::unique_ptr<K3EditorControl> sceneMidiRow (const juce::String& row, int paramId)
    {
        auto control = std::make_unique<K3EditorControl>();
        control->kind = EditorControlKind::dropdown1;
        control->name = row;
        control->hasParameter = true;
        control->parameterId = (uint16_t) paramId;
        return control;
    }
};
}

TEST_F (ControlFactoryDeviceTest, TheApplicationsFactoryReadsTheSkinAtStartUp)
{
    startApplication();
    ASSERT_NE (app->get().getControlManager(), nullptr);
    EXPECT_EQ (app->get().getContainer()->controlManager, app->get().getControlManager());
    EXPECT_EQ (factory().getSkin(), static_cast<const SkinManager*> (app->get().getSkinManager()));
    EXPECT_EQ (factory().getEffectManager(), app->get().getEffectManager());
    EXPECT_EQ (factory().getDeviceManager(), app->get().getDeviceManager());
    EXPECT_TRUE (factory().getKnobRecord (EditorControlKind::knob)->loaded);

    K3EditorControl control;
    control.kind = EditorControlKind::knob;
    control.name = "Drive";
    control.hasParameter = true;
    control.parameterId = 3;
    const auto knob = make ((juce::uint16) getFirstEffectIdOfType (BlockType::drive), control);
    ASSERT_NE (dynamic_cast<K3RotaryKnob*> (knob.get()), nullptr);
    EXPECT_EQ (knob->getWidth(), factory().getKnobRecord (EditorControlKind::knob)->bounds.getWidth());
}

TEST_F (ControlFactoryDeviceTest, SceneMidiRowsBindTheCurrentScenesParameter)
{
    connectIdle();
    ASSERT_TRUE (unit->changeScene (2));
    int scene = -1;
    ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentScene (scene) && scene == 2; }));

    const auto sceneMidiId = (juce::uint16) getFirstEffectIdOfType (BlockType::sceneMidi);
    struct Case
    {
        const char* row;
        int paramId;
        int bound;
    };
    for (const auto& c : { Case { "3", 64, 82 }, Case { "3", 65, 65 }, Case { "1", 0, 16 }, Case { "8", 192, 215 } })
    {
        const auto control = sceneMidiRow (c.row, c.paramId);
        const auto made = make (sceneMidiId, *control);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (dynamic_cast<QVLEffectParam*> (made.get())->getParamId(), c.bound) << c.row << " " << c.paramId;
    }

    // The scene is read when the control is made.
    ASSERT_TRUE (unit->changeScene (0));
    ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentScene (scene) && scene == 0; }));
    const auto made = make (sceneMidiId, *sceneMidiRow ("3", 64));
    EXPECT_EQ (dynamic_cast<QVLEffectParam*> (made.get())->getParamId(), 66);
}

TEST_F (ControlFactoryDeviceTest, DropDownsTakeTheDeviceLayersItemListsWhenMade)
{
    startApplication();
    const auto reverbId = (juce::uint16) getFirstEffectIdOfType (BlockType::reverb);
    auto* effects = app->get().getEffectManager();

    // A type list as the unit describes it: the drop-down shows it sorted,
    // each name keeping the unit's value.
    EffectManager::ParsedDefinition parsed;
    parsed.effectId = reverbId;
    parsed.paramId = 0;
    parsed.typeWord = 1 << 4;
    parsed.minimum = 0.0f;
    parsed.maximum = 2.0f;
    parsed.displayScale = 1.0f;
    ASSERT_TRUE (effects->setDefinitionValues (parsed, 0));
    auto definition = effects->findParamDefinition (reverbId, 0);
    ASSERT_NE (definition, nullptr);
    definition->clearValueStrings();
    for (const auto* name : { "Room", "Hall", "Plate" })
        definition->appendValueString (name);

    K3EditorControl control;
    control.kind = EditorControlKind::dropdown1;
    control.name = "Type";
    control.hasParameter = true;
    control.parameterId = 0;
    const auto made = make (reverbId, control);
    auto* dropDown = dynamic_cast<K3DropDownCtrl*> (made.get());
    ASSERT_NE (dropDown, nullptr);
    ASSERT_EQ (dropDown->getItemCount(), 3);
    EXPECT_EQ (dropDown->getItem (0)->name, "Hall");
    EXPECT_EQ (dropDown->getItem (0)->id, 1);
    EXPECT_EQ (dropDown->getItem (2)->name, "Room");
    EXPECT_EQ (dropDown->getItem (2)->id, 0);

    // A parameter the unit has not described: the drop-down is made empty.
    control.parameterId = 1;
    const auto empty = make (reverbId, control);
    ASSERT_NE (dynamic_cast<K3DropDownCtrl*> (empty.get()), nullptr);
    EXPECT_EQ (dynamic_cast<K3DropDownCtrl*> (empty.get())->getItemCount(), 0);
}
} // namespace controlfactorydevicetest
