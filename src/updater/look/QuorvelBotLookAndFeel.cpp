#include "updater/look/QuorvelBotLookAndFeel.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterDrawables.h"
#include "updater/look/UpdaterFaces.h"
#include "updater/look/qbTitleBarButton.h"

#include <cmath>

namespace qbLookAndFeelDetail
{
const juce::Colour chevronArtColour { 0xff1d1d1d };
const juce::Colour chevronNormalColour { 0xff6a6a6a };
const juce::Colour chevronOverColour { 0xff9a9a9a };
const juce::Colour noteColour { 0xff8c8c8c };
const juce::Colour separatorColour { 0xff2d2d2d };

// A hexadecimal ARGB colour of the section, when the attribute is not empty.
bool readHexColour (const juce::XmlElement& e, const char* name, juce::Colour& out)
{
    const auto text = e.getStringAttribute (name);
    if (text.isEmpty())
        return false;
    out = juce::Colour (parseSkinColour (text.retainCharacters ("0123456789abcdefABCDEF")));
    return true;
}

// The skin typeface named by the attribute, at the height of the size
// attribute (used as given); the font stays as it is for an empty name and
// keeps its height without a size.
void readSectionFont (const SkinManager& skin, const juce::XmlElement& e, const char* fontAttribute,
                      const char* sizeAttribute, juce::Font& font)
{
    const auto name = e.getStringAttribute (fontAttribute);
    if (name.isNotEmpty())
        if (auto typeface = skin.getTypeface (name))
            font = juce::Font (typeface).withHeight (font.getHeight());
    if (e.getStringAttribute (sizeAttribute).isNotEmpty())
        font.setHeight (getSkinFloat (e, sizeAttribute, font.getHeight()));
}

const juce::XmlElement* findNamedWidget (const juce::XmlElement& section, const juce::String& name)
{
    for (auto* child : section.getChildIterator())
        if (child->hasTagName ("Widget") && child->getStringAttribute ("name") == name)
            return child;
    return nullptr;
}

void fillRoundedOutline (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}
}


QuorvelBotLookAndFeel::QuorvelBotLookAndFeel (const SkinManager* skinDocument)
    : skin (skinDocument)
{
    // Message boxes shown with this look are the platform's own.
    setUsingNativeAlertWindows (true);
}

QuorvelBotLookAndFeel::~QuorvelBotLookAndFeel() = default;

//==============================================================================
const juce::XmlElement* QuorvelBotLookAndFeel::findSection (const char* tag) const
{
    if (skin == nullptr || skin->getRootElement() == nullptr)
        return nullptr;
    return skin->getRootElement()->getChildByName (tag);
}

void QuorvelBotLookAndFeel::readSkinSections()
{
    readFontsSkin();
    readControlsSkin();
    readPopupMenuSkin();
    readMenuBarSkin();
    readAlertWindowSkin();
    readTitlebarSkin();
}

void QuorvelBotLookAndFeel::readFontsSkin()
{
    const auto* e = findSection ("FontsSkin");
    if (e == nullptr)
        return;
    regularTypeface = skin->getTypeface (e->getStringAttribute ("regular"));
    mediumTypeface = skin->getTypeface (e->getStringAttribute ("medium"));
    boldTypeface = skin->getTypeface (e->getStringAttribute ("bold"));
}

void QuorvelBotLookAndFeel::readControlsSkin()
{
    const auto* e = findSection ("ControlsSkin");
    if (e == nullptr)
        return;
    if (const auto* chevron = skin->getDrawable (e->getStringAttribute ("chevron"), false))
    {
        chevronNormal = qbRecolouredCopy (chevron, qbLookAndFeelDetail::chevronArtColour, qbLookAndFeelDetail::chevronNormalColour);
        chevronOver = qbRecolouredCopy (chevron, qbLookAndFeelDetail::chevronArtColour, qbLookAndFeelDetail::chevronOverColour);
    }
}

