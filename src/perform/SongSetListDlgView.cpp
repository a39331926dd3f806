// The songs dialog's layout from the skin, its painting and scaling, opening
// and closing, and the commands of its widgets, menus, pickers and drops.

#include "perform/SongSetListDlg.h"

#include "controls/ChoicePlaces.h"
#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamedOperations.h"
#include "device/link/MidiProcessing.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/MenuTable.h"
#include "widgets/PanelHost.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLine.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"
#include "widgets/TarqonReadout.h"

const juce::String SongSetListDlg::printableAscii = [] {
    juce::String characters;
    for (char c = ' '; c <= '~'; ++c)
        characters << juce::String::charToString ((juce::juce_wchar) c);
    return characters;
}();

namespace songsetlistview
{
const juce::String title ("Tarqon-Edit III");
// A page of ours under a reserved example domain: the product's manual
// chapter on songs and set lists.
const juce::String helpUrl ("https://quorvel-audio.example/manuals/tarqon-iii/songs-and-setlists");
const juce::Colour panelColour (0xffd5d5d5);
const juce::Colour dividerColour (0xff949494);
const juce::Colour listColour (0xffc6c6c6);
const juce::Colour thumbColour (0xff999999);
const juce::Colour oddRowColour (0xffd5d5d5);
const juce::Colour evenRowColour (0xffe2e2e2);
const juce::Colour selectedRowColour (0xffa7bbdc);
const juce::Colour labelOutline (0xff303030);
const juce::Colour labelOutlineEditing (0xffaaaaaa);
const juce::Point<int> panelOrigin (13, 6);
const juce::juce_wchar arrowCharacter = 201;

// The setlist buttons' places inside the panel.
const juce::Point<int> setListButtonPlaces[4] = { { 38, 91 }, { 71, 91 }, { 38, 123 }, { 71, 123 } };

#define SONG_MENU_ROW(id, text, enabled) { id, text, "", "", enabled, false }
#define SONG_MENU_MARK(id, text) { id, text, "", "", false, false }

const MenuRecord songsMenuTable[] = {
    SONG_MENU_ROW (5018, "Export All Songs...", true),
    SONG_MENU_ROW (5019, "Import All Songs...", true),
    SONG_MENU_MARK (kMenuSeparator, ""),
    SONG_MENU_ROW (5017, "Clear All Songs", true),
    SONG_MENU_MARK (kTableEnd, ""),
};

const MenuRecord songMenuTable[] = {
    SONG_MENU_ROW (5014, "Clear Song", true),
    SONG_MENU_MARK (kMenuSeparator, ""),
    SONG_MENU_ROW (5015, "Copy Song", true),
    SONG_MENU_ROW (5016, "Paste Song", true),
    SONG_MENU_MARK (kTableEnd, ""),
};

const MenuRecord sectionMenuTable[] = {
    SONG_MENU_MARK (kSubMenuBegin, "Copy"),
    SONG_MENU_ROW (5001, "Copy to Section 1", true),
    SONG_MENU_ROW (5002, "Copy to Section 2", true),
    SONG_MENU_ROW (5003, "Copy to Section 3", true),
    SONG_MENU_ROW (5004, "Copy to Section 4", true),
    SONG_MENU_ROW (5005, "Copy to Section 5", true),
    SONG_MENU_ROW (5006, "Copy to Section 6", true),
    SONG_MENU_MARK (kMenuSeparator, ""),
    SONG_MENU_ROW (5013, "Copy Preset to all Sections", true),
    SONG_MENU_MARK (kSubMenuEnd, ""),
    SONG_MENU_MARK (kSubMenuBegin, "Swap"),
    SONG_MENU_ROW (5007, "Swap with Section 1", true),
    SONG_MENU_ROW (5008, "Swap with Section 2", true),
    SONG_MENU_ROW (5009, "Swap with Section 3", true),
    SONG_MENU_ROW (5010, "Swap with Section 4", true),
    SONG_MENU_ROW (5011, "Swap with Section 5", true),
    SONG_MENU_ROW (5012, "Swap with Section 6", true),
    SONG_MENU_MARK (kSubMenuEnd, ""),
    SONG_MENU_ROW (5000, "Clear Section", true),
    SONG_MENU_MARK (kTableEnd, ""),
};

const MenuRecord setListMenuTable[] = {
    SONG_MENU_ROW (5020, "Clear Current Setlist", true),
    SONG_MENU_MARK (kMenuSeparator, ""),
    SONG_MENU_ROW (5021, "Copy", true),
    SONG_MENU_ROW (5022, "Paste", true),
    SONG_MENU_MARK (kMenuSeparator, ""),
    SONG_MENU_ROW (5023, "Export...", true),
    SONG_MENU_ROW (5024, "Export All...", true),
    SONG_MENU_ROW (5025, "Import...", true),
    SONG_MENU_MARK (kTableEnd, ""),
};

#undef SONG_MENU_ROW
#undef SONG_MENU_MARK

// A copy of a table in which the rows with the given ids are disabled.
std::vector<MenuRecord> withDisabled (const MenuRecord* table, std::initializer_list<int> disabled)
{
    std::vector<MenuRecord> rows;
    for (const auto* row = table;; ++row)
    {
        rows.push_back (*row);
        if (row->commandID == kTableEnd)
            break;
        for (const int id : disabled)
            if (row->commandID == id)
                rows.back().enabled = false;
    }
    return rows;
}

juce::PopupMenu menuOf (const std::vector<MenuRecord>& rows)
{
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, rows.data(), nullptr, {});
    return menu;
}

int showMenuAt (const juce::PopupMenu& menu, juce::Component* target)
{
    auto options = juce::PopupMenu::Options();
    if (target != nullptr)
        options = options.withTargetComponent (target);
    // The songs and set lists are the unit's: its menus answer for the
    // unit they were opened on (the set list is checked after).
    const PromptPlace bound (applicationDeviceManager(), "the menu", PlaceWidth::connection);
    return UserPrompts::get().showMenu (menu, options);
}

bool ask (const juce::String& question)
{
    const PromptPlace bound (applicationDeviceManager(), "the question", PlaceWidth::connection);
    return UserPrompts::get().askOkCancel (UserPrompts::Icon::question, title, question);
}

} // namespace songsetlistview

namespace ssv = songsetlistview;

//==============================================================================
// Layout.

