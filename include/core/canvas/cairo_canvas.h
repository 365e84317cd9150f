#ifndef URX_CORE_CANVAS_CAIRO_CANVAS_H_
#define URX_CORE_CANVAS_CAIRO_CANVAS_H_

#include <cairo.h>
#include <core/canvas/canvas.h>

namespace urx
{
    // ICanvas on a cairo ARGB32 image surface. A drawing runs init(), the
    // drawing operations, then get_data(); the surface is kept between
    // drawings of the same size.
    class CairoCanvas: public ICanvas
    {
        private:
            cairo_surface_t *surface;
            cairo_t         *cr;
            bool             locked; // init() ran, get_data() not yet: keep the size

        public:
            CairoCanvas();
            virtual ~CairoCanvas() override;

        public:
            // Drawing thread: a size change while a drawing is open keeps the open size.
            virtual bool init(size_t width, size_t height) override;
            virtual void destroy() override;
            virtual void set_color(float r, float g, float b, float a) override;
            using ICanvas::set_color;
            virtual void set_line_width(float w) override;
            virtual void line(float x1, float y1, float x2, float y2) override;
            virtual void draw_poly(float *x, float *y, size_t n, const Color &stroke, const Color &fill) override;
            virtual void paint() override;
            virtual bool set_anti_aliasing(bool on) override;
            virtual void draw_lines(float *x, float *y, size_t n) override;
            virtual void circle(long x, long y, long r) override;
            virtual void radial_gradient(long x, long y, const Color &c1, const Color &c2, long r) override;

        public:
            // Drawing thread: finishes the drawing; null without a context. The
            // pixels stay valid until a resizing init() or destroy().
            canvas_data_t *get_data();
            void           destroy_data();
    };
}

#endif // URX_CORE_CANVAS_CAIRO_CANVAS_H_
