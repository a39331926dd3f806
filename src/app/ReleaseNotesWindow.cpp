#include "app/ReleaseNotesWindow.h"

namespace
{
// The content: the text editor covers it at whatever size the window gives it.
class ReleaseNotesContent final : public juce::Component
{
public:
    ReleaseNotesContent() : juce::Component ("Release Notes") {}

    void resized() override
    {
        for (auto* child : getChildren())
            child->setBounds (getLocalBounds());
    }
};
}

ReleaseNotesWindow::ReleaseNotesWindow()
{
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
}

ReleaseNotesWindow::~ReleaseNotesWindow()
{
    close();
    // The editor goes before the component that holds it.
    editor.reset();
    content.reset();
}

void ReleaseNotesWindow::show (const juce::String& text)
{
    if (content == nullptr)
    {
        content = std::make_unique<ReleaseNotesContent>();
        content->setSize (width, height);
    }

    if (editor == nullptr)
    {
        editor = std::make_unique<juce::TextEditor>();
        editor->setSize (width, height);
        editor->setMultiLine (true);
        editor->setReadOnly (true);
        editor->setText (text, false);
        content->addAndMakeVisible (*editor);
    }

    // A second window would take the content away from the first and leave
    // it blank: the open one comes to the front instead.
    if (auto* open = window.getComponent())
    {
        open->toFront (true);
        return;
    }

    options.dialogTitle = "Release Notes";
    options.content.setNonOwned (content.get());
    options.componentToCentreAround = nullptr;
    options.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    window = options.launchAsync();
}

void ReleaseNotesWindow::close()
{
    // Deleting the window takes the content out of it without deleting it.
    if (auto* open = window.getComponent())
        delete open;
    window = nullptr;
}
