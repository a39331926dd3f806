#include "editor/EffectEditorContent.h"

// Operations of the page whose features are not in the program yet. Each
// group leaves this file when its feature's own source file defines it.

//==============================================================================
// Context menus, header menus and the modifier dialog.

void EffectEditorContent::showParamContextMenu (QVLEffectParam& control) { juce::ignoreUnused (control); }

void EffectEditorContent::editModifierOfControl (QVLEffectParam& control) { juce::ignoreUnused (control); }

void EffectEditorContent::openModifierDialog (uint16_t fxId, uint16_t paramId, const juce::String& name)
{
    juce::ignoreUnused (fxId, paramId, name);
}

void EffectEditorContent::showHeaderMenu (juce::Component* arrow) { juce::ignoreUnused (arrow); }

//==============================================================================
// Block library of the header.

void EffectEditorContent::updateLibraryVisibility (uint16_t fxId) { juce::ignoreUnused (fxId); }

void EffectEditorContent::clearLibraryMatch() {}
