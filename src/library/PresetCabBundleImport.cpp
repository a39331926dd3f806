#include "library/PresetCabBundleImport.h"

#include "controls/ChoicePlaces.h"
#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "controls/K3ControlManager.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "model/CabBankKind.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"

namespace bundleimport
{
constexpr int clickEvent = 2; // a painted button's completed click
constexpr int eventPresetNamesEnd = 20;
constexpr int eventCabNamesEnd = 22;
constexpr int eventNamModelsEnd = 24;
constexpr int eventImportEnd = 46;
constexpr int valueRefreshInterval = 2;
constexpr int slotsPerBank = 1024;
const juce::String productTitle { "Tarqon-Edit III" };
const juce::String emptyName { "<EMPTY>" };

bool isEmptyName (const juce::String& name)
{
    const auto trimmed = name.trim();
    return trimmed.isEmpty() || trimmed == emptyName;
}

juce::String namName (const NamModelInfo& info)
{
    return getNamModelName (info).trim();
}

struct Column
{
    int id;
    const char* title;
    int width;
};
const Column columns[] = { { 1, "ITEM", 100 },
                           { 2, "NAME", 400 },
                           { 3, "PICK", 80 },
                           { 4, "SAVE TO", 100 },
                           { 5, "CURRENT CONTENTS (Will be Overwritten)", 400 } };

// The bank kinds of a resolution class.
juce::Array<int32_t> cabBanksOf (K3DeviceManager* device, bool fullResolution)
{
    juce::Array<int32_t> banks;
    if (device != nullptr)
        device->listUserCabBanks (! fullResolution, fullResolution, false, banks);
    return banks;
}
}

//==============================================================================
PresetCabBundleImport::Services PresetCabBundleImport::getApplicationServices()
{
    Services s;
    if (auto* registry = ServiceRegistry::getInstance())
    {
        s.skin = registry->getSkinManager();
        s.deviceManager = registry->getDeviceManager();
        s.settings = registry->getConfiguration();
        s.imageDepot = registry->getImageDepot();
        s.texts = registry->getTextStore();
        s.controlManager = registry->getControlManager();
    }
    return s;
}

PresetCabBundleImport::PresetCabBundleImport (const Services& servicesIn) : services (servicesIn), model (*this)
{
    setName ("PresetCabBundleImport");
    setBounds (0, 0, BundleDialogFrame::contentWidth, BundleDialogFrame::contentHeight);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // Its own fixed colours and title bar.
    frame.titleBarHeight = titleBarHeight;
    readSkin();
    setVisible (false);
}

PresetCabBundleImport::~PresetCabBundleImport()
{
    listenToDeviceManager (false);
    if (auto* picker = model.getPicker())
        picker->removeChangeListener (&model);
    for (auto* button : buttons)
        button->removeChangeListener (this);
    if (itemTable != nullptr)
        itemTable->setModel (nullptr);
}

QVLLabelComponent* PresetCabBundleImport::getLabel (const juce::String& name) const
{
    for (auto* label : labels)
        if (label->getName() == name)
            return label;
    return nullptr;
}

QVLPaintedButton* PresetCabBundleImport::getButton (const juce::String& name) const
{
    for (auto* button : buttons)
        if (button->getName() == name)
            return button;
    return nullptr;
}

