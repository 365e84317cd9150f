/*
 * Draws a point at two values placed along two axes, and turns drags and wheel notches into port
 * values. draw maps hpos and vpos through Axis::apply and stores the resulting pixel, which
 * mouse_over tests later, so hit testing relies on the last successful placement. A press records
 * the pointer and both values; follow then picks the live pointer or the press point, and
 * apply_motion sends it through Axis::project to the ports. apply_motion does not assign hpos and
 * vpos itself: notify copies them from the ports.
 */
#include <ui/graph/dot.h>

#include <math.h>
#include <metadata/port_list.h>
#include <metadata/units.h>
#include <ui/graph/axis.h>
#include <ui/graph/canvas_coordinate.h>
#include <ui/graph/graph.h>
#include <ui/graph/graph_canvas.h>
#include <ui/graph/mouse_codes.h>
#include <ui/ui_port.h>

#include "attribute_values.h"
#include "graph_colour.h"

namespace urx
{
    static const long  HOVER_RADIUS = 8;
    static const long  INNER_RADIUS = 3;
    static const float PRECISION    = 0.1f;   // speed of a precise drag
    static const float GLOW_RIM     = 0.9f;   // transparency at the rim of the glow
    static const float DB_OFFSET    = 0.025f; // keeps the decibel steps finite near 0

    // The dot starts out not editable, on the axes with index 0 and 1. Its pixel position is (-1,
    // -1) until draw has placed it.
    Dot::Dot(plugin_ui *ui):
        IGraphObject(ui, W_DOT),
        hpos_port(nullptr), vpos_port(nullptr), scroll_port(nullptr),
        hpos(0.0f), vpos(0.0f), center(0), flags(0), basis(0), parallel(1),
        real_x(-1), real_y(-1), hpos_at_press(-1.0f), vpos_at_press(-1.0f),
        press_x(-1), press_y(-1), buttons(0), border(12), padding(4), size(4)
    {
        init_port_colour(colour, this, C_GRAPH_MESH);
    }

    Dot::~Dot()
    {
    }

    void Dot::notify(IUIPort *port)
    {
        // The tests are independent because one port may drive both positions and the colour as
        // well.
        if (port == hpos_port)
            hpos = port->getValue();
        if (port == vpos_port)
            vpos = port->getValue();
        colour.notify(port);
        IGraphObject::notify(port);
    }

