#include <benchmark/benchmark.h>

#include "modelsvc/demo/Theme.h"

namespace
{
// A tone card's meta line: the downloads and favourites, each behind its
// glyph, and the model count, joined with the separator.
juce::String cardMetaLine()
{
    return ui::theme::glyphDownload + "12,480" + ui::theme::separator + ui::theme::glyphStar + "312"
           + ui::theme::separator + "14 models";
}

// Measuring the meta line as the cards do before they place it.
void BM_DemoTextWidthMetaLine (benchmark::State& state)
{
    const auto text = cardMetaLine();
    const auto font = ui::theme::font (12.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize (ui::theme::textWidth (font, text));
}
BENCHMARK (BM_DemoTextWidthMetaLine)->Unit (benchmark::kMicrosecond);

// Drawing it, glyphs painted as icons, into a card-sized image.
void BM_DemoDrawTextMetaLine (benchmark::State& state)
{
    const auto text = cardMetaLine();
    juce::Image image (juce::Image::ARGB, 260, 24, true);
    juce::Graphics g (image);
    g.setFont (ui::theme::font (12.0f));
    g.setColour (ui::theme::textMuted);
    for (auto _ : state)
        ui::theme::drawText (g, text, { 0, 0, 260, 24 }, juce::Justification::centredLeft);
}
BENCHMARK (BM_DemoDrawTextMetaLine)->Unit (benchmark::kMicrosecond);
}
