#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <container/lv2ui/lv2ui_variants.h>
#include <lv2ui_test_host.h>
#include <ui/gtk2/support/gui.h>

// After GoogleTest, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

// Debian's jalv.qt5 hosting each editor through suil, on a private Xvfb
// display and a JACK server of the test's own (dummy driver, no real-time),
// with LV2_PATH at the build tree's bundle and HOME at a fresh folder. The
// editor is read as a person sees it: screenshots of its window, pixels at
// points found in them, and real X events from xdotool.

namespace urx
{
    namespace test
    {
        namespace
        {
            // Room for the whole editor and jalv's menu bar.
            const char SCREEN[]             = "2048x1600x24";
            constexpr int WAIT_STEPS        = 1500;     // of 20 ms: 30 s
            constexpr int DRAG              = 40;       // pixels upward

            pid_t spawn(const std::vector<std::string> &args, const std::string &log, int stdout_fd = -1)
            {
                const pid_t pid = fork();
                if (pid != 0)
                    return pid;
                const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0)
                {
                    dup2(fd, 2);
                    dup2((stdout_fd >= 0) ? stdout_fd : fd, 1);
                }
                const int null_fd = open("/dev/null", O_RDONLY);
                if (null_fd >= 0)
                    dup2(null_fd, 0);
                std::vector<char *> argv;
                for (const std::string &a : args)
                    argv.push_back(const_cast<char *>(a.c_str()));
                argv.push_back(nullptr);
                execvp(argv[0], argv.data());
                _exit(127);
            }

            void stop(pid_t *pid)
            {
                if (*pid <= 0)
                    return;
                kill(*pid, SIGTERM);
                int status;
                for (int i = 0; (i < 250) && (waitpid(*pid, &status, WNOHANG) == 0); ++i)
                    g_usleep(20000);
                if (waitpid(*pid, &status, WNOHANG) == 0)
                {
                    kill(*pid, SIGKILL);
                    waitpid(*pid, &status, 0);
                }
                *pid = -1;
            }

            void write_preset(const std::string &bundle);

            // Xvfb, a JACK server and GTK for the snapshots; the folders of
            // the test in the build tree.
            class JalvEnvironment: public ::testing::Environment
            {
                public:
                    pid_t           xvfb    = -1;
                    pid_t           jackd   = -1;
                    std::string     dir;
                    std::string     server;
                    bool            ready   = false;

                    void SetUp() override
                    {
                        dir     = std::string(URX_LV2UI_ARTEFACT_DIR) + "/jalv";
                        g_mkdir_with_parents((dir + "/home").c_str(), 0755);
                        setenv("HOME", (dir + "/home").c_str(), 1);
                        setenv("XDG_RUNTIME_DIR", (dir + "/home").c_str(), 1);
                        write_preset(dir + "/presets/urx-test-presets.lv2");
                        setenv("LV2_PATH", (std::string(URX_LV2_PATH) + ":" + dir + "/presets").c_str(), 1);

                        int fds[2];
                        if (pipe(fds) != 0)
                            return fail("no pipe for Xvfb");
                        xvfb = fork();
                        if (xvfb == 0)
                        {
                            close(fds[0]);
                            const std::string fd = std::to_string(fds[1]);
                            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", SCREEN,
                                   "-nolisten", "tcp", static_cast<char *>(nullptr));
                            _exit(127);
                        }
                        close(fds[1]);
                        std::string number;
                        char c;
                        while ((read(fds[0], &c, 1) == 1) && (c != '\n'))
                            number += c;
                        close(fds[0]);
                        if (number.empty())
                            return fail("Xvfb did not start");
                        setenv("DISPLAY", (":" + number).c_str(), 1);
                        if (!gtk_init_check(nullptr, nullptr))
                            return fail("GTK found no display");

                        server  = "urx-lv2ui-" + std::to_string(getpid());
                        setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
                        // Clients must not start a server of their own.
                        setenv("JACK_NO_START_SERVER", "1", 1);
                        const std::string jack_log = dir + "/jackd_" + std::to_string(getpid()) + ".log";
                        // JACK allows a few servers per machine; while others
                        // run theirs ours exits at once and starts again later.
                        bool up = false;
                        for (int i = 0; (i < 6 * WAIT_STEPS) && (!up); ++i)
                        {
                            if (jackd <= 0)
                                jackd   = spawn({ "jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "48000",
                                                  "-p", "512" }, jack_log);
                            g_usleep(20000);
                            int status;
                            if (waitpid(jackd, &status, WNOHANG) == jackd)
                            {
                                jackd   = -1;
                                g_usleep(500000);
                                continue;
                            }
                            up = system(("jack_lsp -s " + server + " >/dev/null 2>&1").c_str()) == 0;
                        }
                        if (!up)
                            return fail("jackd did not start; see " + jack_log);
                        ready   = true;
                    }

