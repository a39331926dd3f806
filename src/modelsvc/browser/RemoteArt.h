#pragma once

#include "modelsvc/client/ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace t3b
{
// An image fetched from an address through the process-wide image loader,
// drawn to cover the bounds, with a placeholder of its kind until it comes
// (and when it cannot be had). It holds at most one request: every change of
// address and its destruction cancel the waiting one, so no result reaches a
// deleted art. It ignores mouse clicks, so that hover and clicks reach the
// row beneath.
class RemoteArt : public juce::Component
{
public:
    enum Kind
    {
        cover = 0,        // a cover in a list row
        avatar = 1,
        preview = 2,
        toneCover = 3     // the cover on the tone page
    };

    explicit RemoteArt (int kind);
    ~RemoteArt() override;

    // Switches the image: the same address does nothing; any other drops the
    // image and the waiting request, and asks for the new one (64 pixels for
    // an avatar, 512 for the other kinds).
    void setUrl (const juce::String& url);
    const juce::String& getUrl() const noexcept { return url; }

    void setCornerRadius (float radius);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The size limit asked for with the kind.
    static int sizeLimitFor (int kind) noexcept { return kind == avatar ? 64 : 512; }

    const int kind;
    juce::Image image;
    bool loading = false;
    float cornerRadius = 0.0f;
    bool round = false;

private:
    void paintPlaceholder (juce::Graphics& g, juce::Rectangle<float> area);

    juce::String url;
    ui::ImageLoader::Request request;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoteArt)
};
}
