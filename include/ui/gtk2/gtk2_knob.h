#ifndef URX_UI_GTK2_GTK2_KNOB_H_
#define URX_UI_GTK2_GTK2_KNOB_H_

#include <stddef.h>
#include <metadata/port.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IUIPort;

    // The rotary control: shows its port on a 300-degree scale, changes it
    // by vertical dragging of the cap, by the wheel, by clicking or dragging
    // on the scale ring, and resets it to the default on a double click.
    // Ranges map linearly, logarithmically, in decibels or in whole steps.
    class Gtk2Knob: public Gtk2CustomWidget
    {
        protected:
            ColorHolder cap_color;
            ColorHolder bg_color;
            ColorHolder scale_color;
            size_t      size;    // diameter of the cap
            float       balance; // normalised start of the value sector
            size_t      buttons; // held mouse buttons, bit (1 << GDK number)
            float       value;   // in port units
            float       step;
            float       min;
            float       max;
            long        last_y;    // pointer row of the last press, release or drag step
            long        drag_mode; // 0 idle, 1 cap, 2 scale ring
            IUIPort    *port;

        public:
            explicit Gtk2Knob(plugin_ui *ui);
            virtual ~Gtk2Knob();

        public:
            // UI thread: the colour ports and the bound port.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *text);
            using IWidget::set;
            virtual void draw(cairo_t *cr);
            using Gtk2CustomWidget::draw;
            virtual void resize(size_t &w, size_t &h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_double_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);
            virtual void scroll(long x, long y, size_t state, size_t direction);

        public:
            // UI thread: range and step from the port's description.
            void apply_metadata_params(const port_t *p);
            // UI thread: moves the value by d steps (dragging, the wheel).
            void update_value(float d);
            // UI thread: the value at position t (0..1) of the scale.
            void set_normalized_value(float t);
            // UI thread: the scale position (0..1) of the value.
            float get_normalized_value();
            // UI thread: 1 on the cap, 2 on the scale ring, else 0.
            long check_mouse_over(long x, long y);
            // UI thread: the value at the scale angle of the point.
            void on_click(long x, long y);
            // UI thread: the steps per pixel or wheel notch.
            float calc_step(bool fine);

        private:
            // The value limited to the range, either order of min and max.
            float limit(float v) const;
            // A value outside the range becomes the default, then limited.
            float fit(float v, float dflt) const;
    };
}

#endif // URX_UI_GTK2_GTK2_KNOB_H_
