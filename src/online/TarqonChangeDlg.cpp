#include "online/TarqonChangeDlg.h"
#include "controls/UnitPlace.h"

#include "controls/ChoicePlaces.h"
#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "controls/BoundPrompts.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/SysExMessage.h"
#include "device/link/SyxFileInfo.h"
#include "online/TarqonChangeDetailsComponent.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "skin/SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/PickerItemList.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaginationComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"
#include "widgets/TextFieldAndSplitterFactories.h"

namespace tarqonchangedlg
{
constexpr int paneGap = 6;
constexpr int searchMaxLength = 64;
constexpr uint8_t presetHeaderFunction = 0x77;

K3GlobalConfiguration* settings()
{
    auto* services = ServiceRegistry::getInstance();
    return services != nullptr ? services->getConfiguration() : nullptr;
}

juce::File settingsFile()
{
    auto* configuration = settings();
    return configuration != nullptr ? configuration->getSettingsFile() : juce::File();
}

K3DeviceManager* deviceManager()
{
    auto* services = ServiceRegistry::getInstance();
    return services != nullptr ? services->getDeviceManager() : nullptr;
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

// The preset dump of a checked file: the piece from its header on.
juce::MemoryBlock presetDumpOf (const juce::MemoryBlock& bytes)
{
    uint8_t model = 0;
    if (! getModelByte (bytes, model))
        return {};
    juce::OwnedArray<juce::MemoryBlock> pieces;
    SyxFileInfo (bytes).extractMessages (presetHeaderFunction, model, pieces);
    for (auto* piece : pieces)
        if (piece->getSize() > 6 && static_cast<const uint8_t*> (piece->getData())[5] == presetHeaderFunction)
            return *piece;
    return {};
}
}

//==============================================================================
TarqonChangeDlg::TarqonChangeDlg (SkinManager* skinManager) : skin (skinManager)
{
    setName ("TarqonChangeDlg");
    setBounds (0, 0, designWidth, designHeight);
    setSkinBounds (0, 0, designWidth, designHeight);
    setWantsKeyboardFocus (true);
    readSkin (skin);

    picker = std::make_unique<PickerWindow> (designWidth, designHeight, "PickerWindowTarqonChange", skin);
    addChildComponent (*picker);

    setKind (false);
    layoutPanes();
    updateButtons();
}

TarqonChangeDlg::~TarqonChangeDlg()
{
    *alive = false;
    client.reset();
    fileClient.reset();
    if (picker != nullptr)
        picker->removeChangeListener (this);
    if (list != nullptr)
        list->removeChangeListener (this);
    if (splitter != nullptr)
        splitter->removeChangeListener (this);
    if (pagination != nullptr)
        pagination->removeChangeListener (this);
    if (searchField != nullptr)
        searchField->removeListener (this);
}

//==============================================================================
void TarqonChangeDlg::readSkin (SkinManager* skinManager)
{
    const auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("TarqonChangeDlg") : nullptr;
    if (section == nullptr)
        return;

    readSkinColourIfSet (*section, "backgroundColor", backgroundColour);
    readSkinColourIfSet (*section, "titleBarColor", titleBarColour);
    readSkinColourIfSet (*section, "lineColor", lineColour);
    readSkinColourIfSet (*section, "messageColor", messageColour);
    readSkinColourIfSet (*section, "errorColor", errorColour);
    readSkinColourIfSet (*section, "unavailableColor", unavailableColour);
    titleBarHeight = getSkinInt (*section, "titleBarHeight", titleBarHeight);

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "labelTitle")
            titleLabel = makeLabel (*widget);
        else if (name == "labelDevice")
            deviceLabel = makeLabel (*widget);
        else if (name == "labelStatus")
            statusLabel = makeLabel (*widget);
        else if (name == "labelMessage")
            messageLabel = makeLabel (*widget);
        else if (name == "btnSearch")
            searchButton = makeButton (*widget);
        else if (name == "btnPresets")
            presetsToggle = makeButton (*widget);
        else if (name == "btnIrs")
            irsToggle = makeButton (*widget);
        else if (name == "btnLoad")
            loadButton = makeButton (*widget);
        else if (name == "btnStore")
            storeButton = makeButton (*widget);
        else if (name == "btnSave")
            saveButton = makeButton (*widget);
        else if (name == "listResults" && list == nullptr)
            makeList (*widget);
        else if (name == "editSearch" && searchField == nullptr)
        {
            searchField = createTextEditorFromSkin (skinManager, widget, name);
            if (searchField != nullptr)
            {
                searchField->setInputRestrictions (tarqonchangedlg::searchMaxLength);
                searchField->addListener (this);
                addAndMakeVisible (*searchField);
            }
        }
        else if (name == "windowSplitter" && splitter == nullptr)
        {
            splitter = createWindowSplitterFromSkin (widget);
            if (splitter != nullptr)
            {
                splitter->setName (name);
                splitter->setPosition (splitter->getDefaultPosition(), false);
                splitter->addChangeListener (this);
                addAndMakeVisible (*splitter);
            }
        }
    }

    details = std::make_unique<TarqonChangeDetailsComponent> (skinManager);
    addAndMakeVisible (*details);

    if (const auto* element = section->getChildByName ("Pagination"))
    {
        pagination = std::make_unique<QVLPaginationComponent> (skinManager, element);
        pagination->setName ("Pagination");
        pagination->addChangeListener (this);
        addChildComponent (*pagination);
    }
}

