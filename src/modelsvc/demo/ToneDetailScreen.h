#pragma once

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/Screen.h"
#include "modelsvc/demo/ToneDetailView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
class Navigator;

// The screen of one tone: loads the tone with its models by id, shows
// "Loading tone..." until it comes (or the reason it did not), then the
// tone detail view in a vertically scrolling viewport.
class ToneDetailScreen : public Screen
{
public:
    ToneDetailScreen (Navigator* navigator, const juce::String& title, const juce::String& subtitle, int toneId,
                      const ToneDetailOptions& options);
    ~ToneDetailScreen() override;

    // The view's favourite changes, passed on.
    std::function<void (const t3k::Tone&)> onToneChanged;

    void layoutContent (juce::Rectangle<int> content) override;

    int getToneId() const noexcept { return toneId; }
    // The screen's request groups, by the kind of request each carries: the
    // tone's and its view's.
    std::vector<t3k::NamedRequestGroup> getRequestGroups() const { return requests.getRequestGroups(); }

    static constexpr const char* loadingText = "Loading tone...";
    static constexpr const char* goneText = "This tone is no longer available.";
    static constexpr int scrollBarThickness = 10;

    // The owner of the screen's request groups: the tone's, and under it
    // those of the view.
    t3k::RequestOwner requests;
    // The tone's request; it goes with the screen.
    t3k::RequestGroup toneToken { requests, "tone" };
    juce::Viewport viewport;
    ToneDetailView view { &requests };
    juce::Label statusLabel;

private:
    void toneLoaded (const t3k::Result<t3k::ToneWithModels>& result, const ToneDetailOptions& options);

    const int toneId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToneDetailScreen)
};
}
