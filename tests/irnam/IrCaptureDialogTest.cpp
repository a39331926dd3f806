// The IR capture dialog on the application connected to the simulated unit,
// through the real transport and engine, with the main window's ticks
// driving it: opening from "IR Capture...", the results fetch after an idle
// or a finished run, Test and Capture, the state polls, the save into a user
// cab slot with the name cache, the export of the two files, the control
// events, the placement of the skin's widgets and controls, and the look.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "controls/K3GraphCtrl.h"
#include "device/engine/NamedOperations.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "skin/K3SkinManager.h"
#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/IrFile.h"
#include "model/CabBankKind.h"
#include "sim/SimFrame.h"
#include "sim/SimIrData.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLGraphDisplay.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

#include <cstring>

namespace apptest::ircapturedialogtest
{
namespace
{
// One 0x40 or 0x3F frame or envelope command the unit received.
struct Received
{
    uint8_t function = 0;
    int subCode = -1;                // 0x40: the sub-code
    SimEnvelope envelope;            // 0x01
    std::vector<uint8_t> payload;    // raw frames
};

class IrCaptureDialogTest : public ConnectedUnitFixture
{
protected:
    IrCaptureDialog& dialog() { return *window().getContent()->getIrCaptureDialog(); }

    void connectWith (SimIdentity identity = {})
    {
        makeUnit (identity);
        connectIdle();
    }

    void openFromCommand() { target().performFromMenu (2536); }

    std::vector<Received> received()
    {
        std::vector<Received> out;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            if (! frame.isFrame())
                continue;
            Received r;
            r.function = frame.getFunction();
            if (r.function == 0x40)
                r.subCode = frame.byteAt (0);
            if (r.function == 0x01 && ! SimEnvelope::read (frame, r.envelope))
                continue;
            for (int i = 0; i < frame.getPayloadSize(); ++i)
                r.payload.push_back (frame.byteAt (i));
            out.push_back (std::move (r));
        }
        return out;
    }

    int countSubCode (int subCode)
    {
        int n = 0;
        for (const auto& r : received())
            n += r.function == 0x40 && r.subCode == subCode ? 1 : 0;
        return n;
    }

    void setGlobalOnUnit (int paramId, float value)
    {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (1, paramId, 9, bits, reading);
        });
    }

    SimIrCapture engine() { return onUnit ([] (SimUnitState& s) { return s.extension<SimIrCapture>(); }); }

    // Opened and the first results (of the unit's idle state) read back.
    void openAndFetch()
    {
        openFromCommand();
        ASSERT_TRUE (dialog().isVisible());
        ASSERT_TRUE (pollUntil ([&] {
            return dialog().getStatusReplyCount() > 0 && dialog().getFetchPhase() == 0 && ! dialog().getIrSamples().isEmpty()
                   && ! dialog().getExportSysEx().isEmpty();
        }));
    }

    void setName (const juce::String& name)
    {
        ASSERT_NE (dialog().getNameField(), nullptr);
        dialog().getNameField()->setDisplayText (name);
    }

    void click (QVLPaintedButton* button)
    {
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        testsupport::pumpPending();
    }

    // The 8192 or 65536 samples the unit holds, as the dialog should hold them.
    std::vector<double> unitSamples (size_t count)
    {
        const auto capture = engine();
        std::vector<double> samples;
        for (size_t i = 0; i < count; ++i)
            samples.push_back ((double) capture.samples[i]);
        return samples;
    }

    std::vector<double> dialogSamples()
    {
        const auto& block = dialog().getIrSamples();
        const auto* data = static_cast<const double*> (block.getData());
        return std::vector<double> (data, data + block.getSize() / sizeof (double));
    }
};
} // namespace

//==============================================================================
TEST_F (IrCaptureDialogTest, OpeningWhileIdleFetchesTheLastResultsOfTheIrType)
{
    struct Row
    {
        const char* what;
        float irType;
        int rawSubCode, dumpSubCode;
        size_t samples;
        uint8_t dumpHeader;
    };
    const Row rows[] = { { "standard", 0.0f, 5, 4, SimIrCapture::standardSamples, 0x7A },
                         { "Plenara", 2.0f, 8, 10, SimIrCapture::plenaraSamples, 0x5A } };
    connectWith();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        if (dialog().isVisible())
            dialog().close();
        setGlobalOnUnit (37, row.irType);
        // A finished run on the unit: the next idle state is read as a change.
        onUnit ([] (SimUnitState& s) { s.extension<SimIrCapture>().startRun(); return 0; });
        unit->clearLog();
        openFromCommand();
        ASSERT_TRUE (pollUntil ([&] { return countSubCode (row.rawSubCode) == 1 && countSubCode (row.dumpSubCode) == 1; }));
        ASSERT_TRUE (pollUntil ([&] { return dialog().getIrSamples().getSize() == row.samples * sizeof (double); }));
        EXPECT_EQ (dialogSamples(), unitSamples (row.samples));
        ASSERT_TRUE (pollUntil ([&] { return ! dialog().getExportSysEx().isEmpty() && dialog().getSaveButton()->isEnabled(); }));
        const auto* dump = static_cast<const uint8_t*> (dialog().getExportSysEx().getData());
        EXPECT_EQ (dump[5], row.dumpHeader);
        EXPECT_TRUE (dialog().getExportButton()->isEnabled());
        EXPECT_TRUE (dialog().getTestButton()->isEnabled());
        EXPECT_EQ (countSubCode (row.rawSubCode == 5 ? 8 : 5), 0);
    }
}

