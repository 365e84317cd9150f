/*
 * Gives graph objects their common ground: a link to the graph, port lookup and default event
 * handlers. IGraph::addItem() sets the link through bind(), and until then notify() has no graph
 * to mark for redrawing. The graph is referred to, not owned.
 */
#include <ui/graph/graph_object.h>

#include <ui/graph/graph.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

namespace urx
{
    IGraphObject::IGraphObject(plugin_ui *ui, widget_t kind):
        IWidget(ui, kind), graph(nullptr)
    {
    }

    IGraphObject::~IGraphObject()
    {
    }

    void IGraphObject::notify(IUIPort *port)
    {
        IWidget::notify(port);
        if (graph != nullptr)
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

    IUIPort *IGraphObject::bind_port(const char *name)
    {
        IUIPort *port = (ui != nullptr) ? ui->port(name) : nullptr;
        // Registers this object with the port it found; an unknown name or a missing ui yields
        // null, which callers store as "no port".
        if (port != nullptr)
            port->bind(this);
        return port;
    }

    // A result of 0 sets no mouse flag, so an object without its own handler neither redraws,
    // captures nor stops an event.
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
