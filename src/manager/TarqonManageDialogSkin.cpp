// The memory manager's look: the skin section "Tarqon-Manage-Dialog" read
// into the dialog's values, its two panes and its widgets.
#include "manager/TarqonManageDialog.h"

#include "irnam/nam/NamMetadataViews.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/K3DropDownCtrl.h"
#include "library/BrowserListComponent.h"
#include "skin/ImageDepot.h"
#include "skin/K3ImageDepot.h"
#include "skin/SkinManager.h"
#include "widgets/DropDownCtrl.h"
#include "widgets/LedReadoutCheckBoxFactories.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/RectTextButton.h"
#include "widgets/RectTextButtonFromSkin.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"
#include "widgets/TarqonReadout.h"
#include "widgets/TextFieldAndSplitterFactories.h"

namespace
{
// A colour written as plain hexadecimal ARGB; the fallback when the
// attribute is missing or empty.
juce::Colour hexColour (const juce::XmlElement& e, const char* name, juce::Colour fallback)
{
    const auto text = e.getStringAttribute (name).trim();
    if (text.isEmpty())
        return fallback;
    return juce::Colour ((juce::uint32) text.getHexValue32());
}

// A colour through the skin's parser (names such as "qvlAqua" too).
juce::Colour skinColour (const juce::XmlElement& e, const char* name, juce::Colour fallback)
{
    juce::Colour colour = fallback;
    readSkinColourIfSet (e, name, colour);
    return colour;
}

// The characters of names and searches: printable ASCII.
juce::String nameCharacters()
{
    juce::String characters;
    for (int c = 32; c <= 126; ++c)
        characters += juce::String::charToString ((juce::juce_wchar) c);
    return characters;
}

// The 10 x 10 box every status glyph shares, so that both glyphs have the
// same bounds.
std::unique_ptr<juce::Drawable> makeGlyph (const juce::Path& shape, juce::Colour colour, bool stroked)
{
    auto composite = std::make_unique<juce::DrawableComposite>();

    auto* box = new juce::DrawablePath();
    juce::Path boxPath;
    boxPath.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    box->setPath (boxPath);
    box->setFill (juce::Colours::transparentBlack);
    composite->addAndMakeVisible (box);

    auto* mark = new juce::DrawablePath();
    if (stroked)
    {
        juce::Path outline;
        juce::PathStrokeType (1.75f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outline, shape);
        mark->setPath (outline);
    }
    else
    {
        mark->setPath (shape);
    }
    mark->setFill (colour);
    composite->addAndMakeVisible (mark);

    composite->resetContentAreaAndBoundingBoxToFitChildren();
    return composite;
}
}

//==============================================================================
void TarqonManageDialog::buildStatusGlyphs()
{
    juce::Path dot;
    dot.addEllipse (1.0f, 1.0f, 8.0f, 8.0f);
    pendingGlyph = makeGlyph (dot, skinValues.pendingColour, false);

    juce::Path tick;
    tick.startNewSubPath (1.5f, 5.5f);
    tick.lineTo (4.0f, 8.0f);
    tick.lineTo (8.5f, 2.0f);
    savedGlyph = makeGlyph (tick, skinValues.savedColour, true);
}

