// Editing a switch on the foot-controller layout page, against the
// simulated unit: the tap and hold fields and what they write, the lists
// the function catalogue gives on three firmware versions, the footswitch
// labels and rings, the per-preset override, dragging a switch onto
// another, the switch and layout menus, the function clipboard, and the
// export and import of layout files.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/NamedOperations.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkLayoutFile.h"
#include "footctl/PkSwitchEditor.h"
#include "sim/SimFootController.h"
#include "sim/SimHandlers.h"
#include "sim/SimPkGlobals.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <atomic>
#include <map>
#include <memory>
#include <regex>

namespace apptest::pkswitchediting
{
namespace
{
class PkSwitchEditingTest : public ConnectedUnitFixture
{
protected:
    PkSwitchEditor& page() { return *window().getContent()->getPkSwitchEditor(); }
    K3DropDownCtrl* dd (const juce::String& name) { return page().getDropDown (name); }

    int footValue (int param, int effect = 199)
    {
        return onUnit ([=] (SimUnitState& s) { return SimFootController::getValue (s, effect, param); });
    }
    void putFoot (int param, int value, int effect = 199)
    {
        onUnit ([=] (SimUnitState& s) {
            SimFootController::setValue (s, effect, param, value);
            s.bumpChangeCount (effect);
            return 0;
        });
    }
    juce::String footText (int first, int length = 11)
    {
        return onUnit ([=] (SimUnitState& s) { return SimFootController::getText (s, 199, first, length); });
    }

    // The unit's sets of one effect since the log was cleared, but for the
    // layout the refresh selects for the switch texts.
    std::vector<std::pair<uint32_t, int>> sets (uint32_t effect, uint32_t command = 9)
    {
        std::vector<std::pair<uint32_t, int>> out;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            if (e.firstArg == effect && e.command == command && e.secondArg != PkSwitchEditor::paramSelectedLayout)
                out.emplace_back (e.secondArg, (int) std::lround (e.valueAsFloat()));
        return out;
    }

    void connectAndOpen (SimIdentity identity = {})
    {
        if (unit == nullptr)
            makeUnit (identity);
        onUnit ([] (SimUnitState& s) {
            for (int i = 0; i < 9; ++i)
                SimFootController::setText (s, 199, 1944 + 32 * i, 32, "Layout Name " + juce::String (i + 1));
            for (int effect : { 1, 199, 200 })
                s.bumpChangeCount (effect);
            return 0;
        });
        connectIdle (identity);
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        target().performFromMenu (2406);
        ASSERT_TRUE (page().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return ! page().getLayoutName (8).isEmpty(); }));
        ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapCategory")->getItemCount() == 14; }));
    }

    // Switch 1 of layout 1 has a tap category and function.
    void connectWithATapFunction()
    {
        makeUnit();
        onUnit ([] (SimUnitState& s) {
            SimFootController::setValue (s, 199, 0, 3);
            SimFootController::setValue (s, 199, 108, 1);
            return 0;
        });
        connectAndOpen();
    }

    // Chooses the item of the id as a click in its list would.
    void choose (K3DropDownCtrl* field, int id)
    {
        ASSERT_NE (field, nullptr);
        for (int i = 0; i < field->getItemCount(); ++i)
            if (field->getItem (i)->id == id)
            {
                field->setPendingIndex (i);
                testsupport::pumpPending();
                return;
            }
        FAIL() << "no item " << id << " in " << field->getName();
    }

    bool shows (K3DropDownCtrl* field, int id)
    {
        return field->getSelectedIndex() >= 0 && field->getItem (field->getSelectedIndex())->id == id;
    }

    void settle()
    {
        const int passes = page().getRefreshPassCount();
        ASSERT_TRUE (pollUntil ([&] { return page().getRefreshPassCount() >= passes + 3; }));
    }

    // The menu's items by text: enabled, ticked.
    std::map<juce::String, std::pair<bool, bool>> lastMenuItems()
    {
        std::map<juce::String, std::pair<bool, bool>> out;
        const auto menu = prompts.getLastMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (! it.getItem().isSeparator)
                out[it.getItem().text] = { it.getItem().isEnabled, it.getItem().isTicked };
        return out;
    }

    juce::StringArray shownTexts() { return prompts.getShownTexts(); }

