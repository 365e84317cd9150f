/*
 * Holds the size, colour and anti-aliasing state of a drawing surface and maps graph geometry to
 * its coordinates. The origin is the middle of the canvas and y grows upwards, so the edges are
 * plus and minus canvas_left and canvas_top. The drawing primitives do nothing in this base, while
 * both line() forms are built on them. set_size() has to come before drawing, since all extents
 * start at 0.
 */
#include <ui/graph/graph_canvas.h>

#include <math.h>
#include <ui/graph/canvas_coordinate.h>
#include <ui/graph/center.h>
#include <ui/graph/graph.h>

namespace urx
{
    IGraphCanvas::IGraphCanvas(IGraph *graph):
        canvas_width(0), canvas_height(0), canvas_left(0), canvas_top(0),
        color(1.0f, 1.0f, 1.0f), graph(graph), anti_aliasing(false)
    {
    }

    IGraphCanvas::~IGraphCanvas()
    {
    }

    void IGraphCanvas::line(long x1, long y1, long x2, long y2)
    {
        move_to(x1, y1);
        line_to(x2, y2);
        stroke();
    }

    void IGraphCanvas::line(float a, float b, float c)
    {
        const float top  = float(canvas_top);
        const float left = float(canvas_left);

        // A steep line runs from the top edge to the bottom edge, any other
        // from the left edge to the right edge.
        if (fabsf(a) > fabsf(b))
        {
            const float x1 = -(c + b * top) / a;
            const float x2 = -(c - b * top) / a;
            line(canvas_coordinate(x1), canvas_top, canvas_coordinate(x2), -canvas_top);
        }
        else
        {
            const float y1 = -(c + a * left) / b;
            const float y2 = -(c - a * left) / b;
            line(canvas_left, canvas_coordinate(y1), -canvas_left, canvas_coordinate(y2));
        }
    }

    void IGraphCanvas::set_line_width(size_t)
    {
    }

    void IGraphCanvas::move_to(long, long)
    {
    }

    void IGraphCanvas::line_to(long, long)
    {
    }

    void IGraphCanvas::draw_lines(float *, float *, size_t)
    {
    }

    void IGraphCanvas::draw_poly(float *, float *, size_t, const Color &, const Color &)
    {
    }

    void IGraphCanvas::circle(long, long, long)
    {
    }

    void IGraphCanvas::radial_gradient(long, long, const Color &, const Color &, long)
    {
    }

    void IGraphCanvas::stroke()
    {
    }

    void IGraphCanvas::set_color(const Color &c)
    {
        color.copy(c);
    }

    void IGraphCanvas::set_color_rgb(float r, float g, float b)
    {
        color.set_rgb(r, g, b);
    }

    void IGraphCanvas::clear()
    {
    }

    void IGraphCanvas::center(size_t index, float *x, float *y)
    {
        center((graph != nullptr) ? graph->center(index) : nullptr, x, y);
    }

    // The center's position is a fraction of the half size: on a canvas 200 wide, left() of 0.5
    // gives x = 50, and 1 gives the right edge. A missing center means the middle of the canvas.
    void IGraphCanvas::center(Center *c, float *x, float *y)
    {
        if (c == nullptr)
        {
            *x = 0.0f;
            *y = 0.0f;
            return;
        }
        *x = float(canvas_width / 2) * c->left();
        *y = float(canvas_height / 2) * c->top();
    }

    void IGraphCanvas::out_text(long, long, float, float, float, const char *)
    {
    }

    bool IGraphCanvas::set_anti_aliasing(bool on)
    {
        // The old setting is returned so that a caller can restore it after drawing.
        bool previous = anti_aliasing;
        anti_aliasing = on;
        return previous;
    }

    void IGraphCanvas::set_size(long width, long height)
    {
        canvas_width  = width;
        canvas_height = height;
        canvas_left   = -(width / 2);
        canvas_top    = height / 2;
    }
}
