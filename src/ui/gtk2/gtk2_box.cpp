/*
 * Lines up children in a row or a column. add() packs each child as it comes, while the attributes
 * are applied in end(), which has to follow the last add() because it also fills up missing cells.
 */
#include <ui/gtk2/gtk2_box.h>

#include <ui/gtk2/gtk2_attributes.h>
#include <ui/numbers.h>

namespace urx
{
    Gtk2Box::Gtk2Box(plugin_ui *ui, bool horizontal):
        Gtk2Container(ui, horizontal ? W_HBOX : W_VBOX), size(0), border(0), spacing(0), proportional(false)
    {
        gtk_widget = horizontal ? gtk_hbox_new(FALSE, 0) : gtk_vbox_new(FALSE, 0);
    }

    void Gtk2Box::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_SIZE: parse_count(value, &size); break;
            case A_BORDER: parse_length(value, &border); break;
            case A_SPACING: parse_length(value, &spacing); break;
            case A_PROPORTIONAL: proportional = parse_bool(value); break;
            default:
                Gtk2Container::set(att, value);
                break;
        }
    }

    void Gtk2Box::add(IWidget *child)
    {
        Gtk2Widget *w = cast(child);
        if ((w == nullptr) || (w->widget() == nullptr))
            return;
        // expand() and fill() are read at this moment, so the child needs its packing attributes
        // before it is added.
        gtk_box_pack_start(GTK_BOX(gtk_widget), w->widget(), w->expand(), w->fill(), 0);
        ++children;
    }

    void Gtk2Box::end()
    {
        gtk_container_set_border_width(GTK_CONTAINER(gtk_widget), guint(border));
        gtk_box_set_spacing(GTK_BOX(gtk_widget), gint(spacing));
        gtk_box_set_homogeneous(GTK_BOX(gtk_widget), proportional);
        // Empty labels bring the box up to the requested size: 3 children with a size of 4 get one
        // label. With the default size of 0 none are added.
        for (; children < size; ++children)
            gtk_container_add(GTK_CONTAINER(gtk_widget), gtk_label_new(nullptr));
        Gtk2Container::end();
    }
}
