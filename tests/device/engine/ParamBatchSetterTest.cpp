#include "device/engine/DeviceLayerFixture.h"

#include "device/engine/ParamBatchSetter.h"
#include "model/K3EffectManager.h"
#include "device/engine/ListPicker.h"

// The batch setter between the scripted picker and the device manager.
namespace
{
// A picker that records how it was opened and answers with the result the
// test gives it.
class ScriptedPicker : public ListPicker, public juce::ChangeBroadcaster
{
public:
    void openPicker (juce::ChangeListener* l, const juce::Array<PickerListItem>& newItems, int current, int newMode) override
    {
        if (listener != nullptr)
            removeChangeListener (listener);
        listener = l;
        addChangeListener (l);
        items = newItems;
        currentValue = current;
        mode = newMode;
        open = true;
        ++opened;
    }
    void setMultipleSelection (bool on) override { multiple = on; }
    int getResult (juce::Array<int32_t>& ids) const override
    {
        const juce::ScopedLock sl (lock);
        ids = chosen;
        return result;
    }
    void closePicker() override
    {
        open = false;
        sendSynchronousChangeMessage();
    }
    juce::ChangeBroadcaster& getChangeBroadcaster() override { return *this; }

    // The user's answer.
    void answer (int code, juce::Array<int32_t> ids)
    {
        {
            const juce::ScopedLock sl (lock);
            result = code;
            chosen = ids;
        }
        sendSynchronousChangeMessage();
    }

    juce::CriticalSection lock;
    juce::ChangeListener* listener = nullptr;
    juce::Array<PickerListItem> items;
    int currentValue = -1, mode = 0, opened = 0;
    bool multiple = false, open = false;
    int result = 0;
    juce::Array<int32_t> chosen;
};

class ParamBatchSetterTest : public enginetest::DeviceLayerFixture
{
protected:
    void SetUp() override
    {
        DeviceLayerFixture::SetUp();
        identify (Identity {});
    }

    void cacheNames (int count)
    {
        auto& effects = *app->get().getEffectManager();
        for (int i = 0; i < count; ++i)
            effects.addParamValueString (EffectId::global, 0xFFFF, "Preset " + juce::String (i));
    }

    PresetStateMachine& batchSet() { return manager->getOperation (OperationId::batchSetBlockParameter); }
    PresetStateMachine& refreshNames() { return manager->getOperation (OperationId::refreshPresetNames); }

    static ParamAddress parameter() { return { EffectId::firstReverb, 5, 9, 0.25f }; }

    ScriptedPicker picker;
};

TEST_F (ParamBatchSetterTest, QueuesTheBatchSetWithThePresetsThePickerReturns)
{
    cacheNames (512);
    app->get().getConfiguration()->presetNumberOffset = 1;
    ParamBatchSetter setter (&picker);

    setter.start (parameter(), 2);
    ASSERT_EQ (picker.opened, 1);
    EXPECT_TRUE (setter.isPickerOpen());
    EXPECT_TRUE (picker.multiple);
    EXPECT_EQ (picker.mode, 1);
    ASSERT_EQ (picker.items.size(), 512);
    EXPECT_EQ (picker.items[0].firstText, "001 ");
    EXPECT_EQ (picker.items[7].secondText, "Preset 7");
    EXPECT_EQ (picker.items[7].id, 7);
    EXPECT_EQ (picker.items[7].maxNameLength, 31);
    EXPECT_EQ (picker.items[7].nameCharacters.length(), 95);
    EXPECT_FALSE (manager->getRunQueue().contains (&refreshNames()));

    picker.answer (ListPicker::resultItemsChosen, { 12, 3, 40 });

    ASSERT_TRUE (manager->getRunQueue().contains (&batchSet()));
    EXPECT_EQ (batchSet().presetList, (juce::Array<int32_t> { 12, 3, 40 }));
    EXPECT_EQ (batchSet().number, 2);
    EXPECT_EQ (batchSet().paramAddress.effectId, EffectId::firstReverb);
    EXPECT_EQ (batchSet().paramAddress.paramId, 5);
    EXPECT_EQ (batchSet().paramAddress.command, 9);
    EXPECT_EQ (batchSet().paramAddress.value, 0.25f);
    EXPECT_FALSE (picker.open);
    EXPECT_FALSE (setter.isPickerOpen());
}

TEST_F (ParamBatchSetterTest, CancelledPickerQueuesNothing)
{
    cacheNames (512);
    ParamBatchSetter setter (&picker);
    setter.start (parameter(), -1);
    picker.answer (0, {});
    EXPECT_FALSE (manager->getRunQueue().contains (&batchSet()));
    EXPECT_FALSE (picker.open);
}

TEST_F (ParamBatchSetterTest, IncompleteNamesAreRefreshedFirstAndThePickerOpensWhenTheyArrive)
{
    cacheNames (10);
    ParamBatchSetter setter (&picker);
    setter.start (parameter(), -1);

    EXPECT_EQ (picker.opened, 0);
    EXPECT_TRUE (setter.isWaitingForNames());
    EXPECT_TRUE (manager->getRunQueue().contains (&refreshNames()));

    // Another end event changes nothing; the refresh's end opens the picker
    // with the names as they are now.
    manager->postEvent (18, 1, 0);
    manager->sendSynchronousChangeMessage();
    EXPECT_EQ (picker.opened, 0);

    cacheNames (502);
    manager->postEvent (ParamBatchSetter::presetNamesRefreshedEvent, 1, 0);
    manager->sendSynchronousChangeMessage();
    EXPECT_EQ (picker.opened, 1);
    EXPECT_EQ (picker.items.size(), 512);
    EXPECT_FALSE (setter.isWaitingForNames());

    picker.answer (ListPicker::resultItemsChosen, { 1 });
    EXPECT_EQ (batchSet().presetList, (juce::Array<int32_t> { 1 }));
    EXPECT_EQ (batchSet().number, -1);
}
}
