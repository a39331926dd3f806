#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/CheckBox.h"
#include "modelsvc/browser/Chip.h"
#include "modelsvc/browser/TextButton.h"
#include "modelsvc/browser/TextField.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace browsercontrolstest
{
using namespace t3b;
using testsupport::pumpUntil;
using testsupport::WidgetWindow;

std::unique_ptr<ChipGroup> makeGroup (const std::vector<bool>& available)
{
    auto group = std::make_unique<ChipGroup> ("Gear");
    const char* const names[] = { "Amp", "Pedal", "Full Rig", "Outboard", "IR" };
    for (size_t i = 0; i < available.size(); ++i)
        group->addChip (std::make_unique<Chip> (names[i], juce::String(), 0xff3b82d6, false, available[i]));
    group->setBounds (10, 10, 560, 50);
    group->layoutChips (8);
    return group;
}

//==============================================================================
// Keys and clicks on a group, through a real window: which chip ends up
// chosen, how often onChange ran, and whether the key was used.
TEST (ChipGroupChoice, KeysAndClicks)
{
    const std::vector<bool> abc { true, false, true };
    const std::vector<bool> onlyMiddle { false, true, false };
    const std::vector<bool> four { true, true, true, true };

    struct Case
    {
        juce::String name;
        std::vector<bool> available;
        int start;
        bool toggleOffToFirst;
        int key;     // a key code, or 0 for a click
        int click;   // the chip clicked when key is 0
        int chosen, changes;
        bool consumed;
    };
    std::vector<Case> cases = {
        { "A, Right", abc, 0, false, juce::KeyPress::rightKey, 0, 2, 1, true },
        { "A, Down", abc, 0, false, juce::KeyPress::downKey, 0, 2, 1, true },
        { "A, End", abc, 0, false, juce::KeyPress::endKey, 0, 2, 1, true },
        { "C, Home", abc, 2, false, juce::KeyPress::homeKey, 0, 0, 1, true },
        { "C, Up", abc, 2, false, juce::KeyPress::upKey, 0, 0, 1, true },
        { "A, Left", abc, 0, false, juce::KeyPress::leftKey, 0, 0, 0, true },
        { "C, End", abc, 2, false, juce::KeyPress::endKey, 0, 2, 0, true },
        { "A, a letter", abc, 0, false, 'x', 0, 0, 0, false },
        { "A, click B", abc, 0, false, 0, 1, 0, 0, true },
        { "A, click C", abc, 0, false, 0, 2, 2, 1, true },
        { "3 chosen, toggle off, click 3", four, 3, true, 0, 3, 0, 1, true },
        { "0 chosen, toggle off, click 0", four, 0, true, 0, 0, 0, 0, true },
        { "2 chosen, no toggle off, click 2", four, 2, false, 0, 2, 2, 0, true },
        { "1 chosen, toggle off, click 2", four, 1, true, 0, 2, 2, 1, true },
    };
    for (const int key : { (int) juce::KeyPress::leftKey, (int) juce::KeyPress::rightKey, (int) juce::KeyPress::upKey,
                           (int) juce::KeyPress::downKey, (int) juce::KeyPress::homeKey, (int) juce::KeyPress::endKey })
        cases.push_back ({ "only the chosen available, key " + juce::String (key), onlyMiddle, 1, false, key, 0, 1, 0, true });

    for (const auto& c : cases)
    {
        auto group = makeGroup (c.available);
        group->setSelectedIndex (c.start);
        ASSERT_EQ (group->selectedIndex, c.start) << c.name;
        group->toggleOffToFirst = c.toggleOffToFirst;
        int changes = 0;
        group->onChange = [&] { ++changes; };

        WidgetWindow window (*group);
        if (c.key != 0)
        {
            group->grabKeyboardFocus();
            ASSERT_TRUE (group->hasKeyboardFocus (false)) << c.name;
            EXPECT_EQ (window.pressKey (juce::KeyPress (c.key)), c.consumed) << c.name;
        }
        else
        {
            auto* chip = group->chips[c.click];
            window.click (*chip, chip->getLocalBounds().toFloat().getCentre());
        }
        EXPECT_EQ (group->selectedIndex, c.chosen) << c.name;
        EXPECT_EQ (changes, c.changes) << c.name;
        for (int i = 0; i < group->chips.size(); ++i)
            EXPECT_EQ (group->chips[i]->getToggleState(), i == c.chosen) << c.name << " chip " << i;
    }
}

TEST (ChipGroupChoice, OutOfRangeChoicesAreIgnored)
{
    auto group = makeGroup ({ true, true });
    int changes = 0;
    group->onChange = [&] { ++changes; };
    for (const int index : { -1, 2, 7, 0 })
        group->setSelectedIndex (index);
    EXPECT_EQ (group->selectedIndex, 0);
    EXPECT_EQ (changes, 0);
    // An unavailable chip can still be chosen by the program.
    auto mixed = makeGroup ({ true, false });
    mixed->setSelectedIndex (1);
    EXPECT_EQ (mixed->selectedIndex, 1);
    EXPECT_EQ (group->addChip (nullptr), 2);
    EXPECT_EQ (group->chips.size(), 2);
}

TEST (ChipGroupLayout, RowWidths)
{
    ChipGroup empty ("Empty");
    empty.setSize (300, 60);
    EXPECT_EQ (empty.layoutChips (8), 0);

    for (const int gap : { 0, 8, 50 })
    {
        auto one = makeGroup ({ true });
        const int w = one->chips[0]->preferredWidth();
        EXPECT_EQ (one->layoutChips (gap), w) << gap;
    }

    auto three = makeGroup ({ true, false, true });
    three->setSize (600, 60);
    const int width = three->layoutChips (10);
    int x = 0;
    for (auto* chip : three->chips)
    {
        EXPECT_EQ (chip->getBounds(), juce::Rectangle<int> (x, 10, chip->preferredWidth(), 40));
        x += chip->preferredWidth() + 10;
    }
    EXPECT_EQ (width, x - 10);

    const Chip dotted ("Amp", "gear-amp", 0xff3b82d6, true, true), plain ("Amp", {}, 0, false, true);
    const int tw = textWidth (theme::font (16.0f), "Amp");
    EXPECT_EQ (dotted.preferredWidth(), tw + 54);
    EXPECT_EQ (plain.preferredWidth(), tw + 32);
}

TEST (ChipGroupFocus, TheMarkFollowsFocus)
{
    auto group = makeGroup ({ true, false, true });
    CheckBox other ("Other");
    other.setBounds (10, 70, 24, 24);
    WidgetWindow window (*group);
    window.add (other);

    for (auto* chip : group->chips)
        EXPECT_FALSE (chip->focusMark);
    group->grabKeyboardFocus();
    ASSERT_TRUE (group->hasKeyboardFocus (false));
    EXPECT_TRUE (group->chips[0]->focusMark);
    EXPECT_FALSE (group->chips[2]->focusMark);

    window.pressKey (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_FALSE (group->chips[0]->focusMark);
    EXPECT_TRUE (group->chips[2]->focusMark);

    other.grabKeyboardFocus();
    ASSERT_TRUE (other.hasKeyboardFocus (false));
    for (auto* chip : group->chips)
        EXPECT_FALSE (chip->focusMark);

    // Choosing without focus marks nothing.
    group->setSelectedIndex (0);
    for (auto* chip : group->chips)
        EXPECT_FALSE (chip->focusMark);
    EXPECT_FALSE (group->chips[0]->getWantsKeyboardFocus());
    EXPECT_EQ (group->chips[1]->getTooltip(), "Not available yet");
}

//==============================================================================
class TextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field = std::make_unique<TextField> (TextFieldStyle::defaults(), "Tags", "Filter by tags");
        field->setBounds (10, 10, 300, 36);
        field->onTextChange = [this] { events.add ("change"); };
        field->onClear = [this] { events.add ("clear"); };
        field->onReturn = [this] { events.add ("return"); };
        window = std::make_unique<WidgetWindow> (*field);
        // Something else to hold the focus, so the field starts in display mode.
        other.setBounds (10, 56, 24, 24);
        window->add (other);
        other.grabKeyboardFocus();
    }

    void TearDown() override
    {
        window.reset();
        field.reset();
    }

    juce::Point<float> clearSpot() const
    {
        return { (float) (field->getWidth() - 8 - 12), (float) field->getHeight() / 2.0f };
    }

    std::unique_ptr<TextField> field;
    std::unique_ptr<WidgetWindow> window;
    CheckBox other { "Other" };
    juce::StringArray events;
};

