// Every variant's whole editor as the toolkit builds it: no layout element
// lacks its widget, and after curve, level and meter values are fed the
// way the adapters hand them over, the curve graph shows the transfer
// curve with its dots where the ports put them and the history graph the
// fed levels. Each editor is saved as a screenshot.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>
#include <set>
#include <string>
#include <vector>
#include <metadata/port.h>
#include <ui/gtk2/gtk2_custom_widget.h>
#include <ui/gtk2/gtk2_graph.h>
#include <ui/gtk2/gtk2_meter.h>
#include <ui/gtk2/gtk2_widget_factory.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/gtk2/support/variants.h>
#include <ui/plugin_ui.h>
#include <ui/support/test_ui_port.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // The toolkit's factory, noting every kind a layout asks for that
            // it has no widget for ("row" and "window" have none by design).
            class CheckingFactory: public Gtk2WidgetFactory
            {
                public:
                    std::set<std::string>   missing;

                    CheckingFactory(): Gtk2WidgetFactory(nullptr) {}

                    virtual IWidget *createWidget(plugin_ui *ui, widget_t kind)
                    {
                        IWidget *w = Gtk2WidgetFactory::createWidget(ui, kind);
                        if ((w == nullptr) && (kind != W_ROW) && (kind != W_WINDOW))
                            missing.insert(widget_type(kind));
                        return w;
                    }
                    using Gtk2WidgetFactory::createWidget;
            };

            // The custom widgets below a GTK widget, in tree order.
            void collect(GtkWidget *w, std::vector<Gtk2CustomWidget *> *out)
            {
                if (G_TYPE_CHECK_INSTANCE_TYPE(w, Gtk2CustomWidget::type()))
                {
                    Gtk2CustomWidget *owner = reinterpret_cast<Gtk2CustomInstance *>(w)->owner;
                    if (owner != nullptr)
                        out->push_back(owner);
                }
                if (GTK_IS_CONTAINER(w))
                    gtk_container_forall(GTK_CONTAINER(w), [](GtkWidget *child, gpointer data)
                        { collect(child, static_cast<std::vector<Gtk2CustomWidget *> *>(data)); }, out);
            }

            float level(float db)   { return powf(10.0f, db / 20.0f); }

            // The transfer curve fed: 1:1 below -12 dB, 2:1 above.
            float curve_db(float in) { return (in <= -12.0f) ? in : -12.0f + (in + 12.0f) * 0.5f; }
            // The input level history: a slow wave between -18 and -6 dB
            // over the 5 seconds; the output 6 dB lower.
            float input_db(float t) { return -12.0f + 6.0f * sinf(2.0f * float(M_PI) * t / 2.5f); }

            // Where a graph draws a point: both graphs' log axes run from
            // -72 dB (0.00025) to +24 dB (15.84893) over the whole canvas.
            struct GraphGeometry
            {
                int     W, H;

                explicit GraphGeometry(GtkWidget *w)
                {
                    GtkAllocation a;
                    gtk_widget_get_allocation(w, &a);
                    W = a.width;
                    H = a.height;
                }

                // The objects' canvas: the plotting area inset 8 (border 12)
                // less the padding 2; its middle is the graph origin.
                int     cw() const { return W - 20; }
                int     ch() const { return H - 20; }
                double  mx() const { return 8 + (W - 16) / 2; }
                double  my() const { return 8 + (H - 16) / 2; }

                // Fraction of the log range from -72 dB to +24 dB.
                static double frac(double dbv)
                {
                    const double lo = 20.0 * log10(0.00025), hi = 20.0 * log10(15.84893);
                    return (dbv - lo) / (hi - lo);
                }

                // Curve graph: the origin of the axes in the lower left corner.
                int curve_x(double in_db) const  { return int(floor(mx() - cw() / 2 + frac(in_db) * cw())); }
                int curve_y(double out_db) const { return int(floor(my() + ch() / 2 - frac(out_db) * ch())); }
                // History graph: the origin in the lower right corner, time to the left.
                int history_x(double t) const    { return int(floor(mx() + cw() / 2 - t / 5.0 * cw())); }
                int history_y(double dbv) const  { return curve_y(dbv); }
            };

            // A widget painted into a pixmap of its own: the editors are larger
            // than the test display, whose screen would cut them off.
            class OffscreenShot
            {
                private:
                    GdkPixbuf  *pixbuf = nullptr;

                public:
                    explicit OffscreenShot(GtkWidget *widget)
                    {
                        GdkPixmap *pm = gtk_widget_get_snapshot(widget, nullptr);
                        if (pm == nullptr)
                            return;
                        int w = 0, h = 0;
                        gdk_drawable_get_size(pm, &w, &h);
                        pixbuf = gdk_pixbuf_get_from_drawable(nullptr, pm, nullptr, 0, 0, 0, 0, w, h);
                        g_object_unref(pm);
                    }
                    ~OffscreenShot() { if (pixbuf != nullptr) g_object_unref(pixbuf); }
                    OffscreenShot(const OffscreenShot &) = delete;
                    OffscreenShot &operator = (const OffscreenShot &) = delete;

                    bool valid() const { return pixbuf != nullptr; }

                    rgb_t at(int x, int y) const
                    {
                        if ((x < 0) || (y < 0) || (x >= gdk_pixbuf_get_width(pixbuf)) || (y >= gdk_pixbuf_get_height(pixbuf)))
                            return rgb_t{ 0, 0, 0 };
                        const guchar *p = gdk_pixbuf_get_pixels(pixbuf) +
                            y * gdk_pixbuf_get_rowstride(pixbuf) + x * gdk_pixbuf_get_n_channels(pixbuf);
                        return rgb_t{ p[0], p[1], p[2] };
                    }

                    std::string save(const std::string &name) const
                    {
                        std::string path = artefact_dir() + "/" + name + ".png";
                        return ((pixbuf != nullptr) && gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr)) ?
                               path : std::string();
                    }
            };

            bool is_yellow(const rgb_t &c) { return (c.r > 180) && (c.g > 180) && (c.b < 120); }

            struct variant_param_t
            {
                size_t index;
            };

            std::string variant_name(const ::testing::TestParamInfo<size_t> &info)
            {
                return variant(info.param)->lv2_uid;
            }
        }

        class Gtk2Editors: public ::testing::TestWithParam<size_t>
        {
            protected:
                const plugin_metadata_t    *meta    = nullptr;
                CheckingFactory            *factory = nullptr;
                RecordingWrapper            wrapper;
                std::vector<TestUIPort *>   ports;
                plugin_ui                  *ui      = nullptr;
                GtkWidget                  *window  = nullptr;
                std::string                 errors;

                void SetUp() override
                {
                    meta    = variant(GetParam());
                    factory = new CheckingFactory();
                    ui      = new plugin_ui(meta, factory);
                    for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                    {
                        ports.push_back(new TestUIPort(p));
                        ui->add_port(ports.back());
                    }
                    ui->init(&wrapper);
                    testing::internal::CaptureStderr();
                    ui->build();
                    errors = testing::internal::GetCapturedStderr();
                }

                void TearDown() override
                {
                    if (window != nullptr)
                    {
                        gtk_widget_destroy(window);
                        pump_events();
                    }
                    ui->destroy();
                    delete ui;
                    for (TestUIPort *p: ports)
                        delete p;
                }

                // Every port whose id starts with the prefix.
                std::vector<TestUIPort *> starting(const char *prefix)
                {
                    std::vector<TestUIPort *> res;
                    for (TestUIPort *p: ports)
                        if (strncmp(p->metadata()->id, prefix, strlen(prefix)) == 0)
                            res.push_back(p);
                    return res;
                }

                void set(const char *prefix, float v)
                {
                    for (TestUIPort *p: starting(prefix))
                    {
                        p->value = v;
                        p->notifyAll();
                    }
                }

                void mesh(const char *prefix, const std::vector<std::vector<float>> &arrays)
                {
                    for (TestUIPort *p: starting(prefix))
                    {
                        p->fill_mesh(arrays);
                        p->notifyAll();
                    }
                }

                // What the adapters' timers hand over: the transfer curve, the
                // level histories, the meters and the moving level.
                void feed()
                {
                    std::vector<float> in, out;
                    for (int i = 0; i < 256; ++i)
                    {
                        float d = -72.0f + 96.0f * i / 255.0f;
                        in.push_back(level(d));
                        out.push_back(level(curve_db(d)));
                    }
                    mesh("ccg", { in, out });
                    mesh("cmg", { in, out });

                    std::vector<float> t, input, output, sc, env, gr;
                    for (int i = 0; i < 400; ++i)
                    {
                        float s = 5.0f * i / 399.0f;
                        t.push_back(s);
                        input.push_back(level(input_db(s)));
                        output.push_back(level(input_db(s) - 6.0f));
                        sc.push_back(level(-40.0f));
                        env.push_back(level(-30.0f));
                        gr.push_back(level(-3.0f));
                    }
                    mesh("isg", { t, input });
                    mesh("osg", { t, output });
                    mesh("scg", { t, sc });
                    mesh("evg", { t, env });
                    mesh("grg", { t, gr });

                    // Dot 0 sits on the curve's knee; dot 1 joins it at +12 dB.
                    set("tl0", level(-12.0f));
                    set("gl0", level(-12.0f));
                    set("pe1", 1.0f);
                    set("tl1", level(12.0f));
                    set("gl1", level(curve_db(12.0f)));
                    // The moving level: the envelope at -30 dB, on the curve.
                    set("ilm", level(-6.0f));
                    set("slm", level(-10.0f));
                    set("elm", level(-30.0f));
                    set("clm", level(-30.0f));
                    set("rlm", level(-6.0f));
                    set("olm", level(-12.0f));
                }

                GtkWidget *show()
                {
                    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
                    gtk_container_add(GTK_CONTAINER(window), static_cast<GtkWidget *>(factory->root_widget()));
                    gtk_widget_show_all(window);
                    pump_events();
                    return window;
                }

                std::vector<Gtk2CustomWidget *> custom_widgets()
                {
                    std::vector<Gtk2CustomWidget *> all;
                    collect(window, &all);
                    return all;
                }
        };

        TEST_P(Gtk2Editors, EveryLayoutElementHasItsWidget)
        {
            EXPECT_EQ(errors, "");
            EXPECT_TRUE(factory->missing.empty())
                << "no widget for: " << ::testing::PrintToString(factory->missing);
            EXPECT_NE(factory->root_widget(), nullptr);
        }

        TEST_P(Gtk2Editors, GraphsShowTheFedCurveDotsAndLevels)
        {
            ASSERT_NE(factory->root_widget(), nullptr);
            show();
            feed();

            // The meters' ballistics run on their timers; here two ticks by hand.
            std::vector<Gtk2Graph *> graphs;
            size_t meters = 0;
            for (Gtk2CustomWidget *w: custom_widgets())
            {
                if (Gtk2Meter *m = dynamic_cast<Gtk2Meter *>(w))
                {
                    m->update_peaks();
                    m->update_peaks();
                    m->markRedraw();
                    ++meters;
                }
                if (Gtk2Graph *g = dynamic_cast<Gtk2Graph *>(w))
                    graphs.push_back(g);
            }
            EXPECT_GE(meters, 6u);
            ui->redraw();
            pump_events();
            OffscreenShot whole(window);
            ASSERT_TRUE(whole.valid());
            EXPECT_NE(whole.save(std::string("editor_") + meta->lv2_uid), "");

            ASSERT_EQ(graphs.size(), 2u);
            GtkWidget *curve = graphs[0]->widget(), *history = graphs[1]->widget();
            OffscreenShot cs(curve), hs(history);
            ASSERT_TRUE(cs.valid());
            ASSERT_TRUE(hs.valid());
            cs.save(std::string("editor_curve_") + meta->lv2_uid);
            hs.save(std::string("editor_history_") + meta->lv2_uid);

            // The transfer curve, yellow, and nothing yellow 12 pixels above it.
            GraphGeometry cg(curve);
            for (float in: { -30.0f, -18.0f, -6.0f, 6.0f, 18.0f })
            {
                int x = cg.curve_x(in), y = cg.curve_y(curve_db(in));
                EXPECT_TRUE(is_yellow(cs.at(x, y)) || is_yellow(cs.at(x, y + 1)))
                    << in << " dB at " << x << "," << y << ": " << cs.at(x, y);
                EXPECT_FALSE(is_yellow(cs.at(x, y - 12))) << in << " dB";
            }
            // The two enabled dots: a green core where their ports put them.
            for (float in: { -12.0f, 12.0f })
            {
                int x = cg.curve_x(in), y = cg.curve_y(curve_db(in));
                rgb_t c = cs.at(x, y);
                EXPECT_TRUE((c.g > 180) && (c.r < 90) && (c.b < 90)) << in << " dB dot at " << x << "," << y << ": " << c;
            }

            // The input history in its channel colour, the output 6 dB lower.
            bool stereo = strstr(meta->lv2_uid, "stereo") != nullptr;
            const rgb_t input_c  = stereo ? to_rgb(0x20 / 255.0f, 0x80 / 255.0f, 1.0f) : to_rgb(1.0f, 0xa0 / 255.0f, 0.0f);
            const rgb_t output_c = stereo ? to_rgb(0.0f, 1.0f, 1.0f) : to_rgb(0.0f, 1.0f, 0.0f);
            GraphGeometry hg(history);
            for (float t: { 0.5f, 1.6f, 2.7f, 3.4f, 4.5f })
            {
                int x = hg.history_x(t);
                int yi = hg.history_y(input_db(t)), yo = hg.history_y(input_db(t) - 6.0f);
                EXPECT_LE(distance(hs.at(x, yi), input_c), 80) << "input at " << t << " s: " << hs.at(x, yi);
                EXPECT_LE(distance(hs.at(x, yo), output_c), 80) << "output at " << t << " s: " << hs.at(x, yo);
                EXPECT_GT(distance(hs.at(x, yi - 12), input_c), 120) << t << " s";
            }
        }

        INSTANTIATE_TEST_SUITE_P(AllVariants, Gtk2Editors,
            ::testing::Range(size_t(0), variant_count()), variant_name);
    }
}
