#include "widgets/ScrollableListCell.h"

#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "widgets/QvlScrollableListCtrl.h"

#include <cmath>
#include <optional>

namespace
{
float clampedCellFontHeight (float height)
{
    return juce::jlimit (0.1f, 10000.0f, height);
}

bool isUnsetColour (juce::Colour colour) noexcept
{
    return colour.getARGB() == 0;
}

const juce::String reservedNameTitle ("Warning");
const juce::String reservedNameText ("This name is reserved.\nPlease enter a different name.");
}

//==============================================================================
void SlcTextStyle::set (const juce::Font* newFont, float newHeight, juce::Colour newColour, juce::Colour newSelectedColour)
{
    if (newFont != nullptr)
        font = *newFont;
    height = newHeight;
    font.setHeight (clampedCellFontHeight (newHeight));
    colour = newColour;
    selectedColour = isUnsetColour (newSelectedColour) ? newColour : newSelectedColour;
}

void SlcNameFonts::set (const juce::Font* newPlain, const juce::Font* newBold, const juce::Font* newItalic,
                        const juce::Font* newBoldItalic, float newHeight)
{
    const juce::Font* given[] = { newPlain, newBold, newItalic, newBoldItalic };
    juce::Font* fonts[] = { &plain, &bold, &italic, &boldItalic };
    height = newHeight;
    for (int i = 0; i < 4; ++i)
    {
        if (given[i] != nullptr)
            *fonts[i] = *given[i];
        fonts[i]->setHeight (clampedCellFontHeight (newHeight));
    }
}

const juce::Font& SlcNameFonts::pick (bool isBold, bool isItalic) const noexcept
{
    if (isItalic)
        return isBold ? boldItalic : italic;
    return isBold ? bold : plain;
}

//==============================================================================
AutoVisibleLabel::AutoVisibleLabel() = default;

void AutoVisibleLabel::setInputLimits (int maximumLength, const juce::String& allowedCharacters)
{
    maxLength = maximumLength;
    allowedChars = allowedCharacters;
}

void AutoVisibleLabel::editorShown (juce::TextEditor* textEditor)
{
    if (textEditor != nullptr)
        textEditor->setInputRestrictions (maxLength, allowedChars);
    setVisible (true);
    juce::Label::editorShown (textEditor);
}

void AutoVisibleLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    setVisible (false);

    const juce::Component::SafePointer<AutoVisibleLabel> self (this);
    juce::Label::editorAboutToBeHidden (textEditor);
    if (self == nullptr)
        return;

    if (auto* list = findParentComponentOfClass<QvlScrollableListCtrl>())
        list->grabKeyboardFocus();
}

//==============================================================================
// What the enclosing list says about painting; a cell on its own paints with
// these defaults.
struct ScrollableListCell::ListLook
{
    bool hoverOverlay = false;
    bool selectionActive = true;
    juce::Colour unfocusedSelection;
    juce::Colour accentColour;
    int accentWidth = 0;
    int fillInset = 0;
    float fillRadius = 0.0f;
    bool boldCurrent = true;
    const juce::Font* badgeFont = nullptr;
};

ScrollableListCell::ScrollableListCell (int row, int column) : gridRow (row), gridColumn (column)
{
    setWantsKeyboardFocus (true);

    editor.setColour (juce::Label::backgroundColourId, juce::Colours::white);
    editor.addListener (this);
    addChildComponent (editor);
}

ScrollableListCell::~ScrollableListCell()
{
    editor.removeListener (this);
    // A cell replaced while its button is held leaves no repeating drag behind.
    if (dragAutoRepeatOn)
        juce::Desktop::getInstance().beginDragAutoRepeat (0);
}

QvlScrollableListCtrl* ScrollableListCell::getList() const
{
    return findParentComponentOfClass<QvlScrollableListCtrl>();
}

template <typename Value>
void ScrollableListCell::storeAndRepaint (Value& member, Value value)
{
    if (member == value)
        return;
    member = value;
    repaint();
}

//==============================================================================
void ScrollableListCell::setGridPosition (int row, int column) noexcept
{
    gridRow = row;
    gridColumn = column;
}

void ScrollableListCell::getGridPosition (int& row, int& column) const noexcept
{
    row = gridRow;
    column = gridColumn;
}

