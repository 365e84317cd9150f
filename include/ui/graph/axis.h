#ifndef URX_UI_GRAPH_AXIS_H_
#define URX_UI_GRAPH_AXIS_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    class IUIPort;

    // Maps values to canvas positions along a direction through one of the
    // graph's centres, linearly or logarithmically, and back. Its range is
    // fixed or follows a port. Drawn as a line across the canvas.
    class Axis: public IGraphObject
    {
        public:
            enum flags_t
            {
                F_MIN         = 1 << 0, // "min" given
                F_MAX         = 1 << 1, // "max" given
                F_BASIS       = 1 << 2,
                F_LOGARITHMIC = 1 << 3
            };

        protected:
            size_t      flags;
            float       dx, dy; // unit direction
            float       min;    // lower value, or factor for the port's value
            float       max;    // upper value, or factor for the port's value
            size_t      width;  // line width
            size_t      center; // index of the graph centre the axis passes through
            ColorHolder colour;
            IUIPort    *port; // sets the range, or null

        public:
            explicit Axis(plugin_ui *ui);
            virtual ~Axis();

        public:
            // UI thread: the ends of the range: min and max without a port
            // (or one without a description); with a port, its value times
            // min (max) when "min" ("max") was given, else the range of its
            // description.
            virtual float actualMin();
            virtual float actualMax();
            virtual bool  isBasis();
            // UI thread: moves every (x[i], y[i]) by the offset of v[i] along
            // the axis; false when the axis cannot map (degenerate direction,
            // off the canvas, empty range), leaving the arrays unchanged.
            virtual bool apply(IGraphCanvas *canvas, float *x, float *y, const float *v, size_t count);
            // UI thread: the value at a canvas point, the inverse of apply.
            virtual float project(IGraphCanvas *canvas, float x, float y);
            // UI thread: the line through (x, y) along the axis.
            virtual bool parallel(float x, float y, float &a, float &b, float &c);
            // UI thread: the line through (x, y) turned by phi radians from the axis.
            virtual bool angle(float x, float y, float phi, float &a, float &b, float &c);

            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            // UI thread: the axis line while visible.
            virtual void draw(IGraphCanvas *canvas);
            using IGraphObject::draw;

        protected:
            // The axis's geometry on a canvas: its centre, the room from the
            // centre to the farther canvas edge along the axis, and the
            // magnitudes of the two range ends. False when the axis line
            // misses the canvas or has no direction.
            bool room(IGraphCanvas *canvas, float &cx, float &cy, float &length, float &a, float &b);
    };
}

#endif // URX_UI_GRAPH_AXIS_H_
