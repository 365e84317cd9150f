#ifndef URX_UI_GTK2_GTK2_CANVAS_H_
#define URX_UI_GTK2_GTK2_CANVAS_H_

#include <stddef.h>
#include <cairo.h>
#include <ui/graph/graph_canvas.h>

namespace urx
{
    // The drawing surface of a graph: an off-screen cairo image whose
    // origin is the middle of the plotting area, y pointing up; the graph
    // copies it into its own surface. Without a context every drawing
    // operation does nothing. GTK main thread only.
    class Gtk2Canvas: public IGraphCanvas
    {
        protected:
            cairo_surface_t *surface; // owned, ARGB32
            cairo_t         *context; // owned, on surface

        public:
            explicit Gtk2Canvas(IGraph *graph);
            virtual ~Gtk2Canvas();

        public:
            virtual void set_line_width(size_t width);
            virtual void move_to(long x, long y);
            virtual void line_to(long x, long y);
            virtual void draw_lines(float *x, float *y, size_t count);
            virtual void draw_poly(float *x, float *y, size_t count, const Color &stroke, const Color &fill);
            virtual void circle(long x, long y, long r);
            virtual void radial_gradient(long x, long y, const Color &inner, const Color &outer, long r);
            virtual void stroke();
            virtual void set_color(const Color &c);
            virtual void set_color_rgb(float r, float g, float b);
            virtual void clear();
            virtual void out_text(long x, long y, float halign, float valign, float size, const char *text);
            virtual bool set_anti_aliasing(bool on);

        public:
            // A w x h image whose objects see (w - 2 padding) x (h - 2 padding);
            // kept when that size did not change, none when cairo fails.
            void resize(long w, long h, long padding);
            // Paints the image onto cr with its top left corner at (x, y).
            void draw(cairo_t *cr, long x, long y);
            bool valid() const { return context != nullptr; }
            void drop_canvas();

        private:
            void path(const float *x, const float *y, size_t count);
    };
}

#endif // URX_UI_GTK2_GTK2_CANVAS_H_
