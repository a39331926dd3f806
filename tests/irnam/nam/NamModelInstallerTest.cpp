// The NAM model installer against the simulated unit through the real
// transport and engine, on the connected application: the model browser's
// listener made with the main content's shared picker and the content as the
// overlay's parent. The tests drive the installer's ticks themselves while
// they pump the message loop.

#include "../../app/ConnectedUnitFixture.h"
#include "support/TransportCheck.h"
#include "../../app/ConnectionGateWalk.h"
#include "NamTestFiles.h"

#include "app/MainContentTone3000Listener.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamModelInstaller.h"
#include "irnam/nam/NamSysExMessages.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimFrame.h"
#include "sim/SimNamStore.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "skin/K3ImageDepot.h"
#include "support/LogCapture.h"
#include "support/QuitRegisterRows.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

#include <string>
#include <thread>

namespace apptest::naminstallertest
{
namespace
{
constexpr uint8_t namHeader = 0x54, namFooter = 0x56;
constexpr int globalBlock = 1, bulkTransferParam = 114;

// A ".nam" text of the test files' typical container, its weights made from
// the seed. The name goes into the metadata unless it is empty.
std::string modelText (int seed, const std::string& name = {})
{
    auto file = namtest::typicalFile();
    file.subModels[0].seed = 2 * seed;
    file.subModels[1].seed = 2 * seed + 1;
    file.metadata->erase ("name");
    if (! name.empty())
        (*file.metadata)["name"] = namtest::quoted (name);
    return namtest::toJson (file);
}

juce::MemoryBlock blockOf (const std::string& text)
{
    return juce::MemoryBlock (text.data(), text.size());
}

// count models without names in their metadata, named "A", "B" ... (then
// "M27" and on) by the caller.
struct Models
{
    juce::StringArray names;
    juce::Array<juce::MemoryBlock> data;
};

Models makeModels (int count)
{
    Models m;
    for (int i = 0; i < count; ++i)
    {
        m.names.add (i < 26 ? juce::String::charToString ((juce::juce_wchar) ('A' + i)) : "M" + juce::String (i + 1));
        m.data.add (blockOf (modelText (i + 1)));
    }
    return m;
}

// The record the installer makes of model i of makeModels.
std::unique_ptr<NamModelRecord> expectedRecord (const Models& m, int i)
{
    auto record = std::make_unique<NamModelRecord>();
    const auto& block = m.data.getReference (i);
    if (! convertNamModel (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int) block.getSize()),
                           *record, nullptr))
        return nullptr;
    toDeviceNamName (m.names[i], record->info.name);
    return record;
}

juce::String pickerMessage (int count)
{
    return "Select a location to save " + juce::String (count) + (count == 1 ? " capture." : " captures.");
}
}

class NamModelInstallerTest : public ConnectedUnitFixture
{
public:
    // Connected and idle with the unit's NAM list read, the focus in the
    // main window, and the listener made as the model browser gets it.
    void start (SimIdentity identity = {})
    {
        if (unit == nullptr)
            makeUnit (identity);
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        if (manager()->supportsNamModels())
        {
            manager()->refreshNamModels();
            waitIdle();
        }
        makeListener();
    }

    void makeListener()
    {
        auto* content = window().getContent();
        listener = std::make_unique<MainContentComponent::Tone3000Listener> (*content, manager(), content->getPicker(),
                                                                             app->get().getImageDepot(), content);
    }

    NamModelInstaller& installer() { return listener->getInstaller(); }
    PickerWindow& picker() { return *window().getContent()->getPicker(); }
    QvlScrollableListCtrl& list() { return *picker().getList(); }

    // Pumps, ticking the installer, until the condition holds; every text
    // the overlay shows meanwhile is kept in overlayTexts.
    bool tickUntil (const std::function<bool()>& condition, int deadlineMs = 60000)
    {
        return testsupport::pumpUntil ([&] {
            if (listener != nullptr)
            {
                installer().timerCallback();
                if (auto* overlay = installer().getOverlay())
                    if (overlayTexts.isEmpty() || overlayTexts[overlayTexts.size() - 1] != overlay->getText())
                        overlayTexts.add (overlay->getText());
                pickerEverOpen = pickerEverOpen || installer().isPickerOpen();
            }
            return condition();
        }, deadlineMs);
    }

    bool waitForPicker() { return tickUntil ([&] { return installer().getState() == 3 && picker().isVisible(); }); }
    // The run over: idle, and every operation the run queued has ended.
    bool waitForRunEnd()
    {
        return tickUntil ([&] { return installer().getState() == 0 && manager()->isIdle(); });
    }

    // Clicks the row (a list index) as a person would, once the picker's
    // guard against the opening click has passed.
    void clickRow (int index)
    {
        clock.advance (PickerWindow::openGuardMs + 100);
        auto* cell = list().getCell (index);
        ASSERT_NE (cell, nullptr);
        list().scrollToShowCell (cell);
        input->click (*cell, cell->getLocalBounds().getCentre().toFloat());
        for (int i = 0; i < 3; ++i)
            testsupport::pumpPending();
    }

    void clickButton (QVLPaintedButton* button)
    {
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (button->isShowing());
        input->click (*button, button->getLocalBounds().getCentre().toFloat());
    }

    juce::Array<int> selectedIds()
    {
        juce::Array<ScrollableListCell*> cells;
        list().getSelectedCells (cells);
        juce::Array<int> ids;
        for (auto* cell : cells)
            ids.add (cell->getItemId());
        return ids;
    }

