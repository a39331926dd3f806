#include "footctl/PkSwitchEditor.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/SharedUtilities.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PkSwitchFunctionTables.h"
#include "device/link/IdentificationMessages.h"
#include "footctl/PkLayoutFile.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "widgets/QVLDrawableButton.h"

// The switch menu, the layout menu and list, the four clipboards, and the
// import and export of layout files.

namespace pkswitchmenus
{
const char* const productTitle = "Tarqon-Edit III";
const char* const filePattern = "*.pklayout";

void tell (const juce::String& text)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle, text);
}

const char* const copyRefusedText = "Another copy from the unit is still running: nothing was copied.";
const char* const exportRefusedText = "Another copy from the unit is still running: nothing was exported.";

const char* const exportDroppedText = "The layout export was cancelled before the layouts had been read from the "
                                      "unit. Nothing was saved.";

bool confirm (const juce::String& text)
{
    // Answered for the unit the page showed (the layout or switch the
    // question named is checked by the page after it).
    const PromptPlace bound (applicationDeviceManager(), "the question", PlaceWidth::connection);
    return UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, productTitle, text);
}

juce::PopupMenu::Options menuOptions (juce::Component* under)
{
    juce::PopupMenu::Options options;
    if (under != nullptr)
        return options.withTargetComponent (under);
    return options.withMousePosition();
}

// The default file name of one layout: its name as one legal file-name
// component ("layout" where nothing usable is left).
juce::String fileNameOfLayout (const juce::String& layoutName)
{
    auto name = makeLegalFileName (layoutName.trimEnd()).trim();
    if (name.isEmpty() || name == "." || name == "..")
        name = "layout";
    return name;
}

// Whether every character of a text is one the page's fields accept
// (printable ASCII) and the text fits the unit's length.
bool isTextThePageTakes (const juce::String& text, int maximumLength)
{
    if (text.length() > maximumLength)
        return false;
    for (auto c : text)
        if (c < 32 || c > 126)
            return false;
    return true;
}

// The text cut to what the unit keeps, without the characters the page's
// fields refuse.
juce::String textThePageTakes (const juce::String& text, int maximumLength)
{
    juce::String kept;
    for (auto c : text)
        if (c >= 32 && c <= 126)
            kept << juce::String::charToString (c);
    return kept.substring (0, maximumLength);
}

// What of a half the page could not set itself; empty when nothing.
juce::String problemOfHalf (const PkFunctionData& half, bool withRing, K3DeviceManager* device)
{
    constexpr int ringColourOff = 12;
    const auto* category = device != nullptr ? device->getPkSwitchCategory ((int) half.category) : nullptr;
    if (category == nullptr)
        return "category " + juce::String (half.category);
    if (! juce::isPositiveAndBelow ((int) half.function, (int) category->functionCount)
        || half.function >= (int32_t) category->functions.size())
        return "function " + juce::String (half.function);

    const auto& function = category->functions[(size_t) half.function];
    if (function.displayOptionCount > 0 && ! juce::isPositiveAndBelow ((int) half.displayFunc, (int) function.displayOptionCount))
        return "mini-display label " + juce::String (half.displayFunc);
    if (withRing && ! juce::isPositiveAndNotGreaterThan ((int) half.ringColor, ringColourOff))
        return "ring colour " + juce::String (half.ringColor);

    if (PkLayoutFile::hasUnmappedBlock (half))
        return "block (no such block on this unit)";

    // The links to the controllers' layouts (none or 1..9) and views (1 or
    // 2; 0 where a link was reset) are what the page's lists offer.
    for (size_t k = 0; k < half.links.size(); ++k)
        if (half.links[k] < 0 || half.links[k] > PkLayoutData::numLayouts)
            return "layout link " + juce::String ((int) k + 1) + " (" + juce::String (half.links[k]) + ")";
    for (size_t k = 0; k < half.views.size(); ++k)
        if (half.views[k] < 0 || half.views[k] > 2)
            return "view link " + juce::String ((int) k + 1) + " (" + juce::String (half.views[k]) + ")";

    // The values are the unit's signed 16-bit numbers. Their ranges in the
    // catalogue are not applied: the unit itself keeps values outside them
    // (0 in a field whose list starts at 1, after a reset), and a file
    // exported from it must import again.
    for (size_t i = 0; i < half.params.size(); ++i)
    {
        const int32_t value = half.params[i];
        if (value < -32768 || value > 32767)
            return "value " + juce::String ((int) i + 1) + " (" + juce::String (value) + ")";
    }
    return {};
}

