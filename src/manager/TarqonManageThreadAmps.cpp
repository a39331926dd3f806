#include "manager/TarqonManageThread.h"

#include "model/EffectLayout.h"
#include "model/EffectLayoutManager.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace manageamps
{
constexpr uint16_t ampIds[] = { 58, 59 };
constexpr uint32_t setValueCommand = 9;
constexpr uint32_t setValueWordCommand = 82;
constexpr uint32_t softResetCommand = 135;
constexpr uint32_t softResetArgument = 16301;
constexpr int truncatedFloatKind = 31;

// The control kinds whose parameters are captured as integers.
bool isIntegerKind (int kind) noexcept
{
    switch (kind)
    {
        case 17: case 19: case 20: case 35: case 37: case 39:
        case 41: case 42: case 43: case 44:
        case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
        case 59: case 61:
            return true;
        default:
            return false;
    }
}

struct CapturedValue
{
    uint16_t effectId = 0;
    uint16_t paramId = 0;
    bool isInteger = false;
    int32_t integerValue = 0;
    uint32_t rawValue = 0;
};

juce::String ampName (uint16_t amp)
{
    return amp == ampIds[1] ? "AMP2" : "AMP1";
}

juce::String channelStatus (const char* format, int32_t presetNumber, uint16_t amp, int channel)
{
    return juce::String::formatted (format, (int) presetNumber, (int) amp - 57)
         + juce::String::charToString ((juce::juce_wchar) ('A' + channel));
}

// The page 0 of the amp's editor that is shown for the model value on the
// unit's firmware (beta bit masked), or none.
const EffectPage* findAmpPage (const EffectLayoutManager& layouts, uint16_t amp, int32_t model, const FirmwareVersion& fw)
{
    auto* layout = layouts.findLayoutForType (layouts.getBlockTypeOfEffect (amp));
    if (layout == nullptr)
        return nullptr;
    auto* variant = layout->findVariantForValueAnyVersion (model);
    if (variant == nullptr)
        return nullptr;

    juce::Array<EffectPage*> pages;
    variant->collectPagesNumbered (0, pages);
    const auto major = fw.major & ~0x40u;
    for (auto* page : pages)
    {
        if (page == nullptr)
            continue;
        const bool shown = page->selectorParamId < 0 || page->matchesSelectorValue (model);
        if (shown && page->appliesTo (major, fw.minor))
            return page;
    }
    return nullptr;
}
}

//==============================================================================
// One channel of an amp, the amp on that channel: its controls' values are
// read, the block is reset and the values are written back. The block is
// reset only when every value was read; false when any step failed.
bool TarqonManageThread::updateAmpChannel (uint16_t amp)
{
    using namespace manageamps;

    int32_t model = 0;
    if (! getParameter (amp, 0, model) || threadShouldExit())
        return false;

    const EffectPage* page = layoutModel != nullptr ? findAmpPage (*layoutModel, amp, model, identity) : nullptr;
    if (page == nullptr)
    {
        channelProblem = "the editor has no page for the model of " + ampName (amp)
                         + ", so its channel could not be read and written back";
        return false;
    }

    std::vector<CapturedValue> captured;
    for (const auto* list : { &page->pageControls, &page->parameterControls, &page->mixerControls })
    {
        for (const auto* control : *list)
        {
            if (threadShouldExit())
                return false;
            if (control == nullptr || ! control->hasParameter || control->parameterId == EditorControl::noParam)
                continue;

            CapturedValue value;
            value.effectId = control->hasEffect ? control->effectId : amp;
            value.paramId = control->parameterId;

            bool read = false;
            if (isIntegerKind (control->kind))
            {
                value.isInteger = true;
                read = getParameter (value.effectId, value.paramId, value.integerValue);
            }
            else
            {
                juce::String text;
                uint32_t word = 0;
                read = getParameterValue (value.effectId, value.paramId, word, text);
                if (control->kind == truncatedFloatKind)
                {
                    float asFloat = 0.0f;
                    std::memcpy (&asFloat, &word, sizeof (asFloat));
                    value.isInteger = true;
                    value.integerValue = std::isfinite (asFloat) ? (int32_t) asFloat : 0;
                }
                else
                {
                    value.rawValue = word;
                }
            }

            // A value that could not be read would be lost by the reset.
            if (! read)
                return false;
            captured.push_back (value);
        }
    }

    if (threadShouldExit())
        return false;
    if (captured.empty())
    {
        channelProblem = "no control of " + ampName (amp) + "'s page could be read, so its channel was not written back";
        return false;
    }

    if (! resetBlock (amp))
        return false;

    bool written = true;
    for (const auto& value : captured)
    {
        if (threadShouldExit())
            return false;
        if (value.isInteger)
        {
            const auto asFloat = (float) value.integerValue;
            uint32_t bits = 0;
            std::memcpy (&bits, &asFloat, sizeof (bits));
            written = sendCommand (setValueCommand, value.effectId, value.paramId, bits) && written;
        }
        else
        {
            written = sendCommand (setValueWordCommand, value.effectId, value.paramId, value.rawValue) && written;
        }
    }
    return written;
}