void ScrollableListCell::setItem (const SLC_ITEM* newItem)
{
    item = SLC_ITEM();
    if (newItem != nullptr)
        item = *newItem;
    repaint();
}

void ScrollableListCell::getItem (SLC_ITEM& out) const
{
    out = item;
}

void ScrollableListCell::getTexts (juce::String& number, juce::String& name) const
{
    number = item.number;
    name = item.name;
}

void ScrollableListCell::setTexts (const juce::String& number, const juce::String& name)
{
    item.number = number;
    item.name = name;

    const auto numberWidth = measureTextWidthCeil (numberStyle.font, number);
    const auto nameWidth = measureTextWidthCeil (nameFonts.plain, name + "W");
    const auto doesNotFit = getWidth() < numberWidth + nameWidth
                         || (! columnAreas.empty() && nameArea.getWidth() < nameWidth);

    askForLayout (doesNotFit);
}

void ScrollableListCell::askForLayout (bool doesNotFit)
{
    // Per-column widths follow the texts by themselves; otherwise the list
    // hears that the cell has outgrown its areas.
    auto* list = getList();
    const QvlScrollableListCtrl::CellCallScope scope (list);
    if (list != nullptr && list->perColumnWidthsInUse())
        list->requestColumnLayout (this);
    else if (doesNotFit)
        sendEvent (eventNeedsRelayout, 0);
    repaint();
}

void ScrollableListCell::setIcon (const juce::Drawable* drawable, int areaWidth, int size)
{
    item.icon = copyDrawable (drawable);
    item.iconAreaWidth = areaWidth;
    item.iconSize = size < 0 && item.icon != nullptr ? item.icon->getWidth() : size;
    repaint();
}

void ScrollableListCell::setShowIcon (bool show)
{
    storeAndRepaint (item.showIcon, show);
}

void ScrollableListCell::setBold (bool bold)
{
    storeAndRepaint (item.bold, bold);
}

void ScrollableListCell::clearItalic()
{
    storeAndRepaint (item.italic, false);
}

void ScrollableListCell::setColumn (int index, const SlcColumn& column)
{
    if (index < 0)
        return;

    const auto slot = static_cast<size_t> (index);
    if (item.columns.size() < slot + 1)
        item.columns.resize (slot + 1);
    item.columns[slot] = column;
    const auto width = item.columns[slot].getContentWidth (columnStyle.font, getHeight());

    const auto doesNotFit = slot >= columnAreas.size() || columnAreas[slot].getWidth() < width;

    askForLayout (doesNotFit);
}

void ScrollableListCell::setBadge (const SlcItemTag& badge)
{
    item.badge = badge;
    repaint();
}

void ScrollableListCell::setNumberBox (bool shown, juce::Colour colour)
{
    item.numberBox = shown;
    item.numberBoxColour = colour;
    repaint();
}

bool ScrollableListCell::getNumberBox (juce::Colour* colour) const noexcept
{
    if (colour != nullptr)
        *colour = item.numberBoxColour;
    return item.numberBox;
}

void ScrollableListCell::setNumberColourOverride (bool use, juce::Colour colour)
{
    item.hasNumberColour = use;
    item.numberColour = colour;
    repaint();
}

void ScrollableListCell::setRenamable (bool renamable)
{
    item.renamable = renamable;
}

//==============================================================================
void ScrollableListCell::setStateColours (juce::Colour hot, juce::Colour selected, juce::Colour selectedHot)
{
    hotBackground = hot;
    selectedBackground = selected;
    selectedHotBackground = selectedHot;
    repaint();
}

void ScrollableListCell::setTextColour (juce::Colour colour)
{
    nameColour = colour;
    if (isUnsetColour (nameSelectedColour))
        nameSelectedColour = colour;
    editor.setColour (juce::Label::textColourId, colour);
    repaint();
}

void ScrollableListCell::setSelectedTextColour (juce::Colour colour)
{
    storeAndRepaint (nameSelectedColour, colour);
}

void ScrollableListCell::setAlternateTextColour (juce::Colour colour)
{
    storeAndRepaint (nameHotColour, colour);
}

void ScrollableListCell::setNumberColour (juce::Colour colour)
{
    storeAndRepaint (numberStyle.colour, colour);
}

