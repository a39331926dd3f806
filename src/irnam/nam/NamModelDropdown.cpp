#include "irnam/nam/NamModelDropdown.h"
#include "controls/UnitPlace.h"

#include "base/ServiceRegistry.h"
#include "controls/Tier3ControlManager.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamDevice.h"
#include "device/link/SyxFileInfo.h"
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "platform/UserPrompts.h"
#include "skin/ImageDepot.h"
#include "widgets/PickerItemList.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SlcItem.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace
{
const char* const productTitle = "Tarqon-Edit III";
const char* const bankFileMessage =
    "This file contains more than one NAM model. Please use Manage NAM to import NAM bank files.";

std::atomic<int> rememberedSortColumn { 0 };
std::atomic<int> rememberedFilter { 0 };

//==============================================================================
// Gear words.

bool isLetter (unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char lower (unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char> (c - 'A' + 'a') : c;
}

// The end of the word's occurrence at position start of the text, or -1.
// A non-letter of the word matches one or more non-letters of the text.
int matchAt (const std::string& text, size_t start, const char* word)
{
    size_t j = start;
    for (const char* w = word; *w != 0; ++w)
    {
        const auto c = static_cast<unsigned char> (*w);
        if (isLetter (c))
        {
            if (j >= text.size() || lower (static_cast<unsigned char> (text[j])) != lower (c))
                return -1;
            ++j;
        }
        else
        {
            if (j >= text.size() || isLetter (static_cast<unsigned char> (text[j])))
                return -1;
            while (j < text.size() && ! isLetter (static_cast<unsigned char> (text[j])))
                ++j;
        }
    }
    return static_cast<int> (j);
}

bool containsWord (const std::string& text, const char* word)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (i > 0 && isLetter (static_cast<unsigned char> (text[i - 1])))
            continue;
        const int end = matchAt (text, i, word);
        if (end < 0)
            continue;
        if (static_cast<size_t> (end) == text.size() || ! isLetter (static_cast<unsigned char> (text[(size_t) end])))
            return true;
    }
    return false;
}

std::unique_ptr<juce::Drawable> drawableOf (const juce::Image& image)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

void addCell (SlcColumn& column, const juce::Image& image, int span)
{
    column.icons.push_back (image.isValid() ? drawableOf (image) : nullptr);
    column.iconSpans.push_back (image.isValid() ? span : 1);
}

const juce::String& emptyName()
{
    static const juce::String name (NamSysEx::emptySlotName);
    return name;
}

juce::String gearTextOf (const SLC_ITEM& item)
{
    return item.columns.empty() ? juce::String() : item.columns.front().text;
}

// The extension of a path: from its last dot when that comes after the last
// separator (either kind), else none.
juce::String extensionOf (const juce::String& path)
{
    const int cut = std::max (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const int dot = path.lastIndexOfChar ('.');
    return dot > cut ? path.substring (dot) : juce::String();
}

bool isFolder (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && juce::File (path).isDirectory();
}
} // namespace

//==============================================================================
int namGearBits (const juce::String& gearType)
{
    const auto text = gearType.toStdString();
    if (containsWord (text, "full-rig"))
        return 7;
    const bool amp = containsWord (text, "amp");
    const bool cab = containsWord (text, "cab");
    int bits = (amp ? 1 : 0) | (cab ? 2 : 0);
    if (containsWord (text, "pedal"))
        bits |= 4;
    return bits;
}

void namModelGearTypeText (const juce::String& gearType, bool named, const SlcImageSet& icons,
                           SlcColumn& textColumn, SlcColumn& iconColumn)
{
    textColumn.text = named ? gearType.trim() : juce::String();
    const int bits = namGearBits (textColumn.text);

    iconColumn.icons.clear();
    iconColumn.iconSpans.clear();
    if (named && bits == 0 && icons.unknown.isValid())
    {
        addCell (iconColumn, icons.unknown, 3);
    }
    else
    {
        addCell (iconColumn, (bits & 1) != 0 ? icons.amp : juce::Image(), 1);
        addCell (iconColumn, (bits & 2) != 0 ? icons.cab : juce::Image(), 1);
        addCell (iconColumn, (bits & 4) != 0 ? icons.pedal : juce::Image(), 1);
    }
    iconColumn.imageSetIndex = icons.index;
    iconColumn.imageSetMode = icons.mode;
}