TEST_F (IrCaptureDialogTest, StatesZeroThreeThreeZeroFetchTwiceAndNoMore)
{
    connectWith();
    openFromCommand();
    ASSERT_TRUE (pollUntil ([&] { return dialog().getStatusReplyCount() >= 1; }));
    EXPECT_EQ (dialog().getStatusReplyCount(), 1);
    onUnit ([] (SimUnitState& s) {
        auto& e = s.extension<SimIrCapture>();
        e.busyState = 3;
        e.remainingBusy = 2;
        return 0;
    });
    // Through 3, 3 and back to 0, then five more idle states.
    ASSERT_TRUE (pollUntil ([&] { return dialog().getStatusReplyCount() >= 9; }, 40000));
    EXPECT_EQ (countSubCode (5), 2);
    EXPECT_EQ (countSubCode (4), 2);
    EXPECT_EQ (dialog().getCaptureState(), 0);
}

TEST_F (IrCaptureDialogTest, TestWithANameRunsTheSweepAndReadsItsResults)
{
    connectWith();
    openAndFetch();
    const auto before = dialogSamples();
    setName ("My Cab");
    unit->clearLog();
    click (dialog().getTestButton());
    ASSERT_TRUE (pollUntil ([&] { return countSubCode (1) == 1; }));
    EXPECT_EQ (engine().runs, 1u);
    // The sweep keeps the unit busy: Test, Capture and Save go dark and the
    // progress bar shows, until the state is 0 again and the results came.
    ASSERT_TRUE (pollUntil ([&] { return dialog().getCaptureState() != 0; }));
    EXPECT_FALSE (dialog().getTestButton()->isEnabled());
    EXPECT_FALSE (dialog().getSaveButton()->isEnabled());
    EXPECT_TRUE (dialog().getProgressBar()->isVisible());
    for (auto* control : dialog().getParameterControls())
        EXPECT_FALSE (dynamic_cast<juce::Component*> (control)->isEnabled());
    // Save comes with the samples, Export with the dump read after them.
    ASSERT_TRUE (pollUntil ([&] {
        return countSubCode (5) == 1 && dialog().getSaveButton()->isEnabled() && dialog().getExportButton()->isEnabled();
    }));
    EXPECT_FALSE (dialog().getProgressBar()->isVisible());
    EXPECT_EQ (dialog().getFetchPhase(), 0);
    EXPECT_NE (dialogSamples(), before);
    EXPECT_EQ (dialogSamples(), unitSamples (SimIrCapture::standardSamples));
}

TEST_F (IrCaptureDialogTest, CapturePollsOnlyTheStateUntilItIsIdleThenFetches)
{
    connectWith();
    openAndFetch();
    setName ("Capture One");
    unit->clearLog();
    click (dialog().getCaptureButton());
    ASSERT_TRUE (pollUntil ([&] { return countSubCode (2) == 1; }));
    EXPECT_EQ (dialog().getFetchPhase(), 1);
    ASSERT_TRUE (pollUntil ([&] { return countSubCode (5) == 1 && dialog().getFetchPhase() == 0; }));

    // Between the capture and the fetch the unit heard only state polls.
    const auto log = received();
    size_t start = 0, fetch = 0;
    for (size_t i = 0; i < log.size(); ++i)
    {
        if (log[i].function == 0x40 && log[i].subCode == 2 && start == 0)
            start = i + 1;
        if (log[i].function == 0x40 && log[i].subCode == 5)
            fetch = i;
    }
    ASSERT_GT (start, 0u);
    ASSERT_GT (fetch, start);
    // The unit answers the first three state polls after the capture with
    // its busy state, the fourth with 0: only after that answer are the
    // parameters and traces polled again, and the results fetched.
    size_t idle = start;
    for (int polls = 0; idle < fetch; ++idle)
        if (log[idle].function == 0x40 && log[idle].subCode == 6 && ++polls == 4)
            break;
    ASSERT_LT (idle, fetch);
    int statePolls = 0;
    for (size_t i = start; i <= idle; ++i)
    {
        // The dialog's own polls: its controls' values on the Global block,
        // the traces of the Ircapture block.
        const auto& e = log[i].envelope;
        const bool valuePoll = e.command == 26 && e.firstArg == 1
                               && (e.secondArg == 37 || e.secondArg == 38 || (e.secondArg >= 127 && e.secondArg <= 129));
        const bool tracePoll = e.command == 34 && e.firstArg == IrCaptureDialog::captureEffectId;
        EXPECT_FALSE (log[i].function == 0x01 && (valuePoll || tracePoll)) << "command " << e.command << " on " << e.firstArg << "/" << e.secondArg;
        statePolls += log[i].function == 0x40 && log[i].subCode == 6 ? 1 : 0;
    }
    EXPECT_GE (statePolls, 4); // three busy states, then idle
    // The capture also went to the first Scratchpad slot.
    const auto name = onUnit ([] (SimUnitState& s) {
        juce::String n;
        uint32_t kind = 0;
        s.cabinets.getName (SimCabinetStore::scratchpad, 0, s.identity, n, kind);
        return n;
    });
    EXPECT_EQ (name, "Capture");
}

