/*
 * Supplies the default behaviour of a canvas: drawing calls that do nothing, and colour helpers
 * that unpack their argument and end in the virtual set_color() with four floats. A backend
 * therefore overrides that one method to receive colours in any of these forms.
 */
#include <core/canvas/canvas.h>

#include <string.h>
#include <core/color.h>

namespace urx
{
    // Forgets the pixel pointer without freeing it; a backend has to release its own memory.
    static void clear_data(canvas_data_t *data)
    {
        memset(data, 0, sizeof(*data));
    }

    ICanvas::ICanvas()
    {
        clear_data(&data);
    }

    ICanvas::~ICanvas()
    {
        clear_data(&data);
    }

    bool ICanvas::init(size_t, size_t)
    {
        return true;
    }

    void ICanvas::destroy()
    {
        clear_data(&data);
    }

    void ICanvas::set_color(float, float, float, float)
    {
    }

    void ICanvas::set_color_rgb(uint32_t rgb)
    {
        set_color_rgb(rgb, 0.0f);
    }

    void ICanvas::set_color_rgb(uint32_t rgb, float a)
    {
        set_color(
            ((rgb >> 16) & 0xff) / 255.0f,
            ((rgb >> 8) & 0xff) / 255.0f,
            (rgb & 0xff) / 255.0f,
            a);
    }

    // The top byte is passed on as the a component, and the RGB overload masks it out of the
    // colour: 0x80ff0000 gives red 1.0 and a of about 0.502.
    void ICanvas::set_color_argb(uint32_t argb)
    {
        set_color_rgb(argb, ((argb >> 24) & 0xff) / 255.0f);
    }

    void ICanvas::set_color(const Color &c)
    {
        set_color(c.red(), c.green(), c.blue(), c.alpha());
    }

    void ICanvas::set_line_width(float)
    {
    }

    void ICanvas::line(float, float, float, float)
    {
    }

    void ICanvas::draw_poly(float *, float *, size_t, const Color &, const Color &)
    {
    }

    void ICanvas::paint()
    {
    }

    bool ICanvas::set_anti_aliasing(bool)
    {
        return false;
    }

    void ICanvas::draw_lines(float *, float *, size_t)
    {
    }

    void ICanvas::circle(long, long, long)
    {
    }

    void ICanvas::radial_gradient(long, long, const Color &, const Color &, long)
    {
    }
}
