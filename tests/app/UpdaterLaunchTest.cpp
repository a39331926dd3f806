// The firmware updater opened from the editor (command 1300, a firmware file
// dropped on the main window): the modal "Quorvel-Bot" window on the
// editor's ports, the page intervals while it is open, the refreshes after it
// closes, and the disconnect that closes it, against the simulated unit
// through the real transport and engine.

#include "ConnectedUnitFixture.h"

#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimFirmwareImage.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "support/TestPaths.h"
#include "support/WidgetWindow.h"
#include "updater/device/SendSheets.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/dialog/SheetAnswerer.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/panels/qbSheet.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/RectTextButton.h"

#include <array>
#include <gtest/gtest-spi.h>
#include <cmath>
#include <functional>
#include <vector>

#include "support/LogCapture.h"
#include "support/ModalActs.h"
#include "support/QuitRegisterRows.h"
#include "ConnectionGateWalk.h"

namespace updaterlaunchtest
{
namespace
{
using Intervals = std::array<juce::int32, Tier3GlobalConfiguration::numRefreshIntervals>;

using updaterdialogtest::SheetAnswerer;

std::vector<uint32_t> imageWords (int count)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < count; ++i)
        words.push_back (static_cast<uint32_t> (i) * 2654435761u);
    return words;
}

class UpdaterLaunchTest : public apptest::ConnectedUnitFixture
{
protected:
    // Escape, as the window's key handling sees it.
    static void pressEscape (juce::DialogWindow& w) { static_cast<juce::Component&> (w).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }

    bool isQueued (OperationId id)
    {
        auto& op = manager()->getOperation (id);
        return manager()->getRunQueue().contains (&op) || op.isRunning();
    }

    static juce::Component& widget (QuorvelBotDialog& d, const char* name)
    {
        auto* c = d.getWidget (name);
        EXPECT_NE (c, nullptr) << name;
        static juce::Component none;
        return c != nullptr ? *c : none;
    }

    // Runs `act` from the message loop once the updater's window shows. The
    // editor opens it modally from its own message-loop call, so a test acts
    // inside that modal loop; `act` sees the dialog and its window and ends
    // by closing the window or having it closed. An act that fails (an
    // ASSERT that returns from it) closes the window at once, and one that
    // returns and leaves it open fails once leftOpenMs have passed and
    // closes it: the modal loop ends either way, and the test fails in
    // seconds instead of waiting in it for CTest's time-out.
    void whenUpdaterShows (std::function<void (QuorvelBotDialog*, juce::DialogWindow*)> act, int leftOpenMs = 10000)
    {
        updaterPoll = [this, act = std::move (act), leftOpenMs] {
            auto& c = *window().getContent();
            auto* dialog = c.getUpdaterDialog();
            auto* w = c.getUpdaterWindow();
            if (dialog == nullptr || w == nullptr || ! w->isShowing())
                return juce::Timer::callAfterDelay (5, updaterPoll);
            testsupport::actInModal (*w, [&] { act (dialog, w); }, { false, leftOpenMs });
        };
        juce::Timer::callAfterDelay (5, updaterPoll);
    }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& data)
    {
        auto f = home->getRoot().getChildFile ("files").getChildFile (name);
        f.getParentDirectory().createDirectory();
        EXPECT_TRUE (f.replaceWithData (data.getData(), data.getSize()));
        return f;
    }

    // Opens the updater for a firmware send (a file of the unit's firmware,
    // its question answered) or for a backup; it shows on a later message.
    void openUpdaterFor (bool send)
    {
        if (send)
        {
            const auto image = SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (64 * 300), 34, 1, 16));
            const auto file = writeFile ("tarqon3-34.01.syx", image);
            prompts.answerOkCancel (true);
            ASSERT_TRUE (target().openFile (file.getFullPathName(), true));
        }
        else
        {
            target().performFromMenu (1300);
        }
    }

    // How far the send or backup has come.
    int transferProgress (bool send)
    {
        return send ? transport()->getMultiMsgTimer().getSentCount() : unit->countReceived (0x03);
    }

    // Begins the send (its Begin button) or a backup of bank A in the
    // updater shown, and waits until it is under way.
    void beginTransfer (QuorvelBotDialog* dialog, bool send)
    {
        if (send)
        {
            auto* begin = dynamic_cast<juce::Button*> (dialog->getWidget ("btnBegin"));
            ASSERT_NE (begin, nullptr);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return begin->isEnabled(); }, 20000));
            begin->triggerClick();
        }
        else
        {
            unit->setReplyDelay (2);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, 20000));
            dialog->setSendMode (false);
            dialog->beginTransfer();
            auto* panel = dynamic_cast<TarqonIIIBackupDialog*> (dialog->getBackupPanelShown());
            ASSERT_NE (panel, nullptr);
            panel->setAllItems (0);
            panel->getToggle ("PresetBankAToggle")->setToggleState (true, juce::sendNotificationSync);
            dialog->panelAccepted();
        }
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return transferProgress (send) > 3; }, 30000));
        EXPECT_TRUE (dialog->isTransferRunning());
    }

    // Waits until the send or backup has ended of itself, complete.
    bool transferCompleted (QuorvelBotDialog* dialog, bool send)
    {
        if (send)
            return testsupport::pumpUntil ([&] { return dialog->getShownResults().size() >= 1; }, 90000)
                   && dialog->sentFirmware;
        return testsupport::pumpUntil ([&] { return ! dialog->isTransferRunning(); }, 90000);
    }

    // Bank A as the unit holds it now, as a bank file of the unit.
    juce::File bankAFile()
    {
        juce::MemoryBlock bank;
        for (int slot = 0; slot < 128; ++slot)
        {
            SysExRequest request (3000);
            buildGetPresetDump (request, { 0, slot, 0 }, 16);
            for (const auto& reply : unit->respondTo (request.message))
                bank.append (reply.getRawData(), (size_t) reply.getRawDataSize());
        }
        return writeFile ("bank-a.syx", bank);
    }

    // The bank sheet answered as a person does: bank C chosen, Send.
    static void sendToBankC (qbSheet& s)
    {
        auto* combo = dynamic_cast<juce::ComboBox*> (s.findChildWithID (sendsheets::sendToComboId));
        EXPECT_NE (combo, nullptr);
        if (combo == nullptr)
            return s.exitModalState (0);
        combo->setSelectedId (3, juce::sendNotificationSync);
        s.getPrimaryButton()->triggerClick();
    }

    // Opens the updater from the editor, sends the file (its sheets
    // answered by the test's SheetAnswerer), hands the dialog to `sent` once
    // the send has ended, and closes the updater.
    void sendFromTheUpdater (const juce::File& file, const std::function<void (QuorvelBotDialog&)>& sent)
    {
        bool done = false;
        target().performFromMenu (1300);
        whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, 20000));
            dialog->openFileToSend (file.getFullPathName());
            dialog->beginTransfer();
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog->getShownResults().size() >= 1; }, 90000));
            sent (*dialog);
            done = true;
            pressEscape (*w);
        }, 120000);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! window().getContent()->hasUpdaterDialog(); }, 180000));
    }

