// Files into the memory manager's slots against the simulated unit: the
// import check with its one message per refusal, files dropped from the
// system (order, stereo WAVs, refusals), browser rows dropped on the list,
// "Import..." through the chooser, and saves that put the imported data on
// the unit.

#include "ManageDialogFixture.h"

#include "../irnam/nam/NamTestFiles.h"

#include "base/ServiceRegistry.h"
#include "base/TextStore.h"
#include "library/PresetTranslatorTier3.h"
#include "base/TextStoreTables.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SyxFileInfo.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrFile.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetTranslator.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimNamStore.h"
#include "sim/SimulatedUnit.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>

namespace apptest::manageimporttest
{
namespace
{
using managedialogtest::ManageDialogFixture;
using managedialogtest::ProbeDialog;

const auto ctrl = juce::ModifierKeys::ctrlModifier;

// One SysEx message with only the parts the file check reads.
void addMessage (juce::MemoryBlock& out, int model, int function)
{
    const uint8_t bytes[] = { 0xf0, 0x00, 0x7e, 0x21, (uint8_t) model, (uint8_t) function, 0x00, 0xf7 };
    out.append (bytes, sizeof (bytes));
}

juce::MemoryBlock messages (int model, std::initializer_list<int> functions)
{
    juce::MemoryBlock out;
    for (int f : functions)
        addMessage (out, model, f);
    return out;
}

// An IR that decays, so that every processing mode keeps something.
std::vector<double> decayingIr (int length, double scale = 1.0)
{
    std::vector<double> samples ((size_t) length);
    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = scale * std::exp (-i / 60.0) * (i % 2 == 0 ? 1.0 : -0.5);
    return samples;
}

void writeWav (const juce::File& file, int channels, int frames = 4800)
{
    file.deleteFile();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    ASSERT_NE (stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), 48000.0, (unsigned int) channels, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release();
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
    {
        const auto ir = decayingIr (frames, c == 0 ? 0.9 : 0.4);
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, (float) ir[(size_t) i]);
    }
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, frames));
}
}

class ManageDialogImportTest : public ManageDialogFixture
{
protected:
    void SetUp() override
    {
        ManageDialogFixture::SetUp();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("manage-import-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override
    {
        ManageDialogFixture::TearDown();
        folder.deleteRecursively();
    }

    juce::File file (const juce::String& name) { return folder.getChildFile (name); }
    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& data)
    {
        auto f = file (name);
        EXPECT_TRUE (f.replaceWithData (data.getData(), data.getSize()));
        return f;
    }

    // Connected to a Mark II with every tab, its cab names read.
    void startFullUnit()
    {
        makeUnit (SimIdentity { 16, 33, 5, false, true });
        start();
    }

    void openTab (int tab)
    {
        const int command = tab == TarqonManageDialog::presetsTab ? 1302
                          : tab == TarqonManageDialog::cabsTab    ? 1303
                          : tab == TarqonManageDialog::plenaraTab ? 2537
                                                                  : 1315;
        if (dialog().isVisible())
        {
            prompts.answerOkCancel (true);
            ASSERT_TRUE (dialog().requestClose());
        }
        if (tab == TarqonManageDialog::cabsTab || tab == TarqonManageDialog::plenaraTab)
            refreshCabNames();
        else if (tab == TarqonManageDialog::presetsTab)
            refreshNames (1024);
        else
        {
            ASSERT_TRUE (manager()->refreshNamModels());
            waitIdle();
        }
        target().performFromMenu (command);
        ASSERT_TRUE (openedOn (tab, 64));
    }

    // The dump of stored preset n framed for a model.
    juce::MemoryBlock presetDump (int preset, int model)
    {
        const auto words = onUnit ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
        PresetImage image;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, (uint8_t) model));
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
        return bytes;
    }

    // A cab dump of the unit's standard or full-resolution format.
    juce::MemoryBlock cabDump (const juce::String& name, bool fullResolution)
    {
        const uint8_t marker = fullResolution ? DeviceIrFormat::plenara : DeviceIrFormat::standard;
        const int words = DeviceIrFormat::wordsForMarker (marker);
        const auto samples = decayingIr (words - DeviceIrFormat::headerWords, 0.5);
        juce::MemoryBlock block, dump;
        EXPECT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), marker, name, words, block));
        if (fullResolution)
            EXPECT_TRUE (buildHighResCabSysEx (block, 16, 0, 0, dump));
        else
            EXPECT_TRUE (buildUserCabSysEx (block, 2, 0, dialog().getUnitIdentity(), nullptr, dump));
        return dump;
    }

    juce::File writeNam (const juce::String& fileName, const std::string& architecture = "SlimmableContainer")
    {
        auto nam = namtest::typicalFile();
        nam.architecture = architecture;
        const auto json = namtest::toJson (nam);
        auto f = file (fileName);
        EXPECT_TRUE (f.replaceWithText (juce::String (json)));
        return f;
    }

    juce::String text (int key)
    {
        juce::String t;
        app->get().getTextStore()->getText (key, t);
        return t;
    }

    juce::String nameOf (int slot) { return cell (slot)->getItemRecord().name; }
    bool isPending (int slot) { return cell (slot)->getNumberColour() == dialog().getSkinValues().pendingColour; }
    int32_t flagsOf (int slot)
    {
        int32_t flags = -1;
        dialog().getCurrentList()->getFlags (slot, flags);
        return flags;
    }

    // Drops the files on a cell as the system would, and waits until the
    // dialog took the list's report.
    void dropFiles (int slot, const juce::StringArray& paths)
    {
        prompts.clearShown();
        list().selectCell (-1, false, false, false);
        cell (slot)->filesDropped (paths, 2, 2);
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            return list().getNumSelectedCells() > 0 || ! prompts.getShown().empty();
        }, 20000));
        // An asynchronous message goes out on the next message-loop round.
        testsupport::pumpUntil ([] { return false; }, 50);
    }

    void save()
    {
        settings()->promptManagerSave = false;
        dialog().confirmAndSave();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
        ASSERT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    }

    juce::String unitCabName (int bank, int slot)
    {
        return onUnit ([bank, slot] (SimUnitState& s) {
            std::vector<uint32_t> words;
            if (! s.cabinets.read (bank, slot, s.identity, words))
                return juce::String ("<unreadable>");
            return SimCabinetStore::readName (words);
        });
    }

    juce::File folder;
};

