// The block library in the block editor's header: the drop-down of the
// entries saved for the shown block's type, the library commands of the
// header's menu, the name dialog's outcome, and the library's operation
// events.
#include "editor/EffectEditorContent.h"
#include "controls/UnitPlace.h"

#include "base/SharedUtilities.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "library/BlockData.h"
#include "library/BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "skin/ImageDepot.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"

namespace effecteditorlibrary
{
const juce::String productTitle { "Tarqon-Edit III" };
const juce::String saveAllDoneText { "Save all Blocks completed." };
const juce::String unreadBlockText { "The block could not be read from the unit. The library was not changed." };
const juce::String writeFailedText { BlockLibraryManager::writeFailedText };
constexpr int errorBubbleMs = 5000;

// A block copied from the unit holds its dump; one whose read failed holds
// nothing and must never take an entry's place.
bool holdsDump (const BlockData* block) noexcept
{
    return block != nullptr && ! block->messages.isEmpty() && block->messages.getFirst() != nullptr
           && block->messages.getFirst()->getSize() > 0;
}

void warn (const juce::String& text)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle, text);
}

constexpr uint16_t foodControllerBlock = 199;
constexpr uint16_t presetPkBlock = 200;

juce::String textOf (TextStore* store, int key)
{
    juce::String text;
    if (store != nullptr)
        store->getText (key, text);
    return text;
}

bool isShunt (uint16_t fxId) noexcept
{
    return fxId >= EffectId::firstShunt && fxId <= EffectId::lastShunt;
}
}

//==============================================================================
BlockLibraryManager* EffectEditorContent::getLibraryManager() const
{
    auto* access = deviceManager != nullptr ? deviceManager->getBlockLibraryAccess() : nullptr;
    return dynamic_cast<BlockLibraryManager*> (access);
}

BlockLibrarySaveDlg* EffectEditorContent::getLibrarySaveDialog() const
{
    if (window != nullptr)
        if (auto* dialog = window->getBlockLibrarySaveDlg())
            return dialog;
    auto* host = findParentComponentOfClass<PanelHost>();
    return host != nullptr ? host->getBlockLibrarySaveDlg() : nullptr;
}

void EffectEditorContent::discardPendingLibrarySave()
{
    pendingLibraryBlock.reset();
    pendingLibraryMode = 0;
    pendingLibraryEffectId = 0;
}

void EffectEditorContent::openLibraryNameDialog (int mode, const juce::Uuid& uuid, const juce::String& name)
{
    if (auto* dialog = getLibrarySaveDialog())
        dialog->setup (this, mode, uuid, name);
}

//==============================================================================
// The drop-down.

void EffectEditorContent::fillLibraryDropdown()
{
    auto* library = getLibraryManager();
    if (libraryDropDown == nullptr || library == nullptr)
        return;

    // 1. The entry chosen for the block as a whole, else for its channel.
    int selected = library->getSelection (effectId, -1);
    if (selected < 0)
    {
        int current = 0;
        if (deviceManager != nullptr && deviceManager->getBlockChannel (effectId, current))
            selected = library->getSelection (effectId, current);
    }

    // 2, 3. The type's entries in name order, numbered from 1.
    juce::Array<juce::Uuid> uuids;
    library->getEntriesForType (blockType, uuids);
    juce::Array<const BlockData*> entries;
    for (const auto& uuid : uuids)
        if (auto* entry = library->findByUuid (uuid))
            entries.add (entry);

    juce::StringArray numbers;
    buildNumberedNameList (1, entries.size(), {}, "  ", numbers);

    auto* channelIcon = imageDepot != nullptr ? imageDepot->getMenuIcon (ImageDepot::MenuIcon::channel) : nullptr;
    auto* blockIcon = imageDepot != nullptr ? imageDepot->getMenuIcon (ImageDepot::MenuIcon::block) : nullptr;
    juce::Array<DropDownItem> items;
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto* entry = entries.getUnchecked (i);
        DropDownItem item;
        item.text = numbers[i];
        item.name = entry->name;
        item.id = entry->entryId;
        item.image = entry->currentChannelOnly ? channelIcon : blockIcon;
        items.add (item);
    }

    // 4. The new items, and the chosen entry (or nothing) selected quietly.
    libraryDropDown->setItemListWithPicker (getSharedPicker(), items, -1);
    if (selected < 0 || ! libraryDropDown->setSelectedId (selected, false))
        libraryDropDown->setSelectedItemIndex (-1, false);

    // 5.
    updateLibraryColour();
}

