// The preset file commands in the running application against the simulated
// unit: importing preset files and templates, opening files by their kind,
// choosing one preset of a bank file, the exports, the snapshots, "Confirm
// Save To", the SysEx file information, the logs and the release notes.
#include "MainWindowFixture.h"
#include "support/BoundPromptWalks.h"
#include "support/LateAnswerPrompts.h"

#include "app/MainContentComponent.h"
#include "controls/ChoicePlaces.h"
#include "app/PreferencesDialog.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/panels/qbSheet.h"
#include "widgets/SnapshotList.h"
#include "app/Tier3CommandTarget.h"
#include "device/link/SysExMessage.h"
#include "library/PresetBundle.h"
#include "library/PresetFileReaders.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "sim/SimFrame.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/RectTextButton.h"
#include "widgets/SlcItem.h"

#include <cctype>
#include <functional>
#include <map>
#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace presetfilecommandstest
{
using apptest::MainWindowFixture;

namespace
{
constexpr uint8_t presetRequest = 0x03;
constexpr uint8_t presetHeader = 0x77;
constexpr uint8_t presetFooter = 0x79;

juce::MemoryBlock frame (uint8_t model, uint8_t function, std::initializer_list<uint8_t> payload = {})
{
    std::vector<uint8_t> bytes (payload);
    juce::MidiMessage message;
    buildSysExMessage (message, function, bytes.data(), (uint32_t) bytes.size(), model);
    return { message.getRawData(), (size_t) message.getRawDataSize() };
}

juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> pieces)
{
    juce::MemoryBlock out;
    for (const auto& piece : pieces)
        out.append (piece.getData(), piece.getSize());
    return out;
}

// Reads preset names the way the preset library will: here by a function
// of the dump.
class FakeDumpReader final : public PresetDumpReader
{
public:
    explicit FakeDumpReader (std::function<bool (const juce::MemoryBlock&, juce::String&)> readName)
        : read (std::move (readName)) {}

    bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model) override
    {
        models.add (model);
        name.clear();
        return read (dump, name);
    }
    juce::String getPresetName() const override { return name; }

    juce::Array<int> models;

private:
    std::function<bool (const juce::MemoryBlock&, juce::String&)> read;
    juce::String name;
};

class FakeBundleReader final : public PresetBundleReader
{
public:
    bool readBundleMap (PresetBundle& bundle, const juce::File& file, juce::String& error) override
    {
        readFiles.add (file.getFullPathName());
        bundle.deviceId = model;
        error = failure;
        return failure.isEmpty();
    }
    void refreshItemList (const PresetBundle& bundle) override { listedModels.add (bundle.deviceId); }

    uint16_t model = 16;
    juce::String failure;
    juce::StringArray readFiles;
    juce::Array<int> listedModels;
};

// Keeps what the command target opens it with.
class RecordingPicker final : public ListPicker
{
public:
    void openPicker (juce::ChangeListener* l, const juce::Array<PickerListItem>& newItems, int, int newMode) override
    {
        listener = l;
        items = newItems;
        mode = newMode;
    }
    void setMultipleSelection (bool) override {}
    int getResult (juce::Array<int32_t>&) const override { return 0; }
    void closePicker() override {}
    juce::ChangeBroadcaster& getChangeBroadcaster() override { return broadcaster; }

    juce::ChangeListener* listener = nullptr;
    juce::Array<PickerListItem> items;
    int mode = -1;
    juce::ChangeBroadcaster broadcaster;
};

class PresetFileCommandsTest : public MainWindowFixture
{
protected:
    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }
    PickerWindow& picker() { return *window().getContent()->getPicker(); }

    // The preset picker opened as the target opens it for Save To: bound to
    // the preset shown.
    void openSaveToPicker()
    {
        UserPrompts::PlaceScope place (
            choicePlaceOf (UnitPlace::capture (BoundPrompt::presetPicker, manager()), manager(), PlaceWidth::preset));
        picker().openPicker (&target(), juce::Array<PickerListItem>(), 0, 0);
    }

    // The unit loads preset 9, and the manager has it.
    void unitLoadsPresetNine()
    {
        ASSERT_TRUE (unit->changePreset (9));
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (100);
            int number = -1;
            return manager()->getCurrentPresetNumber (number) && number == 9;
        }, 20000));
    }

    void connectIdle (SimIdentity identity = {})
    {
        makeUnit (identity);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
    }

    // The first connection reads every definition: on a loaded machine that
    // takes a while (the connected fixtures allow as long).
    void waitIdle()
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }));
    }

    // The unit's dump of stored preset n, as a .syx file of one preset holds it.
    juce::MemoryBlock presetDump (int n)
    {
        const auto request = SimFrameWriter (16, presetRequest).septets ((uint32_t) n / 128, 1)
                                 .septets ((uint32_t) n % 128, 1).septets (0, 1).finish();
        juce::MemoryBlock out;
        for (const auto& reply : unit->respondTo (request))
            out.append (reply.getRawData(), (size_t) reply.getRawDataSize());
        return out;
    }

    std::vector<uint16_t> storedImage (int n)
    {
        return unit->withState ([n] (SimUnitState& s) { return s.getStoredPreset (n).getImage(); });
    }

    std::vector<uint16_t> editBufferImage()
    {
        return unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
    }

    bool editBufferBecomes (int n)
    {
        const auto expected = storedImage (n);
        return testsupport::pumpUntil ([&] { return editBufferImage() == expected; }, 20000);
    }

    juce::File writeFile (const juce::String& relativePath, const juce::MemoryBlock& bytes)
    {
        auto file = root().getChildFile ("files").getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        // An empty block would delete the file.
        EXPECT_TRUE (bytes.isEmpty() ? file.create().wasOk() : file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::String folderOf (const juce::File& file) const
    {
        return file.getParentDirectory().getFullPathName() + "/";
    }

    // The warning boxes and questions shown since the last clear.
    std::vector<ScriptedUserPrompts::Shown> shown() const { return prompts.getShown(); }
};

const juce::String invalidText { "Unable to import.\nThe selected file is not a valid preset file." };
const juce::String unsupportedText { "Unable to import file.\nThe selected file format is not supported." };
const juce::String editedQuestion { "The current preset is edited.\nDo you want to import the preset?" };
}