//==============================================================================
void PresetCabBundleImport::readSkin()
{
    auto* root = services.skin != nullptr ? services.skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName (sectionName) : nullptr;
    const int width = section != nullptr ? getSkinInt (*section, "width", 0) : 0;
    const int height = section != nullptr ? getSkinInt (*section, "height", 0) : 0;
    frame.place (width, height);
    if (section == nullptr)
        return;

    const auto origin = frame.contentBounds.getPosition();
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose")
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (services.skin, widget, record);
            record.bounds.translate (frame.dialogBounds.getX(), frame.dialogBounds.getY());
            btnClose = createQVLDrawableButton (record);
            btnClose->setName (name);
            btnClose->setWantsKeyboardFocus (false);
            btnClose->addListener (this);
            addAndMakeVisible (*btnClose);
        }
        else if (name == "labelTitle")
        {
            makeLabel (*widget, frame.dialogBounds.withHeight (titleBarHeight));
        }
        else if (name == "labelDescription")
        {
            descriptionText = widget->getStringAttribute ("text");
            descriptionTextNam = widget->hasAttribute ("textNAM") ? widget->getStringAttribute ("textNAM") : descriptionText;
            makeLabel (*widget, {});
        }
        else if (name == "labelItemCount" || name == "labelItemsSelected" || name == "labelImportHelp")
        {
            makeLabel (*widget, {});
        }
        else if (name == "btnAutoPick" || name == "btnUnlock" || name == "btnCancel" || name == "btnImport")
        {
            makeButton (*widget);
        }
        else if (name == "itemTable")
        {
            itemTable = std::make_unique<juce::TableListBox> (name, &model);
            itemTable->setBounds (readSkinBounds (*widget).translated (origin.x, origin.y));
            const auto header = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable;
            for (const auto& column : bundleimport::columns)
                itemTable->getHeader().addColumn (column.title, column.id, column.width, 30, -1, header);
            itemTable->setColour (juce::ListBox::backgroundColourId, juce::Colour (BundleDialogFrame::defaultViewportColour));
            addAndMakeVisible (*itemTable);
        }
        else if (name == "tableModel")
        {
            readTableModel (*widget);
        }
    }
    if (itemTable != nullptr)
        itemTable->setRowHeight (juce::jmax (20, juce::roundToInt (model.font.getHeight()) + 10));
}

void PresetCabBundleImport::readTableModel (const juce::XmlElement& widget)
{
    readSkinColourIfSet (widget, "rowColorEven", model.rowColourEven);
    readSkinColourIfSet (widget, "rowColorOdd", model.rowColourOdd);
    readSkinColourIfSet (widget, "rowColorSelected", model.rowColourSelected);
    readSkinColourIfSet (widget, "pickClrLockBg", model.pickLockedBackground);
    readSkinColourIfSet (widget, "pickClrLockName", model.pickLockedText);
    readSkinColourIfSet (widget, "pickClrUnlockBg", model.pickUnlockedBackground);
    readSkinColourIfSet (widget, "pickClrUnlockName", model.pickUnlockedText);
    readSkinColourIfSet (widget, "fontColor", model.textColour);
    if (services.skin != nullptr && widget.getStringAttribute ("font").isNotEmpty())
        if (auto typeface = services.skin->getTypeface (widget.getStringAttribute ("font")))
            model.font = juce::Font (typeface).withHeight (model.font.getHeight());
    if (widget.getStringAttribute ("fontSize").isNotEmpty())
        model.font.setHeight (getSkinFloat (widget, "fontSize", model.font.getHeight()));
}

QVLLabelComponent* PresetCabBundleImport::makeLabel (const juce::XmlElement& widget, juce::Rectangle<int> bounds)
{
    LabelProperties record;
    readLabelProperties (services.skin, &widget, record);
    auto* label = labels.add (createQVLLabel (record).release());
    label->setName (widget.getStringAttribute ("name"));
    label->setWantsKeyboardFocus (false);
    label->setBounds (bounds.isEmpty() ? record.bounds.translated (frame.contentBounds.getX(), frame.contentBounds.getY())
                                       : bounds);
    addAndMakeVisible (*label);
    return label;
}

void PresetCabBundleImport::makeButton (const juce::XmlElement& widget)
{
    auto button = createPaintedButtonFromSkin (services.skin, &widget);
    if (button == nullptr)
        return;
    button->setName (widget.getStringAttribute ("name"));
    button->setBounds (button->getBounds().translated (frame.contentBounds.getX(), frame.contentBounds.getY()));
    button->addChangeListener (this);
    addAndMakeVisible (*button);
    buttons.add (button.release());
}

void PresetCabBundleImport::listenToDeviceManager (bool listen)
{
    if (services.deviceManager == nullptr || listen == listening)
        return;
    if (listen)
    {
        services.deviceManager->addChangeListener (this);
        services.deviceManager->addChangeListener (&model);
    }
    else
    {
        services.deviceManager->removeChangeListener (this);
        services.deviceManager->removeChangeListener (&model);
    }
    listening = listen;
}

