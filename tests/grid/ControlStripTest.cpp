// The control strip of the main window against the simulated unit: what it
// shows after connecting, the CPU display, the Mark II fields, the polls,
// the enabling rules and the mode buttons.

#include "ControlStripFixture.h"

#include "base/TextStore.h"
#include "app/Tier3MenuBarModel.h"
#include "support/OpenMenus.h"
#include "device/engine/DeviceStateRecords.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/GridUnitContent.h"
#include "grid/QuickBuildPanel.h"
#include "support/Snapshot.h"

#include <algorithm>

namespace striptest::controlstriptest
{
namespace
{
class ControlStripTest : public ControlStripFixture
{
};
}

TEST_F (ControlStripTest, ConnectingShowsTheUnitThePresetAndTheScene)
{
    makeUnit();
    unit->setDeviceName ("Stage Left");
    connectIdle();

    ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded && labelText ("labelInfoAmp1").contains ("("); }));

    EXPECT_EQ (labelText ("labelConnectedStatus"), "Connected!");
    EXPECT_TRUE (widget ("svgConnected").isVisible());
    EXPECT_FALSE (widget ("svgDisonnected").isVisible());

    FirmwareVersion version;
    ASSERT_TRUE (manager()->getFirmwareInfo (version, false));
    DeviceInfo info;
    manager()->getDeviceInfo (info);
    juce::String modelText, firmwareText;
    formatDeviceVersion (version, modelText, firmwareText, &info);
    juce::String deviceName;
    manager()->getDeviceName (deviceName);
    EXPECT_EQ (labelText ("labelConnectedDevice"),
               (deviceName.isNotEmpty() ? deviceName + ": " : juce::String()) + modelText + " FW: " + firmwareText);

    const auto [number, name, sceneName] = onUnit ([] (SimUnitState& s) {
        return std::make_tuple (s.getCurrentPreset(), s.getEditBuffer().name, s.getEditBuffer().sceneNames[0]);
    });
    EXPECT_EQ (fieldText ("editPresetNumber"), juce::String::formatted ("%03d", number + settings()->presetNumberOffset));
    EXPECT_EQ (fieldText ("editPresetName"), name);
    EXPECT_EQ (fieldText ("editSceneName"), sceneName);
    EXPECT_EQ (fieldText ("editSceneNumber"), "S01");
    EXPECT_TRUE (strip().getSceneButton (0)->getToggleState());
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE (strip().getSceneButton (i)->getToggleState()) << i;
}

TEST_F (ControlStripTest, SnapshotOfTheConnectedStrip)
{
    makeUnit();
    arrangeAmps (true);
    reportCpuLoad (42.5f);
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] {
        return ampNamed ("labelInfoAmp1") && ampNamed ("labelInfoAmp2") && fieldText ("editTempo").isNotEmpty()
               && labelText ("labelCpu") == "CPU 42.5%";
    }));

    const auto shot = testsupport::takeSnapshot (strip(), "control-strip-connected");
    // The connected icon's accent disc, scene button 1 in its on colour, the
    // CPU meter's well.
    EXPECT_TRUE (shot.hasColourAt (12, 80, juce::Colour (0xff4fa3ff)));
    const auto scene1 = strip().getSceneButton (0)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (scene1.getX() + 4, scene1.getBottom() - 4, juce::Colour (0xfff0a030)));
    const auto scene2 = strip().getSceneButton (1)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (scene2.getX() + 4, scene2.getBottom() - 4, juce::Colour (0xff34363c)));
    // The CPU meter filled to 42.5 % of its length in the accent colour.
    const auto meter = strip().getCpuMeter()->getBounds();
    const int y = meter.getCentreY();
    EXPECT_TRUE (shot.hasColourAt (meter.getX() + 2, y, juce::Colour (0xff4fa3ff)));
    EXPECT_TRUE (shot.hasColourAt (meter.getX() + (int) (meter.getWidth() * 0.40f), y, juce::Colour (0xff4fa3ff)));
    EXPECT_TRUE (shot.hasColourAt (meter.getX() + (int) (meter.getWidth() * 0.45f), y, juce::Colour (0xff1e1f23)));
    EXPECT_TRUE (shot.hasColourAt (meter.getRight() - 2, y, juce::Colour (0xff1e1f23)));
    // The strip's background: the menu row and the panel.
    EXPECT_TRUE (shot.hasColourAt (600, 12, juce::Colour (0xff1e1f23)));
    EXPECT_TRUE (shot.hasColourAt (815, 60, juce::Colour (0xff2a2b30)));
}

