#pragma once

#include "controls/BoundPrompts.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/IdentificationMessages.h"
#include "editor/EditHold.h"
#include "footctl/PkFunctionFields.h"
#include "footctl/PkLayoutData.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class K3ControlManager;
class K3DeviceManager;
class K3DropDownCtrl;
class K3GlobalConfiguration;
class K3SkinManager;
class PanelHost;
class PPFootSwitchCtrl;
class QVLEffectParam;
class QVLLabelComponent;
class QVLPaintedButton;

// The per-preset switch page: the current preset's 24 per-preset switches
// (parameters of the pseudo-effect 200, "Preset PK") and, for every switch
// of the unit's nine layouts, the per-preset switch that takes its place in
// this preset.
//
// Two views: Overrides (view 0) lists the 108 layout switches with their
// tap function as the unit names it and a drop-down choosing the override;
// Definitions (view 1) shows the 24 switches and edits the selected one in
// the Functions area (the field logic the layout page shares,
// PkFunctionFields, on effect 200's parameters).
//
// The main content builds it once, hidden; command 2513 shows and hides it.
// While shown it reads what the visible view shows on the main window's
// tick, and every edit is a parameter write of the current preset (saved
// with the preset, never by the page). The three whole-switch operations
// (copy, paste, reset) are device operations of the engine.
//
// The pieces live in three files: construction, views, selection and paint
// (PPSwitchEditor.cpp), showing, the reading schedule and the replies
// (PPSwitchEditorLink.cpp), and the reactions to widgets, the device
// manager and the menus with their clipboards (PPSwitchEditorCommands.cpp).
//
// Message thread only.
class PPSwitchEditor : public juce::Component,
                       public juce::ChangeListener,
                       public juce::Button::Listener,
                       public QVLResizableComponent,
                       public K3ComponentComm,
                       public ChoicePlaceOwner
{
public:
    static constexpr uint16_t effectGlobal = 1;
    static constexpr uint16_t effectFootController = 199;
    static constexpr uint16_t effectPresetPk = 200;
    static constexpr int numPresetSwitches = 24;
    static constexpr int numLayouts = 9;
    static constexpr int numSwitches = 12;
    static constexpr int numRows = numLayouts * numSwitches;
    static constexpr int numValues = 6;
    static constexpr int numSwatches = 11;
    static constexpr uint32_t holdLengthMs = 3000;
    // A refresh pass waits while this many requests wait in the transport.
    static constexpr int maxQueuedRequests = 20;
    static constexpr int customLabelCharacters = 10;
    static const juce::Rectangle<int> baseBounds;

    // Parameter families of effect 200 (d: per-preset switch 0..23).
    enum PresetParam
    {
        paramTapCategory = 0,
        paramTapFunction = 24,
        paramTapDisplay = 48,
        paramTapValues = 72,       // + 6 d + i
        paramHoldCategory = 216,
        paramHoldFunction = 240,
        paramHoldDisplay = 264,
        paramHoldValues = 288,     // + 6 d + i
        paramTapCustom = 432,      // + 11 d + c
        paramHoldCustom = 696,     // + 11 d + c
        paramOverrides = 960,      // + 12 L + S
        paramRingColour = 1069     // + d
    };

    // The switch menu's item ids.
    enum MenuItem
    {
        menuCopySwitch = 1, menuPasteSwitch, menuResetSwitch, menuCopyAllSwitches, menuPasteAllSwitches,
        menuResetAllSwitches
    };

    // The owner gives the open-panel query and the list picker; null in
    // tests that build the page alone.
    explicit PPSwitchEditor (PanelHost* owner);
    ~PPSwitchEditor() override;

    //==========================================================================
    // Showing and closing (command 2513 runs them).
    void showPage();
    void closePage();

    // The main window's tick: the preset watch and a refresh pass when one
    // is due, then the replies.
    void refreshFromDevice();

    //==========================================================================
    // Views and selection.
    void setView (int newView);
    int getView() const noexcept { return view; }
    void selectPresetSwitch (int d);
    int getSelected() const noexcept { return selected; }
    // Selects the switch as a click of its widget does (the layout page's
    // way in).
    void clickPresetSwitch (int d);

    //==========================================================================
    // Commands (PPSwitchEditorCommands.cpp).
    void copyAllOverrides();
    void pasteAllOverrides();
    void clearAllOverrides();
    void showSwitchMenu();
    void copyFunction (bool tap);
    void pasteFunction (bool tap);
    void resetFunction (bool tap);
    // The preset the unit shows now (-1 when not known).
    int presetShown() const;
    bool showsStill (int preset, int presetSwitch) const;
    // A choice or typed text of the page's fields acts on the preset and
    // switch shown when it opens, on the unit connected then.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;
    // Whether the page still shows the preset and per-preset switch a menu
    // or question was opened on (-1: any switch), with the unit there; else
    // tells the user once that nothing was changed.
    bool stillShows (BoundPrompt prompt, int preset, int presetSwitch);
    void setRingColour (int colourValue);

    //==========================================================================
    // State, for the shell and tests.
    bool isOverrideClipboardFilled() const noexcept { return overrideClipboard.filled; }
    const std::array<int, numRows>& getOverrideClipboard() const noexcept { return overrideClipboard.values; }
    const juce::Array<PkSwitchData>& getSwitchClipboard() const noexcept { return switchClipboard; }
    bool hasFunctionClipboard() const noexcept { return functionClipboard.valid; }
    bool isRereadPending() const noexcept { return rereadAll; }
    int getRefreshPassCount() const noexcept { return passCount; }
    // The override the page holds of layout switch (L, S); -1 none.
    int getOverride (int layout, int switchIndex) const;
    // Whether every row's override has been read from the unit: until then
    // "Copy All" is disabled, since a row not read would be copied as none.
    bool allOverridesRead() const noexcept;
    // The held ring colour of a per-preset switch and the colour its widget
    // shows (-1 before one was computed).
    int getRingColour (int d) const;
    int getShownRing (int d) const;
    // The colour shown for a per-preset switch whose ring colour is 0.
    int defaultRingColour (int category, int function) const;

    PPFootSwitchCtrl* getFootswitch (int d) const;
    QVLLabelComponent* getPageLabel (int index) const;
    QVLLabelComponent* getHeader (int layout) const;
    QVLLabelComponent* getTypeLabel (int layout, int switchIndex) const;
    QVLLabelComponent* getNumberLabel (int layout, int switchIndex) const;
    K3DropDownCtrl* getOverrideDropDown (int layout, int switchIndex) const;
    QVLLabelComponent* getEditLink (int layout, int switchIndex) const;
    QVLPaintedButton* getButton (const juce::String& name) const;
    QVLPaintedButton* getSwatch (int index) const;   // 0..10: colour values 1..11
    K3DropDownCtrl* getDropDown (const juce::String& name) const;
    juce::Component* getOverridesParent() const noexcept { return parentOverrides.get(); }
    juce::Component* getDefinitionsParent() const noexcept { return parentDefinitions.get(); }
    juce::Point<int> getSwitchesOrigin() const noexcept { return switchesOrigin; }
    const BoxProperties& getPageStrokeBox() const noexcept { return pageStroke; }
    const BoxProperties& getPageFillBox() const noexcept { return pageFill; }

    //==========================================================================
    // Replies (the communication part hands them over on the tick).
    void parameterValueReceived (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;

    //==========================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    // One per-preset switch as the Definitions view reads it.
    struct PresetSwitchHolds
    {
        EditHold ring, tapCategory, tapFunction, holdCategory, holdFunction;
        bool readTapFunctionDefinition = false;
    };

    // One layout switch as the Overrides view reads it.
    struct RowHolds
    {
        EditHold tapCategory, tapFunction, override_;
    };

    // The widgets of one override row.
    struct RowWidgets
    {
        std::unique_ptr<QVLLabelComponent> number, type, edit;
        std::unique_ptr<K3DropDownCtrl> dropDown;
    };

    // A held Global value with its parameter.
    struct GlobalHold
    {
        uint16_t paramId = 0;
        EditHold hold;
    };

    //==========================================================================
    // Construction (PPSwitchEditor.cpp).
    void readSkin();
    void readPageSection (const juce::XmlElement& section);
    void readOverridesSection (const juce::XmlElement& section);
    void readDefinitionsSections (const juce::XmlElement& section);
    void createRows (const juce::XmlElement& section, const juce::XmlElement* numberProps,
                     const juce::XmlElement* typeProps, const juce::XmlElement* dropDownProps,
                     const juce::XmlElement* editProps);
    void createFunctionDropDowns (const juce::XmlElement& section, const juce::XmlElement& props);
    void createColourButtons (const juce::XmlElement& section, const juce::XmlElement& props);
    void createFootswitches();
    void setFocusOrder();
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& element, juce::Point<int> origin,
                                                  juce::Component& parent, bool fit);
    std::unique_ptr<QVLPaintedButton> makePaintedButton (const juce::XmlElement& element, juce::Point<int> origin,
                                                         juce::Component& parent);
    K3DropDownCtrl* findFunctionDropDown (const juce::String& name) const;
    // Which value fields of a column show (the function's own values).
    std::array<bool, PkFunctionFields::numValues> shownValues (bool tap) const;
    // Whether all a copy of the column takes was read from the unit.
    bool isColumnRead (bool tap) const;
    PkFunctionFields::Fields fieldsOf (bool tap) const;
    PkFunctionFields::Holds& column (bool tap) noexcept { return tap ? tapColumn : holdColumn; }

    //==========================================================================
    // Reading schedule and replies (PPSwitchEditorLink.cpp).
    void refreshPass (uint32_t now, bool force);
    void refreshDefinitions (uint32_t now, bool force);
    void refreshOverrides (uint32_t now, bool force);
    bool due (uint16_t effectId, EditHold& hold, bool force);
    void askValue (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now);
    void askValueAndText (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now);
    void takeColumnValue (bool tap, int relative, int32_t number);
    void updateSwitchTexts (int d);
    void updateRow (int layout, int switchIndex);
    void updatePresetRing (int d);
    int globalValue (int paramId) const;
    int heldBankSize() const;
    static bool receive (EditHold& hold, int32_t value);
    static bool isNewOrChanged (const EditHold& hold) noexcept;

    //==========================================================================
    // Events (PPSwitchEditorCommands.cpp).
    void handleWidgetEvent (QVLEffectParam& widget);
    void handleDeviceEvent();
    void sendValue (uint16_t effectId, uint16_t paramId, float value, bool coalesce, int command = 9);
    void sendDropDownStep (K3DropDownCtrl& dropDown, int event);
    void openLinkTarget (QVLLabelComponent& link);
    void openLayoutLinks();
    void takeSwitchClipboard();

    //==========================================================================
    PanelHost* owner = nullptr;
    K3DeviceManager* device = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3SkinManager* skinManager = nullptr;

    int selected = 0;
    int view = 1;
    bool viewChanged = false;
    bool rereadAll = false;
    uint32_t lastRefreshTime = 0;
    int lastPresetSeen = -1;
    int passCount = 0;
    FirmwareVersion firmware;
    uint8_t modelByte = 16;

    // The value cache.
    std::array<PresetSwitchHolds, numPresetSwitches> presetSwitches;
    PkFunctionFields::Holds tapColumn, holdColumn;
    GlobalHold bankSize;
    std::array<GlobalHold, 11> defaultRings;
    std::array<RowHolds, numRows> rows;
    std::array<EditHold, numLayouts> layoutNames;
    std::array<int, numPresetSwitches> shownRings;

    // Skin.
    BoxProperties pageStroke, pageFill, overridesStroke, overridesFill, switchesStroke, switchesFill,
        functionsBackground;
    juce::Point<int> overridesOrigin, switchesOrigin, functionsOrigin;
    juce::StringArray ringImages;
    juce::String selectionImage;
    juce::Rectangle<int> selectionPlacement;

    // Widgets.
    std::unique_ptr<juce::Component> parentOverrides, parentDefinitions;
    std::array<std::unique_ptr<QVLLabelComponent>, 2> pageLabels;
    std::array<std::unique_ptr<QVLLabelComponent>, numLayouts> headers;
    std::array<RowWidgets, numRows> rowWidgets;
    std::unique_ptr<QVLPaintedButton> btnCopyAll, btnPasteAll, btnClearAll;
    std::array<std::unique_ptr<PPFootSwitchCtrl>, numPresetSwitches> footswitches;
    juce::OwnedArray<QVLLabelComponent> functionLabels;
    std::unique_ptr<QVLLabelComponent> labelLayoutLinksHelp, labelHelp;
    std::unique_ptr<QVLPaintedButton> btnTapClear, btnTapCopy, btnTapPaste, btnHoldClear, btnHoldCopy, btnHoldPaste,
        btnLayoutLinks, btnColorOff, btnColorDefault;
    juce::OwnedArray<K3DropDownCtrl> functionDropDowns;
    juce::OwnedArray<QVLPaintedButton> swatches;

    std::unique_ptr<PkFunctionFields> functionFields;

    // The confirmation watch: a reply of this address reads everything again.
    struct ConfirmationWatch
    {
        bool armed = false;
        uint16_t effectId = 0;
        uint16_t paramId = 0;
    } confirmationWatch;

    // The clipboards, kept for the whole run.
    struct OverrideClipboard
    {
        bool filled = false;
        std::array<int, numRows> values {};
    } overrideClipboard;
    juce::Array<PkSwitchData> switchClipboard;
    // Whether the page waits on a switch copy it queued itself: only that
    // copy's end fills switchClipboard.
    bool switchCopyWanted = false;
    struct FunctionClipboard
    {
        bool valid = false;
        int category = 0, function = 0, displayFunc = 0;
        juce::String displayCustom;
        std::array<int, numValues> values {};
        std::array<bool, numValues> valueRead {}; // only these are pasted
    } functionClipboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PPSwitchEditor)
};
