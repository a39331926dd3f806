#include "widgets/PickerWindow.h"
#include "widgets/PickerWindowList.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "widgets/DropDownCtrl.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "widgets/RectTextButtonFromSkin.h"
#include "widgets/SkinButtonFactories.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/RectTextButton.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TarqonReadout.h"

namespace
{
const char* const productTitle = "Tarqon-Edit III";
constexpr juce::uint32 defaultMessageColour = 0xFFE4E4E4;

// The section of the skin with that tag, compared ignoring letter case.
const juce::XmlElement* findSection (const SkinManager* skin, const juce::String& tag)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    if (root == nullptr)
        return nullptr;
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

// Printable ASCII, the blank included: what the search field accepts.
juce::String printableAscii()
{
    juce::String characters;
    for (juce::juce_wchar c = 32; c <= 126; ++c)
        characters += juce::String::charToString (c);
    return characters;
}

const juce::String multiSelectTooltip = juce::String ("MULTI-SELECT MODE\n")
    + "Toggle to enable multiple selections for the purpose of assigning colors."
    + "\n\n" + juce::String::charToString (0x2022) + " Click to select, shift-click to select a range."
    + "\n\n" + juce::String::charToString (0x2022) + " Hold Command (Mac) or Control (Win) to select non-adjacent entries."
    + "\n\n" + juce::String::charToString (0x2022)
    + " Right-click (or Ctrl-click on Mac) any selected item to assign a color to all.";

template <typename Child>
void showChild (const std::unique_ptr<Child>& child, bool visible)
{
    if (child != nullptr)
        child->setVisible (visible);
}

template <typename Child>
void enableChild (const std::unique_ptr<Child>& child, bool enabled)
{
    if (child != nullptr)
        child->setEnabled (enabled);
}

bool isVisibleChild (const juce::Component* child)
{
    return child != nullptr && child->isVisible();
}
}

//==============================================================================
PickerWindow::PickerWindow (int width, int height, const juce::String& skinElementName, SkinManager* givenSkin)
{
    setName (skinElementName);

    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        settings = services->getConfiguration();
        imageDepot = services->getImageDepot();
    }
    else
    {
        skin = givenSkin;
    }

    setBounds (0, 0, width, height);
    setSkinBounds (0, 0, width, height);
    setWantsKeyboardFocus (true);

    readSkin (skinElementName);

    // The footer of a picker that nobody has set up yet.
    setManageShown (true);
    setSaveCancelShown (false);
    setRefreshShown (true);
    setControlsVisible (true);
    setPushpinShown (true);
    if (sortAlphaButton != nullptr)
    {
        sortAlphaButton->setToggleState (false, juce::dontSendNotification);
        sortAlphaButton->setEnabled (false);
        sortAlphaButton->setVisible (false);
    }
    showPkBankButton (false, false);
    layoutStatusLine();

    setTitle (false, {}, {});
    setSearchPlaceholder ({});
    refreshSortFilterDropDowns();
}

PickerWindow::~PickerWindow()
{
    removeAllChangeListeners();
    // The children go before the items and banks they may point into.
    removeAllChildren();
}

//==============================================================================
void PickerWindow::readSkin (const juce::String& elementName)
{
    const auto* element = findSection (skin, elementName);
    if (element == nullptr)
        return;
    const auto& e = *element;

    readSkinRectangleIfSet (e, "dlgBounds", dialogBounds);
    readSkinRectangleIfSet (e, "viewportBounds", viewportBounds);
    overlayColour = getSkinColour (e, "overlayColor");
    titleBarColour = getSkinColour (e, "titleBarColor");
    viewportColour = getSkinColour (e, "viewportColor");
    readSkinColourIfSet (e, "dialogOutlineColor", dialogOutlineColour);
    readSkinColourIfSet (e, "barEdgeColor", barEdgeColour);
    viewportPaddingY = getSkinInt (e, "viewportPaddingY");
    columnDividerColour = getSkinColour (e, "columnDividerColor");
    readSkinColourIfSet (e, "assignedNumberColor", assignedNumberColour);
    readSkinColourIfSet (e, "stripeColor", stripeColour);
    readSkinColourIfSet (e, "bankOutlineColor", bankOutlineColour);
    bankOutlineRadius = getSkinFloat (e, "bankOutlineRadius", 4.0f);

    createList (e);

    for (auto* widget : e.getChildWithTagNameIterator ("Widget"))
        readWidget (*widget);

    createMessageLabel();
}