void TarqonManageDialog::buildFromSkin (const juce::XmlElement* section)
{
    if (section == nullptr || skinManager == nullptr)
        return;
    const auto& e = *section;
    // A second build starts from the defaults.
    destroyWidgets();
    skinValues = {};
    pendingGlyph.reset();
    savedGlyph.reset();
    redDotImage = {};
    hasSearchFieldBox = hasSaveSlot = hasCancelSlot = false;
    auto& v = skinValues;

    // The list's look, from the section's own attributes.
    v.numbersFontSize = getSkinFloat (e, "numbersFontSize", 0.0f);
    v.namesFontSize = getSkinFloat (e, "namesFontSize", 0.0f);
    readSkinFont (*skinManager, e, "fontNumber", numberFont);
    readSkinFont (*skinManager, e, "fontPresetName", nameFont);
    readSkinFont (*skinManager, e, "fontBold", boldFont);
    readSkinFont (*skinManager, e, "fontItalic", italicFont);
    readSkinFont (*skinManager, e, "fontItalicBold", boldItalicFont);
    hasBadgeFont = readSkinFont (*skinManager, e, "fontBadge", badgeFont);
    if (hasBadgeFont)
        v.badgeFontSize = getSkinFloat (e, "badgeFontSize", 12.0f);
    v.badgeAreaWidth = getSkinInt (e, "badgeAreaWidth", 0);
    v.cellHeight = getSkinInt (e, "cellHeight", 0);
    v.cellWidth = getSkinInt (e, "cellWidth", 0);
    v.columnWidthSpacer = getSkinInt (e, "columnWidthSpacer", 0);
    v.columnDividerWidth = getSkinInt (e, "columnDividerWidth", 1);
    v.columnDividerColour = getSkinColour (e, "columnDividerColor");
    v.mouseOverColour = hexColour (e, "mouseOverColor", v.mouseOverColour);
    v.selectionColour = hexColour (e, "selectionColor", v.selectionColour);
    v.overlappingColour = hexColour (e, "overlappingColor", v.overlappingColour);
    v.numbersColour = hexColour (e, "numbersColor", v.numbersColour);
    v.nameSearchMatchColour = hexColour (e, "nameSearchMatchColor", v.nameSearchMatchColour);
    v.stripeColour = hexColour (e, "stripeColor", v.stripeColour);
    v.namesColour = skinColour (e, "namesColor", v.namesColour);
    v.namesColourSelected = skinColour (e, "namesColorSelected", v.namesColourSelected);
    v.titleBarColour = skinColour (e, "titleBarColor", v.titleBarColour);
    v.viewportColour = skinColour (e, "viewportColor", v.viewportColour);
    v.overlayColour = skinColour (e, "overlayColor", v.overlayColour);
    v.hoverOverlay = e.getBoolAttribute ("hoverOverlay", false);
    v.inplaceEditNameOnly = e.getBoolAttribute ("inplaceEditNameOnly", false);
    v.selectionColourUnfocused = skinColour (e, "selectionColorUnfocused", v.selectionColourUnfocused);
    v.selectionAccentColour = skinColour (e, "selectionAccentColor", v.selectionAccentColour);
    v.selectionAccentWidth = getSkinInt (e, "selectionAccentWidth", 0);
    v.emptyNameColour = skinColour (e, "emptyNameColor", v.emptyNameColour);
    v.pendingColour = skinColour (e, "pendingColor", v.pendingColour);
    v.savedColour = skinColour (e, "savedColor", v.savedColour);
    v.bankOutlineColour = skinColour (e, "bankOutlineColor", v.bankOutlineColour);
    v.bankOutlineRadius = getSkinFloat (e, "bankOutlineRadius", 4.0f);
    v.hintHighlightColour = skinColour (e, "hintHighlightColor", v.hintHighlightColour);
    v.browserXOffset = getSkinInt (e, "browserXOffset", 0);
    v.browserYOffset = getSkinInt (e, "browserYOffset", 0);

    if (e.getStringAttribute ("imageRedDot").isNotEmpty())
        redDotImage = skinManager->getImage (SkinManager::hashName (e.getStringAttribute ("imageRedDot")));

    // The status glyphs exist only with a pending colour.
    statusGlyphsEnabled = e.getStringAttribute ("pendingColor").isNotEmpty();
    if (statusGlyphsEnabled)
        buildStatusGlyphs();

    // The popup look comes before the lists, which take its editor colours.
    editorColoursSet = false;
    if (const auto* popupColours = e.getChildByName ("PopupColours"))
        createPopupLookAndFeel (popupColours);
    else
        dropPopupLookAndFeel();

    createMemoryList (e);
    applyEditorColours (*memoryList);
    createBrowser (e);
    if (popupLookAndFeel != nullptr)
        browser->setMenuLookAndFeel (popupLookAndFeel.get());

    for (const auto* widget : e.getChildWithTagNameIterator ("Widget"))
        createWidget (*widget);

    updateSearchClearButton (false);
    for (auto* onTop : { scratchpadArrow.get(), tabCover.get(), tabCabsMark.get(), tabCabsPNMark.get() })
        if (onTop != nullptr)
            onTop->toFront (false);
}