//==============================================================================
// The import check: tab by file kind by "several".
struct CheckCase
{
    const char* label;
    int tab;
    const char* fileName;
    int fileModel;
    std::vector<int> functions;
    bool several;
    bool accepted;
    int textKey;               // the message's text store key; 0: fixed text or none
    const char* fixedText;     // the fixed text when textKey is 0 and the file is refused
};

TEST_F (ManageDialogImportTest, TheImportCheckAcceptsWhatFitsTheTabAndShowsOneMessagePerRefusal)
{
    startFullUnit();
    ProbeDialog probe;
    const auto model3Name = juce::String (findDeviceModelName (3));
    const std::vector<CheckCase> cases = {
        { "own preset", 0, "a.syx", 16, { 0x77, 0x79 }, false, true, 0, nullptr },
        { "model 17 preset", 0, "a.syx", 17, { 0x77, 0x79 }, false, true, 0, nullptr },
        { "model 3 preset", 0, "a.syx", 3, { 0x77, 0x79 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_WRONG_MODEL, nullptr },
        { "several presets", 0, "a.syx", 3, { 0x77, 0x79 }, true, false, TextKeys::PROMPT_MULTI_FILE_IMPORT_NOT_PRESET, nullptr },
        { "cab on presets", 0, "a.syx", 16, { 0x7a, 0x7c }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_CAB_IR, nullptr },
        { "bundle on presets", 0, "a.syx", 16, { 0x46, 0x77, 0x79 }, false, false, TextKeys::PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMPRESETS, nullptr },
        { "NAM on presets", 0, "a.syx", 16, { 0x54, 0x56 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_NAM, nullptr },
        { "preset bank", 0, "a.syx", 16, { 0x77, 0x79, 0x77, 0x79 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER, nullptr },
        { "text on presets", 0, "a.txt", 0, {}, false, false, TextKeys::PROMPT_MANAGER_WARN_IMPORT, nullptr },
        { "standard cab", 1, "a.syx", 16, { 0x7a, 0x7c }, false, true, 0, nullptr },
        { "full cab on standard", 1, "a.syx", 16, { 0x5a, 0x5c }, false, false, 0,
          "Plenara(tm) IR files can not be loaded into the standard resolution User Cab bank." },
        { "standard cab on full", 2, "a.syx", 16, { 0x7a, 0x7c }, false, false, 0,
          "Standard resolution IR files can not be loaded into the Plenara(tm) Cab bank." },
        { "full cab", 2, "a.syx", 16, { 0x5a, 0x5c }, false, true, 0, nullptr },
        { "several cabs", 1, "a.syx", 16, { 0x5a, 0x5c }, true, false, TextKeys::PROMPT_MULTI_FILE_IMPORT_NOT_CAB_IR, nullptr },
        { "preset on cabs", 2, "a.syx", 16, { 0x77, 0x79 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_PRESET, nullptr },
        { "bundle on cabs", 1, "a.syx", 16, { 0x46, 0x77, 0x79 }, false, false, TextKeys::PROMPT_MANAGER_WARN_PRESET_BUNDLE_TMCABS, nullptr },
        { "NAM on cabs", 1, "a.syx", 16, { 0x54, 0x56 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_NAM, nullptr },
        { "raw ir", 1, "a.IR", 0, {}, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER, nullptr },
        { "raw wav", 2, "a.wav", 0, {}, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER, nullptr },
        { "cab bank", 1, "a.syx", 16, { 0x7a, 0x7c, 0x7a, 0x7c }, false, false, TextKeys::PROMPT_MANAGER_WARN_IMPORT, nullptr },
        { "cab of model 5", 1, "a.syx", 5, { 0x7a, 0x7c }, false, false, TextKeys::PROMPT_MANAGER_WARN_IMPORT, nullptr },
        { "NAM model", 3, "a.syx", 16, { 0x54, 0x56 }, false, true, 0, nullptr },
        { "several NAM", 3, "a.syx", 16, { 0x77, 0x79 }, true, false, TextKeys::PROMPT_MULTI_FILE_IMPORT_NOT_NAM, nullptr },
        { "preset on NAM", 3, "a.syx", 16, { 0x77, 0x79 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_PRESET, nullptr },
        { "cab on NAM", 3, "a.syx", 16, { 0x7a, 0x7c }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_CAB_IR, nullptr },
        { "NAM bank", 3, "a.syx", 16, { 0x54, 0x56, 0x54, 0x56 }, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER, nullptr },
        { "raw nam", 3, "a.nam", 0, {}, false, false, TextKeys::PROMPT_FILE_IMPORT_WARN_USE_BROWSER, nullptr },
        { "text on NAM", 3, "a.txt", 0, {}, false, false, TextKeys::PROMPT_MANAGER_WARN_IMPORT, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        probe.setTab (nullptr, c.tab);
        juce::MemoryBlock data = c.functions.empty() ? juce::MemoryBlock ("plain text", 10) : messages (c.fileModel, {});
        for (int f : c.functions)
            addMessage (data, c.fileModel, f);
        prompts.clearShown();
        EXPECT_EQ (probe.checkDroppedData (folder.getChildFile (c.fileName).getFullPathName(), data, c.several), c.accepted);
        const auto shown = prompts.getShownTexts();
        if (c.accepted)
        {
            EXPECT_EQ (shown.size(), 0);
            continue;
        }
        ASSERT_EQ (shown.size(), 1) << shown.joinIntoString ("|");
        auto expected = c.textKey != 0 ? text (c.textKey) : juce::String (c.fixedText);
        expected = expected.replace ("<QVLMODEL>", model3Name);
        EXPECT_EQ (shown[0], expected);
        EXPECT_EQ (prompts.getShown().front().icon, UserPrompts::Icon::warning);
    }

    // The bundle extension in any case, and a system file: on every tab,
    // also among several files.
    for (int tab : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (tab);
        probe.setTab (nullptr, tab);
        prompts.clearShown();
        EXPECT_FALSE (probe.checkDroppedData (file ("x.QVLBUNDLE").getFullPathName(), messages (16, { 0x77, 0x79 }), false));
        EXPECT_FALSE (probe.checkDroppedData (file ("s.syx").getFullPathName(), messages (16, { 0x61 }), true));
        juce::StringArray expected;
        expected.add (TarqonManageDialog::bundleRefusalText);
        expected.add (text (TextKeys::PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK));
        EXPECT_EQ (prompts.getShownTexts(), expected);
    }

    // A unit of model 3 takes only its own presets.
    probe.setTab (nullptr, 0);
    auto identity = probe.getUnitIdentity();
    identity.model = 3;
    probe.setIdentity (identity);
    prompts.clearShown();
    EXPECT_FALSE (probe.checkDroppedData (file ("a.syx").getFullPathName(), messages (17, { 0x77, 0x79 }), false));
    EXPECT_TRUE (probe.checkDroppedData (file ("b.syx").getFullPathName(), messages (3, { 0x77, 0x79 }), false));
    ASSERT_EQ (prompts.getShownTexts().size(), 1);
    EXPECT_EQ (prompts.getShownTexts()[0],
               text (TextKeys::PROMPT_FILE_IMPORT_WARN_WRONG_MODEL).replace ("<QVLMODEL>", findDeviceModelName (17)));
}

//==============================================================================
// Files dropped from the system.

TEST_F (ManageDialogImportTest, DroppedWavsFillTheSlotsInNaturalOrderAndStereoFollowsTheWavSetting)
{
    startFullUnit();
    openTab (TarqonManageDialog::cabsTab);
    const int slots = dialog().getCurrentList()->getSlotCount();

    for (auto name : { "IR 10.wav", "IR 9.wav", "IR 1.wav" })
        writeWav (file (name), 1);
    dropFiles (4, { file ("IR 10.wav").getFullPathName(), file ("IR 9.wav").getFullPathName(),
                    file ("IR 1.wav").getFullPathName() });
    EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_EQ (nameOf (4), "IR 1");
    EXPECT_EQ (nameOf (5), "IR 9");
    EXPECT_EQ (nameOf (6), "IR 10");
    for (int slot : { 4, 5, 6 })
    {
        EXPECT_TRUE (isPending (slot));
        EXPECT_TRUE (cell (slot)->isSelected());
        EXPECT_EQ (flagsOf (slot), ManagedItem::flagChanged);
    }

    // A stereo WAV on the last slot: two entries do not fit.
    writeWav (file ("Room.wav"), 2);
    settings()->wavImportFormat = 3;
    const auto before = nameOf (slots - 1);
    dropFiles (slots - 1, { file ("Room.wav").getFullPathName() });
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (text (TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS)));
    EXPECT_EQ (nameOf (slots - 1), before);

    // With the left channel only it fits.
    settings()->wavImportFormat = 1;
    dropFiles (slots - 1, { file ("Room.wav").getFullPathName() });
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (nameOf (slots - 1), "Room (L)");

    // Both channels elsewhere, left first.
    settings()->wavImportFormat = 3;
    dropFiles (10, { file ("Room.wav").getFullPathName() });
    EXPECT_EQ (nameOf (10), "Room (L)");
    EXPECT_EQ (nameOf (11), "Room (R)");
    juce::MemoryBlock left, right;
    dialog().getCurrentList()->getData (10, left);
    dialog().getCurrentList()->getData (11, right);
    EXPECT_NE (left, right);
}

TEST_F (ManageDialogImportTest, RefusedDroppedFilesImportNothing)
{
    startFullUnit();
    openTab (TarqonManageDialog::cabsTab);
    const auto nameOf20 = nameOf (20);

    // A 4-channel WAV, a folder, and a short ".ir" that has no sample count.
    writeWav (file ("Quad.wav"), 4);
    writeWav (file ("Good.wav"), 1);
    juce::MemoryBlock shortIr (40, true);
    std::memcpy (shortIr.getData(), "Short", 5);
    writeFile ("Short.ir", shortIr);
    ASSERT_TRUE (file ("Sub").createDirectory());

    struct Case
    {
        juce::StringArray paths;
        juce::String message;
    };
    const std::vector<Case> cases = {
        { { file ("Good.wav").getFullPathName(), file ("Quad.wav").getFullPathName() },
          "\"Quad.wav\" is not a mono or stereo WAV file." },
        { { file ("Sub").getFullPathName() }, text (TextKeys::PROMPT_MANAGER_WARN_IMPORT) },
        { { file ("Short.ir").getFullPathName() }, "\"Short.ir\" is not a valid IR file." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        dropFiles (20, c.paths);
        EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (c.message));
        EXPECT_EQ (nameOf (20), nameOf20);
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    }
}

TEST_F (ManageDialogImportTest, DroppedFilesOfTheWrongKindForTheTabGoToTheCheck)
{
    startFullUnit();

    // ".ir" data with the maker's header and 0x7A is a standard IR.
    openTab (TarqonManageDialog::cabsTab);
    juce::OwnedArray<BROWSER_DATA> entries;
    auto headed = messages (16, { 0x7a, 0x7c });
    headed.setSize (80, true);
    EXPECT_TRUE (dialog().readDroppedFile (writeFile ("Headed.ir", headed).getFullPathName(), false, entries));
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0]->kind, BROWSER_DATA::userIrFile);
    EXPECT_EQ (entries[0]->name, "Headed");

    // A 65,536-sample IR file is a full-resolution one.
    const auto samples = decayingIr (65536);
    ASSERT_EQ (writeIrFile (file ("Long.ir"), samples.data(), samples.size(), "Long"), juce::String());
    EXPECT_TRUE (dialog().readDroppedFile (file ("Long.ir").getFullPathName(), false, entries));
    EXPECT_EQ (entries[1]->kind, BROWSER_DATA::plenaraIrFile);

    // A ".nam" on the cabs tab is an other file, refused by the check.
    prompts.clearShown();
    EXPECT_FALSE (dialog().readDroppedFile (writeNam ("Amp.nam").getFullPathName(), false, entries));
    EXPECT_EQ (entries.getLast()->kind, BROWSER_DATA::userCab);
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (text (TextKeys::PROMPT_MANAGER_WARN_IMPORT)));

    // A ".wav" on the presets tab likewise.
    openTab (TarqonManageDialog::presetsTab);
    writeWav (file ("Mono.wav"), 1);
    prompts.clearShown();
    entries.clear();
    EXPECT_FALSE (dialog().readDroppedFile (file ("Mono.wav").getFullPathName(), false, entries));
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0]->kind, BROWSER_DATA::preset);
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (text (TextKeys::PROMPT_MANAGER_WARN_IMPORT)));
}

