#include "modelsvc/browser/Tone3000Window.h"

#include "base/GlobalConfiguration.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "skin/SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QvlLookAndFeel.h"
#include "widgets/SkinButtonFactories.h"

#include <cmath>

//==============================================================================
Tone3000Window::ScaledContent::ScaledContent (juce::Component& viewToShow, int w, int h)
    : view (&viewToShow), viewWidth (w), viewHeight (h)
{
    setOpaque (true);
}

void Tone3000Window::ScaledContent::setOverlayChild (juce::Component* newOverlay, int w, int h)
{
    if (overlay != nullptr && overlay->getParentComponent() == this)
        removeChildComponent (overlay);
    overlay = newOverlay;
    overlayWidth = newOverlay != nullptr ? w : 0;
    overlayHeight = newOverlay != nullptr ? h : 0;
    if (overlay != nullptr)
        addChildComponent (overlay);
    resized();
}

void Tone3000Window::ScaledContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (t3b::theme::black));
}

void Tone3000Window::ScaledContent::resized()
{
    fit (view, viewWidth, viewHeight);
    fit (overlay, overlayWidth, overlayHeight);
}

void Tone3000Window::ScaledContent::fit (juce::Component* child, int w, int h)
{
    if (child == nullptr || w <= 0 || h <= 0)
        return;
    const double scale = juce::jmin ((double) getHeight() / h, (double) getWidth() / w);
    if (! (scale > 0.0))
        return;
    child->setBounds (0, 0, w, h);
    child->setTransform (juce::AffineTransform::scale ((float) scale)
                             .translated ((float) ((getWidth() - w * scale) / 2.0), (float) ((getHeight() - h * scale) / 2.0)));
}

//==============================================================================
Tone3000Window::ScaleConstrainer::ScaleConstrainer (Tone3000Window& owner) : window (owner)
{
    // The top edge never leaves the screen; the other edges keep 64 pixels
    // on it.
    setMinimumOnscreenAmounts (65535, 64, 64, 64);
}

void Tone3000Window::ScaleConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                                    const juce::Rectangle<int>& limits, bool top, bool left, bool bottom,
                                                    bool right)
{
    const auto border = window.getContentComponentBorder();
    const double scaleW = (double) (bounds.getWidth() - border.getLeftAndRight()) / baseWidth;
    const double scaleH = (double) (bounds.getHeight() - border.getTopAndBottom()) / baseHeight;

    double scale;
    if ((left || right) && ! (top || bottom))
        scale = scaleW;
    else if ((top || bottom) && ! (left || right))
        scale = scaleH;
    else
        scale = juce::jmax (scaleW, scaleH);

    double maxScale = 1000.0;
    if (limits.getWidth() > 0 && limits.getHeight() > 0)
        maxScale = juce::jmin ((double) (limits.getHeight() - border.getTopAndBottom()) / baseHeight,
                               (double) (limits.getWidth() - border.getLeftAndRight()) / baseWidth);

    if (scale < 0.5)
        scale = 0.5;
    else
        scale = juce::jmin (scale, juce::jmax (maxScale, 0.5));

    const int width = (int) std::lround (baseWidth * scale) + border.getLeftAndRight();
    const int height = (int) std::lround (baseHeight * scale) + border.getTopAndBottom();
    const int x = left ? previous.getX() + previous.getWidth() - width : bounds.getX();
    const int y = top ? previous.getY() + previous.getHeight() - height : bounds.getY();
    bounds = { x, y, width, height };

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, top, left, bottom, right);
}

//==============================================================================
Tone3000Window::GripResizer::GripResizer (juce::Component& window, juce::ComponentBoundsConstrainer& constrainer)
    : juce::ResizableCornerComponent (&window, &constrainer)
{
}

//==============================================================================
Tone3000Window::Tone3000Window (const juce::String& applicationName, SkinManager* skin, GlobalConfiguration* configuration)
    : juce::DocumentWindow ("TONE3000", juce::Colour (t3b::theme::black), juce::DocumentWindow::allButtons, true),
      view (applicationName, skin),
      settings (configuration)
{
    // The window does its own resizing; the look-and-feel draws the title
    // bar at the height the skin gives it.
    setResizable (false, false);
    setUsingNativeTitleBar (false);
    if (auto* qvl = dynamic_cast<QvlLookAndFeel*> (&getLookAndFeel()))
        if (qvl->getTitleHeight() > 0)
            setTitleBarHeight (qvl->getTitleHeight());

    view.onClose = [this] { setVisible (false); };
    if (settings != nullptr)
        view.auditionGuidance = guidanceFromText (settings->tone3000AuditionGuidance);
    view.onAuditionGuidanceChanged = [this] (Tone3000View::AUDITION_GUIDANCE guidance) { storeAuditionGuidance (guidance); };

    if (skin != nullptr && skin->getRootElement() != nullptr)
    {
        if (auto* section = skin->getRootElement()->getChildByName ("TitlebarSkin"))
        {
            for (auto* element : section->getChildIterator())
            {
                if (element->getStringAttribute ("name") != "netbookButton")
                    continue;
                if (auto button = createDrawableButtonFromSkin (skin, element, "netbookButton", nullptr, false))
                {
                    titleBarButton = std::move (button);
                    titleBarButton->setWantsKeyboardFocus (false);
                    titleBarButton->onClick = [this] { fitToNaturalSize(); };
                    titleBarButtonX = titleBarButton->getX();
                    juce::Component::addAndMakeVisible (*titleBarButton);
                }
                break;
            }
        }
    }

    view.setSize (baseWidth, baseHeight);
    content = std::make_unique<ScaledContent> (view, baseWidth, baseHeight);
    content->addAndMakeVisible (view);
    content->setSize (baseWidth, baseHeight);
    setContentNonOwned (content.get(), true);

    constrainer = std::make_unique<ScaleConstrainer> (*this);
    setConstrainer (constrainer.get());

    borderResizer = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
    borderResizer->setBorderThickness (juce::BorderSize<int> (borderResizerThickness));
    juce::Component::addAndMakeVisible (*borderResizer);
    grip = std::make_unique<GripResizer> (*this, *constrainer);
    juce::Component::addAndMakeVisible (*grip);
    resized();

    if (settings != nullptr && settings->tone3000WindowState.isNotEmpty())
        placed = restoreWindowStateFromString (settings->tone3000WindowState);
}

