#include "device/engine/PresetStateMachine.h"

PresetStateMachine::PresetStateMachine()
{
    PresetStateMachine::reset();
    countsAsBusy = true;
}

PresetStateMachine::~PresetStateMachine() = default;

void PresetStateMachine::reset()
{
    QvlStateMachine::reset();

    stopRequested = false;
    loopCount = 0;
    loopLimit = 0;
    dumpLocationA = 0;
    dumpLocationB = 0;
    blockId = 0;
    channel = 0;
    position = 0;
    swapChannel = 0;
    swapChannelExtra = 0;
    argument = 0;
    number = 0;
    tempo = 0.0f;
    text.clear();
    pasteFlag = false;
    itemList.clear();
    presetList.clear();
    insertList.clear();
    connectionList.clear();
    pasteBlock = BlockData();
    layouts.clear();
    switches.clear();
    channelList.clear();
    clearWorkData();
    paramAddress = ParamAddress {};
    data.reset();
    hold = false;
    fixedProgress = true;
}

void PresetStateMachine::clearWorkData()
{
    workRecord.clear();
}

void PresetStateMachine::advance()
{
    if (juce::isPositiveAndBelow (stepIndex, steps.size()))
    {
        const auto step = steps.getUnchecked (stepIndex);

        if (step == stepLoopEnd)
        {
            if (static_cast<uint32_t> (loopCount) < static_cast<uint32_t> (loopLimit))
            {
                for (int k = stepIndex - 1; k >= 0; --k)
                {
                    if (steps.getUnchecked (k) == stepLoopStart)
                    {
                        // Back to the first step of the loop body; the time-out
                        // count is kept.
                        stepIndex = k + 1;
                        return;
                    }
                }
            }

            moveToNextStep();
            return;
        }

        if (step == stepSetChannel)
        {
            if (channelList.isEmpty())
                moveToNextStep();
            return;
        }
    }

    if (! hold)
        moveToNextStep();
}
