#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AmpInfoPopup;
class BlockLibrarySaveDlg;
class BrowserChooserDlg;
class GridUnitContent;
class K3EffectEditorContent;
class ModifierDialog;
class PickerWindow;
class PresetCabBundleExport;
class PkConfigDlg;
class PkDevicesDlg;
class PkCsMidiDlg;
class PkLayoutLinksDlg;
class PkSwitchEditor;
class PPSwitchEditor;
class QuickBuildPanel;
class SceneManagerPanel;
class PerformCtrlsPanel;
class SequencerDialog;
class SongSetListDlg;

// The shell as the panels (controls, grid, editor and the panels to come) see
// it. The panels sit below the application's shell (app/) and include none of
// its headers: they reach the main window and its content through PanelHost,
// and the command target and the application's commands through
// PanelCommands. app/ implements both; the operations keep the names they
// have on the shell's own classes.
//
// Why two: a panel reaches the window it was made for, or the content it sits
// in (several windows and contents may live in a test), but the command
// target is one for the whole application and tests put their own in its
// place.

// The main window and its content. MainAppWindow and MainContentComponent
// both implement it; each answers for the other through its link to it (the
// window through its content, the content through its window), and answers
// null, 0 or false where that link is missing. A panel keeps the host it
// was given, or finds the nearest one among its parents
// (findParentComponentOfClass<PanelHost>()).
class PanelHost
{
public:
    virtual ~PanelHost() = default;

    //==========================================================================
    // The main content.

    // The first open dialog; nullptr without one.
    virtual juce::Component* getOpenDialog() const = 0;
    // Shows the text in the bubble for timeMs.
    virtual void showBubbleMessage (const juce::String& text, int timeMs) = 0;
    // The shared list picker, the block editor page, the routing grid, the
    // quick build panel, the scene manager, the amp information popup, the
    // modifier dialog and the block library name dialog of the content;
    // nullptr without one.
    virtual PickerWindow* getPicker() const = 0;
    virtual K3EffectEditorContent* getEffectEditor() const = 0;
    virtual GridUnitContent* getGrid() const = 0;
    virtual QuickBuildPanel* getQuickBuildPanel() const = 0;
    // Whether the quick build panel is shown, without making it where it is
    // made late: a panel not made yet is not shown.
    virtual bool isQuickBuildShown() const = 0;
    virtual SceneManagerPanel* getSceneManagerPanel() const = 0;
    virtual AmpInfoPopup* getAmpInfoPopup() const = 0;
    virtual ModifierDialog* getModifierDialog() const = 0;
    virtual BlockLibrarySaveDlg* getBlockLibrarySaveDlg() const = 0;
    // The preset bundle export dialog; nullptr without one.
    virtual PresetCabBundleExport* getBundleExport() const = 0;
    // The songs and set lists dialog; nullptr without one.
    virtual SongSetListDlg* getSongSetListDlg() const { return nullptr; }
    // The browser pane's folder-scan chooser; nullptr without one.
    virtual BrowserChooserDlg* getBrowserChooserDlg() const { return nullptr; }
    // The foot-controller layout page; nullptr without one.
    virtual PkSwitchEditor* getPkSwitchEditor() const { return nullptr; }
    // The per-preset switch page; nullptr without one.
    virtual PPSwitchEditor* getPPSwitchEditor() const { return nullptr; }
    // The foot-controller configuration and connected controllers dialogs;
    // nullptr without them.
    virtual PkConfigDlg* getPkConfigDlg() const { return nullptr; }
    virtual PkDevicesDlg* getPkDevicesDlg() const { return nullptr; }
    // The control-switch MIDI and layout links dialogs; nullptr without them.
    virtual PkCsMidiDlg* getPkCsMidiDlg() const { return nullptr; }
    virtual PkLayoutLinksDlg* getPkLayoutLinksDlg() const { return nullptr; }
    virtual PerformCtrlsPanel* getPerformCtrlsPanel() const { return nullptr; }
    // The Controllers block's sequencer dialog; nullptr without one.
    virtual SequencerDialog* getSequencerDialog() const { return nullptr; }

    // What the preferences dialog reports to its listeners.
    enum PreferenceChange
    {
        knobMode = 1,
        knobRingBrightness = 2,
        mouseWheelMode = 3
    };
    // The change the content's preferences dialog reports when source is
    // that dialog; 0 for any other source.
    virtual int getPreferenceChange (const juce::ChangeBroadcaster* source) const = 0;

    //==========================================================================
    // The main window.

    // Deferred action codes.
    enum DeferredAction
    {
        queryParamDefinitions = 1,
        editorUpdateCheck = 2,
        firmwareUpdateCheck = 3,
        factoryPresetCheck = 4,
        backgroundUpdateCheck = 5
    };
    // Appends a deferred action unless it is already queued.
    virtual void queueDeferredAction (int code) = 0;
    // 1 once the pause state changed.
    virtual int getBroadcastState() const = 0;
    virtual bool isConnected() const = 0;
    // The window's broadcaster: it tells its listeners when the pause state
    // changed. nullptr without a window.
    virtual juce::ChangeBroadcaster* getWindowBroadcaster() = 0;
};

// The command target and the application's commands. The application's
// command target (Tier3CommandTarget) implements it; panels take it from the
// service registry (ServiceRegistry::getPanelCommands()).
class PanelCommands
{
public:
    virtual ~PanelCommands() = default;

    // Carries the command out.
    virtual bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) = 0;
    // Invocations for panels and menus: each passes the command to perform()
    // as a menu invocation; arguments travel in the id's high 16 bits.
    virtual void performFromMenu (int commandId) = 0;
    virtual void loadSnapshot (int index) = 0;
    virtual void recallLibraryEntry (int libraryEntryId) = 0;
    virtual bool invokeSelectEffect (int effectId) = 0;
    virtual bool insertBlock (int effectId) = 0;
    // Opens a preset-related file by its kind; true when the file was taken.
    virtual bool openFile (const juce::String& path, bool rememberFolder) = 0;
    // The text replaced by the command's description, followed by " [key]"
    // for each key press mapped to it.
    virtual void appendShortcutsToText (int commandId, juce::String& text) = 0;

    // The application's command manager; nullptr without an application.
    virtual juce::ApplicationCommandManager* getCommandManager() = 0;
    // The Insert and Library menus, built anew for each showing (the caller
    // owns them); null when there is none.
    virtual std::unique_ptr<juce::PopupMenu> buildInsertMenu() = 0;
    virtual std::unique_ptr<juce::PopupMenu> buildLibraryMenu() = 0;
    // The memory manager's Browser menu from the command tables: the cab
    // tabs' table (with the scratchpads and the IR options) or the presets'
    // and NAM models'; its items are the application's commands. nullptr
    // where there are no command tables.
    virtual std::unique_ptr<juce::PopupMenu> buildBrowserMenu (bool cabTable) { juce::ignoreUnused (cabTable); return nullptr; }
};
