// The block editor's menus on the application connected to the simulated
// unit: a control's context menu with Shift (Set In Multiple Presets, Edit
// Modifier), Set In Multiple Presets through the window's picker into the
// unit's presets, and the header's channel and block list menus.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/ParamBatchSetter.h"
#include "editor/BlockSortPosition.h"
#include "editor/K3EffectEditorContent.h"
#include "editor/ModifierDialog.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectPage.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "support/ActingPrompts.h"
#include "support/SimDefinitions.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

namespace apptest::editormenustest
{
namespace
{
constexpr uint16_t amp1 = 58;
constexpr uint16_t vocoder1 = 134;     // one channel
constexpr uint16_t multiplexer1 = 191; // six channels

// The menu as lines: "id text" per item (" (off)" when disabled), "-" for a
// separator, "# text" for a section header, "> title" for a submenu followed
// by its lines indented by two blanks. Command items are enabled by the
// command table: their lines leave the state out (markDisabled false).
juce::StringArray describe (const juce::PopupMenu& menu, bool markDisabled = true, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add (indent + "-");
        else if (item.isSectionHeader)
            lines.add (indent + "# " + item.text);
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "> " + item.text);
            lines.addArray (describe (*item.subMenu, markDisabled, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isEnabled || ! markDisabled ? "" : " (off)"));
    }
    return lines;
}

