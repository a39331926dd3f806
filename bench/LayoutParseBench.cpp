#include <benchmark/benchmark.h>

#include "base/XmlText.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "model/ParamNameTables.h"
#include "platform/EmbeddedArchives.h"

namespace
{
// A document of `count` controls spread over every block type with a
// parameter table, shaped like the shipped ones: variants of pages with
// rows of eight controls of several kinds, some with ranges, controlling
// parameters and locks, and a mixer row.
juce::String generatedDocument (int count)
{
    const char* kinds[] = { "knob", "dropdown1", "toggle", "knobMiniReadout", "slider" };

    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG name=\"Tarqon-Edit III\" version=\"1\">\n"
           "<Device model=\"16\" majorVersion=\"3\" minorVersion=\"0\"/>\n<EffectLayouts>\n";

    int made = 0;
    for (int round = 0; made < count; ++round)
    {
        for (const auto* typeRow = blockTypeSymbolTable; typeRow->id != -1 && made < count; ++typeRow)
        {
            const auto* names = getParamNameTable (typeRow->id);
            const int rows = countIdNameRows (names);
            if (rows == 0)
                continue;

            out << "<EditorControls name=\"" << typeRow->name << "\"><EffectVariants>"
                << "<EffectVariant name=\"Variant " << round << "\" version_lt=\"" << (20 + round) << ",05\">\n";
            for (int page = 0; page < 4 && made < count; ++page)
            {
                out << "<Page name=\"Page " << page << "\" layout=\"LAYOUT_MIXER3\"><Parameters>\n";
                for (int row = 0; row < 3 && made < count; ++row)
                {
                    out << "<Row>";
                    for (int column = 0; column < 8 && made < count; ++column, ++made)
                    {
                        const auto& param = names[(made * 7) % rows];
                        out << "<EditorControl type=\"" << kinds[made % 5] << "\" name=\"Control " << made
                            << "\" parameterName=\"" << param.name << "\"";
                        if (made % 4 == 0)
                            out << " version_gtet=\"18,02\"";
                        if (made % 6 == 0)
                            out << " controllingParamName=\"" << names[0].name << "\" controllingParamValue=\"0,2\"";
                        if (made % 9 == 0)
                            out << " lock=\"" << names[rows - 1].name << "\"";
                        out << "/>";
                    }
                    out << "</Row>\n";
                }
                out << "</Parameters></Page>\n";
            }
            out << "</EffectVariant></EffectVariants></EditorControls>\n";
        }
    }
    out << "</EffectLayouts></CONFIG>\n";
    return out.toString();
}

// Parse and validate the text, then build the model, as start-up does for
// each document.
void BM_ParseLayoutDocument (benchmark::State& state)
{
    const auto text = generatedDocument (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        K3EffectLayoutManager model;
        LayoutDocuments::fillNameTables (model);

        auto root = parseXmlText (text);
        juce::String failure;
        if (root == nullptr || ! LayoutDocuments::validateLayoutDocument (*root, failure))
        {
            state.SkipWithError ("generated document did not load");
            break;
        }
        model.parseLayoutXml (*root);
        benchmark::DoNotOptimize (model.getNumLayouts());
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
    state.counters["bytes"] = static_cast<double> (text.getNumBytesAsUTF8());
}
BENCHMARK (BM_ParseLayoutDocument)->Arg (17000)->Unit (benchmark::kMillisecond);

// The model part alone, from an already parsed tree.
void BM_BuildLayoutModel (benchmark::State& state)
{
    const auto root = parseXmlText (generatedDocument (static_cast<int> (state.range (0))));
    for (auto _ : state)
    {
        K3EffectLayoutManager model;
        LayoutDocuments::fillNameTables (model);
        model.parseLayoutXml (*root);
        benchmark::DoNotOptimize (model.getNumLayouts());
    }
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (BM_BuildLayoutModel)->Arg (17000)->Unit (benchmark::kMillisecond);
}

namespace
{
// The model filled from the documents the program ships (read from the
// linked archive once; each round takes a copy of their trees), as start-up
// fills it.
void BM_FillModelFromShippedLayouts (benchmark::State& state)
{
    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr)
    {
        state.SkipWithError ("no linked archive");
        return;
    }
    const auto read = LayoutDocuments::readDocuments (LayoutDocuments::takeDocumentTexts (*archive));
    int layouts = 0;
    std::unique_ptr<K3EffectLayoutManager> model;
    for (auto _ : state)
    {
        state.PauseTiming();
        model.reset();
        std::vector<LayoutDocuments::ReadDocument> documents;
        for (const auto& document : read)
        {
            LayoutDocuments::ReadDocument copy;
            copy.entryName = document.entryName;
            copy.valid = document.valid;
            copy.failure = document.failure;
            if (document.root != nullptr)
                copy.root = std::make_unique<juce::XmlElement> (*document.root);
            documents.push_back (std::move (copy));
        }
        model = std::make_unique<K3EffectLayoutManager>();
        state.ResumeTiming();

        benchmark::DoNotOptimize (LayoutDocuments::fillModel (*model, documents));

        state.PauseTiming();
        layouts = model->getNumLayouts();
        documents.clear();
        state.ResumeTiming();
    }
    state.counters["layouts"] = layouts;
}
}
BENCHMARK (BM_FillModelFromShippedLayouts)->Unit (benchmark::kMillisecond);