//==============================================================================
TEST_F (PresetFileCommandsTest, ImportPresetPastesAOnePresetFileIntoTheEditBufferAndRemembersItsFolder)
{
    connectIdle();
    const auto file = writeFile ("import folder/preset five.syx", presetDump (5));
    ASSERT_NE (editBufferImage(), storedImage (5));

    prompts.clearShown();
    prompts.answerFile (file);
    target().performFromMenu (1001);

    ASSERT_TRUE (editBufferBecomes (5));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::openFile);
    EXPECT_EQ (shown()[0].title, "Import Preset");
    EXPECT_EQ (settings()->mruDirImport, folderOf (file));
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
}

TEST_F (PresetFileCommandsTest, AnEditedPresetIsReplacedOnlyAfterOkWhenTheSettingAsks)
{
    connectIdle();
    const auto file = writeFile ("preset.syx", presetDump (7));
    settings()->promptEdited = true;
    unit->withState ([] (SimUnitState& s) { s.setPresetName ("Edited here"); return 0; });
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        PresetState state;
        int32_t edited = 0;
        if (manager()->getCurrentPresetState (state))
            std::memcpy (&edited, state.bytes.data() + PresetState::editedOffset, sizeof (edited));
        return edited != 0;
    }, 10000));
    waitIdle();

    // Cancel: nothing goes to the unit.
    prompts.clearShown();
    unit->clearLog();
    EXPECT_TRUE (target().openFile (file.getFullPathName(), false));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown()[0].text, editedQuestion);
    runTicks (10);
    EXPECT_EQ (unit->countReceived (presetHeader), 0);
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());

    // OK pastes it.
    prompts.answerOkCancel (true);
    EXPECT_TRUE (target().openFile (file.getFullPathName(), false));
    EXPECT_TRUE (editBufferBecomes (7));
    waitIdle();

    // With the setting off nobody is asked.
    settings()->promptEdited = false;
    unit->withState ([] (SimUnitState& s) { s.setPresetName ("Edited again"); return 0; });
    const auto other = writeFile ("other.syx", presetDump (9));
    prompts.clearShown();
    EXPECT_TRUE (target().openFile (other.getFullPathName(), false));
    EXPECT_TRUE (editBufferBecomes (9));
    EXPECT_TRUE (shown().empty());
}

//==============================================================================
// A bank file's picker that the preferences closed is gone with its presets:
// the next refresh of the unit's names neither reopens it over the
// preferences nor lists the unit's presets for a paste of the bank's.
TEST_F (PresetFileCommandsTest, ABankFilePickerClosedFromOutsideForgetsItsPresets)
{
    connectIdle();
    const juce::MemoryBlock dumps[] = { presetDump (3), presetDump (4) };
    FakeDumpReader reader ([&] (const juce::MemoryBlock& dump, juce::String& name) {
        for (int i = 0; i < 2; ++i)
            if (dump == dumps[i])
                name = "Bank preset " + juce::String (i + 1);
        return name.isNotEmpty();
    });
    target().setPresetDumpReader (&reader);
    const auto file = writeFile ("bank.syx", join ({ dumps[0], dumps[1] }));
    EXPECT_TRUE (target().openFile (file.getFullPathName(), true));
    ASSERT_TRUE (picker().isVisible());
    ASSERT_EQ (target().getPickerPurpose(), 5);

    target().performFromMenu (1400);
    auto* preferences = window().getContent()->getPreferences();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return preferences->isVisible() && ! picker().isVisible(); }));

    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    waitIdle();
    runTicks (5);
    EXPECT_FALSE (picker().isVisible());
    EXPECT_TRUE (preferences->isVisible());
    EXPECT_EQ (target().getPickerPurpose(), 0);
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
}

TEST_F (PresetFileCommandsTest, ABankFileListsItsPresetsInThePickerAndThePickedOneIsPasted)
{
    connectIdle();
    const juce::MemoryBlock dumps[] = { presetDump (3), presetDump (4), presetDump (6) };
    FakeDumpReader reader ([&] (const juce::MemoryBlock& dump, juce::String& name) {
        for (int i = 0; i < 3; ++i)
            if (dump == dumps[i])
                name = "  Bank preset " + juce::String (i + 1) + " ";
        return name.isNotEmpty();
    });
    target().setPresetDumpReader (&reader);
    const auto file = writeFile ("bank.syx", join ({ dumps[0], dumps[1], dumps[2] }));

    prompts.clearShown();
    EXPECT_TRUE (target().openFile (file.getFullPathName(), true));
    EXPECT_TRUE (shown().empty());
    EXPECT_EQ (target().getNumDroppedPresets(), 3);
    EXPECT_EQ (target().getDroppedPresetModel(), 16);
    EXPECT_EQ (reader.models, juce::Array<int> ({ 16, 16, 16 }));
    EXPECT_EQ (target().getPickerPurpose(), 5);

    ASSERT_TRUE (picker().isVisible());
    ASSERT_NE (picker().getTitleLabel(), nullptr);
    EXPECT_TRUE (picker().getTitleLabel()->isVisible());
    EXPECT_EQ (picker().getTitleLabel()->getText(), "Import : Select a Preset from the Bank file");
    ASSERT_EQ (picker().getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (picker().getItem (i)->id, i);
        // The picker pads the label "1  " on both sides.
        EXPECT_EQ (picker().getItem (i)->number.trim(), juce::String (i + 1));
        EXPECT_EQ (picker().getItem (i)->name, "Bank preset " + juce::String (i + 1));
    }
    for (auto* button : { static_cast<juce::Component*> (picker().getSaveButton()),
                          static_cast<juce::Component*> (picker().getManageButton()),
                          static_cast<juce::Component*> (picker().getRefreshButton()) })
    {
        if (button != nullptr)
        {
            EXPECT_FALSE (button->isVisible());
        }
    }

    const auto shot = testsupport::takeSnapshot (picker(), "preset-file-bank-picker", testsupport::darkBackground);
    EXPECT_GT (shot.countPainted (picker().getDialogBounds()), 0);

    // Item 2 is the second dump: preset 4.
    picker().setResultPicked ({ 1 });
    ASSERT_TRUE (editBufferBecomes (4));
    EXPECT_FALSE (picker().isVisible());
    EXPECT_EQ (target().getPickerPurpose(), 0);
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
    waitIdle();

    // Closed without a choice: the dumps are forgotten.
    EXPECT_TRUE (target().openFile (file.getFullPathName(), true));
    ASSERT_TRUE (picker().isVisible());
    picker().requestClose();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
    EXPECT_EQ (target().getDroppedPresetModel(), 254);
    EXPECT_EQ (target().getPickerPurpose(), 0);
    target().setPresetDumpReader (nullptr);
}