//==============================================================================
void TarqonManageDialog::createMemoryList (const juce::XmlElement& e)
{
    const auto& v = skinValues;
    memoryList = std::make_unique<QvlScrollableListCtrl> (listRect.getX(), listRect.getY(), listRect.getWidth(),
                                                          listRect.getHeight());
    memoryList->setName ("DeviceMemoryListCtrl");
    memoryList->setBaseCellSize (v.cellWidth, v.cellHeight);
    memoryList->setCellFillGeometry (0, 0.0f, v.columnWidthSpacer);
    memoryList->setLeadingWidth (v.columnWidthSpacer);
    memoryList->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 1);
    memoryList->setStandardScrollBarThickness();
    memoryList->setColumnDivider (v.columnDividerColour, v.columnDividerWidth);

    if (pendingGlyph != nullptr)
        memoryList->setCellIcon (pendingGlyph.get());
    else
        memoryList->setCellIconImage (redDotImage);

    memoryList->setCellPrimaryFont (&numberFont, v.numbersFontSize, v.numbersColour);
    memoryList->setCellFontVariants (&nameFont, &boldFont, &italicFont, &boldItalicFont, v.namesFontSize, v.namesColour,
                                     v.namesColourSelected);
    memoryList->setCellSecondaryFont (&numberFont, v.numbersFontSize, v.numbersColour);

    auto measured = numberFont;
    measured.setHeight (v.numbersFontSize > 0.0f ? v.numbersFontSize : measured.getHeight());
    memoryList->setColumnMinimumWidths ({ juce::roundToInt (measured.getStringWidthFloat ("amp_pedal_cab")) });

    memoryList->setCellBackgroundColours (v.mouseOverColour, v.selectionColour, v.overlappingColour);
    memoryList->setHoverOverlay (v.hoverOverlay);
    memoryList->enableFocusDependentSelection (! v.selectionColourUnfocused.isTransparent());
    memoryList->setUnfocusedSelectionColour (v.selectionColourUnfocused);
    memoryList->setSelectionAccent (v.selectionAccentColour, v.selectionAccentWidth);
    memoryList->setBadgeFont (hasBadgeFont ? &badgeFont : nullptr, v.badgeFontSize, v.badgeAreaWidth);
    memoryList->setEditorCoversNameOnly (v.inplaceEditNameOnly);
    memoryList->setEditorLimits (maxNameLength, nameCharacters());
    memoryList->setBackgroundFill (true, v.viewportColour);
    memoryList->setMultipleSelection (true);
    memoryList->setCellDragDescription (cellDragDescription);
    memoryList->setAcceptedDragDescriptions ({ BrowserListComponent::cellDragDescription });
    // The drag cursors tell what a drop will do: Ctrl moves, Shift copies,
    // a plain drag exchanges (the list's operations 1, 2 and 3).
    if (auto* services = ServiceRegistry::getInstance())
        if (auto* depot = services->getImageDepot())
            memoryList->setDragCursors (depot->getCursor (ImageDepot::Cursor::move),
                                        depot->getCursor (ImageDepot::Cursor::swap),
                                        depot->getCursor (ImageDepot::Cursor::copy),
                                        depot->getCursor (ImageDepot::Cursor::notAllowed));
    memoryList->addChangeListener (this);
    addAndMakeVisible (*memoryList);
    juce::ignoreUnused (e);
}

void TarqonManageDialog::createBrowser (const juce::XmlElement&)
{
    browser = std::make_unique<K3BrowserList> (textStore, settings, skinManager);
    const auto bounds = getBrowserBounds();
    browser->setBounds (bounds.getX(), bounds.getY(), 0, bounds.getHeight());
    browser->setListener (this);
    browser->setRowDecorator ([this] (BROWSER_DATA& entry, SLC_ITEM& row) { buildBrowserNamColumns (entry, row); });
    browser->addAcceptedDragDescription (cellDragDescription);

    const auto& v = skinValues;
    if (auto* list = browser->getListControl())
    {
        list->setNameSelectedColour (v.namesColourSelected);
        list->setHoverOverlay (v.hoverOverlay);
        list->setUnfocusedSelectionColour (v.selectionColourUnfocused);
        list->setSelectionAccent (v.selectionAccentColour, v.selectionAccentWidth);
        if (! v.hintHighlightColour.isTransparent())
            list->setMessageKeywords ({ "SAVE", "CLOSE" }, v.hintHighlightColour);
    }

    // The style of the pane's empty-list text, which the dialog replaces by
    // tab, from the pane's own section.
    const auto* root = skinManager->getRootElement();
    if (const auto* section = root != nullptr ? root->getChildByName ("BrowserList") : nullptr)
    {
        for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
        {
            if (widget->getStringAttribute ("name") != "emptyListText")
                continue;
            LabelProperties record;
            readLabelProperties (skinManager, widget, record);
            browserEmptyStyle.font = record.font;
            if (record.fontSize > 0.0f)
                browserEmptyStyle.font.setHeight (record.fontSize);
            browserEmptyStyle.colour = record.fontColor;
            browserEmptyStyle.justification = juce::Justification (record.textJustify);
            browserEmptyStyle.area = record.bounds;
        }
    }
    addAndMakeVisible (*browser);
}