TEST_F (TextFieldTest, TheClearButtonEmptiesWithoutEditing)
{
    field->setText ("crunch");
    EXPECT_TRUE (events.isEmpty());   // setText notifies nothing
    EXPECT_EQ (field->getText(), "crunch");
    EXPECT_EQ (field->clearButtonBounds(), juce::Rectangle<int> (300 - 8 - 24, 0, 24, 36));

    window->click (*field, clearSpot());
    EXPECT_EQ (field->getText(), "");
    testsupport::pumpPending();
    EXPECT_EQ (events, juce::StringArray ("change", "clear"));
    EXPECT_FALSE (field->isEditing());
    EXPECT_FALSE (field->editor.isVisible());
    EXPECT_TRUE (field->clearButtonBounds().isEmpty());
}

TEST_F (TextFieldTest, WithoutTextTheSameSpotStartsEditing)
{
    window->click (*field, clearSpot());
    EXPECT_TRUE (field->isEditing());
    EXPECT_TRUE (field->editor.isVisible());
    EXPECT_TRUE (field->editor.hasKeyboardFocus (false));
    EXPECT_TRUE (events.isEmpty());
}

TEST_F (TextFieldTest, FocusEditsEscapeLeavesReturnReports)
{
    field->setText ("ab");
    field->grabKeyboardFocus();
    ASSERT_TRUE (field->isEditing());
    EXPECT_TRUE (field->editor.hasKeyboardFocus (false));
    EXPECT_FALSE (field->getWantsKeyboardFocus());
    EXPECT_EQ (field->editor.getCaretPosition(), 2);

    // The editor reports its events through the message loop.
    window->typeText ("c");
    EXPECT_EQ (field->getText(), "abc");
    ASSERT_TRUE (pumpUntil ([&] { return events.size() == 1; }));
    EXPECT_EQ (events, juce::StringArray ("change"));

    window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return events.size() == 2; }));
    EXPECT_EQ (events, juce::StringArray ("change", "return"));
    EXPECT_TRUE (field->isEditing());

    window->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([&] { return ! field->isEditing() && ! field->editor.hasKeyboardFocus (false); }));
    EXPECT_FALSE (field->editor.isVisible());
    EXPECT_TRUE (field->getWantsKeyboardFocus());
    // Whatever the editor still had to report has arrived by now.
    testsupport::pumpPending();
    EXPECT_EQ (events, juce::StringArray ("change", "return"));
    EXPECT_EQ (field->getText(), "abc");

    // Clicking into the text enters edit mode again.
    window->click (*field, { 40.0f, 18.0f });
    EXPECT_TRUE (field->isEditing());
}

