// The preset bundle import dialog in the running application against the
// simulated unit: opening a bundle file lists its items adapted to the unit,
// the picker, Auto Pick and Use Current choose their locations, and Import
// writes the picked items to the unit.
#include "app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetBundle.h"
#include "library/PresetCabBundleImport.h"
#include "model/CabBankKind.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimNamStore.h"
#include "sim/SimUnitState.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/RectTextButton.h"

#include <cstring>

namespace presetcabbundleimporttest
{
namespace
{
constexpr uint16_t cab1 = 62, irPlayer1 = 195, namPlayer1 = 206;

juce::MemoryBlock bytes (std::initializer_list<int> values, size_t size = 0)
{
    juce::MemoryBlock block (juce::jmax (size, values.size()), true);
    int i = 0;
    for (auto v : values)
        block[i++] = (char) v;
    return block;
}

// A standard cabinet dump (the maker's header, function 0x7A) and a
// full-resolution one (function 0x5A).
juce::MemoryBlock standardIr() { return bytes ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7A }, 64); }
juce::MemoryBlock fullResolutionIr() { return bytes ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x5A }, 64); }

BundleItem* addCab (PresetBundle& bundle, uint16_t cabId, int channel, int slot, int bank, int number,
                    const juce::String& name, const juce::MemoryBlock& data, const juce::String& file)
{
    auto* item = bundle.cabItems.add (new BundleItem());
    item->cabId = cabId;
    item->channel = channel;
    item->slotIndex = slot;
    item->bank = bank;
    item->number = number;
    item->name = name;
    item->data = data;
    item->file = file;
    return item;
}

BundleNamItem* addNam (PresetBundle& bundle, int channel, int slot, const juce::String& name, const juce::String& file)
{
    auto* item = bundle.namItems.add (new BundleNamItem());
    item->namId = namPlayer1;
    item->channel = channel;
    item->slot = slot;
    item->name = name;
    item->file = file;
    item->data = bytes ({ 0xF0 }, 16);
    return item;
}

// A bundle made on a unit with User 2: a cabinet on User 2 used twice, a
// full-resolution one, a User 1 one, an "<EMPTY>" slot and a NAM model on a
// slot beyond 128.
PresetBundle makeBundle()
{
    PresetBundle bundle;
    bundle.deviceId = 16;
    bundle.preset.name = "  Glass Lead ";
    bundle.preset.location = 3;
    bundle.preset.file = "Glass Lead.syx";
    bundle.preset.data = bytes ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0xF7 });
    addCab (bundle, cab1, 0, 0, cabBankUser2, 3, "Hall 2x12", standardIr(), "cabs/Hall 2x12.syx");
    addCab (bundle, cab1, 0, 1, cabBankUser2, 3, "Hall 2x12", standardIr(), "cabs/Hall 2x12.syx");
    addCab (bundle, cab1, 0, 2, cabBankUser3, 1, "Plenara Room", fullResolutionIr(), "cabs/Plenara Room.syx");
    addCab (bundle, irPlayer1, 0, 0, cabBankUser1, 9, "Room 4x12", standardIr(), "cabs/Room 4x12.syx");
    addCab (bundle, irPlayer1, 1, 1, cabBankUser1, 10, "<EMPTY>", {}, "");
    addNam (bundle, 0, 200, "Crunch Model", "nam/Crunch Model.syx");
    return bundle;
}

juce::String describeCodes (const juce::Array<int>& codes)
{
    juce::StringArray texts;
    for (auto code : codes)
        texts.add (juce::String (code));
    return "{" + texts.joinIntoString (",") + "}";
}

// The device manager's event codes in the order its listeners read them.
struct DeviceEvents final : juce::ChangeListener
{
    explicit DeviceEvents (K3DeviceManager& m) : manager (m) { manager.addChangeListener (this); }
    ~DeviceEvents() override { manager.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.add (manager.getEvent (nullptr, nullptr)); }

    // The codes that came after the first of the given one.
    juce::Array<int> after (int code) const
    {
        juce::Array<int> later;
        const auto first = codes.indexOf (code);
        for (int i = first + 1; first >= 0 && i < codes.size(); ++i)
            later.add (codes[i]);
        return later;
    }

    K3DeviceManager& manager;
    juce::Array<int> codes;
};

