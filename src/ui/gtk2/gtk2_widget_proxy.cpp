/*
 * Stands in for one child: widget(), expand() and fill() forward to the child last given to add(),
 * and return null or false while there is none.
 */
#include <ui/gtk2/gtk2_widget_proxy.h>

namespace urx
{
    Gtk2WidgetProxy::Gtk2WidgetProxy(plugin_ui *ui, widget_t kind):
        Gtk2Widget(ui, kind), child(nullptr)
    {
    }

    void Gtk2WidgetProxy::add(IWidget *child)
    {
        this->child = cast(child);
    }

    GtkWidget *Gtk2WidgetProxy::widget()
    {
        return (child != nullptr) ? child->widget() : nullptr;
    }

    bool Gtk2WidgetProxy::expand() const
    {
        return (child != nullptr) && (child->expand());
    }

    bool Gtk2WidgetProxy::fill() const
    {
        return (child != nullptr) && (child->fill());
    }
}
