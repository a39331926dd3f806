#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

class SongSetListDlg;

// The table of the 32 slots of the current set list in the songs dialog.
// Songs are dragged onto it from the songs table ("SongTable") and its own
// rows are dragged within it ("SetlistTable"). While a drag is over a row
// the table draws where the drop would go:
//   zone 2  insert above: a 2-pixel line at the top of the row,
//   zone 3  insert below: the same line at its bottom,
//   zone 1  replace or swap: an outline of the row.
// The upper third of a row is zone 2, the lower third zone 3, the rest
// zone 1; the last row has no zone 3 (there is no slot below it). A finished
// drop goes to the listener, which changes the unit's slots.
//
// Message thread only.
class SetListTable : public juce::TableListBox,
                     public juce::DragAndDropTarget
{
public:
    static constexpr int numRows = 32;
    static constexpr int rowHeight = 26;

    enum DropZone
    {
        noZone = 0,
        ontoRow = 1,
        aboveRow = 2,
        belowRow = 3
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A song of the songs table was dropped onto the row.
        virtual void songDropped (int zone, int row) = 0;
        // A row of this table was dropped onto another (or the same) row.
        virtual void setListRowMoved (int zone, int fromRow, int toRow) = 0;
    };

    class SetListModel : public juce::TableListBoxModel
    {
    public:
        std::array<juce::String, numRows> texts; // the names shown in the slot rows
        juce::Font font;
        juce::Colour textColour { 0xff000000 };
        int dropZone = noZone;
        int dropTarget = -1;
        int dropSource = -1; // the row being moved; -1 while a song is dragged in
        SongSetListDlg* owner = nullptr;
        SetListTable* table = nullptr;

        int getNumRows() override { return numRows; }
        void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
        void cellClicked (int row, int column, const juce::MouseEvent& event) override;
        void cellDoubleClicked (int row, int column, const juce::MouseEvent& event) override;
        void deleteKeyPressed (int lastRowSelected) override;
        void returnKeyPressed (int lastRowSelected) override;
        juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    };

    SetListTable();
    ~SetListTable() override;

    SetListModel& getSetListModel() noexcept { return model; }
    Listener* listener = nullptr;

    void setDropIndicator (int zone, int sourceRow, int targetRow);
    // The zone of a pointer at y pixels into a row of the height.
    static int getDropZone (int row, float yInRow, float height) noexcept;
    // The zone for the pointer inside the row at the table's y position.
    int getDropZone (int row) const;
    // The row under a y position of the table (any value; rows past the
    // last are not clamped).
    int rowAtTableY (int y) const;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void trackDrag (const SourceDetails& details);

    SetListModel model;
    int lastPointerY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetListTable)
};
