// The block editor's cabinet features: the searchable picker of the unit's
// cabinet banks for the Cab, IR Player and Sonalign blocks, the Cab page's
// mute and solo buttons, the Sonalign block's capture, naming and export,
// NAM models dropped on the page and the NAM Player's model after an
// install, drop-down lists that follow other parameters, and the EQ zeroing
// buttons of the Amp and Graphic EQ pages.

#include "editor/K3EffectEditorContent.h"
#include "controls/ChoicePlaces.h"
#include "controls/UnitPlace.h"
#include "editor/EnvelopeKinds.h"

#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamModelDropdown.h"
#include "irnam/nam/NamSysExMessages.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/QVLEffectParam.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedButton.h"

namespace
{
constexpr int itemIdsPerBank = 1024;
constexpr int32_t cabColourListKind = 11;
const juce::String emptySlotName ("<EMPTY>");
const juce::Colour emptySlotColour (0xff666666);

// Page-only identifiers of the Cab block.
constexpr uint16_t cabPickerFirst = 65280;  // CABINET_PICKER1..4
constexpr uint16_t cabNameFirst = 65284;    // CABINET_NAME1..4
constexpr uint16_t cabMuteFirst = 65292;    // CABINET_BTN_MUTE1..4
constexpr uint16_t cabSoloFirst = 65296;    // CABINET_BTN_SOLO1..4
constexpr int numCabs = 4;

// Of the IR Player block.
constexpr uint16_t irPlayerPicker1 = 21;
constexpr uint16_t irPlayerPicker2 = 22;

// Of the Sonalign block.
constexpr uint16_t sonalignCaptureRef = 2;
constexpr uint16_t sonalignCaptureUser = 3;
constexpr uint16_t sonalignBank = 18;
constexpr uint16_t sonalignSlot = 19;
constexpr uint16_t sonalignStartBoth = 65520;
constexpr uint16_t sonalignName = 65521;
constexpr uint16_t sonalignExport = 65522;
constexpr uint16_t sonalignPicker = 65523;

// The zero buttons and the bands they reset.
constexpr uint16_t zeroEqButton = 65520;
constexpr uint16_t firstAmpEqBand = 55;
constexpr uint16_t lastAmpEqBand = 62;
constexpr uint16_t geqBands = 10;

// Envelope kinds.
using EnvelopeKinds::kindSetValue;
using EnvelopeKinds::kindReset;

constexpr uint16_t namPlayerModel = 0;
constexpr uint16_t namPlayerMetadata = 0xFFF0; // the page's metadata text

bool inRange (uint16_t id, uint16_t first, int count) noexcept
{
    return id >= first && id < first + count;
}

// One bank the picker offers: its name, its kind for the device manager's
// lists, how many slots it shows and the prefix of its labels.
struct BankChoice
{
    const char* name;
    int kind;
    int slots;
    const char* prefix;
};
}

//==============================================================================
// Picker state.

bool EffectEditorContent::getWatchedPickerItem (int& id) const
{
    if (deviceManager == nullptr || pickerWatch.effectId == 0)
        return false;

    int watchedChannel = 0;
    if (! deviceManager->getBlockChannel (pickerWatch.effectId, watchedChannel))
        return false;

    ParamValue bank, slot;
    if (! getCachedValue (pickerWatch.effectId, pickerWatch.firstParamId, watchedChannel, bank)
        || ! getCachedValue (pickerWatch.effectId, pickerWatch.secondParamId, watchedChannel, slot))
        return false;

    id = bank.valueIndex * itemIdsPerBank + slot.valueIndex;
    return true;
}

uint16_t EffectEditorContent::closeCabPicker (bool close, bool alsoHeader, bool remember)
{
    const uint16_t wasOpen = openCabPickerControl >= 0 ? (uint16_t) openCabPickerControl : (uint16_t) 0xFFFF;

    for (auto* control : controls)
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();

    if (alsoHeader)
    {
        if (typeDropDown != nullptr)
            typeDropDown->closePicker();
        if (libraryDropDown != nullptr)
            libraryDropDown->closePicker();
    }

    if (close && openCabPickerControl >= 0)
    {
        auto* picker = getSharedPicker();
        if (remember && picker != nullptr)
        {
            rememberedPinned = picker->isPinned();
            rememberedSearch = picker->getSearchText();
        }
        pickerWatch = {};
        openCabPickerControl = -1;
        if (picker != nullptr)
            picker->closePicker();
    }

    return wasOpen;
}

