/*
 * Places its child inside a larger area with a GTK alignment. set() just records the attributes
 * and end() hands them to GTK in one go, so values set after end() have no effect until it runs
 * again. By default the child is centred at its requested size with a border of 2.
 */
#include <ui/gtk2/gtk2_align.h>

#include <ui/gtk2/gtk2_attributes.h>
#include <ui/numbers.h>

namespace urx
{
    Gtk2Align::Gtk2Align(plugin_ui *ui):
        Gtk2Container(ui, W_ALIGN), border(2), pad_left(0), pad_top(0), pad_right(0), pad_bottom(0),
        vpos(0.5f), hpos(0.5f), vscale(0.0f), hscale(0.0f)
    {
        gtk_widget = gtk_alignment_new(0, 0, 0, 0);
    }

    void Gtk2Align::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_BORDER: parse_length(value, &border); break;
            case A_PAD_LEFT: parse_length(value, &pad_left); break;
            case A_PAD_TOP: parse_length(value, &pad_top); break;
            case A_PAD_RIGHT: parse_length(value, &pad_right); break;
            case A_PAD_BOTTOM: parse_length(value, &pad_bottom); break;
            case A_VPOS: parse_float(value, &vpos); break;
            case A_HPOS: parse_float(value, &hpos); break;
            case A_VSCALE: parse_float(value, &vscale); break;
            case A_HSCALE: parse_float(value, &hscale); break;
            default:
                Gtk2Container::set(att, value);
                break;
        }
    }

    void Gtk2Align::end()
    {
        // GTK takes the horizontal value before the vertical one in each pair. A scale of 0 keeps
        // the child's requested size, 1 fills the space.
        gtk_alignment_set(GTK_ALIGNMENT(gtk_widget), hpos, vpos, hscale, vscale);
        // The border adds to each side: the default 2 with a left padding of 3 gives 5.
        gtk_alignment_set_padding(GTK_ALIGNMENT(gtk_widget),
                                  guint(pad_top + border), guint(pad_bottom + border),
                                  guint(pad_left + border), guint(pad_right + border));
        Gtk2Container::end();
    }
}
