// The quick build panel in the main window against the simulated unit: the
// unit's blocks sorted onto the buttons, availability following the preset
// at each check, dragging a block onto the grid, and its look.
#include "GridUnitFixture.h"

#include "base/GlobalConfiguration.h"
#include "controls/K3BlockComponent.h"
#include "grid/QuickBuildPanel.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimStatedDeviceManager.h"
#include "support/Snapshot.h"
#include "support/SnapshotRows.h"
#include "widgets/QVLLabelComponent.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace quickbuildpaneltest
{
using namespace gridtest;

namespace
{
constexpr int amp1 = EffectId::firstAmp;
constexpr int amp2 = EffectId::firstAmp + 1;
constexpr int cab1 = EffectId::firstCab;
constexpr int reverb1 = EffectId::firstReverb;

class QuickBuildPanelTest : public GridUnitFixture
{
protected:
    QuickBuildPanel& panel() { return *window().getContent()->getQuickBuildPanel(); }

    // An empty preset with Amp 1 at (2, 3), the panel shown and checked once.
    void startShown()
    {
        start ([] (SimulatedUnit& u) {
            loadEmptyPreset (u);
            u.placeBlock (pos (2, 3), amp1);
        });
        target().performFromMenu (2405);
        ASSERT_TRUE (panel().isVisible());
        ASSERT_TRUE (tickUntil ([&] { return buttonOf (amp1) != nullptr && ! buttonOf (amp1)->isEnabled(); }));
    }

    K3BlockComponent* buttonOf (int effectId)
    {
        for (int i = 0; i < QuickBuildPanel::numButtons; ++i)
            if (auto* b = panel().getButton (i); b != nullptr && b->getEffectId() == effectId)
                return b;
        return nullptr;
    }

    bool available (int effectId)
    {
        auto* b = buttonOf (effectId);
        return b != nullptr && b->isEnabled() && b->isEngaged();
    }

    // The program's list, as the unit marks its instances.
    std::vector<int> offeredIds()
    {
        std::vector<int> ids;
        for (int id = 37; id <= 209; ++id)
            if (manager()->isEffectAvailable ((uint16_t) id))
                ids.push_back (id);
        return ids;
    }
};
}

TEST_F (QuickBuildPanelTest, ListsTheUnitsBlocksInputsAndOutputsByIdTheRestByName)
{
    startShown();
    const auto& list = panel().getBlockList();
    const auto offered = offeredIds();
    ASSERT_EQ (list.size(), offered.size());

    // Inputs and outputs first, by id; then every other block by name.
    size_t i = 0;
    for (; i < list.size() && list[i].effectId <= 45; ++i)
    {
        if (i > 0)
        {
            EXPECT_LT (list[i - 1].effectId, list[i].effectId);
        }
    }
    EXPECT_EQ (i, 9u);
    for (size_t j = i + 1; j < list.size(); ++j)
        EXPECT_LE (list[j - 1].name.compare (list[j].name), 0) << list[j - 1].name << " / " << list[j].name;

    juce::String name;
    getEffectInstanceName ((uint16_t) list[i].effectId, name);
    EXPECT_EQ (list[i].name, name);

    // The buttons take the list in order, as many as there are.
    for (size_t k = 0; k < (size_t) QuickBuildPanel::numButtons; ++k)
    {
        auto* button = panel().getButton ((int) k);
        if (k < list.size())
        {
            EXPECT_EQ (button->getEffectId(), list[k].effectId) << k;
            EXPECT_EQ (button->getLabelMode(), 1);
            EXPECT_EQ (button->getDragDescription(), "Quick Block");
        }
        else
        {
            EXPECT_EQ (button->getEffectId(), 0) << k;
        }
    }

    // Amp 2's button shows its instance number.
    ASSERT_NE (buttonOf (amp2), nullptr);
    EXPECT_EQ (buttonOf (amp2)->getBlockState().getInstanceIndex(), 1);
    EXPECT_EQ (buttonOf (amp2)->getLabelTexts(), juce::StringArray ("2"));
}

TEST_F (QuickBuildPanelTest, BlocksInThePresetAreDimmedAndABlockDeletedAtTheUnitComesBackAtTheNextCheck)
{
    startShown();
    EXPECT_FALSE (available (amp1));
    EXPECT_FALSE (buttonOf (amp1)->isStateValid());
    EXPECT_TRUE (available (amp2));
    EXPECT_TRUE (available (cab1));

    // Deleted at the unit's front panel.
    onUnit ([] (SimUnitState& s) {
        s.selectCell (pos (2, 3));
        return s.deleteSelectedBlock();
    });
    ASSERT_TRUE (tickUntil ([&] { return available (amp1); }));
    EXPECT_EQ (unitGrid()[(size_t) pos (2, 3)].blockId, 0);

    // Placed at the unit: dimmed again.
    unit->placeBlock (pos (1, 1), cab1);
    ASSERT_TRUE (tickUntil ([&] { return ! available (cab1); }));
}

TEST_F (QuickBuildPanelTest, ARefreshIntervalOfZeroChecksNothing)
{
    startShown();
    auto* cab = buttonOf (cab1);
    cab->setEnabled (false);
    cab->setEngaged (false, true);

    settings()->refreshIntervals[2] = 0;
    clock.advance (5000);
    panel().refreshFromDevice();
    EXPECT_FALSE (cab->isEnabled());
    EXPECT_TRUE (cab->isStateValid());

    settings()->applyRefreshRate();
    clock.advance (5000);
    panel().refreshFromDevice();
    EXPECT_TRUE (available (cab1));
    EXPECT_FALSE (cab->isStateValid());
}

TEST_F (QuickBuildPanelTest, DraggingAButtonOntoAnEmptyGridCellInsertsTheBlockOnTheUnit)
{
    startShown();
    auto* reverb = buttonOf (reverb1);
    ASSERT_NE (reverb, nullptr);
    auto* cell = grid().getCell (4, 6);
    const auto from = reverb->getLocalBounds().getCentre().toFloat();
    const auto to = reverb->getLocalPoint (cell, cell->getLocalBounds().getCentre()).toFloat();

    input->drag (*reverb, from, to, 8);
    testsupport::pumpPending();
    runUntilIdle();

    EXPECT_EQ (unitGrid()[(size_t) pos (4, 6)].blockId, reverb1);
    ASSERT_TRUE (tickUntil ([&] { return ! available (reverb1); }));
}

TEST_F (QuickBuildPanelTest, TheCommandHidesThePanelAndAShorterListEmptiesAndDisablesTheButtonsBeyondIt)
{
    startShown();
    const auto shown = panel().getBlockList().size();
    ASSERT_GT (shown, 20u);
    auto* last = panel().getButton ((int) std::min<size_t> (shown, QuickBuildPanel::numButtons) - 1);
    last->setToggleState (true, juce::dontSendNotification);

    target().performFromMenu (2405);
    EXPECT_FALSE (panel().isVisible());

    // A unit that offers fewer blocks than the last one: here, none.
    manager()->clearAvailableEffects();
    ASSERT_EQ (offeredIds().size(), 0u);
    target().performFromMenu (2405);
    ASSERT_TRUE (panel().isVisible());
    for (int i = 0; i < QuickBuildPanel::numButtons; ++i)
    {
        auto* button = panel().getButton (i);
        EXPECT_EQ (button->getEffectId(), 0) << i;
        EXPECT_FALSE (button->isEnabled()) << i;
        EXPECT_FALSE (button->getToggleState()) << i;
    }
}

// A unit offering every instance id 37..209 (more than the panel's buttons).
TEST (QuickBuildPanelList, ASortedListLongerThanTheButtonsFillsThemWithItsFirstEntries)
{
    struct GenerousManager : SimStatedDeviceManager
    {
        void offerEveryInstance()
        {
            for (int id = 37; id <= 209; ++id)
                effectAvailable[(size_t) id] = true;
        }
    };
    GenerousManager manager;
    manager.offerEveryInstance();

    QuickBuildPanel::Services services;
    services.deviceManager = &manager;
    QuickBuildPanel quickBuild (services);
    quickBuild.refreshBlocks();

    const auto& list = quickBuild.getBlockList();
    ASSERT_EQ (list.size(), 173u);
    for (int i = 0; i < QuickBuildPanel::numButtons; ++i)
        EXPECT_EQ (quickBuild.getButton (i)->getEffectId(), list[(size_t) i].effectId) << i;
    EXPECT_EQ (quickBuild.getButton (QuickBuildPanel::numButtons), nullptr);
    // The entry after the last button is not on any button.
    for (int i = 0; i < QuickBuildPanel::numButtons; ++i)
        EXPECT_NE (quickBuild.getButton (i)->getEffectId(), list[QuickBuildPanel::numButtons].effectId);
}

TEST_F (QuickBuildPanelTest, SnapshotShowsAvailableAndDimmedButtons)
{
    startShown();
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 522, 1280, 410));
    ASSERT_NE (panel().getTitleLabel(), nullptr);
    EXPECT_EQ (panel().getTitleLabel()->getText(), "QUICK BUILD");

    juce::Rectangle<int> dimmed, free;
    const auto* amp1Button = buttonOf (amp1);
    const auto* amp2Button = buttonOf (amp2);
    ASSERT_NE (amp1Button, nullptr);
    ASSERT_NE (amp2Button, nullptr);
    dimmed = amp1Button->getBounds();
    free = amp2Button->getBounds();

    const auto shot = testsupport::takeSnapshot (panel(), "quick-build-panel");
    // The panel's own fill outside the field, the field's inside.
    EXPECT_TRUE (shot.hasColourAt (4, 400, juce::Colour (0xff2a2a2a)));
    EXPECT_TRUE (shot.hasColourAt (14, 200, juce::Colour (0xff1e1f23)));

    // The same kind of block drawn available and dimmed: the dimmed one's
    // picture is fainter.
    const auto brightness = [&shot] (juce::Rectangle<int> area) {
        double sum = 0.0;
        for (int y = area.getY() + 4; y < area.getBottom() - 4; ++y)
            for (int x = area.getX() + 4; x < area.getRight() - 4; ++x)
                sum += shot.pixelAt (x, y).getBrightness();
        return sum / (double) ((area.getWidth() - 8) * (area.getHeight() - 8));
    };
    EXPECT_GT (brightness (free), 2.0 * brightness (dimmed));

    // Available buttons of numbered blocks: the instance number above the
    // block's abbreviation, with clear rows between them, both inside the
    // button's border.
    for (int id : { amp2, cab1 + 1, reverb1 + 1 })
    {
        const auto* button = buttonOf (id);
        ASSERT_NE (button, nullptr) << id;
        ASSERT_TRUE (button->isEngaged()) << id;
        const auto inner = button->getBounds().reduced (3);
        const auto bands = testsupport::lightRowBands (shot, inner);
        // The abbreviation is the lowest band; the number's strokes may
        // part into several above it.
        ASSERT_GE (bands.size(), 2u) << id << ": the number and the abbreviation run together";
        const auto name = bands.back();
        const auto numberTop = bands.front().getStart(), numberBottom = bands[bands.size() - 2].getEnd();
        EXPECT_GE (name.getStart() - numberBottom, 3) << id << " " << testsupport::describeBands (bands);
        EXPECT_GE (numberBottom - numberTop, 5) << id;    // the number
        EXPECT_GE (name.getLength(), 8) << id;            // the abbreviation
        EXPECT_LT (numberBottom, inner.getCentreY()) << id;
    }
}
} // namespace quickbuildpaneltest

