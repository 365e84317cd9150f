#ifndef URX_UI_GTK2_GTK2_WIDGET_FACTORY_H_
#define URX_UI_GTK2_GTK2_WIDGET_FACTORY_H_

#include <ui/widget_factory.h>

namespace urx
{
    class Gtk2Widget;

    // The GTK2 toolkit's widgets for the layout elements; the graph objects
    // and port aliases come from the base factory. GTK main thread only.
    class Gtk2WidgetFactory: public IWidgetFactory
    {
        protected:
            Gtk2Widget *root_window; // the last "plugin" widget; not owned

        public:
            explicit Gtk2WidgetFactory(const char *path);
            virtual ~Gtk2WidgetFactory();

        public:
            // A new widget, owned by the caller, or null for kinds that no
            // code implements.
            virtual IWidget *createWidget(plugin_ui *ui, widget_t kind);
            using IWidgetFactory::createWidget;
            // The GtkWidget to embed, null before a "plugin" element.
            virtual void *root_widget();
    };
}

#endif // URX_UI_GTK2_GTK2_WIDGET_FACTORY_H_
