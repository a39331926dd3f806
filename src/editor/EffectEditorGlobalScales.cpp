#include "editor/EffectEditorContent.h"

#include "base/GlobalConfiguration.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/GlobalScaleFiles.h"
#include "model/EffectIdentifiers.h"
#include "model/QVLEffectParam.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"

#include <cmath>

// The Global block's "Scales" page: "Set All", and the menu arrow that
// exports the shown scale to a file or imports one into it.
namespace
{
constexpr uint16_t customScaleParam = 96;
constexpr uint16_t firstScaleValue = 902;
constexpr uint16_t lastScaleValue = 1285;
constexpr uint16_t setAllButton = 0xFFF0;
constexpr uint16_t setAllValue = 0xFFF1;
constexpr uint16_t scaleMenuArrow = 0xFFF2;
constexpr int32_t setValueKind = 9;

constexpr const char* boxTitle = "Tarqon-Edit III";

// A folder setting as the settings keep them: the folder's path with a
// trailing separator.
juce::String folderSettingOf (const juce::File& file)
{
    auto folder = file.getParentDirectory().getFullPathName();
    if (! folder.endsWith (juce::File::getSeparatorString()))
        folder << juce::File::getSeparatorString();
    return folder;
}

juce::File folderOfSetting (juce::String setting)
{
    GlobalConfiguration::ensureDocumentsFolderIfMissing (setting);
    return setting.isEmpty() ? juce::File() : juce::File (setting);
}

void showWarning (const juce::String& text)
{
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, boxTitle, text);
}
}

juce::Array<QVLEffectParam*> EffectEditorContent::getShownScaleValues() const
{
    juce::Array<QVLEffectParam*> shown;
    for (auto* control : controls)
    {
        const auto fxId = control->getEffectId() != 0 ? control->getEffectId() : effectId;
        const auto paramId = control->getParamId();
        if (fxId == EffectId::global && paramId >= firstScaleValue && paramId <= lastScaleValue)
            shown.add (control);
    }
    return shown;
}

void EffectEditorContent::handleGlobalScaleButton (QVLEffectParam& control, uint16_t paramId)
{
    if (paramId == setAllButton)
    {
        // The readout beside the button keeps its number only in the value
        // cache; with none there is nothing to set.
        ParamValue value;
        if (! getCachedValue (EffectId::global, setAllValue, currentChannelOf (EffectId::global), value)
            || ! std::isfinite (value.value))
            return;
        for (auto* shown : getShownScaleValues())
            setParameter ({ EffectId::global, shown->getParamId(), setValueKind, value.value }, false, nullptr);
        return;
    }

    if (paramId == scaleMenuArrow)
    {
        juce::PopupMenu menu;
        menu.addItem (1, "Export...");
        menu.addItem (2, "Import...");
        auto options = juce::PopupMenu::Options();
        if (auto* component = dynamic_cast<juce::Component*> (&control))
            options = options.withTargetComponent (component);
        // The menu acts on the scale it was opened over, a scale of the unit
        // (not of its preset or scene): on the unit connected then.
        const auto shownIds = getShownScaleParamIds();
        juce::Component::SafePointer<juce::Component> safeThis (this);
        const PromptPlace bound (deviceManager, BoundPrompt::scaleMenu, PlaceWidth::connection);
        const int chosen = UserPrompts::get().showMenu (menu, options);
        if (chosen == 0)
            return;
        if (safeThis == nullptr)
        {
            tellPlaceMoved (BoundPrompt::scaleMenu);
            return;
        }
        if (! stillOnScale (shownIds))
        {
            tellPlaceMoved (deviceManager, BoundPrompt::scaleMenu);
            return;
        }
        if (chosen == 1 || chosen == 2)
            exportOrImportGlobalScale (chosen == 1, shownIds);
    }
}

bool EffectEditorContent::stillOnScale (const std::vector<uint16_t>& scaleIds) const
{
    // The page shows the Global block: the scale it shows is the one. The
    // page went to another block (it follows the grid's selection once the
    // unit's preset or scene changed): the scale is the unit's, untouched
    // by another preset or scene, and stays the one asked for.
    if (scaleIds.empty())
        return false;
    return effectId != EffectId::global || getShownScaleParamIds() == scaleIds;
}