//==============================================================================
bool PresetCabBundleImport::readBundleMap (PresetBundle& bundle, const juce::File& bundleFile, juce::String& error)
{
    return bundle.readBundleFile (bundleFile, error);
}

void PresetCabBundleImport::refreshItemList (const PresetBundle* source)
{
    auto* device = services.deviceManager;

    // What the connected unit offers.
    emptyDropIndex = 0;
    namPlayer = false;
    namSlotCount = 0;
    FirmwareVersion firmware;
    if (device != nullptr && device->getFirmwareInfo (firmware, false))
    {
        const int unitModel = firmware.model;
        if (unitModel == 8 || unitModel == 17 || unitModel == 18 || unitModel == 20)
            emptyDropIndex = 2;
        else if (unitModel == 16)
            emptyDropIndex = 4;
        namPlayer = device->supportsNamModels();
        namSlotCount = device->getNamModelSlotCount();
    }
    const auto userBanks = bundleimport::cabBanksOf (device, false);
    const auto fullBanks = bundleimport::cabBanksOf (device, true);
    listenToDeviceManager (true);

    if (auto* label = getLabel ("labelDescription"))
        label->setText (namPlayer ? descriptionTextNam : descriptionText, juce::dontSendNotification);

    auto& bundle = model.getBundle();
    bundle.clear();
    if (source != nullptr)
        bundle = *source;

    // Items on banks this unit lacks move; "<EMPTY>" slots past the unit's
    // cabinet slots go.
    bool reassign = false;
    for (int i = bundle.cabItems.size(); --i >= 0;)
    {
        auto* item = bundle.cabItems.getUnchecked (i);
        if (device == nullptr || ! device->isRegularUserCabBank (item->bank))
            reassign = true;
        const auto name = item->name.trim();
        if (item->slotIndex >= emptyDropIndex && (name == bundleimport::emptyName || name == "EMPTY"))
            bundle.cabItems.remove (i);
    }
    if (reassign)
    {
        int nextUser = 0, nextFull = 0;
        for (auto* item : bundle.cabItems)
        {
            const bool full = BundleModel::isPlenaraCabData (item->data);
            const auto& banks = full ? fullBanks : userBanks;
            if (banks.isEmpty())
                continue;
            item->bank = banks.getFirst();
            item->number = full ? nextFull++ : nextUser++;
        }
    }

    for (int i = bundle.namItems.size(); --i >= 0;)
    {
        if (! namPlayer)
            bundle.namItems.remove (i);
        else if (bundle.namItems.getUnchecked (i)->slot >= namSlotCount)
            bundle.namItems.getUnchecked (i)->slot = 0;
    }
    if (namPlayer && ! bundle.namItems.isEmpty() && device != nullptr)
    {
        juce::Array<NamModelInfo> list;
        device->getNamModelList (list);
        if (list.size() != namSlotCount)
            device->refreshNamModels();
    }

    auto* host = findParentComponentOfClass<PanelHost>();
    model.setPicker (host != nullptr ? host->getPicker() : nullptr);
    model.buildRows();
    model.setAllPicked (false);
    if (itemTable != nullptr)
    {
        itemTable->updateContent();
        itemTable->repaint();
    }

    if (auto* label = getLabel ("labelItemCount"))
        label->setText (juce::String::formatted ("ITEMS: %d", model.getNumRows()), juce::dontSendNotification);
    if (auto* label = getLabel ("labelItemsSelected"))
        label->setText ("LOCATIONS SELECTED: 0", juce::dontSendNotification);
    if (auto* import = getButton ("btnImport"))
        import->setEnabled (false);
    lastCountUpdate = 0;

    setVisible (true);
    if (auto* cancel = getButton ("btnCancel"); cancel != nullptr && cancel->isShowing())
        cancel->grabKeyboardFocus();
}

void PresetCabBundleImport::closeDialog()
{
    listenToDeviceManager (false);
    if (isVisible())
        setVisible (false);
}

//==============================================================================
void PresetCabBundleImport::autoPick()
{
    auto& bundle = model.getBundle();
    if (services.deviceManager != nullptr)
    {
        juce::StringArray names;
        services.deviceManager->getPresetNames (names, false);
        for (int i = 0; i < names.size(); ++i)
        {
            if (names[i].trim() == bundleimport::emptyName)
            {
                bundle.preset.location = (uint32_t) i;
                model.setRowTarget (0, i);
                break;
            }
        }
    }

    autoPickCabSlots (false);
    autoPickCabSlots (true);
    autoPickNamSlots();
    if (itemTable != nullptr)
        itemTable->repaint();
}