void EffectEditorContent::updateLibraryColour()
{
    if (libraryDropDown == nullptr)
        return;
    auto* library = getLibraryManager();
    bool match = false;
    if (auto* item = libraryDropDown->getItem (libraryDropDown->getSelectedIndex()))
        match = library != nullptr && library->isSelectionOfEntryMarked ((uint16_t) item->id);
    libraryDropDown->setValueTextColour (match ? libraryMatchColour : libraryChangeColour);
}

void EffectEditorContent::updateLibraryVisibility (uint16_t fxId)
{
    using namespace effecteditorlibrary;
    const bool savable = fxId != 0 && fxId != EffectId::global && fxId != foodControllerBlock
                         && fxId != presetPkBlock && ! isShunt (fxId);
    const bool shown = savable && page != nullptr && page->showBlockLibrary;
    if (libraryDropDown != nullptr)
        libraryDropDown->setVisible (shown);
    if (libraryArrow != nullptr)
        libraryArrow->setVisible (shown);
}

void EffectEditorContent::recallSelectedLibraryEntry()
{
    if (libraryDropDown == nullptr)
        return;
    const int id = libraryDropDown->isNumericMode() ? libraryDropDown->getTypedNumber() : libraryDropDown->getSelectedId();
    libraryDropDown->setSelectedId (id, false);
    if (commandTarget != nullptr)
        commandTarget->recallLibraryEntry (id);
    updateLibraryColour();
}

void EffectEditorContent::clearLibraryMatch()
{
    auto* library = getLibraryManager();
    if (libraryDropDown == nullptr || library == nullptr)
        return;
    if (auto* item = libraryDropDown->getItem (libraryDropDown->getSelectedIndex()))
        library->unmarkSelectionOfEntry ((uint16_t) item->id);
    updateLibraryColour();
}

bool EffectEditorContent::hasLibraryText() const
{
    // Blanks alone name no entry.
    return libraryDropDown != nullptr && libraryDropDown->getValueLabel() != nullptr
           && libraryDropDown->getValueLabel()->getText().trim().isNotEmpty();
}

//==============================================================================
// Save and Save As.

void EffectEditorContent::beginLibrarySave (bool saveAs)
{
    pendingLibraryBlock.reset();
    pendingLibraryMode = 0;
    pendingLibraryEffectId = effectId;
    if (effectId == 0 || effecteditorlibrary::isShunt (effectId) || deviceManager == nullptr)
        return;
    pendingLibraryMode = saveAs ? 2 : 1;
    // A query the engine refuses leaves nothing to wait for.
    if (! deviceManager->queueLibraryQuery (effectId))
        discardPendingLibrarySave();
}

