#pragma once

#include "controls/K3DropDownCtrl.h"
#include "controls/NamModelDropSource.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamModelRecord.h"
#include "widgets/SlcImageSet.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Tier3ControlManager;

//==============================================================================
// Gear types. A model's metadata names its gear in free text ("amp-cab",
// "Amp_Pedal_Cab", "full rig" ...); the picker shows it as up to three icons
// and filters by a category.

// The gear bits of a text: 1 amp, 2 cab, 4 pedal (7 for "full-rig"). A word
// matches as a whole word, ignoring case; the "-" of "full-rig" matches any
// run of non-letters. Only A-Z and a-z are letters.
int namGearBits (const juce::String& gearType);

// Fills the two list cells of a model's gear type: the text cell with the
// trimmed type (empty for an unnamed slot), the icon cell with three cells
// (amp, cab, pedal; an empty cell where the bit is off or the image missing)
// or, for a named model whose type names no gear, the unknown image across
// three cells. The icon cell takes the set's index and mode.
void namModelGearTypeText (const juce::String& gearType, bool named, const SlcImageSet& icons,
                           SlcColumn& textColumn, SlcColumn& iconColumn);

// 0 other, 1 amp head, 2 amp and cab, 3 pedal, 4 full rig: the whole text,
// lower-cased, "-" read as "_", against "amp", "amp_cab", "amp_pedal_cab" or
// "full_rig", "pedal".
int namGearCategory (const juce::String& gearType);

//==============================================================================
// The drop-down that picks the model of a NAM Player block (layout kind
// "dropdownNamType"): its items are the unit's NAM model slots (and the
// scratch-pad entry TEMP after the last one).
//
// In the shared picker each model shows its gear type as text and icons, and
// the list has the sort columns "Number", "Name", "Type" and a gear filter;
// the sort and filter chosen stay for the run and apply to every instance.
//
// A ".nam" or ".syx" file dropped on the control is converted, confirmed by
// the user and packed as SysEx for the control's target (a slot of bank 0, or
// the scratch pad: bank 127, slot 0); the page that listens receives the
// packed messages, one byte block per message, and sends them to the unit.
// Nothing reaches the unit before the user confirms; a file that does not
// read ends in one message box.
//
// Message thread only.
class K3DeviceManager;

class NamModelDropdown : public K3DropDownCtrl,
                         public juce::FileDragAndDropTarget,
                         public NamModelDropSource
{
public:
    using MetadataGetter = std::function<bool (int slot, QVL_NAM::NAM_METADATA& out)>;

    static constexpr juce::uint32 highlightColour = 0xFFFFBC00;
    static constexpr juce::uint32 emptySlotColour = 0xFF666666;
    // A dropped model file (".nam") larger than this is refused unread.
    static constexpr juce::int64 maxModelFileBytes = NamConversion::maxModelFileBytes;

    NamModelDropdown();
    ~NamModelDropdown() override;

    void setGearIcons (const juce::Image& amp, const juce::Image& cab, const juce::Image& pedal,
                       const juce::Image& unknown, int index, int mode);
    // The edge length and spacing of the icons in the picker (-1: the list's
    // font height).
    void setGearIconGeometry (int size, int spacing) noexcept;
    const SlcImageSet& getGearIcons() const noexcept { return gearIcons; }

    void setModelByte (int model) noexcept { modelByte = model; }
    int getModelByte() const noexcept { return modelByte; }
    void setMetadataGetter (MetadataGetter getter) { metadataGetter = std::move (getter); }

    // Where a dropped model goes: bank 127 is the scratch pad (slot 0).
    void setTarget (int bank, int slot) noexcept;
    int getTargetBank() const noexcept { return targetBank; }
    int getTargetSlot() const noexcept { return targetSlot; }

    bool isDragHighlighted() const noexcept { return dragHighlight; }
    const NamModelRecord& getDroppedModel() const noexcept { return *droppedModel; }
    const juce::OwnedArray<juce::MidiMessage>& getPackedMessages() const noexcept { return packedMessages; }

    // Reads, checks, confirms and packs one file as a drop does; true when
    // the user confirmed and the model went to the listeners, or to the
    // unit itself when the page went while the question was open.
    bool handleDroppedFile (const juce::String& path);

    // Sends a confirmed model's packets to the unit, or tells the user it
    // was not sent (no unit, or another transfer running). An empty list
    // only reads the models again.
    static void sendModelToUnit (K3DeviceManager* device, const juce::Array<juce::MemoryBlock>& packets);

    // The sort column and filter every NAM model picker opens with (the
    // user's last choice of the run).
    static int getRememberedSortColumn() noexcept;
    static int getRememberedFilter() noexcept;
    static void setRemembered (int sortColumn, int filter) noexcept;

    // Fills the control factory's registry with the makers of the NAM
    // Player's controls ("dropdownNamType", "textNamMetadata",
    // "textNamNote").
    static void installControlCreators();
    // The drop-down as the factory makes it: the record applied, the model
    // byte and metadata look-up from the factory's device manager, the gear
    // icons from its image depot.
    static std::unique_ptr<NamModelDropdown> create (const Tier3ControlManager& factory,
                                                     const ParamControlProperties& record);

    //==============================================================================
    void decoratePickerItem (const DropDownItem& item, SLC_ITEM& pickerItem) override;
    bool getPickerExtras (PickerSortFilter& extras) override;
    void paint (juce::Graphics& g) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void addNamModelDropListener (NamModelDropListener* listener) override;
    void removeNamModelDropListener (NamModelDropListener* listener) override;

    // The comparator and the filter of the picker list, by sort column and
    // filter index.
    static int compareItems (const SLC_ITEM& a, const SLC_ITEM& b, int sortColumn);
    static bool passesFilter (const SLC_ITEM& item, int filter);

private:
    bool readDroppedFile (const juce::String& path, juce::String& error);

    std::unique_ptr<NamModelRecord> droppedModel;
    MetadataGetter metadataGetter;
    SlcImageSet gearIcons;
    int iconSize = -1;
    int iconSpacing = 2;
    juce::OwnedArray<juce::MidiMessage> packedMessages;
    juce::CriticalSection listenerLock;
    juce::Array<NamModelDropListener*> listeners;
    int modelByte = 0;
    uint8_t targetBank = 0;
    uint16_t targetSlot = 0;
    bool dragHighlight = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamModelDropdown)
};

// A new drop-down with the record applied (bounds, colours, labels and popup
// geometry, as the page drop-downs). The caller owns it.
std::unique_ptr<NamModelDropdown> createNamModelDropdown (const ParamControlProperties& record);