class EditorMenusTest : public ConnectedUnitFixture
{
protected:
    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        ConnectedUnitFixture::TearDown();
    }

    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }
    PickerWindow& picker() { return *window().getContent()->getPicker(); }
    K3EffectManager& effects() { return *app->get().getEffectManager(); }

    bool waitForRecord (int effectId)
    {
        return pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (effectId, record)
                   && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) > 0;
        });
    }

    // Connected with the definitions of the Amp and the Modifier, and the
    // block shown in the editor; a block other than Amp 1 is placed in the
    // grid first.
    void show (uint16_t effectId)
    {
        if (unit == nullptr)
            makeUnit();
        if (effectId != amp1)
        {
            ASSERT_TRUE (unit->placeBlock (83, effectId));
        }
        connectIdle();
        ASSERT_TRUE (testsupport::loadSimDefinitionsOf (effects(), BlockType::amp));
        ASSERT_TRUE (testsupport::loadSimDefinitionsOf (effects(), BlockType::modifier));
        ASSERT_TRUE (waitForRecord (effectId));
        editor().selectBlock (effectId, true);
    }

    // Amp 1 shown with every preset name read; presets 1 to 12 hold the
    // amp as preset 0 does.
    void showAmpWithItsPresetCopies()
    {
        makeUnit();
        onUnit ([] (SimUnitState& state) {
            const auto basic = state.getStoredPreset (0);
            for (int preset = 1; preset <= 12; ++preset)
                state.putStoredPreset (preset, basic);
            return 0;
        });
        show (amp1);
        refreshNames();
    }

    // The word of Amp 1's parameter in channel A of a stored preset.
    int storedWord (int preset, uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& state) {
            const auto* block = state.getStoredPreset (preset).findBlock (amp1);
            return block != nullptr ? (int) block->getWord (0, paramId) : -1;
        });
    }

    template <typename Kind>
    Kind* controlOfKind (bool modifiable)
    {
        for (auto* control : editor().getControls())
            if (auto* c = dynamic_cast<Kind*> (control);
                c != nullptr && control->isModifiable() == modifiable && control->getParamId() != QVLEffectParam::unboundParamId)
                return c;
        return nullptr;
    }

    // A bound control without a modifier (its shift menu has no modifier
    // items; a Bypass parameter can carry a modifier).
    QVLEffectParam* anyControl()
    {
        for (auto* control : editor().getControls())
            if (control->getParamId() != QVLEffectParam::unboundParamId && ! control->isModifiable())
                return control;
        return nullptr;
    }

    uint16_t effectOf (QVLEffectParam& control)
    {
        return control.getEffectId() != 0 ? control.getEffectId() : editor().getEffectId();
    }

    // The parameter in the effect manager's cache for the block's current
    // channel.
    bool cachedValueOf (uint16_t effectId, uint16_t paramId, ParamValue& out)
    {
        int channel = 0;
        manager()->getBlockChannel (effectId, channel);
        return effects().getParamValue (effectId, paramId, channel, out);
    }

    // Until the page's value refresh has read the control's value from the
    // unit into the effect manager's cache.
    bool waitForValueRead (QVLEffectParam& control)
    {
        const auto effectId = effectOf (control);
        const auto paramId = control.getParamId();
        return pollUntil ([&] {
            ParamValue cached;
            return cachedValueOf (effectId, paramId, cached);
        });
    }

    // The control's parameter set at the unit's front panel, to a plain
    // value or (with position) a normalised one; the page reads the block
    // again, and this waits until the cache holds the unit's new value and
    // the program sees the preset edited. The unit's reading is returned.
    // (The control is not used once the message loop runs: the page may be
    // built anew meanwhile.)
    SimParamReading setAtUnit (QVLEffectParam& control, float value, bool position = false)
    {
        const auto effectId = effectOf (control);
        const auto paramId = control.getParamId();
        const auto reading = onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading r;
            s.setParameter (effectId, paramId, position ? 82 : 9, bits, r);
            return r;
        });
        EXPECT_TRUE (pollUntil ([&] {
            ParamValue cached;
            return cachedValueOf (effectId, paramId, cached) && cached.displayText == reading.text
                   && (std::abs (cached.value - reading.normalised) < 1.0e-4f
                       || cached.valueIndex == (int) std::lround (reading.plain))
                   && managerSeesEdited();
        })) << paramId;
        return reading;
    }

    // The first control of the kind on the page, once the page shows the
    // block again (a batch write loads the unit's preset anew, and the grid
    // then shows its selection again).
    template <typename Kind>
    Kind* waitForControlOfKind (bool modifiable)
    {
        Kind* found = nullptr;
        pollUntil ([&] {
            found = controlOfKind<Kind> (modifiable);
            return found != nullptr;
        });
        return found;
    }

    // What the page shows, for failure messages: the block, the page and
    // its controls' kinds and parameters.
    juce::String shownPage()
    {
        juce::String out = "block " + juce::String (editor().getEffectId()) + ", page "
                           + (editor().getPage() != nullptr ? editor().getPage()->name : juce::String ("none")) + ":";
        for (auto* control : editor().getControls())
            if (auto* c = dynamic_cast<juce::Component*> (control))
                out << " " << typeid (*c).name() << "/" << (int) control->getParamId() << (control->isModifiable() ? "m" : "");
        return out;
    }

    // The page's control of the parameter, once the page shows it.
    QVLEffectParam* waitForControlOf (uint16_t paramId)
    {
        QVLEffectParam* found = nullptr;
        pollUntil ([&] {
            found = nullptr;
            for (auto* control : editor().getControls())
                if (control->getParamId() == paramId && effectOf (*control) == amp1)
                    found = control;
            return found != nullptr;
        });
        return found;
    }

    // Until the effect manager's cache holds the parameter's value in the
    // channel (the page's value refresh puts it there).
    bool pumpUntilCached (uint16_t paramId, int channel, ParamValue& out)
    {
        return pollUntil ([&] { return effects().getParamValue (amp1, paramId, channel, out); });
    }

    // The menu of a right-click with Shift, answered with the item; with
    // confirm, the question about unsaved changes that follows is answered OK.
    juce::StringArray shiftMenuOf (QVLEffectParam& control, int answer = 0, bool confirm = false)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
        prompts.answerMenu (answer);
        if (confirm)
            prompts.answerOkCancel (true);
        editor().showParamContextMenu (control);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        return describe (prompts.getLastMenu());
    }

    const PresetStateMachine& batchSet() { return manager()->getOperation (OperationId::batchSetBlockParameter); }

    // The visible control of the kind on the page, modifiable or not.
    template <typename Kind>
    Kind* visibleControlOfKind (bool modifiable)
    {
        for (auto* control : editor().getControls())
            if (auto* c = dynamic_cast<Kind*> (control);
                c != nullptr && control->isModifiable() == modifiable && control->getParamId() != QVLEffectParam::unboundParamId
                && c->isShowing())
                return c;
        return nullptr;
    }

    // A right press (and its release) on the control through the window's
    // pointer, with the keys given held; the page hears the control's event
    // when the message loop runs, which this waits for (the number of
    // prompts shown or the dialog's state changes), or pumps a while.
    void rightPress (juce::Component& control, juce::ModifierKeys keys = {})
    {
        // The press may open a question during which the page takes the
        // control away: nothing is released on it then.
        juce::Component::SafePointer<juce::Component> target (&control);
        const auto centre = control.getLocalBounds().toFloat().getCentre();
        const auto shown = prompts.getShown().size();
        auto& dialog = *window().getContent()->getModifierDialog();
        const bool dialogWasVisible = dialog.isVisible();
        input->press (control, centre, keys.withFlags (juce::ModifierKeys::rightButtonModifier));
        testsupport::pumpUntil ([&] { return prompts.getShown().size() != shown || dialog.isVisible() != dialogWasVisible; },
                                2000);
        if (target != nullptr)
            input->release (*target, centre, keys);
    }

    // The item of the menu (or of its submenus) with the id.
    static const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id && it.getItem().subMenu == nullptr)
                return &it.getItem();
        return nullptr;
    }

    // Chooses the command item of the last menu shown as the desktop's
    // menu does once it closes: the item's command manager invokes the
    // command as from a menu. False when the menu has no such command item.
    bool chooseCommandOfLastMenu (int commandId)
    {
        const auto menu = prompts.getLastMenu();
        const auto* item = findItem (menu, commandId);
        if (item == nullptr || item->commandManager == nullptr)
            return false;
        juce::ApplicationCommandTarget::InvocationInfo info (commandId);
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
        return item->commandManager->invoke (info, true);
    }

    // The block's cell selected in the grid, as a user's click on it does
    // (the command table enables the channel commands by the selection).
    void selectInGrid (uint16_t effectId)
    {
        juce::Array<GridCell> cells;
        manager()->getGridBlocks (cells);
        for (int index = 0; index < cells.size(); ++index)
            if (cells[index].blockId == effectId)
                window().getContent()->getGrid()->selectCell (index % 6, index / 6);
        testsupport::pumpPending();
        ASSERT_EQ (editor().getEffectId(), effectId);
    }

    // Opens the channel arrow's menu and chooses the command in it.
    bool chooseInChannelMenu (int commandId)
    {
        prompts.answerMenu (commandId);
        editor().showHeaderMenu (editor().getChannelArrow());
        return chooseCommandOfLastMenu (commandId);
    }

    int unitChannelOf (uint16_t effectId)
    {
        return onUnit ([effectId] (SimUnitState& s) {
            int channel = -1;
            s.getChannel (effectId, channel);
            return channel;
        });
    }

    int unitWord (uint16_t effectId, int channel, int paramId)
    {
        return onUnit ([=] (SimUnitState& s) {
            auto* block = s.findBlock (effectId);
            return block != nullptr ? (int) block->getWord (channel, paramId) : -1;
        });
    }

    void setUnitWord (uint16_t effectId, int channel, int paramId, uint16_t word)
    {
        onUnit ([=] (SimUnitState& s) {
            if (auto* block = s.findBlock (effectId))
                block->setWord (channel, paramId, word);
            return 0;
        });
    }

    // The picker open with the unit's presets; the presets chosen in it.
    void choosePresets (const juce::Array<int32_t>& presets)
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().isVisible() && picker().getNumItems() == 512; }, 60000));
        picker().setResultPicked (presets);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    }
};
} // namespace