void PickerWindow::createMessageLabel()
{
    // The line takes the quick-jump row's place: from the row's label to the
    // right end of its last button, in the row's height.
    if (jumpLabel == nullptr)
        return;

    auto area = jumpLabel->getBounds();
    for (auto& button : jumpButtons)
        area = area.getUnion (button->getBounds());

    messageLabel = std::make_unique<QVLLabelComponent>();
    messageLabel->setFont (juce::Font (16.0f));
    messageLabel->setJustificationType (juce::Justification::centredLeft);
    messageLabel->setInterceptsMouseClicks (false, false);
    messageLabel->setBounds (area.withHeight (jumpLabel->getHeight()));
    addChildComponent (*messageLabel);
}

void PickerWindow::createList (const juce::XmlElement& e)
{
    const auto& b = viewportBounds;
    list = std::make_unique<PickerList> (b.getX(), b.getY(), b.getWidth(), b.getHeight());

    cellHeight = getSkinInt (e, "cellHeight");
    list->setBaseCellSize (getSkinInt (e, "cellWidth"), cellHeight);
    // The gap between columns widens every cell on its right.
    const int columnSpacer = juce::jmax (0, getSkinInt (e, "columnWidthSpacer"));
    list->setStandardScrollBarThickness();
    list->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 1);

    // Fonts: a size applies only to a font the skin names.
    juce::Font numberFont, nameFont, boldFont, italicFont, boldItalicFont, badgeFont;
    const bool hasNumberFont = readSkinFont (*skin, e, "fontNumber", numberFont);
    const bool hasNameFont = readSkinFont (*skin, e, "fontPresetName", nameFont);
    const bool hasBoldFont = readSkinFont (*skin, e, "fontBold", boldFont);
    const bool hasItalicFont = readSkinFont (*skin, e, "fontItalic", italicFont);
    const bool hasBoldItalicFont = readSkinFont (*skin, e, "fontItalicBold", boldItalicFont);
    const bool hasBadgeFont = readSkinFont (*skin, e, "fontBadge", badgeFont);
    const auto numbersSize = getSkinFloat (e, "numbersFontSize");
    const auto namesSize = getSkinFloat (e, "namesFontSize");
    const auto numbersColour = getSkinColour (e, "numbersColor");
    juce::Colour namesColour { 0xff000000 };
    readSkinColourIfSet (e, "namesColor", namesColour);
    juce::Colour namesSelectedColour;
    readSkinColourIfSet (e, "namesColorSelected", namesSelectedColour);

    list->setCellPrimaryFont (hasNumberFont ? &numberFont : nullptr, numbersSize, numbersColour);
    list->setCellFontVariants (hasNameFont ? &nameFont : nullptr, hasBoldFont ? &boldFont : nullptr,
                               hasItalicFont ? &italicFont : nullptr, hasBoldItalicFont ? &boldItalicFont : nullptr,
                               namesSize, namesColour, namesSelectedColour);
    list->setCellSecondaryFont (hasNumberFont ? &numberFont : nullptr, numbersSize, numbersColour);
    list->setCellBackgroundColours (getSkinColour (e, "mouseOverColor"), getSkinColour (e, "selectionColor"),
                                    getSkinColour (e, "overlappingColor"));
    list->setHoverOverlay (e.getBoolAttribute ("hoverOverlay", false));
    juce::Colour accent;
    readSkinColourIfSet (e, "selectionAccentColor", accent);
    list->setSelectionAccent (accent, getSkinInt (e, "selectionAccentWidth"));
    const auto radius = getSkinFloat (e, "cellFillRadius");
    list->setCellFillGeometry (juce::jmax (0, getSkinInt (e, "cellFillInset")), radius > 0.0f ? radius : 0.0f,
                               juce::jmax (0, getSkinInt (e, "cellRightPadding")) + columnSpacer);
    list->repaint();
    const auto badgeSize = getSkinFloat (e, "badgeFontSize");
    list->setBadgeFont (hasBadgeFont ? &badgeFont : nullptr, badgeSize, getSkinInt (e, "badgeAreaWidth"));
    list->setBoldCurrentItem (e.getBoolAttribute ("boldCurrentItem", true));
    list->setUnderlineCurrentItem (e.getBoolAttribute ("underlineCurrentItem", true));
    juce::Colour unfocused;
    readSkinColourIfSet (e, "selectionColorUnfocused", unfocused);
    if (unfocused.getARGB() != 0)
    {
        list->setUnfocusedSelectionColour (unfocused);
        list->enableFocusDependentSelection (true);
    }

    list->setReturnKeyEvent (1);
    list->addChangeListener (this);

    const auto iconName = e.getStringAttribute ("cellIcon");
    if (iconName.isNotEmpty())
        list->setCellIconImage (skin->getImage (SkinManager::hashName (iconName)));

    addAndMakeVisible (*list);
}

