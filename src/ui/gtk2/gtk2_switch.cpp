/*
 * Draws a two-position lever switch with cairo and ties it to a port. A port change comes in
 * through notify(), which sets S_ON; a click goes out through on_click(), which writes 1 or 0 to
 * the port. Both apply S_INVERT, so S_ON stands for the position shown and not for the port's
 * value. The mouse handlers share the buttons mask and S_ARMED, which marks a left press that
 * would flip the switch on release. dimensions() gives the outer size that the size request, the
 * hit test and the drawing build on, so the three agree.
 */
#include <ui/gtk2/gtk2_switch.h>

#include <math.h>
#include <gtk/gtk.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

#include "gtk2_button_bits.h"
#include "gtk2_cairo_color.h"

namespace urx
{
    using gtk2::BUTTON_LEFT;
    using gtk2::button_bit;

    namespace
    {
        const double ANGLE = 0.2617994; // tilt step of the lever: 15 degrees

        // Rectangle from u0 to u1 along the lever's axis, across its full width.
        void fill_band(cairo_t *cr, bool vertical, long e, long across, long u0, long u1)
        {
            if (vertical)
                cairo_rectangle(cr, e, e + u0, across, u1 - u0);
            else
                cairo_rectangle(cr, e + u0, e, u1 - u0, across);
            cairo_fill(cr);
        }
    }

    Gtk2Switch::Gtk2Switch(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_SWITCH, GTK_TYPE_WIDGET),
        port(nullptr), size(24), border(8), aspect(1.4142135f), state(0), buttons(0), angle(0)
    {
        if (ui != nullptr)
        {
            color.set(ui->theme(), C_KNOB_CAP);
            text_color.set(ui->theme(), C_LABEL_TEXT);
            border_color.set(ui->theme(), C_KNOB_CAP);
            bg_color.set(ui->theme(), C_BACKGROUND);
        }
    }

    Gtk2Switch::~Gtk2Switch()
    {
    }

    void Gtk2Switch::notify(IUIPort *p)
    {
        Gtk2CustomWidget::notify(p);
        if ((p == nullptr) || (p != port))
            return;

        // The port counts as on above 0.5, and S_INVERT swaps the result: a value of 1 gives off
        // when inverted, a value of 0 gives on. A port without metadata reads as 0.
        float v  = (p->metadata() != nullptr) ? p->getValue() : 0.0f;
        bool  on = (v > 0.5f) != bool(state & S_INVERT);
        state    = (on) ? state | S_ON : state & ~size_t(S_ON);
        markRedraw();
    }

