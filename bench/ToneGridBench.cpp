#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/demo/ToneGrid.h"
#include "sim/SimModelService.h"

#include <cmath>
#include <memory>
#include <vector>

// A grid of 12 tone cards whose covers and avatars have arrived from the
// simulated model service, repainted whole into an image at display scale 1
// and at scale 2 (target: under 8 ms a repaint). Each benchmark keeps its
// scale, so the covers, cut once for the scale, are drawn as they are.
namespace tonegridbench
{
struct LoadedGrid
{
    LoadedGrid()
    {
        const auto ids = service.getToneIds();
        std::vector<t3k::Tone> tones;
        for (size_t i = 0; i < 12 && i < ids.size(); ++i)
        {
            t3k::Tone t;
            t.id = ids[i];
            t.title = "Harrowgate Lead " + juce::String ((int) i + 1);
            t.gear = i % 2 == 0 ? "amp" : "pedal";
            t.format = "nam";
            t.user.username = "creator" + juce::String ((int) i);
            t.user.avatar_url = service.getImageUrl ("avatar-" + juce::String ((int) i % 4) + ".png");
            t.images.add (service.getImageUrl (juce::String (t.id) + "." + SimModelService::coverExtension (t.id)));
            t.downloads_count = 1200 + (int) i;
            t.favorites_count = 30 + (int) i;
            t.models_count = 1 + (int) i % 5;
            t.is_favorite = i % 3 == 0;
            tones.push_back (t);
        }
        grid.setTones (tones);
        // Tall enough that every card shows: 4 rows of 3.
        grid.setSize (740, 4 * 240 + 3 * 12);
    }

    bool coversArrived()
    {
        return BenchApplication::pumpUntil ([this] {
            for (const auto& card : grid.getCards())
                if (! card->image.getImage().isValid() || ! card->creator.avatar.getImage().isValid())
                    return false;
            return true;
        }, 30000);
    }

    SimModelService service;
    ui::ImageLoader loader;
    ui::ToneGrid grid;
};

void repaintAtScale (benchmark::State& state, float scale)
{
    LoadedGrid rig;
    if (! rig.coversArrived())
    {
        state.SkipWithError ("the covers did not arrive");
        return;
    }
    juce::Image image (juce::Image::ARGB, (int) std::ceil (rig.grid.getWidth() * scale),
                       (int) std::ceil (rig.grid.getHeight() * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        rig.grid.paintEntireComponent (g, true);
    }
    state.counters["cards"] = (double) rig.grid.getCards().size();
}

void BM_ToneGridRepaintScale1 (benchmark::State& state)
{
    repaintAtScale (state, 1.0f);
}
BENCHMARK (BM_ToneGridRepaintScale1)->Unit (benchmark::kMillisecond);

void BM_ToneGridRepaintScale2 (benchmark::State& state)
{
    repaintAtScale (state, 2.0f);
}
BENCHMARK (BM_ToneGridRepaintScale2)->Unit (benchmark::kMillisecond);
} // namespace tonegridbench