// Leaves out of the layouts what the page could not set: a half holding a
// value outside its lists or ranges is not written (the unit keeps its
// own), an override that names no per-preset switch becomes none, and texts
// lose the characters the page's fields refuse. Returns a line naming each
// entry left out or changed.
juce::StringArray keepWhatThePageCouldSet (juce::Array<PkLayoutData>& layouts, int firstLayout, K3DeviceManager* device)
{
    juce::StringArray problems;
    for (int i = 0; i < layouts.size(); ++i)
    {
        auto& layout = layouts.getReference (i);
        if (! layout.valid)
            continue;
        const auto layoutName = "Layout " + juce::String (firstLayout + i + 1);
        if (! isTextThePageTakes (layout.name, PkLayoutData::maxNameLength))
        {
            problems.add (layoutName + " name: characters the unit cannot show were left out");
            layout.name = textThePageTakes (layout.name, PkLayoutData::maxNameLength);
        }
        for (size_t sw = 0; sw < layout.switches.size(); ++sw)
        {
            auto& data = layout.switches[sw];
            const auto switchName = layoutName + ", switch " + juce::String ((int) sw + 1);
            for (const bool tap : { true, false })
            {
                auto& half = tap ? data.tap : data.hold;
                if (! half.valid)
                    continue;
                auto problem = problemOfHalf (half, tap, device);
                if (problem.isEmpty() && ! isTextThePageTakes (half.displayCustom, PkFunctionData::maxCustomLength))
                    problem = "custom label \"" + half.displayCustom + "\"";
                if (problem.isNotEmpty())
                {
                    problems.add (switchName + (tap ? " tap: " : " hold: ") + problem + " (left as it is)");
                    half.valid = false;
                }
            }
            if (data.perPresetOverride < -1 || data.perPresetOverride >= PkSwitchData::numPresetSwitches)
            {
                problems.add (switchName + ": per-preset override " + juce::String (data.perPresetOverride) + " (set to none)");
                data.perPresetOverride = -1;
            }
        }
    }
    return problems;
}

// The folder a setting remembers, or the Documents folder.
juce::File startFolder (juce::String folder)
{
    K3GlobalConfiguration::ensureDocumentsFolderIfMissing (folder);
    return folder.isNotEmpty() ? juce::File (folder) : juce::File();
}
} // namespace pkswitchmenus

using namespace pkswitchmenus;

//==============================================================================
bool PkSwitchEditor::stillShows (BoundPrompt prompt, int layout, int switchIndex, const juce::String& nothingDone)
{
    // In EZ mode and with show-edits on, the page follows the layout the
    // player chooses at the unit; a disconnect closes the page.
    const bool shown = showsStill (layout, switchIndex);
    if (! shown)
        tell (juce::String ("The unit moved to another layout or switch, or went away, while ") + entryOf (prompt).shownAs
              + " was open.\n" + nothingDone);
    return shown;
}

bool PkSwitchEditor::showsStill (int layout, int switchIndex) const
{
    return active && isVisible() && device != nullptr && device->isConnected()
           && (layout < 0 || currentLayout == layout) && (switchIndex < 0 || currentSwitch == switchIndex);
}

ChoicePlace PkSwitchEditor::takeChoicePlace (const juce::Component& control)
{
    // The layout's name belongs to the layout; the show-as choice and the
    // layout number to the page; every other field to the switch.
    const bool name = &control == editLayoutName.get();
    const bool pageWide = &control == editLayoutNumber.get() || &control == ddShowAs.get();
    const int l = pageWide ? -1 : currentLayout;
    const int s = pageWide || name ? -1 : currentSwitch;
    const auto prompt = name ? BoundPrompt::layoutNameField : BoundPrompt::layoutSwitchField;
    const auto unit = UnitPlace::capture (prompt, device);
    juce::Component::SafePointer<PkSwitchEditor> page (this);
    return std::make_shared<PromptPlaceBinding> (
        [page, l, s, unit] { return page != nullptr && page->showsStill (l, s) && unit.stillConnected (page->device); },
        [prompt] {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                                 juce::String ("The unit moved to another layout or switch, or went away, while ")
                                                     + entryOf (prompt).shownAs + " was open.\nNothing was changed.");
        });
}

