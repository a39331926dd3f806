#pragma once

#include "device/engine/DeviceStateRecords.h"
#include "base/HoldTimer.h"
#include "device/link/IdentificationMessages.h"
#include "device/engine/K3ComponentComm.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class AmpInfoPopup;
class K3BubbleMessage;
class PanelCommands;
class PanelHost;
class QVLDrawableButton;
class QVLEffectParam;
class QVLLabelComponent;
class QVLLedComponent;
class QVLMeter;
class QVLPaintedButton;
class SkinManager;
class SnapshotList;
class TarqonReadout;
class TextStore;

//==============================================================================
// One value the strip asks the unit for now and then: whether a request is on
// its way (the hold, started when it is sent), how many replies came, and the
// last two values.
struct StripWatchedValue
{
    HoldTimer pending { 3000 };
    int replyCount = 0;
    float previousValue = 0.0f;
    float currentValue = 0.0f;

    // A reply: the value becomes the current one, the request is finished.
    void take (float value) noexcept;
};

// The strip's copy of the current preset: the unit's 640-byte state record
// and, for Amp 1 and Amp 2, the grid cell (-1: not in the preset), the
// channel and the amp's name.
struct StripPresetState
{
    struct Amp
    {
        int cell = -1;
        int channel = 0;
        juce::String name;
    };

    bool loaded = false;
    PresetState state;
    std::array<Amp, 2> amps;

    // Not loaded, both amps out of the preset and nameless.
    void reset();

    int getPresetNumber() const noexcept;
    bool isEdited() const noexcept;
    int getScene() const noexcept;
    float getCpuLoad() const noexcept;
    juce::String getPresetName() const;
    juce::String getSceneName (int scene) const;
};

// The first grid cell (0..83) of the state record that holds the effect, -1
// when none does.
int findGridCellOfBlockInState (const PresetState& state, uint16_t effectId) noexcept;

