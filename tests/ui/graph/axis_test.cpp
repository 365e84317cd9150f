/*
 * Checks the mapping between values and canvas points along a graph axis, in both directions, and
 * the line an axis draws. apply() adds a value's displacement to points the caller has already
 * set, so two axes can act on one point in turn; project() turns a point back into a value. A
 * linear range places the value itself, a logarithmic one its magnitude relative to the min.
 * Angles given as attributes count in units of pi: 0.5 is up, 1 is left. Without a Center the axis
 * passes through (0, 0).
 */
#include <gtest/gtest.h>

#include <math.h>
#include <ui/graph/axis.h>
#include <ui/graph/center.h>
#include <ui/graph/graph_fixture.h>

namespace urx
{
    using test::GraphEditor;
    using test::attributes_t;

    namespace
    {
        // The point (0, 0) moved by one value along the axis.
        bool place(GraphEditor &e, Axis *axis, float v, float &x, float &y)
        {
            // apply() moves the point it is given, so it has to start at 0 for the result to be
            // the displacement alone.
            x = 0;
            y = 0;
            return axis->apply(&e.canvas(), &x, &y, &v, 1);
        }
    }

    // Canvas 200 x 200 through the centre (0, 0): the room along either
    // direction is 100.
    TEST(Axis, MapsValuesLinearlyAndLogarithmically)
    {
        // Linear, with the range reaching 1: 0.5 * 100 = 50. Logarithmic from 1 to 100: 10 is one
        // of two decades, so 100 / 2 = 50. With min 100 the value 10 lies one decade below the
        // centre, hence -50. From 0 to 100 the value 1 is 8 decades above the floor, 80 pixels;
        // from 100 down to 0 it is 2 decades below the centre, -20.
        struct { attributes_t atts; float v, x, y; } cases[] =
        {
            { { { "min", "-1" }, { "max", "1" } },                                   0.5f, 50, 0 },
            { { { "min", "-1" }, { "max", "1" } },                                   -1, -100, 0 },
            { { { "min", "-1" }, { "max", "1" }, { "angle", "0.5" } },               0.5f, 0, 50 },
            { { { "min", "-1" }, { "max", "1" }, { "angle", "1" } },                 0.5f, -50, 0 },
            { { { "min", "0" }, { "max", "4" }, { "angle", "0.25" } },               2, 50, 50 },      // half the diagonal
            { { { "min", "1" }, { "max", "100" }, { "logarithmic", "true" } },       10, 50, 0 },
            { { { "min", "1" }, { "max", "100" }, { "logarithmic", "true" } },       1, 0, 0 },
            { { { "min", "1" }, { "max", "100" }, { "logarithmic", "1" } },          100, 100, 0 },
            { { { "min", "1" }, { "max", "100" }, { "logarithmic", "1" } },          -10, 50, 0 },  // magnitude
            { { { "min", "100" }, { "max", "1" }, { "logarithmic", "1" } },          10, -50, 0 },  // the min sits at the centre
            // A range end of 0 is floored at 1e-8: ten decades to 100, 10 pixels each.
            { { { "min", "0" }, { "max", "100" }, { "logarithmic", "1" } },          1, 80, 0 },
            { { { "min", "100" }, { "max", "0" }, { "logarithmic", "1" } },          1, -20, 0 },
            { { { "min", "-100" }, { "max", "-0" }, { "logarithmic", "1" } },        1e-6f, -80, 0 },
            { { { "min", "0" }, { "max", "-100" }, { "logarithmic", "1" } },         1e-7f, 10, 0 },
        };
        for (const auto &c: cases)
        {
            GraphEditor e;
            Axis *axis = e.add<Axis>(c.atts);
            float x, y;
            ASSERT_TRUE(place(e, axis, c.v, x, y)) << c.v;
            EXPECT_NEAR(x, c.x, 1e-3f) << c.v;
            EXPECT_NEAR(y, c.y, 1e-3f) << c.v;
        }
    }