std::unique_ptr<QVLLabelComponent> TarqonChangeDlg::makeLabel (const juce::XmlElement& widget)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    auto label = createQVLLabel (record);
    if (label != nullptr)
    {
        label->setName (widget.getStringAttribute ("name"));
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    return label;
}

std::unique_ptr<QVLPaintedButton> TarqonChangeDlg::makeButton (const juce::XmlElement& widget)
{
    // The record reader takes the pressed colours a toggle shows while on.
    PaintedButtonProperties record;
    readPaintedButtonProperties (skin, &widget, record);
    auto button = createQVLPaintedButton (record);
    if (button != nullptr)
    {
        button->setName (widget.getStringAttribute ("name"));
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    return button;
}

void TarqonChangeDlg::makeList (const juce::XmlElement& e)
{
    listArea = parseSkinRectangleInt (e.getStringAttribute ("bounds"));
    list = std::make_unique<QvlScrollableListCtrl> (listArea.getX(), listArea.getY(), listArea.getWidth(), listArea.getHeight());
    list->setName ("listResults");
    // The cells take the list's width less its scroll bar (stretched); the
    // base width is only their least.
    list->setBaseCellSize (getSkinInt (e, "cellMinimumWidth", 400), getSkinInt (e, "cellHeight", 28));
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 1);
    list->setStretchToWidth (true);
    list->setLeadingWidth (getSkinInt (e, "leadingWidth", 6));
    list->setStandardScrollBarThickness();
    list->setCellFillGeometry (getSkinInt (e, "cellFillInset", 1), getSkinFloat (e, "cellFillRadius", 3.0f),
                               getSkinInt (e, "cellRightPadding", 8));

    juce::Font numberFont, nameFont, columnFont;
    const bool hasNumberFont = skin != nullptr && readSkinFont (*skin, e, "fontNumber", numberFont);
    const bool hasNameFont = skin != nullptr && readSkinFont (*skin, e, "fontName", nameFont);
    const bool hasColumnFont = skin != nullptr && readSkinFont (*skin, e, "fontColumns", columnFont);
    juce::Colour names { 0xffe4e4e4 }, numbers { 0xff8c8c8c }, columns { 0xff8c8c8c }, namesSelected { 0xffffffff };
    juce::Colour hover { 0xff34363c }, selection { 0xff2d5f94 }, accent { 0xff4fa3ff }, background { 0xff2a2b30 };
    readSkinColourIfSet (e, "namesColor", names);
    readSkinColourIfSet (e, "namesColorSelected", namesSelected);
    readSkinColourIfSet (e, "numbersColor", numbers);
    readSkinColourIfSet (e, "columnsColor", columns);
    readSkinColourIfSet (e, "mouseOverColor", hover);
    readSkinColourIfSet (e, "selectionColor", selection);
    readSkinColourIfSet (e, "selectionAccentColor", accent);
    readSkinColourIfSet (e, "backgroundColor", background);
    readSkinColourIfSet (e, "emptyColor", listMessageColour);

    list->setCellPrimaryFont (hasNumberFont ? &numberFont : nullptr, getSkinFloat (e, "numbersFontSize", 13.0f), numbers);
    list->setCellFontVariants (hasNameFont ? &nameFont : nullptr, nullptr, nullptr, nullptr,
                               getSkinFloat (e, "namesFontSize", 14.0f), names, namesSelected);
    list->setCellSecondaryFont (hasColumnFont ? &columnFont : nullptr, getSkinFloat (e, "columnsFontSize", 13.0f), columns);
    list->setColumnMinimumWidths ({ getSkinInt (e, "authorWidth", 200), getSkinInt (e, "modelWidth", 110),
                                    getSkinInt (e, "kindWidth", 60), getSkinInt (e, "downloadsWidth", 80) });
    list->setCellBackgroundColours (hover, selection, selection);
    list->setSelectionAccent (accent, getSkinInt (e, "selectionAccentWidth", 3));
    list->setBackgroundFill (true, background);
    list->setBoldCurrentItem (false);
    list->setUnderlineCurrentItem (false);
    list->setNotifyOnKeyNavigation (true);

    listMessageFont = nameFont.withHeight (getSkinFloat (e, "emptyFontSize", 15.0f));
    list->setEmptyMessage ({}, listMessageFont, listMessageColour, juce::Justification::centred,
                           { 0, 0, listArea.getWidth(), listArea.getHeight() });
    list->addChangeListener (this);
    addAndMakeVisible (*list);
}