private:
    std::function<void()> updaterPoll;
};

// The fixture's content, once the application runs.
#define CONTENT (*window().getContent())
}

TEST_F (UpdaterLaunchTest, Command1300OpensTheUpdaterModallyOnTheEditorsPorts)
{
    connectIdle();
    auto& c = CONTENT;
    ASSERT_FALSE (c.hasUpdaterDialog());
    ASSERT_TRUE (pollUntil ([&] { return settings()->refreshIntervals[0] == 750; }));
    prompts.clearShown();

    target().performFromMenu (1300);
    EXPECT_FALSE (c.hasUpdaterDialog()) << "later, from the message loop";

    bool checked = false;
    whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
        EXPECT_TRUE (w->isCurrentlyModal());
        EXPECT_EQ (w->getName(), "Quorvel-Bot");
        EXPECT_EQ (w->getBackgroundColour(), juce::Colour (0xffd3d3d3));
        EXPECT_FALSE (w->isResizable());
        EXPECT_FALSE (w->isUsingNativeTitleBar());
        EXPECT_FALSE (dialog->portsSelectable);
        EXPECT_EQ (dialog->getModel().id, 16);
        EXPECT_EQ (dialog->getInputPortName(), portName);
        EXPECT_EQ (dialog->getOutputPortName(), portName);

        // The window as a person sees it, once the unit answered.
        EXPECT_TRUE (testsupport::pumpUntil ([&] {
            auto* line = dynamic_cast<QVLLabelComponent*> (dialog->getWidget ("labelConnected"));
            return dialog->isDeviceIdentified() && line != nullptr && line->getText().contains ("Firmware");
        }, 20000));
        auto* line = dynamic_cast<QVLLabelComponent*> (dialog->getWidget ("labelConnected"));
        EXPECT_EQ (line->getText(), juce::String (juce::CharPointer_UTF8 ("Connected \xe2\x80\x94 Firmware 33.00")));
        EXPECT_EQ (settings()->refreshIntervals, Intervals {}) << "no page asks while the updater is open";
        // A second launch changes nothing, not even the stored path.
        c.launchFirmwareUpdater ("/tmp/other.syx");
        EXPECT_TRUE (c.getFirmwareFilePath().isEmpty());

        const auto shot = testsupport::takeSnapshot (*w, "updater-window-from-editor");
        const auto at = dialog->getScreenPosition() - w->getScreenPosition();
        EXPECT_TRUE (shot.hasColourAt (at.x + 600, at.y + 240, juce::Colour (0xff1d1d1d))) << "background";
        for (const int y : { 47, 291, 403 })
            EXPECT_TRUE (shot.hasColourAt (at.x + 258, at.y + y, juce::Colour (0xffd2d2d2))) << "disc at " << y;
        EXPECT_TRUE (shot.hasColourAt (at.x + 296, at.y + 88, juce::Colour (0xff94471a), 24)) << "the Send tab on";
        EXPECT_GT (shot.countPixels ({ at.x + 573, at.y + 118, 260, 26 }, juce::Colour (0xffaaaaaa), 40), 20);
        EXPECT_TRUE (shot.hasColourAt (at.x + 395, at.y + 443, juce::Colour (0xff0c0c0c))) << "the progress field";
        EXPECT_GT (shot.countPixels ({ at.x + 229, at.y + 514, 610, 20 }, juce::Colour (0xff979797), 40), 20);
        EXPECT_GT (shot.countPixels ({ 0, 0, w->getWidth(), at.y }, juce::Colour (0xff161616), 4), 100) << "its title bar";

        checked = true;
        pressEscape (*w);
    });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return checked && ! c.hasUpdaterDialog(); }, 60000));

    EXPECT_FALSE (c.hasUpdaterDialog());
    ASSERT_TRUE (pollUntil ([&] { return settings()->refreshIntervals[0] == 750; }));
    EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");
}

