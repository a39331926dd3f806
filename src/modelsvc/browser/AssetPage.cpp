#include "modelsvc/browser/AssetPage.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "platform/ProgramClock.h"

#include <cmath>

namespace t3b
{
namespace
{
// Two spaces, a middle dot, two spaces.
const juce::String& dotSeparator()
{
    static const juce::String text = juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00b7) + "  ";
    return text;
}

int ceilWidth (float width)
{
    return (int) std::ceil (width);
}
}

//==============================================================================
AssetPage::TagChip::TagChip (const juce::String& name, const juce::String& chipText) : juce::Button (name), text (chipText)
{
    setTitle ("Search tag " + text);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    const auto font = theme::font (13.0f);
    restText.setText (text, font, juce::Colour (0xff5c6266), 0.0f, 20.0f, 1, false);
    hoverText.setText (text, font, juce::Colour (0xffc5cacd), 0.0f, 20.0f, 1, false);
    setSize (juce::jmin (textWidth (font, text) + 12, columnWidth), 22);
}

void AssetPage::TagChip::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool hot = highlighted || down;
    const auto body = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colour (0xff16181b));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (juce::Colour (hot || hasKeyboardFocus (false) ? 0xff3a4044 : 0xff25292c));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (6, 0, juce::jmax (0, getWidth() - 12), getHeight());
    (hot ? hoverText : restText).paint (g, { 6.0f, 1.0f }, -1);
}

bool AssetPage::TagChip::keyPressed (const juce::KeyPress& key)
{
    return clickOnKey (*this, key);
}

