/*
 * Draws a square push button and turns mouse gestures into values of a port. The mouse handlers
 * keep the set of held buttons and the pressed state, and a completed gesture goes through
 * on_click() and next_value() to the port. The new value comes back through notify() and
 * set_value(), which also decides whether the button shows as on. The port's metadata selects the
 * behaviour: a trigger acts on press and on release, while a switch or an enumeration steps once
 * on release.
 */
#include <ui/gtk2/gtk2_button.h>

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
    using gtk2::button_bit;

    namespace
    {
        // The square of half-side a centred on the origin, corners rounded by k.
        void rounded_square(cairo_t *cr, double a, double k)
        {
            cairo_move_to(cr, k - a, -a);
            cairo_line_to(cr, a - k, -a);
            // Both control points sit on the corner itself, which pulls the curve towards it; k is
            // how far from the corner the rounding begins.
            cairo_curve_to(cr, a, -a, a, -a, a, k - a);
            cairo_line_to(cr, a, a - k);
            cairo_curve_to(cr, a, a, a, a, a - k, a);
            cairo_line_to(cr, k - a, a);
            cairo_curve_to(cr, -a, a, -a, a, -a, a - k);
            cairo_line_to(cr, -a, k - a);
            cairo_curve_to(cr, -a, -a, -a, -a, k - a, -a);
        }

        // One side of the glow: a triangle from the origin faded outwards.
        void glow_side(cairo_t *cr, const Color &c, double gx0, double gy0, double gx1, double gy1,
                       double px0, double py0, double px1, double py1)
        {
            cairo_pattern_t *cp = cairo_pattern_create_linear(gx0, gy0, gx1, gy1);
            gtk2::add_stop(cp, 0.0, c, 0.5);
            gtk2::add_stop(cp, 1.0, c, 0.0);
            cairo_set_source(cr, cp);
            // The triangle reaches to the origin, but its inner part is covered when the face is
            // drawn afterwards.
            cairo_move_to(cr, px0, py0);
            cairo_line_to(cr, px1, py1);
            cairo_line_to(cr, 0, 0);
            cairo_close_path(cr);
            cairo_fill(cr);
            // cairo holds its own reference to the source, so ours can be dropped here.
            cairo_pattern_destroy(cp);
        }
    }

    Gtk2Button::Gtk2Button(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_BUTTON, GTK_TYPE_WIDGET),
        port(nullptr), size(18), state(0), buttons(0), value(0.0f)
    {
        if (ui != nullptr)
        {
            color.set(ui->theme(), C_BUTTON_FACE);
            bg_color.set(ui->theme(), C_BACKGROUND);
        }
    }

    Gtk2Button::~Gtk2Button()
    {
    }

    void Gtk2Button::set(widget_attribute_t att, const char *text)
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
            case A_COLOR:
                if (ui != nullptr)
                    color.set(ui->theme(), text);
                break;
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), text);
                break;
            case A_LED:
                state = (parse_bool(text)) ? state | S_LED : state & ~size_t(S_LED);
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

    void Gtk2Button::end()
    {
        Gtk2CustomWidget::end();
        // The attributes have been read by now, so the button can take its first value from the
        // port.
        if (port != nullptr)
            set_value(port->getValue());
    }

    void Gtk2Button::notify(IUIPort *p)
    {
        Gtk2CustomWidget::notify(p);
        if ((p == nullptr) || (p != port))
            return;
        set_value(p->getValue());
        markRedraw();
    }

    // An enumeration is never a trigger, even with the flag set, so that a click steps through its
    // items once and not twice.
    bool Gtk2Button::is_trigger()
    {
        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        return (p != nullptr) && (p->flags & FLAG_TRIGGER) && (p->unit != UNIT_ENUM);
    }

    float Gtk2Button::next_value(bool down)
    {
        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        if (p == nullptr)
            return (value >= 0.5f) ? 0.0f : 1.0f;

        bool is_enum = p->unit == UNIT_ENUM;
        // A press leaves switches and enumerations unchanged; their value moves on release.
        if ((down) && ((is_enum) || (!(p->flags & FLAG_TRIGGER))))
            return value;

        float lo   = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
        float hi   = (p->flags & FLAG_UPPER) ? p->max : lo + 1.0f;
        float step = (p->flags & FLAG_STEP) ? p->step : 1.0f;
        // The list length sets the upper end: 3 items from a minimum of 0 give 2, so clicks run 0,
        // 1, 2 and back to 0.
        if ((is_enum) && (p->items != nullptr))
            hi = float(list_size(p->items)) + p->min - 1.0f;

        float v = value + step;
        // Stepping past one end wraps to the other; the second test serves negative steps. A
        // trigger from 0 to 1 thus goes to 1 on press and back to 0 on release.
        if (v > hi)
            return lo;
        if (v < lo)
            return hi;
        return v;
    }

    void Gtk2Button::set_value(float v)
    {
        const port_t *p = (port != nullptr) ? port->metadata() : nullptr;
        if (p == nullptr)
        {
            value = (v >= 0.5f) ? 1.0f : 0.0f;
            state = (value >= 0.5f) ? state | S_ON : state & ~size_t(S_ON);
            return;
        }

        value    = v;
        float lo = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
        float hi = (p->flags & FLAG_UPPER) ? p->max : lo + 1.0f;
        // Just a plain switch at its upper limit shows as on; triggers and enumerations do not
        // keep a lit state.
        bool  on = (p->unit != UNIT_ENUM) && (!(p->flags & FLAG_TRIGGER)) && (value == hi);
        state    = (on) ? state | S_ON : state & ~size_t(S_ON);
    }

    void Gtk2Button::on_click(bool down)
    {
        float v = next_value(down);
        // The member value is not written here: it follows when the port notifies its listeners,
        // this button among them.
        if ((v == value) || (port == nullptr))
            return;
        port->setValue(v);
        port->notifyAll();
    }

    // The button is centred in the widget and its edges count as inside: a size of 18 in a width
    // of 24 covers x from 3 to 21. The signed casts matter when the widget is smaller than the
    // button.
    bool Gtk2Button::check_mouse_over(long x, long y)
    {
        long left = (long(width) - long(size)) / 2;
        long top  = (long(height) - long(size)) / 2;
        return (x >= left) && (x <= left + long(size)) && (y >= top) && (y <= top + long(size));
    }

    void Gtk2Button::update_pressed(bool pressed)
    {
        // Acting on changes alone keeps repeated motion events from firing a trigger again and
        // again.
        if (pressed == bool(state & S_PRESSED))
            return;
        state ^= S_PRESSED;
        if (is_trigger())
            on_click(pressed);
        markRedraw();
    }

    void Gtk2Button::button_press(long x, long y, size_t, size_t button)
    {
        // Taken before the new button is added, so it tells whether this press starts a gesture.
        bool held = buttons != 0;
        buttons |= button_bit(button);
        if (state & S_OUTSIDE)
            return;
        bool over = check_mouse_over(x, y);
        // A gesture that starts outside is ignored as a whole, even if the pointer later moves
        // over the button.
        if ((!held) && (!over))
        {
            state |= S_OUTSIDE;
            return;
        }
        // A second button pressed while the left one is held ends the pressed state, and for a
        // trigger that counts as a release.
        update_pressed((buttons == button_bit(BUTTON_LEFT)) && (over));
    }

    void Gtk2Button::motion(long x, long y, size_t)
    {
        if (state & S_OUTSIDE)
            return;
        // Dragging off the button lets it up and dragging back presses it again, which a trigger
        // reports each time.
        update_pressed((buttons == button_bit(BUTTON_LEFT)) && (check_mouse_over(x, y)));
    }

    void Gtk2Button::button_release(long x, long y, size_t, size_t button)
    {
        buttons &= ~button_bit(button);

        // A press that began outside is ignored until the last button goes up.
        if (state & S_OUTSIDE)
        {
            if (buttons == 0)
                state &= ~size_t(S_OUTSIDE);
            return;
        }

        // The left button alone over the button presses it, as in motion.
        bool pressed = (buttons == button_bit(BUTTON_LEFT)) && (check_mouse_over(x, y));
        // A drag off the button has already cleared S_PRESSED through motion(), so letting go out
        // there returns here without a click.
        if (pressed == bool(state & S_PRESSED))
            return;

        state ^= S_PRESSED;
        // Releasing another button while the left one stays down over the button can turn pressed
        // on; the test for no held buttons keeps a switch from clicking then.
        if (is_trigger())
            on_click(pressed);
        else if (buttons == 0)
        {
            // The flip gives a button without a port its on and off look; with a port, set_value()
            // derives the bit from the value that comes back.
            state ^= S_ON;
            on_click(false);
        }
        markRedraw();
    }

    void Gtk2Button::resize(size_t &w, size_t &h)
    {
        // A LED needs room for its glow: a size of 18 asks for 18 + 4 + 2 = 24, a plain button for
        // 20.
        size_t e = (state & S_LED) ? size / 4 + 2 : 2;
        w        = size + e;
        h        = size + e;
    }

    void Gtk2Button::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long s = long(size);

        gtk2::set_source(cr, bg_color);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        // From here on the origin is the middle of the widget, as rounded_square() and glow_side()
        // expect.
        cairo_translate(cr, W / 2, H / 2);
        double diag = sqrt(double(W * W + H * H));

        // For a size of 18 this gives r = 9, c = 3 and q = 4. The black outline below is one unit
        // larger than the face.
        long r = s / 2;
        long c = s / 16 + 2;
        long q = s / 4;

        cairo_set_source_rgb(cr, 0, 0, 0);
        rounded_square(cr, r + 1, c + 1);
        cairo_fill(cr);

        bool pressed = state & S_PRESSED;
        bool on      = state & S_ON;
        long n       = c + 1;
        // Pressed goes before on: both shrink the face by one, pressed also tightens the corners,
        // and on uses one layer less.
        if (pressed)
        {
            r -= 1;
            c -= 1;
        }
        else if (on)
        {
            n = c;
            r -= 1;
        }

        float L   = color.lightness();
        bool  led = state & S_LED;
        if (led)
        {
            const port_t *p   = (port != nullptr) ? port->metadata() : nullptr;
            // A trigger has no lasting on state, so its LED lights while it is pressed.
            bool          lit = ((p != nullptr) && (p->flags & FLAG_TRIGGER)) ? pressed : on;
            if (lit)
            {
                // The glow fades over l units from the edge of the face, 3 for a size of 18, and
                // is drawn before the face so that it shows just around it. An unlit LED halves
                // the lightness instead.
                long l = q - 1;
                glow_side(cr, color, 0, -r, 0, -r - l, -q - r, -q - r, q + r, -q - r);
                glow_side(cr, color, 0, r, 0, r + l, q + r, q + r, -q - r, q + r);
                glow_side(cr, color, -r, 0, -r - l, 0, -q - r, -q - r, -q - r, q + r);
                glow_side(cr, color, r, 0, r + l, 0, q + r, q + r, q + r, -q - r);
            }
            else
                L *= 0.5f;
        }

        // Face: layers growing lighter inwards, lit from the upper right
        // when up, from the lower left when down or on.
        bool sunk = (pressed) || (on);
        // Each layer is one unit smaller than the last: with n = 4 and L = 0.8 the lightness runs
        // 0.2, 0.4, 0.6, 0.8. The half-side stops at 0 for very small buttons.
        for (long k = 1; k <= n; ++k)
        {
            Color f(color);
            f.lightness(k * L / n);
            cairo_pattern_t *cp = (sunk) ?
                cairo_pattern_create_radial(-r, r, r / 2, -r, r, 8 * r) :
                cairo_pattern_create_radial(r, -r, 2 * r, r, -r, 8 * r);
            gtk2::add_stop(cp, 0.0, f);
            gtk2::add_stop_scaled(cp, 1.0, f, 0.1);
            cairo_set_source(cr, cp);
            rounded_square(cr, r, c);
            cairo_fill(cr);
            cairo_pattern_destroy(cp);
            r = (r > 0) ? r - 1 : 0;
        }

        // The cap covers what the layers left inside, using the r they ended with, and blends from
        // the LED colour towards white.
        if (led)
        {
            Color f(color);
            f.lightness(L);
            cairo_pattern_t *cp = cairo_pattern_create_radial(-r, r, diag * 0.25, 0, 0, diag * 0.8);
            gtk2::add_stop(cp, 0.0, f);
            cairo_pattern_add_color_stop_rgb(cp, 1.0, 1.0, 1.0, 1.0);
            cairo_set_source(cr, cp);
            rounded_square(cr, r, c);
            cairo_fill(cr);
            cairo_pattern_destroy(cp);
        }
    }
}
