#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/UserPrompts.h"
#include "updater/panels/UpdaterMessages.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbSheet.h"
#include "widgets/RectTextButton.h"

namespace sheetmodaltest
{
namespace
{
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

qbSheet* modalSheet()
{
    return dynamic_cast<qbSheet*> (juce::Component::getCurrentlyModalComponent());
}

// The centre of a button's face, in the button's coordinates.
juce::Point<float> faceCentre (juce::Component& button)
{
    return button.getLocalBounds().getCentre().toFloat();
}
}

TEST (SheetModalTest, KeysAndButtonsEndTheSheet)
{
    updaterpanelstest::ScopedHost host;

    struct Case
    {
        const char* name;
        bool withCancel;
        std::function<void (updaterpanelstest::ScopedHost&, qbSheet&)> act;
        int result;
    };
    const std::vector<Case> cases {
        { "Return, one button", false, [] (auto& h, auto&) { h.window.pressKey (returnKey); }, 1 },
        { "Escape, one button", false, [] (auto& h, auto&) { h.window.pressKey (escapeKey); }, 1 },
        { "Escape, two buttons", true, [] (auto& h, auto&) { h.window.pressKey (escapeKey); }, 0 },
        { "Return, two buttons", true, [] (auto& h, auto&) { h.window.pressKey (returnKey); }, 1 },
        { "primary button", true, [] (auto& h, auto& s) { h.window.click (*s.getPrimaryButton(), faceCentre (*s.getPrimaryButton())); }, 1 },
        { "cancel button", true, [] (auto& h, auto& s) { h.window.click (*s.getCancelButton(), faceCentre (*s.getCancelButton())); }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qbSheet sheet;
        sheet.setMessage ("Send", "Send the file?");
        sheet.setButtons ("Send", c.withCancel ? "Cancel" : "");
        updaterpanelstest::whenModal ([&] (juce::Component& modal) {
            EXPECT_EQ (&modal, &sheet);
            EXPECT_EQ (sheet.getParentComponent(), &host.host);
            EXPECT_EQ (sheet.getBounds(), host.host.getLocalBounds());
            c.act (host, sheet);
        });
        EXPECT_EQ (sheet.runModal(), c.result);
        EXPECT_EQ (sheet.getParentComponent(), nullptr) << "the sheet leaves the host";
    }
}

TEST (SheetModalTest, ReturnWithADisabledPrimaryButtonDoesNothing)
{
    updaterpanelstest::ScopedHost host;
    qbSheet sheet;
    sheet.setMessage ("", "Choose a bank first.");
    sheet.setButtons ("Send", "Cancel");
    sheet.setPrimaryEnabled (false);
    bool stillModalAfterReturn = false;
    updaterpanelstest::whenModal ([&] (juce::Component&) {
        EXPECT_TRUE (host.window.pressKey (returnKey)) << "the key counts as used";
        stillModalAfterReturn = sheet.isCurrentlyModal();
        host.window.pressKey (escapeKey);
    });
    EXPECT_EQ (sheet.runModal(), 0);
    EXPECT_TRUE (stillModalAfterReturn);
}

// A test's action inside a sheet's modal loop that fails (an ASSERT that
// returns from it) or returns leaving the sheet up ends the loop with
// testsupport::modalClosedByTest, and the failure is reported: the test fails
// in seconds instead of waiting in the loop. The failures are caught here as
// GoogleTest's own tests of its assertions catch them.
TEST (SheetModalTest, AnActionThatFailsInsideTheSheetEndsItsLoop)
{
    updaterpanelstest::ScopedHost host;
    struct Case
    {
        const char* name;
        bool assertionFails;
        const char* failure;
    };
    for (const auto& c : { Case { "a failed ASSERT", true, "the action's own assertion" },
                           Case { "returned, sheet left up", false, "left the modal component" } })
    {
        SCOPED_TRACE (c.name);
        qbSheet sheet;
        sheet.setMessage ("Send", "Send the file?");
        sheet.setButtons ("Send", "Cancel");
        bool ranOn = false;
        int result = 0;
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter capture (::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                                 &failures);
            updaterpanelstest::whenModal (
                [&] (juce::Component&) {
                    if (c.assertionFails)
                    {
                        ASSERT_TRUE (false) << "the action's own assertion";
                    }
                    ranOn = c.assertionFails;
                },
                200);
            result = sheet.runModal();
        }
        EXPECT_EQ (result, testsupport::modalClosedByTest);
        EXPECT_FALSE (ranOn);
        ASSERT_EQ (failures.size(), 1);
        EXPECT_EQ (failures.GetTestPartResult (0).fatally_failed(), c.assertionFails);
        EXPECT_TRUE (juce::String (failures.GetTestPartResult (0).message()).contains (c.failure))
            << failures.GetTestPartResult (0).message();
    }
}

// What the test program does when a failure is recorded while modal loops
// run (support/TestMain.cpp): every open loop ends, the inner one first, so
// a callback that failed inside them without any helper leaves none running.
TEST (SheetModalTest, AFailureInsideNestedLoopsEndsThemAll)
{
    updaterpanelstest::ScopedHost host;
    qbSheet outer, inner;
    outer.setMessage ("", "Outer.");
    outer.setButtons ("OK", "Cancel");
    inner.setMessage ("", "Inner.");
    inner.setButtons ("OK", "Cancel");
    int innerResult = 0, closed = 0;
    juce::Timer::callAfterDelay (5, [&] {
        juce::Timer::callAfterDelay (5, [&] { closed = testsupport::closeModalLoopsAfterFailure(); });
        innerResult = inner.runModal();
    });
    EXPECT_EQ (outer.runModal(), testsupport::modalClosedByTest);
    EXPECT_EQ (innerResult, testsupport::modalClosedByTest);
    EXPECT_EQ (closed, 2);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (SheetModalTest, AnAsynchronousSheetCallsBackAndIsDeleted)
{
    updaterpanelstest::ScopedHost host;
    auto sheet = std::make_unique<qbSheet>();
    sheet->setMessage ("", "Done.");
    sheet->setButtons ("OK", "Cancel");
    juce::Component::SafePointer<qbSheet> watch (sheet.get());
    int result = -1;
    qbSheet::launchAsync (std::move (sheet), [&] (int r) { result = r; });
    ASSERT_NE (watch.getComponent(), nullptr);
    EXPECT_TRUE (watch->isCurrentlyModal());
    EXPECT_EQ (watch->getParentComponent(), &host.host);
    host.window.pressKey (escapeKey);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return result != -1 && watch.getComponent() == nullptr; }, 20000));
    EXPECT_EQ (result, 0);
    EXPECT_EQ (host.host.getNumChildComponents(), 0);
}

