#ifndef URX_UI_GRAPH_BASIS_H_
#define URX_UI_GRAPH_BASIS_H_

#include <stddef.h>
#include <ui/widget.h>

namespace urx
{
    // Child element of a mesh naming the basis axis of one of its dimensions.
    class Basis: public IWidget
    {
        protected:
            size_t id; // index among the graph's basis axes; -1 until set

        public:
            explicit Basis(plugin_ui *ui);
            virtual ~Basis();

        public:
            // UI thread: "id"; the rest goes to the widget.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;

            size_t getID() const { return id; }
    };
}

#endif // URX_UI_GRAPH_BASIS_H_