TEST_F (ManageDialogImportTest, DroppedNamFilesAreCheckedAndTheOtherArchitectureIsNamed)
{
    startFullUnit();
    openTab (TarqonManageDialog::namTab);
    juce::OwnedArray<BROWSER_DATA> entries;
    EXPECT_TRUE (dialog().readDroppedFile (writeNam ("Crunch.nam").getFullPathName(), false, entries));
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0]->kind, BROWSER_DATA::namFile);
    EXPECT_EQ (entries[0]->name, "Plexi Crunch");

    prompts.clearShown();
    const auto other = writeNam ("Wave.nam", "WaveNet");
    EXPECT_FALSE (dialog().readDroppedFile (other.getFullPathName(), false, entries));
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (notNamA2Message (other.getFullPathName())));

    prompts.clearShown();
    EXPECT_FALSE (dialog().readDroppedFile (writeFile ("Junk.nam", juce::MemoryBlock ("{}", 2)).getFullPathName(), false, entries));
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("\"Junk.nam\" does not contain a valid NAM model."));
    EXPECT_EQ (entries.size(), 1);
}

//==============================================================================
// Imports end to end: into slots, then saved to the unit.

TEST_F (ManageDialogImportTest, PresetsImportedIntoSlotsAreSavedToTheUnitTranslatedWhenNeeded)
{
    startFullUnit();
    openTab (TarqonManageDialog::presetsTab);
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) {
        s.changePreset (2);
        s.setPresetName ("Own Model");
        return s.storePreset (2) == 0;
    }));
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) {
        s.changePreset (3);
        s.setPresetName ("Other Model");
        return s.storePreset (3) == 0;
    }));
    const auto own = writeFile ("own.syx", presetDump (2, 16));
    // A dump of model 17, as the translator makes one from the unit's.
    juce::MemoryBlock model17;
    {
        auto* translator = ServiceRegistry::getInstance()->getPresetTranslator();
        ASSERT_NE (translator, nullptr);
        ASSERT_TRUE (translator->loadSysEx (presetDump (3, 16), 16));
        ASSERT_TRUE (translator->convertTo (17));
        ASSERT_TRUE (translator->buildSysEx (model17));
        ASSERT_EQ (static_cast<const uint8_t*> (model17.getData())[4], 17);
    }
    const auto other = writeFile ("other.syx", model17);

    // A colour tag on the target goes with the import.
    dialog().getCurrentList()->setColourTag (40, true, 0xff00ff00);
    cell (40)->setNumberBox (true, juce::Colours::green);

    for (auto [slot, path] : { std::pair<int, juce::File> { 40, own }, { 41, other } })
    {
        list().selectCell (slot, true, true, false);
        prompts.answerFile (path);
        ASSERT_TRUE (pressKey ('I', ctrl));
        ASSERT_TRUE (isPending (slot)) << slot << " " << prompts.getShownTexts().joinIntoString ("|") << " pending answers "
                                       << prompts.getNumPendingAnswers();
    }
    EXPECT_EQ (nameOf (40), "Own Model");
    EXPECT_EQ (nameOf (41), "Other Model");
    bool tagged = true;
    int32_t tag = 0;
    dialog().getCurrentList()->getColourTag (40, tagged, tag);
    EXPECT_FALSE (tagged);
    EXPECT_FALSE (cell (40)->getItemRecord().numberBox);
    EXPECT_EQ (flagsOf (41), ManagedItem::flagChanged);
    // The chooser opened in the remembered folder, titled for presets.
    EXPECT_EQ (settings()->mruDirImport, folder.getFullPathName());
    const auto shown = prompts.getShown();
    ASSERT_FALSE (shown.empty());
    EXPECT_EQ (shown.back().title, text (TextKeys::PROMPT_FILE_IMPORT_TITLE));
    EXPECT_EQ (shown.back().text, "*.syx");

    // The translated dump carries the unit's model.
    juce::MemoryBlock translated;
    dialog().getCurrentList()->getData (41, translated);
    ASSERT_GT (translated.getSize(), 6u);
    EXPECT_EQ (static_cast<const uint8_t*> (translated.getData())[4], 16);

    save();
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (40); }).trim(), "Own Model");
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (41); }).trim(), "Other Model");
}

