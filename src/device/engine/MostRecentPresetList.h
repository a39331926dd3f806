#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    // Adds the entries with their cached names, a separator and "Clear", or
    // one disabled "<Empty>"; returns the number of items added.
    int buildMenu (juce::PopupMenu& menu) const;

    const juce::Array<int32_t>& getEntries() const noexcept { return entries; }
    int getMaxEntries() const noexcept { return maxEntries; }

private:
    juce::Array<int32_t> entries;
    int32_t maxEntries = defaultMaxEntries;
};