bool EffectEditorContent::isCabPickerOpen() const
{
    return openCabPickerControl >= 0;
}

void EffectEditorContent::clearCabPickerItems()
{
    cabPickerItems.clear();
}

void EffectEditorContent::endCabPicker()
{
    closeCabPicker (true, false, false);
    pickerWatch = {};
    openCabPickerControl = -1;
    cabPickerOpening = -1;
}

void EffectEditorContent::reopenCabPicker (bool keepState)
{
    if (openCabPickerControl < 0)
        return;
    // Only a picker still showing this page's cabinets comes back: one
    // closed meanwhile, or opened since for another list, ends the watch.
    auto* picker = getSharedPicker();
    if (picker == nullptr || ! picker->isVisible() || picker->getOpenCount() != cabPickerOpening)
    {
        pickerWatch = {};
        openCabPickerControl = -1;
        cabPickerOpening = -1;
        return;
    }
    const auto identifier = closeCabPicker (true, false, keepState);
    reopeningCabPicker = true;
    openCabPicker (identifier);
    reopeningCabPicker = false;
}

//==============================================================================
// Opening and building the picker.

void K3EffectEditorContent::openCabPicker (uint16_t identifier)
{
    bool factory = false, user = false, legacy = false, scratchpad = false, plenara = false;
    uint16_t bankParam = 0, slotParam = 0;

    auto* device = deviceManager;

    switch (blockType)
    {
        case BlockType::cab:
            factory = user = legacy = true;
            if (inRange (identifier, cabPickerFirst, numCabs) || inRange (identifier, cabNameFirst, numCabs))
            {
                const int cab = (identifier - cabPickerFirst) % numCabs;   // 0..3
                bankParam = (uint16_t) cab;
                slotParam = (uint16_t) (cab + 4);
                if (cab < 2)
                    // Firmware 16 and older had the Scratchpad where newer
                    // firmware keeps the user Plenara cabs.
                    scratchpad = device == nullptr || ! device->supportsPlenaraIrs();
                else
                    scratchpad = plenara = true;
            }
            break;

        case BlockType::irPlayer:
            factory = user = legacy = scratchpad = plenara = true;
            if (identifier == irPlayerPicker1)
            {
                bankParam = 0;
                slotParam = 1;
            }
            else if (identifier == irPlayerPicker2)
            {
                bankParam = 11;
                slotParam = 12;
            }
            break;

        case BlockType::eqMatch:
            user = true;
            bankParam = sonalignBank;
            slotParam = sonalignSlot;
            break;

        default:
            break;
    }

    auto* picker = getSharedPicker();
    if (picker == nullptr)
        return;

    pickerWatch.active = 1;
    pickerWatch.effectId = effectId;
    pickerWatch.firstParamId = bankParam;
    pickerWatch.secondParamId = slotParam;

    int currentId = 0;
    if (! getWatchedPickerItem (currentId))
        currentId = 0;

    buildCabPickerList (factory, user, legacy, scratchpad, plenara, currentId);

    {
        // A pick goes to the block and channel in the preset shown when the
        // picker first opened (a reopen for new names keeps that place).
        if (! reopeningCabPicker || cabPickerPlace == nullptr)
            cabPickerPlace = takeChoicePlace (*this);
        UserPrompts::PlaceScope scope (cabPickerPlace);
        picker->openPicker (this, cabPickerItems, currentId, false, rememberedSearch);
    }
    picker->setControlsVisible (factory);
    picker->setControlsEnabled (true);
    picker->setPickMode (true, cabColourListKind);
    picker->setSearchPlaceholder ("Search cabs");

    picker->setPinned (rememberedPinned);
    rememberedPinned = false;
    rememberedSearch.clear();
    openCabPickerControl = identifier;
    cabPickerOpening = picker->getOpenCount();
}

