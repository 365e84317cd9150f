#ifndef URX_UI_WIDGET_TAGS_H_
#define URX_UI_WIDGET_TAGS_H_

namespace urx
{
    // Widget kinds: the element names of the layout documents, indexes into
    // widget_tags.
    enum widget_t
    {
        W_UNKNOWN = -1,

        W_PLUGIN,
        W_MSTUD,
        W_BUTTON,
        W_VBOX,
        W_HBOX,
        W_GRID,
        W_ROW,
        W_CELL,
        W_LABEL,
        W_PARAM,
        W_VALUE,
        W_INDICATOR,
        W_LED,
        W_KNOB,
        W_GROUP,
        W_ALIGN,
        W_SWITCH,
        W_GRAPH,
        W_AXIS,
        W_MARKER,
        W_BODY,
        W_MESH,
        W_BASIS,
        W_CENTER,
        W_COMBO,
        W_TEXT,
        W_FILE,
        W_HSEP,
        W_VSEP,
        W_PORT,
        W_METER,
        W_DOT,
        W_WINDOW,

        W_TOTAL
    };

    // Element names by kind, ended by null.
    extern const char * const widget_tags[];

    // Any thread: the kind of a tag (exact compare), W_UNKNOWN when none.
    widget_t widget_type(const char *tag);
    // Any thread: the tag of a kind, null outside the table.
    const char *widget_type(widget_t kind);
}

#endif // URX_UI_WIDGET_TAGS_H_