void PickerWindow::placeChild (juce::Component& child, bool visible)
{
    child.setTopLeftPosition (child.getPosition() + dialogBounds.getPosition());
    if (visible)
        addAndMakeVisible (child);
    else
        addChildComponent (child);
}

std::unique_ptr<QVLPaintedButton> PickerWindow::makePaintedButton (const juce::XmlElement& widget)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skin, &widget, record);
    auto button = createQVLPaintedButton (record);
    if (button != nullptr)
    {
        button->setWantsKeyboardFocus (true);
        button->addChangeListener (this);
    }
    return button;
}

std::unique_ptr<RectTextButton> PickerWindow::makeRectButton (const juce::XmlElement& widget)
{
    auto button = createRectTextButtonFromSkin (skin, &widget);
    if (button != nullptr)
        button->addListener (this);
    return button;
}

std::unique_ptr<DropDownCtrl> PickerWindow::makeDropDown (const juce::XmlElement& widget)
{
    ParamControlProperties record;
    readParamControlProperties (skin, &widget, record);
    auto dropDown = createDropDownCtrl (record);
    if (dropDown != nullptr)
        dropDown->addChangeListener (this);
    return dropDown;
}

void PickerWindow::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");

    const auto readLabel = [this, &widget] {
        LabelProperties record;
        readLabelProperties (skin, &widget, record);
        auto label = createQVLLabel (record);
        label->setBounds (record.bounds);
        return label;
    };
    const auto readSlot = [this, &widget] (ShapeSlotProperties& slot) {
        readShapeSlotProperties (&widget, slot);
        slot.bounds.translate ((float) dialogBounds.getX(), (float) dialogBounds.getY());
    };

    if (name == "fieldSearch")
    {
        readBoxProperties (&widget, searchBox);
        searchBox.bounds.translate ((float) dialogBounds.getX(), (float) dialogBounds.getY());
    }
    else if (name == "editSearch" && searchField == nullptr)
    {
        ReadoutProperties record;
        readTarqonReadoutProperties (skin, &widget, record);
        searchField = createTarqonReadout (record);
        searchField->addChangeListener (this);
        searchField->setInputRestrictions (searchMaxLength, printableAscii());
        searchField->readEditorColours (widget);
        placeholderText = widget.getStringAttribute ("placeholderText");
        placeholderColour = widget.hasAttribute ("placeholderColor") ? getSkinColour (widget, "placeholderColor")
                                                                     : juce::Colour (0xff999999);
        placeChild (*searchField, true);
    }
    else if (name == "btnSearchClear" && searchClearButton == nullptr)
    {
        DrawableButtonProperties record;
        readDrawableButtonProperties (skin, &widget, record);
        searchClearButton = createQVLDrawableButton (record);
        searchClearButton->addListener (this);
        hideClearWhenEmpty = widget.getBoolAttribute ("hideWhenEmpty", false);
        placeChild (*searchClearButton, true);
    }
    else if ((name == "labelSearchIcon" && searchIconLabel == nullptr)
             || (name == "labelColorFilter" && colourLabel == nullptr))
    {
        auto& label = name == "labelSearchIcon" ? searchIconLabel : colourLabel;
        label = readLabel();
        label->setInterceptsMouseClicks (false, false);
        placeChild (*label, true);
    }
    else if (name == "statusLine" && statusLine == nullptr)
    {
        readStatusLine (widget);
    }
    else if ((name == "btnRefresh" && refreshButton == nullptr) || (name == "btnPushpin" && pushpinButton == nullptr))
    {
        auto& button = name == "btnRefresh" ? refreshButton : pushpinButton;
        button = makeRectButton (widget);
        button->setWantsKeyboardFocus (false);
        placeChild (*button, true);
    }
    else if (name == "labelTitle" && titleLabel == nullptr)
    {
        titleLabel = readLabel();
        if (titleLabel->getHeight() == 0)
            titleLabel->setSize (titleLabel->getWidth(), titleBarHeight);
        titleSkinColour = titleLabel->findColour (juce::Label::textColourId);
        placeChild (*titleLabel, true);
    }
    else if (name == "labelJump" && jumpLabel == nullptr)
    {
        jumpLabel = readLabel();
        placeChild (*jumpLabel, true);
    }
    else if (name == "slotJumpButton")
    {
        readSlot (jumpSlot);
    }
    else if (name == "btnJump" && jumpButtons.empty())
    {
        PaintedButtonProperties record;
        readPaintedButtonProperties (skin, &widget, record);
        createJumpButtons (record, getSkinInt (widget, "selectionWidth"));
    }
    else if (name == "slotManageButton" || name == "slotSaveButton" || name == "slotCancelButton")
    {
        readSlot (name == "slotManageButton" ? manageSlot : name == "slotSaveButton" ? saveSlot : cancelSlot);
    }
    else if ((name == "btnManage" && manageButton == nullptr) || (name == "btnSave" && saveButton == nullptr)
             || (name == "btnCancel" && cancelButton == nullptr))
    {
        auto& button = name == "btnManage" ? manageButton : name == "btnSave" ? saveButton : cancelButton;
        button = makePaintedButton (widget);
        if (button != nullptr)
            placeChild (*button, true);
    }
    else if ((name == "dropdownBank" && bankDropDown == nullptr) || (name == "dropdownSort" && sortDropDown == nullptr)
             || (name == "dropdownFilter" && filterDropDown == nullptr))
    {
        auto& dropDown = name == "dropdownBank" ? bankDropDown : name == "dropdownSort" ? sortDropDown : filterDropDown;
        dropDown = makeDropDown (widget);
        placeChild (*dropDown, name == "dropdownBank");
    }
    else if ((name == "btnClose" && closeButton == nullptr)
             || (name == "labelFilterColor" && colourFilterButton == nullptr)
             || (name == "btnMultiSelection" && multiSelectButton == nullptr))
    {
        auto& button = name == "btnClose" ? closeButton : name == "labelFilterColor" ? colourFilterButton : multiSelectButton;
        button = makeRectButton (widget);
        if (name == "labelFilterColor")
            anyColourText = widget.getStringAttribute ("colorFilterTextAny");
        if (name == "btnMultiSelection")
            button->setTooltip (multiSelectTooltip);
        placeChild (*button, true);
    }
    else if ((name == "btnSortAlpha" && sortAlphaButton == nullptr) || (name == "btnPkBank" && pkBankButton == nullptr))
    {
        auto& button = name == "btnSortAlpha" ? sortAlphaButton : pkBankButton;
        button = makePaintedButton (widget);
        if (button != nullptr)
            placeChild (*button, name == "btnSortAlpha");
    }
}

