#ifndef URX_UI_GRAPH_GRAPH_OBJECT_H_
#define URX_UI_GRAPH_GRAPH_OBJECT_H_

#include <stddef.h>
#include <ui/widget.h>

namespace urx
{
    class IGraph;
    class IGraphCanvas;

    // Base of everything a graph draws: axes, centres, markers, meshes,
    // texts and dots. The visible flag is the drawing switch, since the
    // toolkit's show and hide mean nothing here. Mouse positions are graph
    // coordinates; the results are mouse_result_t flags.
    class IGraphObject: public IWidget
    {
        protected:
            IGraph *graph; // null until bound

        public:
            IGraphObject(plugin_ui *ui, widget_t kind);
            virtual ~IGraphObject();

        public:
            // UI thread: visibility, then a repaint of the owning graph.
            virtual void notify(IUIPort *port);

            // UI thread: paints the object.
            virtual void draw(IGraphCanvas *canvas);
            using IWidget::draw;
            // UI thread: the graph that received this object.
            virtual void    bind(IGraph *graph);
            virtual IGraph *getGraph();

            // UI thread: mouse events from the graph widget.
            virtual size_t button_press(long x, long y, size_t state, size_t button);
            virtual size_t button_release(long x, long y, size_t state, size_t button);
            virtual size_t motion(long x, long y, size_t state);
            virtual size_t scroll(long x, long y, size_t state, size_t direction);

        public:
            bool isAxis() const { return kind == W_AXIS; }
            bool isCenter() const { return kind == W_CENTER; }

        protected:
            // UI thread: the editor's port of that name with this object
            // bound to it as a listener, so that its changes repaint the
            // graph; null when there is none.
            IUIPort *bind_port(const char *name);
    };
}

#endif // URX_UI_GRAPH_GRAPH_OBJECT_H_
