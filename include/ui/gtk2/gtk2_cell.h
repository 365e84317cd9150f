#ifndef URX_UI_GTK2_GTK2_CELL_H_
#define URX_UI_GTK2_GTK2_CELL_H_

#include <stddef.h>
#include <ui/gtk2/gtk2_widget_proxy.h>

namespace urx
{
    // The element "cell": gives its one child a span in the grid.
    class Gtk2Cell: public Gtk2WidgetProxy
    {
        protected:
            size_t row_span;
            size_t col_span;

        public:
            explicit Gtk2Cell(plugin_ui *ui);

        public:
            // Attributes other than the spans go to the child that exists
            // already; a child added later does not see them.
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2WidgetProxy::set;

            size_t getRowspan() const { return row_span; }
            size_t getColspan() const { return col_span; }
    };
}

#endif // URX_UI_GTK2_GTK2_CELL_H_
