#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "updater/panels/SheetButtons.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/UpdaterTexts.h"
#include "updater/panels/qbTextPanel.h"
#include "widgets/RectTextButton.h"

#include <atomic>
#include <thread>

namespace textpaneltest
{
namespace
{
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

struct Reports : qbPanel::Listener
{
    void panelAccepted() override { events.add ("accepted"); }
    void panelDeclined() override { events.add ("declined"); }
    juce::StringArray events;
};
}

TEST (TextPanelTest, KeysAndButtonsReportToTheListener)
{
    updaterpanelstest::ScopedHost host;
    struct Case
    {
        const char* name;
        bool withCancel;
        std::function<void (updaterpanelstest::ScopedHost&, qbTextPanel&)> act;
        const char* report;
    };
    const std::vector<Case> cases {
        { "Return", true, [] (auto& h, auto&) { h.window.pressKey (returnKey); }, "accepted" },
        { "Escape with a cancel button", true, [] (auto& h, auto&) { h.window.pressKey (escapeKey); }, "declined" },
        { "Escape without a cancel button", false, [] (auto& h, auto&) { h.window.pressKey (escapeKey); }, "accepted" },
        { "primary button", true, [] (auto& h, auto& p) { h.window.click (*p.getPrimaryButton(), { 40.0f, 16.0f }); }, "accepted" },
        { "cancel button", true, [] (auto& h, auto& p) { h.window.click (*p.getCancelButton(), { 40.0f, 16.0f }); }, "declined" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Reports reports;
        qbTextPanel panel;
        panel.setListener (&reports);
        panel.setTitle ("Release Notes");
        panel.setButtons ("Download", c.withCancel ? "Later" : "", false);
        presentOnUpdaterHost (&panel, true);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return panel.hasKeyboardFocus (true); }));
        c.act (host, panel);
        EXPECT_EQ (reports.events.joinIntoString (","), juce::String (c.report));
        presentOnUpdaterHost (&panel, false);
    }

    // Without a listener the keys are still used.
    qbTextPanel panel;
    EXPECT_TRUE (panel.keyPressed (returnKey));
    EXPECT_TRUE (panel.keyPressed (escapeKey));
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('a')));
}

