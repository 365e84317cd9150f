#ifndef URX_CONTAINER_JACK_JACK_HOST_H_
#define URX_CONTAINER_JACK_JACK_HOST_H_

#include <gtk/gtk.h>

#include <container/jack/jack_wrapper.h>
#include <core/plugin.h>
#include <core/status.h>

// The JACK host: one variant as a JACK client with its editor in a window of
// its own. Everything runs on the calling thread, which becomes the GTK
// thread.

extern "C"
{
    // The variant whose LV2 identifier is plugin_id, until its window is
    // closed. The negated status: 0 after a normal end, -10 for an unknown
    // identifier, -4 or -11 after a failure. GTK takes its options from argv.
    int urx_jack_main(const char *plugin_id, int argc, const char **argv);
}

namespace urx
{
    // What urx_jack_main and the program return for an identifier of no
    // variant.
    constexpr int JACK_UNKNOWN_VARIANT = -10;

    // The host body for one constructed plug-in, destroyed on return;
    // returns a status.
    status_t jack_plugin_main(plugin_t *plugin, int argc, const char **argv);

    // Shows the editor window with root in it and runs the GTK main loop
    // until it is closed; 0, or STATUS_NO_MEM without a window.
    status_t execute_ui(const plugin_metadata_t *meta, JACKWrapper *wrapper, void *root);

    // The window's "destroy" handler: ends the main loop.
    void jack_ui_window_destroy(GtkWidget *w, void *arg);
}

#endif // URX_CONTAINER_JACK_JACK_HOST_H_
