#include "modelsvc/browser/ResultsPage.h"

#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"

#include <cmath>

namespace t3b
{
namespace lists
{
const std::vector<Column>& toneColumns()
{
    static const std::vector<Column> columns {
        { 0, 78, "", false },           { 78, 366, "Name", false },       { 444, 210, "Creator", false },
        { 654, 140, "Type", false },    { 794, 100, "Format", false },    { 894, 128, "Downloads", true },
        { 1022, 116, "Favorites", true }, { 1138, 100, "Models", true },
    };
    return columns;
}

const std::vector<Column>& creatorColumns()
{
    static const std::vector<Column> columns {
        { 0, 72, "", false },           { 72, 606, "Creator", false }, { 678, 130, "Tones", true },
        { 808, 130, "Models", true },   { 938, 150, "Downloads", true }, { 1088, 150, "Favorites", true },
    };
    return columns;
}

int stickyHeaderY (int offset, int panelHeight) noexcept
{
    if (offset < 0 || panelHeight < headerHeight + 1)
        return 0;
    return juce::jmin (offset, panelHeight - headerHeight);
}

ColumnHeader::ColumnHeader (const std::vector<Column>& cols) : columns (cols)
{
    setInterceptsMouseClicks (false, false);
}

void ColumnHeader::setPinned (bool shouldBePinned)
{
    if (pinned == shouldBePinned)
        return;
    pinned = shouldBePinned;
    repaint();
}

void ColumnHeader::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float corner = pinned ? 0.0f : panelCornerRadius;
    juce::Path band;
    band.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner, ! pinned, ! pinned, false, false);
    g.setColour (juce::Colour (headerFill));
    g.fillPath (band);

    g.setColour (juce::Colour (headerLine));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    const auto font = theme::font (14.0f, true);
    for (const auto& column : columns)
    {
        if (*column.label == 0)
            continue;
        drawText (g, column.label, font, juce::Colour (theme::textSecondary), column.textArea (0, getHeight()),
                  column.rightAligned ? juce::Justification::centredRight : juce::Justification::centredLeft);
    }
}

void placeStickyHeader (ColumnHeader& header, const juce::Component& panel, int visibleTop)
{
    const int y = stickyHeaderY (visibleTop - panel.getY(), panel.getHeight());
    header.setBounds (0, y, panelWidth, headerHeight);
    header.toFront (false);
    header.setPinned (y > 0);
}

void paintRowBackground (juce::Graphics& g, juce::Rectangle<int> bounds, bool hot, bool lastRow)
{
    const auto area = bounds.toFloat();
    if (hot)
    {
        g.setColour (juce::Colour (rowHoverFill));
        if (lastRow)
        {
            juce::Path fill;
            fill.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), panelCornerRadius,
                                      panelCornerRadius, false, false, true, true);
            g.fillPath (fill);
        }
        else
        {
            g.fillRect (area);
        }
    }
    if (! lastRow)
    {
        g.setColour (juce::Colour (theme::rowDivider));
        g.fillRect (bounds.getX(), bounds.getBottom() - 1, bounds.getWidth(), 1);
    }
}

void paintRowFocusRing (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour (juce::Colour (theme::focusRing));
    g.drawRect (bounds, 1);
}

void paintPanelFill (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour (juce::Colour (theme::panel));
    g.fillRoundedRectangle (bounds.toFloat(), panelCornerRadius);
}

void paintPanelOutline (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour (juce::Colour (theme::panelBorder));
    g.drawRoundedRectangle (bounds.toFloat().getX() + 0.5f, bounds.toFloat().getY() + 0.5f,
                            juce::jmax (0.0f, (float) bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, (float) bounds.getHeight() - 1.0f), panelCornerRadius, 1.0f);
}
}

//==============================================================================
namespace
{
constexpr int resultTitleX = 90;
constexpr int resultTitleRight = 432;
constexpr int resultCreatorX = 499;
constexpr juce::uint32 creatorNameColour = 0xffcfcfcf;
}

ResultRow::ResultRow (const t3k::Tone& t) : tone (t)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (tone.title);

    art.setCornerRadius (6.0f);
    avatar.round = true;
    addAndMakeVisible (art);
    addAndMakeVisible (avatar);
    addChildComponent (mark);
    mark.setVisible (tone.user.is_verified);

    // The images are asked for now, with the row, not when it scrolls in.
    art.setUrl (tone.images.isEmpty() ? juce::String() : tone.images[0]);
    avatar.setUrl (tone.user.avatar_url);

    titleBlock.setText (tone.title, theme::font (16.0f, true), juce::Colour (theme::textPrimary), 342.0f, 20.0f, 2, false);
    const auto name = tone.user.display_name.isNotEmpty() ? tone.user.display_name : tone.user.username;
    creatorBlock.setText (name, theme::font (15.0f), juce::Colour (creatorNameColour),
                          (float) juce::jmax (1, tone.user.is_verified ? 118 : 143), 20.0f, 1, false);
}

