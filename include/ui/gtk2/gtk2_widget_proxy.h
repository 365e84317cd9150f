#ifndef URX_UI_GTK2_GTK2_WIDGET_PROXY_H_
#define URX_UI_GTK2_GTK2_WIDGET_PROXY_H_

#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    // Stands for exactly one child and has no GTK widget of its own: its
    // parent sees the child's GTK widget and layout flags.
    class Gtk2WidgetProxy: public Gtk2Widget
    {
        protected:
            Gtk2Widget *child; // not owned

        public:
            Gtk2WidgetProxy(plugin_ui *ui, widget_t kind);

        public:
            // A later child replaces an earlier one.
            virtual void       add(IWidget *child);
            virtual GtkWidget *widget();
            virtual bool       expand() const;
            virtual bool       fill() const;
    };
}

#endif // URX_UI_GTK2_GTK2_WIDGET_PROXY_H_
