// GoogleTest comes before the X11 headers, whose macros (None, Bool ...) it
// would not survive.
#include <gtest/gtest.h>

// JUCE's X11 declarations (its display and the table of X functions it calls
// through), which this file needs to answer JUCE's pointer and focus
// queries. Nothing else in the tests sees them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/WidgetWindow.h"

#include "support/TestSupport.h"

namespace testsupport
{
namespace
{
using Symbols = juce::X11Symbols;

// The per-process stand-in for the X server's pointer and keyboard focus.
struct VirtualInput
{
    int windows = 0;   // WidgetWindows alive; the stand-ins are installed while there are any

    Symbols::XQueryPointer realQueryPointer = nullptr;
    Symbols::XGetInputFocus realGetInputFocus = nullptr;
    Symbols::XSetInputFocus realSetInputFocus = nullptr;

    juce::Point<int> pointer;          // screen position
    unsigned int buttonMask = 0;       // X button and key masks
    ::Window focusedWindow = 0;

    juce::int64 clock = 0;             // milliseconds of the events sent
};

VirtualInput& input()
{
    static VirtualInput state;
    return state;
}

unsigned int maskFor (juce::ModifierKeys mods)
{
    unsigned int mask = 0;
    if (mods.isLeftButtonDown())   mask |= Button1Mask;
    if (mods.isMiddleButtonDown()) mask |= Button2Mask;
    if (mods.isRightButtonDown())  mask |= Button3Mask;
    if (mods.isShiftDown())        mask |= ShiftMask;
    if (mods.isCtrlDown())         mask |= ControlMask;
    if (mods.isAltDown())          mask |= Mod1Mask;
    return mask;
}

Bool queryPointer (::Display* display, ::Window window, ::Window* root, ::Window* child, int* rootX, int* rootY,
                   int* windowX, int* windowY, unsigned int* mask)
{
    auto& state = input();
    const auto result = state.realQueryPointer (display, window, root, child, rootX, rootY, windowX, windowY, mask);
    if (result == False)
        *windowX = *windowY = *rootX = *rootY = 0;

    // The window-relative position moves with the root position.
    *windowX += state.pointer.x - *rootX;
    *windowY += state.pointer.y - *rootY;
    *rootX = state.pointer.x;
    *rootY = state.pointer.y;
    *mask = state.buttonMask;
    return True;
}

void getInputFocus (::Display* display, ::Window* focus, int* revertTo)
{
    auto& state = input();
    if (state.focusedWindow == 0)
    {
        state.realGetInputFocus (display, focus, revertTo);
        return;
    }
    *focus = state.focusedWindow;
    *revertTo = RevertToParent;
}

void setInputFocus (::Display*, ::Window window, int, ::Time)
{
    input().focusedWindow = window;
}

juce::Point<int> realPointerPosition()
{
    auto* symbols = Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    const auto query = input().realQueryPointer != nullptr ? input().realQueryPointer : symbols->xQueryPointer;
    if (display == nullptr
        || query (display, symbols->xRootWindow (display, symbols->xDefaultScreen (display)), &root, &child, &x, &y,
                  &wx, &wy, &mask) == False)
        return { -1, -1 };
    return { x, y };
}

void installVirtualInput()
{
    auto& state = input();
    if (state.windows++ > 0)
        return;

    // The window system opens the display and loads the X functions the first
    // time it is asked for: before that, the table holds placeholders, and
    // loading it later would overwrite the stand-ins.
    juce::XWindowSystem::getInstance();
    auto* symbols = Symbols::getInstance();
    state.realQueryPointer = symbols->xQueryPointer;
    state.realGetInputFocus = symbols->xGetInputFocus;
    state.realSetInputFocus = symbols->xSetInputFocus;

    state.pointer = realPointerPosition();
    state.buttonMask = 0;
    state.focusedWindow = 0;
    if (state.clock == 0)
        state.clock = juce::Time::currentTimeMillis();

    symbols->xQueryPointer = &queryPointer;
    symbols->xGetInputFocus = &getInputFocus;
    symbols->xSetInputFocus = &setInputFocus;
}

void removeVirtualInput()
{
    auto& state = input();
    if (--state.windows > 0)
        return;

    auto* symbols = Symbols::getInstance();
    symbols->xQueryPointer = state.realQueryPointer;
    symbols->xGetInputFocus = state.realGetInputFocus;
    symbols->xSetInputFocus = state.realSetInputFocus;
    state.focusedWindow = 0;
    state.buttonMask = 0;
    juce::ModifierKeys::currentModifiers = {};
}

juce::int64 nextEventTime (int step = 1)
{
    return input().clock += step;
}

// A place for a window of that size that does not hold the point: the top
// left corner of the screen, else just below the point (partly off screen
// if need be: nothing there needs to be seen).
juce::Point<int> placeAwayFrom (juce::Point<int> point, int width, int height)
{
    if (! juce::Rectangle<int> (0, 0, width, height).contains (point))
        return {};
    return { 0, point.y + 2 };
}

bool isViewable (juce::ComponentPeer& peer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    XWindowAttributes attributes {};
    return display != nullptr
        && Symbols::getInstance()->xGetWindowAttributes (display, (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(), &attributes)
        && attributes.map_state == IsViewable;
}
}

//==============================================================================
class WidgetWindow::Content final : public juce::Component
{
public:
    explicit Content (juce::Colour backdropColour) : backdrop (backdropColour) { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (backdrop); }

private:
    juce::Colour backdrop;
};

WidgetWindow::WidgetWindow (int width, int height, juce::Colour backdrop)
{
    open (width, height, backdrop);
}

WidgetWindow::WidgetWindow (juce::Component& component, juce::Colour backdrop)
{
    open (juce::jmax (1, component.getRight() + 10), juce::jmax (1, component.getBottom() + 10), backdrop);
    add (component);
}

void WidgetWindow::open (int width, int height, juce::Colour backdrop)
{
    installVirtualInput();

    content = std::make_unique<Content> (backdrop);
    content->setSize (width, height);
    content->setTopLeftPosition (placeAwayFrom (realPointerPosition(), width, height));
    content->addToDesktop (0);
    content->setVisible (true);

    // Keyboard focus needs a mapped window; JUCE then focuses it through the
    // virtual focus and counts the program as the foreground process.
    pumpUntil ([this] { return isViewable (getPeer()); }, 5000);
    getPeer().grabFocus();
}

WidgetWindow::~WidgetWindow()
{
    if (heldButtons.isAnyMouseButtonDown() && lastTarget != nullptr)
        release (*lastTarget, lastPosition);
    moveAway();

    content->removeAllChildren();
    content->removeFromDesktop();
    content.reset();
    removeVirtualInput();
}

juce::Component& WidgetWindow::getContent() noexcept
{
    return *content;
}

juce::ComponentPeer& WidgetWindow::getPeer()
{
    auto* peer = content->getPeer();
    jassert (peer != nullptr);
    return *peer;
}

void WidgetWindow::add (juce::Component& component)
{
    content->addAndMakeVisible (component);
}

//==============================================================================
void WidgetWindow::send (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr);   // the target must be on the desktop
    if (peer == nullptr)
        return;

