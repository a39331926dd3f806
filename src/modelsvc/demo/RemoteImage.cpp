#include "modelsvc/demo/RemoteImage.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
RemoteImage::RemoteImage (bool isSmall) : small (isSmall)
{
}

RemoteImage::~RemoteImage()
{
    ImageLoader::cancelRequest (request);
}

void RemoteImage::setUrl (const juce::String& newUrl)
{
    if (newUrl == url)
        return;
    url = newUrl;
    image = {};
    cover = {};
    repaint();

    if (url.isEmpty())
    {
        ImageLoader::cancelRequest (request);
        return;
    }

    juce::Component::SafePointer<RemoteImage> self (this);
    ImageLoader::request (ImageLoader::getInstance(), url, sizeLimit(), request,
                          [self, wanted = url] (const juce::Image& arrived) {
                              if (self == nullptr)
                                  return;
                              ++self->callbacks;
                              if (self->url != wanted)
                                  return;
                              self->image = arrived;
                              self->cover = {};
                              self->repaint();
                          });
}

juce::Path RemoteImage::shape() const
{
    juce::Path p;
    const auto area = getLocalBounds().toFloat();
    if (circular)
        p.addEllipse (area);
    else
        p.addRoundedRectangle (area, cornerRadius);
    return p;
}

void RemoteImage::paint (juce::Graphics& g)
{
    const auto outline = shape();
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (outline);
        if (image.isValid())
        {
            const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
            if (! cover.isValid() || scale != coverScale)
            {
                cover = makeCoverImage (image, getWidth(), getHeight(), scale);
                coverScale = scale;
            }
            if (cover.isValid())
                g.drawImageTransformed (cover, juce::AffineTransform::scale (
                                                   static_cast<float> (getWidth()) / cover.getWidth(),
                                                   static_cast<float> (getHeight()) / cover.getHeight()));
        }
        else
        {
            g.fillAll (theme::surfaceMuted);
        }
    }
    g.setColour (theme::border);
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void RemoteImage::resized()
{
    cover = {};
}
}
