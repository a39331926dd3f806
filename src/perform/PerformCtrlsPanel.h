#pragma once

#include "device/engine/K3ComponentComm.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "perform/PerformCtrl.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class BlockData;
class K3BlockLibraryManager;
class K3ControlManager;
class K3DeviceManager;
class K3GlobalConfiguration;
class K3SkinManager;
class PanelCommands;
class PanelHost;
class ParamValueBubble;
class QVLLabelComponent;
class QVLPaintedButton;
class TextStore;

// The performance view: the unit's twenty performance-control slots as two
// sets of ten, the per-preset set (effect 201) on the left and the global
// set (effect 1) on the right, two title lines, eight buttons between the
// sets (copy and paste one slot, copy a set to the other, clear a set, reset
// labels), a value bubble over the knob under the pointer, and a library
// arrow beside the per-preset heading whose menu saves the per-preset set to
// the block library as a "Performance" entry or loads one back.
//
// The main content builds it once, hidden, over the band between the grid
// and the block editor; the "Performance Controls" command toggles it and
// the main window's tick calls refresh (or, while disconnected, only the
// reply processing). Slots re-read their five parameters when the unit's
// change counter of their set moves, and their assigned value when that
// block's counter or the control's own hold asks for it.
//
// Message thread only.
class PerformCtrlsPanel : public juce::Component,
                          public juce::ChangeListener,
                          public K3ComponentComm,
                          public BlockLibrarySaveDlg::Listener,
                          public QVLResizableComponent,
                          public PerformCtrl::PerformListener
{
public:
    static constexpr int numSlots = PerformCtrl::numSlots;
    static constexpr int commandPerformView = 2514;
    static constexpr uint32_t busyPeriodMs = 2000;
    static constexpr int64_t bubbleAfterMouseUpMs = 10;
    static constexpr int performanceBlockType = 58;
    // Library menu items.
    static constexpr int itemSave = 1700;
    static constexpr int itemShowFolder = 1704;
    static constexpr int itemRefresh = 1705;
    static constexpr int itemRecall = 2002; // the entry id in the high 16 bits

    explicit PerformCtrlsPanel (PanelHost* owner);
    ~PerformCtrlsPanel() override;

    // Opens the view (when the unit's firmware has it): every counter reset,
    // every slot cleared and read again on the next value tick.
    void show();
    void closePanel();
    // The main window's tick.
    void refresh();
    // Every control's replies, then the panel's own.
    void processReplies() override;

    // The first control whose toggle is on, per-preset slots first; null
    // when none is.
    PerformCtrl* findSelectedCtrl() const;

    //==========================================================================
    // Parts, for the main content and tests.
    PerformCtrl* getCtrl (bool global, int slot) const noexcept;
    QVLPaintedButton* getButton (const juce::String& name) const;
    QVLLabelComponent* getLibraryArrow() const noexcept { return labelPresetArrow.get(); }
    QVLLabelComponent* getTitle (int line) const noexcept { return line == 1 ? labelTitle1.get() : labelTitle2.get(); }
    QVLLabelComponent* getTitleArrow() const noexcept { return labelTitleArrow.get(); }
    ParamValueBubble* getValueBubble() const noexcept { return bubble.get(); }
    bool isBusy() const noexcept { return busy; }
    bool isWaitCursorShown() const noexcept { return waitCursorShown; }
    bool isClipboardValid() const noexcept { return clipboardValid; }
    const PerformControlSetting& getClipboard() const noexcept { return clipboard; }
    BlockData* getPendingBlock() const noexcept { return pendingBlock.get(); }
    // The one message for a save over an entry that was deleted while the
    // question whether to overwrite it was open.
    static juce::String entryGoneText();
    BlockSetCnt& getCounters() noexcept { return watchedBlocks; }

    // The library arrow's menu, shown at the arrow; the chosen item is
    // handled at once.
    void showLibraryMenu();
    juce::PopupMenu buildLibraryMenu() const;
    void handleLibraryItem (int itemId);

    // The set operations of the buttons.
    void copySet (bool toGlobal);
    void clearSet (bool global);
    void startBusy();
    // Ends the busy period at once, with its wait cursor.
    void endBusy();
    void showValueBubble (bool show, juce::Component* knob);

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

    void blockDataReceived (uint16_t blockId, const BlockDump& dump, const juce::MemoryBlock& bytes) override;
    void saveRequested() override;
    void saveCancelled() override;

    void assignParameter (int slot, bool isGlobal, QVLEffectParam* control) override;
    void valueReceived (const ParamValue& value) override;
    void assignmentChanging (int effectId) override;
    void effectReleased (int effectId, int paramId) override;
    void effectAdded (int effectId, int paramId) override;

private:
    void buildFromSkin();
    void buildCtrlSet (bool global, int x, int y, int xSpacing, int ySpacing);
    void resetCounters();
    void handleButton (QVLPaintedButton* button);
    // Tells once of the slots' writes the unit refused.
    void tellRefusedWrites();
    void updateButtons();
    static juce::Component* knobOf (juce::Component* component);
    // After a library save: a write that did not happen is told (the load
    // that refused it, or the folder that could not take the file).
    void tellUnwrittenSave (bool written);
    PerformCtrl* performCtrlContaining (juce::Component* component) const;

    K3DeviceManager* device = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    K3SkinManager* skin = nullptr;
    K3BlockLibraryManager* library = nullptr;
    PanelCommands* commands = nullptr;
    TextStore* textStore = nullptr;
    K3ControlManager* controlFactory = nullptr;
    PanelHost* owner = nullptr;

    uint32_t lastKnobMouseUp = 0;
    uint32_t lastValueRefresh = 0;
    uint32_t lastModifierRefresh = 0;
    bool busy = false;
    uint32_t busySince = 0;
    bool waitCursorShown = false;
    bool clipboardValid = false;
    PerformControlSetting clipboard;
    std::unique_ptr<BlockData> pendingBlock;

    BoxProperties fieldGrid, fieldPreset, fieldGlobal;
    PerformCtrlProperties ctrlLook;

    std::unique_ptr<QVLLabelComponent> labelTitle1, labelTitle2, labelTitleArrow, labelPresetArrow, labelPreset, labelGlobal;
    std::array<std::unique_ptr<PerformCtrl>, numSlots> presetCtrls, globalCtrls;
    std::unique_ptr<QVLPaintedButton> btnReset, btnResetAll, btnCopy, btnPaste, btnCopyToGlobal, btnCopyToPP, btnClearPPs,
        btnClearGlobals;
    std::unique_ptr<ParamValueBubble> bubble;
    uint16_t bubbleEffectId = 0, bubbleParamId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformCtrlsPanel)
};
