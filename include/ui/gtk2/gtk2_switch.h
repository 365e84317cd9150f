#ifndef URX_UI_GTK2_GTK2_SWITCH_H_
#define URX_UI_GTK2_GTK2_SWITCH_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IUIPort;

    // A two-position rocker in a frame: a left click toggles it and writes
    // 0 or 1 to its port ("invert" swaps the meanings). Horizontal or
    // vertical, each of them mirrored.
    class Gtk2Switch: public Gtk2CustomWidget
    {
        public:
            enum state_t
            {
                S_ARMED  = 1 << 0, // left button down over the lever
                S_ON     = 1 << 1,
                S_INVERT = 1 << 2
            };

            enum orientation_t
            {
                O_VERTICAL = 1 << 0,
                O_MIRRORED = 1 << 1
            };

        protected:
            ColorHolder color;        // lever
            ColorHolder text_color;   // marks
            ColorHolder border_color; // frame
            ColorHolder bg_color;
            IUIPort    *port;
            size_t      size;   // short side of the lever
            size_t      border; // frame width
            float       aspect; // long side / size
            size_t      state;
            size_t      buttons; // held mouse buttons, bit (1 << GDK number)
            long        angle;   // 0..3, bits of orientation_t

        public:
            explicit Gtk2Switch(plugin_ui *ui);
            virtual ~Gtk2Switch();

        public:
            // UI thread: the on position follows the bound port.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *text);
            using IWidget::set;
            virtual void draw(cairo_t *cr);
            using Gtk2CustomWidget::draw;
            virtual void resize(size_t &w, size_t &h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);
            // UI thread: a completed click left the switch on or off.
            virtual void on_click(bool on);

        public:
            // UI thread: the size of the body, frame included.
            void dimensions(long &w, long &h);
            // UI thread: true on the lever.
            bool check_mouse_over(long x, long y);

        private:
            void draw_frame(cairo_t *cr, long w, long h);
            void draw_lever(cairo_t *cr, long w, long h, long pos);
    };
}

#endif // URX_UI_GTK2_GTK2_SWITCH_H_
