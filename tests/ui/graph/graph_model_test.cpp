/*
 * Checks canvas geometry, the lists a graph keeps of its objects, repaints caused by ports, and
 * the release of port listeners. Tests of the canvas alone use a RecordingCanvas without a graph.
 * The others build a GraphEditor, add objects with string attributes applied in the order given,
 * and read back either the objects or the operations recorded by a redraw, which starts from an
 * empty record. Canvas coordinates have their origin in the middle and y grows upward.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <ui/graph/axis.h>
#include <ui/graph/basis.h>
#include <ui/graph/canvas_coordinate.h>
#include <ui/graph/center.h>
#include <ui/graph/dot.h>
#include <ui/graph/marker.h>
#include <ui/graph/mesh.h>
#include <ui/graph/text.h>
#include <ui/graph/graph_fixture.h>

namespace urx
{
    using test::GraphEditor;
    using test::RecordingCanvas;

    TEST(GraphCanvas, EdgesFollowTheSize)
    {
        // An odd size splits unevenly: the extra unit goes to the right and to the bottom, so 101
        // gives -50 and 51, and 51 gives 25 and -26. The distance between opposite edges stays
        // equal to the size.
        struct { long w, h, left, right, top, bottom; } cases[] =
        {
            { 101, 50, -50, 51, 25, -25 },
            { 100, 51, -50, 50, 25, -26 },
            { 0,   0,  0,   0,  0,  0 },
        };
        for (const auto &c: cases)
        {
            RecordingCanvas canvas(nullptr);
            canvas.set_size(c.w, c.h);
            EXPECT_EQ(canvas.width(), c.w);
            EXPECT_EQ(canvas.height(), c.h);
            EXPECT_EQ(canvas.left(), c.left) << c.w << "x" << c.h;
            EXPECT_EQ(canvas.right(), c.right) << c.w << "x" << c.h;
            EXPECT_EQ(canvas.top(), c.top) << c.w << "x" << c.h;
            EXPECT_EQ(canvas.bottom(), c.bottom) << c.w << "x" << c.h;
        }
    }

    TEST(GraphCanvas, StraightLinesCrossTheCanvas)
    {
        // Canvas 100 x 50: left -50, top 25. Steep lines run from the top
        // edge to the bottom edge, the others from left to right; the ends
        // lie on the line, truncated toward zero.
        struct { float a, b, c; float x1, y1, x2, y2; } cases[] =
        {
            { 1, 0, 0,     0, 25, 0, -25 },         // x = 0
            { 0, 1, -10,   -50, 10, 50, 10 },       // y = 10
            { 2, 1, 0,     -12, 25, 12, -25 },      // y = -2x: x = -12.5 at the top
            { 1, 2, 0,     -50, 25, 50, -25 },      // y = -x / 2
            { 1, 1, -30,   -50, 80, 50, -20 },       // x + y = 30, a diagonal: not steep
        };
        // A line counts as steep when |a| is greater than |b|; equal values do not. The ends are
        // not clipped to the canvas: x + y = 30 at x = -50 starts at y = 80, far above the top
        // edge at 25.
        for (const auto &c: cases)
        {
            RecordingCanvas canvas(nullptr);
            canvas.set_size(100, 50);
            canvas.line(c.a, c.b, c.c);
            auto segments = canvas.segments();
            ASSERT_EQ(segments.size(), 1u) << c.a << " " << c.b << " " << c.c;
            EXPECT_EQ(segments[0], (std::vector<float>{ c.x1, c.y1, c.x2, c.y2 })) << c.a << " " << c.b << " " << c.c;
        }
    }

    TEST(GraphCanvas, FarCoordinatesAreHeldBeforeTheyBecomeWholeUnits)
    {
        // Objects of the linear plane of the fixture at +-1e30: every whole
        // coordinate that reaches the canvas lies within the limit, and the
        // far ones sit on it.
        enum kind_t { MARKER, TEXT, DOT, CENTRE };
        struct { const char *what; kind_t kind; test::attributes_t atts; } cases[] =
        {
            { "marker across axis 0",   MARKER, { { "value", "1e30" } } },
            { "marker across axis 1",   MARKER, { { "value", "-1e30" }, { "basis", "1" }, { "parallel", "0" } } },
            { "text",                   TEXT,   { { "coord", "1e30;-1e30" }, { "text", "far" } } },
            { "dot",                    DOT,    { { "hpos_id", "hp" }, { "vpos_id", "vp" } } },
            { "centre",                 CENTRE, { { "hpos", "-1e30" }, { "vpos", "1e30" }, { "visible", "true" } } },
        };
        for (const auto &c: cases)
        {
            SCOPED_TRACE(c.what);
            GraphEditor e;
            e.add_plane();
            // Written straight into the port, past its range of -1 to 1 and before the dot binds
            // to it; the other cases do not name hp.
            e.control("hp")->value = 1e30f;
            switch (c.kind)
            {
                case MARKER:    e.add<Marker>(c.atts); break;
                case TEXT:      e.add<Text>(c.atts); break;
                case DOT:       e.add<Dot>(c.atts); break;
                case CENTRE:    e.add<Center>(c.atts); break;
            }

            const float limit = float(CANVAS_COORDINATE_LIMIT);
            size_t at_limit = 0;
            for (const test::canvas_op_t &op: e.redraw().ops)
            {
                // The first two arguments of these operations are taken as a coordinate pair; an
                // operation such as a width has none.
                if ((op.name != "move_to") && (op.name != "line_to") && (op.name != "circle") &&
                    (op.name != "gradient") && (op.name != "text"))
                    continue;
                for (size_t i = 0; i < 2; ++i)
                {
                    EXPECT_LE(std::abs(op.args[i]), limit) << op.name << " coordinate " << i;
                    at_limit += (std::abs(op.args[i]) == limit) ? 1 : 0;
                }
            }
            // Without this check an object that drew nothing would pass.
            EXPECT_GT(at_limit, 0u);
        }
    }

    TEST(GraphCanvas, KeepsColourAndAntiAliasing)
    {
        RecordingCanvas canvas(nullptr);
        // The setter returns the setting it replaces, which starts out as off.
        EXPECT_FALSE(canvas.set_anti_aliasing(true));
        EXPECT_TRUE(canvas.set_anti_aliasing(false));
        EXPECT_FALSE(canvas.set_anti_aliasing(false));

        canvas.set_color_rgb(0.25f, 0.5f, 0.75f);
        const Color &c = canvas.ops.back().c1;
        EXPECT_FLOAT_EQ(c.red(), 0.25f);
        EXPECT_FLOAT_EQ(c.green(), 0.5f);
        EXPECT_FLOAT_EQ(c.blue(), 0.75f);
    }

    TEST(GraphCanvas, CentresArePlacedInHalfSizes)
    {
        GraphEditor e;
        e.canvas().set_size(201, 101);       // halves 100 and 50
        e.add<Center>({ { "hpos", "0.5" }, { "vpos", "-1" } });
        e.add<Center>({ { "hpos", "-1" }, { "vpos", "0.25" } });

        // Positions scale the halves of the canvas and keep their fraction: 0.25 * 50 = 12.5.
        struct { size_t index; float x, y; } cases[] =
        {
            { 0, 50, -50 },
            { 1, -100, 12.5f },
            { 2, 0, 0 },                    // past the last centre
        };
        for (const auto &c: cases)
        {
            // Starting from -1 shows that the origin is really written for a missing centre.
            float x = -1, y = -1;
            e.canvas().center(c.index, &x, &y);
            EXPECT_FLOAT_EQ(x, c.x) << c.index;
            EXPECT_FLOAT_EQ(y, c.y) << c.index;
        }

        RecordingCanvas lone(nullptr);
        float x = -1, y = -1;
        lone.set_size(100, 100);
        lone.center(size_t(0), &x, &y);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
    }

    TEST(GraphCanvas, CentreAttributesKeepTheValueOnABadNumber)
    {
        GraphEditor e;
        e.canvas().set_size(200, 200);
        // 1e999 does not fit a float, so the later hpos leaves the earlier 0.5 in place: 0.5 * 100
        // = 50.
        e.add<Center>({ { "hpos", "0.5" }, { "vpos", "0.5" }, { "hpos", "1e999" } });
        float x, y;
        e.canvas().center(size_t(0), &x, &y);
        EXPECT_FLOAT_EQ(x, 50);
        EXPECT_FLOAT_EQ(y, 50);
    }

    TEST(Graph, ListsObjectsByKind)
    {
        GraphEditor e;
        Axis *a0        = e.add<Axis>();
        Marker *m       = e.add<Marker>();
        // An axis is a basis axis by default, so a0 and a2 count as such and a1 does not.
        Axis *a1        = e.add<Axis>({ { "basis", "false" } });
        Center *c       = e.add<Center>();
        Axis *a2        = e.add<Axis>({ { "basis", "TRUE" } });
        IGraph &g       = e.graph;

        IGraphObject *items[8];
        // The arguments are the target, the first index and the room in the target; the return
        // value is the number stored. Of five objects, two remain from index 3, room for 2 cuts
        // the result at 2, and index 5 is past the end.
        ASSERT_EQ(g.getItems(items, 0, 8), 5u);
        EXPECT_EQ(items[0], a0);
        EXPECT_EQ(items[1], m);
        EXPECT_EQ(items[4], a2);
        ASSERT_EQ(g.getItems(items, 3, 8), 2u);
        EXPECT_EQ(items[0], c);
        EXPECT_EQ(g.getItems(items, 1, 2), 2u);
        EXPECT_EQ(g.getItems(items, 5, 2), 0u);

        Axis *axes[4];
        ASSERT_EQ(g.getAxises(axes, 0, 4), 3u);
        EXPECT_EQ(axes[1], a1);
        ASSERT_EQ(g.getBasisAxises(axes, 0, 4), 2u);
        EXPECT_EQ(axes[0], a0);
        EXPECT_EQ(axes[1], a2);

        EXPECT_EQ(g.axis(1), a1);
        EXPECT_EQ(g.axis(3), nullptr);
        // Basis axes are numbered on their own: index 1 skips a1, which axis(1) returns.
        EXPECT_EQ(g.basisAxis(1), a2);
        EXPECT_EQ(g.basisAxis(2), nullptr);
        EXPECT_EQ(g.basisAxises(), 2u);
        EXPECT_EQ(g.center(0), c);
        EXPECT_EQ(g.center(1), nullptr);

        EXPECT_EQ(m->getGraph(), &e.graph);
        EXPECT_EQ(a1->getGraph(), &e.graph);
    }

    TEST(Graph, APortChangeRepaintsTheGraph)
    {
        GraphEditor e;
        e.add<Marker>({ { "id", "lin" } });
        e.add<Axis>({ { "visibility_id", "int" }, { "visibility_key", "4" } });
        // Setting up may have asked for repaints already, so counting starts here.
        e.graph.redraws = 0;

        e.change("lin", 2);
        EXPECT_EQ(e.graph.redraws, 1);
        e.change("int", 4);
        EXPECT_EQ(e.graph.redraws, 2);
        EXPECT_TRUE(e.graph.axis(0)->isVisible());
        // No object here is bound to hp, so the count must not move.
        e.change("hp", 0);
        EXPECT_EQ(e.graph.redraws, 2);
    }

    TEST(Graph, CentreIsDrawnOnlyWhenShown)
    {
        GraphEditor e;
        e.ui->theme().addColor("graph_axis", "#00ff00");
        e.add<Center>({ { "hpos", "0.5" }, { "vpos", "0.5" } });
        // Centres are hidden by default, so not a single operation is recorded.
        EXPECT_TRUE(e.redraw().ops.empty());

        e.add<Center>({ { "hpos", "-0.5" }, { "vpos", "0.5" }, { "visible", "true" } });
        auto circles = e.redraw().of("circle");
        // The first centre is still in the graph but hidden, which leaves one circle: x = -0.5 *
        // 100, y = 0.5 * 100, radius 4.
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0].args, (std::vector<float>{ -50, 50, 4 }));
        EXPECT_FLOAT_EQ(circles[0].c1.green(), 1.0f);
        EXPECT_FLOAT_EQ(circles[0].c1.red(), 0.0f);
    }

    TEST(Graph, BasisKeepsItsIdOnABadNumber)
    {
        GraphEditor e;
        EXPECT_EQ(e.create<Basis>()->getID(), size_t(-1));
        EXPECT_EQ(e.create<Basis>({ { "id", "2" } })->getID(), 2u);
        // The second number exceeds 64 bits, so the earlier id 2 stays.
        EXPECT_EQ(e.create<Basis>({ { "id", "2" }, { "id", "99999999999999999999" } })->getID(), 2u);
    }

    // Every way a graph object binds to a port must be undone by the editor,
    // so that a port outliving the editor never notifies a freed object.
    TEST(Graph, DestroyedEditorLeavesNoListenerOnAnyPort)
    {
        GraphEditor e;
        e.add<Axis>({ { "id", "lin" } });
        e.add<Marker>({ { "id", "lin" }, { "hue_id", "hue" } });
        Mesh *mesh = e.add<Mesh>({ { "id", "mesh" }, { "sat_id", "hue" } });
        // The basis is a child of the mesh and is not added to the graph itself; the editor still
        // owns it.
        mesh->add(e.create<Basis>({ { "id", "0" } }));
        e.add<Text>({ { "coord", ":hp;:vp" }, { "text", "t" }, { "visibility_id", "int" } });
        e.add<Dot>({ { "hpos_id", "hp" }, { "vpos_id", "vp" }, { "scroll_id", "gain" },
                     { "light_id", "hue" }, { "visibility", ":enum" } });

        const char *used[] = { "lin", "hue", "mesh", "hp", "vp", "int", "gain", "enum" };
        // Each port must have a listener first, or the zero counts below would prove nothing.
        for (const char *id: used)
            EXPECT_GT(e.port(id)->listener_count(), 0u) << id;

        // The ports belong to the fixture and outlive this call. The fixture's destructor calls
        // destroy() again, so a second call must be harmless.
        e.ui->destroy();
        for (const char *id: used)
        {
            EXPECT_EQ(e.port(id)->listener_count(), 0u) << id;
            // A listener left behind would be called here after its object was freed.
            e.port(id)->notifyAll();
        }
    }
}