TEST_F (PresetFileCommandsTest, BankLabelsArePaddedToTheDigitsOfTheCountAndUnreadableDumpsKeepTheirPlace)
{
    connectIdle();
    juce::MemoryBlock bank;
    for (int i = 0; i < 128; ++i)
    {
        const auto dump = join ({ frame (16, presetHeader, { 0, (uint8_t) i }), frame (16, presetFooter) });
        bank.append (dump.getData(), dump.getSize());
    }
    const auto file = writeFile ("big bank.syx", bank);

    // Dump 2 (the third) cannot be read.
    int calls = 0;
    FakeDumpReader reader ([&] (const juce::MemoryBlock&, juce::String& name) {
        name = "Name " + juce::String (calls);
        return calls++ != 2;
    });
    target().setPresetDumpReader (&reader);
    RecordingPicker recorder;
    target().setPicker (&recorder);
    EXPECT_TRUE (target().openFile (file.getFullPathName(), false));
    EXPECT_EQ (target().getNumDroppedPresets(), 128);
    EXPECT_EQ (recorder.listener, &target());
    EXPECT_EQ (recorder.mode, 1);
    const auto& items = recorder.items;
    ASSERT_EQ (items.size(), 127);
    EXPECT_EQ (items[0].firstText, "001  ");
    EXPECT_EQ (items[1].firstText, "002  ");
    EXPECT_EQ (items[2].firstText, "004  ");
    EXPECT_EQ (items[2].id, 3);
    EXPECT_EQ (items[126].firstText, "128  ");
    EXPECT_EQ (items[126].secondText, "Name 127");
    target().setPicker (nullptr);
    target().setPresetDumpReader (nullptr);

    // Nine presets take one digit.
    juce::MemoryBlock nine;
    for (int i = 0; i < 9; ++i)
    {
        const auto dump = join ({ frame (16, presetHeader, { 0, (uint8_t) i }), frame (16, presetFooter) });
        nine.append (dump.getData(), dump.getSize());
    }
    FakeDumpReader all ([] (const juce::MemoryBlock&, juce::String& name) { name = "x"; return true; });
    target().setPresetDumpReader (&all);
    target().setPicker (&recorder);
    EXPECT_TRUE (target().openFile (writeFile ("nine.syx", nine).getFullPathName(), false));
    ASSERT_EQ (recorder.items.size(), 9);
    EXPECT_EQ (recorder.items[0].firstText, "1  ");
    EXPECT_EQ (recorder.items[8].firstText, "9  ");
    target().setPicker (nullptr);
    target().setPresetDumpReader (nullptr);
}

TEST_F (PresetFileCommandsTest, ABankWithoutReadablePresetsOrWithoutAReaderIsRefusedAndOpensNothing)
{
    connectIdle();
    const auto file = writeFile ("bank.syx", join ({ presetDump (1), presetDump (2) }));

    FakeDumpReader reader ([] (const juce::MemoryBlock&, juce::String&) { return false; });
    target().setPresetDumpReader (&reader);
    prompts.clearShown();
    target().openFile (file.getFullPathName(), false);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown()[0].text, invalidText);
    EXPECT_FALSE (picker().isVisible());
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
    EXPECT_EQ (target().getPickerPurpose(), 0);

    target().setPresetDumpReader (nullptr);
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (file.getFullPathName(), false));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text,
               "Unable to import.\nPresets cannot be chosen from a bank file by this version of Tarqon-Edit III.");
    EXPECT_FALSE (picker().isVisible());
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
    runTicks (5);
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
}