void SongSetListDlg::addNamed (const juce::String& name, juce::Component* component, bool visible)
{
    if (component == nullptr)
        return;
    if (component->getName().isEmpty())
        component->setName (name);
    named.emplace_back (name, component);
    if (visible)
        addAndMakeVisible (component);
    else
        addChildComponent (component);
}

juce::Component* SongSetListDlg::findWidget (const juce::String& name) const
{
    for (const auto& entry : named)
        if (entry.first == name)
            return entry.second;
    return nullptr;
}

std::unique_ptr<QVLLabelComponent> SongSetListDlg::makeLabel (const juce::XmlElement& widget, juce::Point<int> offset)
{
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    record.bounds.translate (offset.x, offset.y);
    auto label = createQVLLabel (record);
    if (label != nullptr)
    {
        label->setWantsKeyboardFocus (false);
        label->setInterceptsMouseClicks (false, false);
    }
    return label;
}

std::unique_ptr<QVLLabelComponent> SongSetListDlg::makeArrow (const juce::XmlElement& widget, juce::Point<int> offset)
{
    auto arrow = makeLabel (widget, offset);
    if (arrow != nullptr)
    {
        arrow->setText (juce::String::charToString (ssv::arrowCharacter), juce::dontSendNotification);
        arrow->setInterceptsMouseClicks (true, false);
        arrow->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        arrow->addMouseListener (this, false);
    }
    return arrow;
}

void SongSetListDlg::makeEditable (QVLLabelComponent& label, int maximumLength, const juce::String& characters)
{
    label.setInterceptsMouseClicks (true, false);
    label.setEditable (true, false, false);
    // A song's names live in the unit, not in a preset: a name typed is
    // written to the unit that was there when its field opened.
    label.setChoicePlaceOwner (&songNamePlace);
    label.setInputRestrictions (maximumLength, characters);
    label.setColour (juce::Label::outlineColourId, ssv::labelOutline);
    label.setColour (juce::Label::outlineWhenEditingColourId, ssv::labelOutlineEditing);
    label.onTextChange = [this, safe = juce::Component::SafePointer<QVLLabelComponent> (&label)] {
        if (safe != nullptr)
            labelEdited (safe.getComponent());
    };
}

void SongSetListDlg::buildFromSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("SongSetListDlg") : nullptr;
    if (section != nullptr)
    {
        for (const auto* widget : section->getChildIterator())
        {
            const auto tag = widget->getTagName();
            if (tag == "Widget")
            {
                const auto name = widget->getStringAttribute ("name");
                if (name == "svgHelpText" && helpText == nullptr && skin != nullptr)
                {
                    helpText.reset (skin->getDrawable (widget->getStringAttribute ("image"), true));
                    if (helpText != nullptr)
                    {
                        const auto bounds = readSkinBounds (*widget).translated (ssv::panelOrigin.x, ssv::panelOrigin.y);
                        helpText->setTransformToFit (bounds.toFloat(), juce::RectanglePlacement::centred);
                        helpText->setInterceptsMouseClicks (false, false);
                        addNamed (name, helpText.get());
                    }
                }
                else if ((name == "svgHelpTextLink" && helpTextLink == nullptr) || (name == "btnClose" && btnClose == nullptr))
                {
                    DrawableButtonProperties record;
                    readDrawableButtonProperties (skin, widget, record);
                    record.bounds.translate (ssv::panelOrigin.x, ssv::panelOrigin.y);
                    auto& button = name == "btnClose" ? btnClose : helpTextLink;
                    button = createQVLDrawableButton (record);
                    if (button != nullptr)
                    {
                        button->setWantsKeyboardFocus (false);
                        button->addListener (this);
                        addNamed (name, button.get());
                    }
                }
                else if (name == "progressBar" && progressBar == nullptr)
                {
                    progressBar = std::make_unique<QVLProgressBar>();
                    progressBar->setColour (juce::ProgressBar::foregroundColourId,
                                            juce::Colour (parseSkinColour (widget->getStringAttribute ("foregroundColor"))));
                    progressBar->setColour (juce::ProgressBar::backgroundColourId,
                                            juce::Colour (parseSkinColour (widget->getStringAttribute ("backgroundColor"))));
                    progressBar->setBounds (readSkinBounds (*widget).translated (ssv::panelOrigin.x, ssv::panelOrigin.y));
                    progressBar->progressValue = -1.0;
                    addNamed (name, progressBar.get(), false);
                }
            }
            else if (tag == "Widget-SetLists")
                buildSetListWidget (*widget);
            else if (tag == "Widget-Songs")
                buildSongsWidget (*widget);
            else if (tag == "Widget-Sections")
                buildSectionsWidget (*widget);
        }
    }
    buildTables();

    // The close button over everything.
    if (btnClose != nullptr)
        btnClose->toFront (false);
}

