// The places prompts are bound to, end to end on the connected application:
// a question, chooser or menu opened while the unit is connected without a
// place fails the test that opens it; an answer whose place no longer holds
// (another preset, scene or channel, the unit gone, or plugged in again)
// gives the cancelling answer and tells once; a place as wide as the action
// lets a move that does not touch it through.

#include "ConnectedUnitFixture.h"

#include "controls/ChoicePlaces.h"
#include "controls/MenuCommandGuard.h"
#include "controls/UnitPlace.h"
#include "model/EffectIdentifiers.h"
#include "widgets/ChoicePlaceOwner.h"

#include <gtest/gtest-spi.h>

namespace apptest
{
namespace
{
class PromptPlaceTest : public ConnectedUnitFixture
{
protected:
    int toldContaining (const juce::String& part) const
    {
        int count = 0;
        for (const auto& text : prompts.getShownTexts())
            count += text.contains (part) ? 1 : 0;
        return count;
    }

    void changePresetAtTheUnit()
    {
        const int next = onUnit ([] (SimUnitState& s) { return (s.getCurrentPreset() + 1) % s.getPresetCount(); });
        onUnit ([next] (SimUnitState& s) { return s.changePreset (next); });
        int current = -1;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentPresetNumber (current) && current == next; }));
    }

    void changeSceneAtTheUnit()
    {
        const int next = onUnit ([] (SimUnitState& s) { return (s.getCurrentScene() + 1) % 8; });
        onUnit ([next] (SimUnitState& s) { return s.changeScene (next); });
        int current = -1;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentScene (current) && current == next; }));
    }
};
} // namespace

// The check walks the code: any question, chooser or menu opened while a
// unit is connected, with no place of its owner open, fails the running
// test, whichever site opened it.
TEST_F (PromptPlaceTest, APromptOpenedWhileConnectedWithoutAPlaceFailsTheTest)
{
    connectIdle();
    EXPECT_NONFATAL_FAILURE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Unbound?"),
                             "bound to no place");
    EXPECT_NONFATAL_FAILURE (UserPrompts::get().showMenu (juce::PopupMenu(), {}), "bound to no place");
    EXPECT_NONFATAL_FAILURE (UserPrompts::get().chooseFileToOpen ("Open", {}, "*.syx"), "bound to no place");

    // With a place open, the same prompts pass; so does one whose answer
    // acts on nothing of the unit.
    {
        const PromptPlace place (manager(), "the question", PlaceWidth::preset);
        EXPECT_FALSE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Bound?"));
    }
    {
        const auto place = PromptPlace::unitIndependent();
        EXPECT_EQ (UserPrompts::get().showMenu (juce::PopupMenu(), {}), 0);
    }
}

// The check above is the tests' own; the program fails closed by itself: a
// question, chooser or menu opened while a unit is connected with no place
// of its own gives its cancelling answer whatever the person answers, and
// tells once, naming the prompt. A prompt marked as acting on no unit, and
// one opened offline, go on.
TEST_F (PromptPlaceTest, APromptWithNoPlaceOfItsOwnWhileConnectedDeliversNothingAndTellsOnce)
{
    connectIdle();
    const auto chosen = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("chosen.syx");
    juce::PopupMenu menu;
    menu.addItem (3, "Unbound item");
    {
        // (The tests' reporter would fail the test at the opening: here the
        // answer is what is looked at.)
        const auto reporter = UserPrompts::setUnboundReporter (nullptr);
        prompts.answerOkCancel (true);
        EXPECT_FALSE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Unbound?"));
        prompts.answerMenu (3);
        EXPECT_EQ (UserPrompts::get().showMenu (menu, {}), 0);
        prompts.answerFile (chosen);
        EXPECT_EQ (UserPrompts::get().chooseFileToOpen ("Open Unbound", {}, "*.syx"), juce::File());
        int delivered = -1;
        prompts.answerMenu (3);
        UserPrompts::get().showMenuAsync (menu, {}, [&] (int item) { delivered = item; });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return delivered != -1; }));
        EXPECT_EQ (delivered, 0);
        UserPrompts::setUnboundReporter (reporter);
    }
    testsupport::pumpPending();
    EXPECT_EQ (toldContaining ("The question \"Unbound?\" was opened with no place of the unit to act on: nothing was changed."), 1)
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_EQ (toldContaining ("The menu (\"Unbound item\") was opened with no place of the unit to act on"), 2)
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_EQ (toldContaining ("The chooser \"Open Unbound\" was opened with no place"), 1)
        << prompts.getShownTexts().joinIntoString (" | ");

    // The plain paths: a prompt that acts on no unit, and one with its place.
    prompts.clearShown();
    {
        const auto place = PromptPlace::unitIndependent();
        prompts.answerOkCancel (true);
        EXPECT_TRUE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Local?"));
        prompts.answerMenu (3);
        EXPECT_EQ (UserPrompts::get().showMenu (menu, {}), 3);
    }
    {
        const PromptPlace place (manager(), "the question", PlaceWidth::preset);
        prompts.answerFile (chosen);
        EXPECT_EQ (UserPrompts::get().chooseFileToOpen ("Open Bound", {}, "*.syx"), chosen);
    }
    testsupport::pumpPending();
    EXPECT_TRUE (! prompts.getShownTexts().joinIntoString (" | ").contains ("nothing was changed"))
        << prompts.getShownTexts().joinIntoString (" | ");
}