void K3EffectEditorContent::buildCabPickerList (bool factoryBanks, bool userBanks, bool legacyBank,
                                                bool scratchpadBank, bool userPlenaraBank, int currentId)
{
    cabPickerItems.clear();

    auto* device = deviceManager;
    if (device == nullptr)
        return;

    const bool plenaraAvailable = device->hasUser3CabBank();
    const bool longLegacy = device->hasLargeLegacyCabBank();

    juce::Array<BankChoice> choices;
    if (factoryBanks)
    {
        choices.add ({ "Factory 1", cabBankFactory1, 1024, "F1." });
        choices.add ({ "Factory 2", cabBankFactory2, 1024, "F2." });
    }
    if (userBanks)
    {
        choices.add ({ "User 1", cabBankUser1, 1024, "U1." });
        if (device->hasExtendedCabBank())
            choices.add ({ "User 2", cabBankUser2, 1024, "U2." });
        if (userPlenaraBank && plenaraAvailable)
            choices.add ({ "User 3 (PN)", cabBankUser3, 64, "UPN." });
    }
    if (legacyBank)
        choices.add ({ "Legacy", cabBankLegacy, userPlenaraBank && longLegacy ? 199 : 189, "L." });
    if (scratchpadBank)
        choices.add ({ "Scratchpad", cabBankScratchpad, 16, "S." });

    for (const auto& choice : choices)
    {
        juce::StringArray names;
        juce::Array<int32_t> kinds, ids;
        device->listCabBank (choice.kind, names, kinds, ids);

        const int count = juce::jmin (names.size(), ids.size(), choice.slots);
        juce::StringArray labels;
        buildNumberedNameList (1, count, choice.prefix, "  ", labels);

        for (int i = 0; i < count; ++i)
        {
            auto item = std::make_unique<SLC_ITEM>();
            item->number = labels[i];
            item->name = names[i].trim();
            item->id = ids[i];

            if (item->name != emptySlotName)
            {
                if (controlManager != nullptr)
                    controlManager->applyCabKindIcon (*item, i < kinds.size() ? kinds[i] : 0);
            }
            else if (item->id != currentId)
            {
                item->hasNumberColour = true;
                item->numberColour = emptySlotColour;
                item->hasNameColour = true;
                item->nameColour = emptySlotColour;
            }
            cabPickerItems.items.add (item.release());
        }

        cabPickerItems.banks.add ({ choice.name, count });
    }
}

//==============================================================================
// Page buttons.

void K3EffectEditorContent::cabPageAction (QVLEffectParam& control)
{
    const auto id = control.getParamId();

    if (inRange (id, cabPickerFirst, numCabs))
    {
        openCabPicker (id);
        return;
    }

    const bool mute = inRange (id, cabMuteFirst, numCabs);
    const bool solo = inRange (id, cabSoloFirst, numCabs);
    if (! mute && ! solo)
        return;

    auto* button = dynamic_cast<QVLPaintedButton*> (&control);
    if (button == nullptr || control.getCompanionParamId() < 0)
        return;

    // A click does not change the button's shown state: it asks for the
    // opposite one, which the unit's reply then shows. A button that does
    // not toggle stands for its shown state.
    const bool nowOn = button->isToggleable() ? button->getRequestedValue() : button->getToggleState();
    const float on = mute ? 1.0f : 2.0f;
    ParamAddress address;
    address.effectId = control.getEffectId() != 0 ? control.getEffectId() : effectId;
    address.paramId = (uint16_t) control.getCompanionParamId();
    address.command = kindSetValue;
    address.value = nowOn ? on : 0.0f;
    setParameter (address, false, nullptr);
}