TEST (TextPanelTest, AModalTextPanelEndsWithItsResult)
{
    updaterpanelstest::ScopedHost host;
    struct Case
    {
        const char* name;
        bool buttons, withCancel;
        std::function<void (updaterpanelstest::ScopedHost&, qbTextPanel&)> act;
        int result;
    };
    const std::vector<Case> cases {
        { "Return without any button", false, false, [] (auto& h, auto&) { h.window.pressKey (returnKey); }, 1 },
        { "Escape without a cancel button", true, false, [] (auto& h, auto&) { h.window.pressKey (escapeKey); }, 1 },
        { "Escape with a cancel button", true, true, [] (auto& h, auto&) { h.window.pressKey (escapeKey); }, 0 },
        { "cancel button", true, true, [] (auto& h, auto& p) { h.window.click (*p.getCancelButton(), { 40.0f, 16.0f }); }, 0 },
        { "primary button", true, true, [] (auto& h, auto& p) { h.window.click (*p.getPrimaryButton(), { 40.0f, 16.0f }); }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Reports reports;
        qbTextPanel panel;
        panel.setListener (&reports);
        if (c.buttons)
            panel.setButtons ("Update", c.withCancel ? "Not now" : "", true);
        const int callsBefore = host.presentCalls;
        updaterpanelstest::whenModal ([&] (juce::Component& modal) {
            EXPECT_EQ (&modal, &panel);
            EXPECT_TRUE (panel.isRunningModally());
            EXPECT_EQ (panel.getParentComponent(), &host.host);
            c.act (host, panel);
        });
        EXPECT_EQ (panel.runModal(), c.result);
        EXPECT_FALSE (panel.isRunningModally());
        EXPECT_EQ (host.presentCalls, callsBefore + 2) << "shown, then taken away";
        EXPECT_EQ (panel.getParentComponent(), nullptr);
        EXPECT_TRUE (reports.events.isEmpty()) << "a modal panel reports through its result only";
    }
}

TEST (TextPanelTest, WithoutAnActiveHostRunModalShowsNothing)
{
    qbTextPanel panel;
    panel.setButtons ("OK", "Cancel", false);
    EXPECT_EQ (panel.getPrimaryButton(), nullptr);
    EXPECT_EQ (panel.runModal(), 0);
    EXPECT_FALSE (panel.isRunningModally());
}

TEST (TextPanelTest, LinesBodyTextAndButtonsArePlaced)
{
    updaterpanelstest::ScopedHost host;
    qbTextPanel panel;
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (229, 8, 610, 502));
    EXPECT_FALSE (panel.isOpaque());

    panel.addLine ("Version 2.1", 0xff7e90f9);
    panel.addLine ("Released today", 0xffe05050);
    ASSERT_EQ (panel.getLines().size(), 2u);
    EXPECT_EQ (panel.getLines()[0].y, 58);
    EXPECT_EQ (panel.getLines()[1].y, 58);
    // Both are drawn in the subtitle row.
    const auto shot = testsupport::takeSnapshot (panel, "updater-text-panel-lines", updaterpanelstest::hostColour);
    EXPECT_GT (shot.countPixels ({ 25, 58, 300, 22 }, juce::Colour (0xff7e90f9), 24), 5);
    EXPECT_GT (shot.countPixels ({ 25, 58, 300, 22 }, juce::Colour (0xffe05050), 24), 5);

    panel.setBodyText ("first", { 25, 94, 560, 346 });
    panel.setBodyText ("second", { 30, 100, 500, 300 });
    int editors = 0;
    for (auto* child : panel.getChildren())
        if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
            ++editors;
    EXPECT_EQ (editors, 1);
    auto* body = panel.getBodyEditor();
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (30, 100, 500, 300));
    EXPECT_EQ (body->getText(), "second");
    EXPECT_TRUE (body->isReadOnly());
    EXPECT_FALSE (body->getWantsKeyboardFocus());
    EXPECT_EQ ((int) body->getProperties()["qbFieldRadius"], 3);
    EXPECT_NEAR (body->getLineSpacing() * body->getFont().getHeight(), 18.0f, 0.01f);

    panel.setButtons ("Download", "Later", false);
    ASSERT_TRUE (panel.getPrimaryButton() != nullptr && panel.getCancelButton() != nullptr);
    EXPECT_EQ (panel.getCancelButton()->getPosition(), juce::Point<int> (215, 453));
    EXPECT_EQ (panel.getPrimaryButton()->getPosition(), juce::Point<int> (309, 453));
    EXPECT_EQ (panel.getPrimaryButton()->getText(), "Download");

    panel.setButtons ("Close", {}, true);
    EXPECT_EQ (panel.getCancelButton(), nullptr);
    ASSERT_NE (panel.getPrimaryButton(), nullptr);
    EXPECT_EQ (panel.getPrimaryButton()->getPosition(), juce::Point<int> (262, 453));
    int buttons = 0;
    for (auto* child : panel.getChildren())
        if (dynamic_cast<RectTextButton*> (child) != nullptr)
            ++buttons;
    EXPECT_EQ (buttons, 1) << "the earlier buttons are gone";
}

TEST (TextPanelTest, SheetButtonsComeFromTheHostSkin)
{
    {
        SCOPED_TRACE ("no host");
        EXPECT_EQ (makeSheetButton ("btnPrimary", "OK"), nullptr);
    }
    updaterpanelstest::ScopedHost host;
    EXPECT_EQ (makeSheetButton ("btnprimary", "OK"), nullptr) << "names are case-sensitive";
    EXPECT_EQ (makeSheetButton ("btnMissing", "OK"), nullptr);

    for (const auto* name : { "btnPrimary", "btnPrimaryGray", "btnCancel" })
    {
        SCOPED_TRACE (name);
        auto button = makeSheetButton (name, "Send");
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getText(), "Send");
        EXPECT_FALSE (button->getWantsKeyboardFocus());
        EXPECT_EQ ((int) button->getProperties()["faceX"], 3);
        EXPECT_EQ ((int) button->getProperties()["faceY"], 3);
        EXPECT_EQ (button->getBounds().getWidth(), 86);
        EXPECT_EQ (button->getBounds().getHeight(), 32);

        placeButtonFace (button.get(), 100, 50);
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (97, 47, 86, 32));
    }

    juce::Component plain;
    plain.setBounds (5, 5, 10, 10);
    placeButtonFace (&plain, 100, 50);
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (100, 50, 10, 10)) << "no face offsets: the component itself";
    placeButtonFace (nullptr, 1, 1);
}

