/*
 * Lets tests act on widgets through the X server and read back what it shows. Pointer helpers turn
 * widget coordinates into screen coordinates, run xdotool as a separate process and pump the GTK
 * events, so a handler has run before the next check. Snapshot copies the pixels of a widget out
 * of its GDK window, and to_rgb() gives editor colours in the same 8-bit form for comparison. GTK
 * must be initialised first, since pumping uses the default display.
 */
#include <ui/gtk2/support/gui.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <ostream>
#include <vector>

#ifndef URX_GTK2_ARTEFACT_DIR
// Used when the build sets no folder; being relative, it then depends on the working directory.
#define URX_GTK2_ARTEFACT_DIR "artefacts"
#endif

namespace urx
{
    namespace test
    {
        std::ostream &operator << (std::ostream &os, const rgb_t &c)
        {
            // Seven characters and the terminator fit; the masks keep each channel at two digits.
            char buf[16];
            snprintf(buf, sizeof(buf), "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
            return os << buf;
        }

        // Truncates instead of rounding: 0.5 becomes 32767, whose upper byte is 127, where
        // rounding 0.5 * 255 would give 128.
        static int channel(float v)
        {
            // Written as a negation so that NaN gives 0 as well as zero and negative values.
            if (!(v > 0.0f))
                return 0;
            if (v >= 1.0f)
                return 255;
            // The GDK colour is v * 65535 truncated; the server keeps its
            // upper byte.
            return int(guint16(v * 65535.0f)) >> 8;
        }

        rgb_t to_rgb(float r, float g, float b)
        {
            return rgb_t{ channel(r), channel(g), channel(b) };
        }

        // For (10, 20, 30) and (12, 15, 30) the differences are 2, 5 and 0, so the result is 5.
        int distance(const rgb_t &a, const rgb_t &b)
        {
            int d = abs(a.r - b.r);
            d = std::max(d, abs(a.g - b.g));
            return std::max(d, abs(a.b - b.b));
        }

        void pump_events()
        {
            GdkDisplay *display = gdk_display_get_default();
            // One round is not enough: a handler may queue new drawing or send requests whose
            // answers arrive later. Each round draws, waits for the server and then dispatches
            // what is pending.
            for (int round = 0; round < 4; ++round)
            {
                gdk_window_process_all_updates();
                gdk_display_sync(display);
                while (gtk_events_pending())
                    gtk_main_iteration_do(FALSE);
            }
        }

        bool run_xdotool(std::initializer_list<std::string> args)
        {
            // The pointers refer to the strings in args, which outlive the child's exec. The list
            // must end with a null pointer for execvp().
            std::vector<char *> argv;
            argv.push_back(const_cast<char *>("xdotool"));
            for (const std::string &a: args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);

            // xdotool has its own connection to the server, so requests still buffered here have
            // to go out first.
            gdk_flush();
            pid_t pid = fork();
            if (pid < 0)
                return false;
            if (pid == 0)
            {
                // execvp() returns only on failure. _exit() then leaves without running the exit
                // handlers and stdio flushes inherited from the test program, and 127 makes the
                // caller see false.
                execvp("xdotool", argv.data());
                _exit(127);
            }
            int status = 0;
            if (waitpid(pid, &status, 0) != pid)
                return false;
            // An end by a signal counts as failure too.
            return WIFEXITED(status) && (WEXITSTATUS(status) == 0);
        }

        void screen_position(GtkWidget *widget, int x, int y, int *sx, int *sy)
        {
            GdkWindow *window = gtk_widget_get_window(widget);
            int ox = 0, oy = 0;
            if (window != NULL)
                gdk_window_get_origin(window, &ox, &oy);
            // A widget without its own window reports its parent's, so its allocation is added.
            // With the window at (100, 50) and the allocation at (8, 8), point (27, 22) becomes
            // (135, 80).
            if (!gtk_widget_get_has_window(widget))
            {
                GtkAllocation a;
                gtk_widget_get_allocation(widget, &a);
                ox += a.x;
                oy += a.y;
            }
            *sx = ox + x;
            *sy = oy + y;
        }

        static bool pointer_action(GtkWidget *widget, int x, int y, const char *action, int button)
        {
            int sx, sy;
            screen_position(widget, x, y, &sx, &sy);
            // Move and button action share one xdotool run, so the button acts at the new
            // position. Without an action the button number is ignored.
            bool done = (action != NULL) ?
                run_xdotool({ "mousemove", std::to_string(sx), std::to_string(sy), action, std::to_string(button) }) :
                run_xdotool({ "mousemove", std::to_string(sx), std::to_string(sy) });
            pump_events();
            return done;
        }

        bool pointer_move(GtkWidget *widget, int x, int y)
        {
            return pointer_action(widget, x, y, NULL, 0);
        }

        bool pointer_press(GtkWidget *widget, int x, int y, int button)
        {
            // The button stays down in the server after this returns, so later moves and releases
            // continue the same gesture.
            return pointer_action(widget, x, y, "mousedown", button);
        }

        bool pointer_release(GtkWidget *widget, int x, int y, int button)
        {
            return pointer_action(widget, x, y, "mouseup", button);
        }

        bool pointer_click(GtkWidget *widget, int x, int y, int button)
        {
            return pointer_action(widget, x, y, "click", button);
        }

        // Does not pump events, so pending drawing must be handled before. An unrealized or empty
        // widget leaves the pixbuf null and the snapshot invalid.
        Snapshot::Snapshot(GtkWidget *widget)
        {
            GdkWindow *window = gtk_widget_get_window(widget);
            if (window == NULL)
                return;

            int x = 0, y = 0, w = 0, h = 0;
            if (gtk_widget_is_toplevel(widget))
                gdk_drawable_get_size(window, &w, &h);
            else
            {
                GtkAllocation a;
                gtk_widget_get_allocation(widget, &a);
                w = a.width;
                h = a.height;
                if (!gtk_widget_get_has_window(widget))
                {
                    // The widget's pixels start at its allocation inside the parent's window.
                    x = a.x;
                    y = a.y;
                }
            }
            if ((w <= 0) || (h <= 0))
                return;
            // With no destination given, GDK allocates a new pixbuf, which the destructor
            // releases.
            pixbuf = gdk_pixbuf_get_from_drawable(NULL, window, NULL, x, y, 0, 0, w, h);
        }

        Snapshot::~Snapshot()
        {
            if (pixbuf != nullptr)
                g_object_unref(pixbuf);
        }

        int Snapshot::width() const
        {
            return (pixbuf != nullptr) ? gdk_pixbuf_get_width(pixbuf) : 0;
        }

        int Snapshot::height() const
        {
            return (pixbuf != nullptr) ? gdk_pixbuf_get_height(pixbuf) : 0;
        }

        rgb_t Snapshot::at(int x, int y) const
        {
            // An invalid snapshot has width and height 0, so every point counts as outside and the
            // null pixbuf is not read.
            if ((x < 0) || (y < 0) || (x >= width()) || (y >= height()))
                return rgb_t{ 0, 0, 0 };
            // Rows can be padded, so the row stride is used instead of width times channels.
            const guchar *p = gdk_pixbuf_get_pixels(pixbuf) +
                              y * gdk_pixbuf_get_rowstride(pixbuf) + x * gdk_pixbuf_get_n_channels(pixbuf);
            return rgb_t{ p[0], p[1], p[2] };
        }

        std::string artefact_dir()
        {
            std::string dir = URX_GTK2_ARTEFACT_DIR;
            g_mkdir_with_parents(dir.c_str(), 0755);
            return dir;
        }

        std::string Snapshot::save(const std::string &name) const
        {
            if (pixbuf == nullptr)
                return std::string();
            std::string path = artefact_dir() + "/" + name + ".png";
            return save_to(path) ? path : std::string();
        }

        bool Snapshot::save_to(const std::string &path) const
        {
            return (pixbuf != nullptr) && (gdk_pixbuf_save(pixbuf, path.c_str(), "png", NULL, NULL));
        }

        std::string save_screenshot(GtkWidget *widget, const std::string &name)
        {
            // Pending drawing has to reach the server before the pixels are read.
            pump_events();
            Snapshot shot(widget);
            return shot.save(name);
        }
    }
}
