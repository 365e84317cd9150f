/*
 * Looks at and acts on other programs' windows through a fresh X connection, one command per run.
 * main opens the display, picks the command and turns its result into the exit status. Finding
 * windows means walking the root's children and testing their attributes and properties; capturing
 * and closing work directly on an id given on the command line. Ids are printed in hexadecimal
 * with 0x, a form a later run can take as its argument.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <cairo-xlib.h>

// What a person sees of a program's windows on the X display DISPLAY names,
// for the tests and the demonstration:
//
//   urx_xwindow wait TITLE SECONDS   prints the id of the mapped top-level
//                                    window titled TITLE once it shows
//   urx_xwindow transients ID        prints the ids of the mapped windows
//                                    that belong to window ID (dialogs)
//   urx_xwindow shot ID FILE.png     saves what the window shows
//   urx_xwindow close ID             asks the window to close, as a window
//                                    manager's close button does
//
// Exit status 0 on success, 1 otherwise.

namespace
{
    // Splits the time because tv_nsec must stay below one second: 1500 ms becomes 1 s and
    // 500000000 ns.
    void sleep_ms(long ms)
    {
        struct timespec ts = { ms / 1000, (ms % 1000) * 1000000L };
        nanosleep(&ts, nullptr);
    }

    // IsViewable also requires every ancestor to be mapped. On success attr stays filled, and
    // shot() takes the size and visual from it.
    bool is_mapped(Display *dpy, Window w, XWindowAttributes *attr)
    {
        return XGetWindowAttributes(dpy, w, attr) && (attr->map_state == IsViewable);
    }

    // Tries _NET_WM_NAME first and falls back to WM_NAME when that is absent or differs. The match
    // is exact, byte for byte.
    bool has_title(Display *dpy, Window w, const char *title)
    {
        XTextProperty prop;
        bool          match    = false;
        Atom          net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
        if (XGetTextProperty(dpy, w, &prop, net_name) && (prop.value != nullptr))
        {
            match = strcmp(reinterpret_cast<const char *>(prop.value), title) == 0;
            XFree(prop.value);
            if (match)
                return true;
        }
        char *name = nullptr;
        if (XFetchName(dpy, w, &name) && (name != nullptr))
        {
            match = strcmp(name, title) == 0;
            XFree(name);
        }
        return match;
    }

    // Top-level windows: the children of the root (no window manager runs
    // on a test display).
    template <class F>
    void each_toplevel(Display *dpy, F f)
    {
        Window   root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
            return;
        for (unsigned i = 0; i < n; ++i)
            f(children[i]);
        if (children != nullptr)
            XFree(children);
    }

    int wait_window(Display *dpy, const char *title, double seconds)
    {
        // Counts only the time slept, so 1 second gives 21 looks, at 0, 50 and so on to 1000; 0
        // seconds still gives one look.
        for (long waited = 0; waited <= long(seconds * 1000.0); waited += 50)
        {
            Window found = 0;
            each_toplevel(dpy, [&](Window w)
                          {
                XWindowAttributes attr;
                // The first match is kept; XQueryTree lists windows from bottom to top, so that is
                // the lowest in the stack.
                if ((found == 0) && is_mapped(dpy, w, &attr) && has_title(dpy, w, title))
                    found = w; });
            if (found != 0)
            {
                printf("0x%lx\n", found);
                return 0;
            }
            sleep_ms(50);
        }
        fprintf(stderr, "[ERR] No window titled '%s' within %.0f s\n", title, seconds);
        return 1;
    }

    // Compares the WM_TRANSIENT_FOR property with owner, so a dialog of a dialog is not listed.
    // Finding none prints nothing and still succeeds.
    int transients(Display *dpy, Window owner)
    {
        each_toplevel(dpy, [&](Window w)
                      {
            XWindowAttributes attr;
            Window of = 0;
            if (is_mapped(dpy, w, &attr) && XGetTransientForHint(dpy, w, &of) && (of == owner))
                printf("0x%lx\n", w); });
        return 0;
    }

    int shot(Display *dpy, Window w, const char *file)
    {
        XWindowAttributes attr;
        if (!is_mapped(dpy, w, &attr))
        {
            fprintf(stderr, "[ERR] Window 0x%lx is not shown\n", w);
            return 1;
        }
        // Both surfaces take the window's current size; painting copies the pixels from the server
        // into the image, which can then be written as PNG.
        cairo_surface_t *src = cairo_xlib_surface_create(dpy, w, attr.visual, attr.width, attr.height);
        cairo_surface_t *dst = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attr.width, attr.height);
        cairo_t         *cr  = cairo_create(dst);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        const cairo_status_t status = cairo_surface_write_to_png(dst, file);
        cairo_surface_destroy(dst);
        cairo_surface_destroy(src);
        if (status != CAIRO_STATUS_SUCCESS)
        {
            fprintf(stderr, "[ERR] Could not write %s: %s\n", file, cairo_status_to_string(status));
            return 1;
        }
        return 0;
    }

    // Only sends the request: the result is 0 whether or not the program then closes the window.
    int close_window(Display *dpy, Window w)
    {
        XEvent ev;
        memset(&ev, 0, sizeof(ev));
        ev.xclient.type         = ClientMessage;
        ev.xclient.window       = w;
        ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
        ev.xclient.format       = 32;
        ev.xclient.data.l[0]    = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1]    = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(dpy, w, False, NoEventMask, &ev);
        XSync(dpy, False);
        return 0;
    }

    int usage()
    {
        fprintf(stderr, "usage: urx_xwindow wait TITLE SECONDS | transients ID | shot ID FILE | close ID\n");
        return 1;
    }
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    Display *dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr)
    {
        fprintf(stderr, "[ERR] Could not open the X display\n");
        return 1;
    }

    const char  *cmd = argv[1];
    // Base 0 accepts both 0x and decimal ids. For wait this argument is a title and the number
    // goes unused.
    const Window id  = Window(strtoul(argv[2], nullptr, 0));
    int          result;
    if ((strcmp(cmd, "wait") == 0) && (argc == 4))
        result = wait_window(dpy, argv[2], strtod(argv[3], nullptr));
    else if ((strcmp(cmd, "transients") == 0) && (argc == 3))
        result = transients(dpy, id);
    else if ((strcmp(cmd, "shot") == 0) && (argc == 4))
        result = shot(dpy, id, argv[3]);
    else if ((strcmp(cmd, "close") == 0) && (argc == 3))
        result = close_window(dpy, id);
    else
        result = usage();

    XCloseDisplay(dpy);
    return result;
}
