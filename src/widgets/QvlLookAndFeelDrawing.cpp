// What the look-and-feel draws with the values its skin sections gave it.
#include "widgets/QvlLookAndFeel.h"

#include "widgets/TMMenuBarModel.h"

#include <cmath>

namespace
{
// The focus outline: a dashed white rectangle one pixel outside the focused
// component.
class DashedOutline final : public juce::FocusOutline::OutlineWindowProperties
{
public:
    juce::Rectangle<int> getOutlineBounds (juce::Component& focused) override
    {
        const auto r = focused.getScreenBounds();
        return { r.getX() - 1, r.getY() - 1, juce::jmax (0, r.getWidth() + 2), juce::jmax (0, r.getHeight() + 2) };
    }

    void drawOutline (juce::Graphics& g, int width, int height) override
    {
        juce::Path outline;
        outline.addRectangle (0.0f, 0.0f, (float) width, (float) height);
        const float dashes[] = { 3.0f, 3.0f };
        juce::Path dashed;
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (juce::Colour (0xffffffff));
        g.fillPath (dashed);
    }
};
}

std::unique_ptr<juce::FocusOutline> QvlLookAndFeel::createFocusOutlineForComponent (juce::Component&)
{
    return std::make_unique<juce::FocusOutline> (std::make_unique<DashedOutline>());
}

juce::MouseCursor QvlLookAndFeel::getMouseCursorFor (juce::Component& component)
{
    if (busyFlag)
        return juce::MouseCursor::WaitCursor;
    return juce::LookAndFeel_V3::getMouseCursorFor (component);
}

juce::Font QvlLookAndFeel::getAlertWindowMessageFont()
{
    return messageFont;
}

juce::Font QvlLookAndFeel::getAlertWindowFont()
{
    return alertFont;
}

//==============================================================================
void QvlLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (popupBorderColour));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x99));
    g.drawRect (0, 0, width, height, 1);
}

juce::String QvlLookAndFeel::getPopupItemDisplayText (const juce::String& itemText)
{
    static const juce::String marker ("shortcut: '");
    const int at = itemText.indexOf (marker);
    if (at < 0)
        return itemText;

    const int start = at + marker.length();
    const int end = itemText.length() - 1;
    return end > start ? itemText.substring (start, end) : juce::String();
}

void QvlLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The framework writes a one-character key of a command item as
    // "shortcut: 'Q'": the key is shown alone there too.
    juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                             getPopupItemDisplayText (text), getPopupItemDisplayText (shortcutKeyText),
                                             icon, textColour);
}

juce::Font QvlLookAndFeel::getPopupMenuFont()
{
    return popupFont;
}

//==============================================================================
const MenuBarProperties& QvlLookAndFeel::menuBarFor (const juce::MenuBarComponent& menuBar) const
{
    if (dynamic_cast<TMMenuBarModel*> (menuBar.getModel()) != nullptr)
        return managerMenuBar;
    return mainMenuBar;
}

void QvlLookAndFeel::drawMenuBarBackground (juce::Graphics&, int, int, bool, juce::MenuBarComponent&)
{
    // Nothing: the window's own background shows behind the menu bar.
}

juce::Font QvlLookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    const auto& record = menuBarFor (menuBar);
    auto font = record.font;
    font.setHeight (record.fontSize);
    return font;
}

void QvlLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                      const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                      bool, juce::MenuBarComponent& menuBar)
{
    const auto& record = menuBarFor (menuBar);
    juce::Colour colour (record.textColour);

    if (! menuBar.isEnabled())
    {
        const auto alpha = juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.5));
        colour = colour.withAlpha ((juce::uint8) alpha);
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (juce::Colour (record.highlightColour));
        colour = juce::Colour (record.selectedTextColour);
    }

    g.setColour (colour);
    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
}

//==============================================================================
void QvlLookAndFeel::drawCornerResizer (juce::Graphics& g, int, int, bool, bool)
{
    for (float i = 0.0f; i < 1.0f; i += 0.3f)
    {
        g.setColour (juce::Colour (0x99909090));
        g.drawLine (12.0f * i, 13.0f, 13.0f, 12.0f * i, 0.9f);
        g.setColour (juce::Colour (0xff222222));
        g.drawLine (12.0f * i + 0.9f, 13.0f, 13.0f, 12.0f * i + 0.9f, 0.9f);
    }
}