TEST_F (TextFieldTest, CursorOverTheClearButton)
{
    struct Case
    {
        const char* name;
        const char* text;
        float x, y;
        bool arrow;
    };
    const float left = 300 - 8 - 24, right = 300 - 8;
    const Case cases[] = {
        { "left edge", "amp", left, 18, true },
        { "top edge", "amp", left + 12, 0, true },
        { "inside", "amp", left + 12, 18, true },
        { "last column", "amp", right - 1, 35, true },
        { "left of it", "amp", left - 1, 18, false },
        { "right edge", "amp", right, 18, false },
        { "in the text", "amp", 40, 18, false },
        { "empty text", "", left + 12, 18, false },
    };
    for (const auto& c : cases)
    {
        field->setText (c.text);
        window->moveTo (*field, { c.x, c.y });
        const auto expected = c.arrow ? juce::MouseCursor::NormalCursor : juce::MouseCursor::IBeamCursor;
        EXPECT_TRUE (field->getMouseCursor() == juce::MouseCursor (expected)) << c.name;
    }
}

TEST (TextFieldLook, StylesAndAreas)
{
    const auto defaults = TextFieldStyle::defaults(), search = TextFieldStyle::search();
    EXPECT_EQ (defaults.background, 0xff121417u);
    EXPECT_TRUE (defaults.clearButton);
    EXPECT_EQ (search.background, theme::black);
    EXPECT_EQ (search.cornerRadius, 18.0f);
    EXPECT_FALSE (search.clearButton);

    struct Case
    {
        bool searchStyle;
        int width;
        juce::Rectangle<int> area;
    };
    const Case cases[] = {
        { false, 300, { 14, 0, 300 - 22 - 24, 30 } },
        { false, 46, { 14, 0, 0, 30 } },   // 24 left before the clear button: nothing
        { false, 47, { 14, 0, 1, 30 } },
        { false, 10, { 14, 0, 0, 30 } },
        { true, 300, { 20, 0, 260, 30 } },
        { true, 30, { 20, 0, 0, 30 } },
    };
    for (const auto& c : cases)
    {
        TextField field (c.searchStyle ? search : defaults, "Search", "Search");
        field.setSize (c.width, 30);
        EXPECT_EQ (field.textArea(), c.area) << c.width;
        EXPECT_EQ (field.editor.getBounds(), c.area) << c.width;
        field.setText ("x");
        EXPECT_EQ (field.clearButtonBounds().isEmpty(), c.searchStyle) << c.width;
    }
}

