#pragma once

#include "device/engine/DeviceStateRecords.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/IdentificationMessages.h"
#include "perform/SceneControl.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class GridUnitContent;
class K3DropDownCtrl;
class PanelCommands;
class PanelHost;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;
class Tier3DeviceManager;

// The scene manager: the eight scenes of the current preset side by side,
// in the lower part of the main window (0, 522, 1280 x 410) in place of the
// block editor. Four block columns, each a drop-down choosing a block of the
// preset, head eight scene rows (SceneControl) that show and set each
// column's bypass state and channel per scene. The panel renames scenes
// (through the rows), copies and swaps them (through the rows' menus), and
// sets a column's bypass or channel in all scenes at once.
//
// The main content builds it once, hidden; command 2407 "Scene Manager"
// toggles it (showPanel, closePanel). The main window's tick calls refresh
// while connected; it keeps a copy of the device manager's current-preset
// state and rebuilds the four block lists only when the grid part of that
// state changes. With tracking on, the first column follows the block
// selected in the routing grid.
//
// A block chosen for a column only changes what the panel shows: the
// column drop-downs are bound to no place of the unit (the rows own their
// channel drop-downs' places).
//
// Its look is the skin section "SceneManagerPanel", its rows' the
// "SceneControl" element inside it. Message thread only.
class SceneManagerPanel : public juce::Component,
                          public juce::ChangeListener,
                          public juce::Button::Listener,
                          public QVLResizableComponent,
                          public K3ComponentComm,
                          public ChoicePlaceOwner
{
public:
    static constexpr int numColumns = SceneControl::numColumns;
    static constexpr int numRows = SceneControl::numScenes;
    // The rows skip their refresh while this many requests wait.
    static constexpr int rowBacklogLimit = 20;
    static constexpr int controllersEffectId = 2;
    static constexpr int controllersBlockType = 2;
    static constexpr int commandSceneManager = 2407;
    // setChannelPattern's codes besides the channels 0..3.
    static constexpr int patternAbcd = -65536;
    static constexpr int patternAabb = -65535;

    // Column menu item ids.
    enum ColumnMenuItem
    {
        bypassAll = 1,
        engageAll = 2,
        channelAAll = 3, // 3..6
        patternAbcdItem = 7,
        patternAabbItem = 8
    };

    // The defaults of the four columns: Amp 1, Cab 1, Drive 1, Delay 1.
    static constexpr std::array<int, numColumns> defaultBlocks { 58, 62, 118, 70 };

    // What the panel works with; each may be null.
    struct Services
    {
        Tier3DeviceManager* deviceManager = nullptr;
        const SkinManager* skin = nullptr;
    };
    // The services of the application's container.
    static Services getApplicationServices();

    explicit SceneManagerPanel (PanelHost* owner = nullptr, const Services& services = getApplicationServices());
    ~SceneManagerPanel() override;

    // Opens the panel when the device manager allows the scene manager,
    // else shows its reason in a "Scene Manager" box.
    void showPanel();
    // Hides the panel and cancels its queued requests.
    void closePanel();
    // One tick of the main window (see the class comment).
    void refresh();
    // The part of a tick that runs while the panel shows: the state copy,
    // the names, the block lists and tracking.
    void refreshShown();
    // The panel's and the rows' reply processing, for ticks while
    // disconnected.
    void processReplies() override;

    // The block lists anew, when loaded and marked dirty.
    void rebuildBlockLists();
    // Column c takes the wanted block, else the fallback, else the first
    // block no other column shows, else none.
    void selectColumnBlock (int column, int wanted, int fallback);
    // Every column back to its default block.
    void resetColumns();
    void setBypassInAllScenes (int effectId, int value);
    void setChannelPattern (int effectId, int code);
    void showColumnMenu (int column);
    void showNamesMenu();

    //==========================================================================
    // What the main window, the strip and tests look at.
    SceneControl* getRow (int index) const noexcept;
    K3DropDownCtrl* getBlockDropDown (int column) const noexcept;
    QVLLabelComponent* getColumnArrow (int column) const noexcept;
    QVLLabelComponent* getNamesArrow() const noexcept { return labelSceneNameArrow.get(); }
    QVLPaintedButton* getTrackingButton() const noexcept { return btnTracking.get(); }
    QVLPaintedButton* getResetButton() const noexcept { return btnReset.get(); }
    QVLDrawableButton* getCloseButton() const noexcept { return btnClose.get(); }
    QVLLabelComponent* getSceneNumberLabel() const noexcept { return labelSceneNum.get(); }
    QVLLabelComponent* getSceneNameLabel() const noexcept { return labelSceneName.get(); }
    const BoxProperties& getFieldGrid() const noexcept { return fieldGrid; }
    // The effect id column c shows, 0 for none.
    int getColumnEffectId (int column) const;
    bool isLoaded() const noexcept { return loaded; }
    bool isTracking() const noexcept { return tracking; }
    bool areListsDirty() const noexcept { return listsDirty; }
    uint8_t getModel() const noexcept { return descriptor.model; }

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void applyScale (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    ChoicePlace takeChoicePlace (const juce::Component&) override { return choiceplace::unitFree(); }

private:
    void buildFromSkin();
    void updateRowsFromState();
    void track();
    // The id of the item column c shows, 0 for none.
    int shownId (int column) const;
    bool shownByOtherColumn (int column, int effectId) const;

    PanelHost* owner = nullptr;
    const SkinManager* skin = nullptr;
    PanelCommands* commands = nullptr;

    GridUnitContent* gridView = nullptr;
    bool loaded = false;
    PresetState stateCopy;
    bool listsDirty = true;
    PresetState stateScratch;
    FirmwareVersion descriptor;
    bool tracking = false;
    std::array<std::unique_ptr<SceneControl>, numRows> rows;
    BoxProperties fieldGrid;

    std::unique_ptr<QVLLabelComponent> labelSceneNum, labelSceneName, labelSceneNameArrow;
    std::unique_ptr<QVLPaintedButton> btnTracking, btnReset;
    std::unique_ptr<QVLDrawableButton> btnClose;
    std::array<std::unique_ptr<K3DropDownCtrl>, numColumns> ddBlock;
    std::array<std::unique_ptr<QVLLabelComponent>, numColumns> labelArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneManagerPanel)
};