void QuorvelBotLookAndFeel::readPopupMenuSkin()
{
    const auto* e = findSection ("PopupMenuSkin");
    if (e == nullptr || ! skin->isLoaded())
        return;

    juce::Colour colour;
    // Never quite opaque: the menu window is then not taken for an opaque
    // one, and its rounded corners show what lies behind them.
    if (qbLookAndFeelDetail::readHexColour (*e, "menuBackgroundColor", colour))
        setColour (juce::PopupMenu::backgroundColourId, colour.withAlpha (static_cast<juce::uint8> (0xfe)));
    qbLookAndFeelDetail::readHexColour (*e, "menuBorderColor", popupBorderColour);
    if (qbLookAndFeelDetail::readHexColour (*e, "fontHeaderColor", colour))
        setColour (juce::PopupMenu::headerTextColourId, colour);
    if (qbLookAndFeelDetail::readHexColour (*e, "fontColor", colour))
        setColour (juce::PopupMenu::textColourId, colour);
    if (qbLookAndFeelDetail::readHexColour (*e, "itemHighlightedColor", colour))
        setColour (juce::PopupMenu::highlightedBackgroundColourId, colour);
    if (qbLookAndFeelDetail::readHexColour (*e, "fontHighlightedColor", colour))
        setColour (juce::PopupMenu::highlightedTextColourId, colour);
    qbLookAndFeelDetail::readSectionFont (*skin, *e, "font", "fontSize", popupFont);
}

void QuorvelBotLookAndFeel::readMenuBarSkin()
{
    const auto* e = findSection ("MenuBarSkin");
    if (e == nullptr || ! skin->isLoaded())
        return;
    qbLookAndFeelDetail::readHexColour (*e, "topLevelTextColor", menuBarTextColour);
    qbLookAndFeelDetail::readHexColour (*e, "topLevelTextColorSelected", menuBarTextColourSelected);
    qbLookAndFeelDetail::readSectionFont (*skin, *e, "font", "fontSize", menuBarFont);
}

void QuorvelBotLookAndFeel::readAlertWindowSkin()
{
    const auto* e = findSection ("AlertWindowSkin");
    if (e == nullptr || ! skin->isLoaded())
        return;
    juce::Colour colour;
    if (qbLookAndFeelDetail::readHexColour (*e, "backgroundColor", colour))
        setColour (juce::AlertWindow::backgroundColourId, colour);
    if (qbLookAndFeelDetail::readHexColour (*e, "fontColor", colour))
        setColour (juce::AlertWindow::textColourId, colour);
    if (qbLookAndFeelDetail::readHexColour (*e, "borderColor", colour))
        setColour (juce::AlertWindow::outlineColourId, colour);
    qbLookAndFeelDetail::readSectionFont (*skin, *e, "font", "fontSize", alertFont);
    qbLookAndFeelDetail::readSectionFont (*skin, *e, "msgFont", "msgFontSize", alertMessageFont);
}

void QuorvelBotLookAndFeel::readTitlebarSkin()
{
    const auto* e = findSection ("TitlebarSkin");
    if (e == nullptr)
        return;

    // The bar's colour may also be one of the skin's colour names.
    const auto barColour = e->getStringAttribute ("color");
    if (barColour.isNotEmpty())
        titleBarColour = juce::Colour (parseSkinColour (barColour));

    if (const auto* title = qbLookAndFeelDetail::findNamedWidget (*e, "titleText"))
    {
        qbLookAndFeelDetail::readSectionFont (*skin, *title, "font", "fontSize", titleFont);
        qbLookAndFeelDetail::readHexColour (*title, "fontColorActive", titleFontColour);
    }

    if (const auto* close = qbLookAndFeelDetail::findNamedWidget (*e, "closeButton"))
    {
        closeButtonTooltip = close->getStringAttribute ("toolTip");
        closeButtonX = getSkinInt (*close, "positionX", closeButtonX);
        closeButtonY = getSkinInt (*close, "positionY", closeButtonY);
        if (auto image = qbCopySkinDrawable (skin, close->getStringAttribute ("image")))
            closeButtonImage = std::move (image);
        closeButtonWidth = getSkinInt (*close, "width", closeButtonWidth);
        closeButtonHeight = getSkinInt (*close, "height", closeButtonHeight);
        closeOpacityNormal = getSkinFloat (*close, "opacityNormal", closeOpacityNormal);
        closeOpacityOver = getSkinFloat (*close, "opacityOver", closeOpacityOver);
        closeOpacityDown = getSkinFloat (*close, "opacityDown", closeOpacityDown);
    }
}

