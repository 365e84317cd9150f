#include <ui/graph/graph_object.h>

#include <ui/graph/graph.h>

namespace urx
{
    IGraphObject::IGraphObject(plugin_ui *ui, widget_t kind):
        IWidget(ui, kind), graph(NULL)
    {
    }

    IGraphObject::~IGraphObject()
    {
    }

    void IGraphObject::notify(IUIPort *port)
    {
        IWidget::notify(port);
        if (graph != NULL)
            graph->markRedraw();
    }

    void IGraphObject::draw(IGraphCanvas *)
    {
    }

    void IGraphObject::bind(IGraph *graph)
    {
        this->graph = graph;
    }

    IGraph *IGraphObject::getGraph()
    {
        return graph;
    }

    size_t IGraphObject::button_press(long, long, size_t, size_t)
    {
        return 0;
    }

    size_t IGraphObject::button_release(long, long, size_t, size_t)
    {
        return 0;
    }

    size_t IGraphObject::motion(long, long, size_t)
    {
        return 0;
    }

    size_t IGraphObject::scroll(long, long, size_t, size_t)
    {
        return 0;
    }
}
