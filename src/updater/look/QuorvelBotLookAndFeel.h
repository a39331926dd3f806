#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class SkinManager;

// The firmware updater's flat dark look: title bar with its close button,
// check boxes and radio buttons, combo boxes, popup menus, the menu bar,
// horizontal sliders, scroll bars, tool tips, progress text, rounded text
// fields and drop shadows. Everything it does not draw keeps JUCE's V2 look.
//
// Colours and typefaces come from the updater's own skin; the section
// readers run once after construction, in the order of readSkinSections.
// The skin document is not owned and must outlive the look-and-feel, which
// keeps its own copies of the drawables it uses.
class QuorvelBotLookAndFeel : public juce::LookAndFeel_V2
{
public:
    explicit QuorvelBotLookAndFeel (const SkinManager* skin);
    ~QuorvelBotLookAndFeel() override;

    // The six section readers in their order: fonts, controls, popup menu,
    // menu bar, alert window, title bar.
    void readSkinSections();

    void readFontsSkin();
    void readControlsSkin();
    void readPopupMenuSkin();
    void readMenuBarSkin();
    void readAlertWindowSkin();
    void readTitlebarSkin();

    // Style 0 regular, 1 medium, 2 bold (the JUCE default font without that
    // typeface, drawn in the regular one); the height is the design size x
    // 1.172, to a tenth.
    juce::Font makeFont (int style, float designSize) const;

    // The font in the updater's typefaces: JUCE's default sans-serif font
    // becomes the bold typeface (bold) or the regular one; other fonts, or
    // without that typeface, stay as they are. JUCE asks only the default
    // look-and-feel for typefaces (getTypefaceForFont), and inside the
    // editor that is the editor's look, so every font this look hands out
    // or draws with passes through here.
    juce::Font inUpdaterFace (const juce::Font& font) const;

    // The shadow a component on the desktop gets: none for tool tips.
    static std::optional<juce::DropShadow> dropShadowFor (juce::Component& component);

    //==============================================================================
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool highlighted, bool down) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    int getPopupMenuBorderSize() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;

    bool areScrollbarButtonsVisible() override;
    int getDefaultScrollbarWidth() override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getAlertWindowFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    //==============================================================================
    // What the readers set, for the updater's panels and for tests.
    juce::Typeface::Ptr getRegularTypeface() const { return regularTypeface; }
    juce::Typeface::Ptr getMediumTypeface() const { return mediumTypeface; }
    juce::Typeface::Ptr getBoldTypeface() const { return boldTypeface; }
    const juce::Drawable* getChevronNormal() const noexcept { return chevronNormal.get(); }
    const juce::Drawable* getChevronOver() const noexcept { return chevronOver.get(); }
    const juce::Drawable* getCloseButtonImage() const noexcept { return closeButtonImage.get(); }
    juce::Colour getTitleBarColour() const noexcept { return titleBarColour; }
    juce::Colour getTitleFontColour() const noexcept { return titleFontColour; }
    const juce::Font& getTitleFont() const noexcept { return titleFont; }
    juce::Colour getPopupBorderColour() const noexcept { return popupBorderColour; }

    // The marker a text editor carries to get a rounded background: the
    // corner size, an integer.
    static constexpr const char* fieldRadiusProperty = "qbFieldRadius";

private:
    // The section element of that tag under the skin's root, or null.
    const juce::XmlElement* findSection (const char* tag) const;
    void drawTickMark (juce::Graphics& g, float x, float y) const;

    const SkinManager* skin = nullptr;

    juce::Typeface::Ptr regularTypeface, mediumTypeface, boldTypeface;
    std::unique_ptr<juce::Drawable> chevronNormal, chevronOver;

    juce::Colour titleBarColour { 0xff161616 };
    juce::Font titleFont;
    juce::Colour titleFontColour { 0x00000000 };
    std::unique_ptr<juce::Drawable> closeButtonImage;
    juce::String closeButtonTooltip;
    int closeButtonX = 0;
    int closeButtonY = 0;
    int closeButtonWidth = 20;
    int closeButtonHeight = 20;
    float closeOpacityNormal = 0.4f;
    float closeOpacityOver = 0.6f;
    float closeOpacityDown = 1.0f;

    juce::Font popupFont;
    juce::Colour popupBorderColour { 0x00000000 };
    juce::Font menuBarFont;
    juce::Colour menuBarTextColour { 0xff909090 };
    juce::Colour menuBarTextColourSelected { 0xffffcc00 };
    juce::Font alertFont;
    juce::Font alertMessageFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelBotLookAndFeel)
};
