#pragma once

#include "widgets/QVLResizableComponent.h"
#include "widgets/SlcItem.h"

#include <vector>

class QvlScrollableListCtrl;

// A font at its height with a normal and a selected colour: the number and
// column texts of a list and its cells.
struct SlcTextStyle
{
    juce::Font font;
    float height = 12.0f;
    juce::Colour colour { 0xff000000 };
    juce::Colour selectedColour { 0xff000000 };

    // None keeps the font. The font takes the height clamped to 0.1 .. 10000,
    // the style keeps it as given. A selected colour of 0 means the colour.
    void set (const juce::Font* newFont, float newHeight, juce::Colour newColour, juce::Colour newSelectedColour);
};

// The four name fonts (plain, bold, italic, bold-italic) at one height.
struct SlcNameFonts
{
    juce::Font plain, bold, italic, boldItalic;
    float height = 12.0f;

    // None keeps a font; every font takes the height, clamped as above.
    void set (const juce::Font* newPlain, const juce::Font* newBold, const juce::Font* newItalic,
              const juce::Font* newBoldItalic, float newHeight);
    const juce::Font& pick (bool isBold, bool isItalic) const noexcept;
};

// The in-place editor of a list cell: a label that shows itself while its
// text editor is open and hides itself when the editor closes, handing the
// keyboard focus back to the enclosing list.
class AutoVisibleLabel : public juce::Label
{
public:
    AutoVisibleLabel();

    // Applied to every new text editor: a maximum length (0: none) and the
    // characters allowed (empty: any).
    void setInputLimits (int maximumLength, const juce::String& allowedCharacters);
    int getMaximumLength() const noexcept { return maxLength; }
    const juce::String& getAllowedCharacters() const noexcept { return allowedChars; }

protected:
    void editorShown (juce::TextEditor* editor) override;
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    int maxLength = 0;
    juce::String allowedChars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoVisibleLabel)
};