TEST_F (ManageDialogImportTest, ImportIsRefusedWithoutExactlyOneSelectedSlotAndADumpThatDoesNotLoadIsNotPlaced)
{
    startFullUnit();
    openTab (TarqonManageDialog::presetsTab);

    // No selected slot: no chooser.
    list().selectCell (-1, false, false, false);
    prompts.clearShown();
    pressKey ('I', ctrl);
    dialog().importToSelected();
    EXPECT_TRUE (prompts.getShown().empty());

    // Dumps that do not load for the unit's model are not placed (no slot
    // with an empty name, no dump of another model written unchanged): one
    // of the unit's model with a bad checksum, and a model-17 framing of a
    // model-16 image (which does not load as model 17).
    auto badChecksum = presetDump (5, 16);
    auto* bytes = static_cast<uint8_t*> (badChecksum.getData());
    for (size_t i = badChecksum.getSize() / 2; i < badChecksum.getSize(); ++i)
        if (bytes[i] < 0x70)
        {
            bytes[i] ^= 0x01;
            break;
        }
    for (const auto& dump : { badChecksum, presetDump (5, 17) })
    {
        BROWSER_DATA entry;
        entry.kind = BROWSER_DATA::preset;
        entry.path = file ("broken.syx").getFullPathName();
        entry.data = dump;
        const auto before = nameOf (50);
        EXPECT_FALSE (dialog().importEntry (&entry, 50));
        EXPECT_EQ (nameOf (50), before);
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    }
}