namespace quickbuildpaneltest
{
// The instance index a button's record carries.
TEST (QuickBuildPanelList, TheInstanceIndexCountsWithinTheTypeAShuntFrom1024AnUnknownTypeIsZero)
{
    const std::vector<std::pair<int, int>> cases {
        { EffectId::firstAmp, 0 }, { EffectId::firstAmp + 1, 1 }, { EffectId::firstInput, 0 },
        { EffectId::firstShunt, 0 }, { EffectId::firstShunt + 6, 6 }, { EffectId::lastShunt, 63 },
        { 0, 0 }, { 210, 0 }, { 500, 0 },
    };
    for (const auto& [id, index] : cases)
        EXPECT_EQ (QuickBuildPanel::instanceIndexOf ((uint16_t) id), index) << id;
}

// Each filled button carries a palette record: the id, its instance index,
// no global block and nothing else; shown engaged, without the state
// indicator, in palette mode (no global-block number or tooltip).
TEST (QuickBuildPanelList, EachButtonShowsItsBlockEngagedWithoutIndicatorInPaletteMode)
{
    struct OfferingManager : SimStatedDeviceManager
    {
        void offer (int id) { effectAvailable[(size_t) id] = true; }
    };
    OfferingManager manager;
    for (int id : { 58, 59, 62, 66 })
        manager.offer (id);

    QuickBuildPanel::Services services;
    services.deviceManager = &manager;
    QuickBuildPanel quickBuild (services);
    quickBuild.refreshBlocks();

    ASSERT_EQ (quickBuild.getBlockList().size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        auto& button = *quickBuild.getButton (i);
        const auto& record = button.getBlockState();
        const int id = quickBuild.getBlockList()[(size_t) i].effectId;
        EXPECT_EQ (record.getEffectId(), id);
        EXPECT_EQ (record.getInstanceIndex(), QuickBuildPanel::instanceIndexOf ((uint16_t) id));
        EXPECT_EQ (record.getGlobalBlock(), -1);
        EXPECT_EQ (record.getBypassed(), 0);
        EXPECT_EQ (record.getChannel(), 0);
        EXPECT_TRUE (button.isEngaged());
        EXPECT_FALSE (button.isStateValid());
        EXPECT_EQ (button.getLabelMode(), 1);
        EXPECT_FALSE (button.getTooltip().contains ("Linked to Global Block"));
    }
    EXPECT_EQ (quickBuild.getButton (1)->getBlockState().getInstanceIndex(), 1); // Amp 2
    // Hidden, the panel has no focus to take.
    EXPECT_TRUE (quickBuild.isVisible());
    quickBuild.hidePanel();
    EXPECT_FALSE (quickBuild.isVisible());
    EXPECT_FALSE (quickBuild.getWantsKeyboardFocus());
}
}