class PresetCabBundleImportTest : public apptest::ConnectedUnitFixture
{
protected:
    PresetCabBundleImport& dialog() { return *window().getContent()->getBundleImport(); }
    PresetCabBundleImport::BundleModel& model() { return dialog().getModel(); }
    PickerWindow& picker() { return *window().getContent()->getPicker(); }

    juce::String text (int row, int column) { return model().getCellText (row, column); }

    juce::String label (const char* name)
    {
        auto* l = dialog().getLabel (name);
        return l != nullptr ? l->getText() : juce::String ("<no label>");
    }

    void connect (SimIdentity identity)
    {
        if (unit == nullptr)
            makeUnit (identity);
        connectIdle();
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
    }

    // The name of the picker's item with the id, or "<none>".
    juce::String pickerName (int id)
    {
        for (int i = 0; i < picker().getNumItems(); ++i)
            if (const auto* item = picker().getItem (i); item != nullptr && item->id == id)
                return item->name;
        return "<none>";
    }

    juce::File writeBundle (const PresetBundle& source, const juce::String& name)
    {
        auto copy = source;
        copy.markDuplicateFiles();
        const auto file = root().getChildFile (name);
        juce::String error;
        EXPECT_TRUE (copy.writeBundleFile (file, error)) << error;
        return file;
    }
};
} // namespace

TEST_F (PresetCabBundleImportTest, OpeningABundleListsOneRowPerFileAdaptedToTheUnit)
{
    connect ({});  // 33.00 without User 2
    const auto file = writeBundle (makeBundle(), "Glass Lead.qvlBundle");
    prompts.clearShown();
    ASSERT_TRUE (target().openFile (file.getFullPathName(), false)) << promptTexts().joinIntoString ("|");
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());

    EXPECT_TRUE (dialog().hasNamPlayer());
    EXPECT_EQ (dialog().getNamSlotCount(), 128);
    EXPECT_EQ (dialog().getEmptyDropIndex(), 4);
    auto& bundle = model().getBundle();
    // On model 16 the "<EMPTY>" item below slot 4 stays.
    ASSERT_EQ (bundle.cabItems.size(), 5);
    // User 2 is not on this unit: every cab item gets a proposed location,
    // User 1 counted in list order for standard IRs, the full-resolution
    // bank for the full-resolution one.
    const std::pair<int, int> expected[] = { { 2, 0 }, { 2, 1 }, { 6, 0 }, { 2, 2 }, { 2, 3 } };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (bundle.cabItems[i]->bank, expected[i].first);
        EXPECT_EQ (bundle.cabItems[i]->number, expected[i].second);
        EXPECT_EQ (bundle.cabItems[i]->importItem, 0);
    }
    // The NAM item beyond the unit's 128 slots starts at slot 0.
    ASSERT_EQ (bundle.namItems.size(), 1);
    EXPECT_EQ (bundle.namItems[0]->slot, 0);

    // Rows: the preset, one per distinct cab file, the NAM model.
    ASSERT_EQ (model().getNumRows(), 6);
    EXPECT_EQ (model().getRow (1).sameFile, juce::Array<int32_t> ({ 1 }));
    EXPECT_EQ (text (0, 1), "  1 Preset");
    EXPECT_EQ (text (1, 1), "  2 IR");
    EXPECT_EQ (text (5, 1), "  6 NAM");
    EXPECT_EQ (text (0, 2), "Glass Lead");
    EXPECT_EQ (text (1, 2), "Hall 2x12");
    EXPECT_EQ (text (0, 4), "0003");
    EXPECT_EQ (text (1, 4), "U1:0001");
    EXPECT_EQ (text (2, 4), "U3PN:0001");
    EXPECT_EQ (text (5, 4), "001");
    EXPECT_EQ (text (1, 5), "<EMPTY>");
    EXPECT_EQ (label ("labelItemCount"), "ITEMS: 6");
    EXPECT_EQ (label ("labelDescription").contains ("NAM"), true);
    EXPECT_EQ (model().countPickedRows(), 0);
    EXPECT_FALSE (dialog().getButton ("btnImport")->isEnabled());
}

