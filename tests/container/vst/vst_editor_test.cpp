// The editor of every variant opened by our test host into an X11 window of
// its own on a private Xvfb display, as a VST host does: opcode 14 with the
// window, idle calls, opcode 13 for the size, opcode 15 to close. What the
// window shows is checked by its pixels; screenshots go to
// <build>/artefacts/vst.

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

// GoogleTest first: Xlib's macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <container/vst/wrapper/vst_wrapper.h>
#include <plugins/plugin_factory.h>
#include <ui/gtk2/support/gui.h>
#include <vst_test_host.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // The host window's own background, which no editor uses.
            const unsigned long HOST_BACKGROUND = 0xFF00FF;
            const rgb_t         HOST_RGB        = { 255, 0, 255 };

            Display *x_display()
            {
                return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
            }

            // The window's size, and its part on the screen (the window
            // starts at the screen's origin): the server holds no pixels
            // beyond the screen's edges.
            void window_size(Window w, int *width, int *height, int *visible_width, int *visible_height)
            {
                XWindowAttributes a;
                XGetWindowAttributes(x_display(), w, &a);
                *width          = a.width;
                *height         = a.height;
                *visible_width  = std::min(a.width, DisplayWidth(x_display(), DefaultScreen(x_display())));
                *visible_height = std::min(a.height, DisplayHeight(x_display(), DefaultScreen(x_display())));
            }

            // What the X server shows of a window's part on the screen.
            GdkPixbuf *grab(Window w, int *width, int *height)
            {
                int full_w, full_h;
                window_size(w, &full_w, &full_h, width, height);
                GdkWindow *gw = gdk_window_foreign_new(GdkNativeWindow(w));
                GdkPixbuf *pb = gdk_pixbuf_get_from_drawable(nullptr, gw, gdk_colormap_get_system(),
                                                             0, 0, 0, 0, *width, *height);
                g_object_unref(gw);
                return pb;
            }

            rgb_t pixel(GdkPixbuf *pb, int x, int y)
            {
                const guchar *p = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) +
                                  x * gdk_pixbuf_get_n_channels(pb);
                return rgb_t{ p[0], p[1], p[2] };
            }

            // Pixels of the curve's yellow (the axis texts share it).
            size_t count_curve_pixels(GdkPixbuf *pb)
            {
                size_t n = 0;
                for (int y = 0; y < gdk_pixbuf_get_height(pb); ++y)
                    for (int x = 0; x < gdk_pixbuf_get_width(pb); ++x)
                    {
                        const rgb_t c = pixel(pb, x, y);
                        n += ((c.r > 180) && (c.g > 180) && (c.b < 100)) ? 1 : 0;
                    }
                return n;
            }

            std::string save(GdkPixbuf *pb, const std::string &name)
            {
                const std::string dir = URX_VST_ARTEFACT_DIR;
                g_mkdir_with_parents(dir.c_str(), 0755);
                const std::string path = dir + "/" + name + ".png";
                return gdk_pixbuf_save(pb, path.c_str(), "png", nullptr, nullptr) ? path : std::string();
            }
        }

        class VSTEditor: public ::testing::TestWithParam<size_t>
        {
            protected:
                const plugin_metadata_t    *meta = nullptr;
                VSTTestHost                 host;
                Window                      window = 0;

                void SetUp() override
                {
                    // The Xvfb environment gave HOME a fresh folder: the
                    // loaders find the core library in its ".vst".
                    const std::string link = std::string(getenv("HOME")) + "/.vst";
                    struct stat st;
                    if (lstat(link.c_str(), &st) != 0)
                    {
                        ASSERT_EQ(symlink(vst_build_dir(), link.c_str()), 0);
                    }

                    meta = plugin_factories[GetParam()].metadata;
                    ASSERT_TRUE(host.load(vst_loader_path(meta->lv2_uid).c_str()));
                    host.start(48000.0f, 512);

                    Display *d  = x_display();
                    window      = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 200, 0, 0, HOST_BACKGROUND);
                    XMapWindow(d, window);
                    XSync(d, False);
                    pump_events();
                }

                void TearDown() override
                {
                    if (host.effect() != nullptr)
                        host.close();
                    if (window != 0)
                        XDestroyWindow(x_display(), window);
                    XSync(x_display(), False);
                    pump_events();
                }

                // Idle calls as a host makes them, a little more than a
                // redraw period apart, so that the editor's timers (port
                // sync and redraw, 50 ms each) fire, until the X server has
                // drawn everything.
                void idle()
                {
                    for (int i = 0; i < 6; ++i)
                    {
                        host.dispatch(19);
                        XSync(x_display(), False);
                        pump_events();
                        g_usleep(60 * 1000);
                    }
                    host.dispatch(19);
                    XSync(x_display(), False);
                    pump_events();
                }

                // Audio blocks as a host's audio thread runs them beside the
                // idle calls: a -12 dBFS tone, so that the curve meshes and
                // the meters have something to hand to the editor.
                void run_audio(size_t blocks)
                {
                    const AEffect *e = host.effect();
                    std::vector<std::vector<float>> in(size_t(e->numInputs), std::vector<float>(512));
                    std::vector<std::vector<float>> out(size_t(e->numOutputs), std::vector<float>(512));
                    for (size_t b = 0; b < blocks; ++b)
                    {
                        for (auto &channel : in)
                            for (size_t i = 0; i < channel.size(); ++i)
                                channel[i] = 0.25f * sinf(float(2.0 * M_PI * 1000.0 * double(b * 512 + i) / 48000.0));
                        host.process(in, out);
                    }
                }

                ERect rect()
                {
                    ERect *r = nullptr;
                    EXPECT_EQ(host.dispatch(13, 0, 0, &r), 1);
                    return (r != nullptr) ? *r : ERect{ -1, -1, -1, -1 };
                }
        };

        TEST_P(VSTEditor, OpensInsideTheHostWindowAndFillsIt)
        {
            const ERect before = rect();
            EXPECT_EQ(before.top, 0);
            EXPECT_EQ(before.left, 0);
            EXPECT_EQ(before.bottom, 0);
            EXPECT_EQ(before.right, 0);

            ASSERT_EQ(host.dispatch(14, 0, 0, reinterpret_cast<void *>(window)), 1);
            idle();
            int w = 0, h = 0;
            GdkPixbuf *pb   = grab(window, &w, &h);
            ASSERT_NE(pb, nullptr);
            const size_t curve_before = count_curve_pixels(pb);
            g_object_unref(pb);

            // Audio runs: the transfer curve reaches the graph through the
            // editor's timer.
            for (int i = 0; i < 4; ++i)
            {
                run_audio(8);
                idle();
            }

            // The host window took the editor's size, which the rectangle
            // tells.
            const ERect r   = rect();
            int full_w = 0, full_h = 0;
            window_size(window, &full_w, &full_h, &w, &h);
            EXPECT_GT(full_w, 100);
            EXPECT_GT(full_h, 100);
            EXPECT_EQ(r.top, 0);
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.right, full_w - 1);
            EXPECT_EQ(r.bottom, full_h - 1);
            pb = grab(window, &w, &h);
            ASSERT_NE(pb, nullptr);
            EXPECT_FALSE(save(pb, std::string("editor_") + meta->lv2_uid).empty());
            // The curve is a line across the graph, far more pixels of its
            // colour than the axis texts that share it.
            EXPECT_GT(count_curve_pixels(pb), curve_before + 500) << "before: " << curve_before;

            // The editor covers the window: none of these points shows the
            // host's background.
            const int xs[] = { 1, w / 4, w / 2, 3 * w / 4, w - 2 };
            const int ys[] = { 1, h / 4, h / 2, 3 * h / 4, h - 2 };
            for (int x : xs)
                for (int y : ys)
                    EXPECT_NE(pixel(pb, x, y), HOST_RGB) << "at " << x << ", " << y;
            g_object_unref(pb);

            // Its title names the variant.
            char *name = nullptr;
            ASSERT_NE(XFetchName(x_display(), window, &name), 0);
            EXPECT_EQ(std::string(name), std::string("URX ") + meta->name + " - " + meta->description + " [VST]");
            XFree(name);

            // Closed, the window shows its own background again.
            EXPECT_EQ(host.dispatch(15), 1);
            XClearWindow(x_display(), window);
            idle();
            pb = grab(window, &w, &h);
            ASSERT_NE(pb, nullptr);
            EXPECT_EQ(pixel(pb, w / 2, h / 2), HOST_RGB);
            g_object_unref(pb);
        }

        TEST_P(VSTEditor, OpensAgainAfterClosing)
        {
            // Idle calls without an editor do nothing.
            host.dispatch(19);
            for (int round = 0; round < 2; ++round)
            {
                ASSERT_EQ(host.dispatch(14, 0, 0, reinterpret_cast<void *>(window)), 1);
                idle();
                int w = 0, h = 0;
                GdkPixbuf *pb = grab(window, &w, &h);
                ASSERT_NE(pb, nullptr);
                EXPECT_NE(pixel(pb, w / 2, h / 2), HOST_RGB) << "round " << round;
                g_object_unref(pb);
                EXPECT_EQ(host.dispatch(15), 1);
                XClearWindow(x_display(), window);
                idle();
            }
        }

        TEST(VSTEventHook, StoresNoTruncatedAddressInA64BitBuild)
        {
            Display *d      = x_display();
            const Window w  = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
            VSTWrapper::set_event_handler(d, w);
            XSync(d, False);

            const Atom atom = XInternAtom(d, "_XEventProc", True);
            Atom type       = 0;
            int format      = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            if (atom != 0)
                XGetWindowProperty(d, w, atom, 0, 1, False, AnyPropertyType, &type, &format, &items, &after, &data);
            if (sizeof(void *) > 4)
                EXPECT_EQ(items, 0u);
            else
                EXPECT_EQ(items, 1u);
            if (data != nullptr)
                XFree(data);

            // An event handed to the proxy goes back to GDK's queue and is
            // handled there.
            XEvent ev;
            memset(&ev, 0, sizeof(ev));
            ev.type             = ClientMessage;
            ev.xclient.display  = d;
            ev.xclient.window   = w;
            ev.xclient.format   = 32;
            VSTWrapper::event_proc_proxy(&ev);
            pump_events();
            XDestroyWindow(d, w);
            XSync(d, False);
        }

        INSTANTIATE_TEST_SUITE_P(Variants, VSTEditor, ::testing::Range(size_t(0), plugin_factories_count),
            [](const ::testing::TestParamInfo<size_t> &info)
            {
                return std::string(plugin_factories[info.param].metadata->lv2_uid);
            });
    }
}
