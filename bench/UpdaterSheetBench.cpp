// Laying out an updater sheet whose message is about 2,000 characters of
// mark-up (paragraphs, emphasis, highlights, line breaks), on the updater
// skin's typefaces.
#include <benchmark/benchmark.h>

#include "skin/SkinManager.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/panels/qbSheet.h"

namespace
{
juce::String longSheetMessage()
{
    juce::String text;
    for (int i = 0; text.length() < 2000; ++i)
    {
        if (i % 5 == 4)
            text << "\n\n";
        text << "Preset " << i << " of the bank is sent **first**; {{its cabinets}} follow it.\n";
    }
    return text.substring (0, 2000);
}
}

static void BM_UpdaterSheetLayout2000Characters (benchmark::State& state)
{
    SkinManager skin;
    loadEmbeddedUpdaterSkin (skin);
    juce::Component host;
    registerUpdaterHost (&host, &skin, {});
    {
        const auto message = longSheetMessage();
        qbSheet sheet;
        sheet.setMessage ("Send", message);
        for (auto _ : state)
            benchmark::DoNotOptimize (sheet.layoutBlocks());
        state.SetLabel ("2000 characters, " + std::to_string (sheet.getBlocks().size()) + " blocks");
    }
    unregisterUpdaterHost (&host);
}
BENCHMARK (BM_UpdaterSheetLayout2000Characters)->Unit (benchmark::kMicrosecond);
