// A command is as wide as what it acts on: every command of the command
// tables (and every command the application registers) has its width in the
// one table of command widths, and the menu bar and the command target bind
// a command's menu and its questions and choosers to that width. A command
// that acts on no unit (a setting, a window, a local file) is carried out
// whatever the unit did while its menu or chooser was open (an unplug, a
// re-plug, a connection), and nothing is told; a command that acts on the
// unit is still refused after an unplug, told once.

#include "ConnectedUnitFixture.h"

#include "app/CommandTables.h"
#include "app/DeviceEnumerator.h"
#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "app/Tier3MenuBarModel.h"
#include "controls/CommandPlaceWidths.h"
#include "controls/MenuCommandGuard.h"
#include "grid/ControlUnitContent.h"
#include "perform/TunerContent.h"
#include "support/ActingPrompts.h"
#include "support/ModalActs.h"
#include "widgets/GenericDialogContent.h"

#include <map>
#include <set>
#include <string>

namespace apptest::commandwidthstest
{
namespace
{
const char* const tableNames[numCommandTables] = { "presetMenuTable",       "blockMenuTable",      "toolsMenuTable",
                                                   "settingsMenuTable",     "helpMenuTable",       "sceneMenuTable",
                                                   "channelMenuTable",      "blockLibraryMenuTable", "snapshotsMenuTable",
                                                   "presetBrowserMenuTable", "cabBrowserMenuTable", "performMenuTable" };

// Every command id the command tables name, with where it was found: the
// tables' rows, the ids registered besides them, and the plain items the
// menu bar adds to its Preset and Block menus.
std::map<int, std::string> commandIdsOfTheTables()
{
    std::map<int, std::string> ids;
    for (int t = 0; t < numCommandTables; ++t)
    {
        juce::Array<int> rows;
        EXPECT_TRUE (collectMenuIds (commandTables[t], &rows)) << tableNames[t];
        for (const int id : rows)
            ids.emplace (id, tableNames[t]);
    }
    for (int i = 0; i < numExtraRegisteredCommands; ++i)
        ids.emplace (extraRegisteredCommands[i], "extraRegisteredCommands");
    for (const int id : { K3MenuBarModel::recentPresetItem, K3MenuBarModel::clearRecentPresetsItem,
                          K3MenuBarModel::insertItem, K3MenuBarModel::libraryItem })
        ids.emplace (id, "the menu bar's plain items");
    return ids;
}

int rowsHolding (int id)
{
    int rows = 0;
    for (std::size_t i = 0; i < numCommandWidthRows; ++i)
        rows += id >= commandWidthRows[i].first && id <= commandWidthRows[i].last ? 1 : 0;
    return rows;
}
} // namespace

// The walk of the tables themselves: a command added to a table without its
// width fails here, by id; so does an id two rows claim.
TEST (CommandWidths, EveryCommandOfTheTablesHasExactlyOneWidth)
{
    const auto ids = commandIdsOfTheTables();
    ASSERT_GT (ids.size(), 200u) << "the walk found the tables' commands";
    for (const auto& [id, where] : ids)
    {
        const int rows = rowsHolding (id);
        EXPECT_EQ (rows, 1) << "command " << id << " (" << where << ") is in " << rows
                            << " rows of the command widths (commandWidthRows)";
        EXPECT_TRUE (findCommandPlaceWidth (id).has_value()) << id;
    }
    for (std::size_t i = 0; i < numCommandWidthRows; ++i)
        EXPECT_LE (commandWidthRows[i].first, commandWidthRows[i].last) << "row " << i;
}

// The widths the menus read are the table's: a command's own width wins
// over the menu's, and only an item that is no command takes the menu's.
TEST (CommandWidths, MenusReadTheCommandsOwnWidth)
{
    struct Case
    {
        int command;
        PlaceWidth menuWidth;
        PlaceWidth expected;
    };
    const Case cases[] = {
        { 1312, PlaceWidth::connection, PlaceWidth::none },    // Show Available Devices...
        { 1400, PlaceWidth::connection, PlaceWidth::none },    // Preferences...
        { 2301, PlaceWidth::connection, PlaceWidth::none },    // About...
        { 2302, PlaceWidth::connection, PlaceWidth::none },    // View Release Notes...
        { 1316, PlaceWidth::connection, PlaceWidth::none },    // Get Sysex File Information...
        { 1301, PlaceWidth::none, PlaceWidth::connection },    // Tuner
        { 1118, PlaceWidth::connection, PlaceWidth::preset },  // Save Preset
        { 1206, PlaceWidth::channel, PlaceWidth::scene },      // Bypass/Engage
        { 1208, PlaceWidth::preset, PlaceWidth::channel },     // Reset Current Channel
        { 31000, PlaceWidth::scene, PlaceWidth::scene },       // a panel's own item
    };
    for (const auto& c : cases)
        EXPECT_EQ (commandPlaceWidth (c.command, c.menuWidth), c.expected) << c.command;
}

//==============================================================================
namespace
{
class CommandWidthsOfTheApplication : public ConnectedUnitFixture
{
};
} // namespace

// The walk of what the application registers: every command its command
// manager knows has its width.
TEST_F (CommandWidthsOfTheApplication, EveryRegisteredCommandHasAWidth)
{
    startApplication();
    auto& commands = app->get().getCommandManager();
    ASSERT_GT (commands.getNumCommands(), 200);
    for (int i = 0; i < commands.getNumCommands(); ++i)
    {
        const auto* info = commands.getCommandForIndex (i);
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (rowsHolding (info->commandID), 1)
            << "registered command " << info->commandID << " (" << info->shortName << ") has no single width";
    }
}

//==============================================================================
// The commands of the Tools, Settings and Help menus that act on no unit,
// with their menu (or, for the SysEx information, its chooser) open while
// the unit goes, comes back or connects: each is carried out, and nothing is
// told. Beside them the same with nothing happening, and commands that act
// on the unit, refused after an unplug as before.
namespace
{
enum class Happening
{
    nothing, // the plain path
    unplug,  // the unit goes away
    replug,  // the unit goes away and is plugged in again: another connection
    connect  // the menu opened offline, the unit plugged in and connected
};

enum class OpenWhile
{
    menu,   // the happening while the menu is open
    chooser // the happening while the command's file chooser is open
};

struct WidthCase
{
    const char* name;
    int command;
    int menuIndex; // 0 Preset, 2 Tools, 3 Settings, 4 Help
    Happening happening;
    OpenWhile openWhile;
    // Refused: nothing is done and the one message says why. Otherwise
    // carried out with nothing told.
    const char* refusedWith = nullptr;
};

constexpr const char* menuNames[] = { "Preset", "Block", "Tools", "Settings", "Help" };
constexpr const char* wentOffline = "The unit went offline while the menu was open: nothing was changed.";
constexpr const char* pluggedAgain = "The unit was unplugged and connected again while the menu was open: nothing was changed.";

const WidthCase widthCases[] = {
    { "DevicesPlain", 1312, 2, Happening::nothing, OpenWhile::menu },
    { "DevicesUnplug", 1312, 2, Happening::unplug, OpenWhile::menu },
    { "DevicesReplug", 1312, 2, Happening::replug, OpenWhile::menu },
    { "DevicesConnect", 1312, 2, Happening::connect, OpenWhile::menu },
    { "PreferencesPlain", 1400, 3, Happening::nothing, OpenWhile::menu },
    { "PreferencesUnplug", 1400, 3, Happening::unplug, OpenWhile::menu },
    { "PreferencesReplug", 1400, 3, Happening::replug, OpenWhile::menu },
    { "PreferencesConnect", 1400, 3, Happening::connect, OpenWhile::menu },
    { "AboutPlain", 2301, 4, Happening::nothing, OpenWhile::menu },
    { "AboutUnplug", 2301, 4, Happening::unplug, OpenWhile::menu },
    { "AboutReplug", 2301, 4, Happening::replug, OpenWhile::menu },
    { "AboutConnect", 2301, 4, Happening::connect, OpenWhile::menu },
    { "ReleaseNotesPlain", 2302, 4, Happening::nothing, OpenWhile::menu },
    { "ReleaseNotesUnplug", 2302, 4, Happening::unplug, OpenWhile::menu },
    { "ReleaseNotesReplug", 2302, 4, Happening::replug, OpenWhile::menu },
    { "ReleaseNotesConnect", 2302, 4, Happening::connect, OpenWhile::menu },
    { "SysExInformationPlain", 1316, 2, Happening::nothing, OpenWhile::menu },
    { "SysExInformationUnplug", 1316, 2, Happening::unplug, OpenWhile::menu },
    { "SysExInformationReplug", 1316, 2, Happening::replug, OpenWhile::menu },
    { "SysExInformationConnect", 1316, 2, Happening::connect, OpenWhile::menu },
    { "SysExInformationChooserUnplug", 1316, 2, Happening::unplug, OpenWhile::chooser },
    { "SysExInformationChooserReplug", 1316, 2, Happening::replug, OpenWhile::chooser },
    { "SysExInformationChooserConnect", 1316, 2, Happening::connect, OpenWhile::chooser },
    // Commands that act on the unit: refused as before.
    { "TunerUnplug", 1301, 2, Happening::unplug, OpenWhile::menu, wentOffline },
    { "ManagePresetsReplug", 1302, 2, Happening::replug, OpenWhile::menu, pluggedAgain },
    { "RefreshAfterNewFirmwareUnplug", 1405, 3, Happening::unplug, OpenWhile::menu, wentOffline },
    { "SavePresetUnplug", 1118, 0, Happening::unplug, OpenWhile::menu, wentOffline },
};

juce::String aboutBoxTitleShown;

// Takes the About box's title from inside its modal loop and closes it.
void closeAboutBoxWhenShown()
{
    juce::MessageManager::callAsync ([] {
        auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        if (dialog == nullptr || dynamic_cast<GenericDialogContent*> (dialog->getContentComponent()) == nullptr)
            return;
        aboutBoxTitleShown = dialog->getName();
        dialog->exitModalState (0);
    });
}
class CommandOfItsOwnWidth : public ConnectedUnitFixture, public ::testing::WithParamInterface<WidthCase>
{
protected:
    juce::MenuBarModel& menuBar() { return *window().getContent()->getControlStrip()->getMenuBarModel(); }

