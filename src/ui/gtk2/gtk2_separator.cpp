/*
 * Draws a separator as a filled bar inside a margin and raises the size request to fit it. The
 * base class holds colour, margin and thickness, while the derived constructors create the GTK
 * widget and their destructors release it through impl_t. The kind given to the base constructor
 * decides which dimension resize enforces.
 */
#include <ui/gtk2/gtk2_separator.h>

#include <ui/plugin_ui.h>

namespace urx
{
    Gtk2Separator::Gtk2Separator(plugin_ui *ui, widget_t kind):
        Gtk2Widget(ui, kind), border(2), size(1)
    {
        if (ui != nullptr)
            color.set(ui->theme(), C_LABEL_TEXT);
    }

    void Gtk2Separator::set(widget_attribute_t att, const char *value)
    {
        // Without a ui there is no theme to resolve the colour, so the attribute goes to the base
        // class.
        if ((att == A_COLOR) && (ui != nullptr))
            color.set(ui->theme(), value);
        else
            Gtk2Widget::set(att, value);
    }

    void Gtk2Separator::end()
    {
    }

    void Gtk2Separator::render()
    {
        if (gtk_widget == nullptr)
            return;
        GdkWindow *window = gtk_widget_get_window(gtk_widget);
        // GTK gives a widget no window until it is realized.
        if (window == nullptr)
            return;

        GtkAllocation a;
        gtk_widget_get_allocation(gtk_widget, &a);
        cairo_t *cr = gdk_cairo_create(window);
        cairo_set_source_rgb(cr, color.red(), color.green(), color.blue());
        // A separator draws on its parent's window, so the allocation offset must be added. An
        // area of 100 by 5 at (10, 20) gives a bar of 96 by 1 at (12, 22).
        cairo_rectangle(cr, a.x + double(border), a.y + double(border),
                        a.width - 2.0 * border, a.height - 2.0 * border);
        cairo_fill(cr);
        cairo_destroy(cr);
    }

    void Gtk2Separator::resize(long &w, long &h)
    {
        // With the initial border of 2 and size of 1, the minimum is 5.
        const long m = long(size + 2 * border);
        if (kind == W_VSEP)
        {
            if (w < m)
                w = m;
        }
        else if (h < m)
            h = m;
    }

    void Gtk2Separator::destroy()
    {
        // A null pointer makes later render calls return at once.
        gtk_widget = nullptr;
    }

    Gtk2HSeparator::Gtk2HSeparator(plugin_ui *ui):
        Gtk2Separator(ui, W_HSEP)
    {
        gtk_widget = impl_t::create(this, true, GTK_TYPE_HSEPARATOR, "GtkHSeparator");
    }

    Gtk2HSeparator::~Gtk2HSeparator()
    {
        // This must come before the pointer is cleared, as forget needs its value.
        impl_t::forget(gtk_widget);
        gtk_widget = nullptr;
    }

    Gtk2VSeparator::Gtk2VSeparator(plugin_ui *ui):
        Gtk2Separator(ui, W_VSEP)
    {
        gtk_widget = impl_t::create(this, true, GTK_TYPE_HSEPARATOR, "GtkHSeparator");
    }

    Gtk2VSeparator::~Gtk2VSeparator()
    {
        impl_t::forget(gtk_widget);
        gtk_widget = nullptr;
    }
}
