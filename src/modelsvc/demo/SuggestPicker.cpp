#include "modelsvc/demo/SuggestPicker.h"

#include "modelsvc/demo/DeferredDelete.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"
#include "platform/UserPrompts.h"

namespace ui
{
SuggestPicker::SuggestPicker (const juce::String& captionText, const juce::String& placeholder, Fetcher f)
    : fetcher (std::move (f))
{
    caption.setText (captionText, juce::dontSendNotification);
    theme::styleLabel (caption, 12.0f, theme::textSecondary, true, juce::Justification::centredLeft);
    styleEditor (editor, placeholder);
    editor.onTextChange = [this] { startTimer (pauseMs); };
    editor.onReturnKey = [this] { returnPressed(); };
    addAndMakeVisible (caption);
    addAndMakeVisible (editor);
}

SuggestPicker::~SuggestPicker()
{
    stopTimer();
}

void SuggestPicker::paint (juce::Graphics&)
{
}

void SuggestPicker::resized()
{
    auto area = getLocalBounds();
    caption.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 18)));
    area.removeFromTop (juce::jmin (area.getHeight(), 4));
    editor.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 36)));
    area.removeFromTop (juce::jmin (area.getHeight(), 6));
    auto row = area.removeFromTop (juce::jmin (area.getHeight(), 24));

    const auto chipFont = theme::font (12.0f);
    int x = row.getX();
    int remaining = row.getWidth();
    for (auto& chip : chips)
    {
        const int width = juce::jmin (theme::textWidth (chipFont, chip->getButtonText()) + 20, remaining);
        chip->setBounds (x, row.getY(), width, row.getHeight());
        x += width;
        remaining -= width;
        const int gap = juce::jmin (remaining, 4);
        x += gap;
        remaining -= gap;
    }
}

int SuggestPicker::preferredHeight() const
{
    return chips.empty() ? 58 : 88;
}

void SuggestPicker::timerCallback()
{
    stopTimer();
    const auto query = editor.getText().trim();
    if (query.isEmpty() || query == lastQuery || ! fetcher)
        return;
    lastQuery = query;
    std::weak_ptr<int> token (alive);
    fetcher (query, [this, token, query] (const std::vector<Suggestion>& suggestions) {
        if (token.expired() || editor.getText().trim() != query)
            return;
        showSuggestions (suggestions);
    });
}

void SuggestPicker::returnPressed()
{
    const auto text = editor.getText().trim();
    if (text.isEmpty())
        return;
    stopTimer();
    addValue (text);
    editor.clear();
}

void SuggestPicker::showSuggestions (const std::vector<Suggestion>& suggestions)
{
    if (suggestions.empty())
        return;
    juce::PopupMenu menu;
    // The menu is a window of its own: it draws in the picker's theme.
    menu.setLookAndFeel (&getLookAndFeel());
    for (size_t i = 0; i < suggestions.size(); ++i)
    {
        const auto& s = suggestions[i];
        menu.addItem (static_cast<int> (i) + 1, s.detail.isEmpty() ? s.value : s.value + "   " + s.detail,
                      ! selectedValues.contains (s.value));
    }
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&editor)
                             .withTargetScreenArea (editor.getScreenBounds())
                             .withMinimumWidth (editor.getWidth());
    std::weak_ptr<int> token (alive);
    UserPrompts::get().showMenuAsync (menu, options, [this, token, suggestions] (int result) {
        if (! token.expired())
            menuChosen (result, suggestions);
    });
}

void SuggestPicker::menuChosen (int result, const std::vector<Suggestion>& suggestions)
{
    if (result <= 0 || result > static_cast<int> (suggestions.size()))
        return;
    addValue (suggestions[static_cast<size_t> (result - 1)].value);
    editor.clear();
    lastQuery.clear();
    editor.grabKeyboardFocus();
}

void SuggestPicker::addValue (const juce::String& value)
{
    if (selectedValues.contains (value))
        return;
    selectedValues.add (value);
    rebuildChips();
    if (onChange)
        onChange();
}

void SuggestPicker::removeValue (const juce::String& value)
{
    selectedValues.removeString (value);
    rebuildChips();
    if (onChange)
        onChange();
}

void SuggestPicker::setValues (const juce::StringArray& values)
{
    selectedValues = values;
    rebuildChips();
}

void SuggestPicker::rebuildChips()
{
    // A chip removes its value from inside its own click: the old chips are
    // deleted through the message queue once that click has returned.
    deleteLater (chips);

    for (const auto& value : selectedValues)
    {
        auto chip = std::make_unique<juce::TextButton> (value + "  " + juce::String::charToString (0x00D7));
        chip->setTooltip ("Remove " + value);
        theme::setStyle (*chip, 1);
        chip->onClick = [this, value] { removeValue (value); };
        addAndMakeVisible (*chip);
        chips.push_back (std::move (chip));
    }

    // The parent gives the picker its new preferred height; the chips are laid
    // out here as well, since a picker whose height stays the same (a second
    // chip) gets no resized call from its parent.
    if (auto* parent = getParentComponent())
        parent->resized();
    resized();
}
}