void EffectEditorContent::updateSonalignTarget()
{
    ParamValue bank, slot;
    sonalignTarget.bank = getCachedValue (sonalignBank, bank) ? bank.valueIndex : 0;
    sonalignTarget.slot = getCachedValue (sonalignSlot, slot) ? slot.valueIndex : 0;
    sonalignTarget.bankText.clear();
    sonalignTarget.cabName.clear();
    sonalignTarget.slotText = juce::String (sonalignTarget.slot + 1);

    if (auto* device = deviceManager)
    {
        device->getCabBankName (sonalignTarget.bank, false, sonalignTarget.bankText);
        int32_t kind = 0;
        device->getCabSlot (sonalignTarget.bank, sonalignTarget.slot, sonalignTarget.cabName, kind);
    }
}

void K3EffectEditorContent::sonalignAction (QVLEffectParam& control)
{
    const auto fxId = control.getEffectId() != 0 ? control.getEffectId() : effectId;

    switch (control.getParamId())
    {
        case sonalignStartBoth:
            for (auto capture : { sonalignCaptureRef, sonalignCaptureUser })
                setParameter ({ fxId, capture, kindSetValue, 1.0f }, false, nullptr);
            break;

        case sonalignName:
        {
            juce::String name;
            control.getEditorText (name);
            // The mixin sends the name as the 32 blank-padded 7-bit bytes.
            sendCommand80 (name);
            sonalignTarget.nameSent = true;
            break;
        }

        case sonalignExport:
        {
            updateSonalignTarget();
            const auto text = "Do you want to overwrite the following cab?\n" + sonalignTarget.bankText + ": "
                              + sonalignTarget.slotText + " : " + sonalignTarget.cabName;
            // The unit exports into the target of the Sonalign block it holds
            // when the command arrives. The question runs a modal loop in
            // which the unit may move to another preset or block, or take
            // another target: the export goes out only for the block (on
            // the channel it played), preset and cab the question named.
            // Another scene that keeps the block on its channel keeps all
            // of them.
            const auto shownBlock = effectId;
            const auto asked = UnitPlace::capture (BoundPrompt::sonalignExportQuestion, deviceManager, fxId);
            const int askedBank = sonalignTarget.bank, askedSlot = sonalignTarget.slot;
            juce::Component::SafePointer<juce::Component> safeThis (this);
            const PromptPlace bound (deviceManager, BoundPrompt::sonalignExportQuestion, PlaceWidth::connection);
            if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, "Confirm Sonalign Export", text, "Yes",
                                                  "No"))
                break;
            if (safeThis == nullptr)
                return;
            bool sameTarget = effectId == shownBlock && isUnitConnected() && blockStillPlays (asked, deviceManager);
            if (sameTarget)
            {
                updateSonalignTarget();
                sameTarget = sonalignTarget.bank == askedBank && sonalignTarget.slot == askedSlot;
            }
            if (! sameTarget)
            {
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Sonalign Export",
                                                     "The unit moved to another preset, scene, block or cab "
                                                     "while the question was open.\nNothing was exported.");
                break;
            }
            requestStatus();
            if (deviceManager != nullptr)
                deviceManager->queueRefreshCabinetNames (false);
            break;
        }

        case sonalignPicker:
            openCabPicker (sonalignPicker);
            break;

        default:
            break;
    }
}

void K3EffectEditorContent::ampEqZero (QVLEffectParam& control)
{
    if (control.getParamId() != zeroEqButton)
        return;
    for (uint16_t band = firstAmpEqBand; band <= lastAmpEqBand; ++band)
        setParameter ({ effectId, band, kindReset, 1.0f }, false, nullptr);
}

void K3EffectEditorContent::graphicEqZero (QVLEffectParam& control)
{
    if (control.getParamId() != zeroEqButton)
        return;
    for (uint16_t band = 0; band < geqBands; ++band)
        setParameter ({ effectId, band, kindReset, 1.0f }, false, nullptr);
}

//==============================================================================
// NAM models.

void K3EffectEditorContent::controlCreated (QVLEffectParam& control)
{
    registerNamDropdown (control);
}

void K3EffectEditorContent::registerNamDropdown (QVLEffectParam& control)
{
    if (auto* source = dynamic_cast<NamModelDropSource*> (&control))
        source->addNamModelDropListener (this);
}

void K3EffectEditorContent::namModelsReceived (const juce::Array<juce::MemoryBlock>& packets)
{
    NamModelDropdown::sendModelToUnit (deviceManager, packets);
}

