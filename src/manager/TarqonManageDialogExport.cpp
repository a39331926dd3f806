// The memory manager's export of unit slots to ".syx" files: one slot into a
// file the user names, several into one file each in a folder the user
// picks. The contents were read fresh from the unit by the export's query.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/SharedUtilities.h"
#include "base/TextStoreTables.h"
#include "device/engine/K3DeviceManager.h"
#include "irnam/ir/CabIrSysEx.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "widgets/PanelHost.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

#include <vector>

namespace
{
constexpr int fullResolutionBankKind = 6;
constexpr int skinBubbleTime = -1;   // the skin's default time
}

void TarqonManageDialog::postExport()
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TarqonManageDialog> (this)] {
        if (safe != nullptr)
            safe->runPostedExport();
    });
}

void TarqonManageDialog::runPostedExport()
{
    // Only the export that ended: closing the dialog meanwhile drops it
    // with the lists.
    if (currentList == nullptr || ! currentList->pendingOperation || currentList->pendingOperationType != pendingExport)
        return;
    if (askingToStop)
    {
        exportHeld = true;
        return;
    }
    exportToSyx();
}

void TarqonManageDialog::exportToSyx()
{
    if (currentList == nullptr)
        return;
    auto& list = *currentList;
    const auto sources = list.pendingSourceSlots;

    // 8. With no source nothing is asked.
    if (sources.isEmpty())
    {
        list.pendingOperation = false;
        return;
    }

    // 1. The last export's folder (the Documents folder when it has none).
    juce::String startFolder;
    if (settings != nullptr)
    {
        GlobalConfiguration::ensureDocumentsFolderIfMissing (settings->mruDirectory);
        startFolder = settings->mruDirectory;
        if (startFolder.isNotEmpty() && ! startFolder.endsWithChar (juce::File::getSeparatorChar()))
            startFolder += juce::File::getSeparatorString();
    }

    // 2.
    const auto chooserTitle = textOr (TextKeys::PROMPT_FILE_EXPORT_TITLE, "Export Preset");

    const auto cellBaseName = [this] (int slot) {
        auto* cell = cellOf (slot);
        if (cell == nullptr)
            return juce::String();
        return cell->getItemRecord().number.trim() + "_" + cell->getItemRecord().name.trim();
    };

    // 5. Each slot as the unit sent it (cabs as a dump of their IR), taken
    // before the chooser opens: the unit may go while it is open (closing
    // the dialog and emptying its lists), and what was read is still
    // written. A slot that was not read writes no file and is named
    // afterwards.
    struct SlotFile
    {
        int index;
        juce::String baseName;
        juce::MemoryBlock bytes;
    };
    std::vector<SlotFile> slotFiles;
    juce::Array<int> skipped, emptySlots, unbuilt;
    bool stopped = false;
    for (auto index : sources)
    {
        if (index >= list.getNumItems())
        {
            stopped = true;
            break;
        }

        juce::MemoryBlock content;
        list.getData (index, content);
        if (content.isEmpty())
        {
            // An empty cab slot is never read; any other slot without
            // content is one the unit did not send.
            if ((currentTab == cabsTab || currentTab == plenaraTab) && isCabSlotEmpty (index))
                emptySlots.add (index);
            else
                skipped.add (index);
            continue;
        }

        juce::MemoryBlock bytes;
        bool built = true;
        switch (currentTab)
        {
            case cabsTab:
                built = buildUserCabSysEx (content, 0, 0, unitIdentity, &unitInfo, bytes);
                break;
            case plenaraTab:
            {
                juce::Array<int32_t> banks;
                if (deviceManager != nullptr)
                    deviceManager->listUserCabBanks (false, true, false, banks);
                if (banks.isEmpty())
                    bytes = content;
                else
                    built = buildHighResCabSysEx (content, unitIdentity.model, banks.getFirst(), 0, bytes);
                break;
            }
            default:
                bytes = content;
                break;
        }
        // A slot whose dump cannot be made writes no file and is named.
        if (! built || bytes.isEmpty())
        {
            unbuilt.add (index);
            continue;
        }
        slotFiles.push_back ({ index, cellBaseName (index), std::move (bytes) });
    }

    juce::File outputFile, outputFolder;
    juce::String folderToRemember;
    if (sources.size() == 1)
    {
        // 3.
        juce::File proposed;
        const auto base = cellBaseName (sources.getFirst());
        if (base.isNotEmpty())
            proposed = startFolder.isNotEmpty() ? juce::File (startFolder).getChildFile (makeLegalFileName (base))
                                                : juce::File::getCurrentWorkingDirectory().getChildFile (makeLegalFileName (base));
        else if (startFolder.isNotEmpty())
            proposed = juce::File (startFolder);
        const auto chosen = exportfile::chooseFileToExport (chooserTitle, proposed, ".syx");
        if (chosen == juce::File())
        {
            list.pendingOperation = false;
            return;
        }
        outputFile = chosen;
        folderToRemember = chosen.getParentDirectory().getFullPathName();
    }
    else
    {
        // 4. The slots were read before: the folder is chosen for them
        // whatever the unit does meanwhile.
        const auto bound = PromptPlace::unitIndependent();
        const auto chosen = UserPrompts::get().chooseFolder (chooserTitle, startFolder.isNotEmpty() ? juce::File (startFolder)
                                                                                                  : juce::File());
        if (chosen == juce::File())
        {
            list.pendingOperation = false;
            return;
        }
        outputFolder = chosen;
        folderToRemember = chosen.getFullPathName();
    }

    // The contents are let go once a file or folder was chosen; the next
    // export reads them from the unit again.
    for (auto index : sources)
        if (index < list.getNumItems())
            list.dropData (index);

    for (const auto& slotFile : slotFiles)
    {
        juce::File file = outputFile;
        if (sources.size() > 1
            && ! makeTimestampedFile (outputFolder, slotFile.baseName, ".syx", false, file))
        {
            stopped = true;
            break;
        }

        const auto error = writeMemoryBlockToFile (file, slotFile.bytes);
        if (error.isNotEmpty())
        {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, messageTitle,
                                                 file.getFullPathName() + ": " + error);
            stopped = true;
            break;
        }
    }

    // 6. Complete only when every slot was written.
    if (! skipped.isEmpty() || ! emptySlots.isEmpty() || ! unbuilt.isEmpty())
    {
        juce::StringArray parts;
        if (! skipped.isEmpty())
            parts.add (juce::String (exportSkippedText).replace ("%s", slotNumberTexts (skipped)) + workerFailureReason());
        if (! unbuilt.isEmpty())
            parts.add (juce::String (exportUnbuiltText).replace ("%s", slotNumberTexts (unbuilt)));
        if (! emptySlots.isEmpty())
            parts.add (juce::String (exportEmptyText).replace ("%s", slotNumberTexts (emptySlots)));
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title, parts.joinIntoString ("\n\n"));
    }
    else if (! stopped)
    {
        if (auto* host = findParentComponentOfClass<PanelHost>())
            host->showBubbleMessage (exportCompleteText, skinBubbleTime);
    }

    // 7.
    if (settings != nullptr)
        settings->mruDirectory = folderToRemember;

    // 8.
    list.pendingOperation = false;
}
