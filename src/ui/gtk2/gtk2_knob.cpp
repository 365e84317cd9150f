/*
 * Draws a rotary knob and turns mouse input into values for a bound port. Two scales are in play:
 * a position from 0 to 1, used for drawing and for clicks on the ring, and the port's own value,
 * used for cap drags and scrolling. Input passes through set_normalized_value() or update_value(),
 * which hand the result to the port and have it notify its listeners. notify() then reads the port
 * back, forces the reading into the range and asks for a redraw. That range comes from the port's
 * metadata and has to be known before the first reading.
 */
#include <ui/gtk2/gtk2_knob.h>

#include <math.h>
#include <gtk/gtk.h>
#include <metadata/port_list.h>
#include <metadata/units.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

#include "gtk2_button_bits.h"
#include "gtk2_cairo_color.h"

namespace urx
{
    using gtk2::BUTTON_LEFT;
    using gtk2::BUTTON_RIGHT;
    using gtk2::button_bit;

    namespace
    {
        // Offset that keeps the logarithm finite at a range start of 0.
        const double LOG_OFFSET  = 0.025;
        // Angles grow clockwise because y grows downward: the scale starts at 120 degrees, passes
        // the top at 270 and ends at 420, the same as 60. This leaves a gap of 60 degrees at the
        // bottom.
        const double SCALE_START = 2.0943952; // 2*pi/3: lower left, clockwise on screen
        const double SCALE_SPAN  = 5.2359877; // 5*pi/3: 300 degrees

        // Doubles as the drag mode: a drag begun on the cap changes the value by steps, one begun
        // on the ring sets it from the pointer's angle.
        enum area_t
        {
            AREA_NONE,
            AREA_CAP,
            AREA_RING
        };

        bool is_decibel(const port_t *p)
        {
            return (p != nullptr) && (is_decibel_unit(p->unit));
        }

        bool is_log(const port_t *p)
        {
            return (p != nullptr) && (p->flags & FLAG_LOG);
        }

        bool is_discrete(const port_t *p)
        {
            return (p != nullptr) && (is_discrete_unit(p->unit));
        }

        // Unlike a discrete unit, this flag only affects the step size in calc_step(); values are
        // not truncated for it.
        bool is_integer(const port_t *p)
        {
            return (p != nullptr) && (p->flags & FLAG_INTEGER);
        }

        // The scale of decibel and logarithmic ports. A range at or below 0
        // uses the mirrored form, so that both stay monotonic and finite.
        double log_forward(double x, bool mirrored)
        {
            return (mirrored) ? -log(LOG_OFFSET - x) : log(x + LOG_OFFSET);
        }

        // Undoes log_forward() for the same flag: 0.1 goes to log(0.125) = -2.079, and exp(-2.079)
        // - 0.025 is 0.1 again.
        double log_inverse(double y, bool mirrored)
        {
            return (mirrored) ? LOG_OFFSET - exp(-y) : exp(y) - LOG_OFFSET;
        }
    }

    Gtk2Knob::Gtk2Knob(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_KNOB, GTK_TYPE_WIDGET),
        size(24), balance(0.0f), buttons(0), value(0.5f), step(0.01f), min(0.0f), max(1.0f),
        last_y(0), drag_mode(AREA_NONE), port(nullptr)
    {
        if (ui != nullptr)
        {
            cap_color.set(ui->theme(), C_KNOB_CAP);
            bg_color.set(ui->theme(), C_BACKGROUND);
        }
        scale_color.init(this, C_KNOB_SCALE, A_SCALE_COLOR,
                         ColorHolder::NO_ATTRIBUTE, ColorHolder::NO_ATTRIBUTE, ColorHolder::NO_ATTRIBUTE,
                         A_SCALE_HUE_ID, A_SCALE_SAT_ID, A_SCALE_LIGHT_ID);
    }

    Gtk2Knob::~Gtk2Knob()
    {
    }

    // Sorts the ends first, so a range with min above max works too. A NaN passes through, as both
    // comparisons fail; fit() replaces it before calling here.
    float Gtk2Knob::limit(float v) const
    {
        float lo = (min < max) ? min : max;
        float hi = (min < max) ? max : min;
        if (v > hi)
            return hi;
        if (v < lo)
            return lo;
        return v;
    }