TEST_F (ControlStripTest, AmpLabelsTempoAndBeatFollowTheUnit)
{
    makeUnit();
    arrangeAmps (true);
    connectIdle();

    const auto unitText = [&] (int effect, int param) {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effect, param, reading);
            return reading.text;
        });
    };
    const auto channelLetter = [&] (int effect) {
        return onUnit ([&] (SimUnitState& s) {
            int channel = 0;
            s.getChannel (effect, channel);
            return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
        });
    };
    const auto amp1 = "Amp 1: (" + channelLetter (58) + ") " + unitText (58, 0);
    const auto amp2 = "Amp 2: (" + channelLetter (59) + ") " + unitText (59, 0);
    const auto tempo = unitText (2, 32).toUpperCase();
    EXPECT_TRUE (stripUntil ([&] {
        return labelText ("labelInfoAmp1") == amp1 && labelText ("labelInfoAmp2") == amp2 && fieldText ("editTempo") == tempo;
    })) << labelText ("labelInfoAmp1") << " | " << labelText ("labelInfoAmp2") << " | " << fieldText ("editTempo")
        << " want " << amp1 << " | " << amp2 << " | " << tempo;

    // The beat: the LED is lit for the first 100 ms of each beat.
    const int bpm = onUnit ([] (SimUnitState& s) {
        uint32_t index = 0;
        s.readParameterIndex (2, 32, index);
        return (int) index;
    });
    ASSERT_GT (bpm, 0);
    ASSERT_EQ (strip().getBeatPeriod(), 60000 / bpm);
    const int period = strip().getBeatPeriod();
    auto& led = *strip().getTempoLed();
    const auto tickAfter = [&] (uint32_t ms) {
        clock.advance (ms);
        runTicks (2);
        return led.isEnabled();
    };
    EXPECT_TRUE (tickAfter ((uint32_t) period));   // a beat begins
    EXPECT_TRUE (tickAfter (99));
    EXPECT_FALSE (tickAfter (2));
    EXPECT_FALSE (tickAfter ((uint32_t) period - 102));
    EXPECT_TRUE (tickAfter (1));
}

TEST_F (ControlStripTest, TheTempoLedStaysLitUntilATempoArrives)
{
    makeUnit();
    // The unit refuses to tell the tempo.
    unit->addHandlers ([] (SimHandlerTable& table) {
        const auto original = *table.findEnvelope (26);
        table.setEnvelopeHandler (26, [original] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
            if (r.firstArg == 2 && r.secondArg == 32)
                ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            else
                original (ctx, frame, r);
        });
    });
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded; }));
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (150);
        runTicks (2);
        EXPECT_EQ (strip().getBeatPeriod(), 0);
        EXPECT_TRUE (strip().getTempoLed()->isEnabled()) << i;
    }
}

