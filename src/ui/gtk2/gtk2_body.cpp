/*
 * Holds the interface body in a GTK event box container.
 */
#include <ui/gtk2/gtk2_body.h>

namespace urx
{
    Gtk2Body::Gtk2Body(plugin_ui *ui):
        Gtk2Container(ui, W_BODY)
    {
        gtk_widget = gtk_event_box_new();
    }
}
