// Feeds arbitrary 640-byte current-preset state blocks, as the unit's
// polling delivers them, to the routing grid: each input is one or more
// blocks in turn, synchronised the way the main window's tick does and
// rebuilt directly, and painted into a small image. Effect ids, masks (the
// bits of column 0 and bits 6..15 included) and the words around them are
// all the input's. Each block is laid out from its routing pairs on (input
// byte i goes to byte (304 + i) mod 640), so that short inputs already
// reach the routing.
#include "grid/GridUnitContent.h"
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
    "</GridUnitSkin></SKIN>";

struct Setup
{
    Setup()
    {
        skin.loadFromXmlText (skinText, (int) std::strlen (skinText), 2.0);
        GridUnitContent::Services services;
        services.deviceManager = &manager;
        services.skin = &skin;
        grid = std::make_unique<GridUnitContent> (services);
    }

    SkinManager skin;
    SimStatedDeviceManager manager;
    std::unique_ptr<GridUnitContent> grid;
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
    }

    juce::Image image (juce::Image::ARGB, 320, 94, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (0.25f));
    grid.paintEntireComponent (g, true);

    // Back to no state: the next input starts from an empty grid.
    setup.manager.clearPresetState();
    grid.resetForDisconnect (false);
    return 0;
}