void PresetCabBundleImport::autoPickCabSlots (bool fullResolution)
{
    auto* device = services.deviceManager;
    const auto banks = bundleimport::cabBanksOf (device, fullResolution);
    if (banks.isEmpty())
        return;

    int bankIndex = 0, slot = 0;
    for (int row = 1; row < model.getNumRows(); ++row)
    {
        const auto r = model.getRow (row);
        auto* item = model.getBundle().cabItems[r.cabIndex];
        if (item == nullptr || BundleModel::isPlenaraCabData (item->data) != fullResolution)
            continue;

        for (;;)
        {
            const int found = device->findEmptyCabSlot (banks[bankIndex], slot);
            if (found >= 0)
            {
                model.setRowTarget (row, banks[bankIndex] * bundleimport::slotsPerBank + found);
                slot = found + 1;
                break;
            }
            if (++bankIndex >= banks.size())
                return;
            slot = 0;
        }
    }
}

void PresetCabBundleImport::autoPickNamSlots()
{
    auto* device = services.deviceManager;
    if (device == nullptr || namSlotCount <= 0)
        return;

    int slot = 0;
    for (int row = 1; row < model.getNumRows(); ++row)
    {
        if (model.getRow (row).namIndex < 0)
            continue;
        for (; slot < namSlotCount; ++slot)
        {
            NamModelInfo info;
            if (device->getNamModelInfo (slot, info) && bundleimport::isEmptyName (bundleimport::namName (info)))
                break;
        }
        if (slot >= namSlotCount)
            return;
        model.setRowTarget (row, slot++);
    }
}

void PresetCabBundleImport::useCurrentLocations()
{
    // The locations are picked for the unit that was there when asked: the
    // import then writes to them. Its going meanwhile leaves the picks as
    // they were, told once.
    auto* device = services.deviceManager;
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace askedBound (device, BoundPrompt::bundleLocationsQuestion, PlaceWidth::connection);
    const auto& asked = askedBound.getPlace();
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, bundleimport::productTitle,
                                          "Are you sure you want to overwrite the selected locations?", "OK", "Cancel"))
        return;
    if (! asked.stillConnected (device))
    {
        tellPlaceMoved (device, asked);
        return;
    }
    model.setAllPicked (true);
    if (itemTable != nullptr)
        itemTable->repaint();
}

void PresetCabBundleImport::importBundle()
{
    // The bundle goes to the unit that was there when Import was pressed:
    // its going while a question is open drops the import, told once.
    auto* device = services.deviceManager;
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace openedBound (device, BoundPrompt::bundleIncompleteQuestion, PlaceWidth::connection);
    const auto& opened = openedBound.getPlace();
    if (model.countPickedRows() < model.getNumRows())
    {
        if (! UserPrompts::get().askOkCancel (
                UserPrompts::Icon::info, bundleimport::productTitle,
                "WARNING: You have not selected all required items to import this bundle. Press CANCEL to go back and "
                "check your selections, or press OK to proceed with incomplete selections.",
                "OK", "Cancel"))
            return;
        if (! opened.stillConnected (device))
        {
            tellPlaceMoved (device, opened);
            return;
        }
    }

    if (device == nullptr || device->getOperation (OperationId::importPresetBundle).isRunning())
        return;

    // Writing the bundle's preset changes the unit's preset, which discards
    // the current preset's unsaved edits: asked first, as every other
    // preset change is.
    if (model.getBundle().importPreset != 0 && services.settings != nullptr && services.settings->promptEdited)
    {
        // The edits the user agreed to discard are those of the preset shown
        // when asked: another preset (or no unit) afterwards drops the import.
        PresetState state;
        // Bound while it lives: the prompts opened here answer for this place.
        const PromptPlace askedBound (device, BoundPrompt::bundleEditedQuestion, PlaceWidth::connection);
        const auto& asked = askedBound.getPlace();
        if (device->getCurrentPresetState (state) && state.isEdited())
        {
            if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, bundleimport::productTitle,
                                                  "The current preset is edited.\nDo you want to import the preset?"))
                return;
            if (! asked.stillShown (device, false))
            {
                tellPlaceMoved (device, asked);
                return;
            }
        }
        // The unit may have started an import while the question was open.
        if (device->getOperation (OperationId::importPresetBundle).isRunning())
            return;
    }
    device->queueImportPresetBundle (&model.getBundle());
}