void ResultRow::setLastRow (bool isLast)
{
    if (lastRow == isLast)
        return;
    lastRow = isLast;
    repaint();
}

void ResultRow::resized()
{
    const int h = getHeight();
    art.setBounds (12, (h - 48) / 2, 53, 48);
    avatar.setBounds (456, (h - 34) / 2, 34, 34);
    mark.setBounds (506 + (int) std::ceil (creatorBlock.getWidestLine()), (h - VerifiedMark::side) / 2, VerifiedMark::side,
                    VerifiedMark::side);
}

void ResultRow::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const bool focused = hasKeyboardFocus (false);
    lists::paintRowBackground (g, getLocalBounds(), hovered || focused, lastRow);

    titleBlock.paint (g, { (float) resultTitleX, (float) h / 2.0f - (float) titleBlock.getLineCount() * 20.0f / 2.0f }, -1);
    creatorBlock.paint (g, { (float) resultCreatorX, (float) h / 2.0f - 10.0f }, -1);

    const auto centreY = (float) h / 2.0f;
    drawGearBadge (g, 666.0f, centreY, tone.gear, 14.0f, 24.0f);
    drawArchitectureBadge (g, 806.0f, centreY, tone.format, 14.0f, 24.0f);

    const auto font = theme::font (15.0f);
    const juce::Colour colour (theme::textSecondary);
    const auto right = juce::Justification::centredRight;
    drawText (g, formatThousands (tone.downloads_count), font, colour, { 906, 0, 104, h }, right);
    drawText (g, formatThousands (tone.favorites_count), font, colour, { 1034, 0, 92, h }, right);
    drawText (g, formatThousands (tone.format == "ir" ? tone.irs_count : tone.models_count), font, colour, { 1150, 0, 76, h },
              right);

    if (focused)
        lists::paintRowFocusRing (g, getLocalBounds());
}

void ResultRow::updateArtHover (juce::Point<int> position)
{
    const bool inside = art.getBounds().contains (position);
    if (inside == artHovered)
        return;
    artHovered = inside;
    if (onArtHover)
        onArtHover (this, inside);
}

void ResultRow::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    repaint();
    updateArtHover (e.getPosition());
}

void ResultRow::mouseMove (const juce::MouseEvent& e)
{
    updateArtHover (e.getPosition());
}

void ResultRow::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
    if (artHovered)
    {
        artHovered = false;
        if (onArtHover)
            onArtHover (this, false);
    }
}

void ResultRow::activate()
{
    if (onClick)
        onClick (this);
}

void ResultRow::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown() || e.mods.isRightButtonDown())
        return;
    activate();
}

bool ResultRow::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    if ((code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey) && ! mods.isShiftDown()
        && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        activate();
        return true;
    }
    return false;
}

void ResultRow::focusGained (FocusChangeType)
{
    repaint();
}

void ResultRow::focusLost (FocusChangeType)
{
    repaint();
}

juce::String ResultRow::getTooltip()
{
    const int x = getMouseXYRelative().x;
    return x >= resultTitleX && x < resultTitleRight ? tone.title : juce::String();
}

//==============================================================================
ResultsPage::Panel::Panel (ResultsPage& owner) : page (owner)
{
}

void ResultsPage::Panel::paint (juce::Graphics& g)
{
    lists::paintPanelFill (g, getLocalBounds());
    page.paintStateBand (g);
}

void ResultsPage::Panel::paintOverChildren (juce::Graphics& g)
{
    lists::paintPanelOutline (g, getLocalBounds());
}

ResultsPage::Header::Header() : lists::ColumnHeader (lists::toneColumns())
{
}

ResultsPage::ResultsPage()
{
    addChildComponent (panel);
    panel.addAndMakeVisible (header);
    panel.addChildComponent (retryButton);
    retryButton.onClick = [this] {
        if (onRetry)
            onRetry();
    };
    relayout();
}

ResultsPage::~ResultsPage()
{
    stopTimer();
}

ResultRow* ResultsPage::getRow (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) rows.size()) ? rows[(size_t) index].get() : nullptr;
}

void ResultsPage::addTones (const std::vector<t3k::Tone>& tones)
{
    rows.reserve (rows.size() + tones.size());
    for (const auto& tone : tones)
    {
        auto row = std::make_unique<ResultRow> (tone);
        row->onClick = [this] (ResultRow* clicked) {
            if (onToneClicked && clicked != nullptr)
                onToneClicked (clicked->tone);
        };
        row->onArtHover = [this] (ResultRow* hoveredRow, bool inside) {
            if (onArtHover)
                onArtHover (hoveredRow, inside);
        };
        panel.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }
    relayout();
}