void SongSetListDlg::buildSetListWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const auto offset = ssv::panelOrigin;
    if (name == "tableFont")
    {
        if (skin != nullptr)
            readSkinFont (*skin, widget, "font", setListFont);
        setListFont.setHeight (getSkinFloat (widget, "fontSize", 14.0f));
        setListTextColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("fontColor")));
    }
    else if (name == "labelTitle")
    {
        if (auto label = makeLabel (widget, offset))
        {
            addNamed ("setListTitle", label.get());
            ownedWidgets.add (label.release());
        }
    }
    else if (name == "labelTitleArrow" && setListTitleArrow == nullptr)
    {
        setListTitleArrow = makeArrow (widget, offset);
        addNamed ("setListTitleArrow", setListTitleArrow.get());
    }
    else if (name == "fieldSetLists" || name == "groupActiveSet")
    {
        ControlFieldProperties record;
        readControlFieldProperties (skin, &widget, record);
        record.bounds.translate (offset.x, offset.y);
        if (auto field = createQVLControlField (record))
        {
            field->setInterceptsMouseClicks (false, false);
            addNamed (name, field.get());
            ownedWidgets.add (field.release());
        }
    }
    else if ((name == "editNumber" && editNumber == nullptr) || (name == "editName" && editName == nullptr))
    {
        ReadoutProperties record;
        readTarqonReadoutProperties (skin, &widget, record);
        record.bounds.translate (offset.x, offset.y);
        auto& readout = name == "editNumber" ? editNumber : editName;
        readout = createTarqonReadout (record);
        if (readout != nullptr)
        {
            readout->readEditorColours (widget);
            readout->setEditable (true);
            if (name == "editNumber")
            {
                // The number typed only chooses which set list the dialog shows.
                readout->setInputRestrictions (1, "1234");
                readout->setChoicePlaceOwner (&choiceplace::unitFreeOwner());
            }
            else
            {
                readout->setInputRestrictions (songNameLength, printableAscii);
                readout->setChoicePlaceOwner (&setListNamePlace);
            }
            readout->addChangeListener (this);
            addNamed (name, readout.get());
        }
    }
    else if (name == "labelNumberArrow" && numberArrow == nullptr)
    {
        numberArrow = makeArrow (widget, offset);
        addNamed (name, numberArrow.get());
    }
    else if (name == "labelSetListItem")
    {
        LabelProperties record;
        readLabelProperties (skin, &widget, record);
        for (int slot = 0; slot < setListSlotCount; ++slot)
        {
            auto properties = record;
            properties.bounds = { 120, 71 + SetListTable::rowHeight * slot, 27, 26 };
            properties.text = juce::String::formatted ("%0.2d", slot + 1);
            if (auto label = createQVLLabel (properties))
            {
                label->setText (properties.text, juce::dontSendNotification);
                label->setInterceptsMouseClicks (false, false);
                addNamed (juce::String::formatted ("slotLabel%d", slot + 1), label.get());
                slotLabels.add (label.release());
            }
        }
    }
    else if (name == "btnActiveSetList")
    {
        PaintedButtonProperties record;
        readPaintedButtonProperties (skin, &widget, record);
        for (int i = 0; i < setListCount; ++i)
        {
            auto properties = record;
            properties.bounds = { ssv::setListButtonPlaces[i].x, ssv::setListButtonPlaces[i].y, 27, 26 };
            properties.labelText = juce::String (i + 1);
            auto& button = setListButtons[(size_t) i];
            button = createQVLPaintedButton (properties);
            if (button == nullptr)
                continue;
            button->setButtonText (juce::String (i + 1));
            button->setWantsKeyboardFocus (false);
            button->addListener (this);
            addNamed (juce::String::formatted ("btnActiveSetList%d", i + 1), button.get());
        }
    }
}

void SongSetListDlg::buildSongsWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const auto offset = ssv::panelOrigin;
    if (name == "tableFont")
    {
        if (skin != nullptr)
        {
            readSkinFont (*skin, widget, "font", songsModel.font);
            readSkinFont (*skin, widget, "fontBold", songsModel.boldFont);
        }
        const float size = getSkinFloat (widget, "fontSize", 14.0f);
        songsModel.font.setHeight (size);
        songsModel.boldFont.setHeight (size);
        songsModel.textColour = juce::Colour (parseSkinColour (widget.getStringAttribute ("fontColor")));
    }
    else if (name == "labelTitle")
    {
        if (auto label = makeLabel (widget, offset))
        {
            addNamed ("songsTitle", label.get());
            ownedWidgets.add (label.release());
        }
    }
    else if (name == "labelTitleArrow" && songsTitleArrow == nullptr)
    {
        songsTitleArrow = makeArrow (widget, offset);
        addNamed ("songsTitleArrow", songsTitleArrow.get());
    }
    else if (name == "editSearch" && editSearch == nullptr)
    {
        LabelProperties record;
        readLabelProperties (skin, &widget, record);
        record.bounds.translate (offset.x, offset.y);
        editSearch = std::make_unique<juce::TextEditor> (name);
        editSearch->setBounds (record.bounds);
        auto font = record.font;
        font.setHeight (record.fontSize > 0.0f ? record.fontSize : 14.0f);
        editSearch->setFont (font);
        editSearch->setColour (juce::TextEditor::textColourId, record.fontColor);
        editSearch->setColour (juce::TextEditor::backgroundColourId,
                               record.hasBackgroundColour ? record.backgroundColour : juce::Colours::white);
        editSearch->setColour (juce::TextEditor::outlineColourId, ssv::dividerColour);
        editSearch->setColour (juce::TextEditor::focusedOutlineColourId, ssv::labelOutline);
        editSearch->setColour (juce::CaretComponent::caretColourId, record.fontColor);
        editSearch->setColour (juce::TextEditor::highlightColourId, ssv::selectedRowColour);
        editSearch->setIndents (6, 0);
        editSearch->setJustification (juce::Justification::centredLeft);
        editSearch->setTextToShowWhenEmpty (record.emptyText.isNotEmpty() ? record.emptyText : juce::String ("Search"),
                                            ssv::dividerColour);
        editSearch->setInputRestrictions (songNameLength, printableAscii);
        editSearch->addListener (this);
        addNamed (name, editSearch.get());
    }
    else if (name == "btnSearchClear" && btnSearchClear == nullptr)
    {
        DrawableButtonProperties record;
        readDrawableButtonProperties (skin, &widget, record);
        record.bounds.translate (offset.x, offset.y);
        btnSearchClear = createQVLDrawableButton (record);
        if (btnSearchClear != nullptr)
        {
            btnSearchClear->setWantsKeyboardFocus (false);
            btnSearchClear->addListener (this);
            addNamed (name, btnSearchClear.get());
        }
    }
}