    // The unit's model in a slot, read through the transport with 0x1C.
    bool readFromUnit (int bank, int slot, NamModelRecord& out)
    {
        SysExRequest request (10000);
        if (! buildGetNamModel (request, bank, slot, 16) || ! transport()->enqueue (testsupport::sentByTheTest (&request)))
            return false;
        if (! testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }, 30000))
            return false;
        juce::MemoryBlock bytes;
        request.appendReplyBytes (bytes);
        return request.getState() == SysExRequest::complete && readNamSysEx (bytes, out, nullptr, nullptr);
    }

    bool slotHoldsModel (int bank, int slot)
    {
        return onUnit ([&] (SimUnitState& s) {
            std::vector<uint32_t> words;
            return s.nam.read (bank, slot, s.identity, words) && (words[7] & 0xFF000000u) == SimNamStore::formatMarker;
        });
    }

    // The places in the unit's log of the frames with the function byte.
    std::vector<size_t> logPlaces (uint8_t function)
    {
        std::vector<size_t> places;
        const auto log = unit->getLog();
        for (size_t i = 0; i < log.size(); ++i)
            if (SimFrame::read (log[i].frame).getFunction() == function)
                places.push_back (i);
        return places;
    }

    // The slots the unit received model headers for.
    std::vector<int> headerSlots()
    {
        std::vector<int> slots;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            if (frame.getFunction() == namHeader)
                slots.push_back ((int) frame.field (1, 2));
        }
        return slots;
    }

    std::vector<float> bulkModeSets()
    {
        std::vector<float> values;
        for (const auto& set : unit->getParameterSets (globalBlock, bulkTransferParam))
            values.push_back (set.value);
        return values;
    }

    juce::String listName (int slot)
    {
        juce::Array<NamModelInfo> models;
        manager()->getNamModelList (models);
        return juce::isPositiveAndBelow (slot, models.size()) ? getNamModelName (models.getReference (slot)) : "<none>";
    }

    // Installs the models and opens the picker.
    void installAndOpenPicker (const Models& m)
    {
        ASSERT_TRUE (listener->installModels (m.names, m.data));
        ASSERT_TRUE (waitForPicker());
    }

    // Picks the run that starts at the row (a list index) and answers the
    // overwrite question.
    void chooseRow (int index, bool overwrite)
    {
        clickRow (index);
        prompts.answerOkCancel (overwrite);
        clickButton (picker().getSaveButton());
        ASSERT_TRUE (tickUntil ([&] { return prompts.getNumPendingAnswers() == 0; }));
    }

    //==========================================================================
    // The cases of the table.

    void oneInvalidFile()
    {
        start();
        ASSERT_TRUE (listener->installModels ({ "Broken" }, { blockOf ("{\"version\": ") }));
        ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 0 && installer().getCheckThread() == nullptr
                                             && promptTexts().size() == 1; }));
        testsupport::pumpPending();
        EXPECT_EQ (promptTexts(), juce::StringArray ("The file does not contain a valid NAM A2 model."));
        EXPECT_FALSE (pickerEverOpen);
        EXPECT_FALSE (picker().isVisible());
        EXPECT_EQ (installer().getOverlay(), nullptr);
        EXPECT_TRUE (headerSlots().empty());
        EXPECT_TRUE (bulkModeSets().empty());
    }

    void twoNamesThreeBlocks()
    {
        start();
        auto m = makeModels (3);
        m.names.remove (2);
        installAndOpenPicker (m);
        EXPECT_EQ (installer().getPendingCount(), 2);
        EXPECT_EQ (picker().getMessageLabel()->getText(), pickerMessage (2));
        EXPECT_TRUE (promptTexts().isEmpty());
    }

    void moreModelsThanSlots()
    {
        start (SimIdentity { 16, 33, 0, false, true });
        ASSERT_EQ (manager()->getNamModelSlotCount(), 256);
        installAndOpenPicker (makeModels (300));
        ASSERT_TRUE (tickUntil ([&] { return promptTexts().size() == 1; }));
        EXPECT_EQ (promptTexts(), juce::StringArray ("The device has 256 NAM slots, so only the first 256 captures can be installed."));
        EXPECT_EQ (installer().getPendingCount(), 256);
        EXPECT_EQ (picker().getNumItems(), 256);
        EXPECT_EQ (picker().getMessageLabel()->getText(), pickerMessage (256));
    }

    void clickOnOneOfTheLastRows()
    {
        start();
        installAndOpenPicker (makeModels (3));
        for (int row : { 127, 126 })
        {
            clickRow (row);
            EXPECT_EQ (selectedIds(), (juce::Array<int> { 125, 126, 127 })) << "row " << row;
        }
    }

    void overwriteCancelled()
    {
        start();
        installAndOpenPicker (makeModels (3));
        chooseRow (20, false);
        EXPECT_EQ (installer().getState(), 3);
        EXPECT_TRUE (picker().isVisible());
        EXPECT_TRUE (headerSlots().empty());
        EXPECT_TRUE (bulkModeSets().empty());

        // A second choice goes ahead.
        chooseRow (40, true);
        ASSERT_TRUE (waitForRunEnd());
        EXPECT_EQ (headerSlots(), (std::vector<int> { 40, 41, 42 }));
        EXPECT_TRUE (promptShownContaining ("3 Captures successfully installed."));
    }

    void pickerCancelled()
    {
        start();
        installAndOpenPicker (makeModels (2));
        clock.advance (PickerWindow::openGuardMs + 100);
        clickButton (picker().getCancelButton());
        ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 0 && ! picker().isVisible(); }));
        EXPECT_EQ (installer().getPendingCount(), 0);
        EXPECT_FALSE (installer().isPickerOpen());
        EXPECT_TRUE (headerSlots().empty());
        EXPECT_TRUE (bulkModeSets().empty());
        EXPECT_TRUE (promptTexts().isEmpty());
    }

    void downloadRunningWhenCheckingEnds()
    {
        start();
        // Another model on its way to slot 0, its last answer held back.
        unit->setHeldReplies (namFooter, true);
        juce::OwnedArray<juce::MidiMessage> messages;
        packNamModelSysEx (*expectedRecord (makeModels (1), 0), 0, 0, 16, messages);
        juce::MemoryBlock dump;
        for (auto* message : messages)
            dump.append (message->getRawData(), (size_t) message->getRawDataSize());
        ASSERT_TRUE (manager()->downloadSysEx (dump));

        ASSERT_TRUE (listener->installModels ({ "A" }, { blockOf (modelText (5)) }));
        ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 2; }));
        ASSERT_NE (installer().getOverlay(), nullptr);
        EXPECT_EQ (installer().getOverlay()->getText(), "Waiting for the device to finish a transfer...");
        ASSERT_TRUE (tickUntil ([&] { return logPlaces (namFooter).size() == 1; }));
        for (int i = 0; i < 5; ++i)
            installer().timerCallback();
        EXPECT_EQ (installer().getState(), 2);
        EXPECT_FALSE (picker().isVisible());

        unit->setHeldReplies (namFooter, false);
        ASSERT_TRUE (waitForPicker());
        EXPECT_EQ (installer().getOverlay(), nullptr);
        EXPECT_EQ (picker().getMessageLabel()->getText(), pickerMessage (1));
    }

    void listShorterThanTheSlots()
    {
        start();
        manager()->resetNamModelList();
        installAndOpenPicker (makeModels (3));
        EXPECT_EQ (picker().getNumItems(), 0);
        EXPECT_EQ (list().getNumCellsWithText(), 0);
        EXPECT_EQ (picker().getMessageLabel()->getText(), pickerMessage (3));
        EXPECT_TRUE (promptTexts().isEmpty());
    }

    void noUsableUnit()
    {
        start (SimIdentity { 16, 32, 5 });
        ASSERT_FALSE (manager()->supportsNamModels());

        prompts.answerOkCancel (true);
        EXPECT_FALSE (listener->installModels ({ "Clean Twin" }, { blockOf (modelText (1)) }));
        prompts.answerOkCancel (false);
        EXPECT_TRUE (listener->installModels ({ "A", "B" }, { blockOf (modelText (1)), blockOf (modelText (2)) }));

        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 2u);
        for (const auto& s : shown)
        {
            EXPECT_EQ (s.kind, ScriptedUserPrompts::Kind::okCancel);
            EXPECT_EQ (s.title, "Install NAM Model");
        }
        EXPECT_EQ (shown[0].text, "No connected device supports NAM models, so \"Clean Twin\" can't be installed.\n\n"
                                  "Save the model to a file instead?");
        EXPECT_EQ (shown[1].text, "No connected device supports NAM models, so the 2 models can't be installed.\n\n"
                                  "Save the models to files instead?");
        EXPECT_EQ (installer().getState(), 0);
        EXPECT_EQ (installer().getCheckThread(), nullptr);
    }

    void audition()
    {
        start();
        int callbacks = 0;
        installer().onAuditionDone = [&] {
            ++callbacks;
            listener->loadIntoEditor();
        };
        const auto infoRequests = unit->countEnvelopeRequests (136);

        const auto m = makeModels (1);
        ASSERT_TRUE (listener->auditionModel ("Audition", m.data[0]));
        ASSERT_TRUE (tickUntil ([&] { return callbacks == 1 && manager()->isIdle(); }));
        EXPECT_TRUE (overlayTexts.contains ("Writing \"Audition\" to the NAM Scratch Pad..."));
        EXPECT_FALSE (pickerEverOpen);
        EXPECT_TRUE (promptTexts().isEmpty());
        EXPECT_TRUE (bulkModeSets().empty());
        EXPECT_EQ (headerSlots(), (std::vector<int> { 0 }));

        // Bank 127, slot 0 holds it; the scratch pad's entry names it.
        auto expected = expectedRecord ({ { "Audition" }, m.data }, 0);
        auto onUnitRecord = std::make_unique<NamModelRecord>();
        ASSERT_TRUE (readFromUnit (SimNamStore::scratchBank, 0, *onUnitRecord));
        EXPECT_EQ (namtest::recordBytes (*onUnitRecord), namtest::recordBytes (*expected));
        NamModelInfo scratch;
        ASSERT_TRUE (manager()->getNamModelInfo (manager()->getNamModelSlotCount(), scratch));
        EXPECT_EQ (getNamModelName (scratch), "Audition");

        // The model list is not read again.
        EXPECT_EQ (unit->countEnvelopeRequests (136), infoRequests);
    }

    void unitCannotAudition()
    {
        start (SimIdentity { 16, 32, 5 });
        EXPECT_FALSE (listener->auditionModel ("Clean Twin", blockOf (modelText (1))));
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::message);
        EXPECT_EQ (shown[0].title, "Audition NAM Model");
        EXPECT_EQ (shown[0].text, "No connected device can audition NAM models, so \"Clean Twin\" can't be auditioned.");
        EXPECT_EQ (installer().getState(), 0);
    }