    void startFor (Happening happening)
    {
        if (happening != Happening::connect)
        {
            connectIdle();
            return;
        }
        // The unit's ports are not listed yet: the window starts offline.
        SimulatedUnit::Options options;
        options.portName = portName;
        options.plugIn = false;
        unit = std::make_unique<SimulatedUnit> (devices, options);
        startApplication();
        runTicks (3);
        ASSERT_FALSE (window().isConnected());
    }

    void happen (Happening happening)
    {
        switch (happening)
        {
            case Happening::nothing: break;
            case Happening::unplug: unplugUnit(); break;
            case Happening::replug:
                // Back, and done reading it: the commands are not held back
                // by the new connection's first reads.
                replugUnit();
                waitIdle();
                break;
            case Happening::connect:
                plugUnitIn();
                waitIdle();
                break;
        }
    }

    // The menu opened as the bar opens it, the happening made while it is
    // open (or while the chooser the command opens is), the command then
    // invoked from the menu, and the bar closed.
    void chooseAfter (const WidthCase& c)
    {
        menuBar().handleMenuBarActivate (true);
        const auto menu = menuBar().getMenuForIndex (c.menuIndex, menuNames[c.menuIndex]);
        if (c.openWhile == OpenWhile::menu)
            happen (c.happening);
        ASSERT_FALSE (HasFatalFailure());
        prompts.clearShown();
        // The About box is modal: taken and closed from inside its loop.
        if (c.command == 2301)
            closeAboutBoxWhenShown();
        juce::ApplicationCommandTarget::InvocationInfo info (c.command);
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
        if (c.openWhile == OpenWhile::chooser)
        {
            testsupport::ActingPrompts acting (prompts);
            acting.actDuringNext (ScriptedUserPrompts::Kind::openFile, [&] { happen (c.happening); });
            app->get().getCommandManager().invoke (info, false);
            EXPECT_TRUE (acting.hasActed()) << c.name << ": no chooser opened";
        }
        else
        {
            app->get().getCommandManager().invoke (info, false);
        }
        menuBar().handleMenuBarActivate (false);
        testsupport::pumpPending();
        runTicks (2);
    }

