#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The presets that the unit had active most recently, most recent first and
// without duplicates, offered as a popup menu from which the user changes
// back to one of them. Message thread only.
class MostRecentPresetList
{
public:
    static constexpr int defaultMaxEntries = 10;

    // Menu item ids: a preset entry is (preset << 16) | presetItemId.
    static constexpr int presetItemId = 2545;
    static constexpr int clearItemId = 2546;

    MostRecentPresetList() = default;
    virtual ~MostRecentPresetList() = default;

    // Moves the preset to the front (removing any other entry of it), then
    // applies the maximum length.
    void add (int preset);
    void remove (int preset);
    // At least 1; drops the entries beyond the new length.
    void setMaxEntries (int n);
    void clear();

    // The stored form: each number followed by a comma ("12,0,255,").
    void loadFromText (const juce::String& text);
    void toText (juce::String& out) const;

    // One item of the menu: its id, text and whether it is enabled; a
    // separator goes before it when separatorBefore is set.
    struct MenuEntry
    {
        int itemId = 0;
        juce::String text;
        bool enabled = true;
        bool separatorBefore = false;
    };
    // The entries with their cached names, then "Clear" after a separator;
    // one disabled "<Empty>" without entries or device manager.
    juce::Array<MenuEntry> getMenuEntries() const;

    // Adds getMenuEntries() to the menu; returns the number of items added.
    // The menu is any menu with addItem (id, text, enabled, ticked) and
    // addSeparator(): the program's juce::PopupMenu. A template, so that the
    // engine, which links without any window, names no menu class.
    template <typename Menu>
    int buildMenu (Menu& menu) const
    {
        const auto items = getMenuEntries();
        for (const auto& item : items)
        {
            if (item.separatorBefore)
                menu.addSeparator();
            menu.addItem (item.itemId, item.text, item.enabled, false);
        }
        return items.size();
    }

    const juce::Array<int32_t>& getEntries() const noexcept { return entries; }
    int getMaxEntries() const noexcept { return maxEntries; }

private:
    juce::Array<int32_t> entries;
    int32_t maxEntries = defaultMaxEntries;
};