    void clickWidget (juce::Component* c)
    {
        ASSERT_NE (c, nullptr);
        input->click (*c, c->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
    }

    // The unit leaves the command on one Foot Controller parameter
    // unanswered while the flag is up (a read or a write that times out).
    std::shared_ptr<std::atomic<bool>> silenceFoot (uint32_t command, int paramId)
    {
        auto silent = std::make_shared<std::atomic<bool>> (true);
        unit->addHandlers ([command, paramId, silent] (SimHandlerTable& table) {
            auto previous = *table.findEnvelope (command);
            table.setEnvelopeHandler (command, [previous, paramId, silent] (SimContext& ctx, const SimFrame& f,
                                                                            const SimEnvelope& r) {
                if (r.firstArg == 199u && (int) r.secondArg == paramId && silent->load())
                    return;
                previous (ctx, f, r);
            });
        });
        return silent;
    }

    // The unit's own identity, as a layout file made on it carries it.
    PkLayoutDeviceInfo unitIdentity()
    {
        FirmwareVersion firmware;
        manager()->getFirmwareInfo (firmware, false);
        return { (int) firmware.model, (int) (firmware.major & ~0x40u), (int) firmware.minor };
    }

    bool shownTextMatching (const std::string& pattern)
    {
        for (const auto& text : shownTexts())
            if (std::regex_match (text.toStdString(), std::regex (pattern)))
                return true;
        return false;
    }

    juce::File folder()
    {
        auto f = testsupport::getTestOutputFolder().getChildFile ("pklayouts-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
        f.createDirectory();
        return f;
    }
};
} // namespace

//==============================================================================
TEST_F (PkSwitchEditingTest, FieldsWriteTheUnitAndShowItsReply)
{
    connectAndOpen();
    unit->clearLog();

    // Category, function and a value of the tap column.
    choose (dd ("ddTapCategory"), 3);
    ASSERT_TRUE (pollUntil ([&] { return footValue (0) == 3 && shows (dd ("ddTapCategory"), 3); }));
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapFunction")->getItemCount() == 3; }));
    choose (dd ("ddTapFunction"), 2);
    ASSERT_TRUE (pollUntil ([&] { return footValue (108) == 2 && shows (dd ("ddTapFunction"), 2); }));
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapValue1")->isVisible(); }));
    EXPECT_EQ (dd ("ddTapValue1")->getParamName(), "Increment/Decrement");
    EXPECT_FALSE (dd ("ddTapValue5")->isVisible());
    choose (dd ("ddTapValue1"), -2);
    ASSERT_TRUE (pollUntil ([&] { return footValue (324) == -2 && shows (dd ("ddTapValue1"), -2); }));

    // The mini-display label: "Custom" enables the custom label.
    choose (dd ("ddTapDisplay"), 5);
    ASSERT_TRUE (pollUntil ([&] { return footValue (216) == 5 && dd ("ddTapCustom")->isEnabled(); }));
    EXPECT_EQ (dd ("ddTapCustom")->getTooltip(), "");
    choose (dd ("ddTapDisplay"), 1);
    ASSERT_TRUE (pollUntil ([&] { return footValue (216) == 1 && ! dd ("ddTapCustom")->isEnabled(); }));
    EXPECT_EQ (dd ("ddTapCustom")->getTooltip(), "To use custom display text, set Mini-Display Label to \"Custom\".");

    // Ten characters of custom label: ten codes and a 0.
    unit->clearLog();
    dd ("ddTapCustom")->setTypedText ("ABCDEFGHIJ", true);
    testsupport::pumpPending();
    std::vector<std::pair<uint32_t, int>> expected;
    for (int i = 0; i < 11; ++i)
        expected.emplace_back (2241 + i, i < 10 ? 'A' + i : 0);
    // The text reads whole once the tenth character is set; the closing 0
    // follows it: wait for all eleven sets.
    std::vector<std::pair<uint32_t, int>> written;
    const auto labelSets = [&] {
        written = sets (199);
        written.erase (std::remove_if (written.begin(), written.end(), [] (auto& p) { return p.first < 2241 || p.first > 2251; }),
                       written.end());
        return written.size() >= expected.size();
    };
    ASSERT_TRUE (pollUntil ([&] { return footText (2241) == "ABCDEFGHIJ" && labelSets(); }));
    EXPECT_EQ (written, expected);
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapCustom")->getTypedText() == "ABCDEFGHIJ"; }));

    // The hold column writes its own family.
    choose (dd ("ddHoldCategory"), 8);
    ASSERT_TRUE (pollUntil ([&] { return footValue (972) == 8 && shows (dd ("ddHoldCategory"), 8); }));
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddHoldFunction")->getItemCount() == 6; }));

    // Swatches, Default and Off write the ring colour; the lit one follows.
    for (auto [name, value] : { std::pair<const char*, int> { "swatch3", 3 }, { "btnColorOff", 12 }, { "btnColorDefault", 0 } })
    {
        auto* button = page().getButton (name);
        ASSERT_NE (button, nullptr) << name;
        clickWidget (button);
        ASSERT_TRUE (pollUntil ([&] { return footValue (4618) == value && button->getToggleState(); })) << name;
    }

    // The override.
    choose (dd ("ddOverride"), 4);
    ASSERT_TRUE (pollUntil ([&] { return footValue (960, 200) == 4 && shows (dd ("ddOverride"), 4); }));
}

//==============================================================================
struct CatalogueCase
{
    int major, minor;
    int bypassItems;     // the blocks "Bypass" offers
};

class PkSwitchCatalogueTest : public PkSwitchEditingTest, public ::testing::WithParamInterface<CatalogueCase>
{
};

TEST_P (PkSwitchCatalogueTest, ListsFollowTheFirmware)
{
    const auto c = GetParam();
    SimIdentity identity;
    identity.firmwareMajor = c.major;
    identity.firmwareMinor = c.minor;
    makeUnit (identity);
    onUnit ([] (SimUnitState& s) {
        SimPkGlobals::put (s, 67, 5);
        // Tap: Bypass of the first block; hold: bank increment.
        SimFootController::setValue (s, 199, 0, 4);
        SimFootController::setValue (s, 199, 972, 1);
        SimFootController::setValue (s, 199, 1080, 2);
        return 0;
    });
    connectAndOpen (identity);
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapValue1")->getItemCount() == c.bypassItems; }));
    for (int i = 0; i < dd ("ddTapValue1")->getItemCount(); ++i)
        EXPECT_FALSE (dd ("ddTapValue1")->getItem (i)->name.isEmpty());

    // The increment list has no 0.
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddHoldValue1")->getItemCount() == 20; }));
    for (int i = 0; i < 20; ++i)
        EXPECT_NE (dd ("ddHoldValue1")->getItem (i)->id, 0);
    EXPECT_EQ (dd ("ddHoldValue1")->getItem (0)->text, "01  ");
    EXPECT_EQ (dd ("ddHoldValue1")->getItem (0)->name, "-10");
    EXPECT_EQ (dd ("ddHoldValue1")->getTooltip(), "Click to show menu.");

    // A bank number is entered as a number.
    putFoot (1080, 0);
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddHoldValue1")->isNumericMode(); }));
    EXPECT_EQ (dd ("ddHoldValue1")->getTooltip(), "Double-click to enter value.");

    // Preset lists hold the unit's 512 names, chosen in the picker.
    refreshNames();
    putFoot (972, 2);
    putFoot (1080, 0);
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddHoldValue1")->getItemCount() == 512; }));
    EXPECT_NE (dd ("ddHoldValue1")->getPicker(), nullptr);

    // "Select in Bank": bounded by Global 67.
    putFoot (1080, 1);
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddHoldValue1")->getItemCount() == 5; }));
    EXPECT_EQ (dd ("ddHoldValue1")->getItem (4)->name, "5");
}

INSTANTIATE_TEST_SUITE_P (Firmware, PkSwitchCatalogueTest,
                          ::testing::Values (CatalogueCase { 12, 0, 93 }, CatalogueCase { 19, 5, 89 },
                                             CatalogueCase { 33, 0, 93 }));

TEST_F (PkSwitchEditingTest, ChannelListsCutToTheBlocksChannels)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        // Channel toggle of "Amp 1" (position 0) and channel increment.
        SimFootController::setValue (s, 199, 0, 4);
        SimFootController::setValue (s, 199, 108, 2);
        SimFootController::setValue (s, 199, 324, 0);
        return 0;
    });
    connectAndOpen();
    const int n = page().getFootswitch (0) != nullptr ? 4 : 0; // the amp block has four channels
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapValue2")->getItemCount() == n && dd ("ddTapValue3")->getItemCount() == n; }));
    EXPECT_EQ (dd ("ddTapValue3")->getItem (n - 1)->name, "D");

    putFoot (108, 3);
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapValue4")->getItemCount() == n && dd ("ddTapValue5")->getItemCount() == n - 1; }));
    EXPECT_EQ (dd ("ddTapValue5")->getItem (0)->id, 1);
}