//==============================================================================
void TarqonChangeDlg::layoutPanes()
{
    if (list == nullptr || details == nullptr)
        return;
    if (splitter == nullptr)
    {
        details->setBounds (listArea.getX(), listArea.getBottom() + tarqonchangedlg::paneGap, listArea.getWidth(), 180);
        return;
    }

    const auto travel = splitter->getLimits();
    const int listBottom = splitter->getY() - tarqonchangedlg::paneGap;
    const int detailsTop = splitter->getBottom() + tarqonchangedlg::paneGap;
    list->setBounds (listArea.getX(), listArea.getY(), listArea.getWidth(), juce::jmax (0, listBottom - listArea.getY()));
    list->setSkinBounds (list->getX(), list->getY(), list->getWidth(), list->getHeight());
    list->setEmptyMessage (listMessage, listMessageFont, listMessageIsError ? errorColour : listMessageColour,
                           juce::Justification::centred, list->getLocalBounds().reduced (12));
    details->setBounds (listArea.getX(), detailsTop, listArea.getWidth(), juce::jmax (0, travel.getBottom() - detailsTop));
    details->setSkinBounds (details->getX(), details->getY(), details->getWidth(), details->getHeight());
}

void TarqonChangeDlg::setKind (bool irs)
{
    showIrs = irs;
    if (presetsToggle != nullptr)
        presetsToggle->setToggleState (! irs, juce::dontSendNotification);
    if (irsToggle != nullptr)
        irsToggle->setToggleState (irs, juce::dontSendNotification);
    updateButtons();
}

void TarqonChangeDlg::setAcceptedModels (const juce::Array<int>& models)
{
    acceptedModels = models;
    refillList();
    showSelectedDetails();
    updateButtons();
}

