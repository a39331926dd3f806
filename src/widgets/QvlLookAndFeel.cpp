// The look-and-feel's data and its skin readers.
#include "widgets/QvlLookAndFeel.h"

#include "widgets/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLDrawableButton.h"

LookAndFeelImageSet::LookAndFeelImageSet()
    : upImage (std::make_unique<juce::DrawableImage>()),
      overImage (std::make_unique<juce::DrawableImage>()),
      downImage (std::make_unique<juce::DrawableImage>()),
      upImageOn (std::make_unique<juce::DrawableImage>()),
      overImageOn (std::make_unique<juce::DrawableImage>()),
      downImageOn (std::make_unique<juce::DrawableImage>())
{
}

LookAndFeelImageSet::~LookAndFeelImageSet() = default;

QvlLookAndFeel::QvlLookAndFeel()
{
    managerMenuBar.textColour = 0xff000000;

    // The framework's message boxes are the system's own; alert windows that
    // components build themselves use the alert settings of the skin.
    setUsingNativeAlertWindows (true);

    // The engine finds the busy flag through JUCE's default look-and-feel.
    WaitCursorFlag::setLookup ([]() -> WaitCursorFlag*
                               { return dynamic_cast<WaitCursorFlag*> (&juce::LookAndFeel::getDefaultLookAndFeel()); });
}

QvlLookAndFeel::~QvlLookAndFeel()
{
    settingsButton.reset();
    netbookButton.reset();
    pauseButton.reset();
}

void QvlLookAndFeel::setTooltipPadding (int paddingX, int paddingY, int offsetY) noexcept
{
    tooltipPaddingX = paddingX;
    tooltipPaddingY = paddingY;
    tooltipOffsetY = offsetY;
}

void QvlLookAndFeel::applySkin (SkinManager* skinManager)
{
    skin = skinManager;

    readPopupMenuSkin();
    readMenuBarSkin ("MenuBarSkin", mainMenuBar);
    readMenuBarSkin ("TM-MenuBarSkin", managerMenuBar);
    readAlertWindowSkin();
    readTitlebarSkin();
    readTooltipSkin();
    readScrollbarSkin();
    readTableHeaderSkin();
    readGenericDialogSkin();
}

//==============================================================================
const juce::XmlElement* QvlLookAndFeel::findSection (const char* tag, bool requireLoaded) const
{
    if (skin == nullptr || (requireLoaded && ! skin->isLoaded()))
        return nullptr;
    auto* root = skin->getRootElement();
    return root != nullptr ? root->getChildByName (tag) : nullptr;
}

uint32_t QvlLookAndFeel::readColour (const juce::XmlElement& element, const char* attribute)
{
    // Hexadecimal only: other characters are skipped, so "FF3B3B3B" and
    // "0xFF878889" both read; an absent attribute reads as 0.
    return (uint32_t) element.getStringAttribute (attribute).getHexValue32();
}

void QvlLookAndFeel::readFont (const juce::XmlElement& element, const char* attribute, juce::Font& font) const
{
    if (skin == nullptr)
        return;
    if (auto typeface = skin->getTypeface (element.getStringAttribute (attribute)))
        font = juce::Font (typeface);
}

juce::Image QvlLookAndFeel::readImage (const juce::XmlElement& element, const char* attribute) const
{
    if (skin == nullptr)
        return {};
    return skin->getImage (SkinManager::hashName (element.getStringAttribute (attribute)));
}

//==============================================================================
void QvlLookAndFeel::readPopupMenuSkin()
{
    auto* section = findSection ("PopupMenuSkin", true);
    if (section == nullptr)
        return;

    auto colour = [section] (const char* attribute) { return juce::Colour (readColour (*section, attribute)); };

    setColour (juce::PopupMenu::backgroundColourId, colour ("menuBackgroundColor"));
    popupBorderColour = readColour (*section, "menuBorderColor");
    setColour (juce::PopupMenu::headerTextColourId, colour ("fontHeaderColor"));
    setColour (juce::PopupMenu::textColourId, colour ("fontColor"));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, colour ("itemHighlightedColor"));
    setColour (juce::PopupMenu::highlightedTextColourId, colour ("fontHighlightedColor"));
    // The skin's later name for the header colour replaces the earlier one,
    // also when it is absent.
    setColour (juce::PopupMenu::headerTextColourId, colour ("headerTextColour"));

    popupFontSize = getSkinFloat (*section, "fontSize");
    readFont (*section, "font", popupFont);
    popupFont.setHeight (popupFontSize);
}