void PickerWindow::readStatusLine (const juce::XmlElement& widget)
{
    statusLine = std::make_unique<SLCStatusLine>();

    juce::Font font;
    readSkinFont (*skin, widget, "font", font);
    emptyStatusText = widget.hasAttribute ("emptyText") ? widget.getStringAttribute ("emptyText")
                                                        : juce::String ("Nothing selected");
    const auto colour = [&widget] (const char* attribute, juce::uint32 fallback) {
        return widget.hasAttribute (attribute) ? getSkinColour (widget, attribute) : juce::Colour (fallback);
    };
    statusLine->setStyle (font, getSkinFloat (widget, "fontSize", 16.0f), getSkinFloat (widget, "descriptionFontSize", 13.0f),
                          colour ("numberColor", 0xff8c8c8c), colour ("nameColor", 0xffe4e4e4),
                          colour ("descriptionColor", 0xff6f6f6f), colour ("emptyColor", 0xff8c8c8c),
                          getSkinInt (widget, "gap", 10));

    statusLineSkinBounds = readSkinBounds (widget) + dialogBounds.getPosition();
    statusLine->setBounds (statusLineSkinBounds);
    statusLine->setMessage (emptyStatusText);
    addAndMakeVisible (*statusLine);
}

//==============================================================================
void PickerWindow::openPicker (juce::ChangeListener* listener, const PickerItemList& itemList, int current,
                               bool isNumbered, const juce::String& initialSearchText)
{
    juce::Array<const SLC_ITEM*> pointers;
    pointers.ensureStorageAllocated (itemList.items.size());
    for (auto* item : itemList.items)
        pointers.add (item);
    openPicker (listener, pointers, itemList.banks, current, isNumbered, initialSearchText);
}

