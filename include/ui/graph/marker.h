#ifndef URX_UI_GRAPH_MARKER_H_
#define URX_UI_GRAPH_MARKER_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    class IUIPort;

    // A straight line through a value on one axis (a threshold, a grid
    // line), running along another axis or turned against it.
    class Marker: public IGraphObject
    {
        protected:
            size_t      basis;    // index among all axes of the axis carrying the value
            size_t      parallel; // index of the axis giving the direction
            float       value;    // the position without a port
            float       offset;   // shift along the parallel axis
            float       angle;    // turn against the parallel axis, in units of pi
            bool        smooth;   // anti-aliasing
            IUIPort    *port;     // gives the value, or null
            size_t      width;
            size_t      center;
            ColorHolder colour;

        public:
            explicit Marker(plugin_ui *ui);
            virtual ~Marker();

        public:
            // UI thread: the colour ports, then the base notification.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            // UI thread: paints the object while visible.
            virtual void draw(IGraphCanvas *canvas);
            using IGraphObject::draw;
    };
}

#endif // URX_UI_GRAPH_MARKER_H_
