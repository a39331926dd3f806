// Setting one parameter in several presets through the main window's list
// picker against the simulated unit: the presets a person chooses with
// clicks and confirms with Save get the value in the unit; the others keep
// theirs.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "controls/ChoicePlaces.h"
#include "device/engine/ParamBatchSetter.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimBlockCatalogue.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pickerbatchsettest
{
using apptest::MainWindowFixture;

namespace
{
class PickerBatchSetTest : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        input.reset();
        MainWindowFixture::TearDown();
    }

    void clickCellOf (PickerWindow& picker, int id, juce::ModifierKeys mods)
    {
        auto& list = *picker.getList();
        ScrollableListCell* target = nullptr;
        for (int i = 0; i < list.getNumCells() && target == nullptr; ++i)
            if (list.getCell (i)->hasText() && list.getCell (i)->getItemId() == id)
                target = list.getCell (i);
        ASSERT_NE (target, nullptr) << id;
        list.scrollToShowCell (target);
        input->click (*target, target->getLocalBounds().getCentre().toFloat(), mods);
        testsupport::pumpPending();
    }

    // The amp word of every channel of a stored preset; empty when it holds no amp.
    std::vector<uint16_t> ampWords (int preset)
    {
        return unit->withState ([preset] (SimUnitState& state) {
            std::vector<uint16_t> words;
            const auto stored = state.getStoredPreset (preset);
            if (const auto* block = stored.findBlock (EffectId::firstAmp))
                for (int channel = 0; channel < block->channelCount(); ++channel)
                    words.push_back (block->getWord (channel, ampParam));
            return words;
        });
    }

    static constexpr int ampParam = 1;
    std::unique_ptr<testsupport::WidgetWindow> input;
};
}

TEST_F (PickerBatchSetTest, ThreePresetsChosenAndSavedGetTheValueInTheUnit)
{
    makeUnit();
    // Presets 1 to 12 hold the amp as preset 0 does.
    unit->withState ([] (SimUnitState& state) {
        const auto basic = state.getStoredPreset (0);
        for (int preset = 1; preset <= 12; ++preset)
            state.putStoredPreset (preset, basic);
        return 0;
    });
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    // The block editor that opens the batch set shows the amp only once the
    // preset is read (the engine's poll reads it, on the program's clock): a
    // place taken before that is bound to no unit, and the choice made in it
    // is dropped.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (250);
        PresetState state;
        return manager()->isIdle() && manager()->getCurrentPresetState (state);
    }, 60000));
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);

    const auto* definition = SimBlockCatalogue::get().findParam (EffectId::firstAmp, ampParam);
    ASSERT_NE (definition, nullptr);
    const auto newWord = definition->wordFromNormalised (0.25f);
    const auto untouched = ampWords (4);
    ASSERT_FALSE (untouched.empty());
    ASSERT_NE (untouched[0], newWord);

    auto& picker = *window().getContent()->getPicker();
    ParamBatchSetter setter (&picker);
    ParamAddress address;
    address.effectId = EffectId::firstAmp;
    address.paramId = ampParam;
    address.command = 82;
    address.value = 0.25f;
    // Opened as the block editor opens it, for the amp's channel in the
    // preset shown.
    const auto place = blockChoicePlaceOf (
        UnitPlace::capture (BoundPrompt::setInMultiplePresetsQuestion, manager(), EffectId::firstAmp), manager());
    setter.setPickerPlace ([place] (const std::function<void()>& openPicker) {
        UserPrompts::PlaceScope scope (place);
        openPicker();
    });
    setter.start (address, -1);

    // The names are complete, or arrive first: then the picker shows the
    // unit's presets, several to be chosen and confirmed with Save.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker.isVisible() && picker.getNumItems() > 12; }, 30000));
    EXPECT_TRUE (setter.isPickerOpen());
    ASSERT_TRUE (picker.getSaveButton()->isVisible());
    EXPECT_FALSE (picker.getManageButton()->isVisible());
    clock.advance (PickerWindow::openGuardMs + 1);

    clickCellOf (picker, 3, juce::ModifierKeys::leftButtonModifier);
    clickCellOf (picker, 9, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    clickCellOf (picker, 11, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // Clicks only select while Save is shown.
    EXPECT_TRUE (picker.isVisible());
    auto& save = *picker.getSaveButton();
    ASSERT_TRUE (save.isEnabled());

    // The picker over the main window as the person sees it now: three
    // presets selected, Save in its blue.
    const auto shot = testsupport::takeSnapshot (picker, "picker-batch-set", testsupport::darkBackground);
    const auto saveArea = save.getBounds();
    EXPECT_GT (shot.countPixels (saveArea, juce::Colour (0xff2d5f94), 3), saveArea.getWidth() * saveArea.getHeight() / 2);
    int selectedCells = 0;
    for (int i = 0; i < picker.getList()->getNumCells(); ++i)
        selectedCells += picker.getList()->getCell (i)->isSelected() ? 1 : 0;
    EXPECT_EQ (selectedCells, 3);
    input->click (save, save.getLocalBounds().getCentre().toFloat());

    const auto& batchSet = manager()->getOperation (OperationId::batchSetBlockParameter);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker.isVisible(); }, 10000));
    EXPECT_FALSE (setter.isPickerOpen());
    EXPECT_EQ (batchSet.presetList, (juce::Array<int32_t> { 3, 9, 11 }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! batchSet.isRunning() && manager()->isIdle(); },
                                         60000));

    for (const int preset : { 3, 9, 11 })
    {
        const auto words = ampWords (preset);
        ASSERT_FALSE (words.empty()) << preset;
        for (size_t channel = 0; channel < words.size(); ++channel)
            EXPECT_EQ (words[channel], newWord) << preset << "/" << channel;
    }
    EXPECT_EQ (ampWords (4), untouched);
    EXPECT_EQ (ampWords (10), untouched);
}
} // namespace pickerbatchsettest
