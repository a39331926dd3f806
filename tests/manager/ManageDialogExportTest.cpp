// Exporting the unit's slots to ".syx" files from the memory manager: the
// proposed name and the chooser, folders with taken names, names that are
// not legal file names, contents as the unit sent them (cabs as dumps that
// decode back to the IR), the items emptied afterwards, the refusal with
// unsaved changes, and a slot whose read fails.

#include "ManageDialogFixture.h"

#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "irnam/ir/CabIrSysEx.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimulatedUnit.h"
#include "support/ActingPrompts.h"
#include "support/WordBytes.h"

namespace apptest::manageexporttest
{
namespace
{
using managedialogtest::ManageDialogFixture;

constexpr uint8_t getUserCabFunction = 0x19;

using testsupport::bytesOfWords;

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
}

class ManageDialogExportTest : public ManageDialogFixture
{
protected:
    juce::TemporaryFile folderHolder;
    juce::File folder;

    void SetUp() override
    {
        ManageDialogFixture::SetUp();
        folder = folderHolder.getFile();
        folder.createDirectory();
    }
    void TearDown() override
    {
        folder.deleteRecursively();
        ManageDialogFixture::TearDown();
    }

    void openCabs (const juce::StringArray& names)
    {
        makeUnit();
        onUnit ([names] (SimUnitState& s) {
            for (int i = 0; i < names.size(); ++i)
                s.cabinets.write (SimCabinetStore::user1, i, s.identity,
                                  SimCabinetStore::makeIr (names[i], 0x80, (uint32_t) i + 1));
            return 0;
        });
        start();
        refreshCabNames();
        settings()->mruDirectory = folder.getFullPathName();
        target().performFromMenu (1303);
        ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    }

    std::vector<uint32_t> unitCab (int slot)
    {
        return onUnit ([slot] (SimUnitState& s) {
            std::vector<uint32_t> words;
            s.cabinets.read (SimCabinetStore::user1, slot, s.identity, words);
            return words;
        });
    }

    void select (std::initializer_list<int> slots)
    {
        list().selectCell (-1, false, false, false);
        for (auto slot : slots)
            list().selectCell (slot, true, false, false);
    }

    bool exported (int deadlineMs = 120000)
    {
        return testsupport::pumpUntil ([&] {
            return ! dialog().hasWorkerThread() && ! dialog().getCurrentList()->pendingOperation;
        }, deadlineMs);
    }

    const MainContentComponent::BubbleShown& bubble() { return window().getContent()->getLastBubble(); }
};

//==============================================================================
TEST_F (ManageDialogExportTest, OneCabProposesNumberAndNameAndWritesTheChosenNameWithSyx)
{
    openCabs ({ "A", "B", "C", "D", "Clean 4x12" });
    ASSERT_EQ (cell (4)->getItemRecord().number.trim(), "U1.0005");
    select ({ 4 });
    prompts.answerFile (folder.getChildFile ("test"));
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('e', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (exported());

    ScriptedUserPrompts::Shown chooser {};
    for (const auto& s : prompts.getShown())
        if (s.kind == ScriptedUserPrompts::Kind::saveFile)
            chooser = s;
    EXPECT_EQ (chooser.title, "Export Preset");
    EXPECT_EQ (chooser.text, "*.syx");
    EXPECT_EQ (chooser.initial, folder.getChildFile ("U1.0005_Clean 4x12"));

    const auto file = folder.getChildFile ("test.syx");
    ASSERT_TRUE (file.existsAsFile());
    // A user-cab dump that decodes back to the IR the unit holds.
    const auto bytes = fileBytes (file);
    EXPECT_EQ (cabDumpFunctionOf (bytes), 0x7A);
    juce::MemoryBlock decoded;
    ASSERT_TRUE (decodeSysExDump (bytes, decoded));
    EXPECT_EQ (decoded, bytesOfWords (unitCab (4)));

    // Done: the bubble, the folder remembered, the item without content.
    EXPECT_EQ (bubble().text, "Export complete.");
    EXPECT_EQ (juce::File (settings()->mruDirectory), folder);
    EXPECT_FALSE (dialog().getCurrentList()->hasData (4));

    // A second export reads the slot from the unit again.
    unit->clearLog();
    prompts.answerFile (folder.getChildFile ("again.SYX"));
    dialog().exportSelected();
    ASSERT_TRUE (exported());
    EXPECT_EQ (unit->countReceived (getUserCabFunction), 1);
    EXPECT_TRUE (folder.getChildFile ("again.SYX").existsAsFile());
}

TEST_F (ManageDialogExportTest, SeveralSlotsGoIntoTheFolderWithFreeLegalNames)
{
    openCabs ({ "First", "Mix: Bright?", "Third" });
    folder.getChildFile ("U1.0001_First.syx").replaceWithText ("taken");
    select ({ 0, 1 });
    prompts.answerFile (folder);
    dialog().exportSelected();
    ASSERT_TRUE (exported());

    EXPECT_EQ (folder.getChildFile ("U1.0001_First.syx").loadFileAsString(), "taken");
    const auto second = folder.getChildFile ("U1.0001_First (2).syx");
    ASSERT_TRUE (second.existsAsFile());
    juce::MemoryBlock decoded;
    ASSERT_TRUE (decodeSysExDump (fileBytes (second), decoded));
    EXPECT_EQ (decoded, bytesOfWords (unitCab (0)));
    // The colon and the question mark are dropped.
    EXPECT_TRUE (folder.getChildFile ("U1.0002_Mix Bright.syx").existsAsFile());
    EXPECT_EQ (bubble().text, "Export complete.");
}

TEST_F (ManageDialogExportTest, PresetsAreWrittenByteForByteAsTheUnitSentThem)
{
    start();
    refreshNames();
    settings()->mruDirectory = folder.getFullPathName();
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));

