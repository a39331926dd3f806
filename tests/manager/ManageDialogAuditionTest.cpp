// Auditions of browser entries on the simulated unit (the temporary preset,
// a scratchpad cab slot, the NAM scratch location; a busy device manager,
// a newer request, a unit without NAM auditions) and the NAM tab's model
// details: the gear columns, the metadata panel following the focus, and
// the room the panel takes.

#include "ManageDialogFixture.h"
#include "widgets/QVLProgressBar.h"

#include "device/link/PresetDumpMessages.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamSysExMessages.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimNamStore.h"
#include "sim/SimulatedUnit.h"
#include "support/Snapshot.h"
#include "widgets/QVLPaintedButton.h"

#include <cmath>
#include <cstring>

namespace apptest::manageauditiontest
{
namespace
{
using managedialogtest::ManageDialogFixture;

SimNamModel namModel (const juce::String& name, const juce::String& gearType, int seed)
{
    SimNamModel model;
    model.name = name;
    model.modeledBy = "Tester";
    model.gearMake = "Make " + name;
    model.gearModel = "Model " + name;
    model.gearType = gearType;
    model.toneType = "clean";
    model.seed = seed;
    return model;
}

// A model record as the browser keeps it for a ".nam" file.
juce::MemoryBlock recordBytes (const juce::String& name, const juce::String& gearType)
{
    auto record = std::make_unique<NamModelRecord>();
    toDeviceNamName (name, record->info.name);
    std::strncpy (record->info.gearType, gearType.toRawUTF8(), QVL_NAM::namTextSize - 1);
    record->valid = 1;
    return juce::MemoryBlock (record.get(), sizeof (NamModelRecord));
}

int iconsShown (const SlcColumn& column)
{
    int n = 0;
    for (const auto& icon : column.icons)
        n += icon != nullptr ? 1 : 0;
    return n;
}
}

class ManageDialogAuditionTest : public ManageDialogFixture
{
protected:
    BrowserListComponent& pane() { return *dialog().getBrowser(); }
    QvlScrollableListCtrl& paneList() { return *pane().getListControl(); }

    void openTab (int tab, int command)
    {
        if (tab == TarqonManageDialog::cabsTab)
            refreshCabNames();
        else if (tab == TarqonManageDialog::namTab)
        {
            ASSERT_TRUE (manager()->refreshNamModels());
            waitIdle();
        }
        else
            refreshNames();
        target().performFromMenu (command);
        ASSERT_TRUE (openedOn (tab, 64));
    }

    BROWSER_DATA* addEntry (int id, const juce::String& name, int kind, const juce::MemoryBlock& data,
                            const juce::String& path = {})
    {
        juce::OwnedArray<BROWSER_DATA> items;
        auto* item = items.add (new BROWSER_DATA());
        item->id = id;
        item->name = name;
        item->kind = kind;
        item->data = data;
        item->path = path;
        pane().appendItems (items);
        pane().applyFilter ({});
        return pane().getItem (id);
    }

    void selectEntry (int id)
    {
        paneList().selectCell (-1, false, false, false);
        for (int i = 0; i < paneList().getNumCells(); ++i)
            if (auto* c = paneList().getCell (i); c != nullptr && c->getItemId() == id)
                paneList().selectCell (i, true, true, false);
    }

    void request (int id)
    {
        selectEntry (id);
        dialog().auditionRequested (&pane());
    }

    bool handedOver() { return testsupport::pumpUntil ([&] { return ! dialog().isAuditionPending(); }, 20000); }

    juce::MemoryBlock presetDumpNamed (int preset, const juce::String& name)
    {
        onUnit ([preset, name] (SimUnitState& s) {
            s.changePreset (preset);
            s.setPresetName (name);
            return s.storePreset (preset);
        });
        const auto words = onUnit ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
        PresetImage image;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
        return bytes;
    }