void ResultsPage::clear()
{
    rows.clear();
    loading = false;
    endReached = false;
    errorText.clear();
    emptyText.clear();
    stopTimer();
    relayout();
}

void ResultsPage::setLoading (bool isLoading)
{
    loading = isLoading;
    if (loading)
    {
        errorText.clear();
        startTimer (pulseIntervalMs);
    }
    else
    {
        stopTimer();
    }
    relayout();
}

void ResultsPage::setErrorText (const juce::String& text)
{
    errorText = text;
    relayout();
}

void ResultsPage::setEmptyText (const juce::String& text)
{
    emptyText = text;
    relayout();
}

void ResultsPage::setEndReached()
{
    endReached = true;
    relayout();
}

int ResultsPage::relayout()
{
    const bool hasError = errorText.isNotEmpty();
    const bool shown = ! rows.empty() || loading || hasError;

    int y = lists::headerHeight;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = *rows[i];
        row.setBounds (0, y, lists::panelWidth, ResultRow::height);
        row.setLastRow (i + 1 == rows.size() && ! loading && ! endReached && ! hasError);
        y += ResultRow::height;
    }

    if (hasError)
    {
        const int w = retryButton.getPreferredWidth();
        retryButton.setBounds ((lists::panelWidth - w) / 2, y + 40, w, 36);
        y += 96;
    }
    else if (loading)
    {
        y += skeletonRows * ResultRow::height;
    }
    else if (endReached)
    {
        y += 48;
    }

    retryButton.setVisible (hasError);
    panel.setBounds (lists::panelX, lists::panelY, lists::panelWidth, y);
    panel.setVisible (shown);

    const int width = getWidth() > 0 ? getWidth() : lists::defaultPageWidth;
    const int height = shown ? y + 40 : 200;
    setBounds (getX(), getY(), width, height);
    setScrollTop (visibleTop);
    repaint();
    panel.repaint();
    return height;
}

void ResultsPage::setScrollTop (int top)
{
    visibleTop = top;
    lists::placeStickyHeader (header, panel, top);
}

int ResultsPage::rowsBottom() const noexcept
{
    return ((int) rows.size() + 1) * ResultRow::height;
}

void ResultsPage::resized()
{
    setScrollTop (visibleTop);
}

void ResultsPage::timerCallback()
{
    phase += pulseStep;
    if (phase > fullTurn)
        phase -= fullTurn;
    panel.repaint (0, lists::headerHeight + (int) rows.size() * ResultRow::height, lists::panelWidth,
                   skeletonRows * ResultRow::height);
}

juce::Colour ResultsPage::skeletonColour() const
{
    const auto level = (std::sin (phase) * 0.5f + 0.5f) * 0.45f + 0.55f;
    const int alpha = juce::jmin (255, juce::roundToInt (255.0f * level));
    return juce::Colour (theme::skeleton).withAlpha ((juce::uint8) alpha);
}

void ResultsPage::paint (juce::Graphics& g)
{
    if (emptyText.isNotEmpty())
        drawText (g, emptyText, theme::font (16.0f), juce::Colour (theme::textSecondary),
                  { lists::panelX, 56, lists::panelWidth, 24 }, juce::Justification::centred);
}

void ResultsPage::paintStateBand (juce::Graphics& g)
{
    const int d = lists::headerHeight + (int) rows.size() * ResultRow::height;
    if (errorText.isNotEmpty())
    {
        drawText (g, errorText, theme::font (15.0f), juce::Colour (theme::textSecondary), { 0, d + 8, lists::panelWidth, 28 },
                  juce::Justification::centred);
    }
    else if (loading)
    {
        g.setColour (skeletonColour());
        const auto& columns = lists::toneColumns();
        for (int k = 0; k < skeletonRows; ++k)
        {
            const float c = (float) (d + 28 + ResultRow::height * k);
            g.fillRoundedRectangle (12.0f, c - 24.0f, 53.0f, 48.0f, 6.0f);
            for (size_t i = 1; i < columns.size(); ++i)
            {
                const auto& column = columns[i];
                if (i <= 4)
                {
                    const float share = i == 1 ? 0.7f : 0.6f;
                    g.fillRoundedRectangle ((float) (column.x + 12), c - 7.0f, (float) (column.width - 24) * share, 14.0f, 4.0f);
                }
                else
                {
                    g.fillRoundedRectangle ((float) (column.right() - 60), c - 7.0f, 48.0f, 14.0f, 4.0f);
                }
            }
        }
    }
    else if (endReached)
    {
        drawText (g, "End of results", theme::font (13.0f), juce::Colour (lists::endText), { 0, d, lists::panelWidth, 48 },
                  juce::Justification::centred);
    }
}
}