TEST_F (ControlStripTest, CpuLoadFrom85PercentWarnsAndOffersItsInformation)
{
    makeUnit();
    reportCpuLoad (85.0f);
    connectIdle();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();

    ASSERT_TRUE (stripUntil ([&] { return labelText ("labelCpu") == "CPU 85.0%"; })) << labelText ("labelCpu");
    auto& meter = *strip().getCpuMeter();
    auto& info = widget ("btnCpuInfo");
    EXPECT_FALSE (meter.isVisible());
    EXPECT_TRUE (widget ("labelCpuWarning").isVisible());
    EXPECT_TRUE (info.isVisible());
    EXPECT_EQ (strip().findWidget ("labelCpuOverload"), nullptr);

    // The information button's box: texts 120 and 121, with the
    // information icon.
    ASSERT_TRUE (stripUntil ([&] { return info.isEnabled(); }));
    prompts.clearShown();
    input->click (info, info.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));
    const auto shown = prompts.getShown().front();
    juce::String title, text;
    app->get().getTextStore()->getText (120, title);
    app->get().getTextStore()->getText (121, text);
    EXPECT_EQ (shown.kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown.icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown.title, "High CPU Level");
    EXPECT_EQ (shown.title, title);
    EXPECT_EQ (shown.text, text);
    EXPECT_TRUE (shown.text.startsWith ("CPU usage for this preset is approaching the limit of 90%."));

    // Just below the threshold the meter shows the load.
    cpuLoad.store (84.9f);
    ASSERT_TRUE (stripUntil ([&] { return labelText ("labelCpu") == "CPU 84.9%"; })) << labelText ("labelCpu");
    EXPECT_TRUE (meter.isVisible());
    EXPECT_NEAR (meter.getLevel(), 0.849f, 1.0e-4f);
    EXPECT_FALSE (widget ("labelCpuWarning").isVisible());
    EXPECT_FALSE (info.isVisible());
}

TEST_F (ControlStripTest, MarkIISwapsInItsFieldsAndFourDigits)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) { return s.changePreset (5); });
    setDisplayOffsetOnUnit (1);
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editPresetNumber") == "006"; })) << fieldText ("editPresetNumber");
    const auto plainBounds = strip().getReadout ("editPresetNumber")->getBounds();
    EXPECT_EQ (plainBounds.getWidth(), 41);
    EXPECT_FALSE (strip().isMarkII());

    // A Mark II unit is connected in its place.
    unit->unplug();
    ASSERT_TRUE (stripUntil ([&] { return ! window().isConnected(); }));
    EXPECT_EQ (labelText ("labelConnectedStatus"), "Disconnected!");
    unit->setMarkII (true);
    ASSERT_TRUE (unit->plugIn());
    ASSERT_TRUE (stripUntil ([&] { return strip().isMarkII() && strip().areControlsEnabled(); }, 30000));
    waitIdle();
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editPresetNumber") == "0006"; })) << fieldText ("editPresetNumber");
    auto* field = strip().getReadout ("editPresetNumber");
    EXPECT_EQ (field->getBounds().getWidth(), 55);
    EXPECT_EQ (strip().getReadout ("editPresetName")->getX(), 550);
    EXPECT_EQ (strip().getReadout ("editSceneNumber")->getBounds().getWidth(), 55);
    EXPECT_EQ (strip().getReadout ("editSceneName")->getX(), 550);
    // The number range of the 1024 presets with the offset.
    juce::String typed = "2000";
    EXPECT_TRUE (field->validateNumericText (typed));
    EXPECT_EQ (typed, "1024");

    // And back to the first revision.
    unit->unplug();
    ASSERT_TRUE (stripUntil ([&] { return ! window().isConnected(); }));
    unit->setMarkII (false);
    ASSERT_TRUE (unit->plugIn());
    ASSERT_TRUE (stripUntil ([&] { return ! strip().isMarkII() && strip().areControlsEnabled(); }, 30000));
    waitIdle();
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editPresetNumber") == "006"; })) << fieldText ("editPresetNumber");
    field = strip().getReadout ("editPresetNumber");
    EXPECT_EQ (field->getBounds(), plainBounds);
    EXPECT_EQ (strip().getReadout ("editPresetName")->getX(), 536);
    typed = "2000";
    EXPECT_TRUE (field->validateNumericText (typed));
    EXPECT_EQ (typed, "512");
}