void QvlLookAndFeel::readMenuBarSkin (const char* tag, MenuBarProperties& record)
{
    auto* section = findSection (tag, true);
    if (section == nullptr)
        return;

    record.textColour = readColour (*section, "topLevelTextColor");
    record.selectedTextColour = readColour (*section, "topLevelTextColorSelected");
    record.highlightColour = readColour (*section, "itemHighlightedColor");
    record.fontSize = getSkinFloat (*section, "fontSize");
    readFont (*section, "font", record.font);
    record.font.setHeight (record.fontSize);
    record.positionX = getSkinInt (*section, "positionX");
    record.positionY = getSkinInt (*section, "positionY");
    record.width = getSkinInt (*section, "width");
    record.height = getSkinInt (*section, "height");
}

void QvlLookAndFeel::readAlertWindowSkin()
{
    auto* section = findSection ("AlertWindowSkin", true);
    if (section == nullptr)
        return;

    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (readColour (*section, "backgroundColor")));
    setColour (juce::AlertWindow::textColourId, juce::Colour (readColour (*section, "fontColor")));
    setColour (juce::AlertWindow::outlineColourId, juce::Colour (readColour (*section, "borderColor")));

    alertFontSize = getSkinFloat (*section, "fontSize");
    readFont (*section, "font", alertFont);
    alertFont.setHeight (alertFontSize);

    messageFontSize = getSkinFloat (*section, "msgFontSize");
    readFont (*section, "msgFont", messageFont);
    messageFont.setHeight (messageFontSize);
}

void QvlLookAndFeel::readImageSet (const juce::XmlElement& widget, LookAndFeelImageSet& set, bool withOnImages)
{
    set.toolTip = widget.getStringAttribute ("toolTip");
    set.positionX = getSkinInt (widget, "positionX");
    set.positionY = getSkinInt (widget, "positionY");
    set.upImage->setImage (readImage (widget, "upImage"));
    set.overImage->setImage (readImage (widget, "overImage"));
    set.downImage->setImage (readImage (widget, "downImage"));

    if (withOnImages)
    {
        set.upImageOn->setImage (readImage (widget, "upImageOn"));
        set.overImageOn->setImage (readImage (widget, "overImageOn"));
        set.downImageOn->setImage (readImage (widget, "downImageOn"));
    }
}

std::unique_ptr<juce::Button> QvlLookAndFeel::createTitlebarButton (const juce::XmlElement& widget,
                                                                   const juce::String& name) const
{
    // The skin's image button, reacting to the left mouse button only.
    return createDrawableButtonFromSkin (skin, &widget, name, nullptr, false);
}

void QvlLookAndFeel::readTitlebarSkin()
{
    auto* section = findSection ("TitlebarSkin", false);
    if (section == nullptr)
        return;

    titleGradientTop = readColour (*section, "gradientTop");
    titleGradientBottom = readColour (*section, "gradientBtm");
    titleHeight = getSkinInt (*section, "height");

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");

        if (name == "connectedIcon")
        {
            connectedImage = readImage (*widget, "iconConnected");
            disconnectedImage = readImage (*widget, "iconDisconnected");
            iconX = getSkinInt (*widget, "positionX");
            iconY = getSkinInt (*widget, "positionY");
            readFont (*widget, "font", statusFont);
            statusColour = readColour (*widget, "fontColor");
            statusSize = getSkinFloat (*widget, "fontSize");
        }
        else if (name == "pauseButton")
        {
            pauseButton = createTitlebarButton (*widget, name);
            if (pauseButton != nullptr)
            {
                pauseButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour());
                // The main window shows the pause state itself.
                pauseButton->setClickingTogglesState (false);
                pauseButton->setWantsKeyboardFocus (false);
            }
        }
        else if (name == "settingsButton")
        {
            settingsButton = createTitlebarButton (*widget, name);
        }
        else if (name == "netbookButton")
        {
            netbookButton = createTitlebarButton (*widget, name);
            if (netbookButton != nullptr)
            {
                netbookButton->setWantsKeyboardFocus (false);
                netbookX = netbookButton->getX();
            }
        }
        else if (name == "closeButton")
        {
            readImageSet (*widget, closeSet, false);
        }
        else if (name == "maximizeButton")
        {
            readImageSet (*widget, maximizeSet, true);
        }
        else if (name == "minimizeButton")
        {
            readImageSet (*widget, minimizeSet, false);
        }
    }
}