void PickerWindow::openPicker (juce::ChangeListener* listener, const juce::Array<const SLC_ITEM*>& newItems,
                               const juce::Array<PickerBank>& newBanks, int current, bool isNumbered,
                               const juce::String& initialSearchText)
{
    // 1. Only the last opener is told of results, and only of picks made
    // while the place it opened the picker for holds.
    ++openCount;
    openedPlace = choiceplace::orNone (UserPrompts::currentPlace(), "list picker");
    choiceplace::checkTaken (openedPlace, "list picker");
    const auto keys = juce::ModifierKeys::getCurrentModifiers();
    removeAllChangeListeners();
    if (listener != nullptr)
        addChangeListener (listener);

    // 2, 3.
    currentId = current;
    banks = newBanks;
    numbered = isNumbered;
    sortFilter = PickerSortFilter();
    refreshSortFilterDropDowns();
    items.clear();
    items.ensureStorageAllocated (newItems.size());
    for (auto* item : newItems)
    {
        if (item == nullptr)
            continue;
        auto* copy = items.add (new SLC_ITEM (*item));
        copy->reservedFlag = true;
    }

    // 4, 5.
    showPkBankButton (false, false);
    if (keys.isCtrlDown())
        setPinned (true);

    // 6, 7.
    setVisible (true);
    setPickMode (false, 0);

    // 8, 9.
    fillBankDropDown (settings != nullptr && settings->defaultAllBanks ? allBanksId : findBankOfItem (currentId));
    setControlsVisible (numbered);

    // 10.
    if (searchField != nullptr)
        searchField->setDisplayText (initialSearchText);
    updateSearchClearVisibility (false);
    refreshList();

    // 11, 12.
    if (list != nullptr)
    {
        if (list->isShowing())
            list->grabKeyboardFocus();
        list->setMultipleSelection (false);
    }
    enableChild (saveButton, false);

    // 13. A click that opened the picker must not pick.
    openTime = ProgramClock::reading();
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

void PickerWindow::closePicker()
{
    if (! isVisible())
        return;

    // 1.
    ++openCount;
    items.clear();
    if (searchField != nullptr)
        searchField->setDisplayText ({});
    updateSearchClearVisibility (false);
    colourFilter = 0;
    rebuildList ({}, 0);

    // 2, 3.
    removeAllChangeListeners();
    setPinned (false);

    // 4, 5.
    setManageShown (true);
    setSaveCancelShown (false);
    showColumnDividers (false);
    setFitColumnWidths (false);
    setRefreshShown (true);
    setPushpinShown (true);
    setControlsVisible (true);
    showSortAlphaButton (false, false);
    setTitle (false, {}, {});
    showMessage (false, {}, 0);

    // 6, 7.
    runLength = 0;
    setSearchPlaceholder ({});
    sortFilter = PickerSortFilter();
    refreshSortFilterDropDowns();

    // 8.
    giveAwayKeyboardFocus();
    setVisible (false);
    showPkBankButton (false, false);
    endBankPresentation();
}

void PickerWindow::requestClose()
{
    setResult (resultClosed);
}

void PickerWindow::setResult (int code)
{
    {
        const juce::ScopedLock sl (resultLock);
        resultCode = code;
        pickedIds.clearQuick();
    }
    sendChangeMessage();
}

void PickerWindow::setResultPicked (const juce::Array<int32_t>& ids)
{
    // Picked for a place the unit no longer shows: closed instead, told once.
    if (! choiceplace::deliver (openedPlace))
    {
        setResult (resultClosed);
        return;
    }
    {
        const juce::ScopedLock sl (resultLock);
        resultCode = resultPicked;
        pickedIds = ids;
    }
    sendChangeMessage();
}

int PickerWindow::getSelectedItem (int32_t& id) const
{
    const juce::ScopedLock sl (resultLock);
    id = pickedIds.isEmpty() ? 0 : pickedIds.getFirst();
    return resultCode;
}

int PickerWindow::getResult (juce::Array<int32_t>& ids) const
{
    const juce::ScopedLock sl (resultLock);
    ids = pickedIds;
    return resultCode;
}

//==============================================================================
void PickerWindow::setPinned (bool flag)
{
    pinned = flag;
    if (pushpinButton != nullptr)
        pushpinButton->setToggleState (flag, juce::dontSendNotification);
    if (list != nullptr)
        list->setNotifyOnKeyNavigation (flag);
}

void PickerWindow::setTitle (bool visible, const juce::String& text, juce::Colour colour)
{
    if (titleLabel == nullptr)
        return;
    const auto shown = colour.getARGB() != 0 ? colour : titleSkinColour;
    titleLabel->setNormalTextColour (shown);
    titleLabel->setColour (juce::Label::textColourId, shown);
    titleLabel->setText (text, juce::dontSendNotification);
    titleLabel->fitWidthToText();
    titleLabel->setVisible (visible);
    setControlsVisible (! visible);
}

void PickerWindow::setControlsVisible (bool visible)
{
    showChild (jumpLabel, visible);
    for (auto& button : jumpButtons)
        button->setVisible (visible);
    repaint();
}

void PickerWindow::showMessage (bool visible, const juce::String& text, juce::uint32 colourArgb)
{
    if (messageLabel != nullptr)
    {
        const auto colour = colourArgb != 0 ? juce::Colour (colourArgb) : juce::Colour (defaultMessageColour);
        messageLabel->setNormalTextColour (colour);
        messageLabel->setColour (juce::Label::textColourId, colour);
        messageLabel->setText (visible ? text : juce::String(), juce::dontSendNotification);
        messageLabel->setVisible (visible);
    }
    setControlsVisible (! visible);
}

void PickerWindow::setControlsEnabled (bool enabled)
{
    if (list != nullptr)
        list->setEnabled (enabled);
    enableChild (manageButton, enabled);
    enableChild (saveButton, enabled);
    enableChild (cancelButton, enabled);
    enableChild (bankDropDown, enabled);
    enableChild (sortDropDown, enabled);
    enableChild (filterDropDown, enabled);
    enableChild (searchField, enabled);
    enableChild (searchClearButton, enabled);
    enableChild (refreshButton, enabled);
    enableChild (pushpinButton, enabled);
    enableChild (closeButton, enabled);
    enableChild (multiSelectButton, enabled);
    enableChild (colourFilterButton, enabled);
    enableChild (pkBankButton, enabled);
    for (auto& button : jumpButtons)
        button->setEnabled (enabled);
    if (enabled)
        updatePkBankEnablement();
}

void PickerWindow::setSaveCancelShown (bool shown)
{
    showChild (saveButton, shown);
    showChild (cancelButton, shown);
    if (list != nullptr)
        list->setReturnKeyEvent (shown ? 2 : 1);
    repaint();
}

void PickerWindow::setManageShown (bool shown)
{
    showChild (manageButton, shown);
    repaint();
}

void PickerWindow::setRefreshShown (bool shown)
{
    showChild (refreshButton, shown);
}

void PickerWindow::setPushpinShown (bool shown)
{
    enableChild (pushpinButton, shown);
    showChild (pushpinButton, shown);
}

bool PickerWindow::isSortAlphaOn() const
{
    return sortAlphaButton != nullptr && sortAlphaButton->getToggleState();
}

bool PickerWindow::isPkBanksOn() const
{
    return pkBankButton != nullptr && pkBankButton->getToggleState();
}

void PickerWindow::setSearchPlaceholder (const juce::String& text)
{
    if (searchField != nullptr)
        searchField->setPlaceholder (text.isNotEmpty() ? text : placeholderText, placeholderColour);
}

juce::String PickerWindow::getSearchText() const
{
    return searchField != nullptr ? searchField->getDisplayText() : juce::String();
}

void PickerWindow::clearSearch (bool dropColourFilter)
{
    if (searchField != nullptr)
        searchField->setDisplayText ({});
    updateSearchClearVisibility (false);
    if (dropColourFilter)
        colourFilter = 0;
    rebuildList ({}, activeColourFilter());
}

void PickerWindow::setCurrentItem (int id)
{
    if (list != nullptr && list->selectItemById (id, false))
        currentId = id;
    updateStatusText();
}

void PickerWindow::clearSelection()
{
    if (list != nullptr)
    {
        list->clearCellHighlights();
        list->selectCell (-1, false, false, false);
    }
    enableChild (saveButton, false);
    updateStatusText();
}

void PickerWindow::showColumnDividers (bool on)
{
    if (list != nullptr)
    {
        list->setColumnDivider (on ? columnDividerColour : juce::Colour(), 1);
        list->getListArea().repaint();
    }
}

void PickerWindow::setFitColumnWidths (bool on)
{
    if (list != nullptr)
        list->setPerColumnWidths (on);
}

void PickerWindow::useFourColumnLayout()
{
    if (list != nullptr)
        list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 4);
}

