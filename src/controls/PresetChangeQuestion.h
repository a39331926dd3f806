#pragma once

class Tier3DeviceManager;

// Loads a preset on the unit from a menu, the picker, a typed number or a
// step command. When the preset shown is edited (and the user wants to be
// warned) it asks first; its answer is about the edits of the preset shown
// when it was asked, so once the unit shows another preset, or none, nothing
// is loaded and the user is told once. True when the change was queued.
bool askToChangePreset (Tier3DeviceManager* manager, int preset);
