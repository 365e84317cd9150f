#ifndef URX_CONTAINER_JACK_JACK_UI_SYNC_H_
#define URX_CONTAINER_JACK_JACK_UI_SYNC_H_

#include <stddef.h>
#include <gtk/gtk.h>

#include <container/jack/jack_wrapper.h>

namespace urx
{
    // Refreshes per second of the editor's mirrors.
    constexpr unsigned MESH_REFRESH_RATE = 20;

    // What the window's timer works on.
    struct ui_timer_state
    {
            JACKWrapper *wrapper;
            GtkWidget   *window;
            bool         shutdown_reported;
            size_t       ticks;
    };

    // GTK thread, every 1000 / MESH_REFRESH_RATE ms: results of processing
    // into the editor, a lost server reported once in a dialog, and the
    // window icon redrawn from the inline display about twice a second when
    // the plug-in asked for it. Keeps the timer running.
    gboolean jack_ui_synchronize(gpointer arg);
}

#endif // URX_CONTAINER_JACK_JACK_UI_SYNC_H_
