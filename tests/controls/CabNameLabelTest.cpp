// The cabinet name label against the simulated unit, through the real
// transport and engine: the names, kinds and exports come from the unit's
// cabinet banks; imports of files the tests write go through the label's own
// converter into the unit.
#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/CabNameLabel.h"
#include "device/engine/EngineFixture.h"
#include "irnam/IrTestFiles.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/IrFile.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "sim/SimCabinetStore.h"
#include "base/SharedUtilities.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"

#include <cmath>
#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace cabnamelabeltest
{
namespace
{
using controltest::BindingEventLog;

const juce::String notImportBank ("To import a Cab IR, please select a User or Scratchpad bank.");
const juce::String needsStandardBank (
    "Unable to import.\nPlease select a non-Plenara bank when importing a standard resolution or Hyvona IR.");
const juce::String needsPlenaraBank (
    "Unable to import.\nPlease select a Plenara User or Scratchpad bank when importing a Plenara IR.");
const juce::String notValid ("Unable to import.\nNot a valid Cab IR file.");

// A device IR block of the marker's length holding a decaying tone.
juce::MemoryBlock irBlock (uint8_t marker, const juce::String& name)
{
    const int words = DeviceIrFormat::wordsForMarker (marker);
    std::vector<double> samples (static_cast<size_t> (words - 8));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.6 * std::sin (0.05 * static_cast<double> (i)) * std::exp (-0.003 * static_cast<double> (i));
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), marker, name, words, block);
    return block;
}

FirmwareVersion model16()
{
    FirmwareVersion v;
    v.model = 16;
    v.major = 18;
    return v;
}

// The image of an IR file of n samples of a decaying tone after 40 zeros.
juce::MemoryBlock irFileImage (const juce::String& name, size_t n)
{
    std::vector<double> samples (n, 0.0);
    for (size_t i = 40; i < n; ++i)
        samples[i] = 0.5 * std::sin (0.02 * static_cast<double> (i)) * std::exp (-0.001 * static_cast<double> (i));
    juce::MemoryBlock image;
    buildIrFileImage (samples.data(), samples.size(), name, image);
    return image;
}

// Delivers the engine's events to the manager's listeners, as the main
// window's timer does.
class DeliveringTimer : public juce::Timer
{
public:
    explicit DeliveringTimer (Tier3DeviceManager& m) : manager (m) { startTimer (testsupport::tickIntervalMs); }
    ~DeliveringTimer() override { stopTimer(); }

    void timerCallback() override
    {
        manager.tickGuarded (false);
        if (manager.takePendingEvent())
            manager.sendSynchronousChangeMessage();
    }

    Tier3DeviceManager& manager;
};

class CabNameLabelTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The larger unit: both further user banks.
        unit->setMarkII (true);
        writeIr (2, 0, "Crunch 4x12", 0x80);
        writeIr (3, 5, "Room Hyvona", 0xA0);
        writeIr (6, 2, "Plenara Hall", 0xB0);

        timer = std::make_unique<DeliveringTimer> (*manager);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (manager->queueRefreshCabinetNames (false));
        ASSERT_TRUE (runUntilIdle (120000));
        prompts.clearShown();
    }

    void TearDown() override
    {
        timer.reset();
        EngineFixture::TearDown();
    }

    void writeIr (int bank, int slot, const juce::String& name, uint8_t format)
    {
        ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) {
            return s.cabinets.write (bank, slot, s.identity, SimCabinetStore::makeIr (name, format, 3));
        }));
    }

    // The name the unit holds in a slot ("" when empty).
    juce::String unitName (int bank, int slot)
    {
        return unit->withState ([&] (SimUnitState& s) {
            juce::String name;
            uint32_t kind = 0;
            s.cabinets.getName (bank, slot, s.identity, name, kind);
            return name;
        });
    }

    // A label of the shipped skin at bank and slot.
    std::unique_ptr<CabNameLabel> makeLabel (int bank, int slot)
    {
        auto label = createCabNameLabel (controltest::readShippedKind (readLabelProperties, "labelCabName"));
        EXPECT_NE (label, nullptr);
        label->setCabBank (bank);
        label->setCabSlot (slot);
        return label;
    }

    // Writes a source file under the test's home folder; its full path.
    juce::String writeSource (const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("sources").getChildFile (name);
        EXPECT_TRUE (irtest::writeFile (file, data));
        return file.getFullPathName();
    }

    // The words the unit holds in a slot, as bytes.
    juce::MemoryBlock unitBlock (int bank, int slot)
    {
        const auto words = unit->withState ([&] (SimUnitState& s) {
            std::vector<uint32_t> w;
            s.cabinets.read (bank, slot, s.identity, w);
            return w;
        });
        return juce::MemoryBlock (words.data(), words.size() * 4);
    }

    // What a converter of its own builds from the file with the settings
    // given, the channel chosen as the label chooses it for WAV files.
    static juce::MemoryBlock expectedBlock (const juce::String& path, int mode, int format)
    {
        IrConverter own;
        own.setFileList (path);
        ConvertedIr item;
        own.convertFile (item);
        if (item.sourceType == ConvertedIr::wavSource)
            item.channelSelect = 1;
        juce::MemoryBlock out;
        EXPECT_TRUE (own.buildDeviceIr (item, mode, format, out));
        return out;
    }

    juce::StringArray shownMessages()
    {
        juce::StringArray texts;
        for (const auto& shown : prompts.getShown())
            if (shown.kind == ScriptedUserPrompts::Kind::messageAsync)
            {
                EXPECT_EQ (shown.title, "Tarqon-Edit III");
                EXPECT_EQ (shown.icon, UserPrompts::Icon::warning);
                texts.add (shown.text);
            }
        prompts.clearShown();
        return texts;
    }

    bool importRunning() { return manager->getOperation (OperationId::importUserCab).isRunning(); }

    std::unique_ptr<DeliveringTimer> timer;
};

// The items of the last menu shown: text and enabled flag.
std::vector<std::pair<juce::String, bool>> menuItems (const juce::PopupMenu& menu)
{
    std::vector<std::pair<juce::String, bool>> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        out.emplace_back (it.getItem().text, it.getItem().isEnabled);
    return out;
}
}

//==============================================================================
TEST_F (CabNameLabelTest, NamesColoursAndTooltipsComeFromTheUnitsCabinetLists)
{
    struct Case
    {
        int bank, slot;
        const char* name;
        juce::uint32 colour;
        const char* tooltip;
    };
    const Case cases[] = {
        { 2, 0, "Crunch 4x12", 0xff008000, "" },
        { 3, 5, "Room Hyvona", 0xff9361e6, "Hyvona (tm)" },
        { 6, 2, "Plenara Hall", 0xff9361e6, "Plenara (tm)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto label = makeLabel (c.bank, c.slot);
        EXPECT_EQ (label->getText(), c.name);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (c.colour));
        EXPECT_EQ (label->getTooltip(), c.tooltip);

        label->setColourCoding (false);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);
    }

    // The three kinds side by side, as a page shows them.
    juce::Component area;
    area.setSize (280, 130);
    std::vector<std::unique_ptr<CabNameLabel>> labels;
    for (const auto& c : cases)
    {
        labels.push_back (makeLabel (c.bank, c.slot));
        labels.back()->setTopLeftPosition (10, 10 + 40 * (int) (labels.size() - 1));
        area.addAndMakeVisible (*labels.back());
    }
    const auto shot = testsupport::takeSnapshot (area, "cab-name-labels", testsupport::darkBackground);
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_GT (shot.countPixels (labels[i]->getBounds(), juce::Colour (cases[i].colour), 24), 20)
            << "the name is drawn in its kind's colour: " << cases[i].name;

    // A bank the manager does not know changes nothing.
    auto label = makeLabel (2, 0);
    label->setCabBank (9);
    EXPECT_EQ (label->getText(), "Crunch 4x12");

    // A slot the unit did not give as a number is unknown: no name (not the
    // bank's empty-slot name) and no badge.
    auto hyvona = makeLabel (3, 5);
    ASSERT_EQ (hyvona->getTooltip(), "Hyvona (tm)");
    hyvona->setCabSlot (-1);
    EXPECT_TRUE (hyvona->getText().isEmpty());
    EXPECT_TRUE (hyvona->getTooltip().isEmpty());
}

