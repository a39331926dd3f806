// The preset bundle export dialog in the running application against the
// simulated unit: "Export Preset Bundle..." reads the current preset, its
// cabinets and its NAM model, and the operation's end opens the dialog; the
// rows, the export information, the written file and the dialog's ways out.
#include "app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetBundle.h"
#include "library/PresetCabBundleExport.h"
#include "model/CabBankKind.h"
#include "model/K3EffectManager.h"
#include "support/Snapshot.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <cstring>

namespace presetcabbundleexporttest
{
namespace
{
constexpr uint16_t cab1 = 62, cab2 = 63, irPlayer1 = 195, namPlayer1 = 206;

uint32_t bitsOf (float value)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// The entries of a written archive whose names start with the folder.
juce::StringArray entriesIn (const juce::File& archive, const juce::String& folder)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (auto* entry = zip.getEntry (i); entry != nullptr && entry->filename.startsWith (folder))
            names.add (entry->filename);
    return names;
}

class PresetCabBundleExportTest : public apptest::ConnectedUnitFixture
{
protected:
    PresetCabBundleExport& dialog() { return *window().getContent()->getBundleExport(); }

    BundleBlockGroup& group (uint16_t effectId)
    {
        for (auto* g : dialog().getGroups())
            if (g->effectId == effectId)
                return *g;
        ADD_FAILURE() << "no group for " << effectId;
        static BundleBlockGroup none;
        return none;
    }

    void setParam (uint16_t effectId, int paramId, float value)
    {
        ASSERT_EQ (onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            return s.setParameter (effectId, paramId, 9, bitsOf (value), reading);
        }), SimStatus::ok) << effectId << "/" << paramId;
    }

    void writeIr (int bank, int slot, const juce::String& name)
    {
        ASSERT_TRUE (onUnit ([&] (SimUnitState& s) {
            return s.cabinets.write (bank, slot, s.identity, SimCabinetStore::makeIr (name, 0x80, (uint32_t) (bank * 1024 + slot)));
        }));
    }

    void writeNamModel (int slot, const juce::String& name)
    {
        auto record = std::make_unique<NamModelRecord>();
        name.copyToUTF8 (record->info.name, sizeof (record->info.name));
        record->valid = 1;
        std::vector<uint32_t> words ((size_t) NamSysEx::imageWordCount);
        recordToNamWords (*record, words.data());
        ASSERT_TRUE (onUnit ([&] (SimUnitState& s) { return s.nam.write (0, slot, s.identity, words); }));
    }

    // Preset 0 in the edit buffer, "Glass Lead": a Cab with two slots on one
    // User 1 cabinet and a factory slot, an IR Player on User 2 and (with
    // the NAM player) a NAM Player on slot 5. Then connected, with the
    // cabinet names and the NAM models read.
    void connectWithPreset (SimIdentity identity)
    {
        identity.markII = true;
        makeUnit (identity);
        writeIr (cabBankUser1, 7, "Room 4x12");
        writeIr (cabBankUser2, 3, "Hall 2x12");
        const bool nam = identity.firmwareMajor >= 33;
        if (nam)
            writeNamModel (5, "Crunch Model");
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
        ASSERT_TRUE (unit->placeBlock (6, irPlayer1));
        if (nam)
        {
            ASSERT_TRUE (unit->placeBlock (12, namPlayer1));
        }
        setParam (cab1, 0, 2);      // slot 1: User 1, number 7
        setParam (cab1, 4, 7);
        setParam (cab1, 1, 2);      // slot 2: the same cabinet
        setParam (cab1, 5, 7);
        setParam (cab1, 2, 0);      // slot 3: Factory 1, number 12
        setParam (cab1, 6, 12);
        setParam (irPlayer1, 0, 3); // IR slot 1: User 2, number 3
        setParam (irPlayer1, 1, 3);
        if (nam)
            setParam (namPlayer1, 0, 5);

        setDisplayOffsetOnUnit (1);
        connectIdle();
        ASSERT_TRUE (pollUntil ([&] { return settings()->presetNumberOffset == 1; }));
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
        if (nam)
        {
            ASSERT_TRUE (manager()->queueRefreshNamModels());
            waitIdle();
        }
        nameFactorySlot (12, "Factory Green");
        ASSERT_TRUE (pollUntil ([&] { return manager()->findGridCellOfBlock (cab1) >= 0; }));
    }

    // The editor's name of a Factory 1 slot (the unit's factory names come
    // with the editor's definitions).
    void nameFactorySlot (int slot, const juce::String& name)
    {
        auto* effects = app->get().getEffectManager();
        ASSERT_NE (effects, nullptr);
        const auto param = (uint16_t) cabBankInfos[cabBankFactory1].listParam;
        auto list = effects->findParamDefinition (cab1, param);
        if (list == nullptr)
        {
            ASSERT_TRUE (effects->addParamValueString (cab1, param, {}));
            list = effects->findParamDefinition (cab1, param);
        }
        ASSERT_NE (list, nullptr);
        while (list->getValueStringCount() <= slot)
            list->appendValueString ({});
        ASSERT_TRUE (list->setValueString (slot, name));
    }

    // "Export Preset Bundle..." and its end: the dialog opens.
    void exportFromMenu()
    {
        prompts.clearShown();
        target().performFromMenu (1005);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isVisible(); }, 120000));
        waitIdle();
    }

    juce::String factoryName (int slot)
    {
        juce::String name;
        int32_t kind = 0;
        manager()->getCabSlot (cabBankFactory1, slot, name, kind);
        return name;
    }

    juce::String label (const char* name)
    {
        auto* l = dialog().getLabel (name);
        return l != nullptr ? l->getText() : juce::String ("<no label>");
    }

    // Clicks a tick box as the user does and lets the click arrive.
    void click (juce::Button& button)
    {
        const bool before = button.getToggleState();
        button.triggerClick();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return button.getToggleState() != before; }));
    }

    juce::File folder (const juce::String& name)
    {
        auto f = root().getChildFile (name);
        EXPECT_TRUE (f.createDirectory());
        return f;
    }
};
} // namespace