    select ({ 6 });
    prompts.answerFile (folder.getChildFile ("preset.syx"));
    dialog().exportSelected();
    ASSERT_TRUE (exported());

    const auto words = onUnit ([] (SimUnitState& s) { return s.getStoredPreset (6).getImage(); });
    PresetImage image;
    image.words.append (words.data(), words.size() * sizeof (uint16_t));
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPresetDumpFrames (image, frames, 16));
    const auto written = fileBytes (folder.getChildFile ("preset.syx"));
    ASSERT_GT (written.getSize(), 0u);
    juce::MemoryBlock built;
    for (const auto& f : frames)
        built.append (f.getRawData(), (size_t) f.getRawDataSize());
    // The unit's dump names the slot it came from in its header.
    ASSERT_TRUE (manager()->rewritePresetDumpHeader (0, 6, built));
    EXPECT_TRUE (written == built);
    // Its frames as they came, each one whole.
    EXPECT_EQ (static_cast<const uint8_t*> (written.getData())[0], 0xf0);
    EXPECT_EQ (static_cast<const uint8_t*> (written.getData())[written.getSize() - 1], 0xf7);
}

TEST_F (ManageDialogExportTest, AnyChangedItemOfTheTabRefusesTheExport)
{
    openCabs ({ "One", "Two" });
    select ({ 1 });
    dialog().clearSelected();
    select ({ 0 });
    prompts.clearShown();
    unit->clearLog();
    dialog().exportSelected();
    juce::String refusal;
    app->get().getTextStore()->getText (TextKeys::PROMPT_MANAGER_WARN_EXPORT, refusal);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text, refusal);
    EXPECT_FALSE (dialog().hasWorkerThread());
    EXPECT_EQ (unit->countReceived (getUserCabFunction), 0);
}

// A slot the unit did not send is not written as an empty file: it is named,
// and the export does not call itself complete.
TEST_F (ManageDialogExportTest, ASlotThatWasNotReadWritesNoFileAndIsNamed)
{
    openCabs ({ "Good", "Lost" });
    select ({ 0, 1 });
    unit->setForcedStatusOnNth (getUserCabFunction, 2, 5);
    prompts.answerFile (folder);
    window().getContent()->showBubbleMessage ("before", 10);
    dialog().exportSelected();
    // The program's clock runs, so that the unanswered read times out.
    ASSERT_TRUE (pollUntil ([&] {
        return ! dialog().hasWorkerThread() && ! dialog().getCurrentList()->pendingOperation;
    }, 120000));
    unit->setForcedStatusOnNth (getUserCabFunction, 0, -1);

    EXPECT_TRUE (folder.getChildFile ("U1.0001_Good.syx").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("U1.0002_Lost.syx").exists());
    bool named = false;
    for (const auto& s : prompts.getShown())
        if (s.text.startsWith ("The following slots could not be read from the unit and were not exported:"))
            named = s.text.contains ("U1.0002") && ! s.text.contains ("U1.0001")
                 // the job's own reason follows
                 && s.text.contains ("Exporting cabs in Manage Cabs was not completed: could not read cab U1:0002 "
                                     "from the unit");
    EXPECT_TRUE (named) << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_NE (bubble().text, "Export complete.");
}

TEST_F (ManageDialogExportTest, ACancelledChooserWritesNothingAndKeepsTheFolder)
{
    openCabs ({ "One" });
    const auto remembered = settings()->mruDirectory;
    select ({ 0 });
    prompts.answerFile (juce::File());
    dialog().exportSelected();
    ASSERT_TRUE (exported());
    EXPECT_EQ (settings()->mruDirectory, remembered);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}

