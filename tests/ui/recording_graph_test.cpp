#include <gtest/gtest.h>

#include <math.h>
#include <string.h>
#include <string>
#include <vector>
#include <metadata/dyna_processor.h>
#include <ui/graph/dot.h>
#include <ui/graph/graph_object.h>
#include <ui/graph/mouse_codes.h>
#include <ui/graph/mouse_dispatch.h>
#include <ui/support/recording_graph.h>
#include <ui/support/test_editor.h>

// The graph of the test support is a real graph: its objects draw into a
// recording canvas and receive the mouse through the dispatch the toolkit's
// graph uses, so the capture rule and the editor's graphs are seen headless.

namespace urx
{
    using test::RecordingGraph;
    using test::TestEditor;

    namespace
    {
        // A graph object that answers every event with the flags it holds
        // and writes "name:event" into a shared log.
        class ScriptedObject: public IGraphObject
        {
            public:
                std::string                 name;
                size_t                      answer = 0;
                std::vector<std::string>   *log;

                ScriptedObject(plugin_ui *ui, const char *name, std::vector<std::string> *log):
                    IGraphObject(ui, W_TEXT), name(name), log(log) {}

                size_t record(const char *what) { log->push_back(name + ":" + what); return answer; }

                virtual size_t button_press(long, long, size_t, size_t) { return record("press"); }
                virtual size_t button_release(long, long, size_t, size_t) { return record("release"); }
                virtual size_t motion(long, long, size_t) { return record("motion"); }
                virtual size_t scroll(long, long, size_t, size_t) { return record("scroll"); }
        };

        // Three scripted objects a, b, c on a recording graph.
        struct Scene
        {
            test::TempHome              home;
            plugin_ui                   ui;
            std::vector<std::string>    log;
            RecordingGraph              graph;
            ScriptedObject              a, b, c;

            Scene():
                ui(&dyna_processor_mono_metadata::metadata, new IWidgetFactory(nullptr)),
                graph(&ui, nullptr), a(&ui, "a", &log), b(&ui, "b", &log), c(&ui, "c", &log)
            {
                graph.add(&a);
                graph.add(&b);
                graph.add(&c);
            }

            std::vector<std::string> take() { std::vector<std::string> r; r.swap(log); return r; }
        };

        typedef std::vector<std::string> log_t;
    }

    TEST(GraphMouse, WithoutCaptureEveryObjectIsAskedInOrder)
    {
        Scene s;
        s.graph.move(1, 2, 0);
        EXPECT_EQ(s.take(), (log_t{ "a:motion", "b:motion", "c:motion" }));
        EXPECT_EQ(s.graph.captured, -1);
        EXPECT_EQ(s.graph.repaints, 0);
    }

    TEST(GraphMouse, StopEndsTheRoundAndRedrawAsksForARepaint)
    {
        Scene s;
        s.b.answer = MOUSE_STOP | MOUSE_REDRAW;
        s.graph.scroll(0, 0, 0, MCD_UP);
        EXPECT_EQ(s.take(), (log_t{ "a:scroll", "b:scroll" }));
        EXPECT_EQ(s.graph.repaints, 1);
    }

    // The first object added (index 0) captures like any other.
    TEST(GraphMouse, CaptorReceivesTheFollowingEventsFirstAndAlone)
    {
        for (int captor = 0; captor < 3; ++captor)
        {
            Scene s;
            ScriptedObject *objs[] = { &s.a, &s.b, &s.c };
            objs[captor]->answer = MOUSE_CAPTURE;
            s.graph.press(0, 0, 0, MCB_LEFT);
            EXPECT_EQ(s.graph.captured, captor);
            s.take();

            s.graph.move(5, 5, MCF_LEFT);
            s.graph.release(5, 5, MCF_LEFT, MCB_LEFT);
            std::string n = objs[captor]->name;
            EXPECT_EQ(s.take(), (log_t{ n + ":motion", n + ":release" })) << captor;
            EXPECT_EQ(s.graph.captured, captor);
        }
    }

