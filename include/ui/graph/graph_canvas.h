#ifndef URX_UI_GRAPH_GRAPH_CANVAS_H_
#define URX_UI_GRAPH_GRAPH_CANVAS_H_

#include <stddef.h>
#include <core/color.h>

namespace urx
{
    class Center;
    class IGraph;

    // The surface graph objects draw on. Graph coordinates: the origin is
    // the middle of the canvas, x grows to the right and y upward. The
    // toolkit's canvas implements the drawing; this base only keeps the
    // geometry, the colour and the anti-aliasing setting. Every operation
    // runs on the UI thread.
    class IGraphCanvas
    {
        protected:
            long    canvas_width;
            long    canvas_height;
            long    canvas_left;
            long    canvas_top;
            Color   color; // current colour
            IGraph *graph;
            bool    anti_aliasing;

        public:
            explicit IGraphCanvas(IGraph *graph);
            virtual ~IGraphCanvas();

            IGraphCanvas(const IGraphCanvas &)            = delete;
            IGraphCanvas &operator=(const IGraphCanvas &) = delete;

        public:
            // UI thread: a segment through move_to, line_to and stroke.
            virtual void line(long x1, long y1, long x2, long y2);
            // UI thread: the straight line a*x + b*y + c = 0 across the canvas.
            virtual void line(float a, float b, float c);
            virtual void set_line_width(size_t width);
            virtual void move_to(long x, long y);
            virtual void line_to(long x, long y);
            // UI thread: a polyline; the path is stroked by stroke().
            virtual void draw_lines(float *x, float *y, size_t count);
            // UI thread: a closed polygon filled with fill and outlined with stroke.
            virtual void draw_poly(float *x, float *y, size_t count, const Color &stroke, const Color &fill);
            virtual void circle(long x, long y, long r);
            virtual void radial_gradient(long x, long y, const Color &inner, const Color &outer, long r);
            virtual void stroke();
            virtual void set_color(const Color &c);
            virtual void set_color_rgb(float r, float g, float b);
            // UI thread: fills the canvas with the current colour.
            virtual void clear();
            // UI thread: the position of the graph's centre number index, (0, 0) without one.
            virtual void center(size_t index, float *x, float *y);
            virtual void center(Center *c, float *x, float *y);
            virtual void out_text(long x, long y, float halign, float valign, float size, const char *text);
            // UI thread: returns the previous setting.
            virtual bool set_anti_aliasing(bool on);

        public:
            // UI thread: the canvas size; left and top follow from it.
            void set_size(long width, long height);

            long width() const { return canvas_width; }
            long height() const { return canvas_height; }
            long left() const { return canvas_left; }
            long right() const { return canvas_left + canvas_width; }
            long top() const { return canvas_top; }
            long bottom() const { return canvas_top - canvas_height; }
    };
}

#endif // URX_UI_GRAPH_GRAPH_CANVAS_H_