TEST_F (PresetCabBundleImportTest, WithoutTheNamPlayerTheNamRowsVanishAndOlderModelsDropEmptySlots)
{
    SimIdentity identity;
    identity.firmwareMajor = 32;
    connect (identity);
    auto bundle = makeBundle();
    // Only standard items on User 1 and User 2, which this unit has: nothing
    // moves. (A full-resolution item is on no user bank and would move them
    // all.)
    bundle.cabItems.remove (2);
    dialog().refreshItemList (bundle);
    EXPECT_FALSE (dialog().hasNamPlayer());
    EXPECT_TRUE (model().getBundle().namItems.isEmpty());
    EXPECT_FALSE (label ("labelDescription").contains ("NAM"));
    // User 2 is there up to firmware 32: nothing moves.
    EXPECT_EQ (model().getBundle().cabItems[0]->bank, cabBankUser2);
    EXPECT_EQ (model().getRow (model().getNumRows() - 1).namIndex, -1);

    // Without a unit every "<EMPTY>" item goes.
    auto services = dialog().getServices();
    services.deviceManager = nullptr;
    PresetCabBundleImport lone (services);
    lone.refreshItemList (makeBundle());
    EXPECT_EQ (lone.getModel().getBundle().cabItems.size(), 4);
    EXPECT_EQ (lone.getEmptyDropIndex(), 0);
}

TEST_F (PresetCabBundleImportTest, TheFullResolutionRuleReadsTheHeaderOrTheWordAt64)
{
    using Model = PresetCabBundleImport::BundleModel;
    auto word = bytes ({ 1 }, 68);
    word[64] = 0;
    word[65] = 0;
    word[66] = 1;
    EXPECT_TRUE (Model::isPlenaraCabData (fullResolutionIr()));
    EXPECT_FALSE (Model::isPlenaraCabData (standardIr()));
    EXPECT_TRUE (Model::isPlenaraCabData (word));
    EXPECT_FALSE (Model::isPlenaraCabData (bytes ({ 1 }, 67)));
    EXPECT_FALSE (Model::isPlenaraCabData (bytes ({ 0xF0, 0x00, 0x7E, 0x21, 0x10 })));
    EXPECT_FALSE (Model::isPlenaraCabData ({}));
}

TEST_F (PresetCabBundleImportTest, ThePickerSetsTheLocationOfEveryItemOfTheRowsFile)
{
    SimIdentity identity;
    identity.markII = true;
    connect (identity);
    dialog().refreshItemList (makeBundle());

    // A standard IR offers User 1 and User 2.
    model().returnKeyPressed (1);
    ASSERT_TRUE (picker().isVisible());
    EXPECT_TRUE (model().isPickerOpen());
    // The picker lies over the dialog.
    auto& content = *window().getContent();
    EXPECT_GT (content.getIndexOfChildComponent (&picker()), content.getIndexOfChildComponent (&dialog()));
    const auto withPicker = testsupport::takeSnapshot (content, "bundle-import-picker", testsupport::darkBackground);
    EXPECT_GT (withPicker.countPainted ({ 0, 0, 1280, 932 }), 0);

    picker().setResultPicked ({ cabBankUser2 * 1024 + 20 });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    const auto& bundle = model().getBundle();
    for (int i : { 0, 1 })
    {
        EXPECT_EQ (bundle.cabItems[i]->bank, cabBankUser2);
        EXPECT_EQ (bundle.cabItems[i]->number, 20);
        EXPECT_EQ (bundle.cabItems[i]->importItem, 1);
    }
    EXPECT_TRUE (model().getRow (1).picked);
    EXPECT_EQ (model().countPickedRows(), 1);
    EXPECT_EQ (text (1, 4), "U2:0021");

    // The picked row's chip turns to the unlocked colours; the others stay
    // locked. Rows: the first in "rowColorOdd", the second in "rowColorEven".
    auto& table = *dialog().getTable();
    const auto shot = testsupport::takeSnapshot (dialog(), "bundle-import-rows", testsupport::darkBackground);
    const auto cell = [&] (int column, int row) {
        return table.getCellPosition (column, row, true).translated (table.getX(), table.getY());
    };
    const auto chip = [&] (int row) { return cell (3, row).withTrimmedTop (5).withTrimmedBottom (5).withX (cell (3, row).getX() + 2).withWidth (5); };
    const auto rowEnd = [&] (int row) { return cell (2, row).withTrimmedLeft (cell (2, row).getWidth() - 20).reduced (0, 3); };
    EXPECT_GT (shot.countPixels (rowEnd (0), model().rowColourOdd, 4), 40);
    EXPECT_GT (shot.countPixels (rowEnd (1), model().rowColourEven, 4), 40);
    EXPECT_EQ (model().rowColourOdd, juce::Colour (0xff303238));
    EXPECT_GT (shot.countPixels (chip (1), model().pickUnlockedBackground, 10), 6);
    EXPECT_EQ (shot.countPixels (chip (2), model().pickUnlockedBackground, 10), 0);
    EXPECT_GT (shot.countPixels (chip (2), model().pickLockedBackground, 10), 6);

    // The preset row's list marks empty locations in grey.
    refreshNames (1024);
    model().returnKeyPressed (0);
    ASSERT_TRUE (picker().isVisible());
    picker().setResultPicked ({ 7 });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    EXPECT_EQ (model().getBundle().preset.location, 7u);
    EXPECT_EQ (model().getBundle().importPreset, 1);
}