TEST_F (PresetCabBundleExportTest, WithTheNamPlayerTheNamSectionShowsThePresetsRows)
{
    connectWithPreset ({});
    exportFromMenu();

    EXPECT_EQ (dialog().getSkinSection(), "PresetCabBundleExportNAM");
    EXPECT_TRUE (dialog().hasChannelLabels());
    EXPECT_TRUE (dialog().hasLockedRows());
    ASSERT_EQ (dialog().getGroups().size(), 6);
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());

    auto& cab = group (cab1);
    ASSERT_EQ (cab.boxes.size(), 16);
    ASSERT_EQ (cab.lockIcons.size(), 16);
    struct Row
    {
        int row;
        const char* text;
        bool shown, ticked, enabled, locked;
    };
    const Row rows[] = {
        { 0, "U1:0008: Room 4x12", true, true, true, false },
        { 1, "U1:0008: Room 4x12", true, true, true, false },
        { 2, "", false, false, false, true },
        // A slot without an item: only its (empty) prefix, clear, disabled,
        // without a lock.
        { 3, "", true, false, false, false },
        { 4, "", true, false, false, false },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.row);
        auto* box = cab.boxes[r.row];
        EXPECT_EQ (box->isVisible(), r.shown);
        EXPECT_EQ (box->getToggleState(), r.ticked);
        EXPECT_EQ (box->isEnabled(), r.enabled);
        EXPECT_EQ (box->getButtonText(), r.text);
        EXPECT_EQ (cab.lockIcons[r.row]->isVisible(), r.locked);
        EXPECT_EQ (cab.lockedLabels[r.row]->isVisible(), r.locked);
    }
    EXPECT_EQ (cab.lockedLabels[2]->getText(), "F1:0013: " + factoryName (12));
    EXPECT_EQ (factoryName (12), "Factory Green");
    // Channel letters once per channel, slot numbers on every cab row.
    EXPECT_EQ (cab.channelLabels.size(), 4);
    EXPECT_EQ (cab.channelLabels[1]->getText(), "B");
    EXPECT_EQ (cab.slotLabels[6]->getText(), "3");

    auto& nam = group (namPlayer1);
    EXPECT_TRUE (nam.isNam);
    ASSERT_EQ (nam.boxes.size(), 4);
    EXPECT_EQ (nam.boxes[0]->getButtonText(), "006: Crunch Model");
    EXPECT_TRUE (nam.boxes[0]->getToggleState());
    EXPECT_TRUE (nam.boxes[0]->isEnabled());
    EXPECT_TRUE (nam.slotLabels.isEmpty());
    EXPECT_FALSE (nam.boxes[1]->isEnabled());

    // A block the preset does not use: every box clear and disabled.
    for (auto* box : group (cab2).boxes)
    {
        EXPECT_FALSE (box->getToggleState());
        EXPECT_FALSE (box->isEnabled());
    }

    EXPECT_EQ (group (irPlayer1).boxes[0]->getButtonText(), "U2:0004: Hall 2x12");
    EXPECT_EQ (dialog().getCabsUsed(), 3);
    EXPECT_EQ (label ("labelExportInfo"), "To Export: Preset with 3 IRs, 1 NAM model");

    // The preset number with the display offset, just after the heading.
    EXPECT_EQ (label ("labelPresetName"), "0001 - Glass Lead");
    auto* heading = dialog().getLabel ("labelHeading");
    auto* presetName = dialog().getLabel ("labelPresetName");
    ASSERT_TRUE (heading != nullptr && presetName != nullptr);
    const auto font = heading->getFont();
    EXPECT_EQ (presetName->getX(), heading->getX() + (int) std::ceil (font.getStringWidthFloat (heading->getText()))
                                       + (int) (font.getHeight() / 4.0f));
    EXPECT_EQ (presetName->getRight(), 32 + 1216);

    auto shot = testsupport::takeSnapshot (dialog(), "bundle-export-nam", testsupport::darkBackground);
    // The content covers the window in the window background; the footer
    // box is the panel colour with its border.
    EXPECT_TRUE (shot.hasColourAt (8, 8, juce::Colour (0xff1e1f23)));
    EXPECT_TRUE (shot.hasColourAt (900, 880, juce::Colour (0xff2a2b30)));
    EXPECT_GT (shot.countPixels ({ 31, 800, 3, 80 }, juce::Colour (0xff4a4d55), 24), 40);
    // The ticked box of Cab 1's first row shows the accent; Cab 2's boxes
    // do not.
    const auto firstBox = cab.boxes[0]->getBounds();
    EXPECT_GT (shot.countPixels (firstBox.withWidth (firstBox.getHeight()), juce::Colour (0xff4fa3ff), 40), 4);
    const auto otherBox = group (cab2).boxes[0]->getBounds();
    EXPECT_EQ (shot.countPixels (otherBox.withWidth (otherBox.getHeight()), juce::Colour (0xff4fa3ff), 40), 0);
    // The lock of the factory row is drawn in the secondary grey.
    EXPECT_GT (shot.countPixels (cab.lockIcons[2]->getBoundsInParent(), juce::Colour (0xff8c8c8c), 24), 8);
}