TEST_F (ManageDialogImportTest, CabsOfEveryKindAreImportedAndSavedUnderTheirNames)
{
    startFullUnit();
    openTab (TarqonManageDialog::cabsTab);
    settings()->irProcessingMode = 1;
    settings()->irOutputFormat = 1;

    const auto samples = decayingIr (2000);
    ASSERT_EQ (writeIrFile (file ("Ir File.ir"), samples.data(), samples.size(), "Ir File"), juce::String());
    writeWav (file ("Mono Cab.wav"), 1);
    writeWav (file ("Wide.wav"), 2);
    writeFile ("dump.syx", cabDump ("Dumped Cab", false));

    // The IR, the mono WAV and the stereo WAV dropped together.
    settings()->wavImportFormat = 3;
    dropFiles (30, { file ("Ir File.ir").getFullPathName(), file ("Mono Cab.wav").getFullPathName(),
                     file ("Wide.wav").getFullPathName() });
    EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
    // A cab dump through "Import...".
    list().selectCell (34, true, true, false);
    prompts.answerFile (file ("dump.syx"));
    dialog().importToSelected();

    const juce::StringArray expected { "Ir File", "Mono Cab", "Wide (L)", "Wide (R)", "Dumped Cab" };
    for (int i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (nameOf (30 + i), expected[i]);
        EXPECT_TRUE (isPending (30 + i));
    }
    save();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (unitCabName (SimCabinetStore::user1, 30 + i), expected[i]);

    // The badge follows the new data: a Hyvona conversion shows its letter.
    settings()->irOutputFormat = 2;
    dropFiles (40, { file ("Mono Cab.wav").getFullPathName() });
    EXPECT_EQ (nameOf (40), "Mono Cab");
    EXPECT_TRUE (cell (40)->getItemRecord().badge.shown);
    EXPECT_EQ (cell (40)->getItemRecord().badge.text, "H");
    EXPECT_EQ (dialog().getCurrentList()->getCabKind (40), 1);
}

