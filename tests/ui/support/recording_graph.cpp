/*
 * Runs real graph objects without a window: add() collects them as items, paint() draws them into
 * the recording surface, and the mouse helpers pass through send() to the toolkit's dispatch.
 * Redraw requests are merely counted, so a test calls paint() itself when it wants a fresh record.
 */
#include <ui/support/recording_graph.h>

#include <stdlib.h>
#include <core/color.h>
#include <ui/graph/mouse_dispatch.h>
#include <ui/plugin_ui.h>

namespace urx
{
    namespace test
    {
        RecordingGraph::RecordingGraph(plugin_ui *ui, std::vector<std::string> *journal):
            RecordingWidget(ui, W_GRAPH, journal), IGraph(), surface(this)
        {
            surface.set_size(200, 200);
        }

        void RecordingGraph::end()
        {
            const char *w = attribute("width"), *h = attribute("height");
            long width  = (w != nullptr) ? atol(w) : 0;
            long height = (h != nullptr) ? atol(h) : 0;
            // atol gives 0 for text that does not start with a number, so missing, non-numeric,
            // zero and negative sizes share the fallback: a width of 320 with a height of -5 gives
            // 320 x 200.
            surface.set_size((width > 0) ? width : 200, (height > 0) ? height : 200);
            RecordingWidget::end();
        }

        IGraphObject *RecordingGraph::graph_object(IWidget *child)
        {
            if (child == nullptr)
                return nullptr;
            switch (child->getClass())
            {
                case W_AXIS: case W_MARKER: case W_MESH: case W_CENTER: case W_TEXT: case W_DOT:
                    // The cast is unchecked and goes by the kind alone, so a child of these kinds
                    // must be a real graph object. RecordingFactory keeps to that by creating a
                    // RecordingGraph only when it also leaves these kinds to the base factory.
                    return static_cast<IGraphObject *>(child);
                default:
                    return nullptr;
            }
        }

        void RecordingGraph::add(IWidget *child)
        {
            IGraphObject *obj = graph_object(child);
            if (obj != nullptr)
                addItem(obj);
            RecordingWidget::add(child);
        }

        void RecordingGraph::markRedraw()
        {
            ++redraw_requests;
        }

        IGraphCanvas *RecordingGraph::canvas()
        {
            return &surface;
        }

        RecordingCanvas &RecordingGraph::paint()
        {
            // A reference kept from an earlier paint() refers to the same surface, so its old
            // entries are gone after this.
            surface.ops.clear();
            Color glass;
            ui->theme().getColor(C_GLASS, &glass);
            surface.set_color(glass);
            surface.clear();
            for (size_t i = 0; i < items.size(); ++i)
                items.at(i)->draw(&surface);
            return surface;
        }

        void RecordingGraph::send(int type, long x, long y, size_t state, size_t code)
        {
            graph_mouse_event_t ev = { graph_mouse_event_t::type_t(type), x, y, state, code };
            // A true result only raises the count; nothing is painted here.
            if (dispatch_mouse_event(this, captured, ev))
                ++repaints;
        }

        void RecordingGraph::press(long x, long y, size_t state, size_t button)
        {
            send(graph_mouse_event_t::PRESS, x, y, state, button);
        }

        void RecordingGraph::release(long x, long y, size_t state, size_t button)
        {
            send(graph_mouse_event_t::RELEASE, x, y, state, button);
        }

        void RecordingGraph::move(long x, long y, size_t state)
        {
            send(graph_mouse_event_t::MOTION, x, y, state, 0);
        }

        void RecordingGraph::scroll(long x, long y, size_t state, size_t direction)
        {
            send(graph_mouse_event_t::SCROLL, x, y, state, direction);
        }
    }
}