//==============================================================================
juce::Font QuorvelBotLookAndFeel::makeFont (int style, float designSize) const
{
    const auto height = static_cast<float> (std::round (static_cast<double> (designSize) * 1.172 * 10.0) / 10.0);
    const auto typeface = style == 0 ? regularTypeface : style == 1 ? mediumTypeface : style == 2 ? boldTypeface
                                                                                                   : nullptr;
    if (typeface == nullptr)
        return inUpdaterFace (juce::Font (height));
    return juce::Font (typeface).withHeight (height);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w,
                                                        int h, int, int, const juce::Image*, bool)
{
    g.setColour (titleBarColour);
    g.fillRect (0, 0, w, h);
    g.setFont (inUpdaterFace (titleFont));
    g.setColour (titleFontColour);
    g.drawText (window.getName(), 0, 0, w, h, juce::Justification::centred, true);
}

juce::Button* QuorvelBotLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton && closeButtonImage != nullptr)
    {
        auto* button = new qbTitleBarButton (closeButtonTooltip, closeButtonImage.get(), closeOpacityNormal,
                                             closeOpacityOver, closeOpacityDown);
        button->setTooltip (closeButtonTooltip);
        button->setWantsKeyboardFocus (false);
        return button;
    }
    return juce::LookAndFeel_V2::createDocumentWindowButton (buttonType);
}

void QuorvelBotLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int titleBarW, int,
                                                           juce::Button*, juce::Button*, juce::Button* closeButton,
                                                           bool)
{
    // Only the close button, placed from the bar's right edge.
    if (closeButton != nullptr)
        closeButton->setBounds (titleBarW + closeButtonX, closeButtonY, closeButtonWidth, closeButtonHeight);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                              bool down)
{
    const bool disabled = ! button.isEnabled();
    if (disabled)
        g.beginTransparencyLayer (0.35f);

    const auto boxY = static_cast<float> ((button.getHeight() - 14) / 2);
    drawTickBox (g, button, 0.0f, boxY, 14.0f, 14.0f, button.getToggleState(), button.isEnabled(), highlighted,
                 down);

    // "Main text (note)": the note in grey after the main text.
    auto mainText = button.getButtonText();
    juce::String note;
    const auto split = mainText.lastIndexOf (" (");
    if (split > 0 && mainText.endsWith (")"))
    {
        note = mainText.substring (split + 1);
        mainText = mainText.substring (0, split);
    }

    const auto font = makeFont (0, 14.0f);
    const auto available = button.getWidth() - 22;
    g.setFont (font);
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.drawText (mainText, 22, 0, available, button.getHeight(), juce::Justification::centredLeft, true);

    if (note.isNotEmpty())
    {
        const auto mainWidth = juce::jmin (available, juce::roundToInt (std::ceil (font.getStringWidthFloat (mainText + " "))));
        g.setColour (qbLookAndFeelDetail::noteColour);
        g.drawText (note, 22 + mainWidth, 0, juce::jmax (0, available - mainWidth), button.getHeight(),
                    juce::Justification::centredLeft, true);
    }

    if (disabled)
        g.endTransparencyLayer();
}

void QuorvelBotLookAndFeel::drawTickMark (juce::Graphics& g, float x, float y) const
{
    juce::Path tick;
    tick.startNewSubPath (1.0f, -5.0f);
    tick.lineTo (3.0f, -5.0f);
    tick.lineTo (3.0f, 5.0f);
    tick.lineTo (-3.0f, 5.0f);
    tick.lineTo (-3.0f, 3.0f);
    tick.lineTo (1.0f, 3.0f);
    tick.closeSubPath();
    g.fillPath (tick, juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f).translated (x, y));
}

void QuorvelBotLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                         float h, bool ticked, bool isEnabled, bool highlighted, bool)
{
    const auto* button = dynamic_cast<juce::Button*> (&component);
    const bool radio = button != nullptr && button->getRadioGroupId() != 0;
    const juce::Rectangle<float> box (x, y, w, h);

    if (ticked)
    {
        g.setColour (juce::Colour (0xff444444));
        if (radio)
            g.fillEllipse (box);
        else
            g.fillRoundedRectangle (box, 3.0f);

        g.setColour (juce::Colour (0xffe6e6e6));
        if (radio)
            g.fillEllipse (x + 4.0f, y + 4.0f, 6.0f, 6.0f);
        else
            drawTickMark (g, x + 7.0f, y + 6.0f);
        return;
    }

    g.setColour (juce::Colour (0xff0c0c0c));
    if (radio)
        g.fillEllipse (box);
    else
        g.fillRoundedRectangle (box, 3.0f);

    g.setColour (juce::Colour (highlighted && isEnabled ? 0xff9a9a9a : 0xff5a5a5a));
    const juce::Rectangle<float> ring (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    if (radio)
        g.drawEllipse (ring, 1.0f);
    else
        g.drawRoundedRectangle (ring, 2.5f, 1.0f);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int,
                                          int, juce::ComboBox& box)
{
    const bool enabled = box.isEnabled();
    box.setAlpha (enabled ? 1.0f : 0.35f);

    const auto textColour = enabled ? box.findColour (juce::ComboBox::textColourId) : qbLookAndFeelDetail::noteColour;
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            if (label->findColour (juce::Label::textColourId) != textColour)
                label->setColour (juce::Label::textColourId, textColour);

    const auto area = juce::Rectangle<int> (0, 0, width, height).toFloat();
    g.setColour (juce::Colour (isButtonDown && enabled ? 0xff1c1c1c : 0xff0c0c0c));
    g.fillRoundedRectangle (area, 4.0f);
    qbLookAndFeelDetail::fillRoundedOutline (g, area, 3.5f, qbLookAndFeelDetail::separatorColour);

    const auto* chevron = box.isMouseOver (true) && enabled ? chevronOver.get() : chevronNormal.get();
    if (chevron != nullptr)
        chevron->drawWithin (g, { static_cast<float> (width - 20), 10.0f, 11.0f, 6.0f },
                             juce::RectanglePlacement::stretchToFit, 1.0f);
}

juce::Font QuorvelBotLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (1, 13.0f);
}

void QuorvelBotLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBorderSize ({});
    label.setBounds (11, 0, juce::jmax (box.getWidth() - 35, 0), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

void QuorvelBotLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box,
                                                                 juce::Label& label)
{
    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.setFont (label.getFont());
    g.drawFittedText (box.getTextWhenNothingSelected(), label.getBounds(), label.getJustificationType(), 1);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<int> (0, 0, width, height).toFloat();
    g.setColour (findColour (juce::PopupMenu::backgroundColourId).withAlpha (1.0f));
    g.fillRoundedRectangle (area, 4.0f);
    qbLookAndFeelDetail::fillRoundedOutline (g, area, 3.5f, popupBorderColour);
}

int QuorvelBotLookAndFeel::getPopupMenuBorderSize()
{
    return 4;
}

void QuorvelBotLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                       int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : 22;
    idealWidth = static_cast<int> (std::ceil (getPopupMenuFont().getStringWidthFloat (text))) + 40;
}

void QuorvelBotLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                               bool isActive, bool isHighlighted, bool isTicked, bool,
                                               const juce::String& text, const juce::String&, const juce::Drawable*,
                                               const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (qbLookAndFeelDetail::separatorColour);
        g.fillRect (area.getX(), area.getY() + 4, area.getWidth(), 1);
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else if (! isActive)
    {
        colour = colour.withMultipliedAlpha (0.35f);
    }

    g.setColour (colour);
    if (isTicked)
        drawTickMark (g, static_cast<float> (area.getX() + 18),
                      static_cast<float> (area.getY() + (area.getHeight() - 14) / 2 + 6));

    g.setFont (getPopupMenuFont());
    g.drawText (text, area.getX() + 28, area.getY(), juce::jmax (area.getWidth() - 40, 0), area.getHeight(),
                juce::Justification::centredLeft, true);
}

void QuorvelBotLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                        const juce::String& sectionName)
{
    g.setFont (makeFont (1, 10.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawText (sectionName, area.getX() + 12, area.getY(), juce::jmax (area.getWidth() - 24, 0), area.getHeight(),
                juce::Justification::centredLeft, true);
}

juce::Font QuorvelBotLookAndFeel::getPopupMenuFont()
{
    return inUpdaterFace (popupFont);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    // The bar shows what lies behind it.
    g.fillAll (juce::Colours::transparentBlack);
}

juce::Font QuorvelBotLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return inUpdaterFace (menuBarFont);
}

void QuorvelBotLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int, const juce::String& itemText,
                                             bool isMouseOverItem, bool isMenuOpen, bool,
                                             juce::MenuBarComponent& menuBar)
{
    if (! menuBar.isEnabled())
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.setColour (menuBarTextColourSelected);
    }
    else
    {
        g.setColour (menuBarTextColour);
    }

    g.setFont (inUpdaterFace (menuBarFont));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, float minSliderPos, float maxSliderPos,
                                              juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                slider);
        return;
    }

    const auto cy = static_cast<float> (y + height / 2);
    const auto left = static_cast<float> (x);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (left, cy - 2.0f, static_cast<float> (width), 4.0f, 2.0f);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (left, cy - 2.0f, juce::jmax (sliderPos - left, 0.0f), 4.0f, 2.0f);

    juce::Path thumb;
    thumb.addEllipse (sliderPos - 7.0f, cy - 7.0f, 14.0f, 14.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x80)), 4, { 0, 1 })
        .drawForPath (g, thumb);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (thumb);
}

int QuorvelBotLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    if (slider.isHorizontal())
        return 7;
    return juce::jmin (7, slider.getHeight() / 2, slider.getWidth() / 2) + 2;
}

void QuorvelBotLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // JUCE's glass thumbs, in the thumb colour as it is: no highlight or
    // press variants.
    const auto radius = static_cast<float> (getSliderThumbRadius (slider) - 2);
    const auto colour = slider.findColour (juce::Slider::thumbColourId);
    const float outline = slider.isEnabled() ? 0.8f : 0.3f;
    const auto fx = static_cast<float> (x);
    const auto fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width);
    const auto fh = static_cast<float> (height);

    if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
    {
        const auto kx = style == juce::Slider::LinearVertical ? fx + fw * 0.5f : sliderPos;
        const auto ky = style == juce::Slider::LinearVertical ? sliderPos : fy + fh * 0.5f;
        drawGlassSphere (g, kx - radius, ky - radius, radius * 2.0f, colour, outline);
        return;
    }

    if (style == juce::Slider::ThreeValueVertical)
        drawGlassSphere (g, fx + fw * 0.5f - radius, sliderPos - radius, radius * 2.0f, colour, outline);
    else if (style == juce::Slider::ThreeValueHorizontal)
        drawGlassSphere (g, sliderPos - radius, fy + fh * 0.5f - radius, radius * 2.0f, colour, outline);

    if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        const auto sr = juce::jmin (radius, fw * 0.4f);
        drawGlassPointer (g, juce::jmax (0.0f, fx + fw * 0.5f - radius * 2.0f), minSliderPos - radius, radius * 2.0f,
                          colour, outline, 1);
        drawGlassPointer (g, juce::jmin (fx + fw - radius * 2.0f, fx + fw * 0.5f), maxSliderPos - sr, radius * 2.0f,
                          colour, outline, 3);
    }
    else if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        const auto sr = juce::jmin (radius, fh * 0.4f);
        drawGlassPointer (g, minSliderPos - sr, juce::jmax (0.0f, fy + fh * 0.5f - radius * 2.0f), radius * 2.0f,
                          colour, outline, 2);
        drawGlassPointer (g, maxSliderPos - radius, juce::jmin (fy + fh - radius * 2.0f, fy + fh * 0.5f),
                          radius * 2.0f, colour, outline, 4);
    }
}

//==============================================================================
bool QuorvelBotLookAndFeel::areScrollbarButtonsVisible()
{
    return false;
}

int QuorvelBotLookAndFeel::getDefaultScrollbarWidth()
{
    return 10;
}

void QuorvelBotLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                           bool isVertical, int thumbStart, int thumbSize, bool isMouseOver,
                                           bool isMouseDown)
{
    if (thumbSize <= 0)
        return;

    const auto thumb = isVertical ? juce::Rectangle<int> (x + 2, thumbStart, width - 4, thumbSize)
                                  : juce::Rectangle<int> (thumbStart, y + 2, thumbSize, height - 4);
    g.setColour (juce::Colour (isMouseOver || isMouseDown ? 0xff555555 : 0xff444444));
    g.fillRoundedRectangle (thumb.toFloat(), 3.0f);
}