    TEST(Axis, MapsWholeArraysFromTheirPoints)
    {
        GraphEditor e;
        Axis *axis = e.add<Axis>({ { "min", "1" }, { "max", "100" }, { "logarithmic", "true" }, { "angle", "0.5" } });
        float x[4] = { 1, 2, 3, 4 }, y[4] = { 10, 20, 30, 40 };
        const float v[4] = { 1, 10, 100, 0 };
        // Two decades over 100 pixels make 50 per decade, added to each point's own start: y[1] is
        // 20 + 50 = 70 and y[2] is 30 + 100 = 130. The axis points up, so x keeps its values.
        ASSERT_TRUE(axis->apply(&e.canvas(), x, y, v, 4));
        EXPECT_NEAR(x[1], 2, 1e-4f);
        EXPECT_NEAR(y[0], 10, 1e-4f);
        EXPECT_NEAR(y[1], 70, 1e-3f);
        EXPECT_NEAR(y[2], 130, 1e-3f);
        // Silence is drawn at the floor of 1e-8: 8 decades below 1, 50 each.
        EXPECT_NEAR(y[3], 40 - 400, 1e-2f);
    }

    TEST(Axis, NonFiniteResultsAreSaturated)
    {
        GraphEditor e;
        Axis *axis = e.add<Axis>({ { "min", "-1" }, { "max", "1" } });
        float x[2] = { 0, 0 }, y[2] = { 0, 0 };
        // Neither input has a place on the axis, yet the call succeeds, so the coordinates must
        // stay finite for whatever uses them next.
        const float v[2] = { INFINITY, NAN };
        ASSERT_TRUE(axis->apply(&e.canvas(), x, y, v, 2));
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(std::isfinite(x[i])) << i;
            EXPECT_TRUE(std::isfinite(y[i])) << i;
        }
    }

    TEST(Axis, RefusesWhatItCannotMap)
    {
        // An empty range, or equal magnitudes such as 5 and -5, leaves no span to scale by. The
        // third case picks the centre with index 1 at y = 3 * 100 = 300, and a horizontal axis
        // there never crosses a canvas that ends at 100.
        struct { attributes_t atts; const char *why; } cases[] =
        {
            { { { "min", "0" }, { "max", "0" } },                                   "empty linear range" },
            { { { "min", "5" }, { "max", "-5" }, { "logarithmic", "true" } },       "equal magnitudes" },
            { { { "center", "1" } },                                                "centre above the canvas" },
        };
        for (const auto &c: cases)
        {
            GraphEditor e;
            e.add<Center>();
            e.add<Center>({ { "vpos", "3" } });
            Axis *axis = e.add<Axis>(c.atts);
            // Recognisable start values: a refusal must leave the point as it was, not half moved.
            float x = 7, y = 8, v = 0.5f;
            EXPECT_FALSE(axis->apply(&e.canvas(), &x, &y, &v, 1)) << c.why;
            EXPECT_EQ(x, 7) << c.why;
            EXPECT_EQ(y, 8) << c.why;
        }
    }

    TEST(Axis, ProjectInvertsApply)
    {
        // The value under a point must be the value drawn there, whatever
        // the range, or a dragged dot would jump away from the pointer.
        struct { attributes_t atts; float v; } cases[] =
        {
            { { { "min", "0" }, { "max", "1" } },                                   0.3f },
            { { { "min", "-1" }, { "max", "1" } },                                  0.25f },
            { { { "min", "-1" }, { "max", "1" } },                                  -0.75f },
            { { { "min", "2" }, { "max", "10" }, { "angle", "0.5" } },              6 },
            { { { "min", "-4" }, { "max", "2" }, { "angle", "0.75" } },             -3 },
            { { { "min", "1" }, { "max", "100" }, { "logarithmic", "true" } },      10 },
            { { { "min", "0.01" }, { "max", "10" }, { "logarithmic", "true" } },    0.5f },
            { { { "min", "100" }, { "max", "1" }, { "logarithmic", "true" } },      3 },
        };
        for (const auto &c: cases)
        {
            GraphEditor e;
            Axis *axis = e.add<Axis>(c.atts);
            float x, y;
            ASSERT_TRUE(place(e, axis, c.v, x, y));
            // The tolerance grows with the value and has a fixed part for results near 0: for 10
            // it is 0.001 + 0.00001.
            EXPECT_NEAR(axis->project(&e.canvas(), x, y), c.v, 1e-4f * fabsf(c.v) + 1e-5f) << c.v;
        }
    }

    TEST(Axis, ProjectsTheSignedDistanceAlongTheAxis)
    {
        GraphEditor e;
        Axis *lin = e.add<Axis>({ { "min", "0" }, { "max", "1" } });
        Axis *log = e.add<Axis>({ { "min", "1" }, { "max", "100" }, { "logarithmic", "true" } });
        EXPECT_NEAR(lin->project(&e.canvas(), 30, 0), 0.3f, 1e-6f);
        EXPECT_NEAR(lin->project(&e.canvas(), 30, 40), 0.3f, 1e-6f);     // across the axis: no change
        EXPECT_NEAR(log->project(&e.canvas(), 50, 0), 10, 1e-4f);

        Axis *empty = e.add<Axis>({ { "min", "0" }, { "max", "0" } });
        EXPECT_EQ(empty->project(&e.canvas(), 30, 0), 0);
        Axis *off = e.add<Axis>({ { "min", "0.5" }, { "max", "1" }, { "angle", "0.5" } });
        // Added last, because index 0 now names this centre for the axes above, which relied on
        // the origin until here.
        e.add<Center>({ { "hpos", "5" } });
        // The upright line stands at x = 500, off the canvas. The 0 is the answer for an axis that
        // cannot map, as it lies below the min of 0.5.
        EXPECT_EQ(off->project(&e.canvas(), 30, 0), 0);
    }

    TEST(Axis, RangeFollowsAPort)
    {
        GraphEditor e;
        e.control("lin")->value = 3;
        // Without an id the attributes are the range. With one, an end not given comes from the
        // port's own range, 0 to 10, and a given max is multiplied by the port value: 3 * 2 = 6.
        // An id that names no port leaves the plain attributes, with 1 as the max.
        Axis *fixed     = e.add<Axis>({ { "min", "-2" }, { "max", "4" } });
        Axis *described = e.add<Axis>({ { "id", "lin" } });
        Axis *scaled    = e.add<Axis>({ { "id", "lin" }, { "max", "2" } });
        Axis *missing   = e.add<Axis>({ { "id", "nothing" }, { "min", "-3" } });

        EXPECT_EQ(fixed->actualMin(), -2);
        EXPECT_EQ(fixed->actualMax(), 4);
        EXPECT_EQ(described->actualMin(), 0);
        EXPECT_EQ(described->actualMax(), 10);
        EXPECT_EQ(scaled->actualMin(), 0);
        EXPECT_EQ(scaled->actualMax(), 6);
        EXPECT_EQ(missing->actualMin(), -3);
        EXPECT_EQ(missing->actualMax(), 1);

        // The range moves with the port: value 3 of 6 is half way.
        float x, y;
        ASSERT_TRUE(place(e, scaled, 3, x, y));
        EXPECT_NEAR(x, 50, 1e-4f);
        // The max drops to 1.5 * 2 = 3, so the value 3 moves from half way to the end.
        e.change("lin", 1.5f);
        ASSERT_TRUE(place(e, scaled, 3, x, y));
        EXPECT_NEAR(x, 100, 1e-4f);
    }

    TEST(Axis, AttributesKeepTheirValueOnABadNumber)
    {
        GraphEditor e;
        // Attributes apply in order, and 1e999 is beyond a float, so the later max and angle leave
        // the earlier 1 and 0.5 in force.
        Axis *axis = e.add<Axis>({ { "min", "0" }, { "max", "1" }, { "max", "1e999" },
                                   { "angle", "0.5" }, { "angle", "1e999" }, { "basis", "no" } });
        EXPECT_EQ(axis->actualMax(), 1);
        EXPECT_FALSE(axis->isBasis());
        float x, y;
        ASSERT_TRUE(place(e, axis, 1, x, y));
        EXPECT_NEAR(x, 0, 1e-4f);
        EXPECT_NEAR(y, 100, 1e-4f);
    }

    TEST(Axis, LinesAlongAndAcross)
    {
        GraphEditor e;
        Axis *axis = e.add<Axis>({ { "angle", "0.5" } });
        float a, b, c;
        // The line comes back as a * x + b * y + c = 0, so a sum of 0 shows that the point lies on
        // it.
        ASSERT_TRUE(axis->parallel(10, 20, a, b, c));
        EXPECT_NEAR(a * 10 + b * 20 + c, 0, 1e-4f);
        EXPECT_NEAR(a * 10 + b * 70 + c, 0, 1e-4f);     // vertical

        // This angle is in radians, unlike the attribute, and is added to the axis's own
        // direction: up turned by pi / 2 is horizontal.
        ASSERT_TRUE(axis->angle(10, 20, float(M_PI) / 2, a, b, c));
        EXPECT_NEAR(a * 10 + b * 20 + c, 0, 1e-4f);
        EXPECT_NEAR(a * -40 + b * 20 + c, 0, 1e-4f);    // turned to horizontal
    }

    TEST(Axis, DrawsItsLineThroughTheCentreWhileVisible)
    {
        GraphEditor e;
        e.ui->theme().addColor("graph_axis", "#0000ff");
        // vpos 0.5 of half the height is y = 50, and the line runs through it from edge to edge.
        e.add<Center>({ { "vpos", "0.5" } });
        e.add<Axis>({ { "width", "3" } });
        e.add<Axis>({ { "visible", "false" } });

        test::RecordingCanvas &canvas = e.redraw();
        auto segments = canvas.segments();
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0], (std::vector<float>{ -100, 50, 100, 50 }));
        ASSERT_EQ(canvas.of("width").size(), 1u);
        EXPECT_EQ(canvas.of("width")[0].args[0], 3);
        ASSERT_EQ(canvas.of("color").size(), 1u);
        EXPECT_FLOAT_EQ(canvas.of("color")[0].c1.blue(), 1);
    }

    // The geometry of the builtin layouts: a corner centre with logarithmic
    // axes right and up (the curve graph), and a corner centre with a linear
    // axis to the left (the history graph).
    TEST(Axis, CornerCentresReachTheFarEdges)
    {
        {
            GraphEditor e;
            e.canvas().set_size(320, 320);
            e.add<Center>({ { "hpos", "-1" }, { "vpos", "-1" } });
            Axis *in    = e.add<Axis>({ { "min", "0.00025" }, { "max", "15.84893" }, { "angle", "0.0" }, { "logarithmic", "true" } });
            Axis *out   = e.add<Axis>({ { "min", "0.00025" }, { "max", "15.84893" }, { "angle", "0.5" }, { "logarithmic", "true" } });
            // The start is the corner centre, (-1, -1) * 160. The room to the far edge is now 320,
            // so the max moves the point from -160 to 160, each axis changing its own coordinate.
            float x = -160, y = -160, v = 15.84893f;
            ASSERT_TRUE(in->apply(&e.canvas(), &x, &y, &v, 1));
            ASSERT_TRUE(out->apply(&e.canvas(), &x, &y, &v, 1));
            EXPECT_NEAR(x, 160, 1e-2f);
            EXPECT_NEAR(y, 160, 1e-2f);
            // x = 0 is half of the 320 pixels, and half way on a logarithmic scale is the
            // geometric mean of the ends, about 0.063.
            EXPECT_NEAR(in->project(&e.canvas(), 0, -160), sqrtf(0.00025f * 15.84893f), 1e-5f);
        }
        {
            GraphEditor e;
            e.canvas().set_size(640, 160);
            e.add<Center>({ { "hpos", "1" }, { "vpos", "-1" } });
            Axis *time  = e.add<Axis>({ { "min", "0" }, { "max", "5" }, { "angle", "1.0" } });
            Axis *level = e.add<Axis>({ { "min", "0.00025" }, { "max", "15.84893" }, { "angle", "0.5" }, { "logarithmic", "true" } });
            // The centre is now (320, -80): 5 is the whole time range and moves 640 to the left,
            // to -320, while the level moves 160 up, to 80.
            float x = 320, y = -80, t = 5, l = 15.84893f;
            ASSERT_TRUE(time->apply(&e.canvas(), &x, &y, &t, 1));
            ASSERT_TRUE(level->apply(&e.canvas(), &x, &y, &l, 1));
            EXPECT_NEAR(x, -320, 1e-2f);
            EXPECT_NEAR(y, 80, 1e-2f);
        }
    }
}