//==============================================================================
void TarqonManageDialog::adoptWidget (juce::Component& widget, const juce::String& name, bool visible)
{
    widget.setName (name);
    if (visible)
        addAndMakeVisible (widget);
    else
        addChildComponent (widget);
}

std::unique_ptr<QVLPaintedButton> TarqonManageDialog::makePaintedButton (const juce::XmlElement& widget, bool toggle)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skinManager, &widget, record);
    record.bounds.translate (frameRect.getX(), frameRect.getY());
    if (toggle)
        record.toggleMode = true;
    auto button = createQVLPaintedButton (record);
    if (button != nullptr)
    {
        adoptWidget (*button, widget.getStringAttribute ("name"), true);
        button->addListener (this);
    }
    return button;
}

std::unique_ptr<QVLLabelComponent> TarqonManageDialog::makeLabel (const juce::XmlElement& widget, juce::Point<int> offset)
{
    LabelProperties record;
    readLabelProperties (skinManager, &widget, record);
    record.bounds.translate (offset.x, offset.y);
    auto label = createQVLLabel (record);
    if (label != nullptr)
    {
        label->setName (widget.getStringAttribute ("name"));
        label->setWantsKeyboardFocus (false);
    }
    return label;
}

std::unique_ptr<juce::Button> TarqonManageDialog::makeRectTextButton (const juce::XmlElement& widget)
{
    auto button = createRectTextButtonFromSkin (skinManager, &widget);
    if (button == nullptr)
        return {};
    button->setBounds (button->getBounds().translated (frameRect.getX(), frameRect.getY()));
    adoptWidget (*button, widget.getStringAttribute ("name"), true);
    button->addListener (this);
    return button;
}