// Contents that cannot be made into a dump write no file (not even an empty
// one): the slot is named and the export is not called complete.
TEST_F (ManageDialogExportTest, ASlotThatCannotBeMadeIntoADumpWritesNoFileAndIsNamed)
{
    openCabs ({ "Good", "Huge" });
    auto& cabs = *dialog().getCurrentList();
    // Slot 1 holds more words than a cab dump header can count.
    ASSERT_TRUE (cabs.setData (0, bytesOfWords (unitCab (0)), false));
    std::vector<uint32_t> huge (0x4000, 0x01020304u);
    ASSERT_TRUE (cabs.setData (1, bytesOfWords (huge), false));
    cabs.pendingSourceSlots = { 0, 1 };
    cabs.pendingOperation = true;
    prompts.answerFile (folder);
    window().getContent()->showBubbleMessage ("before", 10);
    prompts.clearShown();

    dialog().exportToSyx();

    EXPECT_TRUE (folder.getChildFile ("U1.0001_Good.syx").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("U1.0002_Huge.syx").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    bool named = false;
    for (const auto& s : prompts.getShown())
        if (s.text.startsWith ("The following slots could not be made into SysEx files and were not exported:"))
            named = s.text.contains ("U1.0002") && ! s.text.contains ("U1.0001");
    EXPECT_TRUE (named) << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_NE (bubble().text, "Export complete.");
    EXPECT_FALSE (cabs.pendingOperation);
}

// Escape during the export's read opens the "stop?" question; the read ends
// while it is open. The export's chooser does not open over the question (nor
// is anything written meanwhile): kept going, the export asks where to save
// once the question is answered, with the window's tick and the operation's
// timer running while it asks; stopped, it is dropped and nothing is written.
TEST_F (ManageDialogExportTest, TheChooserWaitsForTheStopQuestionAndOpensOnlyWhenTheExportGoesOn)
{
    openCabs ({ "Kept", "Dropped" });

    for (const bool keepGoing : { true, false })
    {
        SCOPED_TRACE (keepGoing ? "kept going" : "stopped");
        const int slot = keepGoing ? 0 : 1;
        if (! dialog().isVisible())
        {
            target().performFromMenu (1303);
            ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
        }
        select ({ slot });
        const auto chosen = folder.getChildFile (keepGoing ? "kept" : "dropped");
        prompts.clearShown();

        testsupport::ActingPrompts acting (prompts);
        bool readEndedWhileAsked = false;
        int choosersWhileAsked = -1;
        bool ticksRanWhileChoosing = false;
        acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] {
            // The unit answers the read now, while the question is open.
            unit->setHeldReplies (CabDumpFunction::getUserCab, false);
            readEndedWhileAsked = testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 60000);
            // The message loop goes on under the question for a while.
            testsupport::pumpUntil ([] { return false; }, 200);
            choosersWhileAsked = 0;
            for (const auto& shown : prompts.getShown())
                if (shown.kind == ScriptedUserPrompts::Kind::saveFile)
                    ++choosersWhileAsked;
            // Then the chooser, if any, is watched.
            acting.actDuringNext (ScriptedUserPrompts::Kind::saveFile, [&] {
                const int before = window().getNumTicksRun();
                ticksRanWhileChoosing = testsupport::pumpUntil ([&] { return window().getNumTicksRun() >= before + 3; });
            });
        });

        // A busy unit: it holds its answer to the read, which is still
        // running when Escape comes, however slowly the test gets there.
        unit->setHeldReplies (CabDumpFunction::getUserCab, true);
        dialog().exportSelected();
        // Escape while the (only) read is under way, past the point where
        // a pause would hold it back.
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            juce::String status;
            return dialog().hasWorkerThread() && dialog().getWorkerThread()->isThreadRunning()
                   && (dialog().getWorkerThread()->getProgress (status), status.startsWith ("Exporting"));
        }));
        prompts.answerOkCancel (! keepGoing);
        prompts.answerFile (chosen);
        EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        unit->setHeldReplies (CabDumpFunction::getUserCab, false);

        EXPECT_TRUE (readEndedWhileAsked);
        EXPECT_EQ (choosersWhileAsked, 0) << "the chooser opened over the question";
        if (keepGoing)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return chosen.withFileExtension (".syx").existsAsFile(); }, 20000))
                << prompts.getShownTexts().joinIntoString ("|");
            EXPECT_TRUE (ticksRanWhileChoosing) << "the chooser held the tick";
            EXPECT_TRUE (dialog().isVisible());
        }
        else
        {
            testsupport::pumpUntil ([] { return false; }, 300);
            EXPECT_FALSE (dialog().isVisible());
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
            for (const auto& shown : prompts.getShown())
                EXPECT_NE (shown.kind, ScriptedUserPrompts::Kind::saveFile);
            // The answer meant for a chooser was never taken.
            EXPECT_EQ (prompts.getNumPendingAnswers(), 1);
        }
    }
}
}
