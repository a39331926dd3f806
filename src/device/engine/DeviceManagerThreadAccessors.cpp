#include "device/engine/DeviceManagerThread.h"

// Inputs and results are handed over only while the thread is not running:
// the job touches them only while it runs, so neither side needs a lock.

void DeviceManagerThread::getNamModels (juce::Array<NamModelInfo>& out) const
{
    if (! isThreadRunning())
        out = namModels;
}

void DeviceManagerThread::getLayouts (juce::Array<PkLayoutData>& out) const
{
    if (! isThreadRunning())
        out = layouts;
}

void DeviceManagerThread::setLayouts (const juce::Array<PkLayoutData>& in)
{
    if (! isThreadRunning())
        layouts = in;
}

void DeviceManagerThread::getSwitches (juce::Array<PkSwitchData>& out) const
{
    if (! isThreadRunning())
        out = switches;
}

void DeviceManagerThread::setSwitches (const juce::Array<PkSwitchData>& in)
{
    if (! isThreadRunning())
        switches = in;
}

void DeviceManagerThread::getFirstBlock (BlockData& out) const
{
    if (! isThreadRunning() && ! blocks.isEmpty())
        out = *blocks.getFirst();
}

void DeviceManagerThread::getBlocks (juce::OwnedArray<BlockData>& out) const
{
    if (isThreadRunning())
        return;

    for (const auto* block : blocks)
        out.add (new BlockData (*block));
}

void DeviceManagerThread::setBlock (const BlockData* block)
{
    if (isThreadRunning())
        return;

    blocks.clear();
    if (block != nullptr)
        blocks.add (new BlockData (*block));
}

void DeviceManagerThread::clearBlocks()
{
    // The block jobs empty the list on the worker thread itself.
    if (isThreadRunning() && juce::Thread::getCurrentThread() != this)
        return;

    blocks.clear();
}

void DeviceManagerThread::setConnectionList (const juce::Array<uint64_t>& list)
{
    if (! isThreadRunning())
        connections = list;
}

void DeviceManagerThread::setPresetUpdateArgs (const juce::Array<int32_t>& presets, int32_t channel,
                                               const ParamAddress& parameter)
{
    if (isThreadRunning())
        return;

    updatePresets = presets;
    updateChannel = channel;
    updateParameter = parameter;
}