TEST_F (CabNameLabelTest, ImportEdgeCasesGiveTheirMessages)
{
    struct Case
    {
        const char* what;
        int bank;
        int slotParam;
        juce::String path;
        juce::String expected;
    };
    juce::MemoryBlock plenaraDump;
    ASSERT_TRUE (buildHighResCabSysEx (irBlock (DeviceIrFormat::plenara, "Wide Hall"), 16, 6, 0, plenaraDump));
    const auto plenaraSyx = writeSource ("wide hall.syx", plenaraDump);
    const auto standardIr = writeSource ("standard.ir", irFileImage ("Standard", 8192));
    const auto wav = writeSource ("room.wav", irtest::makeWav (1, 48000, 2000, [] (int, int i) {
                                      return 0.5f * std::exp (-0.002f * (float) i) * ((i % 7) - 3.0f) / 3.0f;
                                  }));
    const auto unreadable = writeSource ("broken.ir", juce::MemoryBlock ("0123456789", 10));
    // Far larger than any cab dump or IR file: refused unread, the limit named.
    const auto sources = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("sources");
    const auto hugeSyx = testsupport::makeSparseFile (sources.getChildFile ("huge.syx"), IrConverter::maxSourceFileBytes + 1).getFullPathName();
    const auto hugeIr = testsupport::makeSparseFile (sources.getChildFile ("huge.ir"), IrConverter::maxSourceFileBytes + 1).getFullPathName();
    const juce::String tooLarge ("Unable to import.\nThe file is larger than 16 MB, larger than any Cab IR file.");

    const Case cases[] = {
        { "bank not set", -1, 4, standardIr, notImportBank },
        { "factory bank", 0, 4, standardIr, notImportBank },
        { "Plenara SysEx on a user bank", 2, 4, plenaraSyx, needsPlenaraBank },
        { "standard IR on the Plenara bank", 6, 4, standardIr, needsStandardBank },
        { "WAV on cab 1 with the Plenara bank", 6, 4, wav, needsStandardBank },
        { "unreadable file on a user bank", 2, 4, unreadable, notValid },
        { "unreadable file on the Plenara bank", 6, 4, unreadable, needsStandardBank },
        { "a folder on a user bank", 2, 4, juce::File (standardIr).getParentDirectory().getFullPathName(), notValid },
        { "a SysEx file over the limit", 2, 4, hugeSyx, tooLarge },
        { "an IR file over the limit", 2, 4, hugeIr, tooLarge },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto label = makeLabel (c.bank, 7);
        label->setCompanionParamId ((int16_t) c.slotParam);
        const auto before = c.bank >= 0 ? unitBlock (c.bank, 7) : juce::MemoryBlock();
        label->importCabFile (c.path);
        EXPECT_EQ (shownMessages(), juce::StringArray (c.expected));
        EXPECT_FALSE (importRunning());
        if (c.bank >= 0)
        {
            EXPECT_EQ (unitBlock (c.bank, 7), before);
        }
    }
}

