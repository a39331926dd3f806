#include "widgets/GenericDialogContent.h"

#include "platform/Launcher.h"
#include "widgets/QVLToggleButton.h"
#include "platform/TickMark.h"

#include <cmath>
#include <limits>

namespace
{
// A size from the skin, cut to a whole number of pixels; values beyond any
// screen are held to a million so that the cut stays defined.
int truncatedSize (double value)
{
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e6, 1.0e6, value) : 0;
}
}

// The link opens its address through the program's launcher: an argument
// vector, never a shell line, and only http and https addresses.
class GenericDialogContent::Link final : public juce::HyperlinkButton
{
protected:
    void clicked() override
    {
        const auto url = getURL();
        if (! url.isEmpty())
            Launcher::get().openUrl (url.toString (false));
    }
};

GenericDialogContent::GenericDialogContent (const GenericDialogProperties& dialogLook) : look (dialogLook)
{
    setOpaque (true);
    setBounds (0, 0, defaultWidth, defaultHeight);

    if (look.loaded)
    {
        const auto& b = look.button;
        button = std::make_unique<QVLToggleButton> (b.bounds, 0, 0, b.upImage, b.downImage);
        button->setColours (juce::Colour (b.labelColour), juce::Colour (b.labelColourOver),
                            juce::Colour (b.labelColourDown), juce::Colour (b.labelColourActive));
        button->setLabel (b.labelRect, b.labelJustification, &b.labelFont, juce::Colour (b.labelColour),
                          b.labelFontSize, buttonText);
        button->useArrowAndReturnKeys();
        button->setWantsKeyboardFocus (true);
        button->addChangeListener (this);
        addAndMakeVisible (*button);

        link = std::make_unique<Link>();
        link->setFont (look.textFont, false, juce::Justification::horizontallyCentred);
        link->setColour (juce::HyperlinkButton::textColourId, juce::Colour (look.textColour));
        link->setBounds (0, 0, 0, truncatedSize (look.textFontSize * 1.25));
        // A click on the link leaves the keyboard focus where it was, so that
        // Return still closes the dialog afterwards.
        link->setMouseClickGrabsKeyboardFocus (false);
        addChildComponent (*link);
    }

    layoutContent();
    setWantsKeyboardFocus (true);
}

GenericDialogContent::~GenericDialogContent()
{
    if (button != nullptr)
        button->removeChangeListener (this);
    link.reset();
    button.reset();
}

void GenericDialogContent::setMessage (const juce::String& text)
{
    message = text;
    layoutContent();
}

void GenericDialogContent::setHyperlink (const juce::String& text, const juce::String& url)
{
    linkText = text;
    if (link != nullptr)
    {
        link->setButtonText (text);
        link->setName (text);
        // A button that holds no address is given no empty one: JUCE 7 copies
        // a URL's empty request body with a null pointer, which is undefined
        // behaviour inside JUCE (tests/sanitizers/ubsan.supp); the button
        // already holds the same empty address and tooltip.
        if (url.isNotEmpty() || ! link->getURL().isEmpty())
            link->setURL (juce::URL (url));
        link->changeWidthToFitText();
        link->setVisible (text.isNotEmpty());
    }
    layoutContent();
}

void GenericDialogContent::showLogo()
{
    logoShown = true;
    layoutContent();
}

void GenericDialogContent::clearIcon()
{
    iconKind = noIcon;
    layoutContent();
}

void GenericDialogContent::setButtonText (const juce::String& text)
{
    buttonText = text;
    if (button != nullptr)
        button->setParamName (text);
}

juce::Image GenericDialogContent::getIconImage() const
{
    if (! look.loaded)
        return {};
    switch (iconKind)
    {
        case stop:          return look.stop;
        case stopSmall:     return look.stopSmall;
        case question:      return look.question;
        case questionSmall: return look.questionSmall;
        case warning:       return look.warning;
        case warningSmall:  return look.warningSmall;
        default:            return {};
    }
}