//==============================================================================
TEST_F (PresetFileCommandsTest, OpenFileTakesEachKindOfFileByItsContentAndExtension)
{
    connectIdle();
    const auto preset16 = presetDump (2);
    auto preset17 = preset16;
    auto preset3 = preset16;
    // The model byte of every message of the dump.
    for (auto* dump : { &preset17, &preset3 })
    {
        auto* bytes = static_cast<uint8_t*> (dump->getData());
        const uint8_t model = dump == &preset17 ? 17 : 3;
        for (size_t i = 0; i + 5 < dump->getSize(); ++i)
            if (bytes[i] == 0xF0 && bytes[i + 1] == 0x00 && bytes[i + 2] == 0x7E && bytes[i + 3] == 0x21)
                bytes[i + 4] = model;
    }
    const auto missing = root().getChildFile ("files/gone.syx");

    struct Row
    {
        juce::String name;
        juce::MemoryBlock bytes;
        bool taken;
        juce::String text; // the warning box, empty for none
    };
    const std::vector<Row> rows {
        { "upper.SYX", preset16, true, {} },
        { "folder.with.dot/no extension", preset16, true, {} },
        { "nelvar.syx", preset17, true, {} },
        // A message ahead of the one dump does not make the file a bank.
        { "leading message.syx", join ({ frame (16, 0x10, { 1, 2 }), preset16 }), true, {} },
        { "old.syx", preset3,
          false, "Unable to import.\nThe selected file contains data for the Tarqon II Rev A/B and is not compatible "
                 "with this firmware." },
        { "cab.syx", join ({ frame (16, 0x7A), frame (16, 0x7C) }),
          false, "Unable to import.\nThe selected file is a User Cab.\nPlease use Manage Cabs, found in the Tools menu "
                 "of the main Tarqon-Edit window." },
        { "cabs.syx", join ({ frame (16, 0x7A), frame (16, 0x7C), frame (16, 0x7A), frame (16, 0x7C) }),
          false, "Unable to import.\nThe selected file is a User Cab.\nPlease use Manage Cabs, found in the Tools menu "
                 "of the main Tarqon-Edit window." },
        { "system.syx", frame (16, 0x61),
          false, "Unable to import.\nThe selected file is a System Bank.\nPlease use Quorvel-Bot to update the System "
                 "Bank." },
        { "noise.syx", juce::MemoryBlock ("not a sysex file at all", 23), false, unsupportedText },
        { "nam.syx", join ({ frame (16, 0x54), frame (16, 0x56) }), false, unsupportedText },
        { "empty.syx", {}, false, unsupportedText },
        { "script.XML", juce::MemoryBlock ("<script/>", 9), false, unsupportedText },
        { "other firmware.syx", join ({ frame (17, 0x7D), frame (17, 0x7F) }),
          false, "Unable to import.\nThe selected file contains data for the Nelvar and is not compatible with this "
                 "firmware." },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto file = writeFile (row.name, row.bytes);
        prompts.clearShown();
        EXPECT_EQ (target().openFile (file.getFullPathName(), false), row.taken);
        if (row.text.isEmpty())
        {
            EXPECT_TRUE (shown().empty());
        }
        else
        {
            ASSERT_EQ (shown().size(), 1u);
            EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::message);
            EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);
            EXPECT_EQ (shown()[0].title, "Tarqon-Edit III");
            EXPECT_EQ (shown()[0].text, row.text);
        }
        waitIdle();
    }

    // A file that is gone.
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (missing.getFullPathName(), false));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text, "Unable to locate file: " + missing.getFullPathName());

    // A file far larger than any of the unit's: refused unread, the limit named.
    const auto huge = testsupport::makeSparseFile (root().getChildFile ("files/huge.syx"), 128 * 1024 * 1024 + 1);
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (huge.getFullPathName(), false));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text, "The file huge.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read.");

    // A bundle that is no archive: the bundle reader's error.
    const auto bundle = writeFile ("preset.QVLBUNDLE", juce::MemoryBlock ("PK", 2));
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (bundle.getFullPathName(), false));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text, "Bundle map file not found");
}

TEST_F (PresetFileCommandsTest, AFirmwareFileOfTheConnectedModelAsksAndIsTakenWhicheverTheAnswer)
{
    connectIdle();
    const auto file = writeFile ("firmware.syx", join ({ frame (16, 0x7D), frame (16, 0x7F) }));

    for (const bool ok : { false, true })
    {
        SCOPED_TRACE (ok);
        prompts.clearShown();
        prompts.answerOkCancel (ok);
        EXPECT_TRUE (target().openFile (file.getFullPathName(), true));
        ASSERT_GE (shown().size(), 1u);
        EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
        EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::info);
        EXPECT_EQ (shown()[0].text, "A firmware file was detected. Quorvel-Bot will launch with this file pre-loaded "
                                    "and ready to send to your device.");
        // OK hands the file to the updater, which opens with it later; its
        // messages about the file are dismissed and the window closed.
        auto& content = *window().getContent();
        EXPECT_EQ (content.getFirmwareFilePath().isNotEmpty(), ok);
        bool opened = false, finished = false;
        std::function<void()> poll;
        poll = [&] {
            if (auto* sheet = dynamic_cast<qbSheet*> (juce::Component::getCurrentlyModalComponent()))
                sheet->exitModalState (1);
            if (content.getUpdaterWindow() != nullptr)
            {
                opened = true;
                content.closeUpdaterDialog();
            }
            if (content.hasUpdaterDialog() || ! opened)
                juce::Timer::callAfterDelay (5, poll);
            else
                finished = true;
        };
        if (ok)
        {
            juce::Timer::callAfterDelay (5, poll);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return finished; }, 30000));
        }
        testsupport::pumpPending();
        EXPECT_FALSE (content.hasUpdaterDialog());
        EXPECT_TRUE (content.getFirmwareFilePath().isEmpty());
    }
}

TEST_F (PresetFileCommandsTest, BundlesGoToTheBundleReaderWhenTheFirmwareSupportsThem)
{
    connectIdle();
    const auto file = writeFile ("b.qvlBundle", juce::MemoryBlock ("PK", 2));
    FakeBundleReader reader;
    target().setPresetBundleReader (&reader);

    struct Row
    {
        int model;
        juce::String failure;
        bool taken;
        juce::String text;
    };
    const std::vector<Row> rows {
        { 16, {}, true, {} },
        { 18, {}, true, {} },
        { 8, {}, false, "Unable to import.\nThe selected file contains data for the Stratino and is not compatible "
                        "with this firmware." },
        { 99, {}, false, "Unable to import.\nThe selected file contains data for the  and is not compatible with "
                         "this firmware." },
        { 16, "The bundle map is damaged.", false, "The bundle map is damaged." },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        reader.model = (uint16_t) row.model;
        reader.failure = row.failure;
        reader.listedModels.clear();
        prompts.clearShown();
        EXPECT_EQ (target().openFile (file.getFullPathName(), false), row.taken);
        EXPECT_EQ (reader.listedModels.size(), row.taken ? 1 : 0);
        if (row.text.isEmpty())
        {
            EXPECT_TRUE (shown().empty());
        }
        else
        {
            ASSERT_EQ (shown().size(), 1u);
            EXPECT_EQ (shown()[0].text, row.text);
        }
    }
    EXPECT_EQ (reader.readFiles[0], file.getFullPathName());
    target().setPresetBundleReader (nullptr);
}

