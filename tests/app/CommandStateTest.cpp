// The command state as the running program reads it from the block editor
// (the block it shows, its channel names, its library selection), seen the
// way the user meets it: menus the command manager builds, keys pressed in the
// main window, and invocations the command manager lets through only while
// the command is enabled. Against the simulated unit.
#include "../grid/GridUnitFixture.h"

#include "app/Tier3MenuBarModel.h"
#include "controls/K3DropDownCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/ControlUnitContent.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimBlockCatalogue.h"
#include "widgets/QVLLabelComponent.h"

using namespace gridtest;

namespace
{
constexpr int amp1 = EffectId::firstAmp;
constexpr int reverb1 = EffectId::firstReverb;

// A command item as a menu shows it.
struct Item
{
    bool found = false;
    juce::String text;
    bool enabled = false;
    bool ticked = false;
};

Item findCommand (const juce::PopupMenu& menu, int commandId)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr && item.itemID == commandId)
            return { true, item.text, item.isEnabled, item.isTicked };
    }
    return {};
}

class CommandStateTest : public GridUnitFixture
{
protected:
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }
    ControlUnitContent& strip() { return *window().getContent()->getControlStrip(); }
    juce::ApplicationCommandManager& commands() { return app->get().getCommandManager(); }

    // The Block menu as the menu bar opens it.
    juce::PopupMenu blockMenu() { return strip().getMenuBarModel()->getMenuForIndex (1, "Block"); }

    // A command as any menu of the program shows it: the command manager
    // asks the target for its text, state and tick.
    Item asMenuItem (int commandId)
    {
        juce::PopupMenu menu;
        menu.addCommandItem (&commands(), commandId);
        return findCommand (menu, commandId);
    }

    // Invoked through the command manager, which carries out only an
    // enabled command; false when it refused.
    bool invoke (int commandId)
    {
        juce::ApplicationCommandTarget::InvocationInfo info (commandId);
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::direct;
        const bool done = commands().invoke (info, false);
        testsupport::pumpPending();
        return done;
    }

    bool press (int keyCode, int modifiers = 0)
    {
        const bool used = input->pressKey (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0));
        testsupport::pumpPending();
        return used;
    }

    void click (juce::Component& c)
    {
        input->click (c, c.getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
    }

    // The channels of Amp 1 on the unit set to the amp types 1, 3, 5 ...
    // of its list, so that the editor names each channel by its type; the
    // names, channel by channel.
    juce::StringArray nameAmpChannelsOnUnit()
    {
        const auto* type = SimBlockCatalogue::get().findTypeOfEffect (amp1);
        EXPECT_NE (type, nullptr);
        if (type == nullptr)
            return {};
        const auto& definition = type->params[(size_t) type->variantParam];
        juce::StringArray names;
        onUnit ([&] (SimUnitState& s) {
            for (int c = 0; c < type->channelCount; ++c)
                s.findBlock (amp1)->setWord (c, type->variantParam, definition.wordFromPlain ((float) (2 * c + 1)));
            return 0;
        });
        for (int c = 0; c < type->channelCount; ++c)
            names.add (definition.valueStrings()[2 * c + 1].trim());
        return names;
    }

    int unitWord (int effectId, int paramId)
    {
        return onUnit ([=] (SimUnitState& s) { return (int) s.findBlock (effectId)->getWord (0, paramId); });
    }

    void setUnitWord (int effectId, int paramId, uint16_t word)
    {
        onUnit ([=] (SimUnitState& s) {
            auto* block = s.findBlock (effectId);
            for (int c = 0; c < block->channelCount(); ++c)
                block->setWord (c, paramId, word);
            return 0;
        });
    }
};

// What a state shows of one command: enabled, and the text when given.
struct Shown
{
    int commandId;
    bool enabled;
};
}