void QvlLookAndFeel::readTooltipSkin()
{
    auto* section = findSection ("TooltipSkin", false);
    if (section == nullptr)
        return;

    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (readColour (*section, "backgroundColor")));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (readColour (*section, "outlineColor")));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (readColour (*section, "textColor")));
    if (section->getStringAttribute ("font").isNotEmpty())
        readFont (*section, "font", tooltipFont);
}

void QvlLookAndFeel::readScrollbarSkin()
{
    auto* section = findSection ("ScrollbarSkin", false);
    if (section == nullptr)
        return;

    setColour (juce::ScrollBar::backgroundColourId, juce::Colour (readColour (*section, "backgroundColor")));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (readColour (*section, "thumbColor")));
    setColour (juce::ScrollBar::trackColourId, juce::Colour (readColour (*section, "trackColor")));
}

void QvlLookAndFeel::readTableHeaderSkin()
{
    auto* section = findSection ("TableHeaderSkin", false);
    if (section == nullptr)
        return;

    headerGradientTop = readColour (*section, "gradientTop");
    headerGradientBottom = readColour (*section, "gradientBtm");
    if (section->getStringAttribute ("font").isNotEmpty())
        readFont (*section, "font", headerFont);
    headerTextColour = readColour (*section, "fontColor");
    headerFontSize = getSkinFloat (*section, "fontSize");
    dividerColour = readColour (*section, "columnDividerColor");
    dividerWidth = getSkinInt (*section, "columnDividerWidth");
}

void QvlLookAndFeel::readGenericDialogSkin()
{
    auto* section = findSection ("GenericDialog", true);
    if (section == nullptr)
        return;

    auto& d = genericDialog;
    auto imageIfNamed = [this, section] (const char* attribute, juce::Image& image) {
        if (section->getStringAttribute (attribute).isNotEmpty())
            image = readImage (*section, attribute);
    };
    imageIfNamed ("iconStop", d.stop);
    imageIfNamed ("iconStopSmall", d.stopSmall);
    imageIfNamed ("iconQuestion", d.question);
    imageIfNamed ("iconQuestionSmall", d.questionSmall);
    imageIfNamed ("iconWarning", d.warning);
    imageIfNamed ("iconWarningSmall", d.warningSmall);

    if (section->getStringAttribute ("imageLogo").isNotEmpty())
    {
        d.logo = readImage (*section, "imageLogo");
        d.logoBounds = d.logo.isValid() ? d.logo.getBounds() : juce::Rectangle<int>();
    }

    d.backgroundColour = readColour (*section, "backgroundColor");
    d.imageOffset = getSkinInt (*section, "yOffsetImage");
    d.textFontSize = getSkinFloat (*section, "textFontSize");
    readFont (*section, "textFont", d.textFont);
    d.textFont.setHeight (d.textFontSize);
    d.textColour = readColour (*section, "textFontColor");

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        if (widget->getStringAttribute ("name") != "okButton")
            continue;

        auto& b = d.button;
        if (widget->getStringAttribute ("imageUp").isNotEmpty())
        {
            b.upImage = readImage (*widget, "imageUp");
            b.bounds = b.upImage.isValid() ? b.upImage.getBounds() : juce::Rectangle<int>();
        }
        if (widget->getStringAttribute ("imageDown").isNotEmpty())
            b.downImage = readImage (*widget, "imageDown");

        b.labelFontSize = getSkinFloat (*widget, "labelFontSize");
        readFont (*widget, "labelFont", b.labelFont);
        b.labelFont.setHeight (b.labelFontSize);
        b.labelColour = readColour (*widget, "labelFontColor");
        b.labelColourOver = readColour (*widget, "labelFontColorOver");
        b.labelColourDown = readColour (*widget, "labelFontColorDown");
        b.labelColourActive = readColour (*widget, "labelFontColorActive");
        b.labelRect = parseSkinRectangleInt (widget->getStringAttribute ("labelTextRect"));
        b.labelJustification = getSkinInt (*widget, "labelTextJustify");
    }

    d.loaded = true;
}