TEST_F (IrCaptureDialogTest, ARawIrOfTheWrongSizeLeavesNoSamplesAndSaveDisabled)
{
    connectWith();
    // 8191 samples: a raw IR reply of 32764 bytes.
    onUnit ([] (SimUnitState& s) { s.extension<SimIrCapture>().samples.resize (8191); return 0; });
    openFromCommand();
    ASSERT_TRUE (pollUntil ([&] { return countSubCode (5) == 1 && ! dialog().getExportSysEx().isEmpty(); }));
    runTicks (5);
    EXPECT_TRUE (dialog().getIrSamples().isEmpty());
    EXPECT_FALSE (dialog().getSaveButton()->isEnabled());
    EXPECT_FALSE (dialog().getExportButton()->isEnabled());
}

TEST_F (IrCaptureDialogTest, TestOrCaptureWithABlankNameShowsTheNameHelpAndSendsNothing)
{
    connectWith();
    openAndFetch();
    for (const char* name : { "", "    " })
    {
        setName (name);
        prompts.clearShown();
        unit->clearLog();
        click (dialog().getTestButton());
        click (dialog().getCaptureButton());
        runTicks (3);
        EXPECT_EQ (countSubCode (1), 0);
        EXPECT_EQ (countSubCode (2), 0);
        EXPECT_EQ (dialog().getFetchPhase(), 0);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 2u);
        EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
        EXPECT_EQ (shown[0].text, "IR NAME\n\nBefore you can test or capture an IR, you need to provide a NAME in this "
                                  "field (up to 31 characters).");
    }
}

TEST_F (IrCaptureDialogTest, ThePickedSlotIsStoredNamedAndCachedAndOpensThePickerNextTime)
{
    struct Row
    {
        int slot;
        uint32_t location;      // 0x3F, bank code 2 from firmware 17
        uint8_t septets[2];
        uint32_t cabNameValue;  // getCabName: 6 x 1024 + slot
    };
    const Row rows[] = { { 17, 2065, { 0x11, 0x10 }, 6161 }, { 5, 2053, { 0x05, 0x10 }, 6149 } };

    SimIdentity identity;
    identity.firmwareMajor = 18;
    identity.markII = true;
    connectWith (identity);
    setGlobalOnUnit (37, 2.0f); // Plenara: the "User 3 (PN)" bank
    openAndFetch();
    setName ("My Cab");
    auto* picker = window().getContent()->getPicker();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.slot);
        dialog().openSavePicker();
        ASSERT_TRUE (picker->isVisible());
        unit->clearLog();
        picker->setResultPicked ({ 6 * 1024 + row.slot });
        testsupport::pumpPending();
        EXPECT_FALSE (picker->isVisible());
        EXPECT_EQ (dialog().getSaveBank(), 6);
        EXPECT_EQ (dialog().getSaveSlot(), row.slot);
        EXPECT_EQ (dialog().getCaptureLocation(), row.location);

        ASSERT_TRUE (pollUntil ([&] {
            for (const auto& r : received())
                if (r.function == 0x01 && r.envelope.command == 75)
                    return true;
            return false;
        }));
        const auto log = received();
        int target = -1, store = -1, cabName = -1;
        for (int i = 0; i < (int) log.size(); ++i)
        {
            if (log[(size_t) i].function == 0x3F && target < 0)
                target = i;
            if (log[(size_t) i].function == 0x40 && log[(size_t) i].subCode == 3 && store < 0)
                store = i;
            if (log[(size_t) i].function == 0x01 && log[(size_t) i].envelope.command == 75 && cabName < 0)
                cabName = i;
        }
        ASSERT_GE (target, 0);
        EXPECT_LT (target, store);
        EXPECT_LT (store, cabName);
        EXPECT_EQ (log[(size_t) target].payload[0], row.septets[0]);
        EXPECT_EQ (log[(size_t) target].payload[1], row.septets[1]);
        EXPECT_EQ (log[(size_t) cabName].envelope.value, row.cabNameValue);

        // The unit stored it; the name reached the editor's cache.
        const auto stored = onUnit ([&] (SimUnitState& s) {
            juce::String n;
            uint32_t kind = 0;
            s.cabinets.getName (SimCabinetStore::user3, row.slot, s.identity, n, kind);
            return n;
        });
        EXPECT_EQ (stored, "My Cab");
        ASSERT_TRUE (pollUntil ([&] {
            juce::String cached;
            int32_t kind = 0;
            return manager()->getCabSlot (cabBankUser3, row.slot, cached, kind) && cached == "My Cab";
        }));

        dialog().openSavePicker();
        EXPECT_EQ (picker->getCurrentId(), 6 * 1024 + row.slot);
        picker->closePicker();
    }
}

