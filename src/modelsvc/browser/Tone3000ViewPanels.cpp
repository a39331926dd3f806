#include "modelsvc/browser/Tone3000View.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

#include <cmath>

using namespace t3b;

//==============================================================================
int Tone3000View::BrowserLookAndFeel::getDefaultScrollbarWidth()
{
    return 14;
}

void Tone3000View::BrowserLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                                      bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    if (thumbSize <= 0)
        return;
    const auto thumb = vertical ? juce::Rectangle<float> ((float) x + 3.0f, (float) thumbStart + 3.0f,
                                                          (float) juce::jmax (0, width - 6), (float) juce::jmax (0, thumbSize - 6))
                                : juce::Rectangle<float> ((float) thumbStart + 3.0f, (float) y + 3.0f,
                                                          (float) juce::jmax (0, thumbSize - 6), (float) juce::jmax (0, height - 6));
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillRoundedRectangle (thumb, juce::jmin (thumb.getWidth(), thumb.getHeight()) / 2.0f);
}

void Tone3000View::BrowserLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (0xff1f1f1f));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);
    g.setColour (juce::Colour (0xff333333));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), 8.0f, 1.0f);
}

void Tone3000View::BrowserLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                          bool, bool isHighlighted, bool, bool, const juce::String& text,
                                                          const juce::String&, const juce::Drawable*, const juce::Colour* textColour)
{
    // Whether the item is active or ticked, its submenu, shortcut and icon
    // are not shown.
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xff2e2e2e));
        g.fillRect (area.getX(), area.getY() + area.getHeight() / 2, area.getWidth(), 1);
        return;
    }
    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xff2c2c2c));
        g.fillRoundedRectangle (area.toFloat(), 4.0f);
    }
    const auto colour = textColour != nullptr ? *textColour : juce::Colour (theme::textPrimary);
    drawText (g, text, theme::font (15.0f), colour,
              { area.getX() + 12, area.getY(), juce::jmax (0, area.getWidth() - 12), area.getHeight() },
              juce::Justification::centredLeft);
}

juce::Font Tone3000View::BrowserLookAndFeel::getPopupMenuFont()
{
    return theme::font (15.0f);
}

void Tone3000View::BrowserLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int,
                                                                  int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }
    idealWidth = textWidth (theme::font (15.0f), text) + 24;
    idealHeight = 36;
}

int Tone3000View::BrowserLookAndFeel::getPopupMenuBorderSize()
{
    return 6;
}

void Tone3000View::BrowserLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    window.setOpaque (false);
}

void Tone3000View::BrowserLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&)
{
}

//==============================================================================
void Tone3000View::ScrollArea::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (onVisibleAreaChanged)
        onVisibleAreaChanged();
}

//==============================================================================
Tone3000View::MessagePanel::MessagePanel()
{
    button.onClick = [this] {
        if (onButton)
            onButton();
    };
    addChildComponent (button);
}

void Tone3000View::MessagePanel::show (const juce::String& text, const juce::String& buttonText, std::function<void()> callback)
{
    message = text;
    onButton = std::move (callback);
    button.setButtonText (buttonText);
    button.setTitle (buttonText);
    button.setVisible (buttonText.isNotEmpty());
    resized();
    repaint();
}

void Tone3000View::MessagePanel::paint (juce::Graphics& g)
{
    drawText (g, message, theme::font (17.0f), juce::Colour (theme::textSecondary), { 0, 60, getWidth(), 28 },
              juce::Justification::centred);
}

void Tone3000View::MessagePanel::resized()
{
    const int w = button.getPreferredWidth();
    button.setBounds ((getWidth() - w) / 2, 108, w, 36);
}

