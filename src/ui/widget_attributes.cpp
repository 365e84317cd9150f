/*
 * Translates attribute names into widget_attribute_t values by their position in a table. The
 * index found is cast directly to the enum, so the names must stand in the order of the
 * enumerators.
 */
#include <ui/widget_attributes.h>

#include "name_table.h"

namespace urx
{
    const char * const widget_attributes[] = {
        "width", "height", "size", "text", "rows", "cols", "color", "bg_color",
        "scale_color", "scale_hue_id", "scale_sat_id", "scale_light_id",
        "border_color", "text_color", "format", "id", "balance", "invert", "toggle",
        "border", "padding", "pad_left", "pad_top", "pad_right", "pad_bottom",
        "vpos", "hpos", "vscale", "hscale", "vspacing", "hspacing", "spacing",
        "angle", "aspect", "units", "valign", "halign", "resizable", "min", "max",
        "basis", "parallel", "value", "visible", "visibility_id", "visibility_key",
        "proportional", "expand", "fill", "key", "center", "logarithmic", "hue_id",
        "sat_id", "light_id", "coord", "head_id", "tail_id", "fadein_id",
        "fadeout_id", "length_id", "status_id", "mesh_id", "detailed", "transpose",
        "led", "reversive", "type", "font_size", "activity_id", "scroll_id",
        "vpos_id", "hpos_id", "smooth", "precision", "editable", "same_line",
        "offset", "visibility", "stereo", "id2", "color2", "hue2_id", "sat2_id",
        "light2_id", "activity2_id",
        nullptr
    };

    // The extra one is the closing nullptr. This catches a missing name, or a lost comma that
    // joins two literals into one, but not two names swapped, so a new name has to go at the same
    // position as its enumerator.
    static_assert(sizeof(widget_attributes) / sizeof(widget_attributes[0]) == A_TOTAL + 1,
                  "one name per attribute");

    widget_attribute_t widget_attribute(const char *name)
    {
        return static_cast<widget_attribute_t>(find_name(widget_attributes, name));
    }
}