TEST_F (UpdaterLaunchTest, ADroppedFirmwareOpensLoadedIsSentAndQueuesNoRefresh)
{
    connectIdle();
    auto& c = CONTENT;
    unit->withState ([] (SimUnitState& s) {
        s.extension<SimFirmware::State>().programmingDelayMs = 50;
        return 0;
    });
    const auto image = SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (64 * 1500), 34, 1, 16));
    const auto file = writeFile ("tarqon3-34.01.syx", image);
    SheetAnswerer answers;

    prompts.answerOkCancel (true);
    ASSERT_TRUE (target().openFile (file.getFullPathName(), true));

    // Every value the dialog gives its bar, with the status line it shows
    // beside it: recorded as given, not sampled from the message loop.
    std::vector<std::pair<double, juce::String>> given;
    bool done = false;
    whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
        auto* editor = dynamic_cast<juce::TextEditor*> (dialog->getWidget ("editorDirectory"));
        auto* begin = dynamic_cast<juce::Button*> (dialog->getWidget ("btnBegin"));
        auto* bar = dynamic_cast<QVLProgressBar*> (dialog->getWidget ("progressBar"));
        ASSERT_NE (editor, nullptr);
        ASSERT_NE (begin, nullptr);
        ASSERT_NE (bar, nullptr);
        // The first tick of the updater shows the file and allows Begin.
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return editor->getText() == "tarqon3-34.01.syx"; }, 20000))
            << editor->getText();
        EXPECT_TRUE (begin->isEnabled());
        EXPECT_TRUE (c.getFirmwareFilePath().isEmpty());

        bar->onValueGiven = [&given, dialog] (double value) { given.emplace_back (value, dialog->getStatusText()); };
        struct Unhook
        {
            QVLProgressBar& bar;
            ~Unhook() { bar.onValueGiven = nullptr; }
        } const unhook { *bar };
        const auto givenWhileSending = [&] (double point) {
            for (const auto& [value, text] : given)
                if (text == "Transferring SysEx..." && value >= point && value < 1.0)
                    return true;
            return false;
        };
        begin->triggerClick();
        const auto& sender = transport()->getMultiMsgTimer();
        // The bar rises while the image goes out. The transfer waits at two
        // points of it (the unit holds its answer there) until the dialog
        // has given the bar a value past each: a loaded machine cannot run
        // past them before the dialog's poll comes round.
        const auto dataFunction = static_cast<uint8_t> (SimFirmware::firmwareHeader + 1);
        for (const double point : { 0.25, 0.5 })
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return sender.getProgress() >= point; }, 90000))
                << sender.getProgress();
            unit->setHeldReplies (dataFunction, true);
            const bool shown = testsupport::pumpUntil ([&] { return givenWhileSending (point); }, 30000);
            unit->setHeldReplies (dataFunction, false);
            ASSERT_TRUE (shown) << point << ": " << sender.getProgress() << ", " << dialog->getStatusText();
        }
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog->getShownResults().size() >= 1; }, 90000));
        EXPECT_TRUE (dialog->sentFirmware);
        // The post-transfer sheet came up over the window.
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return answers.getTexts().size() >= 1; }, 30000));
        done = true;
        pressEscape (*w);
    });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! c.hasUpdaterDialog(); }, 120000));

    // While the status line read as sending, the bar was given rising values
    // up to the full bar, two of them (at least) between empty and full.
    // (Once the last message is out, the sender's count of it is its own
    // affair: its 0.999 when done can reach the bar after its 1.0 while the
    // status line still reads as sending.)
    std::vector<double> progress;
    for (const auto& [value, text] : given)
    {
        if (text != "Transferring SysEx...")
            continue;
        progress.push_back (value);
        if (value >= 1.0)
            break;
    }
    int between = 0;
    for (size_t i = 0; i < progress.size(); ++i)
    {
        between += progress[i] > 0.0 && progress[i] < 1.0 ? 1 : 0;
        if (i > 0)
        {
            EXPECT_GE (progress[i], progress[i - 1]) << i;
        }
    }
    EXPECT_GE (between, 2) << "a rising bar";
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 1);
    EXPECT_FALSE (isQueued (OperationId::refreshPresetNames));
    EXPECT_FALSE (isQueued (OperationId::refreshCabinetNames));
}

TEST_F (UpdaterLaunchTest, APresetBankSentFromTheUpdaterQueuesThePresetNames)
{
    connectIdle();
    const auto file = bankAFile();
    SheetAnswerer answers;
    answers.then (sendToBankC);
    sendFromTheUpdater (file, [] (QuorvelBotDialog& dialog) {
        EXPECT_TRUE (dialog.refreshPresetNames);
        EXPECT_FALSE (dialog.sentFirmware);
    });
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_TRUE (isQueued (OperationId::refreshPresetNames));
    EXPECT_FALSE (isQueued (OperationId::refreshCabinetNames));
}

TEST_F (UpdaterLaunchTest, ADisconnectClosesAnIdleUpdaterButNotABusyOne)
{
    connectIdle();
    auto& c = CONTENT;

    for (const bool busy : { true, false })
    {
        SCOPED_TRACE (busy);
        bool done = false;
        target().performFromMenu (1300);
        whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow*) {
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, 20000));
            if (busy)
            {
                // A backup in flight that the unit does not answer.
                unit->setSilentFunction (0x03, true);
                dialog->setSendMode (false);
                dialog->beginTransfer();
                if (auto* panel = dynamic_cast<TarqonIIIBackupDialog*> (dialog->getBackupPanelShown()))
                {
                    panel->setAllItems (0);
                    panel->getToggle ("PresetToggle")->setToggleState (true, juce::sendNotificationSync);
                }
                dialog->panelAccepted();
                EXPECT_TRUE (dialog->isBusy());
            }
            // The unit goes: the editor's window disconnects. The updater's
            // own tick is stopped, so that its backup stays in flight.
            c.getUpdaterDialog()->stopTimer();
            unit->unplug();
            EXPECT_TRUE (pollUntil ([&] { return ! window().isConnected(); }, 20000));
            testsupport::pumpUntil ([] { return false; }, 200);
            if (busy)
            {
                EXPECT_TRUE (c.hasUpdaterDialog()) << "a busy updater stays";
                unit->setSilentFunction (0x03, false);
                dialog->cancelTransfer();
                done = true;
                c.closeUpdaterDialog();
            }
            else
            {
                done = true;
            }
        });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! c.hasUpdaterDialog(); }, 60000));
        // The unit comes back, and the editor reconnects on its own.
        ASSERT_TRUE (unit->plugIn());
        ASSERT_TRUE (pollUntil ([&] { return window().isConnected(); }, 30000));
        waitIdle();
    }
}