void TarqonChangeDlg::openForDevice (const FirmwareVersion& firmware, const DeviceInfo& info, int presetNumberOffset)
{
    deviceFirmware = firmware;
    deviceInfo = info;
    numberOffset = presetNumberOffset;

    if (deviceLabel != nullptr)
    {
        const auto major = (int) (firmware.major & ~0x40u);
        deviceLabel->setText (modelText (firmware.model) + "   firmware "
                                  + juce::String::formatted ("%d.%02d", major, (int) firmware.minor),
                              juce::dontSendNotification);
    }

    // The address may have changed since the last opening.
    const auto base = PresetExchangeClient::resolveBaseUrl (tarqonchangedlg::settingsFile());
    if (client == nullptr || client->getBaseUrl() != base)
    {
        client = std::make_unique<PresetExchangeClient> (base);
        busy = false;
    }
    search (1);
}

void TarqonChangeDlg::closeDialog()
{
    if (picker != nullptr && picker->isVisible())
        picker->closePicker();
    // The exchanges in flight end with the client; their results are dropped.
    client.reset();
    busy = false;
    searching = false;
    updateButtons();
}

//==============================================================================
void TarqonChangeDlg::search (int page)
{
    if (client == nullptr)
    {
        client = std::make_unique<PresetExchangeClient> (PresetExchangeClient::resolveBaseUrl (tarqonchangedlg::settingsFile()));
    }

    PresetExchangeClient::Query query;
    query.text = searchField != nullptr ? searchField->getText().trim() : juce::String();
    query.kind = showIrs ? "ir" : "preset";
    query.model = deviceFirmware.model != 0 ? deviceFirmware.model : 16;
    query.page = juce::jmax (1, page);

    searching = true;
    const int serial = ++searchSerial;
    if (statusLabel != nullptr)
        statusLabel->setText ("Searching...", juce::dontSendNotification);

    // A new search or page supersedes the one still on its way: it ends
    // now, so this one does not wait behind it.
    searchGroup.cancel();
    std::weak_ptr<bool> guard = alive;
    client->search (searchGroup, query, [this, guard, serial, page = query.page] (const PresetExchangeClient::SearchResult& result) {
        if (guard.expired() || serial != searchSerial)
            return;
        showResults (result, page);
    });
}

void TarqonChangeDlg::showResults (const PresetExchangeClient::SearchResult& result, int page)
{
    searching = false;
    selectedIndex = -1;
    items.clear();

    listMessageIsError = ! result.ok;
    if (! result.ok)
    {
        listMessage = result.error;
        currentPage = 1;
        if (pagination != nullptr)
            pagination->setItemCount (0, PresetExchangeClient::pageSize);
        if (statusLabel != nullptr)
            statusLabel->setText ({}, juce::dontSendNotification);
    }
    else
    {
        items = result.page.items;
        currentPage = result.page.page > 0 ? result.page.page : page;
        const int total = juce::jmax (result.page.total, (int) items.size());
        const int pages = juce::jmax (1, (total + PresetExchangeClient::pageSize - 1) / PresetExchangeClient::pageSize);
        if (pagination != nullptr)
        {
            pagination->setItemCount (total, PresetExchangeClient::pageSize);
            pagination->setCurrentPage (juce::jlimit (1, pages, currentPage));
        }
        const auto noun = showIrs ? (total == 1 ? "IR" : "IRs") : (total == 1 ? "preset" : "presets");
        listMessage = items.empty() ? juce::String ("No ") + (showIrs ? "IRs" : "presets") + " found." : juce::String();
        if (statusLabel != nullptr)
            statusLabel->setText (juce::String (total) + " " + noun + ", page " + juce::String (currentPage) + " of "
                                      + juce::String (pages),
                                  juce::dontSendNotification);
    }

    layoutPanes();
    refillList();
    showSelectedDetails();
    updateButtons();
    repaint();
}