    // When the captor answers without MOUSE_CAPTURE the same event goes to
    // the others, the first object included when it was not the captor.
    TEST(GraphMouse, CaptureEndsAndTheSameEventGoesToTheOthers)
    {
        Scene s;
        s.b.answer = MOUSE_CAPTURE;
        s.graph.press(0, 0, 0, MCB_LEFT);
        s.take();

        s.b.answer = MOUSE_REDRAW;
        s.graph.release(0, 0, 0, MCB_LEFT);
        EXPECT_EQ(s.take(), (log_t{ "b:release", "a:release", "c:release" }));
        EXPECT_EQ(s.graph.captured, -1);
        EXPECT_EQ(s.graph.repaints, 1);

        s.graph.move(0, 0, 0);
        EXPECT_EQ(s.take(), (log_t{ "a:motion", "b:motion", "c:motion" }));
    }

    TEST(GraphMouse, AnotherObjectCapturingTakesTheCaptureOver)
    {
        Scene s;
        s.a.answer = MOUSE_CAPTURE;
        s.graph.press(0, 0, 0, MCB_LEFT);
        s.a.answer = 0;
        s.c.answer = MOUSE_CAPTURE;
        s.graph.move(0, 0, 0);
        EXPECT_EQ(s.take(), (log_t{ "a:press", "b:press", "c:press", "a:motion", "b:motion", "c:motion" }));
        EXPECT_EQ(s.graph.captured, 2);
        s.graph.move(0, 0, 0);
        EXPECT_EQ(s.take(), (log_t{ "c:motion" }));
    }

    TEST(GraphMouse, CaptorStoppingKeepsTheOthersOut)
    {
        Scene s;
        s.a.answer = MOUSE_CAPTURE;
        s.graph.press(0, 0, 0, MCB_LEFT);
        s.take();
        s.a.answer = MOUSE_STOP;
        s.graph.move(0, 0, 0);
        EXPECT_EQ(s.take(), (log_t{ "a:motion" }));
        EXPECT_EQ(s.graph.captured, -1);
    }

    namespace
    {
        // The curve graph of the mono editor: 320 x 320, its centre in the
        // lower left corner, both axes logarithmic from -72 dB (0.00025) to
        // +24 dB (15.84893) over the full 320 pixels.
        const double CURVE_LO_DB    = 20.0 * log10(0.00025);
        const double CURVE_HI_DB    = 20.0 * log10(15.84893);

        // Canvas position of a level on a curve graph axis, from decibels.
        double curve_pos(double level)
        {
            return -160.0 + (20.0 * log10(level) - CURVE_LO_DB) / (CURVE_HI_DB - CURVE_LO_DB) * 320.0;
        }

        // The level at a canvas position, the inverse.
        double curve_level(double pos)
        {
            return pow(10.0, (CURVE_LO_DB + (pos + 160.0) / 320.0 * (CURVE_HI_DB - CURVE_LO_DB)) / 20.0);
        }

        struct MonoEditor
        {
            test::TempHome  home;
            TestEditor      e;
            RecordingGraph *curve   = nullptr;
            RecordingGraph *history = nullptr;

            MonoEditor(): e(&dyna_processor_mono_metadata::metadata, &builtin_resource_set, true, true)
            {
                auto graphs = e.factory->of_kind(W_GRAPH);
                if (graphs.size() == 2)
                {
                    curve   = static_cast<RecordingGraph *>(graphs[0]);
                    history = static_cast<RecordingGraph *>(graphs[1]);
                }
            }
        };
    }

