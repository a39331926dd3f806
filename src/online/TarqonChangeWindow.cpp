#include "online/TarqonChangeWindow.h"

#include "base/GlobalConfiguration.h"
#include "skin/K3SkinManager.h"
#include "widgets/PickerWindow.h"

TarqonChangeWindow::TarqonChangeWindow (K3SkinManager* skin, K3GlobalConfiguration* settingsStore, K3ImageDepot*)
    : juce::DocumentWindow (TarqonChangeDlg::title, juce::Colour (0xff1e1f23), juce::DocumentWindow::closeButton, true),
      settings (settingsStore),
      dialog (skin)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);
    holder.addAndMakeVisible (dialog);
    holder.setSize (dialog.getWidth(), dialog.getHeight());
    setContentNonOwned (&holder, true);
    if (settings != nullptr && settings->tarqonChangeWindowState.isNotEmpty())
        restoreWindowStateFromString (settings->tarqonChangeWindowState);
    else
        centreWithSize (getWidth(), getHeight());
}

TarqonChangeWindow::~TarqonChangeWindow()
{
    clearContentComponent();
}

void TarqonChangeWindow::setScale (double scale)
{
    if (scale <= 0.0)
        scale = 1.0;
    dialog.setScaleFactor (scale, true);
    holder.setSize (juce::roundToInt (TarqonChangeDlg::designWidth * scale),
                    juce::roundToInt (TarqonChangeDlg::designHeight * scale));
    setContentComponentSize (holder.getWidth(), holder.getHeight());
}

void TarqonChangeWindow::showWindow()
{
    if (! isVisible())
    {
        if (settings != nullptr && settings->tarqonChangeWindowState.isNotEmpty())
            restoreWindowStateFromString (settings->tarqonChangeWindowState);
        setVisible (true);
    }
    dialog.setVisible (true);
    toFront (true);
    dialog.grabKeyboardFocus();
}

void TarqonChangeWindow::closeButtonPressed()
{
    storeState();
    dialog.closeDialog();
    setVisible (false);
}

bool TarqonChangeWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (dialog.getPicker() != nullptr && dialog.getPicker()->isVisible())
            return false;
        closeButtonPressed();
        return true;
    }
    return juce::DocumentWindow::keyPressed (key);
}

void TarqonChangeWindow::setConnected (bool connected)
{
    if (connectedMark && ! connected && isVisible())
        closeButtonPressed();
    connectedMark = connected;
}

void TarqonChangeWindow::storeState()
{
    if (settings != nullptr && isVisible())
        settings->tarqonChangeWindowState = getWindowStateAsString();
}

void TarqonChangeWindow::moved()
{
    juce::DocumentWindow::moved();
    storeState();
}

void TarqonChangeWindow::resized()
{
    juce::DocumentWindow::resized();
    storeState();
}
