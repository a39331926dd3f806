#include "modelsvc/demo/Screen.h"

#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Navigator.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
Screen::Screen (Navigator* nav, const juce::String& title, const juce::String& subtitle, const juce::String& backText)
    : navigator (nav)
{
    theme::styleLabel (titleLabel, 18.0f, theme::textPrimary, true, juce::Justification::centredLeft);
    theme::styleLabel (subtitleLabel, 12.0f, theme::textMuted, false, juce::Justification::centredLeft);
    titleLabel.setText (title, juce::dontSendNotification);
    subtitleLabel.setText (subtitle, juce::dontSendNotification);

    backButton.setButtonText (theme::glyphBack + (backText.isEmpty() ? juce::String ("Back") : backText));
    theme::setStyle (backButton, 2);
    backButton.onClick = [this] {
        if (navigator != nullptr)
            navigator->pop();
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (subtitleLabel);
    addAndMakeVisible (backButton);
    addChildComponent (banner);
}

Screen::~Screen() = default;

void Screen::showError (const juce::String& message)
{
    banner.showError (message);
    resized();
}

void Screen::showRequestError (const t3k::Error& error, const juce::String& what)
{
    showError (t3k::errorMessageForStatus (error, what));
}

void Screen::layoutBanner (juce::Rectangle<int>& content)
{
    if (banner.getMessage().isEmpty())
        return;
    const int height = juce::jmin (banner.preferredHeight (content.getWidth()), content.getHeight());
    banner.setBounds (content.removeFromTop (height));
    content.removeFromTop (juce::jmin (12, content.getHeight()));
}

void Screen::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (theme::background);
    g.setColour (theme::surface);
    g.fillRect (0, 0, w, headerHeight);
    g.setColour (theme::border);
    g.fillRect (0, headerHeight - 1, w, 1);
    if (backButton.isVisible())
        g.fillRect (0, h - bottomBarHeight, w, 1);
}

void Screen::resized()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmax (0, juce::jmin (h, headerHeight));

    int free = juce::jmax (0, w - 48);
    const int inset = navigator != nullptr ? navigator->headerInset() : 0;
    if (inset > 0)
    {
        free -= juce::jmin (free, inset);
        free -= juce::jmin (free, 12);
    }

    for (const auto& [component, width] : headerActions)
    {
        const int a = juce::jmin (free, width);
        free -= a;
        if (component != nullptr)
            component->setBounds (24 + free + (a - width) / 2, (header - 30) / 2, width, 30);
        free -= juce::jmin (free, 8);
    }

    titleLabel.setBounds (24, (header - 40) / 2, free, 22);
    subtitleLabel.setBounds (24, (header - 40) / 2 + 22, free, 18);

    const int bottom = juce::jmin (backButton.isVisible() ? bottomBarHeight : 0, h - header);
    const int backWidth = theme::textWidth (theme::font (13.0f), backButton.getButtonText()) + 24;
    backButton.setBounds (24 + (juce::jmin (juce::jmax (w - 48, 0), backWidth) - backWidth) / 2,
                          h - bottom + (bottom - 30) / 2, backWidth, 30);

    juce::Rectangle<int> content (margin, header + margin, juce::jmax (0, w - 2 * margin),
                                  juce::jmax (0, h - header - bottom - 2 * margin));
    if (maxContentWidth > 0 && content.getWidth() > maxContentWidth)
        content = content.withSizeKeepingCentre (maxContentWidth, content.getHeight());

    if (! customBannerLayout)
        layoutBanner (content);
    layoutContent (content);
}
}