TEST_F (ManageDialogImportTest, AFullLengthIrGoesIntoTheFullResolutionBank)
{
    startFullUnit();
    openTab (TarqonManageDialog::plenaraTab);
    const auto samples = decayingIr (65536);
    ASSERT_EQ (writeIrFile (file ("Hall.ir"), samples.data(), samples.size(), "Hall"), juce::String());
    dropFiles (3, { file ("Hall.ir").getFullPathName() });
    EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_EQ (nameOf (3), "Hall");
    juce::MemoryBlock data;
    dialog().getCurrentList()->getData (3, data);
    EXPECT_EQ (data.getSize(), (size_t) DeviceIrFormat::plenaraWords * 4);
    save();
    EXPECT_EQ (unitCabName (SimCabinetStore::user3, 3), "Hall");
}

TEST_F (ManageDialogImportTest, ACabThatDoesNotReadLeavesTheSlotAndSaysSo)
{
    startFullUnit();
    openTab (TarqonManageDialog::cabsTab);
    const auto before = nameOf (8);
    BROWSER_DATA entry;
    entry.kind = BROWSER_DATA::userIrFile;
    entry.path = file ("Broken.ir").getFullPathName();
    entry.data = juce::MemoryBlock (200, true);   // counts -> 0 samples, too short for any
    static_cast<uint8_t*> (entry.data.getData())[64] = 0x40;
    prompts.clearShown();
    EXPECT_FALSE (dialog().importEntry (&entry, 8));
    testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }, 5000);
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("\"Broken.ir\" is not a valid IR file."));
    EXPECT_EQ (nameOf (8), before);
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
}

