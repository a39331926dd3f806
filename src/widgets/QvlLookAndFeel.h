#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/GenericDialogProperties.h"
#include "base/WaitCursorFlag.h"

#include <cstdint>
#include <memory>

class SkinManager;

// The settings of one menu bar, read from "MenuBarSkin" or "TM-MenuBarSkin".
struct MenuBarProperties
{
    juce::Font font;
    float fontSize = 0.0f;
    uint32_t selectedTextColour = 0xffffcc00;  // "topLevelTextColorSelected"
    uint32_t textColour = 0xff909090;          // "topLevelTextColor"
    uint32_t highlightColour = 0;              // "itemHighlightedColor"
    int positionX = 0, positionY = 0, width = 0, height = 0;
};

// The pictures, tooltip and place of one of the three window buttons of the
// title bar. The six drawables always exist; each is empty until it is given
// an image, and takes that image's size at (0, 0).
struct LookAndFeelImageSet
{
    LookAndFeelImageSet();
    ~LookAndFeelImageSet();

    std::unique_ptr<juce::DrawableImage> upImage, overImage, downImage;
    std::unique_ptr<juce::DrawableImage> upImageOn, overImageOn, downImageOn;
    juce::String toolTip;
    int positionX = 0;   // from the title bar's right edge (negative)
    int positionY = 0;   // from the title bar's top

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelImageSet)
};