void ScrollableListCell::setNumberSelectedColour (juce::Colour colour)
{
    storeAndRepaint (numberStyle.selectedColour, colour);
}

void ScrollableListCell::setEditorOutlineColour (juce::Colour colour)
{
    editor.setColour (juce::Label::outlineWhenEditingColourId, colour);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, colour);
}

void ScrollableListCell::setEditorColour (int colourId, juce::Colour colour)
{
    editor.setColour (colourId, colour);
}

void ScrollableListCell::setEditorRestrictions (int maximumLength, const juce::String& allowedCharacters)
{
    editor.setInputLimits (maximumLength, allowedCharacters);
}

void ScrollableListCell::setNumberFont (const juce::Font* font, float height, juce::Colour colour,
                                        juce::Colour selectedColour)
{
    numberStyle.set (font, height, colour, selectedColour);
    repaint();
}

void ScrollableListCell::setNameFonts (const juce::Font* plain, const juce::Font* bold, const juce::Font* italic,
                                       const juce::Font* boldItalic, float height, juce::Colour colour,
                                       juce::Colour selectedColour, juce::Colour hotColour)
{
    nameFonts.set (plain, bold, italic, boldItalic, height);
    nameColour = colour;
    nameSelectedColour = isUnsetColour (selectedColour) ? colour : selectedColour;
    nameHotColour = isUnsetColour (hotColour) ? colour : hotColour;
    placeEditor();
    repaint();
}

void ScrollableListCell::setColumnFont (const juce::Font* font, float height, juce::Colour colour,
                                        juce::Colour selectedColour)
{
    columnStyle.set (font, height, colour, selectedColour);
    repaint();
}

void ScrollableListCell::setEditorCoversNameOnly (bool nameOnly)
{
    editorCoversNameOnly = nameOnly;
    placeEditor();
}

//==============================================================================
void ScrollableListCell::setSelected (bool selected)
{
    storeAndRepaint (selectedFlag, selected);
}

void ScrollableListCell::setCurrent (bool current)
{
    storeAndRepaint (currentFlag, current);
}

void ScrollableListCell::setUnderlineCurrent (bool underline)
{
    storeAndRepaint (underlineCurrent, underline);
}

void ScrollableListCell::setHot (bool hot)
{
    storeAndRepaint (hotFlag, hot);
}

void ScrollableListCell::setDragHover (bool hover)
{
    storeAndRepaint (dragHoverFlag, hover);
}

//==============================================================================
void ScrollableListCell::setAreas (juce::Rectangle<int> leading, juce::Rectangle<int> number,
                                   juce::Rectangle<int> name, const std::vector<juce::Rectangle<int>>& columns)
{
    leadingArea = leading;
    numberArea = number;
    nameArea = name;
    columnAreas = columns;
    placeEditor();
    repaint();
}

void ScrollableListCell::setBadgeArea (juce::Rectangle<int> area)
{
    storeAndRepaint (badgeArea, area);
}

bool ScrollableListCell::hitTestLeadingArea (int x, int y) const noexcept
{
    return item.icon != nullptr && leadingArea.contains (x, y);
}

//==============================================================================
bool ScrollableListCell::beginRename()
{
    if (! item.renamable || isEditorOpen())
        return false;

    editor.setText (item.name, juce::dontSendNotification);
    editor.setVisible (true);
    editor.showEditor();
    repaint();
    return true;
}

bool ScrollableListCell::isEditorOpen() const noexcept
{
    return editor.getCurrentTextEditor() != nullptr;
}

void ScrollableListCell::addReservedName (const juce::String& name)
{
    reservedNames.add (name);
}

void ScrollableListCell::clearReservedNames()
{
    reservedNames.clear();
}

void ScrollableListCell::labelTextChanged (juce::Label* label)
{
    if (label != &editor)
        return;

    // The name is compared and kept without its outer blanks: the unit pads
    // names with blanks and hands them back trimmed, so a padded reserved
    // name ("<EMPTY> ") would read back as the reserved name itself.
    const auto typed = editor.getText();
    const auto name = typed.trim();
    if (! reservedNames.contains (name, true))
    {
        item.name = name;
        auto* list = getList();
        const QvlScrollableListCtrl::CellCallScope scope (list);
        sendEvent (eventNameEdited, 0);
        if (list != nullptr)
            list->requestColumnLayout (this);
    }
    else
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, reservedNameTitle, reservedNameText,
                                             juce::String());
        editor.setText (typed, juce::dontSendNotification);
        editor.setVisible (true);
        editor.showEditor();
    }
    repaint();
}

