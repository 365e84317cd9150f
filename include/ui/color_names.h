#ifndef URX_UI_COLOR_NAMES_H_
#define URX_UI_COLOR_NAMES_H_

namespace urx
{
    // Theme colours the code asks for, indexes into color_names.
    enum color_t
    {
        C_UNKNOWN = -1,

        C_BACKGROUND,
        C_HOLE,
        C_GLASS,
        C_RED,
        C_GREEN,
        C_BLUE,
        C_YELLOW,
        C_CYAN,
        C_MAGENTA,
        C_BLACK,
        C_WHITE,
        C_LABEL_TEXT,
        C_BUTTON_FACE,
        C_KNOB_CAP,
        C_KNOB_SCALE,
        C_LOGO_FACE,
        C_LOGO_TEXT,
        C_GRAPH_AXIS,
        C_GRAPH_MESH,
        C_GRAPH_MARKER,
        C_GRAPH_TEXT,
        C_GRAPH_LINE,
        C_LEFT_CHANNEL,
        C_RIGHT_CHANNEL,
        C_MIDDLE_CHANNEL,
        C_SIDE_CHANNEL,
        C_GROUP_TEXT,
        C_GROUP_COLOR,

        C_TOTAL
    };

    // Colour names by id, ended by null.
    extern const char * const color_names[];

    // Any thread: the id of a colour name (exact compare), C_UNKNOWN when none.
    color_t color_id(const char *name);
    // Any thread: the name of an id, null outside the table.
    const char *color_name(color_t id);
}

#endif // URX_UI_COLOR_NAMES_H_
