#pragma once

#include "controls/AttributedLabel.h"
#include "controls/OrvaneControl.h"
#include "widgets/ParamControlProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class EditorControl;
class ImageDepot;
class K3DeviceManager;
class K3EffectLayoutManager;
class K3EffectManager;
class K3GlobalConfiguration;
class PageLayout;
class PickerWindow;
class QVLEffectParam;
class QVLLabelComponent;
class SkinManager;
struct SLC_ITEM;

// The badge a cabinet picker item shows in place of the icon of its
// resolution kind: a letter in a colour and the text the status line shows.
struct CabKindBadge
{
    juce::String letter;
    juce::Colour colour;
    juce::String text;
    int kind = -1;
};

// The control factory: turns one control of a layout document (an
// EditorControl of the layout model) into a live, device-bound widget of the
// kind its "type" names, placed on its page, bound to one parameter address
// and styled from the skin section "GenericControls".
//
// It holds one skin record per widget kind, read once by readGenericControls
// after the skin has loaded (or, armed by readGenericControlsOnFirstUse, when
// a record or a control is first asked for); the records stay unchanged for
// the rest of the run. It keeps no reference to the controls it makes: each
// belongs to the page that asked for it. The settings MOUSE_SCROLLING,
// KNOB_TRACKING and KNOB_CONTRAST are read when a control is made.
//
// The device layer (K3ControlManager) supplies the drop-down item lists.
//
// Message thread only.
class Tier3ControlManager
{
public:
    // Creators of the neural-amp-model kinds ("dropdownNamType",
    // "textNamMetadata", "textNamNote"), which belong to the model player's
    // subsystem. Each receives the factory (for its skin, device manager and
    // image depot) and returns the control's binding (whose component the
    // caller owns), or null. An empty creator makes none. The drop-down
    // creator receives the kind's record, applies it and gives the control
    // its model data (device setting, metadata look-up, type icons); the
    // factory then sets its picker options and lists as for every drop-down
    // (it must be a K3DropDownCtrl for those). The text creator reads its own
    // style from the kind's skin element (null when the skin has none).
    struct NamCreators
    {
        std::function<QVLEffectParam* (const Tier3ControlManager&, const ParamControlProperties&)> dropdown;
        std::function<QVLEffectParam* (const Tier3ControlManager&, const juce::XmlElement*, int kind)> metadataText;
    };
    // The registry the model player's subsystem fills at start-up.
    static NamCreators& namCreators();

    // Takes the skin, the effect manager, the layout model, the settings, the
    // device manager and the image depot from the application's container
    // (each null when there is none).
    Tier3ControlManager();
    // The same with the six given explicitly (any may be null).
    Tier3ControlManager (const SkinManager* skin, K3EffectManager* effects, K3EffectLayoutManager* layouts,
                         K3GlobalConfiguration* settings, K3DeviceManager* device, ImageDepot* depot);
    virtual ~Tier3ControlManager();

    //==============================================================================
    // Fills the kinds' records from the skin's "GenericControls" section: each
    // direct "Widget" child whose name is a record's name is read by that
    // record's reader (a name that stands twice: the last wins); a name that
    // matches nothing is skipped. "dropdown1mhz" becomes a copy of the
    // "dropdown1" record as it stands at that point, with the caption's
    // minimum horizontal scale from its own "minHorzScale" (0.7 when absent).
    // Nothing when the skin, its root or the section is missing.
    void readGenericControls (const SkinManager* skin);
    // The same, the label records now and the rest put off until a record
    // (other than a label's) or a control is first asked for, or
    // readPendingGenericControls is called. Start-up arms it: the first
    // window shows no block's controls, so it need not wait for their
    // records (and the drawables they make). A later readGenericControls or
    // arming replaces what is pending.
    void readGenericControlsOnFirstUse (const SkinManager* skin);
    // Reads the records now if an armed reading is pending; nothing otherwise.
    void readPendingGenericControls() const;

    // Makes the control of the layout entry and returns its binding, from
    // which the caller reaches the component (dynamic_cast to
    // juce::Component); the caller owns that component, adds it to its page,
    // makes it visible and listens to the binding. Null for a missing
    // control, an unknown kind, "spacer", or a kind whose creator gives none
    // (a knob, fader, painted button or cabinet name whose record the skin
    // did not fill; "labelAttributed" on a record of the generation layer;
    // the model player's kinds without their creators).
    //   effectId    the page's effect id, unless the control names its own
    //   pageLayout  the page's geometry (may be null: controls then sit at
    //               (0, 0) plus their offsets)
    //   inMixer     the control belongs to the layout's "Mixer" section
    //   picker      the page's shared list picker, for long drop-down lists
    virtual QVLEffectParam* createControl (juce::uint16 effectId, const EditorControl* control,
                                           const PageLayout* pageLayout, bool inMixer, PickerWindow* picker);

    // The item lists of a drop-down of the parameter: its labels, names,
    // values and flags; true when it produced them. Supplied by the device
    // layer.
    virtual bool getItemList (juce::uint16 effectId, juce::uint16 parameterId, juce::StringArray& labels,
                              juce::StringArray& names, juce::Array<int>& values,
                              juce::Array<uint8_t>& flags) const = 0;

    // The parameter id a control binds on a block of the type: the Scene MIDI
    // block's rows (the control's name "1".."8") move ids 0, 64, 128 and 192
    // by 8 x the current scene + row - 1; other types add the control's
    // parameter offset. True when out differs from the control's id.
    bool resolveParamId (int blockType, const EditorControl* control, juce::uint16& out) const;