TEST_F (EditorMenusTest, ShiftMenuOfAOneChannelBlockOffersSetInMultiplePresetsAtTheTop)
{
    show (vocoder1);
    auto* control = anyControl();
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (shiftMenuOf (*control), (juce::StringArray { "101 Set In Multiple Presets..." }));
}

TEST_F (EditorMenusTest, ShiftMenuOfASixChannelBlockListsItsChannels)
{
    show (multiplexer1);
    refreshNames();
    auto* control = anyControl();
    ASSERT_NE (control, nullptr);
    // The page has read the control's value from the unit (a value not
    // read is refused).
    ASSERT_TRUE (waitForValueRead (*control));

    // (Placing the block left the preset edited: the question is answered OK.)
    ASSERT_TRUE (pollUntil ([&] { return managerSeesEdited(); }));
    const auto lines = shiftMenuOf (*control, 3, true);
    EXPECT_EQ (lines, (juce::StringArray { "> Set In Multiple Presets", "  1 Channel A...", "  2 Channel B...",
                                           "  3 Channel C...", "  4 Channel D...", "  5 Channel E...",
                                           "  6 Channel F...", "  -", "  101 All Channels..." }));
    // Channel C... sets channel 2 in the presets chosen.
    choosePresets ({ 7 });
    EXPECT_EQ (batchSet().number, 2);
    EXPECT_EQ (batchSet().presetList, (juce::Array<int32_t> { 7 }));
}

TEST_F (EditorMenusTest, AModifiableControlOffersEditModifier)
{
    show (amp1);
    auto* knob = controlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    const auto lines = shiftMenuOf (*knob, 100);
    EXPECT_EQ (lines, (juce::StringArray { "> Set In Multiple Presets", "  1 Channel A...", "  2 Channel B...",
                                           "  3 Channel C...", "  4 Channel D...", "  -", "  101 All Channels...",
                                           "-", "100 Edit Modifier..." }));
    // The iterator walks the menu it is given: it must outlive it.
    const auto menu = prompts.getLastMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next() && it.getItem().itemID != 100) {}
    EXPECT_EQ (it.getItem().shortcutKeyDescription, "M");

    // Chosen: the dialog opens for the knob.
    auto& dialog = *window().getContent()->getModifierDialog();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getTargetParamId(), knob->getParamId());

    // A control that takes no modifier has neither the item nor its separator.
    dialog.hide();
    auto* plain = controlOfKind<K3DropDownCtrl> (false);
    ASSERT_NE (plain, nullptr);
    const auto plainLines = shiftMenuOf (*plain);
    EXPECT_EQ (plainLines.size(), 7);
    EXPECT_FALSE (plainLines.contains ("100 Edit Modifier..."));
}

TEST_F (EditorMenusTest, SetInMultiplePresetsTakesKindAndValueByControlAndWritesThePresetsChosen)
{
    showAmpWithItsPresetCopies();
    // The amp selected in the grid, as a person does: the grid shows its
    // selection again whenever the unit's preset state changes (the edits
    // at the unit and the batch writes below change it).
    selectInGrid (amp1);

    auto* knob = controlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    const auto knobParam = knob->getParamId();
    // The knob turned to a quarter at the unit: the page reads that
    // position. (The preset is edited then: the question about unsaved
    // changes is answered OK.)
    const auto quarter = setAtUnit (*knob, 0.25f, true);
    ASSERT_NEAR (quarter.normalised, 0.25f, 0.01f);
    knob = dynamic_cast<QVLRotaryKnob*> (waitForControlOf (knobParam));
    ASSERT_NE (knob, nullptr);
    prompts.answerOkCancel (true);
    editor().setInMultiplePresets (knob, -1);
    choosePresets ({ 3, 9, 11 });
    EXPECT_EQ (batchSet().paramAddress.command, 82);
    EXPECT_EQ (batchSet().paramAddress.value, quarter.normalised);
    EXPECT_EQ (batchSet().number, -1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! batchSet().isRunning() && manager()->isIdle(); },
                                         60000));
    const auto* definition = SimBlockCatalogue::get().findParam (amp1, knobParam);
    ASSERT_NE (definition, nullptr);
    const auto expected = definition->wordFromNormalised (quarter.normalised);
    for (const int preset : { 3, 9, 11 })
    {
        EXPECT_EQ (storedWord (preset, knobParam), (int) expected) << preset;
    }

    // A toggle that is on: its position 1.0, whatever the value the page
    // read (off at the unit).
    ASSERT_NE (waitForControlOfKind<QVLRotaryKnob> (true), nullptr);
    if (auto* toggle = controlOfKind<K3ToggleCtrl> (false); toggle != nullptr && toggle->getButton() != nullptr)
    {
        const auto toggleParam = toggle->getParamId();
        ASSERT_EQ (setAtUnit (*toggle, 0.0f).plain, 0.0f);
        toggle = dynamic_cast<K3ToggleCtrl*> (waitForControlOf (toggleParam));
        ASSERT_TRUE (toggle != nullptr && toggle->getButton() != nullptr);
        prompts.answerOkCancel (true);
        toggle->getButton()->setToggleState (true, juce::dontSendNotification);
        editor().setInMultiplePresets (toggle, 1);
        choosePresets ({ 4 });
        EXPECT_EQ (batchSet().paramAddress.command, 82);
        EXPECT_EQ (batchSet().paramAddress.value, 1.0f);
        EXPECT_EQ (batchSet().number, 1);
        testsupport::pumpUntil ([&] { return ! batchSet().isRunning() && manager()->isIdle(); }, 60000);
    }

    // A drop-down: its value index, as a plain value.
    auto* dropDown = waitForControlOfKind<K3DropDownCtrl> (false);
    ASSERT_NE (dropDown, nullptr) << shownPage();
    const auto listParam = dropDown->getParamId();
    // Its fourth item chosen at the unit.
    ASSERT_EQ (setAtUnit (*dropDown, 3.0f).plain, 3.0f);
    auto* list = waitForControlOf (listParam);
    ASSERT_NE (list, nullptr);
    prompts.answerOkCancel (true);
    editor().setInMultiplePresets (list, 0);
    choosePresets ({ 5 });
    EXPECT_EQ (batchSet().paramAddress.command, 9);
    EXPECT_EQ (batchSet().paramAddress.value, 3.0f);
    EXPECT_EQ (batchSet().paramAddress.paramId, listParam);
}