TEST (SheetModalTest, WithoutAHostSheetsAreNotShown)
{
    qbSheet sheet;
    sheet.setMessage ("Send", "Send it?");
    sheet.setButtons ("Send", "Cancel");
    EXPECT_EQ (sheet.getPrimaryButton(), nullptr) << "no host skin, no buttons";
    EXPECT_FALSE (qbSheet::show (sheet));
    EXPECT_EQ (sheet.runModal(), 0);

    auto async = std::make_unique<qbSheet>();
    juce::Component::SafePointer<qbSheet> watch (async.get());
    bool called = false;
    qbSheet::launchAsync (std::move (async), [&] (int) { called = true; });
    EXPECT_EQ (watch.getComponent(), nullptr) << "deleted at once";
    EXPECT_FALSE (called);
}

TEST (SheetModalTest, WithoutAnActiveHostMessagesGoToTheDesktopBoxes)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);

    const auto askEverything = [&] (std::vector<bool>& answers) {
        showUpdaterMessageAsync ("Tarqon-Edit III", "Async text", {}, nullptr);
        answers.push_back (askUpdaterOkCancel (UserMessages::Icon::question, "Send", "Ask text", {}, "Skip", nullptr));
        showUpdaterMessage (UserMessages::Icon::info, "Tarqon-Edit III", "Modal text", "Close", nullptr);
    };
    const auto expectRecorded = [&] (const std::vector<bool>& answers) {
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 3u);
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
        EXPECT_EQ (shown[0].icon, UserMessages::Icon::warning);
        EXPECT_EQ (shown[0].text, "Async text");
        EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::okCancel);
        EXPECT_EQ (shown[1].icon, UserMessages::Icon::question);
        EXPECT_EQ (shown[1].title, "Send");
        EXPECT_EQ (shown[2].kind, ScriptedUserPrompts::Kind::message);
        EXPECT_EQ (shown[2].icon, UserMessages::Icon::info);
        EXPECT_EQ (shown[2].text, "Modal text");
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_TRUE (answers[0]) << "the scripted answer comes back";
    };

    {
        SCOPED_TRACE ("no host");
        prompts.answerOkCancel (true);
        std::vector<bool> answers;
        askEverything (answers);
        expectRecorded (answers);
    }
    {
        SCOPED_TRACE ("a host, but called off the message thread");
        updaterpanelstest::ScopedHost host;
        prompts.clearShown();
        prompts.answerOkCancel (true);
        std::vector<bool> answers;
        juce::WaitableEvent done;
        struct Caller : juce::Thread
        {
            Caller (std::function<void()> f) : juce::Thread ("updater message caller"), work (std::move (f)) {}
            void run() override { work(); }
            std::function<void()> work;
        } caller ([&] {
            EXPECT_FALSE (isUpdaterHostActive());
            askEverything (answers);
            done.signal();
        });
        caller.startThread();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return done.wait (0); }, 20000));
        caller.stopThread (5000);
        expectRecorded (answers);
        EXPECT_EQ (host.host.getNumChildComponents(), 0) << "no sheet";
    }
}