TEST_F (PresetFileCommandsTest, FirmwareWithoutBundlesGivesTheDevicesReasonForOpeningAndExporting)
{
    SimIdentity identity;
    identity.firmwareMajor = 16;
    connectIdle (identity);
    FakeBundleReader reader;
    target().setPresetBundleReader (&reader);
    const juce::String reason { "Please install Tarqon III firmware 17.00 or greater for Preset Bundle support." };

    const auto file = writeFile ("b.qvlbundle", juce::MemoryBlock ("PK", 2));
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (file.getFullPathName(), false));
    EXPECT_TRUE (reader.readFiles.isEmpty());
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown()[0].text, reason);

    prompts.clearShown();
    target().performFromMenu (1005);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown()[0].text, reason);
    EXPECT_FALSE (manager()->getOperation (OperationId::exportPresetBundle).isRunning());
    target().setPresetBundleReader (nullptr);
}

//==============================================================================
TEST_F (PresetFileCommandsTest, ImportRemembersItsFolderTemplatesDoNotAndMissingFoldersBecomeDocuments)
{
    connectIdle();
    const auto documents = Folders::get().getDocumentsFolder();
    const auto preset = writeFile ("templates here/t.syx", presetDump (1));

    // A missing import folder becomes Documents before the chooser opens, and
    // stays; a cancelled chooser changes nothing else.
    settings()->mruDirImport = root().getChildFile ("no such folder").getFullPathName();
    prompts.clearShown();
    target().performFromMenu (1001);
    EXPECT_EQ (juce::File (settings()->mruDirImport), documents);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::openFile);

    // New from Template: its own title, and the import folder stays.
    settings()->templatesDir = {};
    prompts.clearShown();
    prompts.answerFile (preset);
    target().performFromMenu (1003);
    ASSERT_GE (shown().size(), 1u);
    EXPECT_EQ (shown()[0].title, "New from Template");
    EXPECT_EQ (juce::File (settings()->templatesDir), documents);
    EXPECT_EQ (juce::File (settings()->mruDirImport), documents);
    EXPECT_TRUE (editBufferBecomes (1));
}

TEST_F (PresetFileCommandsTest, EachExportQueuesItsOperationForTheEditBufferOnce)
{
    connectIdle();
    const std::pair<int, OperationId> exports[] = {
        { 1002, OperationId::fileExportToSysex },
        { 1000, OperationId::fileSnapshot },
        { 1004, OperationId::fileExportToTemplates },
        { 1005, OperationId::exportPresetBundle },
    };
    for (const auto& [command, id] : exports)
    {
        SCOPED_TRACE (command);
        waitIdle();
        prompts.clearShown();
        target().performFromMenu (command);
        target().performFromMenu (command);
        const auto* operation = &manager()->getOperation (id);
        EXPECT_EQ (manager()->getRunQueue().size(), 1);
        EXPECT_EQ (manager()->getRunQueue().getFirst(), operation);
        EXPECT_EQ (((int) operation->dumpLocationA << 16) | operation->dumpLocationB, 0x7F007F);
        EXPECT_TRUE (shown().empty());
        // Let it end before the next one.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        prompts.clearShown();
    }
}

//==============================================================================
TEST_F (PresetFileCommandsTest, SnapshotsThatCannotBeOpenedLeaveTheListAndShowFolderCreatesTheFolder)
{
    connectIdle();
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher (launcher);
    auto* list = app->get().getSnapshotList();
    ASSERT_NE (list, nullptr);

    const auto kept = writeFile ("snapshots/kept.syx", presetDump (8));
    const auto deleted = writeFile ("snapshots/deleted.syx", presetDump (9));
    list->addFirst ("kept", kept.getFullPathName());
    list->addFirst ("deleted", deleted.getFullPathName());
    ASSERT_TRUE (deleted.deleteFile());

    prompts.clearShown();
    target().loadSnapshot (0);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text, "Unable to locate file: " + deleted.getFullPathName());
    ASSERT_EQ (list->size(), 1);
    juce::String name;
    list->getName (0, name);
    EXPECT_EQ (name, "kept");

    prompts.clearShown();
    target().loadSnapshot (5);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown()[0].title, "Load Snapshot");
    EXPECT_EQ (shown()[0].text, "Unable to locate snapshot file:\n");
    EXPECT_EQ (list->size(), 1);

    // A snapshot that opens stays listed.
    target().loadSnapshot (0);
    EXPECT_TRUE (editBufferBecomes (8));
    EXPECT_EQ (list->size(), 1);

    const auto folder = root().getChildFile ("new/snapshots");
    settings()->snapshotsDir = folder.getFullPathName() + "/";
    target().performFromMenu (1900);
    EXPECT_TRUE (folder.isDirectory());
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::folder);
    EXPECT_EQ (juce::File (calls[0].target), folder);

    target().performFromMenu (1901);
    EXPECT_EQ (list->size(), 0);
}

