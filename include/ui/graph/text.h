#ifndef URX_UI_GRAPH_TEXT_H_
#define URX_UI_GRAPH_TEXT_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    class IUIPort;

    // A label placed through the graph's axes: coordinate i is a number or
    // a port value along axis i.
    class Text: public IGraphObject
    {
        public:
            struct coord_t
            {
                    float    value;
                    IUIPort *port; // the value follows this port, or null
            };

            // Longest port name a coordinate may hold.
            static const size_t MAX_PORT_NAME = 15;

        protected:
            size_t      count; // number of coordinates
            coord_t    *coords;
            char       *text; // own copy, or null
            ColorHolder colour;
            float       halign;
            float       valign;
            float       size;   // font size
            size_t      center; // index of the graph centre the position starts from

        public:
            explicit Text(plugin_ui *ui);
            virtual ~Text();

        public:
            // UI thread: base notification, then every coordinate bound to
            // the port takes its value.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            // UI thread: paints the object while visible.
            virtual void draw(IGraphCanvas *canvas);
            using IGraphObject::draw;

        protected:
            // The "coord" list: items separated by ";", each a "C" number or
            // ":" and a port name. Any error leaves no coordinates.
            void read_coordinates(const char *value);
            // Unbinds the coordinate ports and forgets the coordinates.
            void drop_coordinates();
    };
}

#endif // URX_UI_GRAPH_TEXT_H_