    int toldCount() const
    {
        int told = 0;
        for (const auto& text : prompts.getShownTexts())
            told += text.contains ("while the menu was open") || text.contains ("while the question was open") ? 1 : 0;
        return told;
    }
};

} // namespace

TEST_P (CommandOfItsOwnWidth, IsCarriedOutWhateverTheUnitDidUnlessItActsOnTheUnit)
{
    const auto& c = GetParam();
    startFor (c.happening);
    ASSERT_FALSE (HasFatalFailure());

    const auto syx = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("info/some.syx");
    ASSERT_TRUE (syx.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (syx.replaceWithData ("\xF0\x01\x02\xF7", 4));
    if (c.command == 1316)
        prompts.answerFile (syx);
    aboutBoxTitleShown = {};

    chooseAfter (c);
    ASSERT_FALSE (HasFatalFailure());

    auto* content = window().getContent();
    const auto texts = prompts.getShownTexts().joinIntoString (" | ");
    if (c.refusedWith != nullptr)
    {
        EXPECT_EQ (toldCount(), 1) << c.name << ": " << texts;
        EXPECT_TRUE (promptShownContaining (c.refusedWith)) << c.name << ": " << texts;
        if (c.command == 1301)
        {
            EXPECT_FALSE (content->getTuner() != nullptr && content->getTuner()->isVisible()) << c.name;
        }
        return;
    }

    EXPECT_EQ (toldCount(), 0) << c.name << ": " << texts;
    EXPECT_FALSE (promptShownContaining ("Nothing was")) << c.name << ": " << texts;
    switch (c.command)
    {
        case 1312:
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return content->getDeviceList()->isVisible(); })) << c.name;
            break;
        case 1400:
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return content->getPreferences()->isVisible(); })) << c.name;
            break;
        case 2301:
            EXPECT_EQ (aboutBoxTitleShown, MainAppWindow::getAboutTitle()) << c.name;
            break;
        case 2302:
            EXPECT_TRUE (target().getReleaseNotes().isOpen()) << c.name;
            target().closeReleaseNotes();
            break;
        case 1316:
        {
            bool described = false;
            for (const auto& shown : prompts.getShown())
                described = described
                            || (shown.title == "Sysex Information" && shown.text.startsWith (syx.getFullPathName()));
            EXPECT_TRUE (described) << c.name << ": " << texts;
            break;
        }
        default:
            ADD_FAILURE() << "no check for command " << c.command;
    }
}

INSTANTIATE_TEST_SUITE_P (NoUnitAndTheUnit, CommandOfItsOwnWidth, ::testing::ValuesIn (widthCases),
                          [] (const ::testing::TestParamInfo<WidthCase>& info) { return std::string (info.param.name); });
} // namespace apptest::commandwidthstest