TEST_F (PresetFileCommandsTest, ConfirmSaveToNamesTheSlotAndYesStoresTheCurrentPresetThere)
{
    connectIdle();
    manager()->setCachedPresetName (5, "    ");
    juce::String current;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        return manager()->getCurrentPresetName (current);
    }, 10000));
    target().setPicker (&picker());

    for (const bool yes : { false, true })
    {
        SCOPED_TRACE (yes);
        prompts.clearShown();
        prompts.answerOkCancel (yes);
        openSaveToPicker();
        target().setPickerPurpose (3);
        picker().setResultPicked ({ 5 });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! shown().empty(); }));
        EXPECT_EQ (shown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
        EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);
        EXPECT_EQ (shown()[0].title, "Confirm Save To");
        EXPECT_EQ (shown()[0].text, "Are you sure you want to replace preset (005) \"[unnamed]\" with \""
                                        + current.trim() + "\"?");
        EXPECT_EQ (target().getPickerPurpose(), yes ? 0 : 3);
        EXPECT_EQ (picker().isVisible(), ! yes);
    }

    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); }) == current;
    }, 20000));
    target().setPicker (nullptr);
}

// The unit changes preset while "Confirm Save To" is open: the answer was
// about the preset it named, so nothing is stored, and the user is told.
TEST_F (PresetFileCommandsTest, ConfirmSaveToAnsweredAfterThePresetChangedStoresNothing)
{
    connectIdle();
    const auto slotFiveBefore = unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); });
    target().setPicker (&picker());

    testsupport::LateAnswerPrompts late (prompts);
    late.whileAsking = [&] {
        unitLoadsPresetNine();
    };
    UserPrompts::setInstance (&late);
    prompts.clearShown();
    prompts.answerOkCancel (true);
    unit->clearLog();
    openSaveToPicker();
    target().setPickerPurpose (3);
    picker().setResultPicked ({ 5 });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shown().size() >= 2; }, 20000));
    UserPrompts::setInstance (&prompts);

    EXPECT_EQ (shown()[0].title, "Confirm Save To");
    EXPECT_EQ (shown()[1].title, "Confirm Save To");
    EXPECT_TRUE (shown()[1].text.startsWith ("The current preset changed while the question was open"));
    waitIdle();
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); }), slotFiveBefore);
    target().setPicker (nullptr);
}

// Save to New Preset Number... opens the preset picker for the preset shown;
// a slot picked after the unit moved to another preset (or went away, or
// went away and came back) stores nothing there, no question comes, and the
// user is told once that nothing was changed (or, when the unit's going
// closed the picker, nothing can be picked).
class SaveToPickedAfterAMove : public PresetFileCommandsTest, public ::testing::WithParamInterface<testsupport::Move>
{
protected:
    // Connected with the preset names and the unit's preset state read,
    // Save to New Preset Number... chosen: its picker open for the preset
    // shown. What slot 5 holds is kept.
    void openSaveToNewPicker()
    {
        connectIdle();
        slotFiveBefore = storedName (5);
        ASSERT_TRUE (manager()->queueRefreshPresetNames());
        waitIdle();
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (100);
            PresetState state;
            return manager()->getCurrentPresetState (state);
        }, 20000));
        target().performFromMenu (1119);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().isVisible(); }, 20000));
    }

    juce::String storedName (int slot)
    {
        return unit->withState ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot); });
    }

    // Nothing was stored in slot 5, and no question came before it.
    void expectNothingStored()
    {
        waitIdle();
        EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
        EXPECT_EQ (storedName (5), slotFiveBefore);
        for (const auto& s : shown())
            EXPECT_NE (s.kind, ScriptedUserPrompts::Kind::okCancel) << s.text;
    }

    juce::String slotFiveBefore;
};

TEST_P (SaveToPickedAfterAMove, StoresNothingAndTellsOnce)
{
    using testsupport::Move;
    const auto move = GetParam();
    openSaveToNewPicker();
    ASSERT_FALSE (HasFatalFailure());
    if (move == Move::replug || move == Move::unplug)
    {
        unit->unplug();
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (1100);
            return ! window().isConnected();
        }, 30000));
    }
    if (move == Move::replug)
    {
        ASSERT_TRUE (unit->plugIn());
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (1100);
            PresetState state;
            return window().isConnected() && manager()->getCurrentPresetState (state);
        }, 30000));
    }
    if (move == Move::preset)
        unitLoadsPresetNine();
    waitIdle();
    prompts.clearShown();
    prompts.answerOkCancel (true);
    unit->clearLog();
    // The picker still shown (the unit's going may have closed it).
    const bool stillShown = picker().isVisible();
    if (stillShown)
        picker().setResultPicked ({ 5 });
    testsupport::pumpPending();
    expectNothingStored();
    EXPECT_EQ (promptsShownContaining ("the preset picker was open: nothing was changed."), stillShown ? 1 : 0) << promptTexts().joinIntoString ("|");
    if (move == Move::preset)
    {
        EXPECT_TRUE (stillShown);
    }
    picker().closePicker();
}

// A move's case name: its key, capitalised ("Preset", "PresetCopy").
std::string caseNameOfMove (const ::testing::TestParamInfo<testsupport::Move>& info)
{
    std::string name = testsupport::entryOf (info.param).key;
    name[0] = (char) std::toupper ((unsigned char) name[0]);
    return name;
}

INSTANTIATE_TEST_SUITE_P (PresetOrReplug, SaveToPickedAfterAMove,
                          ::testing::Values (testsupport::Move::preset, testsupport::Move::replug, testsupport::Move::unplug),
                          caseNameOfMove);