TEST_F (EditorMenusTest, AnEditedPresetAsksFirstAndCancelChangesNothing)
{
    show (amp1);
    selectInGrid (amp1);
    auto* knob = controlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    // Turned at the unit: the page reads the knob's new value, and the
    // preset is edited.
    const auto paramId = knob->getParamId();
    setAtUnit (*knob, 0.7f, true);
    ASSERT_TRUE (managerSeesEdited());
    knob = dynamic_cast<QVLRotaryKnob*> (waitForControlOf (paramId));
    ASSERT_NE (knob, nullptr);

    prompts.clearShown();
    prompts.answerOkCancel (false);
    editor().setInMultiplePresets (knob, -1);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, "Warning: If you use Set in Multiple Presets your unsaved changes will be discarded.\n"
                              "Do you wish to continue?\n\n"
                              "The current preset has unsaved changes.If you continue these will be lost.");
    EXPECT_EQ (editor().getBatchSetter(), nullptr);
    EXPECT_FALSE (picker().isVisible());
    EXPECT_FALSE (manager()->getRunQueue().contains (&manager()->getOperation (OperationId::refreshPresetNames)));
}

TEST_F (EditorMenusTest, MissingPresetNamesAreRefreshedBeforeThePickerOpens)
{
    show (amp1);
    ASSERT_NE (cachedNameCount(), 512);
    auto* knob = controlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    ASSERT_TRUE (waitForValueRead (*knob));

    editor().setInMultiplePresets (knob, -1);
    ASSERT_NE (editor().getBatchSetter(), nullptr);
    EXPECT_TRUE (editor().getBatchSetter()->isWaitingForNames());
    EXPECT_FALSE (picker().isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().isVisible(); }, 120000));
    EXPECT_EQ (picker().getNumItems(), 512);
    EXPECT_EQ (cachedNameCount(), 512);
}

TEST_F (EditorMenusTest, AValueNotReadFromTheUnitIsRefusedAndNothingIsQueued)
{
    connectIdle();
    ASSERT_TRUE (testsupport::loadSimDefinitionsOf (effects(), BlockType::amp));
    ASSERT_TRUE (waitForRecord (amp1));
    refreshNames();
    // The unit answers no value reads from here on: the page shows Amp 1
    // without ever learning its values.
    unit->setSilentCommand (26, true);
    unit->setSilentCommand (27, true);
    editor().selectBlock (amp1, true);
    runTicks (5);
    auto* knob = controlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    int channel = 0;
    manager()->getBlockChannel (amp1, channel);
    ParamValue none;
    ASSERT_FALSE (effects().getParamValue (amp1, knob->getParamId(), channel, none));

    prompts.clearShown();
    editor().setInMultiplePresets (knob, -1);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_TRUE (shown[0].text.contains ("has not been read from the unit yet"));
    EXPECT_EQ (editor().getBatchSetter(), nullptr);
    runTicks (3);
    EXPECT_FALSE (picker().isVisible());
    EXPECT_FALSE (batchSet().isRunning());
    EXPECT_FALSE (manager()->getRunQueue().contains (&manager()->getOperation (OperationId::batchSetBlockParameter)));
}