//==============================================================================
TEST_F (PkSwitchEditingTest, LabelsRingsAndTheOverride)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        // Switch 1: the per-preset placeholder for PP#3, whose ring is blue.
        SimFootController::setValue (s, 199, 1, 9);
        SimFootController::setValue (s, 199, 324 + 6, 3);
        SimFootController::setValue (s, 200, 1071, 5);
        // Switch 2: a scene switch with the default ring (Global 6107).
        SimFootController::setValue (s, 199, 2, 3);
        SimPkGlobals::put (s, 6107, 6);
        // Switch 3: a looper "Reverse" (orange by default).
        SimFootController::setValue (s, 199, 3, 8);
        SimFootController::setValue (s, 199, 108 + 3, 2);
        // Switch 4: overridden by PP#6, whose tap function is a looper
        // "Once" (blue) and whose ring is Default.
        SimFootController::setValue (s, 200, 960 + 4, 5);
        SimFootController::setValue (s, 200, 5, 8);
        SimFootController::setValue (s, 200, 24 + 5, 3);
        return 0;
    });
    connectAndOpen();

    auto* fs1 = page().getFootswitch (1);
    ASSERT_TRUE (pollUntil ([&] { return fs1->getLabel (FootswitchCtrl::Label::tapFunction)->getText() == "PP#3"; }));
    ASSERT_TRUE (pollUntil ([&] { return page().getEffectiveRing (1) == 5; }));
    EXPECT_EQ (fs1->getRingImageName(), "footswitch/ring_blue.svg");
    ASSERT_TRUE (pollUntil ([&] { return page().getEffectiveRing (2) == 6 && page().getEffectiveRing (3) == 2; }));
    ASSERT_TRUE (pollUntil ([&] { return page().getEffectiveRing (4) == 5; }));
    EXPECT_EQ (page().getFootswitch (4)->getLabel (FootswitchCtrl::Label::overrideText)->getText(), "Override: PP# 6");

    // Selecting switch 1: its PP Edit button.
    clickWidget (fs1);
    ASSERT_TRUE (pollUntil ([&] { return page().getButton ("btnTapPPEdit")->isVisible() && shows (dd ("ddTapValue1"), 3); }));
    EXPECT_FALSE (page().getButton ("btnHoldPPEdit")->isVisible());
    EXPECT_FALSE (page().isOverlayShown());
    EXPECT_FALSE (page().getButton ("btnOverrideEdit")->isEnabled());
    EXPECT_EQ (page().getLabel ("labelOverrideHelp")->getText(),
               "Select a Per-Preset Switch # above to enable the current preset to override this footswitch with custom settings.");

    // Selecting switch 4: the override area and its overlay.
    clickWidget (page().getFootswitch (4));
    ASSERT_TRUE (pollUntil ([&] { return page().isOverlayShown(); }));
    EXPECT_TRUE (page().getButton ("btnOverrideEdit")->isEnabled());
    EXPECT_TRUE (page().getButton ("btnOverrideClear")->isEnabled());
    EXPECT_EQ (page().getLabel ("labelOverrideHelp")->getText(), "Don't forget to save the preset after making any changes!");
    clickWidget (page().getButton ("btnPPOverlayDismiss"));
    EXPECT_FALSE (page().isOverlayShown());
    settle();
    EXPECT_FALSE (page().isOverlayShown());

    // Clear writes -1 and the area goes inactive.
    clickWidget (page().getButton ("btnOverrideClear"));
    ASSERT_TRUE (pollUntil ([&] { return footValue (964, 200) == -1 && ! page().getButton ("btnOverrideEdit")->isEnabled(); }));
    EXPECT_EQ (page().getFootswitch (4)->getLabel (FootswitchCtrl::Label::overrideText)->getText(), "");

    // Switch 1's PP Edit opens the per-preset page on PP#3; the layout page
    // gives way.
    clickWidget (fs1);
    ASSERT_TRUE (pollUntil ([&] { return page().getButton ("btnTapPPEdit")->isVisible() && shows (dd ("ddTapValue1"), 3); }));
    prompts.clearShown();
    clickWidget (page().getButton ("btnTapPPEdit"));
    auto* perPreset = window().getContent()->getPPSwitchEditor();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return perPreset->isVisible() && perPreset->getSelected() == 2; }));
    EXPECT_EQ (perPreset->getView(), 1);
    EXPECT_FALSE (page().isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PkSwitchEditingTest, OverriddenSwitchTakesTheReplacingSwitchsFunction)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        // Layout switch 0 is overridden by PP#8 (a looper "Record", red);
        // per-preset switch 1 is a looper "Play/Stop" (green).
        SimFootController::setValue (s, 200, 960, 7);
        SimFootController::setValue (s, 200, 7, 8);
        SimFootController::setValue (s, 200, 24 + 7, 0);
        SimFootController::setValue (s, 200, 0, 8);
        SimFootController::setValue (s, 200, 24, 1);
        return 0;
    });
    connectAndOpen();
    const bool ok = pollUntil ([&] { return page().getEffectiveRing (0) == 1; });
    ASSERT_TRUE (ok);
    settle();
    EXPECT_EQ (page().getEffectiveRing (0), 1);
}

//==============================================================================
struct DragCase
{
    juce::ModifierKeys::Flags keys;
    int source2After, target5After; // categories after the drop
};

class PkSwitchDragTest : public PkSwitchEditingTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P (PkSwitchDragTest, DropMovesCopiesOrSwaps)
{
    const auto c = GetParam();
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 1, 3);   // switch 2: scene
        SimFootController::setValue (s, 199, 4, 5);   // switch 5: utility
        return 0;
    });
    connectAndOpen();
    const int mode = FootswitchCtrl::dropModeFor (juce::ModifierKeys (c.keys));
    page().switchDropped (page().getFootswitch (1), page().getFootswitch (4), mode);
    waitIdle();
    EXPECT_EQ (footValue (1), c.source2After);
    EXPECT_EQ (footValue (4), c.target5After);
}

INSTANTIATE_TEST_SUITE_P (Keys, PkSwitchDragTest,
                          ::testing::Values (DragCase { juce::ModifierKeys::ctrlModifier, 0, 3 },
                                             DragCase { juce::ModifierKeys::shiftModifier, 3, 3 },
                                             DragCase { juce::ModifierKeys::noModifiers, 5, 3 }));