void PresetCabBundleImport::updateSelectionCount()
{
    const int interval = services.settings != nullptr
                             ? (int) services.settings->refreshIntervals[bundleimport::valueRefreshInterval]
                             : 0;
    if (interval == 0)
        return;
    const auto now = ProgramClock::reading();
    if ((int) ProgramClock::elapsed (lastCountUpdate, now) <= interval)
        return;
    lastCountUpdate = now;

    const int picked = model.countPickedRows();
    if (auto* label = getLabel ("labelItemsSelected"))
        label->setText (juce::String::formatted ("LOCATIONS SELECTED: %d", picked), juce::dontSendNotification);
    if (auto* import = getButton ("btnImport"))
        import->setEnabled (picked > 0);
}

void PresetCabBundleImport::onImportEnded()
{
    if (itemTable != nullptr)
        itemTable->repaint();
    closeDialog();

    auto* device = services.deviceManager;
    if (device == nullptr)
        return;
    const auto& bundle = model.getBundle();
    device->queueRefreshPresetNames();
    bool cabs = false, models = false;
    for (auto* item : bundle.cabItems)
        cabs = cabs || item->importItem != 0;
    for (auto* item : bundle.namItems)
        models = models || item->importItem != 0;
    if (cabs)
        device->queueRefreshCabinetNames (false);
    if (models && namPlayer)
        device->refreshNamModels();
}

//==============================================================================
void PresetCabBundleImport::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == btnClose.get())
        closeDialog();
}

void PresetCabBundleImport::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* device = services.deviceManager;
    if (device != nullptr && source == static_cast<juce::ChangeBroadcaster*> (device))
    {
        const int code = device->getEvent (nullptr, nullptr);
        if (code == bundleimport::eventNamModelsEnd && itemTable != nullptr)
            itemTable->repaint();
        else if (code == bundleimport::eventImportEnd)
            onImportEnded();
        return;
    }

    for (auto* button : buttons)
    {
        if (source != static_cast<juce::ChangeBroadcaster*> (button) || button->getValue() != bundleimport::clickEvent)
            continue;
        const auto name = button->getName();
        if (name == "btnImport")
            importBundle();
        else if (name == "btnCancel")
            closeDialog();
        else if (name == "btnAutoPick")
            autoPick();
        else if (name == "btnUnlock")
            useCurrentLocations();
        return;
    }
}

bool PresetCabBundleImport::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        closeDialog();
        return true;
    }
    return false;
}

void PresetCabBundleImport::paint (juce::Graphics& g)
{
    frame.paint (g, getLocalBounds());
}

void PresetCabBundleImport::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    if (btnClose != nullptr)
        btnClose->setScaleFactor (scaleFactor, false);
}

//==============================================================================
// The item table.

PresetCabBundleImport::BundleModel::BundleModel (PresetCabBundleImport& ownerIn) : owner (ownerIn) {}

PresetCabBundleImport::BundleModel::~BundleModel() = default;

bool PresetCabBundleImport::BundleModel::isPlenaraCabData (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    const bool header = size >= 4 && bytes[0] == 0xF0 && bytes[1] == 0x00 && bytes[2] == 0x7E && bytes[3] == 0x21;
    if (header)
        return size >= 6 && bytes[5] == 0x5A;
    if (size < 68)
        return false;
    const uint32_t value = (uint32_t) bytes[64] | ((uint32_t) bytes[65] << 8) | ((uint32_t) bytes[66] << 16)
                           | ((uint32_t) bytes[67] << 24);
    return value == 0x10000u;
}

