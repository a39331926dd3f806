#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "base/ServiceRegistry.h"
#include "widgets/QvlLookAndFeel.h"

#include <memory>

// The tooltip window of the application, which remembers the delay it was
// made with. A window with a tooltip window of its own (the firmware
// updater's, in its own look) shows its tips itself: this one gives none for
// the components inside it.
class ApplicationTooltipWindow : public juce::TooltipWindow
{
public:
    explicit ApplicationTooltipWindow (int delayMs) : juce::TooltipWindow (nullptr, delayMs), delay (delayMs) {}
    int getDelayMs() const noexcept { return delay; }
    juce::String getTipFor (juce::Component& component) override;

private:
    const int delay;
};

// The generation layer of the application object: the look-and-feel, the
// command manager and the tooltip window, name, version, single-instance
// behaviour, loading of the resources, and access to the long-lived
// managers.
//
// The application object is the service registry (base/ServiceRegistry.h):
// the shell reaches a manager through it,
//     if (auto* app = Tier3Application::getInstance())
//         if (auto* settings = app->getConfiguration()) ...
// and the layers below the shell through ServiceRegistry::getInstance(),
// which answers the same objects. Every accessor returns null when there is
// no container or no such manager.
class StartupPreload;

class Tier3Application : public juce::JUCEApplication,
                         public ServiceRegistry
{
public:
    // Releases the tooltip window, the command manager and the look-and-feel
    // (which stops being the default first).
    ~Tier3Application() override;

    // JUCE's application instance as a Tier3Application; nullptr when there is
    // none (or it is of another kind).
    static Tier3Application* getInstance() noexcept;

    // The container's managers: the accessors of ServiceRegistry (getContainer(),
    // getConfiguration(), getDeviceManager() ...), which it inherits.
    // The panels reach the command target as PanelCommands.
    PanelCommands* getPanelCommands() const noexcept override;

    QvlLookAndFeel& getQvlLookAndFeel() noexcept { return lookAndFeel; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }

    const juce::String getApplicationName() override { return "Tarqon-Edit III"; }
    const juce::String getApplicationVersion() override { return "1.15.03"; }

    // JUCE's own single-instance check keys a system-wide lock by the
    // application name only, and on this platform cannot tell the running
    // instance; the application applies "ALLOW_MORE_THAN_ONE" itself (a lock
    // per user in the application-data folder), so JUCE is always told yes.
    bool moreThanOneInstanceAllowed() override { return true; }
    // The setting "ALLOW_MORE_THAN_ONE"; false without settings.
    bool isMoreThanOneInstanceAllowedBySettings() const;

    // Shows "Another instance of Tarqon-Edit III was trying to start.\nOnly
    // one instance can execute at a time." without waiting for it.
    void anotherInstanceStarted (const juce::String& commandLine) override;

    // The Insert and Library menus of the menu bar's Block menu, built anew
    // for each showing (the caller owns them); null when there is none. The
    // device layer builds them.
    virtual std::unique_ptr<juce::PopupMenu> buildInsertMenu() { return nullptr; }
    virtual std::unique_ptr<juce::PopupMenu> buildLibraryMenu() { return nullptr; }

    // Start-up may still be filling the layout model on a worker while the
    // main window is made: the window's first reader of the model calls this
    // before it is made, and it returns once the model is handed back. Does
    // nothing once start-up is done, or where start-up reads no layouts.
    virtual void layoutModelNeeded() {}

    // On: makes the tooltip window (1250 ms before a tip shows) when there is
    // none. Off: deletes it.
    void setTooltipsEnabled (bool on);
    ApplicationTooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    static constexpr int tooltipDelayMs = 1250;

    // Loads the skin document from the archive's entry (the version must be
    // the required one), then the archive's images, drawables and
    // typefaces. On failure tells the user "Unable to load application
    // resources." and answers false.
    // With a preload (the program's own start), the document and the
    // resources are the preload's, read from the same linked archive.
    bool loadApplicationResources (juce::ZipFile& archive, const juce::String& entryName, double requiredVersion,
                                   StartupPreload* preload = nullptr);

    // One layout document of the archive, read and validated; null after
    // telling the user why it was not.
    std::unique_ptr<juce::XmlElement> loadLayoutDocument (juce::ZipFile& archive, const juce::String& entryName);

    static constexpr const char* resourcesFailureText = "Unable to load application resources.";

protected:
    // The container is the device layer's member; its address is taken before
    // it is constructed, so that managers made by it can already reach the
    // ones made before them.
    explicit Tier3Application (SingletonContainer* containerOfTheApplication) noexcept;

private:
    // Members in this order: the look-and-feel is made first and destroyed
    // last.
    QvlLookAndFeel lookAndFeel;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<ApplicationTooltipWindow> tooltipWindow;
};