void SongSetListDlg::buildSectionsWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const auto offset = ssv::panelOrigin;
    const auto rowOffset = [offset] (int row) { return offset.translated (0, sectionRowSpacing * row); };

    if (name == "group")
    {
        ControlFieldProperties record;
        readControlFieldProperties (skin, &widget, record);
        record.bounds.translate (offset.x, offset.y);
        if (auto field = createQVLControlField (record))
        {
            field->setInterceptsMouseClicks (false, false);
            addNamed ("sectionsGroup", field.get());
            ownedWidgets.add (field.release());
        }
    }
    else if (name == "labelHeaderArrow" && headerArrow == nullptr)
    {
        headerArrow = makeArrow (widget, offset);
        addNamed (name, headerArrow.get());
    }
    else if (name == "labelHeaderHelp" || name == "labelSongNum" || name == "labelSongName" || name == "labelSectionNum"
             || name == "labelSectionName" || name == "labelSectionPreset")
    {
        if (auto label = makeLabel (widget, offset))
        {
            addNamed (name, label.get());
            ownedWidgets.add (label.release());
        }
    }
    else if ((name == "editSongNum" && editSongNum == nullptr) || (name == "editSongName" && editSongName == nullptr))
    {
        auto& label = name == "editSongNum" ? editSongNum : editSongName;
        label = makeLabel (widget, offset);
        if (label != nullptr)
        {
            if (name == "editSongNum")
            {
                // The number typed only selects a row of the table.
                makeEditable (*label, 3, "0123456789");
                label->setChoicePlaceOwner (&choiceplace::unitFreeOwner());
            }
            else
            {
                makeEditable (*label, songNameLength, printableAscii);
            }
            addNamed (name, label.get());
        }
    }
    else if (name == "lineHeader" || name == "lineSongSection")
    {
        LineProperties record;
        readLineProperties (skin, &widget, record);
        record.bounds.translate (offset.x, offset.y);
        if (auto line = createQVLLine (record))
        {
            line->setInterceptsMouseClicks (false, false);
            addNamed (name, line.get());
            ownedWidgets.add (line.release());
        }
    }
    else if (name == "btns")
    {
        PaintedButtonProperties record;
        readPaintedButtonProperties (skin, &widget, record);
        for (int i = 0; i < songSectionCount; ++i)
        {
            auto properties = record;
            properties.bounds.translate (rowOffset (i).x, rowOffset (i).y);
            properties.labelText = juce::String (i + 1);
            auto& button = sections[(size_t) i].button;
            button = createQVLPaintedButton (properties);
            if (button == nullptr)
                continue;
            button->setButtonText (juce::String (i + 1));
            button->setWantsKeyboardFocus (false);
            button->addListener (this);
            addNamed (juce::String::formatted ("btns%d", i + 1), button.get());
        }
    }
    else if (name == "arrows")
    {
        for (int i = 0; i < songSectionCount; ++i)
        {
            auto& arrow = sections[(size_t) i].arrow;
            arrow = makeArrow (widget, rowOffset (i));
            addNamed (juce::String::formatted ("arrows%d", i + 1), arrow.get());
        }
    }
    else if (name == "editSectionName")
    {
        for (int i = 0; i < songSectionCount; ++i)
        {
            auto& label = sections[(size_t) i].name;
            label = makeLabel (widget, rowOffset (i));
            if (label == nullptr)
                continue;
            makeEditable (*label, songNameLength, printableAscii);
            addNamed (juce::String::formatted ("editSectionName%d", i + 1), label.get());
        }
    }
    else if (name == "labelPresetTag" || name == "labelSceneTag" || name == "labelPresetName" || name == "labelSceneName")
    {
        for (int i = 0; i < songSectionCount; ++i)
        {
            auto& row = sections[(size_t) i];
            auto& label = name == "labelPresetTag" ? row.presetTag
                          : name == "labelSceneTag" ? row.sceneTag
                          : name == "labelPresetName" ? row.presetName
                                                      : row.sceneName;
            label = makeLabel (widget, rowOffset (i));
            addNamed (name + juce::String (i + 1), label.get());
        }
    }
    else if (name == "ddPreset" || name == "ddScene")
    {
        ParamControlProperties record;
        readParamControlProperties (skin, &widget, record);
        for (int i = 0; i < songSectionCount; ++i)
        {
            auto properties = record;
            properties.bounds.translate (rowOffset (i).x, rowOffset (i).y);
            auto& dropDown = name == "ddPreset" ? sections[(size_t) i].preset : sections[(size_t) i].scene;
            dropDown = createK3DropDownCtrl (properties);
            if (dropDown == nullptr)
                continue;
            dropDown->setEventTag();
            dropDown->setChoicePlaceOwner (&sectionPlace);
            dropDown->addChangeListener (this);
            if (name == "ddScene")
                dropDown->setPopupListener (this);
            addNamed (name + juce::String (i + 1), dropDown.get());
        }
    }
}

void SongSetListDlg::buildTables()
{
    songPicker = std::make_unique<PickerWindow> (contentWidth, contentHeight, "SetListSongsPicker", skin);
    songPicker->setName ("SetListSongsPicker");
    addChildComponent (*songPicker);

    setListTable = std::make_unique<SetListTable>();
    setListTable->setName ("setListTable");
    setListTable->listener = this;
    auto& setModel = setListTable->getSetListModel();
    setModel.owner = this;
    setModel.font = setListFont;
    setModel.textColour = setListTextColour;
    setListTable->setBounds (147, 71, 232, 832);
    setListTable->setColour (juce::ListBox::backgroundColourId, ssv::listColour);
    setListTable->setOutlineThickness (0);
    addNamed ("setListTable", setListTable.get());

    songsLook = std::make_unique<juce::LookAndFeel_V4>();
    songsLook->setColour (juce::ListBox::backgroundColourId, ssv::listColour);
    songsLook->setColour (juce::ScrollBar::thumbColourId, ssv::thumbColour);
    songsLook->setColour (juce::ScrollBar::trackColourId, ssv::listColour);
    songsTable = std::make_unique<juce::TableListBox> ("songsTable", &songsModel);
    songsTable->setLookAndFeel (songsLook.get());
    songsTable->setRowHeight (SetListTable::rowHeight);
    songsTable->setHeaderHeight (0);
    songsTable->getHeader().setVisible (false);
    songsTable->getHeader().addColumn ("NUM", 1, 58, 58, 58, juce::TableHeaderComponent::notResizableOrSortable);
    songsTable->getHeader().addColumn ("NAME", 2, 156, 156, 156, juce::TableHeaderComponent::notResizableOrSortable);
    songsTable->setColour (juce::ListBox::backgroundColourId, ssv::listColour);
    songsTable->setOutlineThickness (0);
    songsTable->setBounds (441, 71, 232, 832);
    addNamed ("songsTable", songsTable.get());

    if (songPicker != nullptr)
        songPicker->toFront (false);
    if (progressBar != nullptr)
        progressBar->toFront (false);
}

//==============================================================================
// Painting and scaling.

void SongSetListDlg::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.fillAll (juce::Colour (0x7f000000));
    g.setColour (ssv::panelColour);
    g.fillRoundedRectangle (panelBounds.toFloat(), 6.0f);
    g.setColour (ssv::dividerColour);
    g.fillRect (397, 36, 2, 880);
    g.fillRect (691, 36, 2, 880);
}

void SongSetListDlg::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    if (btnClose != nullptr)
        btnClose->setScaleFactor (scaleFactor, false);
}

//==============================================================================
// Opening and closing.

