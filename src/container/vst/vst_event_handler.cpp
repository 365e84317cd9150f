/*
 * Passes X events from a host to the editor's GTK loop, using a window property that holds the
 * address of event_proc_proxy() on 32-bit builds.
 */
#include <container/vst/wrapper/vst_wrapper.h>

#include <stdint.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace urx
{
    void VSTWrapper::set_event_handler(Display *display, Window window)
    {
#if UINTPTR_MAX == 0xffffffffu
        const Atom atom    = XInternAtom(display, "_XEventProc", False);
        // Xlib takes format-32 property data as an array of long, hence this type.
        const long address = long(reinterpret_cast<uintptr_t>(&VSTWrapper::event_proc_proxy));
        XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&address), 1);
#else
        // A 64-bit address cut to the property's 32 bits would call elsewhere.
        (void) display;
        (void) window;
#endif
    }

    void VSTWrapper::event_proc_proxy(XEvent *event)
    {
        GdkDisplay *display = gdk_display_get_default();
        if ((display == nullptr) || (event == nullptr))
            return;
        // The event goes to the head of the queue of GDK's display. FALSE keeps the iteration from
        // blocking the host when nothing is pending.
        XPutBackEvent(GDK_DISPLAY_XDISPLAY(display), event);
        gtk_main_iteration_do(FALSE);
    }
}
