#ifndef URX_UI_GRAPH_CENTER_H_
#define URX_UI_GRAPH_CENTER_H_

#include <ui/color_holder.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    // A point of the graph that axes and objects start from, given in
    // units of half the canvas width and height from the canvas middle.
    // Invisible unless the layout shows it.
    class Center: public IGraphObject
    {
        protected:
            float       hpos;
            float       vpos;
            ColorHolder colour;

        public:
            explicit Center(plugin_ui *ui);
            virtual ~Center();

        public:
            // UI thread: "hpos" and "vpos"; the rest goes to the widget.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            // UI thread: a small circle at the centre while visible.
            virtual void draw(IGraphCanvas *canvas);
            using IGraphObject::draw;

        public:
            float left() const { return hpos; }
            float top() const { return vpos; }
    };
}

#endif // URX_UI_GRAPH_CENTER_H_