TEST_F (ControlStripTest, MovingAmp1RereadsTheAmpsAndTheTempoAtOnce)
{
    makeUnit();
    arrangeAmps (true);
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return ampNamed ("labelInfoAmp2"); }));
    const int from = strip().getPresetCopy().amps[0].cell;
    ASSERT_EQ (from, unitCellOf (58));

    // Amp 1 moves to another cell at the unit's front panel.
    unit->clearLog();
    removeOnUnit (58);
    const int to = insertOnUnit (58, from + 1);
    ASSERT_GT (to, from);
    ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().amps[0].cell == to; }));
    // Sent when the strip saw the move; the unit logs them as they arrive.
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        return countRequests (86, 58) > 0 && countRequests (86, 59) > 0 && countRequests (0, 2) > 0;
    }));
    runTicks (3);
    EXPECT_EQ (countRequests (86, 58), 1);
    EXPECT_EQ (countRequests (86, 59), 1);
    EXPECT_EQ (countRequests (0, 2), 1) << "the tempo's kind-0 address";
    // The names and the tempo are asked for by the next poll, counters or
    // not.
    EXPECT_TRUE (stripUntil ([&] {
        return countRequests (26, 58) > 0 && countRequests (26, 59) > 0 && countRequests (26, 2) > 0;
    }, 3000));
}

TEST_F (ControlStripTest, WithoutAmp2NothingIsAskedAboutEffect59)
{
    makeUnit();
    arrangeAmps (false);
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return ampNamed ("labelInfoAmp1"); }));
    EXPECT_TRUE (strip().hasSecondAmp());
    EXPECT_EQ (labelText ("labelInfoAmp2"), "Amp 2: Not Used");

    // A scene change re-reads what is there.
    unit->clearLog();
    ASSERT_TRUE (unit->changeScene (3));
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editSceneNumber") == "S04"; }));
    ASSERT_TRUE (stripUntil ([&] { return countRequests (26, 58) > 0; }));
    for (int i = 0; i < 10; ++i)
    {
        clock.advance (400);
        runTicks (2);
    }
    int about59 = 0;
    for (const auto& entry : unit->getLog())
    {
        const auto frame = SimFrame::read (entry.frame);
        SimEnvelope envelope;
        if (frame.isFrame() && frame.getFunction() == 0x01 && SimEnvelope::read (frame, envelope) && envelope.firstArg == 59)
            ++about59;
    }
    EXPECT_EQ (about59, 0);
    EXPECT_EQ (countBlockDataRequests (59), 0);
    EXPECT_EQ (labelText ("labelInfoAmp2"), "Amp 2: Not Used");
}

TEST_F (ControlStripTest, WithTheRefreshIntervalAtZeroNothingIsPolled)
{
    makeUnit();
    arrangeAmps (true);
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return ampNamed ("labelInfoAmp2"); }));

    // The application is busy: every refresh interval is 0.
    settings()->busyOperationCount = 1;
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return settings()->refreshIntervals[2] == 0; }));
    // What the pages asked for before has reached the unit and been answered.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }));
        runTicks (2);
    }
    unit->clearLog();
    for (int i = 0; i < 10; ++i)
    {
        clock.advance (400);
        runTicks (2);
    }
    for (auto command : { 26u, 27u, 132u, 131u, 123u })
        for (auto effect : { 1u, 2u, 58u, 59u })
            EXPECT_EQ (countRequests (command, effect), 0) << command << " " << effect;

    // The displays still follow what is cached.
    const auto number = strip().getPresetCopy().getPresetNumber();
    settings()->presetNumberOffset = 7;
    const auto shifted = juce::String::formatted ("%03d", number + 7);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return fieldText ("editPresetNumber") == shifted; }));
    EXPECT_EQ (fieldText ("editPresetNumber"), shifted);
    settings()->busyOperationCount = 0;
}

