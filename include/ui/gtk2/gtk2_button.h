#ifndef URX_UI_GTK2_GTK2_BUTTON_H_
#define URX_UI_GTK2_GTK2_BUTTON_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IUIPort;

    // A square push button. On a trigger port it is momentary; on an
    // enumeration each click takes the next item; on any other port each
    // click adds the step and wraps, a toggle for boolean ports. With "led"
    // it shows a glowing lens while on.
    class Gtk2Button: public Gtk2CustomWidget
    {
        public:
            enum state_t
            {
                S_PRESSED = 1 << 0, // drawn down
                S_ON      = 1 << 1, // drawn lit
                S_OUTSIDE = 1 << 2, // the press began outside the button
                S_LED     = 1 << 3
            };

        protected:
            ColorHolder color; // face
            ColorHolder bg_color;
            IUIPort    *port;
            size_t      size; // side of the button
            size_t      state;
            size_t      buttons; // held mouse buttons, bit (1 << GDK number)
            float       value;   // last value taken from the port

        public:
            explicit Gtk2Button(plugin_ui *ui);
            virtual ~Gtk2Button();

        public:
            // UI thread: takes the bound port's value.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *text);
            using IWidget::set;
            // UI thread: the element is complete; reads the port.
            virtual void end();
            virtual void draw(cairo_t *cr);
            using Gtk2CustomWidget::draw;
            virtual void resize(size_t &w, size_t &h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);
            // UI thread: writes the value of a press (down) or a release.
            virtual void on_click(bool down);

        public:
            // UI thread: the value a press (down) or a release would write.
            float next_value(bool down);
            // UI thread: takes a port value and the lit state it gives.
            void set_value(float v);
            // UI thread: a momentary button.
            bool is_trigger();
            // UI thread: true on the button's square.
            bool check_mouse_over(long x, long y);

        private:
            // Applies a new pressed state and writes a trigger port's value.
            void update_pressed(bool pressed);
    };
}

#endif // URX_UI_GTK2_GTK2_BUTTON_H_
