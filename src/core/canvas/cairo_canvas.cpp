/*
 * Draws into an in-memory ARGB32 image through cairo. init() opens a drawing: it reuses or creates
 * the surface and context, saves the context's state and paints the image black. The drawing calls
 * follow, and get_data() closes the drawing and exposes the pixels. The locked flag marks the time
 * between the two, during which the size cannot change. Without a context the drawing calls do
 * nothing.
 */
#include <core/canvas/cairo_canvas.h>

#include <math.h>
#include <core/color.h>

namespace urx
{
    CairoCanvas::CairoCanvas():
        surface(nullptr), cr(nullptr), locked(false)
    {
    }

    // The base destructor merely zeroes data, so the cairo objects have to be released here.
    CairoCanvas::~CairoCanvas()
    {
        destroy();
    }

    void CairoCanvas::destroy_data()
    {
        if (cr != nullptr)
        {
            cairo_destroy(cr);
            cr = nullptr;
        }
        if (surface != nullptr)
        {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }

    void CairoCanvas::destroy()
    {
        destroy_data();
        locked = false;
        ICanvas::destroy();
    }

    // Asking for another size during an open drawing is not an error, but the old size wins: after
    // init(100, 50), a call of init(200, 80) before get_data() still draws at 100 by 50. On
    // failure surface and context are both gone, and a later call starts afresh.
    bool CairoCanvas::init(size_t width, size_t height)
    {
        // Surface and context are useful only as a pair; if one is missing, the other is dropped
        // as well.
        if ((cr == nullptr) || (surface == nullptr))
            destroy_data();

        if ((width != data.width) || (height != data.height))
        {
            if (locked)
            {
                width  = data.width;
                height = data.height;
            }
            else
                destroy_data();
        }

        // cairo takes int dimensions; a size it cannot hold is refused.
        if ((width > size_t(INT32_MAX)) || (height > size_t(INT32_MAX)))
            return false;

        if (surface == nullptr)
        {
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
            // cairo reports a failure through the status of the returned object, not through a
            // null pointer.
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
            {
                destroy_data();
                return false;
            }
        }
        if (cr == nullptr)
        {
            cr = cairo_create(surface);
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            {
                destroy_data();
                return false;
            }
        }

        data.width  = width;
        data.height = height;
        locked      = true;

        // Colour, line width, antialiasing and line join set from here on are undone by the
        // restore in get_data(), so one drawing's settings do not leak into the next.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_paint(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        return true;
    }

    // The pixels belong to the surface: destroy() or an init() with a new size frees them, and an
    // init() with the same size paints over them. Rows are stride bytes apart, which need not
    // equal the width times four.
    canvas_data_t *CairoCanvas::get_data()
    {
        if (cr == nullptr)
            return nullptr;
        // Only a drawing that init() opened saved a state; a restore without
        // one would leave the context in cairo's error state for good.
        if (locked)
            cairo_restore(cr);
        // cairo may still hold pending drawing, so the flush has to come before the pixels are
        // read directly.
        cairo_surface_flush(surface);
        data.stride = size_t(cairo_image_surface_get_stride(surface));
        data.pixels = cairo_image_surface_get_data(surface);
        locked      = false;
        return &data;
    }

    // Here a is transparency, the reverse of cairo's alpha: 0 is opaque, and 0.25 becomes a cairo
    // alpha of 0.75.
    void CairoCanvas::set_color(float r, float g, float b, float a)
    {
        if (cr != nullptr)
            cairo_set_source_rgba(cr, r, g, b, 1.0f - a);
    }

    void CairoCanvas::set_line_width(float w)
    {
        if (cr != nullptr)
            cairo_set_line_width(cr, w);
    }

    void CairoCanvas::line(float x1, float y1, float x2, float y2)
    {
        if (cr == nullptr)
            return;
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_stroke(cr);
    }

    // The path through n points, n >= 2.
    static void trace_path(cairo_t *cr, const float *x, const float *y, size_t n)
    {
        cairo_move_to(cr, x[0], y[0]);
        for (size_t i = 1; i < n; ++i)
            cairo_line_to(cr, x[i], y[i]);
    }

    void CairoCanvas::draw_lines(float *x, float *y, size_t n)
    {
        if ((cr == nullptr) || (n < 2))
            return;
        trace_path(cr, x, y, n);
        cairo_stroke(cr);
    }

    void CairoCanvas::draw_poly(float *x, float *y, size_t n, const Color &stroke, const Color &fill)
    {
        if ((cr == nullptr) || (n < 2))
            return;
        // Closed, so that the outline has its last side too.
        trace_path(cr, x, y, n);
        cairo_close_path(cr);
        set_color(fill);
        // Filling normally consumes the path; the preserving variant keeps it for the outline,
        // which is drawn over the fill.
        cairo_fill_preserve(cr);
        set_color(stroke);
        cairo_stroke(cr);
    }

    void CairoCanvas::paint()
    {
        if (cr != nullptr)
            cairo_paint(cr);
    }

    // Returns the previous setting so that a caller can put it back; right after init() that is
    // false.
    bool CairoCanvas::set_anti_aliasing(bool on)
    {
        if (cr == nullptr)
            return false;
        const bool old = cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE;
        cairo_set_antialias(cr, (on) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        return old;
    }

    void CairoCanvas::circle(long x, long y, long r)
    {
        if (cr == nullptr)
            return;
        // An arc is joined to the current point if there is one. None is left over here, because
        // the other shapes end in a stroke or fill that clears the path.
        cairo_arc(cr, x, y, r, 0.0, 2.0 * M_PI);
        cairo_fill(cr);
    }

    static void add_stop(cairo_pattern_t *cp, double offset, const Color &c)
    {
        cairo_pattern_add_color_stop_rgba(cp, offset, c.red(), c.green(), c.blue(), 1.0f - c.alpha());
    }

    void CairoCanvas::radial_gradient(long x, long y, const Color &c1, const Color &c2, long r)
    {
        if (cr == nullptr)
            return;
        cairo_pattern_t *cp = cairo_pattern_create_radial(x, y, 0, x, y, r);
        if (cp == nullptr)
            return;
        if (cairo_pattern_status(cp) != CAIRO_STATUS_SUCCESS)
        {
            cairo_pattern_destroy(cp);
            return;
        }
        add_stop(cp, 0.0, c1);
        add_stop(cp, 1.0, c2);
        // The context takes its own reference, so the pattern may be released below. The gradient
        // stays the current source until another colour is set.
        cairo_set_source(cr, cp);
        cairo_arc(cr, x, y, r, 0.0, 2.0 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(cp);
    }
}
