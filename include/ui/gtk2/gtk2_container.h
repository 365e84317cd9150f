#ifndef URX_UI_GTK2_GTK2_CONTAINER_H_
#define URX_UI_GTK2_GTK2_CONTAINER_H_

#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    // Base of the toolkit's GTK containers: a background colour applied to
    // the GTK widget when the layout element closes.
    class Gtk2Container: public Gtk2Widget
    {
        protected:
            ColorHolder bg_color;

        public:
            Gtk2Container(plugin_ui *ui, widget_t kind);
            virtual ~Gtk2Container();

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Widget::set;
            virtual void end();
    };
}

#endif // URX_UI_GTK2_GTK2_CONTAINER_H_