TEST_F (EditorMenusTest, ARightPressOnAKnobOpensItsModifierAndWithShiftSetsTheUnitsValueInThePresetsChosen)
{
    showAmpWithItsPresetCopies();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();

    auto* knob = visibleControlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();
    auto& dialog = *window().getContent()->getModifierDialog();

    // Without Shift: the modifier dialog of the knob at once, no menu.
    prompts.clearShown();
    rightPress (*knob);
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (dialog.getTargetEffectId(), amp1);
    EXPECT_EQ (dialog.getTargetParamId(), paramId);
    EXPECT_EQ (dialog.getTitleLabel()->getText(),
               "Edit Modifier: Amp 1 - " + knob->getParamName().replaceCharacters ("\n\r", "  "));
    dialog.hide();

    // A control that takes no modifier: without Shift nothing at all.
    if (auto* plain = visibleControlOfKind<QVLRotaryKnob> (false))
    {
        rightPress (*plain);
        testsupport::pumpPending();
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_TRUE (prompts.getShown().empty());
    }

    // The page's own refresh has read the knob's value from the unit.
    int channel = 0;
    manager()->getBlockChannel (amp1, channel);
    ParamValue cached;
    ASSERT_TRUE (pumpUntilCached (paramId, channel, cached));
    const auto* definition = SimBlockCatalogue::get().findParam (amp1, paramId);
    ASSERT_NE (definition, nullptr);
    const auto written = (int) definition->wordFromNormalised (cached.value);
    const auto other = (int) definition->wordFromNormalised (cached.value < 0.5f ? 1.0f : 0.0f);
    ASSERT_NE (written, other);
    // The stored presets hold another value than the edit buffer.
    onUnit ([&] (SimUnitState& state) {
        for (int preset = 1; preset <= 12; ++preset)
        {
            auto copy = state.getStoredPreset (preset);
            if (auto* block = copy.findBlock (amp1))
                for (int c = 0; c < block->channelCount(); ++c)
                    block->setWord (c, paramId, (uint16_t) other);
            state.putStoredPreset (preset, copy);
        }
        return 0;
    });

    // With Shift: the menu; "All Channels..." writes the knob's position
    // into the presets chosen in the picker.
    prompts.answerMenu (101);
    rightPress (*knob, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::menu);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_NE (findItem (prompts.getLastMenu(), 100), nullptr);
    choosePresets ({ 3, 11 });
    EXPECT_EQ (batchSet().paramAddress.command, 82);
    EXPECT_EQ (batchSet().paramAddress.paramId, paramId);
    EXPECT_EQ (batchSet().number, -1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! batchSet().isRunning() && manager()->isIdle(); },
                                         60000));
    for (const int preset : { 3, 9, 11 })
    {
        EXPECT_EQ (storedWord (preset, paramId), preset == 9 ? other : written) << preset;
    }

    // The page is locked from the batch write's begin to its end, which
    // reaches the page with the window's next tick. Unlocked, "Edit
    // Modifier..." from the same menu opens the knob's dialog.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return knob->isEnabled(); }));
    prompts.clearShown();
    prompts.answerMenu (100);
    rightPress (*knob, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::menu);
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getTargetEffectId(), amp1);
    EXPECT_EQ (dialog.getTargetParamId(), paramId);
}

TEST_F (EditorMenusTest, SetInMultiplePresetsDropsTheValueWhenTheUnitLeavesTheBlockDuringItsQuestion)
{
    showAmpWithItsPresetCopies();
    selectInGrid (amp1);
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();

    auto* knob = visibleControlOfKind<QVLRotaryKnob> (true);
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();
    // Turned at the unit: the value is read and the preset is edited, so
    // Set In Multiple Presets asks about the unsaved changes first.
    setAtUnit (*knob, 0.3f, true);
    knob = dynamic_cast<QVLRotaryKnob*> (waitForControlOf (paramId));
    ASSERT_NE (knob, nullptr);
    ASSERT_TRUE (pollUntil ([&] { return knob->isShowing() && knob->isEnabled(); }));

    // While the question is open, the unit goes to an empty preset: the
    // grid shows no block there and the page's controls are deleted.
    const int emptyPreset = onUnit ([] (SimUnitState& s) {
        for (int n = 13; n < s.getPresetCount(); ++n)
            if (s.getPresetMemory().isEmptySlot (n))
                return n;
        return -1;
    });
    ASSERT_GT (emptyPreset, 0);
    testsupport::ActingPrompts acting (prompts);
    acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] {
        onUnit ([&] (SimUnitState& s) { return s.changePreset (emptyPreset); });
        EXPECT_TRUE (pollUntil ([&] { return editor().getEffectId() != amp1 && editor().getControls().isEmpty(); }));
    });
    prompts.answerMenu (101);
    prompts.answerOkCancel (true);
    rightPress (*knob, juce::ModifierKeys::shiftModifier);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }));
    testsupport::pumpPending();

    // Nothing is set: no picker, no batch write of the vanished block.
    runTicks (3);
    EXPECT_EQ (editor().getBatchSetter(), nullptr);
    EXPECT_FALSE (picker().isVisible());
    EXPECT_FALSE (batchSet().isRunning());
    EXPECT_FALSE (manager()->getRunQueue().contains (&manager()->getOperation (OperationId::batchSetBlockParameter)));
}