// A text too long for display mode ends in the ellipsis: only dots at the
// baseline in its last glyph, where the letters stand full height.
TEST (TextFieldLook, ALongTextEndsInAnEllipsis)
{
    TextField field (TextFieldStyle::search(), "Search", "Search");
    field.setSize (200, 40);
    field.setText (juce::String::repeatedString ("H", 60));
    const auto shot = testsupport::takeSnapshot (field, "browser-text-field-ellipsis", testsupport::darkBackground);
    const auto area = field.textArea();
    int lastColumn = -1;
    for (int x = area.getX(); x < field.getWidth(); ++x)
        if (shot.countPixels ({ x, 8, 1, 24 }, juce::Colour (0xffeeeeee), 60) > 0)
            lastColumn = x;
    ASSERT_GT (lastColumn, area.getX());
    EXPECT_LT (lastColumn, area.getRight());
    const juce::Rectangle<int> lastGlyph (lastColumn - 8, 0, 9, 40);
    const int centre = 20;
    EXPECT_EQ (shot.countPixels (lastGlyph.withY (centre - 7).withHeight (5), juce::Colour (0xffeeeeee), 90), 0);
    EXPECT_GT (shot.countPixels (lastGlyph.withY (centre).withHeight (8), juce::Colour (0xffeeeeee), 90), 0);
    // A full-height letter earlier in the line.
    EXPECT_GT (shot.countPixels ({ area.getX(), centre - 7, 30, 5 }, juce::Colour (0xffeeeeee), 90), 0);
}

//==============================================================================
TEST (TextButtonLook, WidthsAndArrow)
{
    struct Case
    {
        const char* text;
        float size;
        bool bold, arrow;
    };
    const Case cases[] = {
        { "Help", 16.0f, false, false },
        { "Help", 16.0f, false, true },
        { "More", 15.0f, true, true },
        { "", 15.0f, false, false },
        { "Clear all filters", 14.0f, false, true },
    };
    for (const auto& c : cases)
    {
        TextButton button (c.text, c.size, theme::textSecondary, theme::white);
        button.bold = c.bold;
        button.showArrow = c.arrow;
        EXPECT_EQ (button.getTitle(), c.text);
        const int tw = textWidth (theme::font (c.size, c.bold), c.text);
        EXPECT_EQ (button.preferredWidth(), tw + (c.arrow ? 20 : 2)) << c.text << " " << c.arrow;
    }

    // The arrow's centre 12 pixels right of the text's end: pointing down it
    // is symmetric about that column, pointing right about the middle row.
    for (const bool down : { true, false })
    {
        TextButton button ("More", 16.0f, 0xffff0000, theme::white);
        button.showArrow = true;
        button.arrowDown = down;
        button.setSize (button.preferredWidth() + 10, 30);
        const int t = textWidth (button.getFont(), "More");
        const auto shot = testsupport::takeSnapshot (button, down ? "browser-text-button-arrow-down" : "browser-text-button-arrow-right");
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = t + 3; x < button.getWidth(); ++x)
                if (shot.pixelAt (x, y).getAlpha() > 100)
                {
                    minX = juce::jmin (minX, x), maxX = juce::jmax (maxX, x);
                    minY = juce::jmin (minY, y), maxY = juce::jmax (maxY, y);
                }
        ASSERT_GE (maxX, 0);
        if (down)
        {
            EXPECT_NEAR ((minX + maxX + 1) / 2.0, t + 12.0, 1.0);
            EXPECT_LT (maxY - minY, maxX - minX);
        }
        else
        {
            EXPECT_NEAR ((minY + maxY + 1) / 2.0, 15.0, 1.0);
            EXPECT_GE (minX, t + 8);
            EXPECT_LE (maxX, t + 17);
        }
    }
}