void TarqonManageDialog::createWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const juce::Point<int> frame { frameRect.getX(), frameRect.getY() };

    if (name == "fieldSearch")
    {
        readBoxProperties (&widget, searchFieldBox);
        searchFieldBox.bounds = searchFieldBox.bounds.translated ((float) frame.x, (float) frame.y);
        searchFieldBox.bounds.setPosition (std::round (searchFieldBox.bounds.getX()),
                                           std::round (searchFieldBox.bounds.getY()));
        hasSearchFieldBox = true;
    }
    else if (name == "editSearch")
    {
        searchField = createReadoutFromSkin (skinManager, &widget, name, this);
        if (searchField != nullptr)
        {
            searchField->setBounds (searchField->getBounds().translated (frame.x, frame.y));
            searchField->setInputRestrictions (maxNameLength, nameCharacters());
            searchField->readEditorColours (widget);
            // The search text filters the lists shown: nothing of a unit.
            searchField->setChoicePlaceOwner (&choiceplace::unitFreeOwner());
            skinValues.placeholderPresets = widget.getStringAttribute ("placeholderText");
            skinValues.placeholderCabs = widget.getStringAttribute ("placeholderTextCabs", skinValues.placeholderPresets);
            skinValues.placeholderNam = widget.getStringAttribute ("placeholderTextNAM", skinValues.placeholderPresets);
            skinValues.placeholderColour = hexColour (widget, "placeholderColor", juce::Colour (0xff999999));
            adoptWidget (*searchField, name, true);
        }
    }
    else if (name == "btnSearchClear")
    {
        DrawableButtonProperties record;
        readDrawableButtonProperties (skinManager, &widget, record);
        record.bounds.translate (frame.x, frame.y);
        searchClear = createQVLDrawableButton (record);
        if (searchClear != nullptr)
        {
            adoptWidget (*searchClear, name, true);
            searchClear->addListener (this);
            skinValues.hideSearchClearWhenEmpty = widget.getBoolAttribute ("hideWhenEmpty", false);
        }
    }
    else if (name == "btnSearchPrevious" || name == "btnSearchNext")
    {
        const bool previous = name == "btnSearchPrevious";
        auto button = std::make_unique<juce::ArrowButton> (previous ? "Previous" : "Next", previous ? 0.75f : 0.25f,
                                                           juce::Colours::white);
        button->setBounds (parseSkinRectangleInt (widget.getStringAttribute ("bounds")).translated (frame.x, frame.y));
        button->setTooltip (widget.getStringAttribute ("tooltip", widget.getStringAttribute ("toolTip")));
        button->addListener (this);
        addAndMakeVisible (*button);
        (previous ? searchPrevious : searchNext) = std::move (button);
    }
    else if (name == "labelSearchStatus" || name == "labelStatusBar" || name == "labelSearchIcon"
             || name == "cab_AuditionLabel" || name == "cab_arrowScratchpad" || name == "labelTitleBarTabCover")
    {
        auto label = makeLabel (widget, frame);
        if (label == nullptr)
            return;
        if (name == "labelSearchIcon")
            label->setInterceptsMouseClicks (false, false);
        if (name == "cab_arrowScratchpad")
        {
            label->setText (juce::String::charToString ((juce::juce_wchar) 214), juce::dontSendNotification);
            label->fitWidthToText();
            label->setAlwaysOnTop (true);
            // The arrow sits on the button: a click on it opens the button's
            // menu (posted, as the button's own click comes after the press).
            label->enableChangeNotification (false);
            label->addChangeListener (this);
        }
        if (name == "labelTitleBarTabCover")
        {
            label->setAlwaysOnTop (true);
            label->setInterceptsMouseClicks (false, false);
        }
        addAndMakeVisible (*label);
        if (name == "labelSearchStatus") searchStatus = std::move (label);
        else if (name == "labelStatusBar")
        {
            statusLabelSkinBounds = label->getBounds();
            statusBarLabel = std::move (label);
        }
        else if (name == "labelSearchIcon") searchIcon = std::move (label);
        else if (name == "cab_AuditionLabel") auditionLabel = std::move (label);
        else if (name == "cab_arrowScratchpad") scratchpadArrow = std::move (label);
        else tabCover = std::move (label);
    }
    else if (name == "statusLine")
    {
        statusLine = std::make_unique<SLCStatusLine>();
        statusLine->setBounds (parseSkinRectangleInt (widget.getStringAttribute ("bounds")).translated (frame.x, frame.y));
        statusLineSkinBounds = statusLine->getBounds();
        juce::Font font;
        readSkinFont (*skinManager, widget, "font", font);
        statusLine->setStyle (font, getSkinFloat (widget, "fontSize", 16.0f), getSkinFloat (widget, "descriptionFontSize", 13.0f),
                              hexColour (widget, "numberColor", juce::Colour (0xff8c8c8c)),
                              hexColour (widget, "nameColor", juce::Colour (0xffe4e4e4)),
                              hexColour (widget, "descriptionColor", juce::Colour (0xff6f6f6f)),
                              hexColour (widget, "emptyColor", juce::Colour (0xff8c8c8c)), getSkinInt (widget, "gap", 10));
        adoptWidget (*statusLine, name, true);
    }
    else if (name == "dropdownJumpTo")
    {
        ParamControlProperties record;
        readParamControlProperties (skinManager, &widget, record);
        record.bounds.translate (frame.x, frame.y);
        jumpDropDown = createK3DropDownCtrl (record);
        if (jumpDropDown != nullptr)
        {
            jumpDropDown->setTooltip ("Select an item to jump to that position in the list.");
            // It moves the list's view only: it acts on no unit.
            jumpDropDown->setChoicePlaceOwner (&choiceplace::unitFreeOwner());
            jumpDropDown->addChangeListener (this);
            adoptWidget (*jumpDropDown, name, false);
        }
    }
    else if (name == "btnRefresh" || name == "btnCloseSmallX" || name == "btnBrowserPanel" || name == "btnBrowserMenu")
    {
        auto button = makeRectTextButton (widget);
        if (button == nullptr)
            return;
        if (name == "btnRefresh")
        {
            button->setWantsKeyboardFocus (false);
            refreshButton = std::move (button);
        }
        else if (name == "btnCloseSmallX") closeButton = std::move (button);
        else if (name == "btnBrowserPanel") browserPanelButton = std::move (button);
        else browserMenuButton = std::move (button);
    }
    else if (name == "btnHelp")
    {
        if (widget.getNumChildElements() > 0)
        {
            helpButton = makeRectTextButton (widget);
            helpButtonIsDrawable = false;
            if (helpButton != nullptr)
                helpButton->setWantsKeyboardFocus (false);
        }
        else
        {
            auto button = createDrawableButtonFromSkin (skinManager, &widget, name, this, false);
            if (button != nullptr)
            {
                button->setBounds (button->getBounds().translated (frame.x, frame.y));
                adoptWidget (*button, name, true);
                helpButtonIsDrawable = true;
                helpButton = std::move (button);
            }
        }
    }
    else if (name == "slotSaveButton" || name == "slotCancelButton")
    {
        auto& slot = name == "slotSaveButton" ? saveSlot : cancelSlot;
        readShapeSlotProperties (&widget, slot);
        slot.bounds.translate ((float) frame.x, (float) frame.y);
        (name == "slotSaveButton" ? hasSaveSlot : hasCancelSlot) = true;
    }
    else if (name == "btnSave") saveButton = makePaintedButton (widget, false);
    else if (name == "btnCancel") cancelButton = makePaintedButton (widget, false);
    else if (name == "btnAutoAudition") autoAuditionButton = makePaintedButton (widget, true);
    else if (name == "cab_scratchpad") scratchpadButton = makePaintedButton (widget, false);
    else if (name == "btnPkBank") pkBankButton = makePaintedButton (widget, true);
    else if (name == "tabPresets") tabPresets = makePaintedButton (widget, true);
    else if (name == "tabCabs") tabCabs = makePaintedButton (widget, true);
    else if (name == "tabCabsPN") tabCabsPN = makePaintedButton (widget, true);
    else if (name == "tabNAMProfiles") tabNam = makePaintedButton (widget, true);
    else if (name == "windowSplitter")
    {
        splitter = createWindowSplitterFromSkin (&widget);
        if (splitter != nullptr)
        {
            splitter->addChangeListener (this);
            adoptWidget (*splitter, name, true);
        }
    }
    else if (name == "progressBar")
    {
        progressBar = std::make_unique<QVLProgressBar>();
        progressBar->setBounds (parseSkinRectangleInt (widget.getStringAttribute ("bounds")).translated (frame.x, frame.y));
        progressBar->setColour (juce::ProgressBar::foregroundColourId, hexColour (widget, "foregroundColor", juce::Colour (0xff29aa29)));
        progressBar->setColour (juce::ProgressBar::backgroundColourId, hexColour (widget, "backgroundColor", juce::Colour (0xffaeaeae)));
        adoptWidget (*progressBar, name, false);
    }
    else if (name == "namMetadataPanel")
    {
        // The metadata view exists only when the panel is taller than the
        // 58 pixels the lists keep below them anyway.
        skinValues.panelHeight = getSkinInt (widget, "panelHeight", 0);
        skinValues.statusBarOffsetY = getSkinInt (widget, "statusBarOffsetY", 0);
        namMetadataView.reset();
        if (skinValues.panelHeight > 58)
        {
            NamMetadataInfoStyle style;
            readNamMetadataInfoProperties (skinManager, &widget, style);
            namPanelBounds = style.bounds;
            namMetadataView = createNamMetadataInfo (style);
            namMetadataView->setName (name);
            addChildComponent (*namMetadataView);
            // Behind its siblings: the status line moves over its top.
            namMetadataView->toBack();
        }
    }
    else if (name == "tabCabsTM" || name == "tabCabsPNTM")
    {
        auto* tab = name == "tabCabsTM" ? tabCabs.get() : tabCabsPN.get();
        if (tab == nullptr)
            return;   // placed before its tab: skipped
        auto label = makeLabel (widget, {});
        if (label == nullptr)
            return;
        label->setAlwaysOnTop (true);
        label->setInterceptsMouseClicks (false, false);
        tab->addAndMakeVisible (*label);
        (name == "tabCabsTM" ? tabCabsMark : tabCabsPNMark) = std::move (label);
    }
}

juce::Button* TarqonManageDialog::getSearchClearButton() const noexcept
{
    return searchClear.get();
}

QVLPaintedButton* TarqonManageDialog::getTabButton (int tab) const noexcept
{
    switch (tab)
    {
        case presetsTab: return tabPresets.get();
        case cabsTab: return tabCabs.get();
        case plenaraTab: return tabCabsPN.get();
        case namTab: return tabNam.get();
        default: return nullptr;
    }
}

juce::Component* TarqonManageDialog::findWidget (const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

void TarqonManageDialog::updateSearchClearButton (bool hide)
{
    if (searchClear == nullptr)
        return;
    if (hide)
        searchClear->setVisible (false);
    else if (skinValues.hideSearchClearWhenEmpty && searchField != nullptr)
        searchClear->setVisible (searchField->getDisplayText().isNotEmpty());
    else
        searchClear->setVisible (true);
}
