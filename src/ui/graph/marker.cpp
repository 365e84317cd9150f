/*
 * Draws a straight line across the whole canvas at a place given by a value on one axis. draw()
 * starts at a center, applies the value on the basis axis and the offset on the parallel axis,
 * then asks the parallel axis for the line through that point. The value comes from the bound port
 * if there is one, else from the attribute.
 */
#include <ui/graph/marker.h>

#include <math.h>
#include <ui/graph/axis.h>
#include <ui/graph/graph.h>
#include <ui/graph/graph_canvas.h>
#include <ui/ui_port.h>

#include "attribute_values.h"
#include "graph_colour.h"

namespace urx
{
    Marker::Marker(plugin_ui *ui):
        IGraphObject(ui, W_MARKER),
        basis(0), parallel(1), value(0.0f), offset(0.0f), angle(0.0f), smooth(false),
        port(nullptr), width(1), center(0)
    {
        init_port_colour(colour, this, C_GRAPH_MARKER);
    }

    Marker::~Marker()
    {
    }

    void Marker::notify(IUIPort *port)
    {
        // The colour is updated before the base marks the graph for redrawing, as it may follow
        // ports of its own.
        colour.notify(port);
        IGraphObject::notify(port);
    }

    void Marker::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_WIDTH:
                read_size(value, width);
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
            case A_VALUE:
                read_float(value, this->value);
                break;
            case A_OFFSET:
                read_float(value, offset);
                break;
            case A_ANGLE:
                read_float(value, angle);
                break;
            case A_ID:
                port = bind_port(value);
                break;
            case A_SMOOTH:
                smooth = parse_bool(value);
                break;
            default:
                // The colour gets the first chance at an attribute, and what it does not take goes
                // to the base widget.
                if (!colour.set(att, value))
                    IWidget::set(att, value);
                break;
        }
    }

    void Marker::draw(IGraphCanvas *canvas)
    {
        if ((!visible) || (graph == nullptr))
            return;

        // A local copy, since apply() takes the value by pointer.
        float v     = (port != nullptr) ? port->getValue() : value;
        Axis *base  = graph->axis(basis);
        Axis *along = graph->axis(parallel);
        // The parallel axis is needed even with an offset of 0, because it also gives the line its
        // direction.
        if ((base == nullptr) || (along == nullptr))
            return;

        float x, y;
        canvas->center(center, &x, &y);
        if (!base->apply(canvas, &x, &y, &v, 1))
            return;
        // An offset of 0 skips this step and leaves the point where the basis axis put it.
        if ((offset != 0.0f) && (!along->apply(canvas, &x, &y, &offset, 1)))
            return;

        float a, b, c;
        // The angle attribute counts in units of pi, so 0.5 is a quarter turn. An angle of 0 takes
        // the parallel line directly.
        bool  located = (angle != 0.0f) ?
             along->angle(x, y, angle * float(M_PI), a, b, c) :
             along->parallel(x, y, a, b, c);
        if (!located)
            return;

        canvas->set_color(colour);
        canvas->set_line_width(width);
        bool aa = canvas->set_anti_aliasing(smooth);
        canvas->line(a, b, c);
        canvas->set_anti_aliasing(aa);
    }
}
