/*
 * Keeps the row and column spans, both 1 until set, and hands every other attribute to the child,
 * when present, and then to the proxy base.
 */
#include <ui/gtk2/gtk2_cell.h>

#include <ui/gtk2/gtk2_attributes.h>

namespace urx
{
    Gtk2Cell::Gtk2Cell(plugin_ui *ui):
        Gtk2WidgetProxy(ui, W_CELL), row_span(1), col_span(1)
    {
    }

    void Gtk2Cell::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_ROWS: parse_count(value, &row_span); break;
            case A_COLS: parse_count(value, &col_span); break;
            default:
                if (child != nullptr)
                    child->set(att, value);
                Gtk2WidgetProxy::set(att, value);
                break;
        }
    }
}