    juce::String unitScratchNamName()
    {
        return onUnit ([] (SimUnitState& s) {
            std::vector<uint32_t> words;
            s.nam.read (SimNamStore::scratchBank, 0, s.identity, words);
            const auto info = SimNamStore::infoOf (words);
        const auto* text = reinterpret_cast<const char*> (info.data());
        return juce::String (std::string (text, ::strnlen (text, 32)));
        });
    }

    // The unit with models whose gear types the columns show differently.
    void seedGearModels()
    {
        makeUnit (SimIdentity { 16, 33, 0, false, false });
        onUnit ([] (SimUnitState& s) {
            s.nam.write (0, 0, s.identity, SimNamStore::makeImage (namModel ("Head", "amp", 1)));
            s.nam.write (0, 1, s.identity, SimNamStore::makeImage (namModel ("Boost Head", "amp pedal", 2)));
            s.nam.write (0, 2, s.identity, SimNamStore::makeImage (namModel ("Whole Rig", "full-rig", 3)));
            s.nam.write (0, 3, s.identity, SimNamStore::makeImage (namModel ("Mystery", "theremin", 4)));
            return 0;
        });
        start();
    }

    juce::String panelValue (int column, int row)
    {
        auto* view = dialog().getNamMetadataView();
        return view != nullptr ? view->getValues (column)[row] : juce::String ("<no view>");
    }
};

//==============================================================================
TEST_F (ManageDialogAuditionTest, APresetReachesTheEditBufferAndANewerRequestReplacesAWaitingOne)
{
    start();
    openTab (TarqonManageDialog::presetsTab, 1302);
    addEntry (1, "First", BROWSER_DATA::preset, presetDumpNamed (20, "First Audition"));
    addEntry (2, "Second", BROWSER_DATA::preset, presetDumpNamed (21, "Second Audition"));
    ASSERT_TRUE (unit->changePreset (0));

    // The unit's current preset highlighted in the list.
    list().selectItemById (5, false);
    ASSERT_EQ (list().getCurrentItemIndex(), 5);

    // Both requests before a tick: only the second is handed over.
    request (1);
    request (2);
    EXPECT_EQ (dialog().getAuditionRow(), 2);
    ASSERT_TRUE (handedOver());
    // Once the device manager took it, the highlight goes.
    EXPECT_EQ (list().getCurrentItemIndex(), -1);
    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name.trim(); }) == "Second Audition";
    }));
    EXPECT_FALSE (dialog().isAuditionPending());
}

TEST_F (ManageDialogAuditionTest, ACabIsConvertedOnceAndRetriedWhileTheDeviceManagerIsBusy)
{
    start();
    openTab (TarqonManageDialog::cabsTab, 1303);
    dialog().setAuditionScratchpad (3);

    // A cab dump entry.
    std::vector<double> samples (2040);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::exp (-(double) i / 40.0) * 0.5;
    juce::MemoryBlock block, dump;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Scratch Cab", 2048, block));
    ASSERT_TRUE (manager()->buildCabWrite (2, 0, block, false, dump));
    addEntry (5, "Scratch Cab", BROWSER_DATA::userCab, dump);

    // The device manager busy with a cab write of its own.
    juce::MemoryBlock other;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Busy", 2048, other));
    juce::Array<int32_t> banks;
    manager()->listUserCabBanks (false, false, true, banks);
    ASSERT_EQ (banks.size(), 1);
    ASSERT_TRUE (manager()->queueImportUserCab (banks.getFirst(), 9, other));
    request (5);
    // While it is busy the request waits, converted once.
    testsupport::pumpUntil ([&] { return dialog().isAuditionPrepared(); }, 20000);
    ASSERT_TRUE (handedOver());
    EXPECT_EQ (dialog().getAuditionConversions(), 1);

    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([] (SimUnitState& s) {
            std::vector<uint32_t> words;
            return s.cabinets.read (SimCabinetStore::scratchpad, 3, s.identity, words)
                && SimCabinetStore::readName (words) == "Scratch Cab";
        });
    }, 60000));
}