TEST_F (IrCaptureDialogTest, TheNameSentIsTrimmedCutTo31CharactersOrUnnamed)
{
    struct Row
    {
        juce::String typed;
        juce::String sent;
    };
    const juce::String forty ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    const Row rows[] = { { forty, forty.substring (0, 31) }, { "   ", "unnamed" }, { "  Boxed In  ", "Boxed In" } };
    connectWith();
    openAndFetch();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        setName (row.typed);
        unit->clearLog();
        dialog().sendCaptureName();
        ASSERT_TRUE (pollUntil ([&] { return engine().targetName == row.sent; }));
        const auto log = received();
        for (const auto& r : log)
            if (r.function == 0x3F)
            {
                EXPECT_EQ (r.payload.size(), 33u);
            }
    }
}

TEST_F (IrCaptureDialogTest, TheIrTypeSwapsTheTimeGraphsAndThePickersBanks)
{
    struct Row
    {
        float irType;
        bool plenara;
        juce::Array<int> bankKinds;
    };
    const Row rows[] = { { 0.0f, false, { 2, 3 } }, { 2.0f, true, { 6 } }, { 1.0f, false, { 2, 3 } } };
    SimIdentity identity;
    identity.markII = true;
    connectWith (identity);
    openAndFetch();
    auto* picker = window().getContent()->getPicker();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.irType);
        setGlobalOnUnit (37, row.irType);
        ASSERT_TRUE (pollUntil ([&] { return dialog().isPlenaraType() == row.plenara
                                             && dialog().getGraph (1)->isVisible() == ! row.plenara
                                             && dialog().getGraph (2)->isVisible() == row.plenara; }));
        dialog().openSavePicker();
        ASSERT_TRUE (picker->isVisible());
        // The banks' slots, each labelled with its bank's prefix.
        ASSERT_GT (picker->getNumItems(), 0);
        juce::Array<int> bankKinds;
        for (int i = 0; i < picker->getNumItems(); ++i)
            bankKinds.addIfNotAlreadyThere (picker->getItem (i)->id / 1024);
        EXPECT_EQ (bankKinds, row.bankKinds);
        EXPECT_TRUE (picker->getItem (0)->number.startsWith (row.plenara ? "UPN1." : "U1."));
        if (! row.plenara)
        {
            EXPECT_TRUE (picker->getItem (picker->getNumItems() - 1)->number.startsWith ("U2."));
        }
        picker->closePicker();
    }
}

TEST_F (IrCaptureDialogTest, ControlEventsReachTheUnitAsTheirKinds)
{
    connectWith();
    openAndFetch();
    auto* method = dialog().findControl (1, IrCaptureDialog::methodParam);
    auto* delay = dialog().findControl (1, IrCaptureDialog::delayParam);
    ASSERT_NE (method, nullptr);
    ASSERT_NE (delay, nullptr);
    auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (method);
    ASSERT_NE (dropDown, nullptr);
    ASSERT_NE (dynamic_cast<QVLRotaryKnob*> (delay), nullptr);
    // The user's choice of the second method: the drop-down's event 4.
    int chosen = -1;
    for (int i = 0; i < dropDown->getItemCount(); ++i)
    {
        int id = -1;
        if (dropDown->getItemIdAt (i, id) && id == 1)
            chosen = i;
    }
    ASSERT_GE (chosen, 0);
    dropDown->setPendingIndex (chosen);
    testsupport::pumpPending();

    struct Row
    {
        QVLEffectParam* control;
        int code;
        uint32_t kind;
    };
    const Row rows[] = { { method, 2, 9 }, { delay, 2, 82 }, { delay, 4, 82 }, { delay, 5, 10 }, { delay, 6, 12 },
                         { delay, 7, 11 }, { delay, 8, 13 }, { delay, 9, 15 }, { delay, 10, 9 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.code) + " on " + juce::String (row.control->getParamId()));
        unit->clearLog();
        dialog().handleControlEvent (*row.control, row.code);
        ASSERT_TRUE (pollUntil ([&] {
            for (const auto& r : received())
                if (r.function == 0x01 && r.envelope.command == row.kind && r.envelope.firstArg == 1
                    && r.envelope.secondArg == row.control->getParamId())
                    return true;
            return false;
        }));
    }
    // The drop-down's choice arrived as the unit's value index.
    ASSERT_TRUE (pollUntil ([&] {
        SimParamReading reading;
        onUnit ([&] (SimUnitState& s) { return s.readParameter (1, IrCaptureDialog::methodParam, reading); });
        return std::lround (reading.plain) == 1;
    }));
    // And the mic-and-DI diagram shows for it.
    ASSERT_TRUE (pollUntil ([&] { return dialog().findWidget ("imageMethod1")->isVisible(); }));
    EXPECT_FALSE (dialog().findWidget ("imageMethod0")->isVisible());
}

