// Sends real key presses to the X server through XTest: xkey KEYSYM... (Left Up Down ...).
// Built by run_window.sh; used to steer the runner in a real window under Xvfb.
#include <X11/Xlib.h>
#include <stdio.h>
#include <unistd.h>
int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);
int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "no display\n"); return 1; }
    XTestFakeMotionEvent(d, -1, 640, 360, 0);
    XSync(d, False);
    Window root_ret, child = 0; int rx, ry, wx, wy; unsigned int mask;
    XQueryPointer(d, DefaultRootWindow(d), &root_ret, &child, &rx, &ry, &wx, &wy, &mask);
    if (child) { XSetInputFocus(d, child, RevertToParent, CurrentTime); XSync(d, False); usleep(50000); }
    fprintf(stderr, "focus window %lu\n", (unsigned long)child);
    for (int i = 1; i < argc; ++i) {
        KeyCode k = XKeysymToKeycode(d, XStringToKeysym(argv[i]));
        XTestFakeKeyEvent(d, k, True, 0);
        XSync(d, False);
        usleep(80000);
        XTestFakeKeyEvent(d, k, False, 0);
        XSync(d, False);
        usleep(150000);
    }
    XCloseDisplay(d);
    return 0;
}
