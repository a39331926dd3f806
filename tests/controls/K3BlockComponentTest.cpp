#include <gtest/gtest.h>

#include "GridCellFixture.h"
#include "RepaintCounter.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserPrompts.h"
#include "base/GlobalConfiguration.h"
#include "library/K3BlockLibraryManager.h"
#include "support/Snapshot.h"
#include "support/SnapshotRows.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3blockcomponenttest
{
namespace
{
using gridtest::record;

constexpr int amp1 = 58;
constexpr int input1 = 37;
constexpr int shunt = 1030;

struct Cell
{
    Cell (int row, int column, juce::Rectangle<int> bounds = { 0, 0, 55, 41 })
        : cell (row, column, bounds, &skin.depot)
    {
        skin.apply (cell);
        cell.setListener (&listener);
        cell.setActions (&actions);
        cell.setDeviceManager (nullptr);
        cell.setBlockLibrary (nullptr);
        cell.addAcceptedDescription ("Grid Block");
        cell.addAcceptedDescription ("Quick Block");
    }

    gridtest::ShippedGridSkin skin;
    K3BlockComponent cell;
    gridtest::RecordingListener listener;
    gridtest::RecordingActions actions;
};
}

//==============================================================================
TEST (K3BlockComponentTitle, NamesTheCellItsBlockChannelAndState)
{
    Cell empty (5, 13);
    EXPECT_EQ (empty.cell.getTitle(), "Grid row 5 column 13: Empty");

    Cell amp (0, 2);
    amp.cell.setBlockState (record (amp1).channel (1).channels (4));
    EXPECT_EQ (amp.cell.getTitle(), "Grid row 0 column 2: Amp 1B, Active");
    amp.cell.setBlockState (record (amp1).channel (1).channels (4).bypassed());
    EXPECT_EQ (amp.cell.getTitle(), "Grid row 0 column 2: Amp 1B, Bypassed");

    // A shunt has neither letter nor state, even when its record says bypassed.
    Cell through (3, 4);
    through.cell.setBlockState (record (shunt).bypassed().channel (2));
    EXPECT_EQ (through.cell.getTitle(), "Grid row 3 column 4: Shunt");

    amp.cell.clearBlockState();
    EXPECT_EQ (amp.cell.getTitle(), "Grid row 0 column 2: Empty");
}

TEST (K3BlockComponentState, AnEqualRecordChangesNothingAndAShuntIsAlwaysEngaged)
{
    Cell c (1, 1);
    auto& repaints = controltest::RepaintCounter::attachTo (c.cell);

    c.cell.setBlockState (record (amp1).channels (4));
    EXPECT_GT (repaints.count, 0);
    EXPECT_TRUE (c.cell.hasNormalOverlay());
    EXPECT_TRUE (c.cell.hasBypassedOverlay());

    repaints.count = 0;
    c.cell.setBlockState (record (amp1).channels (4));
    EXPECT_EQ (repaints.count, 0);

    // A field the cell does not read still makes the record differ.
    auto other = record (amp1).channels (4);
    other.state.bytes[40] = 9;
    c.cell.setBlockState (other);
    EXPECT_GT (repaints.count, 0);

    c.cell.setBlockState (record (shunt).bypassed().channel (3));
    EXPECT_TRUE (c.cell.isEngaged());
    EXPECT_EQ (c.cell.getChannel(), 0);

    c.cell.setBlockState (record (amp1).bypassed().channel (2));
    EXPECT_FALSE (c.cell.isEngaged());
    EXPECT_EQ (c.cell.getChannel(), 2);

    c.cell.clearBlockState();
    EXPECT_EQ (c.cell.getEffectId(), 0);
    EXPECT_TRUE (c.cell.isEngaged());
    EXPECT_FALSE (c.cell.hasNormalOverlay());
}

TEST (K3BlockComponentLabels, BadgeTooltipAndTextsFollowTheLabelMode)
{
    Cell c (0, 0);
    c.cell.createGlobalBlockLabel ({ 40, 0, 15, 15 }, juce::Font (11.0f), juce::Colours::black,
                                   juce::Colour (0xff00ffff), juce::Colours::black);
    c.cell.setBlockState (record (amp1).channels (1).global (2).information().name ("AMP1"));

    auto* badge = c.cell.getGlobalBlockLabel();
    ASSERT_NE (badge, nullptr);
    EXPECT_TRUE (badge->isVisible());
    EXPECT_EQ (badge->getText(), "2");
    EXPECT_EQ (c.cell.getTooltip(), "Linked to Global Block");
    EXPECT_TRUE (c.cell.getLabelTexts().isEmpty());

    c.cell.setLabelMode (2);
    EXPECT_FALSE (badge->isVisible());
    EXPECT_EQ (c.cell.getTooltip(), "");
    // One channel: no letter; the global block follows as " (G2)".
    EXPECT_EQ (c.cell.getLabelTexts(), juce::StringArray ({ "AMP1 1", " (G2)" }));

    c.cell.setLabelMode (1);
    EXPECT_EQ (c.cell.getLabelTexts(), juce::StringArray ({ "1" }));

    c.cell.setLabelMode (0);
    c.cell.setBlockState (record (amp1).channels (1).global (0));
    EXPECT_FALSE (badge->isVisible());
    EXPECT_EQ (c.cell.getTooltip(), "");
}

TEST (K3BlockComponentLabels, BlockInformationTextsByKindOfBlock)
{
    struct Case
    {
        const char* what;
        gridtest::Record state;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "input without instance number", record (input1).information().name ("INPUT1").channels (1), { "INPUT1", "" } },
        { "channel letter and global block", record (amp1 + 1).instance (1).channel (1).channels (4).global (3).information().name ("AMP2"),
          { "AMP2 2", "B (G3)" } },
        { "one channel, global block 3", record (100).channels (1).global (3).information().name ("CHO1"), { "CHO1 1", " (G3)" } },
        { "no information flag", record (amp1).channels (4).name ("AMP1"), {} },
        { "shunt", record (shunt).information().name ("SHUNT"), {} },
    };
    for (const auto& c : cases)
    {
        Cell cell (0, 0);
        cell.cell.setLabelMode (2);
        cell.cell.setBlockState (c.state);
        EXPECT_EQ (cell.cell.getLabelTexts(), c.expected) << c.what;
    }

    // Mode 1 numbers effect blocks only, not inputs, outputs or shunts.
    for (int id : { input1, 45, shunt })
    {
        Cell cell (0, 0);
        cell.cell.setLabelMode (1);
        cell.cell.setBlockState (record (id).information());
        EXPECT_TRUE (cell.cell.getLabelTexts().isEmpty()) << id;
    }
}

