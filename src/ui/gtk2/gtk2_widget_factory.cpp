#include <ui/gtk2/gtk2_widget_factory.h>

#include <new>
#include <ui/gtk2/gtk2_widget.h>

// Frame, containers and texts.
#include <ui/gtk2/gtk2_body.h>

// Controls.

// Displays and the file loader.

namespace urx
{
    Gtk2WidgetFactory::Gtk2WidgetFactory(const char *path):
        IWidgetFactory(path), root_window(NULL)
    {
    }

    Gtk2WidgetFactory::~Gtk2WidgetFactory()
    {
    }

    IWidget *Gtk2WidgetFactory::createWidget(plugin_ui *ui, widget_t kind)
    {
        // One line per widget kind, grouped like the includes above; a kind
        // without a line falls to the base factory, which knows only the
        // graph objects and the port alias.
        switch (kind)
        {
            // Frame, containers and texts.
            case W_BODY:        return new (std::nothrow) Gtk2Body(ui);

            // Controls.

            // Displays and the file loader.

            default:
                break;
        }
        return IWidgetFactory::createWidget(ui, kind);
    }

    void *Gtk2WidgetFactory::root_widget()
    {
        return (root_window != NULL) ? root_window->widget() : NULL;
    }
}