// An audition that waits for a busy device manager goes with the manager:
// nothing reaches the unit after the close, and the pane is emptied.
TEST_F (ManageDialogAuditionTest, ClosingDropsAWaitingAuditionAndEmptiesThePane)
{
    start();
    openTab (TarqonManageDialog::cabsTab, 1303);
    dialog().setAuditionScratchpad (3);

    std::vector<double> samples (2040);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::exp (-(double) i / 40.0) * 0.5;
    juce::MemoryBlock block, dump;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Late Cab", 2048, block));
    ASSERT_TRUE (manager()->buildCabWrite (2, 0, block, false, dump));
    addEntry (5, "Late Cab", BROWSER_DATA::userCab, dump);

    // The device manager busy with a slow cab write of its own.
    juce::MemoryBlock other;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Busy", 2048, other));
    juce::Array<int32_t> banks;
    manager()->listUserCabBanks (false, false, true, banks);
    ASSERT_EQ (banks.size(), 1);
    unit->setReplyDelay (20);
    ASSERT_TRUE (manager()->queueImportUserCab (banks.getFirst(), 9, other));
    request (5);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isAuditionPrepared(); }, 20000));
    ASSERT_TRUE (dialog().isAuditionPending());

    ASSERT_TRUE (dialog().requestClose());
    EXPECT_FALSE (dialog().isAuditionPending());
    EXPECT_EQ (dialog().getBrowserRowCount (false), 0);
    unit->setReplyDelay (0);
    waitIdle (120000);
    // The manager's own write landed; the audition never did.
    const auto scratchName = [] (SimUnitState& s) {
        std::vector<uint32_t> words;
        return s.cabinets.read (SimCabinetStore::scratchpad, 3, s.identity, words) ? SimCabinetStore::readName (words)
                                                                                   : juce::String();
    };
    EXPECT_NE (onUnit (scratchName), "Late Cab");
    runTicks (5);
    EXPECT_NE (onUnit (scratchName), "Late Cab");
    EXPECT_FALSE (dialog().isAuditionPending());
}

TEST_F (ManageDialogAuditionTest, ANamModelGoesToTheScratchLocationWithItsMetadata)
{
    makeUnit (SimIdentity { 16, 33, 0, false, false });
    start();
    openTab (TarqonManageDialog::namTab, 1315);
    EXPECT_TRUE (dialog().getAutoAuditionButton()->isVisible());
    EXPECT_TRUE (pane().isNamAuditionEnabled());

    // A record one byte short is not sent.
    auto shortRecord = recordBytes ("Short", "amp");
    shortRecord.setSize (sizeof (NamModelRecord) - 1);
    addEntry (1, "Short", BROWSER_DATA::namFile, shortRecord);
    addEntry (2, "Auditioned", BROWSER_DATA::namFile, recordBytes ("Auditioned", "pedal"));
    request (1);
    ASSERT_TRUE (handedOver());
    request (2);
    ASSERT_TRUE (handedOver());
    ASSERT_TRUE (pollUntil ([&] { return unitScratchNamName() == "Auditioned"; }, 60000));
    ASSERT_TRUE (pollUntil ([&] { return ! manager()->isDownloading(); }, 60000));
    NamModelInfo info {};
    const int slots = manager()->getNamModelSlotCount();
    if (manager()->getNamModelInfo (slots, info))
    {
        EXPECT_EQ (getNamModelName (info), "Auditioned");
    }
}