// Each row kind's picker: its refresh button queues that kind's refresh
// (preset names, cabinet names, NAM models); the end event (20, 22, 24)
// closes the picker and opens it again on the same row, now with what the
// unit holds.
TEST_F (PresetCabBundleImportTest, ThePickersRefreshButtonQueuesItsRefreshAndTheListReopensWithTheFreshNames)
{
    connect ({});
    refreshNames (512);
    dialog().refreshItemList (makeBundle());
    waitIdle();
    ASSERT_TRUE (dialog().hasNamPlayer());

    struct Case
    {
        const char* what;
        int row;
        int endEvent;
        int itemId;
        const char* freshName;
        std::function<bool (SimUnitState&)> change;
    };
    const Case cases[] = {
        { "preset names", 0, 20, 5, "Fresh Preset", [] (SimUnitState& s) {
              s.changePreset (5);
              s.getEditBuffer().name = "Fresh Preset";
              s.getEditBuffer().touch();
              s.storePreset (5);
              return s.getStoredPresetName (5).trim() == "Fresh Preset";
          } },
        { "cabinet names", 1, 22, cabBankUser1 * 1024 + 7, "Fresh Cab", [] (SimUnitState& s) {
              return s.cabinets.write (SimCabinetStore::user1, 7, s.identity, SimCabinetStore::makeIr ("Fresh Cab", 0x80, 7));
          } },
        { "NAM models", 5, 24, 4, "Fresh Model", [] (SimUnitState& s) {
              SimNamModel model;
              model.name = "Fresh Model";
              return s.nam.write (0, 4, s.identity, SimNamStore::makeImage (model));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        model().returnKeyPressed (c.row);
        ASSERT_TRUE (picker().isVisible());
        ASSERT_NE (pickerName (c.itemId), "<none>");
        EXPECT_NE (pickerName (c.itemId), c.freshName);
        ASSERT_TRUE (onUnit (c.change));

        DeviceEvents events (*manager());
        ASSERT_NE (picker().getRefreshButton(), nullptr);
        ASSERT_TRUE (picker().getRefreshButton()->isShowing());
        picker().getRefreshButton()->triggerClick();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return pickerName (c.itemId) == c.freshName; }, 60000))
            << pickerName (c.itemId);
        waitIdle();
        EXPECT_TRUE (events.codes.contains (c.endEvent)) << describeCodes (events.codes);
        // Open again, on the same row.
        testsupport::pumpPending();
        EXPECT_TRUE (picker().isVisible());
        EXPECT_TRUE (model().isPickerOpen());
        EXPECT_EQ (model().getPickRow(), c.row);
        EXPECT_EQ (pickerName (c.itemId), c.freshName);

        picker().setResult (PickerWindow::resultClosed);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    }
}

