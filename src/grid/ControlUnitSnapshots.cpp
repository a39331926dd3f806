// The control strip writes the preset the unit last dumped to disk, as a
// time-stamped snapshot or as an export the user names, opens the preset
// bundle export dialog on what the unit's bundle export read, and takes one
// file dropped on it to the command target, which opens it by its kind.
#include "grid/ControlUnitContent.h"

#include "base/GlobalConfiguration.h"
#include "widgets/SnapshotList.h"
#include "base/TextStore.h"
#include "widgets/PanelHost.h"
#include "device/engine/K3DeviceManager.h"
#include "library/PresetBundle.h"
#include "library/PresetCabBundleExport.h"
#include "platform/ProgramClock.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "widgets/QVLPaintedButton.h"

namespace
{
const juce::String productTitle { "Tarqon-Edit III" };
const juce::String snapshotExtension { ".syx" };
const juce::String noDumpText { "No preset data was received from the unit. Nothing was saved." };

// The preset name as one legal file name: blanks at both ends removed,
// characters a file name cannot hold dropped; "." and ".." name no file and
// give nothing.
juce::String fileNameOfPreset (const juce::String& presetName)
{
    auto name = makeLegalFileName (presetName.trim()).trim();
    if (name == "." || name == "..")
        name.clear();
    return name;
}

// A folder setting as a folder; a text that is not an absolute path names
// none (juce::File would resolve it against the working folder).
juce::File folderOf (const juce::String& setting)
{
    return juce::File::isAbsolutePath (setting) ? juce::File (setting) : juce::File();
}
}

//==============================================================================
void ControlUnitContent::saveSnapshot()
{
    // Runs inside the window's tick (the unit's dump has come in): the file
    // is written now, and what went wrong is told once the tick has returned.
    juce::String savedText;
    if (textStore != nullptr)
        textStore->getText (TextKeys::TOOLTIP_SNAPSHOT_SAVED, savedText);
    juce::MemoryBlock data;
    if (deviceManager != nullptr)
        deviceManager->getPresetDumpData (data);
    if (data.isEmpty())
    {
        UserPrompts::postMessage (UserPrompts::Icon::warning, productTitle, noDumpText);
        return;
    }

    const auto folder = folderOf (settings != nullptr ? settings->snapshotsDir : juce::String());
    auto baseName = fileNameOfPreset (presetCopy.getPresetName());
    if (baseName.isEmpty())
        baseName = "unnamed";

    // The time stamp of the program's wall clock, in local time.
    const auto stamp = juce::Time (ProgramClock::wallClockReading()).formatted ("_%Y%m%d_%H%M%S");
    juce::File file;
    if (folder == juce::File() || ! makeTimestampedFile (folder, baseName + stamp, snapshotExtension, false, file))
    {
        UserPrompts::postMessage (UserPrompts::Icon::warning, productTitle,
                                  "Unable to generate unique name for snapshot.  Please try again.");
        return;
    }

    const auto error = writeMemoryBlockToFile (file, data);
    if (error.isNotEmpty())
    {
        UserPrompts::postMessage (UserPrompts::Icon::warning, productTitle, error);
        return;
    }

    showBubble (savedText, btnSnapshot.get());
    if (snapshotList != nullptr)
        snapshotList->addFirst (file.getFileNameWithoutExtension(), file.getFullPathName());
}

void ControlUnitContent::postPresetExport (bool asTemplate)
{
    juce::MemoryBlock data;
    if (deviceManager != nullptr)
        deviceManager->getPresetDumpData (data);
    const auto presetName = presetCopy.getPresetName();

    juce::Component::SafePointer<ControlUnitContent> safeThis (this);
    juce::MessageManager::callAsync ([safeThis, asTemplate, data, presetName] {
        if (safeThis != nullptr)
            safeThis->exportPresetToFile (asTemplate, data, presetName);
    });
}

void ControlUnitContent::exportPresetToFile (bool asTemplate, const juce::MemoryBlock& data, const juce::String& presetName)
{
    juce::String title;
    if (textStore != nullptr)
        textStore->getText (asTemplate ? TextKeys::PROMPT_FILE_EXPORT_TEMPLATE_TITLE : TextKeys::PROMPT_FILE_EXPORT_TITLE,
                            title);

    if (data.isEmpty())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle, noDumpText);
        return;
    }
    const auto baseName = fileNameOfPreset (presetName);

    // A missing folder becomes the Documents folder, and is kept.
    juce::String folderText;
    if (settings != nullptr)
    {
        auto& setting = asTemplate ? settings->templatesDir : settings->mruDirectory;
        GlobalConfiguration::ensureDocumentsFolderIfMissing (setting);
        folderText = setting;
    }
    const auto folder = folderOf (folderText);
    const auto initial = folder == juce::File() ? juce::File()
                                                : (baseName.isEmpty() ? folder : folder.getChildFile (baseName));

    const auto chosen = exportfile::chooseFileToExport (title, initial, snapshotExtension, productTitle);
    if (chosen == juce::File())
        return;

    const auto error = writeMemoryBlockToFile (chosen, data);
    if (error.isNotEmpty())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle, error);
        return;
    }

    if (settings != nullptr)
    {
        auto chosenFolder = chosen.getParentDirectory().getFullPathName();
        if (! chosenFolder.endsWith (juce::File::getSeparatorString()))
            chosenFolder << juce::File::getSeparatorString();
        settings->mruDirectory = chosenFolder;
    }
}

void ControlUnitContent::openBundleExport()
{
    // The dialog works on its own copy of what the unit's export read; the
    // device manager keeps its bundle.
    auto* content = findMainContent();
    auto* dialog = content != nullptr ? content->getBundleExport() : nullptr;
    if (dialog == nullptr)
        return;
    PresetBundle bundle;
    if (deviceManager != nullptr)
        deviceManager->getPresetBundle (bundle);
    dialog->openForPreset (&bundle);
}

//==============================================================================
bool ControlUnitContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return connected && files.size() == 1;
}

void ControlUnitContent::fileDragEnter (const juce::StringArray&, int, int)
{
    if (! connected)
        return;
    const auto preset = fieldPreset.bounds.toNearestInt();
    const auto scene = fieldScene.bounds.toNearestInt();
    highlightBounds = preset.isEmpty() ? scene : (scene.isEmpty() ? preset : preset.getUnion (scene));
    dragHover = true;
    setFieldsEnabled (false);
    repaint();
}

void ControlUnitContent::fileDragMove (const juce::StringArray&, int, int) {}

void ControlUnitContent::fileDragExit (const juce::StringArray&)
{
    // The fields come back as the rest of the strip is: a drag that passes
    // while disconnected or during an operation enables nothing.
    if (dragHover)
        setFieldsEnabled (controlsEnabled);
    dragHover = false;
    repaint();
}

void ControlUnitContent::filesDropped (const juce::StringArray& files, int, int)
{
    if (connected && files.size() == 1 && commandTarget != nullptr)
        commandTarget->openFile (files[0], true);
    fileDragExit (files);
}