TEST_F (UpdaterLaunchTest, AnArchiveWithoutItsSkinDocumentShowsNothing)
{
    connectIdle();
    auto& c = CONTENT;
    c.setUpdaterSkinLoader ([] (SkinManager& skin) {
        // An archive holding only a picture.
        juce::MemoryOutputStream zipped;
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream ("x", 1, true), 0, "svg/a.svg", juce::Time (2026, 0, 1, 0, 0));   // a ZIP time starts in 1980
        builder.writeToStream (zipped, nullptr);
        juce::MemoryInputStream in (zipped.getData(), zipped.getDataSize(), false);
        juce::ZipFile archive (in);
        return loadUpdaterSkin (skin, archive);
    });
    prompts.clearShown();
    c.launchFirmwareUpdater ("/tmp/firmware.syx");
    testsupport::pumpPending();
    runTicks (3);
    EXPECT_FALSE (c.hasUpdaterDialog());
    EXPECT_TRUE (prompts.getShown().empty()) << promptTexts().joinIntoString ("|");
}
}

namespace updaterlaunchtest
{
// Closing the updater while a backup runs asks first; "No" keeps the backup
// going, "Yes" stops it, keeps what was received in the partial file and
// says so before the window goes.
TEST_F (UpdaterLaunchTest, ClosingDuringABackupAsksThenKeepsThePartialFile)
{
    connectIdle();
    auto& c = CONTENT;
    unit->setReplyDelay (2);
    SheetAnswerer answers;
    answers.then ([] (qbSheet& s) { s.exitModalState (0); }); // "No" the first time

    bool done = false;
    juce::File partial;
    target().performFromMenu (1300);
    whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, 20000));
        dialog->setSendMode (false);
        dialog->beginTransfer();
        auto* panel = dynamic_cast<TarqonIIIBackupDialog*> (dialog->getBackupPanelShown());
        EXPECT_NE (panel, nullptr);
        if (panel == nullptr)
            return;
        panel->setAllItems (0);
        panel->getToggle ("PresetBankAToggle")->setToggleState (true, juce::sendNotificationSync);
        dialog->panelAccepted();
        const auto base = "III-" + dynamic_cast<TarqonIIIDevice*> (dialog->getDevice())->getBackupBaseName();
        partial = juce::File (dialog->getFolder (false)).getChildFile (base + "-bank-A-partial.syx");
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 3; }, 20000));

        pressEscape (*w);
        EXPECT_TRUE (c.hasUpdaterDialog()) << "kept open";
        EXPECT_TRUE (dialog->hasReceiveRequest()) << "the backup goes on";
        const auto asked = unit->countReceived (0x03);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) > asked + 2; }, 20000));

        done = true;
        w->closeButtonPressed();
    });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! c.hasUpdaterDialog(); }, 60000));

    ASSERT_GE (answers.getTexts().size(), 3);
    EXPECT_EQ (answers.getTexts()[0], "A transfer is running. Stop it and close?");
    EXPECT_EQ (answers.getTexts()[1], "A transfer is running. Stop it and close?");
    EXPECT_EQ (answers.getTexts()[2], "Backup has been cancelled.\nPartial backup file written to disk.");
    ASSERT_TRUE (partial.existsAsFile()) << partial.getFullPathName();
    EXPECT_GT (partial.getSize(), 0);
    EXPECT_LT (unit->countReceived (0x03), 128);
    ASSERT_TRUE (pollUntil ([&] { return settings()->refreshIntervals[0] == 750; }));
}

// Closing the updater during a firmware send, and saying "Yes": the send is
// cancelled (the unit takes no image), the person is told the unit may need
// the firmware again, and the editor finds its transport's sender idle.
TEST_F (UpdaterLaunchTest, ClosingDuringAFirmwareSendCancelsItAndSaysSo)
{
    connectIdle();
    auto& c = CONTENT;
    const auto image = SimFirmware::joinFrames (SimFirmware::buildImage (16, 0x7D, imageWords (64 * 1500), 34, 1, 16));
    const auto file = writeFile ("tarqon3-34.01.syx", image);
    SheetAnswerer answers;
    prompts.answerOkCancel (true);
    ASSERT_TRUE (target().openFile (file.getFullPathName(), true));

    bool done = false;
    whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
        auto* begin = dynamic_cast<juce::Button*> (dialog->getWidget ("btnBegin"));
        EXPECT_NE (begin, nullptr);
        if (begin == nullptr)
            return;
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return begin->isEnabled(); }, 20000));
        begin->triggerClick();
        const auto& sender = transport()->getMultiMsgTimer();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return sender.getSentCount() > 20; }, 30000));
        // The rest of the image is answered slowly, so that the send is still
        // running when the close is asked and answered, however loaded the
        // machine is.
        unit->setReplyDelay (10);
        done = true;
        pressEscape (*w);
    });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! c.hasUpdaterDialog(); }, 60000));
    unit->setReplyDelay (0);

    const auto state = transport()->getMultiMsgTimer().getState();
    EXPECT_NE (state, SysExMultiMsgTimer::running);
    EXPECT_NE (state, SysExMultiMsgTimer::paused);
    ASSERT_GE (answers.getTexts().size(), 2);
    EXPECT_EQ (answers.getTexts()[0], "A transfer is running. Stop it and close?");
    EXPECT_EQ (answers.getTexts()[answers.getTexts().size() - 1],
               "The firmware transfer was stopped before it finished.\nThe Tarqon III may need the firmware sent again.");
    testsupport::pumpUntil ([] { return false; }, 300);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 0);
    ASSERT_TRUE (pollUntil ([&] { return settings()->refreshIntervals[0] == 750; }));
}

