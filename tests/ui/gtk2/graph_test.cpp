// The graph widget on a real display: its frame geometry, and a dot
// dragged with real pointer events moving its two ports by what the
// axes' geometry predicts.
#include <gtest/gtest.h>

#include <math.h>
#include <algorithm>
#include <string>
#include <ui/graph/graph_object.h>
#include <ui/gtk2/gtk2_graph.h>
#include <ui/gtk2/display_ports.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // A graph of 200 x 200 with the default border 12 (a widget of
            // 224 x 224) holding two linear axes from 0 to 1 through its
            // middle, to the right and upward, and an editable dot on the
            // ports x (0.5) and y (-0.25).
            struct DotGraph
            {
                Gtk2Editor  ed;
                Gtk2Graph  *graph = nullptr;
                GtkWidget  *gw    = nullptr;

                DotGraph(): ed(&display_test_metadata, false)
                {
                    std::vector<IWidget *> objects =
                    {
                        object(W_AXIS, { { "min", "0" }, { "max", "1" }, { "angle", "0" } }),
                        object(W_AXIS, { { "min", "0" }, { "max", "1" }, { "angle", "0.5" } }),
                        object(W_DOT, { { "hpos_id", "x" }, { "vpos_id", "y" }, { "scroll_id", "gain" },
                                        { "editable", "true" } }),
                    };
                    graph   = static_cast<Gtk2Graph *>(ed.create(W_GRAPH, { { "width", "200" }, { "height", "200" } }, objects));
                    gw      = (graph != nullptr) ? graph->widget() : nullptr;
                    if (gw != nullptr)
                        ed.show(gw);
                }

                IWidget *object(widget_t kind, const attributes_t &atts)
                {
                    IWidget *w = ed.ui->createWidget(kind);
                    for (const auto &a: atts)
                        w->set(a.first, a.second);
                    w->begin();
                    w->end();
                    return w;
                }

                int size(bool vertical) const
                {
                    GtkAllocation a;
                    gtk_widget_get_allocation(gw, &a);
                    return (vertical) ? a.height : a.width;
                }

                // Plotting area: inset by 12 sqrt(2) / 2 = 8, the objects' canvas by
                // another 2 on each side; its middle is the axes' origin.
                int middle(bool vertical) const { return 8 + (size(vertical) - 16) / 2; }
                double room(bool vertical) const { return (size(vertical) - 16 - 4) / 2; }

                // Widget position of a value pair, and the values at a widget position.
                int wx(double v) const { return middle(false) + int(v * room(false)); }
                int wy(double v) const { return middle(true) - int(v * room(true)); }
                double vx(int x) const { return (x - middle(false)) / room(false); }
                double vy(int y) const { return (middle(true) - y) / room(true); }

                float x() { return ed.find("x")->value; }
                float y() { return ed.find("y")->value; }
            };
        }

        TEST(Gtk2Graph, SizeRequestAddsTheBorder)
        {
            DotGraph g;
            ASSERT_NE(g.gw, nullptr);
            EXPECT_EQ(g.size(false), 224);
            EXPECT_EQ(g.size(true), 224);
            IGraphCanvas *c = g.graph->canvas();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->width(), 204);
            EXPECT_EQ(c->height(), 204);
        }

        TEST(Gtk2Graph, FrameGlassAndDotWhereThePortsPutThem)
        {
            DotGraph g;
            Snapshot shot(g.gw);
            ASSERT_TRUE(shot.valid());
            shot.save("graph_dot");
            // Background outside the rounded corner, the glass inside.
            EXPECT_EQ(shot.at(0, 0), to_rgb(0.8f, 0.8f, 0.8f));
            EXPECT_LE(shot.at(20, 200).g, 60);
            // The dot's core in the mesh colour at (0.5, -0.25); nothing of it
            // mirrored at (0.5, 0.25).
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            EXPECT_LE(distance(shot.at(x, y), to_rgb(0.0f, 1.0f, 0.0f)), 60) << x << "," << y;
            EXPECT_GT(distance(shot.at(x, g.wy(0.25)), to_rgb(0.0f, 1.0f, 0.0f)), 150);
            // The axes cross in the middle, white: one pixel wide on the
            // pixel row or column that meets the middle's edge.
            int mx = g.middle(false), my = g.middle(true);
            EXPECT_GE(std::max(shot.at(mx - 40, my - 1).r, shot.at(mx - 40, my).r), 200);
            EXPECT_GE(std::max(shot.at(mx - 1, my - 40).r, shot.at(mx, my - 40).r), 200);
            EXPECT_LE(shot.at(mx - 40, my - 3).r, 60);
        }

        TEST(Gtk2Graph, LeftDragMovesBothPortsWithThePointer)
        {
            DotGraph g;
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            ASSERT_TRUE(pointer_press(g.gw, x, y, 1));
            ASSERT_TRUE(pointer_move(g.gw, x + 30, y - 20));
            EXPECT_NEAR(g.x(), g.vx(x + 30), 1e-5);
            EXPECT_NEAR(g.y(), g.vy(y - 20), 1e-5);
            EXPECT_NEAR(g.x() - 0.5, 30.0 / 102.0, 1e-5);
            ASSERT_TRUE(pointer_move(g.gw, x - 41, y + 15));
            ASSERT_TRUE(pointer_release(g.gw, x - 41, y + 15, 1));
            EXPECT_NEAR(g.x(), g.vx(x - 41), 1e-5);
            EXPECT_NEAR(g.y(), g.vy(y + 15), 1e-5);

            // Released: moving no longer drags.
            ASSERT_TRUE(pointer_move(g.gw, 30, 30));
            EXPECT_NEAR(g.x(), g.vx(x - 41), 1e-5);

            // The root window's timer would flush the redraw queue; the dot
            // is then drawn where it was let go, and gone from where it was.
            g.ed.ui->redraw();
            pump_events();
            Snapshot shot(g.gw);
            ASSERT_TRUE(shot.valid());
            shot.save("graph_dot_dragged");
            const rgb_t green = to_rgb(0.0f, 1.0f, 0.0f);
            EXPECT_LE(distance(shot.at(x - 41, y + 15), green), 60);
            EXPECT_GT(distance(shot.at(x, y), green), 150);
        }

        TEST(Gtk2Graph, RightDragIsTenTimesFiner)
        {
            DotGraph g;
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            ASSERT_TRUE(pointer_press(g.gw, x, y, 3));
            ASSERT_TRUE(pointer_move(g.gw, x + 50, y - 30));
            ASSERT_TRUE(pointer_release(g.gw, x + 50, y - 30, 3));
            EXPECT_NEAR(g.x(), (x + 5 - g.middle(false)) / g.room(false), 1e-5);
            EXPECT_NEAR(g.y(), (g.middle(true) - (y - 3)) / g.room(true), 1e-5);
        }

        TEST(Gtk2Graph, SecondButtonPutsTheValuesBack)
        {
            DotGraph g;
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            ASSERT_TRUE(pointer_press(g.gw, x, y, 1));
            ASSERT_TRUE(pointer_move(g.gw, x + 25, y + 25));
            EXPECT_NE(g.x(), 0.5f);
            ASSERT_TRUE(pointer_press(g.gw, x + 25, y + 25, 3));
            EXPECT_EQ(g.x(), 0.5f);
            EXPECT_EQ(g.y(), -0.25f);
            // Still held: the drag stays cancelled while it moves.
            ASSERT_TRUE(pointer_move(g.gw, x + 40, y + 10));
            EXPECT_EQ(g.x(), 0.5f);
            // Letting go of the drag button first ends the drag where it began.
            ASSERT_TRUE(pointer_release(g.gw, x + 40, y + 10, 1));
            ASSERT_TRUE(pointer_release(g.gw, x + 40, y + 10, 3));
            EXPECT_EQ(g.x(), 0.5f);
            EXPECT_EQ(g.y(), -0.25f);
        }

        TEST(Gtk2Graph, DragResumesWhenTheSecondButtonIsReleasedFirst)
        {
            DotGraph g;
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            ASSERT_TRUE(pointer_press(g.gw, x, y, 1));
            ASSERT_TRUE(pointer_move(g.gw, x + 25, y + 25));
            ASSERT_TRUE(pointer_press(g.gw, x + 25, y + 25, 3));
            ASSERT_TRUE(pointer_release(g.gw, x + 25, y + 25, 3));
            EXPECT_NEAR(g.x(), g.vx(x + 25), 1e-5);
            ASSERT_TRUE(pointer_move(g.gw, x + 40, y + 10));
            ASSERT_TRUE(pointer_release(g.gw, x + 40, y + 10, 1));
            EXPECT_NEAR(g.x(), g.vx(x + 40), 1e-5);
            EXPECT_NEAR(g.y(), g.vy(y + 10), 1e-5);
        }

        TEST(Gtk2Graph, PressAwayFromTheDotMovesNothing)
        {
            DotGraph g;
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            ASSERT_TRUE(pointer_press(g.gw, x + 12, y, 1));
            ASSERT_TRUE(pointer_move(g.gw, x + 40, y - 40));
            ASSERT_TRUE(pointer_release(g.gw, x + 40, y - 40, 1));
            EXPECT_EQ(g.x(), 0.5f);
            EXPECT_EQ(g.y(), -0.25f);
        }

        // The wheel over the dot steps its scroll port, a gain from 1: a
        // quarter decibel up, with the 0.025 offset of the gain scale.
        TEST(Gtk2Graph, WheelOverTheDotStepsItsScrollPort)
        {
            DotGraph g;
            int x = g.wx(0.5), y = g.middle(true) + int(0.25 * g.room(true));
            ASSERT_TRUE(pointer_move(g.gw, x + 3, y + 3));
            ASSERT_TRUE(run_xdotool({ "click", "4" }));
            pump_events();
            double up = pow(10.0, (20.0 * log10(1.025) + 0.25) / 20.0) - 0.025;
            EXPECT_NEAR(g.ed.find("gain")->value, up, 1e-5);
            ASSERT_TRUE(run_xdotool({ "click", "5" }));
            pump_events();
            EXPECT_NEAR(g.ed.find("gain")->value, 1.0, 1e-5);
            // Away from the dot the wheel changes nothing.
            ASSERT_TRUE(pointer_move(g.gw, 20, 20));
            ASSERT_TRUE(run_xdotool({ "click", "4" }));
            pump_events();
            EXPECT_NEAR(g.ed.find("gain")->value, 1.0, 1e-5);
            EXPECT_EQ(g.x(), 0.5f);
        }

        TEST(Gtk2Graph, WidgetPointsBecomeGraphPoints)
        {
            DotGraph g;
            struct { long x, y, gx, gy; } cases[] =
            {
                { 8 + 104, 8 + 104, 0, 0 },
                { 8 + 104, 8 + 94, 0, 10 },
                { 8 + 104 + 7, 8 + 104 + 3, 7, -3 },
                { 0, 0, -112, 112 },
            };
            for (const auto &c: cases)
            {
                long x = c.x, y = c.y;
                EXPECT_TRUE(g.graph->translate_coords(x, y));
                EXPECT_EQ(x, c.gx);
                EXPECT_EQ(y, c.gy);
            }
        }

        TEST(Gtk2Graph, SizeRequestAndFrameAttributes)
        {
            Gtk2Editor ed(&display_test_metadata, false);
            struct { attributes_t atts; size_t w, h; } cases[] =
            {
                { { { "width", "300" } },                           324, 24 },
                { { { "width", "300" }, { "border", "4" } },        308, 8 },
                { { { "height", "50" }, { "border", "0" } },        0, 50 },
                { { { "width", "-" }, { "height", "7x" } },         24, 31 },
            };
            for (const auto &c: cases)
            {
                Gtk2Graph *graph = static_cast<Gtk2Graph *>(ed.create(W_GRAPH, c.atts));
                size_t w = 0, h = 0;
                graph->resize(w, h);
                EXPECT_EQ(w, c.w);
                EXPECT_EQ(h, c.h);
            }

            // Without shading rings the frame is one rounded glass panel in
            // the glass colour, here red, up to its edge.
            Gtk2Graph *plain = static_cast<Gtk2Graph *>(ed.create(W_GRAPH,
                { { "width", "60" }, { "height", "40" }, { "spacing", "0" }, { "color", "#ff0000" } }));
            ed.show(plain->widget());
            Snapshot shot(plain->widget());
            ASSERT_TRUE(shot.valid());
            shot.save("graph_flat_frame");
            EXPECT_GE(shot.at(42, 60).r, 250);      // bottom edge, inside the plotting area's frame
            EXPECT_LE(shot.at(42, 60).g, 40);
            EXPECT_GE(shot.at(1, 32).r, 250);       // the left edge between the corners
            EXPECT_EQ(shot.at(0, 0), to_rgb(0.8f, 0.8f, 0.8f));
        }

        TEST(Gtk2Graph, NonGraphChildIsRefused)
        {
            Gtk2Editor ed(&display_test_metadata, false);
            Gtk2Widget *label = ed.create(W_LABEL, { { "text", "x" } });
            ASSERT_NE(label, nullptr);
            testing::internal::CaptureStderr();
            Gtk2Widget *graph = ed.create(W_GRAPH, {}, { label });
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERR] Could not cast widget to container\n");
            ASSERT_NE(graph, nullptr);
            EXPECT_EQ(gtk_widget_get_parent(label->widget()), nullptr);
        }
    }
}
