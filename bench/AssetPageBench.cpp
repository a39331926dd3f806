#include <benchmark/benchmark.h>

#include "modelsvc/browser/AssetPage.h"

namespace
{
// A tone with 40 tags, a description of 4,000 characters with links, two
// makes and a long title.
t3k::Tone largeTone()
{
    t3k::Tone tone;
    tone.id = 1;
    tone.title = "Overdriven British stack with a boosted front end and the bright switch on";
    tone.gear = "amp";
    tone.format = "nam";
    tone.license = "t3k";
    tone.url = "https://tones.example/tones/1";
    tone.published_at = "2024-03-05T10:20:30Z";
    tone.user.username = "ampfolk";
    tone.user.display_name = "Amp Folk";
    tone.user.url = "https://tones.example/ampfolk";
    tone.makes = { { "Harrowgate", 0 }, { "Korvane Greenleaf", 0 } };
    for (int i = 0; i < 40; ++i)
        tone.tags.push_back ({ "tag " + juce::String (i * 13), 0 });
    tone.links = { "https://tones.example/a", "https://tones.example/b" };

    juce::String text;
    for (int sentence = 0; text.length() < 4000; ++sentence)
    {
        text << "Captured through the preamp with the gain at noon and the presence up a little. ";
        if (sentence % 4 == 1)
            text << "Notes at https://tones.example/notes/" << sentence << " for this one. ";
        if (sentence % 8 == 7)
            text << "\n";
    }
    tone.description = text.substring (0, 4000);
    return tone;
}

// Laying the whole page out again (the view does it on every resize), with
// the description unfolded and 30 models, every fifth expanded.
void BM_AssetPageLayout (benchmark::State& state)
{
    t3b::AssetPage page;
    page.setSize (1280, 10);
    page.setTone (largeTone());
    std::vector<t3k::Model> models;
    for (int i = 0; i < 30; ++i)
    {
        t3k::Model m;
        m.id = i + 1;
        m.name = "Stack Crunch " + juce::String (i + 1) + " - standard";
        m.model_url = "https://tones.example/models/" + juce::String (i + 1) + ".nam";
        models.push_back (m);
    }
    page.showModels (models);
    page.toggleDescription();
    for (size_t i = 0; i < page.modelsPanel->rows.size(); i += 5)
        page.modelsPanel->rows[i]->setExpanded (true);

    for (auto _ : state)
        benchmark::DoNotOptimize (page.layout());
    if (page.tagChips.size() != 40 || page.modelsPanel->rows.size() != 30)
        state.SkipWithError ("the page does not hold 40 tags and 30 models");
}
BENCHMARK (BM_AssetPageLayout)->Unit (benchmark::kMillisecond);

// Setting the tone: the tag chips and description are made anew, then the
// page is laid out.
void BM_AssetPageSetTone (benchmark::State& state)
{
    t3b::AssetPage page;
    page.setSize (1280, 10);
    const auto tone = largeTone();
    for (auto _ : state)
        page.setTone (tone);
}
BENCHMARK (BM_AssetPageSetTone)->Unit (benchmark::kMillisecond);
}