juce::StringArray ScrollableListCell::getDroppedFiles() const
{
    auto files = droppedFiles;
    files.sort (false);
    return files;
}

//==============================================================================
void ScrollableListCell::sendEvent (int code, int value)
{
    {
        const juce::ScopedLock sl (eventLock);
        pendingEventCode = code;
        pendingEventValue = value;
    }
    sendSynchronousChangeMessage();
}

int ScrollableListCell::getEvent (int* value) const
{
    const juce::ScopedLock sl (eventLock);
    if (value != nullptr)
        *value = pendingEventValue;
    return pendingEventCode;
}

//==============================================================================
void ScrollableListCell::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

void ScrollableListCell::resized()
{
    placeEditor();
}

void ScrollableListCell::placeEditor()
{
    auto area = getLocalBounds();
    if (editorCoversNameOnly)
    {
        auto right = getWidth() - 1;
        if (! columnAreas.empty() && nameArea.getRight() < getWidth())
            right = nameArea.getRight() - 1;
        area = { nameArea.getX(), 0, juce::jmax (0, right - nameArea.getX()), getHeight() };
    }

    editor.setBounds (area);
    editor.setFont (nameFonts.plain);
    editor.setColour (juce::Label::textColourId, nameColour);
}

//==============================================================================
// Painting

ScrollableListCell::ListLook ScrollableListCell::getListLook() const
{
    ListLook look;
    if (auto* list = getList())
    {
        look.hoverOverlay = list->getHoverOverlay();
        look.selectionActive = list->isSelectionActive();
        look.unfocusedSelection = list->getUnfocusedSelectionColour();
        look.accentColour = list->getSelectionAccentColour();
        look.accentWidth = list->getSelectionAccentWidth();
        look.fillInset = list->getCellFillInset();
        look.fillRadius = list->getCellFillRadius();
        look.boldCurrent = list->getBoldCurrentItem();
        if (list->hasBadgeFontOverride())
            look.badgeFont = &list->getBadgeFont();
    }
    return look;
}

juce::Font ScrollableListCell::getNameFontForState() const
{
    const auto bold = (currentFlag && getListLook().boldCurrent) || item.bold;
    auto font = nameFonts.pick (bold, item.italic);
    font.setUnderline (currentFlag && underlineCurrent);
    return font;
}

