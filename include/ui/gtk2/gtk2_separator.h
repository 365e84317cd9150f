#ifndef URX_UI_GTK2_GTK2_SEPARATOR_H_
#define URX_UI_GTK2_GTK2_SEPARATOR_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_painted_type.h>
#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    // A line between neighbours, painted with cairo: "hsep" and "vsep".
    class Gtk2Separator: public Gtk2Widget
    {
        protected:
            ColorHolder color;
            size_t      border; // space on each side of the line
            size_t      size;   // thickness of the line

        public:
            Gtk2Separator(plugin_ui *ui, widget_t kind);

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Widget::set;
            virtual void end();

            virtual void render();
            virtual void resize(long &w, long &h);
            virtual void destroy();
    };

    class Gtk2HSeparator: public Gtk2Separator
    {
        public:
            typedef Gtk2PaintedType<Gtk2HSeparator, GtkHSeparator, GtkHSeparatorClass> impl_t;

        public:
            explicit Gtk2HSeparator(plugin_ui *ui);
            virtual ~Gtk2HSeparator();
    };

    // Drawn and sized by Gtk2Separator alone, so its GObject type derives
    // from the horizontal GTK separator too.
    class Gtk2VSeparator: public Gtk2Separator
    {
        public:
            typedef Gtk2PaintedType<Gtk2VSeparator, GtkHSeparator, GtkHSeparatorClass> impl_t;

        public:
            explicit Gtk2VSeparator(plugin_ui *ui);
            virtual ~Gtk2VSeparator();
    };
}

#endif // URX_UI_GTK2_GTK2_SEPARATOR_H_