    void Gtk2Switch::set(widget_attribute_t att, const char *text)
    {
        int64_t n;
        switch (att)
        {
            case A_SIZE:
                if (parse_int(text, &n))
                    size = size_t(n);
                break;
            case A_BORDER:
                if (parse_int(text, &n))
                    border = size_t(n);
                break;
            case A_ANGLE:
                // Negative angles count from the end, so every angle is one of the four orientations.
                if (parse_int(text, &n))
                {
                    // The remainder keeps the sign of n: 5 gives 1, while -1 gives -1 and becomes
                    // 3 below.
                    angle = long(n % 4);
                    if (angle < 0)
                        angle += 4;
                }
                break;
            case A_ASPECT:
            {
                float v;
                if (parse_float(text, &v))
                    aspect = v;
                break;
            }
            case A_INVERT:
                // S_ON is not recomputed here; the port's next notify() does that.
                state = (parse_bool(text)) ? state | S_INVERT : state & ~size_t(S_INVERT);
                break;
            case A_COLOR:
                if (ui != nullptr)
                    color.set(ui->theme(), text);
                break;
            case A_TEXT_COLOR:
                if (ui != nullptr)
                    text_color.set(ui->theme(), text);
                break;
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), text);
                break;
            case A_ID:
                port = (ui != nullptr) ? ui->port(text) : nullptr;
                if (port != nullptr)
                    port->bind(this);
                break;
            default:
                Gtk2CustomWidget::set(att, text);
                break;
        }
    }

    void Gtk2Switch::on_click(bool on)
    {
        if (port == nullptr)
            return;
        // Reverse of the mapping in notify(): an inverted switch that is now on writes 0.
        port->setValue((on != bool(state & S_INVERT)) ? 1.0f : 0.0f);
        port->notifyAll();
    }

    void Gtk2Switch::dimensions(long &w, long &h)
    {
        // s is the size across the lever and l the size along it. With size 24, aspect 1.4142 and
        // border 8, s is 26 + 18 = 44 and l is 34 + 2 + 18 = 54, so a horizontal switch asks for
        // 54 by 44.
        long s = long(size) + 2;
        long l = lround(size * aspect) + 2;
        if (border != 0)
        {
            s += 2 * (long(border) + 1);
            l += 2 * (long(border) + 1);
        }
        // Rounding up to even numbers lets w / 2 and h / 2 in draw_lever() hit the exact middle.
        s += s & 1;
        l += l & 1;

        w = (angle & O_VERTICAL) ? s : l;
        h = (angle & O_VERTICAL) ? l : s;
    }

    void Gtk2Switch::resize(size_t &w, size_t &h)
    {
        long dw, dh;
        dimensions(dw, dh);
        w = size_t(dw);
        h = size_t(dh);
    }

    bool Gtk2Switch::check_mouse_over(long x, long y)
    {
        long w, h;
        dimensions(w, h);
        // The lever area lies border + 1 pixels inside the frame and is centred just as draw()
        // centres it. With width 100, w 54 and border 8, lw is 36 and x runs from 32 to 68, both
        // ends included.
        long e  = long(border) + 1;
        long lw = w - 2 * e, lh = h - 2 * e;
        long x0 = (long(width) - lw) / 2;
        long y0 = (long(height) - lh) / 2;
        return (x >= x0) && (x <= x0 + lw) && (y >= y0) && (y <= y0 + lh);
    }

    void Gtk2Switch::button_press(long x, long y, size_t, size_t button)
    {
        buttons |= button_bit(button);
        // Only the left button held alone arms the switch, so pressing a second button disarms it.
        bool armed = (buttons == button_bit(BUTTON_LEFT)) && (check_mouse_over(x, y));
        if (armed != bool(state & S_ARMED))
        {
            state ^= S_ARMED;
            markRedraw();
        }
    }

    void Gtk2Switch::motion(long x, long y, size_t)
    {
        bool armed = (buttons == button_bit(BUTTON_LEFT)) && (check_mouse_over(x, y));
        if (armed != bool(state & S_ARMED))
        {
            state ^= S_ARMED;
            markRedraw();
        }
    }

    void Gtk2Switch::button_release(long x, long y, size_t, size_t button)
    {
        buttons &= ~button_bit(button);

        // Releasing the last button ends the click; releasing another button
        // while the left one stays held arms the switch again over the lever.
        bool hit = (button != BUTTON_LEFT) && (buttons == button_bit(BUTTON_LEFT)) && (check_mouse_over(x, y));
        if (hit == bool(state & S_ARMED))
            return;

        // An armed switch flips before on_click(), which must get the new position. A left release
        // while disarmed has already returned above and changes nothing.
        if (state & S_ARMED)
            state ^= S_ON;
        state = (hit) ? state | S_ARMED : state & ~size_t(S_ARMED);
        if (buttons == 0)
            on_click(state & S_ON);
        markRedraw();
    }

    void Gtk2Switch::draw_frame(cairo_t *cr, long w, long h)
    {
        if (border == 0)
        {
            Color hole;
            if (ui != nullptr)
                ui->theme().getColor(C_HOLE, &hole);
            gtk2::set_source(cr, hole);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            return;
        }

        // Bevelled frame lit from the upper right corner.
        double diag   = sqrt(double(w * w + h * h));
        long   layers = (border < 3) ? long(border) : 3;
        // Each pass fills everything inside its inset, so the next one leaves a one-pixel ring of
        // it visible. f runs 1/3, 2/3, 1, and the outer radius shrinks with it from 1.5 to 1.2 to
        // 1 times diag.
        for (long i = 0; i < layers; ++i)
        {
            double           f  = double(i + 1) / 3.0;
            cairo_pattern_t *cp = cairo_pattern_create_radial(w - 6, 6, diag * 0.5, w - 6, 6, 2.0 * diag / (f + 1.0));
            gtk2::add_stop_scaled(cp, 0.0, border_color, f);
            gtk2::add_stop_scaled(cp, 1.0, border_color, 0.5);
            cairo_set_source(cr, cp);
            cairo_rectangle(cr, i, i, w - 2 * i, h - 2 * i);
            cairo_fill(cr);
            cairo_pattern_destroy(cp);
        }

        if (border > 3)
        {
            cairo_pattern_t *cp = cairo_pattern_create_radial(w - 6, 6, diag * 0.5, w - 6, 6, diag);
            gtk2::add_stop_scaled(cp, 0.0, border_color, 1.0);
            gtk2::add_stop_scaled(cp, 1.0, border_color, 0.5);
            cairo_set_source(cr, cp);
            cairo_rectangle(cr, 3, 3, w - 6, h - 6);
            cairo_fill(cr);
            cairo_pattern_destroy(cp);
        }

        Color well(border_color);
        well.darken(0.75f);
        long             b  = long(border);
        cairo_pattern_t *cp = cairo_pattern_create_radial(w - 6, 6, 0.0, w - 6, 6, 2.0 * diag);
        gtk2::add_stop_scaled(cp, 0.0, well, 1.0);
        gtk2::add_stop_scaled(cp, 1.0, well, 0.5);
        cairo_set_source(cr, cp);
        cairo_rectangle(cr, b, b, w - 2 * b, h - 2 * b);
        cairo_fill(cr);
        cairo_pattern_destroy(cp);
    }

    void Gtk2Switch::draw_lever(cairo_t *cr, long w, long h, long pos)
    {
        bool   vertical = angle & O_VERTICAL;
        bool   mirrored = angle & O_MIRRORED;
        // R is half the lever's length divided by cos(15 degrees), about 17.57 for size 24 and
        // aspect 1.4142.
        double R        = size * aspect * 0.5 / cos(ANGLE);
        long   e        = long(border) + 1;
        long   lw = w - 2 * e, lh = h - 2 * e;
        long   len    = (vertical) ? lh : lw;
        long   across = (vertical) ? lw : lh;

        // The lever tilts: the face towards its position is short and steep.
        long a   = long((sin((pos + 1) * ANGLE) - sin(ANGLE)) * R);
        long b   = long((sin((3 - pos) * ANGLE) - sin(ANGLE)) * R);
        // a and b are the edge strips at the two ends, and mid is the fold between the faces. With
        // the R above and border 8, len is 36: pos 0 gives a 0, b 7, mid 14, s1 14 and s2 15; pos
        // 1 gives a 4, b 4 and mid 18; pos 2 gives a 7, b 0 and mid 21.
        long mid = (a + len - b) / 2;
        long s1  = mid - a;
        long s2  = len - b - mid;

        Color c(color);
        float L   = c.lightness();
        // hi1 and hi2 are the brightest levels on either side of the fold; pos shifts 0.2 of
        // lightness from one to the other.
        float hi1 = L + 0.1f * pos;
        float hi2 = L + 0.1f * (2 - pos);
        float lo  = 0.1f * L;

        // Each band runs on to the same far edge and is overpainted by the next, leaving one-pixel
        // steps of a gradient from near lo up to hi1. When a is 0 the loop is skipped, so the
        // division by a never sees zero.
        for (long i = 0; i < a; ++i)
        {
            c.lightness(lo + (hi1 - lo) * (i + 1) / a);
            gtk2::set_source(cr, c);
            fill_band(cr, vertical, e, across, i, a);
        }
        for (long i = 0; i < s1; ++i)
        {
            c.lightness(L + (hi1 - L) * (s1 - i) / s1);
            gtk2::set_source(cr, c);
            fill_band(cr, vertical, e, across, a + i, mid);
        }
        for (long i = 0; i < b; ++i)
        {
            c.lightness(lo + (hi2 - lo) * (i + 1) / b);
            gtk2::set_source(cr, c);
            fill_band(cr, vertical, e, across, len - b, len - i);
        }
        for (long i = 0; i < s2; ++i)
        {
            c.lightness(L + (hi2 - L) * (s2 - i) / s2);
            gtk2::set_source(cr, c);
            fill_band(cr, vertical, e, across, mid, mid + s2 - i);
        }

        // A ring on one face and a bar on the other.
        Color m;
        m.copy(text_color);
        float  Lm     = m.lightness();
        float  d1     = Lm - 0.1f * (2 - pos);
        float  d2     = Lm - 0.1f * pos;
        long   len2   = len - a - b;
        long   q      = len2 / 4;
        long   r      = len2 / 8;
        // k picks the side: the ring lies q * k from mid and the bar the same distance the other
        // way, so its sign swaps the two marks.
        long   k      = (vertical) ? angle - 2 : angle - 1;
        double middle = (vertical) ? w / 2 : h / 2;
        cairo_set_line_width(cr, 2.0);

        m.lightness((mirrored) ? d2 : d1);
        gtk2::set_source(cr, m);
        double ring = e + mid + q * k;
        cairo_new_path(cr);
        if (vertical)
            cairo_arc(cr, middle, ring, r, 0.0, 2.0 * M_PI);
        else
            cairo_arc(cr, ring, middle, r, 0.0, 2.0 * M_PI);
        cairo_stroke(cr);

        m.lightness((mirrored) ? d1 : d2);
        gtk2::set_source(cr, m);
        double bar = e + mid - q * k;
        if (vertical)
        {
            cairo_move_to(cr, middle, bar + r);
            cairo_line_to(cr, middle, bar - r);
        }
        else
        {
            cairo_move_to(cr, bar + r, middle);
            cairo_line_to(cr, bar - r, middle);
        }
        cairo_stroke(cr);
    }

    void Gtk2Switch::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long w, h;
        dimensions(w, h);

        gtk2::set_source(cr, bg_color);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        cairo_translate(cr, (W - w) / 2, (H - h) / 2);

        draw_frame(cr, w, h);

        // An armed switch shows the middle position 1 whether it is on or off; otherwise 0 is off
        // and 2 is on.
        long pos = (state & S_ARMED) ? 1 : (state & S_ON) ? 2 :
                                                            0;
        if (angle & O_MIRRORED)
            pos = 2 - pos;
        draw_lever(cr, w, h, pos);
    }
}
