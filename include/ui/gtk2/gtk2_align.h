#ifndef URX_UI_GTK2_GTK2_ALIGN_H_
#define URX_UI_GTK2_GTK2_ALIGN_H_

#include <stddef.h>
#include <ui/gtk2/gtk2_container.h>

namespace urx
{
    // The element "align": positions and scales its child inside the space
    // it gets, with a padding on each side.
    class Gtk2Align: public Gtk2Container
    {
        protected:
            size_t border; // added to each padding
            size_t pad_left, pad_top, pad_right, pad_bottom;
            float  vpos, hpos;
            float  vscale, hscale;

        public:
            explicit Gtk2Align(plugin_ui *ui);

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Container::set;
            virtual void end();
    };
}

#endif // URX_UI_GTK2_GTK2_ALIGN_H_
