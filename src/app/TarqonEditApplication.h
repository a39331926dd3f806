#pragma once

#include "app/K3SingletonContainer.h"
#include "app/MainAppWindow.h"
#include "app/StartupPreload.h"
#include "app/Tier3Application.h"
#include "device/engine/DeviceStateRecords.h"
#include "library/PresetDumpNameReader.h"
#include "platform/SingleInstanceLock.h"

#include <functional>
#include <memory>

// The application object of the device. Its container creates every
// long-lived manager when the object is constructed and destroys them when it
// is deleted; initialise() loads the resources, the skinned look-and-feel and
// the layouts and opens the main window; shutdown() stops the device threads
// and the transport and saves the settings.
class StartupReading;

class TarqonEditApplication : public Tier3Application
{
public:
    TarqonEditApplication();
    // What the program's entry point makes: the linked archive opened and
    // the preload of its skin document begun, before the framework sets up
    // (see StartupPreload); initialise() goes on with it.
    static TarqonEditApplication* createForProgramStart();
    ~TarqonEditApplication() override;

    // Start-up: a display is needed; then the single-instance rule; then
    // startUp() with the embedded resource archive, whose documents and
    // resources a start-up preload reads on workers meanwhile.
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    // Asks the main window first; without one the program quits at once.
    void systemRequestedQuit() override;

    // The part of start-up that works from the resource archive: skin,
    // look-and-feel, settings, tooltips, texts, device models and layouts,
    // then the main window. False (the quit already asked for, no window)
    // when the skin cannot be loaded.
    bool startUp (juce::ZipFile& archive, StartupPreload* preload = nullptr);

    MainAppWindow* getMainWindow() const noexcept { return mainWindow.get(); }

    // Whether start-up asked to quit before the message loop: no display,
    // another instance, or resources that failed.
    bool wasStartRefused() const noexcept { return startRefused; }

    // Called at the start of initialise, before anything else; the simulated
    // build registers its units here.
    static void setStartupHook (std::function<void()> hook);
    // Called once the resources have loaded, just before the main window is
    // made (the window lists the MIDI ports as it opens): what the startup
    // hook began on a worker is finished here.
    static void setWindowHook (std::function<void()> hook);
    // Called at the end of shutdown, after every window is gone.
    static void setShutdownHook (std::function<void()> hook);
    // Replaces posting JUCE's quit message (tests, whose message loop must go
    // on); nullptr restores it.
    static void setQuitHandler (std::function<void()> handler);

    // The line written to the standard error when there is no display.
    static constexpr const char* noDisplayText =
        "Tarqon-Edit III needs a graphical desktop: no display was found (DISPLAY is not set or cannot be opened). "
        "On a machine without one, run it under xvfb-run.";

    // The supported devices: {model, major, minor, flag}.
    static constexpr int supportedModel = 16;

    //==========================================================================
    // The Insert and Library menus (TarqonEditApplicationMenus.cpp), built
    // anew for each showing; items carry (value x 65536) + command.

    // Every block instance the unit offers, by type: "Shunt", the "Input"
    // and "Output" submenus, then the other types in natural order, a
    // submenu per type with several instances. Instances in the preset,
    // those the unit refuses beside them, and everything while command 2000
    // is disabled, are disabled.
    std::unique_ptr<juce::PopupMenu> buildInsertMenu() override;
    // The library's commands and "Recall" with the saved blocks by type;
    // null without a block library.
    std::unique_ptr<juce::PopupMenu> buildLibraryMenu() override;
    void layoutModelNeeded() override;
    // Adds the Insert item of the effect id to the menu; the icon holder
    // takes the id's menu icon (emptied when it has none).
    void addInsertItem (juce::PopupMenu& menu, int effectId, bool commandEnabled, const juce::Array<GridCell>& placed,
                        juce::Image& iconHolder);
    // The library entries' icons (0: whole block, 1: one channel), drawn
    // once from the image depot's library drawables at the size of the
    // shunt's menu icon (32 x 32 without one).
    juce::Image getLibraryIcon (int index);

    // Whether the command is registered and its target reports it enabled.
    static bool isRegisteredCommandEnabled (juce::ApplicationCommandManager& commands, int commandId);

private:
    explicit TarqonEditApplication (std::unique_ptr<StartupPreload> preload);
    void requestQuit();

    struct LibraryIcons
    {
        bool rendered = false;
        juce::Image icons[2];
    };
    LibraryIcons libraryIcons;

    // Members in this order: the container is destroyed before a main window
    // that would still exist, and the command target (in the container)
    // before the reader of preset names that start-up hands it.
    PresetDumpNameReader presetNameReader;
    std::unique_ptr<MainAppWindow> mainWindow;
    K3SingletonContainer container;
    std::unique_ptr<SingleInstanceLock> instanceLock;
    std::unique_ptr<StartupPreload> startupPreload;
    // Start-up's reading of the layout documents into the container's
    // layout model, until the main window is shown; it goes before the
    // container.
    std::unique_ptr<StartupReading> layoutReading;
    bool startRefused = false;
    bool saveSettingsAtShutdown = true;

public:
    // A terminal interrupt (SIGINT) quits as the desktop's quit does,
    // through the main window's question; installed with the main window,
    // removed at shut-down. (The framework's own handler would end the
    // message loop without asking.)
    class InterruptWatch;
private:
    std::unique_ptr<InterruptWatch> interruptWatch;
};