void SongSetListDlg::show (uint8_t model)
{
    codec.setModel (model);

    toFront (false);
    setVisible (true);
    if (songsTable != nullptr)
    {
        songsTable->updateContent();
        if (songsTable->getSelectedRow() < 0)
            songsTable->selectRow (0);
    }

    if (deviceManager != nullptr)
    {
        deviceManager->addChangeListener (this);
        deviceManager->setSecondaryPollingEnabled (false);
        deviceManager->getFirmwareInfo (deviceInfo, false);

        juce::StringArray names;
        deviceManager->getPresetNames (names, false);
        DeviceInfo info;
        const bool haveInfo = deviceManager->getDeviceInfo (info);
        const auto expected = presetCountForModel (deviceInfo, haveInfo ? &info : nullptr);
        if ((uint32_t) names.size() == expected)
            rebuildLists();
        else if (! deviceManager->getOperation (OperationId::refreshPresetNames).isRunning() && deviceManager->isConnected())
            deviceManager->queueRefreshPresetNames();
    }

    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
}

void SongSetListDlg::close()
{
    if (deviceManager != nullptr)
    {
        deviceManager->setSecondaryPollingEnabled (true);
        deviceManager->removeChangeListener (this);
    }
    for (auto& row : sections)
        if (row.preset != nullptr)
            row.preset->closePicker();
    if (songPicker != nullptr)
        songPicker->closePicker();
    setVisible (false);
    setWantsKeyboardFocus (false);
}

PanelHost* SongSetListDlg::findHost() const
{
    return findParentComponentOfClass<PanelHost>();
}

PickerWindow* SongSetListDlg::findSharedPicker() const
{
    if (auto* host = findHost())
        return host->getPicker();
    return nullptr;
}

//==============================================================================
// Widgets.

bool SongSetListDlg::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

void SongSetListDlg::mouseDown (const juce::MouseEvent& event)
{
    mouseDownOnArrow (event.eventComponent);
}

void SongSetListDlg::mouseDownOnArrow (juce::Component* arrow)
{
    if (arrow == nullptr || ! arrow->isEnabled())
        return;
    if (arrow == setListTitleArrow.get())
        showSetListMenu();
    else if (arrow == numberArrow.get())
        showSetListChooser();
    else if (arrow == songsTitleArrow.get())
        showSongsMenu();
    else if (arrow == headerArrow.get())
        showSongMenu();
    else
        for (int i = 0; i < songSectionCount; ++i)
            if (arrow == sections[(size_t) i].arrow.get())
                showSectionMenu (i);
}

void SongSetListDlg::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == btnClose.get())
    {
        close();
        return;
    }
    if (button == helpTextLink.get())
    {
        Launcher::get().openUrl (ssv::helpUrl);
        return;
    }
    if (button == btnSearchClear.get())
    {
        if (editSearch != nullptr)
            editSearch->clear();
        applyFilter();
        return;
    }
    for (int i = 0; i < setListCount; ++i)
        if (button == setListButtons[(size_t) i].get())
        {
            selectSetList (i);
            return;
        }
    for (int i = 0; i < songSectionCount; ++i)
        if (button == sections[(size_t) i].button.get())
        {
            auditionSection (i);
            return;
        }
}

void SongSetListDlg::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == editSearch.get())
        applyFilter();
}

void SongSetListDlg::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor != editSearch.get())
        return;
    applyFilter();
    if (songsTable != nullptr)
        songsTable->grabKeyboardFocus();
}

void SongSetListDlg::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    textEditorReturnKeyPressed (editor);
}

void SongSetListDlg::labelEdited (QVLLabelComponent* label)
{
    if (label == nullptr)
        return;
    const auto text = label->getText();
    const int song = getSelectedSong();
    if (label == editSongNum.get())
    {
        selectSongNumber (text);
        return;
    }
    if (label == editSongName.get())
    {
        if (isSongNumber (song))
            writeName (songNameParameter (song), text);
        return;
    }
    for (int i = 0; i < songSectionCount; ++i)
        if (label == sections[(size_t) i].name.get())
        {
            if (isSongNumber (song))
                writeName (sectionNameParameter (song, i), text);
            return;
        }
}

void SongSetListDlg::selectSongNumber (const juce::String& text)
{
    if (songsTable == nullptr)
        return;
    const auto digits = text.trim();
    int row = 0;
    if (digits.isNotEmpty() && digits.containsOnly ("0123456789"))
        row = digits.length() > 4 ? songCount - 1 : digits.getIntValue() - 1;
    row = juce::jlimit (0, songCount - 1, row);
    row = juce::jmin (row, juce::jmax (0, songsModel.getNumRows() - 1));
    songsTable->selectRow (row);
}

void SongSetListDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;
    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
    {
        if (deviceManager->getEvent (nullptr, nullptr) == 20)
            rebuildLists();
        return;
    }
    if (source == static_cast<juce::ChangeBroadcaster*> (songPicker.get()))
    {
        juce::Array<int32_t> ids;
        const int result = songPicker->getResult (ids);
        songPicker->closePicker();
        // The song goes into the slot the picker was opened for, while the
        // dialog still shows its set list on the same unit.
        const int list = pickerSetList, row = pickerSlot;
        const auto place = std::move (pickerPlace);
        pickerSetList = pickerSlot = -1;
        if (result == PickerWindow::resultPicked && ! ids.isEmpty() && isSongNumber (ids[0]) && isSetListSlot (row)
            && place != nullptr && setListStayed (*place, list))
            writeValue (setListSlotParameter (list, row), ids[0] + 1);
        return;
    }
    if (source == static_cast<juce::ChangeBroadcaster*> (editNumber.get()) && editNumber != nullptr)
    {
        if (editNumber->getValue() != 10)
            return;
        const auto text = editNumber->getEnteredText().trim();
        if (text.length() == 1 && text.containsOnly ("1234"))
            selectSetList (text.getIntValue() - 1);
        editNumber->setDisplayText (juce::String::formatted ("%d", getCurrentSetList() + 1));
        return;
    }
    if (source == static_cast<juce::ChangeBroadcaster*> (editName.get()) && editName != nullptr)
    {
        if (editName->getValue() == 10)
            writeName (setListNameParameter (getCurrentSetList()), editName->getEnteredText());
        return;
    }

    const int song = getSelectedSong();
    for (int i = 0; i < songSectionCount; ++i)
    {
        auto& row = sections[(size_t) i];
        for (auto* dropDown : { row.preset.get(), row.scene.get() })
        {
            if (dropDown == nullptr || source != static_cast<juce::ChangeBroadcaster*> (dropDown))
                continue;
            const int code = dropDown->getValue();
            if (code != 2 && code != 4)
                return;
            int id = 0;
            if (! dropDown->getItemIdAt (dropDown->getPendingIndex(), id) || ! isSongNumber (song))
                return;
            const int current = currentSongHold.currentValue;
            if (! isSongNumber (current))
                return;
            if (dropDown == row.preset.get())
                writeValue (sectionPresetParameter (current, i), id);
            else
                writeValue (sectionSceneParameter (current, i), id);
            return;
        }
    }
}

