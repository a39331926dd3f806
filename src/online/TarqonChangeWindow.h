#pragma once

#include "online/TarqonChangeDlg.h"

#include <juce_gui_basics/juce_gui_basics.h>

class K3GlobalConfiguration;
class K3ImageDepot;
class K3SkinManager;

// The top-level window of the preset exchange. The main content makes it
// once, hidden; command 1310 opens its dialog for the unit and shows it. It
// keeps its place in "TARQONCHANGE_WINDOW_STATE" (restored when it is made,
// stored whenever it moves or closes) and closes when the unit it was
// opened for goes away.
//
// Message thread only.
class TarqonChangeWindow : public juce::DocumentWindow
{
public:
    // The slot picker takes the image depot from the application.
    TarqonChangeWindow (K3SkinManager* skin, K3GlobalConfiguration* settings, K3ImageDepot* imageDepot);
    ~TarqonChangeWindow() override;

    K3TarqonChangeDlg& getDialog() noexcept { return dialog; }

    // Shows the window in front, where it was last.
    void showWindow();
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;

    // The connected mark: the window closes when it was set and the unit
    // goes; the mark then takes the new value.
    void setConnected (bool connected);
    bool isMarkedConnected() const noexcept { return connectedMark; }

    // Shows the dialog at this scale of its design size.
    void setScale (double scale);

    void moved() override;
    void resized() override;

private:
    void storeState();

    K3GlobalConfiguration* settings = nullptr;
    bool connectedMark = false;
    juce::Component holder;
    K3TarqonChangeDlg dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonChangeWindow)
};