//==============================================================================
void QvlLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int, int, const juce::Image* icon, bool)
{
    const juce::Colour top (titleGradientTop), bottom (titleGradientBottom);
    const bool active = window.isActiveWindow();
    if (active)
        g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float) h));
    else
        g.setGradientFill (juce::ColourGradient::vertical (top.contrasting (0.15f), 0.0f,
                                                           bottom.contrasting (0.15f), (float) h));
    g.fillAll();

    const juce::String status (connectedFlag ? " Connected!" : " Disconnected!");
    auto font = statusFont;
    g.setColour (juce::Colour (statusColour));

    if (window.getName() != mainWindowName)
    {
        font.setHeight ((float) h * 0.65f);
        g.setFont (font);
        g.setColour (juce::Colour (0xfff5f5f5));
        g.drawText (window.getName(), 0, 0, w, h, juce::Justification::centred, true);
        return;
    }

    font.setHeight (statusSize);
    g.setFont (font);
    if (icon == nullptr || ! icon->isValid())
        return;

    g.setOpacity (active ? 1.0f : 0.6f);
    g.drawImageWithin (*icon, iconX, iconY, icon->getWidth(), icon->getHeight(), juce::RectanglePlacement (36));
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (status));
    g.drawText (status, iconX + icon->getWidth(), 1, textWidth, h, juce::Justification::centredLeft, true);
}

juce::Button* QvlLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const LookAndFeelImageSet* set = nullptr;
    if (buttonType == juce::DocumentWindow::minimiseButton)
        set = &minimizeSet;
    else if (buttonType == juce::DocumentWindow::maximiseButton)
        set = &maximizeSet;
    else if (buttonType == juce::DocumentWindow::closeButton)
        set = &closeSet;

    if (set == nullptr)
        return juce::LookAndFeel_V2::createDocumentWindowButton (buttonType);

    // Only the maximise button has pictures of its own for the on state.
    const bool ownOnImages = set == &maximizeSet;
    auto* button = new juce::DrawableButton (set->toolTip, juce::DrawableButton::ImageRaw);
    button->setEdgeIndent (3);
    button->setImages (set->upImage.get(), set->overImage.get(), set->downImage.get(), set->downImage.get(),
                       ownOnImages ? set->upImageOn.get() : set->upImage.get(),
                       ownOnImages ? set->overImageOn.get() : set->overImage.get(),
                       ownOnImages ? set->downImageOn.get() : set->downImage.get(), nullptr);
    return button;
}

void QvlLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int titleBarW, int,
                                                    juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                    juce::Button* closeButton, bool)
{
    auto place = [titleBarW] (juce::Button* button, const LookAndFeelImageSet& set) {
        if (button == nullptr)
            return;
        const auto size = set.upImage->getDrawableBounds().getSmallestIntegerContainer();
        button->setBounds (titleBarW + set.positionX, set.positionY, size.getWidth(), size.getHeight());
    };
    place (closeButton, closeSet);
    place (maximiseButton, maximizeSet);
    place (minimiseButton, minimizeSet);
}

//==============================================================================
juce::TextLayout QvlLookAndFeel::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> QvlLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                       juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    auto bounds = juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                        screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                        w, h)
                      .constrainedWithin (parentArea);

    if (tooltipPaddingX == 0 && tooltipPaddingY == 0 && tooltipOffsetY == 0)
        return bounds;

    bounds = { bounds.getX() - tooltipPaddingX, bounds.getY() - tooltipPaddingY,
               juce::jmax (0, bounds.getWidth() + 2 * tooltipPaddingX),
               juce::jmax (0, bounds.getHeight() + 2 * tooltipPaddingY) };
    const int shift = tooltipOffsetY + tooltipPaddingY;
    bounds.translate (0, screenPos.y < bounds.getCentreY() ? shift : -shift);
    return bounds.constrainedWithin (parentArea);
}

void QvlLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setFont (tooltipFont);
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { 0.0f, 0.0f, (float) width, (float) height });
}

//==============================================================================
void QvlLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (headerGradientTop), 0.0f,
                                                       juce::Colour (headerGradientBottom), (float) header.getHeight()));
    g.fillRect (0, 0, header.getWidth(), header.getHeight());
}

void QvlLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                            const juce::String& columnName, int, int width, int height, bool, bool,
                                            int columnFlags)
{
    g.setColour (juce::Colour (dividerColour));
    g.fillRect (width - dividerWidth, 0, dividerWidth, height);

    auto font = headerFont;
    font.setHeight (headerFontSize);

    juce::Rectangle<int> area (4, 0, width < 9 ? 0 : width - 8, juce::jmax (0, height));

    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        auto strip = area.removeFromRight (juce::jmin (area.getWidth(), height / 2)).reduced (2).toFloat();
        juce::Path arrow;
        arrow.addTriangle (0.0f, 0.0f, 0.5f,
                           (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0 ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (arrow, arrow.getTransformToScaleToFit (strip, true));
    }

    g.setColour (juce::Colour (headerTextColour));
    g.setFont (font);
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}
