#include <benchmark/benchmark.h>

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/TextBlock.h"

namespace
{
// A tone description of about 5,000 characters with 20 links spread
// through it, in paragraphs.
juce::String longDescription()
{
    juce::String text;
    int links = 0;
    for (int sentence = 0; text.length() < 5000; ++sentence)
    {
        text << "Captured through the preamp with the gain at noon and the presence up a little. ";
        if (sentence % 3 == 1 && links < 20)
            text << "Details at https://example.test/tone/" << links++ << " for this one. ";
        if (sentence % 8 == 7)
            text << "\n";
    }
    return text;
}

// Laying out a description in the tone page's clamped block: two lines, links
// on.
void BM_TextBlockSetTextClamped (benchmark::State& state)
{
    const auto text = longDescription();
    const auto font = t3b::theme::font (15.0f);
    t3b::TextBlock block;
    for (auto _ : state)
    {
        block.setText (text, font, juce::Colour (t3b::theme::textSecondary), 760.0f, 21.0f, 2, true);
        benchmark::DoNotOptimize (block.getLineCount());
    }
    if (block.getLineCount() != 2 || ! block.isTruncated())
        state.SkipWithError ("the block was not clamped to two lines");
}
BENCHMARK (BM_TextBlockSetTextClamped)->Unit (benchmark::kMicrosecond);

// Drawing a stroke icon at 24 pixels once it is in the cache.
void BM_DrawIconFromCache (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    juce::Graphics g (image);
    const juce::Colour colour (t3b::theme::accent);
    t3b::drawIcon (g, t3b::Icon::download, colour, { 4.0f, 4.0f, 24.0f, 24.0f });
    for (auto _ : state)
        t3b::drawIcon (g, t3b::Icon::download, colour, { 4.0f, 4.0f, 24.0f, 24.0f });
}
BENCHMARK (BM_DrawIconFromCache)->Unit (benchmark::kMicrosecond);
}
