/*
 * Keeps one index, size_t(-1) until an ID text parses as an integer; other attributes go to
 * IWidget.
 */
#include <ui/graph/basis.h>

#include "attribute_values.h"

namespace urx
{
    Basis::Basis(plugin_ui *ui):
        IWidget(ui, W_BASIS), id(size_t(-1))
    {
    }

    Basis::~Basis()
    {
    }

    void Basis::set(widget_attribute_t att, const char *value)
    {
        if (att == A_ID)
            read_size(value, id);
        else
            IWidget::set(att, value);
    }
}
