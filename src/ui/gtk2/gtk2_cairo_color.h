#ifndef URX_SRC_UI_GTK2_GTK2_CAIRO_COLOR_H_
#define URX_SRC_UI_GTK2_GTK2_CAIRO_COLOR_H_

#include <math.h>
#include <cairo.h>
#include <core/color.h>

// Colours of the toolkit's controls as cairo sources. A Color keeps its
// transparency (0 opaque); cairo wants opacity.

namespace urx
{
    namespace gtk2
    {
        // UI thread: the colour, opaque.
        inline void set_source(cairo_t *cr, const Color &c)
        {
            cairo_set_source_rgb(cr, c.red(), c.green(), c.blue());
        }

        // UI thread: the colour with an explicit opacity.
        inline void set_source(cairo_t *cr, const Color &c, double alpha)
        {
            cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), alpha);
        }

        // UI thread: the colour with every channel times k, opaque.
        inline void set_source_scaled(cairo_t *cr, const Color &c, double k)
        {
            cairo_set_source_rgb(cr, c.red() * k, c.green() * k, c.blue() * k);
        }

        inline void add_stop(cairo_pattern_t *p, double offset, const Color &c, double alpha = 1.0)
        {
            cairo_pattern_add_color_stop_rgba(p, offset, c.red(), c.green(), c.blue(), alpha);
        }

        // A colour stop with every channel times k, opaque.
        inline void add_stop_scaled(cairo_pattern_t *p, double offset, const Color &c, double k)
        {
            cairo_pattern_add_color_stop_rgb(p, offset, c.red() * k, c.green() * k, c.blue() * k);
        }

        // UI thread: fills the disc of radius r at the origin with the
        // current source.
        inline void fill_disc(cairo_t *cr, double r)
        {
            cairo_new_path(cr);
            cairo_arc(cr, 0.0, 0.0, r, 0.0, 2.0 * M_PI);
            cairo_fill(cr);
        }
    }
}

#endif // URX_SRC_UI_GTK2_GTK2_CAIRO_COLOR_H_