    //==============================================================================
    // Cabinet picker items. The badge of a resolution kind (0 standard, 1 and
    // 2 the two extended ones): true when the image depot holds a letter for
    // it (badge filled), false otherwise (badge reset).
    bool getCabKindBadge (int kind, CabKindBadge& badge) const;
    // Gives the item the kind's badge, else a copy of the kind's icon with the
    // depot's icon width, else marks whether it lacks the standard icon (kind
    // 0). True when the item got a badge or an icon.
    bool applyCabKindIcon (SLC_ITEM& item, int kind) const;

    // A tab label of the block editor's page list: the "labelPage" record at
    // its x and at y + index x its height, with its size.
    std::unique_ptr<QVLLabelComponent> createPageLabel (int index) const;

    //==============================================================================
    // The records, by kind id (1..116); null for an id without a record of
    // that type. Asking for one (but a label's) does an armed reading first.
    const RotaryKnobProperties* getKnobRecord (int kind) const;
    const FaderCtrlProperties* getFaderRecord (int kind) const;
    const ToggleCtrlProperties* getToggleRecord (int kind) const;
    const PaintedButtonProperties* getPaintedButtonRecord (int kind) const;
    const PaintedButtonCtrlProperties* getK3PaintedButtonRecord (int kind) const;
    const ParamControlProperties* getDropDownRecord (int kind) const;
    const MeterCtrlProperties* getMeterRecord (int kind) const;
    const LabelProperties* getLabelRecord (int kind) const noexcept;
    const GraphCtrlProperties* getGraphRecord (int kind) const;
    const ReadoutCtrlProperties* getReadoutRecord (int kind) const;
    const ReadoutProperties* getTarqonReadoutRecord (int kind) const;
    const LabelProperties& getPageLabelRecord() const noexcept { return labels[pageLabelIndex]; }
    const LabelProperties& getMenuArrowRecord() const noexcept { return labels[menuArrowIndex]; }
    const CabNumReadoutProperties& getCabNumberRecord() const { return readRecords().cabNumber; }
    const OrvaneControlProperties& getOrvaneRecord() const { return readRecords().orvane; }
    const SliderCtrlProperties& getSliderExpertRecord() const { return readRecords().sliderExpert; }
    const AttributedLabelProperties& getAttributedLabelRecord() const { return readRecords().attributedLabel; }

    const SkinManager* getSkin() const noexcept { return skin; }
    K3EffectManager* getEffectManager() const noexcept { return effectManager; }
    K3DeviceManager* getDeviceManager() const noexcept { return deviceManager; }
    ImageDepot* getImageDepot() const noexcept { return imageDepot; }

    //==============================================================================
    // Four tables of {block type, parameter id} pairs fix the arc origin of a
    // knob whatever its layout says: the top centre for the first three, the
    // arc maximum for the last. 1 maximum, 2 top centre, -1 none.
    static int findArcOrigin (int blockType, int paramId) noexcept;

    // The arc direction code of K3RotaryKnob::setArcDirection for a knob of
    // the layout direction (-1 reverse, 1 bipolar, else forward) on the
    // effect's parameter.
    static int arcDirectionFor (int knobDirection, juce::uint16 effectId, int blockType, int paramId) noexcept;

private:
    static constexpr int pageLabelIndex = 2;
    static constexpr int menuArrowIndex = 8;

    void takeDependencies (const SkinManager*, K3EffectManager*, K3EffectLayoutManager*, K3GlobalConfiguration*,
                           K3DeviceManager*, ImageDepot*);
    enum class Widgets { all, labels, allButLabels };
    void readWidgets (const SkinManager* skin, Widgets which);
    // This, with an armed reading done first.
    const Tier3ControlManager& readRecords() const
    {
        readPendingGenericControls();
        return *this;
    }

    const SkinManager* skin = nullptr;
    K3EffectManager* effectManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    K3DeviceManager* deviceManager = nullptr;
    ImageDepot* imageDepot = nullptr;
    // The skin of an armed reading not yet done.
    const SkinManager* pendingSkin = nullptr;

    std::array<RotaryKnobProperties, 9> knobs;
    std::array<FaderCtrlProperties, 4> faders;
    std::array<ToggleCtrlProperties, 11> toggles;
    std::array<PaintedButtonProperties, 3> paintedButtons;
    std::array<PaintedButtonCtrlProperties, 4> k3PaintedButtons;
    std::array<ParamControlProperties, 30> dropDowns;
    std::array<MeterCtrlProperties, 7> meters;
    std::array<LabelProperties, 10> labels;
    std::array<GraphCtrlProperties, 23> graphs;
    CabNumReadoutProperties cabNumber;
    OrvaneControlProperties orvane;
    std::array<ReadoutCtrlProperties, 6> readouts;
    std::array<ReadoutProperties, 3> tarqonReadouts;
    SliderCtrlProperties sliderExpert;
    // The skin elements of "textNamMetadata" and "textNamNote" (copies).
    std::array<std::unique_ptr<juce::XmlElement>, 2> namTexts;
    AttributedLabelProperties attributedLabel;

    friend struct ControlFactoryAccess;
    JUCE_DECLARE_NON_COPYABLE (Tier3ControlManager)
};

// The glyph label of a menu arrow: a label from the record (or the factory's
// "labelMenuArrow" record) showing the character 201 of its typeface, always
// on top, reporting clicks through its binding.
std::unique_ptr<QVLLabelComponent> createGlyphLabel (const Tier3ControlManager* factory,
                                                     const LabelProperties* labelProperties);

// A copy of the skin drawable the element's "image" names, moved to its
// "positionX", "positionY" (0 when absent) at its own size; null when the
// skin holds no such drawable or it is not a composite drawable.
std::unique_ptr<juce::Drawable> createDrawableFromSkin (const SkinManager* skin, const juce::XmlElement* element);

// The index 0..11 of a note name ("C", "C#", "D" ... "B"); -1 for any other
// text.
int findNoteIndex (const juce::String& text);
