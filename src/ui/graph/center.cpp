/*
 * Keeps a horizontal and a vertical position from the attributes and, when visible, marks the
 * point that the canvas reports for this object.
 */
#include <ui/graph/center.h>

#include <ui/graph/canvas_coordinate.h>
#include <ui/graph/graph_canvas.h>

#include "attribute_values.h"
#include "graph_colour.h"

namespace urx
{
    Center::Center(plugin_ui *ui):
        IGraphObject(ui, W_CENTER), hpos(0.0f), vpos(0.0f)
    {
        // Hidden at first, so draw returns at once until visibility is switched on.
        visible = false;
        init_theme_colour(colour, this, C_GRAPH_AXIS, ColorHolder::NO_ATTRIBUTE);
    }

    Center::~Center()
    {
    }

    void Center::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_HPOS:
                read_float(value, hpos);
                break;
            case A_VPOS:
                read_float(value, vpos);
                break;
            default:
                IWidget::set(att, value);
                break;
        }
    }

    void Center::draw(IGraphCanvas *canvas)
    {
        if (!visible)
            return;
        float x, y;
        canvas->set_color(colour);
        // The canvas supplies the coordinates for this object; hpos and vpos are not read here.
        canvas->center(this, &x, &y);
        canvas->circle(canvas_coordinate(x), canvas_coordinate(y), 4);
    }
}