void PickerWindow::enableMultiSelect()
{
    if (list != nullptr)
        list->setMultipleSelection (true);
}

void PickerWindow::updateSearchClearVisibility (bool forceHidden)
{
    if (searchClearButton == nullptr)
        return;
    bool shown = ! forceHidden;
    if (shown && hideClearWhenEmpty)
        shown = getSearchText().isNotEmpty();
    searchClearButton->setVisible (shown);
}

//==============================================================================
bool PickerWindow::commitPick (int kind)
{
    if (ProgramClock::elapsed (openTime, ProgramClock::reading()) <= openGuardMs)
        return false;
    if (list == nullptr)
        return false;

    if (kind == commitSeveral)
    {
        juce::Array<ScrollableListCell*> selected;
        list->getSelectedCells (selected);
        juce::Array<int32_t> ids;
        for (auto* cell : selected)
            if (cell->hasText())
                ids.add (cell->getItemId());

        // A commit without any item would hand the caller an id of 0, which
        // callers apply: nothing is stored then.
        if (ids.isEmpty())
            return false;
        setResultPicked (ids);
        return true;
    }

    const bool saveShown = isVisibleChild (saveButton.get());
    if ((kind == commitClick && ! saveShown) || (kind == commitDoubleClick && saveShown))
    {
        // The clicked cell's item, not the selection now: a value the unit
        // reported meanwhile may have moved the selection back to the item
        // it names, and the pick would then write that old item.
        int itemId = 0;
        bool hasText = false;
        if (! list->getEventCell (itemId, hasText))
        {
            auto* cell = list->getFirstSelectedCell();
            hasText = cell != nullptr && cell->hasText();
            itemId = cell != nullptr ? cell->getItemId() : 0;
        }
        if (! hasText)
            return false;
        currentId = itemId & 0xffff;
        setResultPicked ({ currentId });
        list->selectItemById (currentId, true);
        return true;
    }
    return false;
}

