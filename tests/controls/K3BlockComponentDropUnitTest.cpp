// Blocks dragged between grid cells, end to end: the cells queue their
// operations with the real device manager, the engine runs them and the
// simulated unit's grid shows the result.
#include "GridCellFixture.h"
#include "device/engine/EngineFixture.h"
#include "sim/SimFrame.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3blockcomponentdropunittest
{
namespace
{
using enginetest::EngineTimer;
using gridtest::record;

constexpr int position (int row, int column) { return row + column * 6; }

class K3BlockComponentDropUnitTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        timer = std::make_unique<EngineTimer> (*manager);
        reverb = freeReverbInstance();
        delay = (uint16_t) unit->withState ([] (SimUnitState& s) { return s.findFreeInstance (BlockType::delay); });
        ASSERT_GT (reverb, 0);
        ASSERT_GT (delay, 0);
        ASSERT_LT (delay, 1024);
    }

    void TearDown() override
    {
        timer.reset();
        EngineFixture::TearDown();
    }

    void place (int row, int column, uint16_t block)
    {
        ASSERT_EQ (cellBlock (position (row, column)), 0) << row << " " << column;
        ASSERT_TRUE (manager->queueInsertBlock (position (row, column), block));
        ASSERT_TRUE (runUntilIdle());
        ASSERT_EQ (cellBlock (position (row, column)), block);
    }

    // Drags the block of the source cell onto the target cell, both shown
    // with what the unit holds, and waits until the unit carried it out.
    void drag (int rs, int cs, int rt, int ct, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        gridtest::ShippedGridSkin skin;
        gridtest::DragHost host (200, 70);
        K3BlockComponent source (rs, cs, { 10, 10, 55, 41 }, &skin.depot);
        K3BlockComponent target (rt, ct, { 110, 10, 55, 41 }, &skin.depot);
        for (auto* cell : { &source, &target })
        {
            skin.apply (*cell);
            cell->setDeviceManager (manager);
            cell->setListener (&listener);
            cell->setDragDescription ("Grid Block");
            cell->addAcceptedDescription ("Grid Block");
            cell->addAcceptedDescription ("Quick Block");
            host.addAndMakeVisible (*cell);
        }
        source.setBlockState (record (cellBlock (position (rs, cs))).channels (1));
        if (const auto there = cellBlock (position (rt, ct)))
            target.setBlockState (record (there).channels (1));

        testsupport::WidgetWindow window (host);
        window.drag (source, { 20, 20 }, { 120, 20 }, 6, mods);
        EXPECT_TRUE (runUntilIdle());
        EXPECT_TRUE (prompts.getShown().empty());
    }

    // The two cells and the move flag of every Swap Blocks the unit received.
    std::vector<std::vector<uint8_t>> swapPayloads() const
    {
        std::vector<std::vector<uint8_t>> payloads;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            if (frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, envelope)
                && envelope.command == 122)
                payloads.push_back (envelope.payload);
        }
        return payloads;
    }

    std::unique_ptr<EngineTimer> timer;
    gridtest::RecordingListener listener;
    uint16_t reverb = 0, delay = 0;
};
}

TEST_F (K3BlockComponentDropUnitTest, OneCellRightOntoAnEmptyCellMovesTheBlock)
{
    place (4, 9, reverb);
    drag (4, 9, 4, 10);
    EXPECT_EQ (unit->countEnvelopeRequests (54), 1);   // Move Block, one step
    EXPECT_EQ (cellBlock (position (4, 9)), 0);
    EXPECT_EQ (cellBlock (position (4, 10)), reverb);
    EXPECT_TRUE (swapPayloads().empty());
    EXPECT_EQ (listener.calls, juce::StringArray { "selectCell 4 10 deferred" });
}

TEST_F (K3BlockComponentDropUnitTest, OntoAnOccupiedCellTheBlocksExchangePlaces)
{
    place (4, 9, reverb);
    place (4, 10, delay);
    drag (4, 9, 4, 10);
    EXPECT_EQ (swapPayloads(), (std::vector<std::vector<uint8_t>> { { (uint8_t) position (4, 9), (uint8_t) position (4, 10), 0 } }));
    EXPECT_EQ (cellBlock (position (4, 9)), delay);
    EXPECT_EQ (cellBlock (position (4, 10)), reverb);
    EXPECT_TRUE (listener.calls.isEmpty());
}

TEST_F (K3BlockComponentDropUnitTest, WithCtrlOntoAnOccupiedCellTheBlockIsMoved)
{
    place (4, 9, reverb);
    place (4, 10, delay);
    drag (4, 9, 4, 10, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (swapPayloads(), (std::vector<std::vector<uint8_t>> { { (uint8_t) position (4, 9), (uint8_t) position (4, 10), 1 } }));
    EXPECT_EQ (cellBlock (position (4, 10)), reverb);
    EXPECT_EQ (listener.calls, juce::StringArray { "selectCell 4 10 deferred" });
}

TEST_F (K3BlockComponentDropUnitTest, DiagonallyOntoAnEmptyCellTheBlockIsMovedBySwap)
{
    place (3, 9, reverb);
    drag (3, 9, 5, 11);
    EXPECT_EQ (swapPayloads(), (std::vector<std::vector<uint8_t>> { { (uint8_t) position (3, 9), (uint8_t) position (5, 11), 1 } }));
    EXPECT_EQ (unit->countEnvelopeRequests (54), 0);
    EXPECT_EQ (cellBlock (position (3, 9)), 0);
    EXPECT_EQ (cellBlock (position (5, 11)), reverb);
    EXPECT_EQ (listener.calls, juce::StringArray { "selectCell 5 11 deferred" });
}

TEST_F (K3BlockComponentDropUnitTest, DownTheColumnMovesTheBlockByRows)
{
    place (1, 12, reverb);
    drag (1, 12, 3, 12);
    EXPECT_EQ (unit->countEnvelopeRequests (54), 2);   // two steps down
    EXPECT_EQ (cellBlock (position (1, 12)), 0);
    EXPECT_EQ (cellBlock (position (3, 12)), reverb);
}
} // namespace k3blockcomponentdropunittest
