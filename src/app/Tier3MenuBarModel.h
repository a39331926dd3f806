#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class K3DeviceManager;
class Tier3CommandTarget;

// The menu bar of the main window: "Preset", "Block", "Tools", "Settings" and
// "Help", built from the command tables each time the bar opens one. Their
// items are command items of the application's command manager, so texts,
// enablement, ticks and keys come from the command target. Three submenus
// are added as the menus are built: "Recent Presets" (the unit's recent
// presets) in the Preset menu, "Insert" and "Library" (from the application)
// in the Block menu; their plain items come back through menuItemSelected.
//
// The generation layer holds the command target and the device manager and
// leaves the menus to the device layer. Message thread only.
class Tier3MenuBarModel : public juce::MenuBarModel
{
public:
    // Takes the command target and the device manager from the application's
    // container (null without an application object).
    Tier3MenuBarModel();
    ~Tier3MenuBarModel() override;

    // Deletes the stored menus.
    virtual void clearMenus() = 0;
    // Builds menu 0 to 4 anew and stores it.
    virtual void rebuildMenu (int index) = 0;
    // The menu bar's rectangle from the skin's "MenuBarSkin"; untouched
    // without an application object.
    virtual void getMenuBarBounds (juce::Rectangle<int>& bounds) = 0;

    Tier3CommandTarget* getCommandTarget() const noexcept { return commandTarget; }

protected:
    Tier3CommandTarget* commandTarget = nullptr;
    K3DeviceManager* deviceManager = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (Tier3MenuBarModel)
};

class K3MenuBarModel : public Tier3MenuBarModel
{
public:
    // Plain items of the dynamic submenus: the command in the low 16 bits,
    // its argument in the high 16 bits.
    static constexpr int recentPresetItem = 2545;
    static constexpr int clearRecentPresetsItem = 2546;
    static constexpr int insertItem = 2000;
    static constexpr int libraryItem = 2002;

    K3MenuBarModel();
    ~K3MenuBarModel() override;

    juce::StringArray getMenuBarNames() override;
    // Hands out the freshly built menu of the index (empty for an index
    // outside 0 to 4 or an empty name).
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    // A recent preset (menu 0) or an Insert or Library item (menu 1); the
    // command manager carries out the command items itself.
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;
    // While the bar is active, the place its menus were opened for binds the
    // commands chosen in them (MenuCommandGuard): a command whose place is
    // gone when it arrives does nothing, and the user is told once.
    void menuBarActivated (bool isActive) override;

    void clearMenus() override;
    void rebuildMenu (int index) override;
    void getMenuBarBounds (juce::Rectangle<int>& bounds) override;

    static constexpr int numMenus = 5;

private:
    std::unique_ptr<juce::PopupMenu>& menuAt (int index);
    // Takes the place the menu of the index shows now, as wide as its
    // commands act.
    void holdPlaceOfMenu (int index);

    std::unique_ptr<juce::PopupMenu> presetMenu;
    std::unique_ptr<juce::PopupMenu> blockMenu;
    std::unique_ptr<juce::PopupMenu> toolsMenu;
    std::unique_ptr<juce::PopupMenu> settingsMenu;
    std::unique_ptr<juce::PopupMenu> helpMenu;
    juce::PopupMenu emptyMenu;
    bool barActive = false;

    JUCE_DECLARE_NON_COPYABLE (K3MenuBarModel)
};
