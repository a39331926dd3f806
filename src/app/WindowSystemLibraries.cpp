#include "app/WindowSystemLibraries.h"

// The framework's own table of X11 functions, which opens the X11 libraries
// as it is made. Nothing else of ours sees these declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowSystemLibraries
{
void loadAhead()
{
   #if JUCE_LINUX || JUCE_BSD
    // The window system's set-up takes this same instance and binds the
    // functions it needs from the libraries opened here.
    juce::X11Symbols::getInstance();
   #endif
}
}