void EffectEditorContent::libraryBlockReceived()
{
    if (pendingLibraryMode != 1 && pendingLibraryMode != 2)
        return;

    auto* library = getLibraryManager();
    juce::OwnedArray<BlockData> blocks;
    if (deviceManager != nullptr)
        deviceManager->copyBlockList (blocks);
    if (library == nullptr || blocks.isEmpty())
    {
        discardPendingLibrarySave();
        return;
    }
    pendingLibraryBlock.reset (blocks.removeAndReturn (0));
    if (! effecteditorlibrary::holdsDump (pendingLibraryBlock.get()))
    {
        discardPendingLibrarySave();
        effecteditorlibrary::warn (effecteditorlibrary::unreadBlockText);
        return;
    }

    juce::String presetName;
    deviceManager->getCurrentPresetName (presetName);
    presetName = presetName.trim();

    const auto fx = pendingLibraryEffectId;
    int entryId = library->getSelection (fx, -1);
    if (entryId < 0)
        entryId = library->getSelection (fx, currentChannelOf (fx));
    if (entryId < 0)
    {
        openLibraryNameDialog (pendingLibraryMode, juce::Uuid::null(), presetName);
        return;
    }

    // Not over an entry while a load runs, which reads and replaces the
    // entries.
    if (library->isLoading())
    {
        discardPendingLibrarySave();
        effecteditorlibrary::warn (BlockLibraryManager::libraryBusyText);
        return;
    }
    auto* entry = library->findByEntryId ((uint16_t) entryId);
    if (entry == nullptr)
    {
        discardPendingLibrarySave();
        return;
    }

    if (pendingLibraryMode == 2)
    {
        openLibraryNameDialog (2, entry->uuid, entry->name);
        return;
    }

    // Save over the chosen entry, without asking.
    entry->copyMessagesFrom (pendingLibraryBlock.get());
    entry->setDevice (unitVersion.model, (uint8_t) unitVersion.major, (uint8_t) unitVersion.minor);
    const bool oneChannel = entry->currentChannelOnly;
    const int current = currentChannelOf (fx);
    if (oneChannel)
        entry->setChannelState (true, current);
    entry->modified = true;
    library->markSelection (fx, oneChannel ? current : -1);
    const bool written = library->saveBlockToLibrary();
    discardPendingLibrarySave();
    fillLibraryDropdown();
    if (! written)
        effecteditorlibrary::warn (effecteditorlibrary::writeFailedText);
}

bool EffectEditorContent::resolveTakenLibraryName (BlockLibraryManager& library, BlockLibrarySaveDlg& dialog,
                                                   int32_t type, const juce::String& name)
{
    using namespace effecteditorlibrary;
    if (dialog.getMode() == BlockLibrarySaveDlg::modeRename)
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle,
                                        textOf (textStore, TextKeys::PROMPT_BLOCKLIB_SAVE_UNIQUE_NAME));
        dialog.refocusName();
        return false;
    }

    // The channel the entry stands for is the one shown when the user
    // confirms: the question runs a modal loop in which a scene change on
    // the unit can give the block another channel.
    const bool oneChannel = dialog.isCurrentChannelChosen();
    const int current = currentChannelOf (pendingLibraryEffectId);
    // The entry is written to the library from what was read: the answer
    // needs no unit (the channel is taken when it comes).
    const auto bound = PromptPlace::unitIndependent();
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, productTitle,
                                          textOf (textStore, TextKeys::PROMPT_BLOCKLIB_SAVE_OVERWRITE)))
    {
        dialog.refocusName();
        return false;
    }
    // A load may have begun while the question was open: the entries are
    // not touched until it ends, and the dialog keeps the name and block.
    if (library.isLoading())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle, BlockLibraryManager::libraryBusyText);
        dialog.refocusName();
        return false;
    }
    auto* entry = library.findByName (type, name);
    if (entry == nullptr || ! holdsDump (pendingLibraryBlock.get()))
    {
        dialog.refocusName();
        return false;
    }

    entry->copyMessagesFrom (pendingLibraryBlock.get());
    if (oneChannel)
        entry->clearChunks();
    entry->setChannelState (oneChannel, current);
    // The messages are the unit's now: a stamp of the firmware the entry was
    // first saved with would have them translated again when read back.
    entry->setDevice (unitVersion.model, (uint8_t) unitVersion.major, (uint8_t) unitVersion.minor);
    entry->modified = true;
    library.setSelection (pendingLibraryEffectId, oneChannel ? current : -1, entry->entryId);
    return true;
}

