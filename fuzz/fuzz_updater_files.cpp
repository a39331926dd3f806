// Arbitrary bytes through the updater dialog's file handling: as a received
// block named by makeReceivedFilePath (the path must always name a file
// directly inside the receive folder), and as a file chosen to send through
// openFileToSend (".syx", ".nam" or ".NAM", picked by the first byte), with
// the classification and refusals that follow. The dialog's messages go to
// scripted prompts: no updater host is registered.
#include "FuzzApplication.h"

#include "platform/Folders.h"
#include "platform/UserPrompts.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/panels/UpdaterHost.h"

#include <cstdlib>

namespace
{
struct Setup
{
    Setup()
    {
        fuzzapp::makeApplication ("fuzz_updater_files", true);
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("fuzz_updater_files_root", "", false);
        root.createDirectory();
        folders = new RootedFolders (root);
        Folders::setInstance (folders);
        UserPrompts::setInstance (&prompts);

        device = new TarqonIIIDevice();
        dialog = new QuorvelBotDialog (nullptr, nullptr, nullptr);
        // Messages go to the prompts rather than to modal sheets.
        unregisterUpdaterHost (dialog);
        dialog->addDevice (device);
        dialog->selectModel (16);
        receiveFolder = root.getChildFile ("received");
        receiveFolder.createDirectory();
        dialog->setFolder (false, receiveFolder.getFullPathName());
    }

    juce::File root, receiveFolder;
    RootedFolders* folders = nullptr;
    ScriptedUserPrompts prompts;
    TarqonIIIDevice* device = nullptr;
    QuorvelBotDialog* dialog = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never torn down: JUCE's statics go before a static's destructor runs.
    static auto* setup = new Setup();
    if (size == 0)
        return 0;

    const juce::MemoryBlock block (data + 1, size - 1);
    // The prefix as the device object would give it, or bytes of the input.
    juce::String prefix;
    if ((data[0] & 8) != 0)
        for (size_t i = 1; i < size && i < 12; ++i)
            prefix += juce::String::charToString (static_cast<juce::juce_wchar> (data[i] & 0x7F));
    else
        prefix = "III-";
    const juce::File named (setup->dialog->makeReceivedFilePath (block, prefix));
    if (named.getParentDirectory() != setup->receiveFolder || ! named.hasFileExtension (".syx"))
        std::abort();

    const char* const names[] = { "chosen.syx", "chosen.nam", "CHOSEN.NAM", "chosen" };
    const auto file = setup->root.getChildFile (names[data[0] & 3]);
    if (! file.replaceWithData (data + 1, size - 1))
        return 0;
    setup->prompts.clearShown();
    setup->dialog->openFileToSend (file.getFullPathName());
    // A kept file is a copy of a classified, sendable type.
    const auto type = setup->dialog->getFileType();
    if (! setup->dialog->getFileData().isEmpty() && (type == syxUnrecognised || type == syxRefused || type == syxOtherModel))
        std::abort();
    return 0;
}