protected:
    void TearDown() override
    {
        listener.reset();
        ConnectedUnitFixture::TearDown();
    }

    std::unique_ptr<MainContentComponent::Tone3000Listener> listener;
    juce::StringArray overlayTexts;
    bool pickerEverOpen = false;
};

//==============================================================================
TEST_F (NamModelInstallerTest, ThreeModelsGoToTheThreeSlotsChosenWithBulkModeAroundThem)
{
    start();
    ASSERT_EQ (manager()->getNamModelSlotCount(), 128);
    const auto m = makeModels (3);
    installAndOpenPicker (m);

    // Rows 001 to 128, every one empty, under the message line.
    ASSERT_EQ (picker().getNumItems(), 128);
    for (int i = 0; i < 128; ++i)
    {
        const auto* item = picker().getItem (i);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->id, i);
        EXPECT_EQ (item->number, juce::String (i + 1).paddedLeft ('0', 3) + " ");
        EXPECT_EQ (item->name, "<EMPTY>");
        EXPECT_TRUE (item->hasNameColour);
        EXPECT_EQ (item->nameColour, juce::Colour (0xFF666666));
    }
    ASSERT_NE (picker().getMessageLabel(), nullptr);
    EXPECT_TRUE (picker().getMessageLabel()->isVisible());
    EXPECT_EQ (picker().getMessageLabel()->getText(), "Select a location to save 3 captures.");
    EXPECT_EQ (picker().getMessageLabel()->findColour (juce::Label::textColourId), juce::Colour (0xFF00FFFF));
    EXPECT_FALSE (picker().getJumpLabel()->isVisible());
    EXPECT_TRUE (picker().getSaveButton()->isVisible());
    EXPECT_TRUE (picker().getCancelButton()->isVisible());
    EXPECT_FALSE (picker().getManageButton()->isVisible());
    EXPECT_EQ (picker().getRunLength(), 3);

    // A click on row 010 takes 010 to 012; OK to the question writes them.
    clickRow (9);
    EXPECT_EQ (selectedIds(), (juce::Array<int> { 9, 10, 11 }));
    chooseRow (9, true);
    EXPECT_FALSE (picker().isVisible());
    ASSERT_TRUE (waitForRunEnd());
    ASSERT_TRUE (tickUntil ([&] { return promptTexts().size() == 2; }));

    EXPECT_EQ (promptTexts()[0], "Are you sure you want to overwrite the selected NAM locations?");
    EXPECT_EQ (promptTexts()[1], "3 Captures successfully installed.");
    EXPECT_TRUE (overlayTexts.contains ("Writing \"A\" to NAM slot 10 (1 of 3)..."));
    EXPECT_TRUE (overlayTexts.contains ("Writing \"B\" to NAM slot 11 (2 of 3)..."));
    EXPECT_TRUE (overlayTexts.contains ("Writing \"C\" to NAM slot 12 (3 of 3)..."));
    EXPECT_LT (overlayTexts.indexOf ("Writing \"A\" to NAM slot 10 (1 of 3)..."),
               overlayTexts.indexOf ("Writing \"C\" to NAM slot 12 (3 of 3)..."));
    EXPECT_EQ (installer().getOverlay(), nullptr);

    // The unit holds the three models, every field as converted.
    for (int k = 0; k < 3; ++k)
    {
        auto expected = expectedRecord (m, k);
        auto record = std::make_unique<NamModelRecord>();
        ASSERT_TRUE (readFromUnit (0, 9 + k, *record));
        EXPECT_EQ (namtest::recordBytes (*record), namtest::recordBytes (*expected)) << "slot " << 9 + k;
    }
    EXPECT_FALSE (slotHoldsModel (0, 8));
    EXPECT_FALSE (slotHoldsModel (0, 12));

    // The model list was read again.
    EXPECT_EQ (listName (9), "A");
    EXPECT_EQ (listName (10), "B");
    EXPECT_EQ (listName (11), "C");

    // Bulk mode on before the first dump, off after the last.
    const auto sets = unit->getParameterSets (globalBlock, bulkTransferParam);
    ASSERT_EQ (sets.size(), 2u);
    EXPECT_EQ (sets[0].value, 1.0f);
    EXPECT_EQ (sets[1].value, 0.0f);
    const auto headers = logPlaces (namHeader);
    const auto footers = logPlaces (namFooter);
    ASSERT_EQ (headers.size(), 3u);
    ASSERT_EQ (footers.size(), 3u);
    EXPECT_LT (sets[0].logIndex, headers.front());
    EXPECT_GT (sets[1].logIndex, footers.back());
    EXPECT_FALSE (installer().isBulkTransferOn());
}

