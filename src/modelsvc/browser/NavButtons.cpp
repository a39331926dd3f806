#include "modelsvc/browser/Nav.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
namespace
{
// A stroke icon in the area, turned upside down about the area's middle
// line when flipped (an open menu's chevron points up).
void drawChevron (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool flipped)
{
    juce::Graphics::ScopedSaveState state (g);
    if (flipped)
        g.addTransform (juce::AffineTransform::verticalFlip (area.getY() * 2.0f + area.getHeight()));
    drawIcon (g, Icon::chevronDown, colour, area, false);
}
}

Nav::TabButton::TabButton (const juce::String& label) : juce::Button (label)
{
    setButtonText (label);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void Nav::TabButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool bright = getToggleState() || highlighted || down;
    drawText (g, getButtonText(), theme::font (18.0f), juce::Colour (bright ? theme::textPrimary : theme::textSecondary),
              getLocalBounds(), juce::Justification::centred);
    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRect (3, 3, juce::jmax (0, getWidth() - 6), juce::jmax (0, getHeight() - 6), 1);
    }
}

//==============================================================================
Nav::BackButton::BackButton() : juce::Button ("BACK")
{
    setButtonText ("BACK");
    setTitle ("Back to search results");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

juce::Font Nav::BackButton::labelFont()
{
    return theme::font (16.0f, true).withExtraKerningFactor (0.03125f);
}

int Nav::BackButton::textWidthOfLabel()
{
    return textWidth (labelFont(), "BACK");
}

void Nav::BackButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool hot = highlighted || down;
    const juce::Colour c (hot ? theme::accentHover : theme::accent);
    const auto font = labelFont();
    const int t = textWidth (font, "BACK");
    const int width = getWidth(), height = getHeight();

    drawIcon (g, Icon::arrowLeft, c, { (float) (width - t - 23), (float) (height - 16) / 2.0f, 16.0f, 16.0f }, false);
    drawText (g, "BACK", font, c, { width - t - 1, 0, t + 1, height }, juce::Justification::centredLeft);
    if (hot)
    {
        g.setColour (c);
        g.fillRect ((float) (width - t - 1), (float) height / 2.0f + font.getAscent() / 2.0f + 2.0f, (float) t, 1.0f);
    }
    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRect (getLocalBounds(), 1);
    }
}

//==============================================================================
Nav::SortBox::SortBox() : juce::Button ("Sort By")
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void Nav::SortBox::setLabel (const juce::String& label)
{
    setButtonText (label);
    setTitle ("Sort By: " + label);
    repaint();
}

void Nav::SortBox::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const int width = getWidth(), height = getHeight();
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f));
    g.setColour (juce::Colour (theme::black));
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (juce::Colour (highlighted || down || open ? 0xff6a6a6a : 0xff4a4a4a));
    g.drawRoundedRectangle (r, 8.0f, 1.0f);

    drawText (g, getButtonText(), theme::font (16.0f), juce::Colour (theme::textPrimary), { 16, 0, juce::jmax (0, width - 54), height },
              juce::Justification::centredLeft);
    drawChevron (g, { (float) (width - 30), (float) (height - 14) / 2.0f, 14.0f, 14.0f }, juce::Colour (theme::textPrimary), open);

    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRoundedRectangle (r, 8.0f, 1.0f);
    }
}

//==============================================================================
Nav::AccountButton::AccountButton() : juce::Button ("Account")
{
    setTitle ("Account");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    avatar.round = true;
    addAndMakeVisible (avatar);
    setState (false, {}, {});
}

void Nav::AccountButton::setState (bool isSignedIn, const juce::String& name, const juce::String& avatarUrl)
{
    signedIn = isSignedIn;
    labelText = signedIn ? name : juce::String ("Sign in");
    avatar.setUrl (signedIn ? avatarUrl : juce::String());
    setTitle (signedIn ? "Account: " + name : juce::String ("Sign in to TONE3000"));
    repaint();
}

int Nav::AccountButton::labelWidthBudget() const
{
    return juce::jmax (1, getWidth() - (signedIn ? 61 : 37));
}

void Nav::AccountButton::resized()
{
    avatar.setBounds (0, (getHeight() - 28) / 2, 28, 28);
    label.setText (labelText, theme::font (17.0f), juce::Colour (theme::textPrimary), (float) labelWidthBudget(), 22.0f, 1, false);
}

void Nav::AccountButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    {
        // The text block cuts a long name at a word with an ellipsis; a name
        // of one long word it cannot cut, so the label is also held to its
        // width budget here (it would otherwise run under the chevron).
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (37, 0, labelWidthBudget(), getHeight());
        label.paint (g, { 37.0f, (float) (getHeight() - 22) / 2.0f }, -1);
    }
    if (signedIn)
        drawChevron (g, { (float) (getWidth() - 12), (float) (getHeight() - 12) / 2.0f, 12.0f, 12.0f },
                     juce::Colour (highlighted || down ? theme::white : 0xffcfcfcf), menuOpen);
    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRect (getLocalBounds(), 1);
    }
}
}