TEST_F (IrCaptureDialogTest, SkinWidgetsAndControlsArePlacedInTheContentArea)
{
    connectWith();
    openFromCommand();
    ASSERT_NE (dialog().getTestButton(), nullptr);
    EXPECT_EQ (dialog().getTestButton()->getPosition(), juce::Point<int> (615, 235));
    auto* method = dynamic_cast<juce::Component*> (dialog().findControl (1, IrCaptureDialog::methodParam));
    ASSERT_NE (method, nullptr);
    EXPECT_EQ (method->getPosition(), juce::Point<int> (80, 166));
    auto* exit = dialog().getExitLabel();
    ASSERT_NE (exit, nullptr);
    EXPECT_EQ (exit->getText(), "EXIT");
    EXPECT_EQ (exit->getRight(), 1280);
    EXPECT_GT (exit->getWidth(), 20);
    EXPECT_EQ (exit->getY(), 0);
    EXPECT_EQ (exit->getHeight(), 28);
    EXPECT_EQ (dialog().findWidget ("labelTitle")->getBounds(), juce::Rectangle<int> (0, 0, 1280, 28));
    EXPECT_EQ (dialog().getParameterControls().size(), 5);
    // The three help buttons over the diagram and the graphs stay on top.
    for (auto name : { "btnHelpDiagram", "btnHelpPlotFreq", "btnHelpPlotTime" })
    {
        ASSERT_NE (dialog().getHelpButton (name), nullptr) << name;
        EXPECT_TRUE (dialog().getHelpButton (name)->isAlwaysOnTop()) << name;
    }
    EXPECT_EQ (dialog().getHelpButton ("btnHelpTest")->getPosition(), juce::Point<int> (711, 242));
}

TEST_F (IrCaptureDialogTest, ASkinThatNamesAWidgetTwiceBuildsItOnce)
{
    connectWith();
    auto* section = app->get().getSkinManager()->getRootElement()->getChildByName ("IrCaptureDialog");
    ASSERT_NE (section, nullptr);
    const juce::StringArray repeated { "labelTitle", "labelExit", "btnTest", "editName", "graphFreq",
                                       "progressBar", "btnHelpTest", "labelName" };
    for (const auto& name : repeated)
    {
        auto* widget = section->getChildByAttribute ("name", name);
        ASSERT_NE (widget, nullptr) << name;
        section->addChildElement (new juce::XmlElement (*widget));
    }

    openFromCommand();
    ASSERT_TRUE (dialog().isVisible());
    const std::pair<const char*, juce::Component*> owned[] = {
        { "labelTitle", nullptr },
        { "labelExit", dialog().getExitLabel() },
        { "btnTest", dialog().getTestButton() },
        { "editName", dialog().getNameField() },
        { "graphFreq", dialog().getGraph (0) },
        { "progressBar", dialog().getProgressBar() },
        { "btnHelpTest", dialog().getHelpButton ("btnHelpTest") },
        { "labelName", nullptr },
    };
    for (const auto& [name, component] : owned)
    {
        SCOPED_TRACE (name);
        auto* found = dialog().findWidget (name);
        ASSERT_NE (found, nullptr);
        if (component != nullptr)
        {
            ASSERT_EQ (found, component);
        }
        EXPECT_EQ (found->getParentComponent(), &dialog());
    }
    // Every child is one of the dialog's live widgets, each once.
    juce::Array<juce::Component*> seen;
    for (auto* child : dialog().getChildren())
    {
        EXPECT_FALSE (seen.contains (child));
        seen.add (child);
    }
}