void K3EffectEditorContent::applyNamModelRule (QVLEffectParam* c, const ParamValue& v)
{
    auto* dropDown = dynamic_cast<NamModelDropdown*> (c);
    if (dropDown == nullptr)
        dropDown = dynamic_cast<NamModelDropdown*> (findControl (v.effectId, namPlayerModel));

    if (dropDown != nullptr)
    {
        // The item after the last slot is the scratch pad (TEMP).
        const bool scratchPad = deviceManager != nullptr && deviceManager->getNamModelSlotCount() > 0
                                && v.valueIndex == deviceManager->getNamModelSlotCount()
                                && deviceManager->hasNamScratchpad (nullptr);
        if (scratchPad)
            dropDown->setTarget (NamSysEx::scratchBank, NamSysEx::scratchSlot);
        else
            dropDown->setTarget (0, v.valueIndex);
    }

    if (auto* text = dynamic_cast<NamMetadataText*> (findControl (v.effectId, namPlayerMetadata)))
    {
        auto info = makeEmptyNamModelInfo();
        if (deviceManager == nullptr || ! deviceManager->getNamModelInfo (v.valueIndex, info))
            info = makeEmptyNamModelInfo();
        text->setDefaultName (v.displayText);
        text->show (info);
    }
}

bool EffectEditorContent::loadNamModelIntoPlayer()
{
    if (deviceManager == nullptr)
        return false;

    constexpr uint16_t player = EffectId::firstNamPlayer;
    const bool found = deviceManager->findGridCellOfBlock (player) >= 0;
    if (! found || ! deviceManager->supportsNamModels())
        return found;

    int playerChannel = 0;
    deviceManager->getBlockChannel (player, playerChannel);
    const int slots = deviceManager->getNamModelSlotCount();

    // The item past the regular slots is the one the installer just
    // auditioned ("TEMP").
    ParamValue cached;
    if (! getCachedValue (player, namPlayerModel, playerChannel, cached) || cached.valueIndex != slots)
        setParameter ({ player, namPlayerModel, kindSetValue, (float) slots }, false, &getUndoManager());

    return found;
}

void EffectEditorContent::refreshNamPlayer()
{
    if (blockType != BlockType::namPlayer)
        return;

    refreshDependentLists (namPlayerModel);

    ParamValue value;
    if (! getCachedValue (namPlayerModel, value))
        return;

    if (effectManager != nullptr)
        if (auto definition = effectManager->findParamDefinition (EffectId::firstNamPlayer, namPlayerModel))
        {
            juce::String name;
            if (definition->getValueString (value.valueIndex, name))
                value.displayText = name;
        }

    applyParamValue (nullptr, value);
}

void EffectEditorContent::refreshDependentLists (uint16_t paramId)
{
    juce::Array<uint16_t> dependent;
    switch (blockType)
    {
        case BlockType::pitch:
            // The seven note lists follow the tonic and each other.
            if ((paramId >= 64 && paramId <= 70) || paramId == 107)
                for (uint16_t p = 64; p <= 70; ++p)
                    dependent.add (p);
            break;
        case BlockType::multiDelay:
            if (paramId == 59 || paramId == 60)
                dependent.addArray ({ (uint16_t) 59, (uint16_t) 60 });
            break;
        case BlockType::namPlayer:
            dependent.add (paramId);
            break;
        default:
            break;
    }

    if (controlManager == nullptr)
        return;

    for (auto p : dependent)
    {
        auto* dropDown = dynamic_cast<K3DropDownCtrl*> (findControl (effectId, p));
        if (dropDown == nullptr)
            continue;

        juce::StringArray labels, names;
        juce::Array<int> ids;
        juce::Array<uint8_t> flags;
        if (! controlManager->getItemList (effectId, p, labels, names, ids, flags))
            continue;

        const int position = dropDown->getSelectedIndex() >= 0 ? ids.indexOf (dropDown->getSelectedItemValue()) : -1;
        dropDown->closePicker();
        dropDown->setItemsWithPicker (getSharedPicker(), labels, names, ids, flags, position);
    }
}