//==============================================================================
TEST_F (PkSwitchEditingTest, SwitchMenuItemsAndTheirWrites)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 0, 3);
        SimFootController::setValue (s, 199, 108, 1);
        SimFootController::setValue (s, 200, 960 + 2, 9);
        return 0;
    });
    connectAndOpen();

    // Nothing copied: "Paste Switch" and "Paste Override" are disabled, and
    // "Clear Override" on a switch without one.
    page().showSwitchMenu (nullptr);
    auto items = lastMenuItems();
    EXPECT_FALSE (items["Paste Switch"].first);
    EXPECT_FALSE (items["Paste Override"].first);
    EXPECT_FALSE (items["Clear Override"].first);
    EXPECT_TRUE (items["Copy Switch"].first);

    // Copy switch 1: "Paste Switch" once the copy has ended.
    prompts.answerMenu (PkSwitchEditor::menuCopySwitch);
    page().showSwitchMenu (nullptr);
    EXPECT_FALSE (page().hasSwitchClipboard());
    waitIdle();
    ASSERT_TRUE (page().hasSwitchClipboard());
    page().showSwitchMenu (nullptr);
    EXPECT_TRUE (lastMenuItems()["Paste Switch"].first);

    // Right-click on switch 3 selects it before its menu opens: paste there.
    prompts.answerMenu (PkSwitchEditor::menuPasteSwitch);
    input->click (*page().getFootswitch (2), { 20.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier);
    testsupport::pumpPending();
    EXPECT_EQ (page().getCurrentSwitch(), 2);
    waitIdle();
    EXPECT_EQ (footValue (2), 3);
    EXPECT_EQ (footValue (110), 1);

    // Override copy and paste, clear on a switch with one.
    ASSERT_TRUE (pollUntil ([&] { return page().getOverride (2) >= 0; }));
    page().showSwitchMenu (nullptr);
    EXPECT_TRUE (lastMenuItems()["Clear Override"].first);
    prompts.answerMenu (PkSwitchEditor::menuCopyOverride);
    page().showSwitchMenu (nullptr);
    EXPECT_EQ (page().getOverrideClipboard(), 9);
    clickWidget (page().getFootswitch (5));
    prompts.answerMenu (PkSwitchEditor::menuPasteOverride);
    page().showSwitchMenu (nullptr);
    ASSERT_TRUE (pollUntil ([&] { return footValue (960 + 5, 200) == 9; }));
    ASSERT_TRUE (pollUntil ([&] { return page().getOverride (5) == 9; }));
    prompts.answerMenu (PkSwitchEditor::menuClearOverride);
    page().showSwitchMenu (nullptr);
    ASSERT_TRUE (pollUntil ([&] { return footValue (960 + 5, 200) == -1; }));

    // Reset: Cancel writes nothing, OK clears the switch.
    clickWidget (page().getFootswitch (0));
    unit->clearLog();
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuResetSwitch);
    prompts.answerOkCancel (false);
    page().showSwitchMenu (nullptr);
    waitIdle();
    EXPECT_TRUE (shownTexts().contains ("Are you sure you want to reset the tap and hold in the current switch?"));
    EXPECT_TRUE (sets (199).empty());
    EXPECT_TRUE (sets (199, 15).empty());
    prompts.answerMenu (PkSwitchEditor::menuResetSwitch);
    prompts.answerOkCancel (true);
    page().showSwitchMenu (nullptr);
    waitIdle();
    EXPECT_EQ (footValue (0), 0);
    EXPECT_EQ (footValue (108), 0);
}

TEST_F (PkSwitchEditingTest, LayoutMenuAndLayoutList)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 5, 3);
        return 0;
    });
    connectAndOpen();

    // The list: "Layout %d: " and the name, the current one ticked; a
    // choice selects that layout.
    page().showLayoutListMenu();
    auto items = lastMenuItems();
    ASSERT_EQ (items.size(), 9u);
    EXPECT_TRUE (items["Layout 1: Layout Name 1"].second);
    EXPECT_FALSE (items["Layout 3: Layout Name 3"].second);
    prompts.answerMenu (3);
    page().showLayoutListMenu();
    EXPECT_EQ (page().getCurrentLayout(), 2);
    prompts.answerMenu (1);
    page().showLayoutListMenu();
    ASSERT_EQ (page().getCurrentLayout(), 0);

    // Paste without a copy: its message.
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuPasteLayout);
    page().showLayoutMenu();
    EXPECT_TRUE (shownTexts().contains ("Layout clipboard has no data."));

    // Copy layout 1, paste into layout 4.
    prompts.answerMenu (PkSwitchEditor::menuCopyLayout);
    page().showLayoutMenu();
    waitIdle();
    ASSERT_TRUE (page().hasLayoutClipboard());
    prompts.answerMenu (4);
    page().showLayoutListMenu();
    prompts.answerMenu (PkSwitchEditor::menuPasteLayout);
    page().showLayoutMenu();
    waitIdle();
    EXPECT_EQ (footValue (36 + 5), 3);
    EXPECT_EQ (footText (1944 + 32 * 3, 32), "Layout Name 1");

    // Clear layout: Cancel writes nothing; OK clears layout 4 only.
    unit->clearLog();
    prompts.answerMenu (PkSwitchEditor::menuClearLayout);
    prompts.answerOkCancel (false);
    page().showLayoutMenu();
    waitIdle();
    EXPECT_TRUE (sets (199, 15).empty());
    prompts.answerMenu (PkSwitchEditor::menuClearLayout);
    prompts.answerOkCancel (true);
    page().showLayoutMenu();
    waitIdle();
    EXPECT_EQ (footValue (36 + 5), 0);
    EXPECT_EQ (footValue (5), 3);

    // Clear all layouts.
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuClearAllLayouts);
    prompts.answerOkCancel (true);
    page().showLayoutMenu();
    waitIdle();
    EXPECT_TRUE (shownTexts().contains ("Are you sure you want to reset ALL tap and hold switches in ALL layouts?"));
    EXPECT_EQ (footValue (5), 0);
}

//==============================================================================
TEST_F (PkSwitchEditingTest, FunctionClipboardCopiesPastesAndResets)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 0, 3);
        SimFootController::setValue (s, 199, 108, 2);
        SimFootController::setValue (s, 199, 216, 5);
        SimFootController::setValue (s, 199, 324, -3);
        SimFootController::setValue (s, 199, 325, 1);
        SimFootController::setText (s, 199, 2241, 11, "SCN");
        return 0;
    });
    connectAndOpen();
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapCustom")->getTypedText() == "SCN"; }));
    ASSERT_TRUE (pollUntil ([&] { return shows (dd ("ddTapValue1"), -3); }));

    prompts.clearShown();
    clickWidget (page().getButton ("btnHoldPaste"));
    EXPECT_TRUE (shownTexts().contains ("Function clipboard has no data."));

    ASSERT_TRUE (pollUntil ([&] { return page().getButton ("btnTapCopy")->isEnabled(); }));
    clickWidget (page().getButton ("btnTapCopy"));
    ASSERT_TRUE (page().hasFunctionClipboard());
    clickWidget (page().getButton ("btnHoldPaste"));
    ASSERT_TRUE (pollUntil ([&] { return footValue (972 + 324 + 1) == 1; }));
    EXPECT_EQ (footValue (972), 3);
    EXPECT_EQ (footValue (1080), 2);
    EXPECT_EQ (footValue (1188), 5);
    EXPECT_EQ (footValue (1296), -3);
    EXPECT_EQ (footText (3429), "SCN");
    ASSERT_TRUE (pollUntil ([&] { return shows (dd ("ddHoldCategory"), 3) && shows (dd ("ddHoldValue1"), -3); }));

    // Reset: the custom text stays on the unit.
    prompts.answerOkCancel (true);
    prompts.clearShown();
    clickWidget (page().getButton ("btnTapClear"));
    EXPECT_TRUE (shownTexts().contains ("Reset tap function for switch 1?"));
    ASSERT_TRUE (pollUntil ([&] { return footValue (0) == 0 && footValue (324) == 0; }));
    EXPECT_EQ (footValue (108), 0);
    EXPECT_EQ (footText (2241), "SCN");
}

