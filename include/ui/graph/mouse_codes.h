#ifndef URX_UI_GRAPH_MOUSE_CODES_H_
#define URX_UI_GRAPH_MOUSE_CODES_H_

namespace urx
{
    // Modifier and button state of a mouse event, as bit flags.
    enum mouse_state_t
    {
        MCF_LEFT    = 0x1,
        MCF_MIDDLE  = 0x2,
        MCF_RIGHT   = 0x4,
        MCF_BUTTON4 = 0x8,
        MCF_BUTTON5 = 0x10,
        MCF_SHIFT   = 0x20,
        MCF_LOCK    = 0x40,
        MCF_CONTROL = 0x80,
        MCF_ALT     = 0x100,
        MCF_MOD2    = 0x200,
        MCF_MOD3    = 0x400,
        MCF_MOD4    = 0x800,
        MCF_MOD5    = 0x1000,
        MCF_SUPER   = 0x2000,
        MCF_HYPER   = 0x4000,
        MCF_META    = 0x8000,
        MCF_RELEASE = 0x10000
    };

    // The button of a press or release; MCB_NONE also stands for any
    // button beyond the fifth.
    enum mouse_button_t
    {
        MCB_NONE    = 0,
        MCB_LEFT    = 1,
        MCB_MIDDLE  = 2,
        MCB_RIGHT   = 3,
        MCB_BUTTON4 = 4,
        MCB_BUTTON5 = 5
    };

    // Scroll direction; MCD_NONE for any other.
    enum mouse_direction_t
    {
        MCD_NONE  = 0,
        MCD_UP    = 1,
        MCD_DOWN  = 2,
        MCD_LEFT  = 3,
        MCD_RIGHT = 4
    };

    // What a graph object answers to a mouse event, as bit flags.
    enum mouse_result_t
    {
        MOUSE_REDRAW  = 0x1, // the graph must be repainted
        MOUSE_STOP    = 0x2, // consumed: no further object is asked
        MOUSE_CAPTURE = 0x4  // this object receives the following events first
    };
}

#endif // URX_UI_GRAPH_MOUSE_CODES_H_