TEST_F (ControlStripTest, ControlsWaitForTheFirstOperationAndFollowTheEditors)
{
    makeUnit();
    unit->unplug();
    startApplication();
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (300);
        runTicks (2);
        EXPECT_FALSE (widget ("btnTuner").isEnabled());
        EXPECT_FALSE (widget ("editPresetName").isEnabled());
        EXPECT_FALSE (strip().getSceneButton (0)->isEnabled());
        EXPECT_FALSE (widget ("labelInfoAmp1").isEnabled());
    }
    EXPECT_EQ (labelText ("labelConnectedStatus"), "Disconnected!");

    ASSERT_TRUE (unit->plugIn());
    ASSERT_TRUE (stripUntil ([&] { return strip().areControlsEnabled(); }, 30000));
    EXPECT_TRUE (manager()->isFirmwareKnown()) << "enabled when Query device version ended";
    waitIdle();
    ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded; }));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return widget ("btnTuner").isEnabled(); }));

    // An open field editor disables the 29 buttons, not the fields.
    const juce::StringArray buttons { "btnTuner", "btnTap", "btnPresetPicker", "btnScenePicker", "btnPresetUp",
                                      "btnPresetDown", "btnSceneUp", "btnSceneDown", "btnSnapshot", "btnSave",
                                      "btnControllers", "btnQuickBuild", "btnBlockInfo", "btnSetup", "btnPerform",
                                      "btnSceneManager", "btnPkMasking", "btnFootControl", "btnPerPresetPk",
                                      "btnSetlists", "btnCpuInfo" };
    const auto allButtons = [&] (bool enabled) {
        for (const auto& name : buttons)
            if (widget (name.toRawUTF8()).isEnabled() != enabled)
                return false;
        for (int i = 0; i < 8; ++i)
            if (strip().getSceneButton (i)->isEnabled() != enabled)
                return false;
        return true;
    };
    EXPECT_EQ (buttons.size() + 8, 29);
    ASSERT_TRUE (allButtons (true));
    // The editor keeps the (virtual) keyboard focus of this process.
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    strip().beginSceneNameEdit();
    ASSERT_TRUE (strip().isEditingSceneName());
    runTicks (2);
    ASSERT_TRUE (strip().isEditingSceneName());
    EXPECT_TRUE (allButtons (false));
    EXPECT_TRUE (widget ("editPresetNumber").isEnabled());
    strip().closeEditors();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return allButtons (true); }));
}

TEST_F (ControlStripTest, UnpluggingEmptiesAndDisablesEverything)
{
    makeUnit();
    arrangeAmps (true);
    reportCpuLoad (30.0f);
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return ampNamed ("labelInfoAmp2") && labelText ("labelCpu") == "CPU 30.0%"; }));
    ASSERT_TRUE (labelText ("labelConnectedDevice").isNotEmpty());

    unit->unplug();
    ASSERT_TRUE (stripUntil ([&] { return ! window().isConnected(); }));
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        return labelText ("labelConnectedStatus") == "Disconnected!" && widget ("svgDisonnected").isVisible();
    }));
    EXPECT_EQ (labelText ("labelConnectedStatus"), "Disconnected!");
    EXPECT_FALSE (widget ("svgConnected").isVisible());
    EXPECT_TRUE (widget ("svgDisonnected").isVisible());
    EXPECT_EQ (labelText ("labelConnectedDevice"), "");
    for (auto* name : { "editPresetNumber", "editPresetName", "editSceneNumber", "editSceneName" })
        EXPECT_EQ (fieldText (name), "") << name;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE (strip().getSceneButton (i)->getToggleState());
        EXPECT_FALSE (strip().getSceneButton (i)->isEnabled());
    }
    EXPECT_EQ (labelText ("labelInfoAmp1"), "Amp 1: Not Used");
    EXPECT_EQ (labelText ("labelCpu"), "CPU 0.0%");
    EXPECT_TRUE (strip().getCpuMeter()->isVisible());
    EXPECT_FALSE (widget ("labelEdited").isVisible());
    EXPECT_FALSE (strip().getSaveLed()->isEnabled());
    EXPECT_FALSE (strip().areControlsEnabled());
    for (auto* name : { "btnTuner", "btnSave", "editPresetName", "editTempo", "labelInfoAmp1", "labelInfoAmp2" })
        EXPECT_FALSE (widget (name).isEnabled()) << name;
}