int GenericDialogContent::getWidestLineWidth() const
{
    if (! look.loaded || message.isEmpty())
        return -1;

    juce::StringArray lines;
    lines.addTokens (message, "\n", "");
    int widest = 0;
    for (const auto& line : lines)
        widest = juce::jmax (widest, truncatedSize (std::ceil (look.textFont.getStringWidthFloat (line))));
    return widest;
}

void GenericDialogContent::layoutContent()
{
    const int lineCount = message.isEmpty() ? 0 : message.retainCharacters ("\n").length() + 1;
    const int textHeight = truncatedSize ((double) (lineCount + 2) * look.textFontSize);

    logoArea = {};
    iconArea = {};
    textArea = {};

    if (look.loaded)
    {
        const auto icon = getIconImage();
        if (icon.isValid())
            iconArea = { 0, 0, icon.getWidth(), icon.getHeight() };
        const int iconWidth = iconArea.getWidth();

        const int width = juce::jmax (getWidth(), getWidestLineWidth() + 2 * iconWidth + 10);

        if (logoShown)
            logoArea = look.logoBounds;

        const bool fullWidthText = iconKind == noIcon || logoShown;
        const int textWidth = fullWidthText ? width : width - 2 * iconWidth;
        const int textX = fullWidthText ? 0 : iconWidth;

        linkBounds = link != nullptr && link->isVisible() ? link->getBounds() : juce::Rectangle<int>();
        buttonBounds = button != nullptr ? button->getBounds() : juce::Rectangle<int>();

        int y = look.imageOffset;
        if (logoShown)
        {
            logoArea.setPosition (juce::jmax (0, width / 2 - logoArea.getWidth() / 2), y);
            y += logoArea.getHeight();
        }

        textArea = { textX, y, textWidth, textHeight };
        y += textHeight;

        if (link != nullptr && link->isVisible())
        {
            link->setTopLeftPosition (juce::jmax (0, width / 2 - linkBounds.getWidth() / 2), y);
            y += linkBounds.getHeight() + truncatedSize (look.textFontSize);
        }

        if (button != nullptr)
            button->setTopLeftPosition (juce::jmax (0, width / 2 - buttonBounds.getWidth() / 2), y);

        const int height = juce::jmax (y + buttonBounds.getHeight(), iconArea.getHeight()) + look.imageOffset;
        setBounds (getX(), getY(), width, height);
    }
    else
    {
        // Without a look there is nothing but the message: it takes the
        // whole content, so that it is seen.
        textArea = getLocalBounds();
    }

    repaint();
}

void GenericDialogContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (look.loaded ? look.backgroundColour : unskinnedBackground));

    const auto icon = getIconImage();
    if (icon.isValid())
        g.drawImageWithin (icon, 0, look.imageOffset, iconArea.getWidth(), iconArea.getHeight(),
                           juce::RectanglePlacement::stretchToFit);

    if (logoShown && look.loaded && look.logo.isValid())
        g.drawImageWithin (look.logo, logoArea.getX(), logoArea.getY(), logoArea.getWidth(), logoArea.getHeight(),
                           juce::RectanglePlacement::stretchToFit);

    if (look.loaded)
    {
        g.setColour (juce::Colour (look.textColour));
        g.setFont (look.textFont);
    }
    else
    {
        g.setColour (juce::Colour (0xff000000));
    }
    g.drawFittedText (message, textArea, juce::Justification::centred, std::numeric_limits<int>::max(), 0.0f);
}

bool GenericDialogContent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey)
    {
        closeDialog();
        return true;
    }
    return false;
}

void GenericDialogContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button.get()) && button->getValue() == 2)
        closeDialog();
}

void GenericDialogContent::runModalDialog (const juce::String& title, juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setNonOwned (this);
    options.componentToCentreAround = centreAround;
    options.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // The window takes the focus when it becomes modal; Return and Space are
    // the content's keys, so the content takes it from there. The window
    // deletes itself once it is dismissed.
    auto* window = options.launchAsync();
    grabKeyboardFocus();
    // Waits on the person: never inside a tick.
    tickmark::checkPrompt ("dialog \"" + options.dialogTitle + "\"");
    window->runModalLoop();
}

void GenericDialogContent::closeDialog()
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        static_cast<juce::DocumentWindow*> (window)->closeButtonPressed();
}
