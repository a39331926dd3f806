#pragma once

#include "modelsvc/client/ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// An image fetched from a web address through the process-wide image loader,
// cropped to cover the component and clipped to a rounded rectangle or a
// circle. Until the image comes (and when it cannot be had) it shows a muted
// placeholder. It waits for at most one request: a new address and its
// destruction cancel the waiting one.
class RemoteImage : public juce::Component
{
public:
    // Small images (avatars) are asked for at most 64 pixels on a side,
    // others at 512.
    explicit RemoteImage (bool small = false);
    ~RemoteImage() override;

    // The same address does nothing; another drops the image and asks for
    // the new one; an empty one only cancels.
    void setUrl (const juce::String& url);
    const juce::String& getUrl() const noexcept { return url; }

    const juce::Image& getImage() const noexcept { return image; }
    int sizeLimit() const noexcept { return small ? 64 : 512; }
    // For tests: how often the loader has called back, for any address.
    int getCallbackCount() const noexcept { return callbacks; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    float cornerRadius = 8.0f;
    bool circular = false;

private:
    juce::Path shape() const;

    const bool small;
    juce::String url;
    juce::Image image;
    juce::Image cover;
    float coverScale = 0.0f;
    int callbacks = 0;
    ImageLoader::Request request;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoteImage)
};
}
