#pragma once

#include "modelsvc/browser/Tone3000View.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GlobalConfiguration;
class SkinManager;

// The model browser's top-level window. It holds one browser view of the
// fixed size 1280 x 932 and shows it scaled uniformly to whatever size the
// user gives the window, with black bars where the aspect ratios differ. The
// title bar (drawn by the application's look-and-feel) carries a button that
// returns to the natural size. The window remembers its state and the
// view's audition guidance choice in the settings, keeps itself on screen,
// and shows one overlay of the application over the view at the view's
// scale. Closing only hides it: the application keeps it for the whole run.
//
// Message thread only.
class Tone3000Window : public juce::DocumentWindow
{
public:
    static constexpr int baseWidth = Tone3000View::canvasWidth;
    static constexpr int baseHeight = Tone3000View::canvasHeight;
    static constexpr int borderResizerThickness = 6;
    static constexpr int offsetFromMainWindow = 60;

    //==========================================================================
    // The window's content: the view, and the overlay over it, each scaled
    // by one factor and centred on a black ground. Owns neither.
    class ScaledContent : public juce::Component
    {
    public:
        ScaledContent (juce::Component& view, int viewWidth, int viewHeight);

        // Replaces the overlay (removed from here, not deleted); null with
        // base size 0 x 0 removes it.
        void setOverlayChild (juce::Component* overlay, int width, int height);
        juce::Component* getOverlayChild() const noexcept { return overlay; }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        void fit (juce::Component* child, int w, int h);

        juce::Component* view = nullptr;
        int viewWidth = 0, viewHeight = 0;
        juce::Component* overlay = nullptr;
        int overlayWidth = 0, overlayHeight = 0;
    };

    //==========================================================================
    // Keeps the window's content at the view's aspect ratio, between half
    // size and the size the limits (the display's user area) allow; an edge
    // dragged on the left or top keeps the opposite edge in place.
    class ScaleConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit ScaleConstrainer (Tone3000Window& window);

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

    private:
        Tone3000Window& window;
    };

    //==========================================================================
    // An invisible corner resizer over the grip marks the view draws.
    class GripResizer : public juce::ResizableCornerComponent
    {
    public:
        GripResizer (juce::Component& window, juce::ComponentBoundsConstrainer& constrainer);
        void paint (juce::Graphics&) override {}
    };

    //==========================================================================
    // The application's name titles the view's message boxes; the skin (may
    // be null) gives the title-bar button and the view's logo; the settings
    // (may be null) hold the window state and the guidance choice.
    Tone3000Window (const juce::String& applicationName, SkinManager* skin, GlobalConfiguration* settings);
    ~Tone3000Window() override;

    // Opens the browser: placed next to the anchor's top-level window the
    // first time (centred without an anchor) unless it has a place already,
    // shown, the view focused, a first search started when signed in, and
    // brought to the front.
    void showNextTo (juce::Component* anchor);
    // 60 pixels right of and below the main window, flipped to its left
    // near the display's right edge, kept inside the display's user area.
    void placeNextTo (juce::Component* mainWindow);
    // Takes the component (may be null) and shows it over the view at the
    // view's scale; the previous one is deleted.
    void setOverlay (std::unique_ptr<juce::Component> newOverlay);
    juce::Component* getOverlay() const noexcept { return overlay.get(); }
    // The size at which the view shows at scale 1, through the constrainer.
    void fitToNaturalSize();
    void storeAuditionGuidance (Tone3000View::AUDITION_GUIDANCE guidance);

    // The setting's text as a guidance value: exactly "every" and "never"
    // are those, every other text counts as once per session.
    static Tone3000View::AUDITION_GUIDANCE guidanceFromText (const juce::String& text);
    static const char* textOfGuidance (Tone3000View::AUDITION_GUIDANCE guidance);

    bool isPlaced() const noexcept { return placed; }
    ScaledContent* getScaledContent() const noexcept { return content.get(); }
    ScaleConstrainer* getScaleConstrainer() const noexcept { return constrainer.get(); }
    juce::ResizableBorderComponent* getBorderResizer() const noexcept { return borderResizer.get(); }
    GripResizer* getGrip() const noexcept { return grip.get(); }
    juce::Button* getTitleBarButton() const noexcept { return titleBarButton.get(); }

    // Stores the window state, then closes the view (which hides the window).
    void closeButtonPressed() override;
    // The largest size of the view's aspect on the window's display.
    void maximiseButtonPressed() override;
    void resized() override;

    Tone3000View view;

private:
    std::unique_ptr<juce::Component> overlay;
    GlobalConfiguration* settings = nullptr;
    std::unique_ptr<ScaledContent> content;
    std::unique_ptr<ScaleConstrainer> constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> borderResizer;
    std::unique_ptr<GripResizer> grip;
    std::unique_ptr<juce::Button> titleBarButton;
    int titleBarButtonX = 0;
    bool placed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tone3000Window)
};