void PkSwitchEditor::showSwitchMenu (juce::Component* component)
{
    const int l = currentLayout, s = currentSwitch;
    const int overrideValue = getOverride (s);
    // The override is copied only once it was read.
    const bool overrideRead = juce::isPositiveAndBelow (s, numSwitches) && switches[(size_t) s].override_.isRead();

    juce::PopupMenu menu;
    menu.addItem (menuCopySwitch, "Copy Switch");
    menu.addItem (menuPasteSwitch, "Paste Switch", hasSwitchClipboard());
    menu.addItem (menuResetSwitch, "Reset Switch");
    menu.addSeparator();
    menu.addItem (menuCopyOverride, "Copy Override", overrideRead);
    menu.addItem (menuPasteOverride, "Paste Override", overrideClipboard != 65535);
    menu.addItem (menuClearOverride, "Clear Override", overrideValue >= 0);

    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::layoutSwitchMenu, PlaceWidth::connection);
    const int chosen = UserPrompts::get().showMenu (menu, menuOptions (component));
    // Every item acts on the switch the menu was opened on.
    if (chosen != 0 && ! stillShows (BoundPrompt::layoutSwitchMenu, l, s, "Nothing was changed."))
        return;
    switch (chosen)
    {
        case menuCopySwitch:
            // The clipboard is emptied either way: after a refusal it must not
            // take the end of the copy that is running.
            switchClipboard = PkSwitchData();
            switchCopyWanted = device != nullptr && device->queueCopySwitch (l, s);
            if (device != nullptr && ! switchCopyWanted)
                tell (copyRefusedText);
            break;
        case menuPasteSwitch:
            if (! hasSwitchClipboard())
                tell ("Switch clipboard has no data.");
            else if (device != nullptr)
                device->queuePasteSwitch (l, s, &switchClipboard);
            break;
        case menuResetSwitch:
            if (confirm ("Are you sure you want to reset the tap and hold in the current switch?") && device != nullptr
                && stillShows (BoundPrompt::layoutSwitchMenu, l, s, "Nothing was changed."))
                device->queueClearSwitch (l, s);
            break;
        case menuCopyOverride:
            if (overrideRead)
                overrideClipboard = overrideValue;
            break;
        case menuPasteOverride:
            if (overrideClipboard < -1)
                tell ("Per-Preset Override clipboard has no data.");
            else
                setOverride (overrideClipboard);
            break;
        case menuClearOverride:
            setOverride (-1);
            break;
        default:
            break;
    }
    if (btnEditMenu != nullptr)
    {
        btnEditMenu->setEnabled (false);
        btnEditMenu->setEnabled (true);
    }
}

void PkSwitchEditor::takeSwitchClipboard()
{
    // Only the end of the copy this page asked for.
    if (device == nullptr || ! switchCopyWanted)
        return;
    switchCopyWanted = false;
    juce::Array<PkSwitchData> copied;
    device->getSwitchClipboard (copied);
    if (! copied.isEmpty())
        switchClipboard = copied.getFirst();
}