TEST_F (PresetCabBundleExportTest, TheExportInformationFollowsEveryClick)
{
    connectWithPreset ({});
    exportFromMenu();
    auto& cab = group (cab1);
    auto& ir = group (irPlayer1);
    auto& nam = group (namPlayer1);

    click (*cab.boxes[0]);
    EXPECT_EQ (label ("labelExportInfo"), "To Export: Preset with 2 IRs, 1 NAM model");
    click (*cab.boxes[1]);
    EXPECT_EQ (label ("labelExportInfo"), "To Export: Preset with 1 IR, 1 NAM model");
    click (*ir.boxes[0]);
    click (*nam.boxes[0]);
    EXPECT_EQ (label ("labelExportInfo"), "To Export: Preset with 0 IRs, 0 NAM models");
    click (*nam.boxes[0]);
    EXPECT_EQ (label ("labelExportInfo"), "To Export: Preset with 0 IRs, 1 NAM model");
}

TEST_F (PresetCabBundleExportTest, OlderFirmwareShowsTheOlderSectionWithTheFactoryItemAsAClearBox)
{
    SimIdentity identity;
    identity.firmwareMajor = 32;
    identity.firmwareMinor = 5;
    connectWithPreset (identity);
    exportFromMenu();

    EXPECT_EQ (dialog().getSkinSection(), "PresetCabBundleExport");
    EXPECT_FALSE (dialog().hasChannelLabels());
    EXPECT_FALSE (dialog().hasLockedRows());
    EXPECT_EQ (dialog().getFrame().titleBarHeight, 28);
    EXPECT_EQ (dialog().getFrame().dialogBounds, juce::Rectangle<int> (70, 79, 1140, 775));
    EXPECT_EQ (dialog().getFrame().contentBounds, juce::Rectangle<int> (71, 106, 1138, 747));
    ASSERT_EQ (dialog().getGroups().size(), 4);

    auto& cab = group (cab1);
    EXPECT_EQ (cab.boxes[0]->getButtonText(), "A1: U1:0008: Room 4x12");
    EXPECT_TRUE (cab.boxes[0]->getToggleState());
    auto* factory = cab.boxes[2];
    EXPECT_TRUE (factory->isVisible());
    EXPECT_FALSE (factory->getToggleState());
    EXPECT_FALSE (factory->isEnabled());
    EXPECT_EQ (factory->getButtonText(), "A3: F1:0013: " + factoryName (12));
    EXPECT_EQ (cab.boxes[5]->getButtonText(), "B2: ");
    EXPECT_TRUE (cab.lockIcons.isEmpty());

    EXPECT_EQ (label ("labelPresetName"), "0001 - Glass Lead");
    EXPECT_EQ (label ("labelCabsInfo"), "(This preset uses 3 Cabs, detailed below)");
    EXPECT_EQ (dialog().getLabel ("labelExportInfo"), nullptr);

    auto shot = testsupport::takeSnapshot (dialog(), "bundle-export-older", testsupport::darkBackground);
    // Darkened backdrop outside the dialog, the title bar, the content.
    EXPECT_TRUE (shot.hasColourAt (20, 20, juce::Colour (0xff0f0f11), 6));
    EXPECT_TRUE (shot.hasColourAt (300, 92, juce::Colour (0xff34363c)));
    EXPECT_TRUE (shot.hasColourAt (80, 700, juce::Colour (0xff2a2b30)));

    // The close button hides it.
    ASSERT_NE (dialog().getCloseButton(), nullptr);
    dialog().getCloseButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isVisible(); }));
}