void PickerWindow::confirmSelection()
{
    // Inside the guard after opening nothing happens, not even the message.
    if (ProgramClock::elapsed (openTime, ProgramClock::reading()) <= openGuardMs)
        return;
    if (list == nullptr || list->getNumSelectedCells() == 0 || ! commitPick (commitSeveral))
        showAlert ("You must select an item from the list.");
}

void PickerWindow::showAlert (const juce::String& text)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::none, productTitle, text);
}

void PickerWindow::focusList()
{
    if (list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

//==============================================================================
void PickerWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! isVisible())
        return;

    if (list != nullptr && source == static_cast<juce::ChangeBroadcaster*> (list.get()))
        listEvent();
    else
        childEvent (source);
}

void PickerWindow::listEvent()
{
    if (list->getNumSelectedCells() > 0)
        enableChild (saveButton, true);

    switch (list->getEventCode())
    {
        case QvlScrollableListCtrl::eventClickSelection:
            if (runLength > 0)
                selectRunAtClick();
            commitPick (commitClick);
            break;
        case QvlScrollableListCtrl::eventActivated:
            if (runLength > 0)
                selectRunAtClick();
            commitPick (runLength > 0 ? commitSeveral : commitDoubleClick);
            break;
        case QvlScrollableListCtrl::eventRightClick:
        {
            // The menu runs a message loop of its own, in which the picker
            // may be closed, or deleted with its owner. It opens once the
            // list has told all its listeners of this event: the list must
            // not go while it is still walking them.
            const juce::Component::SafePointer<PickerWindow> alive (this);
            const int opening = openCount;
            juce::MessageManager::callAsync ([alive, opening] {
                if (alive == nullptr || alive->openCount != opening || ! alive->isVisible())
                    return;
                alive->showAssignColourMenu();
                if (alive != nullptr)
                    alive->updateStatusText();
            });
            break;
        }
        case PickerList::eventDragAttempt:
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, productTitle,
                                                 "Drag and drop is not supported in the Picker.\n"
                                                 "To use drag and drop, first click Manage below.");
            break;
        default:
            break;
    }
    updateStatusText();
}

void PickerWindow::childEvent (juce::ChangeBroadcaster* source)
{
    const auto isSource = [source] (auto& child) {
        return child != nullptr && source == static_cast<juce::ChangeBroadcaster*> (child.get());
    };

    if (isSource (searchField))
    {
        const auto event = searchField->getValue();
        if (event == 10)
            rebuildList (getSearchText(), activeColourFilter());
        if (event == 1)
        {
            updateSearchClearVisibility (true);
            return;
        }
        updateSearchClearVisibility (false);
        focusList();
        return;
    }

    for (auto* dropDown : { bankDropDown.get(), sortDropDown.get(), filterDropDown.get() })
    {
        if (dropDown == nullptr || source != static_cast<juce::ChangeBroadcaster*> (dropDown))
            continue;
        // Any other event than a choice changes nothing.
        if (dropDown->getValue() != 4)
            return;
        if (dropDown == bankDropDown.get())
        {
            dropDown->setSelectedId (dropDown->getSelectedId(), false);
            refreshList();
        }
        else
        {
            chooseSortOrFilter (dropDown);
        }
        focusList();
        return;
    }

    auto* button = [this, source]() -> QVLPaintedButton* {
        for (auto& jump : jumpButtons)
            if (source == static_cast<juce::ChangeBroadcaster*> (jump.get()))
                return jump.get();
        for (auto* b : { cancelButton.get(), saveButton.get(), manageButton.get(), sortAlphaButton.get(),
                         pkBankButton.get() })
            if (b != nullptr && source == static_cast<juce::ChangeBroadcaster*> (b))
                return b;
        return nullptr;
    }();
    if (button == nullptr)
        return;

    if (button->getValue() == 2)
    {
        if (button == cancelButton.get())
            setResult (resultClosed);
        else if (button == saveButton.get())
            confirmSelection();
        else if (button == manageButton.get())
            setResult (resultManage);
        else if (button == sortAlphaButton.get())
            toggleSortAlpha();
        else if (button == pkBankButton.get())
            togglePkBanks();
        else
            jumpTo (button);
    }
    focusList();
}