int namGearCategory (const juce::String& gearType)
{
    const auto text = gearType.toLowerCase().replaceCharacter ('-', '_');
    if (text == "amp")
        return 1;
    if (text == "amp_cab")
        return 2;
    if (text == "amp_pedal_cab" || text == "full_rig")
        return 4;
    if (text == "pedal")
        return 3;
    return 0;
}

//==============================================================================
NamModelDropdown::NamModelDropdown() : droppedModel (std::make_unique<NamModelRecord>()) {}

NamModelDropdown::~NamModelDropdown()
{
    packedMessages.clear();
    {
        const juce::ScopedLock sl (listenerLock);
        listeners.clear();
    }
    gearIcons = {};
    metadataGetter = nullptr;
}

void NamModelDropdown::setGearIcons (const juce::Image& amp, const juce::Image& cab, const juce::Image& pedal,
                                     const juce::Image& unknown, int index, int mode)
{
    gearIcons.amp = amp;
    gearIcons.cab = cab;
    gearIcons.pedal = pedal;
    gearIcons.unknown = unknown;
    gearIcons.index = index;
    gearIcons.mode = mode;
}

void NamModelDropdown::setGearIconGeometry (int size, int spacing) noexcept
{
    iconSize = size;
    iconSpacing = spacing;
}

void NamModelDropdown::setTarget (int bank, int slot) noexcept
{
    targetBank = static_cast<uint8_t> (bank & 0x7F);
    targetSlot = static_cast<uint16_t> (juce::jlimit (0, 0x3FFF, slot));
}

int NamModelDropdown::getRememberedSortColumn() noexcept { return rememberedSortColumn.load(); }
int NamModelDropdown::getRememberedFilter() noexcept { return rememberedFilter.load(); }

void NamModelDropdown::setRemembered (int sortColumn, int filter) noexcept
{
    rememberedSortColumn = sortColumn;
    rememberedFilter = filter;
}

//==============================================================================
void NamModelDropdown::decoratePickerItem (const DropDownItem& item, SLC_ITEM& pickerItem)
{
    bool named = true;
    if (item.name.isEmpty() || item.name.startsWith (emptyName()))
    {
        pickerItem.hasNameColour = true;
        pickerItem.nameColour = juce::Colour (emptySlotColour);
        named = false;
    }

    if (metadataGetter == nullptr)
        return;

    auto info = makeEmptyNamModelInfo();
    if (! metadataGetter (item.id, info))
        return;

    const auto modelName = getNamText (info.name).trim();
    if (modelName.isEmpty() || modelName == emptyName())
        named = false;

    SlcColumn textCell, iconCell;
    namModelGearTypeText (getNamText (info.gearType), named, gearIcons, textCell, iconCell);
    iconCell.iconSize = iconSize;
    iconCell.gap = iconSpacing;
    pickerItem.columns.push_back (std::move (textCell));
    pickerItem.columns.push_back (std::move (iconCell));
}

bool NamModelDropdown::getPickerExtras (PickerSortFilter& extras)
{
    extras.sortNames = { "Number", "Name", "Type" };
    extras.sortIndex = getRememberedSortColumn();
    extras.filterNames = { "All", "Amp Head", "Amp+Cab", "Full-Rig", "Pedal", "Other" };
    extras.filterIndex = getRememberedFilter();
    extras.comparator = &NamModelDropdown::compareItems;
    extras.filter = &NamModelDropdown::passesFilter;
    extras.onChange = [] (int sortColumn, int filter) { setRemembered (sortColumn, filter); };
    return true;
}

int NamModelDropdown::compareItems (const SLC_ITEM& a, const SLC_ITEM& b, int sortColumn)
{
    if (sortColumn == 0)
        return 0;

    const bool aEmpty = a.name == emptyName();
    const bool bEmpty = b.name == emptyName();
    if (aEmpty != bEmpty)
        return aEmpty ? 1 : -1;
    if (aEmpty)
        return 0;

    if (sortColumn == 2)
        if (const int byType = gearTextOf (a).compareIgnoreCase (gearTextOf (b)); byType != 0)
            return byType;

    return a.name.compareIgnoreCase (b.name);
}

