/*
 * Checks how a mesh object turns the buffers of its port into points on the canvas. Each buffer it
 * uses gives the positions along one basis axis, measured from the chosen centre; Basis children
 * can choose the axes, otherwise they are taken in order. The points come out as a stroked line,
 * or as a polygon when a fill is set. Tests fill the port first and then redraw, since the points
 * are read when the mesh is drawn.
 */
#include <gtest/gtest.h>

#include <ui/graph/basis.h>
#include <ui/graph/center.h>
#include <ui/graph/mesh.h>
#include <ui/graph/graph_fixture.h>

namespace urx
{
    using test::GraphEditor;
    using test::canvas_op_t;

    namespace
    {
        typedef std::vector<float> floats;

        void expect_points(const canvas_op_t &op, const floats &x, const floats &y)
        {
            ASSERT_EQ(op.x.size(), x.size());
            ASSERT_EQ(op.y.size(), y.size());
            for (size_t i = 0; i < x.size(); ++i)
            {
                EXPECT_NEAR(op.x[i], x[i], 1e-3f) << "point " << i;
                EXPECT_NEAR(op.y[i], y[i], 1e-3f) << "point " << i;
            }
        }

        // Builds a mesh bound to the mesh port. The order of basis_ids sets which buffer goes
        // along which basis axis; an empty list leaves the choice to the mesh. The children are
        // attached before the mesh enters the graph, and the editor owns them as well as the mesh.
        Mesh *add_mesh(GraphEditor &e, const test::attributes_t &atts, std::initializer_list<const char *> basis_ids)
        {
            test::attributes_t all = atts;
            all.insert(all.begin(), { "id", "mesh" });
            Mesh *mesh = e.create<Mesh>(all);
            for (const char *id: basis_ids)
                mesh->add(e.create<Basis>({ { "id", id } }));
            e.graph.addItem(mesh);
            return mesh;
        }
    }

    TEST(Mesh, BuffersGoAlongTheBasisAxesInOrder)
    {
        GraphEditor e;
        e.add_plane();
        e.add<Axis>({ { "angle", "0.25" }, { "visible", "false" } });     // a third basis axis the mesh must not use
        add_mesh(e, {}, {});
        // Two buffers for three basis axes: the first two axes take them, so 0.1 gives x = 10 and
        // 0.5 gives y = 50.
        e.mesh()->fill({ { 0.1f, 0.2f, -0.3f }, { 0.5f, -0.5f, 1.0f } });

        test::RecordingCanvas &canvas = e.redraw();
        auto lines = canvas.of("lines");
        ASSERT_EQ(lines.size(), 1u);
        expect_points(lines[0], { 10, 20, -30 }, { 50, -50, 100 });
        EXPECT_EQ(canvas.ops.back().name, "aa");
        EXPECT_EQ(canvas.of("stroke").size(), 1u);
        EXPECT_TRUE(canvas.of("poly").empty());
    }

    TEST(Mesh, BasisChildrenChooseTheAxes)
    {
        GraphEditor e;
        e.add<Axis>({ { "min", "-1" }, { "max", "1" }, { "visible", "false" } });
        // Not a basis axis, so the upward one added next has basis index 1.
        e.add<Axis>({ { "min", "-1" }, { "max", "1" }, { "angle", "0.25" }, { "basis", "false" }, { "visible", "false" } });
        e.add<Axis>({ { "min", "-1" }, { "max", "1" }, { "angle", "0.5" }, { "visible", "false" } });
        add_mesh(e, {}, { "1", "0" });
        add_mesh(e, { { "width", "2" } }, { "0", "5" });        // no basis axis 5
        e.mesh()->fill({ { 0.1f, 0.2f }, { 0.5f, -0.5f } });

        test::RecordingCanvas &canvas = e.redraw();
        auto lines = canvas.of("lines");
        ASSERT_EQ(lines.size(), 1u);
        // Buffer 0 along basis axis 1 (the upward one), buffer 1 along basis axis 0.
        expect_points(lines[0], { 50, -50 }, { 10, 20 });
        // The mesh with the missing axis 5 stops before it sets a width, so just the first mesh
        // records one.
        EXPECT_EQ(canvas.of("width").size(), 1u);
    }

    TEST(Mesh, UsesNoMoreDimensionsThanItHasBuffers)
    {
        GraphEditor e;
        e.add_plane();
        add_mesh(e, {}, {});
        // With one buffer only the first axis moves the points; y stays at the centre.
        e.mesh()->fill({ { 0.5f, -0.5f } });
        auto lines = e.redraw().of("lines");
        ASSERT_EQ(lines.size(), 1u);
        expect_points(lines[0], { 50, -50 }, { 0, 0 });
    }

