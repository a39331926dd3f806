#include "modelsvc/browser/CreatorsPage.h"

#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"

#include <cmath>

namespace t3b
{
CreatorRow::CreatorRow (const t3k::PublicUser& u) : user (u)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    const auto name = user.display_name.isNotEmpty() ? user.display_name : user.username;
    setTitle (name);

    avatar.round = true;
    addAndMakeVisible (avatar);
    addChildComponent (mark);
    mark.setVisible (user.is_verified);
    avatar.setUrl (user.avatar_url);

    nameBlock.setText (name, theme::font (16.0f, true), juce::Colour (theme::textPrimary), user.is_verified ? 557.0f : 582.0f,
                       20.0f, 1, false);
}

void CreatorRow::setLastRow (bool isLast)
{
    if (lastRow == isLast)
        return;
    lastRow = isLast;
    repaint();
}

void CreatorRow::resized()
{
    const int h = getHeight();
    avatar.setBounds (12, (h - 40) / 2, 40, 40);
    mark.setBounds ((int) std::ceil (nameBlock.getWidestLine()) + 91, h / 2 - 19, VerifiedMark::side, VerifiedMark::side);
}

void CreatorRow::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const bool focused = hasKeyboardFocus (false);
    lists::paintRowBackground (g, getLocalBounds(), hovered || focused, lastRow);

    nameBlock.paint (g, { 84.0f, (float) h / 2.0f - 20.0f }, -1);
    drawText (g, "@" + user.username, theme::font (14.0f), juce::Colour (theme::textMuted), { 84, h / 2 + 2, 582, 18 },
              juce::Justification::centredLeft);

    const auto& columns = lists::creatorColumns();
    const int counts[] = { user.tones_count, user.models_count, user.downloads_count, user.favorites_count };
    const auto font = theme::font (15.0f);
    for (int i = 0; i < 4; ++i)
        drawText (g, formatThousands (counts[i]), font, juce::Colour (theme::textSecondary),
                  columns[(size_t) i + 2].textArea (0, h), juce::Justification::centredRight);

    if (focused)
        lists::paintRowFocusRing (g, getLocalBounds());
}

void CreatorRow::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void CreatorRow::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void CreatorRow::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown() || e.mods.isRightButtonDown())
        return;
    if (onClick)
        onClick (this);
}

bool CreatorRow::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    if ((code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey) && ! mods.isShiftDown()
        && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        if (onClick)
            onClick (this);
        return true;
    }
    return false;
}

void CreatorRow::focusGained (FocusChangeType)
{
    repaint();
}

void CreatorRow::focusLost (FocusChangeType)
{
    repaint();
}

juce::String CreatorRow::getTooltip()
{
    return user.bio;
}

//==============================================================================
CreatorsPage::Panel::Panel (CreatorsPage& owner) : page (owner)
{
}

void CreatorsPage::Panel::paint (juce::Graphics& g)
{
    lists::paintPanelFill (g, getLocalBounds());
    page.paintStateBand (g);
}

void CreatorsPage::Panel::paintOverChildren (juce::Graphics& g)
{
    lists::paintPanelOutline (g, getLocalBounds());
}

CreatorsPage::Header::Header() : lists::ColumnHeader (lists::creatorColumns())
{
}

CreatorsPage::CreatorsPage()
{
    addAndMakeVisible (panel);
    panel.addAndMakeVisible (header);
    panel.addChildComponent (retryButton);
    retryButton.onClick = [this] {
        if (onRetry)
            onRetry();
    };
    relayout();
}

CreatorRow* CreatorsPage::getRow (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) rows.size()) ? rows[(size_t) index].get() : nullptr;
}

void CreatorsPage::setCreators (const std::vector<t3k::PublicUser>& creators)
{
    rows.clear();
    rows.reserve (creators.size());
    for (const auto& creator : creators)
    {
        auto row = std::make_unique<CreatorRow> (creator);
        row->onClick = [this] (CreatorRow* clicked) {
            if (onCreatorClicked && clicked != nullptr)
                onCreatorClicked (clicked->user);
        };
        panel.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }
    loading = false;
    empty = creators.empty();
    errorText.clear();
    relayout();
}

void CreatorsPage::showLoading()
{
    rows.clear();
    loading = true;
    empty = false;
    errorText.clear();
    relayout();
}

void CreatorsPage::setErrorText (const juce::String& text)
{
    errorText = text;
    if (errorText.isNotEmpty())
    {
        rows.clear();
        loading = false;
    }
    relayout();
}

void CreatorsPage::clear()
{
    rows.clear();
    loading = false;
    empty = false;
    errorText.clear();
    relayout();
}

int CreatorsPage::relayout()
{
    int y = lists::headerHeight;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = *rows[i];
        row.setBounds (0, y, lists::panelWidth, CreatorRow::height);
        row.setLastRow (i + 1 == rows.size());
        y += CreatorRow::height;
    }

    const bool hasError = errorText.isNotEmpty();
    if (hasError)
    {
        const int w = retryButton.getPreferredWidth();
        retryButton.setBounds ((lists::panelWidth - w) / 2, y + 40, w, 36);
        y += 96;
    }
    else if (loading)
    {
        y += skeletonRows * CreatorRow::height;
    }
    else if (empty)
    {
        y += 96;
    }

    retryButton.setVisible (hasError);
    panel.setBounds (lists::panelX, lists::panelY, lists::panelWidth, y);

    const int width = getWidth() > 0 ? getWidth() : lists::defaultPageWidth;
    const int height = y + 40;
    setBounds (getX(), getY(), width, height);
    setScrollTop (visibleTop);
    repaint();
    panel.repaint();
    return height;
}

void CreatorsPage::setScrollTop (int top)
{
    visibleTop = top;
    lists::placeStickyHeader (header, panel, top);
}

void CreatorsPage::resized()
{
    setScrollTop (visibleTop);
}

void CreatorsPage::paintStateBand (juce::Graphics& g)
{
    const int d = lists::headerHeight + (int) rows.size() * CreatorRow::height;
    if (errorText.isNotEmpty())
    {
        drawText (g, errorText, theme::font (15.0f), juce::Colour (theme::textSecondary), { 0, d + 8, lists::panelWidth, 28 },
                  juce::Justification::centred);
    }
    else if (loading)
    {
        g.setColour (juce::Colour (theme::skeleton));
        const auto& columns = lists::creatorColumns();
        for (int k = 0; k < skeletonRows; ++k)
        {
            const float c = (float) (d + 32 + CreatorRow::height * k);
            g.fillEllipse (12.0f, c - 20.0f, 40.0f, 40.0f);
            g.fillRoundedRectangle (84.0f, c - 7.0f, 582.0f * 0.4f, 14.0f, 4.0f);
            for (size_t i = 2; i < columns.size(); ++i)
                g.fillRoundedRectangle ((float) (columns[i].right() - 60), c - 7.0f, 48.0f, 14.0f, 4.0f);
        }
    }
    else if (empty)
    {
        drawText (g, "No creators found.", theme::font (16.0f), juce::Colour (theme::textSecondary),
                  { 0, d, lists::panelWidth, 96 }, juce::Justification::centred);
    }
}
}