//==============================================================================
struct InstallerCase
{
    const char* name;
    void (NamModelInstallerTest::*run)();
};

class NamModelInstallerCases : public NamModelInstallerTest,
                               public ::testing::WithParamInterface<InstallerCase>
{
};

TEST_P (NamModelInstallerCases, EndsAsTheTableSays)
{
    (this->*GetParam().run)();
}

INSTANTIATE_TEST_SUITE_P (Table, NamModelInstallerCases,
                          ::testing::Values (InstallerCase { "OneInvalidFile", &NamModelInstallerTest::oneInvalidFile },
                                             InstallerCase { "TwoNamesThreeBlocks", &NamModelInstallerTest::twoNamesThreeBlocks },
                                             InstallerCase { "MoreModelsThanSlots", &NamModelInstallerTest::moreModelsThanSlots },
                                             InstallerCase { "ClickOnOneOfTheLastRows", &NamModelInstallerTest::clickOnOneOfTheLastRows },
                                             InstallerCase { "OverwriteCancelled", &NamModelInstallerTest::overwriteCancelled },
                                             InstallerCase { "PickerCancelled", &NamModelInstallerTest::pickerCancelled },
                                             InstallerCase { "DownloadRunningWhenCheckingEnds", &NamModelInstallerTest::downloadRunningWhenCheckingEnds },
                                             InstallerCase { "ListShorterThanTheSlots", &NamModelInstallerTest::listShorterThanTheSlots },
                                             InstallerCase { "NoUsableUnit", &NamModelInstallerTest::noUsableUnit },
                                             InstallerCase { "Audition", &NamModelInstallerTest::audition },
                                             InstallerCase { "UnitCannotAudition", &NamModelInstallerTest::unitCannotAudition }),
                          [] (const ::testing::TestParamInfo<InstallerCase>& info) { return std::string (info.param.name); });

//==============================================================================
// A run that fails part-way says how many models were installed, which one
// failed and why, and which were never sent.
struct FailedRun
{
    const char* name;
    bool silent;   // the unit does not answer model dumps; else it refuses slot 10
    const char* told;
};

class NamModelInstallerFailedRun : public NamModelInstallerTest, public ::testing::WithParamInterface<FailedRun>
{
};

TEST_P (NamModelInstallerFailedRun, NamesWhatWasInstalledWhatFailedAndWhy)
{
    const auto& c = GetParam();
    makeUnit();
    if (! c.silent)
        unit->setRefusedNamSlot (0, 10, 3);
    start();
    installAndOpenPicker (makeModels (3));
    if (c.silent)
        unit->setSilentFunction (namHeader, true);
    chooseRow (9, true);
    // The program's clock runs on, so that a request the unit leaves
    // unanswered times out.
    ASSERT_TRUE (tickUntil ([&] {
        clock.advance (100);
        return installer().getState() == 0 && manager()->isIdle() && promptTexts().contains (c.told);
    }, 120000)) << promptTexts().joinIntoString (" | ");
    for (const auto& text : promptTexts())
        EXPECT_FALSE (text.contains ("successfully installed")) << text;
    EXPECT_FALSE (slotHoldsModel (0, 10));
    EXPECT_FALSE (slotHoldsModel (0, 11));
}