TEST_F (EditorMenusTest, ChannelMenuFollowsTheChannelCountFirmwareAndClipboard)
{
    show (amp1);
    prompts.answerMenu (0);
    editor().showHeaderMenu (editor().getChannelArrow());
    auto lines = describe (prompts.getLastMenu(), false);
    ASSERT_GT (lines.size(), 10);
    EXPECT_EQ (lines[0], "2408 Channel A");
    EXPECT_EQ (lines[3], "2411 Channel D");
    EXPECT_EQ (lines[4], "-");
    EXPECT_EQ (lines[5].upToFirstOccurrenceOf (" ", false, false), "2509");
    EXPECT_TRUE (lines.contains ("> Copy Channel D to"));
    EXPECT_TRUE (lines.contains ("  2434 Channel C"));
    EXPECT_FALSE (lines.contains ("> Copy Channel E to"));
    EXPECT_TRUE (lines.contains ("  2493 Set to D"));
    EXPECT_FALSE (lines.joinIntoString ("|").contains ("2494"));
    // Firmware 28.06 or later and an amp: the soft reset, before the clipboard.
    EXPECT_EQ (lines[lines.size() - 3], "2550 Soft Reset Current Amp Channel");
    EXPECT_EQ (lines[lines.size() - 2], "-");
    EXPECT_EQ (lines[lines.size() - 1], "# [Clipboard empty]");

    ASSERT_TRUE (manager()->queueChannelCopy (amp1, 1));
    waitIdle();
    editor().showHeaderMenu (editor().getChannelArrow());
    EXPECT_EQ (describe (prompts.getLastMenu(), false).strings.getLast(), "# [Clipboard: Amp 1-B]");

    // The library arrow: the library table.
    editor().showHeaderMenu (editor().getLibraryArrow());
    const auto library = describe (prompts.getLastMenu(), false);
    ASSERT_EQ (library.size(), 8);
    EXPECT_EQ (library[0].upToFirstOccurrenceOf (" ", false, false), "1700");
    EXPECT_EQ (library[5].upToFirstOccurrenceOf (" ", false, false), "1705");
    EXPECT_EQ (library[7].upToFirstOccurrenceOf (" ", false, false), "1704");
}

TEST_F (EditorMenusTest, EntriesChosenInTheChannelMenuActOnTheShownBlockInTheUnit)
{
    show (amp1);
    selectInGrid (amp1);
    constexpr int paramId = 2;
    setUnitWord (amp1, 0, paramId, 999);
    ASSERT_NE (unitWord (amp1, 2, paramId), 999);

    // "Channel B".
    ASSERT_TRUE (chooseInChannelMenu (2409));
    ASSERT_TRUE (pollUntil ([&] { return unitChannelOf (amp1) == 1; }));
    waitIdle();
    // The program takes the channel over from the unit before the clipboard
    // below names it.
    ASSERT_TRUE (pollUntil ([&] {
        int channel = -1;
        return manager()->getBlockChannel (amp1, channel) && channel == 1;
    }));

    // "Copy Channel A to" > "Channel C".
    ASSERT_TRUE (chooseInChannelMenu (2415));
    ASSERT_TRUE (pollUntil ([&] { return unitWord (amp1, 2, paramId) == 999; }));
    waitIdle();

    // "Copy Current Channel to Clipboard": the next menu names it.
    ASSERT_TRUE (chooseInChannelMenu (2509));
    ASSERT_TRUE (pollUntil ([&] {
        juce::String name;
        manager()->getChannelClipboardName (name);
        return name.isNotEmpty();
    }));
    waitIdle();
    prompts.answerMenu (0);
    editor().showHeaderMenu (editor().getChannelArrow());
    EXPECT_EQ (describe (prompts.getLastMenu(), false).strings.getLast(), "# [Clipboard: Amp 1-B]");

    // "All Scenes" > "Set to D".
    ASSERT_TRUE (chooseInChannelMenu (2493));
    const auto scenesOnD = [&] {
        return onUnit ([] (SimUnitState& s) {
            int all = 0;
            for (auto c : s.findBlock (amp1)->channelOfScene)
                all += c == 3 ? 1 : 0;
            return all;
        });
    };
    ASSERT_TRUE (pollUntil ([&] { return scenesOnD() == 8; })) << scenesOnD();
    waitIdle();
}

TEST_F (EditorMenusTest, ACopyChosenInTheChannelMenuOfASixChannelBlockReachesChannelF)
{
    show (multiplexer1);
    selectInGrid (multiplexer1);
    constexpr int paramId = 1;
    setUnitWord (multiplexer1, 4, paramId, 777);
    ASSERT_NE (unitWord (multiplexer1, 5, paramId), 777);

    // "Copy Channel E to" > "Channel F".
    ASSERT_TRUE (chooseInChannelMenu (2442));
    ASSERT_TRUE (pollUntil ([&] { return unitWord (multiplexer1, 5, paramId) == 777; }));
    EXPECT_NE (unitWord (multiplexer1, 0, paramId), 777);
}

TEST_F (EditorMenusTest, ChannelMenuOfASixChannelBlockCopiesAmongSix)
{
    show (multiplexer1);
    prompts.answerMenu (0);
    editor().showHeaderMenu (editor().getChannelArrow());
    const auto lines = describe (prompts.getLastMenu(), false);
    ASSERT_GT (lines.size(), 10);
    EXPECT_EQ (lines[0].upToFirstOccurrenceOf (" ", false, false), "2509");
    EXPECT_FALSE (lines.joinIntoString ("|").contains ("2408"));
    // Copy s to t is 2414 + 6 s + (t < s ? t : t - 1).
    for (int s = 0; s < 6; ++s)
        for (int t = 0; t < 6; ++t)
        {
            if (s == t)
                continue;
            EXPECT_TRUE (lines.contains ("  " + juce::String (2414 + 6 * s + (t < s ? t : t - 1)) + " Channel "
                                         + juce::String::charToString ((juce::juce_wchar) ('A' + t))))
                << s << " to " << t;
        }
    EXPECT_TRUE (lines.contains ("  2495 Set to F"));
    EXPECT_FALSE (lines.joinIntoString ("|").contains ("2550"));
    EXPECT_EQ (lines.strings.getLast(), "# [Clipboard empty]");
}