    // An outside value becomes dflt, not the nearest end: in a range of 0 to 1 with a dflt of 0.5,
    // a reading of 7 gives 0.5. dflt may itself lie outside, hence the final limit().
    float Gtk2Knob::fit(float v, float dflt) const
    {
        float lo = (min < max) ? min : max;
        float hi = (min < max) ? max : min;
        // A NaN from the port counts as outside.
        if (!((v >= lo) && (v <= hi)))
            v = dflt;
        return limit(v);
    }

    void Gtk2Knob::notify(IUIPort *p)
    {
        Gtk2CustomWidget::notify(p);

        // Both sources are checked without an early return, since one port may drive the scale
        // colour and the value.
        bool redraw = scale_color.notify(p);
        if ((p != nullptr) && (p == port))
        {
            value           = min;
            const port_t *m = p->metadata();
            if (m != nullptr)
                value = fit(p->getValue(), m->start);
            redraw = true;
        }

        if (redraw)
            markRedraw();
    }

    void Gtk2Knob::set(widget_attribute_t att, const char *text)
    {
        switch (att)
        {
            case A_SIZE:
            {
                int64_t v;
                if (parse_int(text, &v))
                    size = size_t(v);
                break;
            }
            case A_COLOR:
                if (ui != nullptr)
                    cap_color.set(ui->theme(), text);
                break;
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), text);
                break;
            case A_ID:
                port = (ui != nullptr) ? ui->port(text) : nullptr;
                if (port == nullptr)
                    break;
                port->bind(this);
                // The range must be in place before notify() runs, because fit() checks the
                // reading against it. With the initial range of 0 to 1, a reading of 20 from a
                // port of 0 to 100 would be replaced by the start value.
                apply_metadata_params(port->metadata());
                notify(port);
                break;
            case A_BALANCE:
            {
                float v;
                // A position on the scale and not a port value, so it is held between 0 and 1; 0.5
                // puts the origin of the coloured sector at the top.
                if (parse_float(text, &v))
                    balance = (v < 0.0f) ? 0.0f : (v > 1.0f) ? 1.0f :
                                                               v;
                break;
            }
            default:
                if (!scale_color.set(att, text))
                    Gtk2CustomWidget::set(att, text);
                break;
        }
    }

    void Gtk2Knob::apply_metadata_params(const port_t *p)
    {
        if (p == nullptr)
        {
            step  = 0.01f;
            min   = 0.0f;
            max   = 1.0f;
            value = (value < 0.0f) ? 0.0f : (value > 1.0f) ? 1.0f :
                                                             value;
            return;
        }

        min = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
        if (is_decibel(p))
        {
            max  = (p->flags & FLAG_UPPER) ? p->max : 4.0f;
            // For these ports step counts decibels, while min and max are plain gains.
            step = (p->flags & FLAG_STEP) ? p->step : 0.1f;
        }
        else if (is_discrete(p))
        {
            max = (p->flags & FLAG_UPPER) ? p->max : 1.0f;
            // The number of items overrides FLAG_UPPER: 4 items from a min of 0 give a max of 3.
            if (p->unit == UNIT_ENUM)
                max = min + float(list_size(p->items)) - 1.0f;
            // A step that truncates to 0 would make the knob stand still, so it becomes 1.
            int32_t n = (p->flags & FLAG_STEP) ? truncate_value(p->step) : 1;
            step      = (n != 0) ? float(n) : 1.0f;
        }
        else
        {
            max  = (p->flags & FLAG_UPPER) ? p->max : 1.0f;
            step = (p->flags & FLAG_STEP) ? p->step : 0.01f;
        }

        value = fit(value, p->start);
    }

    // The reverse of set_normalized_value(). Without metadata the range is 0 to 1, so value
    // already is the position.
    float Gtk2Knob::get_normalized_value()
    {
        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        if (p == nullptr)
            return value;

        // A range of one point (an enumeration with one item) sits at the start.
        double t;
        if ((is_decibel(p)) || (is_log(p)))
        {
            bool   mirrored = max <= 0.0f;
            // For a range of 0 to 1 and a value of 0.1, lo is log(0.025) = -3.689 and span is
            // 3.714, so t = (-2.079 + 3.689) / 3.714 = 0.433. Small values thus get far more of
            // the scale than on a linear one.
            double lo       = log_forward(min, mirrored);
            double span     = log_forward(max, mirrored) - lo;
            t               = (span != 0.0) ? (log_forward(value, mirrored) - lo) / span : 0.0;
        }
        else
        {
            double span = double(max) - double(min);
            t           = (span != 0.0) ? (double(value) - double(min)) / span : 0.0;
        }
        return float(t);
    }

    void Gtk2Knob::set_normalized_value(float t)
    {
        t = (t < 0.0f) ? 0.0f : (t > 1.0f) ? 1.0f :
                                             t;

        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        if (p == nullptr)
        {
            // This path tells no port, so it has to ask for the redraw itself.
            value = min + (max - min) * t;
            markRedraw();
            return;
        }

        float x;
        if ((is_decibel(p)) || (is_log(p)))
        {
            bool   mirrored = max <= 0.0f;
            double lo       = log_forward(min, mirrored);
            double hi       = log_forward(max, mirrored);
            float  y        = float(lo + (hi - lo) * t);
            x               = float(log_inverse(y, mirrored));
        }
        else if (is_discrete(p))
            x = truncf(min + (max - min) * t);
        else
            x = min + (max - min) * t;

        // Float rounding in the logarithm can carry x just past an end, so it is limited before
        // the port sees it. Discrete values were truncated: with 0 to 3, half the scale gives 1,
        // and 3 comes only at the very end.
        value = limit(x);
        port->setValue(value);
        port->notifyAll();
    }

    // d counts steps, as calc_step() returns them; the multiplication turns it into a change in
    // the unit of step.
    void Gtk2Knob::update_value(float d)
    {
        d *= step;
        double x = value;

        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        if (p == nullptr)
        {
            x += d;
            value = (x < min) ? min : (x > max) ? max :
                                                  float(x);
            if (port != nullptr)
            {
                port->setValue(value);
                port->notifyAll();
            }
            else
                markRedraw();
            return;
        }

        bool mirrored = max <= 0.0f;
        if (is_decibel(p))
        {
            // d is a change in decibels.
            double k = (p->unit == UNIT_GAIN_AMP) ? 20.0 : 10.0;
            // Shifts the level by d: from x = 1 with k = 20 and d = 6, 1.025 * 10^0.3 - 0.025
            // gives 2.02. The mirrored form works on the distance below 0, where a smaller
            // distance is a higher value, so d is subtracted.
            if (mirrored)
                x = LOG_OFFSET - pow(10.0, (k * log10(LOG_OFFSET - x) - d) / k);
            else
                x = pow(10.0, (k * log10(x + LOG_OFFSET) + d) / k) - LOG_OFFSET;
        }
        else if (is_discrete(p))
            x = truncf(float(x) + d);
        else if (is_log(p))
        {
            // From x = 1, a d of 0.1 gives 2 * e^0.1 - 1 = 1.21. The offset of 1 lets a value at 0
            // still move by about d.
            if (mirrored)
                x = 1.0 - exp(log(1.0 - x) - d);
            else
                x = exp(log(1.0 + x) + d) - 1.0;
        }
        else
            x += d;

        // The member value is not set here; notify() takes it from the port.
        port->setValue(limit(float(x)));
        port->notifyAll();
    }

    float Gtk2Knob::calc_step(bool fine)
    {
        float s = (fine) ? 1.0f : 10.0f;

        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        if (p == nullptr)
            return s;

        if ((is_discrete(p)) || (is_integer(p)))
        {
            // Caps the step at about a hundredth of the range, so that a few pixels do not cross a
            // short one. For 0 to 500 the coarse 10 becomes 5. For 0 to 10, r is 0.1, which
            // truncates to 0 and is raised to 1, or to 0.25 in fine mode.
            float r = fabsf(max - min) / 100.0f;
            if (s > r)
            {
                int32_t n = truncate_value(r);
                s         = (n != 0) ? float(n) : 1.0f;
                if (fine)
                    s *= 0.25f;
            }
        }
        else if ((is_decibel(p)) || (is_log(p)))
            s *= 0.1f;

        return s;
    }

    // Compares squared distances with the same radii that draw() uses, so the two must change
    // together. At size 24 the cap reaches out to 13 pixels and the ring runs from 15 to 20; the
    // strip between them belongs to neither.
    long Gtk2Knob::check_mouse_over(long x, long y)
    {
        long dx = x - long(width / 2);
        long dy = y - long(height / 2);
        long d2 = dx * dx + dy * dy;
        long r0 = long(size / 2) + 1;
        long r1 = r0 + 2;
        long r2 = r1 + 5;

        if (d2 <= r0 * r0)
            return AREA_CAP;
        if ((d2 >= r1 * r1) && (d2 <= r2 * r2))
            return AREA_RING;
        return AREA_NONE;
    }

    void Gtk2Knob::on_click(long x, long y)
    {
        double dx = double(x - long(width / 2));
        double dy = double(long(height / 2) - y);
        double d  = sqrt(dx * dx + dy * dy);
        // The exact centre has no angle, and the division below needs a d above 0.
        if (d <= 0.0)
            return;

        double a = asin(dy / d);
        if (a < -M_PI / 3.0)
        {
            // The gap below the scale: the nearer end.
            set_normalized_value((dx > 0.0) ? 1.0f : 0.0f);
            return;
        }
        // asin() covers the right half only. Reflecting a point on the left takes a up to 4*pi/3,
        // the start of the scale.
        if (dx < 0.0)
            a = M_PI - a;
        // Here angles run counterclockwise, hence the "1 -". The top, pi/2, gives 1 - (5*pi/6) /
        // (5*pi/3) = 0.5; the lower right, -pi/3, gives 1.
        set_normalized_value(float(1.0 - (a + M_PI / 3.0) / (5.0 * M_PI / 3.0)));
    }

    void Gtk2Knob::button_press(long x, long y, size_t, size_t button)
    {
        // Only the first button of a gesture picks the area; one pressed later does not change
        // what is being dragged.
        if ((buttons == 0) && ((button == BUTTON_LEFT) || (button == BUTTON_RIGHT)))
        {
            long area = check_mouse_over(x, y);
            if (area != AREA_NONE)
                drag_mode = area;
        }
        buttons |= button_bit(button);
        last_y = y;
    }

    void Gtk2Knob::button_double_press(long x, long y, size_t, size_t)
    {
        if (check_mouse_over(x, y) == AREA_NONE)
            return;
        if (port == nullptr)
        {
            markRedraw();
            return;
        }
        const port_t *p = port->metadata();
        port->setValue((p != nullptr) ? p->start : 0.0f);
        port->notifyAll();
    }

    void Gtk2Knob::button_release(long x, long y, size_t, size_t button)
    {
        // Cleared first, so that buttons is 0 once the last button is up; the drag lasts until
        // then.
        buttons &= ~button_bit(button);
        last_y = y;
        if (buttons != 0)
            return;
        if ((drag_mode == AREA_RING) && (button == BUTTON_LEFT))
            on_click(x, y);
        drag_mode = AREA_NONE;
    }

    void Gtk2Knob::motion(long x, long y, size_t)
    {
        const size_t dragging = button_bit(BUTTON_LEFT) | button_bit(BUTTON_RIGHT);
        if ((drag_mode == AREA_CAP) && (buttons & dragging))
        {
            float s = calc_step(buttons & button_bit(BUTTON_RIGHT));
            // Each event applies just the pixels moved since the one before, so last_y has to
            // follow at once.
            update_value(float(last_y - y) * s); // upward raises the value
            last_y = y;
        }
        else if ((drag_mode == AREA_RING) && (buttons & button_bit(BUTTON_LEFT)))
            on_click(x, y);
    }

    void Gtk2Knob::scroll(long, long, size_t state, size_t direction)
    {
        float s = calc_step(state & GDK_SHIFT_MASK);
        if (direction == GDK_SCROLL_UP)
            update_value(s);
        else if (direction == GDK_SCROLL_DOWN)
            update_value(-s);
    }

    void Gtk2Knob::resize(size_t &w, size_t &h)
    {
        // The ticks reach size / 2 + 9 pixels from the centre, so 10 on each side hold them with
        // one to spare.
        w = size + 20;
        h = size + 20;
    }

    // Paints from the outside in, each layer covering the middle of the last. The sectors can
    // therefore be full wedges from the centre, which the discs then cut down to a ring.
    void Gtk2Knob::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long S = long(size);

        gtk2::set_source(cr, bg_color);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);

        cairo_translate(cr, W / 2, H / 2);
        long   half = S / 2;
        long   r0   = S / 2 + 1;
        long   r1   = r0 + 2;
        long   r2   = r1 + 5;
        double t    = get_normalized_value();
        double aV   = SCALE_START + t * SCALE_SPAN;
        double aB   = SCALE_START + balance * SCALE_SPAN;

        // Track, then the sector between the balance point and the value.
        Color track(scale_color);
        track.blend(0.0f, 0.0f, 0.0f, 0.75f);
        gtk2::set_source(cr, track);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, r2, SCALE_START, SCALE_START + SCALE_SPAN);
        cairo_close_path(cr);
        cairo_fill(cr);

        gtk2::set_source(cr, scale_color);
        cairo_move_to(cr, 0, 0);
        // cairo_arc() runs toward growing angles and adds full turns to an end below the start.
        // With the larger angle first, the sector would cover the rest of the circle instead.
        if (balance > t)
            cairo_arc(cr, 0, 0, r2, aV, aB);
        else
            cairo_arc(cr, 0, 0, r2, aB, aV);
        cairo_close_path(cr);
        cairo_fill(cr);

        gtk2::set_source(cr, bg_color);
        gtk2::fill_disc(cr, r1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        gtk2::fill_disc(cr, r0);

        // 21 ticks; odd ones stop 3 pixels short of the gap.
        gtk2::set_source(cr, bg_color);
        cairo_set_line_width(cr, 1.0);
        for (long i = 0; i <= 20; ++i)
        {
            double a = SCALE_START + i * SCALE_SPAN / 20.0;
            double c = cos(a), s = sin(a);
            double ri = r1 + 3 * (i % 2);
            cairo_move_to(cr, (r2 + 1) * c, (r2 + 1) * s);
            cairo_line_to(cr, ri * c, ri * s);
        }
        cairo_stroke(cr);

        // The cap in layers lit from the lower right, each with the pointer.
        Color pointer;
        if (ui != nullptr)
            ui->theme().getColor(C_LABEL_TEXT, &pointer);
        // Size 24 gives 3 layers with radii 12, 11 and 10 and f = 1/3, 2/3 and 1; knobs under 16
        // still get 2.
        long   n  = (S / 8 <= 1) ? 2 : S / 8;
        long   r  = half;
        double cv = cos(aV), sv = sin(aV);
        for (long k = 1; k <= n; ++k)
        {
            double           f  = double(k) / double(n);
            // The gradient is centred at (r, -r), above and to the right, since y grows downward.
            cairo_pattern_t *cp = cairo_pattern_create_radial(r, -r, half, r, -r, 4 * half);
            gtk2::add_stop_scaled(cp, 0.0, cap_color, f);
            gtk2::add_stop_scaled(cp, 1.0, cap_color, f * 0.05);
            cairo_set_source(cr, cp);
            gtk2::fill_disc(cr, r);
            cairo_pattern_destroy(cp);

            cairo_set_line_width(cr, 3.0);
            gtk2::set_source_scaled(cr, pointer, f);
            // The next, smaller disc paints over this line except for its outer end, so the last
            // layer supplies most of the visible pointer.
            cairo_move_to(cr, 0.25 * half * cv, 0.25 * half * sv);
            cairo_line_to(cr, r * cv, r * sv);
            cairo_stroke(cr);

            r = (r > 1) ? r - 1 : 0;
        }
    }
}
