#pragma once

#include <juce_graphics/juce_graphics.h>

class SkinManager;

// The updater draws its texts in the typefaces of its own skin. JUCE asks
// only the program's default look-and-feel which typeface a font by name
// gets, and inside the editor that is the editor's look; so the updater
// builds its fonts from its typeface objects itself, and a font that names
// no face of its own (JUCE's default sans-serif font) is turned into one of
// the updater's here.

// The typeface that the skin's "FontsSkin" section names under the entry
// ("regular", "medium", "bold"); null without a loaded skin, the section,
// the entry or the typeface.
juce::Typeface::Ptr findUpdaterSkinTypeface (const SkinManager* skin, const juce::String& entry);

// JUCE's default sans-serif font becomes a font of the bold typeface (when
// the font is bold) or of the regular one, at the same height, horizontal
// scale and extra kerning. A font of any other name, or one whose typeface
// is missing, is returned as it is.
juce::Font withUpdaterFace (const juce::Font& font, const juce::Typeface::Ptr& regular, const juce::Typeface::Ptr& bold);

// The same with the regular and bold typefaces of the skin.
juce::Font withUpdaterSkinFace (const SkinManager* skin, const juce::Font& font);