// A copy takes only what the page has read: the function's Copy button and
// Copy Override wait, disabled, and a read whose reply was lost is asked
// again, on a quiet unit as well.
TEST_F (PkSwitchEditingTest, CopyWaitsUntilWhatItTakesWasReadAndALostReadIsAskedAgain)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 0, 3);
        SimFootController::setValue (s, 199, 325, 7);
        SimFootController::setValue (s, 200, 960, 4);
        return 0;
    });
    const auto silentValue = silenceFoot (27, 325);
    auto silentOverride = std::make_shared<std::atomic<bool>> (true);
    unit->addHandlers ([silentOverride] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (27);
        table.setEnvelopeHandler (27, [previous, silentOverride] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == 200u && r.secondArg == 960u && silentOverride->load())
                return;
            previous (ctx, f, r);
        });
    });
    connectAndOpen();
    settle();

    auto* tapCopy = page().getButton ("btnTapCopy");
    ASSERT_NE (tapCopy, nullptr);
    EXPECT_FALSE (tapCopy->isEnabled()) << "tap value 2 was never read";
    ASSERT_TRUE (pollUntil ([&] { return page().getButton ("btnHoldCopy")->isEnabled(); }));
    prompts.answerMenu (0);
    page().showSwitchMenu (nullptr);
    EXPECT_FALSE (lastMenuItems()["Copy Override"].first) << "the override was never read";

    // The unit answers again: the lost reads are asked again.
    silentValue->store (false);
    silentOverride->store (false);
    ASSERT_TRUE (pollUntil ([&] { return tapCopy->isEnabled(); }, 60000));
    ASSERT_TRUE (pollUntil ([&] { return page().getOverride (0) == 4; }, 60000));
    // The overridden switch's notice covers the function columns until
    // dismissed.
    clickWidget (page().getButton ("btnPPOverlayDismiss"));
    clickWidget (tapCopy);
    EXPECT_TRUE (page().hasFunctionClipboard());
    prompts.answerMenu (PkSwitchEditor::menuCopyOverride);
    page().showSwitchMenu (nullptr);
    EXPECT_TRUE (lastMenuItems()["Copy Override"].first);
    EXPECT_EQ (page().getOverrideClipboard(), 4);
}

//==============================================================================
TEST_F (PkSwitchEditingTest, ExportAndImportLayouts)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int l = 0; l < 9; ++l)
            for (int k = 0; k < 12; ++k)
            {
                SimFootController::setValue (s, 199, 12 * l + k, 1 + (l + k) % 8);
                SimFootController::setValue (s, 199, 324 + 72 * l + 6 * k, l + 1);
                SimFootController::setValue (s, 199, 4618 + 12 * l + k, k % 12);
            }
        return 0;
    });
    connectAndOpen();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setText (s, 199, 1944, 32, "My/Rig:One ");
        s.bumpChangeCount (199);
        return 0;
    });
    ASSERT_TRUE (pollUntil ([&] { return page().getLayoutName (0).startsWith ("My/Rig:One"); }));
    const auto dir = folder();
    settings()->mruDirectory = dir.getFullPathName();

    // One layout: the default name without the slash and the colon;
    // ".pklayout" appended.
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuExportLayout);
    prompts.answerFile (dir.getChildFile ("one"));
    page().showLayoutMenu();
    waitIdle();
    auto shown = prompts.getShown();
    ASSERT_FALSE (shown.empty());
    const auto& save = shown.back();
    ASSERT_EQ (save.kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (save.title, "Export Layout");
    EXPECT_EQ (save.text, "*.pklayout");
    EXPECT_EQ (save.initial.getFileName(), "MyRigOne");
    ASSERT_TRUE (dir.getChildFile ("one.pklayout").existsAsFile());

    // All layouts: the time-stamped default; a chosen name keeps its
    // extension.
    prompts.answerMenu (PkSwitchEditor::menuExportAllLayouts);
    prompts.answerFile (dir.getChildFile ("all.pklayout"));
    page().showLayoutMenu();
    waitIdle();
    const auto allName = prompts.getShown().back().initial.getFileName();
    EXPECT_TRUE (std::regex_match (allName.toStdString(), std::regex ("all-layouts_[0-9]{8}_[0-9]{6}\\.pklayout"))) << allName;
    ASSERT_TRUE (dir.getChildFile ("all.pklayout").existsAsFile());
    EXPECT_FALSE (dir.getChildFile ("all.pklayout.pklayout").exists());

    // The unit's values as exported, then cleared.
    auto snapshotUnit = [&] {
        std::vector<int> v;
        for (int p = 0; p < 1944; ++p)
            v.push_back (footValue (p));
        for (int p = 4618; p < 4618 + 108; ++p)
            v.push_back (footValue (p));
        return v;
    };
    const auto original = snapshotUnit();
    prompts.answerMenu (PkSwitchEditor::menuClearAllLayouts);
    prompts.answerOkCancel (true);
    page().showLayoutMenu();
    waitIdle();
    ASSERT_NE (snapshotUnit(), original);

    // The count checks: one layout into all, all into one.
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuImportAllLayouts);
    prompts.answerOkCancel (true);
    prompts.answerFile (dir.getChildFile ("one.pklayout"));
    page().showLayoutMenu();
    EXPECT_TRUE (shownTexts().contains (
        "The selected layout file contains only 1 layout.\nPlease use \"Import Layout...\" to import this file."));
    prompts.answerMenu (PkSwitchEditor::menuImportLayout);
    prompts.answerOkCancel (true);
    prompts.answerFile (dir.getChildFile ("all.pklayout"));
    page().showLayoutMenu();
    EXPECT_TRUE (shownTexts().contains (
        "The selected layout file is an 'All Layouts' file.\nPlease use \"Import All Layouts...\" to import this file."));
    waitIdle();
    EXPECT_EQ (settings()->mruDirImport, dir.getFullPathName());

    // All nine back.
    prompts.answerMenu (PkSwitchEditor::menuImportAllLayouts);
    prompts.answerOkCancel (true);
    prompts.answerFile (dir.getChildFile ("all.pklayout"));
    page().showLayoutMenu();
    waitIdle();
    EXPECT_EQ (snapshotUnit(), original);

    // One layout into layout 3.
    prompts.answerMenu (3);
    page().showLayoutListMenu();
    prompts.answerMenu (PkSwitchEditor::menuImportLayout);
    prompts.answerOkCancel (true);
    prompts.answerFile (dir.getChildFile ("one.pklayout"));
    page().showLayoutMenu();
    waitIdle();
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (footValue (24 + k), footValue (k));
}

