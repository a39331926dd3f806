#pragma once

#include "app/UndoManagerClient.h"
#include "device/link/K3ComponentComm.h"
#include "model/ParamValue.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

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
class K3GlobalConfiguration;
class K3PageLayout;
class MainAppWindow;
class PageLayout;
class ParamBatchSetter;
class ParamValueBubble;
class PickerWindow;
class QVLEffectParam;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;
class TextStore;
class Tier3CommandTarget;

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
                            public UndoManagerClient
{
public:
    static constexpr int numPageTabs = 10;
    static constexpr int numChannelButtons = 6;
    static constexpr int numScenes = 8;
    static constexpr int numBlockTypes = 61;
    static constexpr uint16_t noParam = 0xFFFF;
    static constexpr int maxNameLength = 31;
    static constexpr int typePickerThreshold = 25;

    explicit EffectEditorContent (MainAppWindow* mainWindow);
    ~EffectEditorContent() override;

    //==============================================================================
    // Virtual operations of the page.

    // Switches the page to the block (0: none). With requestNow the block's
    // values are asked for again.
    virtual void selectBlock (uint16_t effectId, bool requestNow) = 0;
    // Told of every control the page has just made (after it was added).
    virtual void controlCreated (QVLEffectParam& control) { juce::ignoreUnused (control); }
    // Told after a value was put into a control (c may be null).
    virtual void onValueApplied (QVLEffectParam* c, const ParamValue& value) { juce::ignoreUnused (c, value); }
    // The tab title of a page: its name.
    virtual void getPageTabName (const EffectPage& page, juce::String& out) const;
    // Told after a page was built: the page's periodic value requests start
    // over from here.
    virtual void resetPageRefresh() {}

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
    // group is defined in the source file of its feature; until a feature is
    // there its operations do nothing (EffectEditorPageActions.cpp).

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

    // Block library of the header (no library yet: nothing to show or clear).
    void updateLibraryVisibility (uint16_t fxId);
    void clearLibraryMatch();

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
    PickerWindow* getSharedPicker() const;
    bool isModalPanelOpen() const;
    bool isUnitConnected() const;
    int tabIndexOf (const QVLLabelComponent* tab) const;

    K3DeviceManager* deviceManager = nullptr;
    Tier3CommandTarget* commandTarget = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    ImageDepot* imageDepot = nullptr;
    TextStore* textStore = nullptr;
    SkinManager* skin = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    MainAppWindow* window = nullptr;

    bool pageDrawn = false;
    uint16_t effectId = 0;
    uint16_t previousEffectId = 0xFFFF;
    int32_t blockType = 0;
    uint16_t typeParamId = noParam;
    uint16_t variantParamId = noParam;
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

    // Context menus and Set In Multiple Presets.
    std::shared_ptr<ParamBatchSetter> batchSetter;

private:
    void readWidget (const juce::XmlElement& widget);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget);
    std::unique_ptr<QVLLabelComponent> makeGlyphLabel (const juce::XmlElement& widget);
    void setUpNameEditing (QVLLabelComponent& label);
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