TEST_F (ManageDialogAuditionTest, WithoutANamScratchpadTheNamTabHidesTheAuditionControlsAndDropsRequests)
{
    // Firmware before NAM models: the tab opened anyway has no scratchpad.
    makeUnit (SimIdentity { 16, 32, 0, false, false });
    start();
    openTab (TarqonManageDialog::presetsTab, 1302);
    dialog().setTab (nullptr, TarqonManageDialog::namTab);
    auto* autoAudition = dialog().getAutoAuditionButton();
    auto* help = dialog().getHelpButton();
    ASSERT_NE (autoAudition, nullptr);
    ASSERT_NE (help, nullptr);
    EXPECT_FALSE (autoAudition->isVisible());
    EXPECT_FALSE (autoAudition->isEnabled());
    EXPECT_FALSE (help->isVisible());
    EXPECT_FALSE (help->isEnabled());
    EXPECT_FALSE (pane().isNamAuditionEnabled());

    addEntry (1, "Model", BROWSER_DATA::namFile, recordBytes ("Model", "amp"));
    request (1);
    EXPECT_TRUE (dialog().isAuditionPending());
    dialog().runPendingAudition();
    EXPECT_FALSE (dialog().isAuditionPending());

    // The presets tab shows them again; the scratchpad chooser is the cabs'.
    dialog().setTab (nullptr, TarqonManageDialog::presetsTab);
    EXPECT_TRUE (autoAudition->isVisible());
    EXPECT_TRUE (help->isVisible());
    EXPECT_FALSE (dialog().getScratchpadButton()->isVisible());
}

//==============================================================================
TEST_F (ManageDialogAuditionTest, NamColumnsShowTheGearTypes)
{
    seedGearModels();
    openTab (TarqonManageDialog::namTab, 1315);

    struct Case
    {
        int slot;
        const char* text;
        int icons;
        size_t cells;
    };
    for (const auto& c : { Case { 0, "amp", 1, 3 }, Case { 1, "amp pedal", 2, 3 }, Case { 2, "full-rig", 3, 3 },
                           Case { 3, "theremin", 1, 1 }, Case { 4, "", 0, 3 } })
    {
        SCOPED_TRACE (c.slot);
        const auto& columns = cell (c.slot)->getColumns();
        ASSERT_GE (columns.size(), 2u);
        EXPECT_EQ (columns[0].text, c.text);
        EXPECT_EQ (iconsShown (columns[1]), c.icons);
        EXPECT_EQ (columns[1].icons.size(), c.cells);   // the "other" icon spans the three places
    }

    // A browser row of a model file shows the same columns.
    auto* entry = addEntry (7, "Rig File", BROWSER_DATA::namFile, recordBytes ("Rig File", "full-rig"));
    ASSERT_NE (entry, nullptr);
    ASSERT_GT (paneList().getNumCells(), 0);
    const auto& rowColumns = paneList().getCell (0)->getColumns();
    ASSERT_GE (rowColumns.size(), 2u);
    EXPECT_EQ (rowColumns[rowColumns.size() - 2].text, "full-rig");
    EXPECT_EQ (iconsShown (rowColumns.back()), 3);
}

TEST_F (ManageDialogAuditionTest, TheMetadataPanelFollowsTheFocusedListAndItsSelection)
{
    seedGearModels();
    openTab (TarqonManageDialog::namTab, 1315);
    auto* view = dialog().getNamMetadataView();
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->isVisible());

    // One slot of the unit's (no data in the item): the cached information.
    list().selectCell (2, true, true, false);
    list().grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return panelValue (0, 0) == "Whole Rig"; }, 20000))
        << panelValue (0, 0);
    EXPECT_EQ (panelValue (0, 1), "Make Whole Rig");

    // The focus in the browser pane with one row selected: that row's model.
    addEntry (9, "Pane Model", BROWSER_DATA::namFile, recordBytes ("Pane Model", "amp"));
    selectEntry (9);
    paneList().grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return panelValue (0, 0) == "Pane Model"; }, 20000))
        << panelValue (0, 0);
    EXPECT_EQ (dialog().getNamPanelSource(), 1);

    // Back in the list with two slots selected: cleared.
    list().selectCell (0, true, true, false);
    list().selectCell (1, true, false, false);
    list().grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getNamPanelSource() == 0 && panelValue (0, 0).isEmpty(); }, 20000))
        << panelValue (0, 0);

    // An empty slot clears it too.
    list().selectCell (10, true, true, false);
    testsupport::pumpUntil ([&] { return dialog().getLastShownNamInfo().index == 10; }, 20000);
    EXPECT_EQ (dialog().getLastShownNamInfo().index, 10);
    EXPECT_TRUE (panelValue (0, 0).isEmpty());
}