INSTANTIATE_TEST_SUITE_P (
    Faults, NamModelInstallerFailedRun,
    ::testing::Values (FailedRun { "Refused", false,
                                   "\"B\" could not be sent to the device: the unit refused it.\n\n"
                                   "1 Capture was installed.\nNot sent: \"C\"." },
                       FailedRun { "Silent", true,
                                   "\"A\" could not be sent to the device: the unit did not answer.\n\n"
                                   "No Capture was installed.\nNot sent: \"B\", \"C\"." }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (NamModelInstallerTest, AModelTheUnitRefusesEndsTheRunWithoutSuccess)
{
    makeUnit();
    unit->setRefusedNamSlot (0, 10, 3);
    start();
    installAndOpenPicker (makeModels (3));
    chooseRow (9, true);
    ASSERT_TRUE (waitForRunEnd());
    ASSERT_TRUE (tickUntil ([&] {
        return promptTexts().joinIntoString ("\n").contains ("\"B\" could not be sent to the device: the unit refused it.");
    }));
    testsupport::pumpPending();

    // A stays, B was refused, C never went out.
    EXPECT_TRUE (slotHoldsModel (0, 9));
    EXPECT_FALSE (slotHoldsModel (0, 10));
    EXPECT_EQ (headerSlots(), (std::vector<int> { 9, 10 }));
    for (const auto& text : promptTexts())
        EXPECT_FALSE (text.contains ("successfully installed")) << text;

    // The list was read again; bulk mode went off.
    EXPECT_EQ (listName (9), "A");
    EXPECT_EQ (listName (10), "<EMPTY>");
    EXPECT_EQ (bulkModeSets(), (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (installer().getWrittenCount(), 0);
    EXPECT_EQ (installer().getQueueLength(), 0);
}

TEST_F (NamModelInstallerTest, ResetWhileWritingWaitsForTheTransferBeforeBulkModeGoesOff)
{
    start();
    unit->setHeldReplies (namFooter, true);
    installAndOpenPicker (makeModels (2));
    chooseRow (0, true);
    ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 5 && logPlaces (namFooter).size() == 1; }));

    listener->reset();
    EXPECT_EQ (installer().getState(), 6);
    EXPECT_TRUE (installer().isBulkTransferOn());
    EXPECT_EQ (installer().getOverlay(), nullptr);

    unit->setHeldReplies (namFooter, false);
    ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 0 && manager()->isIdle()
                                         && bulkModeSets().size() == 2; }));
    EXPECT_EQ (bulkModeSets(), (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (headerSlots(), (std::vector<int> { 0 }));
    // The overwrite question, then once what the cut run left unwritten.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptTexts().size() == 2; })) << promptTexts().joinIntoString (" | ");
    EXPECT_EQ (promptTexts()[1], NamModelInstaller::stoppedRunText (false, {})
                                     + "\n\nNo Capture was installed.\n\"A\" was still being sent.\nNot sent: \"B\".");
}

//==============================================================================
// The install run is in the register of running writes from its first model
// to its end, also between two models when no "Download" runs: the quit
// asks about it (with the transfer while one runs), Keep Running lets every
// model reach the unit, and Stop and Quit logs the models it left unwritten
// and still switches the unit's busy mark off.

TEST_F (NamModelInstallerTest, AQuitDuringAnInstallAsksAboutItAndKeepRunningInstallsEveryModel)
{
    start();
    unit->setHeldReplies (namFooter, true);
    installAndOpenPicker (makeModels (2));
    chooseRow (0, true);
    ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 5 && logPlaces (namFooter).size() == 1; }));
    EXPECT_TRUE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::namInstall,
                                             NamModelInstaller::installWriteName));

    // During a transfer: the transfer and the run.
    prompts.clearShown();
    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().canQuit());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text,
               MainAppWindow::getRunningWritesQuestion (juce::StringArray ({ "Download", NamModelInstaller::installWriteName })));

    // Between two models (the first transfer over, the second not begun):
    // the run alone, where nothing was asked before.
    installer().stopTimer();
    unit->setHeldReplies (namFooter, false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle() && logPlaces (namFooter).size() == 1; }, 60000));
    EXPECT_EQ (installer().getState(), 5);
    unit->setHeldReplies (namFooter, true);
    prompts.clearShown();
    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().canQuit());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text,
               MainAppWindow::getRunningWritesQuestion (juce::StringArray (NamModelInstaller::installWriteName)));
    EXPECT_EQ (quitRequests, 0);

    unit->setHeldReplies (namFooter, false);
    ASSERT_TRUE (waitForRunEnd());
    EXPECT_EQ (headerSlots(), (std::vector<int> { 0, 1 }));
    EXPECT_TRUE (slotHoldsModel (0, 0));
    EXPECT_TRUE (slotHoldsModel (0, 1));
    EXPECT_FALSE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::namInstall,
                                              NamModelInstaller::installWriteName));
}

TEST_F (NamModelInstallerTest, StopAndQuitBetweenTwoModelsLogsWhatWasLeftAndSwitchesTheBusyMarkOff)
{
    start();
    unit->setHeldReplies (namFooter, true);
    installAndOpenPicker (makeModels (3));
    chooseRow (0, true);
    ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 5 && logPlaces (namFooter).size() == 1; }));
    // The first transfer ends; the installer has not moved on yet (its
    // next tick would send the second model).
    installer().stopTimer();
    unit->setHeldReplies (namFooter, false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000))
        << logPlaces (namFooter).size() << " " << installer().getState();
    ASSERT_EQ (logPlaces (namFooter).size(), 1u);
    ASSERT_EQ (installer().getState(), 5);

    testsupport::LogCapture log;
    prompts.clearShown();
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString (" | ");
    EXPECT_EQ (prompts.getShown()[0].text,
               MainAppWindow::getRunningWritesQuestion (juce::StringArray (NamModelInstaller::installWriteName)));
    EXPECT_TRUE (log.getLines().contains (NamModelInstaller::stoppedRunText (false, "quitting")
                                          + "\n1 Capture was installed.\nNot sent: \"B\", \"C\"."))
        << log.getText();
    EXPECT_EQ (installer().getState(), 0);

    // The busy mark's "off" is an edit: the quit's pause does not withdraw it.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return bulkModeSets().size() == 2; }, 20000))
        << bulkModeSets().size();
    EXPECT_EQ (bulkModeSets(), (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (headerSlots(), (std::vector<int> { 0 }));
}

TEST_F (NamModelInstallerTest, DestroyingTheInstallerClosesItsPickerAndSwitchesBulkModeOff)
{
    start();
    installAndOpenPicker (makeModels (2));
    listener.reset();
    EXPECT_FALSE (picker().isVisible());

    // While writing: the mode goes off as the installer goes.
    makeListener();
    unit->setHeldReplies (namFooter, true);
    installAndOpenPicker (makeModels (2));
    chooseRow (0, true);
    ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 5; }));
    listener.reset();
    unit->setHeldReplies (namFooter, false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle() && bulkModeSets().size() == 2; }, 60000));
    EXPECT_EQ (bulkModeSets(), (std::vector<float> { 1.0f, 0.0f }));
    for (auto* child : window().getContent()->getChildren())
        EXPECT_EQ (dynamic_cast<NamModelInstaller::ProgressPanel*> (child), nullptr);
}