// "<EMPTY>" entries of the pickers have grey names (ff666666); a cab or NAM
// slot that is the row's current location keeps the list's colours. The
// grey shows in the painted list too.
TEST_F (PresetCabBundleImportTest, EmptyEntriesOfThePickersAreGrey)
{
    connect ({});
    refreshNames (512);
    dialog().refreshItemList (makeBundle());
    waitIdle();
    const juce::Colour grey (PresetCabBundleImport::emptyItemColour);
    EXPECT_EQ (grey, juce::Colour (0xff666666));

    struct Case
    {
        const char* what;
        int row;
        int current;  // the id that keeps its colours, or -1
    };
    const Case cases[] = {
        { "presets", 0, -1 },
        { "cabinets", 1, cabBankUser1 * 1024 + 0 },
        { "NAM models", 5, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        model().returnKeyPressed (c.row);
        ASSERT_TRUE (picker().isVisible());

        int empties = 0, named = 0, firstEmpty = -1, firstNamed = -1;
        for (int i = 0; i < picker().getNumItems(); ++i)
        {
            const auto* item = picker().getItem (i);
            ASSERT_NE (item, nullptr);
            const bool isEmpty = item->name == "<EMPTY>";
            const bool shownGrey = isEmpty && item->id != c.current;
            EXPECT_EQ (item->hasNameColour, shownGrey) << item->id << " " << item->name;
            if (shownGrey)
            {
                EXPECT_EQ (item->nameColour, grey) << item->id;
            }
            // The number's colour is the picker's colour mode's: the
            // assigned number colour of a colour-marked name, else none.
            EXPECT_FALSE (item->hasNumberColour) << item->id << " " << item->name;
            empties += isEmpty ? 1 : 0;
            named += isEmpty ? 0 : 1;
            if (shownGrey && firstEmpty < 0)
                firstEmpty = i;
            if (! isEmpty && firstNamed < 0)
                firstNamed = i;
        }
        EXPECT_GT (empties, 0);

        // Painted: the brightest pixel of a grey row's text is the grey; a
        // named row's text is brighter.
        auto* list = picker().getList();
        ASSERT_NE (list, nullptr);
        auto brightest = [&] (int itemIndex) {
            int index = -1;
            for (int k = 0; k < list->getNumCells(); ++k)
                if (const auto* row = list->getItemAt (k); row != nullptr && row->hasText()
                                                           && row->id == picker().getItem (itemIndex)->id)
                    index = k;
            auto* cell = list->getCell (index);
            if (cell == nullptr)
                return -1;
            list->scrollToShowCell (cell);
            const auto shot = testsupport::takeSnapshot (*cell, "bundle-import-picker-row-" + juce::String (c.row) + "-"
                                                                    + juce::String (itemIndex),
                                                         testsupport::darkBackground);
            int best = 0;
            const auto area = cell->getNameArea().getIntersection (cell->getLocalBounds());
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto p = shot.pixelAt (x, y);
                    best = juce::jmax (best, (int) p.getRed(), (int) p.getGreen(), (int) p.getBlue());
                }
            return best;
        };
        if (firstEmpty >= 0)
        {
            EXPECT_NEAR (brightest (firstEmpty), 0x66, 12);
        }
        if (named > 0)
        {
            EXPECT_GT (brightest (firstNamed), 0x66 + 40);
        }

        picker().setResult (PickerWindow::resultClosed);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    }
}

TEST_F (PresetCabBundleImportTest, AutoPickTakesFreeSlotsAndTheTickCountsThePickedRows)
{
    connect ({});
    refreshNames (512);
    dialog().refreshItemList (makeBundle());
    dialog().autoPick();

    // The preset row and every cab row found a free slot; the NAM row too.
    EXPECT_TRUE (model().getRow (0).picked);
    EXPECT_TRUE (model().getRow (1).picked);
    EXPECT_TRUE (model().getRow (5).picked);
    // The count follows on the tick at the value refresh interval.
    ASSERT_TRUE (pollUntil ([&] { return label ("labelItemsSelected") != "LOCATIONS SELECTED: 0"; }));
    EXPECT_EQ (label ("labelItemsSelected"),
               juce::String::formatted ("LOCATIONS SELECTED: %d", model().countPickedRows()));
    EXPECT_TRUE (dialog().getButton ("btnImport")->isEnabled());
}

