#include "modelsvc/browser/Chip.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
Chip::Chip (const juce::String& text, const juce::String& asset, juce::uint32 colour, bool withDot, bool canChoose)
    : juce::Button (text), assetName (asset), dotColour (colour), hasDot (withDot), available (canChoose)
{
    setButtonText (text);
    setTitle (text);
    setWantsKeyboardFocus (false);
    if (available)
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
    else
    {
        setTooltip ("Not available yet");
        setDescription ("Not available yet");
    }
}

int Chip::preferredWidth() const
{
    return textWidth (theme::font (16.0f), getButtonText()) + (hasDot ? 54 : 32);
}

void Chip::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float width = (float) getWidth(), height = (float) getHeight();
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, width - 1.0f), juce::jmax (0.0f, height - 1.0f));
    const float radius = r.getHeight() / 2.0f;
    const bool hover = (highlighted || down) && available;
    const bool chosen = getToggleState();

    if (! available)
        g.beginTransparencyLayer (0.45f);

    if (chosen)
    {
        g.setColour (juce::Colour (0xffcfcfcf));
        g.drawRoundedRectangle (r, radius, 1.0f);
    }
    else
    {
        g.setColour (juce::Colour (hover ? 0xff353535 : 0xff2c2c2c));
        g.fillRoundedRectangle (r, radius);
    }

    int textX = 16;
    if (hasDot)
    {
        const float dotTop = (height - 22.0f) / 2.0f;
        g.setColour (juce::Colour (dotColour));
        g.fillEllipse (8.0f, dotTop, 22.0f, 22.0f);
        if (assetName.isNotEmpty())
            drawAsset (g, assetName, { 12.5f, dotTop + 4.5f, 13.0f, 13.0f }, juce::Colour (0xff141414));
        textX = 38;
    }

    drawText (g, getButtonText(), theme::font (16.0f), juce::Colour (chosen ? theme::white : 0xffdddddd),
              { textX, 0, getWidth() - textX, getHeight() }, juce::Justification::centredLeft);

    if (! available)
        g.endTransparencyLayer();

    if (focusMark)
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRoundedRectangle ({ 1.0f, 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - 2.0f) }, radius, 2.0f);
    }
}

//==============================================================================
ChipGroup::ChipGroup (const juce::String& title)
{
    setTitle (title);
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (true);
}

int ChipGroup::addChip (std::unique_ptr<Chip> chip)
{
    const int index = chips.size();
    if (chip == nullptr)
        return index;
    chip->onClick = [this, index] { chipClicked (index); };
    chip->setToggleState (index == selectedIndex, juce::dontSendNotification);
    addAndMakeVisible (*chip);
    chips.add (chip.release());
    return index;
}

void ChipGroup::chipClicked (int index)
{
    if (! juce::isPositiveAndBelow (index, chips.size()) || chips[index] == nullptr || ! chips[index]->available)
        return;
    if (toggleOffToFirst && index == selectedIndex)
        index = 0;
    setSelectedIndex (index);
}

void ChipGroup::setSelectedIndex (int index)
{
    if (index == selectedIndex || ! juce::isPositiveAndBelow (index, chips.size()) || chips[index] == nullptr)
        return;
    selectedIndex = index;
    const bool focused = hasKeyboardFocus (false);
    for (int i = 0; i < chips.size(); ++i)
    {
        auto* chip = chips[i];
        chip->setToggleState (i == index, juce::dontSendNotification);
        chip->focusMark = focused && i == index;
        chip->repaint();
    }
    if (onChange)
        onChange();
}

bool ChipGroup::keyPressed (const juce::KeyPress& key)
{
    int step = 0;
    bool stopAtFirst = true;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        step = -1;
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        step = 1;
    else if (code == juce::KeyPress::homeKey)
        step = -1, stopAtFirst = false;
    else if (code == juce::KeyPress::endKey)
        step = 1, stopAtFirst = false;
    else
        return false;

    int found = -1;
    for (int i = selectedIndex + step; juce::isPositiveAndBelow (i, chips.size()); i += step)
    {
        if (chips[i] != nullptr && chips[i]->available)
        {
            found = i;
            if (stopAtFirst)
                break;
        }
    }
    if (found >= 0)
        setSelectedIndex (found);
    return true;
}

void ChipGroup::focusGained (FocusChangeType)
{
    if (auto* chip = chips[selectedIndex])
    {
        chip->focusMark = true;
        chip->repaint();
    }
}

void ChipGroup::focusLost (FocusChangeType)
{
    for (auto* chip : chips)
    {
        chip->focusMark = false;
        chip->repaint();
    }
}

int ChipGroup::layoutChips (int gap)
{
    int x = 0;
    const int top = (getHeight() - 40) / 2;
    for (auto* chip : chips)
    {
        const int w = chip->preferredWidth();
        chip->setBounds (x, top, w, 40);
        x += w + gap;
    }
    const int width = x - gap;
    return width < 1 ? 0 : width;
}
}