                    // A failure here fails every test rather than skipping
                    // them, which a fatal failure of the set-up would do.
                    void fail(const std::string &why)
                    {
                        ADD_FAILURE() << why;
                    }

                    void TearDown() override
                    {
                        stop(&jackd);
                        stop(&xvfb);
                    }
            };

            JalvEnvironment *env = nullptr;

            // The one preset jalv offers in its menu: dot 0 of the mono
            // variant off. A host that applies a preset sets the plug-in's
            // controls and tells the editor.
            void write_preset(const std::string &bundle)
            {
                g_mkdir_with_parents(bundle.c_str(), 0755);
                const std::string plugin = std::string("<") + lv2ui_variants[0].plugin_uri + ">";
                const std::string prefixes =
                    "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
                    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";
                const std::string manifest = prefixes +
                    "<dot0-off.ttl> a pset:Preset ; lv2:appliesTo " + plugin + " ; rdfs:seeAlso <dot0-off.ttl> .\n";
                const std::string preset = prefixes +
                    "<> a pset:Preset ; lv2:appliesTo " + plugin + " ; rdfs:label \"Dot 0 off\" ;\n"
                    "    lv2:port [ lv2:symbol \"pe0\" ; pset:value 0.0 ] .\n";
                EXPECT_TRUE(g_file_set_contents((bundle + "/manifest.ttl").c_str(), manifest.c_str(), -1, nullptr));
                EXPECT_TRUE(g_file_set_contents((bundle + "/dot0-off.ttl").c_str(), preset.c_str(), -1, nullptr));
            }