// A value of the source switch that the unit does not give makes the switch
// no whole reading: a move or a swap onto another switch writes nothing,
// clears nothing, and says why.
TEST_F (PkSwitchEditingTest, AMoveOrSwapOfASwitchNotReadWholeChangesNothingAndSaysSo)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 1, 3);   // switch 2: scene
        SimFootController::setValue (s, 199, 4, 5);   // switch 5: utility
        for (int j = 0; j < 6; ++j)
        {
            SimFootController::setValue (s, 199, 324 + 6 * 1 + j, 11 + j);
            SimFootController::setValue (s, 199, 324 + 6 * 4 + j, 21 + j);
        }
        return 0;
    });
    connectAndOpen();
    // The third value of switch 2's tap half cannot be read.
    const auto silent = silenceFoot (27, 324 + 6 * 1 + 2);
    std::vector<int> params { 1, 4 };
    for (int j = 0; j < 6; ++j)
        for (int sw : { 1, 4 })
            params.push_back (324 + 6 * sw + j);
    std::vector<int> before;
    for (int p : params)
        before.push_back (footValue (p));

    struct Case
    {
        const char* name;
        juce::ModifierKeys::Flags keys;
        const char* said;
    };
    for (const auto& c : { Case { "move", juce::ModifierKeys::ctrlModifier, "Switch 2 could not be read from the unit: nothing was moved." },
                           Case { "swap", juce::ModifierKeys::noModifiers, "Switch 2 could not be read from the unit: nothing was swapped." } })
    {
        SCOPED_TRACE (c.name);
        prompts.clearShown();
        unit->clearLog();
        page().switchDropped (page().getFootswitch (1), page().getFootswitch (4),
                              FootswitchCtrl::dropModeFor (juce::ModifierKeys (c.keys)));
        ASSERT_TRUE (pollUntil ([&] { return shownTexts().contains (c.said); }, 60000)) << shownTexts().joinIntoString (" | ");
        waitIdle();
        std::vector<int> after;
        for (int p : params)
            after.push_back (footValue (p));
        EXPECT_EQ (after, before);
        EXPECT_TRUE (sets (199).empty());
        EXPECT_TRUE (sets (199, 15).empty());
    }
    silent->store (false);
}

// Values the unit does not take during an import are counted and named: the
// unit then holds only part of the file.
TEST_F (PkSwitchEditingTest, AnImportTheUnitTakesOnlyInPartSaysHowManyValuesWereNotWritten)
{
    connectAndOpen();
    const auto dir = folder();
    juce::Array<PkLayoutData> one;
    one.add (PkLayoutData());
    auto& layout = one.getReference (0);
    layout.valid = true;
    layout.name = "Partial";
    for (int sw : { 0, 1, 2 })
    {
        layout.switches[(size_t) sw].tap.valid = true;
        layout.switches[(size_t) sw].tap.category = 6;
        layout.switches[(size_t) sw].hold.valid = true;
    }
    const auto file = dir.getChildFile ("partial.pklayout");
    ASSERT_EQ (writeLayoutFile (file, one, unitIdentity()), "");

    // The unit never answers the write of switch 2's tap category.
    const auto silent = silenceFoot (9, 1);
    prompts.clearShown();
    prompts.answerFile (file);
    page().importLayouts (false);
    ASSERT_TRUE (pollUntil ([&] {
        return shownTextMatching ("[0-9]+ values could not be written to the unit: the unit holds only part of the layouts\\.");
    }, 60000)) << shownTexts().joinIntoString (" | ");
    silent->store (false);
    waitIdle();
    EXPECT_EQ (footValue (0), 6) << "switch 1 was written";
    EXPECT_EQ (footValue (2), 6) << "switch 3 was written";
    EXPECT_EQ (footValue (1), 0) << "switch 2's category did not reach the unit";
}

// A single layout stored as not valid is no layout to import.
TEST_F (PkSwitchEditingTest, ALayoutFileWithNoValidLayoutSaysSoAndWritesNothing)
{
    connectAndOpen();
    const auto dir = folder();
    juce::Array<PkLayoutData> one;
    one.add (PkLayoutData());
    one.getReference (0).name = "Not read";
    one.getReference (0).switches[0].tap.valid = true;
    one.getReference (0).switches[0].tap.category = 6;
    const auto file = dir.getChildFile ("invalid.pklayout");
    ASSERT_EQ (writeLayoutFile (file, one, unitIdentity()), "");

    prompts.clearShown();
    unit->clearLog();
    prompts.answerFile (file);
    page().importLayouts (false);
    waitIdle();
    EXPECT_TRUE (shownTexts().contains ("The selected layout file holds no valid layout: nothing was imported."))
        << shownTexts().joinIntoString (" | ");
    EXPECT_TRUE (sets (199).empty());
    EXPECT_EQ (footValue (0), 0);
}

// A layout file far larger than any is refused before it is read, with the
// limit named, and nothing is written.
TEST_F (PkSwitchEditingTest, ALayoutFileFarLargerThanAnyIsRefusedUnread)
{
    connectAndOpen();
    const testsupport::ScopedSparseFile huge ("huge.pklayout", (juce::int64) 4 * 1024 * 1024 * 1024);
    prompts.clearShown();
    unit->clearLog();
    const auto peakBefore = testsupport::peakAddressSpaceKiB();
    for (const bool all : { false, true })
    {
        prompts.answerFile (huge.getFile());
        page().importLayouts (all);
    }
    waitIdle();
    // The chooser (its pattern), then the refusal, for one layout and all.
    const juce::String refusal = "The file huge.pklayout is larger than 16 MB, larger than any layout file. It was not read.";
    EXPECT_EQ (shownTexts().joinIntoString (" | "), "*.pklayout | " + refusal + " | *.pklayout | " + refusal);
    EXPECT_LT (testsupport::peakAddressSpaceKiB() - peakBefore, 64 * 1024);
    EXPECT_TRUE (sets (199).empty());
}

