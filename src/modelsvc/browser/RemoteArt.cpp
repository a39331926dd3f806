#include "modelsvc/browser/RemoteArt.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
RemoteArt::RemoteArt (int artKind) : kind (artKind)
{
    setInterceptsMouseClicks (false, false);
}

RemoteArt::~RemoteArt()
{
    ui::ImageLoader::cancelRequest (request);
}

void RemoteArt::setUrl (const juce::String& newUrl)
{
    if (newUrl == url)
        return;

    url = newUrl;
    image = {};
    loading = false;
    ui::ImageLoader::cancelRequest (request);

    if (url.isNotEmpty())
    {
        loading = true;
        // The art outlives its request (it cancels it when it goes), so the
        // callback may keep a plain pointer to it.
        ui::ImageLoader::request (ui::ImageLoader::getInstance(), url, sizeLimitFor (kind), request,
                                  [this, asked = url] (const juce::Image& received) {
                                      if (url != asked)
                                          return;
                                      image = received;
                                      loading = false;
                                      repaint();
                                  });
    }
    repaint();
}

void RemoteArt::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void RemoteArt::resized()
{
    repaint();
}

void RemoteArt::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    if (area.isEmpty())
        return;

    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        if (round)
            clip.addEllipse (area);
        else
            clip.addRoundedRectangle (area, cornerRadius);
        g.reduceClipRegion (clip);

        if (image.isValid())
        {
            // Cropped centrally to the bounds' aspect ratio, then scaled in.
            const auto ratio = area.getWidth() / area.getHeight();
            auto source = image.getBounds().toFloat();
            if (source.getWidth() / source.getHeight() > ratio)
                source = source.withSizeKeepingCentre (source.getHeight() * ratio, source.getHeight());
            else
                source = source.withSizeKeepingCentre (source.getWidth(), source.getWidth() / ratio);

            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            const auto transform = juce::AffineTransform::translation (-source.getX(), -source.getY())
                                       .scaled (area.getWidth() / source.getWidth(), area.getHeight() / source.getHeight())
                                       .translated (area.getX(), area.getY());
            g.drawImageTransformed (image, transform);
        }
        else
        {
            paintPlaceholder (g, area);
        }
    }

    if (kind == toneCover && ! image.isValid())
    {
        g.setColour (juce::Colour (0xff262626));
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                juce::jmax (0.0f, area.getHeight() - 1.0f), cornerRadius, 1.0f);
    }
}

void RemoteArt::paintPlaceholder (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    switch (kind)
    {
        case avatar:
            g.setColour (juce::Colour (0xff8d8d92));
            g.fillRect (area);
            drawAsset (g, "defaultAvatar", area, juce::Colour (theme::white));
            break;

        case preview:
            g.setColour (juce::Colour (theme::artPlaceholder));
            g.fillRect (area);
            if (! loading)
                drawText (g, "No image", theme::font (13.0f), juce::Colour (theme::textMuted), area.toNearestInt(),
                          juce::Justification::centred);
            break;

        case toneCover:
            g.setColour (juce::Colour (0xff161616));
            g.fillRect (area);
            if (! loading)
            {
                drawIcon (g, Icon::image, juce::Colour (0xff5a5a5a), { x + w / 2 - 20, y + h / 2 - 32, 40, 40 }, false);
                drawText (g, "No image", theme::font (13.0f), juce::Colour (0xff5a5a5a),
                          juce::Rectangle<float> (x, y + h / 2 + 14, w, 18).toNearestInt(), juce::Justification::centred);
            }
            break;

        case cover:
        default:
            g.setColour (juce::Colour (theme::artPlaceholder));
            g.fillRect (area);
            break;
    }
}
}
