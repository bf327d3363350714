// Asks a top-level window to close the way a window manager's close button does: a
// WM_DELETE_WINDOW client message. The test display runs no window manager, so nothing else
// would send it.
//
// Usage: wmdelete WINDOW-ID (decimal or 0x hexadecimal). Exits 0 once the message is sent, 1 when
// the window does not take part in the WM_DELETE_WINDOW protocol or the message is refused, 2 on a
// usage or display error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool xError = false;

// A window id that names no window would otherwise end the program inside Xlib.
int noteError(Display*, XErrorEvent*) {
    xError = true;
    return 0;
}

bool parseWindow(const char* text, Window& window) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0)
        return false;
    window = static_cast<Window>(value);
    return true;
}

// A window manager sends the message only to a window that lists it in WM_PROTOCOLS; a program
// that does not would simply be killed, which is not the close under test.
bool takesDeleteMessage(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    const Status status = XGetWMProtocols(display, window, &protocols, &count);
    XSync(display, False);
    if (status == 0 || xError)
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == deleteWindow;
    XFree(protocols);
    return found;
}

bool sendDeleteMessage(Display* display, Window window, Atom protocols, Atom deleteWindow) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return !xError;
}

} // namespace

int main(int argc, char** argv) {
    Window window = 0;
    if (argc != 2 || !parseWindow(argv[1], window)) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argc > 0 ? argv[0] : "wmdelete");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wmdelete: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(noteError);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int status = 0;
    if (!takesDeleteMessage(display, window, deleteWindow)) {
        std::fprintf(stderr, "wmdelete: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
        status = 1;
    } else if (!sendDeleteMessage(display, window, protocols, deleteWindow)) {
        std::fprintf(stderr, "wmdelete: the message to window 0x%lx was refused\n", window);
        status = 1;
    }
    XCloseDisplay(display);
    return status;
}