//==============================================================================
void PkSwitchEditor::showLayoutMenu()
{
    const int l = currentLayout;
    juce::PopupMenu menu;
    menu.addItem (menuCopyLayout, "Copy Layout");
    menu.addItem (menuPasteLayout, "Paste Layout");
    menu.addSeparator();
    menu.addItem (menuClearLayout, "Clear Layout");
    menu.addItem (menuClearAllLayouts, "Clear All Layouts");
    menu.addSeparator();
    menu.addItem (menuImportLayout, "Import Layout...");
    menu.addItem (menuExportLayout, "Export Layout...");
    menu.addSeparator();
    menu.addItem (menuImportAllLayouts, "Import All Layouts...");
    menu.addItem (menuExportAllLayouts, "Export All Layouts...");

    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::layoutMenu, PlaceWidth::connection);
    const int chosen = UserPrompts::get().showMenu (menu, menuOptions (btnEditMenu.get()));
    // The items of one layout act on the layout the menu was opened on; the
    // others on every layout, with the unit still there.
    const bool allLayouts = chosen == menuClearAllLayouts || chosen == menuImportAllLayouts || chosen == menuExportAllLayouts;
    if (chosen != 0 && ! stillShows (BoundPrompt::layoutMenu, allLayouts ? -1 : l, -1, "Nothing was changed."))
        return;
    switch (chosen)
    {
        case menuCopyLayout:
            layoutClipboard = PkLayoutData();
            if (device == nullptr)
                break;
            if (device->getOperation (OperationId::copyLayout).isRunning())
            {
                // The copy that runs (an export, or an earlier copy) keeps
                // its own end; this one took nothing.
                layoutCopyWanted = false;
                tell (copyRefusedText);
                break;
            }
            // The copy's end is taken for this copy, not for an export.
            dropWantedExport();
            layoutCopyWanted = device->queueCopyLayout (l);
            if (! layoutCopyWanted)
                tell (copyRefusedText);
            break;
        case menuPasteLayout:
            if (! layoutClipboard.valid)
                tell ("Layout clipboard has no data.");
            else if (device != nullptr)
                device->queuePasteLayout (l, juce::Array<PkLayoutData> { layoutClipboard });
            break;
        case menuClearLayout:
            if (confirm ("Are you sure you want to reset ALL tap and hold switches in the current layout?")
                && device != nullptr && stillShows (BoundPrompt::layoutMenu, l, -1, "Nothing was changed."))
                device->queueClearLayout (l);
            break;
        case menuClearAllLayouts:
            if (confirm ("Are you sure you want to reset ALL tap and hold switches in ALL layouts?") && device != nullptr
                && stillShows (BoundPrompt::layoutMenu, -1, -1, "Nothing was changed."))
                device->queueClearLayout (-1);
            break;
        case menuImportLayout:
            if (confirm ("Importing a layout will completely overwrite the current layout. Continue?"))
                importLayouts (false, l);
            break;
        case menuExportLayout:
            if (device != nullptr && device->queueCopyLayout (l))
            {
                exportWanted = true;
                layoutCopyWanted = false;
            }
            else if (device != nullptr)
            {
                tell (exportRefusedText);
            }
            break;
        case menuImportAllLayouts:
            if (confirm ("Importing 'All Layouts' will completely overwrite all 9 layouts. Continue?"))
                importLayouts (true, -1);
            break;
        case menuExportAllLayouts:
            if (device != nullptr && device->queueCopyLayout (-1))
            {
                exportWanted = true;
                layoutCopyWanted = false;
            }
            else if (device != nullptr)
            {
                tell (exportRefusedText);
            }
            break;
        default:
            break;
    }
    if (btnEditMenu != nullptr)
    {
        btnEditMenu->setEnabled (false);
        btnEditMenu->setEnabled (true);
    }
}

void PkSwitchEditor::showLayoutListMenu()
{
    juce::PopupMenu menu;
    for (int n = 1; n <= numLayouts; ++n)
        menu.addItem (n, juce::String::formatted ("Layout %d: ", n) + layoutNameTexts[(size_t) (n - 1)], true,
                      n - 1 == currentLayout);
    // Choosing the layout to show needs only the unit it was listed for.
    const PromptPlace bound (applicationDeviceManager(), "the layout menu", PlaceWidth::connection);
    const int chosen = UserPrompts::get().showMenu (menu, menuOptions (btnLayoutMenu.get()));
    if (chosen >= 1 && chosen <= numLayouts)
        chooseLayout (chosen - 1);
}

//==============================================================================
std::array<bool, PkFunctionFields::numValues> PkSwitchEditor::shownValues (bool tap) const
{
    std::array<bool, PkFunctionFields::numValues> shown {};
    for (int i = 0; i < PkFunctionFields::numValues; ++i)
    {
        auto* field = findFunctionDropDown ((tap ? "ddTapValue" : "ddHoldValue") + juce::String (i + 1));
        shown[(size_t) i] = field != nullptr && field->isVisible();
    }
    return shown;
}

bool PkSwitchEditor::isColumnRead (bool tap) const
{
    return (tap ? tapColumn : holdColumn).isRead (shownValues (tap));
}

void PkSwitchEditor::copyFunction (bool tap)
{
    const auto& c = column (tap);
    // Nothing unread is copied (the button waits, disabled, until then).
    if (! isColumnRead (tap))
        return;
    functionClipboard.filled = true;
    functionClipboard.category = c.category.currentValue;
    functionClipboard.function = c.function.currentValue;
    functionClipboard.displayFunc = c.display.currentValue;
    functionClipboard.displayCustom = c.custom.text;
    for (int i = 0; i < numValues; ++i)
    {
        functionClipboard.values[(size_t) i] = c.values[(size_t) i].currentValue;
        functionClipboard.valueRead[(size_t) i] = c.values[(size_t) i].isRead();
    }
}

