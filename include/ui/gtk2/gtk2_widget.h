#ifndef URX_UI_GTK2_GTK2_WIDGET_H_
#define URX_UI_GTK2_GTK2_WIDGET_H_

#include <stddef.h>
#include <gtk/gtk.h>
#include <ui/widget.h>

namespace urx
{
    // The bridge from the editor's widget model to one GTK widget: layout
    // flags, children added to a GTK container, visibility mirrored onto
    // GTK and the throttled redraw request. GTK main thread only.
    class Gtk2Widget: public IWidget
    {
        protected:
            enum flags_t
            {
                // "expand" and "fill" set and clear the same bit: a widget
                // that grows with its cell also fills it.
                F_EXPAND_FILL = 1 << 0
            };

        protected:
            size_t     children; // children added to the GTK container
            size_t     flags;
            int        redraw_allowed; // 1 while no redraw request is pending
            GtkWidget *gtk_widget;     // created by the subclass; GTK owns it once parented

        public:
            Gtk2Widget(plugin_ui *ui, widget_t kind);
            virtual ~Gtk2Widget();

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            virtual void add(IWidget *child);
            virtual void hide();
            virtual void show();
            // Invalidates the GTK widget; GTK sends the expose.
            virtual void draw();

            virtual GtkWidget *widget();
            virtual bool       expand() const;
            virtual bool       fill() const;
            // Queues this widget for the next redraw tick, at most once
            // between two exposes.
            virtual void markRedraw();

        public:
            void allowRedraw();
            void update_gtk2_visibility();

            // The widget as a toolkit widget when its kind is one of the
            // toolkit's, null for graph objects, port aliases and the rest.
            static Gtk2Widget *cast(IWidget *w);
    };
}

#endif // URX_UI_GTK2_GTK2_WIDGET_H_