TEST (CheckBoxLook, IndeterminateDrawsTheBarWhateverTheToggle)
{
    struct Case
    {
        const char* name;
        bool on, indeterminate;
        juce::uint32 corner, bar, tick;
    };
    const juce::uint32 blue = 0xff3b82d6, fill = theme::controlFill, white = theme::white;
    const Case cases[] = {
        { "off", false, false, fill, fill, fill },
        { "off, indeterminate", false, true, blue, white, blue },
        { "on, indeterminate", true, true, blue, white, blue },
        { "on", true, false, blue, blue, white },
    };
    for (const auto& c : cases)
    {
        CheckBox box ("Select model");
        box.setSize (24, 24);
        box.setToggleState (c.on, juce::dontSendNotification);
        box.indeterminate = c.indeterminate;
        const auto shot = testsupport::takeSnapshot (box, juce::String ("browser-check-box-") + c.name);
        // The box is (4, 4, 16, 16), the bar (8, 11, 8, 2); the tick passes
        // through its corner at (10, 14) and clears (10, 12).
        EXPECT_TRUE (shot.hasColourAt (7, 7, juce::Colour (c.corner), 4)) << c.name;
        EXPECT_TRUE (shot.hasColourAt (10, 12, juce::Colour (c.bar), 30)) << c.name;
        EXPECT_TRUE (shot.hasColourAt (10, 14, juce::Colour (c.tick), 30)) << c.name;
    }
    CheckBox box ("Select model");
    EXPECT_FALSE (box.getClickingTogglesState());
    box.setSize (24, 24);
    box.triggerClick();
    testsupport::pumpPending();
    EXPECT_FALSE (box.getToggleState());
}

//==============================================================================
// Chips in their states, text fields in theirs, check boxes and text
// buttons, over the browser's backdrop.
class ControlsGallery : public juce::Component
{
public:
    ControlsGallery()
    {
        const char* const names[] = { "Amp", "Pedal", "Full Rig", "Outboard" };
        const juce::uint32 dots[] = { 0xfff0a030, 0xff4fa3ff, 0xff7ac943, 0xffe05050 };
        for (int i = 0; i < 4; ++i)
        {
            gear.addChip (std::make_unique<Chip> (names[i], i == 0 ? "gear-amp-cab" : "", dots[i], true, i != 2));
            plain.addChip (std::make_unique<Chip> (names[i], juce::String(), 0, false, true));
        }
        gear.setBounds (16, 16, 600, 48);
        gear.layoutChips (10);
        plain.setBounds (16, 72, 600, 48);
        plain.layoutChips (10);
        plain.setSelectedIndex (1);
        addAndMakeVisible (gear);
        addAndMakeVisible (plain);

        placeholderField.setBounds (16, 136, 220, 36);
        textField.setBounds (252, 136, 220, 36);
        textField.setText ("Stack Eight Hundred with a long name");
        editingField.setBounds (488, 136, 220, 36);
        editingField.setText ("plexi");
        searchField.setBounds (16, 184, 456, 40);
        searchField.setText ("crunchy rhythm");
        for (auto* f : { &placeholderField, &textField, &editingField, &searchField })
            addAndMakeVisible (f);

        int x = 16;
        for (int i = 0; i < 4; ++i)
        {
            auto* box = boxes.add (new CheckBox ("Model " + juce::String (i)));
            box->setToggleState (i == 1, juce::dontSendNotification);
            box->indeterminate = i == 2;
            box->setBounds (x, 240, 24, 24);
            addAndMakeVisible (box);
            x += 34;
        }
        x += 20;
        for (int i = 0; i < 4; ++i)
        {
            auto* button = textButtons.add (new TextButton (i == 0 ? "Help" : "More", 16.0f, theme::textSecondary, theme::white));
            button->showArrow = i > 0;
            button->arrowDown = i == 2;
            button->bold = i == 3;
            button->setBounds (x, 240, button->preferredWidth(), 24);
            addAndMakeVisible (button);
            x += button->getWidth() + 20;
        }
        setSize (740, 280);
    }