//==============================================================================
TEST_F (CommandStateTest, BlockCommandsFollowTheBlockTheEditorShows)
{
    startWithBlocks ({ { pos (2, 3), amp1 }, { pos (2, 6), reverb1 } });
    const auto ampChannelNames = nameAmpChannelsOnUnit();
    ASSERT_GE (ampChannelNames.size(), 2);

    auto* controllersButton = strip().findWidget ("btnControllers");
    ASSERT_NE (controllersButton, nullptr);

    struct Case
    {
        const char* label;
        std::function<void()> bringAbout;
        int editorEffect;
        bool channelATicked;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        { "Amp shown",
          [&] {
              clickCell (2, 3);
              // The unit's block data name the amp's channels.
              ASSERT_TRUE (tickUntil ([&] { return editor().getChannelTypeNames().size() == ampChannelNames.size(); }));
          },
          amp1,
          true,
          { { 1200, true }, { 1201, true }, { 1203, true }, { 1208, true }, { 2550, true }, { 1700, true },
            { 2408, true }, { 2409, true }, { 2511, true } } },
        { "Controllers shown",
          [&] { click (*controllersButton); },
          EffectId::control,
          true,
          { { 1200, false }, { 1201, true }, { 1203, false }, { 1208, true }, { 2550, false }, { 1700, true } } },
        { "Nothing shown",
          [&] { clickCell (4, 9); },
          0,
          false,
          { { 1200, false }, { 1201, false }, { 1203, false }, { 1208, false }, { 2550, false }, { 1700, false },
            { 2408, false }, { 2409, false }, { 2511, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        c.bringAbout();
        tick();
        ASSERT_EQ ((int) editor().getEffectId(), c.editorEffect);

        const auto menu = blockMenu();
        for (const auto& s : c.shown)
        {
            // The Block menu's items, and the built commands as any menu
            // shows them.
            auto item = findCommand (menu, s.commandId);
            if (! item.found)
                item = asMenuItem (s.commandId);
            ASSERT_TRUE (item.found) << s.commandId;
            EXPECT_EQ (item.enabled, s.enabled) << s.commandId << " " << item.text;
        }

        // Channel A to F carry the editor's names of the channels where a
        // menu shows the commands' own names; the current channel is ticked.
        for (int channel = 0; channel < 6; ++channel)
        {
            const auto item = asMenuItem (2408 + channel);
            ASSERT_TRUE (item.found) << channel;
            const auto letter = "Channel " + juce::String::charToString ((juce::juce_wchar) ('A' + channel));
            const bool named = c.editorEffect == amp1 && channel < ampChannelNames.size();
            EXPECT_EQ (item.text, named ? letter + ": " + ampChannelNames[channel] : letter) << channel;
            EXPECT_EQ (item.ticked, c.channelATicked && channel == 0) << channel;
        }

        // The editor's channel menu is one such menu.
        if (c.editorEffect == amp1)
        {
            prompts.answerMenu (0);
            click (*editor().getChannelArrow());
            const auto channelMenu = prompts.getLastMenu();
            for (int channel = 0; channel < juce::jmin (4, ampChannelNames.size()); ++channel)
                EXPECT_TRUE (findCommand (channelMenu, 2408 + channel).text.endsWith (": " + ampChannelNames[channel]))
                    << channel;
        }
    }
}

TEST_F (CommandStateTest, CopyAndPasteOfTheControllersBlockWorkFromTheKeysWhileItIsShown)
{
    startWithBlocks ({ { pos (2, 3), amp1 } });
    auto* controllersButton = strip().findWidget ("btnControllers");
    ASSERT_NE (controllersButton, nullptr);
    click (*controllersButton);
    ASSERT_EQ ((int) editor().getEffectId(), EffectId::control);
    int row = 0, column = 0;
    ASSERT_FALSE (grid().getSelectedCell (row, column));
    ASSERT_EQ (manager()->getBlockClipboardType(), 0);

    // Ctrl+C copies the Controllers block.
    press ('C', juce::ModifierKeys::ctrlModifier);
    runUntilIdle();
    EXPECT_EQ (manager()->getBlockClipboardType(), BlockType::controllers);

    // Paste is on for the Controllers block, and Ctrl+V pastes into it.
    EXPECT_TRUE (findCommand (blockMenu(), 1202).enabled);
    press ('V', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (operation (OperationId::blockPaste).blockId, EffectId::control);
    runUntilIdle();

    // Ctrl+I resets it.
    press ('I', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (operation (OperationId::resetBlock).blockId, EffectId::control);
    runUntilIdle();

    // The channel clipboard of the Controllers block pastes back into it.
    ASSERT_TRUE (invoke (2509));
    runUntilIdle();
    EXPECT_EQ (manager()->getChannelClipboardType(), BlockType::controllers);
    EXPECT_TRUE (asMenuItem (2510).enabled);

    // With the amp shown instead, the Controllers clipboard pastes nowhere.
    clickCell (2, 3);
    ASSERT_EQ ((int) editor().getEffectId(), amp1);
    EXPECT_FALSE (findCommand (blockMenu(), 1202).enabled);
    EXPECT_FALSE (asMenuItem (2510).enabled);
    EXPECT_FALSE (invoke (1202));
}

TEST_F (CommandStateTest, CtrlRAndTheChannelMenuSoftResetTheShownAmpsChannelOnTheUnit)
{
    startWithBlocks ({ { pos (2, 3), amp1 }, { pos (2, 5), reverb1 } });
    constexpr int paramId = 2;
    const int ampDefault = unitWord (amp1, paramId);

    // A reverb shown: Ctrl+R is off and changes nothing.
    clickCell (2, 5);
    ASSERT_EQ ((int) editor().getEffectId(), reverb1);
    setUnitWord (amp1, paramId, (uint16_t) (ampDefault ^ 0x1234));
    EXPECT_FALSE (asMenuItem (2550).enabled);
    press ('R', juce::ModifierKeys::ctrlModifier);
    runUntilIdle();
    EXPECT_EQ (unitWord (amp1, paramId), ampDefault ^ 0x1234);

    // The amp shown: Ctrl+R puts its channel back to the defaults.
    clickCell (2, 3);
    ASSERT_EQ ((int) editor().getEffectId(), amp1);
    const auto item = asMenuItem (2550);
    EXPECT_TRUE (item.enabled);
    EXPECT_EQ (item.text, "Soft Reset Amp Channel");
    press ('R', juce::ModifierKeys::ctrlModifier);
    ASSERT_TRUE (tickUntil ([&] { return unitWord (amp1, paramId) == ampDefault; }));
    runUntilIdle();

    // The editor's channel menu offers it enabled, and its choice goes
    // through the command manager to the unit.
    setUnitWord (amp1, paramId, (uint16_t) (ampDefault ^ 0x0f0f));
    prompts.answerMenu (2550);
    auto* arrow = editor().getChannelArrow();
    ASSERT_NE (arrow, nullptr);
    click (*arrow);
    const auto channelMenu = prompts.getLastMenu();
    const auto menuItem = findCommand (channelMenu, 2550);
    ASSERT_TRUE (menuItem.found);
    EXPECT_TRUE (menuItem.enabled);
    juce::ApplicationCommandTarget::InvocationInfo info (2550);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
    ASSERT_TRUE (commands().invoke (info, true));
    ASSERT_TRUE (tickUntil ([&] { return unitWord (amp1, paramId) == ampDefault; }));
}

TEST_F (CommandStateTest, TheLibraryCommandsFollowTheEntryTheEditorsLibrarySelectorNames)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    clickCell (2, 3);
    auto* selector = editor().getLibraryDropDown();
    ASSERT_NE (selector, nullptr);

    // No entry named: Save As, Rename and Delete are off.
    for (int id : { 1701, 1702, 1703 })
        EXPECT_FALSE (asMenuItem (id).enabled) << id;
    EXPECT_FALSE (invoke (1702));

    // The selector showing a library entry (as the library fills it): on.
    ASSERT_TRUE (selector->setItems ({ "1" }, { "Hall Wash" }, { 5 }, { 0 }, 0));
    for (int id : { 1701, 1702, 1703 })
        EXPECT_TRUE (asMenuItem (id).enabled) << id;

    // An entry with an empty name names none.
    ASSERT_TRUE (selector->setItems ({ "1" }, { "  " }, { 5 }, { 0 }, 0));
    EXPECT_FALSE (asMenuItem (1701).enabled);
}