TEST_F (PresetCabBundleExportTest, AnOrvaneItemReadsOrvaneAndItsName)
{
    connectWithPreset ({});
    exportFromMenu();

    PresetBundle bundle;
    manager()->getPresetBundle (bundle);
    auto* item = bundle.findCabItem (cab1, 0, 0);
    ASSERT_NE (item, nullptr);
    item->bank = -1;
    item->name = "Orvane 4x12 Vintage";
    dialog().openForPreset (&bundle);
    EXPECT_EQ (group (cab1).boxes[0]->getButtonText(), "Orvane: Orvane 4x12 Vintage");
}

TEST_F (PresetCabBundleExportTest, UntickedItemsStayOutOfTheFileAndComeBackWhenTickedAgain)
{
    connectWithPreset ({});
    exportFromMenu();
    const auto out = folder ("out");
    const auto before = settings()->mruDirectory;
    auto& cab = group (cab1);

    // Cleared, then the chooser cancelled: nothing is written, nothing
    // changes, the dialog stays.
    click (*cab.boxes[0]);
    prompts.clearShown();
    dialog().chooseFileAndExport();
    ASSERT_EQ (prompts.getShown().size(), 1u);
    const auto chooser = prompts.getShown()[0];
    EXPECT_EQ (chooser.kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (chooser.title, "Export Preset");
    EXPECT_EQ (chooser.text, "*.qvlBundle");
    EXPECT_EQ (chooser.initial.getFileName(), "Glass Lead");
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (settings()->mruDirectory, before);
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 0);

    // Ticked again: the next export carries it. A name with the extension
    // in other letters is kept.
    click (*cab.boxes[0]);
    prompts.answerFile (out.getChildFile ("Song.QVLBUNDLE"));
    dialog().chooseFileAndExport();
    const auto kept = out.getChildFile ("Song.QVLBUNDLE");
    ASSERT_TRUE (kept.existsAsFile());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (juce::File (settings()->mruDirectory), out);
    {
        PresetBundle read;
        juce::String error;
        ASSERT_TRUE (read.readBundleFile (kept, error)) << error;
        EXPECT_NE (read.findCabItem (cab1, 0, 0), nullptr);
        EXPECT_NE (read.findCabItem (cab1, 0, 1), nullptr);
        EXPECT_EQ (read.namItems.size(), 1);
    }
    EXPECT_EQ (entriesIn (kept, "cabs/"), juce::StringArray ({ "cabs/Room 4x12.syx", "cabs/Hall 2x12.syx" }));

    // Opened again, the first slot cleared and a ".syx" name chosen: the
    // extension is appended, and the shared cabinet is stored once, for the
    // second slot.
    exportFromMenu();
    click (*group (cab1).boxes[0]);
    click (*group (namPlayer1).boxes[0]);
    prompts.answerFile (out.getChildFile ("Song.syx"));
    dialog().chooseFileAndExport();
    const auto appended = out.getChildFile ("Song.syx.qvlBundle");
    ASSERT_TRUE (appended.existsAsFile());
    EXPECT_FALSE (out.getChildFile ("Song.syx").exists());
    PresetBundle read;
    juce::String error;
    ASSERT_TRUE (read.readBundleFile (appended, error)) << error;
    EXPECT_EQ (read.findCabItem (cab1, 0, 0), nullptr);
    auto* second = read.findCabItem (cab1, 0, 1);
    ASSERT_NE (second, nullptr);
    EXPECT_FALSE (second->data.isEmpty());
    EXPECT_EQ (read.namItems.size(), 0);
    EXPECT_EQ (read.preset.name, "Glass Lead");
    EXPECT_EQ (entriesIn (appended, "cabs/"), juce::StringArray ({ "cabs/Room 4x12.syx", "cabs/Hall 2x12.syx" }));
    EXPECT_TRUE (entriesIn (appended, "nam/").isEmpty());

    // The manager's own bundle keeps every item.
    PresetBundle managers;
    manager()->getPresetBundle (managers);
    EXPECT_NE (managers.findCabItem (cab1, 0, 0), nullptr);
    EXPECT_EQ (managers.namItems.size(), 1);
}