//==============================================================================
namespace
{
// The dimming fill over the browser behind a panel's card.
constexpr juce::uint8 scrimAlpha = 0x8c;
constexpr juce::uint32 cardFill = 0xff1f1f1f;
constexpr juce::uint32 cardOutline = 0xff333333;

void paintCard (juce::Graphics& g, juce::Rectangle<int> card)
{
    g.setColour (juce::Colour (cardFill));
    g.fillRoundedRectangle (card.toFloat(), 8.0f);
    g.setColour (juce::Colour (cardOutline));
    g.drawRoundedRectangle ((float) card.getX() + 0.5f, (float) card.getY() + 0.5f, (float) juce::jmax (0, card.getWidth() - 1),
                            (float) juce::jmax (0, card.getHeight() - 1), 8.0f, 1.0f);
}
}

Tone3000View::DownloadPanel::DownloadPanel()
{
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff3b82d6));
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xfe2a2a2a));
    addAndMakeVisible (progressBar);

    cancelButton.setTitle ("Cancel");
    cancelButton.onClick = [this] {
        if (onCancel)
            onCancel();
    };
    addAndMakeVisible (cancelButton);
}

juce::Rectangle<int> Tone3000View::DownloadPanel::cardBounds() const
{
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    return { cx - 260, cy - 86, 520, 172 };
}

void Tone3000View::DownloadPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (scrimAlpha));
    paintCard (g, cardBounds());

    const int cx = getWidth() / 2, cy = getHeight() / 2;
    g.setFont (theme::font (16.0f));
    g.setColour (juce::Colour (theme::textPrimary));
    const juce::Rectangle<int> box (cx - 240, cy - 70, 480, 48);
    // JUCE's fitting ignores its line limit for text with line breaks, so
    // such a status is fitted line by line: the first line, then the rest
    // on the second.
    auto lines = juce::StringArray::fromLines (status);
    lines.removeEmptyStrings();
    if (lines.size() <= 1)
    {
        g.drawFittedText (lines.joinIntoString (" "), box, juce::Justification::centred, 2);
        return;
    }
    const auto first = lines[0];
    lines.remove (0);
    g.drawFittedText (first, box.withHeight (24), juce::Justification::centredBottom, 1);
    g.drawFittedText (lines.joinIntoString (" "), box.withTrimmedTop (24), juce::Justification::centredTop, 1);
}

void Tone3000View::DownloadPanel::resized()
{
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    progressBar.setBounds (cx - 240, cy - 12, 480, 22);
    const int w = cancelButton.getPreferredWidth();
    cancelButton.setBounds (cx - w / 2, cy + 30, w, 36);
}

//==============================================================================
Tone3000View::GuidancePanel::ChoiceButton::ChoiceButton (const juce::String& text) : juce::Button (text)
{
    setButtonText (text);
    setTitle (text);
    setClickingTogglesState (true);
    setRadioGroupId (1);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (true);
}

void Tone3000View::GuidancePanel::ChoiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool hot = highlighted || down;
    juce::Colour fill, outline, text;
    if (getToggleState())
    {
        fill = juce::Colour (hot ? theme::accentFillHover : theme::accentFill);
        outline = juce::Colour (hot ? theme::accentOutlineHover : theme::accentOutline);
        text = juce::Colour (theme::accentText);
    }
    else
    {
        fill = hot ? juce::Colour (theme::controlFillHover) : juce::Colours::transparentBlack;
        outline = juce::Colours::transparentBlack;
        text = juce::Colour (hot ? theme::white : theme::controlText);
    }
    if (hasKeyboardFocus (false))
        outline = juce::Colour (theme::focusRing);

    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f),
                                    juce::jmax (0.0f, (float) getHeight() - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
    drawText (g, getButtonText(), theme::font (16.0f), text, getLocalBounds(), juce::Justification::centred);
}

int Tone3000View::GuidancePanel::Section::blockHeight() const
{
    return juce::jmax (40, (int) std::ceil (height) + 28);
}

