#ifndef URX_UI_GTK2_GTK2_BOX_H_
#define URX_UI_GTK2_GTK2_BOX_H_

#include <stddef.h>
#include <ui/gtk2/gtk2_container.h>

namespace urx
{
    // The elements "hbox" and "vbox": children packed in a row or a column.
    // A box with a size is filled up with empty labels to that many cells.
    class Gtk2Box: public Gtk2Container
    {
        protected:
            size_t size; // 0: as many cells as children
            size_t border;
            size_t spacing;
            bool   proportional; // every cell the same size

        public:
            Gtk2Box(plugin_ui *ui, bool horizontal);

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Container::set;
            virtual void add(IWidget *child);
            virtual void end();
    };
}

#endif // URX_UI_GTK2_GTK2_BOX_H_