            // The _NET_WM_PID of a window, or -1.
            long window_pid(Display *dpy, Window w)
            {
                Atom type;
                int format;
                unsigned long n, after;
                unsigned char *data = nullptr;
                long pid = -1;
                if ((XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                                        &type, &format, &n, &after, &data) == Success) && (data != nullptr))
                {
                    if ((n == 1) && (format == 32))
                        pid = long(*reinterpret_cast<unsigned long *>(data));
                    XFree(data);
                }
                return pid;
            }

            // The mapped window of that process and WM_CLASS class below w
            // with the largest area, or 0. Windows of other clients may go
            // away meanwhile: the caller traps X errors.
            Window find_window(Display *dpy, Window w, pid_t pid, const char *cls, int *area)
            {
                Window best = 0;
                XWindowAttributes a;
                XClassHint hint;
                if ((XGetWindowAttributes(dpy, w, &a)) && (a.map_state == IsViewable) &&
                    (XGetClassHint(dpy, w, &hint)))
                {
                    if ((hint.res_class != nullptr) && (!strcmp(hint.res_class, cls)) && (a.width * a.height > *area) &&
                        (window_pid(dpy, w) == long(pid)))
                    {
                        best    = w;
                        *area   = a.width * a.height;
                    }
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                Window root, parent, *children = nullptr;
                unsigned int n = 0;
                if (XQueryTree(dpy, w, &root, &parent, &children, &n))
                {
                    for (unsigned int i = 0; i < n; ++i)
                    {
                        const Window found = find_window(dpy, children[i], pid, cls, area);
                        if (found != 0)
                            best    = found;
                    }
                    if (children != nullptr)
                        XFree(children);
                }
                return best;
            }

            struct picture_t
            {
                GdkPixbuf  *pixbuf  = nullptr;
                int         x = 0, y = 0;      // of the window on the screen

                ~picture_t()    { if (pixbuf != nullptr) g_object_unref(pixbuf); }
                int     width() const   { return gdk_pixbuf_get_width(pixbuf); }
                int     height() const  { return gdk_pixbuf_get_height(pixbuf); }
                rgb_t   at(int px, int py) const
                {
                    const guchar *p = gdk_pixbuf_get_pixels(pixbuf) + py * gdk_pixbuf_get_rowstride(pixbuf) +
                                      px * gdk_pixbuf_get_n_channels(pixbuf);
                    return { p[0], p[1], p[2] };
                }
            };

            bool green(const rgb_t &c)  { return (c.g > c.r + 50) && (c.g > c.b + 50); }
            bool yellow(const rgb_t &c) { return (c.r > 180) && (c.g > 180) && (c.b < 90); }

            // One jalv.qt5 with the editor of a variant.
            class Jalv
            {
                public:
                    pid_t           pid = -1;
                    std::string     log;
                    Window          editor = 0;     // suil's GTK plug holding our widget

                    // jalv.qt5 takes no options but the plug-in URI.
                    explicit Jalv(const lv2ui_variant_t &v)
                    {
                        static int runs = 0;
                        log = env->dir + "/jalv_" + std::to_string(++runs) + "_" + v.metadata->lv2_uid + ".log";
                        const std::vector<std::string> args = { "jalv.qt5", v.plugin_uri };
#ifdef URX_HOST_PRELOAD
                        setenv("LD_PRELOAD", URX_HOST_PRELOAD, 1);
                        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
                        pid = spawn(args, log);
#ifdef URX_HOST_PRELOAD
                        unsetenv("LD_PRELOAD");
#endif
                    }

                    ~Jalv()     { stop(&pid); }

                    // Waits for the editor's window to show.
                    bool wait_editor()
                    {
                        if ((!env->ready) || (pid <= 0))
                            return false;
                        Display *dpy = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
                        for (int i = 0; i < WAIT_STEPS; ++i)
                        {
                            int area = 0;
                            gdk_error_trap_push();
                            editor = find_window(dpy, DefaultRootWindow(dpy), pid, "Jalv.qt5", &area);
                            XSync(dpy, False);
                            gdk_error_trap_pop();
                            if (area > 400 * 300)
                                return true;
                            int status;
                            if (waitpid(pid, &status, WNOHANG) == pid)
                            {
                                pid = -1;
                                return false;
                            }
                            g_usleep(20000);
                        }
                        return false;
                    }

                    // What the screen shows of the editor's window. Read from
                    // the root window: GDK keeps foreign windows by id, and
                    // the X server hands a later jalv the same ids.
                    bool snapshot(picture_t *pic)
                    {
                        Display *dpy = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
                        XWindowAttributes a;
                        Window child;
                        gdk_error_trap_push();
                        const bool found = (XGetWindowAttributes(dpy, editor, &a)) &&
                            (XTranslateCoordinates(dpy, editor, DefaultRootWindow(dpy), 0, 0, &pic->x, &pic->y, &child));
                        XSync(dpy, False);
                        if ((gdk_error_trap_pop() != 0) || (!found))
                            return false;
                        pic->pixbuf = gdk_pixbuf_get_from_drawable(nullptr, gdk_get_default_root_window(),
                                                                   gdk_colormap_get_system(), pic->x, pic->y, 0, 0,
                                                                   a.width, a.height);
                        return pic->pixbuf != nullptr;
                    }

                    // Snapshots until the editor's redraw timer has drawn the
                    // mesh and the dots: the curve is on the graph.
                    bool settled(picture_t *pic)
                    {
                        for (int i = 0; i < WAIT_STEPS / 10; ++i)
                        {
                            g_usleep(200000);
                            picture_t p;
                            if (!snapshot(&p))
                                continue;
                            if (count(p, yellow) > 200)
                            {
                                std::swap(pic->pixbuf, p.pixbuf);
                                pic->x  = p.x;
                                pic->y  = p.y;
                                return true;
                            }
                        }
                        return false;
                    }

                    // Pixels of a kind in the curve graph: the left three
                    // quarters of the top third.
                    static long count(const picture_t &p, bool (*kind)(const rgb_t &), long *sx = nullptr, long *sy = nullptr)
                    {
                        long n = 0;
                        for (int y = 0; y < p.height() / 3; ++y)
                            for (int x = 0; x < p.width() * 3 / 4; ++x)
                                if (kind(p.at(x, y)))
                                {
                                    ++n;
                                    if (sx != nullptr)
                                    {
                                        *sx += x;
                                        *sy += y;
                                    }
                                }
                        return n;
                    }
            };

            bool xdotool(const std::string &args)
            {
                return system(("xdotool " + args).c_str()) == 0;
            }

            // The top of the yellow curve in a column, or -1.
            int curve_top(const picture_t &p, int x)
            {
                for (int y = 0; y < p.height() / 3; ++y)
                    if (yellow(p.at(x, y)))
                        return y;
                return -1;
            }
        }

        class JalvEditor: public ::testing::TestWithParam<size_t>
        {
        };

        TEST_P(JalvEditor, ShowsTheEditorWithTheDotsThePluginHolds)
        {
            const lv2ui_variant_t &v = lv2ui_variants[GetParam()];
            Jalv jalv(v);
            ASSERT_TRUE(jalv.wait_editor()) << "no editor window; see " << jalv.log;
            picture_t shown;
            ASSERT_TRUE(jalv.settled(&shown)) << "the curve never showed; see " << jalv.log;
            gdk_pixbuf_save(shown.pixbuf, lv2ui_artefact(std::string("jalv/jalv_") + v.metadata->lv2_uid).c_str(),
                            "png", nullptr, nullptr);
            EXPECT_GT(Jalv::count(shown, green), 20) << "dot 0 is on";
        }

        INSTANTIATE_TEST_SUITE_P(Variants, JalvEditor, ::testing::Range(size_t(0), size_t(8)));

        TEST(JalvHost, ControlSetInTheHostReachesTheEditor)
        {
            const lv2ui_variant_t &v = lv2ui_variants[0];
            Jalv jalv(v);
            ASSERT_TRUE(jalv.wait_editor()) << jalv.log;
            picture_t on;
            ASSERT_TRUE(jalv.settled(&on)) << jalv.log;
            ASSERT_GT(Jalv::count(on, green), 20) << "dot 0 is on";

            // The preset from jalv's menu: File in the menu bar above the
            // editor, then the menu right of it, whose first entry is the
            // preset. A menu that opens late on a loaded machine misses the
            // keys; then the menus are closed and the choice made again.
            long dot = Jalv::count(on, green);
            picture_t off;
            for (int attempt = 0; (attempt < 4) && (dot >= 5); ++attempt)
            {
                ASSERT_TRUE(xdotool("key Escape key Escape"));
                ASSERT_TRUE(xdotool("mousemove " + std::to_string(on.x + 12) + " " + std::to_string(on.y - 11) + " click 1"));
                g_usleep(600000);
                ASSERT_TRUE(xdotool("key Right"));
                g_usleep(600000);
                ASSERT_TRUE(xdotool("key Return"));
                for (int i = 0; (i < WAIT_STEPS / 20) && (dot >= 5); ++i)
                {
                    g_usleep(200000);
                    picture_t p;
                    if (jalv.snapshot(&p))
                    {
                        dot = Jalv::count(p, green);
                        std::swap(off.pixbuf, p.pixbuf);
                    }
                }
            }
            ASSERT_NE(off.pixbuf, nullptr);
            gdk_pixbuf_save(off.pixbuf, lv2ui_artefact("jalv/jalv_dot0_off").c_str(), "png", nullptr, nullptr);
            EXPECT_LT(dot, 5) << "dot 0 switched off by the host's preset shows no dot";
            EXPECT_GT(Jalv::count(off, yellow), 200) << "the curve stays";
        }

        TEST(JalvHost, DotDraggedInTheEditorReachesThePlugin)
        {
            const lv2ui_variant_t &v = lv2ui_variants[0];
            Jalv jalv(v);
            ASSERT_TRUE(jalv.wait_editor()) << jalv.log;
            picture_t before;
            ASSERT_TRUE(jalv.settled(&before)) << jalv.log;

            long sx = 0, sy = 0;
            const long n = Jalv::count(before, green, &sx, &sy);
            ASSERT_GT(n, 20);
            const int cx = int(sx / n), cy = int(sy / n);
            const int top_before = curve_top(before, cx + 60);
            ASSERT_GE(top_before, 0);

            // A real drag on the dot, upward.
            const int x = before.x + cx, y = before.y + cy;
            ASSERT_TRUE(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1"));
            for (int dy = 4; dy <= DRAG; dy += 4)
                ASSERT_TRUE(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y - dy)));
            ASSERT_TRUE(xdotool("mouseup 1"));

            // The curve is the plug-in's mesh: it rises only once the plug-in
            // in jalv took the dot's new gain.
            int top_after = top_before;
            picture_t after;
            for (int i = 0; (i < WAIT_STEPS / 10) && (top_after > top_before - DRAG / 2); ++i)
            {
                g_usleep(200000);
                picture_t p;
                if (jalv.snapshot(&p))
                {
                    top_after = curve_top(p, cx + 60);
                    std::swap(after.pixbuf, p.pixbuf);
                }
            }
            ASSERT_NE(after.pixbuf, nullptr);
            gdk_pixbuf_save(after.pixbuf, lv2ui_artefact("jalv/jalv_dot_dragged").c_str(), "png", nullptr, nullptr);
            EXPECT_LE(top_after, top_before - DRAG / 2) << "the curve right of the dot rose with it";
            EXPECT_GE(top_after, top_before - DRAG - 4);
        }
    }
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    urx::test::env = new urx::test::JalvEnvironment();
    ::testing::AddGlobalTestEnvironment(urx::test::env);
    return RUN_ALL_TESTS();
}
