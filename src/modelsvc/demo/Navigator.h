#pragma once

#include <memory>

namespace ui
{
class Screen;

// What shows the demonstration screens, one on top of the other. The screens
// push new screens, pop themselves (their back button) and keep their header
// actions clear of the inset the navigator covers at the right end of every
// header.
class Navigator
{
public:
    virtual ~Navigator() = default;

    // Shows the screen on top; the navigator owns it from now on.
    virtual void push (std::unique_ptr<Screen> screen) = 0;
    // Goes back to the previous screen.
    virtual void pop() = 0;
    // Goes back to the first screen (the root screen calls it when the
    // sign-in ends).
    virtual void popToRoot() = 0;
    // The width the navigator covers at the right end of every screen header;
    // 0 when none.
    virtual int headerInset() const = 0;
};
}