Tone3000View::GuidancePanel::Section Tone3000View::GuidancePanel::makeSection (const juce::String& title, const juce::String& body)
{
    juce::AttributedString text;
    text.setLineSpacing (4.0f);
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);

    const auto plainFont = theme::font (15.0f), boldFont = theme::font (15.0f, true);
    const juce::Colour plainColour (theme::textSecondary), boldColour (theme::textPrimary);
    const juce::String open ("<b>"), close ("</b>");
    bool bold = false;
    int pos = 0;
    while (pos < body.length())
    {
        const int nextOpen = body.indexOf (pos, open), nextClose = body.indexOf (pos, close);
        int next = -1;
        bool isOpen = false;
        if (nextOpen >= 0 && (nextClose < 0 || nextOpen < nextClose))
            next = nextOpen, isOpen = true;
        else if (nextClose >= 0)
            next = nextClose;
        const auto run = body.substring (pos, next < 0 ? body.length() : next);
        if (run.isNotEmpty())
            text.append (run, bold ? boldFont : plainFont, bold ? boldColour : plainColour);
        if (next < 0)
            break;
        bold = isOpen;
        pos = next + (isOpen ? open.length() : close.length());
    }

    Section section;
    section.title = title;
    section.body = body;
    section.layout.createLayout (text, (float) bodyWidth);
    section.height = section.layout.getHeight();
    return section;
}