// The window manager's close of the main window (or the desktop's quit)
// reaches the quit while the updater's modal window sends or backs up: the
// quit asks first. Keep Running leaves the transfer going to its end; Stop
// and Quit stops it, logs the updater's own text and closes the updater.
TEST_F (UpdaterLaunchTest, TheWindowManagersCloseDuringATransferAsksAndBothAnswersHold)
{
    using testsupport::LogCapture;

    struct Case
    {
        const char* name;
        bool send;
        bool stop;
    };
    const Case cases[] = {
        { "firmware send, Keep Running", true, false },
        { "firmware send, Stop and Quit", true, true },
        { "backup, Keep Running", false, false },
        { "backup, Stop and Quit", false, true },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        if (app != nullptr)
        {
            input.reset();
            app->get().shutdown();
            app.reset();
        }
        unit.reset();
        quitRequests = 0;
        prompts.clearShown();
        connectIdle();
        auto& c = CONTENT;
        LogCapture log;
        SheetAnswerer answers;
        bool done = false;
        juce::String question;
        bool runningAfterKeep = false;
        bool continued = false;
        bool completed = false;

        openUpdaterFor (k.send);
        ASSERT_FALSE (HasFatalFailure());

        whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
            // How far the transfer has come.
            const auto progress = [&] { return transferProgress (k.send); };
            beginTransfer (dialog, k.send);
            EXPECT_TRUE (testsupport::registerHolds (
                window(), k.send ? MainAppWindow::RunningWriteKind::updaterSend : MainAppWindow::RunningWriteKind::updaterBackup,
                k.send ? "The firmware updater's send" : "The firmware updater's backup"));

            // The window manager closes the main window.
            prompts.clearShown();
            prompts.answerOkCancel (k.stop);
            window().closeButtonPressed();
            const auto shown = prompts.getShown();
            if (! shown.empty())
                question = shown[0].text;

            if (! k.stop)
            {
                runningAfterKeep = c.hasUpdaterDialog() && dialog->isTransferRunning();
                const auto before = progress();
                continued = testsupport::pumpUntil ([&] { return progress() > before + 2; }, 30000);
                completed = transferCompleted (dialog, k.send);
                if (k.send)
                    testsupport::pumpUntil ([&] { return answers.getTexts().size() >= 1; });
                done = true;
                pressEscape (*w);
            }
            done = true;
        });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! c.hasUpdaterDialog(); }, 180000));
        unit->setReplyDelay (0);

        const auto name = juce::String (k.send ? "The firmware updater's send" : "The firmware updater's backup");
        EXPECT_EQ (question, MainAppWindow::getRunningWritesQuestion (juce::StringArray (name)));
        if (k.stop)
        {
            EXPECT_EQ (quitRequests, 1);
            const auto text = k.send ? juce::String ("The firmware transfer was stopped before it finished.\nThe Tarqon III "
                                                     "may need the firmware sent again.")
                                     : juce::String ("Backup has been cancelled.");
            EXPECT_TRUE (log.getText().contains (text)) << log.getText();
            const auto state = transport()->getMultiMsgTimer().getState();
            EXPECT_NE (state, SysExMultiMsgTimer::running);
            EXPECT_NE (state, SysExMultiMsgTimer::paused);
            if (k.send)
            {
                EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 0);
            }
        }
        else
        {
            EXPECT_EQ (quitRequests, 0);
            EXPECT_TRUE (runningAfterKeep);
            EXPECT_TRUE (continued);
            EXPECT_TRUE (completed);
            if (k.send)
            {
                EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 1);
            }
        }
    }
}
}

namespace updaterlaunchtest
{
namespace
{
// A device object with one legacy model, so that the device menu shows its
// "LEGACY" heading.
struct LegacyDevice final : qbDevice
{
    LegacyDevice()
    {
        ModelDescriptor d;
        d.id = 200;
        d.name = "Old Unit";
        d.inputPortName = d.outputPortName = "nothing of that name";
        d.legacy = true;
        addModelDescriptor (d);
    }
    SyxFileType classifyFile (const juce::MemoryBlock&, juce::String&) override { return syxUnrecognised; }
    bool prepareSend (const juce::String&, const juce::MemoryBlock&, SendPlan&) override { return false; }
    TarqonIIIBackupDialog* getBackupPanel() override { return nullptr; }
    void buildReceiveList() override {}
    SysExRequest* buildReceiveRequests (juce::String&, juce::String&, juce::String&, double&, bool&) override
    {
        return nullptr;
    }
};
}

// The device menu opened from the updater the editor shows drops down from
// the device drop-down, at least as wide, drawn in the updater's look
// (its dark surface, border and grey "LEGACY" heading), not the editor's.
TEST_F (UpdaterLaunchTest, TheDeviceMenuDropsDownFromItsDropDownInTheUpdatersLook)
{
    connectIdle();
    auto& c = CONTENT;
    LegacyDevice legacy;
    bool checked = false;
    target().performFromMenu (1300);
    whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
        auto* look = dynamic_cast<QuorvelBotLookAndFeel*> (&dialog->getLookAndFeel());
        ASSERT_NE (look, nullptr);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog->isDeviceIdentified(); }, 20000));
        dialog->addDevice (&legacy);
        auto& dropDown = widget (*dialog, "ddDevice");

        // The dialog's own call, with the menu and options it builds.
        prompts.answerMenu (0);
        dialog->showDeviceMenu();
        const auto options = prompts.getLastMenuOptions();
        EXPECT_EQ (options.getTargetComponent(), &dropDown);
        EXPECT_GE (options.getMinimumWidth(), dropDown.getWidth());
        // Shown as the desktop's prompts show it.
        juce::PopupMenu shown (prompts.getLastMenu());
        shown.showMenuAsync (options);
        ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() != nullptr; }));
        auto* menuWindow = testsupport::findOpenMenuWindow();
        EXPECT_EQ (&menuWindow->getLookAndFeel(), look);
        const auto below = dropDown.getScreenBounds();
        const auto menuArea = menuWindow->getScreenBounds();
        EXPECT_GE (menuArea.getWidth(), below.getWidth());
        EXPECT_LE (std::abs (menuArea.getY() - below.getBottom()), 12) << menuArea.toString() << " " << below.toString();
        EXPECT_LE (std::abs (menuArea.getX() - below.getX()), 12) << menuArea.toString() << " " << below.toString();

        const auto menuShot = testsupport::takeSnapshot (*menuWindow, "updater-device-menu");
        const auto area = menuShot.image.getBounds();
        EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xff1c1c1c), 2), area.getWidth() * area.getHeight() / 3)
            << "the updater's menu surface";
        EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xff3a3a3a), 2), area.getWidth()) << "its border";
        EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xff8c8c8c), 40), 10) << "the grey heading";
        EXPECT_GT (menuShot.countPixels (area, juce::Colour (0xffd2d2d2), 40), 20) << "the item texts";
        // One picture of the window with the menu over it.
        auto windowShot = testsupport::takeSnapshot (*w, "updater-device-menu-window");
        {
            juce::Image combined (windowShot.image.createCopy());
            juce::Graphics g (combined);
            const auto at = menuWindow->getScreenPosition() - w->getScreenPosition();
            g.drawImageAt (menuShot.image, at.x, at.y);
            const auto file = windowShot.file.getSiblingFile ("updater-device-menu-over-window.png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            EXPECT_TRUE (out.openedOk());
            juce::PNGImageFormat().writeImageToStream (combined, out);
        }
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() == nullptr; }));
        checked = true;
        pressEscape (*w);
    });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return checked && ! c.hasUpdaterDialog(); }, 60000));
}

