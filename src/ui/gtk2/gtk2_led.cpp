/*
 * Draws a round lamp that is lit while its port's value equals a key. notify() stores the value
 * and asks for a redraw, and draw() makes the comparison afresh each time, so no lit state is kept
 * that could go stale. The lamp's colour can follow ports of its own, which also lead to a redraw.
 */
#include <ui/gtk2/gtk2_led.h>

#include <math.h>
#include <gtk/gtk.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

#include "gtk2_cairo_color.h"

namespace urx
{
    // With value at 0 and key at 1 the lamp starts dark.
    Gtk2Led::Gtk2Led(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_LED, GTK_TYPE_WIDGET),
        size(8), port(nullptr), value(0.0f), key(1.0f)
    {
        if (ui != nullptr)
            bg_color.set(ui->theme(), C_BACKGROUND);
        color.init(this, C_GREEN, A_COLOR,
                   ColorHolder::NO_ATTRIBUTE, ColorHolder::NO_ATTRIBUTE, ColorHolder::NO_ATTRIBUTE,
                   A_HUE_ID, A_SAT_ID, A_LIGHT_ID);
    }

    Gtk2Led::~Gtk2Led()
    {
    }

    // The tolerance absorbs float rounding: 1.0000005 matches a key of 1, but 0.99 does not. It is
    // absolute, so from 16 upward, where neighbouring floats lie further apart than this, it means
    // plain equality. A NaN never matches.
    bool Gtk2Led::key_matched() const
    {
        return fabsf(value - key) <= 0.000001f;
    }

    void Gtk2Led::notify(IUIPort *p)
    {
        Gtk2CustomWidget::notify(p);
        if (color.notify(p))
        {
            markRedraw();
            return;
        }
        if ((p == nullptr) || (p != port))
            return;
        // A port without metadata counts as 0, which still lights a lamp whose key is 0.
        value = (p->metadata() != nullptr) ? p->getValue() : 0.0f;
        markRedraw();
    }

    void Gtk2Led::set(widget_attribute_t att, const char *text)
    {
        switch (att)
        {
            case A_SIZE:
            {
                int64_t n;
                if (parse_int(text, &n))
                    size = size_t(n);
                break;
            }
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), text);
                break;
            case A_ID:
                port = (ui != nullptr) ? ui->port(text) : nullptr;
                if (port != nullptr)
                    port->bind(this);
                break;
            case A_KEY:
            {
                float v;
                if (parse_float(text, &v))
                    key = v;
                break;
            }
            default:
                // The colour holder gets the first chance at the attribute; the base class sees
                // just what it refuses.
                if (!color.set(att, text))
                    Gtk2CustomWidget::set(att, text);
                break;
        }
    }

    void Gtk2Led::resize(size_t &w, size_t &h)
    {
        // Twice the lamp's size leaves room for the glow, whose radius s reaches the widget's
        // edge.
        w = 2 * size;
        h = 2 * size;
    }

    void Gtk2Led::draw(cairo_t *cr)
    {
        // Radii come from integer division. At size 8 the widget is 16 wide, the black disc has
        // radius 5, the lit lamp 4 and the highlight 3.
        long W = long(width), H = long(height);
        long s = long(size);

        gtk2::set_source(cr, bg_color, 1.0);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        cairo_translate(cr, W / 2, H / 2);

        cairo_set_source_rgb(cr, 0, 0, 0);
        gtk2::fill_disc(cr, s / 2 + 1);

        Color            c(color);
        cairo_pattern_t *cp;
        if (!key_matched())
        {
            // Dark: the lamp's colour seen through the glass.
            Color g;
            if (ui != nullptr)
                ui->theme().getColor(C_GLASS, &g);
            // Moves each channel 40 percent of the way from glass to lamp colour: a glass of 0 and
            // a lamp of 1 give 0.4.
            Color m(g.red() + (c.red() - g.red()) * 0.4f,
                    g.green() + (c.green() - g.green()) * 0.4f,
                    g.blue() + (c.blue() - g.blue()) * 0.4f);
            cp = cairo_pattern_create_radial(0, 0, s / 8, 0, 0, s / 2);
            gtk2::add_stop(cp, 0.0, m);
            gtk2::add_stop(cp, 1.0, g);
            cairo_set_source(cr, cp);
            // One pixel wider than the gradient; Cairo extends the last stop outward by default,
            // so the rim takes the plain glass colour.
            gtk2::fill_disc(cr, s / 2 + 1);
            cairo_pattern_destroy(cp);
        }
        else
        {
            // The glow has to come before the lamp, which would otherwise lie beneath it.
            cp = cairo_pattern_create_radial(0, 0, 0, 0, 0, s);
            gtk2::add_stop(cp, 0.0, c, 0.5);
            gtk2::add_stop(cp, 1.0, c, 0.0);
            cairo_set_source(cr, cp);
            gtk2::fill_disc(cr, s);
            cairo_pattern_destroy(cp);

            // Works on a copy, because c itself is still needed for the outer stop.
            Color bright(c);
            bright.lightness(c.lightness() * 1.5f);
            cp = cairo_pattern_create_radial(0, 0, s / 8, 0, 0, s / 2);
            gtk2::add_stop(cp, 0.0, bright);
            gtk2::add_stop(cp, 1.0, c);
            cairo_set_source(cr, cp);
            gtk2::fill_disc(cr, s / 2);
            cairo_pattern_destroy(cp);
        }

        // Highlight near the upper right.
        double alpha = (key_matched()) ? 1.0 : 0.2;
        cp           = cairo_pattern_create_radial(s / 8, -s / 8, 0, 0, 0, s / 2);
        cairo_pattern_add_color_stop_rgba(cp, 0.0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(cp, 1.0, 1, 1, 1, 0.0);
        cairo_set_source(cr, cp);
        gtk2::fill_disc(cr, s / 2 - 1);
        cairo_pattern_destroy(cp);
    }
}
