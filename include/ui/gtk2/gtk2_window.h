#ifndef URX_UI_GTK2_GTK2_WINDOW_H_
#define URX_UI_GTK2_GTK2_WINDOW_H_

#include <gtk/gtk.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_container.h>

namespace urx
{
    // The layout's root element "plugin". It frames the layout: a coloured
    // event box holding a rack ear, a column with the title bar over the
    // layout's content, and a second rack ear; the ears show with the rack
    // mount ("ui:mount_stud") on, the title bar with it off. While the
    // GtkWindow that contains it is mapped, a 50 ms timer flushes the
    // editor's redraw queue, and the host wrapper hears when the editor
    // becomes visible or hidden. GTK main thread only.
    class Gtk2Window: public Gtk2Container
    {
        protected:
            ColorHolder bg_color; // handed to the body; Gtk2Container's keeps the theme's
            IWidget    *body;
            IWidget    *hbox;
            IWidget    *left_ear;
            IWidget    *vbox;
            IWidget    *title_bar;
            IWidget    *right_ear;
            bool        in_body; // the layout's children go to vbox
            long        width;   // of the toplevel; negative: natural
            long        height;
            bool        resizable;
            bool        mapped; // the toplevel is mapped and the timer runs
            bool        redrawing;
            guint       redraw_timer;
            gulong      map_handler;
            gulong      unmap_handler;
            GtkWidget  *toplevel;

        public:
            explicit Gtk2Window(plugin_ui *ui);
            virtual ~Gtk2Window();

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Container::set;
            virtual void begin();
            virtual void end();
            virtual void add(IWidget *child);
            // The toplevel was mapped: its size, the timer, ui_activated.
            virtual void show();

        public:
            void set_parent(GtkWidget *parent);

        protected:
            // A frame widget through the editor, with its attributes.
            IWidget *create(widget_t kind, const char * const *attributes);
            void     disconnect_toplevel();

            static gboolean redraw_window(gpointer data);
            static void     map_window(GtkWidget *widget, gpointer data);
            static void     unmap_window(GtkWidget *widget, gpointer data);
            static void     gtk_window_set_parent(GtkWidget *widget, GtkObject *old_parent, gpointer data);
    };
}

#endif // URX_UI_GTK2_GTK2_WINDOW_H_
