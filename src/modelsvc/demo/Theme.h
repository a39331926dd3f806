#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// The light look of the model service demonstration screens: the palette,
// the icon glyphs drawn inside ordinary text, the text measuring and drawing
// helpers that know those glyphs, the chip painter and the button "style"
// property. Nothing here reads the editor's skin.
namespace ui
{
namespace theme
{
// Palette (ARGB).
extern const juce::Colour background;      // screen background
extern const juce::Colour surface;         // header, cards, fields, secondary buttons
extern const juce::Colour surfaceMuted;    // neutral chips, placeholders, hover fills
extern const juce::Colour border;          // hair lines and outlines
extern const juce::Colour borderStrong;    // outlines under the mouse, scroll bar thumb
extern const juce::Colour textPrimary;
extern const juce::Colour textSecondary;
extern const juce::Colour textMuted;
extern const juce::Colour accent;
extern const juce::Colour accentHover;
extern const juce::Colour danger;
extern const juce::Colour success;         // kept for completeness; no widget reads it
extern const juce::Colour transparent;

// Icon glyphs: a private-use character and a blank. The characters U+E000 to
// U+E005 are painted as vector icons wherever drawText draws (U+E004 play and
// U+E005 pause have no constant).
extern const juce::String glyphBack;          // U+E000
extern const juce::String glyphDownload;      // U+E001
extern const juce::String glyphStar;          // U+E002
extern const juce::String glyphStarOutline;   // U+E003

constexpr juce::juce_wchar firstGlyph = 0xE000;
constexpr juce::juce_wchar lastGlyph = 0xE005;

inline bool isGlyph (juce::juce_wchar c) noexcept { return c >= firstGlyph && c <= lastGlyph; }

// Two blanks, a middle dot and two blanks: joins the parts of meta lines.
extern const juce::String separator;

// The gear type ids the gear filters offer, in order.
extern const juce::StringArray gearTypes;

// A font of the platform's default sans typeface at that height.
juce::Font font (float size, bool bold = false);

// 11 px bold with an extra kerning factor of 0.04, made once.
const juce::Font& chipFont();

// Sets the label's font, text colour and justification, a minimum
// horizontal scale of 1 (text is never squeezed) and no border.
void styleLabel (juce::Label& label, float size, juce::Colour colour, bool bold,
                 juce::Justification justification);

// The button look: 0 primary, 1 secondary, 2 ghost, kept in the component's
// "style" property. A missing property reads as 1.
void setStyle (juce::Component& component, int style);
int getStyle (const juce::Component& button);

float glyphSize (const juce::Font& font);      // font height x 0.68
float glyphAdvance (const juce::Font& font);   // font height x 0.68 x 1.1

// Width of the text as drawText draws it (glyphs as icons), rounded up.
int textWidth (const juce::Font& font, const juce::String& text);

// Height of the text wrapped by words to the width, rounded up, plus 2; 0 for
// an empty text or a width of 0 or less. Glyph characters measure as the
// font's own characters here.
int textHeight (const juce::String& text, const juce::Font& font, int width);

// One line of text in the graphics' current font and colour, centred
// vertically in the area (the vertical part of the justification is
// ignored), with the glyphs painted as icons. Clipped to the area.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
               juce::Justification justification);

// Paints one glyph into the square in the current colour; other characters
// draw nothing.
void drawGlyph (juce::Graphics& g, juce::juce_wchar character, juce::Rectangle<float> square);

// Chips: the text in upper case in the chip font, 20 px high.
enum ChipKind
{
    chipNeutral = 0,
    chipViolet = 1,
    chipBlue = 2
};

int chipWidth (const juce::String& text);
// Draws the chip at (x, y) and returns its width.
int drawChip (juce::Graphics& g, int x, int y, const juce::String& text, int kind);

// A surface card with a 1 px border, both rounded with the radius.
void drawCard (juce::Graphics& g, juce::Rectangle<int> area, float cornerRadius);
}

// {label, value} pairs, in the order the box lists them.
using ComboChoices = std::vector<std::pair<juce::String, juce::String>>;

// Refills the box without notification: one item per entry whose label is
// not empty, with the entry's 1-based position as its id; then id 1 is
// selected, again without notification.
void fillComboBox (juce::ComboBox& box, const ComboChoices& choices);

// Opens the address in the desktop's web browser. Only absolute http and
// https addresses are opened (the addresses come from the service); anything
// else is dropped. Returns whether it was handed to the browser.
bool openInBrowser (const juce::String& address);
// What the banner says when the desktop refused to open a link.
juce::String linkRefusedText (const juce::String& address);
}
