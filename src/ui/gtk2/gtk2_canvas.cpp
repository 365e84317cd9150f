/*
 * Draws graphs into an off-screen cairo image, which draw() copies to a widget's context. Callers
 * plot with the origin in the middle and y growing upwards, so the plotting methods negate y for
 * cairo. resize() has to succeed first: until then context is null and the drawing calls do
 * nothing. Colour, line width and the unfinished path stay in the cairo context between calls, so
 * the order of calls matters.
 */
#include <ui/gtk2/gtk2_canvas.h>

#include <math.h>

namespace urx
{
    Gtk2Canvas::Gtk2Canvas(IGraph *graph):
        IGraphCanvas(graph), surface(nullptr), context(nullptr)
    {
    }

    Gtk2Canvas::~Gtk2Canvas()
    {
        drop_canvas();
    }

    // Leaves both pointers null, the state the drawing methods test for, so it can run repeatedly
    // and on a half-built canvas.
    void Gtk2Canvas::drop_canvas()
    {
        if (context != nullptr)
        {
            cairo_destroy(context);
            context = nullptr;
        }
        if (surface != nullptr)
        {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }

    // The surface covers the whole w by h, while the recorded canvas size leaves out the padding
    // on both sides: w = 200 with padding = 10 gives a 200 pixel surface and a canvas width of
    // 180.
    void Gtk2Canvas::resize(long w, long h, long padding)
    {
        if ((context != nullptr) && (surface != nullptr) &&
            (canvas_width == w - 2 * padding) && (canvas_height == h - 2 * padding))
            return;

        drop_canvas();
        // An allocation smaller than the frame leaves no room to plot.
        if ((w <= 0) || (h <= 0))
            return;
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
        // cairo reports failure through the status of an error object, not a null pointer, and
        // that object still has to be released.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        {
            drop_canvas();
            return;
        }
        context = cairo_create(surface);
        if (cairo_status(context) != CAIRO_STATUS_SUCCESS)
        {
            drop_canvas();
            return;
        }

        cairo_rectangle(context, 0, 0, w, h);
        cairo_clip(context);
        cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
        cairo_translate(context, w / 2, h / 2);
        cairo_scale(context, 1.0, 1.0);
        cairo_set_line_join(context, CAIRO_LINE_JOIN_BEVEL);

        set_size(w - 2 * padding, h - 2 * padding);
    }

    void Gtk2Canvas::draw(cairo_t *cr, long x, long y)
    {
        if (context == nullptr)
            return;
        cairo_surface_flush(surface);
        cairo_set_source_surface(cr, surface, x, y);
        cairo_paint(cr);
    }

    void Gtk2Canvas::set_line_width(size_t width)
    {
        if (context != nullptr)
            cairo_set_line_width(context, width);
    }

    // A height of 100 puts the origin on row 50, so y = 50 becomes -50 and lands on row 0, the top
    // edge.
    void Gtk2Canvas::move_to(long x, long y)
    {
        if (context != nullptr)
            cairo_move_to(context, x, -y);
    }

    void Gtk2Canvas::line_to(long x, long y)
    {
        if (context != nullptr)
            cairo_line_to(context, x, -y);
    }

    // Reads the first point and uses context unchecked, so callers must ensure both exist.
    void Gtk2Canvas::path(const float *x, const float *y, size_t count)
    {
        cairo_move_to(context, x[0], -y[0]);
        for (size_t i = 1; i < count; ++i)
            cairo_line_to(context, x[i], -y[i]);
    }

    // Only adds to the current path; nothing shows until stroke() is called.
    void Gtk2Canvas::draw_lines(float *x, float *y, size_t count)
    {
        if ((context == nullptr) || (count < 2))
            return;
        path(x, y, count);
    }

    void Gtk2Canvas::draw_poly(float *x, float *y, size_t count, const Color &stroke, const Color &fill)
    {
        if ((context == nullptr) || (count < 2))
            return;
        path(x, y, count);
        cairo_set_source_rgba(context, fill.red(), fill.green(), fill.blue(), 1.0f - fill.alpha());
        // Keeping the path lets the same points be outlined after the fill; cairo_stroke then
        // clears it.
        cairo_fill_preserve(context);
        cairo_set_source_rgba(context, stroke.red(), stroke.green(), stroke.blue(), 1.0f - stroke.alpha());
        cairo_stroke(context);
    }

    void Gtk2Canvas::circle(long x, long y, long r)
    {
        if (context == nullptr)
            return;
        cairo_arc(context, x, -y, r, 0, 2.0 * M_PI);
        cairo_fill(context);
    }

    void Gtk2Canvas::radial_gradient(long x, long y, const Color &inner, const Color &outer, long r)
    {
        if (context == nullptr)
            return;
        cairo_pattern_t *cp = cairo_pattern_create_radial(x, -y, 0, x, -y, r);
        if (cairo_pattern_status(cp) != CAIRO_STATUS_SUCCESS)
        {
            cairo_pattern_destroy(cp);
            return;
        }
        cairo_pattern_add_color_stop_rgba(cp, 0.0, inner.red(), inner.green(), inner.blue(), 1.0f - inner.alpha());
        cairo_pattern_add_color_stop_rgba(cp, 1.0, outer.red(), outer.green(), outer.blue(), 1.0f - outer.alpha());
        // The context takes its own reference, so ours is released below, yet the gradient stays
        // the current source until another colour is set.
        cairo_set_source(context, cp);
        cairo_arc(context, x, -y, r, 0, 2.0 * M_PI);
        cairo_fill(context);
        cairo_pattern_destroy(cp);
    }

    void Gtk2Canvas::stroke()
    {
        if (context != nullptr)
            cairo_stroke(context);
    }

    void Gtk2Canvas::set_color(const Color &c)
    {
        if (context == nullptr)
            return;
        IGraphCanvas::set_color(c);
        cairo_set_source_rgb(context, color.red(), color.green(), color.blue());
    }

    void Gtk2Canvas::set_color_rgb(float r, float g, float b)
    {
        if (context == nullptr)
            return;
        IGraphCanvas::set_color_rgb(r, g, b);
        cairo_set_source_rgb(context, color.red(), color.green(), color.blue());
    }

    // Paints the clip area, which is the whole surface, with the current source, so the background
    // colour has to be set beforehand.
    void Gtk2Canvas::clear()
    {
        if (context != nullptr)
            cairo_paint(context);
    }

    void Gtk2Canvas::out_text(long x, long y, float halign, float valign, float size, const char *text)
    {
        if ((context == nullptr) || (text == nullptr))
            return;
        cairo_select_font_face(context, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(context, size);

        cairo_text_extents_t e;
        cairo_text_extents(context, text, &e);
        double tw = e.x_advance - e.x_bearing;
        double th = e.y_advance - e.y_bearing;
        // halign moves the text about x. With tw = 20, a value of 0 puts the left edge at x - 10
        // and so centres it, 1 gives x + 2, and -1 gives x - 22, ending 2 units short of x. valign
        // works likewise along y.
        double px = x - e.x_bearing + halign * (4.0 + tw) * 0.5 - tw * 0.5;
        double py = y - e.y_advance + valign * (4.0 + th) * 0.5 - th * 0.5;

        cairo_move_to(context, px, -py);
        cairo_show_text(context, text);
    }

    bool Gtk2Canvas::set_anti_aliasing(bool on)
    {
        if (context == nullptr)
            return false;
        cairo_set_antialias(context, (on) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        return IGraphCanvas::set_anti_aliasing(on);
    }
}
