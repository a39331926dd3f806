// The places prompts are bound to, end to end on the connected application:
// a question, chooser or menu opened while the unit is connected without a
// place fails the test that opens it; an answer whose place no longer holds
// (another preset, scene or channel, the unit gone, or plugged in again)
// gives the cancelling answer and tells once; a place as wide as the action
// lets a move that does not touch it through.

#include "ConnectedUnitFixture.h"

#include "controls/UnitPlace.h"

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
