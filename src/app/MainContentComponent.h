#pragma once

#include "controls/K3BubbleMessage.h"
#include "widgets/PanelHost.h"
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

class AmpInfoPopup;
class BlockLibrarySaveDlg;
class ControlUnitContent;
class DeviceEnumerator;
class K3EffectEditorContent;
class GridUnitContent;
class IrCaptureDialog;
class K3BrowserChooserDlg;
class K3TarqonManageDialog;
class K3DeviceManager;
class K3GlobalConfiguration;
class K3ImageDepot;
class K3SkinManager;
class MainAppWindow;
class ModifierDialog;
class PausedCommContent;
class PickerWindow;
class PkConfigDlg;
class PkDevicesDlg;
class PkCsMidiDlg;
class PkLayoutLinksDlg;
class PkSwitchEditor;
class PPSwitchEditor;
class PreferencesDialog;
class PresetCabBundleExport;
class PresetCabBundleImport;
class QuickBuildPanel;
class SceneManagerPanel;
class PerformCtrlsPanel;
class SequencerDialog;
class QVLProgressBar;
class QuorvelBotDialog;
class SkinManager;
class QvlLookAndFeel;
class TextStore;
class Tier3CommandTarget;
class SongSetListDlg;
class TarqonChangeWindow;
class TunerContent;
class Tone3000Window;
class PresetLevelingWindow;
class MetersWindow;
class UndoManagerClient;