//==============================================================================
juce::Rectangle<int> QuorvelBotLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                              juce::Rectangle<int> parentArea)
{
    const auto width = static_cast<int> (std::ceil (makeFont (0, 12.0f).getStringWidthFloat (tipText))) + 16;
    juce::Rectangle<int> tip (screenPos.x, screenPos.y + 20, width, 22);

    // Inside the parent area: not past its right or bottom edge, not left of
    // or above it, and no larger than it.
    tip.setX (juce::jmax (parentArea.getX(), juce::jmin (tip.getX(), parentArea.getRight() - tip.getWidth())));
    tip.setY (juce::jmax (parentArea.getY(), juce::jmin (tip.getY(), parentArea.getBottom() - tip.getHeight())));
    return tip.getIntersection (parentArea);
}

void QuorvelBotLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto area = juce::Rectangle<int> (0, 0, width, height).toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (area, 4.0f);
    qbLookAndFeelDetail::fillRoundedOutline (g, area, 3.5f, juce::Colour (0xff3a3a3a));
    g.setColour (juce::Colour (0xffd2d2d2));
    g.setFont (makeFont (0, 12.0f));
    g.drawText (text, 8, 0, width - 16, height, juce::Justification::centredLeft, true);
}

//==============================================================================
void QuorvelBotLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                             double progress, const juce::String& textToShow)
{
    juce::LookAndFeel_V2::drawProgressBar (g, bar, width, height, progress, {});
    if (textToShow.isEmpty())
        return;
    g.setColour (juce::Colours::white);
    g.setFont (makeFont (0, 13.0f));
    g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
}

void QuorvelBotLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                      juce::TextEditor& editor)
{
    const auto* radius = editor.getProperties().getVarPointer (fieldRadiusProperty);
    if (radius == nullptr)
    {
        juce::LookAndFeel_V2::fillTextEditorBackground (g, width, height, editor);
        return;
    }
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height),
                            static_cast<float> (static_cast<int> (*radius)));
}

std::optional<juce::DropShadow> QuorvelBotLookAndFeel::dropShadowFor (juce::Component& component)
{
    if (dynamic_cast<juce::TooltipWindow*> (&component) != nullptr)
        return std::nullopt;
    if (dynamic_cast<juce::TopLevelWindow*> (&component) != nullptr)
        return juce::DropShadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x66)), 10, { 0, 2 });
    return juce::DropShadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x99)), 24, { 0, 8 });
}

std::unique_ptr<juce::DropShadower> QuorvelBotLookAndFeel::createDropShadowerForComponent (juce::Component& component)
{
    if (const auto shadow = dropShadowFor (component))
        return std::make_unique<juce::DropShadower> (*shadow);
    return {};
}

juce::Typeface::Ptr QuorvelBotLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        auto typeface = font.isBold() ? boldTypeface : regularTypeface;
        if (typeface != nullptr)
            return typeface;
    }
    return juce::LookAndFeel_V2::getTypefaceForFont (font);
}

juce::Font QuorvelBotLookAndFeel::getAlertWindowFont()
{
    return inUpdaterFace (alertFont);
}

juce::Font QuorvelBotLookAndFeel::getAlertWindowMessageFont()
{
    return inUpdaterFace (alertMessageFont);
}

juce::Font QuorvelBotLookAndFeel::getAlertWindowTitleFont()
{
    // As JUCE's: the message font, a tenth larger and bold; made bold before
    // it is given a face (a font of a typeface made bold loses its face).
    const auto message = alertMessageFont.withHeight (alertMessageFont.getHeight() * 1.1f).boldened();
    return inUpdaterFace (message);
}

juce::Font QuorvelBotLookAndFeel::getLabelFont (juce::Label& label)
{
    return inUpdaterFace (juce::LookAndFeel_V2::getLabelFont (label));
}

juce::Font QuorvelBotLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return inUpdaterFace (juce::LookAndFeel_V2::getTextButtonFont (button, buttonHeight));
}

juce::Font QuorvelBotLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    return inUpdaterFace (juce::LookAndFeel_V2::getSliderPopupFont (slider));
}

juce::Font QuorvelBotLookAndFeel::inUpdaterFace (const juce::Font& font) const
{
    return withUpdaterFace (font, regularTypeface, boldTypeface);
}
