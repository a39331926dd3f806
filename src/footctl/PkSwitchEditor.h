#pragma once

#include "controls/BoundPrompts.h"
#include "controls/FootswitchCtrl.h"
#include "device/engine/DeviceStateRecords.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/IdentificationMessages.h"
#include "editor/EditHold.h"
#include "footctl/PkFunctionFields.h"
#include "footctl/PkLayoutData.h"
#include "footctl/PkLayoutFile.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class K3DeviceManager;
class K3DropDownCtrl;
class K3SkinManager;
class K3GlobalConfiguration;
class K3ControlManager;
class PanelHost;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class QVLPaintedDropDown;
class TarqonReadout;
class TextStore;

// The foot-controller layout page: one of the unit's nine layouts of twelve
// switches at a time, with the layout choice and name, the switches as the
// controller shows them, and the editor of the selected switch.
//
// The main content builds it once, hidden, and shows it as a page below the
// control strip. While shown it is active: it reads what it shows from the
// unit on the main window's tick (Foot Controller effect 199, per-preset
// effect 200 and a few Global values), sends every edit at once, and follows
// the unit's EZ mode, in which a player at the controller drives the page.
//
// The page's pieces live in six files: construction from the skin
// (PkSwitchEditor.cpp), the reading schedule (PkSwitchEditorLink.cpp), the
// replies (PkSwitchEditorReplies.cpp), the reactions to widgets, layouts,
// views, show-edits links and EZ mode (PkSwitchEditorEvents.cpp), editing
// the current switch: fields, rings, override and drag
// (PkSwitchEditorFields.cpp), and the menus, clipboards and layout files
// (PkSwitchEditorMenus.cpp). The field logic it shares with the per-preset
// page is PkFunctionFields.
//
// Message thread only.
class PkSwitchEditor : public juce::Component,
                       public juce::ChangeListener,
                       public juce::Button::Listener,
                       public FootswitchCtrl::DragListener,
                       public QVLResizableComponent,
                       public K3ComponentComm,
                       public ChoicePlaceOwner
{
public:
    static constexpr uint16_t effectGlobal = 1;
    static constexpr uint16_t effectFootController = 199;
    static constexpr uint16_t effectPresetPk = 200;
    static constexpr int numLayouts = 9;
    static constexpr int numSwitches = 12;
    static constexpr int numControllers = 4;
    static constexpr int numValues = 6;
    static constexpr int numSwatches = 11;
    static constexpr int masterLayout = 8;
    static constexpr uint32_t holdLengthMs = 3000;
    // A refresh pass waits while this many requests wait in the transport.
    static constexpr int maxQueuedRequests = 20;
    static constexpr int layoutNameLength = 32;
    static constexpr int maxLayoutNameCharacters = 31;
    static constexpr int customLabelCharacters = 10;
    static const juce::Rectangle<int> baseBounds;
    // The alpha of a switch the controller does not show in the mode and view.
    static constexpr float dimmedAlpha = 171.0f / 255.0f;

    // Parameters of the Foot Controller block (199) the page reads itself.
    enum FootParam : uint16_t
    {
        paramEzMode = 2232,
        paramEzController = 2233,
        paramEzSwitch = 2234,
        paramEzSwitchSince0605 = 2235,
        paramEzControllerCount = 2236,
        paramControllerLayout = 2237,   // + controller 0..3
        paramEzLayout = 4617,
        paramEzSwitchCount = 4726,      // + controller 0..3
        paramSelectedLayout = 5602,
        paramSwitchTexts = 5603,        // + switch 0..11
        paramEzView = 5652
    };

    // The owner gives the dialogs and the shared list picker; null in tests
    // that build the page alone.
    explicit PkSwitchEditor (PanelHost* owner);
    ~PkSwitchEditor() override;

    //==========================================================================
    // Page protocol (the main content shows and hides the page).
    virtual void activate();
    virtual void deactivate();
    bool isActive() const noexcept { return active; }

    // The main window's tick: a refresh pass when one is due, then the
    // replies.
    void refreshFromDevice();

    // Information box of text key 124 (which 1) or 125 (which 0).
    void showHelpText (int which);

    //==========================================================================
    // Layouts, switches, views.
    void selectLayout (int layout, bool force);
    void selectSwitch (int switchIndex);
    void resetSwitchHolds();
    void chooseLayout (int layout);
    void chooseView (int newView);
    void setShowAsMode (int mode);
    void setView (int newView);
    void arrangeSwitches();
    void setDisplayMode (int mode);
    void onShowAsChanged();
    void rebuildShowEdits();
    void sendShowEdits();
    void updateEzMode();
    void updateEzModeControls();
    void renameLayout();

    //==========================================================================
    // Editing the current switch (PkSwitchEditorFields.cpp).
    void sendChosenValue (K3DropDownCtrl& dropDown);
    void setRingColour (QVLPaintedButton& swatch);
    void setOverride (int value);
    void openPerPresetSwitch (bool tap);
    void openOverrideSwitch();
    // Opens the per-preset page on per-preset switch 0..23 (the page only,
    // for any other index).
    void openPerPresetPage (int presetSwitch);
    void openLayoutLinks();
    void dismissOverlay();
    void updateOverrideArea();
    void updateRingColour (int switchIndex);
    void rebuildFunctionFields (bool tap);
    void updateFunctionFields (bool tap);
    void updateCustomLabelField (bool tap);
    void limitChannelLists (bool tap, int valueIndex);
    int defaultRingColour (int category, int function) const;

    //==========================================================================
    // Menus, clipboards, import and export (PkSwitchEditorMenus.cpp).
    void resetFunction (bool tap);
    void copyFunction (bool tap);
    void pasteFunction (bool tap);
    void showLayoutMenu();
    void showLayoutListMenu();
    void showSwitchMenu (juce::Component* component);
    // The end of a layout copy the user asked to export: posts the chooser.
    void exportLayouts();
    // Asks where to save the layouts read (asking before a file is
    // replaced) and writes them.
    void saveExportedLayouts (const juce::File& initial, const juce::Array<PkLayoutData>& layouts,
                              const PkLayoutDeviceInfo& unit);
    // An export asked for whose layouts have not come yet ends here, and the
    // user is told that nothing was saved.
    void dropWantedExport();
    void importLayouts (bool all);
    // Imports into the layout a question was asked about (-1: every layout).
    void importLayouts (bool all, int askedLayout);
    // Whether the page still shows the layout and switch a menu, question or
    // chooser was opened on (-1: any), with the unit there; else tells the
    // user once that nothing was done.
    bool stillShows (BoundPrompt prompt, int layout, int switchIndex, const juce::String& nothingDone);
    bool showsStill (int layout, int switchIndex) const;
    // A choice or typed text of the page's fields acts on the layout (and,
    // for the switch's fields, the switch) shown when it opens, on the unit
    // connected then: in EZ mode and with show-edits on the page follows
    // the unit to another layout meanwhile.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;
    // The result of a finished switch copy becomes the switch clipboard.
    void takeSwitchClipboard();

    // The menus' item ids.
    enum MenuItem
    {
        menuCopySwitch = 1, menuPasteSwitch, menuResetSwitch, menuCopyOverride, menuPasteOverride, menuClearOverride,
        menuCopyLayout = 11, menuPasteLayout, menuClearLayout, menuClearAllLayouts, menuImportLayout,
        menuExportLayout, menuImportAllLayouts, menuExportAllLayouts
    };

    // Clipboards and held values, for tests.
    bool hasSwitchClipboard() const noexcept { return switchClipboard.tap.valid && switchClipboard.hold.valid; }
    bool hasLayoutClipboard() const noexcept { return layoutClipboard.valid; }
    int getOverrideClipboard() const noexcept { return overrideClipboard; }
    bool hasFunctionClipboard() const noexcept { return functionClipboard.filled; }
    int getOverride (int switchIndex) const;
    // The effective ring colour last given to the footswitch of the switch
    // (-1 before one was computed).
    int getEffectiveRing (int switchIndex) const;
    bool isOverlayShown() const;

    // The footswitch texts of one switch from its held values.
    void updateSwitchLabels (int switchIndex);
    // Fills a category drop-down from the control manager's items of the
    // parameter.
    void fillCategoryList (K3DropDownCtrl* dropDown, uint16_t paramId);

    //==========================================================================
    // Replies (the communication part hands them over on the tick).
    void parameterValueReceived (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;

    //==========================================================================
    // State, for the shell and tests.
    int getCurrentLayout() const noexcept { return currentLayout; }
    int getCurrentSwitch() const noexcept { return currentSwitch; }
    int getShowAsMode() const noexcept { return showAsMode; }
    int getView() const noexcept { return view; }
    int getDisplayMode() const noexcept { return displayMode; }
    bool isEzModeOn() const noexcept { return ezMode.currentValue == 1; }
    bool isShowEditsActive() const noexcept { return showEditsActive; }
    const juce::String& getLayoutName (int layout) const;
    bool isRereadPending() const noexcept { return rereadAll; }
    // Refresh passes run since construction.
    int getRefreshPassCount() const noexcept { return passCount; }

    FootswitchCtrl* getFootswitch (int widget) const;
    QVLPaintedButton* getLayoutButton (int index) const;   // 0..7, 8 "9/Master"
    QVLPaintedButton* getViewButton (int index) const;
    QVLPaintedButton* getShowEditsButton (int index) const;
    QVLPaintedButton* getButton (const juce::String& name) const;
    QVLDrawableButton* getDrawableButton (const juce::String& name) const;
    K3DropDownCtrl* getDropDown (const juce::String& name) const;
    QVLPaintedDropDown* getShowAsDropDown() const;
    TarqonReadout* getLayoutNumberField() const noexcept { return editLayoutNumber.get(); }
    TarqonReadout* getLayoutNameField() const noexcept { return editLayoutName.get(); }
    QVLLabelComponent* getLabel (const juce::String& name) const;

    //==========================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void switchDropped (FootswitchCtrl* source, FootswitchCtrl* target, int mode) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    // One switch of the current layout as the refresh reads it.
    struct SwitchHolds
    {
        EditHold texts;          // text: tap LCD text, secondText: hold LCD text
        EditHold ring;
        EditHold tapCategory, tapFunction, holdCategory, holdFunction;
        EditHold tapValue1, holdValue1;
        EditHold override_;      // per-preset switch 0..23, -1 none
        EditHold presetCategory, presetFunction;
        bool definitionWanted = false;
        bool definitionAsked = false;
    };

    // The tap or hold column of the current switch.
    using ColumnHolds = PkFunctionFields::Holds;

    // A show-edits link: a controller's layout or view parameter.
    struct Link
    {
        uint16_t effectId = 0;
        int paramId = -1;
        EditHold value;
        int skip = 0;
    };

    // A held single value of the page (Global or EZ-mode) with its address.
    struct Watched
    {
        uint16_t effectId = 0;
        uint16_t paramId = 0;
        EditHold hold;
    };

    //==========================================================================
    // Construction (PkSwitchEditor.cpp).
    void readSkin();
    void readLayoutsSection (const juce::XmlElement& section);
    void readSwitchesSection (const juce::XmlElement& section);
    void readFunctionsSection (const juce::XmlElement& section);
    void createLayoutButtons (const juce::XmlElement& element);
    void createFunctionDropDowns (const juce::XmlElement& section, const juce::XmlElement& props);
    void createColourButtons (const juce::XmlElement& section, const juce::XmlElement& props);
    void createFootswitches();
    void setFocusOrder();
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& element, juce::Point<int> origin, bool fit);
    std::unique_ptr<QVLPaintedButton> makePaintedButton (const juce::XmlElement& element, juce::Point<int> origin);
    std::unique_ptr<QVLDrawableButton> makeDrawableButton (const juce::XmlElement& element, juce::Point<int> origin);
    std::unique_ptr<TarqonReadout> makeReadout (const juce::XmlElement& element, int maximumLength,
                                                const juce::String& allowed);
    K3DropDownCtrl* findFunctionDropDown (const juce::String& name) const;
    // Which value fields of a column show (the function's own values).
    std::array<bool, PkFunctionFields::numValues> shownValues (bool tap) const;
    // Whether all a copy of the column takes was read from the unit.
    bool isColumnRead (bool tap) const;
    ColumnHolds& column (bool tap) noexcept { return tap ? tapColumn : holdColumn; }
    PkFunctionFields::Fields fieldsOf (bool tap) const;
    void takeColumnValue (bool tap, int id, int32_t number);
    int globalValue (int paramId) const;

    //==========================================================================
    // Reading schedule (PkSwitchEditorLink.cpp).
    void refreshPass (uint32_t now);
    bool due (uint16_t effectId, EditHold& hold);
    bool dueByCounters (EditHold& hold);
    void askValue (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now);
    void askValueAndText (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now);
    void askColumn (bool tap, uint32_t now);
    void askSwitch (int switchIndex, uint32_t now);
    void askEzValues (uint32_t now);
    bool isLinkReadable() const;

    //==========================================================================
    // Replies (PkSwitchEditorReplies.cpp).
    static bool receive (EditHold& hold, int32_t value);
    static bool isNewOrChanged (const EditHold& hold) noexcept;
    Watched* findWatched (uint16_t effectId, uint16_t paramId);
    void followShowEdits (uint16_t effectId, uint16_t paramId, int32_t value);
    void takeSwitchTexts (int switchIndex, const ParamValue& value);
    void takeGlobal (uint16_t paramId, int32_t value);

    //==========================================================================
    // Events (PkSwitchEditorEvents.cpp).
    void handleWidgetEvent (QVLEffectParam& widget);
    void handleDeviceEvent();
    void sendValue (uint16_t effectId, uint16_t paramId, float value, bool coalesce, int command = 9);
    void sendDropDownStep (K3DropDownCtrl& dropDown, int event);
    void showInformation (int textKey);
    int layoutButtonIndex (const juce::Component* component) const;
    void lightViewButton();

    //==========================================================================
    PanelHost* owner = nullptr;
    K3DeviceManager* device = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    K3ControlManager* controlManager = nullptr;
    TextStore* textStore = nullptr;
    K3SkinManager* skinManager = nullptr;

    int currentLayout = -1;
    int currentSwitch = -1;
    int showAsMode = 3;
    int view = 0;
    int displayMode = 0;
    bool overlayDismissed = false;
    bool rereadAll = false;
    bool active = false;
    bool showEditsActive = false;
    FirmwareVersion firmware;
    uint8_t modelByte = 0;

    PresetState previousState;
    bool previousStateKept = false;
    uint32_t lastPassTime = 0;
    int passCount = 0;

    std::array<SwitchHolds, numSwitches> switches;
    ColumnHolds tapColumn, holdColumn;
    std::array<EditHold, numLayouts> layoutNames;
    std::array<juce::String, numLayouts> layoutNameTexts;
    std::array<EditHold, 24> presetRings;
    // Global 67, 6105..6111, 7502, 14645..14647, and the PK-6 order where
    // the unit names it.
    juce::OwnedArray<Watched> globals;
    Watched pk6Order;
    bool pk6OrderNamed = false;
    uint16_t pressedSwitchParam = paramEzSwitch;
    int viewParamBase = -1;

    // EZ mode: its switch and what the unit reports while it is on.
    EditHold ezMode, ezController, ezControllerCount, ezSwitchCount, ezLayout, ezView, ezPressed;
    // What was last applied, so a report is acted on once.
    int ezAppliedController = 4, ezAppliedSwitch = 12, ezAppliedLayout = 9, ezAppliedView = 2,
        ezAppliedSwitchCount = 13;

    std::array<Link, numControllers> layoutLinks, viewLinks;

    // Skin.
    BoxProperties layoutsBackground, layoutNameFrame, switchesBackground, functionsBackground;
    juce::Point<int> functionsOrigin;
    juce::StringArray ringImages;
    juce::String selectionImage;
    juce::Rectangle<int> selectionPlacement;

    // Widgets.
    std::unique_ptr<QVLLabelComponent> labelLayoutsTitle, labelShowEdits, labelEzMode, labelEzModeHelp;
    std::unique_ptr<QVLPaintedButton> btnFSConfig, btnCsMidi, btnDevices, btnEZMode, btnLayoutMaster;
    std::array<std::unique_ptr<QVLPaintedButton>, numControllers> btnShowEdits;
    std::unique_ptr<QVLDrawableButton> btnShowEditsHelp, btnLayoutUp, btnLayoutDown, btnEditMenu, btnLayoutMenu;
    std::unique_ptr<TarqonReadout> editLayoutNumber, editLayoutName;
    std::array<std::unique_ptr<QVLPaintedButton>, 8> layoutButtons;

    std::unique_ptr<QVLLabelComponent> labelSwitchesTitle, labelShowCount, labelShowFunction, labelShowView;
    std::unique_ptr<QVLDrawableButton> btnSwitchMenu, btnShowAsHelp;
    std::unique_ptr<K3DropDownCtrl> ddShowAs;
    std::unique_ptr<QVLPaintedButton> btnShow3, btnShow6, btnShow12, btnFunctionLcd, btnFunctionFuncs;
    std::array<std::unique_ptr<QVLPaintedButton>, 4> btnViews;

    juce::OwnedArray<QVLLabelComponent> functionLabels;
    std::unique_ptr<QVLLabelComponent> labelOverrideHelp, labelLayoutLinksHelp, labelPPOverlay, labelOverride;
    std::unique_ptr<QVLPaintedButton> btnLayoutLinks, btnOverrideEdit, btnOverrideClear, btnTapClear, btnTapCopy,
        btnTapPaste, btnHoldClear, btnHoldCopy, btnHoldPaste, btnColorOff, btnColorDefault, btnTapPPEdit,
        btnHoldPPEdit, btnPPOverlayDismiss;
    std::unique_ptr<K3DropDownCtrl> ddOverride;
    juce::OwnedArray<K3DropDownCtrl> functionDropDowns;
    juce::OwnedArray<QVLPaintedButton> swatches;

    std::array<std::unique_ptr<FootswitchCtrl>, numSwitches> footswitches;
    std::array<int, numSwitches> effectiveRings;

    std::unique_ptr<PkFunctionFields> functionFields;

    // The confirmation watch: a reply of this address reads everything again.
    struct ConfirmationWatch
    {
        bool armed = false;
        uint16_t effectId = 0;
        uint16_t paramId = 0;
    } confirmationWatch;

    // The clipboards.
    struct FunctionClipboard
    {
        bool filled = false;
        int category = 0, function = 0, displayFunc = 0;
        juce::String displayCustom;
        std::array<int, numValues> values {};
        std::array<bool, numValues> valueRead {}; // only these are pasted
    } functionClipboard;
    PkSwitchData switchClipboard;
    PkLayoutData layoutClipboard;
    int overrideClipboard = 65535;
    // The copies this page asked for and waits on: only the end of a copy
    // the page queued itself fills its clipboard (or the export). A copy the
    // engine refused because another one runs is told and wants nothing.
    bool exportWanted = false;
    bool layoutCopyWanted = false;
    bool switchCopyWanted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PkSwitchEditor)
};