TEST_F (ManageDialogImportTest, NamModelsImportedIntoSlotsAreSavedToTheUnit)
{
    startFullUnit();
    openTab (TarqonManageDialog::namTab);
    dropFiles (6, { writeNam ("Crunch.nam").getFullPathName() });
    EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_EQ (nameOf (6), "Plexi Crunch");
    EXPECT_TRUE (isPending (6));
    // The gear columns come from the new data.
    ASSERT_GE (cell (6)->getColumns().size(), 2u);
    EXPECT_EQ (cell (6)->getColumns()[0].text, "amp");

    // A file of another kind leaves the slot and names the file.
    BROWSER_DATA entry;
    entry.kind = BROWSER_DATA::namFile;
    entry.path = writeNam ("Wave.nam", "WaveNet").getFullPathName();
    prompts.clearShown();
    EXPECT_FALSE (dialog().importEntry (&entry, 7));
    testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }, 5000);
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("\"Wave.nam\" does not contain a NAM A2 model."));
    EXPECT_EQ (nameOf (7), "<EMPTY>");

    save();
    const auto name = onUnit ([] (SimUnitState& s) {
        std::vector<uint32_t> words;
        s.nam.read (0, 6, s.identity, words);
        const auto info = SimNamStore::infoOf (words);
        const auto* text = reinterpret_cast<const char*> (info.data());
        return juce::String (std::string (text, ::strnlen (text, 32)));
    });
    EXPECT_EQ (name, "Plexi Crunch");
}

//==============================================================================
// Files far larger than any valid one are refused before they are read,
// the limit named, whichever way they come: the chooser, a drop, or a NAM
// file listed while small that has grown since. Sparse files: nothing is
// written to the disk.

