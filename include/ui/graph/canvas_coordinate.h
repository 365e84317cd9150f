#ifndef URX_UI_GRAPH_CANVAS_COORDINATE_H_
#define URX_UI_GRAPH_CANVAS_COORDINATE_H_

namespace urx
{
    // Farthest a graph coordinate may lie from the centre: beyond any
    // canvas, and well within what the toolkit's drawing library takes.
    constexpr long CANVAS_COORDINATE_LIMIT = 1L << 20;

    // A graph coordinate as a whole canvas unit, truncated toward zero. A
    // value far off the canvas is held at the limit (NaN at 0) before the
    // conversion, which would be undefined outside the range of long.
    inline long canvas_coordinate(float v)
    {
        constexpr float limit = float(CANVAS_COORDINATE_LIMIT);
        if (v >= limit)
            return CANVAS_COORDINATE_LIMIT;
        if (v <= -limit)
            return -CANVAS_COORDINATE_LIMIT;
        return (v == v) ? long(v) : 0;
    }
}

#endif // URX_UI_GRAPH_CANVAS_COORDINATE_H_