    TEST(EditorGraphs, CurveGraphDrawsTheFedCurveAndItsDot)
    {
        MonoEditor m;
        ASSERT_NE(m.curve, nullptr);
        EXPECT_EQ(m.curve->surface.width(), 320);

        // A 2:1 compression above -24 dB.
        std::vector<float> in, out;
        for (int i = 0; i < 256; ++i)
        {
            float db = -72.0f + 96.0f * i / 255.0f;
            in.push_back(powf(10.0f, db / 20.0f));
            out.push_back(powf(10.0f, ((db > -24.0f) ? -24.0f + (db + 24.0f) / 2.0f : db) / 20.0f));
        }
        m.e.find("ccg")->fill_mesh({ in, out });
        test::RecordingCanvas &c = m.curve->paint();

        std::vector<test::canvas_op_t> curves;
        for (const test::canvas_op_t &op: c.of("lines"))
            if (op.x.size() == 256)
                curves.push_back(op);
        ASSERT_EQ(curves.size(), 1u);
        for (size_t i = 0; i < 256; i += 15)
        {
            EXPECT_NEAR(curves[0].x[i], curve_pos(in[i]), 0.05) << i;
            EXPECT_NEAR(curves[0].y[i], curve_pos(out[i]), 0.05) << i;
        }

        // Dot 0 is the only one enabled, at -12 dB in and out.
        long pos = long(curve_pos(0.25119));
        bool found = false;
        for (const test::canvas_op_t &op: c.of("circle"))
            if ((op.args[0] == pos) && (op.args[1] == pos) && (op.args[2] == 3))
                found = true;
        EXPECT_TRUE(found) << pos;
    }

    TEST(EditorGraphs, HistoryGraphDrawsTheFedLevels)
    {
        MonoEditor m;
        ASSERT_NE(m.history, nullptr);
        // 640 x 160, the centre at the lower right: time runs to the left
        // (5 s over 640 pixels), the level upward over 160 pixels.
        std::vector<float> t, level;
        for (int i = 0; i < 400; ++i)
        {
            t.push_back(5.0f * i / 399.0f);
            level.push_back(0.1f);
        }
        m.e.find("isg")->fill_mesh({ t, level });
        test::RecordingCanvas &c = m.history->paint();

        double y = -80.0 + (20.0 * log10(0.1) - CURVE_LO_DB) / (CURVE_HI_DB - CURVE_LO_DB) * 160.0;
        size_t meshes = 0;
        for (const test::canvas_op_t &op: c.of("lines"))
        {
            if (op.x.size() != 400)
                continue;
            ++meshes;
            EXPECT_NEAR(op.x[0], 320.0, 0.05);
            EXPECT_NEAR(op.x[399], -320.0, 0.05);
            EXPECT_NEAR(op.y[200], y, 0.05);
        }
        EXPECT_EQ(meshes, 1u);
    }

    // A drag with the left button moves both ports of the dot by what the
    // axes give for the distance; a second button puts them back.
    TEST(EditorGraphs, DraggingADotMovesItsPorts)
    {
        MonoEditor m;
        ASSERT_NE(m.curve, nullptr);
        m.curve->paint();
        long pos = long(curve_pos(0.25119));

        m.curve->press(pos + 3, pos - 2, 0, MCB_LEFT);
        ASSERT_GE(m.curve->captured, 0);
        EXPECT_EQ(m.curve->item(size_t(m.curve->captured))->getClass(), W_DOT);
        m.curve->move(pos + 3 + 40, pos - 2 - 24, MCF_LEFT);
        EXPECT_NEAR(m.e.find("tl0")->value, curve_level(pos + 3 + 40), 1e-4);
        EXPECT_NEAR(m.e.find("gl0")->value, curve_level(pos - 2 - 24), 1e-4);
        EXPECT_NEAR(20.0 * log10(m.e.find("tl0")->value / curve_level(pos + 3)), 40 * 96.0 / 320.0, 0.01);

        m.curve->press(pos + 43, pos - 26, MCF_LEFT, MCB_RIGHT);
        EXPECT_FLOAT_EQ(m.e.find("tl0")->value, 0.25119f);
        EXPECT_FLOAT_EQ(m.e.find("gl0")->value, 0.25119f);
        EXPECT_GE(m.curve->captured, 0);
        m.curve->release(pos + 43, pos - 26, MCF_LEFT | MCF_RIGHT, MCB_RIGHT);
        m.curve->release(pos + 43, pos - 26, MCF_LEFT, MCB_LEFT);
        EXPECT_EQ(m.curve->captured, -1);
        EXPECT_GT(m.curve->repaints, 0);
    }
}
