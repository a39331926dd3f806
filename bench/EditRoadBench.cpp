// The edit road on the application connected to the simulated unit: one
// step of a knob drag on the block editor page (the knob's event, the
// parameter set through the transport, the unit's answer) until the unit's
// reply has been applied to the page. The unit answers without delay.
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "model/QVLEffectParam.h"
#include "widgets/QVLRotaryKnob.h"

#include <cmath>
#include <thread>

// JUCE's own step of the message loop; with true it returns at once when no
// message waits (runDispatchLoopUntil would sleep in 1 ms steps and measure
// its own polling).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
QVLRotaryKnob* firstVisibleKnob (K3EffectEditorContent& editor)
{
    for (auto* control : editor.getControls())
        if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control);
            knob != nullptr && knob->isVisible() && control->getParamId() != 0xFFFF)
            return knob;
    return nullptr;
}

void BM_EditRoadKnobDragToUnitReply (benchmark::State& state)
{
    if (! BenchApplication::hasDisplay())
    {
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return;
    }
    BenchApplication app (true);
    if (! app.startConnected())
    {
        state.SkipWithError (app.getError());
        return;
    }
    auto& window = *app.get().getMainWindow();
    window.stopTimer();
    auto& editor = *window.getContent()->getEffectEditor();
    auto* effects = app.get().getEffectManager();
    auto* devices = app.get().getDeviceManager();

    const auto amp = (uint16_t) getFirstEffectIdOfType (BlockType::amp);
    editor.selectBlock (amp, true);
    // The page's first reads are answered before the drag starts.
    BenchApplication::pumpUntil ([&] { editor.processReplies(); return false; }, 500);
    auto* knob = firstVisibleKnob (editor);
    if (knob == nullptr)
    {
        state.SkipWithError ("no knob on the amp's page");
        return;
    }
    const auto paramId = knob->getParamId();

    // The unit's reply has been applied when the knob shows the unit's text
    // again (the text is cleared before each step; only a reply sets it)
    // and the effect manager holds the position the knob was turned to.
    auto replyApplied = [&] (float position)
    {
        if (knob->getValueText().isEmpty())
            return false;
        int channel = 0;
        if (devices == nullptr || ! devices->getBlockChannel (amp, channel))
            channel = 0;
        ParamValue value;
        return effects->getParamValue (amp, paramId, channel, value) && std::abs (value.value - position) < 0.01f;
    };

    bool up = true;
    int64_t lost = 0;
    auto* unit = app.getUnit();
    const int repliesBefore = unit != nullptr ? unit->getRepliesSent() : 0;
    for (auto _ : state)
    {
        const float position = up ? 0.75f : 0.25f;
        up = ! up;
        knob->setValueText ({});
        knob->setValueProportion (position);
        knob->notifyChange (4, true, 0);
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (! replyApplied (position))
        {
            editor.processReplies();
            juce::dispatchNextMessageOnSystemQueue (true);
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                ++lost;
                break;
            }
            std::this_thread::yield();
        }
    }
    editor.getUndoManager().clearUndoHistory();
    state.counters["lost"] = (double) lost;
    // The unit's answers per step (the page's own reads add to them).
    if (unit != nullptr && state.iterations() > 0)
        state.counters["unit_replies_per_step"] = (double) (unit->getRepliesSent() - repliesBefore) / (double) state.iterations();
}
} // namespace

BENCHMARK (BM_EditRoadKnobDragToUnitReply)->Unit (benchmark::kMillisecond)->Iterations (300)->UseRealTime();
