// The control factory: making every control of the largest page of the
// shipped layout documents from the shipped skin, as the block editor does
// each time it shows that page, and destroying them again.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "controls/K3ControlManager.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/PageLayout.h"
#include "platform/EmbeddedArchives.h"
#include "skin/K3SkinManager.h"
#include "model/LayoutDocuments.h"

namespace
{
struct PageEntry
{
    const EditorControl* control;
    bool inMixer;
};

int controlCount (const EffectPage& page)
{
    int count = page.pageControls.size() + page.parameterControls.size() + page.mixerControls.size();
    for (auto* table : page.tables)
        count += table->controls.size();
    return count;
}

void BM_CreateControlsOfLargestPage (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    auto* factory = app.get().getControlManager();
    auto* layouts = app.get().getLayoutManager();
    auto archive = EmbeddedArchives::openAppArchive();
    if (factory == nullptr || layouts == nullptr || archive == nullptr)
    {
        state.SkipWithError ("no factory, layout model or archive");
        return;
    }
    factory->readGenericControls (app.get().getSkinManager());
    LayoutDocuments::loadInto (*layouts, *archive);

    const EffectPage* largest = nullptr;
    int blockType = 0;
    for (int i = 0; i < layouts->getNumLayouts(); ++i)
        for (auto* variant : layouts->getLayout (i)->variants)
            for (int p = 0; p < variant->getNumPages(); ++p)
                if (largest == nullptr || controlCount (*variant->getPage (p)) > controlCount (*largest))
                {
                    largest = variant->getPage (p);
                    blockType = layouts->getLayout (i)->blockType;
                }
    if (largest == nullptr)
    {
        state.SkipWithError ("no pages");
        return;
    }

    juce::Array<PageEntry> entries;
    for (auto* c : largest->pageControls)
        entries.add ({ c, false });
    for (auto* c : largest->parameterControls)
        entries.add ({ c, false });
    for (auto* c : largest->mixerControls)
        entries.add ({ c, true });
    for (auto* table : largest->tables)
        for (auto* c : table->controls)
            entries.add ({ c, false });

    K3PageLayout pageLayout;
    pageLayout.parametersX = 20;
    pageLayout.parametersY = 40;
    pageLayout.parametersSpacingX = 85;
    pageLayout.parametersSpacingY = 120;
    pageLayout.mixerX = 980;
    pageLayout.mixerY = 40;
    pageLayout.mixerSpacingX = 90;
    pageLayout.mixerSpacingY = 125;

    const auto effectId = (juce::uint16) juce::jmax (0, getFirstEffectIdOfType (blockType));
    juce::Component page;
    page.setSize (1280, 414);
    juce::OwnedArray<juce::Component> made;
    for (auto _ : state)
    {
        for (const auto& entry : entries)
            if (auto* binding = factory->createControl (effectId, entry.control, &pageLayout, entry.inMixer, nullptr))
                if (auto* component = dynamic_cast<juce::Component*> (binding))
                {
                    page.addAndMakeVisible (component);
                    made.add (component);
                }
        page.removeAllChildren();
        made.clear();
    }
    state.counters["controls"] = entries.size();
    state.SetItemsProcessed (state.iterations() * entries.size());
}
}

BENCHMARK (BM_CreateControlsOfLargestPage)->Unit (benchmark::kMillisecond);