    TEST(Mesh, FillDrawsAPolygonWithAnOpaqueOutline)
    {
        GraphEditor e;
        e.ui->theme().addColor("graph_mesh", "#0000ff");
        e.add_plane();
        add_mesh(e, { { "fill", "0.5" } }, {});
        e.mesh()->fill({ { 0, 0.5f, 0.5f }, { 0, 0, 0.5f } });

        test::RecordingCanvas &canvas = e.redraw();
        EXPECT_TRUE(canvas.of("lines").empty());
        EXPECT_TRUE(canvas.of("stroke").empty());
        auto polys = canvas.of("poly");
        ASSERT_EQ(polys.size(), 1u);
        expect_points(polys[0], { 0, 50, 50 }, { 0, 0, 50 });
        // Alpha is transparency here: 0 in c1 is the opaque outline, and c2 carries the fill value
        // of 0.5 in the same theme colour.
        EXPECT_EQ(polys[0].c1.alpha(), 0);
        EXPECT_FLOAT_EQ(polys[0].c1.blue(), 1);
        EXPECT_EQ(polys[0].c2.alpha(), 0.5f);
        EXPECT_FLOAT_EQ(polys[0].c2.blue(), 1);
    }

    TEST(Mesh, DrawsWithItsWidthAndSmoothingFromItsCentre)
    {
        GraphEditor e;
        e.add_plane();
        e.add<Center>();
        e.add<Center>({ { "hpos", "0.5" }, { "vpos", "-0.5" } });
        // Centre 1 lies at (50, -50), and 0.25 adds 25 on both axes: (75, -25).
        add_mesh(e, { { "width", "3" }, { "smooth", "true" }, { "center", "1" } }, {});
        e.mesh()->fill({ { 0, 0.25f }, { 0, 0.25f } });

        test::RecordingCanvas &canvas = e.redraw();
        auto lines = canvas.of("lines");
        ASSERT_EQ(lines.size(), 1u);
        expect_points(lines[0], { 50, 75 }, { -50, -25 });
        EXPECT_TRUE(lines[0].aa);
        EXPECT_EQ(canvas.of("width")[0].args[0], 3);
        EXPECT_FALSE(canvas.set_anti_aliasing(false));
    }

    TEST(Mesh, FollowsAGrowingMesh)
    {
        GraphEditor e;
        e.add_plane();
        add_mesh(e, {}, {});
        // The same mesh object is redrawn with 10, 40, 17 and 64 points, so the count goes up,
        // down and up again, ending at the capacity of the port. fill() relies on its caller to
        // stay within that capacity.
        for (size_t n: { 10u, 40u, 17u, 64u })
        {
            floats a(n), b(n), x(n), y(n);
            for (size_t i = 0; i < n; ++i)
            {
                a[i] = float(i) / 64;
                b[i] = -float(i) / 128;
                x[i] = a[i] * 100;
                y[i] = b[i] * 100;
            }
            e.mesh()->fill({ a, b });
            auto lines = e.redraw().of("lines");
            ASSERT_EQ(lines.size(), 1u) << n;
            expect_points(lines[0], x, y);
        }
    }

    TEST(Mesh, LogarithmicAxesMapEveryPoint)
    {
        GraphEditor e;
        e.add<Axis>({ { "min", "1" }, { "max", "100" }, { "logarithmic", "true" }, { "visible", "false" } });
        e.add<Axis>({ { "min", "1" }, { "max", "100" }, { "logarithmic", "true" }, { "angle", "0.5" }, { "visible", "false" } });
        add_mesh(e, {}, {});
        // The value 1 lies at the centre and 100 at the edge; 10 is halfway by logarithm, 1 / 2 *
        // 100 = 50.
        e.mesh()->fill({ { 1, 10, 100 }, { 100, 10, 1 } });
        auto lines = e.redraw().of("lines");
        ASSERT_EQ(lines.size(), 1u);
        expect_points(lines[0], { 0, 50, 100 }, { 100, 50, 0 });
    }

    TEST(Mesh, DrawsNothingWithoutData)
    {
        struct { const char *why; test::attributes_t atts; bool axes; size_t buffers, items; } cases[] =
        {
            { "no buffers",     {},                                 true,  0, 3 },
            { "no items",       {},                                 true,  2, 0 },
            { "no basis axes",  {},                                 false, 2, 3 },
            { "hidden",         { { "visible", "false" } },         true,  2, 3 },
        };
        for (const auto &c: cases)
        {
            GraphEditor e;
            if (c.axes)
                e.add_plane();
            add_mesh(e, c.atts, {});
            // Real data goes in first and the counts are overwritten afterwards, so a case draws
            // nothing because of its counts, its axes or its visibility, not for want of values.
            e.mesh()->fill({ floats(3, 0.5f), floats(3, 0.5f) });
            e.mesh()->mesh->buffers = c.buffers;
            e.mesh()->mesh->items   = c.items;
            EXPECT_TRUE(e.redraw().of("lines").empty()) << c.why;
        }

        GraphEditor e;
        e.add_plane();
        // No port has this id, so the mesh stays unbound and records nothing although the mesh
        // port holds points.
        e.add<Mesh>({ { "id", "nothing" } });
        e.mesh()->fill({ floats(3, 0.5f), floats(3, 0.5f) });
        EXPECT_TRUE(e.redraw().ops.empty());
    }

    TEST(Mesh, PortChangeRepaints)
    {
        GraphEditor e;
        e.add_plane();
        add_mesh(e, {}, {});
        e.graph.redraws = 0;
        // No data is written beforehand; the notification alone asks for one repaint.
        e.mesh()->notifyAll();
        EXPECT_EQ(e.graph.redraws, 1);
    }
}