//==============================================================================
// Every look of a cell side by side, checked by pixel samples; the PNG is
// grid-cells-states.png.
TEST (K3BlockComponentPainting, EveryStateAndLabelModeInTheDarkSkin)
{
    struct Look
    {
        const char* name;
        gridtest::Record state;
        std::function<void (K3BlockComponent&)> setUp;
    };
    const std::vector<Look> looks = {
        { "empty", record (0), {} },
        { "engaged", record (amp1).channels (4), {} },
        { "bypassed", record (amp1).channels (4).bypassed(), {} },
        { "shunt", record (shunt).bypassed(), {} },
        { "selected", record (amp1).channels (4), [] (auto& c) { c.setToggleState (true, juce::dontSendNotification); } },
        { "target", record (amp1).channels (4), [] (auto& c) { c.setTargetMark (true); } },
        { "row highlight", record (0), [] (auto& c) { c.setRowColumnHighlight (true); } },
        { "dimmed", record (amp1).channels (4), [] (auto& c) { c.setDimmed (true); } },
        { "mode 1", record (amp1 + 1).instance (1).channels (4), [] (auto& c) { c.setLabelMode (1); } },
        { "mode 1 bypassed", record (amp1 + 1).instance (1).channels (4).bypassed(), [] (auto& c) { c.setLabelMode (1); } },
        { "mode 2", record (amp1 + 1).instance (1).channel (1).channels (4).global (3).information().name ("AMP2"),
          [] (auto& c) { c.setLabelMode (2); } },
        { "mode 2 input", record (input1).channels (1).information().name ("INPUT1"), [] (auto& c) { c.setLabelMode (2); } },
        { "badge", record (94).channels (2).global (2), [] (auto& c) {
              c.createGlobalBlockLabel ({ 41, 1, 13, 13 }, juce::Font (10.0f, juce::Font::bold), juce::Colours::black,
                                        juce::Colour (0xff00ffff), juce::Colours::black);
          } },
    };

    gridtest::ShippedGridSkin skin;
    juce::Component strip;
    std::vector<std::unique_ptr<K3BlockComponent>> cells;
    const int pitch = 64;
    strip.setSize (pitch * (int) looks.size() + 8, 57);
    for (size_t i = 0; i < looks.size(); ++i)
    {
        auto cell = std::make_unique<K3BlockComponent> (0, (int) i, juce::Rectangle<int> (8 + pitch * (int) i, 8, 55, 41),
                                                        &skin.depot);
        skin.apply (*cell);
        cell->setBlockState (looks[i].state);
        if (looks[i].setUp)
            looks[i].setUp (*cell);
        strip.addAndMakeVisible (*cell);
        cells.push_back (std::move (cell));
    }

    const auto shot = testsupport::takeSnapshot (strip, "grid-cells-states", testsupport::darkBackground);
    auto at = [&] (size_t look, int x, int y) { return juce::Point<int> (8 + pitch * (int) look + x, 8 + y); };
    auto expectColour = [&] (size_t look, int x, int y, juce::Colour colour, int tolerance = 8) {
        const auto p = at (look, x, y);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, colour, tolerance)) << looks[look].name;
    };

    // Borders, on the left edge half-way down.
    expectColour (0, 0, 20, skin.empty.normal.colour);
    expectColour (1, 0, 20, skin.effect.normal.colour);
    expectColour (2, 0, 20, skin.effect.bypassed.colour);
    expectColour (3, 0, 10, skin.effect.bypassed.colour);     // a shunt: the Bypassed border
    expectColour (4, 1, 20, skin.effect.down.colour);
    expectColour (5, 1, 20, skin.effect.over.colour);
    expectColour (6, 1, 20, skin.empty.down.colour);

    // The empty cell's fill.
    expectColour (0, 27, 20, skin.empty.fillColour);

    // Overlays: the engaged block's name in white, the bypassed one's power
    // mark in red, and the shunt's line through the middle.
    auto area = [&] (size_t look, juce::Rectangle<int> r) { return r + at (look, 0, 0); };
    EXPECT_GT (shot.countPixels (area (1, { 4, 8, 47, 25 }), juce::Colour (0xfff0f0f0), 20), 10);
    EXPECT_GT (shot.countPixels (area (2, { 41, 2, 13, 13 }), juce::Colour (0xffff6a5a), 30), 3);
    EXPECT_EQ (shot.countPixels (area (1, { 41, 2, 13, 13 }), juce::Colour (0xffff6a5a), 30), 0);
    expectColour (3, 27, 20, juce::Colour (0xffa0a0a0), 12);

    // Dimmed: the background shows through at 0.4, darker than undimmed.
    const auto bright = shot.pixelAt (at (1, 6, 36).x, at (1, 6, 36).y).getBrightness();
    const auto dim = shot.pixelAt (at (7, 6, 36).x, at (7, 6, 36).y).getBrightness();
    EXPECT_LT (dim, bright - 0.05f);

    // Label mode 1: the instance number and the block's name each on a row
    // of their own; in mode 0 the name alone, where it always was.
    const auto numbered = testsupport::lightRowBands (shot, area (8, { 3, 3, 49, 35 }));
    ASSERT_EQ (numbered.size(), 2u) << testsupport::describeBands (numbered);
    EXPECT_GE (numbered[1].getStart() - numbered[0].getEnd(), 2);
    const auto plain = testsupport::lightRowBands (shot, area (1, { 3, 3, 49, 35 }));
    ASSERT_EQ (plain.size(), 1u);
    EXPECT_GT (numbered[1].getStart(), plain[0].getStart());

    // The badge: a cyan disc at the top right.
    EXPECT_GT (shot.countPixels (area (12, { 41, 1, 13, 13 }), juce::Colour (0xff00ffff), 10), 20);
}