void SongSetListDlg::dropDownAboutToOpen (K3DropDownCtrl& dropDown)
{
    for (int i = 0; i < songSectionCount; ++i)
        if (&dropDown == sections[(size_t) i].scene.get())
            fillSceneList (i);
}

void SongSetListDlg::setControlsEnabled (bool enabled)
{
    controlsEnabled = enabled;
    juce::Array<juce::Component*> controls { setListTitleArrow.get(), numberArrow.get(), editNumber.get(), editName.get(),
                                             setListTable.get(), songsTable.get(), songsTitleArrow.get(), editSearch.get(),
                                             btnSearchClear.get(), headerArrow.get(), editSongNum.get(), editSongName.get() };
    for (auto& button : setListButtons)
        controls.add (button.get());
    for (auto& row : sections)
        for (auto* c : std::initializer_list<juce::Component*> { row.button.get(), row.arrow.get(), row.name.get(),
                                                                row.preset.get(), row.scene.get() })
            controls.add (c);
    for (auto* control : controls)
        if (control != nullptr)
            control->setEnabled (enabled);
}

QVLPaintedButton* SongSetListDlg::getSetListButton (int index) const
{
    return isSetListNumber (index) ? setListButtons[(size_t) index].get() : nullptr;
}

QVLPaintedButton* SongSetListDlg::getSectionButton (int section) const
{
    return isSongSection (section) ? sections[(size_t) section].button.get() : nullptr;
}

K3DropDownCtrl* SongSetListDlg::getPresetDropDown (int section) const
{
    return isSongSection (section) ? sections[(size_t) section].preset.get() : nullptr;
}

K3DropDownCtrl* SongSetListDlg::getSceneDropDown (int section) const
{
    return isSongSection (section) ? sections[(size_t) section].scene.get() : nullptr;
}

QVLLabelComponent* SongSetListDlg::getSectionLabel (const juce::String& name, int section) const
{
    if (! isSongSection (section))
        return nullptr;
    const auto& row = sections[(size_t) section];
    if (name == "editSectionName")
        return row.name.get();
    if (name == "labelPresetName")
        return row.presetName.get();
    if (name == "labelSceneName")
        return row.sceneName.get();
    return nullptr;
}

//==============================================================================
// Writes and jobs.

void SongSetListDlg::writeValue (int paramId, int32_t value)
{
    ParamAddress address;
    address.effectId = songEffectId;
    address.paramId = (uint16_t) paramId;
    address.command = 9;
    address.value = (float) value;
    setParameter (address, false, nullptr);
    requestParameter (songEffectId, (uint16_t) paramId);
}

void SongSetListDlg::writeName (int firstParamId, const juce::String& name)
{
    setNameParameters (songEffectId, (uint16_t) firstParamId, name);
    requestParameterValue (songEffectId, (uint16_t) firstParamId);
}

SongSetListThread* SongSetListDlg::startJob()
{
    if (jobThread != nullptr)
        return nullptr;
    jobThread = std::make_unique<SongSetListThread> (deviceInfo);
    return jobThread.get();
}

void SongSetListDlg::selectSetList (int setList)
{
    if (! isSetListNumber (setList))
        return;
    writeValue (currentSetListParameter(), setList);
}

std::array<int32_t, setListSlotCount> SongSetListDlg::currentSlots() const
{
    std::array<int32_t, setListSlotCount> slots {};
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = slotHolds[i].currentValue;
    return slots;
}

juce::Array<int> SongSetListDlg::unreadSlots (int from, int to) const
{
    juce::Array<int> unread;
    for (int slot = juce::jmax (0, from); slot <= juce::jmin (setListSlotCount - 1, to); ++slot)
        if (slotHoldsList != getCurrentSetList() || ! slotHolds[(size_t) slot].isRead())
            unread.add (slot);
    return unread;
}

bool SongSetListDlg::slotsRead (int from, int to, const juce::String& outcome)
{
    return slotsRead (unreadSlots (from, to), outcome);
}

juce::String SongSetListDlg::slotsText (const juce::Array<int>& slots) const
{
    juce::StringArray numbers;
    for (const int slot : slots)
        numbers.add (juce::String (slot + 1));
    return (slots.size() == 1 ? "Slot " : "Slots ") + joinWithAnd (numbers)
           + juce::String::formatted (" of set list %d", getCurrentSetList() + 1);
}

bool SongSetListDlg::slotsRead (const juce::Array<int>& unread, const juce::String& outcome)
{
    if (unread.isEmpty())
        return true;
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                         slotsText (unread) + " could not be read from the unit: " + outcome);
    return false;
}

bool SongSetListDlg::unitStayed (const UnitPlace& place)
{
    auto* manager = applicationDeviceManager();
    if (place.stillConnected (manager))
        return true;
    tellPlaceMoved (manager, place);
    return false;
}

bool SongSetListDlg::setListStayed (const UnitPlace& place, int list)
{
    if (! unitStayed (place))
        return false;
    if (getCurrentSetList() == list)
        return true;
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                         juce::String ("The unit moved to another setlist while ")
                                             + entryOf (place.prompt).shownAs + " was open: nothing was changed.");
    return false;
}

void SongSetListDlg::writeSlots (const std::array<int32_t, setListSlotCount>& slots, int from, int to)
{
    writeSlots (getCurrentSetList(), slots, from, to);
}

void SongSetListDlg::writeSlots (int list, const std::array<int32_t, setListSlotCount>& slots, int from, int to)
{
    for (int slot = juce::jmax (0, from); slot <= juce::jmin (setListSlotCount - 1, to); ++slot)
        writeValue (setListSlotParameter (list, slot), slots[(size_t) slot]);
}