bool NamModelDropdown::passesFilter (const SLC_ITEM& item, int filter)
{
    if (filter == 0)
        return true;
    if (item.name == emptyName())
        return false;

    const int category = namGearCategory (gearTextOf (item));
    switch (filter)
    {
        case 1: return category == 1;
        case 2: return category == 2;
        case 3: return category == 4;
        case 4: return category == 3;
        default: return category == 0;
    }
}

//==============================================================================
void NamModelDropdown::paint (juce::Graphics& g)
{
    K3DropDownCtrl::paint (g);
    if (dragHighlight)
    {
        const auto outline = juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
        drawDashedFocusRectangle (g, outline, juce::Colour (highlightColour), 0.5f);
    }
}

bool NamModelDropdown::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.size() != 1 || isFolder (files[0]))
        return false;
    const auto extension = extensionOf (files[0]);
    return extension.equalsIgnoreCase (".nam") || extension.equalsIgnoreCase (".syx");
}

void NamModelDropdown::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHighlight = true;
    repaint();
}

void NamModelDropdown::fileDragMove (const juce::StringArray&, int, int) {}

void NamModelDropdown::fileDragExit (const juce::StringArray&)
{
    dragHighlight = false;
    repaint();
}

void NamModelDropdown::filesDropped (const juce::StringArray& files, int, int)
{
    // The confirmation box runs a modal loop, in which the page may go.
    juce::Component::SafePointer<NamModelDropdown> safeThis (this);
    if (files.size() == 1)
        handleDroppedFile (files[0]);
    if (safeThis == nullptr)
        return;
    dragHighlight = false;
    repaint();
}

bool NamModelDropdown::readDroppedFile (const juce::String& path, juce::String& error)
{
    error = NamConversion::notValidModelMessage;
    droppedModel->reset();
    if (! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);

    if (! extensionOf (path).equalsIgnoreCase (".syx"))
    {
        if (! file.existsAsFile())
            return false;
        // Refused before it is read: no model file comes near this size.
        juce::String text;
        if (const auto read = readNamModelFile (file, text); read.wasTooLarge())
        {
            error = read.error;
            return false;
        }
        int code = NamConversion::converted;
        if (convertNamModel (text, *droppedModel, &code))
            return true;
        if (code == NamConversion::otherArchitecture)
            error = notNamA2Message (path);
        return false;
    }

    SyxFileInfo syx;
    if (! syx.loadFile (file))
    {
        if (syx.wasTooLarge())
            error = SyxFileInfo::tooLargeText (file);
        return false;
    }
    const int kind = syx.analyse();
    if (kind == syxNamModelBank)
    {
        error = bankFileMessage;
        return false;
    }
    if (kind != syxNamModel)
        return false;
    if (! readNamSysEx (syx.getData(), *droppedModel, nullptr, nullptr))
        return false;
    // The dump of an empty slot reads, but holds no model to install.
    if (droppedModel->valid == 0)
    {
        droppedModel->reset();
        return false;
    }
    return true;
}