TEST_F (PresetCabBundleImportTest, UseCurrentAsksThenImportWritesThePickedItemsAndTheEndClosesTheDialog)
{
    makeUnit ({});
    onUnit ([] (SimUnitState& s) {
        s.getEditBuffer().name = "Glass Lead";
        s.getEditBuffer().touch();
        return true;
    });
    connect ({});
    ASSERT_NE (onUnit ([] (SimUnitState& s) { return s.getStoredPreset (9).name; }), "Glass Lead");
    PresetBundle bundle;
    bundle.deviceId = 16;
    manager()->queueFileOperation (5);
    waitIdle();
    manager()->getPresetBundle (bundle);
    bundle.preset.name = "Imported";
    bundle.preset.location = 9;
    dialog().refreshItemList (bundle);

    prompts.answerOkCancel (false);
    dialog().useCurrentLocations();
    EXPECT_EQ (model().countPickedRows(), 0);
    prompts.answerOkCancel (true);
    dialog().useCurrentLocations();
    EXPECT_EQ (model().countPickedRows(), model().getNumRows());

    refreshNames (512);
    juce::StringArray names;
    manager()->getPresetNames (names, false);
    ASSERT_NE (names[9].trim(), "Glass Lead");
    // A picker opened meanwhile on the preset row.
    model().returnKeyPressed (0);
    picker().setResult (PickerWindow::resultClosed);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));

    DeviceEvents events (*manager());
    prompts.clearShown();
    dialog().importBundle();
    EXPECT_TRUE (prompts.getShown().empty());
    // A second Import while the operation runs does nothing.
    dialog().importBundle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isVisible(); }, 120000));
    waitIdle();
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPreset (9).name; }), juce::String ("Glass Lead"));

    // After the end (46) the preset names are read again; no cab or NAM item
    // was imported, so their lists are not. The closed dialog no longer
    // listens: the names' end opens no picker.
    EXPECT_EQ (events.codes.indexOf (46) >= 0, true) << describeCodes (events.codes);
    EXPECT_TRUE (events.after (46).contains (20)) << describeCodes (events.codes);
    EXPECT_FALSE (events.after (46).contains (22)) << describeCodes (events.codes);
    EXPECT_FALSE (events.after (46).contains (24)) << describeCodes (events.codes);
    manager()->getPresetNames (names, false);
    EXPECT_EQ (names[9].trim(), "Glass Lead");
    testsupport::pumpPending();
    EXPECT_FALSE (picker().isVisible());
    EXPECT_FALSE (model().isPickerOpen());
}

// A bundle of the unit's own preset with a User 1 cabinet and a NAM model,
// imported back to the same places: after the end (46) the preset names,
// the cabinet names and the NAM models are all read again.
TEST_F (PresetCabBundleImportTest, AnImportWithCabAndNamItemsRefreshesTheirListsAfterTheEnd)
{
    makeUnit ({});
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) {
        return s.cabinets.write (SimCabinetStore::user1, 7, s.identity, SimCabinetStore::makeIr ("Room 4x12", 0x80, 7));
    }));
    {
        auto record = std::make_unique<NamModelRecord>();
        juce::String ("Crunch Model").copyToUTF8 (record->info.name, sizeof (record->info.name));
        record->valid = 1;
        std::vector<uint32_t> words ((size_t) NamSysEx::imageWordCount);
        recordToNamWords (*record, words.data());
        ASSERT_TRUE (onUnit ([&] (SimUnitState& s) { return s.nam.write (0, 5, s.identity, words); }));
    }
    onUnit ([] (SimUnitState& s) {
        s.changePreset (0);
        auto& p = s.getEditBuffer();
        p.grid = {};
        p.blocks.clear();
        p.addPresetBlocks();
        p.name = "Glass Lead";
        p.touch();
        return true;
    });
    ASSERT_TRUE (unit->placeBlock (0, cab1));
    ASSERT_TRUE (unit->placeBlock (12, namPlayer1));
    const auto setParam = [&] (uint16_t effectId, int paramId, float value) {
        uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            return s.setParameter (effectId, paramId, 9, bits, reading);
        });
    };
    ASSERT_EQ (setParam (cab1, 0, 2), SimStatus::ok);   // slot 1: User 1, number 7
    ASSERT_EQ (setParam (cab1, 4, 7), SimStatus::ok);
    ASSERT_EQ (setParam (namPlayer1, 0, 5), SimStatus::ok);
    connect ({});
    ASSERT_TRUE (manager()->queueRefreshNamModels());
    waitIdle();

    PresetBundle bundle;
    bundle.deviceId = 16;
    manager()->queueFileOperation (5);
    waitIdle();
    manager()->getPresetBundle (bundle);
    ASSERT_FALSE (bundle.cabItems.isEmpty());
    ASSERT_FALSE (bundle.namItems.isEmpty());
    bundle.preset.location = 9;
    dialog().refreshItemList (bundle);
    waitIdle();
    prompts.answerOkCancel (true);
    dialog().useCurrentLocations();
    ASSERT_EQ (model().countPickedRows(), model().getNumRows());

    DeviceEvents events (*manager());
    dialog().importBundle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isVisible(); }, 120000));
    waitIdle (120000);
    const auto later = events.after (46);
    EXPECT_TRUE (later.contains (20)) << describeCodes (events.codes);
    EXPECT_TRUE (later.contains (22)) << describeCodes (events.codes);
    EXPECT_TRUE (later.contains (24)) << describeCodes (events.codes);
    testsupport::pumpPending();
    EXPECT_FALSE (picker().isVisible());
}

