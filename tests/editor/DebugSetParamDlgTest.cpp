// The developer's parameter dialog, made by the test on the application
// connected to the simulated unit: what it sends, what it shows of the
// unit's answer, and the busy count its toggle holds.

#include "../app/ConnectedUnitFixture.h"

#include "editor/DebugSetParamDlg.h"
#include "support/UnitEnvelopes.h"
#include "support/Snapshot.h"

namespace apptest
{
namespace
{
// The Global block is always there; parameter 1 is its reverb mix.
constexpr uint16_t global = 1;
constexpr uint16_t reverbMix = 1;

class DebugSetParamDlgTest : public ConnectedUnitFixture
{
protected:
    // The envelope sets of the given command the unit received.
    std::vector<SimEnvelope> setsOf (uint32_t command) const
    {
        return testsupport::envelopesReceived (*unit, [command] (const SimEnvelope& e) { return e.command == command; });
    }

    void type (DebugSetParamDlg& dialog, const char* fx, const char* param, const char* kind, const char* value)
    {
        dialog.getEffectField().setText (fx);
        dialog.getParamField().setText (param);
        dialog.getKindField().setText (kind);
        dialog.getValueField().setText (value);
    }
};
} // namespace

TEST_F (DebugSetParamDlgTest, SetSendsTheTypedAddressAndTheReplyShowsInTheResultField)
{
    connectIdle();
    DebugSetParamDlg dialog;
    dialog.getResultField().setText ("old");
    unit->clearLog();

    type (dialog, "1", "1", "9", "0.25");
    dialog.buttonClicked (&dialog.getSetButton());
    EXPECT_EQ (dialog.getResultField().getText(), "");

    ASSERT_TRUE (pollUntil ([&] { return setsOf (9).size() == 1; }));
    const auto sent = setsOf (9)[0];
    EXPECT_EQ (sent.firstArg, global);
    EXPECT_EQ (sent.secondArg, reverbMix);
    EXPECT_EQ (sent.valueAsFloat(), 0.25f);

    // The unit's answer to the set, through the dialog's own timer.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog.getResultField().getText().isNotEmpty(); }));
    const auto shown = onUnit ([] (SimUnitState& s) {
        SimParamReading reading;
        s.readParameter (global, reverbMix, reading);
        return reading;
    });
    const auto lines = juce::StringArray::fromLines (dialog.getResultField().getText());
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], juce::String::formatted ("f: %0.4f", (double) shown.normalised));
    EXPECT_TRUE (lines[1].startsWith ("n: "));
    EXPECT_EQ (lines[2], shown.text);
}

TEST_F (DebugSetParamDlgTest, FieldsWithoutNumbersSendZeroAndUnusableValuesAreNotSent)
{
    connectIdle();
    DebugSetParamDlg dialog;
    unit->clearLog();

    type (dialog, "amp", "7", "82", "0.5");
    dialog.buttonClicked (&dialog.getSetButton());
    ASSERT_TRUE (pollUntil ([&] { return setsOf (82).size() == 1; }));
    EXPECT_EQ (setsOf (82)[0].firstArg, 0u);
    EXPECT_EQ (setsOf (82)[0].secondArg, 7u);

    type (dialog, "1", "1", "9", "1e999");
    dialog.buttonClicked (&dialog.getSetButton());
    runTicks (5);
    EXPECT_TRUE (setsOf (9).empty());
    EXPECT_TRUE (dialog.getResultField().getText().isNotEmpty());
}

TEST_F (DebugSetParamDlgTest, TheToggleGivesBackExactlyTheBusyCountItRaised)
{
    connectIdle();
    auto& busy = settings()->busyOperationCount;
    const int before = busy;

    {
        DebugSetParamDlg dialog;
        EXPECT_TRUE (dialog.getRefreshToggle().getToggleState());
        EXPECT_FALSE (dialog.isHoldingBusy());

        dialog.getRefreshToggle().setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (busy, before + 1);
        EXPECT_TRUE (settings()->isBusy());
        dialog.getRefreshToggle().setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (busy, before);
        dialog.getRefreshToggle().setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (busy, before + 1);
    }
    // Closed with the toggle off: what it raised is given back.
    EXPECT_EQ (busy, before);

    // Another holder's count is never taken: a click that finds the toggle
    // on, and closing with it on, leave the count alone.
    settings()->changeBusyCount (false);
    {
        DebugSetParamDlg dialog;
        dialog.buttonClicked (&dialog.getRefreshToggle());
        EXPECT_EQ (busy, before + 1);
    }
    EXPECT_EQ (busy, before + 1);
    settings()->changeBusyCount (true);
    EXPECT_EQ (busy, before);
}

TEST_F (DebugSetParamDlgTest, Snapshot)
{
    connectIdle();
    DebugSetParamDlg dialog;
    dialog.getEffectField().setText ("58");
    dialog.getParamField().setText ("1");
    dialog.getKindField().setText ("9");
    dialog.getValueField().setText ("0.25");
    dialog.getResultField().setText ("f: 0.0250\nn: 0\n0.25");
    const auto shot = testsupport::takeSnapshot (dialog, "debug-set-param-dialog", testsupport::darkBackground);
    const juce::Colour panel (0xff2a2b30), field (0xff34363c), line (0xff4a4d55), text (0xffe4e4e4),
        secondary (0xff8c8c8c), accent (0xff4fa3ff);

    // The frame in the line colour around the panel.
    const auto bounds = dialog.getLocalBounds();
    EXPECT_TRUE (shot.hasColourAt (0, bounds.getCentreY(), line));
    EXPECT_TRUE (shot.hasColourAt (bounds.getRight() - 1, bounds.getCentreY(), line));
    EXPECT_TRUE (shot.hasColourAt (bounds.getCentreX(), bounds.getBottom() - 1, line));
    EXPECT_TRUE (shot.hasColourAt (4, 4, panel));

    // Each field: its well, its text, and its caption to the left.
    for (auto* editor : { &dialog.getEffectField(), &dialog.getParamField(), &dialog.getKindField(),
                          &dialog.getValueField() })
    {
        SCOPED_TRACE (editor->getTitle().toStdString());
        const auto area = editor->getBounds();
        EXPECT_TRUE (shot.hasColourAt (area.getRight() - 8, area.getCentreY(), field));
        EXPECT_GT (shot.countPixels (area.withWidth (40), text, 60), 4);
        const juce::Rectangle<int> caption (4, area.getY(), area.getX() - 8, area.getHeight());
        EXPECT_GT (shot.countPixels (caption, secondary, 40), 15);
        EXPECT_EQ (shot.countPixels (caption, text, 20), 0);
    }
    // The reply in the secondary colour.
    EXPECT_GT (shot.countPixels (dialog.getResultField().getBounds(), secondary, 40), 20);

    // The set button: a face unlike the panel, its label drawn on it.
    const auto set = dialog.getSetButton().getBounds();
    EXPECT_TRUE (shot.lacksColourAt (set.getX() + 6, set.getCentreY(), panel, 3));
    EXPECT_GT (shot.countPixels (set.withSizeKeepingCentre (30, set.getHeight() - 6), text, 60), 8);

    // The refresh toggle: ticked in the accent colour, its text beside it.
    const auto toggle = dialog.getRefreshToggle().getBounds();
    EXPECT_GT (shot.countPixels (toggle.withWidth (toggle.getHeight()), accent, 50), 10);
    EXPECT_GT (shot.countPixels (toggle.withTrimmedLeft (toggle.getHeight()), text, 60), 15);
}
} // namespace apptest