// The content of the main window. It reads the application-wide skin
// elements (the bubble's style and the resources of the colour, library,
// cabinet and model menus, which go to the image depot), builds every panel
// and dialog once in a fixed order and keeps them, hidden until used, for the
// whole run; it scales them all when the window is resized and offers the
// operations the commands and the main window use on them: which dialog is
// open, close the open dialogs, side panels or tool windows, show a timed
// bubble, find the panel whose undo history the undo commands step.
//
// Each panel joins buildPanels at its place in the order, and these
// operations, as its subsystem lands.
//
// The panels that no window shows when it opens (quick build, the scene
// manager, the two switch editors, the performance view, the memory manager,
// the songs and set lists dialog, the preset exchange, leveling and meters
// windows) are made right after the first paint, or earlier when first
// asked for through their getters: the first window paints without waiting
// for them. They take the same places among the content's children as when
// they were made with the rest.
//
// Message thread only.
class MainContentComponent : public juce::Component,
                             public juce::DragAndDropContainer,
                             public juce::AsyncUpdater,
                             public PanelHost
{
public:
    static constexpr int nominalWidth = 1280;
    static constexpr int nominalHeight = 932;
    static constexpr int bubbleWrapWidth = 640;

    // The window owns the content; without one (nullptr) the content scales
    // against the nominal width, as a window without a border would.
    explicit MainContentComponent (MainAppWindow* window);
    ~MainContentComponent() override;

    // The model browser's listener: puts downloaded NAM models on the unit
    // (app/MainContentTone3000Listener.h).
    class Tone3000Listener;

    // The first visible dialog, in the order the pause check and the
    // commands rely on; nullptr when none is open.
    juce::Component* getOpenDialog() const override;
    bool isDialogOpen() const { return getOpenDialog() != nullptr; }

    // The first showing editing panel that holds the keyboard focus (itself
    // or a child) and keeps an undo history; nullptr for none.
    UndoManagerClient* getFocusedUndoClient() const;

    // Shows the text in the bubble at the top centre of the content for the
    // time, or for the skin's time when the time is negative.
    void showBubbleMessage (const juce::String& text, int timeMs) override;
    // "Communications can only be paused from the Tarqon-Edit home screen."
    // for the skin's time.
    void showPauseRefusedBubble();

    // Hides the side panels that are open; true when one was.
    bool closeSidePanels (bool alsoPerformancePanel);
    // Closes the open dialogs (the preferences and the device list only when
    // asked); false only when the memory manager refused to close.
    bool closeDialogs (bool closePreferences, bool closeDeviceList);
    // Closes the tool windows that are shown; true when one was.
    bool closeToolWindows();
    // Opens the model browser's window next to the main window, creating
    // it (with its slot picker and listener) the first time (command
    // message 2551).
    void showModelServiceWindow();
    // The model browser's window and its listener; null until first opened.
    Tone3000Window* getTone3000Window() const noexcept { return tone3000Window.get(); }
    Tone3000Listener* getTone3000Listener() const noexcept { return tone3000Listener.get(); }
    // Shows the I/O meters window for the unit, or closes it when it shows
    // (command message 2552).
    void toggleMetersWindow();
    // The meters window's panel, cleared and given its sixteen meter pairs.
    void setupMeterLabels();

    // Starts the firmware updater later, from the message loop, with the
    // file to open (empty: none); nothing while the updater is open.
    void launchFirmwareUpdater (const juce::String& firmwareFile);
    bool hasUpdaterDialog() const noexcept { return updaterDialog != nullptr; }
    // The updater is open and sending or receiving.
    bool isUpdaterBusy() const noexcept;
    // The updater's window leaves its modal loop (nothing when it is not
    // open).
    void closeUpdaterDialog();
    // The updater while it is open, else null.
    QuorvelBotDialog* getUpdaterDialog() const noexcept { return updaterDialog.get(); }
    juce::DialogWindow* getUpdaterWindow() const noexcept { return updaterWindow.get(); }
    // Where the updater's skin comes from: the embedded updater archive
    // unless replaced (tests hand in other archives).
    using UpdaterSkinLoader = std::function<juce::Result (SkinManager&)>;
    void setUpdaterSkinLoader (UpdaterSkinLoader loader) { updaterSkinLoader = std::move (loader); }
    const juce::String& getFirmwareFilePath() const noexcept { return firmwareFilePath; }

    // New nominal bounds of the progress bar, placed at once.
    void setProgressBarBounds (juce::Rectangle<int> bounds);

    // The scale of the panels: content width against the window's nominal
    // width.
    double getWindowScale() const;

    //==========================================================================
    // The panels (the main window keeps copies for its tick; tests look at
    // them). Null before they are built.
    PausedCommContent* getPausedPanel() const noexcept { return pausedPanel.get(); }
    // The block editor page.
    K3EffectEditorContent* getEffectEditor() const noexcept override { return effectEditor.get(); }
    // The routing grid.
    GridUnitContent* getGrid() const noexcept override { return grid.get(); }
    // The device list dialog.
    DeviceEnumerator* getDeviceList() const noexcept { return deviceList.get(); }
    // The menu bar, which the control strip carries.
    juce::MenuBarComponent* getMenuBar() const noexcept;
    // The control strip at the top (0, 0, 1280, 147) and the amp information
    // popup, hidden until the strip's amp labels show it.
    ControlUnitContent* getControlStrip() const noexcept { return controlStrip.get(); }
    AmpInfoPopup* getAmpInfoPopup() const noexcept override { return ampInfoPopup.get(); }
    // The quick build panel over the block editor, hidden until shown.
    QuickBuildPanel* getQuickBuildPanel() const noexcept override { makeDeferredPanels(); return quickBuild.get(); }
    // Whether quick build or the performance view is shown, without making
    // the deferred panels: neither is shown before it is made.
    bool isQuickBuildShown() const override;
    bool isPerformViewShown() const;
    // The scene manager over the block editor, hidden until shown.
    SceneManagerPanel* getSceneManagerPanel() const noexcept override { makeDeferredPanels(); return sceneManager.get(); }
    // The foot-controller layout page below the control strip, hidden until
    // shown.
    PkSwitchEditor* getPkSwitchEditor() const noexcept override { makeDeferredPanels(); return pkSwitchEditor.get(); }
    // The per-preset switch page below the control strip, hidden until
    // command 2513 shows it.
    PPSwitchEditor* getPPSwitchEditor() const noexcept override { makeDeferredPanels(); return ppSwitchEditor.get(); }
    // The foot-controller connected controllers and configuration dialogs,
    // over the whole content, hidden until the layout page opens them.
    PkDevicesDlg* getPkDevicesDlg() const noexcept override { return pkDevicesDlg.get(); }
    PkConfigDlg* getPkConfigDlg() const noexcept override { return pkConfigDlg.get(); }
    PkCsMidiDlg* getPkCsMidiDlg() const noexcept override { makeLateDialogs(); return pkCsMidiDlg.get(); }
    PkLayoutLinksDlg* getPkLayoutLinksDlg() const noexcept override { makeLateDialogs(); return pkLayoutLinksDlg.get(); }
    PerformCtrlsPanel* getPerformCtrlsPanel() const noexcept override { makeDeferredPanels(); return performPanel.get(); }
    // The Controllers block's sequencer, over the whole content, hidden until
    // the block editor opens it from the block's "Sequencer" tab.
    SequencerDialog* getSequencerDialog() const noexcept override { return sequencer.get(); }
    // The modifier dialog, over the whole content, hidden until opened.
    ModifierDialog* getModifierDialog() const noexcept override { return modifierDialog.get(); }
    // The one list picker of every page, dialog and command of the window.
    PickerWindow* getPicker() const noexcept override { makeLateDialogs(); return picker.get(); }
    PreferencesDialog* getPreferences() const noexcept { return preferences.get(); }
    // The IR capture dialog, over the whole content, hidden until opened.
    IrCaptureDialog* getIrCaptureDialog() const noexcept { return irCaptureDialog.get(); }
    // The tuner, over the whole content, hidden until opened.
    TunerContent* getTuner() const noexcept { return tuner.get(); }
    // The songs and set lists dialog, over the whole content, hidden until
    // opened.
    SongSetListDlg* getSongSetListDlg() const noexcept override { makeDeferredPanels(); return songSetListDlg.get(); }
    // The block library name dialog, over the whole content, hidden until
    // the block editor page or the performance panel opens it.
    BlockLibrarySaveDlg* getBlockLibrarySaveDlg() const noexcept override { makeLateDialogs(); return blockLibrarySaveDlg.get(); }
    // The browser pane's folder-scan chooser, over the whole content,
    // hidden until opened.
    K3BrowserChooserDlg* getBrowserChooser() const noexcept { return browserChooser.get(); }
    BrowserChooserDlg* getBrowserChooserDlg() const override;
    // The unit memory manager, over the whole content, hidden until a
    // Manage command opens it.
    K3TarqonManageDialog* getManageDialog() const noexcept { makeDeferredPanels(); return manageDialog.get(); }
    // The preset bundle export dialog, over the whole content, hidden until
    // the control strip opens it at the end of "Export Preset Bundle".
    PresetCabBundleExport* getBundleExport() const noexcept override { return bundleExport.get(); }
    // The preset bundle import dialog, over the whole content, hidden until
    // a bundle file is opened; it is the command target's bundle reader.
    PresetCabBundleImport* getBundleImport() const noexcept { return bundleImport.get(); }
    // The preset leveling and I/O meters windows: top-level windows, hidden
    // until their commands show them.
    PresetLevelingWindow* getLevelingWindow() const noexcept { makeDeferredPanels(); return levelingWindow.get(); }
    MetersWindow* getMetersWindow() const noexcept { makeDeferredPanels(); return metersWindow.get(); }
    // The preset exchange window: a top-level window, hidden until command
    // 1310 opens it.
    TarqonChangeWindow* getTarqonChangeWindow() const noexcept { makeDeferredPanels(); return tarqonChangeWindow.get(); }

    // The rest of the panels' host (PanelHost): the preferences dialog's
    // change, and the window's state, through the window (0, false or
    // nothing without one).
    int getPreferenceChange (const juce::ChangeBroadcaster* source) const override;
    void queueDeferredAction (int code) override;
    int getBroadcastState() const override;
    bool isConnected() const override;
    juce::ChangeBroadcaster* getWindowBroadcaster() override;
    QVLProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    K3BubbleMessage& getBubble() noexcept { return bubble; }

    // What the bubble was last asked to show, as it was shown.
    struct BubbleShown
    {
        juce::String text;
        float fontHeight = 0.0f;
        juce::Colour textColour;
        juce::Colour backgroundColour;
        int timeMs = 0;
    };
    const BubbleShown& getLastBubble() const noexcept { return lastBubble; }

    // The bubble's style as read from the skin.
    const juce::Font& getBubbleFont() const noexcept { return bubbleFont; }
    float getBubbleFontSize() const noexcept { return bubbleFontSize; }
    int getBubbleDefaultTime() const noexcept { return bubbleDefaultTimeMs; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void handleAsyncUpdate() override;

private:
    void readSkin();
    void readBubbleSkin (const juce::XmlElement& section);
    void readColourFilterMenu (const juce::XmlElement& section);
    void readBlockLibraryMenu (const juce::XmlElement& section);
    void readCabPickerIcons (const juce::XmlElement& section);
    void readNamPickerIcons (const juce::XmlElement& section);
    void migrateColourAssignments (juce::int32 previousColour, juce::int32 newColour);

    void buildPanels();
    // Makes the panels left for after the first paint, once; nothing once
    // the content is going. Const, since the getters that hand those panels
    // out make them when asked first.
    void makeDeferredPanels() const;
    void buildDeferredPanels();
    // The same for the few dialogs that no page needs while it is made: the
    // list picker, the block library name dialog and the control-switch MIDI
    // and layout links dialogs. They are made when first asked for, or right
    // after the first paint.
    void makeLateDialogs() const;
    void buildLateDialogs();
    // Adds a hidden panel just below another child (on top without one).
    void addBelow (juce::Component& panel, juce::Component* next);
    void layoutProgressBar();

    MainAppWindow* window = nullptr;
    K3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    K3ImageDepot* imageDepot = nullptr;
    TextStore* textStore = nullptr;
    K3SkinManager* skinManager = nullptr;
    QvlLookAndFeel* lookAndFeel = nullptr;
    Tier3CommandTarget* commandTarget = nullptr;
    int windowNominalWidth = nominalWidth;

    juce::Font bubbleFont;
    float bubbleFontSize = 12.0f;
    juce::Colour bubbleTextColour { 0xff000000 };
    juce::Colour bubbleBackgroundColour { 0xffffffff };
    int bubbleDefaultTimeMs = 2000;
    BubbleShown lastBubble;

    juce::Rectangle<int> progressBarNominalBounds;
    juce::String firmwareFilePath;
    // The firmware updater and its window, while its modal loop runs.
    std::unique_ptr<QuorvelBotDialog> updaterDialog;
    std::unique_ptr<juce::DialogWindow> updaterWindow;
    UpdaterSkinLoader updaterSkinLoader;

    // The timed message bubble, 640 pixels wide at most.
    K3BubbleMessage bubble;
    std::unique_ptr<K3EffectEditorContent> effectEditor;
    std::unique_ptr<GridUnitContent> grid;
    std::unique_ptr<PreferencesDialog> preferences;
    std::unique_ptr<TunerContent> tuner;
    std::unique_ptr<K3TarqonManageDialog> manageDialog;
    std::unique_ptr<K3BrowserChooserDlg> browserChooser;
    std::unique_ptr<PausedCommContent> pausedPanel;
    std::unique_ptr<DeviceEnumerator> deviceList;
    std::unique_ptr<PkDevicesDlg> pkDevicesDlg;
    std::unique_ptr<PkConfigDlg> pkConfigDlg;
    std::unique_ptr<PkCsMidiDlg> pkCsMidiDlg;
    std::unique_ptr<PkLayoutLinksDlg> pkLayoutLinksDlg;
    std::unique_ptr<PickerWindow> picker;
    std::unique_ptr<QVLProgressBar> progressBar;
    std::unique_ptr<ControlUnitContent> controlStrip;
    std::unique_ptr<AmpInfoPopup> ampInfoPopup;
    std::unique_ptr<QuickBuildPanel> quickBuild;
    std::unique_ptr<SceneManagerPanel> sceneManager;
    std::unique_ptr<PerformCtrlsPanel> performPanel;
    std::unique_ptr<PkSwitchEditor> pkSwitchEditor;
    std::unique_ptr<PPSwitchEditor> ppSwitchEditor;
    std::unique_ptr<ModifierDialog> modifierDialog;
    std::unique_ptr<SequencerDialog> sequencer;
    std::unique_ptr<IrCaptureDialog> irCaptureDialog;
    std::unique_ptr<BlockLibrarySaveDlg> blockLibrarySaveDlg;
    std::unique_ptr<PresetCabBundleExport> bundleExport;
    std::unique_ptr<PresetCabBundleImport> bundleImport;
    std::unique_ptr<SongSetListDlg> songSetListDlg;
    std::unique_ptr<TarqonChangeWindow> tarqonChangeWindow;
    std::unique_ptr<PresetLevelingWindow> levelingWindow;
    std::unique_ptr<MetersWindow> metersWindow;
    std::unique_ptr<Tone3000Window> tone3000Window;
    std::unique_ptr<Tone3000Listener> tone3000Listener;

    bool painted = false;
    // Set when the deferred panels were made, or when the content is going.
    bool deferredPanelsMade = false;
    bool lateDialogsMade = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
