#include <gtest/gtest.h>

#include "modelsvc/demo/ChipList.h"
#include "modelsvc/demo/CreatorList.h"
#include "modelsvc/demo/Field.h"
#include "modelsvc/demo/SuggestPicker.h"
#include "modelsvc/demo/TabBar.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace demoinputwidgetstest
{
using testsupport::pumpUntil;
using testsupport::WidgetWindow;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

// A parent that counts how often it is laid out and gives its picker the
// height the picker asks for, as the sections do.
class Host : public juce::Component
{
public:
    void resized() override
    {
        ++layouts;
        if (picker != nullptr)
            picker->setBounds (10, 10, 400, picker->preferredHeight());
    }
    int layouts = 0;
    ui::SuggestPicker* picker = nullptr;
};

struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
};

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });
    return items;
}

// A picker in a real window with scripted menus; the fetcher keeps every
// query and its completion for the test to answer.
class DemoSuggestPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setBounds (0, 0, 420, 110);
        picker = std::make_unique<ui::SuggestPicker> ("Tags", "Add a tag", [this] (const juce::String& q, auto done) {
            queries.add (q);
            completions.push_back (std::move (done));
        });
        picker->setBounds (10, 10, 400, 88);
        picker->setLookAndFeel (&lookAndFeel);
        picker->onChange = [this] { ++changes; };
        host.addAndMakeVisible (*picker);
        host.picker = picker.get();
        window = std::make_unique<WidgetWindow> (host, ui::theme::background);
        window->click (picker->editor, { 30.0f, 18.0f });
    }

    void TearDown() override
    {
        window.reset();
        host.picker = nullptr;
        if (picker != nullptr)
            picker->setLookAndFeel (nullptr);
        picker.reset();
        drainPosted();
    }

    // Lets the editor's text-change message start the pause, then waits the
    // pause out.
    void waitOutThePause()
    {
        drainPosted();
        ASSERT_TRUE (pumpUntil ([this] { return ! picker->isWaitingForPause(); }, 5000));
        drainPosted();
    }

    int menusShown() const
    {
        int n = 0;
        for (const auto& s : prompts.getShown())
            n += s.kind == ScriptedUserPrompts::Kind::menu ? 1 : 0;
        return n;
    }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    ui::ThemeLookAndFeel lookAndFeel;
    Host host;
    std::unique_ptr<ui::SuggestPicker> picker;
    std::unique_ptr<WidgetWindow> window;
    juce::StringArray queries;
    std::vector<ui::SuggestPicker::Completion> completions;
    int changes = 0;
};

TEST_F (DemoSuggestPickerTest, TypingAsksOnceForTheTextAfterThePause)
{
    window->typeText ("tw");
    window->typeText ("e");
    ASSERT_TRUE (pumpUntil ([this] { return queries.size() > 0; }, 5000));
    waitOutThePause();
    EXPECT_EQ (queries, juce::StringArray ({ "twe" }));

    // The same query again: nothing new.
    window->pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    window->typeText ("e");
    waitOutThePause();
    EXPECT_EQ (queries.size(), 1);

    // Only blanks: nothing.
    picker->editor.clear();
    window->typeText ("   ");
    waitOutThePause();
    EXPECT_EQ (queries.size(), 1);
    EXPECT_EQ (picker->editor.getText(), "   ");
}

