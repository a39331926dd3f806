// The block editor page on the application connected to the simulated unit:
// building the shipped page with the most controls, and switching the page
// from one block to another (header, variant, tabs and the first page).
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/K3EffectLayoutManager.h"
#include "model/QVLEffectParam.h"

#include <vector>

namespace
{
struct Biggest
{
    uint16_t effectId = 0;
    EffectPage* page = nullptr;
    int controls = 0;
};

// The page with the most control entries among the shipped layouts that the
// unit's firmware shows.
Biggest findBiggestPage (K3EffectLayoutManager& layouts)
{
    Biggest biggest;
    for (int i = 0; i < layouts.getNumLayouts(); ++i)
    {
        auto* layout = layouts.getLayout (i);
        const int id = getFirstEffectIdOfType (layout->blockType);
        if (id <= 0)
            continue;
        for (auto* variant : layout->variants)
            if (variant->appliesTo (33, 0))
                for (auto* page : variant->pages)
                {
                    const int count = page->pageControls.size() + page->parameterControls.size()
                                    + page->mixerControls.size();
                    if (page->appliesTo (33, 0) && count > biggest.controls)
                        biggest = { (uint16_t) id, page, count };
                }
    }
    return biggest;
}

template <typename Body>
void runConnected (benchmark::State& state, Body&& body)
{
    BenchApplication app (true);
    if (! app.startConnected (state))
        return;
    auto& window = *app.get().getMainWindow();
    window.stopTimer();
    body (*window.getContent()->getEffectEditor(), *app.get().getLayoutManager());
}

// The editor showing the block of the page with the most controls.
template <typename Body>
void runOnBiggestPage (benchmark::State& state, Body&& body)
{
    runConnected (state, [&] (K3EffectEditorContent& editor, K3EffectLayoutManager& layouts)
    {
        const auto biggest = findBiggestPage (layouts);
        if (biggest.page == nullptr)
        {
            state.SkipWithError ("no page");
            return;
        }
        editor.selectBlock (biggest.effectId, false);
        body (editor, biggest);
    });
}

void BM_EffectEditorBuildBiggestPage (benchmark::State& state)
{
    runOnBiggestPage (state, [&] (K3EffectEditorContent& editor, const Biggest& biggest)
    {
        for (auto _ : state)
        {
            editor.buildPageOf (nullptr);
            editor.buildPageOf (biggest.page);
        }
        state.counters["controls"] = (double) editor.getControls().size();
    });
}

void BM_EffectEditorBlockSwitch (benchmark::State& state)
{
    runConnected (state, [&] (K3EffectEditorContent& editor, K3EffectLayoutManager&)
    {
        const auto amp = (uint16_t) getFirstEffectIdOfType (BlockType::amp);
        const auto cab = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
        bool toAmp = true;
        for (auto _ : state)
        {
            editor.selectBlock (toAmp ? amp : cab, false);
            toAmp = ! toAmp;
        }
    });
}

// 100 value replies, each for a control of the page with the most controls,
// through the page's reply callback: the effect manager's cache, the
// controls that show the parameter, their visibility rules.
void BM_EffectEditorApplyHundredValueReplies (benchmark::State& state)
{
    runOnBiggestPage (state, [&] (K3EffectEditorContent& editor, const Biggest& biggest)
    {
        editor.buildPageOf (biggest.page);

        std::vector<ParamValue> replies;
        const auto& controls = editor.getControls();
        for (int i = 0; controls.size() > 0 && replies.size() < 100; ++i)
        {
            auto* control = controls[i % controls.size()];
            ParamValue value;
            value.effectId = control->getEffectId() != 0 ? control->getEffectId() : biggest.effectId;
            value.paramId = control->getParamId();
            value.value = (float) (i % 10) / 10.0f;
            value.valueIndex = i % 4;
            value.displayText = juce::String (i % 10) + ".0 dB";
            replies.push_back (value);
        }

        for (auto _ : state)
            for (auto& reply : replies)
            {
                auto copy = reply;
                editor.parameterValueReceived (copy);
            }
        state.counters["controls"] = (double) controls.size();
        state.counters["replies"] = (double) replies.size();
    });
}
} // namespace

BENCHMARK (BM_EffectEditorApplyHundredValueReplies)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_EffectEditorBuildBiggestPage)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_EffectEditorBlockSwitch)->Unit (benchmark::kMillisecond)->Iterations (200);