void ScrollableListCell::paint (juce::Graphics& g)
{
    // An open editor over the whole cell hides it; an empty cell shows nothing.
    if ((isEditorOpen() && ! editorCoversNameOnly) || ! hasText())
        return;

    const auto look = getListLook();
    const auto lit = hotFlag || dragHoverFlag;

    // 1. Colours.
    std::optional<juce::Colour> background, overlay;
    auto numberText = numberStyle.colour;
    auto nameText = nameColour;
    if (selectedFlag)
    {
        auto selected = selectedBackground;
        if (! look.selectionActive && ! isUnsetColour (look.unfocusedSelection))
            selected = look.unfocusedSelection;

        if (look.hoverOverlay)
        {
            background = selected;
            if (lit)
                overlay = hotBackground;
        }
        else
        {
            background = lit ? selectedHotBackground : selected;
        }
        numberText = numberStyle.selectedColour;
        if (look.selectionActive)
            nameText = nameSelectedColour;
    }
    else if (look.hoverOverlay)
    {
        if (item.hasBackground)
            background = item.background;
        if (lit)
            overlay = hotBackground;
    }
    else if (hotFlag)
    {
        background = hotBackground;
        nameText = nameHotColour;
    }
    else if (dragHoverFlag)
    {
        background = hotBackground;
    }
    else if (item.hasBackground)
    {
        background = item.background;
    }

    // 2. Background.
    const auto inset = look.fillInset > 0 ? look.fillInset : 1;
    const juce::Rectangle<int> fillArea (inset, 0, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight()));
    auto fill = [&] (juce::Colour colour)
    {
        g.setColour (colour);
        if (look.fillRadius > 0.0f)
            g.fillRoundedRectangle (fillArea.toFloat(), look.fillRadius);
        else
            g.fillRect (fillArea);
    };
    if (background.has_value())
        fill (*background);
    if (overlay.has_value())
        fill (*overlay);

    // 3. Selection accent.
    if (selectedFlag && look.selectionActive && ! isUnsetColour (look.accentColour) && look.accentWidth > 0)
    {
        g.setColour (look.accentColour);
        g.fillRect (fillArea.getX(), 0, look.accentWidth, fillArea.getHeight());
    }

    // 4. Number.
    if (item.hasNumberColour)
        numberText = item.numberColour;
    if (item.numberBox)
    {
        g.setColour (item.numberBoxColour);
        g.fillRoundedRectangle (numberArea.reduced (1).toFloat(), item.numberBoxRadius);
    }
    g.setFont (numberStyle.font);
    g.setColour (numberText);
    g.drawText (item.number, numberArea, juce::Justification (item.numberJustification), true);

    // 5. Badge.
    if (item.badge.shown)
    {
        const auto& numberFont = numberStyle.font;
        const auto font = look.badgeFont != nullptr ? *look.badgeFont
                                                    : numberFont.withHeight (clampedCellFontHeight (0.75f * numberStyle.height));
        const auto width = measureTextWidthCeil (font, item.badge.text);
        const auto x = badgeArea.isEmpty() ? leadingArea.getCentreX() - width / 2 : badgeArea.getX();
        const auto baseline = juce::roundToInt ((static_cast<float> (getHeight()) - numberFont.getHeight()) / 2.0f
                                                + numberFont.getAscent());
        g.setFont (font);
        g.setColour (item.badge.getColour());
        g.drawSingleLineText (item.badge.text, x, baseline);
    }

    // 6. Name.
    if (item.nameBox)
    {
        g.setColour (item.nameBoxColour);
        g.fillRoundedRectangle (nameArea.reduced (1).toFloat(), item.nameBoxRadius);
    }
    if (! isEditorOpen())
    {
        g.setFont (getNameFontForState());
        g.setColour (nameText);
        g.drawText (item.name, nameArea, juce::Justification (item.nameJustification), true);
    }

    // 7. Columns.
    paintColumns (g, selectedFlag && look.selectionActive);

    // 8. Drop-zone marker.
    if (dragHoverFlag && (dropZone == dropZoneTop || dropZone == dropZoneBottom))
    {
        g.setColour (juce::Colours::black);
        g.fillRect (0, dropZone == dropZoneTop ? 1 : getHeight() - 1, getWidth(), 1);
    }

    // 9. Icon.
    if (item.showIcon && item.icon != nullptr)
    {
        const auto size = item.iconSize;
        const auto left = juce::jmax (0, item.iconAreaWidth / 2 - size / 2);
        const auto top = juce::jmax (0, getHeight() / 2 - size / 2);
        item.icon->drawWithin (g, juce::Rectangle<int> (left, top, size, size).toFloat(),
                               juce::RectanglePlacement::stretchToFit, getAlpha());
    }
}