TEST_F (ControlStripTest, TheStripCarriesTheMenuBarWhichOpensByMouseAndKeyboard)
{
    startConnectedWithInput();
    auto* bar = window().getContent()->getMenuBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getParentComponent(), &strip());
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 0, 420, 24));
    EXPECT_EQ (bar->getModel(), static_cast<juce::MenuBarModel*> (strip().getMenuBarModel()));
    EXPECT_EQ (bar->getModel()->getMenuBarNames(), juce::StringArray ("Preset", "Block", "Tools", "Settings", "Help"));

    const auto openMenu = [] { return testsupport::findOpenMenuWindow(); };

    // The mouse opens the first menu.
    input->click (*bar, { 20.0f, 12.0f });
    juce::Component* popupMenu = nullptr;
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return (popupMenu = openMenu()) != nullptr; }));
    const auto firstMenuX = popupMenu->getScreenX();

    // The keyboard moves to the next menu.
    input->pressKey (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return (popupMenu = openMenu()) != nullptr && popupMenu->getScreenX() > firstMenuX; }));

    // And Escape closes it.
    input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return openMenu() == nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F (ControlStripTest, TheModeButtonsLightForQuickBuildTheShownBlockAndBlockInformation)
{
    startConnectedWithInput();
    ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded && strip().areControlsEnabled(); }));
    const juce::Colour on (0xfff0a030), off (0xff34363c);

    // Each button's face by pixels, a few ticks after the change: the
    // strip's refresh decides, whatever a click did to the button itself.
    const auto expectLit = [&] (const char* label, std::initializer_list<const char*> lit) {
        SCOPED_TRACE (label);
        runTicks (3);
        input->moveAway();
        const auto shot = testsupport::takeSnapshot (strip(), juce::String ("control-strip-mode-") + label);
        for (auto* name : { "btnQuickBuild", "btnControllers", "btnSetup", "btnPerform", "btnBlockInfo" })
        {
            const bool shouldBeOn = std::find_if (lit.begin(), lit.end(), [&] (const char* n) {
                                        return juce::String (n) == name;
                                    }) != lit.end();
            const auto bounds = widget (name).getBounds();
            EXPECT_TRUE (shot.hasColourAt (bounds.getX() + 4, bounds.getBottom() - 4, shouldBeOn ? on : off)) << name;
            EXPECT_TRUE (shot.hasColourAt (bounds.getRight() - 4, bounds.getY() + 4, shouldBeOn ? on : off)) << name;
        }
    };
    const auto click = [&] (const char* name) {
        auto& c = widget (name);
        input->click (c, c.getLocalBounds().getCentre().toFloat());
    };
    const auto press = [&] (juce::KeyPress key) {
        focusMainWindow();
        EXPECT_TRUE (input->pressKey (key));
    };

    expectLit ("none", {});

    // Q: quick build shows, its button lights; Q again: off.
    press (juce::KeyPress ('Q', {}, 0));
    ASSERT_TRUE (window().getContent()->getQuickBuildPanel()->isVisible());
    expectLit ("quick-build", { "btnQuickBuild" });
    press (juce::KeyPress ('Q', {}, 0));
    ASSERT_FALSE (window().getContent()->getQuickBuildPanel()->isVisible());
    expectLit ("quick-build-hidden", {});

    // The Global and Controllers blocks in the editor: SETUP, CONTROLLERS.
    click ("btnSetup");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getContent()->getEffectEditor()->getEffectId() == 1; }));
    expectLit ("setup", { "btnSetup" });
    click ("btnControllers");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().getContent()->getEffectEditor()->getEffectId() == 2; }));
    expectLit ("controllers", { "btnControllers" });

    // Block information lights beside the mode; quick build takes the mode
    // over from the editor's block.
    press (juce::KeyPress (juce::KeyPress::F1Key));
    ASSERT_TRUE (window().getContent()->getGrid()->isBlockInfoMode());
    expectLit ("controllers-block-info", { "btnControllers", "btnBlockInfo" });
    press (juce::KeyPress ('Q', {}, 0));
    expectLit ("quick-build-block-info", { "btnQuickBuild", "btnBlockInfo" });
    press (juce::KeyPress (juce::KeyPress::F1Key));
    expectLit ("quick-build-only", { "btnQuickBuild" });
}
}
