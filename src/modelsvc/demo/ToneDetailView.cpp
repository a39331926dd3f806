#include "modelsvc/demo/ToneDetailView.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
ToneDetailView::ToneDetailView (t3k::RequestOwner* parentOwner) : requests (parentOwner)
{
    cover.cornerRadius = 10.0f;

    theme::styleLabel (titleLabel, 24.0f, theme::textPrimary, true, juce::Justification::centredLeft);
    theme::styleLabel (noticeLabel, 12.0f, theme::textSecondary, false, juce::Justification::centredLeft);
    theme::styleLabel (descriptionLabel, 14.0f, theme::textSecondary, false, juce::Justification::topLeft);
    theme::styleLabel (statsLabel, 13.0f, theme::textMuted, false, juce::Justification::centredLeft);

    for (auto* b : { &favoriteButton, &zipButton, &webButton })
        theme::setStyle (*b, 1);
    favoriteButton.onClick = [this] { toggleFavorite(); };
    zipButton.onClick = [this] { downloadZip(); };
    webButton.onClick = [this] { openWebPage(); };

    modelList.onError = [this] (const juce::String& message) {
        if (onError)
            onError (message);
    };

    for (juce::Component* c : { static_cast<juce::Component*> (&cover), static_cast<juce::Component*> (&creatorBadge),
                                static_cast<juce::Component*> (&titleLabel), static_cast<juce::Component*> (&noticeLabel),
                                static_cast<juce::Component*> (&descriptionLabel), static_cast<juce::Component*> (&statsLabel),
                                static_cast<juce::Component*> (&favoriteButton), static_cast<juce::Component*> (&zipButton),
                                static_cast<juce::Component*> (&webButton), static_cast<juce::Component*> (&modelList) })
        addAndMakeVisible (c);
}

ToneDetailView::~ToneDetailView() = default;

juce::String ToneDetailView::formatLabel() const
{
    return tone ? t3k::architectureLabel (tone->tone.format) : juce::String();
}

juce::String ToneDetailView::gearLabel() const
{
    return tone ? t3k::gearLabel (tone->tone.gear) : juce::String();
}

juce::String ToneDetailView::licenseText (const juce::String& licenseId)
{
    if (licenseId == "t3k")
        return "TONE3000";
    if (licenseId == "cco")
        return "CC0";
    return licenseId;
}

juce::String ToneDetailView::statisticsText (const t3k::Tone& t)
{
    juce::StringArray items;
    items.add (theme::glyphDownload + juce::String (t.downloads_count) + " downloads");
    items.add (theme::glyphStar + juce::String (t.favorites_count) + " favorites");
    items.add (t3k::Tone::countText (t));
    items.add ("License: " + licenseText (t.license));
    if (t.published_at.isNotEmpty())
        items.add ("Published " + t.published_at.substring (0, 10));
    return items.joinIntoString (theme::separator);
}

void ToneDetailView::setTone (const t3k::ToneWithModels& newTone, const ToneDetailOptions& newOptions)
{
    tone = newTone;
    options = newOptions;
    refresh();
}

void ToneDetailView::refresh()
{
    if (! tone)
        return;
    const auto& t = tone->tone;

    cover.setUrl (t.images.isEmpty() ? juce::String() : t.images[0]);
    cover.setVisible (! t.images.isEmpty());

    titleLabel.setText (t.title, juce::dontSendNotification);
    creatorBadge.setUser (t.user, true);
    noticeLabel.setText (options.notice, juce::dontSendNotification);
    descriptionLabel.setText (t.description, juce::dontSendNotification);
    statsLabel.setText (statisticsText (t), juce::dontSendNotification);

    chipTexts.clear();
    for (const auto& make : t.makes)
        chipTexts.add (make.name);
    for (const auto& tag : t.tags)
        chipTexts.add ("#" + tag.name);

    favoriteButton.setButtonText (t.is_favorite ? theme::glyphStar + "Favorited" : theme::glyphStarOutline + "Favorite");
    favoriteButton.setToggleState (t.is_favorite, juce::dontSendNotification);

    for (auto* c : { static_cast<juce::Component*> (&titleLabel), static_cast<juce::Component*> (&creatorBadge),
                     static_cast<juce::Component*> (&statsLabel), static_cast<juce::Component*> (&webButton),
                     static_cast<juce::Component*> (&modelList) })
        c->setVisible (true);
    descriptionLabel.setVisible (t.description.isNotEmpty());
    noticeLabel.setVisible (options.notice.isNotEmpty());
    favoriteButton.setVisible (options.showFavorite);
    zipButton.setVisible (options.allowDownloads);

    // The rows hold downloads under way: they are rebuilt only when what
    // they show or do would change.
    if (! modelList.showsModels (tone->models, t, options.allowDownloads))
        modelList.setModels (tone->models, t, options.allowDownloads);

    resized();
    repaint();
}

