#pragma once

#include <juce_graphics/juce_graphics.h>
#include <cstdint>

// The skin's geometry of one page layout ("PageLayout" elements of the skin
// section "PageLayouts"), read by the block editor and kept in the layout
// model by layout id.
//
// Where a control goes (the control factory's rule): a control with a
// position sits at its x and y; otherwise x = column * parametersSpacingX +
// parametersX and y = row * parametersSpacingY + parametersY (mixer rows use
// the mixer spacing and origin), or (0, 0) without a page layout, and then
// the control's offsets are added when it has them.
class PageLayout
{
public:
    PageLayout() = default;
    virtual ~PageLayout() = default;

    int32_t layoutId = 0; // the skin element's "name" in the layout name table
    juce::Image background;
    int32_t backgroundX = 0, backgroundY = 0;
    int32_t parametersX = 0, parametersY = 0;             // origin of the parameter rows
    int32_t parametersSpacingX = 0, parametersSpacingY = 0; // column and row pitch
    int32_t mixerX = 0, mixerY = 0;                       // origin of the mixer rows
    int32_t mixerSpacingX = 0, mixerSpacingY = 0;
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> sharedObject; // may be null

    // Not read from the skin by this record's reader.
    int32_t reservedValues[4] {};
    int32_t reservedFlag = 1;

    JUCE_DECLARE_NON_COPYABLE (PageLayout)
};

// The device layer's page layout: adds the positions of the bypass,
// ignore-scene and kill-dry buttons ("btnBypassPosition",
// "btnIgnoreScenePosition", "btnKillDryPosition"; (0, 0) when missing).
class K3PageLayout : public PageLayout
{
public:
    K3PageLayout() = default;
    ~K3PageLayout() override = default;

    juce::Point<int32_t> bypassButtonPosition;
    juce::Point<int32_t> ignoreSceneButtonPosition;
    juce::Point<int32_t> killDryButtonPosition;
};