// What the page's own fields could not set is named before anything is
// written, and does not reach the unit; Cancel writes nothing.
TEST_F (PkSwitchEditingTest, ImportedValuesThePageCouldNotSetAreNamedAndLeftOut)
{
    connectAndOpen();
    putFoot (5, 7);                         // switch 6's tap category, kept
    putFoot (960 + 3, 2, 200);              // switch 4's override, replaced by none
    const auto dir = folder();
    juce::Array<PkLayoutData> one;
    one.add (PkLayoutData());
    auto& layout = one.getReference (0);
    layout.valid = true;
    layout.name = juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Rig"));
    for (auto& data : layout.switches)
    {
        data.tap.valid = true;
        data.tap.category = 6;
        data.hold.valid = true;
    }
    layout.switches[0].tap.category = 99;
    layout.switches[1].tap.displayCustom = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9"));
    layout.switches[2].tap.ringColor = 40;
    layout.switches[3].perPresetOverride = 40;
    layout.switches[5].hold.function = 77;
    layout.switches[6].tap.links[1] = 12;
    layout.switches[7].hold.views[2] = 3;
    layout.switches[8].tap.category = 4;
    layout.switches[8].tap.params[0] = -1; // a block the conversion found no place for
    const auto file = dir.getChildFile ("odd.pklayout");
    ASSERT_EQ (writeLayoutFile (file, one, unitIdentity()), "");

    const juce::StringArray named {
        "Layout 1 name: characters the unit cannot show were left out",
        "Layout 1, switch 1 tap: category 99 (left as it is)",
        juce::String (juce::CharPointer_UTF8 ("Layout 1, switch 2 tap: custom label \"\xc3\xa9t\xc3\xa9\" (left as it is)")),
        "Layout 1, switch 3 tap: ring colour 40 (left as it is)",
        "Layout 1, switch 4: per-preset override 40 (set to none)",
        "Layout 1, switch 6 hold: function 77 (left as it is)",
        "Layout 1, switch 7 tap: layout link 2 (12) (left as it is)",
        "Layout 1, switch 8 hold: view link 3 (3) (left as it is)",
        "Layout 1, switch 9 tap: block (no such block on this unit) (left as it is)",
    };
    const auto question = "The selected layout file holds values this unit cannot take:\n" + named.joinIntoString ("\n")
                          + "\n\nImport the rest?";

    // Cancel: nothing is written.
    prompts.clearShown();
    unit->clearLog();
    prompts.answerFile (file);
    prompts.answerOkCancel (false);
    page().importLayouts (false);
    waitIdle();
    ASSERT_TRUE (shownTexts().contains (question)) << shownTexts().joinIntoString (" | ");
    EXPECT_TRUE (sets (199).empty());

    // OK: the rest is written, what was named is not.
    prompts.answerFile (file);
    prompts.answerOkCancel (true);
    page().importLayouts (false);
    waitIdle();
    EXPECT_EQ (footText (1944, 32).trimEnd(), "Caf Rig");
    EXPECT_EQ (footValue (0), 0) << "switch 1's tap half stays";
    EXPECT_EQ (footValue (1), 0) << "switch 2's tap half stays";
    EXPECT_EQ (footValue (2), 0) << "switch 3's tap half stays";
    EXPECT_EQ (footValue (3), 6);
    EXPECT_EQ (footValue (4618 + 2), 0) << "no ring colour 40";
    EXPECT_EQ (footValue (960 + 3, 200), -1);
    EXPECT_EQ (footValue (4), 6);
    EXPECT_EQ (footValue (6), 0) << "switch 7's tap half stays";
    EXPECT_EQ (footValue (8), 0) << "switch 9's tap half stays";
    EXPECT_EQ (footValue (7), 6) << "switch 8's tap half is written";
    for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
    {
        if (e.firstArg != 199)
            continue;
        EXPECT_NE (e.secondArg, 0u);
        EXPECT_NE (e.secondArg, 108u + 972u + 5u) << "switch 6's hold function";
        if (e.secondArg >= 2241 && e.secondArg < 2241 + 11 * 12)
        {
            EXPECT_LE (e.valueAsFloat(), 126.0f) << "a character the page refuses";
        }
    }
}

TEST_F (PkSwitchEditingTest, ImportAsksAboutOtherFirmwareAndModels)
{
    connectAndOpen();
    const auto dir = folder();
    juce::Array<PkLayoutData> one;
    one.add (PkLayoutData());
    one.getReference (0).valid = true;
    one.getReference (0).switches[0].tap.valid = true;
    one.getReference (0).switches[0].tap.category = 6;
    ASSERT_EQ (writeLayoutFile (dir.getChildFile ("newer.pklayout"), one, { 16, 40, 0 }), "");
    ASSERT_EQ (writeLayoutFile (dir.getChildFile ("other.pklayout"), one, { 99, 1, 0 }), "");

    struct Case
    {
        const char* file;
        const char* question;
    };
    for (auto c : { Case { "newer.pklayout", "The selected layout was saved from a newer firmware and may not be compatible. Continue?" },
                    Case { "other.pklayout", "The selected layout is from the  and may not be compatible. Continue ? " } })
    {
        // Cancel: nothing written, no further box.
        prompts.clearShown();
        unit->clearLog();
        prompts.answerFile (dir.getChildFile (c.file));
        prompts.answerOkCancel (false);
        page().importLayouts (false);
        waitIdle();
        ASSERT_EQ (shownTexts().size(), 2) << c.file; // the chooser's pattern and the question
        EXPECT_EQ (shownTexts()[1], c.question);
        EXPECT_TRUE (sets (199).empty());

        prompts.answerFile (dir.getChildFile (c.file));
        prompts.answerOkCancel (true);
        page().importLayouts (false);
        waitIdle();
        EXPECT_EQ (footValue (0), 6) << c.file;
        putFoot (0, 0);
    }
}

TEST_F (PkSwitchEditingTest, ExportOfALayoutTheUnitDidNotGiveWritesNothingAndIsToldOnce)
{
    connectAndOpen();
    const auto dir = folder();
    settings()->mruDirectory = dir.getFullPathName();
    // The unit does not answer the layout's name: the copy reads nothing.
    unit->setSilentCommand (26, true);
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuExportLayout);
    prompts.answerFile (dir.getChildFile ("x.pklayout"));
    page().showLayoutMenu();
    ASSERT_TRUE (pollUntil ([&] {
        return shownTexts().contains ("Layout 1 could not be read whole from the unit: nothing was copied.");
    }, 60000)) << shownTexts().joinIntoString (" | ");
    unit->setSilentCommand (26, false);
    for (const auto& shown : prompts.getShown())
        EXPECT_NE (shown.kind, ScriptedUserPrompts::Kind::saveFile) << "no save dialog";
    EXPECT_FALSE (dir.getChildFile ("x.pklayout").exists());
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 0);

    // The failure was told once, by the copy: the next Copy Layout and
    // closing the page do not tell it again as a cancelled export.
    waitIdle();
    prompts.answerMenu (PkSwitchEditor::menuCopyLayout);
    page().showLayoutMenu();
    waitIdle();
    page().deactivate();
    runTicks (3);
    for (const auto& text : shownTexts())
        EXPECT_FALSE (text.startsWith ("The layout export was cancelled")) << text;
}