void TarqonChangeDlg::refillList()
{
    if (list == nullptr)
        return;

    std::vector<SLC_ITEM> cells;
    cells.reserve (items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const bool accepted = isAccepted (item);
        SLC_ITEM cell;
        cell.id = (int) i;
        cell.number = "  " + juce::String ((currentPage - 1) * PresetExchangeClient::pageSize + (int) i + 1) + "  ";
        cell.numberJustification = juce::Justification::centred;
        cell.name = item.name;
        cell.nameJustification = juce::Justification::centredLeft;
        cell.dragEnabled = false;
        if (! accepted)
        {
            cell.hasNameColour = true;
            cell.nameColour = unavailableColour;
            cell.tooltip = "This item is for another unit model.";
        }
        for (const auto& text : { item.author, modelText (item.model), juce::String (item.isIr() ? "IR" : "Preset"),
                                  juce::String (item.downloads) })
        {
            SlcColumn column;
            column.text = text;
            column.justification = juce::Justification::centredLeft;
            if (! accepted)
            {
                column.hasColour = true;
                column.colour = unavailableColour;
            }
            cell.columns.push_back (std::move (column));
        }
        cells.push_back (std::move (cell));
    }
    list->setItemList (std::move (cells));
    if (juce::isPositiveAndBelow (selectedIndex, (int) items.size()))
        list->selectCell (selectedIndex, true, true, false);
}

const PresetExchangeItem* TarqonChangeDlg::getSelectedItem() const
{
    return juce::isPositiveAndBelow (selectedIndex, (int) items.size()) ? &items[(size_t) selectedIndex] : nullptr;
}

void TarqonChangeDlg::selectItem (int index)
{
    selectedIndex = juce::isPositiveAndBelow (index, (int) items.size()) ? index : -1;
    if (list != nullptr && selectedIndex >= 0)
        list->selectCell (selectedIndex, true, true, false);
    showSelectedDetails();
    updateButtons();
}

void TarqonChangeDlg::showSelectedDetails()
{
    if (details == nullptr)
        return;
    const auto* item = getSelectedItem();
    juce::String note;
    if (item != nullptr && ! isAccepted (*item))
        note = "This item is for the " + modelText (item->model) + ": it cannot be brought into this unit.";
    details->showItem (item, item != nullptr ? modelText (item->model) : juce::String(), note);
}

void TarqonChangeDlg::updateButtons()
{
    const auto* item = getSelectedItem();
    const bool usable = ! busy && client != nullptr && item != nullptr && isAccepted (*item);
    const bool preset = item != nullptr ? ! item->isIr() : ! showIrs;
    for (auto* button : { loadButton.get(), storeButton.get() })
    {
        if (button == nullptr)
            continue;
        button->setVisible (preset);
        button->setEnabled (usable && preset);
    }
    if (saveButton != nullptr)
        saveButton->setEnabled (usable);
    if (searchButton != nullptr)
        searchButton->setEnabled (true);
}

void TarqonChangeDlg::setMessage (const juce::String& text, bool error)
{
    if (messageLabel == nullptr)
        return;
    messageLabel->setColour (juce::Label::textColourId, error ? errorColour : messageColour);
    messageLabel->setNormalTextColour (error ? errorColour : messageColour);
    messageLabel->setText (text, juce::dontSendNotification);
}

void TarqonChangeDlg::refuse (const juce::String& text)
{
    setMessage (text.upToFirstOccurrenceOf ("\n", false, false), true);
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title, text);
}

juce::String TarqonChangeDlg::getStatusText() const
{
    return statusLabel != nullptr ? statusLabel->getText() : juce::String();
}

juce::String TarqonChangeDlg::getMessageText() const
{
    return messageLabel != nullptr ? messageLabel->getText() : juce::String();
}

