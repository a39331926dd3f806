#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// One item of the image-backed drop-downs (QVLDropDownEx,
// QVLDropDownThreeSlice).
struct DropDownVariantItem
{
    juce::String groupName;
    juce::String text;
    int16_t id = 0;
    bool alternateFont = false;   // drawn in the drop-down's alternate font
};

// The item list, current index and text look both drop-downs share.
struct DropDownVariantList
{
    juce::Array<DropDownVariantItem> items;
    int currentIndex = -1;
    bool showGroupName = false;
    juce::Font normalFont;
    juce::Font alternateFont;
    float fontHeight = 14.0f;
    juce::Colour colour { 0xffe4e4e4 };
    int justification = juce::Justification::centred;

    void setLook (const juce::Font& normal, const juce::Font& alternate, float height, juce::Colour textColour,
                  int textJustification);

    // The current item, or null when the index lies outside the list.
    const DropDownVariantItem* current() const noexcept;

    // The current item's text, empty outside the list.
    juce::String currentText() const;
    // The current item's id, 0 outside the list.
    int16_t currentId() const noexcept;

    // The first item with the id becomes current, else the first item.
    void selectId (int id) noexcept;

    // The text as painted: with show-group-name, "group: text" for an item
    // with a group name.
    juce::String shownText (const DropDownVariantItem& item) const;

    // Draws the current item's shown text fitted into the area, at most two
    // lines, in its font.
    void drawCurrent (juce::Graphics& g, juce::Rectangle<int> area) const;

    // A menu of the items, ids index + 1, the current one ticked.
    juce::PopupMenu createMenu() const;

    // Shows the item menu (through UserPrompts) at a temporary child of the
    // owner over the area; the chosen index, -1 when dismissed. The owner
    // may be gone when it returns: callers hold a SafePointer.
    int showItemMenu (juce::Component& owner, juce::Rectangle<int> area) const;
};
