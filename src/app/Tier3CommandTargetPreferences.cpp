// The command target's handler of "Preferences..." (1400).
#include "app/Tier3CommandTarget.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"

void Tier3CommandTarget::showPreferences()
{
    // The dialog closes the open panels itself, builds its pages on first
    // use, reloads them and takes the keyboard focus.
    if (mainContent != nullptr)
        if (auto* preferences = mainContent->getPreferences())
            preferences->showDialog();
}
