// The scrollable list control: rebuilding its cells for item lists of
// several sizes in each layout mode, rebuilding from the cells' own items,
// selecting everything, and painting a view of the main window's size.
#include <benchmark/benchmark.h>

#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"
#include "widgets/QvlScrollableListCtrl.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// The editor's typefaces, loaded once from its archive.
struct Typefaces
{
    Typefaces()
    {
        if (auto archive = EmbeddedArchives::openAppArchive())
            skin.loadSkinResources (*archive);
        number = juce::Font (skin.getTypeface ("_fdn_regular.stf")).withHeight (13.0f);
        plain = juce::Font (skin.getTypeface ("_fdn_regular.stf")).withHeight (14.0f);
        bold = juce::Font (skin.getTypeface ("_fdn_bold.stf")).withHeight (14.0f);
    }

    SkinManager skin;
    juce::Font number, plain, bold;
};

Typefaces& typefaces()
{
    static Typefaces instance;
    return instance;
}

// Preset-like items: a bank number, names of varied length, every fourth
// with a badge and every third with a column.
std::vector<SLC_ITEM> makeItems (int count)
{
    static const char* words[] = { "Clean", "Crunch", "Lead", "Plexi", "Ambient Swell", "Octave Fuzz", "Wah", "Rhythm" };
    std::vector<SLC_ITEM> items (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
    {
        auto& item = items[static_cast<size_t> (i)];
        item.id = i;
        item.number = juce::String (i / 128) + juce::String::charToString ('A' + (i / 32) % 4) + juce::String (i % 32 + 1).paddedLeft ('0', 2);
        item.name = juce::String (words[i % 8]) + " " + juce::String (words[(i / 8) % 8]) + " " + juce::String (i);
        item.renamable = true;
        if (i % 4 == 0)
        {
            item.badge.shown = true;
            item.badge.text = "N";
            item.badge.colour = 0xffe05050;
        }
        if (i % 3 == 0)
        {
            SlcColumn column;
            column.text = juce::String (i % 100) + " %";
            item.columns.push_back (std::move (column));
        }
    }
    return items;
}

juce::Array<const SLC_ITEM*> pointersTo (const std::vector<SLC_ITEM>& items)
{
    juce::Array<const SLC_ITEM*> pointers;
    pointers.ensureStorageAllocated (static_cast<int> (items.size()));
    for (auto& item : items)
        pointers.add (&item);
    return pointers;
}

// Layout 0: flow by the view's height; 1: four columns; 2: 32 rows; 3: 32
// rows with per-column widths.
std::unique_ptr<QvlScrollableListCtrl> makeList (int layout)
{
    auto& t = typefaces();
    auto list = std::make_unique<QvlScrollableListCtrl> (0, 0, 1280, 932);
    list->setStandardScrollBarThickness();
    list->setBaseCellSize (0, 22);
    list->setLeadingWidth (20);
    list->setBadgeFont (nullptr, 0.0f, 16);
    list->setCellFillGeometry (1, 3.0f, 6);
    list->setCellPrimaryFont (&t.number, 13.0f, juce::Colour (0xff8c8c8c));
    list->setCellFontVariants (&t.plain, &t.bold, nullptr, nullptr, 14.0f, juce::Colour (0xffe4e4e4), juce::Colour (0xff1e1f23));
    list->setCellBackgroundColours (juce::Colour (0xff34363c), juce::Colour (0xff4fa3ff), juce::Colour (0xff7cbcff));
    list->setBackgroundFill (true, juce::Colour (0xff2a2b30));
    list->setColumnDivider (juce::Colour (0xff4a4d55), 1);
    list->setBankOutline (32, juce::Colour (0xff4a4d55), 4.0f);
    list->setMultipleSelection (true);
    list->setRebuildOnOverflow (true);
    switch (layout)
    {
        case 0: list->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 0); break;
        case 1: list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 4); break;
        default: list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 32); break;
    }
    if (layout == 3)
        list->setPerColumnWidths (true);
    return list;
}

const char* layoutName (int layout)
{
    static const char* names[] = { "flow", "four columns", "32 rows", "32 rows, per-column widths" };
    return names[juce::jlimit (0, 3, layout)];
}

void BM_ListSetItemList (benchmark::State& state)
{
    const auto count = static_cast<int> (state.range (0));
    const auto layout = static_cast<int> (state.range (1));
    const auto items = makeItems (count);
    const auto pointers = pointersTo (items);
    auto list = makeList (layout);
    list->setItemList (pointers);

    // Each call deletes the previous cells and builds new ones.
    for (auto _ : state)
        list->setItemList (pointers);

    state.SetLabel (layoutName (layout));
    state.SetComplexityN (count);
    state.counters["cells"] = list->getNumCells();
}

// The same on a window of the desktop, where every cell's repaint reaches the
// window's list of areas to redraw. Needs a display.
void BM_ListSetItemListOnScreen (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return;
    }

    const auto count = static_cast<int> (state.range (0));
    const auto items = makeItems (count);
    const auto pointers = pointersTo (items);
    auto list = makeList (0);
    list->addToDesktop (0);
    list->setVisible (true);
    list->setItemList (pointers);

    for (auto _ : state)
    {
        list->setItemList (pointers);
        // The window draws what was marked, as the message loop would next;
        // that drawing is the paint benchmark's business.
        state.PauseTiming();
        if (auto* peer = list->getPeer())
            peer->performAnyPendingRepaintsNow();
        state.ResumeTiming();
    }

    state.SetComplexityN (count);
    list->removeFromDesktop();
}

void BM_ListRelayoutFromItems (benchmark::State& state)
{
    const auto count = static_cast<int> (state.range (0));
    const auto items = makeItems (count);
    auto list = makeList (2);
    list->setItemList (pointersTo (items));
    list->selectCell (count / 2, true, true, false);

    for (auto _ : state)
        list->relayoutFromItems();

    state.SetComplexityN (count);
}

void BM_ListSelectAll (benchmark::State& state)
{
    const auto count = static_cast<int> (state.range (0));
    const auto items = makeItems (count);
    auto list = makeList (2);
    list->setItemList (pointersTo (items));

    for (auto _ : state)
    {
        state.PauseTiming();
        list->selectCell (-1, false, false, false);
        state.ResumeTiming();
        list->selectAll();
    }

    state.SetComplexityN (count);
}

// The list at the main window's nominal size, every slot of the view filled,
// part of it selected, drawn into an image as the window would draw it.
void BM_ListPaintView (benchmark::State& state)
{
    const auto items = makeItems (4096);
    auto list = makeList (0);
    list->setItemList (pointersTo (items));
    for (int i = 10; i < 60; ++i)
        list->selectCell (i, true, false, false);
    list->selectItemById (3, false);
    list->setViewPosition ({ 0, 0 });

    juce::Image image (juce::Image::ARGB, 1280, 932, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        list->paintEntireComponent (g, false);
    }
    state.counters["visible cells"] = static_cast<double> ((1280 / juce::jmax (1, list->getCellWidth()) + 1)
                                                           * list->getNumRows());
}
}

BENCHMARK (BM_ListSetItemList)
    ->ArgsProduct ({ { 128, 1024, 4096 }, { 0, 1, 2, 3 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ListSetItemListOnScreen)->Arg (128)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (BM_ListRelayoutFromItems)->Arg (128)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (BM_ListSelectAll)->Arg (128)->Arg (1024)->Arg (4096)->Unit (benchmark::kMicrosecond)->Complexity (benchmark::oN);
BENCHMARK (BM_ListPaintView)->Unit (benchmark::kMillisecond);