void EffectEditorContent::saveRequested()
{
    using namespace effecteditorlibrary;
    auto* dialog = getLibrarySaveDialog();
    auto* library = getLibraryManager();
    if (dialog == nullptr)
        return;
    if (library == nullptr)
    {
        saveCancelled();
        return;
    }
    // While a load runs the entries may not be touched.
    if (library->isLoading())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle, BlockLibraryManager::libraryBusyText);
        dialog->refocusName();
        return;
    }

    const auto name = dialog->getName().trim();
    // An entry without a name could be neither picked, renamed nor deleted
    // in the header: the dialog waits for one.
    if (name.isEmpty())
    {
        dialog->refocusName();
        return;
    }

    const int mode = dialog->getMode();
    if (mode == BlockLibrarySaveDlg::modeRename)
    {
        auto* entry = library->findByUuid (dialog->getUuid());
        if (entry == nullptr)
        {
            saveCancelled();
            return;
        }
        if (! library->isNameFree (entry->blockType, name))
        {
            resolveTakenLibraryName (*library, *dialog, entry->blockType, name);
            return;
        }
        entry->setName (name);
        entry->modified = true;
    }
    else
    {
        if (! holdsDump (pendingLibraryBlock.get()))
        {
            saveCancelled();
            return;
        }
        const auto fx = pendingLibraryEffectId;
        const int32_t type = getBlockTypeOfEffect (fx);
        if (library->isNameFree (type, name))
        {
            const bool oneChannel = dialog->isCurrentChannelChosen();
            const int current = currentChannelOf (fx);
            auto block = std::move (pendingLibraryBlock);
            block->setName (name);
            block->setChannelState (oneChannel, current);
            if (oneChannel)
                block->clearChunks();
            block->modified = true;
            const auto id = library->addEntry (block.release(), true, true);
            if (id == 0)
            {
                // Refused (a load began meanwhile): the dialog stays with its name.
                UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle, BlockLibraryManager::libraryBusyText);
                dialog->refocusName();
                return;
            }
            library->setSelection (fx, oneChannel ? current : -1, id);
        }
        else if (! resolveTakenLibraryName (*library, *dialog, type, name))
        {
            return;
        }
    }

    dialog->hide();
    const bool written = library->saveBlockToLibrary();
    fillLibraryDropdown();
    discardPendingLibrarySave();
    if (! written)
        warn (writeFailedText);
}

void EffectEditorContent::saveCancelled()
{
    if (auto* dialog = getLibrarySaveDialog())
        dialog->hide();
    discardPendingLibrarySave();
}

//==============================================================================
// Rename, Delete, Show Folder.

void EffectEditorContent::renameLibraryEntry()
{
    auto* library = getLibraryManager();
    if (libraryDropDown == nullptr || library == nullptr)
        return;
    const int id = libraryDropDown->getSelectedItemValue();
    if (auto* entry = id > 0 ? library->findByEntryId ((uint16_t) id) : nullptr)
        openLibraryNameDialog (BlockLibrarySaveDlg::modeRename, entry->uuid, entry->name);
}

void EffectEditorContent::deleteLibraryEntry()
{
    using namespace effecteditorlibrary;
    auto* library = getLibraryManager();
    if (libraryDropDown == nullptr || library == nullptr)
        return;
    const int id = libraryDropDown->getSelectedItemValue();
    auto* entry = id > 0 ? library->findByEntryId ((uint16_t) id) : nullptr;
    if (entry == nullptr)
        return;

    // Deleting an entry of the library touches no unit.
    const auto bound = PromptPlace::unitIndependent();
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning,
                                          textOf (textStore, TextKeys::PROMPT_GLOBAL_BLOCK_DELETE_TITLE),
                                          textOf (textStore, TextKeys::PROMPT_GLOBAL_BLOCK_DELETE),
                                          textOf (textStore, TextKeys::PROMPT_YES),
                                          textOf (textStore, TextKeys::PROMPT_NO)))
        return;

    // The question may have let other messages run: the entry is looked up again.
    entry = library->findByEntryId ((uint16_t) id);
    if (entry == nullptr)
        return;
    // A load reads and replaces the entries: nothing is deleted meanwhile.
    if (library->isLoading())
    {
        warn (BlockLibraryManager::libraryBusyText);
        return;
    }
    library->clearSelectionsOfEntry ((uint16_t) id);
    library->deleteBlockFile (entry->uuid, true);
    fillLibraryDropdown();
}

