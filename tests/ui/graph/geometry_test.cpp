/*
 * Checks the 2D line, clipping, distance and angle helpers of the graph against results worked out
 * by hand. A line is the triple of coefficients in a*x + b*y + c = 0, written through trailing
 * reference arguments, while the returned flag says whether such a line, crossing or visible part
 * exists. Coefficients are checked by putting points into the equation, so their scale and sign
 * stay free.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <ui/graph/geometry.h>

namespace urx
{
    namespace
    {
        float on_line(float a, float b, float c, float x, float y)
        {
            return a * x + b * y + c;
        }
    }

    TEST(Geometry, LinesThroughPointsAndDirections)
    {
        struct { float dx, dy, x, y; } cases[] =
        {
            { 1, 0, 3, 4 },
            { 0, 1, -2, 5 },
            { 0.6f, -0.8f, 10, -7 },
        };
        for (const auto &c: cases)
        {
            float a, b, k;
            ASSERT_TRUE(locate_line2d(c.dx, c.dy, c.x, c.y, a, b, k));
            EXPECT_NEAR(on_line(a, b, k, c.x, c.y), 0, 1e-5f);
            // A second point, five direction vectors further on, pins down the slope; the base
            // point alone would fit a line of any direction.
            EXPECT_NEAR(on_line(a, b, k, c.x + 5 * c.dx, c.y + 5 * c.dy), 0, 1e-5f);

            float ma, mb, mc;
            // This overload moves an existing line by (2, -3): in the first case the point (3, 4)
            // goes to (5, 1), which must satisfy the new equation.
            locate_line2d(a, b, k, 2, -3, ma, mb, mc);
            EXPECT_NEAR(on_line(ma, mb, mc, c.x + 2, c.y - 3), 0, 1e-5f);

            ASSERT_TRUE(line2d_equation(c.x, c.y, c.x + c.dx, c.y + c.dy, a, b, k));
            EXPECT_NEAR(on_line(a, b, k, c.x, c.y), 0, 1e-5f);
            EXPECT_NEAR(on_line(a, b, k, c.x + c.dx, c.y + c.dy), 0, 1e-5f);

            ASSERT_TRUE(line2d_equation(c.dx, c.dy, a, b, k));
            EXPECT_EQ(k, 0.0f);
            EXPECT_NEAR(on_line(a, b, k, 3 * c.dx, 3 * c.dy), 0, 1e-5f);
        }

        float a, b, c;
        // No line is defined by a zero direction, two equal points or a zero vector.
        EXPECT_FALSE(locate_line2d(0, 0, 1, 1, a, b, c));
        EXPECT_FALSE(line2d_equation(2, 3, 2, 3, a, b, c));
        EXPECT_FALSE(line2d_equation(0, 0, a, b, c));
    }

    TEST(Geometry, IntersectionsOfLines)
    {
        float x, y;
        // y = x and y = 2 - x.
        ASSERT_TRUE(line2d_intersection(1, -1, 0, 1, 1, -2, x, y));
        EXPECT_FLOAT_EQ(x, 1);
        EXPECT_FLOAT_EQ(y, 1);
        // x = 3 and y = -4.
        ASSERT_TRUE(line2d_intersection(1, 0, -3, 0, 1, 4, x, y));
        EXPECT_FLOAT_EQ(x, 3);
        EXPECT_FLOAT_EQ(y, -4);
        // Parallel normals (1, 2) and (2, 4): the determinant 1 * 4 - 2 * 2 is 0, so there is no
        // single crossing point.
        EXPECT_FALSE(line2d_intersection(1, 2, 3, 2, 4, 0, x, y));
    }

    TEST(Geometry, PointsInsideTheRectangle)
    {
        // Edges belong to the rectangle: the corner (-100, 50) is inside, while 0.01 past an edge
        // is out.
        struct { float x, y; bool inside; } cases[] =
        {
            { 0, 0, true }, { -100, 50, true }, { 100, -50, true },
            { 100.01f, 0, false }, { 0, 50.01f, false }, { -100.01f, 0, false }, { 0, -50.01f, false },
        };
        for (const auto &c: cases)
            EXPECT_EQ(clip2d(c.x, c.y, -100, 100, 50, -50), c.inside) << c.x << ", " << c.y;
    }

    TEST(Geometry, ClipsLinesToTheRectangle)
    {
        // Rectangle left -100, right 100, top 50, bottom -50.
        struct { float a, b, c; bool visible; float x1, y1, x2, y2; } cases[] =
        {
            { 0, 1, -10,   true, -100, 10, 100, 10 },    // y = 10: the side edges
            { 1, 0, -20,   true, 20, 50, 20, -50 },      // x = 20: top and bottom
            { 1, -1, 0,    true, 50, 50, -50, -50 },     // y = x: top and bottom
            { 1, 1, -150,  true, 100, 50, 100, 50 },     // touches the top right corner only
            { 0, 1, -60,   false, 0, 0, 0, 0 },          // above the rectangle
        };
        // The order of the ends counts too: y = x meets the side edges at y = -100 and 100,
        // outside -50 to 50, so the ends are taken at the top, (50, 50), then at the bottom.
        for (const auto &c: cases)
        {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ASSERT_EQ(clip_line2d(c.a, c.b, c.c, -100, 100, 50, -50, x1, y1, x2, y2), c.visible);
            if (!c.visible)
                continue;
            EXPECT_FLOAT_EQ(x1, c.x1);
            EXPECT_FLOAT_EQ(y1, c.y1);
            EXPECT_FLOAT_EQ(x2, c.x2);
            EXPECT_FLOAT_EQ(y2, c.y2);
        }

        // Through (0, 0) and (1, 1), given as x1, x2, y1, y2.
        float x1, y1, x2, y2;
        ASSERT_TRUE(clip_line2d(0, 1, 0, 1, -100, 100, 50, -50, x1, y1, x2, y2));
        EXPECT_FLOAT_EQ(x1, 50);
        EXPECT_FLOAT_EQ(y1, 50);
        EXPECT_FLOAT_EQ(x2, -50);
        EXPECT_FLOAT_EQ(y2, -50);
        EXPECT_FALSE(clip_line2d(1, 1, 1, 1, -100, 100, 50, -50, x1, y1, x2, y2));

        // p, q: the line q*x + p*y = 0, here y = 0.
        ASSERT_TRUE(clip_line2d(1, 0, -100, 100, 50, -50, x1, y1, x2, y2));
        EXPECT_FLOAT_EQ(x1, -100);
        EXPECT_FLOAT_EQ(y1, 0);
        EXPECT_FLOAT_EQ(x2, 100);
        EXPECT_FLOAT_EQ(y2, 0);
    }

    TEST(Geometry, DistancesAndProducts)
    {
        EXPECT_FLOAT_EQ(distance2d(1, 2, 4, 6), 5);
        EXPECT_FLOAT_EQ(distance2d(-1, -1, -1, -1), 0);
        EXPECT_FLOAT_EQ(scalar_product2d(1, 2, 3, 4), 11);
        EXPECT_FLOAT_EQ(vector_product2d(1, 2, 3, 4), -2);
        // Swapping the vectors flips the sign: 1 * 4 - 2 * 3 = -2 above, 3 * 2 - 4 * 1 = 2 here.
        EXPECT_FLOAT_EQ(vector_product2d(3, 4, 1, 2), 2);
    }

    TEST(Geometry, AnglesMatchTheArcTangentAllAround)
    {
        EXPECT_FLOAT_EQ(get_angle_2d(0, 0, 0, -1), 3 * float(M_PI) / 2);
        EXPECT_EQ(get_angle_2d(3, 4, 3, 4), 0.0f);

        for (int deg = 0; deg < 360; deg += 5)
        {
            const double phi = deg * M_PI / 180.0;
            const float x0 = 2, y0 = -3;
            const float x = x0 + 7 * float(cos(phi)), y = y0 + 7 * float(sin(phi));
            double expected = atan2(double(y - y0), double(x - x0));
            // atan2 gives -pi to pi, the tested function 0 to 2 pi: straight down turns from -pi /
            // 2 into 3 pi / 2.
            if (expected < 0)
                expected += 2 * M_PI;
            const float angle = get_angle_2d(x0, y0, x, y);
            EXPECT_GE(angle, 0.0f) << deg;
            EXPECT_LT(angle, 2 * float(M_PI)) << deg;
            // The angle 0 may come out as 2 pi less a rounding step.
            const double diff = fmod(fabs(angle - expected) + M_PI, 2 * M_PI) - M_PI;
            // The shift by pi folds a full turn away: a gap of 2 pi - e becomes pi - e after fmod,
            // and -e in the end.
            EXPECT_NEAR(diff, 0.0, 1e-5) << deg;
        }
    }
}