TEST_F (NamModelInstallerTest, ResetWhileCheckingStopsTheCheckThread)
{
    start();
    // Full-size models, so that checking twenty takes a while.
    Models m;
    const auto text = namtest::toJson (namtest::typicalFile());
    for (int i = 0; i < 20; ++i)
    {
        m.names.add ("Model " + juce::String (i + 1));
        m.data.add (blockOf (text));
    }
    ASSERT_TRUE (listener->installModels (m.names, m.data));
    // The installer's tick collects a check that has ended (a loaded machine
    // may keep this thread away until all twenty are checked), so the wait
    // for the check to be under way runs without the message loop.
    auto* thread = installer().getCheckThread();
    ASSERT_NE (thread, nullptr);
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (thread->getCurrentIndex() < 1 && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::yield();
    ASSERT_GE (thread->getCurrentIndex(), 1);
    listener->reset();
    EXPECT_EQ (installer().getCheckThread(), nullptr);
    EXPECT_EQ (installer().getState(), 0);
    EXPECT_EQ (installer().getPendingCount(), 0);
    EXPECT_EQ (installer().getOverlay(), nullptr);
    for (int i = 0; i < 5; ++i)
        installer().timerCallback();
    testsupport::pumpPending();
    EXPECT_FALSE (picker().isVisible());
    EXPECT_TRUE (promptTexts().isEmpty());
}

TEST_F (NamModelInstallerTest, CheckThreadStopsWithinOneConversionOfTheRequest)
{
    const auto text = namtest::toJson (namtest::typicalFile());
    juce::StringArray names;
    juce::Array<juce::MemoryBlock> data;
    for (int i = 0; i < 20; ++i)
    {
        names.add ("Model " + juce::String (i + 1));
        data.add (blockOf (text));
    }
    NamModelInstaller::ParseThread thread (names, data);
    EXPECT_EQ (thread.getThreadName(), "NAM model check");
    thread.startThread();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return thread.getCurrentIndex() >= 2 || thread.isDone(); }, 60000));
    const int seen = thread.getCurrentIndex();
    thread.signalThreadShouldExit();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! thread.isThreadRunning(); }, 60000));

    // The model being converted when it was asked, and at most the one it
    // had moved on to, were finished.
    const int finished = thread.getResults().size() + thread.getErrors().size();
    EXPECT_LE (finished, seen + 2);
    EXPECT_LT (finished, 20);
    EXPECT_TRUE (thread.isDone());
}

TEST_F (NamModelInstallerTest, CheckThreadNamesUnnamedModelsAndListsEveryError)
{
    // Valid, unnamed; not valid; another architecture; valid and named.
    auto other = namtest::typicalFile();
    other.architecture = std::string ("WaveNet");
    const juce::StringArray names { "First", "Broken", "Other Kind", "Fourth" };
    const juce::Array<juce::MemoryBlock> data { blockOf (modelText (1)), blockOf ("[1, 2"),
                                                blockOf (namtest::toJson (other)), blockOf (modelText (2, "Named")) };
    NamModelInstaller::ParseThread thread (names, data);
    thread.startThread();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return thread.isDone() && ! thread.isThreadRunning(); }, 60000));

    ASSERT_EQ (thread.getResults().size(), 2);
    EXPECT_EQ (getNamText (thread.getResults()[0]->info.name), "First");
    EXPECT_EQ (getNamText (thread.getResults()[1]->info.name), "Named");
    EXPECT_EQ (thread.getErrors(), (juce::StringArray { "\"Broken\": The file does not contain a valid NAM A2 model.",
                                                        notNamA2Message ("Other Kind") }));
}

//==============================================================================
TEST_F (NamModelInstallerTest, OverlayOverThePickerSnapshot)
{
    start();
    installAndOpenPicker (makeModels (3));
    auto* content = window().getContent();
    testsupport::takeSnapshot (*content, "nam-installer-picker", testsupport::darkBackground);

    NamModelInstaller::ProgressPanel panel;
    content->addAndMakeVisible (panel);
    panel.setBounds (content->getLocalBounds());
    panel.setText ("Writing \"Plexi Crunch\" to NAM slot 10 (1 of 3)...");
    panel.setProgress (0.5);
    // The bar moves towards a new value on its own timer: wait until it
    // shows the start of its length filled. The look draws the fill of
    // 0xFF3B82D6 a shade darker, as 0xFF3876C0.
    auto& progressBar = panel.getBar();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        const auto drawn = progressBar.createComponentSnapshot (progressBar.getLocalBounds());
        return testsupport::coloursMatch (drawn.getPixelAt (progressBar.getWidth() / 5, progressBar.getHeight() / 2),
                                          juce::Colour (0xFF3876C0), 12);
    }));

    const auto over = testsupport::takeSnapshot (*content, "nam-installer-overlay", testsupport::darkBackground);
    EXPECT_GT (over.image.getWidth(), 0);

    // Alone over a transparent backdrop: the dimming, the box and the bar.
    const auto shot = testsupport::takeSnapshot (panel, "nam-installer-overlay-alone");
    const int w = panel.getWidth(), h = panel.getHeight();
    const int x = w / 2 - 260, y = h / 2 - 65;
    EXPECT_TRUE (shot.hasColourAt (4, 4, juce::Colour (0x8C000000), 2));
    EXPECT_TRUE (shot.hasColourAt (w - 5, h - 5, juce::Colour (0x8C000000), 2));
    EXPECT_TRUE (shot.hasColourAt (x - 2, h / 2, juce::Colour (0x8C000000), 2));
    EXPECT_TRUE (shot.hasColourAt (x + 520 + 1, h / 2, juce::Colour (0x8C000000), 2));
    EXPECT_TRUE (shot.hasColourAt (x + 12, y + 64, juce::Colour (0xFF1F1F1F), 2));
    EXPECT_TRUE (shot.hasColourAt (x + 260, y, juce::Colour (0xFF333333), 12));
    EXPECT_TRUE (shot.hasColourAt (x + 260, y + 129, juce::Colour (0xFF333333), 12));
    EXPECT_TRUE (shot.hasColourAt (x, y + 65, juce::Colour (0xFF333333), 12));
    // The text in the upper part of the box.
    EXPECT_GT (shot.countPixels ({ x + 20, y + 10, 480, 60 }, juce::Colour (0xFFF2F2F2), 40), 50);
    // The bar, half filled.
    const juce::Rectangle<int> bar (w / 2 - 240, h / 2 + 23, 480, 22);
    EXPECT_EQ (panel.getBar().getBounds(), bar);
    EXPECT_GT (shot.countPixels (bar.withWidth (200), juce::Colour (0xFF3876C0), 12), 200);
    EXPECT_GT (shot.countPixels (bar.withTrimmedLeft (300), juce::Colour (0xFF2A2A2A), 12), 200);
    EXPECT_EQ (shot.countPixels (bar.withTrimmedLeft (300), juce::Colour (0xFF3876C0), 12), 0);
}

