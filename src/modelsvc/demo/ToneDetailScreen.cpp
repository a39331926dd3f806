#include "modelsvc/demo/ToneDetailScreen.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
ToneDetailScreen::ToneDetailScreen (Navigator* navigator, const juce::String& title, const juce::String& subtitle,
                                    int id, const ToneDetailOptions& options)
    : Screen (navigator, title, subtitle, "Back"), toneId (id)
{
    maxContentWidth = 720;

    viewport.setViewedComponent (&view, false);
    viewport.setScrollBarsShown (true, false);
    // Set here so that the layout keeps the view clear of it: a view as wide
    // as the viewport would lose its right edge under the scroll bar.
    viewport.setScrollBarThickness (scrollBarThickness);
    addAndMakeVisible (viewport);

    theme::styleLabel (statusLabel, 14.0f, theme::textSecondary, false, juce::Justification::centred);
    statusLabel.setText (loadingText, juce::dontSendNotification);
    addAndMakeVisible (statusLabel);

    view.onError = [this] (const juce::String& message) { showError (message); };
    view.onToneChanged = [this] (const t3k::Tone& tone) {
        if (onToneChanged)
            onToneChanged (tone);
    };

    if (auto* client = t3k::Client::getCurrent())
    {
        std::weak_ptr<int> token = aliveToken();
        client->getToneWithModels (toneToken, toneId, [this, token, options] (const t3k::Result<t3k::ToneWithModels>& result) {
            if (token.expired())
                return;
            toneLoaded (result, options);
        });
    }
    else
    {
        statusLabel.setText (t3k::errorMessageForStatus ({}, "Loading the tone"), juce::dontSendNotification);
    }
}

ToneDetailScreen::~ToneDetailScreen()
{
    viewport.setViewedComponent (nullptr, false);
}

void ToneDetailScreen::toneLoaded (const t3k::Result<t3k::ToneWithModels>& result, const ToneDetailOptions& options)
{
    if (result.ok && result.value.has_value())
    {
        statusLabel.setVisible (false);
        view.setTone (*result.value, options);
        resized();
        return;
    }
    statusLabel.setText (result.error.status == 404 ? juce::String (goneText)
                                                    : t3k::errorMessageForStatus (result.error, "Loading the tone"),
                         juce::dontSendNotification);
}

void ToneDetailScreen::layoutContent (juce::Rectangle<int> content)
{
    statusLabel.setBounds (content);
    viewport.setBounds (content);
    const int thickness = viewport.getScrollBarThickness();
    const int width = juce::jmax (0, viewport.getWidth() - thickness - 4);
    view.setBounds (view.getX(), view.getY(), width, view.layoutForWidth (width, false));
}
}
