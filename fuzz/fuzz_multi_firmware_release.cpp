// Arbitrary bytes as a multi-file firmware release: the input up to its
// first zero byte is a stored skip list ("SKIP_FW") read back as the dialog
// reads it; the rest is the release's ZIP archive, given to the multi-file
// firmware panel, whose entries (every name in the archive, and names it
// lacks) are extracted, and whose info button's notes are written and opened
// for each entry. Questions are answered "Notes" by scripted prompts; the launcher
// only records.
#include "base/Utf8Text.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "updater/device/NamStorageNotice.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/panels/qbMultiFirmwarePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Made once and never destroyed: JUCE's shutdown at exit must not meet
    // objects that static destruction has already taken down.
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    static auto& prompts = *new ScriptedUserPrompts();
    static auto& launcher = *new RecordingLauncher();
    static const bool installed = [] {
        UserPrompts::setInstance (&prompts);
        Launcher::setInstance (&launcher);
        return true;
    }();
    (void) gui;
    (void) installed;

    const auto* zero = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const auto textSize = zero != nullptr ? static_cast<size_t> (zero - data) : size;
    const auto zipStart = zero != nullptr ? textSize + 1 : size;

    // The settings file's text reaches the dialog decoded as every outside
    // text is.
    const auto skipText = decodeUtf8Text (data, textSize);
    for (const auto& entry : QuorvelBotDialog::parseSkipList (skipText))
        if (entry.model == 0)
            __builtin_trap();

    const juce::MemoryBlock zip (data + zipStart, size - zipStart);
    FirmwareReleaseInfo release;
    release.modelId = 16;
    release.productName = "Tarqon III";
    release.version.major = 34;
    release.firmware.isZip = true;
    {
        juce::MemoryInputStream source (zip, false);
        juce::ZipFile archive (source);
        for (int i = 0; i < archive.getNumEntries() && i < 8; ++i)
            if (const auto* entry = archive.getEntry (i))
                release.firmware.zipAssets.add ({ entry->filename, entry->filename + " 1.0", "An entry.", entry->filename });
    }
    release.firmware.zipAssets.add ({ "absent.syx", "Absent", "Not there.", "absent.pdf" });

    TarqonIIIMultiFirmwarePanel panel;
    panel.setRelease (zip, release);
    for (int i = 0; i < panel.getNumRows(); ++i)
    {
        auto* row = panel.getRow (i);
        juce::MemoryBlock block;
        if (panel.extractFile (row->asset.filename, block) && block.getSize() > static_cast<size_t> (qbMultiFirmwarePanel::maxEntryBytes()))
            __builtin_trap();
        if (row->asset.releaseNotes.isNotEmpty())
            prompts.answerOkCancel (true);
        panel.showFileInfo (*row);
        if (panel.getLastNotesFile().exists())
            panel.getLastNotesFile().deleteFile();
        // The send preparation asks about the cab bank for any file of the
        // release: the major it reads is one septet of a firmware header.
        const auto major = namstoragenotice::firmwareImageTargetMajor (block);
        if (major.has_value() && (*major < 0 || *major > 0x7F))
            __builtin_trap();
    }
    prompts.clearShown();
    launcher.clear();
    return 0;
}