void SongSetListDlg::songDropped (int zone, int row)
{
    const int song = getSelectedSong();
    if (! isSongNumber (song) || ! isSetListSlot (row))
        return;
    if (zone == SetListTable::ontoRow)
    {
        writeValue (setListSlotParameter (getCurrentSetList(), row), song + 1);
        return;
    }
    if (zone != SetListTable::aboveRow && zone != SetListTable::belowRow)
        return;
    // The slots from the insertion on move down one place (the last falls
    // off): each is written from the value read before it, and only those.
    const int at = zone == SetListTable::aboveRow ? row : row + 1;
    if (! slotsRead (at, setListSlotCount - 2, "nothing was changed."))
        return;
    std::vector<int32_t> values (slotHolds.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = slotHolds[i].currentValue;
    values.insert (values.begin() + at, song + 1);
    std::array<int32_t, setListSlotCount> slots {};
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = values[i];
    writeSlots (slots, at, setListSlotCount - 1);
}

void SongSetListDlg::setListRowMoved (int zone, int fromRow, int toRow)
{
    if (! isSetListSlot (fromRow) || ! isSetListSlot (toRow))
        return;
    auto slots = currentSlots();
    const int list = getCurrentSetList();
    // Every slot written takes a value read from the two rows (an exchange)
    // or from the rows between them (a move).
    if (zone == SetListTable::ontoRow)
    {
        auto unread = unreadSlots (fromRow, fromRow);
        unread.addArray (unreadSlots (toRow, toRow));
        unread.sort();
        if (! slotsRead (unread, "nothing was changed."))
            return;
        writeValue (setListSlotParameter (list, fromRow), slots[(size_t) toRow]);
        writeValue (setListSlotParameter (list, toRow), slots[(size_t) fromRow]);
        return;
    }
    if (zone != SetListTable::aboveRow && zone != SetListTable::belowRow)
        return;
    if (! slotsRead (juce::jmin (fromRow, toRow), juce::jmax (fromRow, toRow), "nothing was changed."))
        return;
    std::vector<int32_t> values (slots.begin(), slots.end());
    const int32_t moved = values[(size_t) fromRow];
    const int at = zone == SetListTable::aboveRow ? toRow : toRow + 1;
    values.insert (values.begin() + at, moved);
    values.erase (values.begin() + (fromRow < at ? fromRow : fromRow + 1));
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = values[i];
    writeSlots (slots, juce::jmin (fromRow, toRow), juce::jmax (fromRow, toRow));
}

void SongSetListDlg::deleteSelectedSlot()
{
    deleteSlot (getCurrentSetList(), setListTable != nullptr ? setListTable->getSelectedRow() : -1);
}

void SongSetListDlg::deleteSlot (int list, int row)
{
    if (! isSetListSlot (row))
        return;
    if (auto* job = startJob())
        job->startDeleteSetListSlot (list, row);
}

void SongSetListDlg::pickSongForSlot()
{
    if (songPicker == nullptr || setListTable == nullptr)
        return;
    const int row = setListTable->getSelectedRow();
    int current = -1;
    if (isSetListSlot (row))
    {
        const int value = slotHolds[(size_t) row].currentValue;
        if (value >= 1 && value <= songCount)
            current = value - 1;
    }
    PickerItemList list;
    for (int song = 0; song < songCount; ++song)
    {
        auto item = std::make_unique<SLC_ITEM>();
        item->number = juce::String::formatted ("%0.3d  ", song + 1);
        item->name = songNameHolds[(size_t) song].text.trimEnd();
        item->id = song;
        item->hasBackground = true;
        item->background = (song & 1) != 0 ? ssv::evenRowColour : ssv::oddRowColour;
        list.items.add (item.release());
    }
    songPicker->setControlsVisible (false);
    songPicker->setSaveCancelShown (false);
    songPicker->setManageShown (false);
    songPicker->setRefreshShown (false);
    songPicker->setPushpinShown (false);
    songPicker->setTitle (true, "Select a song to add to the set list:", juce::Colours::white);
    // The song picked goes into the slot of the set list shown now, on the
    // unit there now: the picker stays open while the unit moves on.
    pickerSetList = getCurrentSetList();
    pickerSlot = row;
    pickerPlace = std::make_unique<UnitPlace> (UnitPlace::capture (BoundPrompt::setListSongPicker, applicationDeviceManager()));
    {
        const auto pickedFor = choicePlaceOf (*pickerPlace, applicationDeviceManager(), PlaceWidth::connection);
        UserPrompts::PlaceScope scope (pickedFor);
        songPicker->openPicker (this, list, current, false);
    }
}

void SongSetListDlg::showSlotMenu()
{
    if (setListTable == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem (1, "Delete");
    menu.addItem (2, "Select Song...");
    // The menu is about the selected slot of the set list shown when it
    // opens.
    const int row = setListTable->getSelectedRow();
    const int list = getCurrentSetList();
    auto* rowComponent = setListTable->getComponentForRowNumber (row);
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::setListSlotMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = ssv::showMenuAt (menu, rowComponent != nullptr ? rowComponent : setListTable.get());
    if (chosen != 0 && ! setListStayed (place, list))
        return;
    if (chosen == 1)
        deleteSlot (list, row);
    else if (chosen == 2)
        pickSongForSlot();
}

void SongSetListDlg::showSetListChooser()
{
    juce::PopupMenu menu;
    for (int i = 0; i < setListCount; ++i)
        menu.addItem (i + 1, juce::String::formatted ("Setlist %d: ", i + 1) + setListNameHolds[(size_t) i].text.trim(), true,
                      i == getCurrentSetList());
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::setListChooser, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = ssv::showMenuAt (menu, numberArrow.get());
    if (chosen != 0 && ! unitStayed (place))
        return;
    if (chosen >= 1 && chosen <= setListCount)
        selectSetList (chosen - 1);
}

void SongSetListDlg::showSetListMenu()
{
    auto rows = ssv::withDisabled (ssv::setListMenuTable, {});
    if (! setListClipboardFull)
        for (auto& row : rows)
            if (row.commandID == 5022)
                row.enabled = false;
    auto menu = ssv::menuOf (rows);
    menu.addSeparator();
    menu.addSectionHeader (setListClipboardFull ? juce::String::formatted ("[Clipboard: Setlist %d]", setListClipboardSource + 1)
                                                : juce::String ("[Clipboard empty]"));
    // The set list the menu is about is the one shown when it opens.
    const int list = getCurrentSetList();
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::setListMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = ssv::showMenuAt (menu, setListTitleArrow.get());
    // A command with a question of its own is checked after it.
    if (chosen != 0 && chosen != 5020 && chosen != 5025 && ! setListStayed (place, list))
        return;
    switch (chosen)
    {
        case 5020:
            if (ssv::ask ("Are you sure you want to clear the current setlist?")
                && setListStayed (place, list))
                if (auto* job = startJob())
                    job->startClearSetList (list);
            break;
        case 5021:
            if (! slotsRead (0, setListSlotCount - 1, "nothing was copied."))
                break;
            setListClipboardSource = list;
            setListClipboard = currentSlots();
            setListClipboardFull = true;
            break;
        case 5022:
            if (setListClipboardFull)
                writeSlots (list, setListClipboard, 0, setListSlotCount - 1);
            break;
        case 5023:
            if (auto* job = startJob())
                job->startExportSetLists (list);
            break;
        case 5024:
            if (auto* job = startJob())
                job->startExportSetLists (-1);
            break;
        case 5025:
            importSetLists();
            break;
        default:
            break;
    }
}

void SongSetListDlg::showSongsMenu()
{
    const auto menu = ssv::menuOf (ssv::withDisabled (ssv::songsMenuTable, {}));
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::songsMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = ssv::showMenuAt (menu, songsTitleArrow.get());
    if (chosen != 0 && chosen != 5017 && chosen != 5019 && ! unitStayed (place))
        return;
    switch (chosen)
    {
        case 5018:
            if (auto* job = startJob())
                job->startExportSongs();
            break;
        case 5019:
            importSongs();
            break;
        case 5017:
            if (ssv::ask ("Are you sure you want to clear all songs?") && unitStayed (place))
                if (auto* job = startJob())
                    job->startClearSongs();
            break;
        default:
            break;
    }
}

void SongSetListDlg::showSongMenu()
{
    const int song = getSelectedSong();
    if (! isSongNumber (song))
        return;
    auto menu = ssv::menuOf (songClipboardFull ? ssv::withDisabled (ssv::songMenuTable, {})
                                               : ssv::withDisabled (ssv::songMenuTable, { 5016 }));
    menu.addSeparator();
    menu.addSectionHeader (songClipboardFull ? "[Clipboard: " + songClipboard.name.trim() + "]"
                                             : juce::String ("[Clipboard empty]"));
    juce::Component* target = headerArrow.get();
    if (songsTable != nullptr)
        if (auto* row = songsTable->getComponentForRowNumber (songsTable->getSelectedRow()))
            if (row->isShowing())
                target = row;
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::songMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = ssv::showMenuAt (menu, target);
    if (chosen != 0 && chosen != 5014 && ! unitStayed (place))
        return;
    switch (chosen)
    {
        case 5014:
            if (ssv::ask ("Are you sure you want to clear the current song?") && unitStayed (place))
                if (auto* job = startJob())
                    job->startClearSong (song);
            break;
        case 5015:
            if (auto* job = startJob())
                job->startReadSong (song);
            break;
        case 5016:
            if (songClipboardFull)
                if (auto* job = startJob())
                    job->startWriteSong (song, songClipboard);
            break;
        default:
            break;
    }
}

void SongSetListDlg::showSectionMenu (int section)
{
    if (! isSongSection (section))
        return;
    const auto menu = ssv::menuOf (ssv::withDisabled (ssv::sectionMenuTable, { 5001 + section, 5007 + section }));
    // The song the menu is about is the one selected when it opens.
    const int song = getSelectedSong();
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::sectionMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = ssv::showMenuAt (menu, sections[(size_t) section].arrow.get());
    if (chosen == 0 || ! isSongNumber (song) || ! unitStayed (place))
        return;
    if (chosen >= 5001 && chosen <= 5006)
    {
        if (auto* job = startJob())
            job->startCopySection (song, section, chosen - 5001);
    }
    else if (chosen >= 5007 && chosen <= 5012)
    {
        if (auto* job = startJob())
            job->startSwapSections (song, section, chosen - 5007);
    }
    else if (chosen == 5013)
    {
        if (auto* job = startJob())
            job->startSetAllSectionPresets (song, sectionPresetHolds[(size_t) section].currentValue);
    }
    else if (chosen == 5000)
    {
        if (auto* job = startJob())
            job->startClearSection (song, section);
    }
}

//==============================================================================
// Songs table, search and selection.

void SongSetListDlg::applyFilter()
{
    songsModel.setFilter (editSearch != nullptr ? editSearch->getText() : juce::String());
    if (songsTable == nullptr)
        return;
    songsTable->updateContent();
    songsTable->repaint();
    if (songsTable->getSelectedRow() < 0)
        songsTable->selectRow (0);
    else
        songSelectionChanged();
}

int SongSetListDlg::getSelectedSong() const
{
    if (songsTable == nullptr)
        return -1;
    const int row = songsTable->getSelectedRow();
    if (row < 0 || row >= songsModel.rowCount())
        return -1;
    return songsModel.rowToSong (row);
}

void SongSetListDlg::songSelectionChanged()
{
    currentSongHold.previousValue = currentSongHold.currentValue;
    currentSongHold.currentValue = getSelectedSong();
    ++currentSongHold.updateCount;
    currentSongHold.held = false;
}

//==============================================================================
void SongSetListDlg::SongsModel::setFilter (const juce::String& text)
{
    filter = text;
    filtered.clearQuick();
    for (int song = 0; song < songCount; ++song)
        if (filter.isEmpty() || names[(size_t) song].contains (filter))
            filtered.add (song);
}

int SongSetListDlg::SongsModel::rowToSong (int row) const
{
    if (row < 0)
        return 0;
    if (filter.isEmpty())
        return row;
    return row < filtered.size() ? filtered[row] : 0;
}

int SongSetListDlg::SongsModel::getNumRows()
{
    return rowCount();
}

void SongSetListDlg::SongsModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    g.fillAll (selected ? ssv::selectedRowColour : ((row & 1) != 0 ? ssv::oddRowColour : ssv::evenRowColour));
}

void SongSetListDlg::SongsModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const int song = rowToSong (row);
    if (! isSongNumber (song))
        return;
    g.setFont (font);
    g.setColour (textColour);
    if (column == 1)
    {
        g.drawText (juce::String::formatted ("%0.3d", song + 1), 0, 0, width, height, juce::Justification::centred, true);
    }
    else if (column == 2)
    {
        auto text = names[(size_t) song].trim();
        if (text.isEmpty())
            text = "<Empty>";
        g.drawText (text, 0, 0, width, height, juce::Justification::centredLeft, true);
    }
}

void SongSetListDlg::SongsModel::cellClicked (int, int, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && owner != nullptr && owner->getSongsTable() != nullptr
        && owner->getSetListTable() != nullptr)
        owner->showSongMenu();
}

void SongSetListDlg::SongsModel::selectedRowsChanged (int)
{
    if (owner != nullptr)
        owner->songSelectionChanged();
}

juce::var SongSetListDlg::SongsModel::getDragSourceDescription (const juce::SparseSet<int>&)
{
    return juce::String ("SongTable");
}
