#ifndef URX_UI_GRAPH_GEOMETRY_H_
#define URX_UI_GRAPH_GEOMETRY_H_

namespace urx
{
    // Plane geometry of the graph objects. A line is given by the
    // coefficients of a*x + b*y + c = 0. Any thread.

    // The line through (x, y) with direction (dx, dy); false when the
    // direction is (0, 0).
    bool locate_line2d(float dx, float dy, float x, float y, float &a, float &b, float &c);
    // The line a*x + b*y + c = 0 moved by (x, y).
    void locate_line2d(float a, float b, float c, float x, float y, float &ma, float &mb, float &mc);

    // The line through two points; false when they are equal.
    bool line2d_equation(float x1, float y1, float x2, float y2, float &a, float &b, float &c);
    // The line through the origin with direction (dx, dy); false for (0, 0).
    bool line2d_equation(float dx, float dy, float &a, float &b, float &c);

    // The crossing point of two lines; false when they are parallel.
    bool line2d_intersection(float a1, float b1, float c1, float a2, float b2, float c2, float &x, float &y);

    // True when (x, y) lies inside the rectangle, edges included.
    bool clip2d(float x, float y, float left, float right, float top, float bottom);

    // The part of a line inside the rectangle; false when it misses it.
    bool clip_line2d(float a, float b, float c, float left, float right, float top, float bottom,
                     float &cx1, float &cy1, float &cx2, float &cy2);
    // The same for the line through (x1, y1) and (x2, y2) (note the
    // argument order); false also when the points are equal.
    bool clip_line2d(float x1, float x2, float y1, float y2, float left, float right, float top, float bottom,
                     float &cx1, float &cy1, float &cx2, float &cy2);
    // The same for the line q*x + p*y = 0.
    bool clip_line2d(float p, float q, float left, float right, float top, float bottom,
                     float &cx1, float &cy1, float &cx2, float &cy2);

    float distance2d(float x1, float y1, float x2, float y2);
    float scalar_product2d(float x1, float y1, float x2, float y2);
    float vector_product2d(float x1, float y1, float x2, float y2);
    // The angle of the vector from (x0, y0) to (x, y), in [0, 2 pi).
    float get_angle_2d(float x0, float y0, float x, float y);
}

#endif // URX_UI_GRAPH_GEOMETRY_H_
