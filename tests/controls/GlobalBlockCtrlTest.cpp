// The global-block link control: its link menu through the user prompts, the
// command it posts, and the link state its value label shows.

#include <gtest/gtest.h>

#include "controls/GlobalBlockCtrl.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace globalblockctrltest
{
namespace
{
struct MenuItemSeen
{
    juce::String path; // "Link/3", "Unlink"
    int id = 0;
    bool enabled = false;
};

void collectItems (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<MenuItemSeen>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            collectItems (*item.subMenu, prefix + item.text + "/", out);
        else if (! item.isSeparator)
            out.push_back ({ prefix + item.text, item.itemID, item.isEnabled });
    }
}

const MenuItemSeen* findItem (const std::vector<MenuItemSeen>& items, const juce::String& path)
{
    for (const auto& item : items)
        if (item.path == path)
            return &item;
    return nullptr;
}

// Counts the change messages the control delivers.
struct ChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};

class GlobalBlockCtrlTest : public ::testing::Test
{
protected:
    GlobalBlockCtrlTest()
    {
        GlobalBlockCtrlProperties record;
        record.hasBounds = true;
        record.bounds = { 8, 306, 128, 52 };
        record.valueLabel.loaded = true;
        record.valueLabel.bounds = { 0, 22, 128, 28 };
        record.valueLabel.useStateColours = true;
        record.valueLabel.normalTextColor = juce::Colour (0xff8c8c8c);
        record.valueLabel.selectedTextColor = juce::Colour (0xfff0a030);
        record.valueLabel.normalBgColor = juce::Colour (0xff2a2b30);
        record.valueLabel.selectedBgColor = juce::Colour (0xff34363c);
        record.nameLabel.loaded = true;
        record.nameLabel.bounds = { 0, 0, 128, 18 };
        record.nameLabel.text = "GLOBAL BLOCK";
        control = createGlobalBlockCtrl (record);
        control->addChangeListener (&changes);
    }

    ~GlobalBlockCtrlTest() override { control->removeChangeListener (&changes); }

    // Shows the menu with the answer queued; the items of the menu shown.
    std::vector<MenuItemSeen> pick (int answer)
    {
        prompts.answerMenu (answer);
        control->showLinkMenu();
        std::vector<MenuItemSeen> items;
        collectItems (prompts.getLastMenu(), {}, items);
        return items;
    }

    void posted (int& code, int& argument)
    {
        testsupport::pumpPending();
        control->getCommand (code, argument);
    }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    std::unique_ptr<GlobalBlockCtrl> control;
    ChangeCounter changes;
};
} // namespace

TEST_F (GlobalBlockCtrlTest, MenuOffersEightSlotsInThreeSubmenusAndUnlinkDisabledWhileUnlinked)
{
    control->setLinkedGlobal (0);
    const auto items = pick (0);

    ASSERT_EQ (items.size(), 25u);
    for (int slot = 1; slot <= 8; ++slot)
    {
        const auto index = slot - 1;
        const auto* link = findItem (items, "Link/" + juce::String (slot));
        const auto* both = findItem (items, "Link-to and Load-from/" + juce::String (slot));
        const auto* load = findItem (items, "Load/" + juce::String (slot));
        ASSERT_TRUE (link != nullptr && both != nullptr && load != nullptr) << slot;
        EXPECT_EQ (link->id, (index << 16) + 1);
        EXPECT_EQ (both->id, (index << 16) + 3);
        EXPECT_EQ (load->id, (index << 16) + 2);
    }
    const auto* unlink = findItem (items, "Unlink");
    ASSERT_NE (unlink, nullptr);
    EXPECT_FALSE (unlink->enabled);
}

TEST_F (GlobalBlockCtrlTest, PickedItemsPostTheirCodeAndArgument)
{
    struct Case
    {
        uint16_t linked;
        juce::String path;
        int code, argument;
    };
    const Case cases[] = {
        { 0, "Link/3", 1, 2 },
        { 0, "Load/8", 2, 7 },
        { 2, "Link-to and Load-from/1", 3, 0 },
        { 5, "Unlink", 4, 5 },
    };

    for (const auto& c : cases)
    {
        control->setLinkedGlobal (c.linked);
        // The first showing finds the item's id, the second picks it.
        const auto items = pick (0);
        const auto* item = findItem (items, c.path);
        ASSERT_NE (item, nullptr) << c.path;
        EXPECT_TRUE (item->enabled) << c.path;

        const int before = changes.count;
        pick (item->id);
        int code = 0, argument = 0;
        posted (code, argument);
        EXPECT_EQ (code, c.code) << c.path;
        EXPECT_EQ (argument, c.argument) << c.path;
        EXPECT_EQ (changes.count, before + 1) << c.path;
    }
}

TEST_F (GlobalBlockCtrlTest, UnavailableSlotDisablesLoadingButNotLinking)
{
    control->setSlotAvailable (2, false);
    const auto items = pick (0);
    EXPECT_TRUE (findItem (items, "Link/3")->enabled);
    EXPECT_FALSE (findItem (items, "Link-to and Load-from/3")->enabled);
    EXPECT_FALSE (findItem (items, "Load/3")->enabled);
    EXPECT_TRUE (findItem (items, "Load/4")->enabled);
}

TEST_F (GlobalBlockCtrlTest, DismissingTheMenuPostsNothing)
{
    pick (0);
    int code = -1, argument = -1;
    posted (code, argument);
    EXPECT_EQ (code, 0);
    EXPECT_EQ (changes.count, 0);
}

TEST_F (GlobalBlockCtrlTest, ValueLabelShowsTheLinkInItsColours)
{
    auto* label = control->getValueLabel();
    ASSERT_NE (label, nullptr);

    control->setLinkedGlobal (0);
    EXPECT_EQ (label->getText(), "(Unlinked)");
    EXPECT_FALSE (label->isSelected());
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xff8c8c8c));

    control->setLinkedGlobal (8);
    EXPECT_EQ (label->getText(), "Linked to: G8");
    EXPECT_TRUE (label->isSelected());
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xfff0a030));
    EXPECT_EQ (changes.count, 0);

    // Block 0 empties the label even while a link is shown.
    control->setBlockId (0);
    EXPECT_TRUE (label->getText().isEmpty());
}

TEST_F (GlobalBlockCtrlTest, NameLabelPressAndReturnKey)
{
    // A press on the name label posts "selected".
    auto* name = control->getNameLabel();
    ASSERT_NE (name, nullptr);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                  juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, name, name,
                                  juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    control->mouseDown (press);
    int code = 0, argument = 0;
    posted (code, argument);
    EXPECT_EQ (code, 5);

    // Return opens the menu and is consumed; other keys are not.
    prompts.answerMenu (0);
    EXPECT_TRUE (control->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (prompts.getNumPendingAnswers(), 0);
    EXPECT_FALSE (control->keyPressed (juce::KeyPress ('a')));

    // Disabled, nothing opens.
    control->setEnabled (false);
    prompts.answerMenu (0);
    EXPECT_FALSE (control->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (prompts.getNumPendingAnswers(), 1);
}
} // namespace globalblockctrltest