void PresetCabBundleImport::BundleModel::buildRows()
{
    rows.clearQuick();
    rows.add (BundleRow());

    const auto addRows = [this] (auto& items, bool cabs) {
        juce::Array<bool> claimed;
        claimed.insertMultiple (0, false, items.size());
        for (int i = 0; i < items.size(); ++i)
        {
            if (claimed[i])
                continue;
            BundleRow row;
            (cabs ? row.cabIndex : row.namIndex) = i;
            for (int k = i + 1; k < items.size(); ++k)
            {
                if (! claimed[k] && items[k]->file == items[i]->file)
                {
                    row.sameFile.add (k);
                    claimed.set (k, true);
                }
            }
            rows.add (row);
        }
    };
    addRows (bundle.cabItems, true);
    addRows (bundle.namItems, false);
}

void PresetCabBundleImport::BundleModel::setAllPicked (bool picked)
{
    for (auto& row : rows)
        row.picked = picked;
    bundle.importPreset = picked ? 1 : 0;
    for (auto* item : bundle.cabItems)
        item->importItem = picked ? 1 : 0;
    for (auto* item : bundle.namItems)
        item->importItem = picked ? 1 : 0;
}

void PresetCabBundleImport::BundleModel::setRowTarget (int rowIndex, int value)
{
    if (! juce::isPositiveAndBelow (rowIndex, rows.size()))
        return;
    auto& row = rows.getReference (rowIndex);
    row.picked = true;

    if (rowIndex == 0)
    {
        bundle.preset.location = (uint32_t) value;
        bundle.importPreset = 1;
        return;
    }

    juce::Array<int32_t> indexes { row.cabIndex >= 0 ? row.cabIndex : row.namIndex };
    indexes.addArray (row.sameFile);
    for (const auto index : indexes)
    {
        if (row.cabIndex >= 0)
        {
            if (auto* item = bundle.cabItems[index])
            {
                item->bank = value >> 10;
                item->number = value & 0x3FF;
                item->importItem = 1;
            }
        }
        else if (auto* item = bundle.namItems[index])
        {
            item->slot = value;
            item->importItem = 1;
        }
    }
}

int PresetCabBundleImport::BundleModel::countPickedRows() const
{
    int count = 0;
    for (const auto& row : rows)
        count += row.picked ? 1 : 0;
    return count;
}

PresetCabBundleImport::BundleRow PresetCabBundleImport::BundleModel::getRow (int index) const
{
    return juce::isPositiveAndBelow (index, rows.size()) ? rows.getReference (index) : BundleRow();
}

int PresetCabBundleImport::BundleModel::getNumRows()
{
    return rows.size();
}

const BundleItem* PresetCabBundleImport::BundleModel::cabItemOf (const BundleRow& row) const
{
    return row.cabIndex >= 0 ? bundle.cabItems[row.cabIndex] : nullptr;
}

const BundleNamItem* PresetCabBundleImport::BundleModel::namItemOf (const BundleRow& row) const
{
    return row.namIndex >= 0 ? bundle.namItems[row.namIndex] : nullptr;
}

juce::String PresetCabBundleImport::BundleModel::getCellText (int rowIndex, int column) const
{
    if (! juce::isPositiveAndBelow (rowIndex, rows.size()))
        return {};
    const auto& row = rows.getReference (rowIndex);
    auto* device = owner.services.deviceManager;
    const auto* cab = cabItemOf (row);
    const auto* nam = cab == nullptr ? namItemOf (row) : nullptr;

    switch (column)
    {
        case 1:
            return juce::String::formatted ("%3d", rowIndex + 1)
                   + (rowIndex == 0 ? " Preset" : (cab != nullptr ? " IR" : " NAM"));
        case 2:
            if (rowIndex == 0)
                return bundle.preset.name.trim();
            return cab != nullptr ? cab->name : (nam != nullptr ? nam->name : juce::String());
        case 4:
            if (rowIndex == 0)
            {
                const int offset = owner.services.settings != nullptr ? owner.services.settings->presetNumberOffset : 0;
                return juce::String::formatted ("%04d", offset + (int) bundle.preset.location);
            }
            if (cab != nullptr)
            {
                juce::String location;
                formatCabLocation (cab->bank, cab->number, location);
                return location;
            }
            return nam != nullptr ? juce::String::formatted ("%03d", nam->slot + 1) : juce::String();
        case 5:
            if (device == nullptr)
                return {};
            if (rowIndex == 0)
            {
                juce::StringArray names;
                device->getPresetNames (names, false);
                return names[(int) bundle.preset.location];
            }
            if (cab != nullptr)
            {
                juce::String name;
                int32_t kind = 0;
                if (! device->getCabSlot (cab->bank, cab->number, name, kind))
                    return {};
                name = name.trim();
                return name.isEmpty() ? bundleimport::emptyName : name;
            }
            if (nam != nullptr)
            {
                NamModelInfo info;
                if (! device->getNamModelInfo (nam->slot, info))
                    return {};
                const auto name = bundleimport::namName (info);
                return name.isEmpty() ? bundleimport::emptyName : name;
            }
            return {};
        default:
            return {};
    }
}