TEST_F (DemoSuggestPickerTest, ReturnAddsTheTrimmedTextOnce)
{
    for (int round = 0; round < 2; ++round)
    {
        window->typeText (" crunch ");
        window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        // The editor hands Return on through the message queue.
        drainPosted();
        EXPECT_EQ (picker->selectedValues, juce::StringArray ({ "crunch" })) << round;
        EXPECT_TRUE (picker->editor.isEmpty()) << round;
        EXPECT_EQ (changes, 1) << round;
    }
    ASSERT_EQ (picker->getChips().size(), 1u);
    EXPECT_EQ (picker->getHeight(), 88);
    EXPECT_EQ (picker->getChips()[0]->getButtonText(), "crunch  " + juce::String::charToString (0x00D7));

    // A second chip, while the picker keeps its height, is laid out too.
    window->typeText ("clean");
    window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    drainPosted();
    ASSERT_EQ (picker->getChips().size(), 2u);
    EXPECT_EQ (picker->getChips()[1]->getBounds(),
               juce::Rectangle<int> (picker->getChips()[0]->getRight() + 4, 64,
                                     ui::theme::textWidth (ui::theme::font (12.0f), picker->getChips()[1]->getButtonText()) + 20, 24));
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (picker->getChips()[0]->getTooltip(), "Remove crunch");
    EXPECT_EQ (ui::theme::getStyle (*picker->getChips()[0]), 1);
    drainPosted();
    EXPECT_TRUE (queries.isEmpty());
}

TEST_F (DemoSuggestPickerTest, AChosenSuggestionIsAddedAndTheEditorCleared)
{
    picker->setValues ({ "crunch" });
    window->typeText ("cr");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 1; }, 5000));
    prompts.answerMenu (2);
    completions[0] ({ { "crunch", "12 tones" }, { "crisp", "" }, { "cream", "3 tones" } });

    ASSERT_EQ (menusShown(), 1);
    const auto items = itemsOf (prompts.getLastMenu());
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "crunch   12 tones");
    EXPECT_FALSE (items[0].enabled);
    EXPECT_EQ (items[1].text, "crisp");
    EXPECT_TRUE (items[1].enabled);
    EXPECT_EQ (items[2].id, 3);
    const auto options = prompts.getLastMenuOptions();
    EXPECT_EQ (options.getTargetComponent(), &picker->editor);
    EXPECT_EQ (options.getMinimumWidth(), picker->editor.getWidth());
    EXPECT_EQ (options.getTargetScreenArea(), picker->editor.getScreenBounds());

    // The answer comes through the message queue, never inside the call.
    EXPECT_EQ (picker->selectedValues.size(), 1);
    ASSERT_TRUE (pumpUntil ([this] { return picker->selectedValues.size() == 2; }, 5000));
    EXPECT_EQ (picker->selectedValues, juce::StringArray ({ "crunch", "crisp" }));
    EXPECT_TRUE (picker->editor.isEmpty());
    EXPECT_TRUE (picker->getLastQuery().isEmpty());
    EXPECT_TRUE (picker->editor.hasKeyboardFocus (false));
    EXPECT_EQ (changes, 1);

    // An empty answer and a dismissed menu change nothing.
    window->typeText ("cl");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 2; }, 5000));
    completions[1] ({});
    EXPECT_EQ (menusShown(), 1);
    window->typeText ("e");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 3; }, 5000));
    completions[2] ({ { "clean", "" } });
    drainPosted();
    EXPECT_EQ (menusShown(), 2);
    EXPECT_EQ (picker->selectedValues.size(), 2);
    EXPECT_EQ (picker->editor.getText(), "cle");
}

// The menu is a window of its own: it is drawn in the picker's theme, not
// in the framework's default look.
TEST_F (DemoSuggestPickerTest, TheSuggestionMenuIsDrawnInThePickersTheme)
{
    window->typeText ("cr");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 1; }, 5000));
    completions[0] ({ { "crunch", "12 tones" } });
    ASSERT_EQ (menusShown(), 1);

    // The menu as the desktop would show it.
    prompts.getLastMenu().showMenuAsync (prompts.getLastMenuOptions());
    drainPosted();
    juce::Component* menuWindow = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != nullptr && c->isShowing() && ! c->isParentOf (&host))
            menuWindow = c;
    ASSERT_NE (menuWindow, nullptr);
    EXPECT_EQ (&menuWindow->getLookAndFeel(), &lookAndFeel);
    juce::PopupMenu::dismissAllActiveMenus();
    drainPosted();
}

