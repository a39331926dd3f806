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
    EXPECT_TRUE (shot.hasColourAt (2, 2, juce::Colour (0xff2a2b30)));
}
} // namespace apptest