void PickerWindow::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == searchClearButton.get())
    {
        clearSearch (false);
    }
    else if (button == closeButton.get())
    {
        setResult (resultClosed);
    }
    else if (button == refreshButton.get())
    {
        setResult (resultRefresh);
    }
    else if (button == pushpinButton.get())
    {
        setPinned (! pinned);
        focusList();
    }
    else if (button == colourFilterButton.get())
    {
        showColourFilterMenu();
    }
    else if (button == multiSelectButton.get())
    {
        toggleMultiSelect();
        focusList();
    }
}

//==============================================================================
bool PickerWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        setResult (resultClosed);
        return true;
    }
    if (key == juce::KeyPress::F3Key)
    {
        if (searchField != nullptr)
            searchField->showEditor();
        updateSearchClearVisibility (true);
        return true;
    }
    return false;
}

void PickerWindow::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    const bool inDialog = dialogBounds.contains (position);

    // The hidden export: Shift, Control and Alt held on the title bar.
    const bool inTitleBar = position.x >= dialogBounds.getX() && position.x < dialogBounds.getRight()
                            && position.y >= dialogBounds.getY() && position.y < dialogBounds.getY() + titleBarHeight;
    if (inTitleBar && e.mods.isShiftDown() && e.mods.isCtrlDown() && e.mods.isAltDown())
    {
        exportListItems();
        return;
    }

    if (! inDialog && closeOnOutsideClick)
        setResult (resultClosed);
}

void PickerWindow::paint (juce::Graphics& g)
{
    g.fillAll (overlayColour);

    const auto panel = dialogBounds.toFloat();
    g.setColour (titleBarColour);
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (dialogOutlineColour);
    g.drawRoundedRectangle (panel, 6.0f, 0.5f);

    const juce::Rectangle<int> surface (viewportBounds.getX(), viewportBounds.getY() - viewportPaddingY,
                                        juce::jmax (0, viewportBounds.getWidth()),
                                        juce::jmax (0, viewportBounds.getHeight() + 2 * viewportPaddingY));
    g.setColour (viewportColour);
    g.fillRect (surface);

    if (barEdgeColour.getAlpha() != 0)
    {
        g.setColour (barEdgeColour);
        g.fillRect (surface.getX(), surface.getY(), surface.getWidth(), 1);
        g.fillRect (surface.getX(), surface.getBottom() - 1, surface.getWidth(), 1);
    }

    paintBox (g, searchBox);

    if (isVisibleChild (manageButton.get()))
        paintShapeSlot (g, manageSlot);
    if (isVisibleChild (saveButton.get()))
        paintShapeSlot (g, saveSlot);
    if (isVisibleChild (cancelButton.get()))
        paintShapeSlot (g, cancelSlot);

    if (isVisibleChild (jumpLabel.get()))
    {
        g.setColour (jumpSlot.fillColor);
        auto slot = jumpSlot.bounds;
        for (int i = 0; i < numJumpButtons - 1; ++i)
        {
            g.fillRoundedRectangle (slot, jumpSlot.radius);
            slot.translate ((float) jumpSlot.deltaX, 0.0f);
        }
    }
}

void PickerWindow::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

const SLC_ITEM* PickerWindow::findItemById (int id) const
{
    for (auto* item : items)
        if (item->id == id)
            return item;
    return nullptr;
}

QvlScrollableListCtrl* PickerWindow::getList() const noexcept
{
    return list.get();
}

QVLPaintedButton* PickerWindow::getJumpButton (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) jumpButtons.size()) ? jumpButtons[(size_t) index].get() : nullptr;
}
