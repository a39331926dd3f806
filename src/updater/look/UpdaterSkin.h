#pragma once

#include <juce_core/juce_core.h>

class SkinManager;

// The updater's own skin document, loaded from its archive into a skin
// manager of its own (not the editor's): "__components.xml" with engine
// version 2.0, then every entry of the archive: images under the hash of
// their name, ".svg" drawables, ".stf", ".ttf" and ".otf" typefaces; other
// entries are skipped. An archive without entries gives "Not a valid Skin
// file".
juce::Result loadUpdaterSkin (SkinManager& skin, juce::ZipFile& archive);

// The same from the updater archive linked into the program.
juce::Result loadEmbeddedUpdaterSkin (SkinManager& skin);
