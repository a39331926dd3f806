#include "updater/panels/qbTextPanel.h"

#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/panels/SheetButtons.h"
#include "updater/panels/UpdaterHost.h"
#include "widgets/RectTextButton.h"
#include "platform/TickMark.h"

namespace qbtextpanellayout
{
constexpr int textX = 25;
constexpr int textWidth = 560;
constexpr int rowHeight = 22;
constexpr int titleY = 20;
constexpr int subtitleY = 58;
constexpr int buttonY = 456;
}

qbTextPanel::qbTextPanel()
{
    setWantsKeyboardFocus (true);
    regularTypeface = getUpdaterHostTypeface ("regular");
    boldTypeface = getUpdaterHostTypeface ("bold");
}

qbTextPanel::~qbTextPanel()
{
    dropButton (cancelButton);
    dropButton (primaryButton);
    bodyEditor.reset();
    regularTypeface = nullptr;
    boldTypeface = nullptr;
}

void qbTextPanel::dropButton (std::unique_ptr<RectTextButton>& button)
{
    if (button == nullptr)
        return;
    button->removeListener (this);
    removeChildComponent (button.get());
    button.reset();
}

void qbTextPanel::setTitle (const juce::String& text)
{
    title = text;
    repaint();
}

void qbTextPanel::addLine (const juce::String& text, juce::uint32 colour)
{
    lines.push_back ({ text, colour, qbtextpanellayout::subtitleY });
    repaint();
}

void qbTextPanel::setBodyText (const juce::String& text, juce::Rectangle<int> bounds)
{
    if (bodyEditor == nullptr)
    {
        bodyEditor = std::make_unique<juce::TextEditor> (juce::String());
        styleBodyEditor (*bodyEditor, makeFont (false, 15.2f));
        addAndMakeVisible (*bodyEditor);
    }
    bodyEditor->setBounds (bounds);
    bodyEditor->setText (text, juce::dontSendNotification);
}

void qbTextPanel::styleBodyEditor (juce::TextEditor& editor, const juce::Font& font)
{
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setScrollbarsShown (true);
    editor.setWantsKeyboardFocus (false);
    editor.setBorder (juce::BorderSize<int> (0));
    editor.setIndents (14, 10);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0c0c0c));
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffd2d2d2));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff444444));
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffffffff));
    editor.getProperties().set (QuorvelBotLookAndFeel::fieldRadiusProperty, 3);
    editor.setFont (font);
    // Lines 18 pixels apart.
    editor.setLineSpacing (juce::jmax (18.0f / font.getHeight(), 1.0f));
}

void qbTextPanel::setButtons (const juce::String& primaryText, const juce::String& cancelText, bool grey)
{
    dropButton (primaryButton);
    primaryButton = makeSheetButton (grey ? "btnPrimaryGray" : "btnPrimary", primaryText);
    if (primaryButton != nullptr)
    {
        primaryButton->addListener (this);
        addAndMakeVisible (*primaryButton);
    }

    dropButton (cancelButton);
    if (cancelText.isNotEmpty())
    {
        cancelButton = makeSheetButton ("btnCancel", cancelText);
        if (cancelButton != nullptr)
        {
            cancelButton->addListener (this);
            addAndMakeVisible (*cancelButton);
        }
        placeButtonFace (cancelButton.get(), 218, qbtextpanellayout::buttonY);
        placeButtonFace (primaryButton.get(), 312, qbtextpanellayout::buttonY);
    }
    else
    {
        // The face centred on the panel's width.
        placeButtonFace (primaryButton.get(), 265, qbtextpanellayout::buttonY);
    }
}

int qbTextPanel::runModal()
{
    if (! isUpdaterHostActive())
        return 0;
    // Waits on the person: never inside a tick.
    tickmark::checkPrompt ("updater panel \"" + getName() + "\"");
    runningModally = true;
    presentOnUpdaterHost (this, true);
    const int result = runModalLoop();
    presentOnUpdaterHost (this, false);
    runningModally = false;
    return result;
}

void qbTextPanel::finish (int result)
{
    if (runningModally)
    {
        exitModalState (result);
        return;
    }
    if (listener == nullptr)
        return;
    if (result == 1)
        listener->panelAccepted();
    else
        listener->panelDeclined();
}

juce::Font qbTextPanel::makeFont (bool bold, float height) const
{
    return makeUpdaterPanelFont (bold ? boldTypeface : regularTypeface, height);
}

void qbTextPanel::paint (juce::Graphics& g)
{
    using namespace qbtextpanellayout;
    g.setColour (juce::Colour (0xffd2d2d2));
    g.setFont (makeFont (true, 21.1f));
    g.drawText (title, textX, titleY, textWidth, rowHeight, juce::Justification::centredLeft, false);

    g.setFont (makeFont (false, 16.4f));
    for (const auto& line : lines)
    {
        g.setColour (juce::Colour (line.colour));
        g.drawText (line.text, textX, line.y, textWidth, rowHeight, juce::Justification::centredLeft, false);
    }
}

bool qbTextPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        if (runningModally)
            exitModalState (1);
        else if (listener != nullptr)
            listener->panelAccepted();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        // Without a cancel button, Escape does what the primary button does.
        const int result = cancelButton != nullptr ? 0 : 1;
        if (runningModally)
            exitModalState (result);
        else if (listener != nullptr)
        {
            if (result == 0)
                listener->panelDeclined();
            else
                listener->panelAccepted();
        }
        return true;
    }
    return false;
}

void qbTextPanel::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == primaryButton.get())
        finish (1);
    else if (button == cancelButton.get())
        finish (0);
}
