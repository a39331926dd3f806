// The block editor page on the application connected to the simulated unit:
// building the shipped page with the most controls, switching the page from
// one block to another (header, variant, tabs and the first page), and value
// replies applied to a page of 100 controls.
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/QVLEffectParam.h"

#include <memory>
#include <set>
#include <vector>

namespace
{
struct Biggest
{
    uint16_t effectId = 0;
    EffectPage* page = nullptr;
    int controls = 0;
};

int countBound (const juce::OwnedArray<EditorControl>& list)
{
    int n = 0;
    for (auto* control : list)
        n += control->hasParameter && control->parameterId != EditorControl::noParam ? 1 : 0;
    return n;
}

// The page with the most control entries (or, with boundOnly, the most
// entries bound to a parameter of their own) among the shipped layouts that
// the unit's firmware shows.
Biggest findBiggestPage (K3EffectLayoutManager& layouts, bool boundOnly = false)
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
                    const int count = boundOnly ? countBound (page->pageControls) + countBound (page->parameterControls)
                                                      + countBound (page->mixerControls)
                                                : page->pageControls.size() + page->parameterControls.size()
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
void runOnBiggestPage (benchmark::State& state, Body&& body, bool boundOnly = false)
{
    runConnected (state, [&] (K3EffectEditorContent& editor, K3EffectLayoutManager& layouts)
    {
        const auto biggest = findBiggestPage (layouts, boundOnly);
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

// A page of 100 parameter controls, more than any shipped page has: the
// controls of the shipped page with the most parameter controls, then copies
// of its parameter rows bound to the block's other parameters (each
// parameter once). Copies keep their
// template's place: the page is built, not looked at.
std::unique_ptr<EffectPage> makeHundredControlPage (const Biggest& biggest)
{
    constexpr int wanted = 100;
    auto page = std::make_unique<EffectPage>();
    page->name = biggest.page->name;
    page->pageNumber = biggest.page->pageNumber;
    page->layoutId = biggest.page->layoutId;
    page->effectId = biggest.page->effectId;
    page->showBlockLibrary = biggest.page->showBlockLibrary;

    std::set<uint16_t> used;
    std::vector<const K3EditorControl*> templates;
    int bound = 0;
    auto copyAll = [&] (const juce::OwnedArray<EditorControl>& from, juce::OwnedArray<EditorControl>& to, bool asTemplates)
    {
        for (auto* control : from)
            if (auto* k3 = dynamic_cast<const K3EditorControl*> (control))
            {
                to.add (new K3EditorControl (*k3));
                if (! control->hasParameter || control->parameterId == EditorControl::noParam)
                    continue;
                used.insert (control->parameterId);
                ++bound;
                if (asTemplates)
                    templates.push_back (k3);
            }
    };
    copyAll (biggest.page->pageControls, page->pageControls, false);
    copyAll (biggest.page->parameterControls, page->parameterControls, true);
    copyAll (biggest.page->mixerControls, page->mixerControls, false);

    const int paramCount = getEffectParamCount (biggest.effectId);
    size_t next = 0;
    for (int id = 0; id < paramCount && bound < wanted && ! templates.empty(); ++id)
    {
        if (used.count ((uint16_t) id) != 0)
            continue;
        auto* copy = new K3EditorControl (*templates[next++ % templates.size()]);
        copy->parameterId = (uint16_t) id;
        copy->hasControllingParam = false;
        copy->hasModifierParameter = false;
        copy->lockParamIds.clear();
        page->parameterControls.add (copy);
        ++bound;
    }
    return page;
}

// 100 value replies, each for another control of a page of 100 controls,
// through the page's reply callback: the effect manager's cache, the
// controls that show the parameter, their visibility rules.
void BM_EffectEditorApplyHundredValueReplies (benchmark::State& state)
{
    runOnBiggestPage (state, [&] (K3EffectEditorContent& editor, const Biggest& biggest)
    {
        const auto hundred = makeHundredControlPage (biggest);
        editor.buildPageOf (hundred.get());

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
        state.SetLabel ("effect " + std::to_string (biggest.effectId) + ", page " + biggest.page->name.toStdString());
        editor.buildPageOf (nullptr);
    }, true);
}
} // namespace

BENCHMARK (BM_EffectEditorApplyHundredValueReplies)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_EffectEditorBuildBiggestPage)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_EffectEditorBlockSwitch)->Unit (benchmark::kMillisecond)->Iterations (200);
