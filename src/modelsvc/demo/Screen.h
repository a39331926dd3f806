#pragma once

#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/Banner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace ui
{
class Navigator;

// The frame of every demonstration screen: a white header 64 px high with a
// title, a subtitle and actions at its right end, an error banner, an
// optional bottom bar with a back button, and the content area that the
// subclass fills in layoutContent.
class Screen : public juce::Component
{
public:
    // The back button reads the back arrow and the back text ("Back" when it
    // is empty).
    Screen (Navigator* navigator, const juce::String& title, const juce::String& subtitle,
            const juce::String& backText = {});
    ~Screen() override;

    // Shows the message in the banner (hides it for an empty one) and lays
    // the screen out again.
    void showError (const juce::String& message);
    // Shows the user's message for a failed request (errorMessageForStatus).
    void showRequestError (const t3k::Error& error, const juce::String& what);

    // Places the banner at the top of the content area and takes its height
    // and a gap of 12 off the area; nothing while the banner is empty.
    void layoutBanner (juce::Rectangle<int>& content);

    // The subclass places its children in the content area.
    virtual void layoutContent (juce::Rectangle<int> content) = 0;

    void paint (juce::Graphics& g) override;
    void resized() override;

    Navigator* getNavigator() const noexcept { return navigator; }
    // Callbacks of asynchronous work hold a weak reference to this token and
    // do nothing once the screen is gone.
    std::weak_ptr<int> aliveToken() const { return alive; }

    static constexpr int headerHeight = 64;
    static constexpr int bottomBarHeight = 48;

    int maxContentWidth = 860;
    int margin = 24;
    bool customBannerLayout = false;

    juce::Label titleLabel, subtitleLabel;
    juce::TextButton backButton;
    Banner banner;
    // {component, width}: children the subclass made, placed in the header
    // from the right, the first entry rightmost.
    std::vector<std::pair<juce::Component*, int>> headerActions;

private:
    Navigator* navigator = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Screen)
};
}