bool AssetPage::clickOnKey (juce::Button& button, const juce::KeyPress& key)
{
    if (! button.isEnabled() || key.getModifiers().withoutMouseButtons().isAnyModifierKeyDown())
        return false;
    if (key.getKeyCode() != juce::KeyPress::returnKey && key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    button.triggerClick();
    return true;
}

//==============================================================================
AssetPage::DescriptionBox::DescriptionBox() = default;

void AssetPage::DescriptionBox::setTone (const t3k::Tone& tone)
{
    text.setText (tone.description, theme::font (15.0f), juce::Colour (theme::textSecondary), (float) columnWidth, 24.0f, 0,
                  true);

    linkRows.clear();
    const auto addRow = [this] (Icon icon, const juce::String& label, const juce::String& url) {
        auto row = std::make_unique<LinkRow>();
        row->icon = icon;
        row->label = label;
        row->url = url;
        row->labelText.setText (label, theme::font (15.0f), juce::Colour (theme::accent), 732.0f, 26.0f, 1, false);
        linkRows.push_back (std::move (row));
    };
    for (const auto& link : tone.links)
    {
        const auto trimmed = link.trim();
        if (trimmed.isNotEmpty())
            addRow (Icon::link, trimmed, trimmed);
    }
    const auto video = videoUrl (tone);
    if (video.isNotEmpty())
        addRow (Icon::video, "Watch the demo on YouTube", video);

    hoveredLink = -1;
    hoveredRow = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

int AssetPage::DescriptionBox::textHeight() const
{
    // An empty text block still counts one empty line; the box counts none.
    if (text.getText().isEmpty())
        return 0;
    return text.getLineCount() * 24;
}

int AssetPage::DescriptionBox::naturalHeight() const
{
    const int t = textHeight();
    const int rows = (int) linkRows.size();
    return t + (t > 0 && rows > 0 ? 16 : 0) + 26 * rows;
}

bool AssetPage::DescriptionBox::hasContent() const
{
    return textHeight() > 0 || ! linkRows.empty();
}

int AssetPage::DescriptionBox::rowsTop() const
{
    const int t = textHeight();
    return t + (t >= 1 ? 16 : 0);
}

void AssetPage::DescriptionBox::paint (juce::Graphics& g)
{
    text.paint (g, { 0.0f, 0.0f }, hoveredLink);

    const int y0 = rowsTop();
    for (size_t i = 0; i < linkRows.size(); ++i)
    {
        const auto& row = *linkRows[i];
        const int y = y0 + 26 * (int) i;
        drawIcon (g, row.icon, juce::Colour (theme::textSecondary), { 0.0f, (float) y + 4.0f, 18.0f, 18.0f });
        row.labelText.paint (g, { 28.0f, (float) y }, -1);
        if ((int) i == hoveredRow)
        {
            g.setColour (juce::Colour (theme::accentHover));
            g.fillRect (28, y + 22, juce::jmin (ceilWidth (row.labelText.getWidestLine()), getWidth() - 28), 1);
        }
    }

    if (! expanded && naturalHeight() > foldedDescriptionHeight)
    {
        const float bottom = (float) getHeight();
        const float top = bottom - (float) descriptionFadeHeight;
        g.setGradientFill (juce::ColourGradient (juce::Colour (theme::black).withAlpha ((juce::uint8) 0), 0.0f, top,
                                                 juce::Colour (theme::black), 0.0f, bottom, false));
        g.fillRect (0.0f, top, (float) getWidth(), (float) descriptionFadeHeight);
    }
}

void AssetPage::DescriptionBox::updateHover (juce::Point<int> position)
{
    const int link = text.linkAt (position.toFloat());
    int row = -1;
    if (link < 0)
    {
        const int y0 = rowsTop();
        if (position.y >= y0)
        {
            const int index = (position.y - y0) / 26;
            if (index < (int) linkRows.size()
                && position.x <= ceilWidth (linkRows[(size_t) index]->labelText.getWidestLine()) + 28)
                row = index;
        }
    }
    if (link == hoveredLink && row == hoveredRow)
        return;

    // The hovered row's label turns to the hover colour.
    const auto recolour = [this] (int index, juce::uint32 colour) {
        if (index < 0 || index >= (int) linkRows.size())
            return;
        auto& r = *linkRows[(size_t) index];
        r.labelText.setText (r.label, theme::font (15.0f), juce::Colour (colour), 732.0f, 26.0f, 1, false);
    };
    if (row != hoveredRow)
    {
        recolour (hoveredRow, theme::accent);
        recolour (row, theme::accentHover);
    }
    hoveredLink = link;
    hoveredRow = row;
    setMouseCursor (link >= 0 || row >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void AssetPage::DescriptionBox::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.getPosition());
}

void AssetPage::DescriptionBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow >= 0 && hoveredRow < (int) linkRows.size())
    {
        auto& r = *linkRows[(size_t) hoveredRow];
        r.labelText.setText (r.label, theme::font (15.0f), juce::Colour (theme::accent), 732.0f, 26.0f, 1, false);
    }
    hoveredLink = -1;
    hoveredRow = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void AssetPage::DescriptionBox::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        return;
    updateHover (e.getPosition());
    if (hoveredRow >= 0)
        openLink (linkRows[(size_t) hoveredRow]->url);
    else if (hoveredLink >= 0)
        openLink (text.linkUrl (hoveredLink));
}

juce::String AssetPage::DescriptionBox::getTooltip()
{
    if (hoveredRow >= 0 && hoveredRow < (int) linkRows.size())
        return linkRows[(size_t) hoveredRow]->url;
    return {};
}

//==============================================================================
AssetPage::AssetPage()
    : showMoreButton ("SHOW MORE", 15.0f, theme::accent, theme::accentHover)
{
    art.setCornerRadius (6.0f);
    avatar.round = true;

    favoriteButton.setTitle ("Favorite");
    shareButton.setTitle ("Share");
    shareButton.setTooltip ("Copy link");
    shareButton.hasIconColour = true;
    shareButton.iconColour = 0xffcfcfcf;
    viewButton.setTitle ("View on TONE3000");
    viewButton.setTooltip ("View on TONE3000");
    viewButton.hasIconColour = true;
    viewButton.iconColour = 0xffcfcfcf;
    for (auto* button : { &favoriteButton, &shareButton, &viewButton })
        button->setMetrics (15.0f, false, 0, 7.0f, 18);
    updateFavoriteButton();

    showMoreButton.bold = true;

    favoriteButton.onClick = [this] { toggleFavorite(); };
    shareButton.onClick = [this] { copyLink(); };
    viewButton.onClick = [this] { openLink (tone.url); };
    showMoreButton.onClick = [this] { toggleDescription(); };

    description = std::make_unique<DescriptionBox>();
    modelsPanel = std::make_unique<ModelsPanel> (*this);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &art, &avatar, &favoriteButton, &shareButton,
                                                                        &viewButton, description.get(), modelsPanel.get() })
        addAndMakeVisible (c);
    addChildComponent (showMoreButton);
}

