#ifndef URX_UI_GTK2_GTK2_GROUP_H_
#define URX_UI_GTK2_GTK2_GROUP_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_painted_type.h>
#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    // The element "group": a frame with rounded corners around its child
    // and a title tab in its top left corner, painted with cairo.
    class Gtk2Group: public Gtk2Widget
    {
        public:
            typedef Gtk2PaintedType<Gtk2Group, GtkFrame, GtkFrameClass> impl_t;

        protected:
            char       *text;  // title, owned; null for none
            ColorHolder color; // outline and tab
            ColorHolder text_color;
            ColorHolder bg_color;
            size_t      border; // space around the outline
            size_t      radius; // of the rounded corners

        public:
            explicit Gtk2Group(plugin_ui *ui);
            virtual ~Gtk2Group();

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Widget::set;
            virtual void end();

            // Paints on the GTK widget's window (the parent's: a frame has
            // none of its own), in the allocation's coordinates.
            virtual void render();
            // Room for the outline, the corners and the title.
            virtual void resize(long &w, long &h);
            // GTK is destroying the frame.
            virtual void destroy();

        protected:
            // Corner inset of the title: round(radius * sqrt(2) / 2) + 1.
            long corner() const;
    };
}

#endif // URX_UI_GTK2_GTK2_GROUP_H_