Tone3000View::GuidancePanel::GuidancePanel()
{
    closeButton.setTitle ("Close");
    closeButton.hasCustomColours = true;
    closeButton.fillColour = 0;
    closeButton.outlineColour = 0;
    closeButton.setMetrics (15.0f, false, 7, 7.0f, 18);
    cancelButton.setMetrics (16.0f, true, 26, 7.0f, 18);
    auditionButton.setMetrics (16.0f, true, 22, 7.0f, 20);

    const auto cancel = [this] {
        if (onCancel)
            onCancel();
    };
    closeButton.onClick = cancel;
    cancelButton.onClick = cancel;
    auditionButton.onClick = [this] {
        if (onAudition)
            onAudition();
    };

    const char* const choices[] = { "Every time", "Once per session", "Never again" };
    for (int i = 0; i < 3; ++i)
    {
        choiceButtons[(size_t) i] = std::make_unique<ChoiceButton> (choices[i]);
        addAndMakeVisible (*choiceButtons[(size_t) i]);
    }
    choiceButtons[(size_t) session]->setToggleState (true, juce::dontSendNotification);

    sections[0] = makeSection ("Prepare your preset",
                               juce::String ("Use the NAM Player 1 block, positioned and configured for the type of capture you")
                                   + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x99"))
                                   + "re auditioning. Switch to the main Tarqon-Edit window to set it up.");
    sections[1] = makeSection ("About the Scratch Pad",
                               "Audition sets NAM Player 1 to the temporary NAM Scratch Pad and loads this capture into it. "
                               "Each new audition replaces the previous capture.");
    sections[2] = makeSection ("Keep what you like",
                               "For permanent storage, <b>Install</b> the capture, select its installed location in your preset, "
                               "and then save.");

    addAndMakeVisible (closeButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (auditionButton);
}

int Tone3000View::GuidancePanel::chosenGuidance() const
{
    for (int i = 0; i < 3; ++i)
        if (choiceButtons[(size_t) i]->getToggleState())
            return i;
    return session;
}

int Tone3000View::GuidancePanel::sectionsHeight() const
{
    return sections[0].blockHeight() + sections[1].blockHeight() + sections[2].blockHeight();
}

juce::Rectangle<int> Tone3000View::GuidancePanel::cardBounds() const
{
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    const int h = sectionsHeight() + 467;
    return { cx - 340, cy - h / 2, 680, h };
}

void Tone3000View::GuidancePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (scrimAlpha));
    const auto card = cardBounds();
    paintCard (g, card);
    const int left = card.getX(), top = card.getY();
    const int cx = getWidth() / 2;

    drawAsset (g, "guitar", juce::Rectangle<int> (cx - 26, top + 26, 52, 52).toFloat(), juce::Colour (theme::textPrimary));
    drawText (g, "Audition a capture", theme::font (26.0f, true), juce::Colour (theme::textPrimary), { left, top + 92, 680, 32 },
              juce::Justification::centred);
    drawText (g, "Try tones in your current preset.", theme::font (17.0f), juce::Colour (theme::textSecondary),
              { left, top + 126, 680, 22 }, juce::Justification::centred);

    int y = top + 174;
    for (int i = 0; i < 3; ++i)
    {
        const auto& section = sections[(size_t) i];
        g.setColour (juce::Colour (theme::accent));
        g.drawEllipse ((float) left + 33.0f, (float) y + 1.0f, 38.0f, 38.0f, 2.0f);
        drawText (g, juce::String (i + 1), theme::font (18.0f, true), juce::Colour (theme::accent), { left + 32, y, 40, 40 },
                  juce::Justification::centred);
        drawText (g, section.title, theme::font (18.0f, true), juce::Colour (theme::textPrimary), { left + 92, y, bodyWidth, 24 },
                  juce::Justification::centredLeft);
        section.layout.draw (g, { (float) left + 92.0f, (float) y + 28.0f, (float) bodyWidth, section.height });
        y += section.blockHeight() + 18;
    }

    const int boxTop = y - 6;
    g.setColour (juce::Colour (theme::accentFill));
    g.fillRoundedRectangle ((float) left + 32.0f, (float) boxTop, 616.0f, 46.0f, 7.0f);
    g.setColour (juce::Colour (theme::accentOutline));
    g.drawRoundedRectangle ((float) left + 32.5f, (float) boxTop + 0.5f, 615.0f, 45.0f, 7.0f, 1.0f);
    g.setColour (juce::Colour (theme::accent));
    g.fillEllipse ((float) left + 48.0f, (float) boxTop + 13.0f, 20.0f, 20.0f);
    drawText (g, "i", theme::font (14.0f, true), juce::Colour (theme::accentFill), { left + 48, boxTop + 13, 20, 20 },
              juce::Justification::centred);
    drawText (g, "You can keep this window open while working in Tarqon-Edit.", theme::font (15.0f),
              juce::Colour (theme::accentText), { left + 80, boxTop, 552, 46 }, juce::Justification::centredLeft);

    g.setColour (juce::Colour (theme::panelBorder));
    g.fillRect (left + 32, boxTop + 58, 616, 1);
    drawText (g, "Show this guidance", theme::font (16.0f), juce::Colour (theme::textPrimary), { left + 32, boxTop + 75, 616, 22 },
              juce::Justification::centredLeft);

    const auto row = choiceRow.toFloat();
    g.setColour (juce::Colour (theme::controlFill));
    g.fillRoundedRectangle (row, 7.0f);
    g.setColour (juce::Colour (theme::controlOutline));
    g.drawRoundedRectangle (row.reduced (0.5f), 7.0f, 1.0f);
}

void Tone3000View::GuidancePanel::resized()
{
    const auto card = cardBounds();
    const int left = card.getX(), top = card.getY(), height = card.getHeight();
    choiceRow = { left + 32, top + 329 + sectionsHeight(), 616, 44 };
    for (int i = 0; i < 3; ++i)
    {
        const int x = choiceRow.getX() + 2 + 204 * i;
        const int w = i < 2 ? 204 : choiceRow.getRight() - 2 - x;
        choiceButtons[(size_t) i]->setBounds (x, choiceRow.getY() + 2, w, 40);
    }

    const int auditionWidth = juce::jmax (150, auditionButton.getPreferredWidth());
    auditionButton.setBounds (left + 648 - auditionWidth, top + height - 66, auditionWidth, 42);
    const int cancelWidth = juce::jmax (110, cancelButton.getPreferredWidth());
    cancelButton.setBounds (auditionButton.getX() - 14 - cancelWidth, top + height - 66, cancelWidth, 42);
    closeButton.setBounds (left + 634, top + 14, 32, 32);
}
