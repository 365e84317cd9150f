/*
 * Gives each layout attribute a small integer, so that IWidget::set and its overrides can work on
 * ids instead of strings. A name from a layout document goes through widget_attribute, which
 * yields its position in widget_attributes. The enum and that table must therefore keep the same
 * order.
 */
#ifndef URX_UI_WIDGET_ATTRIBUTES_H_
#define URX_UI_WIDGET_ATTRIBUTES_H_

namespace urx
{
    // Layout attributes, indexes into widget_attributes.
    enum widget_attribute_t
    {
        // The value -1 lies outside the table and lets the next enumerator start at 0: A_WIDTH is
        // 0, A_HEIGHT 1, A_SIZE 2.
        A_UNKNOWN = -1,

        A_WIDTH,
        A_HEIGHT,
        A_SIZE,
        A_TEXT,
        A_ROWS,
        A_COLS,
        A_COLOR,
        A_BG_COLOR,
        A_SCALE_COLOR,
        A_SCALE_HUE_ID,
        A_SCALE_SAT_ID,
        A_SCALE_LIGHT_ID,
        A_BORDER_COLOR,
        A_TEXT_COLOR,
        A_FORMAT,
        A_ID,
        A_BALANCE,
        A_INVERT,
        A_TOGGLE,
        A_BORDER,
        A_PADDING,
        A_PAD_LEFT,
        A_PAD_TOP,
        A_PAD_RIGHT,
        A_PAD_BOTTOM,
        A_VPOS,
        A_HPOS,
        A_VSCALE,
        A_HSCALE,
        A_VSPACING,
        A_HSPACING,
        A_SPACING,
        A_ANGLE,
        A_ASPECT,
        A_UNITS,
        A_VALIGN,
        A_HALIGN,
        A_RESIZABLE,
        A_MIN,
        A_MAX,
        A_BASIS,
        A_PARALLEL,
        A_VALUE,
        A_VISIBLE,
        A_VISIBILITY_ID,
        A_VISIBILITY_KEY,
        A_PROPORTIONAL,
        A_EXPAND,
        A_FILL,
        A_KEY,
        A_CENTER,
        A_LOGARITHMIC,
        A_HUE_ID,
        A_SAT_ID,
        A_LIGHT_ID,
        A_COORD,
        A_HEAD_ID,
        A_TAIL_ID,
        A_FADEIN_ID,
        A_FADEOUT_ID,
        A_LENGTH_ID,
        A_STATUS_ID,
        A_MESH_ID,
        A_DETAILED,
        A_TRANSPOSE,
        A_LED,
        A_REVERSIVE,
        A_TYPE,
        A_FONT_SIZE,
        A_ACTIVITY_ID,
        A_SCROLL_ID,
        A_VPOS_ID,
        A_HPOS_ID,
        A_SMOOTH,
        A_PRECISION,
        A_EDITABLE,
        A_SAME_LINE,
        A_OFFSET,
        A_VISIBILITY,
        A_STEREO,
        A_ID2,
        A_COLOR2,
        A_HUE2_ID,
        A_SAT2_ID,
        A_LIGHT2_ID,
        A_ACTIVITY2_ID,

        // Equals the number of real attributes, since numbering starts at 0 without gaps. A new
        // attribute goes before it, with its name at the same index in the table.
        A_TOTAL
    };

    // Attribute names by id, ended by null.
    extern const char * const widget_attributes[];

    // Any thread: the id of an attribute name (exact compare), A_UNKNOWN when none.
    widget_attribute_t widget_attribute(const char *name);
}

#endif // URX_UI_WIDGET_ATTRIBUTES_H_
