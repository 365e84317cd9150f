#ifndef URX_UI_GTK2_GTK2_FILE_H_
#define URX_UI_GTK2_GTK2_FILE_H_

#include <stddef.h>
#include <cairo.h>
#include <core/color.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IUIPort;
    struct mesh_t;

    // The sample-file widget of the layout element "file": a glass screen
    // with the waveform of the loaded file, its fades, the file name or the
    // load status. A left click opens a file chooser whose choice goes to
    // the path port; a right double click clears the path. GTK main thread
    // only; the chooser runs a nested modal loop.
    class Gtk2File: public Gtk2CustomWidget
    {
        public:
            enum port_index_t
            {
                P_PATH,
                P_HEAD,
                P_TAIL,
                P_FADEIN,
                P_FADEOUT,
                P_LENGTH,
                P_STATUS,
                P_MESH,
                P_TOTAL
            };

        protected:
            ColorHolder      color; // screen
            ColorHolder      bg_color;
            ColorHolder      axis_color;
            ColorHolder      left_color;
            ColorHolder      right_color;
            ColorHolder      mono_color;
            ColorHolder      fade_color;
            ColorHolder      text_color;
            IUIPort         *ports[P_TOTAL];
            cairo_surface_t *glass; // cached glare, owned
            size_t           screen_width;
            size_t           screen_height;
            size_t           buttons; // held: bit 1 << GDK button number
            size_t           radius;
            size_t           border;
            bool             pressed;

        public:
            explicit Gtk2File(plugin_ui *ui);
            virtual ~Gtk2File();

        public:
            virtual void notify(IUIPort *port);
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Widget::set;
            using Gtk2CustomWidget::draw;
            virtual void draw(cairo_t *cr);
            virtual void resize(size_t &w, size_t &h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_double_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);

        public:
            void render_mesh(cairo_t *cr, mesh_t *mesh, size_t row, const Color &c,
                             long x, long y, long count, long scale);
            void render_graph(cairo_surface_t *s, size_t w, size_t h);
            bool check_mouse_over(long x, long y);
            // Asks for a file and hands it to the path port.
            void on_click();
            // Hands a path (null: none) to the path port.
            void set_file(const char *path);

        private:
            float port_value(size_t index, float dflt) const;
            void  draw_glass(cairo_t *cr, long w, long h, long bw, long bh, long diag);
    };
}

#endif // URX_UI_GTK2_GTK2_FILE_H_
