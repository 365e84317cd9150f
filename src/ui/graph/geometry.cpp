/*
 * Works on points and straight lines of a plane, with a line held as the coefficients of a*x + b*y
 * + c = 0. The builders produce these coefficients, line2d_intersection() solves two sets of them,
 * and the clip functions run that solver against the edges of a rectangle whose y grows from
 * bottom to top. Functions with output arguments leave them untouched when they return false, so a
 * caller has to test the result first. No state is kept between calls.
 */
#include <ui/graph/geometry.h>

#include <math.h>

namespace urx
{
    // Takes (dy, -dx) as the normal of the direction and picks c so that the point fits the
    // equation: direction (1, 0) through (2, 3) gives 0, -1, 3, that is y = 3. A zero direction
    // fixes no line and fails.
    bool locate_line2d(float dx, float dy, float x, float y, float &a, float &b, float &c)
    {
        if ((dx == 0.0f) && (dy == 0.0f))
            return false;
        a = dy;
        b = -dx;
        c = dx * y - dy * x;
        return true;
    }

    // Moving a line by (x, y) alters c alone: the line x = 1, held as (1, 0, -1), moved by (2, 0)
    // gets c = -3. A line through the origin therefore ends up running through the given point.
    void locate_line2d(float a, float b, float c, float x, float y, float &ma, float &mb, float &mc)
    {
        ma = a;
        mb = b;
        mc = c - a * x - b * y;
    }

    // The coefficients grow with the distance between the points and are not normalised: (0, 1)
    // and (2, 1) give 0, 2, -2.
    bool line2d_equation(float x1, float y1, float x2, float y2, float &a, float &b, float &c)
    {
        if ((x1 == x2) && (y1 == y2))
            return false;
        a = y1 - y2;
        b = x2 - x1;
        c = (x1 - x2) * y1 - (y1 - y2) * x1;
        return true;
    }

    bool line2d_equation(float dx, float dy, float &a, float &b, float &c)
    {
        if ((dx == 0.0f) && (dy == 0.0f))
            return false;
        a = dy;
        b = -dx;
        c = 0.0f;
        return true;
    }

    bool line2d_intersection(float a1, float b1, float c1, float a2, float b2, float c2, float &x, float &y)
    {
        // Cramer's rule: the determinant is 0 for parallel or coincident lines, which have no
        // single crossing. The test is exact, so nearly parallel lines pass and can give very
        // large coordinates.
        const float d = a1 * b2 - b1 * a2;
        if (d == 0.0f)
            return false;
        x = (b1 * c2 - b2 * c1) / d;
        y = (c1 * a2 - a1 * c2) / d;
        return true;
    }

    bool clip2d(float x, float y, float left, float right, float top, float bottom)
    {
        return (x >= left) && (x <= right) && (y >= bottom) && (y <= top);
    }

    bool clip_line2d(float a, float b, float c, float left, float right, float top, float bottom,
                     float &cx1, float &cy1, float &cx2, float &cy2)
    {
        // The edges x = left, x = right, y = top, y = bottom, in this order.
        const float edges[4][3] = {
            { 1.0f, 0.0f, -left },
            { 1.0f, 0.0f, -right },
            { 0.0f, 1.0f, -top },
            { 0.0f, 1.0f, -bottom }
        };

        float  px[2], py[2];
        size_t kept = 0;
        for (size_t i = 0; (i < 4) && (kept < 2); ++i)
        {
            float x, y;
            if (!line2d_intersection(a, b, c, edges[i][0], edges[i][1], edges[i][2], x, y))
                continue;
            if (!clip2d(x, y, left, right, top, bottom))
                continue;
            px[kept] = x;
            py[kept] = y;
            ++kept;
        }

        if (kept == 0)
            return false;
        if (kept == 1)
        {
            px[1] = px[0];
            py[1] = py[0];
        }
        cx1 = px[0];
        cy1 = py[0];
        cx2 = px[1];
        cy2 = py[1];
        return true;
    }

    // The points define an endless line and do not bound the result: (1, 0) and (2, 0) in a box
    // from -10 to 10 give (-10, 0) and (10, 0). Note the argument order, both x before both y.
    bool clip_line2d(float x1, float x2, float y1, float y2, float left, float right, float top, float bottom,
                     float &cx1, float &cy1, float &cx2, float &cy2)
    {
        float a, b, c;
        if (!line2d_equation(x1, y1, x2, y2, a, b, c))
            return false;
        return clip_line2d(a, b, c, left, right, top, bottom, cx1, cy1, cx2, cy2);
    }

    bool clip_line2d(float p, float q, float left, float right, float top, float bottom,
                     float &cx1, float &cy1, float &cx2, float &cy2)
    {
        return clip_line2d(q, p, 0.0f, left, right, top, bottom, cx1, cy1, cx2, cy2);
    }

    float distance2d(float x1, float y1, float x2, float y2)
    {
        const float dx = x1 - x2;
        const float dy = y1 - y2;
        return sqrtf(dx * dx + dy * dy);
    }

    float scalar_product2d(float x1, float y1, float x2, float y2)
    {
        return x1 * x2 + y1 * y2;
    }

    // The sign tells the turn from the first vector to the second: (1, 0) and (0, 1) give 1,
    // swapped they give -1, and parallel vectors give 0.
    float vector_product2d(float x1, float y1, float x2, float y2)
    {
        return x1 * y2 - x2 * y1;
    }

    float get_angle_2d(float x0, float y0, float x, float y)
    {
        const float dx = x - x0;
        const float dy = y - y0;
        const float d  = sqrtf(dx * dx + dy * dy);
        if (d == 0.0f)
            return 0.0f;

        // acosf() cannot tell dy from -dy and asinf() cannot tell dx from -dx, so each branch
        // mirrors its result by the sign of the other difference. For (1, -1) asinf() gives -pi/4,
        // which the last step lifts to 7*pi/4, keeping angles non-negative.
        float angle;
        if (dy > dx)
        {
            angle = acosf(dx / d);
            if (dy < 0.0f)
                angle = 2.0f * float(M_PI) - angle;
        }
        else
        {
            angle = asinf(dy / d);
            if (dx < 0.0f)
                angle = float(M_PI) - angle;
        }
        if (angle < 0.0f)
            angle += 2.0f * float(M_PI);
        return angle;
    }
}
