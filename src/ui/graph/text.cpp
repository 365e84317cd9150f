/*
 * Draws a string at a point given by a list of coordinates, one for each axis of the graph,
 * starting from a center. A coordinate is a fixed number or the value of a port, which notify()
 * keeps up to date. The layout replaces the whole list through set(), and dropping a list also
 * unbinds its ports. Nothing is drawn without a text, without coordinates or when an axis is
 * missing.
 */
#include <ui/graph/text.h>

#include <stdlib.h>
#include <string.h>
#include <ui/graph/axis.h>
#include <ui/graph/canvas_coordinate.h>
#include <ui/graph/graph.h>
#include <ui/graph/graph_canvas.h>
#include <ui/ui_port.h>

#include "attribute_values.h"
#include "graph_colour.h"

namespace urx
{
    Text::Text(plugin_ui *ui):
        IGraphObject(ui, W_TEXT),
        count(0), coords(nullptr), text(nullptr),
        halign(0.0f), valign(0.0f), size(10.0f), center(0)
    {
        init_theme_colour(colour, this, C_GRAPH_TEXT, A_COLOR);

        // Two coordinates at 0 until the layout gives others.
        coords = static_cast<coord_t *>(malloc(2 * sizeof(coord_t)));
        // If the allocation fails, count stays 0 and draw() has nothing to place.
        if (coords != nullptr)
        {
            coords[0] = { 0.0f, nullptr };
            coords[1] = { 0.0f, nullptr };
            count     = 2;
        }
    }

    Text::~Text()
    {
        drop_coordinates();
        free(text);
    }

    void Text::notify(IUIPort *port)
    {
        IGraphObject::notify(port);
        // The scan goes on after a match, since several coordinates may name the same port.
        for (size_t i = 0; i < count; ++i)
            if (coords[i].port == port)
                coords[i].value = port->getValue();
    }

    void Text::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_SIZE:
                read_float(value, size);
                break;
            case A_HALIGN:
                read_float(value, halign);
                break;
            case A_VALIGN:
                read_float(value, valign);
                break;
            case A_TEXT:
                free(text);
                // The text is a private copy; a null value removes it.
                text = (value != nullptr) ? strdup(value) : nullptr;
                break;
            case A_COLOR:
                colour.set(att, value);
                break;
            case A_CENTER:
                read_size(value, center);
                break;
            case A_COORD:
                read_coordinates(value);
                break;
            default:
                IWidget::set(att, value);
                break;
        }
    }

    // Ports are unbound while the list still names them, so that none keeps a reference to this
    // object after the list or the object is gone.
    void Text::drop_coordinates()
    {
        for (size_t i = 0; i < count; ++i)
            if (coords[i].port != nullptr)
                coords[i].port->unbind(this);
        free(coords);
        coords = nullptr;
        count  = 0;
    }

    // Items are separated by ';', and a leading ':' marks a port name: "0.5;:gain" gives a fixed
    // 0.5 and a coordinate bound to port gain. A null value leaves the list empty.
    void Text::read_coordinates(const char *value)
    {
        drop_coordinates();
        if (value == nullptr)
            return;

        // One item more than there are separators.
        size_t items = 1;
        // Both kinds of item end at a separator, so this count bounds the entries written below.
        for (const char *s = value; *s != '\0'; ++s)
            if (*s == ';')
                ++items;
        coords = static_cast<coord_t *>(malloc(items * sizeof(coord_t)));
        if (coords == nullptr)
            return;

        const char *s = value;
        while (true)
        {
            coord_t    *c = &coords[count];
            const char *end;
            if (*s == ':')
            {
                const char *name = s + 1;
                end              = strchr(name, ';');
                if (end == nullptr)
                    end = name + strlen(name);
                const size_t len = end - name;
                // The buffer has room for MAX_PORT_NAME characters and the terminator; a longer
                // name counts as a bad item.
                if (len > MAX_PORT_NAME)
                    break;

                char id[MAX_PORT_NAME + 1];
                memcpy(id, name, len);
                id[len] = '\0';
                *c      = { 0.0f, bind_port(id) };
            }
            else
            {
                float v;
                // An item that yields no number is bad too, such as the empty one in "1;;2".
                if ((!parse_float(s, &v, &end)) || (end == s))
                    break;
                *c = { v, nullptr };
            }
            // Counted once the entry is complete, so drop_coordinates() sees initialised entries
            // and can unbind those bound so far.
            ++count;

            if (*end == '\0')
                return;
            // A number followed by other characters, as in "1x", ends up here.
            if (*end != ';')
                break;
            s = end + 1;
        }

        // A bad item drops the whole list.
        drop_coordinates();
    }

    void Text::draw(IGraphCanvas *canvas)
    {
        if ((!visible) || (graph == nullptr) || (text == nullptr) || (count == 0))
            return;

        float x, y;
        canvas->center(center, &x, &y);
        for (size_t i = 0; i < count; ++i)
        {
            // Coordinate i belongs to axis i, and each axis continues from the point the previous
            // one left.
            Axis *axis = graph->axis(i);
            if ((axis == nullptr) || (!axis->apply(canvas, &x, &y, &coords[i].value, 1)))
                return;
        }

        canvas->set_color(colour);
        canvas->out_text(canvas_coordinate(x), canvas_coordinate(y), halign, valign, size, text);
    }
}