// A control of the updater shows its tip in a tooltip window of the
// updater's own, in the updater's look (black, grey outline, light text);
// the editor's tooltip window shows none over it. The tip is shown as the
// updater's tooltip window shows it for the control under the pointer, at
// the control, without the pointer: the X server's pointer is shared by
// every test process on the display, and another process's windows moving
// under it send this window crossing events that hide or move the tip.
TEST_F (UpdaterLaunchTest, TheUpdatersTooltipsAreDrawnInItsOwnLook)
{
    connectIdle();
    auto& c = CONTENT;
    app->get().setTooltipsEnabled (true);
    auto* editorTips = app->get().getTooltipWindow();
    ASSERT_NE (editorTips, nullptr);
    bool checked = false;
    target().performFromMenu (1300);
    whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
        juce::TooltipWindow* tips = nullptr;
        for (auto* child : w->getChildren())
            if (auto* t = dynamic_cast<juce::TooltipWindow*> (child))
                tips = t;
        ASSERT_NE (tips, nullptr) << "the updater has no tooltip window";
        EXPECT_NE (dynamic_cast<QuorvelBotLookAndFeel*> (&tips->getLookAndFeel()), nullptr);

        auto& control = widget (*dialog, "btnTabSend");
        const auto hint = dynamic_cast<juce::TooltipClient&> (control).getTooltip();
        ASSERT_EQ (hint, "Send files to the device.");
        EXPECT_EQ (tips->getTipFor (control), hint) << "the updater's tooltip window shows the control's tip";
        EXPECT_EQ (editorTips->getTipFor (control), "") << "the editor's tooltip window would show it too";

        // Shown at the control and drawn at once, before the tooltip
        // window's own timer looks at the pointer again.
        tips->displayTip (control.getScreenBounds().getCentre(), tips->getTipFor (control));
        ASSERT_TRUE (tips->isVisible());
        EXPECT_EQ (tips->getParentComponent(), w) << "inside the updater's window";
        EXPECT_TRUE (w->getLocalBounds().contains (tips->getBounds())) << tips->getBounds().toString();
        const auto tipShot = testsupport::takeSnapshot (*tips, "updater-tooltip");
        const auto area = tipShot.image.getBounds();
        EXPECT_GT (tipShot.countPixels (area, juce::Colours::black, 2), area.getWidth() * area.getHeight() / 3)
            << "the updater's black tip";
        EXPECT_GT (tipShot.countPixels (area, juce::Colour (0xff3a3a3a), 16), area.getWidth()) << "its outline";
        EXPECT_GT (tipShot.countPixels (area, juce::Colour (0xffd2d2d2), 40), 10) << "its text";
        testsupport::takeSnapshot (*w, "updater-tooltip-window");
        tips->hideTip();
        checked = true;
        pressEscape (*w);
    });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return checked && ! c.hasUpdaterDialog(); }, 60000));
}