//==============================================================================
// Operations 7 and 8: both amps of every job's preset, channel by channel:
// each channel is selected and given perChannel, then the amp's own channel
// is selected again and the preset stored. A job is done only when every
// channel of both amps succeeded and the store did; a stop leaves the preset
// unstored and the job not done.
void TarqonManageThread::runOnEveryAmpChannel (const char* statusFormat,
                                               const std::function<bool (uint16_t amp)>& perChannel)
{
    using namespace manageamps;
    const int count = getJobCountForRun();

    for (int index = 0; index < count; ++index)
    {
        if (waitWhilePaused())
            break;
        auto* job = getJob (index);
        if (job == nullptr)
            continue;

        const double jobProgress = (double) (index + 1) / (double) (count + 1);
        const int32_t shownNumber = presetNumberOffset + job->number;
        bool ok = ! threadShouldExit() && changePreset (job->number);

        for (auto amp : ampIds)
        {
            if (threadShouldExit() || ! ok)
                break;
            BlockStatus info;
            if (ok)
                ok = getBlockInfo (amp, info);
            if (! ok || threadShouldExit())
                continue;

            // The first channel that fails ends the job: nothing more is
            // written after a read or a write the unit refused.
            for (int channel = 0; ok && channel < info.getChannelCount() && ! threadShouldExit(); ++channel)
            {
                setProgress (jobProgress, channelStatus (statusFormat, shownNumber, amp, channel));
                channelProblem.clear();
                ok = setBlockChannel (amp, channel) && perChannel (amp);
                // A channel that failed without a request refused or left
                // unanswered says why itself.
                if (! ok && channelProblem.isNotEmpty() && ! threadShouldExit())
                    jobProblems.add ("Preset " + juce::String (shownNumber) + " was not updated: " + channelProblem + ".");
            }

            if (ok && ! threadShouldExit())
                ok = setBlockChannel (amp, info.getChannel());
        }

        const bool done = ok && ! threadShouldExit() && storePreset (job->number);
        setJobDone (*job, done);

        if (threadShouldExit())
            break;
    }
}

// Operation 7: every channel is reworked from the unit's values.
void TarqonManageThread::runUpdateAmpChannels()
{
    runOnEveryAmpChannel ("Preset %d: Updating AMP%d channel ", [this] (uint16_t amp) { return updateAmpChannel (amp); });
}

// Operation 8: every channel gets the unit's soft reset.
void K3TarqonManageThread::softResetAmpChannels()
{
    using namespace manageamps;
    runOnEveryAmpChannel ("Preset %d: Soft Reset of AMP%d channel ", [this] (uint16_t amp) {
        return threadShouldExit() || sendCommand (softResetCommand, amp, softResetArgument, 0);
    });
}
