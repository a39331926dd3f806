// Feeds arbitrary bytes to the memory manager's file imports: as a file of
// each extension dropped on each tab (reading it into entries, the import
// check, the conversion of every entry and its placement into a slot), and
// as a browser entry's data for the NAM gear columns and metadata. Message
// boxes go to a scripted prompt object. Whatever the bytes, a placed slot
// holds data that the tab can name, and the columns keep their shape.
#include "FuzzApplication.h"

#include "irnam/nam/NamModelRecord.h"
#include "manager/TarqonManageDialog.h"
#include "platform/UserPrompts.h"
#include "widgets/SlcItem.h"

#include <cstdlib>

namespace
{
// The dialog with the unit's identity of the fuzz input (no unit is
// connected).
struct FuzzDialog : K3TarqonManageDialog
{
    void setModel (uint8_t model) { unitIdentity.model = model; }
};

struct Setup
{
    Setup()
    {
        fuzzapp::makeApplication ("fuzz_manage_import", false);
        UserPrompts::setInstance (&prompts);
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("fuzz_manage_import", "", false);
        folder.createDirectory();
        for (int tab = 0; tab < 4; ++tab)
        {
            auto* dialog = dialogs.add (new FuzzDialog());
            dialog->setTab (nullptr, tab);
            dialog->setVisible (false);
        }
    }

    ScriptedUserPrompts prompts;
    juce::File folder;
    juce::OwnedArray<FuzzDialog> dialogs;
};

const char* const extensions[] = { ".syx", ".ir", ".wav", ".nam", ".qvlBundle", ".IR", ".txt", "" };
const uint8_t models[] = { 16, 17, 18, 3, 6, 0 };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never torn down: JUCE's statics go before a static's destructor runs.
    static auto* setup = new Setup();
    if (size < 2)
        return 0;

    // Byte 0: tab, extension, several; byte 1: the unit's model.
    auto& dialog = *setup->dialogs[data[0] & 3];
    const auto* extension = extensions[(data[0] >> 2) & 7];
    const bool several = (data[0] & 0x20) != 0;
    dialog.setModel (models[data[1] % std::size (models)]);
    const juce::MemoryBlock bytes (data + 2, size - 2);

    const auto file = setup->folder.getChildFile (juce::String ("dropped") + extension);
    if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return 0;

    setup->prompts.clearShown();
    dialog.checkDroppedData (file.getFullPathName(), bytes, several);

    juce::OwnedArray<BROWSER_DATA> entries;
    const bool read = dialog.readDroppedFile (file.getFullPathName(), several, entries);
    if (! read && setup->prompts.getShown().empty())
        std::abort();   // every refusal says why
    for (auto* entry : entries)
    {
        juce::MemoryBlock converted;
        dialog.convertEntryForSlot (entry, converted);
        dialog.importEntry (entry, 0);
    }

    // The bytes as each kind of entry the browser pane lists.
    for (int kind = BROWSER_DATA::preset; kind <= BROWSER_DATA::namSysEx; ++kind)
    {
        BROWSER_DATA entry;
        entry.kind = kind;
        entry.path = file.getFullPathName();
        entry.name = "Fuzzed";
        entry.data = bytes;
        // A model file's record is as long as the record, or shorter.
        if (kind == BROWSER_DATA::namFile && (data[0] & 0x40) != 0)
            entry.data.setSize (sizeof (NamModelRecord), true);
        juce::MemoryBlock converted;
        dialog.convertEntryForSlot (&entry, converted);

        QVL_NAM::NAM_METADATA metadata {};
        TarqonManageDialog::getEntryNamMetadata (&entry, metadata);
        SLC_ITEM row;
        dialog.buildBrowserNamColumns (entry, row);
        if (! row.columns.empty() && (row.columns.size() != 2 || (row.columns[1].icons.size() != 3 && row.columns[1].icons.size() != 1)))
            std::abort();
    }
    return 0;
}