TEST_F (ManageDialogImportTest, FilesFarLargerThanAnyValidOneAreRefusedUnreadWithTheLimitNamed)
{
    enum class Way
    {
        chooser,
        drop,
        listedEntry
    };
    struct Case
    {
        const char* label;
        int tab;
        Way way;
        const char* fileName;
        juce::int64 size;
        const char* message;
    };
    const Case cases[] = {
        { "a preset chosen", TarqonManageDialog::presetsTab, Way::chooser, "huge.syx", SyxFileInfo::maxFileBytes + 1,
          "The file huge.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
        { "a preset dropped", TarqonManageDialog::presetsTab, Way::drop, "huge.syx", SyxFileInfo::maxFileBytes + 1,
          "The file huge.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
        { "a cab dump chosen", TarqonManageDialog::cabsTab, Way::chooser, "huge cab.syx", IrConverter::maxSourceFileBytes + 1,
          "The file huge cab.syx is larger than 16 MB, larger than any Cab IR file. It was not read." },
        { "an IR file dropped", TarqonManageDialog::cabsTab, Way::drop, "huge.ir", IrConverter::maxSourceFileBytes + 1,
          "The file huge.ir is larger than 16 MB, larger than any Cab IR file. It was not read." },
        { "a full-resolution cab dump dropped", TarqonManageDialog::plenaraTab, Way::drop, "huge hall.syx",
          IrConverter::maxSourceFileBytes + 1,
          "The file huge hall.syx is larger than 16 MB, larger than any Cab IR file. It was not read." },
        { "a NAM model dropped", TarqonManageDialog::namTab, Way::drop, "huge.nam", NamConversion::maxModelFileBytes + 1,
          "The file huge.nam is larger than 32 MB, larger than any NAM model. It was not read." },
        { "a NAM model grown after it was listed", TarqonManageDialog::namTab, Way::listedEntry, "grown.nam",
          NamConversion::maxModelFileBytes + 1,
          "The file grown.nam is larger than 32 MB, larger than any NAM model. It was not read." },
        { "a NAM dump dropped", TarqonManageDialog::namTab, Way::drop, "huge model.syx", SyxFileInfo::maxFileBytes + 1,
          "The file huge model.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
    };

    startFullUnit();
    int openedTab = -1;
    constexpr int slot = 12;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        if (c.tab != openedTab)
        {
            // Nothing was placed, so the dialog closes without a question
            // (and no answer is left queued for the next chooser).
            if (dialog().isVisible())
            {
                ASSERT_TRUE (dialog().requestClose());
            }
            openTab (c.tab);
            openedTab = c.tab;
        }
        const auto huge = testsupport::makeSparseFile (file (c.fileName), c.size);
        ASSERT_EQ (huge.getSize(), c.size);
        const auto nameBefore = nameOf (slot);

        switch (c.way)
        {
            case Way::chooser:
                list().selectCell (slot, true, true, false);
                prompts.clearShown();
                prompts.answerFile (huge);
                ASSERT_TRUE (pressKey ('I', ctrl));
                break;
            case Way::drop:
                dropFiles (slot, { huge.getFullPathName() });
                break;
            case Way::listedEntry:
            {
                BROWSER_DATA entry;
                entry.kind = BROWSER_DATA::namFile;
                entry.path = huge.getFullPathName();
                prompts.clearShown();
                EXPECT_FALSE (dialog().importEntry (&entry, slot));
                break;
            }
        }
        testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }, 5000);
        testsupport::pumpPending();

        juce::StringArray messages;
        for (const auto& shown : prompts.getShown())
            if (shown.kind == ScriptedUserPrompts::Kind::message || shown.kind == ScriptedUserPrompts::Kind::messageAsync)
                messages.add (shown.text);
        EXPECT_EQ (messages.joinIntoString ("|"), juce::String (c.message));
        // Nothing placed: a save has nothing to send to the unit.
        EXPECT_EQ (nameOf (slot), nameBefore);
        EXPECT_FALSE (isPending (slot));
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
        huge.deleteFile();
    }
}

//==============================================================================
// Browser rows dropped on the list.

TEST_F (ManageDialogImportTest, BrowserRowsDroppedOnTheListFillTheSlotsFromTheDropPosition)
{
    startFullUnit();
    openTab (TarqonManageDialog::namTab);
    const int slots = dialog().getCurrentList()->getSlotCount();
    ASSERT_EQ (slots, 256);

    auto& pane = *dialog().getBrowser();
    juce::OwnedArray<BROWSER_DATA> items;
    for (int i = 0; i < 3; ++i)
    {
        auto record = std::make_unique<NamModelRecord>();
        toDeviceNamName ("Row " + juce::String (i), record->info.name);
        record->valid = 1;
        juce::OwnedArray<juce::MidiMessage> packets;
        packNamModelSysEx (*record, 0, 0, 16, packets);
        auto* item = items.add (new BROWSER_DATA());
        item->id = i;
        item->name = "Row " + juce::String (i);
        item->kind = BROWSER_DATA::namSysEx;
        for (auto* p : packets)
            item->data.append (p->getRawData(), (size_t) p->getRawDataSize());
    }
    pane.appendItems (items);
    pane.applyFilter ({});
    auto& paneList = *pane.getListControl();
    paneList.selectAll();
    ASSERT_EQ (pane.getNumRows (true), 3);

    const auto dropAt = [&] (int slot) {
        prompts.clearShown();
        list().itemDroppedOnCell (cell (slot), paneList.getFirstSelectedCell(), 1, 0);
    };

    dropAt (slots - 2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }, 20000));
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray (text (TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS)));
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);

    dropAt (slots - 3);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return isPending (slots - 1) && cell (slots - 1)->isSelected(); }, 20000));
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (nameOf (slots - 3 + k), "Row " + juce::String (k));
        EXPECT_TRUE (isPending (slots - 3 + k));
        EXPECT_TRUE (cell (slots - 3 + k)->isSelected());
    }
    EXPECT_EQ (list().getNumSelectedCells(), 3);
    EXPECT_TRUE (prompts.getShown().empty());
}
}