AssetPage::~AssetPage()
{
    stopTimer();
    // Favourite replies still on their way find the token gone.
    aliveToken.reset();
}

void AssetPage::setTone (const t3k::Tone& newTone)
{
    tone = newTone;
    art.setUrl (tone.images.isEmpty() ? juce::String() : tone.images[0]);
    avatar.setUrl (tone.user.avatar_url);

    for (auto& chip : tagChips)
        removeChildComponent (chip.get());
    tagChips.clear();
    juce::StringArray keys;
    for (const auto& tag : tone.tags)
    {
        const auto name = tag.name.trim();
        const auto key = name.toUpperCase();
        if (key.isEmpty() || keys.contains (key))
            continue;
        keys.add (key);
        auto chip = std::make_unique<TagChip> (name, key);
        chip->onClick = [this, name] {
            if (onTagClicked)
                onTagClicked (name);
        };
        addAndMakeVisible (*chip);
        tagChips.push_back (std::move (chip));
    }

    description->setTone (tone);
    description->expanded = false;
    showMoreButton.setButtonText ("SHOW MORE");
    showMoreButton.setTitle ("SHOW MORE");

    viewButton.setVisible (tone.url.isNotEmpty());

    updateFavoriteButton();
    layout();
}

void AssetPage::showModels (const std::vector<t3k::Model>& models)
{
    juce::Array<t3k::Model> list;
    for (const auto& m : models)
        list.add (m);
    modelsPanel->setModels (list);
    layout();
}

void AssetPage::showModelsMessage (const juce::String& text)
{
    modelsPanel->setMessage (text);
    layout();
}

juce::String AssetPage::makesLine() const
{
    juce::StringArray names;
    for (const auto& make : tone.makes)
    {
        const auto name = make.name.trim();
        if (name.isNotEmpty())
            names.add (name.replaceCharacter (' ', (juce::juce_wchar) 0x00a0));
    }
    return names.joinIntoString (", ");
}

int AssetPage::layoutHeader (int x, int y, int width, bool apply)
{
    const int d = viewButton.isVisible() ? 120 : 80;
    const int buttonsX = x + width - d + 8;

    titleText.setText (tone.title, theme::font (22.0f), juce::Colour (0xfff4f4f4), (float) width, 28.0f, 0, false);
    const int titleHeight = titleText.getLineCount() * 28;
    const int f = y + titleHeight + 19;

    const auto makes = makesLine();
    makesText.setText (makes, theme::font (15.0f), juce::Colour (0xfff0f0f0), (float) juce::jmax (1, width - d - 4), 20.0f, 0,
                       false);
    const int makesHeight = makes.isEmpty() ? 0 : makesText.getLineCount() * 20;

    if (apply)
    {
        titleBounds = { x, y, width, titleHeight };
        titleRuleY = y + titleHeight + 6;
        favoriteButton.setBounds (buttonsX, f, 32, 32);
        shareButton.setBounds (buttonsX + 40, f, 32, 32);
        viewButton.setBounds (buttonsX + 80, f, 32, 32);
        if (makes.isNotEmpty())
        {
            makesLabelBounds = { x, f, width - d - 4, 16 };
            makesTextBounds = { x, f + 18, juce::jmax (1, width - d - 4), makesHeight };
        }
        else
        {
            makesLabelBounds = {};
            makesTextBounds = {};
        }
    }

    const int m = makes.isEmpty() ? 32 : juce::jmax (32, makesHeight + 18);

    const auto& user = tone.user;
    creatorText.setText (user.display_name.isNotEmpty() ? user.display_name : user.username, theme::font (16.0f),
                         juce::Colour (theme::textPrimary), (float) juce::jmax (1, width - 103), 34.0f, 1, false);

    if (apply)
    {
        badgeCentreY = f + m + 23;
        const int rowY = f + m + 48;
        const int nameWidth = ceilWidth (creatorText.getWidestLine());
        avatar.setBounds (x, rowY, 34, 34);
        creatorNameBounds = { x + 43, rowY, nameWidth, 34 };
        ageBounds = { x + nameWidth + 50, rowY, 80, 34 };
        countsY = f + m + 94;
        licenceY = f + m + 116;
    }

    return f + m - y + 134;
}

