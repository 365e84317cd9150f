/*
 * Checks where a marker line lands on the canvas, how it follows its ports, and which width,
 * colour and smoothing it draws with. A marker takes its position from a value along one basis
 * axis and by default runs parallel to another; on the fixture's plane 0.5 therefore stands 50
 * pixels from the middle. The checks read the operations that a fresh redraw records, or count the
 * repaints a port change asks for.
 */
#include <gtest/gtest.h>

#include <ui/graph/center.h>
#include <ui/graph/marker.h>
#include <ui/graph/graph_fixture.h>

namespace urx
{
    using test::GraphEditor;
    using test::attributes_t;

    namespace
    {
        std::vector<std::vector<float>> segments(GraphEditor &e)
        {
            return e.redraw().segments();
        }

        // Ends are truncated toward zero, so a rounding error of the axis
        // direction may cost one pixel.
        void expect_segment(const std::vector<float> &actual, const std::vector<float> &expected)
        {
            // An ASSERT in a helper leaves only the helper, which is enough to keep the loop
            // within both vectors.
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t i = 0; i < actual.size(); ++i)
                EXPECT_NEAR(actual[i], expected[i], 1.0f) << "end coordinate " << i;
        }
    }

    // On the plane of the fixture (axis 0 right, axis 1 up, 100 pixels per
    // unit, canvas edges at +-100).
    TEST(Marker, LinesThroughTheValue)
    {
        // Ends run from edge to edge. An angle of 0.5 turns the vertical line flat, and offset
        // moves the point it passes through along the parallel axis: that shows as y = 50 on the
        // flat line and cannot be seen on the vertical one. Centre 1 lies at -50, so 0.5 ends up
        // at -50 + 50 = 0.
        struct { attributes_t atts; std::vector<float> segment; } cases[] =
        {
            { { { "basis", "0" }, { "parallel", "1" }, { "value", "0.5" } },                          { 50, 100, 50, -100 } },
            { { { "basis", "1" }, { "parallel", "0" }, { "value", "-0.25" } },                        { -100, -25, 100, -25 } },
            { { { "value", "0.5" }, { "angle", "0.5" } },                                              { -100, 0, 100, 0 } },
            { { { "value", "0.5" }, { "angle", "0.5" }, { "offset", "0.5" } },                         { -100, 50, 100, 50 } },
            { { { "value", "0.5" }, { "offset", "0.5" } },                                             { 50, 100, 50, -100 } },
            { { { "value", "0.5" }, { "center", "1" } },                                               { 0, 100, 0, -100 } },
            { { { "value", "0.5" }, { "value", "1e999" } },                                            { 50, 100, 50, -100 } },
        };
        for (const auto &c: cases)
        {
            GraphEditor e;
            e.add_plane();
            e.add<Center>();
            e.add<Center>({ { "hpos", "-0.5" } });
            e.add<Marker>(c.atts);
            auto s = segments(e);
            ASSERT_EQ(s.size(), 1u);
            expect_segment(s[0], c.segment);
        }
    }

    TEST(Marker, FollowsItsPort)
    {
        GraphEditor e;
        e.add_plane();
        e.control("hp")->value = 0.25f;
        // The bound port wins over the value attribute: 0.25 gives 25, not 75.
        e.add<Marker>({ { "id", "hp" }, { "value", "0.75" } });
        EXPECT_EQ(segments(e)[0][0], 25);

        e.graph.redraws = 0;
        e.change("hp", -0.5f);
        EXPECT_EQ(e.graph.redraws, 1);
        EXPECT_EQ(segments(e)[0][0], -50);
    }

    TEST(Marker, NeedsBothAxes)
    {
        GraphEditor e;
        e.add_plane();
        // The plane has basis axes 0 and 1, so index 2 finds none; the marker must then record
        // nothing, not even a width or colour.
        e.add<Marker>({ { "parallel", "2" } });
        e.add<Marker>({ { "basis", "2" } });
        e.add<Marker>({ { "visible", "false" } });
        EXPECT_TRUE(e.redraw().ops.empty());
    }

    TEST(Marker, DrawsWithItsWidthColourAndSmoothing)
    {
        GraphEditor e;
        e.ui->theme().addColor("graph_marker", "#ff0000");
        e.add_plane();
        e.add<Marker>({ { "width", "2" }, { "smooth", "TRUE" } });
        // The word yes does not count as true, so this line is drawn unsmoothed.
        e.add<Marker>({ { "color", "#00ff00" }, { "smooth", "yes" } });

        test::RecordingCanvas &canvas = e.redraw();
        auto widths = canvas.of("width");
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_EQ(widths[0].args[0], 2);
        EXPECT_EQ(widths[1].args[0], 1);

        auto colours = canvas.of("color");
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_FLOAT_EQ(colours[0].c1.red(), 1);
        EXPECT_FLOAT_EQ(colours[1].c1.green(), 1);

        // Each line is drawn with its own smoothing, then the previous
        // setting comes back.
        auto lines = canvas.of("line_to");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].aa);
        EXPECT_FALSE(lines[1].aa);
        // The setter returns the setting it replaces; false means that smoothing is off again
        // after the draw.
        EXPECT_FALSE(canvas.set_anti_aliasing(false));
    }

    TEST(Marker, ColourFollowsItsComponentPorts)
    {
        GraphEditor e;
        e.add_plane();
        e.add<Marker>({ { "color", "#ff0000" }, { "hue_id", "hue" } });
        e.graph.redraws = 0;
        e.change("hue", 1.0f / 3.0f);          // red turned to green
        // One change may repaint more than once; the test asks for at least one.
        EXPECT_GE(e.graph.redraws, 1);

        auto colours = e.redraw().of("color");
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_NEAR(colours[0].c1.green(), 1, 1e-4f);
        EXPECT_NEAR(colours[0].c1.red(), 0, 1e-4f);
    }
}
