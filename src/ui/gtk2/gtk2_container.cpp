/*
 * Keeps a background colour for widgets that hold others and applies it to the GTK widget in
 * end().
 */
#include <ui/gtk2/gtk2_container.h>

#include <ui/plugin_ui.h>

namespace urx
{
    Gtk2Container::Gtk2Container(plugin_ui *ui, widget_t kind):
        Gtk2Widget(ui, kind)
    {
        if (ui != nullptr)
            bg_color.set(ui->theme(), C_BACKGROUND);
        children = 0;
    }

    Gtk2Container::~Gtk2Container()
    {
    }

    void Gtk2Container::set(widget_attribute_t att, const char *value)
    {
        if ((att == A_BG_COLOR) && (ui != nullptr))
            bg_color.set(ui->theme(), value);
        else
            Gtk2Widget::set(att, value);
    }

    void Gtk2Container::end()
    {
        if (gtk_widget == nullptr)
            return;

        GdkColor c;
        c.pixel = 0;
        // GDK wants 16-bit colour parts, so each is scaled by 65535 and cut to an integer: 0.5
        // becomes 32767.
        c.red   = guint16(bg_color.red() * 65535);
        c.green = guint16(bg_color.green() * 65535);
        c.blue  = guint16(bg_color.blue() * 65535);
        gtk_widget_modify_bg(gtk_widget, GTK_STATE_NORMAL, &c);
    }
}