int AssetPage::layout()
{
    // The square cover follows the height of the text beside it, and the
    // cover's size narrows that text: a few passes settle it.
    int a = 215;
    fitPasses = 0;
    for (int pass = 0; pass < 6; ++pass)
    {
        ++fitPasses;
        const int b = layoutHeader (0, 0, 738 - a, false);
        const bool converged = std::abs (b - a) <= 1;
        a = juce::jlimit (120, 380, b);
        if (converged)
            break;
    }
    artSize = a;

    textColumnX = a + 284;
    const int headerHeight = layoutHeader (textColumnX, 16, 738 - a, true);
    art.setBounds (columnX, 16, a, a);
    int c = juce::jmax (a, headerHeight);

    if (tagChips.empty())
    {
        c += 16;
        tagsRuleY = -1;
    }
    else
    {
        tagsRuleY = c + 36;
        c += 51;
        int x = columnX;
        for (auto& chip : tagChips)
        {
            const int w = chip->getWidth();
            if (x != columnX && x + w > columnRight)
            {
                x = columnX;
                c += 26;
            }
            chip->setTopLeftPosition (x, c);
            x += w + 4;
        }
        c += 22;
    }

    showMoreButton.setVisible (false);
    const bool hasDescription = description->hasContent();
    description->setVisible (hasDescription);
    if (hasDescription)
    {
        descriptionHeadingY = c + 24;
        const int natural = description->naturalHeight();
        const int height = description->expanded || natural <= foldedDescriptionHeight ? natural : foldedDescriptionHeight;
        description->setBounds (columnX, c + 52, columnWidth, height);
        c += height + 52;
        if (natural > foldedDescriptionHeight)
        {
            showMoreButton.setBounds (columnX, c + 12, showMoreButton.preferredWidth(), 22);
            showMoreButton.setVisible (true);
            c += 34;
        }
    }
    else
    {
        descriptionHeadingY = -1;
    }

    modelsRuleY = c + 24;
    const int w = modelsPanel->panelWidth;
    const int h = modelsPanel->layoutRows (w);
    modelsPanel->setBounds ((columnWidth - w) / 2 + columnX, c + 47, w, h);

    const int height = c + h + 71;
    setBounds (getX(), getY(), getWidth() < 1 ? 1280 : getWidth(), height);
    repaint();
    return height;
}

void AssetPage::pinModelsToolbar (int visibleTop)
{
    auto& panel = *modelsPanel;
    auto& toolbar = panel.toolbar;
    const int offset = juce::jlimit (0, juce::jmax (0, panel.box.getHeight() - ModelsPanel::toolbarHeight),
                                     visibleTop - panel.getY() - panel.box.getY());
    toolbar.setTopLeftPosition (0, offset);
    const bool stuck = offset > 0;
    if (stuck != toolbar.stuck)
    {
        toolbar.stuck = stuck;
        toolbar.repaint();
    }
    toolbar.toFront (false);
}

int AssetPage::modelsPanelRight() const
{
    return modelsPanel->getRight();
}

//==============================================================================
juce::String AssetPage::downloadsText() const
{
    return formatThousands (tone.downloads_count) + " downloads";
}