    // Hover and focus, once the gallery is shown in a window.
    void setStates()
    {
        gear.chips[1]->setState (juce::Button::buttonOver);
        boxes[3]->setState (juce::Button::buttonOver);
        textButtons[3]->setState (juce::Button::buttonOver);
        plain.grabKeyboardFocus();
        editingField.grabKeyboardFocus();
        plain.chips[1]->focusMark = true;
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (theme::backdropBase)); }

    ChipGroup gear { "Gear" }, plain { "Sort" };
    TextField placeholderField { TextFieldStyle::defaults(), "Tags", "Tags" };
    TextField textField { TextFieldStyle::defaults(), "Makes/models", "Makes/models" };
    TextField editingField { TextFieldStyle::defaults(), "Creators", "Creators" };
    TextField searchField { TextFieldStyle::search(), "Search TONE3000", "Search" };
    juce::OwnedArray<CheckBox> boxes;
    juce::OwnedArray<TextButton> textButtons;
};

TEST (BrowserWidgetGallery, ChipsFieldsCheckBoxesAndTextButtons)
{
    ControlsGallery gallery;
    WidgetWindow window (gallery);
    gallery.setStates();
    ASSERT_TRUE (gallery.editingField.isEditing());
    const auto shot = testsupport::takeSnapshot (gallery, "browser-controls-gallery");

    const auto chipPoint = [&] (ChipGroup& group, int index, int x, int y) {
        const auto b = group.chips[index]->getBounds() + group.getPosition();
        return juce::Point<int> (b.getX() + x, b.getY() + y);
    };

    // Chosen: the light outline on top, no fill inside.
    auto p = chipPoint (gallery.gear, 0, gallery.gear.chips[0]->getWidth() / 2, 0);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xffcfcfcf), 12));
    p = chipPoint (gallery.gear, 0, gallery.gear.chips[0]->getWidth() - 10, 30);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (theme::backdropBase), 4));
    // Hovered and at rest.
    p = chipPoint (gallery.gear, 1, gallery.gear.chips[1]->getWidth() - 10, 30);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff353535), 4));
    p = chipPoint (gallery.gear, 3, gallery.gear.chips[3]->getWidth() - 10, 30);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff2c2c2c), 4));
    // Unavailable: faded to 0.45 over the backdrop.
    p = chipPoint (gallery.gear, 2, gallery.gear.chips[2]->getWidth() - 10, 30);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (theme::backdropBase).interpolatedWith (juce::Colour (0xff2c2c2c), 0.45f), 4));
    // The focus mark on the chosen chip of the focused group.
    p = chipPoint (gallery.plain, 1, gallery.plain.chips[1]->getWidth() / 2, 1);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (theme::focusRing), 40));

    // Fields: the border at rest and while editing, the clear icon, and
    // none on the search style.
    const auto& editing = gallery.editingField;
    EXPECT_TRUE (shot.hasColourAt (editing.getX() + 110, editing.getY(), juce::Colour (0xff4a5056), 12));
    const auto& text = gallery.textField;
    EXPECT_TRUE (shot.hasColourAt (text.getX() + 110, text.getY(), juce::Colour (0xff2a2e33), 12));
    EXPECT_GT (shot.countPixels (text.clearButtonBounds() + text.getPosition(), juce::Colour (0xff8b9196), 40), 6);
    EXPECT_GT (shot.countPixels (editing.clearButtonBounds() + editing.getPosition(), juce::Colour (0xff8b9196), 40), 6);
    EXPECT_GT (shot.countPixels (gallery.placeholderField.textArea() + gallery.placeholderField.getPosition(),
                                 juce::Colour (0xff8b9196), 40), 10);
    EXPECT_TRUE (gallery.searchField.clearButtonBounds().isEmpty());

    // The check boxes: off, on, indeterminate, hovered (the lighter outline).
    EXPECT_TRUE (shot.hasColourAt (gallery.boxes[2]->getX() + 10, gallery.boxes[2]->getY() + 12, juce::Colour (theme::white), 30));
    EXPECT_TRUE (shot.hasColourAt (gallery.boxes[3]->getX() + 12, gallery.boxes[3]->getY() + 4, juce::Colour (0xff8a8a8a), 30));
    EXPECT_TRUE (shot.hasColourAt (gallery.boxes[0]->getX() + 12, gallery.boxes[0]->getY() + 4, juce::Colour (0xff6b6b6b), 30));
}
}
