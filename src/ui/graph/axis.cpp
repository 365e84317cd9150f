/*
 * Maps values to canvas positions along a directed line through a centre, and maps pointer
 * positions back to values. The direction is the unit vector dx, dy; the range comes from a bound
 * port or from min and max. apply and project both start in room, which yields the centre, the
 * length in pixels and the magnitudes of the range ends, and then use the same linear or
 * logarithmic scale in opposite directions. A change to the scale in one of them must be matched
 * in the other.
 */
#include <ui/graph/axis.h>

#include <math.h>
#include <dsp/dsp.h>
#include <ui/graph/geometry.h>
#include <ui/graph/graph_canvas.h>
#include <ui/ui_port.h>

#include "attribute_values.h"
#include "graph_colour.h"

namespace urx
{
    // Magnitudes below this are drawn at this floor on a logarithmic axis.
    static const float LOG_FLOOR = 1e-8f;

    Axis::Axis(plugin_ui *ui):
        IGraphObject(ui, W_AXIS),
        flags(F_BASIS), dx(1.0f), dy(0.0f), min(-1.0f), max(1.0f),
        width(1), center(0), port(nullptr)
    {
        init_theme_colour(colour, this, C_GRAPH_AXIS, A_COLOR);
    }

    Axis::~Axis()
    {
    }

    // Reads the port at each call, so the range follows it. With port metadata and F_MIN set, min
    // is a factor: min -0.5 and a port value of 4 give -2. Without metadata, min is itself the
    // range end.
    float Axis::actualMin()
    {
        const port_t *meta = (port != nullptr) ? port->metadata() : nullptr;
        if (meta == nullptr)
            return min;
        return (flags & F_MIN) ? port->getValue() * min : meta->min;
    }

    float Axis::actualMax()
    {
        const port_t *meta = (port != nullptr) ? port->metadata() : nullptr;
        if (meta == nullptr)
            return max;
        return (flags & F_MAX) ? port->getValue() * max : meta->max;
    }

    bool Axis::isBasis()
    {
        return flags & F_BASIS;
    }

    // On false, length, a and b are left unset, so callers must return before reading them.
    bool Axis::room(IGraphCanvas *canvas, float &cx, float &cy, float &length, float &a, float &b)
    {
        canvas->center(center, &cx, &cy);

        float la, lb, lc, x1, y1, x2, y2;
        if (!locate_line2d(dx, dy, cx, cy, la, lb, lc))
            return false;
        if (!clip_line2d(la, lb, lc, float(canvas->left()), float(canvas->right()),
                         float(canvas->top()), float(canvas->bottom()), x1, y1, x2, y2))
            return false;

        const float d1 = distance2d(cx, cy, x1, y1);
        const float d2 = distance2d(cx, cy, x2, y2);
        // The longer side sets the scale: with line ends 100 and 300 pixels from the centre,
        // length is 300.
        length         = (d1 > d2) ? d1 : d2;
        a              = fabsf(actualMin());
        b              = fabsf(actualMax());
        return true;
    }

    // The span of a logarithmic axis; the range ends are floored first.
    static float log_span(float &a, float &b)
    {
        // The ends arrive as magnitudes, so of the ordinary numbers only zero is replaced here;
        // otherwise the quotient or its logarithm would not be finite.
        if (a <= 0.0f)
            a = LOG_FLOOR;
        if (b <= 0.0f)
            b = LOG_FLOOR;
        return (a > b) ? logf(a / b) : logf(b / a);
    }

    // Adds offsets to x and y instead of overwriting them, so the caller must preset the centre
    // and can apply several axes in turn. Each failing return comes before the first write.
    bool Axis::apply(IGraphCanvas *canvas, float *x, float *y, const float *v, size_t count)
    {
        float cx, cy, length, a, b;
        if (!room(canvas, cx, cy, length, a, b))
            return false;

        if (flags & F_LOGARITHMIC)
        {
            // The lower end a sits at the centre.
            const float k = log_span(a, b);
            // Equal magnitudes have no logarithmic span; the initial range of -1 to 1 is such a
            // case.
            if (k == 0.0f)
                return false;
            const float norm = length / k;
            // log_span must run first, because it floors a, which is the divisor here. With a 10,
            // b 1000 and length 200, the value 100 lands 100 pixels out, halfway.
            dsp::axis_apply_log(x, y, v, 1.0f / a, norm * dx, norm * dy, count);
        }
        else
        {
            // Value 0 sits at the centre, the larger magnitude at the edge.
            const float k = (a > b) ? a : b;
            if (k == 0.0f)
                return false;
            // With a 24, b 12 and length 300, one unit is 12.5 pixels, so -12 lies 150 pixels
            // against the direction.
            const float norm = length / k;
            dsp::add_multiplied(x, v, norm * dx, count);
            dsp::add_multiplied(y, v, norm * dy, count);
        }

        dsp::saturate(x, count);
        dsp::saturate(y, count);
        return true;
    }

    float Axis::project(IGraphCanvas *canvas, float x, float y)
    {
        float cx, cy, length, a, b;
        if (!room(canvas, cx, cy, length, a, b))
            return 0.0f;

        // Signed distance from the centre along the axis; the inverse of
        // apply, so that a dragged point stays under the pointer.
        const float p = (x - cx) * dx + (y - cy) * dy;

        if (flags & F_LOGARITHMIC)
        {
            const float k = log_span(a, b);
            if (k == 0.0f)
                return actualMin();
            // With a 10, b 1000, length 200 and p 100, this gives back 100.
            return a * expf(p * k / length);
        }

        const float k = (a > b) ? a : b;
        if (k == 0.0f)
            return actualMin();
        return p * k / length;
    }

    bool Axis::parallel(float x, float y, float &a, float &b, float &c)
    {
        return locate_line2d(dx, dy, x, y, a, b, c);
    }

    bool Axis::angle(float x, float y, float phi, float &a, float &b, float &c)
    {
        const float s  = sinf(phi);
        const float co = cosf(phi);
        // The direction is rotated by phi radians: (1, 0) with phi of half pi becomes (0, 1).
        return locate_line2d(dx * co - dy * s, dx * s + dy * co, x, y, a, b, c);
    }

    void Axis::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_WIDTH:
                read_size(value, width);
                break;
            case A_COLOR:
                colour.set(att, value);
                break;
            case A_ID:
                port = bind_port(value);
                break;
            case A_ANGLE:
            {
                double turn;
                if (parse_double(value, &turn))
                {
                    // The text counts in units of pi, so 0.5 gives about (0, 1). Cosine and sine
                    // keep the vector at length one, which project needs for its distance.
                    dx = float(cos(turn * M_PI));
                    dy = float(sin(turn * M_PI));
                }
                break;
            }
            case A_MIN:
                read_float(value, min);
                flags |= F_MIN;
                break;
            case A_MAX:
                read_float(value, max);
                flags |= F_MAX;
                break;
            case A_BASIS:
                read_flag(value, flags, F_BASIS);
                break;
            case A_CENTER:
                read_size(value, center);
                break;
            case A_LOGARITHMIC:
                read_flag(value, flags, F_LOGARITHMIC);
                break;
            default:
                IWidget::set(att, value);
                break;
        }
    }

    void Axis::draw(IGraphCanvas *canvas)
    {
        if (!visible)
            return;

        float cx, cy, a, b, c;
        canvas->center(center, &cx, &cy);
        if (!locate_line2d(dx, dy, cx, cy, a, b, c))
            return;

        canvas->set_color(colour);
        canvas->set_line_width(width);
        canvas->line(a, b, c);
    }
}
