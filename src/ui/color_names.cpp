/*
 * Translates between colour ids and their text names through one table, whose positions are the
 * color_t values.
 */
#include <ui/color_names.h>

#include "name_table.h"

namespace urx
{
    const char * const color_names[] = {
        "background", "hole", "glass", "red", "green", "blue", "yellow", "cyan",
        "magenta", "black", "white", "label_text", "button_face", "knob_cap",
        "knob_scale", "logo_face", "logo_text", "graph_axis", "graph_mesh",
        "graph_marker", "graph_text", "graph_line", "left_channel", "right_channel",
        "middle_channel", "side_channel", "group_text", "group_color",
        nullptr
    };

    // The extra one is the closing null. Only the count is checked, so a new name must also go in
    // at its enum position.
    static_assert(sizeof(color_names) / sizeof(color_names[0]) == C_TOTAL + 1,
                  "one name per colour");

    color_t color_id(const char *name)
    {
        return static_cast<color_t>(find_name(color_names, name));
    }

    const char *color_name(color_t id)
    {
        return name_at(color_names, C_TOTAL, id);
    }
}
