// Sends real input to the X server through XTest, to steer the runner in a real window:
//   xkey KEYSYM...                 key presses (Left Up Down a ...)
//   xkey drag X1 Y1 X2 Y2          a mouse swipe with the left button (window pixels, top-left origin)
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);
int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
int XTestFakeButtonEvent(Display*, unsigned int, int, unsigned long);

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    XTestFakeMotionEvent(d, -1, 640, 360, 0);
    XSync(d, False);
    Window root_ret, child = 0;
    int rx, ry, wx, wy;
    unsigned int mask;
    XQueryPointer(d, DefaultRootWindow(d), &root_ret, &child, &rx, &ry, &wx, &wy, &mask);
    if (child) {  // no window manager: give the game's window the keyboard
        XSetInputFocus(d, child, RevertToParent, CurrentTime);
        XSync(d, False);
        usleep(50000);
    }
    if (argc == 6 && strcmp(argv[1], "drag") == 0) {
        const int x1 = atoi(argv[2]), y1 = atoi(argv[3]), x2 = atoi(argv[4]), y2 = atoi(argv[5]);
        XTestFakeMotionEvent(d, -1, x1, y1, 0);
        XSync(d, False);
        usleep(50000);
        XTestFakeButtonEvent(d, 1, True, 0);
        XSync(d, False);
        usleep(120000);  // a finger's pace: the press is its own frame even when drawing is slow
        for (int i = 1; i <= 8; ++i) {
            usleep(40000);
            XTestFakeMotionEvent(d, -1, x1 + (x2 - x1) * i / 8, y1 + (y2 - y1) * i / 8, 0);
            XSync(d, False);
        }
        usleep(30000);
        XTestFakeButtonEvent(d, 1, False, 0);
        XSync(d, False);
        usleep(100000);
    } else {
        for (int i = 1; i < argc; ++i) {
            KeyCode k = XKeysymToKeycode(d, XStringToKeysym(argv[i]));
            XTestFakeKeyEvent(d, k, True, 0);
            XSync(d, False);
            usleep(80000);
            XTestFakeKeyEvent(d, k, False, 0);
            XSync(d, False);
            usleep(150000);
        }
    }
    XCloseDisplay(d);
    return 0;
}