juce::String TarqonChangeDlg::modelText (int model) const
{
    const char* name = findDeviceModelName (model);
    return name != nullptr ? juce::String (name) : "Model " + juce::String (model);
}

//==============================================================================
void TarqonChangeDlg::withCheckedFile (const PresetExchangeItem& item, const juce::String& activity,
                                       std::function<void (const juce::MemoryBlock&)> action)
{
    if (client != nullptr)
        withCheckedFile (*client, item, activity, std::move (action));
}

void TarqonChangeDlg::withCheckedFile (PresetExchangeClient& via, const PresetExchangeItem& item,
                                       const juce::String& activity, std::function<void (const juce::MemoryBlock&)> action)
{
    if (busy)
        return;
    busy = true;
    updateButtons();
    setMessage (activity + " " + tarqonchangedlg::quoted (item.name) + "...", false);

    std::weak_ptr<bool> guard = alive;
    via.download (&via == fileClient.get() ? fileGroup : loadGroup, item, acceptedModels,
                      [this, guard, action = std::move (action)] (const PresetExchangeClient::DownloadResult& result) {
                          if (guard.expired())
                              return;
                          busy = false;
                          updateButtons();
                          if (! result.ok)
                          {
                              refuse (result.error);
                              return;
                          }
                          setMessage ({}, false);
                          action (result.bytes);
                      });
}

void TarqonChangeDlg::loadSelected()
{
    const auto* selected = getSelectedItem();
    if (selected == nullptr || selected->isIr() || ! isAccepted (*selected))
        return;
    const auto item = *selected;
    withCheckedFile (item, "Downloading", [this, item] (const juce::MemoryBlock& bytes) {
        // The import path takes files: the checked bytes go to a temporary
        // file of our own, removed once the import has read it.
        juce::TemporaryFile temporary (".syx");
        const auto error = writeMemoryBlockToFile (temporary.getFile(), bytes);
        if (error.isNotEmpty())
        {
            refuse ("The preset could not be prepared for loading.\n" + error);
            return;
        }
        if (openFileForImport (temporary.getFile()))
            setMessage ("Loading " + tarqonchangedlg::quoted (item.name) + " into the edit buffer.", false);
    });
}

void TarqonChangeDlg::storeSelected()
{
    const auto* selected = getSelectedItem();
    if (selected == nullptr || selected->isIr() || ! isAccepted (*selected) || busy)
        return;
    openSlotPicker (*selected);
}

void TarqonChangeDlg::openSlotPicker (const PresetExchangeItem& item)
{
    slotNames.clear();
    slotLabels.clear();
    if (! readSlotNames (slotNames) || slotNames.isEmpty() || picker == nullptr)
    {
        refuse ("The names of the unit's presets are not known yet.");
        return;
    }

    pendingStore = item;
    buildNumberedNameList (numberOffset, slotNames.size(), "  ", "  ", slotLabels);

    PickerItemList entries;
    entries.items.ensureStorageAllocated (slotNames.size());
    for (int i = 0; i < slotNames.size(); ++i)
    {
        auto* entry = entries.items.add (new SLC_ITEM());
        entry->id = i;
        entry->number = slotLabels[i];
        entry->numberJustification = juce::Justification::centred;
        entry->name = slotNames[i].trim();
        entry->nameJustification = juce::Justification::centredLeft;
        if (entry->name == "<EMPTY>")
        {
            entry->hasNameColour = true;
            entry->nameColour = unavailableColour;
        }
    }

    {
        const auto pickedFor = connectionChoicePlace (BoundPrompt::slotPicker);
        UserPrompts::PlaceScope scope (pickedFor);
        picker->openPicker (this, entries, -1, true);
    }
    picker->setManageShown (false);
    picker->setSaveCancelShown (false);
    picker->setRefreshShown (false);
    picker->showSortAlphaButton (false, false);
    picker->showPkBankButton (false, false);
    picker->setTitle (true, "Store " + tarqonchangedlg::quoted (item.name) + " to a slot", {});
}