void EffectEditorContent::showLibraryFolder()
{
    auto* library = getLibraryManager();
    if (library == nullptr)
        return;

    juce::File target = library->getLibraryFolder();
    if (libraryDropDown != nullptr)
    {
        const int id = libraryDropDown->getSelectedItemValue();
        if (auto* entry = id > 0 ? library->findByEntryId ((uint16_t) id) : nullptr)
            if (entry->filePath.isNotEmpty() && juce::File::isAbsolutePath (entry->filePath))
                target = juce::File (entry->filePath);
    }
    if (target == juce::File() || ! target.exists())
        return;
    // A file is shown in its folder.
    Launcher::get().openFolder (target.isDirectory() ? target : target.getParentDirectory());
}

//==============================================================================
// Save All Blocks and Library Load.

void EffectEditorContent::saveAllBlocks()
{
    using namespace effecteditorlibrary;
    auto* library = getLibraryManager();
    if (library == nullptr || deviceManager == nullptr)
        return;
    // A load reads and replaces the entries: nothing is added meanwhile.
    if (library->isLoading())
    {
        warn (BlockLibraryManager::libraryBusyText);
        return;
    }

    juce::String presetName;
    deviceManager->getCurrentPresetName (presetName);
    presetName = presetName.trim();

    juce::StringArray unread, refused;
    juce::OwnedArray<BlockData> blocks;
    deviceManager->copyBlockList (blocks);
    while (! blocks.isEmpty())
    {
        std::unique_ptr<BlockData> block (blocks.removeAndReturn (0));
        const auto fx = block->effectId;
        juce::String instance;
        getEffectInstanceName (fx, instance);
        // A block the unit did not hand over is named, never stored empty.
        if (! holdsDump (block.get()))
        {
            unread.add (instance);
            continue;
        }
        auto name = presetName + "-" + instance;
        // Saved twice, a preset's blocks get names of their own: the names
        // of a block type stay unique in the library.
        juce::String unique;
        if (! library->isNameFree (block->blockType, name) && library->makeUniqueName (block->blockType, name, unique))
            name = unique;
        block->setName (name);
        block->extraText = presetName;
        const int channelOfSelection = block->currentChannelOnly ? currentChannelOf (fx) : -1;
        const auto id = library->addEntry (block.release(), true, true);
        if (id != 0)
            library->setSelection (fx, channelOfSelection, id);
        else
            refused.add (instance);
    }

    fillLibraryDropdown();
    const bool written = library->saveBlockToLibrary();

    if (unread.isEmpty() && refused.isEmpty() && written)
    {
        auto* host = findParentComponentOfClass<PanelHost>();
        if (host == nullptr)
            host = window;
        if (host != nullptr)
            host->showBubbleMessage (saveAllDoneText, -1);
        return;
    }

    juce::String text ("Save all Blocks did not save every block.");
    if (! unread.isEmpty())
        text << "\n\nCould not be read from the unit: " << unread.joinIntoString (", ") << ".";
    if (! refused.isEmpty())
        text << "\n\nNot added while the library was being loaded: " << refused.joinIntoString (", ") << ".";
    if (! written)
        text << "\n\n" << writeFailedText;
    warn (text);
}

void EffectEditorContent::libraryLoaded()
{
    auto* library = deviceManager != nullptr ? deviceManager->getBlockLibraryAccess() : nullptr;
    if (library != nullptr && library->hasLoggedErrors())
    {
        const auto text = effecteditorlibrary::textOf (textStore, TextKeys::PROMPT_BLOCKLIB_ERROR_LOGGED);
        auto* host = findParentComponentOfClass<PanelHost>();
        if (host == nullptr)
            host = window;
        if (host != nullptr && text.isNotEmpty())
            host->showBubbleMessage (text, effecteditorlibrary::errorBubbleMs);
    }
    fillLibraryDropdown();
}
