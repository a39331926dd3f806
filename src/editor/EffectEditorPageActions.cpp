#include "editor/EffectEditorContent.h"

// Operations of the page whose features are not in the program yet. Each
// group leaves this file when its feature's own source file defines it.

//==============================================================================
// Block library of the header.

void EffectEditorContent::updateLibraryVisibility (uint16_t fxId) { juce::ignoreUnused (fxId); }

void EffectEditorContent::clearLibraryMatch() {}