void PkSwitchEditor::pasteFunction (bool tap)
{
    if (! functionClipboard.filled)
    {
        tell ("Function clipboard has no data.");
        return;
    }
    const int l = currentLayout, s = currentSwitch;
    const int offset = tap ? 0 : 972;
    const auto& f = functionClipboard;
    auto put = [this] (int paramId, int value) {
        sendValue (effectFootController, (uint16_t) paramId, (float) value, false);
    };
    put (12 * l + s + offset, f.category);
    put (108 + 12 * l + s + offset, f.function);
    put (216 + 12 * l + s + offset, f.displayFunc);
    const int customBase = (tap ? 2241 : 3429) + 132 * l + 11 * s;
    for (int i = 0; i < PkFunctionFields::customCharacters; ++i)
        put (customBase + i, i < f.displayCustom.length() ? (int) f.displayCustom[i] : 0);
    // Only the values that were read are written.
    int lastParam = customBase + PkFunctionFields::customCharacters - 1;
    const int valueBase = 324 + offset + 72 * l + 6 * s;
    for (int j = 0; j < numValues; ++j)
        if (f.valueRead[(size_t) j])
        {
            put (valueBase + j, f.values[(size_t) j]);
            lastParam = valueBase + j;
        }

    // Everything is read again once the last write is answered.
    confirmationWatch.armed = true;
    confirmationWatch.effectId = effectFootController;
    confirmationWatch.paramId = (uint16_t) lastParam;
}

void PkSwitchEditor::resetFunction (bool tap)
{
    const int l = currentLayout, s = currentSwitch;
    const auto text = juce::String::formatted (tap ? "Reset tap function for switch %d?" : "Reset hold function for switch %d?",
                                               s + 1);
    if (! confirm (text) || ! stillShows (BoundPrompt::layoutFunctionResetQuestion, l, s, "Nothing was changed."))
        return;
    const int offset = tap ? 0 : 972;
    // The custom text stays.
    for (int paramId : { 12 * l + s + offset, 108 + 12 * l + s + offset, 216 + 12 * l + s + offset })
        sendValue (effectFootController, (uint16_t) paramId, 0.0f, false, 15);
    for (int j = 0; j < numValues; ++j)
        sendValue (effectFootController, (uint16_t) (324 + offset + 72 * l + 6 * s + j), 0.0f, false, 15);
}

//==============================================================================
void PkSwitchEditor::exportLayouts()
{
    if (device == nullptr)
        return;
    juce::Array<PkLayoutData> layouts;
    device->getLayoutClipboard (layouts);

    if (! exportWanted)
    {
        // A "Copy Layout" this page asked for; the end of any other copy
        // is not the page's.
        if (! layoutCopyWanted)
            return;
        layoutCopyWanted = false;
        if (! layouts.isEmpty())
            layoutClipboard = layouts.getFirst();
        return;
    }
    exportWanted = false;

    // A copy that could not read every layout it was asked for gives
    // nothing, and the user has been shown its reason: no file is written.
    if (layouts.isEmpty())
        return;
    bool allValid = true;
    for (const auto& layout : layouts)
        allValid = allValid && layout.valid;
    if (! allValid)
    {
        tell ("Unable to read the layout from the unit: no file was written.");
        return;
    }

    const auto folder = startFolder (configuration != nullptr ? configuration->mruDirectory : juce::String());
    juce::File initial;
    if (layouts.size() == 1)
        initial = folder.getChildFile (fileNameOfLayout (layouts.getFirst().name));
    else
        makeTimestampedFile (folder, "all-layouts", PkLayoutFile::extension, true, initial);

    // The copy's end comes inside the window's tick: the chooser (and its
    // replace question) open once the tick has returned, with the layouts
    // read and the unit they came from.
    const PkLayoutDeviceInfo unit { modelByte, (int) firmware.major, (int) firmware.minor };
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PkSwitchEditor> (this), initial, layouts,
                                      unit] {
        if (safe != nullptr)
            safe->saveExportedLayouts (initial, layouts, unit);
    });
}

void PkSwitchEditor::saveExportedLayouts (const juce::File& initial, const juce::Array<PkLayoutData>& layouts,
                                          const PkLayoutDeviceInfo& unit)
{
    const auto chosen = exportfile::chooseFileToExport ("Export Layout", initial, PkLayoutFile::extension);
    if (chosen == juce::File())
        return;
    if (configuration != nullptr)
        configuration->mruDirectory = chosen.getParentDirectory().getFullPathName();

    const auto result = writeLayoutFile (chosen, layouts, unit);
    if (result.isNotEmpty())
        tell (result);
}

