#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The model service browser's look: its palette and its one font, and the
// single-line text helpers every browser widget measures and draws with.
namespace t3b
{
namespace theme
{
// Shared palette (ARGB).
constexpr juce::uint32 accent = 0xff0099cc;
constexpr juce::uint32 accentHover = 0xff33b3e0;
constexpr juce::uint32 accentFill = 0xff0d1b2e;
constexpr juce::uint32 accentFillHover = 0xff132640;
constexpr juce::uint32 accentOutline = 0xff24426a;
constexpr juce::uint32 accentOutlineHover = 0xff2e5584;
constexpr juce::uint32 accentText = 0xffdbe8f7;
constexpr juce::uint32 textPrimary = 0xfff2f2f2;
constexpr juce::uint32 textSecondary = 0xffbdbdbd;
constexpr juce::uint32 textMuted = 0xff8a8a8a;
constexpr juce::uint32 controlText = 0xffe6e6e6;
constexpr juce::uint32 controlFill = 0xff141414;
constexpr juce::uint32 controlFillHover = 0xff1f1f1f;
constexpr juce::uint32 controlOutline = 0xff3a3a3a;
constexpr juce::uint32 controlOutlineHover = 0xff555555;
constexpr juce::uint32 focusRing = 0xff7fb0ff;
constexpr juce::uint32 panel = 0xff191919;
constexpr juce::uint32 panelBorder = 0xff2a2a2a;
constexpr juce::uint32 skeleton = 0xff2a2a2a;
constexpr juce::uint32 rowDivider = 0xff242424;
constexpr juce::uint32 artPlaceholder = 0xff333333;
constexpr juce::uint32 white = 0xffffffff;
constexpr juce::uint32 black = 0xff000000;

// Colours of single widgets (their roles are the widgets' own).
constexpr juce::uint32 topBarFill = 0xff1f1f1f;
constexpr juce::uint32 topBarBorder = 0xff2a2a2a;
constexpr juce::uint32 topBarField = 0xff262626;
constexpr juce::uint32 topBarOutline = 0xff3a3a3a;
constexpr juce::uint32 topBarText = 0xffdddddd;
constexpr juce::uint32 topBarHint = 0xffcfcfcf;
constexpr juce::uint32 tabText = 0xffbdbdbd;
constexpr juce::uint32 tabTextActive = 0xfff2f2f2;
constexpr juce::uint32 chipText = 0xffcfcfcf;
constexpr juce::uint32 chipFill = 0xff2c2c2c;
constexpr juce::uint32 chipFillHover = 0xff353535;
constexpr juce::uint32 chipFillSelected = 0xff141414;
constexpr juce::uint32 chipTextSelected = 0xffdddddd;
constexpr juce::uint32 backdropGlow = 0xff26053a;
constexpr juce::uint32 backdropMid = 0xff2b2b2b;
constexpr juce::uint32 backdropBase = 0xff1a1a1a;

// The browser's font at a size in points: "Arial" where the system has it,
// otherwise the Roboto of the application's archive (so that text measures
// the same on every machine). The font's height is the size divided by the
// typeface's height-to-points factor.
juce::Font font (float size, bool bold = false);
}

// The ceiling of the text's width in the font; 0 for empty text.
int textWidth (const juce::Font& font, const juce::String& text);

// Single-line text in the rectangle, ending in an ellipsis when it does not
// fit.
void drawText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
               juce::Rectangle<int> area, juce::Justification justification);

// "#RRGGBB": the colour's red, green and blue bytes in upper-case
// hexadecimal; the alpha byte is dropped.
juce::String colourHex (juce::Colour colour);
}
