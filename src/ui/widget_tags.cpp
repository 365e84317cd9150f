/*
 * Translates between XML tag names and widget kinds through one table indexed by kind.
 */
#include <ui/widget_tags.h>

#include "name_table.h"

namespace urx
{
    // Tags stand in the order of the widget_t values, because a position here is cast to the kind;
    // the assertion below checks the number of entries, not their order.
    const char * const widget_tags[] = {
        "plugin", "mstud", "button", "vbox", "hbox", "grid", "row", "cell", "label",
        "param", "value", "indicator", "led", "knob", "group", "align", "switch",
        "graph", "axis", "marker", "body", "mesh", "basis", "center", "combo", "text",
        "file", "hsep", "vsep", "port", "meter", "dot", "window",
        nullptr
    };

    static_assert(sizeof(widget_tags) / sizeof(widget_tags[0]) == W_TOTAL + 1,
                  "one tag per widget kind");

    widget_t widget_type(const char *tag)
    {
        return static_cast<widget_t>(find_name(widget_tags, tag));
    }

    const char *widget_type(widget_t kind)
    {
        return name_at(widget_tags, W_TOTAL, kind);
    }
}