void PkSwitchEditor::dropWantedExport()
{
    if (! exportWanted)
        return;
    exportWanted = false;
    // A copy that ended without its end event failed, and its failure was
    // told by the engine: the export says nothing more about it.
    if (device != nullptr)
    {
        const auto& copy = device->getOperation (OperationId::copyLayout);
        if (! copy.isRunning() && copy.getResult() != QvlStateMachine::resultCompleted)
            return;
    }
    tell (exportDroppedText);
}

void PkSwitchEditor::importLayouts (bool all)
{
    importLayouts (all, all ? -1 : currentLayout);
}

void PkSwitchEditor::importLayouts (bool all, int askedLayout)
{
    // The layout the user confirmed (every layout for all) is the one
    // written; each question and the chooser below may see the page follow
    // the unit to another layout, or the unit go.
    const juce::String nothingImported ("Nothing was imported.");
    if (! stillShows (BoundPrompt::layoutImportChooser, askedLayout, -1, nothingImported))
        return;
    const auto folder = startFolder (configuration != nullptr ? configuration->mruDirImport : juce::String());
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::layoutImportChooser, PlaceWidth::connection);
    const auto chosen = UserPrompts::get().chooseFileToOpen ("Import Layout", folder, filePattern);
    if (chosen == juce::File())
        return;
    if (configuration != nullptr)
        configuration->mruDirImport = chosen.getParentDirectory().getFullPathName();
    if (! stillShows (BoundPrompt::layoutImportChooser, askedLayout, -1, nothingImported))
        return;

    const PkLayoutDeviceInfo unit { modelByte, (int) firmware.major, (int) firmware.minor };
    PkLayoutDeviceInfo fileDevice;
    juce::Array<PkLayoutData> layouts;
    const auto result = readLayoutFile (chosen, layouts, fileDevice, unit);
    if (result.isNotEmpty())
    {
        tell (result);
        return;
    }

    // Whether the file suits the unit.
    if (fileDevice.deviceId == unit.deviceId)
    {
        const int fileMajor = (int) (uint16_t) (fileDevice.deviceMajor & ~0x40);
        const int unitMajor = (int) (uint16_t) (unit.deviceMajor & ~0x40);
        const bool newer = fileMajor > unitMajor || (fileMajor == unitMajor && fileDevice.deviceMinor > unit.deviceMinor);
        if (newer && ! confirm ("The selected layout was saved from a newer firmware and may not be compatible. Continue?"))
            return;
        if (newer && ! stillShows (BoundPrompt::layoutImportChooser, askedLayout, -1, nothingImported))
            return;
    }
    else
    {
        const char* model = findDeviceModelName (fileDevice.deviceId);
        const juce::String text = juce::String ("The selected layout is from the ") + (model != nullptr ? model : "")
                                  + " and may not be compatible. Continue ? ";
        if (! confirm (text) || ! stillShows (BoundPrompt::layoutImportChooser, askedLayout, -1, nothingImported))
            return;
    }

    if (all && layouts.size() <= 1)
    {
        tell ("The selected layout file contains only 1 layout.\nPlease use \"Import Layout...\" to import this file.");
        return;
    }
    if (! all && layouts.size() != 1)
    {
        tell ("The selected layout file is an 'All Layouts' file.\nPlease use \"Import All Layouts...\" to import this file.");
        return;
    }
    bool anyValid = false;
    for (const auto& layout : layouts)
        anyValid = anyValid || layout.valid;
    if (! anyValid)
    {
        tell ("The selected layout file holds no valid layout: nothing was imported.");
        return;
    }

    // What the page's own fields could not set does not reach the unit.
    const int firstLayout = all ? 0 : askedLayout;
    const auto problems = keepWhatThePageCouldSet (layouts, firstLayout, device);
    if (! problems.isEmpty())
    {
        constexpr int shownLines = 12;
        juce::StringArray shown;
        for (int i = 0; i < problems.size() && i < shownLines; ++i)
            shown.add (problems[i]);
        if (problems.size() > shownLines)
            shown.add (juce::String::formatted ("... and %d more", problems.size() - shownLines));
        if (! confirm ("The selected layout file holds values this unit cannot take:\n" + shown.joinIntoString ("\n")
                       + "\n\nImport the rest?"))
            return;
        if (! stillShows (BoundPrompt::layoutImportChooser, askedLayout, -1, nothingImported))
            return;
    }
    if (device != nullptr)
        device->queuePasteLayout (all ? -1 : askedLayout, layouts);
}