void TarqonChangeDlg::slotPicked (int slot)
{
    if (! juce::isPositiveAndBelow (slot, slotNames.size()))
        return;
    const auto item = pendingStore;
    const auto number = slotLabels[slot].trim();
    const auto current = slotNames[slot].trim();

    // Storing replaces the preset in the slot: the user says so first.
    // The preset goes to the slot asked about, on the unit it was asked for.
    const auto tellUnitWent = [this] {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                             juce::String ("The unit went away while ")
                                                 + entryOf (BoundPrompt::exchangeStoreQuestion).shownAs
                                                 + " was open.\nNothing was stored.");
    };
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::exchangeStoreQuestion, PlaceWidth::connection);
    bound.tellDroppedAs (tellUnitWent);
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, "Store to Slot",
                                          "Store " + tarqonchangedlg::quoted (item.name) + " to preset " + number
                                              + "?\n\nThe preset " + tarqonchangedlg::quoted (current)
                                              + " in that slot will be replaced."))
    {
        setMessage ("Nothing was stored.", false);
        return;
    }
    // The unit going while the question was open closed the dialog.
    if (client == nullptr)
    {
        tellUnitWent();
        return;
    }

    withCheckedFile (item, "Downloading", [this, item, slot, number] (const juce::MemoryBlock& bytes) {
        auto dump = tarqonchangedlg::presetDumpOf (bytes);
        const auto error = dump.isEmpty() ? juce::String ("The file holds no preset.") : storeDumpToSlot (slot, std::move (dump));
        if (error.isNotEmpty())
            refuse (error);
        else
            setMessage ("Storing " + tarqonchangedlg::quoted (item.name) + " to preset " + number + ".", false);
    });
}

void TarqonChangeDlg::saveSelected()
{
    const auto* selected = getSelectedItem();
    if (selected == nullptr || ! isAccepted (*selected) || busy)
        return;
    const auto item = *selected;

    auto* configuration = tarqonchangedlg::settings();
    const juce::File folder (configuration != nullptr ? configuration->getRecentFolder()
                                                      : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                            .getFullPathName());
    // The service's name is only the suggestion, as one name inside the folder.
    auto initial = folder.getChildFile (presetexchange::fileNameFor (item));
    if (initial.getParentDirectory() != folder)
        initial = folder.getChildFile (item.isIr() ? "IR.syx" : "Preset.syx");

    const auto chosen = exportfile::chooseFileToExport ("Save to File", initial, ".syx");
    if (chosen == juce::File())
        return;

    // The unit may have gone while the chooser was open, closing the dialog
    // and its client: the file is saved all the same.
    const auto base = PresetExchangeClient::resolveBaseUrl (tarqonchangedlg::settingsFile());
    if (fileClient == nullptr || fileClient->getBaseUrl() != base)
        fileClient = std::make_unique<PresetExchangeClient> (base);
    withCheckedFile (*fileClient, item, "Downloading", [this, chosen] (const juce::MemoryBlock& bytes) {
        const auto error = writeMemoryBlockToFile (chosen, bytes);
        if (error.isNotEmpty())
        {
            refuse ("The file could not be written.\n" + error);
            return;
        }
        if (auto* settingsStore = tarqonchangedlg::settings())
            settingsStore->mruDirectory = chosen.getParentDirectory().getFullPathName();
        const auto saved = "Saved " + tarqonchangedlg::quoted (chosen.getFileName()) + ".";
        setMessage (saved, false);
        // A dialog closed meanwhile shows no message line.
        if (! isShowing())
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, title, saved);
    });
}

//==============================================================================
bool TarqonChangeDlg::readSlotNames (juce::StringArray&)
{
    return false;
}

juce::String TarqonChangeDlg::storeDumpToSlot (int, juce::MemoryBlock)
{
    return "No unit to store the preset in.";
}

