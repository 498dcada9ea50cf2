// Closes another program's window on the X display as the world outside the program does:
//   close-window-from-outside delete|destroy|kill TITLE [SECONDS]
// waits up to SECONDS (10) for a window named TITLE, then asks it to close as a window
// manager's close button does (delete: WM_DELETE_WINDOW), destroys it (destroy), or cuts its
// program's connection to the server (kill). Exit status 0 once done, 1 when no such window
// showed, 2 on wrong arguments or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Window FindNamed(Display* display, Window under, const char* title)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindNamed(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

void AskToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return 2;
    const std::string how = argv[1];
    if (how != "delete" && how != "destroy" && how != "kill")
        return 2;
    const int seconds = argc == 4 ? std::atoi(argv[3]) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    Window window = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!(window = FindNamed(display, DefaultRootWindow(display), argv[2])) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!window) {
        std::fprintf(stderr, "no window named %s\n", argv[2]);
        XCloseDisplay(display);
        return 1;
    }
    if (how == "delete")
        AskToClose(display, window);
    else if (how == "destroy")
        XDestroyWindow(display, window);
    else
        XKillClient(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