void ScrollableListCell::paintColumns (juce::Graphics& g, bool selectedAndActive) const
{
    const auto count = juce::jmin (item.columns.size(), columnAreas.size());
    for (size_t k = 0; k < count; ++k)
    {
        const auto& area = columnAreas[k];
        if (area.isEmpty())
            continue;

        const auto& column = item.columns[k];
        const auto iconSize = column.getEffectiveIconSize (columnStyle.font, getHeight());
        const auto contentWidth = juce::jmin (column.getContentWidth (columnStyle.font, getHeight()), area.getWidth());

        auto left = area.getX();
        if ((column.justification & juce::Justification::horizontallyCentred) != 0)
            left += (area.getWidth() - contentWidth) / 2;
        else if ((column.justification & juce::Justification::right) != 0)
            left += area.getWidth() - contentWidth;
        const auto right = left + contentWidth;

        auto x = left;
        for (size_t i = 0; i < column.icons.size(); ++i)
        {
            const auto span = column.getSpan (i);
            const auto spanWidth = span * iconSize + column.gap * (span - 1);
            if (column.icons[i] != nullptr && x + spanWidth <= right)
                column.icons[i]->drawWithin (g,
                                             juce::Rectangle<int> (x, area.getCentreY() - iconSize / 2, spanWidth, iconSize).toFloat(),
                                             juce::RectanglePlacement::centred, getAlpha());
            x += spanWidth + column.gap;
        }

        if (column.text.isEmpty())
            continue;

        const auto textLeft = column.icons.empty() ? left : x;
        g.setFont (columnStyle.font);
        g.setColour (selectedAndActive ? columnStyle.selectedColour : (column.hasColour ? column.colour : columnStyle.colour));
        g.drawText (column.text, juce::Rectangle<int> (textLeft, area.getY(), juce::jmax (0, right - textLeft), area.getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

//==============================================================================
// Mouse and keys

void ScrollableListCell::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    setHot (true);
    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->cellMouseEnter (this);
    }
}

void ScrollableListCell::mouseExit (const juce::MouseEvent&)
{
    setHot (false);
    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->cellMouseExit (this);
    }
}

void ScrollableListCell::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! hasText())
        return;

    const auto onIcon = hitTestLeadingArea (e.x, e.y) ? 1 : 0;
    if (e.mods.isRightButtonDown())
        sendEvent (eventRightMouseDown, onIcon);
    else
        sendEvent (e.getNumberOfClicks() > 1 ? eventActivate : eventMouseDown, onIcon);

    // Drag callbacks keep coming while the button is held still, so that the
    // view goes on scrolling near an edge.
    juce::Desktop::getInstance().beginDragAutoRepeat (250);
    dragAutoRepeatOn = true;
}

void ScrollableListCell::mouseUp (const juce::MouseEvent& e)
{
    if (draggingFlag)
    {
        endDrag();
    }
    else if (hasKeyboardFocus (true) && isEnabled() && hasText())
    {
        const auto onIcon = hitTestLeadingArea (e.getMouseDownX(), e.getMouseDownY()) ? 1 : 0;
        if (e.mods.isRightButtonDown())
            sendEvent (eventRightMouseUp, onIcon);
        else if (e.getNumberOfClicks() <= 1)
            sendEvent (eventMouseUp, onIcon);
    }
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
    dragAutoRepeatOn = false;
}

void ScrollableListCell::endDrag()
{
    draggingFlag = false;
    dragCursorOperation = -1;
    if (auto* list = getList())
        list->getAutoScrollTimer().stopTimer();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

bool ScrollableListCell::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey) && hasText())
    {
        sendEvent (eventActivate, 0);
        return true;
    }
    return false;
}

void ScrollableListCell::focusGained (FocusChangeType)
{
    setHot (hasKeyboardFocus (true));
}

void ScrollableListCell::focusLost (FocusChangeType)
{
    setHot (hasKeyboardFocus (true));
}

void ScrollableListCell::focusOfChildComponentChanged (FocusChangeType)
{
    setHot (hasKeyboardFocus (true));
}

//==============================================================================
// Dragging

int ScrollableListCell::getDragOperation() const
{
    const auto keys = juce::ModifierKeys::currentModifiers;
    const auto ctrl = keys.isCtrlDown();
    const auto shift = keys.isShiftDown();

    if (item.allowMoveDrag)
    {
        if (ctrl)
            return ! shift && item.allowCtrlDrag ? 1 : 3;
        return shift && item.allowShiftDrag ? 2 : 3;
    }
    if (! item.allowCtrlDrag)
        return item.allowShiftDrag ? 2 : 0;
    return shift && ! ctrl && item.allowShiftDrag ? 2 : 1;
}

void ScrollableListCell::updateDragCursor()
{
    const auto operation = getDragOperation();
    if (operation == dragCursorOperation)
        return;

    dragCursorOperation = operation;
    if (auto* list = getList())
        if (auto* cursor = list->getDragCursor (operation))
            setMouseCursor (*cursor);
}

juce::DragAndDropContainer* ScrollableListCell::getDragContainer() const
{
    if (auto* list = getList())
        return &list->getDragContainer();
    return juce::DragAndDropContainer::findParentDragContainerFor (const_cast<ScrollableListCell*> (this));
}

