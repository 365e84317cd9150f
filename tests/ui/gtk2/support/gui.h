#ifndef URX_TESTS_UI_GTK2_SUPPORT_GUI_H_
#define URX_TESTS_UI_GTK2_SUPPORT_GUI_H_

#include <stdint.h>
#include <initializer_list>
#include <string>
#include <gtk/gtk.h>

namespace urx
{
    namespace test
    {
        struct rgb_t
        {
            int     r, g, b;    // 0..255

            bool operator == (const rgb_t &c) const { return (r == c.r) && (g == c.g) && (b == c.b); }
            bool operator != (const rgb_t &c) const { return !(*this == c); }
        };

        // Prints as "#rrggbb" in test failures.
        std::ostream &operator << (std::ostream &os, const rgb_t &c);

        // A colour of the editor (0..1 channels) as the X server stores it.
        rgb_t   to_rgb(float r, float g, float b);
        // Largest channel difference.
        int     distance(const rgb_t &a, const rgb_t &b);

        // Runs the GTK main loop until the X server has answered every
        // request and no event, expose or idle handler is left.
        void    pump_events();

        // Runs xdotool with these arguments on the test display and waits for
        // it; true when it exited with 0. The events it sends have reached
        // the server when it returns.
        bool    run_xdotool(std::initializer_list<std::string> args);

        // Screen position of a point in a widget's own coordinates (its
        // allocation's origin for widgets without a window of their own).
        void    screen_position(GtkWidget *widget, int x, int y, int *sx, int *sy);

        // Pointer actions through real X events, in widget coordinates;
        // each pumps the events afterwards.
        bool    pointer_move(GtkWidget *widget, int x, int y);
        bool    pointer_press(GtkWidget *widget, int x, int y, int button);
        bool    pointer_release(GtkWidget *widget, int x, int y, int button);
        bool    pointer_click(GtkWidget *widget, int x, int y, int button);

        // What the X server shows of a widget, read back once.
        class Snapshot
        {
            private:
                GdkPixbuf  *pixbuf = nullptr;

            public:
                // The whole widget, or (for a toplevel) the whole window.
                explicit Snapshot(GtkWidget *widget);
                ~Snapshot();

                Snapshot(const Snapshot &) = delete;
                Snapshot &operator = (const Snapshot &) = delete;

                bool    valid() const { return pixbuf != nullptr; }
                int     width() const;
                int     height() const;
                // The pixel at widget coordinates; black outside.
                rgb_t   at(int x, int y) const;
                // Writes a PNG into the build tree's artefact folder; the path,
                // or empty on failure.
                std::string save(const std::string &name) const;
                // Writes a PNG to that path; false on failure.
                bool    save_to(const std::string &path) const;
        };

        // The folder of the screenshots, created when missing.
        std::string artefact_dir();

        // Saves a screenshot of a widget (a toplevel: its whole window).
        std::string save_screenshot(GtkWidget *widget, const std::string &name);
    }
}

#endif // URX_TESTS_UI_GTK2_SUPPORT_GUI_H_