TEST (SheetModalTest, MessageFunctionsShowSheetsOverTheHost)
{
    updaterpanelstest::ScopedHost host;
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);

    const auto headingOf = [] (qbSheet& sheet) {
        return sheet.getBlocks().empty() ? juce::String() : sheet.getBlocks().front().text;
    };

    juce::String seenHeading, seenOk, seenCancel;
    updaterpanelstest::whenModal ([&] (juce::Component&) {
        auto* sheet = modalSheet();
        ASSERT_NE (sheet, nullptr);
        seenHeading = headingOf (*sheet);
        seenOk = sheet->getPrimaryButton() != nullptr ? sheet->getPrimaryButton()->getText() : "";
        seenCancel = sheet->getCancelButton() != nullptr ? sheet->getCancelButton()->getText() : "";
        host.window.pressKey (returnKey);
    });
    EXPECT_TRUE (askUpdaterOkCancel (UserMessages::Icon::question, "Erase", "Erase the bank?", {}, {}, nullptr));
    EXPECT_EQ (seenHeading, "ERASE");
    EXPECT_EQ (seenOk, "OK");
    EXPECT_EQ (seenCancel, "Cancel");

    updaterpanelstest::whenModal ([&] (juce::Component&) { host.window.pressKey (escapeKey); });
    EXPECT_FALSE (askUpdaterOkCancel (UserMessages::Icon::question, "Erase", "Erase the bank?", "Erase", "Keep", nullptr));

    bool oneButton = false;
    updaterpanelstest::whenModal ([&] (juce::Component&) {
        auto* sheet = modalSheet();
        ASSERT_NE (sheet, nullptr);
        oneButton = sheet->getCancelButton() == nullptr && sheet->getPrimaryButton() != nullptr
                    && sheet->getPrimaryButton()->getText() == "OK";
        host.window.pressKey (escapeKey);
    });
    showUpdaterMessage (UserMessages::Icon::warning, "Tarqon-Edit III", "The file is damaged.", {}, nullptr);
    EXPECT_TRUE (oneButton);

    showUpdaterMessageAsync ("Tarqon-Edit III", "Sent.", "Fine", nullptr);
    auto* sheet = modalSheet();
    ASSERT_NE (sheet, nullptr) << "shown at once, without a loop";
    ASSERT_NE (sheet->getPrimaryButton(), nullptr);
    EXPECT_EQ (sheet->getPrimaryButton()->getText(), "Fine");
    EXPECT_EQ (sheet->getCancelButton(), nullptr);
    juce::Component::SafePointer<qbSheet> watch (sheet);
    host.window.pressKey (returnKey);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return watch.getComponent() == nullptr; }, 20000));
    EXPECT_EQ (host.host.getNumChildComponents(), 0);
    EXPECT_TRUE (prompts.getShown().empty()) << "no desktop box";
}
}