TEST_F (PresetCabBundleExportTest, AnAppendedNameThatExistsIsReplacedOnlyWhenTheUserSaysSo)
{
    connectWithPreset ({});
    exportFromMenu();
    const auto out = folder ("out");
    const auto existing = out.getChildFile ("Song.syx.qvlBundle");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    prompts.answerFile (out.getChildFile ("Song.syx"));
    prompts.answerOkCancel (false);
    dialog().chooseFileAndExport();
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_TRUE (dialog().isVisible());

    prompts.answerFile (out.getChildFile ("Song.syx"));
    prompts.answerOkCancel (true);
    dialog().chooseFileAndExport();
    PresetBundle read;
    juce::String error;
    EXPECT_TRUE (read.readBundleFile (existing, error)) << error;
    EXPECT_FALSE (dialog().isVisible());
}

TEST_F (PresetCabBundleExportTest, AFailedWriteShowsTheWritersErrorAndTheDialogStays)
{
    connectWithPreset ({});
    exportFromMenu();
    // A file where the folder should be: nothing can be written there.
    const auto notAFolder = root().getChildFile ("not a folder");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    const auto before = settings()->mruDirectory;

    prompts.clearShown();
    prompts.answerFile (notAFolder.getChildFile ("x.qvlBundle"));
    dialog().chooseFileAndExport();

    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (settings()->mruDirectory, before);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[1].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[1].title, "Tarqon-Edit III");
    EXPECT_FALSE (shown[1].text.isEmpty());
    EXPECT_EQ (notAFolder.loadFileAsString(), "x");

    // Escape hides it; so does Cancel; so do the content's closeDialogs.
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('a')));

    // Opened again on its own bundle, it keeps it.
    dialog().openForPreset (&dialog().getBundle());
    EXPECT_EQ (dialog().getBundle().cabItems.size(), 4);
    ASSERT_NE (dialog().getCancelButton(), nullptr);
    dialog().getCancelButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().isVisible(); }));

    const PresetBundle copy (dialog().getBundle());
    dialog().openForPreset (&copy);
    EXPECT_TRUE (window().getContent()->closeDialogs (false, false));
    EXPECT_FALSE (dialog().isVisible());
}