TEST_F (IrCaptureDialogTest, ExportWritesTheSyxAndTheIrFileAndKeepsTheFolder)
{
    connectWith();
    openAndFetch();
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("IR");
    ASSERT_TRUE (folder.createDirectory());

    struct Row
    {
        juce::String name;      // in the name field
        juce::String chosen;    // the file chosen
        juce::String written;   // the ".syx" written (the extension added)
        juce::String companion; // the ".ir" written
    };
    const Row rows[] = { { "My Cab", "My Cab.syx", "My Cab.syx", "My Cab.ir" },
                         { "", ".syx", ".syx", ".syx.ir" },
                         { "Raw", "Raw", "Raw.syx", "Raw.ir" },
                         // The ".ir" may not replace the ".syx" just written.
                         { "cab", "cab.ir", "cab.ir.syx", "cab.ir.ir" } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.chosen);
        setName (row.name);
        prompts.answerFile (folder.getChildFile (row.chosen));
        click (dialog().getExportButton());
        ASSERT_TRUE (pollUntil ([&] { return folder.getChildFile (row.companion).existsAsFile(); }));
        EXPECT_EQ (settings()->mruDirectory, folder.getFullPathName() + "/");

        juce::MemoryBlock syx;
        ASSERT_TRUE (folder.getChildFile (row.written).loadFileAsData (syx));
        EXPECT_EQ (syx, dialog().getExportSysEx());

        juce::MemoryBlock image;
        ASSERT_TRUE (folder.getChildFile (row.companion).loadFileAsData (image));
        std::vector<double> samples;
        int count = 0;
        bool processed = true;
        juce::String name;
        ASSERT_TRUE (readIrFileData (image, samples, count, processed, name));
        EXPECT_EQ (count, (int) SimIrCapture::standardSamples);
        EXPECT_EQ (samples, dialogSamples());
        EXPECT_EQ (name.trimEnd(), row.name);
        EXPECT_FALSE (processed);
    }

    // The start file is the name plus ".syx" in the stored folder; Cancel
    // writes nothing.
    setName ("Next");
    const auto before = folder.findChildFiles (juce::File::findFiles, false).size();
    click (dialog().getExportButton());
    runTicks (2);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), before);
}

TEST_F (IrCaptureDialogTest, ExportWritesWhatTheDialogHeldWhenTheChooserOpened)
{
    connectWith();
    openAndFetch();
    setName ("Held");
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("IR");
    ASSERT_TRUE (folder.createDirectory());
    const auto heldSysEx = dialog().getExportSysEx();
    const auto heldSamples = dialogSamples();

    // While the chooser is open the unit captures anew and the dialog
    // fetches the new results.
    prompts.answerFile (folder.getChildFile ("Held.syx"));
    prompts.runWhileNextShown ([&] {
        const int fetched = countSubCode (5);
        onUnit ([] (SimUnitState& s) {
            auto& e = s.extension<SimIrCapture>();
            for (auto& sample : e.samples)
                sample = sample * 0.5f + 0.25f;
            e.busyState = 3;
            e.remainingBusy = 1;
            return 0;
        });
        ASSERT_TRUE (pollUntil ([&] { return countSubCode (5) > fetched; }, 40000));
    });
    click (dialog().getExportButton());
    ASSERT_TRUE (pollUntil ([&] { return folder.getChildFile ("Held.ir").existsAsFile(); }));

    juce::MemoryBlock syx;
    ASSERT_TRUE (folder.getChildFile ("Held.syx").loadFileAsData (syx));
    EXPECT_TRUE (syx == heldSysEx);
    juce::MemoryBlock image;
    ASSERT_TRUE (folder.getChildFile ("Held.ir").loadFileAsData (image));
    std::vector<double> samples;
    int count = 0;
    bool processed = true;
    juce::String name;
    ASSERT_TRUE (readIrFileData (image, samples, count, processed, name));
    EXPECT_EQ (samples, heldSamples);
}

TEST_F (IrCaptureDialogTest, TheCompanionFileOfAChosenName)
{
    const juce::File folder ("/tmp/ir");
    struct Row
    {
        const char* chosen;
        const char* companion;
    };
    const Row rows[] = { { "My Cab.syx", "My Cab.ir" }, { ".syx", ".syx.ir" }, { "Raw", "Raw.ir" },
                         { "a.b.syx", "a.b.ir" }, { "cab.ir", "cab.ir.ir" } };
    for (const auto& row : rows)
        EXPECT_EQ (IrCaptureDialog::companionIrFile (folder.getChildFile (row.chosen)), folder.getChildFile (row.companion))
            << row.chosen;
}