bool NamModelDropdown::handleDroppedFile (const juce::String& path)
{
    juce::String error;
    if (! readDroppedFile (path, error))
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, productTitle, error);
        return false;
    }

    if (droppedModel->info.name[0] == 0)
        toDeviceNamName (namFileBaseName (path), droppedModel->info.name);
    const auto name = getNamText (droppedModel->info.name);

    // What the box names is what is written: the page's ticks may move the
    // target while the box is open, and another drop may replace the model.
    const auto bank = targetBank;
    const auto slot = targetSlot;
    const auto model = modelByte;
    const auto record = std::make_unique<NamModelRecord> (*droppedModel);

    const bool scratchPad = bank == NamSysEx::scratchBank;
    const auto title = scratchPad ? juce::String ("Audition NAM Model?") : juce::String ("Install NAM Model?");
    const auto text = "Model: " + name + "\n"
                      + (scratchPad ? juce::String ("Send to the scratchpad (TEMP)?")
                                    : "Install to slot " + juce::String (slot + 1) + "?");

    juce::Component::SafePointer<NamModelDropdown> safeThis (this);
    // The model goes to the slot the question named, on the unit it was
    // asked for.
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::namDropQuestion, PlaceWidth::connection);
    const bool confirmed = UserPrompts::get().askOkCancel (UserPrompts::Icon::info, title, text);
    if (! confirmed)
        return false;

    // The slot lives in the unit, not in the page: a page rebuilt while the
    // box was open (the unit moved to another preset or scene) does not
    // drop the model the user confirmed. It goes from here to the unit.
    juce::OwnedArray<juce::MidiMessage> packed;
    packNamModelSysEx (*record, bank, slot, model, packed);
    juce::Array<juce::MemoryBlock> packets;
    for (const auto* message : packed)
        packets.add (juce::MemoryBlock (message->getRawData(), static_cast<size_t> (message->getRawDataSize())));
    if (safeThis == nullptr)
    {
        auto* services = ServiceRegistry::getInstance();
        sendModelToUnit (services != nullptr ? services->getDeviceManager() : nullptr, packets);
        return true;
    }
    packedMessages.swapWith (packed);

    juce::Array<NamModelDropListener*> toTell;
    {
        const juce::ScopedLock sl (listenerLock);
        toTell = listeners;
    }
    for (auto* listener : toTell)
    {
        listener->namModelsReceived (packets);
        if (safeThis == nullptr)
            break;
    }
    return true;
}

void NamModelDropdown::sendModelToUnit (K3DeviceManager* device, const juce::Array<juce::MemoryBlock>& packets)
{
    juce::MemoryBlock buffer;
    for (const auto& packet : packets)
        buffer.append (packet.getData(), packet.getSize());

    if (device == nullptr || ! device->isConnected())
    {
        if (! buffer.isEmpty())
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle,
                                                 "The unit went away while the question was open.\n"
                                                 "The NAM model was not installed.");
        return;
    }

    // Nothing dropped: the list is read again all the same.
    if (buffer.isEmpty())
    {
        device->refreshNamModels();
        return;
    }

    // The model was confirmed: it is sent, or the user is told that it was
    // not (one transfer to the unit runs at a time).
    if (! device->queueDownload (buffer))
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, productTitle,
                                             "The unit is busy with another transfer. The NAM model was not sent.\n"
                                             "Please drop it again when the transfer has finished.");
        return;
    }
    device->refreshNamModels();
}

void NamModelDropdown::addNamModelDropListener (NamModelDropListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void NamModelDropdown::removeNamModelDropListener (NamModelDropListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
std::unique_ptr<NamModelDropdown> createNamModelDropdown (const ParamControlProperties& record)
{
    auto control = std::make_unique<NamModelDropdown>();
    control->applyProperties (record);
    return control;
}

std::unique_ptr<NamModelDropdown> NamModelDropdown::create (const Tier3ControlManager& factory,
                                                           const ParamControlProperties& record)
{
    auto control = createNamModelDropdown (record);
    if (auto* device = factory.getDeviceManager())
    {
        control->setModelByte (device->getModelId());
        control->setMetadataGetter ([device] (int slot, QVL_NAM::NAM_METADATA& out) {
            return device->getNamModelInfo (slot, out);
        });
    }
    if (auto* depot = factory.getImageDepot())
    {
        using Kind = ImageDepot::NamKind;
        control->setGearIcons (depot->getNamIcon (Kind::amp), depot->getNamIcon (Kind::cab),
                               depot->getNamIcon (Kind::pedal), depot->getNamIcon (Kind::other), -1, 2);
        control->setGearIconGeometry (depot->getNamIconSize(), depot->getNamIconSpacing());
    }
    return control;
}

void NamModelDropdown::installControlCreators()
{
    auto& creators = Tier3ControlManager::namCreators();
    creators.dropdown = [] (const Tier3ControlManager& factory, const ParamControlProperties& record) -> QVLEffectParam* {
        return create (factory, record).release();
    };
    creators.metadataText = [] (const Tier3ControlManager& factory, const juce::XmlElement* element,
                                int) -> QVLEffectParam* {
        NamMetadataTextStyle style;
        readNamMetadataTextProperties (factory.getSkin(), element, style);
        return createNamMetadataText (style).release();
    };
}