// A block's place taken before the engine has read the block's channel in
// the preset (its records' reply held at the unit) binds the channel the
// pages show then: a switch at the unit before the reply comes drops a
// choice about the block, told once, and a menu command as wide as the
// channel; with no switch, both go on once the channel is read.
class UnreadChannelPlaceTest : public PromptPlaceTest
{
protected:
    void takePlacesBeforeTheChannelIsRead (bool switched)
    {
        const uint16_t block = EffectId::firstAmp;
        constexpr int nextChannelCommand = 1207;
        connectIdle();
        ASSERT_FALSE (HasFatalFailure());
        // Amp 1 on channel A in the scene shown, read.
        onUnit ([block] (SimUnitState& s) {
            s.setChannelInScene (block, s.getCurrentScene(), 0);
            return s.changeScene (s.getCurrentScene());
        });
        int channel = -1;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getBlockChannel (block, channel) && channel == 0; }));

        // The unit's answers with the blocks' records are held back: once
        // the engine's next round of them ran out, it knows no channel.
        unit->setSilentCommand (1, true);
        ASSERT_TRUE (pollUntil ([&] { return ! manager()->getBlockChannel (block, channel); }, 120000))
            << "the block's channel stayed read";

        prompts.clearShown();
        const auto valuePlace = blockChoicePlaceOf (UnitPlace::capture (BoundPrompt::valueMenu, manager(), block), manager());
        const auto cellPlace = UnitPlace::capture (BoundPrompt::gridCellMenu, manager(), block);
        MenuCommandGuard::holdPlace (manager(), cellPlace, PlaceWidth::preset,
                                     makePlaceTeller (manager(), cellPlace, "the block's menu"));
        if (switched)
            onUnit ([block] (SimUnitState& s) {
                s.setChannelInScene (block, s.getCurrentScene(), 1);
                return s.changeScene (s.getCurrentScene());
            });
        unit->setSilentCommand (1, false);
        const int expected = switched ? 1 : 0;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getBlockChannel (block, channel) && channel == expected; }, 120000))
            << "the block's channel was not read again";

        EXPECT_EQ (choiceplace::deliver (valuePlace), ! switched);
        EXPECT_EQ (MenuCommandGuard::allowsCommand (nextChannelCommand), ! switched);
        MenuCommandGuard::releaseNow();
        testsupport::pumpPending();
        EXPECT_EQ (toldContaining ("while the value menu was open: nothing was changed."), switched ? 1 : 0)
            << prompts.getShownTexts().joinIntoString (" | ");
        EXPECT_EQ (toldContaining ("while the block's menu was open: nothing was changed."), switched ? 1 : 0)
            << prompts.getShownTexts().joinIntoString (" | ");
    }
};

TEST_F (UnreadChannelPlaceTest, ASwitchAtTheUnitBeforeTheChannelIsReadDropsTheChoiceAndTellsOnce)
{
    takePlacesBeforeTheChannelIsRead (true);
}

TEST_F (UnreadChannelPlaceTest, WithNoMoveAChoiceAndAChannelCommandGoOnOnceTheChannelIsRead)
{
    takePlacesBeforeTheChannelIsRead (false);
}

// Offline, nothing the answer does can reach a unit: no place is needed.
TEST_F (PromptPlaceTest, APromptOpenedOfflineNeedsNoPlace)
{
    startApplication();
    ASSERT_FALSE (window().isConnected());
    EXPECT_FALSE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Offline?"));
}