TEST_F (CabNameLabelTest, ImportsReachTheUnitWithBankSlotModeAndOutputKind)
{
    auto& settings = *app->get().getConfiguration();
    settings.irProcessingMode = 3;
    settings.irOutputFormat = 2;

    // A standard IR into User 1, slot 8: minimum phase, Hyvona, as the
    // settings say. The converter is made by the first import.
    {
        auto label = makeLabel (2, 7);
        label->setCompanionParamId (4);
        EXPECT_EQ (label->getIrConverter(), nullptr);
        const auto path = writeSource ("studio room.ir", irFileImage ("Studio Room", 8192));
        label->importCabFile (path);
        EXPECT_NE (label->getIrConverter(), nullptr);
        ASSERT_TRUE (runUntilIdle());
        EXPECT_EQ (unitName (2, 7), "Studio Room");
        const auto stored = unitBlock (2, 7);
        EXPECT_EQ (stored, expectedBlock (path, 3, 2));
        ASSERT_EQ (stored.getSize(), 2048u * 4);
        EXPECT_EQ (static_cast<const uint8_t*> (stored.getData())[31], DeviceIrFormat::hyvona);
        label->updateResolutionBadge();
        EXPECT_EQ (label->getText(), "Studio Room") << "the manager updated its cached name";
        EXPECT_TRUE (shownMessages().isEmpty());
    }

    // A stereo WAV on the cab 3 label of the Plenara bank: a Plenara IR from
    // the first (left) channel, mode 3 becomes 2, output format 3.
    {
        auto label = makeLabel (6, 9);
        label->setCompanionParamId (6);
        // Low noise before the onset at 50, its largest value (below 1 % of
        // the peak) at 30: auto trim starts the IR there.
        auto left = irtest::noiseBurst (30000, 50, 21, 0.0002);
        for (size_t i = 0; i < 50; ++i)
            left[i] = 1.0e-4f * (float) std::sin ((double) i);
        left[30] = 0.004f;
        left[50] = 0.95f;
        const auto right = irtest::noiseBurst (30000, 0, 22);
        const auto path = writeSource ("Big Hall.wav", irtest::makeWav (2, 48000, 30000, [&] (int c, int i) {
                                           return (c == 0 ? left : right)[(size_t) i];
                                       }));
        label->importCabFile (path);
        ASSERT_TRUE (runUntilIdle());
        EXPECT_EQ (unitName (6, 9), "Big Hall");
        const auto stored = unitBlock (6, 9);
        ASSERT_EQ (stored.getSize(), 65536u * 4);
        EXPECT_EQ (static_cast<const uint8_t*> (stored.getData())[31], DeviceIrFormat::plenara);
        EXPECT_EQ (stored, expectedBlock (path, 2, 3));
        EXPECT_NE (stored, expectedBlock (path, 1, 3)) << "trimmed";
        EXPECT_TRUE (shownMessages().isEmpty());
    }

    // SysEx already in the unit's Hyvona form goes through as it is.
    {
        auto label = makeLabel (5, 3);
        auto block = irBlock (DeviceIrFormat::standard, "Pad Take");
        ASSERT_TRUE (encipherHyvonaBlock (block));
        juce::MemoryBlock dump;
        ASSERT_TRUE (buildUserCabSysEx (block, 2, 3, model16(), nullptr, dump));
        label->importCabFile (writeSource ("pad.syx", dump));
        ASSERT_TRUE (runUntilIdle());
        EXPECT_EQ (unitName (5, 3), "Pad Take");
        EXPECT_EQ (unitBlock (5, 3), block);
        EXPECT_TRUE (shownMessages().isEmpty());
    }
}

TEST_F (CabNameLabelTest, FileDragsAcceptOneFile)
{
    auto label = makeLabel (2, 11);
    label->setTopLeftPosition (10, 10);
    testsupport::WidgetWindow window (*label);

    const juce::StringArray one (writeSource ("dropped.ir", irFileImage ("Dropped", 4000)));
    const juce::StringArray two { "/tmp/a.ir", "/tmp/b.ir" };
    const juce::Point<float> inside (20.0f, 10.0f);

    EXPECT_FALSE (window.dragFilesOver (*label, inside, two));
    EXPECT_FALSE (label->isDragOver());
    window.dragFilesAway (two);

    EXPECT_TRUE (window.dragFilesOver (*label, inside, one));
    EXPECT_TRUE (label->isDragOver());
    const auto over = testsupport::takeSnapshot (*label, "cab-name-label-drag-over", testsupport::darkBackground);
    // The dashed highlight, inset 1 pixel: amber dashes along the top edge,
    // about half of its length.
    const auto amberAlongTop = [&] (const testsupport::Snapshot& shot) {
        int count = 0;
        for (int x = 0; x < label->getWidth(); ++x)
        {
            const auto c = shot.pixelAt (x, 1);
            count += c.getRed() > 0x90 && c.getGreen() > 0x60 && c.getBlue() < 0x40 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT (amberAlongTop (over), label->getWidth() / 3);
    EXPECT_LT (amberAlongTop (over), label->getWidth() * 2 / 3);
    window.dragFilesAway (one);
    EXPECT_FALSE (label->isDragOver());
    const auto plain = testsupport::takeSnapshot (*label, "cab-name-label-after-drag", testsupport::darkBackground);
    EXPECT_EQ (amberAlongTop (plain), 0);

    EXPECT_TRUE (window.dropFiles (*label, inside, one));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return label->getIrConverter() != nullptr; }));
    EXPECT_FALSE (label->isDragOver());
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (unitName (2, 11), "Dropped");
}