TEST_F (IrCaptureDialogTest, TheMenuCommandOpensItOverTheWindowAndEscapeClosesIt)
{
    connectWith();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    auto* content = window().getContent();
    content->getPreferences()->showDialog();
    ASSERT_TRUE (content->getPreferences()->isVisible());

    target().performFromMenu (2536);
    EXPECT_TRUE (promptTexts().isEmpty()); // no "Coming soon."
    EXPECT_FALSE (content->getPreferences()->isVisible());
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_EQ (content->getOpenDialog(), &dialog());
    EXPECT_EQ (dialog().getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    ASSERT_TRUE (pollUntil ([&] { return dialog().getStatusReplyCount() > 0 && ! dialog().getIrSamples().isEmpty(); }));

    // Escape closes it; the Scratchpad's names are read again.
    int cabNameEnds = 0;
    struct EndListener : juce::ChangeListener
    {
        K3DeviceManager* manager;
        int* count;
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            if (manager->getEvent (nullptr, nullptr) == 22)
                ++*count;
        }
    } listener;
    listener.manager = manager();
    listener.count = &cabNameEnds;
    manager()->addChangeListener (&listener);
    // On a loaded machine the window's own focus can come back after the
    // dialog asked for it, and take it away again.
    ASSERT_TRUE (pollUntil ([&] {
        if (! dialog().hasKeyboardFocus (true))
            dialog().grabKeyboardFocus();
        return dialog().hasKeyboardFocus (true);
    }));
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (content->getOpenDialog(), nullptr);
    EXPECT_EQ (dialog().getNumChildComponents(), 0);
    ASSERT_TRUE (pollUntil ([&] { return cabNameEnds > 0; }));
    manager()->removeChangeListener (&listener);

    // The capture's state survives closing.
    const int replies = dialog().getStatusReplyCount();
    openFromCommand();
    EXPECT_GE (dialog().getStatusReplyCount(), replies);
    EXPECT_FALSE (dialog().getIrSamples().isEmpty());

    // EXIT closes it too.
    auto* exit = dialog().getExitLabel();
    ASSERT_NE (exit, nullptr);
    input->click (*exit, exit->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pollUntil ([&] { return ! dialog().isVisible(); }));
    EXPECT_EQ (content->getOpenDialog(), nullptr);
}

TEST_F (IrCaptureDialogTest, TheCabNameIsAskedWhateverTheStoreAnswers)
{
    connectWith();
    openAndFetch();
    setName ("Refused");
    // The unit refuses the store: the name is asked all the same.
    onUnit ([] (SimUnitState& s) { s.extension<SimIrCapture>().forcedStoreStatus = 2; return 0; });
    auto* picker = window().getContent()->getPicker();
    dialog().openSavePicker();
    ASSERT_TRUE (picker->isVisible());
    unit->clearLog();
    picker->setResultPicked ({ 2 * 1024 + 3 });
    testsupport::pumpPending();
    EXPECT_EQ (dialog().getSaveBank(), 2);
    EXPECT_EQ (dialog().getSaveSlot(), 3);
    ASSERT_TRUE (pollUntil ([&] {
        for (const auto& r : received())
            if (r.function == 0x01 && r.envelope.command == 75 && r.envelope.value == 2 * 1024 + 3)
                return true;
        return false;
    }));
    EXPECT_EQ (countSubCode (3), 1);
    // And the refusal is told.
    ASSERT_TRUE (pollUntil ([&] { return ! prompts.getShown().empty(); }));
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getShown()[0].title, "IR Capture");
    EXPECT_EQ (prompts.getShown()[0].text, "Save Cab to Tarqon failed: the unit did not store the cab (status 2).");

    // A store the unit takes is not questioned.
    onUnit ([] (SimUnitState& s) { s.extension<SimIrCapture>().forcedStoreStatus = 0; return 0; });
    prompts.clearShown();
    dialog().openSavePicker();
    picker->setResultPicked ({ 2 * 1024 + 4 });
    testsupport::pumpPending();
    ASSERT_TRUE (pollUntil ([&] { return countSubCode (3) == 2; }));
    runTicks (5);
    EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");
}

TEST_F (IrCaptureDialogTest, AStoreTheUnitNeverAnswersIsToldAndTheNameIsAskedAgain)
{
    connectWith();
    openAndFetch();
    setName ("Silent");
    auto* picker = window().getContent()->getPicker();
    dialog().openSavePicker();
    ASSERT_TRUE (picker->isVisible());
    prompts.clearShown();
    unit->clearLog();
    // The unit takes the name but never answers the store.
    unit->setSilentFunction (0x40, true);
    picker->setResultPicked ({ 2 * 1024 + 5 });
    testsupport::pumpPending();
    ASSERT_TRUE (pollUntil ([&] { return countSubCode (3) == 1; }));

    // The program's clock runs on until the store times out.
    ASSERT_TRUE (pollUntil ([&] { return ! prompts.getShown().empty(); }, 60000));
    unit->setSilentFunction (0x40, false);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getShown()[0].title, "IR Capture");
    EXPECT_EQ (prompts.getShown()[0].text,
               "Save Cab to Tarqon failed: the unit did not answer, so the cab may not be stored.");
    ASSERT_TRUE (pollUntil ([&] {
        for (const auto& r : received())
            if (r.function == 0x01 && r.envelope.command == 75 && r.envelope.value == 2 * 1024 + 5)
                return true;
        return false;
    }));
}