// An answer given after the unit was unplugged and plugged in again acts on
// nothing: the connection is another one, whatever the unit shows.
TEST_F (PromptPlaceTest, AnAnswerAfterAnUnplugAndReplugActsOnNothingAndIsToldOnce)
{
    connectIdle();
    const PromptPlace place (manager(), "the songs import", PlaceWidth::connection);
    const auto taken = place.getPlace();
    prompts.answerOkCancel (true);
    prompts.runWhileNextShown ([&] { unplugAndPlugInAgain(); });
    EXPECT_FALSE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Import?"));
    EXPECT_FALSE (taken.stillConnected (manager()));
    EXPECT_FALSE (taken.stillShown (manager()));
    // A second prompt of the same place is dropped without a second word.
    prompts.answerOkCancel (true);
    EXPECT_FALSE (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Again?"));
    testsupport::pumpPending();
    EXPECT_EQ (toldContaining ("The unit was unplugged and connected again while the songs import was open: nothing was changed."), 1)
        << prompts.getShownTexts().joinIntoString (" | ");
}

// The place is as wide as the action: a move outside it lets the answer
// through, a move inside it drops the answer.
TEST_F (PromptPlaceTest, APlaceHoldsAsWideAsItsActionAndNoWider)
{
    connectIdle();
    struct Row
    {
        PlaceWidth width;
        bool sceneMove; // else a preset move
        bool acts;
    };
    const Row rows[] = {
        { PlaceWidth::connection, false, true }, { PlaceWidth::connection, true, true },
        { PlaceWidth::preset, true, true },      { PlaceWidth::preset, false, false },
        { PlaceWidth::scene, true, false },      { PlaceWidth::none, false, true },
    };
    for (const auto& row : rows)
    {
        prompts.clearShown();
        const PromptPlace place (manager(), "the question", row.width);
        prompts.answerOkCancel (true);
        prompts.runWhileNextShown ([&] {
            if (row.sceneMove)
                changeSceneAtTheUnit();
            else
                changePresetAtTheUnit();
        });
        EXPECT_EQ (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Go?"), row.acts)
            << (int) row.width << " " << row.sceneMove;
        testsupport::pumpPending();
        EXPECT_EQ (toldContaining ("nothing was changed"), row.acts ? 0 : 1) << (int) row.width << " " << row.sceneMove;
    }
}

// A place about a block: as wide as the scene, it holds while the block only
// plays another channel in the same scene (a bypass there does not depend on
// the channel); as wide as the channel, it does not (a reset of the channel).
TEST_F (PromptPlaceTest, AChannelChangeDropsOnlyAnAnswerAboutTheChannel)
{
    connectIdle();
    const uint16_t block = EffectId::firstAmp;
    int channel = -1;
    ASSERT_TRUE (pollUntil ([&] { return manager()->getBlockChannel (block, channel); })) << "the block's channel was not read";
    for (const auto width : { PlaceWidth::scene, PlaceWidth::channel })
    {
        prompts.clearShown();
        const PromptPlace place (manager(), "the question", width, block);
        ASSERT_EQ (place.getPlace().channel, channel);
        prompts.answerOkCancel (true);
        prompts.runWhileNextShown ([&] { unitMakes (testsupport::Move::channel, block); });
        const bool acts = width == PlaceWidth::scene;
        EXPECT_EQ (UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "t", "Go?"), acts) << (int) width;
        testsupport::pumpPending();
        EXPECT_EQ (toldContaining ("nothing was changed"), acts ? 0 : 1) << (int) width;
        ASSERT_TRUE (manager()->getBlockChannel (block, channel));
    }
}

// A menu shown without waiting keeps the place it was opened with until its
// answer comes, after its owner's scope has closed.
TEST_F (PromptPlaceTest, AMenuAnsweredLaterIsBoundToThePlaceItOpenedFor)
{
    connectIdle();
    int delivered = -1;
    {
        const PromptPlace place (manager(), "the menu", PlaceWidth::preset);
        prompts.answerMenu (3);
        prompts.runWhileNextShown ([&] { changePresetAtTheUnit(); });
        UserPrompts::get().showMenuAsync (juce::PopupMenu(), {}, [&] (int item) { delivered = item; });
    }
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return delivered != -1; }));
    EXPECT_EQ (delivered, 0);
    testsupport::pumpPending();
    EXPECT_EQ (toldContaining ("while the menu was open: nothing was changed."), 1)
        << prompts.getShownTexts().joinIntoString (" | ");
}
} // namespace apptest