juce::String AssetPage::favoritesText() const
{
    return formatThousands (tone.favorites_count) + " favorites";
}

juce::String AssetPage::captureCountText() const
{
    const int n = capturesCount (tone);
    return n >= 0 ? t3k::formatCount (n, "capture") : juce::String();
}

juce::String AssetPage::licenceText() const
{
    juce::String name;
    if (tone.license == "t3k")
        name = "TONE3000";
    else if (tone.license == "cco")
        name = "CC0";
    else
        name = tone.license.toUpperCase();

    auto text = "License: " + name;
    const auto date = dateText (tone);
    if (date.isNotEmpty())
        text << dotSeparator() << "Published " << date;
    return text;
}

bool AssetPage::isLinkCopiedShowing() const
{
    return ProgramClock::wallClockReading() < linkCopiedUntil;
}

juce::Rectangle<int> AssetPage::linkCopiedBounds() const
{
    const int width = textWidth (theme::font (13.0f), "Link copied") + 16;
    return { shareButton.getRight() - width, shareButton.getBottom() + 6, width, 24 };
}

void AssetPage::paint (juce::Graphics& g)
{
    const auto font = theme::font (13.0f);

    titleText.paint (g, titleBounds.getPosition().toFloat(), -1);
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillRect (textColumnX, titleRuleY, columnRight - textColumnX, 1);

    if (! makesLabelBounds.isEmpty())
    {
        drawText (g, "Makes/Models", font, juce::Colour (0xffa8a8a8), makesLabelBounds, juce::Justification::centredLeft);
        makesText.paint (g, makesTextBounds.getPosition().toFloat(), -1);
    }

    const int gearWidth = drawGearBadge (g, (float) textColumnX, (float) badgeCentreY, tone.gear, 13.0f, 22.0f);
    drawArchitectureBadge (g, (float) (textColumnX + gearWidth + 8), (float) badgeCentreY, tone.format, 13.0f, 22.0f);

    creatorText.paint (g, creatorNameBounds.getPosition().toFloat(), -1);
    if (creatorHovered)
    {
        g.setColour (juce::Colour (theme::textPrimary));
        g.fillRect (creatorNameBounds.getX(), creatorNameBounds.getY() + creatorNameBounds.getHeight() / 2 + 9,
                    creatorNameBounds.getWidth(), 1);
    }

    const auto age = ageText (tone);
    if (age.isNotEmpty())
        drawText (g, "(" + age + ")", font, juce::Colour (theme::textMuted), ageBounds, juce::Justification::centredLeft);

    // Counts line.
    const juce::Colour secondary (theme::textSecondary);
    int x = textColumnX;
    drawIcon (g, Icon::download, secondary, { (float) x, (float) countsY + 2.0f, 14.0f, 14.0f });
    x += 16;
    const auto first = downloadsText() + dotSeparator();
    const int firstWidth = textWidth (font, first);
    drawText (g, first, font, secondary, { x, countsY, firstWidth + 1, 18 }, juce::Justification::centredLeft);
    x += firstWidth;
    drawIcon (g, Icon::star, secondary, { (float) x, (float) countsY + 2.0f, 14.0f, 14.0f });
    x += 16;
    auto second = favoritesText();
    const auto captures = captureCountText();
    if (captures.isNotEmpty())
        second << dotSeparator() << captures;
    drawText (g, second, font, secondary, { x, countsY, juce::jmax (0, columnRight - x), 18 }, juce::Justification::centredLeft);

    drawText (g, licenceText(), font, secondary, { textColumnX, licenceY, columnRight - textColumnX, 18 },
              juce::Justification::centredLeft);

    if (isLinkCopiedShowing())
    {
        const auto note = linkCopiedBounds().toFloat();
        g.setColour (juce::Colour (theme::accentFill));
        g.fillRoundedRectangle (note, 4.0f);
        g.setColour (juce::Colour (theme::accentOutline));
        g.drawRoundedRectangle (note.reduced (0.5f), 4.0f, 1.0f);
        drawText (g, "Link copied", font, juce::Colour (theme::accentText), note.toNearestInt(), juce::Justification::centred);
    }

    g.setColour (juce::Colour (theme::panelBorder));
    if (tagsRuleY >= 0)
        g.fillRect (columnX, tagsRuleY, columnWidth, 1);
    if (modelsRuleY >= 0)
        g.fillRect (columnX, modelsRuleY, columnWidth, 1);

    if (descriptionHeadingY >= 0)
        drawText (g, "Description", theme::font (16.0f, true), juce::Colour (theme::textPrimary),
                  { columnX, descriptionHeadingY, columnWidth, 20 }, juce::Justification::centredLeft);
}