std::vector<uint16_t> EffectEditorContent::getShownScaleParamIds() const
{
    std::vector<uint16_t> ids;
    for (auto* control : getShownScaleValues())
        ids.push_back (control->getParamId());
    return ids;
}

void EffectEditorContent::exportOrImportGlobalScale (bool exportScale, std::vector<uint16_t> scaleIds)
{
    // The parameters, not the controls: the chooser below runs a modal
    // loop, and a preset or scene change delivered meanwhile clears the page.
    const auto shownIds = scaleIds.empty() ? getShownScaleParamIds() : std::move (scaleIds);
    const int channelIndex = currentChannelOf (EffectId::global);

    if (exportScale)
    {
        // The texts as the page shows them: what the unit reported. A value
        // not read yet has no text, and an empty one would import as zero:
        // the scale is exported only once every shown value is known.
        juce::StringArray texts;
        for (const auto paramId : shownIds)
        {
            ParamValue value;
            if (! getCachedValue (EffectId::global, paramId, channelIndex, value))
            {
                showWarning ("The values of this scale have not all been read from the unit yet, "
                             "so it cannot be exported.\nPlease try again in a moment.");
                return;
            }
            texts.add (value.displayText);
        }

        GlobalScaleFiles::DeviceIdentification device;
        if (deviceManager != nullptr)
        {
            FirmwareVersion version;
            deviceManager->getFirmwareInfo (version, false);
            device.deviceMajor = (int) version.major;
            device.deviceMinor = (int) version.minor;
            device.deviceId = deviceManager->getModelId();
        }

        ParamValue scale;
        const int scaleNumber = getCachedValue (EffectId::global, customScaleParam, channelIndex, scale) ? scale.valueIndex + 1
                                                                                                          : 1;
        const auto folder = folderOfSetting (configuration != nullptr ? configuration->mruDirectory : juce::String());
        juce::File initial;
        makeTimestampedFile (folder, juce::String::formatted ("global-scale-%02d", scaleNumber),
                             GlobalScaleFiles::extension, false, initial);

        const auto chosen = exportfile::chooseFileToExport ("Export Global Scale", initial, GlobalScaleFiles::extension);
        if (chosen == juce::File())
            return;
        if (configuration != nullptr)
            configuration->mruDirectory = folderSettingOf (chosen);

        const auto error = GlobalScaleFiles::writeFile (chosen, device, texts);
        if (error.isNotEmpty())
            showWarning (error);
        return;
    }

    const auto folder = folderOfSetting (configuration != nullptr ? configuration->mruDirImport : juce::String());
    juce::Component::SafePointer<juce::Component> safeThis (this);
    const PromptPlace bound (deviceManager, BoundPrompt::scaleImportChooser, PlaceWidth::connection);
    const auto chosen = UserPrompts::get().chooseFileToOpen ("Import Global Scale", folder, "*.glblscale");
    if (chosen == juce::File())
        return;
    if (safeThis == nullptr)
    {
        tellPlaceMoved (BoundPrompt::scaleImportChooser);
        return;
    }
    if (configuration != nullptr)
        configuration->mruDirImport = folderSettingOf (chosen);

    juce::StringArray texts;
    GlobalScaleFiles::DeviceIdentification device;
    const auto error = GlobalScaleFiles::readFile (chosen, texts, device);
    if (error.isNotEmpty())
    {
        showWarning (error);
        return;
    }

    // The file goes into the scale the user chose it for: while the chooser
    // was open the page may have moved to another scale, and then nothing
    // is set.
    if (! stillOnScale (shownIds))
    {
        tellPlaceMoved (deviceManager, BoundPrompt::scaleImportChooser);
        return;
    }

    // Pairs the shown values with the file's texts in order; a text whose
    // number is unusable leaves its value alone.
    for (size_t i = 0; i < shownIds.size() && (int) i < texts.size(); ++i)
    {
        int32_t number = 0;
        if (GlobalScaleFiles::readScaleValue (texts[(int) i], number))
            setParameter ({ EffectId::global, shownIds[i], setValueKind, (float) number }, false, nullptr);
    }
}