//==============================================================================
// The band across the top of the main window (1280 x 147 at scale 1): the
// connection and the unit, the preset (number, name, edited state), the scene
// (number, name, eight scene buttons), the tempo with its beat LED, the
// preset's CPU load, the preset's two amp blocks, and the buttons that open
// the editor's panels and tools. Everything is read from the skin section
// "ControlUnitSkin".
//
// This class holds the structure: widgets, painting, the preset copy, the
// display updates and the enabling rules, and the replies to the values the
// device layer (K3ControlUnitContent) polls. The device layer keeps it
// current on the main window's tick.
//
// Message thread only.
class ControlUnitContent : public juce::Component,
                           public juce::Button::Listener,
                           public juce::ChangeListener,
                           public juce::FileDragAndDropTarget,
                           public QVLResizableComponent,
                           public K3ComponentComm,
                           public ChoicePlaceOwner
{
public:
    static constexpr int nominalWidth = 1280;
    static constexpr int nominalHeight = 147;
    static constexpr int numSceneButtons = 8;

    // Indices of the five watched values.
    enum WatchedValue
    {
        watchedAmp1Name = 0,
        watchedAmp2Name,
        watchedTempo,
        watchedDisplayOffset,
        watchedBankSize,
        numWatchedValues
    };

    explicit ControlUnitContent (PanelHost* window);
    ~ControlUnitContent() override;

    //==========================================================================
    // Virtual operations of the strip; the device layer overrides them.

    // One tick of the main window while connected; nothing here.
    virtual void refreshFromDevice() {}
    // The load as a fraction 0..1 (warning) and in percent (overload).
    virtual bool isCpuWarning (float /*loadFraction*/) { return false; }
    virtual bool isCpuOverload (float /*loadPercent*/) { return false; }
    // Takes the unit's model information from the device manager, then the
    // device label and the preset number range follow.
    virtual void updateDeviceInfo();
    // The CPU information button's box; nothing here.
    virtual void showCpuInfo() {}
    virtual void updatePresetNumber();
    // Called at the end of updateDeviceInfo; nothing here.
    virtual void deviceInfoUpdated() {}

    //==========================================================================
    // Connection: on a change only. Disconnected empties and disables
    // everything; the icons and the status text follow.
    void setConnected (bool connected);
    bool isConnected() const noexcept { return connected; }

    //==========================================================================
    // Display updates; each changes only its own widgets.
    void updateNames();
    // A name field's editor still open once the unit no longer shows the
    // place it was opened for (the preset for the preset's name, the preset
    // and scene for the scene's) is closed without its text, told once; a
    // text committed for another place is dropped by the field itself. Run
    // on every refresh.
    void followNameEdits();
    void updateSceneButtons();
    void updateModeButtons();
    void updateAmpLabels();
    void updateCpu (float loadPercent);
    void blinkTempoLed();
    void updateDeviceLabel (bool useGiven, const juce::String& text);
    void updatePresetNumberRange();

    // Enabling rules.
    void setControlsEnabled (bool enabled);
    void setFieldsEnabled (bool enabled);
    void updateButtonsForEditing();
    bool areControlsEnabled() const noexcept { return controlsEnabled; }

    // A timed bubble in the strip's bubble style pointing at the target.
    void showBubble (const juce::String& text, juce::Component* target);

    // The in-place editors of the four name and number fields.
    void beginPresetNumberEdit();
    void beginPresetNameEdit();
    void beginSceneNumberEdit();
    void beginSceneNameEdit();
    // Closes the editors of the four fields and of the tempo field.
    void closeEditors();
    bool isEditingPresetNumber() const;
    bool isEditingPresetName() const;
    bool isEditingSceneNumber() const;
    bool isEditingSceneName() const;

    // Shows the amp information popup when hidden, hides it when shown.
    void toggleAmpInfoPopup();

    // The menu bar that the device layer sets; the strip owns both.
    void setMenuBarModel (std::unique_ptr<juce::MenuBarModel> model, juce::Rectangle<int> bounds);
    void detachMenuBar();
    juce::MenuBarModel* getMenuBarModel() const noexcept { return menuBarModel.get(); }
    juce::MenuBarComponent* getMenuBar() const noexcept { return menuBar.get(); }

    //==========================================================================
    // State, for the device layer and tests.
    const StripPresetState& getPresetCopy() const noexcept { return presetCopy; }
    const StripWatchedValue& getWatchedValue (int index) const noexcept { return watched[(size_t) index]; }
    bool hasSecondAmp() const noexcept { return secondAmp; }
    void setSecondAmp (bool has) noexcept { secondAmp = has; }
    int getBeatPeriod() const noexcept { return beatPeriodMs; }
    int getLastTempo() const noexcept { return lastTempo; }
    const FirmwareVersion& getModelInfo() const noexcept { return modelInfo; }
    bool isModelInfoValid() const noexcept { return modelInfoValid; }

    // The widgets by their skin name ("btnScene1" .. "btnScene8" for the
    // scene buttons); null when the skin made none.
    juce::Component* findWidget (const juce::String& name) const;
    QVLPaintedButton* getSceneButton (int index) const;
    QVLLabelComponent* getLabel (const juce::String& name) const;
    TarqonReadout* getReadout (const juce::String& name) const;
    QVLMeter* getCpuMeter() const noexcept { return meterCpu.get(); }
    QVLLedComponent* getTempoLed() const noexcept { return ledTempo.get(); }
    QVLLedComponent* getSaveLed() const noexcept { return ledSave.get(); }

    // The bubble settings as read from the skin.
    const juce::Font& getBubbleFont() const noexcept { return bubbleFont; }
    juce::Colour getBubbleTextColour() const noexcept { return bubbleTextColour; }
    juce::Colour getBubbleBackgroundColour() const noexcept { return bubbleBackgroundColour; }
    int getBubbleTime() const noexcept { return bubbleTimeMs; }
    juce::Colour getDropOutlineColour() const noexcept { return dropOutlineColour; }

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Replies to the polled values.
    void parameterValueReceived (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;

    //==========================================================================
    // What the strip's controls do (ControlUnitActions.cpp).

    // One tap: two taps less than 2000 ms apart set the unit's tempo from
    // their interval, and the next tap starts a new pair.
    void tapTempo();
    bool isTapArmed() const noexcept { return tapArmed; }
    // The scene after (before) the current one, wrapping at both ends;
    // nothing without a loaded preset.
    void nextScene();
    void previousScene();
    // With Ctrl held the recent-preset menu, otherwise "Show Preset List".
    void showPresetPicker();
    // The scene menu (btnScenePicker), the snapshot menu
    // (labelSnapshotArrow) or the save menu (btnSave), shown at the widget.
    void showPopupMenu (juce::Component* widget);
    // The mask flag of the name fields and labels follows btnPkMasking.
    void applyNameMasking();
    bool isNameMaskingOn() const noexcept;
    // Sends the tempo field's number to the unit.
    void setTempoFromField();
    void showAbout();
    void showPresetSavedBubble();
    // The scene index 0..7 that the digits of the text name (1..8); -1 when
    // they name none.
    static int parseSceneNumber (const juce::String& text);
    // The command target the strip invokes: the application's unless one
    // is handed in.
    void setCommandTarget (PanelCommands* target) noexcept { commandTarget = target; }

    //==========================================================================
    // Snapshots, preset export and file drop (ControlUnitSnapshots.cpp).

    // Writes the preset the unit last dumped into the snapshot folder under
    // a time-stamped name and lists it first among the snapshots.
    void saveSnapshot();
    // Asks for a file and writes the preset the unit last dumped to it. The
    // dump and the preset's name are copied as the export's end arrives, and
    // the chooser opens from a posted call: the window's tick (replies,
    // engine steps, the connection check) runs on while it is open.
    void postPresetExport (bool asTemplate);
    void exportPresetToFile (bool asTemplate, const juce::MemoryBlock& data, const juce::String& presetName);
    // The bundle export dialog for the bundle the unit's export fetched,
    // when the application has one.
    void openBundleExport();
    bool isFileDragHovering() const noexcept { return dragHover; }
    juce::Rectangle<int> getDropHighlightBounds() const noexcept { return highlightBounds; }

    // The last bubble the strip showed.
    struct BubbleShown
    {
        juce::String text;
        juce::Component* target = nullptr;
    };
    const BubbleShown& getLastBubble() const noexcept { return lastBubble; }

protected:
    // Takes the preset, scene and name fields (the plain or the markII_
    // set) from the skin again, replacing the ones shown.
    void readNameFields (bool markII);
    void buildFromSkin();
    void createSceneButtons();
    // The main content the strip sits in; null before it is added.
    PanelHost* findMainContent() const;
    // What the device manager's last event asks of the strip.
    void handleDeviceEvent (int32_t code);
    void handleWidgetEvent (QVLEffectParam& widget);
    void paintDropHighlight (juce::Graphics& g);

    // References taken once from the application.
    SkinManager* skinManager = nullptr;
    TextStore* textStore = nullptr;
    PanelCommands* commandTarget = nullptr;
    SnapshotList* snapshotList = nullptr;
    PanelHost* mainWindow = nullptr;

    StripPresetState presetCopy;
    // The place a value typed into one of the strip's fields acts on: the
    // preset shown for its name, the scene shown for the scene's name, the
    // unit as it is for the preset and scene numbers (whose change asks its
    // own bound question) and the tempo.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;
    std::array<StripWatchedValue, numWatchedValues> watched;
    bool connected = false;
    bool secondAmp = false;
    bool controlsEnabled = true;

    // The unit's model information, copied from the device manager.
    bool modelInfoValid = false;
    FirmwareVersion modelInfo;
    bool deviceInfoValid = false;
    DeviceInfo deviceInfo;
    juce::String deviceName;

    // Beat.
    int lastTempo = 0;
    int beatPeriodMs = 0;
    uint32_t lastFlash = 0;

private:
    struct DrawableSlot
    {
        std::unique_ptr<juce::Drawable> drawable;
        juce::Point<int> position;
    };

    void readWidget (const juce::XmlElement& widget);
    void readField (const juce::String& name, const juce::XmlElement& widget);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget, bool clickable);
    std::unique_ptr<QVLPaintedButton> makePaintedButton (const juce::XmlElement& widget, int tooltipCommand);
    std::unique_ptr<QVLDrawableButton> makeImageButton (const juce::XmlElement& widget, int tooltipCommand);
    std::unique_ptr<juce::Drawable> makeDrawable (const juce::XmlElement& widget, bool visible);
    void setCommandTooltip (juce::SettableTooltipClient* client, int commandId);
    juce::Array<juce::Component*> getAllControls() const;
    juce::Array<juce::Component*> getEditingButtons() const;
    juce::Array<TarqonReadout*> getFields() const;

    // Bubble.
    juce::Font bubbleFont { 15.0f };
    juce::Colour bubbleTextColour { 0xff000000 };
    juce::Colour bubbleBackgroundColour { 0xffffffff };
    int bubbleTimeMs = 2000;

    // Field entries and command invocations (ControlUnitActions.cpp).
    void changePresetFromField();
    void changeSceneFromField();
    void invokeCommand (int commandId);
    bool tapArmed = false;
    uint32_t lastTapMs = 0;
    BubbleShown lastBubble;

    // File drag.
    bool dragHover = false;
    juce::Rectangle<int> highlightBounds;
    juce::Colour dropOutlineColour { 0xffffff00 };

    // Paint records.
    DrawableSlot background;
    ShapeSlotProperties slotSceneButton, slotSnapshot, slotSave, slotDivider;
    BoxProperties fieldPreset, fieldScene, fieldInfo;
    bool hasSceneSlot = false, hasSnapshotSlot = false, hasSaveSlot = false, hasDividerSlot = false;

    // Widgets.
    std::unique_ptr<juce::Drawable> svgConnected, svgDisconnected, svgInfo;
    std::unique_ptr<QVLLabelComponent> labelLogo, labelCpu, labelCpuWarning, labelCpuOverload, labelConnectedStatus,
        labelConnectedDevice, labelSceneSelect, labelSnapshotArrow, labelEdited, labelInfoAmp1, labelInfoAmp2;
    std::unique_ptr<QVLDrawableButton> btnLogo, btnPresetUp, btnPresetDown, btnSceneUp, btnSceneDown, btnPresetPicker,
        btnScenePicker;
    std::unique_ptr<QVLPaintedButton> btnTuner, btnTap, btnSnapshot, btnSave, btnControllers, btnQuickBuild,
        btnBlockInfo, btnSetup, btnPerform, btnPerPresetPk, btnSetlists, btnFootControl, btnSceneManager, btnPkMasking,
        btnCpuInfo;
    std::array<std::unique_ptr<QVLPaintedButton>, numSceneButtons> sceneButtons;
    PaintedButtonProperties sceneButtonProperties;
    std::unique_ptr<TarqonReadout> editPresetNumber, editPresetName, editSceneNumber, editSceneName, editTempo;
    std::unique_ptr<QVLLedComponent> ledSave, ledTempo;
    std::unique_ptr<QVLMeter> meterCpu;

    std::unique_ptr<juce::MenuBarModel> menuBarModel;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<K3BubbleMessage> bubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlUnitContent)
};