// The unit moves inside itself while the picker of Save to New Preset
// Number... is open. The save stores the preset shown when the picker
// opened, whatever its scene: after another scene, or a block switched to
// another channel, the slot picked takes it (after the question whether to
// replace it) and nothing says a choice was dropped; after a copy of the
// preset stored in another slot and loaded there, the preset shown is
// another one, and nothing is stored.
class SaveToPickedAfterAMoveInTheUnit : public SaveToPickedAfterAMove
{
protected:
    // The unit makes the move, and the manager has taken it over.
    void unitMakes (testsupport::Move move)
    {
        using testsupport::Move;
        constexpr uint16_t amp1 = EffectId::firstAmp;
        if (move == Move::presetCopy)
        {
            ASSERT_EQ (unit->withState ([] (SimUnitState& s) { return s.storePresetImage (9, s.getEditBuffer().getImage()); }), 0);
            unitLoadsPresetNine();
            return;
        }
        const int scene = unit->withState ([] (SimUnitState& s) { return s.getCurrentScene(); });
        const int next = move == Move::channel ? scene : (scene + 1) % 8;
        int channel = 0;
        unit->withState ([&] (SimUnitState& s) { return s.getChannelInScene (amp1, scene, channel); });
        const int expected = (channel + 1) % 4;
        ASSERT_EQ (unit->withState ([&] (SimUnitState& s) { return s.setChannelInScene (amp1, next, expected); }), 0);
        unit->withState ([next] (SimUnitState& s) { return s.changeScene (next); });
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (100);
            PresetState state;
            int known = -1;
            return manager()->getCurrentPresetState (state) && state.getScene() == next
                   && manager()->getBlockChannel (amp1, known) && known == expected;
        }, 20000));
    }
};

TEST_P (SaveToPickedAfterAMoveInTheUnit, StoresOnlyWhileThePresetHolds)
{
    using testsupport::Move;
    const auto move = GetParam();
    openSaveToNewPicker();
    ASSERT_FALSE (HasFatalFailure());
    // The name of the preset shown, once read.
    juce::String current;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        return manager()->getCurrentPresetName (current);
    }, 20000));
    unitMakes (move);
    ASSERT_FALSE (HasFatalFailure());
    waitIdle();
    prompts.clearShown();
    prompts.answerOkCancel (true);
    unit->clearLog();
    ASSERT_TRUE (picker().isVisible());
    picker().setResultPicked ({ 5 });
    testsupport::pumpPending();
    if (move == Move::presetCopy)
    {
        expectNothingStored();
        EXPECT_EQ (promptsShownContaining ("the preset picker was open: nothing was changed."), 1)
            << promptTexts().joinIntoString ("|");
        picker().closePicker();
        return;
    }
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        return storedName (5) == current;
    }, 20000)) << promptTexts().joinIntoString ("|");
    EXPECT_GT (unit->countEnvelopeRequests (38), 0);
    EXPECT_EQ (promptsShownContaining ("nothing was changed."), 0) << promptTexts().joinIntoString ("|");
}

INSTANTIATE_TEST_SUITE_P (InTheUnit, SaveToPickedAfterAMoveInTheUnit,
                          ::testing::Values (testsupport::Move::presetCopy, testsupport::Move::scene, testsupport::Move::channel),
                          caseNameOfMove);

//==============================================================================
TEST_F (PresetFileCommandsTest, SysExInformationDescribesTheChosenFileAndRemembersItsFolder)
{
    connectIdle();
    const auto preset = writeFile ("info/preset.syx", presetDump (3));
    const auto other = writeFile ("info2/other.syx", juce::MemoryBlock ("\xF0\x01\x02\xF7", 4));

    prompts.clearShown();
    prompts.answerFile (preset);
    target().performFromMenu (1316);
    ASSERT_EQ (shown().size(), 2u);
    EXPECT_EQ (shown()[0].title, "Select File");
    EXPECT_EQ (shown()[1].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown()[1].icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown()[1].title, "Sysex Information");
    EXPECT_EQ (shown()[1].text, preset.getFullPathName() + "\n\nDevice:        Tarqon III\nFile Type:    Preset File");
    EXPECT_EQ (settings()->mruSysExInfo, folderOf (preset));

    prompts.clearShown();
    prompts.answerFile (other);
    target().performFromMenu (1316);
    ASSERT_EQ (shown().size(), 2u);
    EXPECT_EQ (shown()[1].text,
               other.getFullPathName() + "\n\nDevice:        <unknown device>\nFile Type:    <unknown file type>");

    // Cancelled: nothing more.
    prompts.clearShown();
    target().performFromMenu (1316);
    EXPECT_EQ (shown().size(), 1u);
    EXPECT_EQ (settings()->mruSysExInfo, folderOf (other));
}

TEST_F (PresetFileCommandsTest, MissingLogsSaySoWithoutIconAndExistingOnesGoToTheLauncher)
{
    startApplication();
    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher (launcher);
    const auto blocks = root().getChildFile ("blocks folder");
    const auto workspace = root().getChildFile ("workspace folder");
    settings()->blocksDefsDir = blocks.getFullPathName() + "/";
    settings()->workspaceFolder = workspace.getFullPathName() + "/";

    prompts.clearShown();
    target().performFromMenu (2548);
    target().performFromMenu (2549);
    ASSERT_EQ (shown().size(), 2u);
    for (const auto& box : shown())
    {
        EXPECT_EQ (box.kind, ScriptedUserPrompts::Kind::messageAsync);
        EXPECT_EQ (box.icon, UserPrompts::Icon::none);
        EXPECT_EQ (box.title, "Tarqon-Edit III");
    }
    EXPECT_EQ (shown()[0].text, "The Block Library log has not been created.");
    EXPECT_EQ (shown()[1].text, "The Preset Translator log has not been created.");

    // A folder of the log's name is no log.
    ASSERT_TRUE (blocks.getChildFile ("block_library.log").createDirectory());
    ASSERT_TRUE (workspace.createDirectory());
    ASSERT_TRUE (workspace.getChildFile ("preset_translator.log").replaceWithText ("log"));
    prompts.clearShown();
    target().performFromMenu (2548);
    target().performFromMenu (2549);
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].text, "The Block Library log has not been created.");
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::file);
    EXPECT_EQ (juce::File (calls[0].target), workspace.getChildFile ("preset_translator.log"));
}