Tone3000Window::~Tone3000Window()
{
    if (content != nullptr)
        content->setOverlayChild (nullptr, 0, 0);
    overlay.reset();
    titleBarButton.reset();
    grip.reset();
    borderResizer.reset();
    setConstrainer (nullptr);
    clearContentComponent();
}

//==============================================================================
Tone3000View::AUDITION_GUIDANCE Tone3000Window::guidanceFromText (const juce::String& text)
{
    if (text == "every")
        return Tone3000View::every;
    if (text == "never")
        return Tone3000View::never;
    return Tone3000View::session;
}

const char* Tone3000Window::textOfGuidance (Tone3000View::AUDITION_GUIDANCE guidance)
{
    switch (guidance)
    {
        case Tone3000View::every: return "every";
        case Tone3000View::never: return "never";
        case Tone3000View::session:
        default: return "session";
    }
}

void Tone3000Window::storeAuditionGuidance (Tone3000View::AUDITION_GUIDANCE guidance)
{
    if (settings != nullptr)
        settings->tone3000AuditionGuidance = textOfGuidance (guidance);
}

//==============================================================================
void Tone3000Window::showNextTo (juce::Component* anchor)
{
    if (! placed)
    {
        placed = true;
        if (anchor != nullptr)
            placeNextTo (anchor->getTopLevelComponent());
        else
            centreWithSize (getWidth(), getHeight());
    }
    setVisible (true);
    view.setVisible (true);
    view.grabKeyboardFocus();
    if (view.signedIn && ! view.searchStarted)
        view.startSearch();
    toFront (true);
}

void Tone3000Window::placeNextTo (juce::Component* mainWindow)
{
    if (mainWindow == nullptr)
        return;
    const auto anchor = mainWindow->getScreenBounds();
    auto target = juce::Rectangle<int> (anchor.getX() + offsetFromMainWindow, anchor.getY() + offsetFromMainWindow, getWidth(),
                                        getHeight());

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (anchor))
    {
        const auto user = display->userArea;
        if (target.getRight() > user.getRight())
            target.setX (anchor.getX() - offsetFromMainWindow);
        target.setX (juce::jlimit (user.getX(), user.getX() + juce::jmax (0, user.getWidth() - target.getWidth()), target.getX()));
        target.setY (juce::jlimit (user.getY(), user.getY() + juce::jmax (0, user.getHeight() - target.getHeight()), target.getY()));
        target.setWidth (juce::jmin (target.getWidth(), user.getWidth()));
        target.setHeight (juce::jmin (target.getHeight(), user.getHeight()));
    }
    setBounds (target);
}

void Tone3000Window::setOverlay (std::unique_ptr<juce::Component> newOverlay)
{
    auto old = std::move (overlay);
    overlay = std::move (newOverlay);
    content->setOverlayChild (overlay.get(), baseWidth, baseHeight);
    old.reset();
}

void Tone3000Window::fitToNaturalSize()
{
    const auto border = getContentComponentBorder();
    const juce::Rectangle<int> natural (getX(), getY(), baseWidth + border.getLeftAndRight(), baseHeight + border.getTopAndBottom());
    if (auto* c = getConstrainer())
        c->setBoundsForComponent (this, natural, false, false, false, false);
    else
        setBounds (natural);
}

void Tone3000Window::closeButtonPressed()
{
    if (settings != nullptr)
        settings->tone3000WindowState = getWindowStateAsString();
    view.close();
}

void Tone3000Window::maximiseButtonPressed()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        return;
    if (auto* c = getConstrainer())
        c->setBoundsForComponent (this, display->userArea, false, false, false, false);
    else
        setBounds (display->userArea);
}

void Tone3000Window::resized()
{
    juce::DocumentWindow::resized();

    if (titleBarButton != nullptr)
        titleBarButton->setTopLeftPosition (getTitleBarArea().getWidth() + titleBarButtonX, titleBarButton->getY());

    if (borderResizer != nullptr)
    {
        borderResizer->setBounds (getLocalBounds());
        borderResizer->toFront (false);
    }
    if (grip != nullptr)
    {
        grip->setBounds (getLocalArea (&view, Tone3000View::gripArea()));
        grip->toFront (false);
    }
}
