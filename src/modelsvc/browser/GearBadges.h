#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The gear kinds of the service with their labels, glyphs and colours, and
// the small rounded badges the browser labels tones and models with.
namespace t3b
{
struct GearStyle
{
    juce::String id;
    juce::String label;
    juce::String asset;        // the glyph's asset name
    juce::uint32 accent;       // the top bar's chip icon
    juce::uint32 fill;         // badge fill
    juce::uint32 text;         // badge text
    bool selectable;           // offered as a search filter
};

// The gear kinds, built on first use.
const std::vector<GearStyle>& gearStyles();

// The row of a gear id ("full-rig" is "amp-cab"), or nullptr.
const GearStyle* findGearStyle (const juce::String& gearId);

// The row's label, else the client's label of the id.
juce::String gearChipLabel (const juce::String& gearId);
// "NAM A2" for "nam", else the client's label of the architecture.
juce::String architectureChipLabel (const juce::String& architectureId);

// The ids of the selectable rows, in table order.
juce::StringArray selectableGearIds();

// The badge's width: the text's width in the browser font at the size,
// plus 10 on each side.
int badgeWidth (const juce::String& text, float fontSize);

// Draws a badge (corner 3) from the left edge, centred on the y, and
// returns its width.
int drawBadge (juce::Graphics& g, float leftX, float centreY, const juce::String& text, juce::Colour fill,
               juce::Colour textColour, float fontSize, float height);

// The gear's badge in its row's colours (or grey for an id without a row);
// the architecture's badge in grey. Both return the width drawn.
int drawGearBadge (juce::Graphics& g, float leftX, float centreY, const juce::String& gearId, float fontSize, float height);
int drawArchitectureBadge (juce::Graphics& g, float leftX, float centreY, const juce::String& architectureId,
                           float fontSize, float height);

constexpr juce::uint32 badgeGreyFill = 0xff3a3a3a;
constexpr juce::uint32 badgeGreyText = 0xffe0e0e0;
}
