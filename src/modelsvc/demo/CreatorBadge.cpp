#include "modelsvc/demo/CreatorBadge.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
CreatorBadge::CreatorBadge()
{
    addChildComponent (avatar);
}

void CreatorBadge::setUser (const t3k::UserSummary& newUser, bool isLarge)
{
    user = newUser;
    avatar.circular = true;
    large = isLarge;
    avatar.repaint();
    avatar.setUrl (user.avatar_url);
    avatar.setVisible (user.avatar_url.isNotEmpty());
    resized();
    repaint();
}

juce::String CreatorBadge::shownName() const
{
    return user.display_name.isNotEmpty() ? user.display_name : user.username;
}

void CreatorBadge::resized()
{
    const int a = avatarSide();
    avatar.setBounds (0, (getHeight() - a) / 2, a, a);
}

void CreatorBadge::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int a = avatarSide();
    const int column = juce::jmin (w, a);
    int rest = w - column;
    const auto name = shownName();

    if (! avatar.isVisible())
    {
        const juce::Rectangle<float> disc ((column - a) / 2.0f, (h - a) / 2.0f, static_cast<float> (a),
                                           static_cast<float> (a));
        g.setColour (theme::surfaceMuted);
        g.fillEllipse (disc);
        g.setColour (theme::border);
        g.drawEllipse (disc.reduced (0.5f), 1.0f);
        g.setColour (theme::textSecondary);
        g.setFont (theme::font (large ? 12.0f : 10.0f, true));
        g.drawText (initial(), juce::Rectangle<int> (0, 0, column, h),
                    juce::Justification::centred, false);
    }

    const int gap = juce::jmin (rest, large ? 10 : 6);
    const int x = column + gap;
    rest -= gap;

    const auto nameFont = theme::font (large ? 15.0f : 12.0f, large);
    // A name narrower than nothing draws nothing: the width never goes below
    // 0, so a badge too narrow for the name keeps the mark only when 18 px
    // are left for it.
    const int nameWidth = juce::jmax (0, juce::jmin (theme::textWidth (nameFont, name),
                                                     user.is_verified ? rest - 20 : rest, rest));
    g.setColour (large ? theme::textPrimary : theme::textSecondary);
    g.setFont (nameFont);
    g.drawText (name, juce::Rectangle<int> (x, 0, nameWidth, h), juce::Justification::centredLeft, true);
    rest -= nameWidth;

    if (user.is_verified && rest >= 18)
    {
        const int d = juce::jmin (rest - 5, 14);
        const float mx = x + nameWidth + 5 + (d - 14) / 2.0f;
        const float my = (h - 14) / 2.0f;
        g.setColour (theme::accent);
        g.fillEllipse (mx, my, 14.0f, 14.0f);
        juce::Path tick;
        tick.startNewSubPath (mx + 3.5f, my + 7.0f);
        tick.lineTo (mx + 6.0f, my + 10.0f);
        tick.lineTo (mx + 10.5f, my + 4.0f);
        g.setColour (juce::Colours::white);
        g.strokePath (tick, juce::PathStrokeType (1.6f));
    }
}
}