// A bundle whose data the unit cannot take: the operation fails with the
// engine's alert, no end event closes the dialog, the choices stay.
TEST_F (PresetCabBundleImportTest, AFailedImportLeavesTheDialogOpenWithTheChoices)
{
    connect ({});
    dialog().refreshItemList (makeBundle());
    prompts.answerOkCancel (true);
    dialog().useCurrentLocations();
    const int picked = model().countPickedRows();
    dialog().importBundle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->getOperation (OperationId::importPresetBundle).isRunning(); }, 20000));
    waitIdle (120000);
    EXPECT_EQ (manager()->getOperation (OperationId::importPresetBundle).getResult(), 4);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (model().countPickedRows(), picked);
    EXPECT_FALSE (prompts.getShown().empty());
}

// Writing a bundle's preset changes the unit's preset: with "Prompt on
// edited preset" on and the current preset edited, the same question as
// every other preset change comes first; Cancel leaves the unit and its
// edits alone, OK imports.
TEST_F (PresetCabBundleImportTest, ABundleWithAPresetAsksFirstWhenTheCurrentPresetIsEdited)
{
    makeUnit ({});
    connect ({});
    PresetBundle bundle;
    bundle.deviceId = 16;
    manager()->queueFileOperation (5);
    waitIdle();
    manager()->getPresetBundle (bundle);
    bundle.preset.name = "Imported";
    bundle.preset.location = 9;
    dialog().refreshItemList (bundle);
    prompts.answerOkCancel (true);
    dialog().useCurrentLocations();
    ASSERT_EQ (model().countPickedRows(), model().getNumRows());

    const auto exported = onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; });
    ASSERT_NE (exported, "Edited here");
    editShownPresetWithWarningOn();
    ASSERT_FALSE (HasFatalFailure());

    const juce::String question ("The current preset is edited.\nDo you want to import the preset?");
    prompts.clearShown();
    prompts.answerOkCancel (false);
    dialog().importBundle();
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].text, question);
    runTicks (10);
    EXPECT_FALSE (manager()->getOperation (OperationId::importPresetBundle).isRunning());
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; }), juce::String ("Edited here"));

    prompts.clearShown();
    prompts.answerOkCancel (true);
    dialog().importBundle();
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text, question);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isVisible(); }, 120000));
    waitIdle();
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPreset (9).name; }), exported);
}

TEST_F (PresetCabBundleImportTest, ImportWithUnpickedRowsAsksAndCancelChangesNothing)
{
    connect ({});
    dialog().refreshItemList (makeBundle());
    model().setRowTarget (0, 5);
    prompts.clearShown();
    prompts.answerOkCancel (false);
    dialog().importBundle();
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_TRUE (prompts.getShown()[0].text.startsWith ("WARNING: You have not selected all required items"));
    EXPECT_FALSE (manager()->getOperation (OperationId::importPresetBundle).isRunning());
    EXPECT_TRUE (dialog().isVisible());

    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
}

TEST_F (PresetCabBundleImportTest, ABundleOfAModelTheUnitCannotTakeShowsTheWrongModelText)
{
    connect ({});
    auto bundle = makeBundle();
    bundle.deviceId = 7;
    const auto file = writeBundle (bundle, "old.qvlBundle");
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (file.getFullPathName(), false));
    EXPECT_FALSE (dialog().isVisible());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
}
} // namespace presetcabbundleimporttest
