#include "widgets/TextFieldAndSplitterFactories.h"

#include "widgets/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/SkinAttributeReaders.h"

void readTextEditorProperties (const SkinManager* skin, const juce::XmlElement* element,
                               TextEditorProperties& record)
{
    if (skin == nullptr || element == nullptr)
        return;
    const auto& e = *element;

    readSkinRectangleIfSet (e, "bounds", record.bounds);
    record.backgroundColour = e.getStringAttribute ("colorBackground");
    record.textColour = e.getStringAttribute ("colorText");
    record.highlightColour = e.getStringAttribute ("colorHighlight");
    record.highlightedTextColour = e.getStringAttribute ("colorHighlightText");
    record.outlineColour = e.getStringAttribute ("colorBoxOutline");
    record.focusedOutlineColour = e.getStringAttribute ("colorFocusOutline");
    record.shadowColour = e.getStringAttribute ("colorBoxShadow");
    record.tooltip = e.getStringAttribute ("toolTip");
    record.emptyText = e.getStringAttribute ("emptyText");
    record.emptyTextColour = e.getStringAttribute ("emptyTextColor");

    readSkinFont (*skin, e, "font", record.font);
    record.fontSize = getSkinFloat (e, "fontSize");
    record.font.setHeight (record.fontSize);

    record.multiline = e.getBoolAttribute ("multiline", false);
    record.caretVisible = e.getBoolAttribute ("caretVisible", false);
    record.readOnly = e.getBoolAttribute ("readOnly", false);
    record.selectAllWhenFocused = e.getBoolAttribute ("selectAllWhenFocused", false);

    const auto justification = e.getStringAttribute ("textJustify");
    record.justification = justification.isNotEmpty() ? parseSkinJustification (justification)
                                                      : static_cast<int> (juce::Justification::topLeft);

    const auto password = e.getStringAttribute ("passwordCharacter");
    record.passwordCharacter = password.isNotEmpty() ? password[0] : 0;
}

std::unique_ptr<juce::TextEditor> createTextEditorFromProperties (const TextEditorProperties& record)
{
    auto editor = std::make_unique<juce::TextEditor> (juce::String(), record.passwordCharacter);
    editor->setMultiLine (record.multiline, true);
    editor->setCaretVisible (record.caretVisible);
    editor->setReadOnly (record.readOnly);
    editor->setSelectAllWhenFocused (record.selectAllWhenFocused);
    editor->setTabKeyUsedAsCharacter (false);
    editor->setEscapeAndReturnKeysConsumed (false);
    editor->setTooltip (record.tooltip);
    editor->setJustification (juce::Justification (record.justification));
    if (record.emptyTextColour.isNotEmpty())
        editor->setTextToShowWhenEmpty (record.emptyText, juce::Colour (parseSkinColour (record.emptyTextColour)));
    editor->setFont (record.font);
    editor->setBounds (record.bounds);

    if (record.multiline)
        editor->setReturnKeyStartsNewLine (true);
    else
        editor->setIndents (4, static_cast<int> (static_cast<float> (record.bounds.getHeight()) * 0.5f
                                                 - record.font.getHeight() * 0.5f));

    const auto colour = [&editor] (const juce::String& text, int colourId) {
        if (text.isNotEmpty())
            editor->setColour (colourId, juce::Colour (parseSkinColour (text)));
    };
    colour (record.backgroundColour, juce::TextEditor::backgroundColourId);
    colour (record.textColour, juce::TextEditor::textColourId);
    colour (record.textColour, juce::CaretComponent::caretColourId);
    colour (record.highlightColour, juce::TextEditor::highlightColourId);
    colour (record.highlightedTextColour, juce::TextEditor::highlightedTextColourId);
    colour (record.outlineColour, juce::TextEditor::outlineColourId);
    colour (record.focusedOutlineColour, juce::TextEditor::focusedOutlineColourId);
    colour (record.shadowColour, juce::TextEditor::shadowColourId);
    return editor;
}

std::unique_ptr<juce::TextEditor> createTextEditorFromSkin (const SkinManager* skin, const juce::XmlElement* element,
                                                            const juce::String& name)
{
    if (skin == nullptr || element == nullptr)
        return {};

    TextEditorProperties record;
    readTextEditorProperties (skin, element, record);
    auto editor = createTextEditorFromProperties (record);
    editor->setName (name);
    return editor;
}

std::unique_ptr<QVLWindowSplitter> createWindowSplitterFromSkin (const juce::XmlElement* element)
{
    if (element == nullptr)
        return {};
    const auto& e = *element;

    juce::Rectangle<int> window;
    readSkinRectangleIfSet (e, "windowBounds", window);

    auto splitter = std::make_unique<QVLWindowSplitter>();
    splitter->setBounds (window.getX(), window.getY(), getSkinInt (e, "width"), getSkinInt (e, "height"));
    splitter->setVertical (e.getBoolAttribute ("vertical", false));
    splitter->setLimits (window);
    splitter->setStripeWidth (getSkinInt (e, "centerStripeWidth"));
    splitter->setDotSize (getSkinInt (e, "centerDotWidth"), getSkinInt (e, "centerDotHeight"));
    splitter->setDefaultPosition (getSkinDouble (e, "defaultPosition"));
    splitter->setColours (getSkinColour (e, "clrBackground"), getSkinColour (e, "clrCenterStripe"),
                          getSkinColour (e, "clrCenterDot"));
    splitter->setDotHighlightColour (getSkinColour (e, "clrCenterDotOver"));
    return splitter;
}