// A test's callback that fails inside the updater's window (an ASSERT that
// returns from it) closes the window, so its modal loop ends and the test
// fails at once instead of waiting in the loop for CTest's time-out; a
// callback that returns and leaves the window open fails and closes it too.
// The failures are caught here as GoogleTest's own tests of its assertions
// catch them; a backstop closes the window after 30 s, so that without the
// mend this case fails rather than hangs.
TEST_F (UpdaterLaunchTest, ACallbackThatFailsInsideTheUpdatersWindowClosesIt)
{
    connectIdle();
    auto& c = CONTENT;

    struct Case
    {
        const char* name;
        bool assertionFails;
        const char* failure;
    };
    for (const auto& row : { Case { "a failed ASSERT", true, "the callback's own assertion" },
                             Case { "returned, window left open", false, "left the modal component" } })
    {
        SCOPED_TRACE (row.name);
        bool acted = false, ranOn = false, backstopClosed = false;
        bool closed = false;
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter capture (::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                                 &failures);
            target().performFromMenu (1300);
            whenUpdaterShows (
                [&] (QuorvelBotDialog*, juce::DialogWindow*) {
                    acted = true;
                    if (row.assertionFails)
                    {
                        ASSERT_TRUE (false) << "the callback's own assertion";
                    }
                    ranOn = row.assertionFails;
                },
                200);
            // Stands in for CTest's time-out.
            struct Backstop final : juce::Timer
            {
                explicit Backstop (MainContentComponent& content) : c (content) { startTimer (20); }
                ~Backstop() override { stopTimer(); }
                void timerCallback() override
                {
                    if (c.hasUpdaterDialog()
                        && juce::Time::getMillisecondCounter() - started > 30000u * (juce::uint32) testpaths::waitScale)
                    {
                        closedIt = true;
                        c.closeUpdaterDialog();
                    }
                }
                MainContentComponent& c;
                const juce::uint32 started = juce::Time::getMillisecondCounter();
                bool closedIt = false;
            } backstop (c);
            closed = testsupport::pumpUntil ([&] { return acted && ! c.hasUpdaterDialog(); }, 60000);
            backstopClosed = backstop.closedIt;
        }
        EXPECT_TRUE (acted);
        EXPECT_FALSE (ranOn) << "an ASSERT returns from the callback";
        EXPECT_TRUE (closed) << "the window closed";
        EXPECT_FALSE (backstopClosed) << "the window stayed open until the test's backstop closed it";
        ASSERT_EQ (failures.size(), 1);
        EXPECT_TRUE (failures.GetTestPartResult (0).failed());
        EXPECT_EQ (failures.GetTestPartResult (0).fatally_failed(), row.assertionFails);
        EXPECT_TRUE (juce::String (failures.GetTestPartResult (0).message()).contains (row.failure))
            << failures.GetTestPartResult (0).message();
    }
    ASSERT_TRUE (pollUntil ([&] { return settings()->refreshIntervals[0] == 750; }));
}
}

std::vector<testsupport::QuitRegisterRow> testsupport::updaterQuitRows()
{
    // One case walks the send and the backup, each with both answers.
    const char* bothAnswers = "UpdaterLaunchTest.TheWindowManagersCloseDuringATransferAsksAndBothAnswersHold";
    return { { MainAppWindow::RunningWriteKind::updaterSend, false, bothAnswers },
             { MainAppWindow::RunningWriteKind::updaterSend, true, bothAnswers },
             { MainAppWindow::RunningWriteKind::updaterBackup, false, bothAnswers },
             { MainAppWindow::RunningWriteKind::updaterBackup, true, bothAnswers } };
}

namespace updaterlaunchtest
{
//==============================================================================
// The gate's table for the updater's send and backup, in its modal window:
// the quit and the main window's close ask about the transfer (Keep Running
// lets it end complete, Stop stops it and logs the updater's own text); every
// other end cannot come while the window is modal, and the clock gap leaves
// the ports the updater holds. One transfer serves every end of the walk.
namespace
{
using Kind = MainAppWindow::RunningWriteKind;
using End = MainAppWindow::ConnectionEnd;

class UpdaterGateTest : public apptest::ConnectionGateWalk<UpdaterLaunchTest>
{
protected:
    // Connects, opens the updater for the kind's transfer, begins it and
    // runs `body` with it inside the updater's modal loop; the body ends by
    // having the window closed.
    void inUpdaterTransfer (Kind kind, const std::function<void (apptest::HeldWrite&, juce::DialogWindow*)>& body)
    {
        const bool send = kind == Kind::updaterSend;
        connectIdle();
        SheetAnswerer answers;
        openUpdaterFor (send);
        ASSERT_FALSE (HasFatalFailure());
        bool done = false;
        whenUpdaterShows ([&] (QuorvelBotDialog* dialog, juce::DialogWindow* w) {
            beginTransfer (dialog, send);
            // The unit holds its answer to the next data message (the send)
            // or preset read (the backup): the transfer waits on it.
            const uint8_t heldFunction = send ? (uint8_t) (SimFirmware::firmwareHeader + 1) : (uint8_t) 0x03;
            unit->setHeldReplies (heldFunction, true);
            apptest::HeldWrite held;
            held.name = send ? "The firmware updater's send" : "The firmware updater's backup";
            held.release = [this, heldFunction] { unit->setHeldReplies (heldFunction, false); };
            held.expectCompleted = [this, dialog, w, send, &answers] {
                EXPECT_TRUE (transferCompleted (dialog, send));
                if (send)
                {
                    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.extension<SimFirmware::State>().imagesTaken; }), 1);
                    testsupport::pumpUntil ([&] { return answers.getTexts().size() >= 1; });
                }
                pressEscape (*w);
            };
            held.stoppedText = [send] (const juce::String&) {
                return juce::String (send ? "The firmware transfer was stopped before it finished." : "Backup has been cancelled.");
            };
            body (held, w);
            done = true;
        }, 120000);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return done && ! window().getContent()->hasUpdaterDialog(); }, 180000));
        unit->setReplyDelay (0);
    }
};

class UpdaterGateKeepTest : public UpdaterGateTest, public ::testing::WithParamInterface<Kind>
{
};

class UpdaterGateStopTest : public UpdaterGateTest, public ::testing::WithParamInterface<End>
{
protected:
    void stopIn (Kind kind)
    {
        inUpdaterTransfer (kind, [&] (apptest::HeldWrite& held, juce::DialogWindow*) { stopForTheEnd (GetParam(), kind, held); });
    }
};

class UpdaterSendGateStopTest : public UpdaterGateStopTest
{
};

class UpdaterBackupGateStopTest : public UpdaterGateStopTest
{
};