TEST_F (CabNameLabelTest, MenuItemsAreEnabledOnlyOnUserBanks)
{
    struct Case
    {
        int bank;
        bool importEnabled, exportEnabled;
    };
    const Case cases[] = {
        { 2, true, true }, { 3, true, true }, { 5, false, false }, { 6, false, false }, { -1, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bank));
        auto label = makeLabel (c.bank, 0);
        label->setTopLeftPosition (10, 10);
        testsupport::WidgetWindow window (*label);
        window.click (*label, { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
        const auto items = menuItems (prompts.getLastMenu());
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0], std::make_pair (juce::String ("Import Cab..."), c.importEnabled));
        EXPECT_EQ (items[1], std::make_pair (juce::String ("Export Cab..."), c.exportEnabled));
        EXPECT_EQ (label->getIrConverter(), nullptr) << "made by the first import only";
    }
}

TEST_F (CabNameLabelTest, ImportFromTheMenuRemembersTheFolder)
{
    // The texts as the application sets them up at start.
    auto* texts = app->get().getTextStore();
    ASSERT_NE (texts, nullptr);
    texts->setTables (textStoreKeyNames, textStoreDefaultTexts);
    texts->open();

    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("irs");
    ASSERT_TRUE (folder.createDirectory());
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (irBlock (DeviceIrFormat::standard, "From Menu"), 2, 0, model16(), nullptr, dump));
    ASSERT_TRUE (irtest::writeFile (folder.getChildFile ("from menu.syx"), dump));
    auto label = makeLabel (2, 14);

    prompts.answerMenu (CabNameLabel::importItem);
    prompts.answerFile (folder.getChildFile ("from menu.syx"));
    label->showCabMenu();

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::openFile);
    EXPECT_EQ (shown[1].title, "Import User Cab");
    EXPECT_EQ (shown[1].text, "*.syx");
    EXPECT_EQ (app->get().getConfiguration()->mruDirImport,
               folder.getFullPathName() + juce::File::getSeparatorString());
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (unitName (2, 14), "From Menu");
}

TEST_F (CabNameLabelTest, ExportWritesTheSysExTheUnitSentAddingTheExtension)
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("exports");
    ASSERT_TRUE (folder.createDirectory());

    struct Case
    {
        const char* chosen;
        const char* written;
    };
    for (const auto& c : { Case { "My Crunch", "My Crunch.syx" }, Case { "Kept.syx", "Kept.syx" } })
    {
        SCOPED_TRACE (c.chosen);
        auto label = makeLabel (2, 0);
        prompts.answerMenu (CabNameLabel::exportItem);
        prompts.answerFile (folder.getChildFile (c.chosen));
        label->showCabMenu();
        EXPECT_TRUE (label->isWaitingForExport());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! label->isWaitingForExport(); }, 20000));

        const auto file = folder.getChildFile (c.written);
        ASSERT_TRUE (file.existsAsFile());
        juce::MemoryBlock written, sent;
        file.loadFileAsData (written);
        manager->getCabDumpData (sent);
        EXPECT_EQ (written, sent);

        // The unit's own words, byte for byte, named as in its slot.
        juce::MemoryBlock decoded;
        ASSERT_TRUE (decodeSysExDump (written, decoded));
        const auto words = unit->withState ([] (SimUnitState& s) {
            std::vector<uint32_t> w;
            s.cabinets.read (2, 0, s.identity, w);
            return w;
        });
        ASSERT_EQ (decoded.getSize(), words.size() * 4);
        EXPECT_EQ (std::memcmp (decoded.getData(), words.data(), decoded.getSize()), 0);

        const auto shown = prompts.getShown();
        ASSERT_GE (shown.size(), 2u);
        EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::saveFile);
        EXPECT_EQ (shown[1].title, "Export Cab");
        EXPECT_EQ (shown[1].text, "*.syx");
        EXPECT_EQ (app->get().getConfiguration()->mruDirectory,
                   folder.getFullPathName() + juce::File::getSeparatorString());
        prompts.clearShown();
    }

    // A cancelled chooser writes nothing and stops listening.
    auto label = makeLabel (2, 0);
    prompts.answerMenu (CabNameLabel::exportItem);
    label->showCabMenu();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! label->isWaitingForExport(); }, 20000));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST_F (CabNameLabelTest, ARefusedExportStopsListening)
{
    // A slot past the bank's end: the manager refuses.
    auto label = makeLabel (2, 5000);
    prompts.answerMenu (CabNameLabel::exportItem);
    label->showCabMenu();
    EXPECT_FALSE (label->isWaitingForExport());
    EXPECT_EQ (prompts.getNumPendingAnswers(), 0);
}

