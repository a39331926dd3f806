#include "updater/dialog/QuorvelBotDialog.h"

// Where the update notice and the footer's release-notes button lead: the
// firmware panel, saving a downloaded firmware, and the release notes. The
// firmware flows that fill them in are not in this build yet, and nothing
// sets a newer release, so the notice never shows; the footer button does
// nothing.

void QuorvelBotDialog::showFirmwarePanel()
{
}

void QuorvelBotDialog::saveDownloadedFirmware()
{
}

void QuorvelBotDialog::showReleaseNotes()
{
}
