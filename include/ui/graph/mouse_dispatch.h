#ifndef URX_UI_GRAPH_MOUSE_DISPATCH_H_
#define URX_UI_GRAPH_MOUSE_DISPATCH_H_

#include <stddef.h>

namespace urx
{
    class IGraph;

    // One mouse event as a graph hands it to its objects: graph
    // coordinates and the framework's mouse codes.
    struct graph_mouse_event_t
    {
            enum type_t
            {
                PRESS,
                RELEASE,
                MOTION,
                SCROLL
            };

            type_t type;
            long   x;
            long   y;
            size_t state; // mouse_state_t flags
            size_t code;  // mouse_button_t of a press or release, mouse_direction_t of a scroll
    };

    // UI thread: offers the event to the graph's objects in the order they
    // were added. The object at index captured (-1 for none) is asked first;
    // while it answers MOUSE_CAPTURE nobody else is, and without it the
    // capture ends and the others are asked in turn, each MOUSE_CAPTURE
    // answer moving the capture and MOUSE_STOP ending the round. captured is
    // updated; the result tells whether the graph must be repainted.
    bool dispatch_mouse_event(IGraph *graph, long &captured, const graph_mouse_event_t &event);
}

#endif // URX_UI_GRAPH_MOUSE_DISPATCH_H_
