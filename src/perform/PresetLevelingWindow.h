#pragma once

#include "base/HoldTimer.h"
#include "device/engine/DeviceStateRecords.h"
#include "device/engine/K3ComponentComm.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class K3ControlManager;
class K3EffectLayoutManager;
class K3EffectManager;
class K3GlobalConfiguration;
class PanelCommands;
class QVLEffectParam;
class QVLLedComponent;
class QVLPaintedButton;
class SkinManager;

// One geometry of the leveling panel: its size, the Save button and the
// recessed slot behind it. The skin gives a default one and, for units with
// the NAM player, a wider one.
struct LevelingLayout
{
    bool present = false;
    juce::Rectangle<int> panelBounds;
    juce::Rectangle<int> saveButtonBounds;
    juce::Rectangle<float> saveSlotBounds;
};

// The preset leveling panel: the level knobs of the amps (and of the NAM
// players where the unit has them), the two outputs' VU meters and level
// knobs, and a Save button whose LED lights while the preset has unsaved
// edits. The knobs and meters are ordinary parameter controls placed from
// the layout group of the Output block, variant "LevelingPanel", page 0 for
// the unit's firmware; the geometry, the Save button, its slot and LED come
// from the skin section "LevelingPanel".
//
// The main window's tick calls refresh() on every tick, shown or not: while
// shown it asks for the values, the modifier states and the meter levels
// at the refresh intervals; always it follows the current preset (which
// outputs are in the grid, the edited state) and applies the replies.
// Message thread only.
class LevelingPanel : public juce::Component,
                      public juce::ChangeListener,
                      public K3ComponentComm,
                      public ChoicePlaceOwner
{
public:
    // A value typed or chosen for a control goes to its block's channel in
    // the preset shown when the field or drop-down opened (the preset's own
    // controls to the preset), and only while that still holds.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    static constexpr int layoutBlockType = 46;
    static constexpr uint16_t output1Id = 42;
    static constexpr uint16_t output2Id = 43;
    static constexpr int controlOffsetY = 28;
    static constexpr int queueLimit = 50;
    static constexpr int saveCommand = 1118;
    static constexpr int firstSceneCommand = 1109;
    static constexpr uint16_t noParam = 0xFFFF;

    LevelingPanel();
    ~LevelingPanel() override;

    // The skin section and the geometries; the Save button, slot and LED.
    void readSkin();
    // Takes the NAM geometry when asked and present, else the default one
    // when present, else changes nothing.
    void applyLayout (bool useNamLayout);
    // The controls of the page that matches the unit's firmware.
    void buildFromLayout();
    void clearControls();

    void setDeviceModel (uint8_t model) noexcept { deviceModel = model; }
    uint8_t getDeviceModel() const noexcept { return deviceModel; }
    void restartValuesInterval() noexcept { lastValuesTime = 0; }

    // One tick of the main window.
    void refresh();
    // The value requests of one values pass.
    void requestValues();

    //==========================================================================
    // What the window and the tests look at.
    const LevelingLayout& getDefaultLayout() const noexcept { return defaultLayout; }
    const LevelingLayout& getNamLayout() const noexcept { return namLayout; }
    const ShapeSlotProperties& getSaveSlot() const noexcept { return saveSlot; }
    QVLPaintedButton* getSaveButton() const noexcept { return saveButton.get(); }
    QVLLedComponent* getEditedLed() const noexcept { return editedLed.get(); }
    int getNumControls() const noexcept { return (int) controls.size(); }
    QVLEffectParam* getControl (int index) const noexcept;
    // The first control bound to the parameter, or null.
    QVLEffectParam* findControl (uint16_t effectId, uint16_t paramId) const;
    int getOutput1Cell() const noexcept { return output1Cell; }
    int getOutput2Cell() const noexcept { return output2Cell; }
    bool isPresetLoaded() const noexcept { return presetLoaded; }
    uint32_t getLastValuesTime() const noexcept { return lastValuesTime; }
    uint32_t getLastMetersTime() const noexcept { return lastMetersTime; }
    uint32_t getLastModifierStateTime() const noexcept { return lastModifierStateTime; }
    // When the meter control at the index last asked for its level, and
    // whether that request is still unanswered.
    uint32_t getMeterRequestTime (int index) const noexcept;
    bool isMeterInFlight (int index) const noexcept;

    //==========================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void parameterValueReceived (ParamValue& value) override;
    void command25Received (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;
    void command57Received (uint32_t effectId, uint32_t paramId, uint32_t flag) override;

private:
    // A layout control with the mark of its meter request.
    struct Control
    {
        QVLEffectParam* binding = nullptr;
        std::unique_ptr<juce::Component> component;
        bool meterInFlight = false;
        HoldTimer meterHold { 3000 };
    };

    void invokeCommand (int commandId);
    void updateControlFromReply (const ParamValue& value);
    Control* findEntry (uint16_t effectId, uint16_t paramId, bool& secondary);
    int intervalOf (int index) const;
    static bool intervalPassed (uint32_t now, uint32_t last, int interval) noexcept;

    SkinManager* skin = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    K3EffectManager* effects = nullptr;
    PanelCommands* commands = nullptr;

    LevelingLayout defaultLayout;
    LevelingLayout namLayout;
    const LevelingLayout* appliedLayout = nullptr;

    uint8_t deviceModel = 16;
    uint32_t lastValuesTime = 0;
    uint32_t lastMetersTime = 0;
    uint32_t lastModifierStateTime = 0;

    bool presetLoaded = false;
    PresetState presetState;
    int output1Cell = -1;
    int output2Cell = -1;

    std::vector<std::unique_ptr<Control>> controls;
    ShapeSlotProperties saveSlot;
    std::unique_ptr<QVLPaintedButton> saveButton;
    std::unique_ptr<QVLLedComponent> editedLed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelingPanel)
};

//==============================================================================
// The top-level window that holds the leveling panel. The main content makes
// it once, hidden; "Preset Leveling" shows it for the connected unit and
// closes it again. Its position is kept in the settings.
class PresetLevelingWindow : public juce::DocumentWindow
{
public:
    PresetLevelingWindow();
    ~PresetLevelingWindow() override;

    // Shows the window for the unit's model: the geometry for its firmware,
    // the controls built anew, the values interval restarted.
    void showForDevice (uint8_t model);
    // Stores the window's state, drops the controls and hides.
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;

    LevelingPanel& getPanel() noexcept { return panel; }

private:
    // The window's content: a plain component whose only child is the panel.
    struct PanelComponent : public juce::Component
    {
        void childBoundsChanged (juce::Component* child) override;
    };

    K3GlobalConfiguration* settings = nullptr;
    PanelCommands* commands = nullptr;
    PanelComponent panelComponent;
    LevelingPanel panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetLevelingWindow)
};