TEST_F (DemoSuggestPickerTest, AnAnswerForAnOlderQueryIsDropped)
{
    window->typeText ("am");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 1; }, 5000));
    window->typeText ("p");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 2; }, 5000));
    EXPECT_EQ (queries, juce::StringArray ({ "am", "amp" }));

    completions[0] ({ { "ambient", "" } });
    EXPECT_EQ (menusShown(), 0);
    completions[1] ({ { "amp", "" } });
    EXPECT_EQ (menusShown(), 1);
    drainPosted();

    // After the picker is gone an answer is dropped too.
    window->typeText ("s");
    ASSERT_TRUE (pumpUntil ([this] { return completions.size() == 3; }, 5000));
    window.reset();
    host.picker = nullptr;
    picker->setLookAndFeel (nullptr);
    picker.reset();
    completions[2] ({ { "amps", "" } });
    EXPECT_EQ (menusShown(), 1);
}

// A chip removes its own value from inside its click; the old chips go
// through the message queue afterwards.
TEST_F (DemoSuggestPickerTest, ChipsRemoveTheirValues)
{
    picker->setValues ({ "crunch", "clean" });
    EXPECT_EQ (changes, 0);
    ASSERT_EQ (picker->getChips().size(), 2u);
    EXPECT_EQ (picker->preferredHeight(), 88);

    const auto font = ui::theme::font (12.0f);
    const int firstWidth = ui::theme::textWidth (font, picker->getChips()[0]->getButtonText()) + 20;
    EXPECT_EQ (picker->getChips()[0]->getBounds(), juce::Rectangle<int> (0, 64, firstWidth, 24));
    EXPECT_EQ (picker->getChips()[1]->getX(), firstWidth + 4);

    const auto shot = testsupport::takeSnapshot (host, "demo-suggest-picker-chips", ui::theme::background);
    EXPECT_TRUE (shot.hasColourAt (10 + 2, 10 + 64 + 12, ui::theme::border, 40));

    const int layouts = host.layouts;
    window->click (*picker->getChips()[0], { 8.0f, 12.0f });
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (host.layouts, layouts + 1);
    EXPECT_EQ (picker->selectedValues, juce::StringArray ({ "clean" }));
    drainPosted();

    window->click (*picker->getChips()[0], { 8.0f, 12.0f });
    drainPosted();
    EXPECT_EQ (changes, 2);
    EXPECT_TRUE (picker->getChips().empty());
    EXPECT_EQ (picker->preferredHeight(), 58);
    EXPECT_EQ (picker->getHeight(), 58);
}

TEST (DemoSuggestPickerLayout, ChipsBeyondTheWidthGetNoWidth)
{
    ui::SuggestPicker picker ("Makes", "Add a make", nullptr);
    picker.setBounds (0, 0, 120, 88);
    picker.setValues ({ "Harrowgate", "Elmstead", "Quillon" });
    const auto font = ui::theme::font (12.0f);
    const int first = juce::jmin (120, ui::theme::textWidth (font, picker.getChips()[0]->getButtonText()) + 20);
    const int second = juce::jmin (120 - first - 4, ui::theme::textWidth (font, picker.getChips()[1]->getButtonText()) + 20);
    EXPECT_EQ (picker.getChips()[0]->getWidth(), first);
    EXPECT_EQ (picker.getChips()[1]->getWidth(), juce::jmax (0, second));
    EXPECT_EQ (picker.getChips()[2]->getWidth(), 0);
    EXPECT_EQ (picker.editor.getBounds(), juce::Rectangle<int> (0, 22, 120, 36));
}

//==============================================================================
std::vector<t3k::PublicUser> creators (int count)
{
    std::vector<t3k::PublicUser> list;
    for (int i = 0; i < count; ++i)
    {
        t3k::PublicUser u;
        u.username = "creator" + juce::String (i);
        u.display_name = "Creator " + juce::String (i);
        u.is_verified = i % 2 == 0;
        u.tones_count = i;
        u.models_count = 10 * i + 1;
        u.downloads_count = 1;
        list.push_back (u);
    }
    return list;
}