    void Dot::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_SIZE:
                read_size(value, size);
                break;
            case A_BORDER:
                read_size(value, border);
                break;
            case A_PADDING:
                read_size(value, padding);
                break;
            case A_BASIS:
                read_size(value, basis);
                break;
            case A_PARALLEL:
                read_size(value, parallel);
                break;
            case A_CENTER:
                read_size(value, center);
                break;
            case A_HPOS:
                read_float(value, hpos);
                break;
            case A_VPOS:
                read_float(value, vpos);
                break;
            case A_HPOS_ID:
                hpos_port = bind_port(value);
                break;
            case A_VPOS_ID:
                vpos_port = bind_port(value);
                break;
            case A_SCROLL_ID:
                scroll_port = bind_port(value);
                break;
            case A_EDITABLE:
                read_flag(value, flags, F_EDITABLE);
                break;
            case A_LED:
                read_flag(value, flags, F_HIGHLIGHT);
                break;
            default:
                // The colour gets the first chance at the remaining attributes; IWidget sees only
                // what it declines.
                if (!colour.set(att, value))
                    IWidget::set(att, value);
                break;
        }
    }

    // Fetches the current port values directly, so the dot need not wait for a notification. A
    // bound port overrides the number given as an attribute.
    void Dot::end()
    {
        if (hpos_port != nullptr)
            hpos = hpos_port->getValue();
        if (vpos_port != nullptr)
            vpos = vpos_port->getValue();
        IGraphObject::end();
    }

    void Dot::draw(IGraphCanvas *canvas)
    {
        if ((!visible) || (graph == nullptr))
            return;

        Axis *base  = graph->axis(basis);
        Axis *along = graph->axis(parallel);
        if ((base == nullptr) || (along == nullptr))
            return;

        float x, y;
        // Both axes add their offsets to this start: centre (200, 100), 50 along a horizontal base
        // and -30 along a vertical second axis give (250, 70).
        canvas->center(center, &x, &y);
        if ((!base->apply(canvas, &x, &y, &hpos, 1)) || (!along->apply(canvas, &x, &y, &vpos, 1)))
            return;
        // Stored for mouse_over. The early returns above leave the previous position in place.
        real_x = canvas_coordinate(x);
        real_y = canvas_coordinate(y);

        const Color &c1 = colour;
        Color        c2(colour);
        c2.alpha(GLOW_RIM);

        if (flags & F_EDITABLE)
        {
            // With the initial border 12 and padding 4, the glow grows from 12 to 16 pixels under
            // the pointer.
            const long r  = long((flags & F_HIGHLIGHT) ? border + padding : border);
            bool       aa = canvas->set_anti_aliasing(true);
            if (r > 0)
                canvas->radial_gradient(real_x, real_y, c1, c2, r);
            canvas->set_anti_aliasing(aa);
            canvas->set_color_rgb(0.0f, 0.0f, 0.0f);
            canvas->circle(real_x, real_y, long(size));
        }
        else if (flags & F_HIGHLIGHT)
        {
            bool aa = canvas->set_anti_aliasing(true);
            if (border > 0)
                canvas->radial_gradient(real_x, real_y, c1, c2, long(border));
            canvas->set_color_rgb(0.0f, 0.0f, 0.0f);
            canvas->circle(real_x, real_y, long(size));
            canvas->set_anti_aliasing(aa);
        }

        // Drawn last, over the black disc: at the initial size of 4, a dark ring one pixel wide
        // remains around it.
        canvas->set_color(colour);
        canvas->circle(real_x, real_y, INNER_RADIUS);
    }

    // Returns whether the pointer is on the dot and only adds bits to result. A dot that is not
    // editable keeps its highlight flag, which an attribute may have set.
    bool Dot::mouse_over(long x, long y, size_t &result)
    {
        if (!(flags & F_EDITABLE))
            return false;

        // The square is taken only within the radius box: the distance to a
        // far pointer (or its square, from 46341 in a 32-bit build) would
        // wrap a long. real_x and real_y lie within the coordinate limit.
        const bool near = (x >= real_x - HOVER_RADIUS) && (x <= real_x + HOVER_RADIUS) &&
            (y >= real_y - HOVER_RADIUS) && (y <= real_y + HOVER_RADIUS);
        // Outside the box the subtraction is skipped; the substitute has no effect, since near is
        // already false.
        const long dx   = near ? x - real_x : HOVER_RADIUS;
        const long dy   = near ? y - real_y : HOVER_RADIUS;
        // The limit of 64 is inclusive: an offset of (5, 6) gives 61 and hits, (6, 6) gives 72 and
        // misses.
        const bool over = visible && near && (dx * dx + dy * dy <= HOVER_RADIUS * HOVER_RADIUS);
        // The flag is toggled only on entering or leaving, so motion within the dot asks for no
        // redraw.
        if (over != bool(flags & F_HIGHLIGHT))
        {
            flags ^= F_HIGHLIGHT;
            result |= MOUSE_REDRAW;
        }
        return over;
    }

    // F_PRECISE records which button began the drag, so it must stay unchanged until the last
    // button is released.
    size_t Dot::drag_button() const
    {
        return (flags & F_PRECISE) ? MCB_RIGHT : MCB_LEFT;
    }

    // The drag counts only while its own button is the sole one held. Pressing a second button
    // restores the values of the press, and releasing that button resumes the drag.
    void Dot::follow(long x, long y)
    {
        if (buttons == (size_t(1) << drag_button()))
            apply_motion(x, y);
        else
            apply_motion(press_x, press_y);
    }

    // Only the first press has to hit the dot; further buttons join a running drag wherever the
    // pointer is.
    size_t Dot::button_press(long x, long y, size_t, size_t button)
    {
        size_t result = 0;
        if (buttons == 0)
        {
            if (!mouse_over(x, y, result))
                return result;
            // Only the left and right buttons start a drag; any other button
            // must not write the values of an old press into the ports.
            if ((button != MCB_LEFT) && (button != MCB_RIGHT))
                return result;

            // The press state and F_PRECISE must be set before follow runs below, since
            // apply_motion reads them.
            press_x       = x;
            press_y       = y;
            hpos_at_press = hpos;
            vpos_at_press = vpos;
            flags |= F_DRAGGING;
            if (button == MCB_RIGHT)
                flags |= F_PRECISE;
        }

        result |= MOUSE_REDRAW | MOUSE_CAPTURE;
        buttons |= size_t(1) << button;
        // On the first press the pointer equals the press point, so a click without motion writes
        // the recorded values back.
        follow(x, y);
        return result;
    }

    size_t Dot::motion(long x, long y, size_t)
    {
        if (buttons != 0)
        {
            follow(x, y);
            return MOUSE_REDRAW | MOUSE_CAPTURE;
        }

        // Keep the capture while over the dot, so that it sees the motion
        // that leaves it.
        size_t result = 0;
        if (mouse_over(x, y, result))
            result |= MOUSE_CAPTURE;
        return result;
    }

    size_t Dot::button_release(long x, long y, size_t, size_t button)
    {
        // Releases that belong to no drag are ignored, such as one after a press beside the dot.
        if ((!(flags & F_DRAGGING)) || (buttons == 0))
            return 0;

        buttons &= ~(size_t(1) << button);
        size_t result = MOUSE_REDRAW;

        if (buttons != 0)
        {
            follow(x, y);
            return result | MOUSE_CAPTURE;
        }

        // The last button to go up decides: the drag button commits the pointer position, another
        // one restores the values of the press.
        if (button == drag_button())
            apply_motion(x, y);
        else
            apply_motion(press_x, press_y);
        // Cleared only now, because drag_button and apply_motion above still depend on it.
        flags &= ~size_t(F_PRECISE);
        // motion skips the hover test while buttons are held, so the highlight is brought up to
        // date here.
        mouse_over(x, y, result);
        return result;
    }

    void Dot::apply_motion(long x, long y)
    {
        IGraphCanvas *canvas = (graph != nullptr) ? graph->canvas() : nullptr;
        Axis         *base   = (graph != nullptr) ? graph->axis(basis) : nullptr;
        Axis         *along  = (graph != nullptr) ? graph->axis(parallel) : nullptr;
        if ((canvas == nullptr) || (base == nullptr) || (along == nullptr))
            return;

        float ex = float(x), ey = float(y);
        // A press at 100 and a pointer at 150 give 105 in a precise drag.
        if (flags & F_PRECISE)
        {
            // In floats: a pointer far from the press would wrap the
            // difference of two longs.
            ex = float(press_x) + (float(x) - float(press_x)) * PRECISION;
            ey = float(press_y) + (float(y) - float(press_y)) * PRECISION;
        }

        // Back at the press coordinate, the exact value of the press returns.
        if (hpos_port != nullptr)
        {
            // Without the recorded value, a click a few pixels beside the dot's centre would pull
            // the dot under the pointer.
            hpos_port->setValue((x == press_x) ? hpos_at_press : base->project(canvas, ex, ey));
            hpos_port->notifyAll();
        }
        // Each port is optional: with one missing, the drag still changes the other value.
        if (vpos_port != nullptr)
        {
            vpos_port->setValue((y == press_y) ? vpos_at_press : along->project(canvas, ex, ey));
            vpos_port->notifyAll();
        }
    }

    // The step of one wheel notch: a tenth with Shift, a quarter more on
    // decibel and logarithmic ports; discrete and integer ports move by one.
    static float scroll_step(const port_t *meta, size_t state)
    {
        // Returns before the Shift test, so Shift does not refine these ports.
        if ((is_discrete_unit(meta->unit)) || (meta->flags & FLAG_INTEGER))
            return 1.0f;

        float step = 1.0f;
        if (state & MCF_SHIFT)
            step *= 0.1f;
        // The factors combine: with Shift the step is 0.025.
        if ((is_decibel_unit(meta->unit)) || (meta->flags & FLAG_LOG))
            step *= 0.25f;
        return step;
    }

    // The value after a signed step d, in the port's own scale.
    static float scrolled_value(const port_t *meta, float max, float v, float d)
    {
        if (is_decibel_unit(meta->unit))
        {
            // The factor of 20 is for amplitude gain, 10 for the other decibel units. At 20, a
            // value of 1 and a step of 0.25 give 1.025 * 10^0.0125 - 0.025, about 1.03.
            const float k = (meta->unit == UNIT_GAIN_AMP) ? 20.0f : 10.0f;
            if (max > 0.0f)
                return powf(10.0f, (k * log10f(v + DB_OFFSET) + d) / k) - DB_OFFSET;
            // Without a positive maximum, the formula runs on the negated value and the result is
            // negated back, which keeps the logarithm's argument positive for values up to zero.
            return -(powf(10.0f, (k * log10f(DB_OFFSET - v) + d) / k) - DB_OFFSET);
        }
        // Truncation drops any fraction toward zero: 2.7 plus 1 becomes 3.
        if (is_discrete_unit(meta->unit))
            return truncf(v + d);
        if (meta->flags & FLAG_LOG)
        {
            // The added 1 keeps the logarithm finite at zero, so a step of 0.25 moves 0 to about
            // 0.28 and 1 to about 1.57.
            if (max > 0.0f)
                return expf(logf(1.0f + v) + d) - 1.0f;
            return -(expf(logf(1.0f - v) + d) - 1.0f);
        }
        return v + d;
    }

    size_t Dot::scroll(long x, long y, size_t state, size_t direction)
    {
        size_t result = 0;
        // The hover test may already have put a redraw bit in result, so the early returns pass
        // result on instead of 0.
        if (!mouse_over(x, y, result))
            return result;
        const port_t *meta = (scroll_port != nullptr) ? scroll_port->metadata() : nullptr;
        if (meta == nullptr)
            return result;

        float d = scroll_step(meta, state);
        // scroll_step gives a positive size; the direction supplies the sign, and directions other
        // than up and down change nothing.
        if (direction == MCD_DOWN)
            d = -d;
        else if (direction != MCD_UP)
            return result;

        float max;
        // Only the maximum is needed: its sign selects the normal or the mirrored curve in
        // scrolled_value.
        get_port_parameters(meta, nullptr, &max, nullptr);
        scroll_port->setValue(scrolled_value(meta, max, scroll_port->getValue(), d));
        scroll_port->notifyAll();
        return result | MOUSE_REDRAW | MOUSE_STOP;
    }
}
