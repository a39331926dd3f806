#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/QVLResizableComponent.h"

#include <cstdint>

class SkinManager;

// The overlay that covers the main window while the user has paused
// communication with the unit: a dimmed background, a rounded panel with a
// large headline ("Communications paused. Click to resume...") and a smaller
// explanation. A press anywhere on it, or the space bar, invokes "Pause
// Communications" (1404) through the application's command manager, which
// toggles the pause and so resumes.
//
// The main content makes it once, hidden, at its skin's background bounds;
// the main window's tick shows it when a pause begins and hides it when the
// pause ends or the ports close. Skin section "PauseCommunicationMode".
//
// Message thread only.
class PausedCommContent : public juce::Component,
                          public QVLResizableComponent
{
public:
    static constexpr int commandId = 1404;

    // Sets the defaults and the texts, reads the skin (none: the defaults
    // stay) and takes the background bounds as its own bounds.
    PausedCommContent (SkinManager* skin, const juce::String& headline, const juce::String& explanation);
    ~PausedCommContent() override;

    // The manager the command goes through (not owned); nullptr: the panel
    // invokes nothing.
    void setCommandManager (juce::ApplicationCommandManager* manager) noexcept { commandManager = manager; }
    juce::ApplicationCommandManager* getCommandManager() const noexcept { return commandManager; }

    juce::Rectangle<int> getBackgroundBounds() const noexcept { return backgroundBounds; }

    // true: shows the panel and gives it the keyboard focus; false: hides it
    // and it stops taking the focus.
    void showPanel (bool show);

    // A lost connection while the panel shows ends the pause (when the
    // resume flag is set).
    void connectionChanged (bool connected);

    // Asks the command manager to invoke the command asynchronously, as a
    // direct invocation; nothing without a manager.
    void invokeResume();

    // Ends the pause when the connection goes (on from the start).
    bool resumeOnDisconnect = true;

    // The values read from the skin (tests and the window look at them).
    juce::Rectangle<int> getDialogBounds() const noexcept { return dialogBounds; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getDialogColour() const noexcept { return dialogColour; }
    juce::Colour getTextColour() const noexcept { return textColour; }
    float getLargeFontSize() const noexcept { return largeFontSize; }
    float getSmallFontSize() const noexcept { return smallFontSize; }
    const juce::Font& getTextFont() const noexcept { return textFont; }
    const juce::String& getHeadline() const noexcept { return headline; }
    const juce::String& getExplanation() const noexcept { return explanation; }

    void applyScale (bool applyTransform) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void buildFromSkin (SkinManager* skin);

    juce::ApplicationCommandManager* commandManager = nullptr;
    juce::String headline;
    juce::String explanation;

    juce::Colour backgroundColour { 0xff000000 };
    juce::Rectangle<int> backgroundBounds;
    juce::Rectangle<int> dialogBounds;
    juce::Colour dialogColour { 0xff808080 };
    float cornerRadius = 6.0f;
    juce::Font textFont;
    juce::Colour textColour { 0xffffff00 };
    float largeFontSize = 18.0f;
    float smallFontSize = 15.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PausedCommContent)
};