void ScrollableListCell::updateDropZone (juce::Point<int> position)
{
    int zone = dropZoneNone;
    if (getDragOperation() == 1 && item.dropZones && getHeight() > 0)
    {
        auto* container = getDragContainer();
        if (container != nullptr && container->isDragAndDropActive())
        {
            const auto f = static_cast<float> (position.y) / static_cast<float> (getHeight());
            zone = f < 0.33f ? dropZoneTop : (f > 0.66f ? dropZoneBottom : dropZoneNone);
        }
    }
    storeAndRepaint (dropZone, zone);
}

void ScrollableListCell::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || e.mods.isRightButtonDown() || ! item.dragEnabled || ! e.mouseWasDraggedSinceMouseDown()
        || ! hasText())
        return;

    auto* list = getList();
    if (list == nullptr || ! list->getLocalBounds().contains (list->getLocalPoint (this, e.getPosition())))
        return;

    const QvlScrollableListCtrl::CellCallScope scope (list);
    if (! draggingFlag)
    {
        if (! list->beginDrag())
            return;
        draggingFlag = true;
    }
    list->updateAutoScroll (this, e.getPosition(), e.mods.isCtrlDown());
    updateDragCursor();
}

bool ScrollableListCell::isInterestedInDragSource (const SourceDetails& details)
{
    if (! item.dragEnabled || ! isEnabled() || details.sourceComponent.get() == this)
        return false;

    auto* list = getList();
    if (list == nullptr)
        return false;

    const auto description = details.description.toString();
    if (description == list->getCellDragDescription())
        return dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()) != nullptr;
    return list->acceptsDragDescription (description);
}

void ScrollableListCell::itemDragEnter (const SourceDetails& details)
{
    setDragHover (true);
    updateDropZone (details.localPosition);
}

void ScrollableListCell::itemDragMove (const SourceDetails& details)
{
    setDragHover (true);
    updateDropZone (details.localPosition);

    int numItems = 1;
    if (auto* sourceCell = dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()))
        if (auto* sourceList = sourceCell->getList())
            numItems = sourceList->getNumSelectedCells();

    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->showDropRange (this, numItems, true);
        list->updateAutoScroll (this, details.localPosition, juce::ModifierKeys::currentModifiers.isCtrlDown());
    }
}

void ScrollableListCell::itemDragExit (const SourceDetails& details)
{
    setDragHover (false);
    updateDropZone (details.localPosition);
    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->showDropRange (this, 0, false);
        list->getAutoScrollTimer().stopTimer();
    }
}

void ScrollableListCell::itemDropped (const SourceDetails& details)
{
    const auto operation = getDragOperation();
    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->getAutoScrollTimer().stopTimer();
        if (auto* source = details.sourceComponent.get())
            list->itemDroppedOnCell (this, source, operation, dropZone);
    }
    setDragHover (false);
    updateDropZone (details.localPosition);
}

//==============================================================================
// Files

bool ScrollableListCell::isInterestedInFileDrag (const juce::StringArray& files)
{
    return acceptsFileDrops && isEnabled() && hasText() && ! files.isEmpty();
}

void ScrollableListCell::fileDragEnter (const juce::StringArray&, int, int)
{
    setDragHover (true);
}

void ScrollableListCell::fileDragMove (const juce::StringArray& files, int x, int y)
{
    setDragHover (true);
    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->showDropRange (this, files.size(), true);
        list->updateAutoScroll (this, { x, y }, juce::ModifierKeys::currentModifiers.isCtrlDown());
    }
}

void ScrollableListCell::fileDragExit (const juce::StringArray&)
{
    setDragHover (false);
    if (auto* list = getList())
    {
        const QvlScrollableListCtrl::CellCallScope scope (list);
        list->showDropRange (this, 0, false);
        list->getAutoScrollTimer().stopTimer();
    }
}

void ScrollableListCell::filesDropped (const juce::StringArray& files, int, int)
{
    setDragHover (false);
    auto* list = getList();
    const QvlScrollableListCtrl::CellCallScope scope (list);
    if (list != nullptr)
        list->getAutoScrollTimer().stopTimer();

    if (isInterestedInFileDrag (files))
    {
        droppedFiles = files;
        sendEvent (eventFilesDropped, 0);
    }
}