//==============================================================================
// The overwrite question, or the slot picker, left open while the unit
// moves: a move inside the unit (another preset, scene or channel) leaves
// the unit's NAM slots where they were, and the answer writes the models
// with nothing said; after the unit went away, or went and came back (a
// new connection), no model goes anywhere, the user is told once (or, when
// the unit's going closed the picker, nothing can be picked), and the
// installer is idle again.
using testsupport::Move;

struct InstallerMoveCase
{
    const char* name;
    BoundPrompt prompt; // namInstallQuestion: the move under the question; slotPicker: under the picker
    Move move;
};

const InstallerMoveCase installerMoveCases[] = {
    { "QuestionUnplug", BoundPrompt::namInstallQuestion, Move::unplug },
    { "QuestionReplug", BoundPrompt::namInstallQuestion, Move::replug },
    { "QuestionPreset", BoundPrompt::namInstallQuestion, Move::preset },
    { "QuestionPresetCopy", BoundPrompt::namInstallQuestion, Move::presetCopy },
    { "QuestionScene", BoundPrompt::namInstallQuestion, Move::scene },
    { "QuestionChannel", BoundPrompt::namInstallQuestion, Move::channel },
    { "PickerUnplug", BoundPrompt::slotPicker, Move::unplug },
    { "PickerReplug", BoundPrompt::slotPicker, Move::replug },
    { "PickerPreset", BoundPrompt::slotPicker, Move::preset },
    { "PickerPresetCopy", BoundPrompt::slotPicker, Move::presetCopy },
    { "PickerScene", BoundPrompt::slotPicker, Move::scene },
    { "PickerChannel", BoundPrompt::slotPicker, Move::channel },
};

class NamModelInstallerWhileTheUnitMoves : public NamModelInstallerTest,
                                           public ::testing::WithParamInterface<InstallerMoveCase>
{
};

TEST_P (NamModelInstallerWhileTheUnitMoves, TheAnswerWritesWhereTheSlotsStillAreOrNothingAndSaysSo)
{
    const auto& c = GetParam();
    const bool placeGone = c.move == Move::unplug || c.move == Move::replug;
    start();
    installAndOpenPicker (makeModels (3));
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();
    bool answered = true;
    if (c.prompt == BoundPrompt::namInstallQuestion)
    {
        clickRow (9);
        ASSERT_FALSE (HasFatalFailure());
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] {
            unitMakes (c.move, EffectId::firstAmp);
            unit->clearLog();
        });
        prompts.answerOkCancel (true);
        clickButton (picker().getSaveButton());
        ASSERT_TRUE (tickUntil ([&] { return acting.hasActed() && prompts.getNumPendingAnswers() == 0; }));
    }
    else
    {
        unitMakes (c.move, EffectId::firstAmp);
        ASSERT_FALSE (HasFatalFailure());
        unit->clearLog();
        answered = picker().isVisible();
        if (answered)
        {
            clickRow (9);
            ASSERT_FALSE (HasFatalFailure());
            prompts.answerOkCancel (true);
            clickButton (picker().getSaveButton());
        }
    }
    if (answered)
    {
        ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 0; })) << c.name;
    }
    testsupport::pumpPending();

    const juce::String told = c.move == Move::unplug ? "The unit went offline while " : "The unit was unplugged and connected again while ";
    const juce::String shownAs = entryOf (c.prompt).shownAs;
    if (placeGone)
    {
        EXPECT_TRUE (headerSlots().empty()) << c.name;
        EXPECT_EQ (promptsShownContaining (told + shownAs + " was open"), answered ? 1 : 0)
            << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
    }
    else
    {
        ASSERT_TRUE (waitForRunEnd()) << c.name;
        EXPECT_FALSE (headerSlots().empty()) << c.name << ": the models were not written";
        EXPECT_EQ (promptsShownContaining ("was open: nothing"), 0) << c.name << ": " << prompts.getShownTexts().joinIntoString ("|");
    }
    EXPECT_FALSE (picker().isVisible()) << c.name;
}

INSTANTIATE_TEST_SUITE_P (EveryMove, NamModelInstallerWhileTheUnitMoves, ::testing::ValuesIn (installerMoveCases),
                          [] (const ::testing::TestParamInfo<InstallerMoveCase>& info) { return std::string (info.param.name); });
}

// The prompts this file walks in cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::namInstallerPromptWalks()
{
    std::vector<NamedPromptWalk> walks;
    for (const auto& c : apptest::naminstallertest::installerMoveCases)
        walks.push_back ({ c.prompt, c.move,
                           caseName ("EveryMove/NamModelInstallerWhileTheUnitMoves.TheAnswerWritesWhereTheSlotsStillAreOrNothingAndSaysSo/", c.name) });
    return walks;
}