// The unit answers the export with something that is no IR: the export
// fails without its end, nothing is written, the user is told, and the label
// stops listening, so that the next export asks for one file only.
TEST_F (CabNameLabelTest, AFailedExportWritesNothingAndTheNextOneAsksOnce)
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("exports");
    ASSERT_TRUE (folder.createDirectory());
    auto label = makeLabel (2, 0);

    const auto choosersShown = [&] {
        int choosers = 0;
        for (const auto& shown : prompts.getShown())
            if (shown.kind == ScriptedUserPrompts::Kind::saveFile)
                ++choosers;
        return choosers;
    };

    unit->setForcedFunctionStatus (0x19, SimStatus::notAvailable);
    prompts.answerMenu (CabNameLabel::exportItem);
    label->showCabMenu();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! label->isWaitingForExport(); }, 20000));
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (choosersShown(), 0);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_FALSE (shownMessages().isEmpty());

    unit->setForcedFunctionStatus (0x19, -1);
    prompts.clearShown();
    prompts.answerMenu (CabNameLabel::exportItem);
    prompts.answerFile (folder.getChildFile ("refused"));
    label->showCabMenu();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return folder.getChildFile ("refused.syx").existsAsFile(); }, 20000));
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (choosersShown(), 1);
}

//==============================================================================
TEST (CabExportFile, TheIrNameBecomesOneLegalFileInsideTheFolder)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cab-exports");
    struct Case
    {
        const char* irName;
        const char* expected;   // null: the folder itself
    };
    const Case cases[] = {
        { "Crunch 4x12", "Crunch 4x12" },
        { "  Padded  ", "Padded" },
        { "..", nullptr },
        { ".", nullptr },
        { "", nullptr },
        { "../../etc/passwd", nullptr },
        { "a/b\\c", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.irName);
        const auto file = proposeCabExportFile (folder, c.irName);
        if (c.expected != nullptr)
            EXPECT_EQ (file, folder.getChildFile (c.expected));
        else
            EXPECT_TRUE (file == folder || file.getParentDirectory() == folder) << file.getFullPathName();
        EXPECT_TRUE (file == folder || file.getParentDirectory() == folder);
        EXPECT_FALSE (file.getFileName().containsAnyOf ("/\\"));
    }
}

TEST_F (CabNameLabelTest, AnExportThatCannotBeWrittenSaysWhy)
{
    auto label = makeLabel (2, 0);
    prompts.answerMenu (CabNameLabel::exportItem);
    prompts.answerFile (juce::File ("/proc/no such folder/cab.syx"));
    label->showCabMenu();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! label->isWaitingForExport(); }, 20000));
    const auto messages = shownMessages();
    ASSERT_EQ (messages.size(), 1);
    EXPECT_TRUE (messages[0].isNotEmpty());
    EXPECT_FALSE (juce::File ("/proc/no such folder/cab.syx").exists());
}
} // namespace cabnamelabeltest