    const auto inPeer = peer->getComponent().getLocalPoint (&target, position);
    auto& state = input();
    state.pointer = peer->localToGlobal (inPeer).roundToInt();
    state.buttonMask = maskFor (mods);
    juce::ModifierKeys::currentModifiers = mods;

    lastTarget = &target;
    lastPosition = position;
    heldButtons = mods.withOnlyMouseButtons();

    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            nextEventTime());
}

void WidgetWindow::moveTo (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys)
{
    send (target, position, keys.withoutMouseButtons().withFlags (heldButtons.getRawFlags()));
}

void WidgetWindow::press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    if (! mods.isAnyMouseButtonDown())
        mods = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    send (target, position, mods);
}

void WidgetWindow::release (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys)
{
    send (target, position, keys.withoutMouseButtons());
}

void WidgetWindow::click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    // Far from any earlier click, so that the two never make a double click.
    advanceTime (1000);
    moveTo (target, position, mods.withoutMouseButtons());
    press (target, position, mods);
    release (target, position, mods.withoutMouseButtons());
}

void WidgetWindow::doubleClick (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    advanceTime (1000);
    moveTo (target, position, mods.withoutMouseButtons());
    for (int i = 0; i < 2; ++i)
    {
        press (target, position, mods);
        release (target, position, mods.withoutMouseButtons());
    }
}

