#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SkinManager;

// The program-wide record of the open updater window: its component, its
// skin and the function that lays a component over it (or takes it away).
// The updater dialog registers itself when it is built and unregisters when
// it goes. Panels and sheets read it to find their typefaces and buttons and
// to know whether they may show themselves at all.
//
// Set, cleared and read on the message thread only.
using UpdaterSheetFunction = std::function<void (juce::Component* component, bool show)>;

// Records the host; the previous function is destroyed.
void registerUpdaterHost (juce::Component* component, SkinManager* skin, UpdaterSheetFunction function);
// Clears the record, but only when the component is the registered host.
void unregisterUpdaterHost (juce::Component* component);
// A host is registered, the message manager exists and the caller runs on the
// message thread.
bool isUpdaterHostActive();
// Shows or hides the component over the host through the registered
// function; nothing without one.
void presentOnUpdaterHost (juce::Component* component, bool show);

juce::Component* getUpdaterHostComponent();
SkinManager* getUpdaterHostSkin();

// The typeface named by the entry ("regular", "bold" ...) of the host skin's
// "FontsSkin" section; null without a loaded host skin or without the entry.
juce::Typeface::Ptr getUpdaterHostTypeface (const juce::String& entry);

// A font of the typeface at that height; without the typeface the default
// font of that height.
juce::Font makeUpdaterPanelFont (const juce::Typeface::Ptr& typeface, float height);
