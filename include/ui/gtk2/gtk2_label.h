#ifndef URX_UI_GTK2_GTK2_LABEL_H_
#define URX_UI_GTK2_GTK2_LABEL_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    enum label_type_t
    {
        LT_LABEL, // "label": a fixed text
        LT_VALUE, // "value": a port's formatted value and unit, following the port
        LT_PARAM  // "param": a port's name and unit
    };

    // A GtkLabel showing Pango markup with the text and background colours
    // and an optional font size; the horizontal alignment also chooses the
    // justification of multi-line text.
    class Gtk2Label: public Gtk2Widget
    {
        protected:
            char        *text; // LT_LABEL's text, owned
            ColorHolder  color;
            ColorHolder  bg_color;
            IUIPort     *port; // not owned
            label_type_t type;
            float        value; // last value read from port
            float        valign;
            float        halign;
            bool         detailed;  // show the unit
            bool         same_line; // LT_VALUE: the unit beside the value
            long         font_size; // Pango size (points x 1000); 0 or less: the theme's
            long         units;     // unit code to show; -1: the port's own
            long         precision; // for format_value; -1: automatic

        public:
            Gtk2Label(plugin_ui *ui, label_type_t type);
            virtual ~Gtk2Label();

        public:
            virtual void notify(IUIPort *port);
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Widget::set;
            virtual void end();

            // Builds the markup and applies it with the alignment.
            void updateText();
    };
}

#endif // URX_UI_GTK2_GTK2_LABEL_H_
