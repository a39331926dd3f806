// Every choice widget has an owner, found by a check and not by a list: the
// drop-downs, typed fields and editable labels record themselves while they
// live (choiceplace::record), and every panel and window the command tables
// reach is opened while the unit is connected. A widget showing there that
// offers a choice with no owner (its own, or a parent that is one) and no
// mark of acting on no unit fails the test by its name and the command that
// opened it, so a panel added later is found without being named here.

#include "ConnectedUnitFixture.h"

#include "app/CommandTables.h"
#include "app/MainContentComponent.h"
#include "platform/Launcher.h"
#include "widgets/ChoicePlaceOwner.h"

#include <iostream>
#include <set>

namespace apptest
{
namespace
{
class ChoiceOwnersTest : public ConnectedUnitFixture
{
protected:
    // Where a widget is: its name and its named parents, up to its window.
    static juce::String pathOf (const juce::Component& widget)
    {
        juce::StringArray names;
        for (auto* c = &widget; c != nullptr; c = c->getParentComponent())
        {
            auto name = c->getName();
            if (name.isEmpty())
                name = "<" + juce::String (typeid (*c).name()) + ">";
            names.insert (0, name);
        }
        return names.joinIntoString (" / ");
    }

    // The widgets showing now that offer a choice and have no owner.
    juce::StringArray unownedShowing()
    {
        juce::StringArray found;
        for (const auto& w : choiceplace::recordedWidgets())
            if (w.widget->isShowing() && (w.offersChoice == nullptr || w.offersChoice()) && ! w.owned())
                found.addIfNotAlreadyThere (juce::String (w.kind) + " " + pathOf (*w.widget));
        return found;
    }

    void closeWhatOpened()
    {
        auto* content = window().getContent();
        if (content == nullptr)
            return;
        content->closeDialogs (true, true);
        content->closeSidePanels (true);
        content->closeToolWindows();
        runTicks (2);
    }
};

// The commands of those tables the walk does not perform, each with its
// reason.
bool leftOutOfTheWalk (int command)
{
    switch (command)
    {
        case 1300: // Quorvel-Bot: the firmware updater takes the unit's ports over
        case 2301: // About...: its box waits in a modal loop of its own, and holds no choice widget
        case 1404: // Pause Communications: ends the connection the walk needs
        case 1405: // Refresh After New Firmware: reads the whole unit anew
            return true;
        default:
            return false;
    }
}
} // namespace

TEST_F (ChoiceOwnersTest, EveryChoiceWidgetOfEveryPanelTheCommandTablesOpenHasAnOwner)
{
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher (launcher);
    connectIdle();
    ASSERT_FALSE (HasFatalFailure());
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    refreshNames();

    juce::StringArray failures;
    const auto look = [&] (const juce::String& opener) {
        for (const auto& widget : unownedShowing())
            failures.addIfNotAlreadyThere (widget + " (after " + opener + ")");
    };
    look ("the start");

    std::set<int> walked;
    for (const auto* table : commandTables)
    {
        for (auto* row = table; row->commandID != kTableEnd; ++row)
        {
            const int command = row->commandID;
            if (command == kMenuSeparator || command == kSubMenuBegin || command == kSubMenuEnd
                || ! walked.insert (command).second || leftOutOfTheWalk (command))
                continue;
            // The tables of the menus that open the panels, windows and
            // dialogs (the others act on the unit, the grid or a browser).
            if (table != toolsMenuTable && table != settingsMenuTable && table != helpMenuTable)
                continue;
            SCOPED_TRACE (juce::String (command) + " " + row->name);
            std::cerr << "walk: " << command << " " << row->name << std::endl;
            target().performFromMenu (command);
            runTicks (5);
            waitIdle();
            look (juce::String (command) + " " + row->name);
            closeWhatOpened();
            // (The device list reopens the ports when it closes.)
            ASSERT_TRUE (pollUntil ([&] { return window().isConnected() && manager()->isIdle(); }, 60000)) << command;
        }
    }
    EXPECT_TRUE (failures.isEmpty()) << "choice widgets with no owner:\n" << failures.joinIntoString ("\n");
}
} // namespace apptest
