#pragma once

#include "controls/ChoicePlaces.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3ComponentComm.h"
#include "editor/EditHold.h"
#include "widgets/ChoicePlaceOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class K3DropDownCtrl;
class K3EffectLayoutManager;
class K3PaintedButton;
class PanelCommands;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;
class TextStore;

// The block one column of a scene row shows: its effect id (0: none), the
// block type's Bypass parameter (noBypassParam: none) and the block's
// channel count (0 until the device manager's record tells it).
struct SceneColumn
{
    static constexpr int32_t noBypassParam = 0xffff;

    int32_t effectId = 0;
    int32_t bypassParamId = noBypassParam;
    int32_t channelCount = 0;
};

// One row of the scene manager: scene i (0..7) of the current preset. It
// shows the scene number as a button that selects the scene, the scene's
// name (double-click to rename), an arrow that opens the scene's menu
// (copy, swap, all blocks), and per block column a bypass button and a
// channel drop-down for that block in this scene.
//
// The row reads its blocks' bypass state, channel and Bypass modifier in
// its scene on its own (envelope commands 90, 88 and 57) at the scene
// refresh interval, each read guarded by a 3000 ms hold so that a block
// with a read in flight is not asked again, and sends changes through its
// own communication mixin: the current scene's commands (18, 22) in the
// current scene's row, the scene-addressed ones (89, 87) in the others.
// The scene manager panel says which block each column shows and which
// scene is current.
//
// A channel chosen from a column's drop-down is for that column's block in
// this row's scene of the preset shown when the drop-down opened: the row
// is the drop-downs' place owner, and the choice goes nowhere (told once)
// once the unit shows another preset or the column another block.
//
// Message thread only.
class SceneControl : public juce::Component,
                     public juce::ChangeListener,
                     public juce::Label::Listener,
                     public K3ComponentComm,
                     public ChoicePlaceOwner
{
public:
    static constexpr int numColumns = 4;
    static constexpr int numScenes = 8;
    static constexpr int noScene = 255;
    static constexpr int maxNameLength = 31;
    static constexpr uint32_t readHoldMs = 3000;
    // The grid blocks the "All Blocks" items walk over.
    static constexpr int firstGridEffect = 37;
    static constexpr int lastGridEffect = 209;

    // Scene menu item ids.
    enum MenuItem
    {
        copyToScene = 1,    // 1..8
        copyToAll = 9,
        copyToEnd = 10,
        swapWithScene = 101, // 101..108
        allBypass = 201,
        allEngage = 202,
        allChannel = 203     // 203..206
    };

    SceneControl();
    ~SceneControl() override;

    // Builds the widgets from the skin's "SceneControl" element (its size
    // and the children of the table in the class's skin comment).
    void buildFromSkin (const SkinManager* skin, const juce::XmlElement& element);

    // The scene this row shows; the scene button's label becomes i + 1.
    void setSceneIndex (int index);
    int getSceneIndex() const noexcept { return sceneIndex; }

    // Column c (0..3) shows the block (0: none). Nothing for another column.
    void setColumnBlock (int column, int effectId);
    const SceneColumn& getColumn (int column) const noexcept { return columns[(size_t) juce::jlimit (0, numColumns - 1, column)]; }

    // One set request: the current scene's command in the current scene's
    // own row, the scene-addressed command otherwise. A bypass is sent only
    // for a block that can be bypassed.
    void setChannel (int scene, int effectId, int channel);
    void setBypass (int scene, int effectId, int value);

    // One tick of the panel (while fewer than 20 requests wait): the channel
    // lists, the periodic reads while loaded and showing, then the replies.
    void refresh (bool loaded);

    // Shows the name without notification unless the label is being edited.
    void setName (const juce::String& name);
    // Whether this row's scene is the unit's current one; the scene button
    // follows without notification.
    void setCurrentScene (int scene);
    bool isCurrentScene() const noexcept { return isCurrent; }
    void setModel (uint8_t model) noexcept { codec.setModel (model); }
    // The device manager the row reads and listens to (the application's
    // unless the panel gives another).
    void setDeviceManager (Tier3DeviceManager* manager);
    uint8_t getModel() const noexcept { return codec.getModel(); }

    // The "All Blocks" items: every grid block of the preset (ids 37..209
    // with a record) in this row's scene; bypass skips the blocks whose
    // record's final flags are not 0, a channel the blocks with fewer
    // channels.
    void setAllBlocksBypass (int value);
    void setAllBlocksChannel (int channel);

    // The bypass button's click: a modifier on the Bypass parameter shows a
    // box and sends nothing; otherwise the opposite of the last read state.
    void toggleBypass (int column);
    // The bypass button's modifier request: the modifier dialog for the
    // block's Bypass parameter, when the column is modifiable.
    void editBypassModifier (int column);
    // The scene menu at the scene arrow.
    void showSceneMenu();

    //==========================================================================
    // Widgets and holds, for the panel and tests.
    QVLPaintedButton* getSceneButton() const noexcept { return btnScene.get(); }
    QVLLabelComponent* getSceneArrow() const noexcept { return labelSceneArrow.get(); }
    QVLLabelComponent* getNameLabel() const noexcept { return labelName.get(); }
    K3PaintedButton* getBypassButton (int column) const noexcept;
    K3DropDownCtrl* getChannelDropDown (int column) const noexcept;
    const EditHold& getBypassHold (int column) const noexcept { return bypassHold[(size_t) juce::jlimit (0, numColumns - 1, column)]; }
    const EditHold& getChannelHold (int column) const noexcept { return channelHold[(size_t) juce::jlimit (0, numColumns - 1, column)]; }
    const EditHold& getModifierHold (int column) const noexcept { return modifierHold[(size_t) juce::jlimit (0, numColumns - 1, column)]; }
    uint32_t getLastRequestTime() const noexcept { return lastRequestTime; }
    // Every widget of the row that carries the scaling mixin.
    juce::Array<juce::Component*> getScaledWidgets() const;

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label* label) override;

    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    void command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;
    void command88Received (uint32_t firstArg, uint32_t value) override;
    void command90Received (uint32_t firstArg, uint32_t value) override;

private:
    void updateChannelList (int column);
    void sendReads (int column);
    int findColumnOf (const juce::Component* widget) const;
    // Stores a reply in a hold: one more reply, the previous value kept.
    static void storeReply (EditHold& hold, int32_t value) noexcept;

    K3EffectLayoutManager* layoutManager = nullptr;
    TextStore* textStore = nullptr;
    PanelCommands* commands = nullptr;

    int32_t sceneIndex = noScene;
    bool isCurrent = false;
    std::array<SceneColumn, numColumns> columns {};
    uint32_t lastRequestTime = 0;
    std::array<EditHold, numColumns> bypassHold {};
    std::array<EditHold, numColumns> modifierHold {};
    std::array<EditHold, numColumns> channelHold {};
    // Where the name being typed belongs: this scene of the preset shown when
    // its field opened, whichever scene plays.
    FieldPlaceOwner namePlace { [this] {
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::sceneNameField, deviceManager), deviceManager,
                              PlaceWidth::preset);
    } };

    std::unique_ptr<QVLPaintedButton> btnScene;
    std::unique_ptr<QVLLabelComponent> labelSceneArrow;
    std::unique_ptr<QVLLabelComponent> labelName;
    std::array<std::unique_ptr<K3PaintedButton>, numColumns> btnBypass;
    std::array<std::unique_ptr<K3DropDownCtrl>, numColumns> ddChannel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneControl)
};