bool TarqonChangeDlg::openFileForImport (const juce::File&)
{
    return false;
}

//==============================================================================
void TarqonChangeDlg::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (titleBarColour);
    g.fillRect (0, 0, getWidth(), titleBarHeight);
    g.setColour (lineColour);
    g.fillRect (0, titleBarHeight, getWidth(), 1);
}

void TarqonChangeDlg::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

bool TarqonChangeDlg::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey && loadButton != nullptr && loadButton->isEnabled() && loadButton->isVisible())
    {
        loadSelected();
        return true;
    }
    return false;
}

void TarqonChangeDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (list != nullptr && source == list.get())
    {
        int id = -1;
        bool hasText = false;
        if (! list->getEventCell (id, hasText))
        {
            auto* cell = list->getFirstSelectedCell();
            id = cell != nullptr ? list->getCellIndex (cell) : -1;
        }
        if (id != selectedIndex && juce::isPositiveAndBelow (id, (int) items.size()))
        {
            selectedIndex = id;
            showSelectedDetails();
            updateButtons();
        }
        return;
    }

    if (pagination != nullptr && source == pagination.get())
    {
        int page = 0;
        if (pagination->getEvent (page) != 0 && page >= 1)
            search (page);
        return;
    }

    if (splitter != nullptr && source == splitter.get())
    {
        layoutPanes();
        return;
    }

    if (picker != nullptr && source == picker.get())
    {
        int32_t id = 0;
        const int result = picker->getSelectedItem (id);
        if (result == PickerWindow::resultPicked)
        {
            picker->closePicker();
            slotPicked ((int) id);
        }
        else if (result != PickerWindow::resultNone)
        {
            picker->closePicker();
        }
    }
}

void TarqonChangeDlg::buttonClicked (juce::Button* button)
{
    if (button == searchButton.get())
        search (1);
    else if (button == presetsToggle.get() || button == irsToggle.get())
    {
        const bool irs = button == irsToggle.get();
        const bool changed = irs != showIrs;
        setKind (irs);
        if (changed)
            search (1);
    }
    else if (button == loadButton.get())
        loadSelected();
    else if (button == storeButton.get())
        storeSelected();
    else if (button == saveButton.get())
        saveSelected();
}

void TarqonChangeDlg::textEditorReturnKeyPressed (juce::TextEditor&)
{
    search (1);
}

//==============================================================================
void K3TarqonChangeDlg::openForDevice (const FirmwareVersion& firmware, const DeviceInfo& info, int presetNumberOffset)
{
    TarqonChangeDlg::openForDevice (firmware, info, presetNumberOffset);
}

bool K3TarqonChangeDlg::readSlotNames (juce::StringArray& names)
{
    auto* manager = tarqonchangedlg::deviceManager();
    if (manager == nullptr)
        return false;
    manager->getPresetNames (names, true);
    return ! names.isEmpty();
}

juce::String K3TarqonChangeDlg::storeDumpToSlot (int slot, juce::MemoryBlock dump)
{
    auto* manager = tarqonchangedlg::deviceManager();
    if (manager == nullptr || ! manager->isConnected())
        return "The unit is not connected: the preset was not stored.";
    if (! manager->convertPresetForDevice (dump))
        return "The preset cannot be converted for this unit: it was not stored.";
    const int bank = slot / 128, index = slot % 128;
    if (! manager->rewritePresetDumpHeader (bank, index, dump))
        return "The preset cannot be addressed to that slot: it was not stored.";
    if (! manager->queuePastePreset (bank, index, &dump))
        return "The unit is busy: the preset was not stored. Try again when the current operation has ended.";
    return {};
}

bool K3TarqonChangeDlg::openFileForImport (const juce::File& file)
{
    auto* services = ServiceRegistry::getInstance();
    auto* commands = services != nullptr ? services->getPanelCommands() : nullptr;
    return commands != nullptr && commands->openFile (file.getFullPathName(), false);
}