TEST_F (ManageDialogAuditionTest, ThePanelTakesRoomOnTheNamTabOnly)
{
    seedGearModels();
    const int panelHeight = dialog().getSkinValues().panelHeight;
    ASSERT_EQ (panelHeight, 136);

    openTab (TarqonManageDialog::presetsTab, 1302);
    EXPECT_EQ (dialog().getListRect().getHeight(), 694);
    EXPECT_EQ (list().getHeight(), 694);
    EXPECT_FALSE (dialog().getNamMetadataView()->isVisible());
    prompts.answerOkCancel (true);
    ASSERT_TRUE (dialog().requestClose());

    openTab (TarqonManageDialog::namTab, 1315);
    EXPECT_EQ (dialog().getListRect().getHeight(), 694 - (panelHeight - 58));
    EXPECT_EQ (list().getHeight(), 694 - 78);
    EXPECT_EQ (dialog().getBrowser()->getBottom() <= dialog().getNamMetadataView()->getY(), true);
    EXPECT_EQ (dialog().getNamMetadataView()->getY(), 90 + 808 - panelHeight + 6);

    // The snapshot with columns and panel.
    list().selectCell (2, true, true, false);
    list().grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return panelValue (0, 0) == "Whole Rig"; }, 20000));
    auto shot = testsupport::takeSnapshot (dialog(), "manage-dialog-nam-details");
    const auto& v = dialog().getSkinValues();
    const auto viewArea = dialog().getNamMetadataView()->getBounds();
    const auto& style = dialog().getNamMetadataView()->getStyle();
    // Labels and values are painted in their colours inside the panel.
    EXPECT_GT (shot.countPixels (viewArea, style.clrLabel, 24), 20);
    EXPECT_GT (shot.countPixels (viewArea, style.clrText, 24), 20);
    // The gear columns of slot 2: the icons beside the name.
    const auto cellArea = dialog().getLocalArea (cell (2), cell (2)->getLocalBounds());
    EXPECT_GT (shot.countPainted (cellArea.withTrimmedLeft (cellArea.getWidth() / 2)), 20);
    // Below the shortened lists the frame shows through.
    EXPECT_TRUE (shot.hasColourAt (30, viewArea.getY() + 40, v.titleBarColour));

    // The panel lies behind all its siblings: the progress bar of a save,
    // which the skin lays across it, is drawn over it.
    EXPECT_EQ (dialog().getIndexOfChildComponent (dialog().getNamMetadataView()), 0);
    auto* bar = dialog().getProgressBar();
    ASSERT_NE (bar, nullptr);
    ASSERT_TRUE (bar->getBounds().intersects (viewArea));
    bar->setVisible (true);
    auto barShot = testsupport::takeSnapshot (dialog(), "manage-dialog-nam-details-progress");
    const auto overlap = bar->getBounds().getIntersection (viewArea);
    EXPECT_GT (barShot.countPixels (overlap, bar->findColour (juce::ProgressBar::backgroundColourId), 24),
               overlap.getWidth() * overlap.getHeight() / 3);
    bar->setVisible (false);
    prompts.answerOkCancel (true);
    ASSERT_TRUE (dialog().requestClose());

    // Back on the cabs tab the lists take their height again.
    openTab (TarqonManageDialog::cabsTab, 1303);
    EXPECT_EQ (list().getHeight(), 694);
    EXPECT_FALSE (dialog().getNamMetadataView()->isVisible());
}
}