void PresetCabBundleImport::BundleModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    g.fillAll (selected ? rowColourSelected : ((row % 2) != 0 ? rowColourEven : rowColourOdd));
}

void PresetCabBundleImport::BundleModel::paintCell (juce::Graphics& g, int rowIndex, int column, int width,
                                                    int height, bool)
{
    if (column == 3)
    {
        const bool picked = getRow (rowIndex).picked;
        const int chipWidth = (int) std::ceil (g.getCurrentFont().getStringWidthFloat ("PICK")) + 8;
        g.setColour (picked ? pickUnlockedBackground : pickLockedBackground);
        g.fillRoundedRectangle (1.0f, 2.0f, (float) chipWidth, (float) (height - 4), 2.0f);
        g.setFont (font);
        g.setColour (picked ? pickUnlockedText : pickLockedText);
        g.drawText ("PICK", 0, 0, chipWidth, height, juce::Justification::centred, false);
        return;
    }

    g.setFont (font);
    g.setColour (textColour);
    g.drawText (getCellText (rowIndex, column), 0, 0, width, height, juce::Justification::centredLeft, true);
}

void PresetCabBundleImport::BundleModel::cellClicked (int row, int column, const juce::MouseEvent&)
{
    if (column == 3)
        returnKeyPressed (row);
}

void PresetCabBundleImport::BundleModel::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    returnKeyPressed (row);
}

void PresetCabBundleImport::BundleModel::returnKeyPressed (int rowIndex)
{
    pickRow = rowIndex;
    if (sharedPicker == nullptr || ! juce::isPositiveAndBelow (rowIndex, rows.size()))
        return;

    const auto row = rows.getReference (rowIndex);
    if (rowIndex == 0)
        openPresetPicker();
    else if (row.cabIndex >= 0)
        openCabPicker (row);
    else
        openNamPicker (row);

    sharedPicker->setControlsVisible (true);
    sharedPicker->setRefreshShown (true);
    pickerOpen = true;
}

void PresetCabBundleImport::BundleModel::openPresetPicker()
{
    juce::StringArray names;
    if (auto* device = owner.services.deviceManager)
        device->getPresetNames (names, false);
    const int offset = owner.services.settings != nullptr ? owner.services.settings->presetNumberOffset : 0;
    juce::StringArray labels;
    buildNumberedNameList (offset, names.size(), {}, "  ", labels);

    PickerItemList list;
    for (int i = 0; i < names.size(); ++i)
    {
        auto* item = list.items.add (new SLC_ITEM());
        item->id = i;
        item->number = labels[i];
        item->name = names[i].trim();
        if (item->name == bundleimport::emptyName)
        {
            item->hasNameColour = item->hasNumberColour = true;
            item->nameColour = item->numberColour = juce::Colour (emptyItemColour);
        }
    }
    {
        const auto pickedFor = connectionChoicePlace (BoundPrompt::slotPicker);
        UserPrompts::PlaceScope scope (pickedFor);
        sharedPicker->openPicker (this, list, (int) bundle.preset.location, true);
    }
    sharedPicker->setPickMode (true, 0);
}