TEST_F (PresetCabBundleExportTest, WithoutADeviceManagerEveryBoxIsClearAndExportStillWritesThePreset)
{
    connectWithPreset ({});
    exportFromMenu();
    PresetBundle bundle;
    manager()->getPresetBundle (bundle);
    dialog().closeDialog();

    auto services = PresetCabBundleExport::getApplicationServices();
    services.deviceManager = nullptr;
    PresetCabBundleExport lone (services);
    window().getContent()->addChildComponent (lone);
    lone.openForPreset (&bundle);

    EXPECT_EQ (lone.getSkinSection(), "PresetCabBundleExport");
    int boxes = 0;
    for (auto* g : lone.getGroups())
        for (auto* box : g->boxes)
        {
            ++boxes;
            EXPECT_FALSE (box->getToggleState());
            EXPECT_FALSE (box->isEnabled());
        }
    EXPECT_EQ (boxes, 2 * 16 + 2 * 8);
    EXPECT_EQ (lone.getLabel ("labelCabsInfo")->getText(), "(This preset uses 0 Cabs, detailed below)");

    const auto out = folder ("alone");
    prompts.answerFile (out.getChildFile ("Lone"));
    lone.chooseFileAndExport();
    PresetBundle read;
    juce::String error;
    ASSERT_TRUE (read.readBundleFile (out.getChildFile ("Lone.qvlBundle"), error)) << error;
    EXPECT_EQ (read.preset.data, bundle.preset.data);
    // The boxes of the preset's blocks were clear: their items stay out.
    EXPECT_EQ (read.findCabItem (cab1, 0, 0), nullptr);
    window().getContent()->removeChildComponent (&lone);
}

TEST (BundleDialogFrame, PlacesTheDialogInTheMiddleAndTheContentUnderTheTitleBar)
{
    BundleDialogFrame frame;
    frame.place (1140, 775);
    EXPECT_EQ (frame.dialogBounds, juce::Rectangle<int> (70, 79, 1140, 775));
    EXPECT_EQ (frame.contentBounds, juce::Rectangle<int> (71, 106, 1138, 747));

    frame.titleBarHeight = 0;
    frame.place (1280, 932);
    EXPECT_EQ (frame.contentBounds, juce::Rectangle<int> (0, 0, 1280, 932));

    // Odd sizes take integer halves.
    frame.place (101, 51);
    EXPECT_EQ (frame.dialogBounds.getPosition(), juce::Point<int> (590, 441));

    frame.footer.radius = 3.0f;
    frame.reset();
    EXPECT_EQ (frame.titleBarHeight, 28);
    EXPECT_EQ (frame.dialogColour, juce::Colour (0xff444444));
    EXPECT_EQ (frame.footer.radius, 0.0f);
}
} // namespace presetcabbundleexporttest
