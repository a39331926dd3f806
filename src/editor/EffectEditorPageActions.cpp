#include "editor/EffectEditorContent.h"

// Operations of the page whose features are not in the program yet. Each
// group leaves this file when its feature's own source file defines it.

//==============================================================================
// Buttons and text parameters acting on groups of parameters.

void EffectEditorContent::setSceneControllerAll (uint16_t identifier) { juce::ignoreUnused (identifier); }

void EffectEditorContent::tapTempoLearn (bool reset) { juce::ignoreUnused (reset); }

void EffectEditorContent::testMidiRow (QVLEffectParam& control) { juce::ignoreUnused (control); }

void EffectEditorContent::setPresetPkSceneSwitchModes (uint16_t identifier) { juce::ignoreUnused (identifier); }

void EffectEditorContent::writeNameParameters (QVLEffectParam& control) { juce::ignoreUnused (control); }

void EffectEditorContent::writeDeviceName (QVLEffectParam& control) { juce::ignoreUnused (control); }

void EffectEditorContent::setHarmonyFromNumber (QVLEffectParam& control) { juce::ignoreUnused (control); }

void EffectEditorContent::sendOrvaneValues (QVLEffectParam& control, bool reset) { juce::ignoreUnused (control, reset); }

//==============================================================================
// Global scales.

void EffectEditorContent::handleGlobalScaleButton (QVLEffectParam& control, uint16_t paramId)
{
    juce::ignoreUnused (control, paramId);
}

//==============================================================================
// Device-manager and main-window events.

void EffectEditorContent::handleDeviceManagerChange() {}

void EffectEditorContent::handleMainWindowChange() {}

//==============================================================================
// The cabinet picker and the NAM player.

uint16_t EffectEditorContent::closeCabPicker (bool close, bool alsoHeader, bool remember)
{
    juce::ignoreUnused (close, alsoHeader, remember);
    return 0xFFFF;
}

bool EffectEditorContent::isCabPickerOpen() const { return false; }

bool EffectEditorContent::loadNamModelIntoPlayer() { return false; }

void EffectEditorContent::refreshNamPlayer() {}

void EffectEditorContent::refreshDependentLists (uint16_t paramId) { juce::ignoreUnused (paramId); }

//==============================================================================
// Block library of the header.

void EffectEditorContent::updateLibraryVisibility (uint16_t fxId) { juce::ignoreUnused (fxId); }

void EffectEditorContent::clearLibraryMatch() {}
