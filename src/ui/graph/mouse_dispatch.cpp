/*
 * Passes one mouse event to the objects of a graph and collects their answers. An object that
 * captured the mouse is asked first, and the others follow unless it keeps the capture or stops
 * the event. The caller stores the captor's index between events, with a negative number for none,
 * and redraws when the result is true.
 */
#include <ui/graph/mouse_dispatch.h>

#include <ui/graph/graph.h>
#include <ui/graph/graph_object.h>
#include <ui/graph/mouse_codes.h>

namespace urx
{
    static size_t ask(IGraphObject *item, const graph_mouse_event_t &ev)
    {
        switch (ev.type)
        {
            case graph_mouse_event_t::PRESS: return item->button_press(ev.x, ev.y, ev.state, ev.code);
            case graph_mouse_event_t::RELEASE: return item->button_release(ev.x, ev.y, ev.state, ev.code);
            case graph_mouse_event_t::MOTION: return item->motion(ev.x, ev.y, ev.state);
            case graph_mouse_event_t::SCROLL: return item->scroll(ev.x, ev.y, ev.state, ev.code);
        }
        return 0;
    }

    // addItem() refuses null objects, so null here means the index is past the end.
    static IGraphObject *item_at(IGraph *graph, size_t index)
    {
        IGraphObject *item = nullptr;
        return (graph->getItems(&item, index, 1) == 1) ? item : nullptr;
    }

    bool dispatch_mouse_event(IGraph *graph, long &captured, const graph_mouse_event_t &event)
    {
        if (graph == nullptr)
            return false;

        bool redraw = false;
        long captor = captured;
        bool others = true;

        if (captor >= 0)
        {
            IGraphObject *item = item_at(graph, size_t(captor));
            size_t        res  = (item != nullptr) ? ask(item, event) : 0;
            if (res & MOUSE_REDRAW)
                redraw = true;
            // Capture has to be renewed with each event. If captor 2 answers without the flag, it
            // is released and objects 0, 1, 3 and so on get the same event.
            if (res & MOUSE_CAPTURE)
                others = false;
            else
                captured = -1;
            if (res & MOUSE_STOP)
                others = false;
        }

        for (size_t i = 0; others; ++i)
        {
            IGraphObject *item = item_at(graph, i);
            if (item == nullptr)
                break;
            // The captor has already answered this event.
            if (long(i) == captor)
                continue;
            size_t res = ask(item, event);
            if (res & MOUSE_REDRAW)
                redraw = true;
            // Capturing does not end the round: without MOUSE_STOP a later object can take the
            // capture over, so the last one to ask gets it.
            if (res & MOUSE_CAPTURE)
                captured = long(i);
            if (res & MOUSE_STOP)
                break;
        }

        return redraw;
    }
}