// A Copy Switch the engine refuses while another copy runs is told, and the
// running copy's end does not fill the clipboard: Paste has nothing to write
// rather than the other switch.
TEST_F (PkSwitchEditingTest, ACopyRefusedWhileAnotherRunsIsToldAndTheRunningCopyFillsNothing)
{
    connectWithATapFunction();
    settle();

    // The unit answers slowly: the first copy is still running when the
    // second is asked for.
    unit->setReplyDelay (40);
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuCopySwitch);
    page().showSwitchMenu (nullptr);
    clickWidget (page().getFootswitch (4));
    ASSERT_EQ (page().getCurrentSwitch(), 4);
    ASSERT_TRUE (manager()->getOperation (OperationId::copySwitch).isRunning());
    prompts.answerMenu (PkSwitchEditor::menuCopySwitch);
    page().showSwitchMenu (nullptr);
    EXPECT_TRUE (shownTexts().contains ("Another copy from the unit is still running: nothing was copied."))
        << shownTexts().joinIntoString (" | ");
    unit->setReplyDelay (0);
    waitIdle();
    EXPECT_FALSE (page().hasSwitchClipboard());

    unit->clearLog();
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuPasteSwitch);
    page().showSwitchMenu (nullptr);
    waitIdle();
    EXPECT_TRUE (sets (199).empty());
    EXPECT_EQ (footValue (4), 0);
}

// In Show-As mode 2 a view change puts another switch under the lit
// footswitch: the function columns held the switch shown before, and until
// the new switch's own values are read nothing is copied from them.
TEST_F (PkSwitchEditingTest, AViewChangeThatSelectsAnotherSwitchForgetsTheReadsOfTheLast)
{
    connectWithATapFunction();
    page().setShowAsMode (2);
    clickWidget (page().getFootswitch (0));
    ASSERT_EQ (page().getCurrentSwitch(), 0);
    ASSERT_TRUE (pollUntil ([&] { return page().getButton ("btnTapCopy")->isEnabled(); }));

    // Switch 10's tap category is never answered.
    silenceFoot (27, 9);
    page().chooseView (1);
    ASSERT_EQ (page().getCurrentSwitch(), 9);
    settle();
    clickWidget (page().getButton ("btnTapCopy"));
    EXPECT_FALSE (page().hasFunctionClipboard()) << "switch 1's tap function taken for switch 10's";
}

TEST_F (PkSwitchEditingTest, ALayoutNamedDotDotIsOfferedAsLayout)
{
    connectAndOpen();
    const auto dir = folder();
    settings()->mruDirectory = dir.getFullPathName();
    onUnit ([] (SimUnitState& s) {
        SimFootController::setText (s, 199, 1944, 32, "..");
        return 0;
    });
    prompts.clearShown();
    prompts.answerMenu (PkSwitchEditor::menuExportLayout);
    page().showLayoutMenu();   // the chooser is cancelled
    waitIdle();
    const auto shown = prompts.getShown();
    ASSERT_FALSE (shown.empty());
    EXPECT_EQ (shown.back().kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (shown.back().initial, dir.getChildFile ("layout"));
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 0);
}

//==============================================================================
TEST_F (PkSwitchEditingTest, SnapshotOfASwitchBeingEdited)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int k = 0; k < 12; ++k)
        {
            SimFootController::setValue (s, 199, k, 1 + k % 8);
            SimFootController::setValue (s, 199, 972 + k, 5);
            SimFootController::setValue (s, 199, 4618 + k, 1 + k % 11);
        }
        SimFootController::setValue (s, 199, 0, 4);
        SimFootController::setValue (s, 199, 108, 1);
        SimFootController::setValue (s, 199, 216, 2);
        SimFootController::setValue (s, 199, 4618, 5);
        SimFootController::setText (s, 199, 2241, 11, "LEAD");
        SimFootController::setValue (s, 200, 960 + 7, 2);
        return 0;
    });
    connectAndOpen();
    ASSERT_TRUE (pollUntil ([&] { return dd ("ddTapValue3")->isVisible() && page().getEffectiveRing (11) == 1; }));
    ASSERT_TRUE (pollUntil ([&] {
        return page().getFootswitch (0)->getLabel (FootswitchCtrl::Label::tapLcd)->getText() == "LEAD";
    }));
    settle();

    const auto shot = testsupport::takeSnapshot (page(), "pk-switch-editing", testsupport::darkBackground);
    auto ringArea = [&] (int widget) {
        auto* footswitch = page().getFootswitch (widget);
        return footswitch->getRingBounds() + footswitch->getPosition();
    };
    // Switch 1's own blue ring; switch 2's red one (its own colour 2 is
    // orange: the unit's value 1 + 1 % 11).
    EXPECT_GT (shot.countPixels (ringArea (0), juce::Colour (0xff1e88e5), 12), 40);
    EXPECT_EQ (shot.countPixels (ringArea (0), juce::Colour (0xffe53935), 12), 0);
    EXPECT_GT (shot.countPixels (ringArea (1), juce::Colour (0xfffb8c00), 16), 40);
    // The blue swatch is lit and carries the selection mark (a light frame).
    auto* blue = page().getButton ("swatch5");
    ASSERT_NE (blue, nullptr);
    EXPECT_TRUE (blue->getToggleState());
    EXPECT_GT (shot.countPixels (blue->getBounds(), juce::Colour (0xffe4e4e4), 12), 40);
    EXPECT_EQ (shot.countPixels (page().getButton ("swatch1")->getBounds(), juce::Colour (0xffe4e4e4), 12), 0);
    // The unit's LCD text on switch 1, the value fields of "Chan Select".
    EXPECT_EQ (page().getFootswitch (0)->getLabel (FootswitchCtrl::Label::tapLcd)->getText(), "LEAD");
    EXPECT_TRUE (dd ("ddTapValue2")->isVisible());
    EXPECT_EQ (dd ("ddTapValue2")->getParamName(), "Channel Select");
    // The function area's fill, and the custom label field lit (enabled)
    // for the tap column and dimmed for the hold column.
    EXPECT_TRUE (shot.hasColourAt (1000, 760, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (dd ("ddTapCustom")->isEnabled());
    EXPECT_FALSE (dd ("ddHoldCustom")->isEnabled());
}
} // namespace apptest::pkswitchediting