int ToneDetailView::layoutForWidth (int width, bool apply)
{
    if (! tone)
        return 0;
    const int w = juce::jmax (width, 0);
    const auto place = [apply] (juce::Component& c, int x, int y, int cw, int ch) {
        if (apply)
            c.setBounds (x, y, cw, ch);
    };

    int y = 0;
    if (cover.isVisible())
    {
        const int h = juce::jmin (w * 9 / 16, 280);
        place (cover, 0, 0, w, h);
        y = h + 16;
    }

    const int pillSpace = theme::chipWidth (formatLabel()) + 6 + theme::chipWidth (gearLabel());
    place (titleLabel, 0, y, juce::jmax (w - pillSpace - 12, 0), 30);
    place (creatorBadge, 0, y + 34, w, 28);
    int b = y + 62;

    if (noticeLabel.isVisible())
    {
        place (noticeLabel, 0, b + 4, w, 18);
        b += 22;
    }

    const int rowY = b + 16;
    int x = 0;
    int remaining = w;
    for (auto* button : { &favoriteButton, &zipButton, &webButton })
    {
        if (! button->isVisible())
            continue;
        const int bw = juce::jmin (theme::textWidth (theme::font (14.0f, true), button->getButtonText()) + 28, remaining);
        place (*button, x, rowY, bw, 36);
        x += bw;
        remaining -= bw;
        const int gap = juce::jmin (8, remaining);
        x += gap;
        remaining -= gap;
    }

    y = rowY + 52;
    if (descriptionLabel.isVisible())
    {
        const int h = theme::textHeight (descriptionLabel.getText(), descriptionLabel.getFont(), w);
        place (descriptionLabel, 0, y, w, h);
        y += h + 12;
    }

    place (statsLabel, 0, y, w, 18);
    int c = y + 30;

    int blockHeight = 0;
    if (! chipTexts.isEmpty())
    {
        int cx = 0, rows = 1;
        for (const auto& text : chipTexts)
        {
            const int cw = theme::chipWidth (text);
            if (cx > 0 && cx + cw > w)
            {
                cx = 0;
                ++rows;
            }
            cx += cw + 6;
        }
        blockHeight = rows * 26;
        c += 12 + blockHeight;
    }
    if (apply)
        chipBlockHeight = blockHeight;

    const int listHeight = modelList.preferredHeight();
    place (modelList, 0, c, w, listHeight);
    return c + listHeight;
}

void ToneDetailView::resized()
{
    layoutForWidth (getWidth(), true);
}

void ToneDetailView::paint (juce::Graphics& g)
{
    if (! tone)
        return;
    const int w = getWidth();
    const auto format = formatLabel();
    const auto gear = gearLabel();
    const int formatWidth = theme::chipWidth (format);
    const int gearWidth = theme::chipWidth (gear);
    const int pillY = titleLabel.getY() + 5;
    theme::drawChip (g, w - formatWidth, pillY, format, theme::chipBlue);
    theme::drawChip (g, w - formatWidth - 6 - gearWidth, pillY, gear, theme::chipViolet);

    int x = 0;
    int y = modelList.getY() - chipBlockHeight - 12;
    for (const auto& text : chipTexts)
    {
        const int cw = theme::chipWidth (text);
        if (x > 0 && x + cw > w)
        {
            x = 0;
            y += 26;
        }
        theme::drawChip (g, x, y, text, theme::chipNeutral);
        x += cw + 6;
    }
}

void ToneDetailView::toggleFavorite()
{
    if (! tone)
        return;
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    favoriteButton.setEnabled (false);
    const bool wasFavorite = tone->tone.is_favorite;
    std::weak_ptr<int> token = alive;
    auto done = [this, token, wasFavorite] (const t3k::Result<t3k::Nothing>& result) {
        if (token.expired())
            return;
        favoriteFinished (result, wasFavorite);
    };
    if (wasFavorite)
        client->removeFavorite (tone->tone.id, std::move (done));
    else
        client->addFavorite (tone->tone.id, std::move (done));
}

void ToneDetailView::favoriteFinished (const t3k::Result<t3k::Nothing>& result, bool wasFavorite)
{
    favoriteButton.setEnabled (true);
    if (! result.ok)
    {
        if (onError)
            onError (t3k::errorMessageForStatus (result.error, "Updating favorite"));
        return;
    }
    if (! tone)
        return;
    auto& t = tone->tone;
    t.is_favorite = ! wasFavorite;
    t.favorites_count += wasFavorite ? -1 : 1;
    refresh();
    if (onToneChanged)
        onToneChanged (t);
}

void ToneDetailView::downloadZip()
{
    if (! tone)
        return;
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    zipButton.setEnabled (false);
    std::weak_ptr<int> token = alive;
    client->getToneDownload (zipToken, tone->tone.id, [this, token] (const t3k::Result<t3k::ToneDownload>& result) {
        if (token.expired())
            return;
        zipFinished (result);
    });
}

void ToneDetailView::zipFinished (const t3k::Result<t3k::ToneDownload>& result)
{
    zipButton.setEnabled (true);
    if (result.ok && result.value.has_value())
    {
        if (! openInBrowser (result.value->url) && onError)
            onError (linkRefusedText (result.value->url));
        return;
    }
    if (! onError)
        return;
    onError (result.error.status == 403 ? juce::String (zipPartnersOnlyText)
                                        : t3k::errorMessageForStatus (result.error, "Zip download"));
}

void ToneDetailView::openWebPage()
{
    if (tone && ! openInBrowser (tone->tone.url) && onError)
        onError (linkRefusedText (tone->tone.url));
}
}