TEST (TextPanelTest, TheUpdaterHostRecord)
{
    EXPECT_FALSE (isUpdaterHostActive());
    presentOnUpdaterHost (nullptr, true);  // nothing registered: nothing happens

    juce::Component host, other;
    SkinManager skin;
    int calls = 0;
    registerUpdaterHost (&host, &skin, [&] (juce::Component*, bool) { ++calls; });
    EXPECT_TRUE (isUpdaterHostActive());
    EXPECT_EQ (getUpdaterHostSkin(), &skin);
    presentOnUpdaterHost (&other, true);
    EXPECT_EQ (calls, 1);

    // A thread of the test's own, joined before the test goes on (JUCE's
    // self-deleting launched thread races with its own start).
    std::atomic<int> activeElsewhere { -1 };
    std::thread elsewhere ([&] { activeElsewhere = isUpdaterHostActive() ? 1 : 0; });
    elsewhere.join();
    EXPECT_EQ (activeElsewhere.load(), 0) << "not active off the message thread";

    unregisterUpdaterHost (&other);
    EXPECT_TRUE (isUpdaterHostActive()) << "only the host unregisters itself";
    unregisterUpdaterHost (&host);
    EXPECT_FALSE (isUpdaterHostActive());
    EXPECT_EQ (getUpdaterHostSkin(), nullptr);
    presentOnUpdaterHost (&other, true);
    EXPECT_EQ (calls, 1) << "the function went with the host";
}

TEST (TextPanelTest, FamilyNamesAndTheProgrammingText)
{
    const std::vector<std::tuple<int, const char*, const char*>> cases {
        { 2, "X", "Stompix" }, { 4, "X", "Stompix" }, { 3, "X", "Tarqon II" }, { 6, "X", "Tarqon II" },
        { 7, "Tarqon III", "Tarqon II" }, { 5, "X", "Strato" }, { 10, "X", "Strato" },
        { 16, "Tarqon III", "Tarqon III" }, { 0, "Unit", "Unit" }, { 8, "", "" },
    };
    for (const auto& [model, fallback, expected] : cases)
        EXPECT_EQ (updaterFamilyName (model, fallback), juce::String (expected)) << model;

    EXPECT_EQ (programmingWaitText ("Tarqon III").toStdString(),
               "Please wait \xe2\x80\x94 the Tarqon III is programming the new firmware\xe2\x80\xa6");
}

TEST (TextPanelTest, PanelTextSplitsItsLines)
{
    qbPanelText label ("one\r\ntwo\rthree\nfour", juce::Font (14.0f), 0xffd2d2d2);
    EXPECT_EQ (label.getLines().joinIntoString ("|"), "one|two|three|four");
    EXPECT_EQ (label.getLineHeight(), 16);
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    label.setText ("a\n\nb");
    EXPECT_EQ (label.getLines().size(), 3);

    label.setText ("Bank A\nBank B");
    label.setSize (200, 32);
    const auto shot = testsupport::takeSnapshot (label, "updater-panel-text", updaterpanelstest::hostColour);
    EXPECT_GT (shot.countPixels ({ 0, 0, 100, 16 }, juce::Colour (0xffd2d2d2), 40), 3);
    EXPECT_GT (shot.countPixels ({ 0, 16, 100, 16 }, juce::Colour (0xffd2d2d2), 40), 3);
}
}