TEST_F (PresetFileCommandsTest, TheReleaseNotesAnnounceNothingTheProgramRefuses)
{
    connectIdle();
    auto archive = EmbeddedArchives::openAppArchive();
    ASSERT_NE (archive, nullptr);
    juce::String notes;
    ASSERT_TRUE (EmbeddedArchives::readEntryAsText (*archive, "Tarqon-Edit-III-Release-Notes.txt", notes));

    // The program refuses a preset bundle...
    const auto bundle = writeFile ("b.qvlBundle", juce::MemoryBlock ("PK", 2));
    prompts.clearShown();
    EXPECT_FALSE (target().openFile (bundle.getFullPathName(), false));
    ASSERT_EQ (shown().size(), 1u);
    EXPECT_EQ (shown()[0].icon, UserPrompts::Icon::warning);

    // ... so the notes promise no bundles, nor presets of the other models,
    // which it cannot convert.
    for (const char* word : { "bundle", "Nelvar", "Nelmax", "set list", "songs" })
        EXPECT_FALSE (notes.containsIgnoreCase (word)) << word;
    EXPECT_TRUE (notes.contains ("Import Preset"));
}

TEST_F (PresetFileCommandsTest, ReleaseNotesOpenOneReadOnlyWindowThatComesToTheFrontAndClosesWithThePanels)
{
    startApplication();
    auto archive = EmbeddedArchives::openAppArchive();
    ASSERT_NE (archive, nullptr);
    juce::String text;
    ASSERT_TRUE (EmbeddedArchives::readEntryAsText (*archive, "Tarqon-Edit-III-Release-Notes.txt", text));
    EXPECT_TRUE (text.contains ("Release Notes"));

    const auto& notes = target().getReleaseNotes();
    target().performFromMenu (2302);
    ASSERT_TRUE (notes.isOpen());
    auto* first = notes.getWindow();
    ASSERT_NE (notes.getEditor(), nullptr);
    EXPECT_EQ (notes.getEditor()->getText(), text);
    EXPECT_TRUE (notes.getEditor()->isReadOnly());
    EXPECT_TRUE (notes.getEditor()->isMultiLine());
    EXPECT_EQ (first->getName(), "Release Notes");
    EXPECT_EQ (first->getContentComponent(), notes.getContent());
    // The text fills the window.
    EXPECT_EQ (notes.getEditor()->getBounds(), notes.getContent()->getLocalBounds());
    EXPECT_GE (notes.getContent()->getWidth(), 800);
    EXPECT_GE (notes.getContent()->getHeight(), 500);
    EXPECT_FALSE (first->isResizable());

    const auto shot = testsupport::takeSnapshot (*first, "release-notes-window");
    EXPECT_GT (shot.countPainted ({ 0, 0, 800, 400 }), 0);

    // Again: the same window, its content still in it.
    target().performFromMenu (2302);
    EXPECT_EQ (notes.getWindow(), first);
    EXPECT_EQ (first->getContentComponent(), notes.getContent());

    // The window closes with the panels, before its owner goes.
    window().closeAllPanels();
    EXPECT_FALSE (notes.isOpen());
    EXPECT_NE (notes.getContent(), nullptr);

    // And opens again on the same content.
    target().performFromMenu (2302);
    ASSERT_TRUE (notes.isOpen());
    EXPECT_EQ (notes.getWindow()->getContentComponent(), notes.getContent());
    EXPECT_EQ (notes.getEditor()->getText(), text);
}

//==============================================================================
TEST (PresetFileModels, ConvertibleModelsFollowTheFamiliesAndNamesComeFromTheModelTable)
{
    const std::map<int, std::set<int>> accepted {
        { 5, { 10 } }, { 6, { 3, 7 } }, { 7, { 3, 6 } }, { 10, { 5 } },
        { 16, { 17, 18 } }, { 17, { 16, 18 } }, { 18, { 16, 17 } },
    };
    for (int connected = 0; connected < 24; ++connected)
        for (int file = 0; file < 24; ++file)
        {
            const auto row = accepted.find (connected);
            const bool expected = row != accepted.end() && row->second.count (file) != 0;
            EXPECT_EQ (Tier3CommandTarget::isConvertibleModel (connected, file), expected) << connected << " " << file;
        }

    EXPECT_EQ (Tier3CommandTarget::getDeviceModelName (3), "Tarqon II Rev A/B");
    EXPECT_EQ (Tier3CommandTarget::getDeviceModelName (10), "Strato Rev B");
    EXPECT_EQ (Tier3CommandTarget::getDeviceModelName (16), "Tarqon III");
    EXPECT_EQ (Tier3CommandTarget::getDeviceModelName (21), "Brevan");
    EXPECT_EQ (Tier3CommandTarget::getDeviceModelName (9), "");
    EXPECT_EQ (Tier3CommandTarget::getDeviceModelName (-1), "");
}
} // namespace presetfilecommandstest

// The preset picker's walks, as cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::presetPickerPromptWalks()
{
    return {
        { BoundPrompt::presetPicker, Move::preset, "PresetOrReplug/SaveToPickedAfterAMove.StoresNothingAndTellsOnce/Preset" },
        { BoundPrompt::presetPicker, Move::replug, "PresetOrReplug/SaveToPickedAfterAMove.StoresNothingAndTellsOnce/Replug" },
        { BoundPrompt::presetPicker, Move::unplug, "PresetOrReplug/SaveToPickedAfterAMove.StoresNothingAndTellsOnce/Unplug" },
        { BoundPrompt::presetPicker, Move::presetCopy, "InTheUnit/SaveToPickedAfterAMoveInTheUnit.StoresOnlyWhileThePresetHolds/PresetCopy" },
        { BoundPrompt::presetPicker, Move::scene, "InTheUnit/SaveToPickedAfterAMoveInTheUnit.StoresOnlyWhileThePresetHolds/Scene" },
        { BoundPrompt::presetPicker, Move::channel, "InTheUnit/SaveToPickedAfterAMoveInTheUnit.StoresOnlyWhileThePresetHolds/Channel" },
    };
}