// The application's look-and-feel: how the framework's own components (menu
// bars, popup menus, alert windows, tooltips, scroll bars, table headers, the
// main window's title bar with its buttons, the resizer corner and the focus
// outline) look. Every colour, font, picture and position comes from eight
// skin sections read by applySkin(); without a skin the constructor's
// defaults stay.
//
// It also carries what belongs to no framework component: the main window's
// title-bar widgets (pause, settings and normal-size buttons, which it owns
// and the window borrows), the connection icon with its status text, and the
// generic dialog's settings.
//
// While the busy flag is set every component shows the wait cursor; the
// device engine sets it through WaitCursorFlag.
//
// Message thread only.
class QvlLookAndFeel : public juce::LookAndFeel_V3,
                       public WaitCursorFlag
{
public:
    QvlLookAndFeel();
    ~QvlLookAndFeel() override;

    // Keeps the skin (not owned) and reads the sections in this order:
    // "PopupMenuSkin", "MenuBarSkin", "TM-MenuBarSkin", "AlertWindowSkin",
    // "TitlebarSkin", "TooltipSkin", "ScrollbarSkin", "TableHeaderSkin",
    // "GenericDialog". A missing section leaves its values as they were.
    void applySkin (SkinManager* skinManager);

    void setBusy (bool busy) override { busyFlag = busy; }
    bool isBusy() const noexcept { return busyFlag; }

    // Chooses the status text of the main window's title bar (" Connected!"
    // or " Disconnected!"); the main window sets it when it connects.
    void setConnected (bool connected) noexcept { connectedFlag = connected; }
    bool isConnected() const noexcept { return connectedFlag; }

    void setTooltipPadding (int paddingX, int paddingY, int offsetY) noexcept;
    // The outline of popup menus (ARGB).
    void setPopupBorderColour (uint32_t colour) noexcept { popupBorderColour = colour; }

    //==========================================================================
    // What the main window and the dialogs read.

    int getTitleHeight() const noexcept { return titleHeight; }
    juce::Button* getPauseButton() const noexcept { return pauseButton.get(); }
    juce::Button* getSettingsButton() const noexcept { return settingsButton.get(); }
    juce::Button* getNetbookButton() const noexcept { return netbookButton.get(); }
    // The normal-size button's x as an offset from the window's right edge.
    int getNetbookX() const noexcept { return netbookX; }
    const juce::Image& getConnectedImage() const noexcept { return connectedImage; }
    const juce::Image& getDisconnectedImage() const noexcept { return disconnectedImage; }
    const GenericDialogProperties& getGenericDialogProperties() const noexcept { return genericDialog; }
    SkinManager* getSkin() const noexcept { return skin; }

    // The values read from the skin, for the drawing below (and tests).
    const MenuBarProperties& getMainMenuBar() const noexcept { return mainMenuBar; }
    const MenuBarProperties& getManagerMenuBar() const noexcept { return managerMenuBar; }
    const juce::Font& getPopupFont() const noexcept { return popupFont; }
    float getPopupFontSize() const noexcept { return popupFontSize; }
    uint32_t getPopupBorderColour() const noexcept { return popupBorderColour; }
    const juce::Font& getAlertFont() const noexcept { return alertFont; }
    const juce::Font& getMessageFont() const noexcept { return messageFont; }
    const LookAndFeelImageSet& getCloseSet() const noexcept { return closeSet; }
    const LookAndFeelImageSet& getMaximizeSet() const noexcept { return maximizeSet; }
    const LookAndFeelImageSet& getMinimizeSet() const noexcept { return minimizeSet; }
    uint32_t getTitleGradientTop() const noexcept { return titleGradientTop; }
    uint32_t getTitleGradientBottom() const noexcept { return titleGradientBottom; }
    juce::Point<int> getIconPosition() const noexcept { return { iconX, iconY }; }
    const juce::Font& getStatusFont() const noexcept { return statusFont; }
    uint32_t getStatusColour() const noexcept { return statusColour; }
    float getStatusSize() const noexcept { return statusSize; }
    const juce::Font& getTooltipFont() const noexcept { return tooltipFont; }
    juce::Point<int> getTooltipPadding() const noexcept { return { tooltipPaddingX, tooltipPaddingY }; }
    int getTooltipOffsetY() const noexcept { return tooltipOffsetY; }
    uint32_t getHeaderGradientTop() const noexcept { return headerGradientTop; }
    uint32_t getHeaderGradientBottom() const noexcept { return headerGradientBottom; }
    const juce::Font& getHeaderFont() const noexcept { return headerFont; }
    uint32_t getHeaderTextColour() const noexcept { return headerTextColour; }
    float getHeaderFontSize() const noexcept { return headerFontSize; }
    uint32_t getDividerColour() const noexcept { return dividerColour; }
    int getDividerWidth() const noexcept { return dividerWidth; }

    // The scale of the user interface against its nominal size; the main
    // content writes it on every resize.
    void setInterfaceScale (double scale) noexcept { interfaceScale = scale; }
    double getInterfaceScale() const noexcept { return interfaceScale; }

    // A colour attribute read as hexadecimal digits only (other characters
    // are skipped, so "FF3B3B3B" and "0xFF878889" both read; no colour
    // names); an absent attribute reads as 0. The skin sections of the
    // look-and-feel and of the main window's own panels read colours so.
    static uint32_t readColour (const juce::XmlElement& element, const char* attribute);

    // The text a popup-menu item shows: the part after the first
    // "shortcut: '" without the text's last character, else the text itself.
    static juce::String getPopupItemDisplayText (const juce::String& itemText);

    //==========================================================================
    // The framework's operations this look-and-feel draws itself.

    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    juce::MouseCursor getMouseCursorFor (juce::Component&) override;

    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    // The main window's name: its title bar shows the connection status
    // instead of the name.
    static constexpr const char* mainWindowName = "Tarqon-Edit III";

private:
    // The section of the skin root with that tag; nullptr without one (or
    // while the skin is not loaded, when requireLoaded is set).
    const juce::XmlElement* findSection (const char* tag, bool requireLoaded) const;

    void readPopupMenuSkin();
    void readMenuBarSkin (const char* tag, MenuBarProperties& record);
    void readAlertWindowSkin();
    void readTitlebarSkin();
    void readTooltipSkin();
    void readScrollbarSkin();
    void readTableHeaderSkin();
    void readGenericDialogSkin();
    void readImageSet (const juce::XmlElement& widget, LookAndFeelImageSet& set, bool withOnImages);

    // A title-bar widget from its "Widget" element: the skin's image button
    // (createDrawableButtonFromSkin) with the widget's name. Null without a
    // skin.
    std::unique_ptr<juce::Button> createTitlebarButton (const juce::XmlElement& widget,
                                                       const juce::String& name) const;

    // Skin value readers (the look-and-feel's own rules: fonts keep their
    // old value for an unknown typeface).
    void readFont (const juce::XmlElement& element, const char* attribute, juce::Font& font) const;
    juce::Image readImage (const juce::XmlElement& element, const char* attribute) const;

    const MenuBarProperties& menuBarFor (const juce::MenuBarComponent& menuBar) const;
    static juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    GenericDialogProperties genericDialog;
    double interfaceScale = 1.0;
    bool connectedFlag = false;
    bool busyFlag = false;
    SkinManager* skin = nullptr;

    juce::Font popupFont;
    float popupFontSize = 0.0f;
    uint32_t popupBorderColour = 0;
    MenuBarProperties mainMenuBar;
    MenuBarProperties managerMenuBar;
    juce::Font alertFont;
    float alertFontSize = 0.0f;
    juce::Font messageFont;
    float messageFontSize = 0.0f;
    LookAndFeelImageSet closeSet, maximizeSet, minimizeSet;
    uint32_t titleGradientTop = 0, titleGradientBottom = 0;
    int titleHeight = 26;
    juce::Image connectedImage, disconnectedImage;
    int iconX = 0, iconY = 0;
    juce::Font statusFont;
    uint32_t statusColour = 0;
    float statusSize = 0.0f;
    juce::Font tooltipFont;
    int tooltipPaddingX = 0, tooltipPaddingY = 0, tooltipOffsetY = 0;
    std::unique_ptr<juce::Button> settingsButton, netbookButton;
    int netbookX = 0;
    std::unique_ptr<juce::Button> pauseButton;
    uint32_t headerGradientTop = 0, headerGradientBottom = 0;
    juce::Font headerFont;
    uint32_t headerTextColour = 0;
    float headerFontSize = 0.0f;
    uint32_t dividerColour = 0;
    int dividerWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvlLookAndFeel)
};
