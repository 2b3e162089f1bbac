// Asks the top-level window whose title is argv[1] to close, as a window
// manager's close box does (WM_DELETE_WINDOW), so the end-to-end test can reach
// the console's quit prompt on a bare X server.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string titleOf(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False), netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length is counted in 32-bit units, so up to 4096 bytes of title are read. A window that
    // lacks the property, or holds it in another type, yields an empty title.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return title;
}

Window find(Display* d, Window w, const std::string& title) {
    // The window itself is compared first, by its exact title, and then its subtree depth first.
    // With duplicate titles the first one met wins, because a match ends the loop at every level.
    if (titleOf(d, w) == title) return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xclose TITLE\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    // The exit status tells the failures apart: 2 for wrong usage, 3 for no display, 1 for no such
    // window. 0 means the request was sent, not that the window has closed.
    if (!d) return 3;
    Window w = find(d, DefaultRootWindow(d), argv[1]);
    if (!w) {
        std::fprintf(stderr, "xclose: no window titled %s\n", argv[1]);
        return 1;
    }
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