//==============================================================================
TEST (K3BlockComponentMenu, HoldsTheTableAndInsertsOrRecallsByTheResult)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);
    Cell c (2, 3, { 10, 10, 55, 41 });
    c.cell.setBlockState (record (amp1).channels (4));
    testsupport::WidgetWindow window (c.cell);

    prompts.answerMenu ((int) ((62u << 16) | 2000u));
    window.click (c.cell, { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (c.actions.calls, juce::StringArray { "insertBlock 62" });

    // Every item with its text and id, submenus flattened in order.
    juce::StringArray items;
    std::function<void (const juce::PopupMenu&, const juce::String&)> walk = [&] (const juce::PopupMenu& menu,
                                                                              const juce::String& path) {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.add (path + "-");
            else if (item.subMenu != nullptr)
                walk (*item.subMenu, path + item.text + "/");
            else
                items.add (path + item.text + "=" + juce::String (item.itemID));
        }
    };
    walk (prompts.getLastMenu(), {});
    const juce::StringArray expected {
        "Edit/Cut Block=1200", "Edit/Copy Block=1201", "Edit/Paste Block=1202", "Edit/-",
        "Edit/Delete Block=1203", "Edit/Reset Current Channel=1208", "Edit/-", "Edit/Disconnect All=1205",
        "Move/Move Entire Row Up=1210", "Move/Move Entire Row Down=1211", "Move/-",
        "Move/Move Entire Column Left=1212", "Move/Move Entire Column Right=1213",
        "-", "Bypass/Engage=1206",
        "Channel/Channel A=2408", "Channel/Channel B=2409", "Channel/Channel C=2410", "Channel/Channel D=2411",
        "Channel/Channel E=2412", "Channel/Channel F=2413", "Channel/-", "Channel/Next Channel=1207",
        "Library/Warm Lead=" + juce::String ((7 << 16) | 2002), "Amp 2=" + juce::String ((62 << 16) | 2000),
    };
    EXPECT_EQ (items, expected);

    prompts.answerMenu ((int) ((7u << 16) | 2002u));
    window.click (c.cell, { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    prompts.answerMenu (1206);   // a command item: the command manager performs it
    window.click (c.cell, { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (c.actions.calls, juce::StringArray ({ "insertBlock 62", "recallLibraryEntry 7" }));

    // A left click opens nothing; a disabled menu nothing either.
    const auto shownBefore = prompts.getShown().size();
    window.click (c.cell, { 20, 20 });
    c.cell.disableContextMenu();
    window.click (c.cell, { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (prompts.getShown().size(), shownBefore);
}

//==============================================================================
namespace
{
// Two cells in a drag host inside a window: a source at (row 1, column 2)
// and a target beside it.
struct DragPair
{
    DragPair (int targetRow, int targetColumn)
        : source (1, 2, { 10, 10, 55, 41 }), target (targetRow, targetColumn, { 110, 10, 55, 41 })
    {
        target.cell.setListener (&source.listener);   // one grid listens to both
        source.cell.setDragDescription ("Grid Block");
        host.addAndMakeVisible (source.cell);
        host.addAndMakeVisible (target.cell);
        window = std::make_unique<testsupport::WidgetWindow> (host);
    }

    void dragOnto (juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        window->drag (source.cell, { 20, 20 }, { 120, 20 }, 6, mods);
    }

    Cell source;
    Cell target;
    gridtest::DragHost host { 180, 70 };
    std::unique_ptr<testsupport::WidgetWindow> window;
};
}

TEST (K3BlockComponentDrag, AnEmptyCellStartsNoDrag)
{
    DragPair pair (1, 3);
    pair.window->press (pair.source.cell, { 20, 20 });
    pair.window->moveTo (pair.source.cell, { 40, 22 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (pair.host.isDragAndDropActive());
    EXPECT_FALSE (pair.source.cell.isDragging());
    pair.window->release (pair.source.cell, { 40, 22 });

    pair.source.cell.setBlockState (record (amp1).channels (4));
    pair.window->press (pair.source.cell, { 20, 20 });
    pair.window->moveTo (pair.source.cell, { 40, 22 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (pair.host.isDragAndDropActive());
    EXPECT_TRUE (pair.source.cell.isDragging());
    pair.window->release (pair.source.cell, { 40, 22 });
    EXPECT_FALSE (pair.source.cell.isDragging());
}

TEST (K3BlockComponentDrag, TheCursorShowsSwapOverABlockAndMoveWithCtrl)
{
    DragPair pair (1, 3);
    pair.source.cell.setBlockState (record (amp1).channels (4));
    pair.target.cell.setBlockState (record (100).channels (2));

    pair.window->press (pair.source.cell, { 20, 20 });
    pair.window->moveTo (pair.source.cell, { 30, 20 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (pair.source.cell.getDragCursorState(), 1);   // nothing under it: move
    pair.window->moveTo (pair.source.cell, { 120, 20 }, juce::ModifierKeys::leftButtonModifier);
    pair.window->moveTo (pair.source.cell, { 121, 21 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (pair.source.listener.hover, 100);
    EXPECT_TRUE (pair.target.cell.isDragOver());
    EXPECT_EQ (pair.source.cell.getDragCursorState(), 3);   // a block under it: swap
    pair.window->moveTo (pair.source.cell, { 122, 21 },
                         juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (pair.source.cell.getDragCursorState(), 1);
    pair.window->release (pair.source.cell, { 122, 21 });
    EXPECT_EQ (pair.source.cell.getDragCursorState(), 0);
    EXPECT_FALSE (pair.target.cell.isDragOver());
}

TEST (K3BlockComponentDrag, AQuickBlockDropSelectsTheCellThenInserts)
{
    DragPair pair (4, 6);
    pair.source.cell.setEffect (62);
    pair.source.cell.setDragDescription ("Quick Block");
    pair.dragOnto();
    EXPECT_EQ (pair.source.listener.calls, juce::StringArray { "selectCell 4 6 now" });
    EXPECT_EQ (pair.target.actions.calls, juce::StringArray { "insertBlock 62" });
    EXPECT_FALSE (pair.target.cell.isDragOver());

    // A description the cell does not accept is not dropped.
    pair.source.cell.setDragDescription ("GridSlider");
    pair.dragOnto();
    EXPECT_EQ (pair.target.actions.calls.size(), 1);
}

//==============================================================================
namespace
{
// A grid cell with a block library over a temporary folder.
struct FileDropCell
{
    FileDropCell() : c (2, 5, { 10, 10, 55, 41 })
    {
        settings.blocksDefsDir = home.getRoot().getChildFile ("Library").getFullPathName();
        library.setSettings (&settings);
        library.setAcceptedModels (K3BlockLibraryManager::ownModelRows);
        library.setDevice (16, 31, 4);
        library.checkLibraryDirectory();
        c.cell.setBlockLibrary (&library);
        c.cell.setBlockState (record (amp1).channels (4));
        window = std::make_unique<testsupport::WidgetWindow> (c.cell);
    }

    // A model-16 block file of the type in the library folder.
    juce::String writeBlock (const juce::String& name, int32_t type, uint16_t version = 5)
    {
        BlockData block (type);
        block.deviceId = 16;
        block.firmwareMajor = 31;
        block.firmwareMinor = 4;
        block.name = name;
        const auto path = home.getRoot().getChildFile ("Library").getChildFile (name + ".blk").getFullPathName();
        EXPECT_TRUE (block.writeToFile (path));
        if (version != 5)
        {
            // Another version word, the checksum made right again.
            juce::MemoryBlock image;
            juce::File (path).loadFileAsData (image);
            auto* bytes = static_cast<uint8_t*> (image.getData());
            bytes[0] = (uint8_t) version;
            uint8_t sum = 0;
            for (size_t i = 0; i + 1 < image.getSize(); ++i)
                sum ^= bytes[i];
            bytes[image.getSize() - 1] = (uint8_t) (sum & 0x7F);
            EXPECT_TRUE (juce::File (path).replaceWithData (image.getData(), image.getSize()));
        }
        return path;
    }

    bool drop (const juce::StringArray& files)
    {
        const bool taken = window->dropFiles (c.cell, { 20, 20 }, files);
        testsupport::pumpPending();
        return taken;
    }

    testsupport::TempHome home;
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped { prompts };
    Tier3GlobalConfiguration settings { "in", "out", "" };
    K3BlockLibraryManager library;
    Cell c;
    std::unique_ptr<testsupport::WidgetWindow> window;
    const juce::String file = home.getRoot().getChildFile ("lead.blk").getFullPathName();
};
}

TEST (K3BlockComponentFiles, TwoFilesAnInvalidStateOrNoLibraryAreRefused)
{
    FileDropCell f;
    EXPECT_FALSE (f.window->dragFilesOver (f.c.cell, { 20, 20 }, { f.file, f.file + "2" }));
    f.window->dragFilesAway ({ f.file, f.file + "2" });
    EXPECT_TRUE (f.window->dragFilesOver (f.c.cell, { 20, 20 }, { f.file }));
    EXPECT_TRUE (f.c.cell.isDragOver());
    f.window->dragFilesAway ({ f.file });
    EXPECT_FALSE (f.c.cell.isDragOver());

    f.c.cell.setStateValid (false);
    EXPECT_FALSE (f.window->dragFilesOver (f.c.cell, { 20, 20 }, { f.file }));
    f.window->dragFilesAway ({ f.file });
    f.c.cell.setStateValid (true);
    f.c.cell.setBlockLibrary (nullptr);
    EXPECT_FALSE (f.window->dragFilesOver (f.c.cell, { 20, 20 }, { f.file }));
    f.window->dragFilesAway ({ f.file });
    EXPECT_EQ (f.library.getNumEntries(), 0);
    EXPECT_FALSE (f.library.hasLogged());
}

TEST (K3BlockComponentFiles, AFileTheLibraryRefusesShowsItsText)
{
    struct Case
    {
        const char* name;
        std::function<juce::String (FileDropCell&)> makeFile;
        juce::String reason;
    };
    const Case cases[] = {
        { "a file of version 6", [] (FileDropCell& f) { return f.writeBlock ("Future", BlockType::amp, 6); },
          "Incompatible file version" },
        { "a type the unit lacks", [] (FileDropCell& f) { return f.writeBlock ("Loop", BlockType::effectsLoop); },
          "Effect type is incompatible with the connected device." },
        { "a missing file", [] (FileDropCell& f) { return f.file; }, "Invalid file format" },
    };
    for (const auto& c : cases)
    {
        FileDropCell f;
        const auto path = c.makeFile (f);
        ASSERT_TRUE (f.drop ({ path })) << c.name;
        const auto shown = f.prompts.getShown();
        ASSERT_EQ (shown.size(), 1u) << c.name;
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
        EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
        EXPECT_EQ (shown[0].title, "Block Libary Insert");
        EXPECT_EQ (shown[0].text, path + ": " + c.reason) << c.name;
        EXPECT_TRUE (f.c.listener.calls.isEmpty());
        EXPECT_TRUE (f.c.actions.calls.isEmpty());
        EXPECT_FALSE (f.c.cell.isDragOver());
        EXPECT_EQ (f.library.getNumEntries(), 0);
        // The refusal is in the library's log.
        EXPECT_TRUE (f.home.getRoot().getChildFile ("Library/block_library.log").loadFileAsString().contains (path))
            << c.name;
    }
}

TEST (K3BlockComponentFiles, AnEntryIsRecalledIntoTheCellOrTheControllersBlock)
{
    struct Case
    {
        int blockType;
        juce::StringArray selections;
    };
    const Case cases[] = {
        { BlockType::amp, { "selectCell 2 5 now" } },
        { BlockType::controllers, { "selectBlock " + juce::String (getFirstEffectIdOfType (BlockType::controllers)) + " now" } },
    };
    for (const auto& c : cases)
    {
        FileDropCell f;
        const auto path = f.writeBlock ("Entry", c.blockType);
        ASSERT_TRUE (f.drop ({ path }));
        ASSERT_EQ (f.library.getNumEntries(), 1);
        auto* entry = f.library.findByPath (path);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->name, "Entry");
        EXPECT_EQ (f.c.listener.calls, c.selections) << c.blockType;
        EXPECT_EQ (f.c.actions.calls, juce::StringArray { "recallLibraryEntry " + juce::String (entry->entryId) });
        EXPECT_TRUE (f.prompts.getShown().empty());
    }
}
} // namespace k3blockcomponenttest