// The effect manager keeps values of channels A to D only: what the page
// reads on channel E of a six-channel block is shown, but not stored in
// another channel's list and shown as that channel's.
TEST_F (EditorMenusTest, AValueReadOnChannelEIsNotShownAsChannelDs)
{
    show (multiplexer1);
    // The switches below wait, with the program clock moving as the message
    // loop runs, for the reads the unit leaves unanswered to time out one by
    // one, while the shown page asks again as its ticks come: at the tests'
    // faster tick the page asks more often for each time-out. The window
    // ticks at the program's own pace here.
    window().startTimer (MainAppWindow::tickIntervalMs);
    ASSERT_TRUE (testsupport::loadSimDefinitionsOf (effects(), BlockType::multiplexer));
    selectInGrid (multiplexer1);
    const auto knob = [&]() -> K3RotaryKnob* {
        for (auto* control : editor().getControls())
            if (auto* k = dynamic_cast<K3RotaryKnob*> (control); k != nullptr && k->getParamId() < getEffectParamCount (multiplexer1))
                return k;
        return nullptr;
    };
    ASSERT_NE (knob(), nullptr);
    const auto paramId = knob()->getParamId();
    const auto* definition = SimBlockCatalogue::get().findParam (multiplexer1, paramId);
    ASSERT_NE (definition, nullptr);
    setUnitWord (multiplexer1, 3, paramId, definition->wordFromNormalised (0.2f));
    setUnitWord (multiplexer1, 4, paramId, definition->wordFromNormalised (0.8f));
    const auto unitText = [&] {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (multiplexer1, paramId, reading);
            return reading.text;
        });
    };
    // The channel switched by the program's command (on the block selected
    // in the grid) or at the unit, and the program's block record following.
    // With reads the unit leaves unanswered, the record follows only after
    // those reads have timed out one by one: on a loaded machine that takes
    // longer than the usual deadline.
    const auto switchChannel = [&] (int channel, bool atUnit) {
        if (atUnit)
            onUnit ([&] (SimUnitState& s) { return s.setChannel (multiplexer1, channel); });
        else
            target().performFromMenu (2408 + channel);
        return pollUntil ([&] {
            int held = -1;
            return unitChannelOf (multiplexer1) == channel && manager()->getBlockChannel (multiplexer1, held) && held == channel;
        }, 90000);
    };
    // Every request answered and its reply taken in.
    const auto drain = [&] {
        testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 10000);
        runTicks (3);
    };

    // Channel D: the page shows D's value, which the cache keeps in D's list.
    ASSERT_TRUE (switchChannel (3, false));
    const auto textD = unitText();
    ASSERT_TRUE (pollUntil ([&] { return knob() != nullptr && knob()->getValueText() == textD; }));
    // The cache takes the reply in on its own tick, which may come after the
    // page showed it.
    ParamValue cached;
    ASSERT_TRUE (pollUntil ([&] { return effects().getParamValue (multiplexer1, (uint16_t) paramId, 3, cached); }));
    EXPECT_EQ (cached.displayText, textD);

    // Channel E: the page shows E's value; the cache keeps nothing for E,
    // and D's list still holds D's own value.
    ASSERT_TRUE (switchChannel (4, false));
    const auto textE = unitText();
    ASSERT_NE (textE, textD);
    ASSERT_TRUE (pollUntil ([&] { return knob() != nullptr && knob()->getValueText() == textE; }));
    ASSERT_TRUE (effects().getParamValue (multiplexer1, (uint16_t) paramId, 3, cached));
    EXPECT_EQ (cached.displayText, textD);
    EXPECT_FALSE (effects().getParamValue (multiplexer1, (uint16_t) paramId, 4, cached));

    // Back on D, the unit answering no value reads: the page built anew
    // shows what it knows of D, D's own value. (The reads of E are answered
    // and taken in first: a value goes to the channel the block is on when
    // its reply is taken in.)
    drain();
    selectInGrid (amp1);
    drain();
    unit->setSilentCommand (26, true);
    unit->setSilentCommand (27, true);
    ASSERT_TRUE (switchChannel (3, true));
    selectInGrid (multiplexer1);
    runTicks (5);
    ASSERT_NE (knob(), nullptr);
    EXPECT_EQ (knob()->getValueText(), textD);
}

