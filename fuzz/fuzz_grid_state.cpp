// Feeds arbitrary 640-byte current-preset state blocks, as the unit's
// polling delivers them, to the routing grid and to the scene manager: each
// input is one or more blocks in turn, synchronised the way the main
// window's tick does and rebuilt directly, and painted into a small image.
// The scene manager takes each block as its tick while shown does (scene
// number, scene names without NUL, block ids out of range, the block lists
// rebuilt when the routing changed). Effect ids, masks (the
// bits of column 0 and bits 6..15 included) and the words around them are
// all the input's. Each block is laid out from its routing pairs on (input
// byte i goes to byte (304 + i) mod 640), so that short inputs already
// reach the routing.
#include "grid/GridUnitContent.h"
#include "perform/SceneManagerPanel.h"
#include "sim/SimStatedDeviceManager.h"
#include "skin/SkinManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
// The grid's geometry and cables as the shipped skin gives them.
const char* const skinText =
    "<SKIN skinEngineVersion=\"2.0\" skin=\"resources.zip\"><GridUnitSkin>"
    "<Grid blockSpacingX=\"91\" blockSpacingY=\"60\"/>"
    "<Cable cableThickness=\"2.0\" cableColor=\"FF8C8C8C\" cableColorSelected=\"FF4FA3FF\"/>"
    "<Widget name=\"fieldGrid\" bounds=\"0,0,1280,375\" fillColor=\"FF1E1F23\"/>"
    "<Widget name=\"gridBlock\" bounds=\"21,11,55,41\"/>"
    "<Widget name=\"jackInput\" jackWidth=\"16\" jackHeight=\"15\"/>"
    "<Widget name=\"jackOutput\" jackWidth=\"16\" jackHeight=\"15\"/>"
    "<Widget name=\"columnSelector\" bounds=\"0,358,1280,14\" boundsBtn=\"0,0,40,12\"/>"
    "<Widget name=\"rowSelector\" bounds=\"2,0,14,375\" boundsBtn=\"0,0,12,30\"/>"
    "</GridUnitSkin>"
    "<SceneManagerPanel>"
    "<Widget name=\"fieldGrid\" bounds=\"25,50,1228,340\" fillColor=\"FF1E1F23\"/>"
    "<Widget name=\"sceneControls\" x=\"8\" y=\"10\" y_offset=\"40\"/>"
    "<Widget name=\"ddBlock_props\" bounds=\"0,0,162,30\"><Widget name=\"labelValue\" bounds=\"8,0,150,30\"/>"
    "<Widget name=\"field\" bounds=\"0,0,162,30\" fillColor=\"FF34363C\"/></Widget>"
    "<Widget_dd name=\"ddBlock1\" x=\"323\" y=\"12\"/><Widget_dd name=\"ddBlock2\" x=\"513\" y=\"12\"/>"
    "<Widget_dd name=\"ddBlock3\" x=\"703\" y=\"12\"/><Widget_dd name=\"ddBlock4\" x=\"893\" y=\"12\"/>"
    "<SceneControl width=\"1212\" height=\"37\">"
    "<Widget name=\"btnScene\" bounds=\"6,4,40,29\" toggleMode=\"1\"/>"
    "<Widget name=\"labelName\" bounds=\"54,4,200,29\" emptyText=\"(No Scene Name)\"/>"
    "<Widget name=\"btnBypass_props\"><Widget name=\"btn\" bounds=\"0,0,80,29\" labelText=\"Bypass\" toggleMode=\"1\"/></Widget>"
    "<Widget name=\"ddChannel_props\" bounds=\"0,0,92,29\"><Widget name=\"labelValue\" bounds=\"8,0,80,29\"/></Widget>"
    "<Widget_btn name=\"btnBypass1\" x=\"290\" y=\"4\"/><Widget_dd name=\"ddChannel1\" x=\"376\" y=\"4\"/>"
    "<Widget_btn name=\"btnBypass2\" x=\"480\" y=\"4\"/><Widget_dd name=\"ddChannel2\" x=\"566\" y=\"4\"/>"
    "<Widget_btn name=\"btnBypass3\" x=\"670\" y=\"4\"/><Widget_dd name=\"ddChannel3\" x=\"756\" y=\"4\"/>"
    "<Widget_btn name=\"btnBypass4\" x=\"860\" y=\"4\"/><Widget_dd name=\"ddChannel4\" x=\"946\" y=\"4\"/>"
    "</SceneControl></SceneManagerPanel></SKIN>";

struct Setup
{
    Setup()
    {
        skin.loadFromXmlText (skinText, (int) std::strlen (skinText), 2.0);
        GridUnitContent::Services services;
        services.deviceManager = &manager;
        services.skin = &skin;
        grid = std::make_unique<GridUnitContent> (services);

        SceneManagerPanel::Services panelServices;
        panelServices.deviceManager = &manager;
        panelServices.skin = &skin;
        scenes = std::make_unique<SceneManagerPanel> (nullptr, panelServices);
        scenes->setVisible (true);
    }

    SkinManager skin;
    SimStatedDeviceManager manager;
    std::unique_ptr<GridUnitContent> grid;
    std::unique_ptr<SceneManagerPanel> scenes;
};
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0 || size > 4 * PresetState::size)
        return 0;

    auto& grid = *setup.grid;
    grid.resetForDisconnect (true);
    for (size_t offset = 0; offset < size; offset += PresetState::size)
    {
        PresetState state;
        for (size_t i = 0; i < juce::jmin (PresetState::size, size - offset); ++i)
            state.bytes[(PresetState::gridOffset + i) % PresetState::size] = data[offset + i];
        setup.manager.setPresetState (state.bytes.data(), state.bytes.size());
        grid.syncWithDevice();
        grid.rebuildFromState();
        // Its own block as well: the names and the scene where the unit
        // keeps them.
        for (size_t i = 0; i < juce::jmin (PresetState::size, size - offset); ++i)
            state.bytes[i] = data[offset + i];
        setup.manager.setPresetState (state.bytes.data(), state.bytes.size());
        setup.scenes->refreshShown();
        setup.scenes->refresh();
    }

    juce::Image image (juce::Image::ARGB, 320, 94, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (0.25f));
    grid.paintEntireComponent (g, true);
    setup.scenes->paintEntireComponent (g, true);

    // Back to no state: the next input starts from an empty grid.
    setup.manager.clearPresetState();
    grid.resetForDisconnect (false);
    setup.scenes->refreshShown();
    return 0;
}
