// Says whether the pointer shows on the X display: "shown" while its picture has an opaque pixel,
// "hidden" while it is blank (as a window's invisible cursor is). For the end-to-end scripts.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return 2;
    bool opaque = false;
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        opaque = opaque || (cursor->pixels[i] >> 24) != 0;
    std::puts(opaque ? "shown" : "hidden");
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
