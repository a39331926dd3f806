#pragma once

#include "model/IdNameEntry.h"

#include <juce_core/juce_core.h>

// The widget kinds a layout document may name in an "EditorControl"'s "type",
// and the messages it may name in "message". The control factory builds one
// widget class per kind.
namespace EditorControlKind
{
constexpr int none = 0;
constexpr int spacer = 1;
constexpr int knob = 2;
constexpr int labelSliderTicks = 14;
constexpr int sliderExpert = 16;
constexpr int toggle = 17;
constexpr int btnBypass = 31;
constexpr int btnIgnoreScene = 32;
constexpr int btnKillDry = 33;
constexpr int dropdown1 = 35;
constexpr int dropdownExpert = 62;
constexpr int dropdownExpertSmall = 63;
constexpr int meterVuVert = 66;
constexpr int sectionLabel = 72;
constexpr int labelBold = 73;
constexpr int labelCabName = 74;
constexpr int labelSeperator = 76;
constexpr int labelExpertHeader = 78;
constexpr int firstGraph = 80;  // "graph3"
constexpr int lastGraph = 102;  // "graph_cabZoom_mm"
constexpr int readoutCabNumber = 105;
constexpr int labelAttributed = 115;
constexpr int textNamNote = 116;
constexpr int count = 116;
}

namespace EditorControlMessage
{
constexpr int none = -1;
constexpr int toggle = 14;  // "MESSAGE_TOGGLE"
constexpr int execute = 16; // "MESSAGE_EXECUTE"
}

// The 116 kinds, ids 1..116, then the end row.
extern const IdNameEntry editorControlKindTable[];

// The kind id of a "type" text (exact match, letter case included); 0 when
// the text names no kind.
int findEditorControlKind (const juce::String& name);

// Kinds that show no parameter and are kept without one: spacer, slider
// ticks, section label, bold label, separator, every graph and the
// attributed label. Every other kind needs a parameter.
bool isParameterlessKind (int kind) noexcept;

// 16 for "MESSAGE_EXECUTE", 14 for "MESSAGE_TOGGLE", -1 for anything else.
int findEditorControlMessage (const juce::String& name);