namespace apptest::naminstallertest
{
// Every end of the connection asks the register, not only the quit: a pause
// between two models asks about the run; Keep Running installs every model,
// Stop and Pause logs the models left unwritten. A unit that goes away in the
// gap says once what the run left.
TEST_F (NamModelInstallerTest, APauseOrALostUnitBetweenTwoModelsIsAskedOrTold)
{
    start();
    const auto toTheGap = [&] (int models) {
        unit->setHeldReplies (namFooter, true);
        installAndOpenPicker (makeModels (models));
        chooseRow (0, true);
        ASSERT_TRUE (tickUntil ([&] { return installer().getState() == 5 && logPlaces (namFooter).size() == 1; }));
        installer().stopTimer();
        unit->setHeldReplies (namFooter, false);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        ASSERT_EQ (installer().getState(), 5);
    };
    const auto question = MainAppWindow::getRunningWritesQuestion (juce::StringArray (NamModelInstaller::installWriteName),
                                                                    MainAppWindow::ConnectionEnd::pause);

    // Keep Running: nothing stopped, both models reach the unit.
    toTheGap (2);
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();
    prompts.answerOkCancel (false);
    apptest::ConnectedUnitFixture::target().performFromMenu (MainAppWindow::commandPauseCommunications);
    ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString (" | ");
    EXPECT_EQ (prompts.getShown()[0].text, question);
    EXPECT_FALSE (transport()->isCommunicationPaused());
    ASSERT_TRUE (waitForRunEnd());
    EXPECT_TRUE (slotHoldsModel (0, 1));
    // The pause stayed asked for: it comes once the run has ended, and is
    // lifted again.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 20000));
    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 20000));

    // Stop and Pause: the run ends where it was, and the log says what it left.
    unit->clearLog();
    {
        testsupport::LogCapture log;
        toTheGap (2);
        ASSERT_FALSE (HasFatalFailure());
        prompts.clearShown();
        prompts.answerOkCancel (true);
        apptest::ConnectedUnitFixture::target().performFromMenu (MainAppWindow::commandPauseCommunications);
        ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString (" | ");
        EXPECT_TRUE (log.getLines().contains (NamModelInstaller::stoppedRunText (false, "pausing communication")
                                              + "\n1 Capture was installed.\nNot sent: \"B\"."))
            << log.getText();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 10000));
        EXPECT_EQ (installer().getState(), 0);
        EXPECT_EQ (headerSlots(), (std::vector<int> { 0 }));
    }
    // Resumed, for the last part.
    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 10000));
    waitIdle();

    // The unit goes in the gap: nobody is asked, and one message says what
    // the run left.
    toTheGap (3);
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();
    unplugUnit();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining (MainAppWindow::writesCutByDisconnectText); }))
        << promptTexts().joinIntoString (" | ");
    for (int i = 0; i < 5; ++i)
        testsupport::pumpPending();
    int told = 0;
    for (const auto& text : promptTexts())
        told += text.contains (NamModelInstaller::installWriteName) ? 1 : 0;
    EXPECT_EQ (told, 1) << promptTexts().joinIntoString (" | ");
    EXPECT_TRUE (promptShownContaining (NamModelInstaller::stoppedRunText (false, MainAppWindow::disconnectEndedByText)
                                        + "\n1 Capture was installed.\nNot sent: \"B\", \"C\"."))
        << promptTexts().joinIntoString (" | ");
}
//==============================================================================
// The gate's table for the NAM model installer's run (two models, the unit
// holding the first one's footer): every end asks about it first; Keep
// Running installs both models, Stop logs what the run left unwritten.
namespace
{
class NamInstallGateTest : public ConnectionGateWalk<NamModelInstallerTest>
{
protected:
    HeldWrite holdNamRun (int round)
    {
        unit->clearLog();
        unit->setHeldReplies (namFooter, true);
        installAndOpenPicker (makeModels (2));
        chooseRow (2 * round, true);
        EXPECT_TRUE (tickUntil ([&] { return installer().getState() == 5 && logPlaces (namFooter).size() == 1; }));

        HeldWrite held;
        held.name = NamModelInstaller::installWriteName;
        held.release = [this] { unit->setHeldReplies (namFooter, false); };
        held.expectCompleted = [this, round] {
            ASSERT_TRUE (waitForRunEnd());
            EXPECT_TRUE (slotHoldsModel (0, 2 * round));
            EXPECT_TRUE (slotHoldsModel (0, 2 * round + 1));
        };
        held.stoppedText = [] (const juce::String& endedBy) { return NamModelInstaller::stoppedRunText (false, endedBy); };
        return held;
    }
};

class NamInstallGateStopTest : public NamInstallGateTest, public ::testing::WithParamInterface<MainAppWindow::ConnectionEnd>
{
};
} // namespace

TEST_F (NamInstallGateTest, KeepRunningLeavesThePortsAndTheRunAloneForEveryEnd)
{
    start();
    int round = 0;
    walkKeepRunning (RunningWriteKind::namInstall, [&] { return holdNamRun (++round); });
}

TEST_P (NamInstallGateStopTest, StopLogsWhatTheRunLeftAndTheEndGoesOn)
{
    start();
    stopForTheEnd (GetParam(), RunningWriteKind::namInstall, holdNamRun (0));
}

INSTANTIATE_TEST_SUITE_P (Ends, NamInstallGateStopTest, ::testing::ValuesIn (endsThatCanCome (RunningWriteKind::namInstall)),
                          [] (const auto& info) { return connectionEndCaseName (info.param); });

// Two units plugged in, the run held on the connected one, and Show
// Available Devices with Stop: the run's clean-up (bulk mode off) reaches the
// connected unit before the scan takes the ports, and nothing of it reaches
// the other unit the scan opens next.
TEST_F (NamInstallGateTest, StoppedForTheDeviceListItsCleanUpReachesItsOwnUnitOnly)
{
    start();
    SimulatedUnit::Options options;
    options.portName = portName + " B";
    auto other = std::make_unique<SimulatedUnit> (devices, options);
    auto held = holdNamRun (0);
    ASSERT_FALSE (HasFatalFailure());

    bool untouched = false;
    endAndAnswer (MainAppWindow::ConnectionEnd::showAvailableDevices, true, untouched);
    EXPECT_TRUE (untouched);
    auto* list = window().getContent()->getDeviceList();
    ASSERT_TRUE (pollUntil ([&] { return list->getNumScansStarted() >= 1 && list->getThread() == nullptr; }, 60000))
        << "the scan did not end";
    EXPECT_TRUE (other->getParameterSets (globalBlock, bulkTransferParam).empty())
        << "the stopped run's clean-up reached the other unit";
    // The unit answers the frame it held, then takes the clean-up sent after it.
    held.release();
    EXPECT_TRUE (pollUntil ([&] {
        const auto own = unit->getParameterSets (globalBlock, bulkTransferParam);
        return ! own.empty() && own.back().value == 0.0f;
    })) << "the connected unit was left in bulk mode";
    EXPECT_TRUE (other->getParameterSets (globalBlock, bulkTransferParam).empty())
        << "the stopped run's clean-up reached the other unit";
    list->getCancelButton()->triggerClick();
    for (auto folder : { "/var/tmp", "/tmp" })
        juce::File (folder).getChildFile (deviceLockName (16, options.portName, options.portName)).deleteFile();
}
} // namespace apptest::naminstallertest

std::vector<apptest::ConnectionGateCases> apptest::namGateCases()
{
    return { { RunningWriteKind::namInstall, "NamInstallGateTest.KeepRunningLeavesThePortsAndTheRunAloneForEveryEnd",
               "Ends/NamInstallGateStopTest.StopLogsWhatTheRunLeftAndTheEndGoesOn" } };
}

std::vector<testsupport::QuitRegisterRow> testsupport::namInstallQuitRows()
{
    return { { MainAppWindow::RunningWriteKind::namInstall, false,
               "NamModelInstallerTest.AQuitDuringAnInstallAsksAboutItAndKeepRunningInstallsEveryModel" },
             { MainAppWindow::RunningWriteKind::namInstall, true,
               "NamModelInstallerTest.StopAndQuitBetweenTwoModelsLogsWhatWasLeftAndSwitchesTheBusyMarkOff" } };
}
