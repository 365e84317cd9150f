#ifndef URX_UI_GTK2_GTK2_LED_H_
#define URX_UI_GTK2_GTK2_LED_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IUIPort;

    // A round lamp, lit while its port's value equals its key.
    class Gtk2Led: public Gtk2CustomWidget
    {
        protected:
            ColorHolder bg_color;
            size_t      size; // diameter of the lamp
            IUIPort    *port;
            float       value; // last port value
            float       key;   // value that lights the lamp
            ColorHolder color; // lamp

        public:
            explicit Gtk2Led(plugin_ui *ui);
            virtual ~Gtk2Led();

        public:
            // UI thread: the colour ports and the bound port.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *text);
            using IWidget::set;
            virtual void draw(cairo_t *cr);
            using Gtk2CustomWidget::draw;
            virtual void resize(size_t &w, size_t &h);

        public:
            // UI thread: the lamp is lit.
            bool key_matched() const;
    };
}

#endif // URX_UI_GTK2_GTK2_LED_H_