TEST_F (IrCaptureDialogTest, HelpButtonsShowTheirTexts)
{
    connectWith();
    openFromCommand();
    // The unit's capture method (mic only) has arrived.
    ASSERT_TRUE (pollUntil ([&] { return dialog().findWidget ("imageMethod0")->isVisible(); }));
    struct Row
    {
        const char* button;
        const char* start;
        const char* end;
    };
    const Row rows[] = { { "btnHelpMethod", "CAPTURE METHOD\n\nTwo different methods", "even a regular guitar amp." },
                         { "btnHelpProcessing", "IR PROCESSING\n\nThe default setting", "different types of IRs.\n" },
                         { "btnHelpTest", "TEST\n\nThe TEST button", "signal level.  If required, you can trim Tarqon Input 2 levels under SETUP: I/O : Input." },
                         { "btnHelpDiagram", "MIC ONLY\n\nThe \"Mic Only\" setup", "adds unwanted tonal coloration." },
                         { "btnHelpExport", "SAVE FILES TO COMPUTER\n\n", "available from quorvel-audio.example." } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.button);
        prompts.clearShown();
        auto* button = dialog().getHelpButton (row.button);
        ASSERT_NE (button, nullptr);
        dialog().buttonClicked (button);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
        EXPECT_TRUE (shown[0].text.startsWith (row.start)) << shown[0].text;
        EXPECT_TRUE (shown[0].text.endsWith (row.end)) << shown[0].text;
    }
    // With the mic-and-DI method the diagram's help tells of that setup.
    setGlobalOnUnit (38, 1.0f);
    ASSERT_TRUE (pollUntil ([&] { return dialog().findWidget ("imageMethod1")->isVisible(); }));
    EXPECT_TRUE (dialog().getHelpText (dialog().getHelpButton ("btnHelpDiagram")).startsWith ("MIC + DI\n\nThe \"Mic + DI\" setup"));
    EXPECT_TRUE (dialog().getHelpText (dialog().getHelpButton ("btnHelpType")).contains (juce::String::fromUTF8 ("Hyvona\xe2\x84\xa2")));
}

TEST_F (IrCaptureDialogTest, TheDialogWithBothGraphsDrawnLooksFinished)
{
    connectWith();
    openAndFetch();
    auto* freq = dialog().getGraph (0);
    auto* time = dialog().getGraph (1);
    ASSERT_NE (freq, nullptr);
    ASSERT_NE (time, nullptr);
    ASSERT_TRUE (pollUntil ([&] {
        const auto* f = freq->getDisplay()->getTrace (0);
        const auto* t = time->getDisplay()->getTrace (1);
        return f != nullptr && f->valueCount == 128 && t != nullptr && t->valueCount == 128
               && dialog().findWidget ("imageMethod0")->isVisible();
    }));
    // The unit's time trace: its first point is the silence before the
    // response, its peak 1.
    const auto* t = time->getDisplay()->getTrace (1);
    EXPECT_NEAR (t->values[0], 0.0f, 1.0e-6f);
    float peak = 0.0f;
    for (int i = 0; i < 128; ++i)
        peak = std::max (peak, std::abs (t->values[i]));
    EXPECT_NEAR (peak, 1.0f, 0.2f);

    auto& content = *window().getContent();
    for (const double scale : { 1.0, 1.5 })
    {
        SCOPED_TRACE (scale);
        const int border = window().getBorderThickness().getLeft();
        if (scale > 1.0)
            content.setSize ((1280 + 2 * border) * 3 / 2, 1398);
        testsupport::pumpPending();
        const double s = content.getWindowScale();
        const auto at = [s] (int x, int y) { return juce::Point<int> (juce::roundToInt (x * s), juce::roundToInt (y * s)); };
        const auto shot = testsupport::takeSnapshot (content, scale > 1.0 ? "ir-capture-dialog-1.5" : "ir-capture-dialog",
                                                     testsupport::darkBackground);
        // The title strip of the panel, the content area, a step disc, the
        // name field's black well, the frequency trace in its colour.
        auto p = at (300, 12);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff444444), 3));
        p = at (20, 90);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff2d2d2d), 3));
        p = at (66, 132);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff888888), 3));
        p = at (610, 132);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff888888), 3));
        p = at (50, 200);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff212121), 3));
        const auto graphArea = freq->getBoundsInParent().toDouble() * s;
        EXPECT_GT (shot.countPixels (graphArea.toNearestInt(), juce::Colour (0xff00ccff), 40), 60);
        const auto timeArea = time->getBoundsInParent().toDouble() * s;
        EXPECT_GT (shot.countPixels (timeArea.toNearestInt(), juce::Colour (0xff00ccff), 40), 60);
    }
    content.setSize (1280, 932);
}
} // namespace apptest::ircapturedialogtest
