// The tests' virtual display has no desktop session, so nothing answers
// for the desktop's settings there. Each test process's window system then
// asks /usr/bin/gsettings for the theme when it sets up: a child process per
// test process, some 700 a run, each waited for on the message thread.
//
// This program stands in for a desktop's settings manager on the display
// named by DISPLAY: it owns the screen's settings selection and publishes a
// light theme and a window scale of 1, which is what the display gave
// before (no theme setting, 96 dots per inch). It prints "ready" once it
// owns the selection, then keeps it until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t ended = 0;

void end (int) { ended = 1; }

void pad4 (std::string& out)
{
    while (out.size() % 4 != 0)
        out.push_back ('\0');
}

void card16 (std::string& out, uint16_t v)
{
    out.push_back ((char) (v & 0xff));
    out.push_back ((char) (v >> 8));
}

void card32 (std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back ((char) ((v >> (8 * i)) & 0xff));
}

// One setting's header: type, name and serial, in the settings format's
// least-significant-byte-first order.
void header (std::string& out, uint8_t type, const std::string& name)
{
    out.push_back ((char) type);
    out.push_back ('\0');
    card16 (out, (uint16_t) name.size());
    out += name;
    pad4 (out);
    card32 (out, 0);
}

std::string settings()
{
    std::string body;
    header (body, 1, "Net/ThemeName");
    const std::string theme = "Adwaita";
    card32 (body, (uint32_t) theme.size());
    body += theme;
    pad4 (body);
    header (body, 0, "Gdk/WindowScalingFactor");
    card32 (body, 1);

    std::string out;
    out.push_back ('\0'); // least significant byte first
    out.append (3, '\0');
    card32 (out, 0);      // serial
    card32 (out, 2);      // number of settings
    return out + body;
}
}

int main()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 1;
    }

    const int screen = DefaultScreen (display);
    const Window window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom (display, ("_XSETTINGS_S" + std::to_string (screen)).c_str(), False);
    const Atom property = XInternAtom (display, "_XSETTINGS_SETTINGS", False);

    const auto data = settings();
    XChangeProperty (display, window, property, property, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (data.data()), (int) data.size());
    XSetSelectionOwner (display, selection, window, CurrentTime);
    XSync (display, False);
    if (XGetSelectionOwner (display, selection) != window)
    {
        std::fprintf (stderr, "the settings selection is owned by another program\n");
        return 1;
    }

    std::signal (SIGTERM, end);
    std::signal (SIGINT, end);
    std::printf ("ready\n");
    std::fflush (stdout);

    // Nothing is asked of the owner but the property; the events are read
    // so that the connection's queue stays empty.
    const int fd = ConnectionNumber (display);
    while (! ended)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
        fd_set readable;
        FD_ZERO (&readable);
        FD_SET (fd, &readable);
        timeval wait { 1, 0 };
        select (fd + 1, &readable, nullptr, nullptr, &wait);
    }

    XDestroyWindow (display, window);
    XCloseDisplay (display);
    return 0;
}
