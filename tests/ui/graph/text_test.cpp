/*
 * Checks graph text labels by their effect on a recording canvas. Each test builds a GraphEditor,
 * adds the axes and centres a label depends on, creates Text items from attribute lists and reads
 * back the text operations of a redraw. Port-bound coordinates are also checked through redraw
 * requests and listener counts, so both the drawn result and the bindings behind it are covered.
 */
#include <gtest/gtest.h>

#include <ui/graph/center.h>
#include <ui/graph/text.h>
#include <ui/graph/graph_fixture.h>

namespace urx
{
    using test::GraphEditor;
    using test::canvas_op_t;

    namespace
    {
        // The single out_text call of a redraw, or none.
        std::vector<canvas_op_t> texts(GraphEditor &e)
        {
            // Repaints on each call, so a vector fetched before a port change keeps the old
            // positions and must be fetched again.
            return e.redraw().of("text");
        }
    }

    TEST(Text, CoordinatesPlaceTheLabelAlongTheAxes)
    {
        // The expected x and y are canvas offsets at 100 pixels per axis unit: 0.5 gives 50 and
        // -0.5 gives -50. Rejected rows carry zeros that are not compared.
        struct { const char *coord; bool drawn; float x, y; } cases[] =
        {
            { "0.5;0.25",               true,  50, 25 },
            { " -0.5;1",                true,  -50, 100 },
            { "0.5",                    true,  50, 0 },         // one coordinate: axis 0 only
            { "1e-3;0",                 true,  0, 0 },          // 0.1 pixel, truncated
            { ":abcdefghijklmno;0.5",   true,  0, 50 },         // 15 characters, no such port: 0
            { ":abcdefghijklmnop;0.5",  false, 0, 0 },          // 16 characters
            { "0.5;abc",                false, 0, 0 },
            { "0.5,0.25",               false, 0, 0 },
            { "0.5;",                   false, 0, 0 },
            { ";0.5",                   false, 0, 0 },
            { "",                       false, 0, 0 },
            { "1e999;0",                false, 0, 0 },
            { "0.5 ;0.25",              false, 0, 0 },
        };
        for (const auto &c: cases)
        {
            // A new editor per row keeps labels of earlier rows out of the count.
            GraphEditor e;
            e.add_plane();
            e.add<Text>({ { "coord", c.coord }, { "text", "label" } });
            auto t = texts(e);
            ASSERT_EQ(t.size(), c.drawn ? 1u : 0u) << "'" << c.coord << "'";
            if (!c.drawn)
                continue;
            EXPECT_EQ(t[0].args[0], c.x) << "'" << c.coord << "'";
            EXPECT_EQ(t[0].args[1], c.y) << "'" << c.coord << "'";
            EXPECT_EQ(t[0].text, "label");
        }
    }

    TEST(Text, PortCoordinateFollowsItsPort)
    {
        GraphEditor e;
        e.add_plane();
        e.add<Text>({ { "coord", "0.5;:lin" }, { "text", "gain" } });
        // Drops the requests made during setup, so the count below belongs to the port change
        // alone.
        e.graph.redraws = 0;

        e.change("lin", 0.25f);
        EXPECT_EQ(e.graph.redraws, 1);
        auto t = texts(e);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].args[0], 50);
        EXPECT_EQ(t[0].args[1], 25);

        e.change("lin", -0.75f);
        t = texts(e);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].args[1], -75);
    }

    TEST(Text, ReplacedOrRejectedCoordinatesUnbindTheirPorts)
    {
        GraphEditor e;
        e.add_plane();
        Text *text = e.add<Text>({ { "coord", ":lin;:lin" } });
        // One port named for both coordinates is bound twice, once per coordinate.
        EXPECT_EQ(e.port("lin")->listener_count(), 2u);

        text->set("coord", "0;0");
        EXPECT_EQ(e.port("lin")->listener_count(), 0u);

        // The first two parts name real ports and only the third is bad; zero listeners on both
        // shows that a rejected string leaves no partial binding.
        text->set("coord", ":int;:lin;bad");
        EXPECT_EQ(e.port("int")->listener_count(), 0u);
        EXPECT_EQ(e.port("lin")->listener_count(), 0u);
    }

    TEST(Text, NeedsAnAxisPerCoordinateAndAText)
    {
        GraphEditor e;
        // With a single axis, the two-coordinate label cannot be placed. The next two lack a text
        // or are hidden, which leaves "one".
        e.add<Axis>();
        e.add<Text>({ { "coord", "0.5;0.5" }, { "text", "two" } });
        e.add<Text>({ { "coord", "0.5" } });
        e.add<Text>({ { "coord", "0.5" }, { "text", "hidden" }, { "visible", "false" } });
        e.add<Text>({ { "coord", "0.5" }, { "text", "one" } });
        auto t = texts(e);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, "one");
    }

    TEST(Text, PassesAlignmentSizeColourAndCentre)
    {
        GraphEditor e;
        e.ui->theme().addColor("graph_text", "#ff0000");
        e.ui->theme().addColor("accent", "#00ff00");
        e.add_plane();
        e.add<Center>();
        // Centres count from zero, so center "1" picks this one.
        e.add<Center>({ { "hpos", "0.5" }, { "vpos", "-0.5" } });
        e.add<Text>({ { "coord", "0;0" }, { "text", "a" }, { "halign", "-1" }, { "valign", "0.5" },
                      { "size", "14" }, { "center", "1" } });
        e.add<Text>({ { "coord", "0;0" }, { "text", "b" }, { "color", "accent" }, { "size", "1e999" } });

        auto t = texts(e);
        ASSERT_EQ(t.size(), 2u);
        // The arguments are x, y, halign, valign and size. The coordinate is 0;0, so 50 and -50
        // come from the centre alone.
        EXPECT_EQ(t[0].args, (std::vector<float>{ 50, -50, -1, 0.5f, 14 }));
        EXPECT_FLOAT_EQ(t[0].c1.red(), 1);
        // The overflowing size leaves the default of 10.
        EXPECT_EQ(t[1].args, (std::vector<float>{ 0, 0, 0, 0, 10 }));
        EXPECT_FLOAT_EQ(t[1].c1.green(), 1);
        EXPECT_FLOAT_EQ(t[1].c1.red(), 0);
    }
}