void AssetPage::resized()
{
}

void AssetPage::mouseMove (const juce::MouseEvent& e)
{
    const bool hovered = tone.user.url.isNotEmpty() && creatorNameBounds.contains (e.getPosition());
    if (hovered == creatorHovered)
        return;
    creatorHovered = hovered;
    setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint (creatorNameBounds);
}

void AssetPage::mouseExit (const juce::MouseEvent&)
{
    if (! creatorHovered)
        return;
    creatorHovered = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint (creatorNameBounds);
}

void AssetPage::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mouseWasDraggedSinceMouseDown() && creatorNameBounds.contains (e.getPosition()))
        openLink (tone.user.url);
}

//==============================================================================
void AssetPage::toggleFavorite()
{
    if (favoriteBusy)
        return;
    // Without the process's client there is nobody to ask; the button
    // stays as it is.
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;

    favoriteBusy = true;
    const bool wasFavorite = tone.is_favorite;
    tone.is_favorite = ! wasFavorite;
    tone.favorites_count = wasFavorite ? juce::jmax (0, tone.favorites_count - 1) : tone.favorites_count + 1;
    updateFavoriteButton();
    repaint();

    std::weak_ptr<int> alive = aliveToken;
    auto done = [this, alive, wasFavorite] (const t3k::Result<t3k::Nothing>& result) {
        if (alive.lock() == nullptr)
            return;
        favoriteBusy = false;
        if (result.ok)
            return;
        tone.is_favorite = wasFavorite;
        tone.favorites_count = wasFavorite ? tone.favorites_count + 1 : juce::jmax (0, tone.favorites_count - 1);
        updateFavoriteButton();
        repaint();
    };
    if (wasFavorite)
        client->removeFavorite (tone.id, std::move (done));
    else
        client->addFavorite (tone.id, std::move (done));
}

void AssetPage::updateFavoriteButton()
{
    auto& b = favoriteButton;
    b.hasCustomColours = true;
    b.hasIconColour = true;
    if (tone.is_favorite)
    {
        b.fillColour = 0xff1f1a0b;
        b.outlineColour = 0xff5a4a1a;
        b.iconFilled = true;
        b.iconColour = 0xfff2c94c;
        b.setTitle ("Remove from favorites");
    }
    else
    {
        b.fillColour = theme::controlFill;
        b.outlineColour = 0xff333333;
        b.iconFilled = false;
        b.iconColour = 0xffcfcfcf;
        b.setTitle ("Favorite");
    }
    b.repaint();
}

void AssetPage::copyLink()
{
    if (tone.url.isEmpty())
        return;
    juce::SystemClipboard::copyTextToClipboard (tone.url);
    linkCopiedUntil = ProgramClock::wallClockReading() + linkCopiedMs;
    startTimer (linkCopiedTimerMs);
    repaint();
}

void AssetPage::timerCallback()
{
    stopTimer();
    repaint();
}

void AssetPage::toggleDescription()
{
    description->expanded = ! description->expanded;
    const juce::String text (description->expanded ? "SHOW LESS" : "SHOW MORE");
    showMoreButton.setButtonText (text);
    showMoreButton.setTitle (text);
    showMoreButton.repaint();
    description->repaint();
    layout();
    if (onHeightChanged)
        onHeightChanged();
}
}