void PresetCabBundleImport::BundleModel::openCabPicker (const BundleRow& row)
{
    auto* device = owner.services.deviceManager;
    const auto* cab = cabItemOf (row);
    if (cab == nullptr)
        return;
    const int current = getCabBankItemId (cab->bank, cab->number);

    PickerItemList list;
    for (const auto bank : bundleimport::cabBanksOf (device, isPlenaraCabData (cab->data)))
    {
        juce::String longName, shortName;
        device->getCabBankName (bank, false, longName);
        device->getCabBankName (bank, true, shortName);
        juce::StringArray names;
        juce::Array<int32_t> kinds, ids;
        device->listCabBank (bank, names, kinds, ids);
        juce::StringArray labels;
        buildNumberedNameList (1, names.size(), shortName + ".", "  ", labels);

        for (int i = 0; i < names.size(); ++i)
        {
            auto* item = list.items.add (new SLC_ITEM());
            item->id = bank * bundleimport::slotsPerBank + i;
            item->number = labels[i];
            item->name = names[i].trim();
            if (item->name.isEmpty())
                item->name = bundleimport::emptyName;
            if (item->name != bundleimport::emptyName)
            {
                if (owner.services.controlManager != nullptr)
                    owner.services.controlManager->applyCabKindIcon (*item, i < kinds.size() ? kinds[i] : 0);
            }
            else if (item->id != current)
            {
                item->hasNameColour = item->hasNumberColour = true;
                item->nameColour = item->numberColour = juce::Colour (emptyItemColour);
            }
        }
        list.banks.add ({ longName, names.size() });
    }
    {
        const auto pickedFor = connectionChoicePlace (BoundPrompt::slotPicker);
        UserPrompts::PlaceScope scope (pickedFor);
        sharedPicker->openPicker (this, list, current, false);
    }
    sharedPicker->setPickMode (true, 11);
}

void PresetCabBundleImport::BundleModel::openNamPicker (const BundleRow& row)
{
    const auto* nam = namItemOf (row);
    if (nam == nullptr)
        return;
    juce::Array<NamModelInfo> models;
    if (auto* device = owner.services.deviceManager)
        device->getNamModelList (models);
    juce::StringArray labels;
    buildNumberedNameList (1, models.size(), {}, "  ", labels);

    PickerItemList list;
    for (int i = 0; i < models.size(); ++i)
    {
        auto* item = list.items.add (new SLC_ITEM());
        item->id = i;
        item->number = labels[i];
        item->name = bundleimport::namName (models.getReference (i));
        if (bundleimport::isEmptyName (item->name))
        {
            item->name = bundleimport::emptyName;
            if (i != nam->slot)
            {
                item->hasNameColour = item->hasNumberColour = true;
                item->nameColour = item->numberColour = juce::Colour (emptyItemColour);
            }
        }
    }
    {
        const auto pickedFor = connectionChoicePlace (BoundPrompt::slotPicker);
        UserPrompts::PlaceScope scope (pickedFor);
        sharedPicker->openPicker (this, list, nam->slot, false);
    }
    sharedPicker->setPickMode (true, 60);
}

void PresetCabBundleImport::BundleModel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* device = owner.services.deviceManager;
    if (device != nullptr && source == static_cast<juce::ChangeBroadcaster*> (device))
    {
        const int code = device->getEvent (nullptr, nullptr);
        const bool names = code == bundleimport::eventPresetNamesEnd || code == bundleimport::eventCabNamesEnd;
        if (sharedPicker != nullptr && (names || (code == bundleimport::eventNamModelsEnd && pickerOpen)))
        {
            sharedPicker->closePicker();
            returnKeyPressed (pickRow);
        }
        return;
    }

    if (sharedPicker == nullptr || source != static_cast<juce::ChangeBroadcaster*> (sharedPicker))
        return;

    int32_t value = 0;
    const int state = sharedPicker->getSelectedItem (value);
    const auto row = getRow (pickRow);
    if (state == PickerWindow::resultPicked)
    {
        setRowTarget (pickRow, value);
        sharedPicker->closePicker();
        if (auto* table = owner.getTable())
            table->repaint();
    }
    else if (state == PickerWindow::resultRefresh)
    {
        if (device != nullptr)
        {
            if (pickRow == 0)
                device->queueRefreshPresetNames();
            else if (row.cabIndex >= 0)
                device->queueRefreshCabinetNames (false);
            else if (row.namIndex >= 0)
                device->refreshNamModels();
        }
    }
    else
    {
        sharedPicker->closePicker();
    }
    pickerOpen = sharedPicker->isVisible();
}
