// The control strip of the main window against the simulated unit: what it
// shows after connecting, the CPU display, the Mark II fields, the polls and
// the enabling rules.

#include "ControlStripFixture.h"

#include "app/TextStore.h"
#include "device/engine/DeviceStateRecords.h"

namespace striptest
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
    connectIdle();
    ASSERT_TRUE (stripUntil ([&] { return labelText ("labelInfoAmp2").contains ("("); }));

    const auto shot = testsupport::takeSnapshot (strip(), "control-strip-connected");
    // The connected icon's accent disc, scene button 1 in its on colour, the
    // CPU meter's well.
    EXPECT_TRUE (shot.hasColourAt (12, 80, juce::Colour (0xff4fa3ff)));
    const auto scene1 = strip().getSceneButton (0)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (scene1.getX() + 4, scene1.getBottom() - 4, juce::Colour (0xfff0a030)));
    const auto scene2 = strip().getSceneButton (1)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (scene2.getX() + 4, scene2.getBottom() - 4, juce::Colour (0xff34363c)));
}
}