TEST (DemoCreatorList, RowsStatesAndClicks)
{
    ui::CreatorList list;
    list.setBounds (10, 10, 400, 300);
    std::vector<juce::String> clicked;
    list.onCreatorClicked = [&] (const t3k::PublicUser& u) { clicked.push_back (u.username); };

    list.setLoading();
    EXPECT_EQ (list.emptyText(), "Loading...");
    list.setCreators (creators (5));
    EXPECT_FALSE (list.loading);
    ASSERT_EQ (list.rows.size(), 5u);
    EXPECT_EQ (list.content.getHeight(), 332);
    EXPECT_EQ (list.content.getWidth(), 396);
    EXPECT_EQ (list.rows[3]->getBounds(), juce::Rectangle<int> (0, 204, 396, 60));
    EXPECT_EQ (list.rows[3]->badge.getBounds(), juce::Rectangle<int> (14, 8, 368, 34));
    EXPECT_TRUE (list.rows[3]->badge.isLarge());
    EXPECT_EQ (list.rows[1]->statisticsLine(),
               "1 tone" + ui::theme::separator + "11 models" + ui::theme::separator + "1 download");

    WidgetWindow window (list, ui::theme::background);
    // Through the badge: it lets the click reach the row.
    window.moveTo (*list.rows[1], { 30.0f, 20.0f });
    EXPECT_TRUE (list.rows[1]->hovered);
    const auto hovered = testsupport::takeSnapshot (list, "demo-creator-list", ui::theme::background);
    EXPECT_TRUE (hovered.hasColourAt (200, 68, ui::theme::surface.overlaidWith (ui::theme::accent.withAlpha ((juce::uint8) 0x99)), 30));
    EXPECT_TRUE (hovered.hasColourAt (200, 0, ui::theme::border, 30));
    window.click (*list.rows[1], { 30.0f, 20.0f });
    window.moveAway();
    EXPECT_FALSE (list.rows[1]->hovered);
    EXPECT_EQ (clicked, std::vector<juce::String> ({ "creator1" }));

    // A click that refills the list from inside the row's own click.
    list.onCreatorClicked = [&] (const t3k::PublicUser&) { list.setCreators (creators (2)); };
    window.click (*list.rows[4], { 30.0f, 20.0f });
    drainPosted();
    EXPECT_EQ (list.rows.size(), 2u);
    EXPECT_EQ (list.content.getHeight(), 128);

    list.setCreators ({});
    EXPECT_EQ (list.emptyText(), "No creators found.");
    EXPECT_EQ (list.content.getHeight(), 0);
    const auto empty = testsupport::takeSnapshot (list, "demo-creator-list-empty", ui::theme::background);
    EXPECT_GT (empty.countPixels ({ 0, 0, 200, 40 }, ui::theme::textMuted, 40), 0);
    list.setLoading();
    EXPECT_EQ (list.emptyText(), "Loading...");
    EXPECT_TRUE (list.rows.empty());
    drainPosted();
}

TEST (DemoChipList, ChipsFlowAndReportTheirIndex)
{
    ui::ChipList list;
    list.setBounds (0, 0, 300, 200);
    const auto font = ui::theme::font (13.0f);
    // A name that makes its chip at least 400 wide.
    juce::String longName = "Boutique";
    while (ui::theme::textWidth (font, longName + "  12") + 24 < 400)
        longName << " boutique";
    list.setItems ({ "Harrowgate", longName, "Quillon" }, { "31", "12" });
    ASSERT_EQ (list.chips.size(), 3u);
    EXPECT_EQ (list.chips[2]->getButtonText(), "Quillon  ");
    EXPECT_EQ (list.chips[0]->getTooltip(), "Search tones with this");
    const int first = ui::theme::textWidth (font, "Harrowgate  31") + 24;
    EXPECT_EQ (list.chips[0]->getBounds(), juce::Rectangle<int> (0, 0, first, 30));
    EXPECT_EQ (list.chips[1]->getBounds(), juce::Rectangle<int> (0, 36, 296, 30));
    EXPECT_EQ (list.chips[2]->getBounds().getPosition(), juce::Point<int> (0, 72));
    EXPECT_EQ (list.content.getBounds().getWidth(), 296);
    EXPECT_EQ (list.content.getHeight(), 102);

    std::vector<int> clicked;
    list.onChipClicked = [&] (int i) { clicked.push_back (i); };
    WidgetWindow window (list, ui::theme::background);
    window.click (*list.chips[2], { 5.0f, 10.0f });
    EXPECT_EQ (clicked, std::vector<int> ({ 2 }));

    list.setItems ({}, {});
    EXPECT_EQ (list.emptyText(), "No matches.");
    EXPECT_EQ (list.content.getHeight(), 0);
    list.setLoading();
    EXPECT_EQ (list.emptyText(), "Loading...");
    drainPosted();
}