//==============================================================================
// One slot of the scrollable list control: a copy of one SLC_ITEM, painted by
// its state (selected, current, hot, drag target), turning mouse and key input
// into events for its list, renamed in place through an AutoVisibleLabel, and
// a target of cell drags and file drops.
//
// The cell reports to its list through its change broadcaster: sendEvent
// stores an event code and a value under the cell's lock and calls the
// listeners at once, so that a press and its release that arrive together
// both reach the list, each with the keys held at the time. The codes:
//   1 left press (value: the press hit the leading area of an item with an
//     icon), 2 left release, 3 double click or Return, 4 files dropped on
//     the cell, 5 name edited in place, 6 right press, 7 right release,
//   8 the texts or a column no longer fit the cell's areas.
//
// A cell lives from one setItemList of its list to the next. Message thread
// only.
class ScrollableListCell : public juce::Component,
                           public QVLResizableComponent,
                           public juce::SettableTooltipClient,
                           public juce::ChangeBroadcaster,
                           public juce::DragAndDropTarget,
                           public juce::FileDragAndDropTarget,
                           public juce::Label::Listener
{
public:
    enum Event
    {
        eventMouseDown = 1,
        eventMouseUp = 2,
        eventActivate = 3,
        eventFilesDropped = 4,
        eventNameEdited = 5,
        eventRightMouseDown = 6,
        eventRightMouseUp = 7,
        eventNeedsRelayout = 8
    };

    enum DropZone
    {
        dropZoneNone = 0,
        dropZoneTop = 1,
        dropZoneBottom = 2
    };

    ScrollableListCell (int row, int column);
    ~ScrollableListCell() override;

    //==============================================================================
    void setGridPosition (int row, int column) noexcept;
    void getGridPosition (int& row, int& column) const noexcept;
    int getRow() const noexcept { return gridRow; }
    int getColumn() const noexcept { return gridColumn; }

    //==============================================================================
    // Content. setItem first resets the cell's item, then copies the given one
    // in (none leaves the default item).
    void setItem (const SLC_ITEM* newItem);
    void getItem (SLC_ITEM& out) const;
    const SLC_ITEM& getItemRecord() const noexcept { return item; }

    // Stores both texts; asks the list for a new layout when they no longer fit.
    void setTexts (const juce::String& number, const juce::String& name);
    void getTexts (juce::String& number, juce::String& name) const;
    bool hasText() const noexcept { return item.hasText(); }
    int getItemId() const noexcept { return item.id; }

    // A copy of the drawable (or none), the width of the area it is centred
    // in, and its edge length (negative: the drawable's own width).
    void setIcon (const juce::Drawable* drawable, int areaWidth, int size);
    void setShowIcon (bool show);
    void setBold (bool bold);
    void clearItalic();
    // Grows the column list as needed and copies the column in; asks the list
    // for a new layout when it no longer fits.
    void setColumn (int index, const SlcColumn& column);
    const std::vector<SlcColumn>& getColumns() const noexcept { return item.columns; }
    void setBadge (const SlcItemTag& badge);
    void setNumberBox (bool shown, juce::Colour colour);
    bool getNumberBox (juce::Colour* colour = nullptr) const noexcept;
    void setNumberColourOverride (bool use, juce::Colour colour);
    bool isDragEnabled() const noexcept { return item.dragEnabled; }
    void setRenamable (bool renamable);
    bool isRenamable() const noexcept { return item.renamable; }
    void setAcceptsFileDrops (bool accepts) noexcept { acceptsFileDrops = accepts; }

    //==============================================================================
    // Colours; a colour of 0 (transparent black) means "unset" where noted.
    void setStateColours (juce::Colour hot, juce::Colour selected, juce::Colour selectedHot);
    // The normal name colour; also the selected one while that is 0.
    void setTextColour (juce::Colour colour);
    void setSelectedTextColour (juce::Colour colour);
    // The name colour while hot.
    void setAlternateTextColour (juce::Colour colour);
    void setNumberColour (juce::Colour colour);
    juce::Colour getNumberColour() const noexcept { return numberStyle.colour; }
    void setNumberSelectedColour (juce::Colour colour);
    void setEditorOutlineColour (juce::Colour colour);
    // A colour of the in-place editor by JUCE colour id (Label or TextEditor ids).
    void setEditorColour (int colourId, juce::Colour colour);
    void setEditorRestrictions (int maximumLength, const juce::String& allowedCharacters);

    // Fonts; none keeps the current font. Heights are clamped to 0.1 .. 10000.
    void setNumberFont (const juce::Font* font, float height, juce::Colour colour, juce::Colour selectedColour);
    void setNameFonts (const juce::Font* plain, const juce::Font* bold, const juce::Font* italic,
                       const juce::Font* boldItalic, float height, juce::Colour colour,
                       juce::Colour selectedColour, juce::Colour hotColour);
    void setColumnFont (const juce::Font* font, float height, juce::Colour colour, juce::Colour selectedColour);

    const juce::Font& getNumberFont() const noexcept { return numberStyle.font; }
    const juce::Font& getPlainNameFont() const noexcept { return nameFonts.plain; }
    const juce::Font& getColumnFont() const noexcept { return columnStyle.font; }

    void setEditorCoversNameOnly (bool nameOnly);

    //==============================================================================
    // State; each setter repaints only when the value changes.
    void setSelected (bool selected);
    bool isSelected() const noexcept { return selectedFlag; }
    void setCurrent (bool current);
    bool isCurrent() const noexcept { return currentFlag; }
    void setUnderlineCurrent (bool underline);
    void setHot (bool hot);
    bool isHot() const noexcept { return hotFlag; }
    void setDragHover (bool hover);
    bool isDragHover() const noexcept { return dragHoverFlag; }
    int getDropZone() const noexcept { return dropZone; }
    bool isDragging() const noexcept { return draggingFlag; }

    //==============================================================================
    // Geometry set by the list.
    void setAreas (juce::Rectangle<int> leading, juce::Rectangle<int> number, juce::Rectangle<int> name,
                   const std::vector<juce::Rectangle<int>>& columns);
    void setBadgeArea (juce::Rectangle<int> area);
    juce::Rectangle<int> getLeadingArea() const noexcept { return leadingArea; }
    juce::Rectangle<int> getNumberArea() const noexcept { return numberArea; }
    juce::Rectangle<int> getNameArea() const noexcept { return nameArea; }
    juce::Rectangle<int> getBadgeArea() const noexcept { return badgeArea; }
    const std::vector<juce::Rectangle<int>>& getColumnAreas() const noexcept { return columnAreas; }
    // Whether the item has an icon and the point lies in the leading area.
    bool hitTestLeadingArea (int x, int y) const noexcept;

    //==============================================================================
    // Opens the in-place editor on the name; false when the item is not
    // renamable or the editor is already open.
    bool beginRename();
    bool isEditorOpen() const noexcept;
    AutoVisibleLabel& getEditorLabel() noexcept { return editor; }
    // Names the editor refuses, compared without regard to letter case.
    void addReservedName (const juce::String& name);
    void clearReservedNames();

    // The files last dropped on the cell, sorted case-sensitively.
    juce::StringArray getDroppedFiles() const;

    //==============================================================================
    // Stores the event under the cell's lock and tells the listeners.
    void sendEvent (int code, int value);
    // The last event's code, and its value when asked for.
    int getEvent (int* value = nullptr) const;

    //==============================================================================
    // The drag operation the held keys and the item's permissions give:
    // 0 or 1 copy (1 with Ctrl), 2 with Shift, 3 move.
    int getDragOperation() const;
    void updateDragCursor();
    void updateDropZone (juce::Point<int> position);

    //==============================================================================
    void applyScale (bool applyTransform) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void labelTextChanged (juce::Label* label) override;

private:
    struct ListLook;
    ListLook getListLook() const;
    QvlScrollableListCtrl* getList() const;
    juce::DragAndDropContainer* getDragContainer() const;
    juce::Font getNameFontForState() const;
    void paintColumns (juce::Graphics& g, bool selectedAndActive) const;
    void placeEditor();
    void askForLayout (bool doesNotFit);
    void endDrag();
    template <typename Value>
    void storeAndRepaint (Value& member, Value value);

    int gridRow = 0;
    int gridColumn = 0;
    SLC_ITEM item;

    juce::Rectangle<int> leadingArea, numberArea, nameArea, badgeArea;
    std::vector<juce::Rectangle<int>> columnAreas;

    bool currentFlag = false;
    bool underlineCurrent = true;
    bool hotFlag = false;
    bool selectedFlag = false;
    bool dragHoverFlag = false;
    int dropZone = dropZoneNone;
    bool draggingFlag = false;
    bool dragAutoRepeatOn = false;
    int dragCursorOperation = -1;   // none yet
    bool acceptsFileDrops = true;

    juce::Colour hotBackground { 0xffadd8e6 };
    juce::Colour selectedBackground { 0xff00008b };
    juce::Colour selectedHotBackground { 0xffee82ee };

    SlcTextStyle numberStyle;
    SlcNameFonts nameFonts;
    juce::Colour nameColour { 0xff000000 };
    juce::Colour nameSelectedColour { 0xff000000 };
    juce::Colour nameHotColour;
    SlcTextStyle columnStyle;

    bool editorCoversNameOnly = false;
    juce::StringArray reservedNames;
    juce::StringArray droppedFiles;

    juce::CriticalSection eventLock;
    int pendingEventCode = 0;
    int pendingEventValue = 0;

    AutoVisibleLabel editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollableListCell)
};