std::string kindCaseName (Kind kind)
{
    return kind == Kind::updaterSend ? "send" : "backup";
}
} // namespace

TEST_P (UpdaterGateKeepTest, KeepRunningLeavesTheTransferAloneForEveryEnd)
{
    const auto kind = GetParam();
    inUpdaterTransfer (kind, [&] (apptest::HeldWrite& held, juce::DialogWindow*) {
        walkKeepRunning (kind, [&] { return held; }, true);
    });
}

INSTANTIATE_TEST_SUITE_P (Kinds, UpdaterGateKeepTest, ::testing::Values (Kind::updaterSend, Kind::updaterBackup),
                          [] (const auto& info) { return kindCaseName (info.param); });

TEST_P (UpdaterSendGateStopTest, StopLogsWhatTheSendLeftAndTheEndGoesOn)
{
    stopIn (Kind::updaterSend);
}

TEST_P (UpdaterBackupGateStopTest, StopLogsWhatTheBackupLeftAndTheEndGoesOn)
{
    stopIn (Kind::updaterBackup);
}

INSTANTIATE_TEST_SUITE_P (Ends, UpdaterSendGateStopTest, ::testing::ValuesIn (apptest::endsThatCanCome (Kind::updaterSend)),
                          [] (const auto& info) { return apptest::connectionEndCaseName (info.param); });
INSTANTIATE_TEST_SUITE_P (Ends, UpdaterBackupGateStopTest, ::testing::ValuesIn (apptest::endsThatCanCome (Kind::updaterBackup)),
                          [] (const auto& info) { return apptest::connectionEndCaseName (info.param); });
} // namespace updaterlaunchtest

std::vector<apptest::ConnectionGateCases> apptest::updaterGateCases()
{
    return { { RunningWriteKind::updaterSend, "Kinds/UpdaterGateKeepTest.KeepRunningLeavesTheTransferAloneForEveryEnd/send",
               "Ends/UpdaterSendGateStopTest.StopLogsWhatTheSendLeftAndTheEndGoesOn" },
             { RunningWriteKind::updaterBackup, "Kinds/UpdaterGateKeepTest.KeepRunningLeavesTheTransferAloneForEveryEnd/backup",
               "Ends/UpdaterBackupGateStopTest.StopLogsWhatTheBackupLeftAndTheEndGoesOn" } };
}

namespace updaterlaunchtest
{
//==============================================================================
// The updater's send sheet left open while the unit moves inside its
// presets: another preset, another preset holding the same blocks, another
// scene, Amp 1 on another channel. The sheet sends to the stored presets of
// the bank chosen on it, not to the preset being played, so the move leaves
// its place: Send writes the bank there, and no message says the send was
// dropped. While the updater holds the editor's ports nothing of the program
// reads the unit's preset or scene (the editor's engine has let its ports go,
// the updater reads only the unit's identity): the move is made once the
// unit holds it.
namespace
{
struct SendMoveCase
{
    const char* name;
    testsupport::Move move;
};

const SendMoveCase sendMoveCases[] = {
    { "Preset", testsupport::Move::preset },
    { "PresetCopy", testsupport::Move::presetCopy },
    { "Scene", testsupport::Move::scene },
    { "Channel", testsupport::Move::channel },
};

class UpdaterSendSheetWhileTheUnitMoves : public UpdaterLaunchTest, public ::testing::WithParamInterface<SendMoveCase>
{
};

constexpr int bankC = 256;
} // namespace

TEST_P (UpdaterSendSheetWhileTheUnitMoves, TheBankGoesToTheBankChosenAndNothingIsSaid)
{
    const auto& c = GetParam();
    connectIdle();
    // Bank A as the unit holds it now, and a file of it.
    std::vector<std::vector<uint16_t>> images;
    for (int slot = 0; slot < 128; ++slot)
        images.push_back (onUnit ([slot] (SimUnitState& s) { return s.getStoredPreset (slot).getImage(); }));
    const auto file = bankAFile();

    SheetAnswerer answers;
    juce::String sheetText;
    answers.then ([&] (qbSheet& s) {
        sheetText = SheetAnswerer::textOf (s);
        const auto made = unitMovesInItsPresets (c.move, EffectId::firstAmp);
        const auto held = onUnit ([] (SimUnitState& s) { return std::make_pair (s.getCurrentPreset(), s.getCurrentScene()); });
        if (made.preset >= 0)
            EXPECT_EQ (held.first, made.preset) << c.name;
        else
            EXPECT_EQ (held.second, made.scene) << c.name;
        sendToBankC (s);
    });
    juce::StringArray results;
    sendFromTheUpdater (file, [&] (QuorvelBotDialog& dialog) { results = dialog.getShownResults(); });
    ASSERT_FALSE (HasFatalFailure());

    EXPECT_TRUE (sheetText.contains ("SEND BANK FILE")) << c.name << ": " << sheetText;
    EXPECT_EQ (results.size(), 1) << c.name << ": " << results.joinIntoString (" | ");
    EXPECT_TRUE (results.joinIntoString (" | ").contains ("TRANSFER COMPLETE")) << c.name << ": " << results.joinIntoString (" | ");
    for (const auto& text : answers.getTexts())
        EXPECT_FALSE (text.contains ("nothing was sent")) << c.name << ": " << text;
    EXPECT_EQ (unit->countReceived (0x79), 128) << c.name;
    for (int slot : { 0, 1, 64, 127 })
        EXPECT_EQ (onUnit ([slot] (SimUnitState& s) { return s.getStoredPreset (bankC + slot).getImage(); }), images[(size_t) slot])
            << c.name << ": slot " << slot;
}

INSTANTIATE_TEST_SUITE_P (EveryMove, UpdaterSendSheetWhileTheUnitMoves, ::testing::ValuesIn (sendMoveCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace updaterlaunchtest