void WidgetWindow::drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps,
                         juce::ModifierKeys mods)
{
    advanceTime (1000);
    moveTo (target, from, mods.withoutMouseButtons());
    press (target, from, mods);
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
        moveTo (target, from + (to - from) * (static_cast<float> (i) / static_cast<float> (steps)),
                mods.withoutMouseButtons());
    release (target, to, mods.withoutMouseButtons());
}

void WidgetWindow::wheel (juce::Component& target, juce::Point<float> position, float deltaY, float deltaX,
                          juce::ModifierKeys keys)
{
    moveTo (target, position, keys);

    auto* peer = target.getPeer();
    if (peer == nullptr)
        return;

    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                            peer->getComponent().getLocalPoint (&target, position), nextEventTime(), details);
}

void WidgetWindow::moveAway()
{
    // Just outside the content's top-left corner: no component of this
    // window lies under it.
    auto& peer = getPeer();
    auto& state = input();
    const juce::Point<float> outside (-5.0f, -5.0f);
    state.pointer = peer.localToGlobal (outside).roundToInt();
    state.buttonMask = maskFor (juce::ModifierKeys::currentModifiers.withoutMouseButtons());
    heldButtons = {};
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, outside,
                           juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           nextEventTime());
}

juce::ComponentPeer::DragInfo WidgetWindow::fileDragAt (juce::Component& target, juce::Point<float> position,
                                                        const juce::StringArray& files)
{
    juce::ComponentPeer::DragInfo info;
    info.files = files;
    if (auto* peer = target.getPeer())
        info.position = peer->getComponent().getLocalPoint (&target, position).roundToInt();
    return info;
}

bool WidgetWindow::dragFilesOver (juce::Component& target, juce::Point<float> position, const juce::StringArray& files)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr);   // the target must be on the desktop
    return peer != nullptr && peer->handleDragMove (fileDragAt (target, position, files));
}

bool WidgetWindow::dragFilesAway (const juce::StringArray& files)
{
    juce::ComponentPeer::DragInfo info;
    info.files = files;
    return getPeer().handleDragExit (info);
}

bool WidgetWindow::dropFiles (juce::Component& target, juce::Point<float> position, const juce::StringArray& files)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr);
    return peer != nullptr && peer->handleDragDrop (fileDragAt (target, position, files));
}

bool WidgetWindow::pressKey (const juce::KeyPress& key)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* peer = focused != nullptr && focused->getPeer() != nullptr ? focused->getPeer() : &getPeer();

    const auto previous = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = key.getModifiers().withFlags (heldButtons.getRawFlags());
    input().buttonMask = maskFor (juce::ModifierKeys::currentModifiers);

    peer->handleKeyUpOrDown (true);
    const auto used = peer->handleKeyPress (key);
    peer->handleKeyUpOrDown (false);

    juce::ModifierKeys::currentModifiers = previous;
    input().buttonMask = maskFor (previous);
    return used;
}

void WidgetWindow::typeText (const juce::String& text)
{
    for (auto character : text)
        pressKey (juce::KeyPress (static_cast<int> (character), juce::ModifierKeys(), character));
}

void WidgetWindow::advanceTime (int milliseconds)
{
    nextEventTime (milliseconds);
}
}
