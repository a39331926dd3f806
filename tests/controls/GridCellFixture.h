#pragma once

// The grid's cells as the shipped skin draws them: the skin's block image
// sets and cursors in an image depot of their own, the "empty-block" and
// "effect-block" records, state records, and a grid listener and cell
// actions that record what the cells ask for.
//
//     gridtest::ShippedGridSkin skin;
//     K3BlockComponent cell (0, 2, { 0, 0, 55, 41 }, &skin.depot);
//     skin.apply (cell);
//     cell.setBlockState (gridtest::record (58).bypassed().channel (1));

#include "controls/K3BlockComponent.h"
#include "grid/BlockProperties.h"
#include "skin/K3ImageDepot.h"
#include "widgets/WidgetSkinFixture.h"

#include <optional>
#include <vector>

namespace gridtest
{
inline const juce::XmlElement* shippedGridSection()
{
    auto* root = widgettest::shippedSkin().getRootElement();
    return root != nullptr ? root->getChildByName ("GridUnitSkin") : nullptr;
}

struct ShippedGridSkin
{
    ShippedGridSkin()
    {
        auto& skin = widgettest::shippedSkin();
        readBlockImageSets (&skin, shippedGridSection(), depot);
        readGridCursors (&skin, shippedGridSection(), depot);
        depot.loadImageSets();
        readBlockProperties (&skin, findBlockPropertyElement (shippedGridSection(), "empty-block"), empty);
        readBlockProperties (&skin, findBlockPropertyElement (shippedGridSection(), "effect-block"), effect);
    }

    void apply (K3BlockComponent& cell) const { cell.setBlockProperties (empty, effect); }

    K3ImageDepot depot;
    BlockProperties empty, effect;
};

// A state record built field by field.
struct Record
{
    explicit Record (int effectId)
    {
        state.setEffectId (effectId);
    }
    Record& instance (int index) { state.setInstanceIndex (index); return *this; }
    Record& channel (int c) { state.setChannel (c); return *this; }
    Record& bypassed() { state.setBypassed (1); return *this; }
    Record& channels (int n) { state.setChannelCount (n); return *this; }
    Record& information() { state.setInformation (true); return *this; }
    Record& name (const juce::String& n) { state.setShortName (n); return *this; }
    Record& global (int n) { state.setGlobalBlock (n); return *this; }
    operator const GridCellState&() const noexcept { return state; }

    GridCellState state {};
};

inline Record record (int effectId) { return Record (effectId); }

// The grid's side of the cells.
struct RecordingListener : public K3BlockComponent::Listener
{
    uint16_t getDragHoverEffectId() override { return hover; }
    void setDragHoverEffectId (uint16_t id) override { hover = id; hoverSets.push_back (id); }
    bool isJackTarget (int row, int column, bool input) override
    {
        return targetJack.has_value() && targetJack->row == row && targetJack->column == column
               && targetJack->input == input;
    }
    void selectBlock (uint16_t effectId, bool deferred) override
    {
        calls.add ("selectBlock " + juce::String (effectId) + (deferred ? " deferred" : " now"));
    }
    void selectCell (int row, int column, bool deferred) override
    {
        calls.add ("selectCell " + juce::String (row) + " " + juce::String (column) + (deferred ? " deferred" : " now"));
    }

    struct Jack
    {
        int row, column;
        bool input;
    };
    std::optional<Jack> targetJack;
    uint16_t hover = 0;
    std::vector<uint16_t> hoverSets;
    juce::StringArray calls;
};

// The application's side: what the cell asks the command target for.
struct RecordingActions : public BlockCellActions
{
    bool insertBlock (int effectId) override
    {
        calls.add ("insertBlock " + juce::String (effectId));
        return true;
    }
    void recallLibraryEntry (int entryId) override { calls.add ("recallLibraryEntry " + juce::String (entryId)); }
    juce::ApplicationCommandManager* getCommandManager() override { return nullptr; }
    void appendLibraryItems (juce::PopupMenu& menu) override
    {
        juce::PopupMenu library;
        library.addItem ((int) ((7u << 16) | 2002u), "Warm Lead");
        menu.addSubMenu ("Library", library);
        menu.addItem ((int) ((62u << 16) | 2000u), "Amp 2");
    }

    juce::StringArray calls;
};

// A parent that hosts drags between cells.
struct DragHost : public juce::Component, public juce::DragAndDropContainer
{
    explicit DragHost (int width, int height) { setBounds (0, 0, width, height); }
};
}