TEST (DemoTabBar, OnlyAnotherTabReports)
{
    ui::TabBar bar ({ "Favorites", "Created", "Downloaded" });
    bar.setBounds (0, 0, 500, 40);
    std::vector<int> reported;
    bar.onTabChanged = [&] (int i) { reported.push_back (i); };
    WidgetWindow window (bar, ui::theme::background);

    const float gapX = (float) bar.tabWidth (0) + 2.0f;
    const float secondX = (float) bar.tabX (1) + 5.0f;
    EXPECT_EQ (bar.tabX (1), bar.tabWidth (0) + 4);
    window.click (bar, { 10.0f, 20.0f });      // the selected tab
    window.click (bar, { gapX, 20.0f });       // the gap between tabs
    window.click (bar, { 490.0f, 20.0f });     // past the last tab
    EXPECT_TRUE (reported.empty());
    window.click (bar, { secondX, 20.0f });
    window.click (bar, { secondX, 20.0f });
    EXPECT_EQ (reported, std::vector<int> ({ 1 }));
    EXPECT_EQ (bar.getSelectedIndex(), 1);

    const auto shot = testsupport::takeSnapshot (bar, "demo-tab-bar", ui::theme::background);
    EXPECT_TRUE (shot.hasColourAt (bar.tabX (1) + 3, 39, ui::theme::accent));
    EXPECT_TRUE (shot.hasColourAt (3, 39, ui::theme::border));
    EXPECT_TRUE (shot.hasColourAt (3, 38, ui::theme::background));
}

TEST (DemoTextStyles, FieldHeadingAndEditor)
{
    juce::ComboBox box;
    ui::Field field ("Gear", box);
    field.setBounds (0, 0, 200, 70);
    EXPECT_EQ (field.caption.getBounds(), juce::Rectangle<int> (0, 0, 200, 18));
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 22, 200, 36));
    EXPECT_EQ (field.caption.findColour (juce::Label::textColourId), ui::theme::textSecondary);
    EXPECT_TRUE (field.caption.getFont().isBold());
    EXPECT_EQ (box.getParentComponent(), &field);

    juce::Label heading;
    ui::styleHeading (heading, "Creators");
    EXPECT_EQ (heading.getText(), "Creators");
    EXPECT_EQ (heading.getFont().getHeight(), 20.0f);
    EXPECT_TRUE (heading.getFont().isBold());
    EXPECT_EQ (heading.findColour (juce::Label::textColourId), ui::theme::textPrimary);
    EXPECT_EQ (heading.getMinimumHorizontalScale(), 1.0f);

    juce::TextEditor editor;
    ui::styleEditor (editor, "Search tones");
    EXPECT_EQ (editor.getTextToShowWhenEmpty(), "Search tones");
    EXPECT_EQ (editor.getFont().getHeight(), 14.0f);
    EXPECT_EQ (editor.getLeftIndent(), 10);
    EXPECT_EQ (editor.getTopIndent(), 8);
    EXPECT_FALSE (editor.isMultiLine());
}
}