// The program switched a four-channel-and-more block from D to E, and the
// unit answers the page's reads with E's values, while the block records
// the program polls still say D (here the record poll is held until the
// page has taken those replies in, as a loaded machine may keep it). The
// page shows E's value, but files none of those replies under D; once the
// records follow, D's list still holds D's own value.
TEST_F (EditorMenusTest, AValueAnsweredBeforeTheRecordsFollowAChannelSwitchIsNotFiledUnderTheOldChannel)
{
    show (multiplexer1);
    ASSERT_TRUE (testsupport::loadSimDefinitionsOf (effects(), BlockType::multiplexer));
    selectInGrid (multiplexer1);
    const auto knob = [&]() -> K3RotaryKnob* {
        for (auto* control : editor().getControls())
            if (auto* k = dynamic_cast<K3RotaryKnob*> (control); k != nullptr && k->getParamId() < getEffectParamCount (multiplexer1))
                return k;
        return nullptr;
    };
    ASSERT_NE (knob(), nullptr);
    const auto paramId = knob()->getParamId();
    const auto* definition = SimBlockCatalogue::get().findParam (multiplexer1, paramId);
    ASSERT_NE (definition, nullptr);
    setUnitWord (multiplexer1, 3, paramId, definition->wordFromNormalised (0.2f));
    setUnitWord (multiplexer1, 4, paramId, definition->wordFromNormalised (0.8f));
    const auto unitText = [&] {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (multiplexer1, paramId, reading);
            return reading.text;
        });
    };
    const auto recordChannel = [&] {
        int held = -1;
        return manager()->getBlockChannel (multiplexer1, held) ? held : -1;
    };
    const auto cachedText = [&] (int channel) {
        ParamValue cached;
        return effects().getParamValue (multiplexer1, (uint16_t) paramId, channel, cached) ? cached.displayText
                                                                                             : juce::String ("(none)");
    };

    // On D, D's value read and filed under D.
    target().performFromMenu (2408 + 3);
    ASSERT_TRUE (pollUntil ([&] { return unitChannelOf (multiplexer1) == 3 && recordChannel() == 3; }, 90000));
    const auto textD = unitText();
    ASSERT_TRUE (pollUntil ([&] { return knob() != nullptr && knob()->getValueText() == textD && cachedText (3) == textD; }))
        << cachedText (3);
    waitIdle();

    // To E with the record poll held: the unit is on E, the record says D.
    auto* polling = manager()->getPollingThread();
    ASSERT_NE (polling, nullptr);
    polling->setSecondaryPollPaused (true);
    // A record poll under way (or about to begin) when the hold began ends
    // first: the poll loop's second state read after the hold comes from a
    // round that saw the hold, after everything the earlier round read.
    const auto stateReads = unit->countEnvelopeRequests (46);
    ASSERT_TRUE (pollUntil ([&] {
        juce::Array<BlockStatus> records;
        uint32_t round = 0;
        return unit->countEnvelopeRequests (46) >= stateReads + 2 && polling->tryGetPolledRecords (records, &round)
               && round == polling->getRecordPollsBegun();
    }));
    target().performFromMenu (2408 + 4);
    ASSERT_TRUE (pollUntil ([&] { return unitChannelOf (multiplexer1) == 4; }));
    const auto textE = unitText();
    ASSERT_NE (textE, textD);
    ASSERT_TRUE (pollUntil ([&] { return knob() != nullptr && knob()->getValueText() == textE; }));
    waitIdle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 10000));
    runTicks (5);
    ASSERT_EQ (recordChannel(), 3);
    EXPECT_EQ (knob()->getValueText(), textE);
    EXPECT_EQ (cachedText (3), textD);

    // The records follow: D keeps D's value, E's is kept nowhere.
    polling->setSecondaryPollPaused (false);
    ASSERT_TRUE (pollUntil ([&] { return recordChannel() == 4; }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 10000));
    runTicks (5);
    EXPECT_EQ (knob()->getValueText(), textE);
    EXPECT_EQ (cachedText (3), textD);
    EXPECT_EQ (cachedText (4), "(none)");
}

TEST_F (EditorMenusTest, NoSoftResetBelowFirmware2806)
{
    makeUnit (SimIdentity { 16, 28, 5, false, false });
    show (amp1);
    prompts.answerMenu (0);
    editor().showHeaderMenu (editor().getChannelArrow());
    const auto lines = describe (prompts.getLastMenu(), false);
    EXPECT_FALSE (lines.joinIntoString ("|").contains ("2550"));
    EXPECT_EQ (lines[lines.size() - 2], "-");
}

TEST_F (EditorMenusTest, BlockListMenuIsSortedAndSelectsOnlyBlocksStillInTheGrid)
{
    show (amp1);
    juce::Array<GridCell> cells;
    manager()->getGridBlocks (cells);

    prompts.answerMenu (0);
    editor().showHeaderMenu (editor().getBlockArrow());
    const auto lines = describe (prompts.getLastMenu());
    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[lines.size() - 2], juce::String ((2 << 16) | 2004) + " Controllers");
    EXPECT_EQ (lines[lines.size() - 1], juce::String ((1 << 16) | 2004) + " Global");
    EXPECT_EQ (lines[lines.size() - 3], "-");

    // One item per block of the grid (no shunts), in the block lists'
    // order; the shown block disabled.
    std::vector<BlockSortEntry> shown;
    for (int i = 0; i < lines.size() - 3; ++i)
    {
        const auto id = lines[i].getLargeIntValue();
        const auto effectId = (int) ((id >> 16) & 0xFFFF);
        EXPECT_EQ (id & 0xFFFF, 2004);
        EXPECT_FALSE (effectId >= 1024 && effectId <= 1087);
        EXPECT_EQ (lines[i].endsWith (" (off)"), effectId == amp1) << lines[i];
        BlockSortEntry entry;
        entry.effectId = effectId;
        entry.name = lines[i].fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" (off)", false, false);
        if (! shown.empty())
        {
            EXPECT_LE (compareBlockSortEntries (shown.back(), entry), 0) << lines[i];
        }
        shown.push_back (entry);
    }
    int blocks = 0;
    for (const auto& cell : cells)
        blocks += cell.blockId != 0 && (cell.blockId < 1024 || cell.blockId > 1087) ? 1 : 0;
    EXPECT_EQ ((int) shown.size(), blocks);
    EXPECT_TRUE (lines.joinIntoString ("|").contains ("Amp 1 (off)"));

    // A block no longer in the grid: nothing happens.
    prompts.clearShown();
    prompts.answerMenu ((vocoder1 << 16) | 2004);
    editor().showHeaderMenu (editor().getBlockArrow());
    EXPECT_EQ (prompts.getShown().size(), 1u); // the menu only
    EXPECT_EQ (editor().getEffectId(), amp1);
}
}
