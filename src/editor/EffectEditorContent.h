#pragma once

#include "perform/MidiRemotePanel.h"
#include "widgets/UndoManagerClient.h"
#include "controls/UnitPlace.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "device/engine/DeviceStateRecords.h"
#include "device/engine/K3ComponentComm.h"
#include "base/HoldTimer.h"
#include "device/link/IdentificationMessages.h"
#include "model/ParamValue.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/PickerItemList.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <vector>

class BlockData;
class BlockLibraryManager;
class EditorControl;
class EffectLayout;
class EffectPage;
class EffectVariant;
class GlobalBlockCtrl;
class ImageDepot;
class K3ControlManager;
class K3DeviceManager;
class K3DropDownCtrl;
class K3EffectLayoutManager;
class K3GraphCtrl;
class K3GlobalConfiguration;
class K3PageLayout;
class PageLayout;
class ParamBatchSetter;
class ParamValueBubble;
class PickerWindow;
class QVLEffectParam;
class QVLLabelComponent;
class TarqonReadout;
class QVLPaintedButton;
class SkinManager;
class TextStore;
class PanelCommands;
class PanelHost;

// The block editor: the panel in the lower part of the main window (0, 518,
// 1280 x 414) that edits the one block selected in the routing grid.
//
// It is made once with the main content and switched from block to block,
// never rebuilt. With no block it shows an instruction, the preset and the
// eight scenes; with a block, a header column (icon, name, channel buttons,
// type drop-down, global-block link control), up to ten page tabs and the
// selected page's controls, which the control factory makes from the layout
// model and places on the skin's page layout.
//
// The chain for one block: selectBlock -> showBlock (header) ->
// selectVariant -> buildPageTabs -> buildPage -> createControls.
//
// The page's undo history (UndoManagerClient) goes with every edit it sends
// through its communication mixin. Message thread only.
class EffectEditorContent : public juce::Component,
                            public juce::ChangeListener,
                            public juce::Label::Listener,
                            public QVLResizableComponent,
                            public K3ComponentComm,
                            public BlockLibrarySaveDlg::Listener,
                            public MidiRemotePanel::Listener,
                            public UndoManagerClient,
                            public ChoicePlaceOwner
{
public:
    static constexpr int numPageTabs = 10;
    static constexpr int numChannelButtons = 6;
    static constexpr int numScenes = 8;
    static constexpr int numBlockTypes = 61;
    static constexpr uint16_t noParam = 0xFFFF;
    static constexpr int maxNameLength = 31;
    static constexpr int typePickerThreshold = 25;
    // Polls and paused graph requests wait while the transport holds this many.
    static constexpr int maxQueuedRequests = 50;
    // Where the MIDI/Remote panel sits on the Global block's page.
    static constexpr int midiRemoteX = 830;
    static constexpr int midiRemoteY = 30;

    explicit EffectEditorContent (PanelHost* mainWindow);
    ~EffectEditorContent() override;

    //==============================================================================
    // Virtual operations of the page.

    // Switches the page to the block (0: none). With requestNow the block's
    // values are asked for again.
    virtual void selectBlock (uint16_t effectId, bool requestNow) = 0;
    // Told of every control the page has just made (after it was added).
    virtual void controlCreated (QVLEffectParam& control) { juce::ignoreUnused (control); }
    // Told after a value was put into a control (c may be null). The base
    // keeps the open picker's selection on the item the watched values name.
    virtual void onValueApplied (QVLEffectParam* c, const ParamValue& value);
    // The tab title of a page: its name.
    virtual void getPageTabName (const EffectPage& page, juce::String& out) const;
    // Told after a page was built: the page's periodic value requests start
    // over from here (the tick asks at once, the counters are watched anew).
    virtual void resetPageRefresh();

    // Page actions of the device layer: controls that act on a group of
    // parameters or open the cabinet picker rather than set one value. The
    // generic page does nothing.
    virtual void sonalignAction (QVLEffectParam& control) { juce::ignoreUnused (control); }
    virtual void ampEqZero (QVLEffectParam& control) { juce::ignoreUnused (control); }
    virtual void cabPageAction (QVLEffectParam& control) { juce::ignoreUnused (control); }
    virtual void graphicEqZero (QVLEffectParam& control) { juce::ignoreUnused (control); }
    virtual void openCabPicker (uint16_t controlParamId) { juce::ignoreUnused (controlParamId); }

    //==============================================================================
    // Block, variant, tabs and pages.

    void showBlock (uint16_t effectId);
    void selectVariant();
    void createPageTabs();
    void buildPageTabs();
    void selectPageTab (QVLLabelComponent* tab);
    void hidePageTabs();
    // Opens tab n of the visible tabs (n >= count wraps to 0, n < 0 to the
    // last); false while a modal panel is open, without tabs, or when the
    // wrapped index has no tab.
    bool showPage (int n);
    bool stepPage (bool forward);
    void openPage (QVLLabelComponent* tab);
    // Builds the given page of the shown block's layout in place of the
    // selected one (null clears the page), without touching the tabs: for
    // walking every page of a layout and for measuring a page's build.
    void buildPageOf (EffectPage* pageToBuild);
    void buildPage();
    void createControls (const PageLayout* pageLayout, const EffectPage& page,
                         const juce::OwnedArray<EditorControl>& list, bool mixer);
    // Clears the page: pickers of its drop-downs, hidden carriers, controls,
    // the value bubble; pending requests are cancelled.
    void closeOpenPopups();
    // Also closes the header drop-downs' pickers, then clears the page.
    void closePickersAndClearPage();
    // Asks the unit to report the block's values again (and, for the
    // Controllers block, those of the 32 modifiers and the block 200).
    void requestBlockUpdates();

    //==============================================================================
    // Values.

    // Puts the value into the control, or into every control of the page that
    // shows the value's parameter when c is null, then runs onValueApplied
    // and the control's visibility rule.
    virtual void applyParamValue (QVLEffectParam* c, const ParamValue& value);
    // A control with a controlling parameter is visible while that
    // parameter's cached value matches.
    void updateControlVisibility (QVLEffectParam& control);
    // The first control (page controls, the type drop-down, hidden carriers)
    // bound to the parameter; effect id 0 of a control stands for the page's.
    QVLEffectParam* findControl (uint16_t effectId, uint16_t paramId) const;

    //==============================================================================
    // Page actions, menus and dialogs reached from the page's controls. Each
    // group is defined in the source file of its feature.

    // Buttons and text parameters acting on groups of parameters.
    void setSceneControllerAll (uint16_t identifier);
    void tapTempoLearn (bool reset);
    void testMidiRow (QVLEffectParam& control);
    void setPresetPkSceneSwitchModes (uint16_t identifier);
    void writeNameParameters (QVLEffectParam& control);
    void writeDeviceName (QVLEffectParam& control);
    void setHarmonyFromNumber (QVLEffectParam& control);
    void sendOrvaneValues (QVLEffectParam& control, bool reset);

    // Global scales.
    void handleGlobalScaleButton (QVLEffectParam& control, uint16_t paramId);

    // Global scale files and the parameter import script.
    // Exports the shown scale (or the one of the parameter ids given) to a
    // file the user chooses, or imports one into it; failures are shown in
    // a warning box.
    void exportOrImportGlobalScale (bool exportScale, std::vector<uint16_t> scaleIds = {});
    // Whether a prompt opened over the scale of these parameter ids still
    // acts on it.
    bool stillOnScale (const std::vector<uint16_t>& scaleIds) const;
    // The page's controls that show scale values (Global parameters 902 to
    // 1285), in page order.
    juce::Array<QVLEffectParam*> getShownScaleValues() const;
    // Their parameter ids, in the same order.
    std::vector<uint16_t> getShownScaleParamIds() const;
    // Sets the parameters a script file names, in document order, as
    // undoable edits; false when the file is no script.
    // refusal (when given) receives the text naming the limit when the file
    // is too large to be read.
    bool importParameterScript (const juce::File& file, juce::String* refusal = nullptr);

    // Context menus, header menus and the modifier dialog.
    void showParamContextMenu (QVLEffectParam& control);
    void editModifierOfControl (QVLEffectParam& control);
    void openModifierDialog (uint16_t fxId, uint16_t paramId, const juce::String& name);
    void showHeaderMenu (juce::Component* arrow);

    // Set In Multiple Presets: the control's parameter with its current
    // value into presets the user picks, in one channel (0..5 for A..F) or
    // all (-1). Refused while the value is not known. The batch setter is
    // made on first use and kept.
    void setInMultiplePresets (QVLEffectParam* control, int channelIndex);
    ParamBatchSetter* getBatchSetter() const noexcept { return batchSetter.get(); }

    // Device-manager and main-window events of the page (begin and end
    // events of the unit's operations, connection changes).
    void handleDeviceManagerChange();
    void handleMainWindowChange();

    // The cabinet picker and the NAM player.
    uint16_t closeCabPicker (bool close, bool alsoHeader, bool remember);
    bool isCabPickerOpen() const;
    bool loadNamModelIntoPlayer();
    void refreshNamPlayer();
    void refreshDependentLists (uint16_t paramId);
    // Drop-downs without items whose parameter's definition the editor does
    // not hold: reads those definitions from the unit, one at a time, and
    // fills each list once its definition is there (EffectEditorLists.cpp).
    void completeDropDownLists();

    // Cabinet picker state (the picker watch tells which block's bank and
    // slot parameters the open picker shows): the watched item (bank x 1024
    // + slot) from the cached values; false when the block is not in the
    // preset or a value is not cached.
    bool getWatchedPickerItem (int& id) const;
    // The identifier of the control whose cabinet picker is open (-1: none).
    int getOpenCabPickerControl() const noexcept { return openCabPickerControl; }
    // The items of the last cabinet picker that was built.
    const PickerItemList& getCabPickerItems() const noexcept { return cabPickerItems; }
    void clearCabPickerItems();
    // After the unit's cabinet names changed: an open cabinet picker is
    // closed and opened again for the same control, so that the user sees
    // the new names in place; with keepState its push-pin and search text
    // stay. Nothing when no cabinet picker is open.
    void reopenCabPicker (bool keepState);
    // The Sonalign block's export target (from its bank and slot values) and
    // whether the user has sent a result name since the block was shown.
    struct SonalignTarget
    {
        int bank = 0;
        int slot = 0;
        juce::String bankText;
        juce::String slotText;
        juce::String cabName;
        bool nameSent = false;
    };
    const SonalignTarget& getSonalignTarget() const noexcept { return sonalignTarget; }
    // The number of taps stored by tapTempoLearn.
    int getTapCount() const noexcept { return tapCount; }

    //==============================================================================
    // Block library of the header (EffectEditorLibrary.cpp): the drop-down of
    // the library entries of the shown block's type, numbered and with an
    // icon for one-channel and whole-block entries, coloured by whether the
    // block still holds the chosen entry's settings; Save, Save As, Rename,
    // Delete, Show Folder and Save All Blocks, and the name dialog's outcome.
    // Without a block library (or a drop-down) each does nothing.

    void fillLibraryDropdown();
    void updateLibraryColour();
    // The drop-down and its arrow show for blocks that can be saved, on
    // pages that ask for the library.
    void updateLibraryVisibility (uint16_t fxId);
    // The drop-down's choice, selected without notification, recalled into
    // the unit (command 2002).
    void recallSelectedLibraryEntry();
    // Save (false) or Save As (true): asks the unit for the shown block.
    void beginLibrarySave (bool saveAs);
    // The ends of the single-block and the all-blocks Library Query, and of
    // Library Load.
    void libraryBlockReceived();
    void saveAllBlocks();
    void libraryLoaded();
    // The block no longer holds the drop-down's entry as it was chosen.
    void clearLibraryMatch();
    void renameLibraryEntry();
    void deleteLibraryEntry();
    void showLibraryFolder();
    // Whether the drop-down exists and shows a text.
    bool hasLibraryText() const;

    // BlockLibrarySaveDlg::Listener.
    void saveRequested() override;
    void saveCancelled() override;

    // The pending save: 0 none, 1 Save, 2 Save As.
    int getPendingLibraryMode() const noexcept { return pendingLibraryMode; }
    uint16_t getPendingLibraryEffectId() const noexcept { return pendingLibraryEffectId; }
    const BlockData* getPendingLibraryBlock() const noexcept { return pendingLibraryBlock.get(); }
    juce::Colour getLibraryMatchColour() const noexcept { return libraryMatchColour; }
    juce::Colour getLibraryChangeColour() const noexcept { return libraryChangeColour; }

    //==============================================================================
    // Value traffic: the page's value requests and polls, the editor tick,
    // header labels, perform-slot assignment, reply callbacks and device
    // events (EffectEditorRefresh.cpp, EffectEditorTick.cpp,
    // EffectEditorTraffic.cpp).

    // Every binding bound to the parameter: page controls, the type
    // drop-down, hidden carriers (a binding whose second parameter matches
    // gives its second binding).
    void collectControls (uint16_t fxId, uint16_t paramId, juce::Array<QVLEffectParam*>& out) const;
    // The effect ids of the page's controls (0 standing for the page's), each once.
    void collectControlEffectIds (juce::Array<uint16_t>& out) const;
    // Every graph among the page's controls that draws the curve (0..3).
    virtual void collectGraphsForCurve (int curve, juce::Array<K3GraphCtrl*>& out) const;

    // The page's periodic value requests (run by the tick while fewer than
    // 50 requests wait in the transport).
    void refreshPageValues();
    void pollMeters();
    void pollControlData();
    void requestGraphData (bool force);
    void setGraphCurveValue (int curve, int value);
    // Restarts the modifier poll of every modifiable control (one command 57
    // each, renewed after its hold).
    void pollModifiers();

    // The page tick, called by the main window on every tick: preset change
    // detection, the paced polls, the link control, header labels, perform
    // lock, then the replies.
    void updateGlobalBlockLink();
    void showGlobalBlockLink();
    void updateTitle();
    void closeHeaderLabelEditors();
    // The block and preset the global-block link control acts for.
    uint32_t globalLinkPlace() const;
    // Commits the values being typed into the page's controls, as Return
    // would, before the page takes its controls away (a commit posted on
    // the focus loss would find no control); dropped instead when the
    // block's channel, the preset or the scene changed since the typing
    // began.
    void commitOpenValueEditors();
    void setHeaderLabelsHighlight (bool on);
    // Whether the page counts as busy for its polls: a modal panel other
    // than this page's own picker is open, or a floating panel of the main
    // window shows.
    bool isPageBusy() const;
    // Whether a floating panel of the main window (quick build) shows.
    bool isFloatingPanelShown() const;
    void setConnected (bool connected);
    bool isConnectedState() const noexcept { return connectedState; }

    // Writes the control's assignment into performance slot 0..9 (global:
    // the Global block's slots, else the preset's Performance block). Effect
    // or parameter -1 take the control last touched. False when there is no
    // such control or it cannot be assigned.
    bool assignParamToPerformSlot (int slot, bool global, int fxId, int paramId);
    // The same rules for a control of another panel (the sequencer's): the
    // control's own effect id, or the page's when it has none.
    bool assignControlToPerformSlot (QVLEffectParam& control, int slot, bool global);
    // The Controllers block's "Sequencer" page, which the sequencer dialog
    // shows in place of the page.
    bool isSequencerPage (const EffectPage& candidate) const;
    // 7 toggle or painted button, 2 drop-down, 1 knob or slider, 0 other.
    static int performKindOf (const QVLEffectParam* binding);

    void assignFocusOrder();
    void applyMouseScrolling();
    void applyKnobContrast();
    void applyKnobTracking();
    void midiRemoteChanged();
    // The MIDI/Remote panel's tab changed: every value of the page is read
    // again.
    void midiRemoteTabChanged() override { midiRemoteChanged(); }
    // The MIDI/Remote panel of the Global block's "MIDI/Remote" page; null
    // on every other page.
    MidiRemotePanel* getMidiRemotePanel() const noexcept { return midiRemotePanel.get(); }
    // The page's controls and those of the MIDI/Remote panel's current tab.
    juce::Array<QVLEffectParam*> getRefreshedControls() const;
    void getChannelName (uint16_t fxId, int index, juce::String& out) const;
    void refreshCabBlock();

    // Enables or disables the page's interactive parts.
    void setControlsEnabled (bool enabled);
    bool areControlsEnabled() const noexcept { return controlsEnabled; }
    void onDeviceInitialized();
    void showReadingDefinitionsMessage();
    static const char* const readingDefinitionsText;

    // Reply callbacks of the communication mixin.
    void parameterValueReceived (ParamValue& value) override;
    void command25Received (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;
    void command34Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;
    void command35DataReceived (uint32_t firstArg, uint32_t secondArg, const uint8_t* data, int wordCount) override;
    void command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;
    void paramInfoReceived (uint16_t fxId, uint16_t paramId) override;
    void statusReceived (uint32_t status) override;
    void blockDataReceived (uint16_t blockId, const BlockDump& dump, const juce::MemoryBlock& bytes) override;

    // The per-channel names of the shown block's type (from its data).
    const juce::StringArray& getChannelTypeNames() const noexcept { return channelTypeNames; }
    bool isBlockDataPending() const noexcept { return blockDataPending; }
    // The counters the page watches (for tests and measurements).
    const BlockSetCnt& getWatchedBlocks() const noexcept { return watchedBlocks; }
    // The text of a Sonalign export status.
    static juce::String sonalignStatusText (uint32_t status);
    // The points of an analyser curve as 0..1 on a -110..+10 dB scale: at
    // most the received count, a value at or below 0 reading -110 dB.
    static int analyserPoints (const float* raw, int received, int bandsIndex, float* out);
    // The names of the type parameter's values per channel, read from a
    // block's value array at typeParam + k * stride (never past its end);
    // indices outside the texts are skipped.
    static void collectChannelTypeNames (const std::vector<int32_t>& words, int typeParam, int channels, int stride,
                                         const juce::StringArray& texts, juce::StringArray& out);
    // The cabinet slot index of a slot number's text (1 based): -1 for a
    // text that is no positive decimal number.
    static int32_t cabSlotIndexOfText (const juce::String& text);
    // Control events: a control's event code turned into a parameter edit,
    // a step, a reset, a typed value, a menu or a command
    // (EffectEditorEvents.cpp).

    // Sends the control's current value (kind by the control's class, its
    // kind override, MIDI control change, page actions, bypass refusal).
    void sendControlValue (QVLEffectParam& control);
    // One step up or down, with the alternate step when asked.
    void stepParameter (QVLEffectParam& control, bool up, bool alternate);
    // Applies the number typed into the control's readout.
    void applyTypedValue (QVLEffectParam& control);
    // Sets a parameter from a number in the units the page shows it in.
    void setParamFromDisplayValue (uint16_t fxId, uint16_t paramId, float number);
    // Resets the control's parameter to its default (double click).
    void resetParamToDefault (QVLEffectParam& control);
    // Sends a knob's second value (its "Global Mix" button).
    void sendKnobSecondValue (QVLEffectParam& control);
    // A click on (or keyboard focus into) a control that is not a page tab.
    void onControlSelected (QVLEffectParam& control);
    // Index 0..9 of the first page tab showing the text; -1 when none.
    int findPageTabByText (const juce::String& text) const;
    bool isSceneNumberLabel (const juce::Component* component) const;
    bool isPageTab (const juce::Component* component) const;
    int countVisiblePageTabs() const;
    QVLEffectParam* getLastTouchedControl() const noexcept { return lastTouchedControl; }
    bool isGraphResumePending() const noexcept { return graphResumePending; }

    //==============================================================================
    // Pointer handling, value bubble and perform mode (EffectEditorPointer.cpp).

    // The page takes the mouse events of a control it made (and of its
    // children): knobs for the value bubble, every control as a drag source
    // for the perform view.
    void listenToPointerOf (juce::Component& control);
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void showValueBubble (bool show, QVLEffectParam* control);
    void updateBubbleValue (const ParamValue& value);
    // Follows the perform view and the SHIFT key: run by the refresh tick.
    void updatePerformState();
    // The perform view controls are dragged onto; null while the window has
    // none (perform mode is off then).
    void setPerformView (juce::Component* view) noexcept { performView = view; }
    juce::Component* getPerformView() const noexcept { return performView; }
    bool isPerformViewShown() const;
    uint32_t getKnobMouseUpTime() const noexcept { return knobMouseUpTime; }

    //==============================================================================
    // Header.

    void createChannelButtons (const PaintedButtonProperties& record);
    void updateChannelButtons();

    //==============================================================================
    // Skin.

    void buildFromSkin();
    // A new page layout from a skin "PageLayout" element; null without an
    // element or skin.
    static std::unique_ptr<K3PageLayout> readPageLayout (const SkinManager* skin, const K3EffectLayoutManager* layouts,
                                                         const juce::XmlElement* element);

    //==============================================================================
    // State.

    uint16_t getEffectId() const noexcept { return effectId; }
    int32_t getBlockType() const noexcept { return blockType; }
    uint16_t getTypeParamId() const noexcept { return typeParamId; }
    uint16_t getVariantParamId() const noexcept { return variantParamId; }
    // The further parameters whose values choose the variant or the pages
    // offered: the layout's listed parameters and every page's selector.
    const juce::Array<uint16_t>& getVariantControllingParams() const noexcept { return variantControllingParams; }
    bool isVariantControllingParam (uint16_t paramId) const noexcept { return variantControllingParams.contains (paramId); }
    int32_t getChannel() const noexcept { return channel; }
    const EffectLayout* getLayout() const noexcept { return layout; }
    const EffectVariant* getVariant() const noexcept { return variant; }
    const EffectPage* getPage() const noexcept { return page; }
    const EffectPage* getBuiltPage() const noexcept { return builtPage; }
    bool isPageDrawn() const noexcept { return pageDrawn; }
    int getLastPageOfType (int type) const noexcept;
    const juce::Array<QVLEffectParam*>& getControls() const noexcept { return controls; }
    const juce::Array<QVLEffectParam*>& getHiddenCarriers() const noexcept { return hiddenCarriers; }

    // Header widgets (null when the skin lacks them).
    QVLLabelComponent* getBlockNameLabel() const noexcept { return blockNameLabel.get(); }
    juce::ImageComponent* getBlockIcon() const noexcept { return blockIcon.get(); }
    QVLLabelComponent* getChannelLabel() const noexcept { return channelLabel.get(); }
    QVLLabelComponent* getChannelArrow() const noexcept { return channelArrow.get(); }
    QVLLabelComponent* getBlockArrow() const noexcept { return blockArrow.get(); }
    QVLLabelComponent* getLibraryArrow() const noexcept { return libraryArrow.get(); }
    QVLPaintedButton* getChannelButton (int index) const noexcept;
    K3DropDownCtrl* getTypeDropDown() const noexcept { return typeDropDown.get(); }
    K3DropDownCtrl* getLibraryDropDown() const noexcept { return libraryDropDown.get(); }
    GlobalBlockCtrl* getGlobalBlockCtrl() const noexcept { return globalBlockCtrl.get(); }
    ParamValueBubble* getValueBubble() const noexcept { return valueBubble.get(); }
    QVLLabelComponent* getPageTab (int index) const noexcept;
    QVLLabelComponent* getInstructionLabel() const noexcept { return instructionLabel.get(); }
    QVLLabelComponent* getPresetNumberLabel() const noexcept { return presetNumberLabel.get(); }
    QVLLabelComponent* getPresetNameLabel() const noexcept { return presetNameLabel.get(); }
    QVLLabelComponent* getSceneNumberLabel (int index) const noexcept;
    QVLLabelComponent* getSceneNameLabel (int index) const noexcept;
    QVLLabelComponent* getPerformWarningLabel() const noexcept { return performWarningLabel.get(); }
    // The component that holds the page's controls: it covers the parameter
    // field (the skin's "param_field_fill" box), so that the page layouts'
    // origins and the layout documents' exact positions count from the
    // field's top left.
    juce::Component* getParameterArea() const noexcept { return parameterArea.get(); }
    const BoxProperties& getChannelField() const noexcept { return channelField; }
    const BoxProperties& getPageStroke() const noexcept { return pageStroke; }
    const BoxProperties& getPageFill() const noexcept { return pageFill; }
    bool isMixerDividerShown() const noexcept { return mixerDividerShown; }
    const BoxProperties& getMixerDivider() const noexcept { return mixerDivider; }

    //==============================================================================
    // Component, listeners and scaling.

    void paint (juce::Graphics& g) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

protected:
    struct FirmwareNumbers
    {
        uint32_t major = 0; // beta bit cleared
        uint32_t minor = 0;
        uint8_t model = 0;
    };
    // The unit's firmware (0.0 while unknown) and model byte.
    FirmwareNumbers readFirmware() const;
    // The cached value of a parameter of the page's block in its current
    // channel; false when none is cached.
    bool getCachedValue (uint16_t paramId, ParamValue& out) const;
    bool getCachedValue (uint16_t fxId, uint16_t paramId, int channelIndex, ParamValue& out) const;
    int currentChannelOf (uint16_t fxId) const;

    // What an action reached through a box, chooser or menu acts on, taken
    // before the modal wait: the block the page shows, the channel of the
    // block acted on, the unit's preset and scene. Device events keep
    // arriving while the box is open and can switch or clear the page, so
    // the action goes on only while the page still shows the same place.
    struct ShownPlace
    {
        uint16_t shownEffectId = 0;
        uint16_t actedEffectId = 0;
        int channel = -1;
        int preset = -1;
        int scene = -1;
        bool connected = false;
    };
    ShownPlace captureShownPlace (uint16_t actedFxId) const;
    bool stillShows (const ShownPlace& place) const;
public:
    // A choice of the page's drop-downs (a value, the block's type, a
    // library entry, from the menu, the value editor or the list picker)
    // acts on the block, channel, scene and preset the page shows when it
    // opens, on the unit connected then.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;
protected:
    // The place of the page at the last tick without a value being typed.
    ShownPlace valueEditPlace;
    bool isValueBeingTyped() const;
    // The last typed text the page heard from each control: a field whose
    // committed text differs has its commit (of the focus loss) still on
    // its way.
    std::map<const QVLEffectParam*, juce::String> typedHeard;
    // The text field a control types its value into, if it has one (a
    // knob's readout, a fader's, a readout control's or the readout itself).
    static TarqonReadout* valueFieldOf (QVLEffectParam& control);
    // While a control's event is being handled (a question or menu it opened
    // may be open), controls the page takes away are kept here, hidden and
    // unheard, and deleted once that event has returned: the control's own
    // code is still on the stack below the handler.
    int controlEventDepth = 0;
    juce::OwnedArray<juce::Component> retiredControls;
    // Gathers the variant controlling parameters of the shown block's layout
    // (none without a block or layout).
    void collectVariantControllingParams();
    // Bindings that are never shown for the controlling parameters no
    // control of the page shows, so that their values keep being read.
    void addHiddenCarriers();
    PickerWindow* getSharedPicker() const;
    bool isModalPanelOpen() const;
    bool isUnitConnected() const;
    int tabIndexOf (const QVLLabelComponent* tab) const;

    K3DeviceManager* deviceManager = nullptr;
    PanelCommands* commandTarget = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    ImageDepot* imageDepot = nullptr;
    TextStore* textStore = nullptr;
    SkinManager* skin = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    PanelHost* window = nullptr;

    bool pageDrawn = false;
    uint16_t effectId = 0;
    uint16_t previousEffectId = 0xFFFF;
    int32_t blockType = 0;
    uint16_t typeParamId = noParam;
    uint16_t variantParamId = noParam;
    juce::Array<uint16_t> variantControllingParams;
    int32_t channel = -1;
    int32_t previousChannel = -1;
    EffectLayout* layout = nullptr;
    EffectVariant* variant = nullptr;
    EffectPage* page = nullptr;
    EffectPage* builtPage = nullptr;

    // The block whose two parameters (a cabinet's bank and slot) the open
    // shared picker shows; active -1 while none is watched.
    struct PickerWatch
    {
        int16_t active = -1;
        uint16_t effectId = 0;
        uint16_t firstParamId = 0xFFFF;
        uint16_t secondParamId = 0xFFFF;
    };
    PickerWatch pickerWatch;

    // The last control with a parameter that reported an event (cleared with
    // the page's controls), and whether graphs wait for the next value reply
    // after a user edit.
    QVLEffectParam* lastTouchedControl = nullptr;
    bool graphResumePending = false;

    // Cabinet picker, Sonalign export and tap learning.
    // Reads the Sonalign block's bank and slot values into its export target.
    void updateSonalignTarget();
    PickerItemList cabPickerItems;
    int openCabPickerControl = -1;
    // The place the open cab picker picks for, and whether it is being
    // reopened (for new names) with it.
    ChoicePlace cabPickerPlace;
    bool reopeningCabPicker = false;
    int cabPickerOpening = -1; // the shared picker's open count when it opened for the cabinets
    // The cabinet picker closed and its watch ended: the block it was
    // opened for is no longer shown.
    void endCabPicker();
    bool rememberedPinned = false;
    juce::String rememberedSearch;
    SonalignTarget sonalignTarget;
    static constexpr int maxTaps = 11;
    std::array<uint32_t, maxTaps> tapTimes {};
    int tapCount = 0;
    // Value traffic state.
    bool connectedState = false;
    bool controlsEnabled = true;
    PresetState tickPreset;
    PresetState previousPreset;
    bool previousPresetLoaded = false;
    uint16_t tickEffectId = 0;
    int32_t tickChannel = -1;
    uint32_t tickChannelStamp = 0;  // the block's channel stamp at the last tick
    uint32_t lastPageRefresh = 0;
    uint32_t lastModifierPoll = 0;
    uint32_t lastMeterPoll = 0;
    FirmwareVersion unitVersion;
    juce::StringArray channelTypeNames;
    bool blockDataPending = false;
    HoldTimer blockDataHold { 3000 };
    bool graphWanted = false;
    // Control events (EffectEditorEvents.cpp).
    uint16_t effectIdOf (const QVLEffectParam& control) const noexcept;
    void handleControlEvent (QVLEffectParam& control);
    // Page actions of sendControlValue; true when the control's parameter
    // is one of them (then nothing else is sent).
    bool routePageAction (QVLEffectParam& control, uint16_t fxId, uint16_t paramId);
    void storeLocalValue (uint16_t fxId, uint16_t paramId, float value);
    void handlePickerResult (PickerWindow& picker);
    void handleGlobalBlockCommand();
    void handlePreferencesChange (int code);

    // The addresses (effect id << 16 | parameter id) whose definitions the
    // page has asked the unit for since it was last refreshed.
    std::set<uint32_t> listDefinitionsAsked;

    // Pointer handling (EffectEditorPointer.cpp).
    juce::Component* performView = nullptr;
    uint32_t knobMouseUpTime = 0;
    bool lastPerformShown = false;
    // Context menus and Set In Multiple Presets.
    std::shared_ptr<ParamBatchSetter> batchSetter;

    // Block library (EffectEditorLibrary.cpp).
    BlockLibraryManager* getLibraryManager() const;
    BlockLibrarySaveDlg* getLibrarySaveDialog() const;
    void discardPendingLibrarySave();
    void openLibraryNameDialog (int mode, const juce::Uuid& uuid, const juce::String& name);
    // The dialog's name taken by another entry of the type: asks whether to
    // overwrite it (modes 1 and 2) or warns (mode 3); true when the name
    // went to that entry.
    bool resolveTakenLibraryName (BlockLibraryManager& library, BlockLibrarySaveDlg& dialog, int32_t type,
                                  const juce::String& name);
    int pendingLibraryMode = 0;
    uint16_t pendingLibraryEffectId = 0;
    std::unique_ptr<BlockData> pendingLibraryBlock;

private:
    void readWidget (const juce::XmlElement& widget);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget);
    std::unique_ptr<QVLLabelComponent> makeGlyphLabel (const juce::XmlElement& widget);
    void setUpNameEditing (QVLLabelComponent& label);
    // The preset name label, then the scene name labels (each may be null).
    std::array<QVLLabelComponent*, 1 + numScenes> headerNameLabels() const;
    void readPageLayouts (const juce::XmlElement& root);
    void updateIcon (uint16_t fxId);
    void updateTypeDropDown();
    bool blockHasChannels() const;

    juce::Colour libraryMatchColour { 0xFFFFFFFF };
    juce::Colour libraryChangeColour { 0xFF808080 };

    // The no-block view.
    std::unique_ptr<QVLLabelComponent> instructionLabel;
    std::unique_ptr<QVLLabelComponent> presetNumberLabel;
    std::unique_ptr<QVLLabelComponent> presetNameLabel;
    std::array<std::unique_ptr<QVLLabelComponent>, numScenes> sceneNumberLabels;
    std::array<std::unique_ptr<QVLLabelComponent>, numScenes> sceneNameLabels;

    std::unique_ptr<QVLLabelComponent> performWarningLabel;
    std::unique_ptr<QVLLabelComponent> blockNameLabel;
    BoxProperties blockIconField;
    juce::Rectangle<float> blockIconArea;
    juce::Rectangle<float> blockIconLocalArea;
    std::unique_ptr<juce::ImageComponent> blockIcon;
    std::unique_ptr<juce::Drawable> blockIconDrawable;
    std::unique_ptr<QVLLabelComponent> blockArrow;
    juce::Colour blockArrowPerformColour { 0xFF888888 };
    juce::Colour blockArrowNormalColour { 0xFF888888 };
    std::unique_ptr<QVLLabelComponent> channelLabel;
    std::unique_ptr<QVLLabelComponent> channelArrow;
    BoxProperties channelField;
    std::array<std::unique_ptr<QVLPaintedButton>, numChannelButtons> channelButtons;
    std::unique_ptr<K3DropDownCtrl> typeDropDown;
    std::unique_ptr<QVLLabelComponent> libraryArrow;
    std::unique_ptr<K3DropDownCtrl> libraryDropDown;
    std::unique_ptr<GlobalBlockCtrl> globalBlockCtrl;
    BoxProperties separator;
    std::unique_ptr<ParamValueBubble> valueBubble;

    std::unique_ptr<juce::Component> parameterArea;
    juce::OwnedArray<juce::Component> ownedControls; // the components of `controls`
    juce::Array<QVLEffectParam*> controls;
    juce::OwnedArray<QVLLabelComponent> ownedCarriers;
    juce::Array<QVLEffectParam*> hiddenCarriers;
    std::unique_ptr<MidiRemotePanel> midiRemotePanel;

    BoxProperties fieldStroke, pageStroke, fieldFill, pageFill;
    BoxProperties mixerDivider;
    float mixerDividerBaseX = 0.0f;
    bool mixerDividerShown = false;

    struct PageTab
    {
        std::unique_ptr<QVLLabelComponent> label;
        EffectPage* page = nullptr;
    };
    std::array<PageTab, numPageTabs> pageTabs;
    std::array<int32_t, numBlockTypes> lastPageOfType {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorContent)
};
