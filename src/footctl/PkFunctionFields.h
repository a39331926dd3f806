#pragma once

#include "editor/EditHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

class K3ControlManager;
class K3DeviceManager;
class K3DropDownCtrl;
class K3GlobalConfiguration;
class PickerWindow;
class QVLPaintedButton;
class SkinManager;

// The colour swatches of a switch page's functions area: a painted button,
// in the look of the props element, for each "Widget-color" element of the
// section (up to the count), filled with its colour at the origin plus its
// bounds. Each is named "swatchN", carries its colour value N and its name
// as tooltip, reports to the listener and is shown in the parent.
void createColourSwatches (const SkinManager* skin, const juce::XmlElement& section, const juce::XmlElement& props,
                           juce::Point<int> origin, int count, juce::ChangeListener* listener,
                           juce::Component& parent, juce::OwnedArray<QVLPaintedButton>& swatches);

// The tap and hold function fields of a foot-switch editor: category,
// function, mini-display label, custom label and up to six values, filled
// from the unit's function catalogue and turned into parameter writes.
//
// Both switch pages (the layout page and the per-preset page) use it: each
// gives the drop-downs of a column, the values it holds of the column, and
// the range of its custom-label parameters; the rest does not depend on
// which page asks. Nothing is owned: the drop-downs belong to the page, the
// managers to the application, and every call reads them as they are then.
//
// Message thread only.
class PkFunctionFields
{
public:
    static constexpr int numValues = 6;
    static constexpr int customCharacters = 11;

    // The values a page holds of one column (as the unit last reported them).
    struct Holds
    {
        EditHold category, function, display, custom;
        std::array<EditHold, numValues> values;

        // Whether every field a copy of the column takes was read from the
        // unit: category, function, mini-display label and custom label,
        // and each value whose field shows (a hidden value is no part of
        // the function, and is neither asked nor copied).
        bool isRead (const std::array<bool, numValues>& valueShown) const noexcept
        {
            for (const auto* hold : { &category, &function, &display, &custom })
                if (! hold->isRead())
                    return false;
            for (size_t i = 0; i < values.size(); ++i)
                if (valueShown[i] && ! values[i].isRead())
                    return false;
            return true;
        }
    };

    // The drop-downs of one column; any may be missing (null).
    struct Fields
    {
        K3DropDownCtrl* category = nullptr;
        K3DropDownCtrl* function = nullptr;
        K3DropDownCtrl* display = nullptr;
        K3DropDownCtrl* custom = nullptr;
        std::array<K3DropDownCtrl*, numValues> values {};
        juce::Component* perPresetEdit = nullptr;   // shown for category 9 only
    };

    // Writes one parameter: effect, parameter, value, coalescing, command.
    using Sender = std::function<void (uint16_t, uint16_t, float, bool, int)>;
    // The shared list picker of the content (null without one).
    using PickerSource = std::function<PickerWindow*()>;

    PkFunctionFields (K3DeviceManager* device, K3ControlManager* controls, K3GlobalConfiguration* settings,
                      PickerSource pickerSource, Sender sender);

    // Parameters first .. last (inclusive) are custom-label characters.
    void setCustomLabelRange (int first, int last) noexcept
    {
        customFirst = first;
        customLast = last;
    }
    bool isCustomLabelAddress (int paramId) const noexcept { return paramId >= customFirst && paramId <= customLast; }

    //==========================================================================
    // Filling fields.

    // The names that are not empty become items, id = first id + position
    // in names, number text = position among the kept items; a list field
    // with the current id selected. Without names (or a count of 0) the
    // field becomes a number field showing the current id.
    void fillNameList (K3DropDownCtrl* dropDown, const juce::StringArray& names, int count, int firstId,
                       int currentId) const;
    // The unit's preset names, numbered from the settings' numbering offset,
    // chosen in the shared list picker.
    void fillPresetList (K3DropDownCtrl* dropDown, int currentId) const;
    // The items the control manager gives for the parameter.
    void fillCategoryList (K3DropDownCtrl* dropDown, uint16_t effectId, uint16_t paramId) const;

    // Function, mini-display and value lists of the column's category and
    // function from the catalogue of the connected firmware; bound is the
    // held value-list bound (Global 67). False when the category has no
    // record (nothing changed); true when the fields were filled.
    bool rebuildFunctionFields (const Fields& fields, const Holds& holds, int bound) const;
    // The function selection, the value captions and visibility and the
    // per-preset edit button. True when it rebuilt the lists (the function
    // or the bound is new or changed).
    bool updateFunctionFields (const Fields& fields, const Holds& holds, const EditHold& bound) const;
    // The mini-display selection, and the custom label enabled only for the
    // "Custom" label kind.
    void updateCustomLabelField (const Fields& fields, const Holds& holds) const;
    // For category 4, after the effect (value index 0): the channel lists
    // cut to the chosen block's channel count.
    void limitChannelLists (const Fields& fields, const Holds& holds, int valueIndex) const;

    //==========================================================================
    // Sending a choice of a field bound to (effect, parameter).
    void sendChosenValue (K3DropDownCtrl& dropDown) const;

    // The ring colour a switch shows for "Default": by category (and for
    // category 8 by function), globalValue giving the held Global values.
    static int defaultRingColour (int category, int function, const std::function<int (int)>& globalValue);

    // The channel count of the block that effect position p of the
    // catalogue names on the connected firmware; 0 for none.
    int channelCountOfEffect (int position) const;

    static const char* const listTooltip;
    static const char* const numberTooltip;
    static const char* const customTooltip;

private:
    K3DeviceManager* device = nullptr;
    K3ControlManager* controls = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    PickerSource pickerSource;
    Sender sender;
    int customFirst = -1;
    int customLast = -2;
};
